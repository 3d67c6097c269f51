// The rules of the ASO release dialog, without a screen or a server: the
// release command per operation and kind (none for "Inapto" or a walk-in or
// partner client, dates dd/MM/yyyy under any locale), the release's checks in
// their order, and the eSocial check: which query, its statement with every
// value bound, and what the rows decide (codes, lists, the occupation block,
// a dismissal's status bound, a missing S-2221).

#include "clinic/UAbrirAtendimentoRegras.h"
#include "clinic/UAtendLiberarASORegras.h"

#include "../support/PrintTexts.h"

#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

// Exercises pure functions of the release dialog: each takes a filled record and returns a string,
// a refusal, a query or a decision. The builders comando, liberacao and eventos give a record
// whose values suit the normal path, and table rows or short edits then change what a case is
// about, so a failure points at that change. For the eSocial part the SQL is inspected as text and
// not executed; the decision is fed hand-made rows from linha and proprios instead. The day is
// fixed here so that no result depends on the clock, and the default locale is the one global
// state a test changes and puts back.
const QDate kHoje(2026, 12, 15);

// Fills every field, including those a given operation leaves out, so the expected strings show
// which fields were picked. The start and dismissal dates differ for the same reason: a command
// that took the wrong one would not match.
ComandoLiberacao comando(int tipo, int operacao)
{
    ComandoLiberacao c;
    c.tipoExame = tipo;
    c.operacao = operacao;
    // Result 0 and attendance "0" are the combination for which a command is produced; the second
    // test changes one of them at a time and expects an empty string.
    c.resultado = 0;
    c.atendimento = QStringLiteral("0");
    c.idEmpresa = 1;
    c.idCliente = 20;
    c.idLocal = 0;
    c.idAtendimento = 70;
    c.idUsuario = 5;
    c.codigoEventos = QStringLiteral("2");
    c.idFuncionario = 30;
    c.idAdmissao = 40;
    c.idOcupacao = QVariant(); // none yet
    c.lotaNova = 1;
    c.dtaInicio = QDate(2026, 3, 2);
    c.idMapRisco = 8;
    c.idLotacao = 9;
    c.idCargo = 11;
    c.idMedCoord = 12;
    c.dtaDemissao = QDate(2026, 12, 1);
    return c;
}

TEST(ComandoLiberacao, ValuesPerOperationAndKind)
{
    // The ten fields shared by all operations, in order: company 1, client 20, site 0, attendance
    // 70, user 5, event code 2, employee 30, admission 40, occupation, lotaNova 1. The null
    // occupation still takes its place as an empty field, hence the ";;"; dropping it would shift
    // every later value.
    const QString base = QStringLiteral("1;20;0;70;5;2;30;40;;1;");
    // The two leading digits are the exam kind and the operation: 2, 3, 5 and 6 for admission,
    // periodic, change of function and dismissal, then 0 to 3 for release, certificate deletion,
    // dismissal and its deletion. So a periodic exam with mlDesligar gives "32". A release ends
    // with the start date, the map, workplace, position and coordinator ids and a 0, but a
    // dismissal exam's ends with its dismissal date; the deletions add nothing after the shared
    // fields.
    const struct {
        int tipo, operacao;
        QString esperado;
    } casos[] = {
        {teAdmissional, mlLiberar, "20" + base + "02/03/2026;8;9;11;12;0;"},
        {teMudancaFuncao, mlLiberar, "50" + base + "02/03/2026;8;9;11;12;0;"},
        {tePeriodico, mlLiberar, "30" + base + "02/03/2026;8;9;11;12;0;"},
        {teDemissional, mlLiberar, "60" + base + "01/12/2026;"},
        {teAdmissional, mlExcluirAtestado, "21" + base},
        {teDemissional, mlExcluirAtestado, "61" + base},
        {tePeriodico, mlDesligar, "32" + base + "01/12/2026;"},
        {tePeriodico, mlExcluirDesligamento, "33" + base},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        EXPECT_EQ(fComandoLiberacao(comando(c.tipo, c.operacao)), c.esperado);
    }
    // Another locale writes the same dates.
    const QLocale antes;
    // A US locale writes 2 March with the month first, so a date formatted through the default
    // locale would show up here. The default belongs to the whole process and must be restored
    // below; the check between is an EXPECT because a failing ASSERT would return before that.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(fComandoLiberacao(comando(teAdmissional, mlLiberar)), "20" + base + "02/03/2026;8;9;11;12;0;");
    QLocale::setDefault(antes);
}

