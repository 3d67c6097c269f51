#include "packages/tools/URelAnualRegras.h"

#include "core/rules/UPeriodicidadeExames.h"

#include <QMap>

#include <tuple>

namespace vemo::packs {

QDate fFimPeriodoRelAnual(const QDate& dInicio)
{
    return dInicio.addMonths(12).addDays(-1);
}

QString fPctAlterada(int iAlterado, int iTotal)
{
    if (iAlterado <= 0 || iTotal <= 0)
        return QStringLiteral("0.00 %");
    return QString::number(double(iAlterado) * 100.0 / double(iTotal), 'f', 2) + QStringLiteral(" %");
}

QString fNomeTipoExameRelAnual(int iTipo)
{
    switch (iTipo) {
    case 2: return QStringLiteral("Admissional");
    case 3: return QStringLiteral("Periódico");
    case 4: return QStringLiteral("Retorno ao Trabalho");
    case 5: return QStringLiteral("Mudança de Função");
    case 6: return QStringLiteral("Demissional");
    default: return QString();
    }
}

ContagemRelAnual fContaFuncionarios(const QList<PessoaRelAnual>& Pessoas, const QDate& dFim)
{
    ContagemRelAnual c;
    for (const PessoaRelAnual& p : Pessoas) {
        if (!p.dNascimento.isValid() || (p.iSexo != 0 && p.iSexo != 1))
            continue;
        const bool adulto = fIdadeCompleta(p.dNascimento, dFim).value_or(0) >= 18;
        int& n = p.iSexo == 0 ? (adulto ? c.iMaiorM : c.iMenorM) : (adulto ? c.iMaiorF : c.iMenorF);
        ++n;
    }
    return c;
}

std::optional<int> fRepeticaoMeses(const ConvocacaoRelAnual& C, int iIdade, int iValidade)
{
    int meses = 0;
    switch (C.iTipo) {
    case 3:
        if (iIdade < C.iLimInfIdade3)
            meses = C.iRepLimInfIdade3;
        else if (iIdade <= C.iLimSupIdade3)
            meses = C.iRepLimInterIdade3;
        else
            meses = C.iRepLimSupIdade3;
        break;
    case 2: meses = iIdade <= C.iLimIdade2 ? C.iRepLimInfIdade2 : C.iRepLimSupIdade2; break;
    case 1: meses = C.iRepIdade1; break;
    default: return std::nullopt;
    }
    if (meses <= 0)
        return std::nullopt;
    if (iValidade > 0 && iValidade < meses)
        meses = iValidade;
    return meses;
}

QList<ProjecaoRelAnual> fProjetaExames(const QList<ExigenciaRelAnual>& Exigencias, const QDate& dInicio)
{
    const QDate fim = fFimPeriodoRelAnual(dInicio);
    const QDate inicioProjecao = fim.addDays(1);
    const QDate fimProjecao = dInicio.addMonths(24).addDays(-1);
    // How many times each employee's exam falls due, by the position that
    // asks it most often (on a tie, the first workplace).
    QMap<std::tuple<int, int, int, int>, std::pair<int, const ExigenciaRelAnual*>> porFuncionario;
    for (const ExigenciaRelAnual& e : Exigencias) {
        const auto meses = fRepeticaoMeses(e.Convocacao, fIdadeCompleta(e.dNascimento, fim).value_or(0), e.iValidade);
        int vezes = 0;
        if (!meses) {
            vezes = e.dUltimoExame.isValid() ? 0 : 1;
        } else {
            // Each date counted from the last exam, so that a month's end is
            // not lost on the way (31/12 + 6 months is 30/06, + 12 31/12).
            QDate base = e.dUltimoExame;
            int k = *meses;
            if (!base.isValid() || base.addMonths(k) < inicioProjecao) {
                base = inicioProjecao;
                k = 0;
            }
            for (; base.addMonths(k) <= fimProjecao; k += *meses)
                ++vezes;
        }
        if (vezes == 0)
            continue;
        auto& maior = porFuncionario[{e.iID_Cliente, e.iID_Local, e.iID_Funcionario, e.iID_Exame}];
        if (!maior.second || vezes > maior.first
            || (vezes == maior.first && e.iID_Lotacao < maior.second->iID_Lotacao))
            maior = {vezes, &e};
    }
    QMap<std::tuple<int, int, int, int>, ProjecaoRelAnual> contagem;
    for (const auto& [vezes, e] : porFuncionario) {
        ProjecaoRelAnual& p = contagem[{e->iID_Cliente, e->iID_Local, e->iID_Lotacao, e->iID_Exame}];
        p.iID_Cliente = e->iID_Cliente;
        p.iID_Local = e->iID_Local;
        p.iID_Lotacao = e->iID_Lotacao;
        p.iID_Exame = e->iID_Exame;
        p.sDsc_Exame = e->sDsc_Exame;
        p.sDsc_Lotacao = e->sDsc_Lotacao;
        p.iQtde += vezes;
    }
    return contagem.values();
}

void pMesclaProjecao(QList<ExameRelAnual>& Exames, const QList<ProjecaoRelAnual>& Projecao)
{
    for (const ProjecaoRelAnual& p : Projecao) {
        const int exame = p.iID_Exame == 1 ? 3 : p.iID_Exame;
        bool achou = false;
        for (ExameRelAnual& e : Exames) {
            if (e.iID_Cliente == p.iID_Cliente && e.iID_Local == p.iID_Local && e.iID_Lotacao == p.iID_Lotacao
                && e.iTipo_Exame == 3 && e.iID_Exame == exame) {
                e.iQtde_ProxExames = p.iQtde;
                achou = true;
                break;
            }
        }
        if (achou)
            continue;
        ExameRelAnual n;
        n.iID_Cliente = p.iID_Cliente;
        n.iID_Local = p.iID_Local;
        n.iID_Lotacao = p.iID_Lotacao;
        n.sDsc_Lotacao = p.sDsc_Lotacao;
        n.iTipo_Exame = 3;
        n.sTipo_ExOcupacional = fNomeTipoExameRelAnual(3);
        n.iID_Exame = exame;
        n.sDsc_Exame = p.sDsc_Exame;
        n.sPct_Alterada = fPctAlterada(0, 0);
        n.iQtde_ProxExames = p.iQtde;
        Exames << n;
    }
}

TotaisRelAnual fTotaisRelAnual(const QList<ExameRelAnual>& Linhas)
{
    TotaisRelAnual t;
    for (const ExameRelAnual& e : Linhas) {
        t.iRealizados += e.iTotal;
        t.iAnormais += e.iAlterado;
        if (e.iTipo_Exame == 3 && e.iQtde_ProxExames > 0)
            t.iProximos += e.iQtde_ProxExames;
    }
    t.sPct = fPctAlterada(t.iAnormais, t.iRealizados);
    return t;
}

} // namespace vemo::packs
