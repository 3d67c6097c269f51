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

#include <initializer_list>
#include <memory>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBGrid;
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

    // "Contatos" (an inner tab) and the bank account ("Complementos"), for the
    // forms that build them (pCriaContatos, pCriaDadosBancarios).
    QWidget* TbsContatos = nullptr;
    DBGrid* DBGridContatos = nullptr;
    QPushButton* BtnInContato = nullptr;
    QPushButton* BtnEdContato = nullptr;
    QPushButton* BtnExContato = nullptr;
    QList<DBEdit*> DBEdConta; // "Banco", "Agência", "Dígito", "Número Conta", "Dígito"
    ClientDataSet* CdsPess_Contatos = nullptr;
    ClientDataSet* CdsPess_CtaBancarias = nullptr;
    // "CNAE Secundários" (an inner tab), for the forms that build it
    // (pCriaCNAESecundarios).
    QWidget* TbsCNAE = nullptr;
    DBGrid* DBGridCNAE = nullptr;
    QPushButton* BtnInCNAE = nullptr;
    QPushButton* BtnExCNAE = nullptr;
    ClientDataSet* CdsPess_CNAE = nullptr;

    int Modo() const { return m_modo; }
    // The role column's marker.
    int Marcador() const;
    bool Liberado() const { return m_liberado; }
    void LbLiberaClick();
    // The contacts (module 116): the person the dispatcher's include gives
    // back is linked at once (the record saved first).
    void pIncluiContato();
    // "Excluir" of the contacts: the selected links removed at once (the
    // persons stay).
    virtual void pExcluiContato();
    // The secondary activities chosen in the CNAE search, those not listed
    // yet, added and applied at once (the record saved first).
    void pIncluiCNAE();
    // The lists' buttons by their rows.
    virtual void pHabBotoes();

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
    // bCNAE false: the fiscal choices alone (a record without the main
    // activity).
    void pCriaAtividade(PaginaCadastro& Pagina, int iLinha, bool bCNAE = true);
    void pCriaAbasGerais(PaginaCadastro& Pagina, int iLinha);

    // "Contatos" before "Complementos", its list on the role's server data
    // module (DspPess_Contatos), its buttons wired.
    void pCriaContatos();
    // "CNAE Secundários" before "Complementos", its list on the role's
    // server data module (DspPess_CNAE), its buttons wired.
    void pCriaCNAESecundarios();
    // A main activity typed and not yet looked up is looked up.
    void pConfereCNAE();
    // The group "Dados Bancários" on row iLinha of "Complementos": the
    // person's account (DspPess_CtaBancarias), saved with the person, its key
    // drawn from the server; editable once the person is saved.
    void pCriaDadosBancarios(int iLinha);
    // A list of the person opened (again when it was opened before the person
    // had its id), by the logged company first with bPorEmpresa; true when
    // opened now.
    bool fAbreLista(ClientDataSet* Cds, bool bPorEmpresa);
    // The lists of the inner tab entered ("Contatos", the bank account).
    void pEntraAbasGerais();
    // A list's columns, titled, after each opening (the base titles the
    // contacts).
    virtual void pColunasLista(ClientDataSet* Cds);
    // The product search's choice (module iModulo, its filter sFiltro, title
    // sTitulo; several rows) added to a price list: a product listed already
    // is skipped; a new row takes the product, its description in
    // sCampoDescricao, Coberto 1, the kind iTipo and, with bPrecosProduto,
    // the product's values where the list has them (a supplier's list starts
    // from the catalogue's prices; a partner's prices are left to be typed).
    // The list accepts the rows while it runs (its Tag holds the product
    // added). The caller saves first and checks the right.
    void pIncluiProdutosPesquisa(ClientDataSet* Lista, qint16 iModulo, const QString& sFiltro, const QString& sTitulo,
                                 const char* sCampoDescricao, int iTipo, bool bPrecosProduto);
    // A memos' row kept only while one of its memos holds text: a new one is
    // dropped, a stored one deleted.
    static void pDescartaMemosVazios(ClientDataSet* Cds, std::initializer_list<const char*> Campos);

    // The form's own details, opened on show after the shared ones.
    virtual void pAbreDetalhes() {}
    // The main activity just shown (on show, typed or chosen; empty when
    // none): for the forms that show more of it than its description.
    virtual void pAtividadeMostrada(const clients::AtividadeCNAE& Atividade) { Q_UNUSED(Atividade); }

    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    void pRegistroSalvo() override;
    void FormClose() override;

    // A list of the form's pages: a group (named "Gbx" + sNome, titled
    // sTitulo) on row iLinha of Grade spanning iColunas, holding the grid
    // ("DBGrid" + sNome, several rows selectable, Ctrl+A selects all) over
    // the row of buttons Botoes, which fBotaoLista fills.
    static DBGrid* fGradeLista(QGridLayout* Grade, QWidget* Pai, const char* sNome, const QString& sTitulo, int iLinha,
                               int iColunas, QHBoxLayout*& Botoes);
    static QPushButton* fBotaoLista(QHBoxLayout* Botoes, QWidget* Pai, const char* sNome, const QString& sTexto);
    // The hours of a settings row kept as hhmm: shown "08:00", typed "0800"
    // or "08:00" (anything else is refused with the field's value).
    static void pCamposHHMM(ClientDataSet* Cds, std::initializer_list<const char*> Campos);

private:
    void pCriaFiscais(PaginaCadastro& Pagina, int iLinha);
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