TEST(ComandoLiberacao, NoneForInaptoOrWalkInOrPartner)
{
    // Each reason is tested alone, with the rest of the record valid, so neither can hide behind
    // the other. QString() compares equal to any empty string, so this asks for no text, not for a
    // null string.
    for (int operacao : {mlLiberar, mlExcluirAtestado, mlDesligar, mlExcluirDesligamento}) {
        ComandoLiberacao inapto = comando(teAdmissional, operacao);
        inapto.resultado = 1;
        EXPECT_EQ(fComandoLiberacao(inapto), QString()) << operacao;
        for (const char* regime : {"1", "2"}) {
            ComandoLiberacao c = comando(teAdmissional, operacao);
            c.atendimento = QString::fromLatin1(regime);
            EXPECT_EQ(fComandoLiberacao(c), QString()) << operacao << regime;
        }
    }
}

// A record that passes every check, with the certificate date exactly on the allowed limit, today.
// The start label is taken from fRotuloInicio for the kind, which is why the same missing date is
// reported as "Data Admissão" or "Data Início" further down.
DadosLiberacao liberacao(int tipo)
{
    DadosLiberacao d;
    d.parecer = QStringLiteral("Apto para a função");
    d.dtaAtestado = kHoje;
    d.hoje = kHoje;
    d.tipoExame = tipo;
    d.dtaInicio = QDate(2026, 12, 1);
    d.rotuloInicio = fRotuloInicio(tipo);
    d.dtaDemissao = kHoje;
    return d;
}

TEST(VerificaLiberacao, ChecksInOrderWithTheControlToFocus)
{
    using C = ControleLiberacao;
    // The order is proved by the rows with two values missing: without opinion and certificate
    // date the opinion is reported, and without certificate and start dates the certificate is. A
    // row with a single gap could not tell which check runs first.
    const struct {
        const char* caso;
        std::function<void(DadosLiberacao&)> muda;
        int tipo;
        QString mensagem;
        C controle;
    } casos[] = {
        {"in order, date equal to today", [](DadosLiberacao&) {}, teAdmissional, QString(), C::Nenhum},
        {"no opinion, no date either", [](DadosLiberacao& d) { d.parecer.clear(); d.dtaAtestado = QDate(); },
         teAdmissional, "É obrigatório o preenchimento do parecer.", C::Parecer},
        {"no certificate date", [](DadosLiberacao& d) { d.dtaAtestado = QDate(); d.dtaInicio = QDate(); },
         teAdmissional, "É obrigatório o preenchimento da data da liberação do atestado.", C::DtaAtestado},
        {"one day later", [](DadosLiberacao& d) { d.dtaAtestado = kHoje.addDays(1); }, tePeriodico,
         "A data do atestado não pode ser maior que a data atual.", C::DtaAtestado},
        {"admission without date", [](DadosLiberacao& d) { d.dtaInicio = QDate(); }, teAdmissional,
         "É obrigatório o preenchimento da Data Admissão", C::DtaInicio},
        {"change of function without date", [](DadosLiberacao& d) { d.dtaInicio = QDate(); }, teMudancaFuncao,
         "É obrigatório o preenchimento da Data Início", C::DtaInicio},
        {"periodic: the start date is not asked", [](DadosLiberacao& d) { d.dtaInicio = QDate(); d.dtaDemissao = QDate(); },
         tePeriodico, QString(), C::Nenhum},
        {"dismissal without date", [](DadosLiberacao& d) { d.dtaDemissao = QDate(); }, teDemissional,
         "É obrigatório o preenchimento da data de demissão.", C::DtaDemissao},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DadosLiberacao d = liberacao(c.tipo);
        c.muda(d);
        const RecusaLiberacao r = fVerificaLiberacao(d);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.controle, c.controle);
    }
    EXPECT_EQ(fVerificaDesligamento(QDate()).mensagem, "É obrigatório o preenchimento da data de desligamento.");
    EXPECT_FALSE(fVerificaDesligamento(kHoje).recusada());
}

