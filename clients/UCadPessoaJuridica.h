#pragma once
// TFrmCadPessoaJuridica: the base of the record forms of companies that take
// a role on a Pessoas row (suppliers; partners and partners' clients build
// on it as well). The person's row is the module dataset's; its legal-person
// row (Pess_Juridica, with the billing address) and observation (Pess_Obs)
// are detail datasets on the role's server data module, saved with it in one
// server transaction, as are the role's own rows the form adds.
//
// Opening mode: 0 a new person, 2 a person found by the pre-check taking the
// role (saved as the row it is: no new key), 1 an existing holder of the
// role. The role column's marker (the Tag of the role field of the module
// dataset) holds the found person's id on opening and the saved person's id
// after a save.
//
// What every company record shares is here: the protected identity fields
// and "Libera alteração", the document checks (a new holder's duplicate, a
// changed number's principal holder), the address with its billing copy
// ("Faturamento" / "Cobrança"), phones, e-mail and site, the region, the main
// activity typed by its CNAE code, the tax regime and company type, the
// general observation and the creator on "Complementos".

#include "UCodigoCatalogo.h"
#include "UControlesPessoa.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UPaginaCadastro.h"

#include <memory>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class MaskEdit;

namespace remote {
class RemoteProviderConnection;
}

class TFrmCadPessoaJuridica : public TFrmCadastro {
    Q_OBJECT
public:
    DBEdit* DBEdNome;
    DBEdit* DBEdFantasia;
    DBEdit* DBEdNro_Docto;
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCCM_NIT;
    QLabel* LbLibera; // "Libera alteração" / "Proteger Campos"
    DBEdit* DBEdCep;
    DBEdit* DBEdTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    QLabel* LbPesqMunicipio;
    DBEdit* DBEdUF;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdEmail;
    QLabel* LbEnviarEmail;
    DBEdit* DBEdSite;
    QLabel* LbAbrirSite;
    DBLookupComboBox* CmbRegiao;
    ClientDataSet* CdsRegioes;
    QRadioButton* RbFaturamento; // the address controls show the main address
    QRadioButton* RbCobranca;    // ... or the billing one (Pess_Juridica)
    MaskEdit* EdCod_CNAE;        // the main activity by its code
    QLabel* LbDsc_CNAE;
    QLabel* LbPesqCNAE;
    DBIndexComboBox* CmbEnquadramento;
    DBIndexComboBox* CmbTipo_Sociedade;
    QTabWidget* PgcGeral; // "Observação Geral", the form's own tabs, "Complementos"
    QWidget* TbsObservacao;
    DBMemo* DBMemoObs;
    QWidget* TbsComplementos;
    QLineEdit* EdUsuario;  // who created the person
    QLineEdit* EdCadastro; // when

    ClientDataSet* CdsPess_Juridica;
    ClientDataSet* CdsPess_Obs;
    DataSource* DsPess_Juridica;
    DataSource* DsPess_Obs;
    clients::ControlesPessoa* Controles;

    int Modo() const { return m_modo; }
    // The role column's marker.
    int Marcador() const;
    bool Liberado() const { return m_liberado; }
    void LbLiberaClick();

protected:
    // sPapel: the role column ("Fornecedor"); Conexao: the role's server data
    // module (its providers DspPess_Juridica and DspPess_Obs).
    TFrmCadPessoaJuridica(qint16 iModulo, const char* sPapel, remote::RemoteProviderConnection* Conexao,
                          QWidget* parent);

    // A detail dataset of the form on the role's server data module; a row
    // inserted takes the person's id in the dataset's first parameter.
    ClientDataSet* fSatelite(const char* sNome, const char* sProvedor);
    // Opens a detail with the person's id (-1 for a new person); with
    // pPadroes, a person being edited that has no such row gets one.
    void pAbreSatelite(ClientDataSet* Cds, void (*pPadroes)(ClientDataSet*));
    int IDPessoa() const;

    // The name, trade name and documents on the form's grid (rows 0 and 1).
    void pCriaIdentificacao();
    // The address, phones, e-mail, site and region; then the main activity
    // and the fiscal choices; then the inner tabs ("Observação Geral",
    // "Complementos"; the form inserts its own between them).
    void pCriaEndereco(PaginaCadastro& Pagina, int iLinha);
    void pCriaAtividade(PaginaCadastro& Pagina, int iLinha);
    void pCriaAbasGerais(PaginaCadastro& Pagina, int iLinha);

    // The form's own details, opened on show after the shared ones.
    virtual void pAbreDetalhes() {}

    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    void pRegistroSalvo() override;
    void FormClose() override;

private:
    void pProtecao();
    void pEnderecoExibido(bool bCobranca);
    void pMostraCNAE(int iID);

    const char* m_papel;
    remote::RemoteProviderConnection* m_conexao;
    int m_modo = 0;
    bool m_liberado = false;
    QString m_doctoMostrado;
    QString m_doctoAntigo;
    CodigoPesquisa m_municipio;
    std::unique_ptr<clients::CodigoCatalogo> m_cnae;
};

} // namespace vemo
