#pragma once
// The lists of the client record (TFrmCadClientes): secondary activities,
// contacts, contracts, work sites, work environments, job positions,
// protective equipment, employees, trainings and risk maps, each with its
// buttons, and the openers of their record forms. The record form creates
// them with one call and owns them.
//
// Every include, edit and delete first saves the client when it has unsaved
// changes (pSalvaAntes). The searchable lists (sites, environments,
// positions, employees) search their module's dataset of TDM1 within the
// client; the others hold the client's rows in datasets of their own.

#include "core/UPesquisaServidor.h"
#include "platform/data/DataPacket.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <functional>
#include <initializer_list>
#include <utility>
#include <QString>
#include <QVariant>

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class TFrmCadClientes;

namespace clients {

// Only these columns of the dataset in the grid, titled so, in this order;
// dates wide enough for their digits.
void pColunas(ClientDataSet* ds, DBGrid* grid, const QList<QPair<const char*, const char*>>& colunas);

// Links a person of a role's record to a list (a company's contacts, a
// supplier's professionals): the dispatcher's include of module iModulo
// (pre-check, then the record) gives back the confirmed person in the marker
// of the role field sPapel of Pessoas (that module's dataset of TDM1); a
// person not yet listed gets a row (sCampoID, its name in sCampoNome cut to
// iTamNome, its phones) applied at once. Returns the person's id, 0 when the
// record was cancelled.
int fVinculaPessoa(ClientDataSet* Lista, ClientDataSet* Pessoas, qint16 iModulo, const char* sPapel,
                   const char* sCampoID, const char* sCampoNome, int iTamNome);

struct ListaCliente {
    QWidget* Pagina = nullptr;
    DBGrid* Grid = nullptr;
    DataSource* Ds = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnEditar = nullptr;
    QPushButton* BtnExcluir = nullptr;
    QLabel* LbQtde = nullptr; // "N Registro(s)"
    QHBoxLayout* Botoes = nullptr;
    // The search controls of the searchable lists.
    QComboBox* CmbDisplayLabel = nullptr;
    QComboBox* CmbCampos = nullptr;
    QComboBox* CmbTipoPesquisa = nullptr;
    QLineEdit* EdTexto = nullptr;
    qint16 modulo = 0;
    FiltroPesquisa Filtro; // the filter of its searches (the client's rows)
    bool consultaVerificada = false;
};

// The search bar of a searchable list ("Pesquisar por", the kind, the text)
// added to the list's page layout: the list's combo boxes and text, named
// after sNome.
void pCriaBarraPesquisa(ListaCliente& Lista, QWidget* Pagina, QBoxLayout* Layout, const QString& sNome);
// Prepares the list's search over Cds (the module's dataset) within the
// filter, sPadrao the field shown first; the bar is enabled when bHabilita.
void pPreparaBarraPesquisa(ListaCliente& Lista, ClientDataSet* Cds, const FiltroPesquisa& Filtro, const QString& sPadrao,
                           bool bHabilita);
// Enter in the list's text: the consult right of the list's module asked
// once (refused: "Você não tem permissão ..."), then the search.
void pPesquisaLista(ListaCliente& Lista);

class TListasCliente;

// The risk-map record (its own subsystem's form, created by class name):
// it edits the current row of the record's CdsCli_MapRiscos in place and
// reads the client's site, additional row and legal-person row from the
// record that opens it.
class FormMapaRiscos {
public:
    virtual ~FormMapaRiscos() = default;
    virtual void pAbreSobre(TListasCliente* Listas) = 0;
};

// The new-map dialog (its own subsystem's form, created by class name): the
// start kind chosen (ItemIndex, -1 none) and, for the kinds the server
// creates, the new map's id in its Tag.
class FormNovoMapa {
public:
    virtual ~FormNovoMapa() = default;
    virtual void pAbreSobre(TListasCliente* Listas) = 0;
    virtual int ItemIndex() const = 0;
};

class TListasCliente : public QObject {
    Q_OBJECT
public:
    // Adds the lists to the record's pages (Paginas: its PgcCliente).
    TListasCliente(TFrmCadClientes* Form, QTabWidget* Paginas);
    TFrmCadClientes* Form() const { return m_form; }
    // The field list of the employees' list (TDM1's CdsCli_Funcionarios).
    static void RegistraCampos();