TEST(VerificaLiberacao, TheDefaultOpinionFollowsTheResult)
{
    // (result, opinion) -> the opinion released; 0 "Apto", 1 "Inapto"; the
    // opinions 1 "Apto para a função" and 2 "Inapto para a função".
    const struct {
        // The two standard opinions are swapped to agree with the result: result 0 with opinion 2
        // gives 1, and result 1 with opinion 1 gives 2. Any other opinion, such as 7, is kept
        // under both results, and a null one stays null instead of being given a default.
        int resultado;
        QVariant parecer, liberado;
    } casos[] = {
        {0, 1, 1}, {0, 2, 1}, {1, 1, 2}, {1, 2, 2}, {0, 7, 7}, {1, 7, 7}, {0, QVariant(), QVariant()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.resultado << "/" << c.parecer.toString().toStdString());
        EXPECT_EQ(fParecerLiberacao(c.resultado, c.parecer), c.liberado);
    }
}

TEST(VerificaLiberacao, DatesShownPerModeKindAndStatus)
{
    // (mode, kind, status) -> dismissal shown, enabled
    const struct {
        // For a periodic exam the dismissal date appears with status 1 in the two dismissal modes,
        // and is hidden with status 0. Return to work and monitoring keep it hidden even with
        // status 1. Where it is shown, both deletion modes leave it disabled.
        int modo, tipo, status;
        bool mostra, habilita;
    } casos[] = {
        {mlLiberar, teDemissional, 0, true, true},      {mlExcluirAtestado, teDemissional, 1, true, false},
        {mlLiberar, tePeriodico, 0, false, true},       {mlDesligar, tePeriodico, 1, true, true},
        {mlExcluirDesligamento, tePeriodico, 1, true, false}, {mlDesligar, tePeriodico, 0, false, true},
        {mlDesligar, teRetornoTrabalho, 1, false, true}, {mlDesligar, teMonitoracao, 1, false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << "/" << c.tipo << "/" << c.status);
        EXPECT_EQ(fMostraDemissao(c.modo, c.tipo, c.status), c.mostra);
        // The enabled state is compared just for a date that is shown; in the hidden rows the last
        // value of the table is a filler.
        if (c.mostra) {
            EXPECT_EQ(fHabilitaDemissao(c.modo, c.status), c.habilita);
        }
    }
    EXPECT_TRUE(fMostraInicio(teAdmissional));
    EXPECT_TRUE(fMostraInicio(teMudancaFuncao));
    EXPECT_FALSE(fMostraInicio(teRetornoTrabalho));
    EXPECT_EQ(fPerguntaLiberacao(mlExcluirDesligamento), "Deseja realmente excluir a data de desliamento do funcionário?");
    EXPECT_EQ(fTituloLiberacao(mlDesligar), "Vemo® q5 - Desligar Funcionário");
}

// --- The eSocial check -------------------------------------------------------------------------------------------

DadosEventos eventos(int tipo)
{
    DadosEventos d;
    // "0" is a client that takes part in eSocial and "1" one that does not. The ids below are all
    // different and are repeated as literals in confereLigados, so a changed id must be changed
    // there too. The exam flag and the S-2221 id keep their defaults until a case sets them.
    d.eSocial = QStringLiteral("0");
    d.tipoExame = tipo;
    d.idCliente = 20;
    d.idFuncionario = 30;
    d.idAdmissao = 40;
    d.idOcupacao = 50;
    d.idAtendimento = 70;
    d.idEvS2220 = 900;
    return d;
}

