// The rules of opening an attendance and of the attendance record, without a
// screen or a server: the confirm's checks as a decision table (grace days,
// contract end day, no status row, kinds 7 and 8, the occupation older than
// the risk map), the reads each check makes, the row's derived values, the
// opening command, the record's tabs by kind and rights, the closing of a
// complementary attendance and the ASO tab's buttons.

#include "clinic/UAbrirAtendimentoRegras.h"
#include "clinic/UAtendimentoRegras.h"

#include "../support/PrintTexts.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

// A fixed day keeps the contract checks independent of the clock. The default contract of Servidor
// ends on 31 January 2027, 47 days later, so it is still running unless a case moves its end.
const QDate kHoje(2026, 12, 15);

// A contract client's active employee at the head office, everything in order.
DadosConfirmacao emOrdem(int tipo)
{
    // The baseline must pass the checks untouched, since the cases below alter just the fields
    // they are about. A field added to the rules with a refusing default has to be set here, or
    // unrelated cases start to fail.
    DadosConfirmacao d;
    d.tipoExame = tipo;
    d.atendimento = raContrato;
    d.status.existe = true;
    d.status.status = QStringLiteral("0");
    // These flags read "0" as yes: obito "0" is deceased and afastado "0" is on leave, so "1" is
    // the harmless value in both.
    d.status.obito = QStringLiteral("1");
    d.status.afastado = QStringLiteral("1");
    // The admission id comes back twice: as the argument of the admission read ("admissao 70") and
    // as the first half of the occupation pair ("70;91").
    d.status.idAdmissao = 70;
    d.status.idLotacao = 5;
    // Same sense as the flags above: "0" blocks the company, "1" leaves it free.
    d.bloqueado = QStringLiteral("1");
    // Here "0" switches the automatic block on, so the baseline does run the overdue check; "1"
    // switches it off.
    d.bloqCliInadimpl = QStringLiteral("0");
    // With five grace days, an overdue of 5 still passes and 6 is refused.
    d.diasBloqCli = 5;
    // No site is set, so this is the contract that counts. Any non-zero id will do to get past the
    // missing contract check; 0 refuses.
    d.contratoCliente = 9;
    d.hoje = kHoje;
    return d;
}

// The reads as a table, with the calls they got.
struct Servidor {
    // A non-empty answer means the position was found in the risk map. The tests clear it to play
    // a position the map does not have.
    QString cargoNoMapa = QStringLiteral("12");
    // Left empty, the optional stands for a client with nothing overdue, which passes whatever the
    // grace days are.
    std::optional<int> atraso;
    // Empty means that no attendance was found. When filled, the text is the attendance number
    // that ends up in the refusal message, and the same goes for daAdmissao.
    QString aberto;
    QString daAdmissao;
    bool mesmoLugar = false;
    // In order: the status, the end day and the contract's company. The company 4 is what the
    // confirm must hand back in empresaContrato.
    ContratoLido contrato{QStringLiteral("0"), QDate(2027, 1, 31), 4};
    bool resposta = true;
    // The calls are kept in the order they arrive, so a test can check which reads ran, in what
    // sequence, and that a refusal stopped the later ones.
    QStringList chamadas;

    // The functions capture this, so the Servidor must outlive the returned object and must not be
    // copied or moved in between. They read the fields when called, so a field changed after
    // leituras() still takes effect.
    LeiturasConfirmacao leituras()
    {
        LeiturasConfirmacao l;
        // The map id goes into the log because the answer is the same for any map; only the logged
        // number tells the site's map 44 from the client's 55.
        l.cargoNoMapa = [this](int mapa) {
            chamadas << QStringLiteral("mapa %1").arg(mapa);
            return cargoNoMapa;
        };
        l.diasAtraso = [this] {
            chamadas << QStringLiteral("atraso");
            return atraso;
        };
        l.atendimentoAberto = [this] {
            chamadas << QStringLiteral("aberto");
            return aberto;
        };
        l.atendimentoDaAdmissao = [this](int adm) {
            chamadas << QStringLiteral("admissao %1").arg(adm);
            return daAdmissao;
        };
        l.mesmoLugar = [this] {
            chamadas << QStringLiteral("lugar");
            return mesmoLugar;
        };
        // This read and the client's one return the same contract, so the logged name is the sole
        // sign of which of the two was asked.
        l.contratoLocal = [this] {
            chamadas << QStringLiteral("contrato local");
            return contrato;
        };
        l.contratoCliente = [this] {
            chamadas << QStringLiteral("contrato cliente");
            return contrato;
        };
        // The question's text is dropped: the tests check that it was asked and what each answer
        // leads to, not its wording.
        l.pergunta = [this](const QString&) {
            chamadas << QStringLiteral("pergunta");
            return resposta;
        };
        return l;
    }
};

// The table compares messages as whole strings, so a changed accent or full stop in the rules
// fails here too. These constants hold the texts that the table refers to by name.
const QString kFalecido = QStringLiteral("Funcionário falecido.");
const QString kBloqueada =
    QStringLiteral("Empresa bloqueada. Para mais informações, consulte o departamento administrativo financeiro.");
// This text belongs to the overdue check, while kBloqueada belongs to the block flag. Keeping them
// apart lets a case prove which of the two refused.
const QString kAutomatico = QStringLiteral(
    "Bloqueio automático da Empresa. Para mais informações, consulte o departamento administrativo financeiro.");
