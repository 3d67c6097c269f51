/*
 * Holds the decisions of the addendum window as plain functions: they take states, dates and ids
 * and return texts, refusals or enabling flags, touching neither screen nor database. One static
 * table describes the documents and feeds the parameter strings, the descriptions and the search
 * for a missing copy. Finishing the PPRA part is checked in two steps with a question about the
 * employee counts between them, while the PCMSO part has a single check. A refusal with an empty
 * message means that the check passed.
 */
#include "UMRAdendosRegras.h"

#include <QFileInfo>

namespace vemo::riskmaps {

const QList<DocumentoAdendo>& fDocumentosAdendo()
{
    // The order within each part is a contract: the slots a caller passes are matched to these
    // entries by position, so moving, adding or removing an entry means changing the slot lists as
    // well. The list is built on the first call and shared by reference afterwards.
    static const QList<DocumentoAdendo> lista = {
        {"PPRABase", 0, "Adendo", "rpt_ppra_addendum_base.bpl", "TQRFrm_PPRAAdendoBase", "QRCompositeReport1",
         " PPRA - Documento Base", "É obrigatório o upload do Documento Base.", true, true},
        {"PPRAAnexoI", 0, "Tabela I (Avaliação)", "rpt_ppra_addendum_annex1.bpl", "TQRFrm_PPRAAdendoAnexoI",
         "QRCompositeReport1", " PPRA - Tabela I (Reconhecimento e Avaliação de Riscos)",
         "É obrigatório o upload da Tabela I (Avaliação).", false, true},
        {"PPRAAnexoII", 0, "Tabela II (Cronograma)", "rpt_ppra_addendum_annex2.bpl", "TQRFrm_PPRAAdendoAnexoII",
         "QuickRep1", " PPRA - Tabela II (Cronograma Anual de Ações e Metas)",
         "É obrigatório o upload da Tabela II (Cronograma).", false, true},
        {"PPRAAnexoIII", 0, "Pontos de Avaliação", "rpt_ppra_addendum_annex3.bpl", "TQRFrm_PPRAAdendoAnexoIII",
         "QuickRep1", " PPRA - Pontos de Avaliação", "É obrigatório o upload do Documento Pontos de Avaliação", false,
         true},
        {"PCMSOBase", 1, "Adendo", "rpt_pcmso_addendum_base.bpl", "TQRFrm_PCMSOAdendoBase", "QRCompositeReport1",
         " PCMSO - Documento Base", "É obrigatório o upload do Documento Base.", true, true},
        {"PCMSOAnexoI", 1, "Tabela I Quad. de Exames", "rpt_pcmso_addendum_annex1.bpl", "TQRFrm_PCMSOAdendoAnexoI",
         "QuickRep1", " PCMSO - Tabela I (Quadro de Exames)", "É obrigatório o upload da Tabela I (Quadro de Exames).",
         false, true},
        {"PCMSOAnexoII", 1, "Tabela II (NR32)", "rpt_pcmso_addendum_annex2.bpl", "TQRFrm_PCMSOAdendoAnexoII",
         "QuickRep1", " PCMSO - Tabela II (NR32)", "", false, false},
        {"PCMSOAnexoIII", 1, "Ações de Saúde", "rpt_pcmso_addendum_annex3.bpl", "TQRFrm_PCMSOAdendoAnexoIII",
         "QuickRep1", " PCMSO - Ações de Saúde", "É obrigatório o upload do documento de Ações de Saúde.", false, true},
    };
    return lista;
}

QString fTextoAdendo(int iID_Adendo)
{
    // Two digits is a minimum width: 3 gives "Adendo 03" and 100 gives "Adendo 100".
    return QStringLiteral("Adendo %1").arg(iID_Adendo, 2, 10, QLatin1Char('0'));
}

QString fParametrosDocumentoAdendo(const DocumentoAdendo& d, int iID_Empresa, int iID_Cliente, int iID_MapRisco,
                                   int iID_Adendo)
{
    // With company 5, client 7, map 12 and addendum 3, a base document gets "5;7;12;3;" and an
    // annex gets "12;3;". The order and the closing semicolon are part of the string.
    const QString chave = QStringLiteral("%1;%2;").arg(iID_MapRisco).arg(iID_Adendo);
    return d.bBase ? QStringLiteral("%1;%2;").arg(iID_Empresa).arg(iID_Cliente) + chave : chave;
}

QString fDescricaoCopiaAdendo(const DocumentoAdendo& d, int iID_Adendo)
{
    // The table's suffixes start with a space, which separates them from the number: "Adendo 03
    // PPRA - Documento Base".
    return fTextoAdendo(iID_Adendo) + QString::fromUtf8(d.sDescricao);
}

QString fExtensaoExataCopia(const QString& sArquivo)
{
    // suffix() takes what follows the last point, so "laudo.v2.pdf" gives "pdf". The comparison is
    // case-sensitive, and "laudo.PDF" gives an empty text.
    const QString ext = QFileInfo(sArquivo).suffix();
    return ext == QLatin1String("pdf") || ext == QLatin1String("jpg") ? ext : QString();
}

QString fRecusaDataElaboracaoAdendo(const QDate& dElab, const QDate& dHoje, const QDate& dIni, const QDate& dFin,
                                    const QString& sPrograma)
{
    // Callers refuse an invalid elaboration date before coming here. Today is compared first, so a
    // date past both today and the end of validity gets the message about today. A bound that is
    // not a valid date is skipped.
    if (dElab > dHoje)
        return QStringLiteral("A data de elaboração do adendo não pode ser maior que a data de hoje %1.")
            .arg(dHoje.toString(QStringLiteral("dd/MM/yyyy")));
    if (dFin.isValid() && dElab > dFin)
        return QStringLiteral("A data de elaboração do adendo não pode ser maior que a data de vigência do %1.")
            .arg(sPrograma);
    if (dIni.isValid() && dElab < dIni)
        return QStringLiteral("A data de elaboração do adendo não pode ser menor que a data de início da vigência do "
                              "%1.")
            .arg(sPrograma);
    return {};
}

namespace {

// The first document in use (its upload column "0") without its copy.
QString copiaFaltando(const QList<SlotDocumento>& lista, int iParte)
{
    // Counts the documents of this part only, giving the index into lista. It advances before the
    // required test, so an optional document still uses up its place: in the PCMSO part annex II
    // is index 2 and is passed over, and annex III stays at index 3. Documents beyond the end of
    // lista are not checked.
    int n = 0;
    for (const DocumentoAdendo& d : fDocumentosAdendo()) {
        if (d.iParte != iParte)
            continue;
        const int i = n++;
        if (i < lista.size() && *d.sObrigatorio && lista[i].Falta())
            return QString::fromUtf8(d.sObrigatorio);
    }
    return {};
}

} // namespace

RecusaAdendo fRecusaFinalizarAdendoAntes(const DadosFinalizarAdendo& d)
{
    // The first failure wins, so the order of these tests decides which message appears and which
    // field gets the focus. A description made only of blanks counts as empty.
    if (d.sDescricao.trimmed().isEmpty())
        return {QStringLiteral("É obrigatório o preenchimento da descrição da revisão."), QStringLiteral("Descricao")};
    if (!d.dLevPPRA.isValid())
        return {QStringLiteral("É obrigatório o preenchimento da data do levantamento do PPRA."),
                QStringLiteral("Dta_LevPPRA")};
    if (!d.dElabPPRA.isValid())
        return {QStringLiteral("É obrigatório o preenchimento da data da elaboração."), QStringLiteral("Dta_ElabPPRA")};
    const QString data = fRecusaDataElaboracaoAdendo(d.dElabPPRA, d.dHoje, d.dIniPPRA, d.dFinPPRA, QStringLiteral("PPRA"));
    if (!data.isEmpty())
        return {data, QStringLiteral("Dta_ElabPPRA")};
    return {};
}

bool fPerguntaQuadroAdendo(const DadosFinalizarAdendo& d)
{
    // Asks only when both counts are missing; one filled count is enough to skip the question.
    return !d.bQtdeM && !d.bQtdeF;
}

RecusaAdendo fRecusaFinalizarAdendoDepois(const DadosFinalizarAdendo& d)
{
    // Ids below 1, the default 0 included, mean that nobody was chosen.
    if (d.iAcompanhante < 1)
        return {QStringLiteral("É obrigatório o preenchimento do representante designado(a) pelo empregador "
                               "(acompanhante)."),
                QStringLiteral("ID_AcompPPRA")};
    if (d.iProfissional < 1)
        return {QStringLiteral("É obrigatório o preenchimento do responsável pela elaboração e implantação do adendo."),
                QStringLiteral("ID_ProfPPRA")};
    // A missing copy has no input to focus, so the field stays empty. When all copies are there
    // the message is empty too, and Recusado() answers false.
    return {copiaFaltando(d.Slots, 0), QString()};
}

RecusaAdendo fRecusaVigenciaAdendoPCMSO(const DadosVigenciaAdendo& d)
{
    if (!d.dElabPCMSO.isValid())
        return {QStringLiteral("É obrigatório o preenchimento da data da elaboração."), QStringLiteral("Dta_ElabPCMSO")};
    // The same date rules as for the PPRA, but against the PCMSO's own validity and with its name
    // in the message.
    const QString data =
        fRecusaDataElaboracaoAdendo(d.dElabPCMSO, d.dHoje, d.dIniPCMSO, d.dFinPCMSO, QStringLiteral("PCMSO"));
    if (!data.isEmpty())
        return {data, QStringLiteral("Dta_ElabPCMSO")};
    if (d.iProfissional < 1)
        return {QStringLiteral("É obrigatório o preenchimento do responsável pela elaboração e implantação do adendo."),
                QStringLiteral("ID_ProfPCMSO")};
    return {copiaFaltando(d.Slots, 1), QString()};
}

BotoesAdendo fBotoesAdendo(int iStatus_PPRA, int iStatus_PCMSO, bool bMapaVigente)
{
    // The PCMSO side opens only once the PPRA state is 2. With PPRA 1 and PCMSO 0, the PPRA inputs
    // and its finish are on and everything of the PCMSO is off. With PPRA 2 and PCMSO 1, the PPRA
    // is for consulting only, the PCMSO inputs are on, and putting it into force also needs
    // bMapaVigente.
    BotoesAdendo b;
    const auto elaborar = [](int estado) {
        return estado == 2 ? QStringLiteral("Consultar Adendo") : QStringLiteral("Elaborar Adendo");
    };
    b.sElaborarPPRA = elaborar(iStatus_PPRA);
    b.sElaborarPCMSO = elaborar(iStatus_PCMSO);
    b.bEntradasPPRA = iStatus_PPRA < 2;
    b.bFinalizarPPRA = iStatus_PPRA == 1;
    b.bEntradasPCMSO = iStatus_PPRA == 2 && iStatus_PCMSO < 2;
    b.bElaborarPCMSO = iStatus_PPRA == 2;
    b.bVigenciaPCMSO = bMapaVigente && iStatus_PPRA == 2 && iStatus_PCMSO == 1;
    return b;
}

GrupoDocumentosAdendo fGrupoDocumentosAdendo(int iStatus, bool bFlag)
{
    GrupoDocumentosAdendo g;
    g.sTitulo = iStatus > 1 ? QStringLiteral("Visualizar") : QStringLiteral("Geração e Upload da Documentação");
    // The flag alone is not enough: from state 2 on the boxes stay off whatever the caller passes,
    // in step with the "Visualizar" title.
    g.bCaixas = bFlag && iStatus < 2;
    return g;
}

bool fUploadHabilitado(const GrupoDocumentosAdendo& g, int iUpLoad)
{
    return g.bCaixas && iUpLoad == 0;
}

bool fBotaoDocumentoHabilitado(bool bFlag, int iUpLoad)
{
    // Unlike the upload image, the button does not look at the part's state: at state 2 with the
    // flag set and iUpLoad 0, the document can still be opened while its upload is off.
    return bFlag && iUpLoad == 0;
}

} // namespace vemo::riskmaps
