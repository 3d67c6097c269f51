#pragma once
// The texts of the PCMSO base document that depend on the data alone: the
// programme's doctors as the server describes them, the summary's page of
// the doctors, the sentences naming the company, the closing sentence of
// the term of responsibility, the footer's signature; and the document's
// fixed texts, page by page.

#include "UPPRABaseRegras.h"
#include "UPPRAComum.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace vemo::packs {

inline const QString kTituloDocumentoPCMSO = QStringLiteral("DOCUMENTO BASE DO PCMSO");
inline const QString kSubtituloPCMSO = QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL");
inline const QString kTituloRelatorioPCMSO =
    QStringLiteral("Vemo® q5 - Programa de Controle Médico de Saúde Ocupacional");
inline const QString kTermoCoordenadores = QStringLiteral(
    "Médicos(as) do Trabalho, como Coordenador(es) do Programa de Controle Médico de Saúde Ocupacional (PCMSO) da "
    "Empresa.");
inline const QString kTermoElaboradores = QStringLiteral(
    "Médicos(as) do Trabalho, como Elaborador(es) do Programa de Controle Médico de Saúde Ocupacional (PCMSO) da "
    "Empresa.");

// The programme's doctors (Cli_RespPCMSO) with what the document prints of
// them: Dsc_Resp, Nome_Med ("Dr.: " or "Dra.: " before a doctor's name),
// CRM ("CRM: " number "/" UF " - RQE: " register "/" UF), Dsc_Especialidade,
// the client's Ass_MedCoordCliente, the doctor's Ass_MedCoord and
// Img_Assinatura; elaborators first, then coordinators, then those with
// both roles (bound :ID_MapRisco).
extern const QString kSQLRespPCMSO;
// The same with more tables joined (an addendum's document joins it).
QString fSQLRespPCMSO(const QString& sJuncoes);
// The cover's positions of the PCMSO base document.
PosicoesCapa fPosicoesCapaPCMSO();
// "Página n de 11" for pages 3 to 11.
QString fRotuloPaginaPCMSO(int iPagina);
// The summary's page of item 1.5: "Pág. 4" with more than thirteen
// secondary activities, else "Pág. 3".
QString fPaginaResponsaveisPCMSO(int iCNAESecundarios);
// "1.5 - RESPONSÁVEIS PELA ELABORAÇÃO [E COORDENAÇÃO ]DO PCMSO".
QString fTituloResponsaveisPCMSO(bool bComCoordenador);
// The client, or the client and its evaluated site, in the programme's
// sentences.
QString fEmpresaPCMSO(const QVariant& ID_Lotacao, const QString& sSedeNome, const QString& sLocalNome);
QString fObjetivoPCMSO(const QString& sEmpresa);
QString fDiretrizesPCMSO(const QString& sEmpresa);
// The closing sentence of the term after the doctors' rows (Elaboracao,
// Coordenacao of each, 0 for the role): a row with neither role empties
// it, a row of elaboration alone makes it the elaborators', a coordinator
// leaves it as it stands.
QString fFraseTermo(const QList<QPair<QVariant, QVariant>>& Papeis);
// The footer's signature: the coordinating doctor's, when the client and
// the doctor allow it and his image is stored.
bool fAssinaturaCoordenador(const QVariant& AssMedCoordCliente, const QVariant& AssMedCoord, bool bImagem);

// Pages 5 to 9 of the fixed texts, then the opening of section 4 (page 4)
// and the term of responsibility's text (page 10).
const QList<QList<ItemTexto>>& fTextosPCMSOBase();
extern const QList<ItemTexto> kElaboracaoPCMSO;
extern const QString kTermoResponsabilidadePCMSO;
extern const QString kDeclaracaoClientePCMSO;

} // namespace vemo::packs