TEST(VerificaEvS2220, QueryChoice)
{
    using Q = ConsultaEventos;
    // A null S-2220 id and an id of 0 are different cases: null asks for the pending events, 0
    // asks for nothing. Complementary exams ignore the S-2220 id, which is 900 in their rows, and
    // go by the toxicological exam and the S-2221 instead.
    const struct {
        const char* caso;
        std::function<void(DadosEventos&)> muda;
        int tipo;
        Q esperada;
    } casos[] = {
        {"client without eSocial", [](DadosEventos& d) { d.eSocial = QStringLiteral("1"); }, teAdmissional, Q::Nenhuma},
        {"no S-2220 yet", [](DadosEventos& d) { d.idEvS2220 = QVariant(); }, teAdmissional, Q::Pendentes},
        {"own S-2220", [](DadosEventos&) {}, teAdmissional, Q::DoAtendimento},
        {"complementary with the toxicological exam, no S-2221",
         [](DadosEventos& d) { d.toxicologico = true; }, teComplementares, Q::Pendentes},
        {"complementary without the exam", [](DadosEventos&) {}, teComplementares, Q::Nenhuma},
        {"complementary with its S-2221", [](DadosEventos& d) { d.toxicologico = true; d.idEvS2221 = 901; },
         teComplementares, Q::Nenhuma},
        {"S-2220 id 0", [](DadosEventos& d) { d.idEvS2220 = 0; }, tePeriodico, Q::Nenhuma},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DadosEventos d = eventos(c.tipo);
        c.muda(d);
        EXPECT_EQ(fEscolheConsultaEventos(d), c.esperada);
        // The choice and the statement must agree: an empty SQL text exactly when no query was
        // chosen.
        EXPECT_EQ(fSQLEventos(d).sql.isEmpty(), c.esperada == Q::Nenhuma);
    }
}

// Every value of a statement is a bound :name, and each name has its value.
void confereLigados(const ComandoSQL& c)
{
    // Takes any colon followed by a word as a bound name, so a PostgreSQL cast such as ::date in a
    // statement would be counted as the name "date" and fail the comparison.
    static const QRegularExpression nomes(QStringLiteral(":([A-Za-z_0-9]+)"));
    QStringList usados;
    for (auto it = nomes.globalMatch(c.sql); it.hasNext();)
        usados << it.next().captured(1);
    // A name may occur several times in the statement but has one entry in the values. Both lists
    // are then sorted, since the order in the text says nothing about the order of the keys.
    usados.removeDuplicates();
    QStringList dados = c.valores.keys();
    usados.sort();
    dados.sort();
    // Equality catches both directions: a name left without a value and a value that no part of
    // the statement uses.
    EXPECT_EQ(usados, dados) << c.sql.toStdString();
    EXPECT_FALSE(c.sql.contains(QStringLiteral("DECLARE")));
    // The numbers are the ids of eventos() plus the S-2221 id 901 set by a test. "NULL" is
    // searched for anywhere in the text, so even an IS NULL in capitals would fail.
    for (const char* valor : {"= 20", "= 30", "= 40", "= 50", "= 70", "= 900", "= 901", "NULL"})
        EXPECT_FALSE(c.sql.contains(QLatin1String(valor))) << valor << " pasted in " << c.sql.toStdString();
}

TEST(VerificaEvS2220, StatementsBindEveryValue)
{
    DadosEventos pendentes = eventos(teAdmissional);
    pendentes.idEvS2220 = QVariant();
    confereLigados(fSQLEventos(pendentes));

    // A change of function with empty ids: the previous occupation is a
    // bound subquery, the empty ids bind NULL.
    DadosEventos mudanca = eventos(teMudancaFuncao);
    mudanca.idAdmissao = QVariant();
    mudanca.idOcupacao = QVariant();
    const ComandoSQL m = fSQLEventos(mudanca);
    confereLigados(m);
    EXPECT_TRUE(m.sql.contains(QStringLiteral("SituacaoS2240M")));
    EXPECT_TRUE(m.valores.value(QStringLiteral("ID_Admissao")).isNull());

    // The S-2221's columns whenever the attendance has one, exam or not.
    for (bool toxicologico : {true, false}) {
        DadosEventos d = eventos(tePeriodico);
        d.toxicologico = toxicologico;
        // The same record is checked before and after it gets an S-2221 id, so the id alone
        // accounts for the added columns, whatever the exam flag.
        EXPECT_FALSE(fSQLEventos(d).sql.contains(QStringLiteral("SituacaoS2221")));
        d.idEvS2221 = 901;
        const ComandoSQL c = fSQLEventos(d);
        confereLigados(c);
        EXPECT_TRUE(c.sql.contains(QStringLiteral("SituacaoS2221"))) << toxicologico;
    }
}

