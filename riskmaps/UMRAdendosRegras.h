#pragma once
// What the addenda window decides without a screen: its eight documents,
// the header and upload texts, the checks of the PPRA part's finish and of
// the PCMSO part's validity, and the enabling of its buttons and document
// groups by the addendum's states.

#include "UCicloMapaRegras.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vemo::riskmaps {

// One document of an addendum.
struct DocumentoAdendo {
    const char* sSlot;       // the suffix of its UpLoad_ / ID_Dig columns
    int iParte;              // 0 PPRA, 1 PCMSO
    const char* sBotao;      // the button's caption
    const char* sPacote;     // package file
    const char* sClasse;     // report class
    const char* sComponente; // report component
    const char* sDescricao;  // the upload description's suffix
    const char* sObrigatorio; // the required-upload message (empty: never required)
    bool bBase;              // base documents get company and client too
    bool bVisivel;
};
// The eight, in their order: PPRA base, annexes I to III, PCMSO base,
// annexes I to III (annex II hidden, never required).
const QList<DocumentoAdendo>& fDocumentosAdendo();

// "Adendo " + the number in two digits.
QString fTextoAdendo(int iID_Adendo);
// The package's parameter string.
QString fParametrosDocumentoAdendo(const DocumentoAdendo& d, int iID_Empresa, int iID_Cliente, int iID_MapRisco,
                                   int iID_Adendo);
// The upload's description: "Adendo NN" + the document's suffix.
QString fDescricaoCopiaAdendo(const DocumentoAdendo& d, int iID_Adendo);
// The extension of a chosen file when it is exactly ".pdf" or ".jpg"
// (without the point); empty for anything else, capitals included.
QString fExtensaoExataCopia(const QString& sArquivo);

// A check that failed: its message and the control to focus (its field).
struct RecusaAdendo {
    QString sMsg;
    QString sCampo;
    bool Recusado() const { return !sMsg.isEmpty(); }
};

// The elaboration date of a part (sPrograma "PPRA" or "PCMSO") against
// today and the map's validity; the bounds themselves pass.
QString fRecusaDataElaboracaoAdendo(const QDate& dElab, const QDate& dHoje, const QDate& dIni, const QDate& dFin,
                                    const QString& sPrograma);

// "Finalizar Adendo": before the employee-count question (revision text,
// dates), and after it (representative, professional, signed copies).
struct DadosFinalizarAdendo {
    QString sDescricao;
    QDate dLevPPRA, dElabPPRA, dHoje, dIniPPRA, dFinPPRA;
    bool bQtdeM = false, bQtdeF = false; // the male / female counts filled
    int iAcompanhante = 0, iProfissional = 0;
    QList<SlotDocumento> Slots; // the PPRA's four documents in their order
};
RecusaAdendo fRecusaFinalizarAdendoAntes(const DadosFinalizarAdendo& d);
// Whether to ask "Ainda não foi preenchido o quadro total de funcionários...".
bool fPerguntaQuadroAdendo(const DadosFinalizarAdendo& d);
RecusaAdendo fRecusaFinalizarAdendoDepois(const DadosFinalizarAdendo& d);

// "Colocar Adendo em Vigência".
struct DadosVigenciaAdendo {
    QDate dElabPCMSO, dHoje, dIniPCMSO, dFinPCMSO;
    int iProfissional = 0;
    QList<SlotDocumento> Slots; // the PCMSO's base, annex I, annex II, annex III
};
RecusaAdendo fRecusaVigenciaAdendoPCMSO(const DadosVigenciaAdendo& d);

// The window's buttons and a part's inputs by the states.
struct BotoesAdendo {
    QString sElaborarPPRA, sElaborarPCMSO; // "Elaborar Adendo" / "Consultar Adendo"
    bool bEntradasPPRA = false, bFinalizarPPRA = false;
    bool bEntradasPCMSO = false, bElaborarPCMSO = false, bVigenciaPCMSO = false;
};
BotoesAdendo fBotoesAdendo(int iStatus_PPRA, int iStatus_PCMSO, bool bMapaVigente);

// A part's documents group, refreshed with a flag: the caption, and per
// document whether its box, its upload image and its button are enabled.
struct GrupoDocumentosAdendo {
    QString sTitulo;
    bool bCaixas = false;
};
GrupoDocumentosAdendo fGrupoDocumentosAdendo(int iStatus, bool bFlag);
bool fUploadHabilitado(const GrupoDocumentosAdendo& g, int iUpLoad);
bool fBotaoDocumentoHabilitado(bool bFlag, int iUpLoad);

} // namespace vemo::riskmaps
