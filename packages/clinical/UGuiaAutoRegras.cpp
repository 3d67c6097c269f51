/*
 * Chooses the exams an appointment's guide lists and words the guide's lines. fExamesGuiaAuto
 * filters the exam map by type, sex and, on request, the validity of earlier results;
 * fLinhasGuiaAuto turns such a list of names into ticked lines under the exam type.
 */
#include "UGuiaAutoRegras.h"

#include "core/rules/UPeriodicidadeExames.h"

namespace vemo::packs {

QString fNroGuiaAuto(qint64 iID_Agendamento)
{
    // Padded with zeros to seven digits: 123 prints as 0000123, and longer numbers print in full.
    return QStringLiteral(" Guia nº ") + QStringLiteral("%1").arg(iID_Agendamento, 7, 10, QLatin1Char('0'));
}

QString fLinhaTipoExameGuia(const QString& sDsc_TipoExame)
{
    if (sDsc_TipoExame == QStringLiteral("Consulta Médica") || sDsc_TipoExame == QStringLiteral("Exames Médicos"))
        return QStringLiteral("( x ) ") + sDsc_TipoExame;
    return QStringLiteral("( x ) Exames Médico ") + sDsc_TipoExame;
}

QStringList fLinhasGuiaAuto(const QString& sDsc_TipoExame, const QStringList& Exames)
{
    QStringList linhas{fLinhaTipoExameGuia(sDsc_TipoExame)};
    for (const QString& e : Exames) {
        // The exam type's line counts towards the limit too; exams beyond it are dropped silently.
        if (linhas.size() >= kLinhasGuiaAuto)
            break;
        linhas << QStringLiteral("( x ) ") + e;
    }
    return linhas;
}

int fIdadeGuiaAuto(const QDate& dNascimento, const QDate& dAgendamento)
{
    return fIdadeCompleta(dNascimento, dAgendamento).value_or(0);
}

QStringList fExamesGuiaAuto(const QList<ExamesVariantesASO::ExameMapa>& Exames, const AgendamentoGuia& Ag,
                            const QHash<int, ExamesVariantesASO::ResultadoAnterior>& Anteriores)
{
    if (Ag.Tipo_Exame < 2 || Ag.Tipo_Exame > 6)
        return {};
    const bool demissional = Ag.Tipo_Exame == 6;
    const int idade = fIdadeGuiaAuto(Ag.Dta_Nascimento, Ag.Dta_Agendamento);
    // The map's rows come in name order: the list keeps it.
    QList<const ExamesVariantesASO::ExameMapa*> listados;
    for (const ExamesVariantesASO::ExameMapa& e : Exames) {
        if (e.ID_Exame <= 1 || e.Status == 1 || (e.Sexo != 2 && e.Sexo != Ag.Sexo))
            continue;
        // Types 2 to 6 index Flags 0 to 4, and 0 means the exam is requested.
        const bool pedido = e.Flags[Ag.Tipo_Exame - 2] == 0;
        const bool obrigDem = demissional && e.Obrig_Dem == 0;
        if (!Ag.Aproveita) {
            if (pedido || obrigDem)
                listados << &e;
            continue;
        }
        if (!pedido)
            continue;
        // Starting from the appointment's date makes an exam without an earlier result, or without
        // a validity, count as due.
        QDate vencimento = Ag.Dta_Agendamento;
        const auto anterior = Anteriores.constFind(ExamesVariantesASO::fChaveAnterior(e.ID_Exame));
        if (anterior != Anteriores.constEnd()) {
            const int validade = anterior->validade > 0 ? anterior->validade
                                                        : fValidadeFaixaIdade(e.Faixas, idade, e.ID_Exame, 0);
            if (validade > 0) {
                // A result of 10/01/2024 valid 12 months with Val_ExCompl 30 falls due on
                // 11/12/2024.
                vencimento = anterior->data.addMonths(validade);
                if (e.Val_ExCompl > 0)
                    vencimento = vencimento.addDays(-e.Val_ExCompl);
            }
        }
        if (vencimento <= Ag.Dta_Agendamento || obrigDem)
            listados << &e;
    }
    QStringList nomes;
    for (const auto* e : listados)
        nomes << e->Nome;
    return nomes;
}

} // namespace vemo::packs