const QString kAfastado =
    QStringLiteral("Empregado encontra-se afastado. Feche o seu registro de afastamento para prosseguir.");
// Used when the contract id is 0. The next text is for a contract that was read but came back with
// an empty status.
const QString kSemContrato = QStringLiteral("Estabelecimento sem contrato comercial.");
const QString kCancelado = QStringLiteral("Estabelecimento sem contrato comercial ou cancelado.");
const QString kVencido = QStringLiteral("Contrato comercial do estabelecimento vencido.");

TEST(AbrirAtendimentoRegras, ChecksAsADecisionTable)
{
    // Each case names only its departure from an admissional in order. Type and message are both
    // checked, because many refusals share the type Recusa and differ only in the text.
    struct Caso {
        const char* nome;
        std::function<void(DadosConfirmacao&, Servidor&)> prepara;
        ResultadoConfirmacao::Tipo tipo;
        QString mensagem;
    } casos[] = {
        {"all in order", [](DadosConfirmacao&, Servidor&) {}, ResultadoConfirmacao::Segue, QString()},
        {"deceased", [](DadosConfirmacao& d, Servidor&) { d.status.obito = QStringLiteral("0"); },
         ResultadoConfirmacao::Recusa, kFalecido},
        {"blocked company", [](DadosConfirmacao& d, Servidor&) { d.bloqueado = QStringLiteral("0"); },
         ResultadoConfirmacao::Recusa, kBloqueada},
        {"overdue equal to the grace days passes", [](DadosConfirmacao&, Servidor& s) { s.atraso = 5; },
         ResultadoConfirmacao::Segue, QString()},
        {"one day more is blocked", [](DadosConfirmacao&, Servidor& s) { s.atraso = 6; },
         ResultadoConfirmacao::Recusa, kAutomatico},
        {"grace 0: one day passes",
         [](DadosConfirmacao& d, Servidor& s) {
             // Zero grace days act like one: an overdue of 1 passes and 2 is refused. With 5 grace
             // days the limit is 5 itself, so 0 is the special value to preserve when touching
             // this comparison.
             d.diasBloqCli = 0;
             s.atraso = 1;
         },
         ResultadoConfirmacao::Segue, QString()},
        {"grace 0: two days blocked",
         [](DadosConfirmacao& d, Servidor& s) {
             d.diasBloqCli = 0;
             s.atraso = 2;
         },
         ResultadoConfirmacao::Recusa, kAutomatico},
        {"setting off: overdue never blocks",
         [](DadosConfirmacao& d, Servidor& s) {
             // The overdue of 400 days is far beyond the 5 grace days, so only the setting can
             // explain why this case goes on.
             d.bloqCliInadimpl = QStringLiteral("1");
             s.atraso = 400;
         },
         ResultadoConfirmacao::Segue, QString()},
        {"on leave", [](DadosConfirmacao& d, Servidor&) { d.status.afastado = QStringLiteral("0"); },
         ResultadoConfirmacao::Recusa, kAfastado},
        {"stability refuses a dismissal exam",
         [](DadosConfirmacao& d, Servidor&) {
             // Both fields are needed for the refusal: the next case keeps the same stability id 3
             // with a periodic exam and goes on.
             d.tipoExame = teDemissional;
             d.status.idEstabilidade = 3;
         },
         ResultadoConfirmacao::Recusa,
         QStringLiteral("Funcionário encontra-se dentro do período de estabilidade empregatícia, podendo ser demitido "
                        "apenas por justa causa. Para demiti-lo, deve-se autorizar o exame demissional.")},
        {"stability lets a periodic exam through",
         [](DadosConfirmacao& d, Servidor&) {
             d.tipoExame = tePeriodico;
             d.status.idEstabilidade = 3;
         },
         ResultadoConfirmacao::Segue, QString()},
        {"open attendance closes the dialog", [](DadosConfirmacao&, Servidor& s) { s.aberto = QStringLiteral("881"); },
         ResultadoConfirmacao::AtendimentoAberto, QStringLiteral("Existe atendimento em aberto. Atendimento nº: 881")},
        {"no status row: no deceased or leave check, the open check still runs",
         [](DadosConfirmacao& d, Servidor& s) {
             // If the emptied row were still consulted, obito "0" would give the deceased refusal
             // first. Getting attendance 7 back instead shows that the check was passed over while
             // the open check was not.
             d.status = StatusFuncionario{};
             d.status.obito = QStringLiteral("0"); // not read without a row
             s.aberto = QStringLiteral("7");
         },
         ResultadoConfirmacao::AtendimentoAberto, QStringLiteral("Existe atendimento em aberto. Atendimento nº: 7")},
        {"admissional already done",
         [](DadosConfirmacao&, Servidor& s) { s.daAdmissao = QStringLiteral("640"); },
         ResultadoConfirmacao::Recusa,
         QStringLiteral("Já existe um exame admissional neste registro de admissão. Atendimento nº: 640")},
        {"change of function to the same place",
         [](DadosConfirmacao& d, Servidor& s) {
             // The read mesmoLugar answers false by default, so a change of function passes unless
             // the server says that the place and position are the same.
             d.tipoExame = teMudancaFuncao;
             s.mesmoLugar = true;
         },
         ResultadoConfirmacao::Recusa,
         QStringLiteral("Não é possível realizar um exame de Mudança de Função para o mesmo ambiente de trabalho e "
                        "cargo dentro do mesmo estabelecimento.")},
        {"client without contract", [](DadosConfirmacao& d, Servidor&) { d.contratoCliente = 0; },
         ResultadoConfirmacao::Recusa, kSemContrato},
        {"site without contract",
         [](DadosConfirmacao& d, Servidor&) {
             // A site id moves the check to the site's contract. The client's contract 9 is still
             // set, so the refusal also shows that it does not stand in for a missing site
             // contract.
             d.idLocal = 30;
             d.contratoLocal = 0;
         },
         ResultadoConfirmacao::Recusa, kSemContrato},
        {"empty status is cancelled", [](DadosConfirmacao&, Servidor& s) { s.contrato.status.clear(); },
         ResultadoConfirmacao::Recusa, kCancelado},
        {"contract ending today passes", [](DadosConfirmacao&, Servidor& s) { s.contrato.fim = kHoje; },
         ResultadoConfirmacao::Segue, QString()},
        {"contract ended yesterday", [](DadosConfirmacao&, Servidor& s) { s.contrato.fim = kHoje.addDays(-1); },
         ResultadoConfirmacao::Recusa, kVencido},
        {"kind 7 skips leave and the open attendance but needs a contract",
         [](DadosConfirmacao& d, Servidor& s) {
             // The employee is on leave and has attendance 5 open, and either would refuse another
             // kind. The expired contract is the refusal expected, which proves that both were
             // skipped and that the contract was still checked.
             d.tipoExame = teMonitoracao;
             d.status.afastado = QStringLiteral("0");
             s.aberto = QStringLiteral("5");
             s.contrato.fim = kHoje.addDays(-1);
         },
         ResultadoConfirmacao::Recusa, kVencido},
        {"kind 8 skips leave, open attendance and contract",
         [](DadosConfirmacao& d, Servidor& s) {
             // Three obstacles at once, and the case still goes on: a check wrongly applied to
             // this kind would turn the result into a refusal and show its own message.
             d.tipoExame = teComplementares;
             d.status.afastado = QStringLiteral("0");
             d.contratoCliente = 0;
             s.aberto = QStringLiteral("5");
         },
         ResultadoConfirmacao::Segue, QString()},
        {"kind 8 still meets the automatic block",
         [](DadosConfirmacao& d, Servidor& s) {
             // Kind 8 is excused from leave, the open attendance and the contract, but not from
             // debt: 90 days overdue against 5 of grace is refused.
             d.tipoExame = teComplementares;
             s.atraso = 90;
         },
         ResultadoConfirmacao::Recusa, kAutomatico},
        {"walk-in skips the automatic block, leave, open attendance and contract",
         [](DadosConfirmacao& d, Servidor& s) {
             // Four obstacles are set together, including an overdue of 90 days that would refuse
             // a contract client. The company's own block flag stays at "1", as the next case
             // shows it still counts for a walk-in.
             d.atendimento = raAvulso;
             d.status.afastado = QStringLiteral("0");
             d.contratoCliente = 0;
             s.atraso = 90;
             s.aberto = QStringLiteral("5");
         },
         ResultadoConfirmacao::Segue, QString()},
        {"walk-in still meets the blocked company",
         [](DadosConfirmacao& d, Servidor&) {
             d.atendimento = raAvulso;
             d.bloqueado = QStringLiteral("0");
         },
         ResultadoConfirmacao::Recusa, kBloqueada},
        {"a blocked partner refuses its partner attendance",
         [](DadosConfirmacao& d, Servidor&) {
             // The client's own flag stays at "1", so the refusal can come only from the partner's
             // flag, though it uses the same message.
             d.atendimento = raParceiro;
             d.bloqueadoParceiro = QStringLiteral("0");
         },
         ResultadoConfirmacao::Recusa, kBloqueada},
        {"a partner in order skips the contract's checks",
         [](DadosConfirmacao& d, Servidor& s) {
             // The partner's flag must be given here, as the baseline leaves it unset. The missing
             // contract and the open attendance 5 are both expected to be ignored.
             d.atendimento = raParceiro;
             d.bloqueadoParceiro = QStringLiteral("1");
             d.contratoCliente = 0;
             s.aberto = QStringLiteral("5");
         },
         ResultadoConfirmacao::Segue, QString()},
        {"the partner's block is not read for an own client",
         [](DadosConfirmacao& d, Servidor&) { d.bloqueadoParceiro = QStringLiteral("0"); },
         ResultadoConfirmacao::Segue, QString()},
    };
    // A new baseline and a new Servidor per case keep one case's changes from leaking into the
    // next. The message is printed when the type is wrong, which shows at once which check
    // answered.
    for (const Caso& c : casos) {
        DadosConfirmacao d = emOrdem(teAdmissional);
        Servidor s;
        c.prepara(d, s);
        const ResultadoConfirmacao r = fVerificaConfirmacao(d, s.leituras());
        EXPECT_EQ(r.tipo, c.tipo) << c.nome << " " << r.mensagem.toStdString();
        EXPECT_EQ(r.mensagem, c.mensagem) << c.nome;
    }
}

