#pragma once
// TFrmCadCli_MapRiscos: the risk map of a client site (or of the client
// company as a whole). It has no dataset of its own for the header: it edits
// the current row of the client record's CdsCli_MapRiscos in place (a new
// map: the row the record appended), keeps the map's additional data
// (Cli_MRAd, exactly one row per map) and the responsible professionals of
// the PPRA and of the PCMSO in datasets of its own, all on the header's
// server data module, so that a save applies them together.
//
// The first save of a new map draws its id from the counter "ID_MapRisco"
// and writes the header and its additional data in one transaction; later
// saves apply header, additional data and both lists together. A failure
// leaves nothing saved and the form open with what was typed.
//
// What the forms it opens read from it: Gravado() (the header exists on the
// server), Contrato() and MapaVigente() (the site's, or without a site the
// client's, commercial contract and map in force), the site's name in
// EdLocalLevantamento.

#include "UCicloMapaRegras.h"
#include "UMapaRiscosRegras.h"

#include "clients/UCliListas.h"
#include "core/UCadastro.h"

#include "UCadCli_MRRealocaFunc.h"

#include "platform/ui/FormBase.h"

#include <QDate>
#include <QHash>
#include <QVariant>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class MaskEdit;

class TListaDoctos_Anexo;
class TFrmCadCli_MRAdendos;

namespace clients {
class CodigoCatalogo;
}

// A document slot's controls: its button (print, or open the signed copy),
// its "Não Gerar" box and its upload icon.
struct ControlesDocto {
    riskmaps::SlotDocto Slot;
    QPushButton* Btn = nullptr;
    QCheckBox* CkbUpLoad = nullptr;
    QPushButton* BtnUpLoad = nullptr;
};
// A programme's documents: the standard group with its slots, or (same
// place) the customised group with its button, box, upload icon and options.
struct DocumentosPrograma {
    int iPrograma = 0;
    QGroupBox* GbxPadrao = nullptr;
    QGroupBox* GbxPersonalizado = nullptr;
    QList<ControlesDocto> Slots;
    QPushButton* BtnPersonalizado = nullptr;
    QCheckBox* CkbUpLoadPersonalizado = nullptr;
    QPushButton* BtnUpLoadPersonalizado = nullptr;
    QList<QCheckBox*> Opcoes; // in the order of fOpcoesPersonalizado
    QCheckBox* Opcao(const QString& sTexto) const;
};

// The list of one programme's responsible professionals (PPRA or PCMSO).
struct ListaResponsaveis {
    QWidget* Pagina = nullptr;
    ClientDataSet* Cds = nullptr;
    DataSource* Ds = nullptr;
    DBGrid* Grid = nullptr;
    QPushButton* BtnIncluir = nullptr;
    QPushButton* BtnExcluir = nullptr;
    bool bPCMSO = false;
};

class TFrmCadCli_MapRiscos : public FormBase, public clients::FormMapaRiscos {
    Q_OBJECT
public:
    explicit TFrmCadCli_MapRiscos(QWidget* parent = nullptr);
    ~TFrmCadCli_MapRiscos() override;

    // The record that opens the form, before it shows.
    void pAbreSobre(clients::TListasCliente* Listas) override;

    // --- Header and state ---
    DataSource* DsCli_MapRiscos; // the record's CdsCli_MapRiscos
    ClientDataSet* CdsCli_MRAd;
    DataSource* DsCli_MRAd;
    QLabel* LbID;
    QLineEdit* EdID_MapRisco;       // Tag: the map in force
    QLineEdit* EdLocalLevantamento; // the site's name
    QLabel* LbID_Empresa;           // Tag: the commercial contract
    DBLookupComboBox* DBLkpCmbEmpresa = nullptr;
    DBIndexComboBox* CmbtpLevFatRiscos;
    QLineEdit* EdnrRevisao;
    QTabWidget* PgcMap_Riscos;

