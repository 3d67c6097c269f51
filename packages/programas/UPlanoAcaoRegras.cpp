/*
 * Turns the codes and dates of an action plan into the texts printed on the PPRA and PCMSO
 * schedules. fMembroPlanoAcao gives the fixed wording of each document, while the other functions
 * work from their arguments alone and can be called in any order. Codes are read through
 * fCodigoInteiro, and an unreadable one falls back to a default instead of raising an error.
 * fMarcasMeses joins the situation's letter, the priority's code and the list of cells into twelve
 * texts, matching the twelve headers of fCabecalhoMeses.
 */
#include "UPlanoAcaoRegras.h"

#include <algorithm>
#include <utility>

namespace vemo::packs {

namespace {

const QString kPrioridadesCompleta = QStringLiteral(
    "NA: Não Aplic.    I:  Imediata    2: Meses    3: Meses    4: Meses    5: Meses    6: Meses    7: Meses    8: "
    "Meses    9: Meses    10: Meses    11: Meses   |   12: Meses   ");

} // namespace

// Reads through the text form, so a number 7 and a text " 7 " both give 7. On a null, i keeps its
// old value, and on an unreadable text toInt sets it to 0, so callers must test the result before
// using i.
bool fCodigoInteiro(const QVariant& v, int& i)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    i = v.toString().trimmed().toInt(&ok);
    return ok;
}

const MembroPlanoAcao& fMembroPlanoAcao(PlanoAcao p)
{
    const QString tituloPPRA = QStringLiteral("Vemo® q5 - ANEXO II PPRA");
    const QString tituloPCMSO = QStringLiteral("Vemo® q5 - Ações de Saúde - PCMSO");
    const QString periodoPPRA = QStringLiteral("CRONOGRAMA DO PPRA RELATIVO AO PERÍODO");
    const QString periodoPCMSO = QStringLiteral("CRONOGRAMA DO PCMSO RELATIVO AO PERÍODO");
    const QString erroPPRA = QStringLiteral("Ocorreu um erro ao gerar o relatório");
    const QString erroPCMSO = QStringLiteral("Ocorreu um erro ao gerar o relatório!");
    const QString iniPPRA = QStringLiteral("DTA_INIPPRA"), finPPRA = QStringLiteral("DTA_FINPPRA");
    // Without its first item the priority line begins at the immediate one.
    const QString semNA = kPrioridadesCompleta.mid(kPrioridadesCompleta.indexOf(QStringLiteral("I:  Imediata")));
    // The rows must stay in the order of the PlanoAcao enum, because the return below indexes by
    // the enum's value and never looks at the Plano field. The table is static, so the returned
    // reference stays valid between calls.
    static const MembroPlanoAcao membros[] = {
        {PlanoAcao::PPRA, tituloPPRA,
         {QStringLiteral("PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"), QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES E METAS"),
          QStringLiteral("PPRA - TABELA II")},
         periodoPPRA, iniPPRA, finPPRA, QStringLiteral("ST"), kPrioridadesCompleta, erroPPRA, false, true},
        {PlanoAcao::PPRAAdendo, tituloPPRA,
         {QStringLiteral("PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"),
          QStringLiteral("TABELA II - CRONOGRAMA ANUAL DE AÇÕES E METAS"), QString()},
         periodoPPRA, iniPPRA, finPPRA, QStringLiteral("ST"), kPrioridadesCompleta, erroPPRA, true, false},
        {PlanoAcao::PCMSO, tituloPCMSO,
         {QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"), QStringLiteral("AÇÕES DE SAÚDE"),
          QStringLiteral("PCMSO")},
         periodoPCMSO, QStringLiteral("DTA_INIPCMSO"), QStringLiteral("DTA_FINPCMSO"), QStringLiteral("SO"), semNA,
         erroPCMSO, false, false},
        {PlanoAcao::PCMSOAdendo, tituloPCMSO,
         {QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"), QStringLiteral("AÇÕES DE SAÚDE"),
          QStringLiteral("PCMSO ")},
         periodoPCMSO, iniPPRA, finPPRA, QStringLiteral("SO"), kPrioridadesCompleta, erroPCMSO, true, false},
    };
    return membros[int(p)];
}

QString fLocalMedida(const QVariant& MR_Nivel, const QString& sLotacao, const QString& sCargo, const QString& sRisco,
                     const QString& sAgente)
{
    int n = 0;
    if (!fCodigoInteiro(MR_Nivel, n))
        return {};
    switch (n) {
    case 1:
        return QStringLiteral("Geral");
    case 2:
        return sLotacao;
    case 3:
        return sLotacao + QStringLiteral(" / ") + sCargo;
    case 4:
        return sLotacao + QStringLiteral(" / ") + sCargo + QStringLiteral(" / ") + sRisco + QStringLiteral(" - ") + sAgente;
    default:
        return {};
    }
}