TEST(AbrirAtendimentoRegras, ReadsStopAtTheFirstRefusalAndFollowTheSite)
{
    // A refusal at the blocked company reads nothing of the server.
    DadosConfirmacao d = emOrdem(teAdmissional);
    // The flag is already part of the data passed in, so this refusal can be decided before any
    // read is made.
    d.bloqueado = QStringLiteral("0");
    Servidor s;
    fVerificaConfirmacao(d, s.leituras());
    EXPECT_TRUE(s.chamadas.isEmpty()) << s.chamadas.join(u',').toStdString();

    // In order; the admissional asks for the admission's attendance; a site reads its own contract.
    d = emOrdem(teAdmissional);
    // Both fields are needed to reach the site's contract: the id 30 selects the site, and a
    // contract id of 0 would refuse before the read.
    d.idLocal = 30;
    d.contratoLocal = 8;
    Servidor t;
    const ResultadoConfirmacao r = fVerificaConfirmacao(d, t.leituras());
    // The whole list is compared, so an extra, missing or reordered read fails. The question about
    // the same place is absent because this is not a change of function, and the map is absent
    // because no occupation was given.
    EXPECT_EQ(t.chamadas, QStringList({"atraso", "aberto", "admissao 70", "contrato local"}));
    EXPECT_EQ(r.empresaContrato, 4) << "the contract's company";
    // Without an occupation to update, the pair is still filled, as two zeros, because the opening
    // command needs both values.
    EXPECT_EQ(r.parOcupacao, QStringLiteral("0;0"));

    // An inactive admission is not asked about.
    d = emOrdem(teAdmissional);
    // For the admission, "0" is active and "1" is not. The id 70 is still present, so it is the
    // status that holds the read back.
    d.status.status = QStringLiteral("1");
    Servidor u;
    fVerificaConfirmacao(d, u.leituras());
    EXPECT_FALSE(u.chamadas.contains(QStringLiteral("admissao 70")));
}

