#pragma once
// TFrmCadPessoaFisica: the base of the record forms of natural persons that
// take a role on a Pessoas row (contacts, technical professionals). The
// person's row is the module dataset's; its physical-person row
// (Pess_Fisica) and observation (Pess_Obs) are detail datasets on the role's
// server data module, saved with it in one server transaction.
//
// Opening mode: 0 a new person, 2 a person found by the pre-check taking the
// role (saved as the row it is: no new key), 1 an existing holder of the
// role. The role column's marker (the Tag of the role field of the module
// dataset) holds the found person's id on opening and the saved person's id
// after a save; the dispatcher sets it to 0 after Cancel, so an opener links
// nothing.

#include "UControlesPessoa.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UPaginaCadastro.h"

class QLabel;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBLookupComboBox;
class DBMemo;

namespace remote {
class RemoteProviderConnection;
}

class TFrmCadPessoaFisica : public TFrmCadastro {
    Q_OBJECT
public:
    DBEdit* DBEdNome;
    DBEdit* DBEdFantasia;
    DBEdit* DBEdNro_Docto;
    QLabel* LbCPFObrigatorio; // "*": the CPF is the person's principal document
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCCM_NIT;
    DBEdit* DBEdFone1;
    DBEdit* DBEdFone2;
    DBEdit* DBEdEmail;
    QLabel* LbEnviar;
    DBEdit* DBEdSite;
    QLabel* LbAbrir;
    DBEdit* DBEdCep;
    DBLookupComboBox* CmbTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    QLabel* LbPesqMunicipio; // "Pesquisar": the municipalities' search
    DBLookupComboBox* CmbUF;
    DBMemo* DBMemoObs;

    ClientDataSet* CdsPess_Fisica;
    ClientDataSet* CdsPess_Obs;
    DataSource* DsPess_Fisica;
    DataSource* DsPess_Obs;
    clients::ControlesPessoa* Controles;

    int Modo() const { return m_modo; }
    // The role column's marker.
    int Marcador() const;

protected:
    // sPapel: the role column ("Contato"); Conexao: the role's server data
    // module (its providers DpsPess_Fisica and DspPess_Obs).
    TFrmCadPessoaFisica(qint16 iModulo, const char* sPapel, remote::RemoteProviderConnection* Conexao,
                        QWidget* parent);

    // A detail dataset of the form on the role's server data module.
    ClientDataSet* fSatelite(const char* sNome, const char* sProvedor);
    // Opens a detail with the person's id (-1 for a new person); with
    // pPadroes, a person being edited that has no such row gets one.
    void pAbreSatelite(ClientDataSet* Cds, void (*pPadroes)(ClientDataSet*));
    int IDPessoa() const;

    // The person's name, trade name and documents; its phones, e-mail and
    // site; its address block.
    void pCriaIdentificacao(PaginaCadastro& Pagina, int iLinha, const QString& sRotuloNIT);
    void pCriaContato(PaginaCadastro& Pagina, int iLinha);
    void pCriaEndereco(PaginaCadastro& Pagina, int iLinha);

    // The form's own details, opened on show after the shared ones.
    virtual void pAbreDetalhes() {}

    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pRegistroSalvo() override;
    void FormClose() override;

private:
    // The CPF edit and its asterisk follow NroDocto_Obrig.
    void pHabCPF();

    const char* m_papel;
    remote::RemoteProviderConnection* m_conexao;
    int m_modo = 0;
    QString m_cpfMostrado;
    CodigoPesquisa m_municipio;
};

} // namespace vemo
