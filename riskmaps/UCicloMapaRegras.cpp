/*
 * Turns snapshots of dates, flags and stored states into decisions, keeping nothing between calls.
 * The three fFaltas functions collect one text line per unmet requirement, so an empty list means
 * nothing is missing, and each leaves the document slots to pFaltaCopias, after its other checks.
 * fModoVigencia and fPeriodoRenovacao work out how a PCMSO follows an earlier map, fBotoesCiclo
 * maps the states to captions and enabled buttons, and fRecusaNovoAdendo returns a refusal or an
 * empty string. The line order and the order of the tests matter, because they decide what the
 * user reads first.
 */
#include "UCicloMapaRegras.h"

namespace vemo::riskmaps {

namespace {

// The lines of the used vagas whose signed copy is missing, in order; with
// bPrimeira only the first.
void pFaltaCopias(QStringList& faltas, const QList<SlotDocumento>& vagas, const QStringList& textos,
                  bool bPrimeira = false)
{
    // Slots and texts are paired by index and the loop ends with the shorter list. An empty slot
    // list therefore reports nothing, and a slot without a text is passed over.
    for (int i = 0; i < vagas.size() && i < textos.size(); ++i) {
        if (!vagas[i].Falta())
            continue;
        faltas << textos[i];
        if (bPrimeira)
            return;
    }
}

} // namespace

QStringList fFaltasFinalizarPPRA(const DadosFinalizarPPRA& d)
{
    QStringList f;
    // The date tests form one else-if chain, so a revision gives at most one line about its date.
    // Both limits are inclusive: a revision on the PPRA's first or last day passes. A limit that
    // is not valid is skipped, since an invalid QDate sorts before every valid one and would make
    // any revision look later than the end.
    if (d.Tipo_LevPPRA == 2) {
        if (d.bMotivoVisivel && d.sMotivo.trimmed().isEmpty())
            f << QStringLiteral("- Motivo da Revisão");
        if (!d.dRevisao.isValid())
            f << QStringLiteral("- Data da Revisão");
        else if (d.dFinPPRA.isValid() && d.dRevisao > d.dFinPPRA)
            f << QStringLiteral("- Data da Revisão maior que a Data Final");
        else if (d.dIniPPRA.isValid() && d.dRevisao < d.dIniPPRA)
            f << QStringLiteral("- Data da Revisão menor que a Data do PPRA");
    }
    if (d.iResponsaveis == 0)
        f << QStringLiteral("- Responsáveis pela Elaboração PPRA");
    if (!d.dLevPPRA.isValid())
        f << QStringLiteral("- Data do Levantamento");
    if (!d.dIniPPRA.isValid())
        f << QStringLiteral("- Data do PPRA");
    if (!d.bQtdeFuncLev)
        f << QStringLiteral("- Quantidade de Funcionários");
    if (!d.bPrestadora)
        f << QStringLiteral("- Prestadora Responsável pela Elaboração");
    if (!d.bPrincipalResp)
        f << QStringLiteral("- Principal Responsável pelos Registros Ambientais");
    // With no responsible rows this line is added as well as the one for the list itself, even if
    // bRespRegistros is true, because a mark cannot count without a row to carry it.
    if (d.iResponsaveis == 0 || !d.bRespRegistros)
        f << QStringLiteral("- Responsável pelos Registros Ambientais (PPP)");
    if (!d.bRepresentante)
        f << QStringLiteral("- Representante Designado(a) pelo Empregador");
    if (d.tpDocumentacao == 1)
        pFaltaCopias(f, d.Slots.mid(0, 1), {QStringLiteral("- Upload do PPRA Personalizado")});
    else
        pFaltaCopias(f, d.Slots,
                     {QStringLiteral("- Upload do Documento Base)"), QStringLiteral("- Upload da Tabela I (Avaliação)"),
                      QStringLiteral("- Upload da Tabela II (Cronograma)"),
                      QStringLiteral("- Upload do Documento Pontos de Avaliação")});
    return f;
}

QStringList fFaltasFinalizarLTCAT(const DadosFinalizarLTCAT& d)
{
    QStringList f;
    if (!d.dLevLTCAT.isValid())
        f << QStringLiteral("- Data de Realização do LTCAT");
    if (!d.bPrestadora)
        f << QStringLiteral("- Prestadora Responsável pela Elaboração");
    if (!d.bProfissional)
        f << QStringLiteral("- Profissional Técnico Responsável pelo Elaboração");
    if (!d.bRepresentante)
        f << QStringLiteral("- Representante Designado(a) pelo Empregador");
    // The same split as for the PPRA. In the standard case, a base in use without its copy and a
    // table with iUpLoad 1 give the base line alone.
    if (d.tpDocumentacao == 1)
        pFaltaCopias(f, d.Slots.mid(0, 1), {QStringLiteral("- Upload do LTCAT Personalizado")});
    else
        pFaltaCopias(f, d.Slots,
                     {QStringLiteral("- Upload do Documento Base"), QStringLiteral("- Upload da Tabela (Avaliação)")});
    return f;
}

QStringList fFaltasVigenciaPCMSO(const DadosVigenciaPCMSO& d)
{
    QStringList f;
    // An invalid start skips the comparisons. The three tests below are independent, unlike the
    // revision's chain, so a start later than both today and the PPRA's end gives two lines. Equal
    // dates pass.
    if (!d.dIniPCMSO.isValid()) {
        f << QStringLiteral("- Data Início da Vigência do PCMSO");
    } else {
        if (d.dHoje.isValid() && d.dIniPCMSO > d.dHoje)
            f << QStringLiteral("- Data Início maior que a Data de Hoje");
        if (d.dFinPPRA.isValid() && d.dIniPCMSO > d.dFinPPRA)
            f << QStringLiteral("- Data Início maior que a Data Vigência do PPRA");
        if (d.dIniPPRA.isValid() && d.dIniPCMSO < d.dIniPPRA)
            f << QStringLiteral("- Data Início menor que a Data Vigência do PPRA");
    }
    if (!d.bPrestadora)
        f << QStringLiteral("- Prestadora Responsável pela Elaboração");
    if (d.iResponsaveis == 0)
        f << QStringLiteral("- Os Responsáveis pela Elaboração");
    // Signed copies are asked for when tpDocumentacao is 0; any other value skips them here. The
    // final true stops at the first missing copy, so several missing ones show up one at a time as
    // the user repeats the step.
    if (d.tpDocumentacao == 0)
        pFaltaCopias(f, d.Slots,
                     {QStringLiteral("- upload do Documento Base"), QStringLiteral("- upload da Tabela I (Quadro de Exames)"),
                      QStringLiteral("- upload da Tabela II (NR32)"),
                      QStringLiteral("- upload do documento de Ações de Saúde")},
                     true);
    return f;
}

ModoVigencia fModoVigencia(int iID_Local, int iID_MapRisco, int iMapaVigente)
{
    ModoVigencia m;
    // The two facts add up to a mode from 0 to 3. For site 5, map 120 and map 100 in force, the
    // mode is 1 + 2 = 3 and the previous map is 100. If map 120 is itself in force, the strict
    // comparison keeps the mode at 1 and the previous map at 0.
    m.iModo = iID_Local > 0 ? 1 : 0;
    if (iMapaVigente > 0 && iMapaVigente < iID_MapRisco) {
        m.iModo += 2;
        m.iMapaAnterior = iMapaVigente;
    }
    return m;
}

PeriodoRenovacao fPeriodoRenovacao(int iTipo_LevPPRA, const QDate& dRevisao, const QDate& dIniPPRA,
                                   const QDate& dFinPPRAAnterior)
{
    // A revision ignores both PPRA dates. The dates are returned as received, so an invalid one
    // passes through to the caller.
    if (iTipo_LevPPRA == 2)
        return {dRevisao, dRevisao};
    return {dIniPPRA, dFinPPRAAnterior};
}

BotoesCiclo fBotoesCiclo(const EstadoCiclo& e)
{
    BotoesCiclo b;
    // State 2 alone gives "Consultar "; every other value, 0 included, gives "Elaborar ".
    const auto legenda = [](const char* programa, int estado) {
        return (estado == 2 ? QStringLiteral("Consultar ") : QStringLiteral("Elaborar ")) + QString::fromLatin1(programa);
    };
    b.sElaborarPPRA = legenda("PPRA", e.Status_PPRA);
    b.sElaborarLTCAT = legenda("LTCAT", e.Status_LTCAT);
    b.sElaborarPCMSO = legenda("PCMSO", e.Status_PCMSO);
    // The LTCAT and PCMSO steps hang on this flag, so they stay off until the map is stored and
    // its PPRA is at 2. For a stored map in force with PPRA 2, LTCAT 1 and PCMSO 2, finishing the
    // LTCAT and reopening the PCMSO are on, while finishing the PPRA and putting the PCMSO in
    // force are off.
    const bool ppraFinalizado = e.bGravado && e.Status_PPRA == 2;
    b.bFinalizarPPRA = e.bGravado && e.Status_PPRA == 1;
    b.bElaborarLTCAT = ppraFinalizado;
    b.bFinalizarLTCAT = ppraFinalizado && e.Status_LTCAT == 1;
    b.bElaborarPCMSO = ppraFinalizado;
    b.bVigenciaPCMSO = b.bElaborarPCMSO && e.Status_PCMSO == 1;
    b.bReabrirVisivel = e.bReabrirPermitido;
    // A map that is not in force can still be reopened while its Status is 0. Visibility above
    // comes from the permission alone and does not imply that either reopening button is enabled.
    b.bReabrirMR = ppraFinalizado && (e.bVigente || e.Status == 0);
    b.bReabrirPCMSO = e.bGravado && e.bVigente && e.Status_PCMSO == 2;
    b.bIncluirAdendo = e.bGravado && e.bVigente && e.Status == 1;
    return b;
}

QString fRecusaNovoAdendo(bool bTemAdendos, const UltimoAdendo& Ultimo)
{
    // This must come first: a default UltimoAdendo has Status 0, which the last test would take
    // for an open addendum and refuse a map that has none.
    if (!bTemAdendos)
        return {};
    // The programme states are tested before the general Status so that the text names the
    // programme that blocks. An addendum with Status 0 and Status_PPRA 1 gets the PPRA text.
    if (Ultimo.Status_PPRA == 1)
        return QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PPRA em andamento.");
    if (Ultimo.Status_PCMSO == 1)
        return QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PCMSO em andamento.");
    if (Ultimo.Status == 0)
        return QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo em aberto.");
    return {};
}

QString fMsgSemContrato()
{
    return QStringLiteral("É obrigatório o preenchimento do contrato comercial antes da elaboração do PPRA.");
}

QString fMsgFalhaVigencia(int iID_MapRisco)
{
    return QStringLiteral("O sistema não conseguiu colocar em vigência o mapeamento de riscos ID (%1). Para mais "
                          "informação, consulte o Suporte Técnico.")
        .arg(iID_MapRisco);
}

QString fMsgMapaNaoEncontrado(int iID_MapRisco)
{
    return QStringLiteral("Após colocar o PCMSO em vigência, o sistema não conseguiu encontrar o mapeamento de riscos "
                          "ID (%1). Para mais informação, consulte o Suporte Técnico.")
        .arg(iID_MapRisco);
}

QString fMsgAvisoReabertura()
{
    return QStringLiteral(
        "ATENÇÃO: A partir de agora, as alterações que você irá realizar no Mapeamento de Risco poderão impactar "
        "drasticamente no histórico de Lotações, Cargos e Atendimentos dos Funcionários, que já estejam fazendo uso dos "
        "Dados do Mapeamento. Por isso, é imprescindível que você copie/salve os dados abaixo para possíveis ajustes "
        "posteriores, nos cadastros de Funcionários. NÃO FECHA ESSA JANELA SEM ANTES COPIAR/SALVAR OS DADOS ABAIXO:");
}

} // namespace vemo::riskmaps