TEST(AbrirAtendimentoRegras, OccupationOlderThanTheMap)
{
    // An occupation recorded at site 30 without a map of its own, while the site now has map 44.
    // The client's map is 55, a different number, so the logged call shows which one was used. The
    // site's contract 8 lets the confirm run through to its end.
    const auto comOcupacao = [] {
        DadosConfirmacao d = emOrdem(tePeriodico);
        d.fonteOcupacao = true;
        d.ocupacao.idLocal = 30;
        d.ocupacao.idMapRiscoSub = 44;
        d.ocupacao.idOcupacao = 91;
        d.mapaCliente = 55;
        d.idLocal = 30;
        d.contratoLocal = 8;
        return d;
    };
    // Not in the map: refused before the question.
    DadosConfirmacao d = comOcupacao();
    Servidor s;
    s.cargoNoMapa.clear();
    ResultadoConfirmacao r = fVerificaConfirmacao(d, s.leituras());
    EXPECT_EQ(r.tipo, ResultadoConfirmacao::Recusa);
    EXPECT_TRUE(r.mensagem.startsWith(QStringLiteral("O funcionário encontra-se em um ambiente de trabalho inexistente")));
    // One entry in the log means that the refusal came before the question and before the overdue,
    // open attendance and contract reads.
    EXPECT_EQ(s.chamadas, QStringList({"mapa 44"})) << "the site's map";
    // In the map: the question; No stops silently, Yes sends the pair.
    Servidor nao;
    nao.resposta = false;
    // Answering No has its own result type, so the caller can tell a user who gave up from a
    // refusal that has a message to show.
    EXPECT_EQ(fVerificaConfirmacao(d, nao.leituras()).tipo, ResultadoConfirmacao::Desistiu);
    Servidor sim;
    r = fVerificaConfirmacao(d, sim.leituras());
    EXPECT_EQ(r.tipo, ResultadoConfirmacao::Segue);
    // The pair is the admission id followed by the occupation id: 70 from the employee's status
    // and 91 from the occupation.
    EXPECT_EQ(r.parOcupacao, QStringLiteral("70;91"));
    EXPECT_EQ(r.mapaOcupacao.toInt(), 44) << "the attendance takes the site's map";
    // At the head office the client's map is asked; without admission id it is refused.
    d.ocupacao.idLocal = 0;
    // The fresh Servidor below finds the position and answers Yes, so the missing admission id is
    // the one thing left to refuse: the pair could not be built without it.
    d.status.idAdmissao = QVariant();
    Servidor sede;
    r = fVerificaConfirmacao(d, sede.leituras());
    EXPECT_EQ(sede.chamadas.first(), QStringLiteral("mapa 55"));
    EXPECT_EQ(r.mensagem, QStringLiteral("O sistema não conseguiu encontrar o ID_Admissao ou ID_Ocupacao. Para mais "
                                         "informação, consulte o Suporte Técnico."));
    // An occupation with its map, or no map anywhere: no read, pair 0;0.
    for (bool comMapa : {true, false}) {
        // The occupation is rebuilt on each pass because the two variants change different fields:
        // one gives it map 44 of its own, the other takes the site's map away.
        DadosConfirmacao e = comOcupacao();
        if (comMapa)
            e.ocupacao.idMapRisco = 44;
        else
            e.ocupacao.idMapRiscoSub = QVariant();
        Servidor x;
        r = fVerificaConfirmacao(e, x.leituras());
        EXPECT_FALSE(x.chamadas.contains(QStringLiteral("mapa 44"))) << comMapa;
        EXPECT_EQ(r.parOcupacao, QStringLiteral("0;0")) << comMapa;
        // A null map tells the caller that there is nothing to take over, unlike the 44 returned
        // after a Yes.
        EXPECT_TRUE(r.mapaOcupacao.isNull()) << comMapa;
    }
}