// Builds a result row keyed by column name, as fDecideEventos receives it. A column left out is
// simply absent from the map, which is how the cases express a missing S-2221 or previous S-2240.
QVariantMap linha(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    QVariantMap m;
    for (const auto& [k, v] : valores)
        m.insert(QString::fromLatin1(k), v);
    return m;
}

// An own-events row: the S-2220 and the occupation's S-2240 at (situation,
// status), the occupation complete.
QVariantMap proprios(QVariant sit20, QVariant st20, QVariant sit40 = QVariant(), QVariant st40 = QVariant())
{
    // The occupation's values are filled so that its block of required fields stays out of the
    // message. With the last two arguments omitted, the S-2240 columns are null, which stands for
    // an absent event.
    return linha({{"SituacaoS2220", sit20}, {"StatusS2220", st20}, {"SituacaoS2240", sit40}, {"StatusS2240", st40},
                  {"ID_Ocupacao", 50}, {"S2240", 1}, {"ID_RespAmbPPP", 3}, {"Ativ_Lev", "Opera a prensa"}});
}

TEST(VerificaEvS2220, DecisionOverTheRows)
{
    const QString aberto = QStringLiteral("Existe(m) evento(s) do eSocial em aberto:");
    const QString bloco = QStringLiteral("Preencha os campos obrigatórios na Ocupação:");
    const QString resp = QStringLiteral("- Responsável pelos Registros Ambientais");
    const QString ativ = QStringLiteral("- Descrição da Atividade");
    // With the S-2220 at status 1 no event is listed, so the required fields appear alone. The
    // copy below raises that status to 2, which puts the open event first and an empty line
    // between it and the block.
    QVariantMap semCampos = proprios(1, 1);
    semCampos["S2240"] = 2;
    semCampos["ID_RespAmbPPP"] = QVariant();
    semCampos["Ativ_Lev"] = QString();
    QVariantMap s2220Aberto = semCampos;
    s2220Aberto["StatusS2220"] = 2;
    const struct {
        const char* caso;
        int tipo;
        std::function<void(DadosEventos&)> muda;
        // An exclusive lower bound for the statuses listed as open. With 1, statuses 2 and 3 are
        // listed and 0 and 1 are not; with -1 the dismissal row lists both its 0 and its 1. Status
        // 4, already sent, is past the open range.
        int iStatus;
        QList<QVariantMap> linhas;
        // Separate from the message: "2" also comes with open events listed. Cancelled events are
        // named in the code, so both cancelled give "S2220AS2240", the S-2240 alone "0AS2240", the
        // previous occupation's "0MS2240" and the S-2221 "0S2221". Monitoring disregards a
        // cancelled S-2240 and still gives "2". A required event that is missing gives "0", as for
        // a change of function without the previous S-2240.
        QString resultado;
        QStringList mensagem;
    } casos[] = {
        {"pending events, in code order", teAdmissional, [](DadosEventos& d) { d.idEvS2220 = QVariant(); }, 1,
         {linha({{"codEvento", 2240}}), linha({{"codEvento", 2220}})}, "0", {aberto, " S-2220", " S-2240"}},
        {"no pending event", teAdmissional, [](DadosEventos& d) { d.idEvS2220 = QVariant(); }, 1, {}, "0", {}},
        {"S-2220 generated as XML (status 2)", teAdmissional, [](DadosEventos&) {}, 1, {proprios(1, 2)}, "2",
         {aberto, " S-2220"}},
        {"S-2220 at status 1, S-2240 absent", teAdmissional, [](DadosEventos&) {}, 1, {proprios(1, 1)}, "2", {}},
        {"S-2220 at 1, S-2240 active", tePeriodico, [](DadosEventos&) {}, 1, {proprios(1, 1, 1, 5)}, "2", {}},
        {"S-2220 sent (status 4) lists nothing", tePeriodico, [](DadosEventos&) {}, 1, {proprios(1, 4)}, "2", {}},
        {"S-2220 cancelled, S-2240 cancelled", tePeriodico, [](DadosEventos&) {}, 1, {proprios(2, 6, 2, 6)},
         "S2220AS2240", {}},
        {"only the S-2240 cancelled", tePeriodico, [](DadosEventos&) {}, 1, {proprios(1, 5, 2, 6)}, "0AS2240", {}},
        {"own S-2240 open", tePeriodico, [](DadosEventos&) {}, 1, {proprios(1, 1, 1, 3)}, "2",
         {aberto, " S-2240 gerado a partir deste atendimento"}},
        {"dismissal lists status 0 and 1", teDemissional, [](DadosEventos&) {}, -1, {proprios(1, 0, 1, 1)}, "2",
         {aberto, " S-2220", " S-2240 gerado a partir deste atendimento"}},
        {"release does not list status 1", teDemissional, [](DadosEventos&) {}, 1, {proprios(1, 0, 1, 1)}, "2", {}},
        {"occupation block alone", teAdmissional, [](DadosEventos&) {}, 1, {semCampos}, "2", {bloco, resp, ativ}},
        {"occupation block under the events", teAdmissional, [](DadosEventos&) {}, 1, {s2220Aberto}, "2",
         {aberto, " S-2220", "", bloco, resp, ativ}},
        {"change of function: previous S-2240 open", teMudancaFuncao, [](DadosEventos&) {}, 1,
         {[] { QVariantMap m = proprios(1, 1, 1, 5); m["SituacaoS2240M"] = 1; m["StatusS2240M"] = 2; return m; }()},
         "2", {aberto, " S-2240 ocupação anterior finalizada"}},
        {"change of function: previous S-2240 cancelled", teMudancaFuncao, [](DadosEventos&) {}, 1,
         {[] { QVariantMap m = proprios(1, 1, 1, 5); m["SituacaoS2240M"] = 2; m["StatusS2240M"] = 6; return m; }()},
         "0MS2240", {}},
        {"change of function without the previous S-2240", teMudancaFuncao, [](DadosEventos&) {}, 1,
         {proprios(1, 1, 1, 5)}, "0", {}},
        {"monitoring: S-2220 active", teMonitoracao, [](DadosEventos&) {}, 1, {proprios(1, 5, 2, 6)}, "2", {}},
        {"S-2221 open with the exam", tePeriodico,
         [](DadosEventos& d) { d.toxicologico = true; d.idEvS2221 = 901; }, 1,
         {[] { QVariantMap m = proprios(1, 5); m["SituacaoS2221"] = 1; m["StatusS2221"] = 3; return m; }()}, "2",
         {aberto, " S-2221"}},
        {"S-2221 cancelled", tePeriodico, [](DadosEventos& d) { d.toxicologico = true; d.idEvS2221 = 901; }, 1,
         {[] { QVariantMap m = proprios(1, 5); m["SituacaoS2221"] = 2; m["StatusS2221"] = 6; return m; }()},
         "0S2221", {}},
        {"toxicological exam without its S-2221: not ready", tePeriodico,
         [](DadosEventos& d) { d.toxicologico = true; }, 1, {proprios(1, 5)}, "0", {}},
        {"an S-2221 without the exam, active: ready", tePeriodico, [](DadosEventos& d) { d.idEvS2221 = 901; }, 1,
         {[] { QVariantMap m = proprios(1, 5); m["SituacaoS2221"] = 1; m["StatusS2221"] = 2; return m; }()}, "2", {}},
        {"no event row found", tePeriodico, [](DadosEventos&) {}, 1, {}, "0", {}},
        {"client without eSocial", tePeriodico, [](DadosEventos& d) { d.eSocial = QStringLiteral("1"); }, 1,
         {proprios(1, 2)}, "0", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DadosEventos d = eventos(c.tipo);
        c.muda(d);
        const DecisaoEventos r = fDecideEventos(d, c.iStatus, c.linhas);
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.linhas, c.mensagem);
        // Blocking follows from the lines alone, not from the code: a result of "0" without lines
        // does not block, and "2" with lines does.
        EXPECT_EQ(r.bloqueia(), !c.mensagem.isEmpty());
    }
}

} // namespace
