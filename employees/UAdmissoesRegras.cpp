/*
 * Pure functions with the rules of admissions and occupations: IDs, statuses and dates come in as
 * arguments, and captions, refusals, flags or command strings come out. Nothing here keeps state
 * or reads the clock, so callers pass today's date as hoje. The command strings share one path:
 * fNumeroComando and fDataComando turn values into text, fValoresComando joins them, and the
 * caller puts the command letter in front.
 */
#include "UAdmissoesRegras.h"

#include "core/UConversoes.h"

namespace vemo::employees {

namespace {

// Ends each value with ";" instead of putting it between them, so an empty value keeps its
// position: "12", "" and "7" give "12;;7;".
QString fValoresComando(const QStringList& v)
{
    QString s;
    for (const QString& x : v)
        s += x + u';';
    return s;
}

// QString::number ignores the locale, so no thousands separator gets into a command.
QString fNumeroComando(int i)
{
    return QString::number(i);
}

} // namespace

// 5 March 2024 gives "05/03/2024". An invalid date gives empty text, which still takes its place
// in the command.
QString fDataComando(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString fPeriodo(const QDate& inicio, const QDate& fim, const QDate& hoje)
{
    if (!inicio.isValid())
        return QString();
    return fIdadeAnoMes(false, inicio, fim.isValid() ? fim : hoje);
}

MudancaStatus fAlternaStatus(int iStatus, const QDate& data, const QDate& hoje)
{
    if (iStatus != 0)
        return {0, QDate()};
    return {1, data.isValid() ? data : hoje};
}

QString fLegendaDemissao(int iStatus)
{
    return iStatus != 0 ? QStringLiteral("Reativar Funcionário") : QStringLiteral("Demitir Funcionário");
}

QString fLegendaFinalizacao(int iStatus)
{
    return iStatus != 0 ? QStringLiteral("Reativar Ocupação") : QStringLiteral("Finalizar Ocupação");
}

SalvaAdmissao fSalvaAdmissao(int iStatusMostrado, int iStatus, const QDate& admissao, const QDate& demissao)
{
    SalvaAdmissao s;
    // Only a change from 0 to 1 goes on to the checks. A dismissal saved again (1 to 1) returns
    // the defaults, with neither a command nor an error.
    if (iStatusMostrado != 0 || iStatus != 1)
        return s;
    // The dismissal date is required; the order is compared only when the admission date is valid.
    // Equal dates pass, so an employee may leave on the day of admission.
    if (!demissao.isValid())
        s.erro = QStringLiteral("É obrigatório o preenchimento da data de demissão.");
    else if (admissao.isValid() && admissao > demissao)
        s.erro = QStringLiteral("A data de demissão não pode ser menor que a data de admissão.");
    else
        s.demissao = true;
    return s;
}

// Client 12, admission 345 and 31 January 2024 give "D12;345;31/01/2024;".
QString fComandoDemissao(int iID_Cliente, int iID_Admissao, const QDate& demissao)
{
    return u'D' + fValoresComando({fNumeroComando(iID_Cliente), fNumeroComando(iID_Admissao), fDataComando(demissao)});
}

QString fParametrosPPP(int iID_Cliente, int iID_Funcionario, int iID_Admissao, const QDate& finalManual,
                       int iFonteAtividade)
{
    // The optional date must stay last so that the four fixed values keep their positions:
    // "12;34;56;0;" without it, "12;34;56;0;31/01/2024;" with it. A source other than 1 is sent as
    // 0.
    QStringList v{fNumeroComando(iID_Cliente), fNumeroComando(iID_Funcionario), fNumeroComando(iID_Admissao),
                  iFonteAtividade == 1 ? QStringLiteral("1") : QStringLiteral("0")};
    if (finalManual.isValid())
        v << fDataComando(finalManual);
    return fValoresComando(v);
}

QString fParametrosReciboPPP(int iID_Empresa, int iID_Cliente, int iID_Funcionario)
{
    return fValoresComando({fNumeroComando(iID_Empresa), fNumeroComando(iID_Cliente), fNumeroComando(iID_Funcionario)});
}

QStringList fLinhasDatasOcupacao(const QDate& inicio, const QDate& final, const QDate& admissao,
                                 const QDate& demissao)
{
    // Each check needs both of its dates, so a missing one adds no line, and the checks are
    // independent. With admission 10/01, dismissal 20/01, start 05/01 and end 25/01, the first two
    // lines are returned.
    QStringList linhas;
    if (inicio.isValid() && admissao.isValid() && inicio < admissao)
        linhas << QStringLiteral("- A data início da Ocupação não pode ser menor que a data de admissão");
    if (final.isValid() && demissao.isValid() && final > demissao)
        linhas << QStringLiteral("- A data final da Ocupação não pode ser maior que a data de demissão");
    if (final.isValid() && inicio.isValid() && final < inicio)
        linhas << QStringLiteral("- A data final da Ocupação não pode ser menor que a data de início");
    return linhas;
}

QString fRecusaNovaOcupacao(bool bAfastado, int iAtendimentoAberto, int iOcupacaoAberta)
{
    // The first reason found is the one returned, so the order of the tests decides which message
    // the user sees.
    if (bAfastado)
        return QStringLiteral("Funcionário encontra-se afastado. Feche o seu registro de afastamento para prosseguir.");
    if (iAtendimentoAberto > 0)
        return QStringLiteral("Existe atendimento em aberto neste estabelecimento. Atendimento nº: ")
               + fNumeroComando(iAtendimentoAberto);
    if (iOcupacaoAberta > 0)
        return QStringLiteral("Já existe uma ocupação em aberto neste estabelecimento. ") + fNumeroComando(iOcupacaoAberta);
    return QString();
}

QString fErroFinalizacao(const QDate& inicio, const QDate& final)
{
    // Here the final date is required, whereas fLinhasDatasOcupacao accepts its absence. An end
    // equal to the start passes.
    if (!final.isValid())
        return QStringLiteral("É obrigatório o preenchimento da data final da Ocupação.");
    if (inicio.isValid() && inicio > final)
        return QStringLiteral("A data final não pode ser menor que a data de início da Ocupação.");
    return QString();
}

QString fComandoInicioOcupacao(const ValoresOcupacao& v)
{
    // Position gives each value its meaning, so a missing map leaves an empty slot. Company 1,
    // client 2, site 3, no map, occupation 4, environment 5, position 6, 01/02/2024 and user 9
    // give "I1;2;3;;4;5;6;01/02/2024;;9;".
    return u'I' + fValoresComando({fNumeroComando(v.empresa), fNumeroComando(v.cliente), fNumeroComando(v.local),
                           v.mapa > 0 ? fNumeroComando(v.mapa) : QString(), fNumeroComando(v.ocupacao), fNumeroComando(v.lotacao),
                           fNumeroComando(v.cargo), fDataComando(v.data), QString(), fNumeroComando(v.usuario)});
}

QString fComandoFinalOcupacao(const ValoresOcupacao& v)
{
    // Unlike "I", this command carries the employee, placed before the map, and leaves out
    // environment and position.
    return u'F' + fValoresComando({fNumeroComando(v.empresa), fNumeroComando(v.cliente), fNumeroComando(v.local), fNumeroComando(v.funcionario),
                           v.mapa > 0 ? fNumeroComando(v.mapa) : QString(), fNumeroComando(v.ocupacao), fDataComando(v.data),
                           fNumeroComando(v.usuario)});
}

bool fS2240Aberto(const QString& sGerEveSocial, const QString& sClienteESocial)
{
    // Both flags must be exactly "0"; empty text counts as not reporting.
    return sGerEveSocial == QLatin1String("0") && sClienteESocial == QLatin1String("0");
}

bool fAbaS2240Visivel(bool bSalva, bool bAberto, int iS2240)
{
    return bSalva && bAberto && (iS2240 == 2 || iS2240 == 3);
}

bool fLotacaoPrincipalHabilitada(int iID_Ocupacao, int iAtendimento, int iID_Principal)
{
    return iID_Ocupacao > 0 && iAtendimento == 0 && iID_Ocupacao != iID_Principal;
}

} // namespace vemo::employees