QString fLetraSituacao(const QVariant& Situacao)
{
    int s = 0;
    if (!fCodigoInteiro(Situacao, s) || s < 0 || s > 2)
        return {};
    return QStringLiteral("PXR").mid(s, 1);
}

QString fCodigoPrioridade(const QVariant& Prioridade)
{
    static const char* const frequencias[] = {"DI", "SN", "MS", "QI", "BM", "TM", "QA", "SE"};
    int p = 0;
    if (!fCodigoInteiro(Prioridade, p) || p < 0 || p > 20)
        return {};
    if (p == 0)
        return QStringLiteral("NA");
    if (p == 1)
        return QStringLiteral("I");
    if (p <= 12)
        return QString::number(p);
    // Frequencies start at 13: code 13 reads index 0 (DI) and code 20 reads index 7 (SE). The
    // limit of 20 above keeps the index inside the table.
    return QLatin1String(frequencias[p - 13]);
}

// A number from 2 to 12 marks its own cell. Codes 13 to 16 mark all twelve, and 17 to 20 step by
// 2, 3, 4 or 6 from the first cell, so 18 gives 1, 4, 7 and 10. Everything else, null included,
// falls to cell 1, so the list is never empty.
QList<int> fCelulasPrioridade(const QVariant& Prioridade)
{
    int p = 0;
    if (!fCodigoInteiro(Prioridade, p))
        return {1};
    if (p >= 2 && p <= 12)
        return {p};
    QList<int> c;
    int passo = 0;
    if (p >= 13 && p <= 16)
        passo = 1;
    else if (p >= 17 && p <= 20)
        passo = QList<int>{2, 3, 4, 6}[p - 17];
    if (passo == 0)
        return {1};
    for (int i = 1; i <= 12; i += passo)
        c << i;
    return c;
}

QStringList fMarcasMeses(const QVariant& Situacao, const QVariant& Prioridade)
{
    QStringList m(12, QString());
    const QString marca = fLetraSituacao(Situacao) + u'-' + fCodigoPrioridade(Prioridade);
    // Cells count from 1 and the list from 0. Situation 0 with priority 18 writes "P-TM" at
    // indexes 0, 3, 6 and 9.
    for (int c : fCelulasPrioridade(Prioridade))
        m[c - 1] = marca;
    return m;
}

QStringList fCabecalhoMeses(const QDate& dInicio, const QLocale& Local)
{
    QStringList m(12, QString());
    if (!dInicio.isValid())
        return m;
    int mes = dInicio.month();
    int ano = dInicio.year();
    // A start in November 2023 gives nov/23, dez/23, jan/24 and so on: the year moves on when the
    // month passes 12. The final dot that some locale data puts on short names is dropped.
    for (int i = 0; i < 12; ++i) {
        QString nome = Local.monthName(mes, QLocale::ShortFormat);
        if (nome.endsWith(u'.'))
            nome.chop(1);
        m[i] = nome + u'/' + QString::number(ano).rightJustified(4, u'0').mid(2, 2);
        if (++mes > 12) {
            mes = 1;
            ++ano;
        }
    }
    return m;
}

QString fRotuloPeriodo(const QString& sRotulo, const QDate& dInicio, const QDate& dFim)
{
    if (!dInicio.isValid())
        return sRotulo;
    return sRotulo + u' ' + dInicio.toString(QStringLiteral("yyyy")) + QStringLiteral(" / ")
           + (dFim.isValid() ? dFim.toString(QStringLiteral("yyyy")) : QString());
}

QString fDataExecucao(const QDate& dData)
{
    return dData.isValid() ? dData.toString(QStringLiteral("dd/MM/yyyy")) : kDataExecucaoEmBranco;
}

TamanhoBanda fAumentarTamanhoDaBanda(const QStringList& Linhas, double dBanda, double dMemo)
{
    TamanhoBanda t{dBanda, dMemo, 0};
    if (Linhas.isEmpty() || Linhas.first().trimmed().isEmpty())
        return t;
    constexpr int kFatia = 88;
    bool primeira = true;
    for (const QString& linha : Linhas) {
        const qsizetype tamanho = linha.trimmed().size();
        // A line of 100 characters followed by one of 40 makes three slices. The first fits the
        // given size, the other two add 30 to the memo and 36 to the band, and the long line sets
        // the width to 580. A blank later line has no slice and adds nothing.
        for (qsizetype pos = 0; pos < tamanho; pos += kFatia) {
            if (std::exchange(primeira, false))
                continue;
            t.Memo += 15;
            t.Banda += 18;
            if (tamanho > kFatia)
                t.Largura = 580;
        }
    }
    return t;
}

} // namespace vemo::packs