TEST(AbrirAtendimentoRegras, RowValues)
{
    EXPECT_EQ(fOrdExame(teAdmissional), 1);
    for (int t : {3, 4, 5, 6, 7, 8})
        EXPECT_EQ(fOrdExame(t), 2) << t;
    // A change of function gives 0 even with an admission id. For the other kinds tried, a missing
    // id matters just to the admissional: the periodic without one still gives 1.
    EXPECT_EQ(fLotaNova(teMudancaFuncao, 70), 0);
    EXPECT_EQ(fLotaNova(teAdmissional, QVariant()), 0) << "admissional without admission";
    EXPECT_EQ(fLotaNova(teAdmissional, 70), 1);
    EXPECT_EQ(fLotaNova(tePeriodico, QVariant()), 1);
    // The result is 0 only when both settings are "0"; a "1" on either side is enough for 1.
    EXPECT_EQ(fESocialAtendimento(QStringLiteral("0"), QStringLiteral("0")), 0);
    EXPECT_EQ(fESocialAtendimento(QStringLiteral("0"), QStringLiteral("1")), 1);
    EXPECT_EQ(fESocialAtendimento(QStringLiteral("1"), QStringLiteral("0")), 1);

    // The site's ids below are the company's plus ten, so a value in the result tells where it
    // came from: 12 is the site's and 2 the company's.
    FormulariosFonte empresa;
    empresa.idAnamProntuario = 1;
    empresa.idFrmProntuario = 2;
    empresa.idAnamExFisico = 3;
    empresa.idFrmExFisico = 4;
    empresa.idFrmASO = 5;
    FormulariosFonte local;
    local.tipoProntuario = 1;
    local.idAnamProntuario = 11;
    local.idFrmProntuario = 12;
    // The site has physical exam forms too, but its kind for that exam is not set. Ids 13 and 14
    // must therefore not appear in the result: having a form is not enough, the kind decides.
    local.idAnamExFisico = 13;
    local.idFrmExFisico = 14;
    local.tipoASO = 1;
    local.idFrmASO = 15;
    // The choice is made per form group, not for the whole site: here the record and the ASO come
    // from the site and the physical exam from the company.
    const FormulariosEscolhidos f = fEscolheFormularios(local, empresa);
    EXPECT_EQ(f.idAnamProntuario.toInt(), 11);
    EXPECT_EQ(f.idFrmProntuario.toInt(), 12);
    EXPECT_EQ(f.idAnamExFisico.toInt(), 3) << "the physical exam's kind 0: the company's";
    EXPECT_EQ(f.idFrmExFisico.toInt(), 4);
    EXPECT_EQ(f.idFrmASO.toInt(), 15);
}

TEST(AbrirAtendimentoRegras, OpeningCommandCarries26Values)
{
    // The values go out by position and without names, so the order in the expected string is the
    // contract. The large ids differ from one another so that two swapped fields show up.
    ComandoAbertura c;
    c.idEmpresa = 4;
    c.tipoExame = 2;
    c.semExameMedico = 0;
    c.idUnidAtend = 1;
    c.idFuncionario = 963102;
    c.statusAdmissao = QStringLiteral("0");
    c.idAtendimento = 5001;
    c.idAnamProntuario = 7;
    c.idFrmProntuario = 8;
    c.idAnamExFisico = 9;
    c.idCliente = 963100;
    c.idLocal = 0;
    c.idContrato = 963101;
    c.idMapRisco = 963110;
    // This single field already contains a separator and fills positions 15 and 16, which is how
    // 25 fields make 26 values.
    c.parOcupacao = QStringLiteral("70;91");
    c.idLotacao = 963111;
    c.idCargo = 963112;
    c.atendimento = 0;
    c.eSocial = 1;
    c.ordExame = 1;
    c.origem = 1;
    c.app = 1;
    c.valExCompl = 30;
    c.valDemReint = 90;
    c.idUsuario = 963001;
    const QString s = fComandoAbertura(c);
    EXPECT_EQ(s, QStringLiteral("I4;2;0;1;963102;0;5001;7;8;9;963100;0;963101;963110;70;91;963111;963112;0;1;1;1;1;"
                                "30;90;963001;"));
    // mid(1) drops the leading I. The command ends in a semicolon, so the split yields an empty
    // last part: 27 parts less 1 gives 26.
    EXPECT_EQ(s.mid(1).split(u';', Qt::KeepEmptyParts).size() - 1, 26);

    // An employee without status row, no site, workplace or position: empty values 6, 12, 17, 18.
    ComandoAbertura v = c;
    // A null value must leave its place empty but keep its semicolon; dropping it would shift all
    // the later values one position to the left.
    v.statusAdmissao = QVariant();
    v.idLocal = QVariant();
    v.idLotacao = QVariant();
    v.idCargo = QVariant();
    v.parOcupacao = QStringLiteral("0;0");
    const QStringList valores = fComandoAbertura(v).mid(1).split(u';');
    EXPECT_EQ(valores.size() - 1, 26);
    // The positions count from 1, as in the comment above, while the list counts from 0, hence the
    // i - 1.
    for (int i : {6, 12, 17, 18})
        EXPECT_TRUE(valores[i - 1].isEmpty()) << i;
    // Indexes 14 and 15 are values 15 and 16, the occupation pair. It stays as explicit zeros and
    // is not emptied like its neighbours.
    EXPECT_EQ(valores[14], QStringLiteral("0"));
    EXPECT_EQ(valores[15], QStringLiteral("0"));
}