    // --- "Elaboração do PPRA" ---
    QWidget* TbsPPRA;
    QLabel* LbTituloPPRA;
    DBRadioGroup* DBRgpTipo_LevPPRA;
    DBDataPicker* DtpDta_LevPPRA;
    DBDataPicker* DtpDta_IniPPRA;
    DBDataPicker* DtpDta_FinPPRA;
    DBEdit* DBEdQtde_FuncLev;
    DBCheckBox* DBCkbPPRA_Terceirizado;
    DBLookupComboBox* DBLkpCmbPrestPPRA;
    DBLookupComboBox* DBLkpCmbAcompPPRA;
    DBLookupComboBox* DBLkpCmbRespAmbPPP;
    QLabel* LbRevisao;
    DBEdit* DBEdRevisao;
    QLabel* LbDta_Revisao;
    DBDataPicker* DtpDta_Revisao;
    QTabWidget* PgcPPRA;
    ListaResponsaveis RespPPRA;

    // --- "Elaboração do LTCAT" ---
    QWidget* TbsLTCAT;
    DBDataPicker* DtpDta_LevLTCAT;
    DBLookupComboBox* DBLkpCmbPrestLTCAT;
    DBLookupComboBox* DBLkpCmbRespProfLTCAT;
    DBLookupComboBox* DBLkpCmbAcompLTCAT;

    // --- "Elaboração do PCMSO" ---
    QWidget* TbsPCMSO;
    QLabel* LbTituloPCMSO;
    DBDataPicker* DtpDta_IniPCMSO;
    DBDataPicker* DtpDta_FinPCMSO;
    DBLookupComboBox* DBLkpCmbPrestPCMSO;
    DBLookupComboBox* DBLkpCmbMed_Coord;
    QTabWidget* PgcPCMSO;
    ListaResponsaveis RespPCMSO;

    // --- "Complementos" ---
    QWidget* TbsComplementos;
    MaskEdit* MaskEdCod_CNAE = nullptr;
    QLabel* LbPesqCNAE;
    QLineEdit* EdDsc_CNAE;
    QLineEdit* EdGrau_Risco;
    QLineEdit* EdPct_RAT;
    QLineEdit* EdCod_CIPAGrupo;
    QLabel* LbObs_Revisao;
    DBMemo* DBMemoObs_Revisao;
    QLineEdit* EdDta_Cad;
    QLineEdit* EdUsu_Cad;

    // --- The programmes' life cycle ---
    QPushButton* BtnElaborarPPRA;    // "Elaborar PPRA" / "Consultar PPRA"
    QPushButton* BtnFinalizarPPRA;
    QPushButton* BtnElaborarLTCAT;
    QPushButton* BtnFinalizarLTCAT;
    QPushButton* BtnElaborarPCMSO;
    QPushButton* BtnVigenciaPCMSO;   // "Colocar PCMSO em Vigência"
    QPushButton* BtnReabrirMR;       // "Complementos"
    QPushButton* BtnReabrirPCMSO;

    // --- "Adendos" (standard documentation only) ---
    QWidget* TbsAdendos;
    ClientDataSet* CdsCli_MRAdendos;
    DataSource* DsCli_MRAdendos;
    DBGrid* DBGridCli_MRAdendos;
    QPushButton* BtnInAdendo;
    QPushButton* BtnEdAdendo;
    QPushButton* BtnExAdendo;

    // --- The programmes' documents (0 PPRA, 1 LTCAT, 2 PCMSO) ---
    DocumentosPrograma Documentos[3];
    // The map's documents of one type (2 PPRA and PCMSO copies, 3 LTCAT's)
    // for the slots' uploads and openings.
    ClientDataSet* CdsDoctos_Anexo;
    // "Documentos Anexados" (stored maps only): every document of the map.
    QWidget* TbsDoctosAnexos;
    TListaDoctos_Anexo* ListaDoctos = nullptr;

    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    ClientDataSet* Cabecalho() const;
    bool Gravado() const { return m_gravado; }
    int Contrato() const { return m_contrato; }
    int MapaVigente() const { return m_mapaVigente; }

