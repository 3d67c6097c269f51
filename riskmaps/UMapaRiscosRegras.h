#pragma once
// What the risk-map record decides, without a screen: the validity of a
// programme, the defaults of a new map, the contract and map in force of
// its site, the questions of closing the form and the marks of the
// responsible professionals.

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vemo::riskmaps {

// The end of a programme's validity: the start plus 12 months (a day the
// target month does not have falls on its last day) minus one day.
QDate fFimVigencia(const QDate& dInicio);

// The document slots whose model a new map copies from the logged company
// (the ID_Frm columns: "ID_Frm" + slot), by programme, in the record's order.
QStringList fSlotsPPRA();  // PPRABase, PPRAAdendo, PPRARenova, PPRAAnexoI to PPRAAnexoIV
QStringList fSlotsLTCAT(); // LTCATBase, LTCATAnexoI
QStringList fSlotsPCMSO(); // PCMSOBase, PCMSOAdendo, PCMSORenova, PCMSOAnexoI, PCMSOAnexoII
// The slots of the additional data's UpLoad_ and ID_Dig columns (ten).
QStringList fSlotsDocumentos();

// What a new map's defaults come from.
struct OrigemNovoMapa {
    QVariant tpLevFatRiscos;     // the general settings'
    QVariant tpDocumentacao;     // the general settings'
    int Tipo_LevPPRA = 0;        // prepared by the client record (1 after a map with a PPRA)
    int Tipo_LevPCMSO = 0;       // likewise for the PCMSO
    // A column of the logged company (Tipo_PPRA, ID_FrmPPRABase, ...); null
    // when it has none.
    std::function<QVariant(const QString& sCampo)> Empresa;
    QVariant gerEveSocial;       // the general settings' ("0": eSocial in use)
    QVariant eSocialCliente;     // the client's setting ("0": in use)
    int ID_Usu_Cad = 0;          // the logged user
};
// The new map's header values, in the order they are set.
QList<QPair<QString, QVariant>> fPadroesNovoMapa(const OrigemNovoMapa& Origem);
// A map reports its work environments to eSocial (0) only when both the
// installation and the client use it; else 1.
int feSocialNovoMapa(const QVariant& vgerEveSocial, const QVariant& veSocialCliente);
// The additional-data row of a new map: Foto_Fachada 1 and every UpLoad_ 0.
QList<QPair<QString, QVariant>> fPadroesNovoAdicional();

// The commercial contract and the map in force of a map: a site's
// (iID_Local above 0) from the site's row, else the client's.
struct VigenciaMapa {
    int iContrato = 0; // 0: none
    int iMapa = 0;     // 0: none
};
VigenciaMapa fVigenciaMapa(int iID_Local, const QVariant& vContratoLocal, const QVariant& vMapaLocal,
                           const QVariant& vContratoCliente, const QVariant& vMapaCliente);

// Closing the form, in order: pending additional data asks the unsaved
// question whose No keeps the form (Yes closes, nothing else asked);
// else a pending header asks it and No keeps the form; then a finished
// customised PCMSO whose signed copy was not uploaded asks
// fPerguntaUploadPCMSO(), whose answer decides.
enum class PerguntaFechamento { AdicionalPendente, CabecalhoPendente, UploadPCMSO };
QString fPerguntaUploadPCMSO();
bool fPodeFechar(bool bAdicionalPendente, bool bCabecalhoPendente, bool bUploadPCMSOFaltando,
                 const std::function<bool(PerguntaFechamento)>& fResposta);
// The customised PCMSO still lacks its signed copy: customised documents
// (tpDocumentacao 1), the PCMSO finished (Status_PCMSO 2), its document used
// (UpLoad_PCMSOBase 0) and the copy not among the map's documents.
bool fUploadPCMSOFaltando(int itpDocumentacao, int iStatus_PCMSO, int iUpLoad_PCMSOBase, bool bCopiaAnexada);

// The responsible professionals.
// The search filter of module 117 for the list (named filters of the
// server): the PCMSO's physicians, or the PPRA's professionals, outsourced
// ("Terceirizado" ticked, PPRA_Terceirizado 0) or in house.
QString fFiltroResponsaveis(bool bPCMSO, int iPPRA_Terceirizado);
// What a search of that filter that finds nobody says: the PCMSO's and the
// in-house PPRA's responsibles are professionals who are also users.
QString fMsgResponsaveisNaoEncontrados(bool bPCMSO, int iPPRA_Terceirizado);
// A mark of the grid (stored 0 = ticked) clicked: 0 becomes 1, anything
// else 0.
int fAlternaMarca(const QVariant& vMarca);
// The header's column (ID_RespAmbPPP, ID_MedCoord) is emptied when the
// professional it names leaves the list or loses the mark it stands for.
bool fEsvaziaCabecalho(const QVariant& vCabecalho, int iID_Profissional);
// A programme finished (status 2) makes its list consult only.
bool fSomenteConsulta(int iStatusPrograma);
QString fMsgSomenteConsulta(); // "Não é possível efetuar esta operação. Somente consulta."

// The CIPA group code as the record shows it ("G01" -> "G-01").
QString fTextoCIPAGrupo(const QString& sCodigo);

// --- The programme documents ----------------------------------------------------------------

// A document slot of a programme (0 PPRA, 1 LTCAT, 2 PCMSO): the button's
// caption, the package that prints it (file, form class, report component),
// the header columns of its parameter string, the description of its signed
// copy's row.
struct SlotDocto {
    QString sSlot; // "PPRABase": the suffix of UpLoad_, ID_Dig and the controls' names
    int iPrograma = 0;
    QString sBotao;
    QString sPacote;
    QString sClasse;
    QString sComponente;
    QStringList Parametros;
    QString sDescricao;
};
// The ten slots, in the order of fSlotsDocumentos().
const QList<SlotDocto>& fTabelaSlots();
QList<SlotDocto> fSlotsDoPrograma(int iPrograma);
// The parameter string: each named column's value followed by ";" (an empty
// value gives an empty place).
QString fParametrosSlot(const SlotDocto& Slot, const std::function<QVariant(const QString& sCampo)>& fCampo);
// The customised document of a programme: the description of its copy's row
// and the name the unavailable-form message gives it.
QString fDescricaoPersonalizado(int iPrograma);
QString fNomePersonalizado(int iPrograma); // "PPRA Personalizado", ...
// The document type of a programme's copies (2 PPRA and PCMSO, 3 LTCAT) and
// the row's Tipo_Registro (1, 2, 3).
int fTipoDoctoPrograma(int iPrograma);
int fTipoRegistroPrograma(int iPrograma);
// The rights resource of a programme's documents (3, 6, 9).
int fRecursoDocumentos(int iPrograma);

// The required dates of an upload, in the order they are checked: the
// message of the first that is missing, empty when none.
QString fFaltaDataUpload(int iPrograma, const QDate& dLevLTCAT, const QDate& dIni, const QDate& dFin);
// The dates a new copy's row takes: PPRA and PCMSO the validity, LTCAT the
// completion date alone.
QPair<QDate, QDate> fDatasCopia(int iPrograma, const QDate& dLevLTCAT, const QDate& dIni, const QDate& dFin);
// The document controls of a programme (after show, tab entry and every
// life-cycle action). iStatus the programme's state; bCopiaPCMSOFaltando the
// customised PCMSO, finished, still lacks its copy (fUploadPCMSOFaltando).
QString fTituloDocumentos(int iStatus); // "Visualizar" (2), else "Geração e Upload da Documentação"
bool fOpcoesDocumentos(int iStatus, bool bCopiaPCMSOFaltando); // the boxes and customised options
struct ControlesSlotDocto {
    bool bCaixa = false;  // "Não Gerar"
    bool bUpload = false; // the upload icon (active picture)
    bool bBotao = false;  // print or open
};
ControlesSlotDocto fControlesSlot(int iStatus, bool bOpcoes, int iUpLoad);
// The PPRA's option "Cargo": with the options and a survey by environments
// and positions (tpLevFatRiscos 0).
bool fCargoHabilitado(bool bOpcoes, int itpLevFatRiscos);
// "Pontos de Avaliação" checked checks "Equipamentos Utilizados nas
// Avaliações" and disables it; unchecked enables it again (its mark kept).
struct OpcaoEquipamentos {
    bool bMarcado = false;
    bool bHabilitado = true;
};
OpcaoEquipamentos fOpcaoEquipamentos(bool bPontos, bool bEquipamentos, bool bOpcoes);
// The customised options of a programme, in order.
QStringList fOpcoesPersonalizado(int iPrograma);

// The customised documents' package: file, class and report component.
inline const QString kPacotePersonalizado = QStringLiteral("rpt_programme_custom.bpl");
inline const QString kClassePersonalizado = QStringLiteral("TFrmImpr_Documentacao");
inline const QString kComponentePersonalizado = QStringLiteral("QRCompositeReport1");
// Its parameters: "ID_Empresa;ID_MapRisco;ID_Cliente;ID_AreaAtuacao;revisão;
// tpLevFatRiscos;opções;" (revisão 1 for a revision survey, the options one
// digit each in fOpcoesPersonalizado's order, 0 checked, 1 not).
QString fParametrosPersonalizado(int iID_Empresa, int iID_MapRisco, int iID_Cliente, int iID_AreaAtuacao, bool bRevisao,
                                 int tpLevFatRiscos, const QList<bool>& Opcoes);

// "Documentos Anexados": a row is consult only (its upload refused with
// fMsgSomenteConsulta()) when it is a programme copy of the map whose map is
// in force or whose programme is finished, or a copy of an addendum that is
// closed or whose programme is finished. Manual attachments never are.
struct LinhaAnexo {
    int Orig_Registro = 0;
    int ID_RegFilho = 0;
    int Tipo_Registro = 0;
    int StatusAd = 0;
    int Status_PPRAAd = 0;
    int Status_PCMSOAd = 0;
};
struct EstadoMapaAnexos {
    int Status = 0;
    int Status_PPRA = 0;
    int Status_LTCAT = 0;
    int Status_PCMSO = 0;
};
bool fAnexoSomenteConsulta(const LinhaAnexo& l, const EstadoMapaAnexos& m);
// The slot link that names a withdrawn copy: the first column of its type
// (fColunasCopiaMapa) whose value is the document; empty when none does.
QString fColunaDaCopia(int iTipo_Docto, int iID_DoctoAnexo, const std::function<QVariant(const QString&)>& fLink);

} // namespace vemo::riskmaps