TEST(AtendimentoRegras, TabsByKindRightsAndSetting)
{
    // With all rights granted, a tab that is missing was hidden by the kind, the setting or the
    // attendance being new, never by a right.
    DireitosAbas todos;
    todos.prontuario = todos.exFisico = todos.riscos = todos.procedimentos = todos.doencas = todos.anotacoes =
        todos.aso = todos.receituario = todos.guias = true;
    // Turns the flags into the indexes of the visible tabs, so that {false, true, true} becomes
    // {1, 2}. The indexes come out ascending, so the expected lists must follow the order of the
    // tab constants.
    const auto visiveis = [](const QList<bool>& v) {
        QList<int> out;
        for (int i = 0; i < v.size(); ++i)
            if (v[i])
                out << i;
        return out;
    };
    const QList<int> ocupacional{abProntuario, abExFisico,    abRiscos, abProcedimentos, abGuiaEnc, abDoencasDiag,
                                 abAnotacoes,  abASO,         abReceituario, abComplementos, abESocial};
    EXPECT_EQ(visiveis(fAbasVisiveis(2, todos, QStringLiteral("0"), false)), ocupacional);
    EXPECT_EQ(visiveis(fAbasVisiveis(8, todos, QStringLiteral("0"), false)),
              QList<int>({abProcedimentos, abGuiaEnc, abComplementos, abESocial}));
    EXPECT_EQ(visiveis(fAbasVisiveis(8, todos, QStringLiteral("1"), true)),
              QList<int>({abProcedimentos, abGuiaEnc, abComplementos, abProntAnexo}))
        << "the setting shows the scanned record; a new attendance has no eSocial tab";
    EXPECT_EQ(visiveis(fAbasVisiveis(9, todos, QStringLiteral("0"), false)),
              QList<int>({abProcedimentos, abComplementos, abESocial}))
        << "kind 9 hides even the referral slips";
    // Without any right two tabs remain, which shows that the complements and eSocial tabs do not
    // depend on these rights.
    DireitosAbas nenhum;
    EXPECT_EQ(visiveis(fAbasVisiveis(3, nenhum, QStringLiteral("0"), false)),
              QList<int>({abComplementos, abESocial}));
}