    QTabWidget* PgcListas;
    ListaCliente CNAE, Contatos, Contratos, Postos, Ambientes, Cargos, EP, Funcionarios, Treinamentos, Mapas;
    QTabWidget* PgcEP; // "EPI - ..." and "EPC - ..."
    QComboBox* DBLkpCmbLocalLev; // "Estabelecimento": the head office (0) and the work sites
    QLabel* LbPesqLocalLev;      // its "Pesquisar": the search dialog over the client's work sites
    QPushButton* BtnCobrancas;     // "Cobranças Realizadas" (contracts)
    QPushButton* BtnDesligamento;  // "Desligamento" of employees in batch
    QPushButton* BtnImpressoes;    // "Impressões": the employees' label sheet
    ClientDataSet* CdsPess_CNAE;
    ClientDataSet* CdsPess_Contatos;
    ClientDataSet* CdsCli_Contratos;
    ClientDataSet* CdsCli_InfoEP;
    ClientDataSet* CdsCli_MapRiscos;
    ClientDataSet* CdsCli_TreiCap;
    ClientDataSet* CdsLocais;

    // A list's page entered (a page of PgcCliente, an inner tab of "Geral",
    // the contracts of "Financeiro"): prepares its list.
    void pEntraPagina(QWidget* Pagina);
    // Enter in a searchable list's text.
    void pPesquisa(ListaCliente& Lista);
    // A row just saved from the list's form (key sChave = vID) shows among
    // the rows the list showed before the form (Antes, without fields when
    // it showed none), standing on it: the list's search again when it had
    // one; when that does not bring the row, the rows it showed with the row
    // LeSalvo reads.
    void pMostraSalvo(ListaCliente& Lista, const char* sChave, const QVariant& vID, const DataPacket& Antes,
                      const std::function<DataPacket()>& LeSalvo);
    // The buttons and the row count of a list.
    void pHabBotoes(ListaCliente& Lista);
    // The buttons of the lists; the list decides.
    void pIncluir(ListaCliente& Lista);
    void pEditar(ListaCliente& Lista);
    void pExcluir(ListaCliente& Lista);
    // The establishment chosen for the risk maps (its list closed up).
    void pEscolheLocal();
    // "Pesquisar" of the establishment: a work site chosen in the search
    // dialog becomes the establishment.
    void pPesquisaLocal();
    // Aborts with "Existe evento S-1060 em aberto neste estabelecimento."
    // when eSocial is in use for the installation and the client and the
    // establishment has an S-1060 event in the state of iStatus (1: not yet
    // sent, before an addendum; 2: XML generated or to resend, before a
    // concluded map is reopened; other: any).
    bool VerificaEvS1060(const QString& sID_Cliente, const QString& sID_Local, qint16 iStatus);
    // The establishment whose maps the list shows (0 the client company).
    int LocalMapas() const;

private:
    // A list's page, a tab of Abas before Antes (Abas null: placed by the caller).
    ListaCliente fLista(const char* sNome, const QString& sTitulo, qint16 iModulo, QTabWidget* Abas, QWidget* Antes);
    ClientDataSet* fConjunto(const char* sNome, const char* sProvedor);
    void pAbre(ClientDataSet* Cds, const QVariantList& Parametros);
    int fCliente() const;
    void pPreparaPesquisa(ListaCliente& Lista, const FiltroPesquisa& Filtro, const QString& sPadrao);
    void pIncluiCatalogo(ListaCliente& Lista, qint16 iModulo);
    // Include or edit of an employee: the main window's current client is
    // this one while the employee form is open.
    void pAbreFuncionario(qint16 iAcao);
    // Shows a saved employee in the list, among the rows it showed before
    // the form (Antes).
    void pMostraFuncionario(int iID_Funcionario, const DataPacket& Antes);
    // The contract form on a new contract (bIncluir) or on the current one.
    void pAbreContrato(bool bIncluir);
    void pIncluiContato();
    void pExcluiContato();
    void pIncluiMapa();
    // The training form on a new or the current training; the list shows
    // what was saved.
    void pAbreTreinamento(bool bIncluir);
    void pExcluiMapa();
    // The risk-map record on the list's current row, or on a new row (with
    // the kinds of survey the include prepared).
    void pAbreMapa(bool bNovo, int iTipo_LevPPRA = 0, int iTipo_LevPCMSO = 0);
    // The tabs the user's rights show.
    void pVisibilidade();
    // The buttons of the lists' pages that open windows of other modules.
    void pCriaBotoesExtras();
    // "Incluir" of the contracts: "Com Contrato" and the right to see them.
    bool fIncluiContrato() const;
    // "Desligamento": the batch dismissal of the client's employees (its own
    // subsystem's form, by class name); the employees' list is searched again
    // once it dismissed them.
    void pDesligamento();

    TFrmCadClientes* m_form;
    QVariant m_localLembrado;
};

} // namespace clients
} // namespace vemo
