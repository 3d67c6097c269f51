/*
 * Produces the certificate's exam rows for a convocation or an appointment. Both paths take the
 * position's exams from fExamesMapa, which queries the server on the first request and answers
 * from m_mapa afterwards, then filter them, work out a validity in months from the employee's age
 * and format the texts through the UASORegras functions. The appointment path may also read
 * earlier results, which can replace the validity and the date. DM1 must exist before a read that
 * is not already kept, and Limpa must run before changed map data can be seen.
 */
#include "UASOExames.h"
#include "UASORegras.h"

#include "packages/support/UDM_Packs.h"

#include "core/rules/UPeriodicidadeExames.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"

#include <algorithm>

namespace vemo::packs {

namespace {

// The map's exams of an environment and position with their products and
// the installation's settings (company 1). One read serves the convocation
// and the appointment: the kind, activity and sex filters are applied here.
// Status: 0 active in the PCMSO in force, 1 not.
QString fSQLExamesMapa()
{
    // The %1 takes the in-force condition written for the alias CMRE, while the values stay as
    // named parameters. The map's own Obrig_Dem prevails over the product's. The settings come by
    // LEFT JOIN so that exams are still listed without a settings row; those columns are then null
    // and read as 0.
    return QStringLiteral(
               "SELECT CMRE.ID_Exame, P.Descricao AS EXAME, P.procRealizado, P.Sexo, "
               "CASE WHEN %1 THEN 0 ELSE 1 END AS Status, "
               "COALESCE(CMRE.Obrig_Dem, P.Obrig_Dem) AS Obrig_Dem, CMRE.Admissional, CMRE.Periodico, CMRE.RetTrabalho, "
               "CMRE.MudFuncao, CMRE.Demissional, CMRE.Tipo_Convocacao, CMRE.LimIdade1, CMRE.Tipo_LimIdade1, CMRE.RepIdade1, "
               "CMRE.LimIdade2, CMRE.RepLimInfIdade2, CMRE.RepLimSupIdade2, CMRE.LimInfIdade3, CMRE.RepLimInfIdade3, "
               "CMRE.RepLimInterIdade3, CMRE.LimSupIdade3, CMRE.RepLimSupIdade3, CFG.RetTrabConvoca, CFG.Val_ExCompl "
               "FROM Cli_MRExames CMRE "
               "INNER JOIN Produtos P ON P.ID_Produto = CMRE.ID_Exame "
               "LEFT JOIN Vemo_Cfg CFG ON CFG.ID_Empresa = 1 "
               "WHERE CMRE.ID_MapRisco = :ID_MapRisco AND CMRE.ID_Lotacao = :ID_Lotacao AND CMRE.ID_Cargo = :ID_Cargo "
               "ORDER BY P.Descricao, CMRE.ID_Exame")
        .arg(fSQLExameEmVigencia(QStringLiteral("CMRE")));
}

// The employee's earlier results at the same client and site, newest first:
// occupational attendances before the dismissal kind, exams with a result
// (normal or altered), done before the appointment.
const char* const kSQLExamesAnteriores =
    "SELECT AE.ID_Exame, AE.Dta_Exame, AE.Validade "
    "FROM Atend_Exames AE "
    "INNER JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento "
    "WHERE A.ID_Cliente = :ID_Cliente AND A.ID_Funcionario = :ID_Funcionario AND COALESCE(A.ID_Local, 0) = :ID_Local "
    "AND A.Tipo_Exame < 6 AND AE.Resultado > 1 AND AE.Dta_Exame < :Dta_Agendamento "
    "ORDER BY AE.Dta_Exame DESC, AE.ID_Atendimento DESC";

// Serves both as printed text and as the mark for "no date chosen yet", which fAgendamento
// compares against.
const QString kDataEmBranco = QStringLiteral("___/___/____");

QString procedimento(const QString& sCodigo, const QString& sNome)
{
    return fProcedimentoExameASO(sCodigo, sNome, 16);
}

// " mês" / " meses" whatever the kind of exam: the convocation's and the
// appointment's rows count in months.
QString validadeMeses(int iMeses, int iID_Exame)
{
    // Result 0 and kind 0 avoid the requested and dismissal branches of fValidadeExameASO, so 12
    // gives "12 meses", 1 gives "1 mês" and 0 gives an empty text.
    return fValidadeExameASO(iMeses, 0, 0, iID_Exame);
}

int campoInteiro(ClientDataSet* cds, const char* campo, int padrao = 0)
{
    // A missing column is an error of the caller's statement, never a 0.
    Field* f = cds->FieldByName(QLatin1String(campo));
    return f->IsNull() ? padrao : f->AsInteger();
}

bool exameMedico(int iID_Exame)
{
    return iID_Exame >= 1 && iID_Exame <= 7;
}

} // namespace

int fLinhasExameASO(const QString& sNome)
{
    // Only the name is measured, without the code in front of it: 46 characters still take one
    // line, 47 take two.
    return sNome.size() > 46 ? 2 : 1;
}

int fValidadeFaixaIdade(const FaixasConvocacao& f, int iIdade, int iID_Exame, int iRetTrabConvoca)
{
    // Tested before the age bands, so the setting wins whatever bands the map has for exam 4.
    if (iID_Exame == 4 && iRetTrabConvoca == 1)
        return 0;
    // A result of 0 means no validity and ends up as an empty column. Type 1 has a single limit,
    // inclusive in both directions, and gives 0 on the other side of it.
    switch (f.Tipo_Convocacao) {
    case 1:
        if (f.Tipo_LimIdade1 == 0)
            return iIdade <= f.LimIdade1 ? f.RepIdade1 : 0;
        if (f.Tipo_LimIdade1 == 1)
            return iIdade >= f.LimIdade1 ? f.RepIdade1 : 0; // "a Partir de": from the age on
        return 0;
    case 2:
        return iIdade <= f.LimIdade2 ? f.RepLimInfIdade2 : f.RepLimSupIdade2;
    // Both limits belong to the middle band. With limits 18 and 45, age 17 takes the lower value,
    // 18 and 45 the middle one and 46 the upper one.
    case 3:
        if (iIdade < f.LimInfIdade3)
            return f.RepLimInfIdade3;
        if (iIdade <= f.LimSupIdade3)
            return f.RepLimInterIdade3;
        return f.RepLimSupIdade3;
    default:
        return 0;
    }
}

int ExamesVariantesASO::fChaveAnterior(int iID_Exame)
{
    // Exams 1 to 5 share key 1 and the others keep their own number, so exam 3 finds an earlier
    // result of exam 2, while exam 6 finds only exam 6.
    return iID_Exame >= 1 && iID_Exame <= 5 ? 1 : iID_Exame;
}

QHash<int, ExamesVariantesASO::ResultadoAnterior>
ExamesVariantesASO::fResultadosAnteriores(int iID_Cliente, int iID_Funcionario, int iID_Local, const QDate& dData)
{
    if (!DM1)
        throw Exception(QStringLiteral("Sem conexão com o servidor para ler os exames anteriores do funcionário."));
    ClientDataSet cds;
    DM1->pRetornaDataSetServer(&cds, QLatin1String(kSQLExamesAnteriores),
                               {{QStringLiteral("ID_Cliente"), iID_Cliente},
                                {QStringLiteral("ID_Funcionario"), iID_Funcionario},
                                {QStringLiteral("ID_Local"), iID_Local},
                                {QStringLiteral("Dta_Agendamento"), dData}});
    QHash<int, ResultadoAnterior> anteriores;
    // The first row met for a key is the one kept, so this depends on the statement's descending
    // order. If exam 2 was done in May and exam 3 in January of the same year, both have key 1 and
    // May's stays. A null Validade is kept as 0, which makes the caller use the validity by age.
    for (cds.First(); !cds.Eof(); cds.Next()) {
        const int chave = fChaveAnterior(campoInteiro(&cds, "ID_Exame"));
        if (!anteriores.contains(chave)) // newest first
            anteriores.insert(chave, {cds.FieldByName(QStringLiteral("Dta_Exame"))->AsDate(), campoInteiro(&cds, "Validade")});
    }
    return anteriores;
}

ExamesVariantesASO::ExamesVariantesASO(ClientDataSet* CdsExamesConvoc)
    : m_cds(CdsExamesConvoc)
{
}

void ExamesVariantesASO::Limpa()
{
    // Invalidates references and pointers obtained from fExamesMapa, so finish with them first.
    m_mapa.clear();
}

const QList<ExamesVariantesASO::ExameMapa>& ExamesVariantesASO::fExamesMapa(int iID_MapRisco, int iID_Lotacao,
                                                                            int iID_Cargo)
{
    // The returned reference points into m_mapa: use it up before asking for another position,
    // whose insertion may move the lists. A position without exams is kept as an empty list and is
    // not queried again, while a failed read throws before anything is kept.
    const QString chave = QStringLiteral("%1;%2;%3").arg(iID_MapRisco).arg(iID_Lotacao).arg(iID_Cargo);
    const auto achado = m_mapa.constFind(chave);
    if (achado != m_mapa.constEnd())
        return *achado;

    if (!DM1)
        throw Exception(QStringLiteral("Sem conexão com o servidor para ler os exames do mapeamento de riscos."));
    DM1->pRetornaDataSetServer(m_cds, fSQLExamesMapa(),
                               {{QStringLiteral("ID_MapRisco"), iID_MapRisco},
                                {QStringLiteral("ID_Lotacao"), iID_Lotacao},
                                {QStringLiteral("ID_Cargo"), iID_Cargo}});
    QList<ExameMapa> exames;
    for (m_cds->First(); !m_cds->Eof(); m_cds->Next()) {
        ExameMapa e;
        e.ID_Exame = campoInteiro(m_cds, "ID_Exame");
        e.Nome = m_cds->FieldByName(QStringLiteral("EXAME"))->AsString();
        e.Codigo = m_cds->FieldByName(QStringLiteral("procRealizado"))->AsString();
        // Nulls are read as the least restrictive or "not asked" value: sex 2 (both), and 1 for
        // the dismissal obligation and the kind flags.
        e.Sexo = campoInteiro(m_cds, "Sexo", 2);
        e.Status = campoInteiro(m_cds, "Status");
        e.Obrig_Dem = campoInteiro(m_cds, "Obrig_Dem", 1);
        // The order is fixed by its readers: fAgendamento takes Flags[kind - 2] for kinds 2 to 6,
        // and fConvocacao takes Flags[1] for the periodic exam.
        const char* const flags[] = {"Admissional", "Periodico", "RetTrabalho", "MudFuncao", "Demissional"};
        for (int i = 0; i < 5; ++i)
            e.Flags[i] = campoInteiro(m_cds, flags[i], 1);
        e.Faixas = fFaixasConvocacao(m_cds);
        e.RetTrabConvoca = campoInteiro(m_cds, "RetTrabConvoca");
        e.Val_ExCompl = campoInteiro(m_cds, "Val_ExCompl");
        exames << e;
    }
    return *m_mapa.insert(chave, exames);
}

QList<LinhaExameASO> ExamesVariantesASO::fConvocacao(int iID_MapRisco, int iID_Lotacao, int iID_Cargo,
                                                     const QDate& dNascimento, const QDate& dHoje,
                                                     const QString& sDataExame)
{
    // Holds pointers into the kept list, so fExamesMapa must not be called again before the rows
    // are built.
    QList<const ExameMapa*> periodicos;
    for (const ExameMapa& e : fExamesMapa(iID_MapRisco, iID_Lotacao, iID_Cargo))
        if (e.Flags[1] == 0 && e.Status == 0)
            periodicos << &e;
    // The medical exams (1 to 7) first, each part in name order.
    std::stable_partition(periodicos.begin(), periodicos.end(),
                          [](const ExameMapa* e) { return exameMedico(e->ID_Exame); });

    // When no age can be computed, 0 is used and the validity comes from the band that contains
    // age 0.
    const int idade = fIdadeCompleta(dNascimento, dHoje).value_or(0);
    const QString data = sDataExame.trimmed().isEmpty() ? kDataEmBranco : sDataExame.trimmed();
    QList<LinhaExameASO> linhas;
    for (const ExameMapa* e : periodicos)
        linhas << LinhaExameASO{procedimento(e->Codigo, e->Nome), data,
                                validadeMeses(fValidadeFaixaIdade(e->Faixas, idade, e->ID_Exame, e->RetTrabConvoca), e->ID_Exame),
                                e->Nome};
    return linhas;
}

QList<LinhaExameASO> ExamesVariantesASO::fAgendamento(ClientDataSet* CdsASOEmail, const QString& sDataExame)
{
    const int tipo = campoInteiro(CdsASOEmail, "Tipo_Exame");
    const int sexo = campoInteiro(CdsASOEmail, "Sexo");
    // A null Aproveit_Exame also reads as 0 and therefore means reuse.
    const bool aproveita = campoInteiro(CdsASOEmail, "Aproveit_Exame") == 0; // 0: reuse, as on the slip
    const QDate nascimento = CdsASOEmail->FieldByName(QStringLiteral("Dta_Nascimento"))->AsDate();
    const QDate agendamento = CdsASOEmail->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate();
    const int idade = fIdadeCompleta(nascimento, agendamento).value_or(0);
    const bool demissional = tipo == 6;

    // The exams the appointment's kind asks of the position, for the
    // employee's sex; for a dismissal without reuse also the exams
    // obligatory at dismissal that the kind does not ask.
    QList<const ExameMapa*> exames;
    for (const ExameMapa& e : fExamesMapa(campoInteiro(CdsASOEmail, "ID_MapRisco"), campoInteiro(CdsASOEmail, "ID_Lotacao"),
                                          campoInteiro(CdsASOEmail, "ID_Cargo"))) {
        if (e.Status == 1 || (e.Sexo != 2 && e.Sexo != sexo))
            continue;
        // The range test guards the index: kind 2 reads Flags[0] and kind 6 reads Flags[4]. Other
        // kinds ask for no exam, so the table comes out empty.
        const bool pedido = tipo >= 2 && tipo <= 6 && e.Flags[tipo - 2] == 0;
        if (pedido || (demissional && !aproveita && e.Obrig_Dem == 0))
            exames << &e;
    }

    // With reuse: the latest earlier result of each exam (exams 1 to 5 as one).
    QHash<int, ResultadoAnterior> anteriores;
    // Without reuse the hash stays empty, so each lookup below fails and the row keeps the
    // validity by age.
    if (aproveita && !exames.isEmpty())
        anteriores = fResultadosAnteriores(campoInteiro(CdsASOEmail, "ID_Cliente"),
                                           campoInteiro(CdsASOEmail, "ID_Funcionario"),
                                           campoInteiro(CdsASOEmail, "ID_Local"), agendamento);

    const QString dataDada = sDataExame.trimmed();
    QList<LinhaExameASO> linhas;
    for (const ExameMapa* e : exames) {
        int validade = fValidadeFaixaIdade(e->Faixas, idade, e->ID_Exame, e->RetTrabConvoca);
        QString data = kDataEmBranco;
        const auto anterior = anteriores.constFind(fChaveAnterior(e->ID_Exame));
        if (anterior != anteriores.constEnd()) {
            // The validity recorded with the earlier exam prevails over the one by age, both for
            // the expiry and in the printed column, even when that exam has expired.
            if (anterior->validade > 0)
                validade = anterior->validade;
            // An exam 20 done on 10/01/2024 with 12 months expires on 10/01/2025; with Val_ExCompl
            // at 30 the limit moves back to 11/12/2024. An appointment on 10/12/2024 reuses it and
            // prints 10/01/2024, but one on 11/12/2024 does not, as the comparison is strict. With
            // validity 0 the limit is at most the exam's own day, which the query keeps before the
            // appointment, so nothing is reused.
            QDate vencimento = anterior->data.addMonths(validade);
            if (e->ID_Exame != 1 && e->Val_ExCompl > 0)
                vencimento = vencimento.addDays(-e->Val_ExCompl);
            // Still valid on the appointment's day: the earlier exam is
            // reused and a complementary exam shows the day it was done.
            if (e->ID_Exame != 1 && vencimento > agendamento && e->ID_Exame > 7)
                data = anterior->data.toString(QStringLiteral("dd/MM/yyyy"));
        }
        // The date passed in fills only rows still blank, so it does not overwrite the date of a
        // reused exam.
        if (data == kDataEmBranco && !dataDada.isEmpty())
            data = dataDada;
        linhas << LinhaExameASO{procedimento(e->Codigo, e->Nome), data, validadeMeses(validade, e->ID_Exame), e->Nome};
    }
    return linhas;
}

} // namespace vemo::packs