TEST(AtendimentoRegras, ClosingAComplementaryAttendance)
{
    const QDate hoje(2026, 12, 15);
    struct Caso {
        // A result of 0 is a procedure still without one, and a single 0 is enough to refuse, as
        // in {2, 0}. An empty list is refused as well, so closing needs at least one procedure.
        QList<int> resultados;
        // Today itself is accepted, as are earlier days; tomorrow is the first day refused.
        QDate data;
        QString recusa;
    } casos[] = {
        {{}, hoje, QStringLiteral("É obrigatório informar o(s) procedimento(s) realizado(s).")},
        {{2, 0}, hoje, QStringLiteral("Existe(m) procedimento(s) sem resultado.")},
        {{2, 3}, hoje.addDays(1), QStringLiteral("A data do fechamento não pode ser maior que a data atual.")},
        {{2, 3, 1}, hoje, QString()},
        {{3}, hoje.addDays(-4), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fRecusaFechamento(c.resultados, c.data, hoje), c.recusa) << c.resultados.size();
}

TEST(AtendimentoRegras, AsoButtonsAndReopening)
{
    // Release: kind 7 always with the right; else the newest, and kind 6 or no dismissal date.
    EXPECT_TRUE(fLiberarHabilitado(true, 7, false, true));
    // The arguments are the right, the kind, whether it is the newest and whether there is a
    // dismissal date. Kind 3 loses the button once that date exists, while kind 6 keeps it.
    EXPECT_TRUE(fLiberarHabilitado(true, 3, true, false));
    EXPECT_FALSE(fLiberarHabilitado(true, 3, true, true));
    EXPECT_TRUE(fLiberarHabilitado(true, 6, true, true));
    EXPECT_FALSE(fLiberarHabilitado(true, 3, false, false)) << "not the newest";
    EXPECT_FALSE(fLiberarHabilitado(false, 7, true, false)) << "no right";
    // The last argument is the status the attendance had when shown: 1 is concluded. With
    // everything else equal, kind 4 is refused, and so is kind 2 when the status is 0.
    for (int tipo : {2, 3, 5})
        EXPECT_TRUE(fDesligarHabilitado(true, tipo, true, 1)) << tipo;
    EXPECT_FALSE(fDesligarHabilitado(true, 4, true, 1));
    EXPECT_FALSE(fDesligarHabilitado(true, 2, true, 0)) << "open when shown";
    // Reopening only on the newest concluded complementary attendance.
    EXPECT_TRUE(fBotaoReabrir(true, 8, 1, true).habilitado);
    // Hidden and disabled are separate outcomes: an older attendance keeps the button in view but
    // greyed out, while an open one, a missing right or another kind removes it.
    const BotaoReabrir antigo = fBotaoReabrir(true, 8, 1, false);
    EXPECT_TRUE(antigo.visivel);
    EXPECT_FALSE(antigo.habilitado);
    EXPECT_FALSE(fBotaoReabrir(true, 8, 0, true).visivel);
    EXPECT_FALSE(fBotaoReabrir(false, 8, 1, true).visivel);
    EXPECT_FALSE(fBotaoReabrir(true, 3, 1, true).visivel);
}

TEST(AtendimentoRegras, ReleaseDialogModeByTheButtonsCaption)
{
    // The mode is derived from the text on the button, so a caption changed on the screen must be
    // changed in the rule as well. Modes 0 and 1 set and remove the certificate's release, 2 and 3
    // the dismissal.
    EXPECT_EQ(fModoLiberacao(QStringLiteral("Liberar Atestado")), 0);
    EXPECT_EQ(fModoLiberacao(QStringLiteral("Excluir Data Atestado")), 1);
    EXPECT_EQ(fModoLiberacao(QStringLiteral("Desligar Funcionário")), 2);
    EXPECT_EQ(fModoLiberacao(QStringLiteral("Excluir Data Desligamento")), 3);
}

TEST(AtendimentoRegras, EventButtonsNeedESocialAConcludedAttendanceAndAnOpenList)
{
    // gera is the provider's setting and cliente the client's, and both must be "0" for eSocial to
    // be on; an empty setting counts as off. linhas affects only editing, since an event can be
    // included in an empty list.
    struct Caso {
        const char* caso;
        const char* gera;
        const char* cliente;
        int status;
        bool aberto, linhas;
        bool incluir, editar;
    };
    const Caso casos[] = {
        {"all set, rows", "0", "0", 1, true, true, true, true},
        {"all set, no rows", "0", "0", 1, true, false, true, false},
        {"provider without eSocial", "1", "0", 1, true, true, false, false},
        {"provider setting empty", "", "0", 1, true, true, false, false},
        {"client without eSocial", "0", "1", 1, true, true, false, false},
        {"attendance open", "0", "0", 0, true, true, false, false},
        {"list not open", "0", "0", 1, false, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const BotoesEvento b = fBotoesEvento(QString::fromLatin1(c.gera), QString::fromLatin1(c.cliente), c.status,
                                             c.aberto, c.linhas);
        EXPECT_EQ(b.incluir, c.incluir);
        EXPECT_EQ(b.editar, c.editar);
    }
}

TEST(AtendimentoRegras, AsoTabOfTheClientsOwnInstallation)
{
    // The rules apply to installation 2 alone; for 1 and 3 all the flags stay false, even with a
    // concluded attendance. Status "1" prints regardless of nroAcessoCli, while status "0" prints
    // only when that setting is "0".
    struct Caso {
        int instalacao;
        const char* status;
        const char* nroAcessoCli;
        const char* medico;
        bool aplica, imprimir, semLiberacao;
    };
    const Caso casos[] = {
        {2, "1", "1", "0", true, true, false},   // concluded: printable whatever the setting
        {2, "0", "0", "0", true, true, false},   // open, the setting allows it
        {2, "0", "1", "0", true, false, false},  // open, the setting forbids it
        {2, "2", "0", "0", true, false, false},  // any other status
        {2, "", "0", "0", true, false, false},   // no status
        {2, "1", "0", "1", true, true, true},    // a logged doctor loses the release
        {2, "1", "0", "", true, true, true},     // no Medico value is not "0"
        {1, "0", "1", "1", false, false, false}, // the provider's installation: untouched
        {3, "1", "0", "1", false, false, false},
    };
    for (const Caso& c : casos) {
        const RegrasASOInstalacao r = fRegrasASOInstalacao(c.instalacao, QString::fromUtf8(c.status),
                                                           QString::fromUtf8(c.nroAcessoCli), QString::fromUtf8(c.medico));
        SCOPED_TRACE(testing::Message() << c.instalacao << " status " << c.status << " setting " << c.nroAcessoCli
                                        << " doctor " << c.medico);
        EXPECT_EQ(r.aplica, c.aplica);
        EXPECT_EQ(r.imprimir, c.imprimir);
        // Checked outside the table because the expected value is false in all the rows, including
        // those where printing is allowed.
        EXPECT_FALSE(r.imprimirSemResultado);
        EXPECT_EQ(r.semLiberacao, c.semLiberacao);
    }
}

TEST(AtendimentoRegras, WheelStepsTheScrolledPageWithinItsRange)
{
    // Going down adds a step up to range - step and otherwise lands on range - step. With step 8
    // and range 100 the limit is 92: 92 gives 100, but 93 gives 92, not 100. Going up subtracts a
    // step and stops at 0, so 7 gives 0 and not -1.
    struct Caso {
        int posicao, passo, faixa;
        bool descer;
        int esperada;
    };
    const Caso casos[] = {
        {0, 8, 100, true, 8},   // one step down
        {92, 8, 100, true, 100}, // exactly range - step: one more step
        {93, 8, 100, true, 92}, // past it: back to range - step
        {100, 8, 100, true, 92},
        {50, 8, 100, false, 42}, // one step up
        {8, 8, 100, false, 0},
        {7, 8, 100, false, 0},   // below one step: the top
        {0, 8, 100, false, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(fPosicaoRoda(c.posicao, c.passo, c.faixa, c.descer), c.esperada)
            << c.posicao << (c.descer ? " down" : " up");
}

TEST(AtendimentoRegras, HeaderTexts)
{
    // The number is padded with zeros to ten digits, so the four digits of 5001 get six zeros in
    // front.
    EXPECT_EQ(fNumeroAtendimento(5001), QStringLiteral("nº 0000005001"));
    EXPECT_EQ(fTipoSanguineoTexto(5), QStringLiteral("O"));
    // Code 0 has no blood type and must give a readable text, not an empty one.
    EXPECT_EQ(fTipoSanguineoTexto(0), QStringLiteral("N/A"));
    EXPECT_EQ(fTipoSanguineoTexto(8), QStringLiteral("AB-"));
    EXPECT_EQ(fSexoTexto(1), QStringLiteral("Feminino"));
    EXPECT_EQ(fSexoTexto(0), QStringLiteral("Masculino"));
    // The second argument is the attendance's relation: 0 adds nothing to the kind's name, 1 adds
    // the walk-in suffix and 2 the partner one.
    EXPECT_EQ(fTextoModulo(2, 0), QStringLiteral("Admissional"));
    EXPECT_EQ(fTextoModulo(8, 1), QStringLiteral("Complementares (Avulso)"));
    EXPECT_EQ(fTextoModulo(7, 2), QStringLiteral("Monitoração Pontual (Parceiro)"));
    // The header reads the site only when asked, the employee by the tag.
    const ConsultaCabecalho semNada = fConsultaCabecalho(12, false, false, 0);
    // The flag and the SQL must agree: a caller that looked for site columns in a query built
    // without them would not find them.
    EXPECT_FALSE(semNada.colunasLocal);
    EXPECT_FALSE(semNada.sql.contains(QStringLiteral("Cli_Lotacoes")));
    // The filter has to close the statement, so joins added for the site or the employee must go
    // in before it.
    EXPECT_TRUE(semNada.sql.endsWith(QStringLiteral("WHERE A.ID_Atendimento = 12")));
    const ConsultaCabecalho tudo = fConsultaCabecalho(12, true, true, 2);
    EXPECT_TRUE(tudo.colunasLocal);
    // Only fragments are checked, so the joins may be rearranged freely, but renaming an alias
    // such as Nome_Estab fails here.
    for (const char* parte : {"CLS.Descricao AS Nome_Estab", "CL.Descricao AS Dsc_Amb", "PF.Dta_Nascimento",
                              "FA.Dta_Admissao", "FAd.Tipo_Sanguineo"})
        EXPECT_TRUE(tudo.sql.contains(QString::fromLatin1(parte))) << parte;
}

// The eSocial tab's notice: only an active, sent event other than an
// exclusion, under an attendance reopened or released again after it.
TEST(AtendimentoRegras, TheNoticeOfASentEventTheAttendanceNoLongerMatches)
{
    const QDateTime feito(QDate(2026, 3, 2), QTime(10, 0));
    // The arguments are situation, status and operation. In the table, situation 1 is active and 2
    // cancelled, statuses 4 and 6 are sent and processed, 0 and 1 have not gone out, and operation
    // 4 is an exclusion.
    const auto evento = [&](int situacao, int status, int operacao) {
        return EventoAtendimento{true, situacao, status, operacao, feito};
    };
    // One minute on either side of the event's time. For a concluded attendance this order
    // decides: released after the event gives the notice, released before it gives none.
    const QDateTime antes = feito.addSecs(-60), depois = feito.addSecs(60);
    const struct {
        const char* caso;
        // With 0 the attendance is open again, so an active sent event gives the notice even
        // though the earlier release came before it.
        int statusAtendimento;
        QDateTime fim;
        EventoAtendimento ev;
        const char* inicio; // of the notice; null: none
    } casos[] = {
        {"sent, attendance reopened", 0, antes, evento(1, 4, 1), "O evento S-2220 deste atendimento já foi enviado"},
        {"processed, released again after it", 1, depois, evento(1, 6, 1), "O atendimento foi liberado novamente"},
        {"sent, released before it", 1, antes, evento(1, 4, 1), nullptr},
        {"unsent, attendance reopened", 0, antes, evento(1, 1, 1), nullptr},
        {"held back, attendance reopened", 0, antes, evento(1, 0, 1), nullptr},
        {"cancelled", 0, antes, evento(2, 6, 1), nullptr},
        {"an exclusion", 0, antes, evento(1, 6, 4), nullptr},
        {"no event", 0, antes, EventoAtendimento{}, nullptr},
    };
    for (const auto& c : casos) {
        // The event number is passed as 2220 and appears in the notice as S-2220.
        const QString aviso = fAvisoEventoEnviado(2220, c.statusAtendimento, c.fim, c.ev);
        if (!c.inicio) {
            EXPECT_TRUE(aviso.isEmpty()) << c.caso;
            // Cases without a notice stop here, as they have no opening text to compare and the
            // closing advice would not be found.
            continue;
        }
        EXPECT_TRUE(aviso.startsWith(QString::fromUtf8(c.inicio))) << c.caso << ": " << aviso.toStdString();
        // Both notices end with the same advice. Letter case is ignored, so it may open a sentence
        // in one and continue a sentence in the other.
        EXPECT_TRUE(aviso.endsWith(QStringLiteral("inclua a retificação do evento ou a sua exclusão (S-3000)."),
                                   Qt::CaseInsensitive))
            << c.caso;
    }
}

} // namespace