    // Saves the map (Confirmar, and every save before an action).
    void pGrava();
    // Before an action that needs a stored map: a header or additional data
    // being changed asks "Deseja salvar (Gravar) as informações e
    // prosseguir?"; No aborts silently, Yes saves.
    void pSalvaAntes();
    void BtnOkClick(QPushButton* Sender);
    void BtnInResponsavelClick(ListaResponsaveis& Lista);
    void BtnExResponsavelClick(ListaResponsaveis& Lista);
    // A click on a mark of a responsible list.
    void pMarca(ListaResponsaveis& Lista, const QString& sCampo);
    void LbPesqCNAEClick();

    // The life cycle (iPrograma 0 PPRA, 1 LTCAT, 2 PCMSO).
    void BtnElaborarClick(int iPrograma);
    // The elaboration editor in its mode (0 PPRA, 1 LTCAT, 2 PCMSO, 4 and 5
    // the current addendum's PPRA and PCMSO), modally.
    void pAbreEditor(int iModo);
    void BtnFinalizarPPRAClick();
    void BtnFinalizarLTCATClick();
    void BtnVigenciaPCMSOClick();
    void BtnReabrirMRClick();
    void BtnReabrirPCMSOClick();
    // The documents (Documentos: UCadCli_MapRiscosDoctos.cpp).
    void pAbriTab_DoctoAnexo(int iTipo_Docto);
    void BtnSlotClick(const ControlesDocto& c);
    void BtnUpLoadSlotClick(int iPrograma, const QString& sSlot, const QString& sDescricao);
    // The upload of a signed copy: the file chosen, checked, stored under the
    // map's name and linked from the row's column (a new copy's row is
    // appended to the map's attached documents first; the addenda's with
    // their number in ID_RegFilho).
    struct EnvioCopia {
        int iPrograma = 0; // 0 PPRA, 1 LTCAT, 2 PCMSO
        QString sDescricao;
        QDate dDocto, dVigencia;
        ClientDataSet* Vinculo = nullptr; // the row with the link column
        QString sColuna;
        int iRegFilho = 0;
        bool bExtensaoExata = false; // ".pdf" or ".jpg" as written, not in capitals
    };
    void pEnviaCopia(const EnvioCopia& e);
    void CkbUpLoadClick(int iPrograma, QCheckBox* Caixa, const QString& sSlot);
    void BtnPersonalizadoClick(int iPrograma);
    // The signed copy of the current row of CdsDoctos_Anexo downloaded and
    // opened; "Documento não encontrado na tabela Docto_Anexo." without it.
    void pAbreCopia(int iTipo_Docto, int iID_DoctoAnexo);
    void BtnInAdendoClick();
    void BtnEdAdendoClick();
    void BtnExAdendoClick();

protected:
    bool eventFilter(QObject* Obj, QEvent* Evento) override;
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    QWidget* fPaginaPPRA();
    QWidget* fPaginaLTCAT();
    QWidget* fPaginaPCMSO();
    QWidget* fPaginaComplementos();
    ListaResponsaveis fListaResponsaveis(QTabWidget* Pai, const char* sNome, const QString& sTitulo, bool bPCMSO);

public:
    // A person lookup of a row (Fonte; the map's by default) that loads its
    // list (fSQLLista) when dropped down; sSQLLinha + an id reads one person.
    DBLookupComboBox* fLookup(QWidget* Pai, const char* sNome, const char* sCampo, const char* sChave,
                              const std::function<QString()>& fSQLLista, const QString& sSQLLinha, bool bApaga,
                              DataSource* Fonte = nullptr);

private:
    // A lookup list holding only the row of the field's current value.
    void pCarregaLinha(DBLookupComboBox* Lista, const QString& sSQLLinha);
    void pNovoMapa();
    void pMostraPrestadoras();
    void pMostraEstado();
    void pEntraPagina();
    // The complementary data of the activity; the map takes its CIPA group
    // (bSempreGrupo) or only while it has none.
    void pMostraCNAE(int iID_CNAE, bool bSempreGrupo);
    void pAbreLista(ListaResponsaveis& Lista);
    void pGuardaLista(const ListaResponsaveis& Lista);
    int fStatusPrograma(const ListaResponsaveis& Lista) const;
    void pHabListas();
    // After an include or delete of a responsible: the header's lookup of
    // the list shows its current row again, the buttons their state.
    void pDepoisLista(const ListaResponsaveis& Lista);
    // The start of a validity sets its end (start + 12 months - 1 day).
    void pLigaInicio(const char* sInicio, const char* sFim);
    void pEscreveInicio(const char* sInicio, const char* sFim);
    int fMapa() const;
    QWidget* fBotoesPrograma(QWidget* Pai, QPushButton*& Elaborar, const char* sElaborar, QPushButton*& Finalizar,
                             const char* sFinalizar, const QString& sTextoFinalizar, int iPrograma);
    QWidget* fPaginaAdendos();
    // The buttons of the life cycle and of the addenda by the stored states.
    void pHabCiclo();
    void pHabAdendos();
    void pAbreAdendos();
    // The header's programme states set, posted and applied with the map's
    // rows (sComando: the owner data of that apply); nothing changes on a
    // failure.
    void pAplicaEstado(const QList<QPair<QString, QVariant>>& Campos, const QString& sComando = {});
    // The programme's document slots (UpLoad_ and the copy among the
    // map's attached documents of the type).
    QList<riskmaps::SlotDocumento> fSlots(const QStringList& Slots, int iTipo_Docto);
    // After a validity or reopen: the map's row read again from the server.
    bool fRelerMapa();
    void pGuardaAdendo();
    // The addenda window on the list's current addendum.
    void pMostraAdendo();
    QWidget* fGrupoDocumentos(QWidget* Pai, int iPrograma);
    QWidget* fPaginaDoctosAnexos();
    // The boxes from the additional data (show, first visit of a tab).
    void pMostraCaixas(int iPrograma);
    // The groups, boxes, icons, buttons and options by the states.
    void pHabDocumentos(int iPrograma);
    bool fCopiaPCMSOFaltando();
    riskmaps::DadosFinalizarPPRA fDadosFinalizarPPRA();
    riskmaps::DadosFinalizarLTCAT fDadosFinalizarLTCAT();
    riskmaps::DadosVigenciaPCMSO fDadosVigenciaPCMSO();
    // The validity after its checks: the question and the server's step.
    void BtnVigenciaPCMSOConfirma();
    void pAbreDoctosAnexos();
    // The site's registration number as shown (a CNPJ or CPF masked).
    QString fNroDoctoLocal() const;
    static QString fDocumentoFormatado(const QString& sDocto);

public:
    // What the reallocation window needs of this map.
    ContextoRealocacao fContextoRealocacao(riskmaps::ModoRealocacao Modo);

private:
    QString m_comandoCopia; // owner data of the list's next apply (a slot copy withdrawn)
    QString m_vinculoCopia; // owner data of the slots' copies' next apply (a new copy's link)

    clients::TListasCliente* m_listas = nullptr;
    std::unique_ptr<clients::CodigoCatalogo> m_cnae;
    bool m_gravado = false;
    int m_contrato = 0;
    int m_mapaVigente = 0;
    QHash<QString, QVariant> m_inicios; // the starts of validity last seen
    bool m_complementosCarregados = false;
    bool m_ltcatVisitada = false;
    bool m_pcmsoVisitada = false;
    TFrmCadCli_MRAdendos* m_formAdendos = nullptr; // while it is open
    QVariant m_vigenteServidor; // the map in force the last validity left on the server
};

} // namespace vemo
