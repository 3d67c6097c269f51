#pragma once
// What the life cycle of a map's programmes decides, without a screen: the
// missing items each step lists (in their order), the validity mode of the
// PCMSO with the previous map and the renewal's dates, the captions and the
// enabling of the buttons, and the inclusion of an addendum.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::riskmaps {

// Resources of the maps' module (menu group 2, module 301, access).
enum RecursoMapa : int {
    recElaborarPPRA = 1,
    recFinalizarPPRA = 2, // also "Reabrir Mapeamento" and "Reabrir PCMSO"
    recDocumentosPPRA = 3,
    recElaborarLTCAT = 4,
    recFinalizarLTCAT = 5,
    recDocumentosLTCAT = 6,
    recElaborarPCMSO = 7,
    recVigenciaPCMSO = 8,
    recDocumentosPCMSO = 9,
    recAdendos = 10,
    recAdendosPaginas = 12,
    recReabrirVisivel = 14,
};

// A document slot of a programme: used (UpLoad_ 0) or "Não Gerar" (1), and
// whether its signed copy is among the map's attached documents.
struct SlotDocumento {
    int iUpLoad = 0;
    bool bCopia = false;
    bool Falta() const { return iUpLoad == 0 && !bCopia; }
};

// "Finalizar PPRA".
struct DadosFinalizarPPRA {
    int Tipo_LevPPRA = 0;
    bool bMotivoVisivel = false;
    QString sMotivo;          // the revision's reason
    QDate dRevisao, dIniPPRA, dFinPPRA, dLevPPRA;
    bool bQtdeFuncLev = false; // the employee count is filled
    int iResponsaveis = 0;     // rows of the PPRA's responsible list
    bool bRespRegistros = false; // one of them marked for the environmental records (respReg 0)
    bool bPrestadora = false;  // the provider company shown
    bool bPrincipalResp = false; // the main responsible for the records shown
    bool bRepresentante = false; // the employer's representative shown
    int tpDocumentacao = 0;
    // Standard documentation: base, table I, table II, evaluation points;
    // customised: the base alone.
    QList<SlotDocumento> Slots;
};
QStringList fFaltasFinalizarPPRA(const DadosFinalizarPPRA& d);

// "Finalizar LTCAT".
struct DadosFinalizarLTCAT {
    QDate dLevLTCAT;
    bool bPrestadora = false;
    bool bProfissional = false;
    bool bRepresentante = false;
    int tpDocumentacao = 0;
    QList<SlotDocumento> Slots; // base, table (standard); the base (customised)
};
QStringList fFaltasFinalizarLTCAT(const DadosFinalizarLTCAT& d);

// "Colocar PCMSO em Vigência": only the first missing signed copy is listed.
struct DadosVigenciaPCMSO {
    QDate dIniPCMSO, dHoje, dIniPPRA, dFinPPRA;
    bool bPrestadora = false;
    int iResponsaveis = 0;
    int tpDocumentacao = 0;
    QList<SlotDocumento> Slots; // base, table I, table II, health actions
};
QStringList fFaltasVigenciaPCMSO(const DadosVigenciaPCMSO& d);

// The validity mode and the previous map: a site's map (iID_Local above 0)
// 1, a map of the client company 0; plus 2 when the site's (client's) map in
// force exists and is older than this map, which is then the previous map.
struct ModoVigencia {
    int iModo = 0;
    int iMapaAnterior = 0; // 0: none
    bool Renovacao() const { return iModo >= 2; }
};
ModoVigencia fModoVigencia(int iID_Local, int iID_MapRisco, int iMapaVigente);

// The renewal's period: a revision (Tipo_LevPPRA 2) starts and ends on its
// date; else from this map's PPRA start to the previous map's PPRA end.
struct PeriodoRenovacao {
    QDate dInicio, dFinal;
};
PeriodoRenovacao fPeriodoRenovacao(int iTipo_LevPPRA, const QDate& dRevisao, const QDate& dIniPPRA,
                                   const QDate& dFinPPRAAnterior);

// The map form's buttons by the stored states.
struct EstadoCiclo {
    bool bGravado = false;
    int Status = 0;
    int Status_PPRA = 0;
    int Status_LTCAT = 0;
    int Status_PCMSO = 0;
    bool bVigente = false;        // the map in force of its site (client)
    bool bReabrirPermitido = false; // resource 14, checked silently
};
struct BotoesCiclo {
    QString sElaborarPPRA, sElaborarLTCAT, sElaborarPCMSO; // "Elaborar ..." or "Consultar ..."
    bool bFinalizarPPRA = false;
    bool bElaborarLTCAT = false;
    bool bFinalizarLTCAT = false;
    bool bElaborarPCMSO = false;
    bool bVigenciaPCMSO = false;
    bool bReabrirVisivel = false;
    bool bReabrirMR = false;
    bool bReabrirPCMSO = false;
    bool bIncluirAdendo = false;
};
BotoesCiclo fBotoesCiclo(const EstadoCiclo& e);

// "&Incluir" of the addenda, by the last addendum (bTemAdendos false: the
// map has none): the refusal text, empty when a new one may start.
struct UltimoAdendo {
    int Status = 0;
    int Status_PPRA = 0;
    int Status_PCMSO = 0;
};
QString fRecusaNovoAdendo(bool bTemAdendos, const UltimoAdendo& Ultimo);

// The messages of the steps.
QString fMsgSemContrato();     // "É obrigatório o preenchimento do contrato comercial antes da elaboração do PPRA."
QString fMsgFalhaVigencia(int iID_MapRisco);
QString fMsgMapaNaoEncontrado(int iID_MapRisco);
QString fMsgAvisoReabertura(); // the informative window's heading before the employees

} // namespace vemo::riskmaps
