#pragma once
// The texts of the LTCAT's documents that depend on the data alone: the
// findings of a risk (insalubrity, danger, special retirement and their
// additional percentages), the GFIP exposure code of a position, the
// sizing of the justified memos that do not stretch, the professional's
// register and the introduction of the base document.

#include "UPlanoAcaoRegras.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::packs {

inline const QString kTituloRelatorioLTCAT =
    QStringLiteral("Vemo® q5 - Laudo Técnico das Condições Ambientais do Trabalho");
inline const QString kTituloDocumentoLTCAT = QStringLiteral("DOCUMENTO BASE DO LTCAT");
inline const QString kSubtituloLTCAT = QStringLiteral("LAUDO TÉCNICO DAS CONDIÇÕES AMBIENTAIS DO TRABALHO");

// Insalubre, Periculoso and indAposentEsp: 0 "Não Identificado", 1 "Sim",
// 2 "Não"; any other value nothing.
QString fAchadoLTCAT(const QVariant& Codigo);
// The insalubrity's additional: the grade of InsalubrePct when the risk is
// insalubrious (1), "N/A" when it is not (0 or 2).
QString fAdicionalInsalubre(const QVariant& Insalubre, const QVariant& InsalubrePct);
// The danger's additional: "30%" when hazardous (1), "N/A" for 0 or 2.
QString fAdicionalPericuloso(const QVariant& Periculoso);
// The position's GFIP code and its text; nothing without a code.
QString fGFIP(const QVariant& GFIP);

// A justified memo of the annex and its band sized to the text: pieces of
// 80 characters per line (at least one a line); from the third piece on
// each adds 20 to the memo and 15 to the band and narrows the memo to 570.
// A first line whose first 80 characters are blank sizes nothing beyond
// the given heights (width 583).
TamanhoBanda fTamanhoBandaLTCAT(const QStringList& Linhas, double dBanda, double dMemo);
// The agent's frame by the title's length: 22 high up to 71 characters,
// 40 up to 140, 66 above; the title 2, 8 or 20 from its top.
struct FrameAgente {
    double Altura, Topo;
};
FrameAgente fFrameAgenteLTCAT(const QString& sTitulo);

// The LTCAT's professional (Prof, Tipo_CRC, Nro_CRC, CRC_UF, Prof2,
// Tipo_CRC2, Nro_CRC2, CRC_UF2, Email, Ass_ProfTec, Assinatura,
// Img_Assinatura) and the companion (AcompResp, AcompRespCPF); no row when
// one of them is missing (bound :ID_MapRisco).
extern const QString kSQLProfRespAcomp;
// The register: type + number + separator + UF.
QString fRegistroLTCAT(const QString& sTipo, const QString& sNumero, const QString& sUF, const QString& sSeparador);
// The site's band of page 3: 42 high with the name's frame 22 and the
// document's row from 22; a name longer than 65 characters makes the frame
// 44, puts the document at 42 and the band 60; no site, no band.
struct BandaLocalLTCAT {
    double Banda, Nome, Documento;
};
BandaLocalLTCAT fBandaLocalLTCAT(bool bComLocal, const QString& sNome);
// The introduction of page 5 for the client or site named.
QString fIntroducaoLTCAT(const QString& sNome);

} // namespace vemo::packs

#include "UPPRAComum.h"

namespace vemo::packs {
// Pages 5 to 7 of the base document, after the introduction of page 5.
const QList<QList<ItemTexto>>& fTextosLTCATBase();
extern const QString kResultadosLTCAT;
extern const QString kEncerramentoLTCAT;
} // namespace vemo::packs
