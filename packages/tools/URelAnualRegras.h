#pragma once
// The figures of the PCMSO annual report (rpt_annual_report) that need no
// screen: the period, the employee counts by sex and age group, the
// percentages, the periodic exams due in the next period and their merge
// into the exam table, and the table's totals.

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vemo::packs {

// The end of the report's twelve months: start + 12 months - 1 day.
QDate fFimPeriodoRelAnual(const QDate& dInicio);
// Abnormal x 100 / performed with two decimals and a decimal point, then
// " %"; "0.00 %" when either is 0. No upper bound on the counts.
QString fPctAlterada(int iAlterado, int iTotal);
// The exam type's name: 2 "Admissional", 3 "Periódico", 4 "Retorno ao
// Trabalho", 5 "Mudança de Função", 6 "Demissional"; empty otherwise.
QString fNomeTipoExameRelAnual(int iTipo);

struct PessoaRelAnual {
    QDate dNascimento;
    int iSexo = -1; // 0 male, 1 female; anything else: no group
};
struct ContagemRelAnual {
    int iMaiorM = 0, iMaiorF = 0, iMenorM = 0, iMenorF = 0;
};
// Adults are 18 or older at the period's end, in completed years by the
// calendar (fIdadeCompleta); without birth date or sex an employee falls in
// no group.
ContagemRelAnual fContaFuncionarios(const QList<PessoaRelAnual>& Pessoas, const QDate& dFim);

// How often a required exam repeats, by its convocation kind.
struct ConvocacaoRelAnual {
    int iTipo = 0; // Tipo_Convocacao
    int iRepIdade1 = 0;
    int iLimIdade2 = 0, iRepLimInfIdade2 = 0, iRepLimSupIdade2 = 0;
    int iLimInfIdade3 = 0, iLimSupIdade3 = 0, iRepLimInfIdade3 = 0, iRepLimInterIdade3 = 0, iRepLimSupIdade3 = 0;
};
// The repetition in months for the age; the last exam's validity replaces it
// when above 0 and smaller. None for another convocation kind, or when the
// age band repeats it every 0 months.
std::optional<int> fRepeticaoMeses(const ConvocacaoRelAnual& C, int iIdade, int iValidade);

// One required periodic exam of one employee's occupation at the place.
struct ExigenciaRelAnual {
    int iID_Cliente = 0, iID_Local = 0, iID_Lotacao = 0;
    QString sDsc_Lotacao;
    int iID_Exame = 0;
    QString sDsc_Exame;
    int iID_Funcionario = 0;
    QDate dNascimento;
    ConvocacaoRelAnual Convocacao;
    QDate dUltimoExame; // of this exam up to the period's end; invalid: never done
    int iValidade = 0;  // months of the last exam's validity
};
struct ProjecaoRelAnual {
    int iID_Cliente = 0, iID_Local = 0, iID_Lotacao = 0, iID_Exame = 0;
    QString sDsc_Exame, sDsc_Lotacao;
    int iQtde = 0;
};
// The exams due in the next period (start + 12 months to start + 24 months
// - 1 day, both days included), counted per client, place, workplace and
// exam, one for each time the exam falls due: the last date plus the
// repetition, then every repetition after it; one overdue, or never done,
// falls due on the next period's first day. Without a repetition (none, or
// 0) an exam never done counts once and one done not at all. The age is
// the one at the period's end. An employee whom two active positions
// require the exam counts once, by the position that asks it most often.
QList<ProjecaoRelAnual> fProjetaExames(const QList<ExigenciaRelAnual>& Exigencias, const QDate& dInicio);

// A line of the exam table.
struct ExameRelAnual {
    int iID_Cliente = 0;
    QString sNome;
    int iID_Local = 0;
    QString sLocal;
    int iID_Lotacao = 0;
    QString sDsc_Lotacao;
    int iTipo_Exame = 0;
    QString sTipo_ExOcupacional;
    int iID_Exame = 0;
    QString sDsc_Exame;
    int iNormal = 0, iAlterado = 0, iTotal = 0;
    QString sPct_Alterada;
    int iQtde_ProxExames = 0;
};
// Puts each projection on the periodic line of its client, place, workplace
// and exam (exam 1 is exam 3's line), adding a line without exams done when
// there is none.
void pMesclaProjecao(QList<ExameRelAnual>& Exames, const QList<ProjecaoRelAnual>& Projecao);

// The sums of a set of lines: performed, abnormal, the next year's (periodic
// lines only) and the percentage.
struct TotaisRelAnual {
    int iRealizados = 0, iAnormais = 0, iProximos = 0;
    QString sPct;
};
TotaisRelAnual fTotaisRelAnual(const QList<ExameRelAnual>& Linhas);

} // namespace vemo::packs
