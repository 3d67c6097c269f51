// The certificate's (ASO) release command against a real server: its text
// read strictly; per operation and kind what it leaves (the attendance
// concluded or reopened, the employee's admission dismissed on the
// dismissal exam's or the dismissal's date and reactivated when that date
// is removed); plain applies of walk-in and "Inapto" attendances; every
// refusal with nothing written; two workstations releasing one attendance;
// and the attendance's S-2220 and S-2221 rows, accepted only for a
// concluded attendance of their employee and linked in the same apply.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"

#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "server/atendimentos/ComandosAtendimento.h"
#include "server/core/DbErrors.h"
#include "server/usuarios/Senhas.h"

#include <QScopeGuard>

#include <functional>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::server;

namespace {

constexpr int kCliente = 959001;
constexpr int kFuncionario = 959002;
constexpr int kOutroFuncionario = 959003;
constexpr int kAdmissao = 959010;
constexpr int kOcupacao = 959011;
constexpr int kAmbiente = 959012;
constexpr int kCargo = 959013;
constexpr int kAtendimento = 959101;
constexpr int kEvento = 959501; // event row ids
const QDate kAdmitido(2024, 1, 10);
const QDate kDemitido(2025, 6, 30);

int usuario()
{
    return vemo::testing::TestServer::testUserId();
}

// --- The command's text, without a server -------------------------------------------------------------------

TEST(ComandoLiberacao, TheReleaseCommandIsReadStrictly)
{
    // A release of an admission exam: the 16 values.
    ComandoLiberacao admissao;
    admissao.iTipoExame = 2;
    admissao.iOperacao = 0;
    admissao.iEmpresa = 1;
    admissao.iCliente = 20;
    admissao.iLocal = 0;
    admissao.iAtendimento = 70;
    admissao.iUsuario = 7;
    admissao.sResultadoEvento = QStringLiteral("2");
    admissao.iFuncionario = 30;
    admissao.iAdmissao = 40;
    admissao.iOcupacao = 41;
    admissao.iLotaNova = 0;
    admissao.dInicio = QDate(2026, 3, 2);
    admissao.iMapRisco = 50;
    admissao.iLotacao = 51;
    admissao.iCargo = 52;
    admissao.iMedCoord = 53;
    admissao.iAtendimentoTipo = 0;
    EXPECT_EQ(fLeComandoLiberacao(QStringLiteral("201;20;0;70;7;2;30;40;41;0;02/03/2026;50;51;52;53;0;")), admissao);

    // A dismissal exam's release and a dismissal end with the date; the
    // withdrawals stop at Lota_Nova. Empty ids read as -1.
    const struct {
        const char* texto;
        int tipo, operacao, empresa, admissaoId;
        QDate demissao;
        const char* resultado;
    } lidos[] = {
        {"60;20;0;70;7;0;30;40;41;1;30/06/2025;", 6, 0, -1, 40, QDate(2025, 6, 30), "0"},
        {"321;20;;70;7;S2220AS2240;30;40;41;1;01/07/2025;", 3, 2, 1, 40, QDate(2025, 7, 1), "S2220AS2240"},
        {"611;20;0;70;7;1;30;;;;", 6, 1, 1, -1, QDate(), "1"},
        {"331;20;0;70;7;0AS2240MS2240;30;40;41;1;", 3, 3, 1, 40, QDate(), "0AS2240MS2240"},
    };
    for (const auto& l : lidos) {
        SCOPED_TRACE(l.texto);
        const std::optional<ComandoLiberacao> c = fLeComandoLiberacao(QString::fromLatin1(l.texto));
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->iTipoExame, l.tipo);
        EXPECT_EQ(c->iOperacao, l.operacao);
        EXPECT_EQ(c->iEmpresa, l.empresa);
        EXPECT_EQ(c->iAdmissao, l.admissaoId);
        EXPECT_EQ(c->dDemissao, l.demissao);
        EXPECT_EQ(c->sResultadoEvento, QString::fromLatin1(l.resultado));
    }
    // A release of another kind may come without start date.
    EXPECT_FALSE(fLeComandoLiberacao(QStringLiteral("301;20;0;70;7;0;30;40;41;1;;;;;;0;"))->dInicio.isValid());
    // Other owner data is not this command.
    for (const char* outro : {"", "I1;2;", "E70;", "D20;40;30/06/2025;"})
        EXPECT_EQ(fLeComandoLiberacao(QString::fromLatin1(outro)), std::nullopt) << outro;

    const struct {
        const char* caso;
        const char* texto;
    } recusados[] = {
        {"kind 1", "101;20;0;70;7;0;30;40;41;1;;;;;;0;"},
        {"kind 9", "901;20;0;70;7;0;30;40;41;1;;;;;;0;"},
        {"operation 4", "241;20;0;70;7;0;30;40;41;1;"},
        {"one digit", "2"},
        {"a release with 10 values", "201;20;0;70;7;0;30;40;41;1;"},
        {"a withdrawal with 11 values", "211;20;0;70;7;0;30;40;41;1;02/03/2026;"},
        {"a dismissal without date", "321;20;0;70;7;0;30;40;41;1;;"},
        {"an ISO date", "321;20;0;70;7;0;30;40;41;1;2025-07-01;"},
        {"a date of the workstation's other locale", "321;20;0;70;7;0;30;40;41;1;07/31/2025;"},
        {"a day that does not exist", "321;20;0;70;7;0;30;40;41;1;31/02/2025;"},
        {"a short date", "321;20;0;70;7;0;30;40;41;1;1/7/2025;"},
        {"no client", "311;;0;70;7;0;30;40;41;1;"},
        {"no employee", "311;20;0;70;7;0;;40;41;1;"},
        {"an unknown result code", "311;20;0;70;7;X;30;40;41;1;"},
        {"a code after \"0\" that is not a list", "311;20;0;70;7;0S2220;30;40;41;1;"},
        {"SQL in a value", "311;20;0 OR 1=1;70;7;0;30;40;41;1;"},
        {"the last ';' missing", "311;20;0;70;7;0;30;40;41;1"},
        {"a walk-in kind 3", "201;20;0;70;7;0;30;40;41;1;;;;;;3;"},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        try {
            fLeComandoLiberacao(QString::fromLatin1(r.texto));
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Comando de liberação do atestado recusado: ")))
                << e.message().toStdString();
        }
    }

    // (operation, kind) -> fits status 0 / 1, dismisses, reactivates
    const struct {
        int operacao, tipo;
        bool aberto, concluido, desliga, reativa;
    } efeitos[] = {
        {0, 2, true, false, false, false}, {0, 6, true, false, true, false}, {1, 2, false, true, false, false},
        {1, 6, false, true, false, true},  {2, 3, false, true, true, false},  {3, 3, false, true, false, true},
    };
    for (const auto& e : efeitos) {
        SCOPED_TRACE(QStringLiteral("operation %1, kind %2").arg(e.operacao).arg(e.tipo).toStdString());
        ComandoLiberacao c;
        c.iOperacao = e.operacao;
        c.iTipoExame = e.tipo;
        EXPECT_EQ(fOperacaoCabeNoStatus(e.operacao, 0), e.aberto);
        EXPECT_EQ(fOperacaoCabeNoStatus(e.operacao, 1), e.concluido);
        EXPECT_EQ(fDesligaAdmissao(c), e.desliga);
        EXPECT_EQ(fReativaAdmissao(c), e.reativa);
    }
}

// --- Against a server ----------------------------------------------------------------------------------------

// The command of the fixture's attendance, as the release dialog writes it.
struct Liberacao {
    int tipo = 6;
    int operacao = 0;
    int atendimento = kAtendimento;
    QString empresa = QStringLiteral("1");
    QString cliente = QString::number(kCliente);
    QString local = QStringLiteral("0");
    QString funcionario = QString::number(kFuncionario);
    QString admissao = QString::number(kAdmissao);
    QString ocupacao = QString::number(kOcupacao);
    QString lotaNova = QStringLiteral("1");
    QDate data; // the dismissal date, or a release's start date
    int quem = 0; // the user the command names; 0: the logged one

    QString texto() const
    {
        QStringList v = {empresa, cliente,  local,    QString::number(atendimento), QString::number(quem ? quem : usuario()), "0",
                         funcionario, admissao, ocupacao, lotaNova};
        const QString d = data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        if (operacao == 2 || (operacao == 0 && tipo == 6))
            v << d;
        else if (operacao == 0)
            v << d << QString() << QString::number(kAmbiente) << QString::number(kCargo) << QString() << "0";
        return QString::number(tipo) + QString::number(operacao) + v.join(u';') + u';';
    }
};

class LiberacaoASO : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Liberação', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Funcionário Liberado',"
                           " 1, 0), (%2, 'Outro Funcionário Liberado', 1, 0)")
                .arg(kFuncionario)
                .arg(kOutroFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2), (%1, %3)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kOutroFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb) VALUES"
                           " (%1, %2, 2, 'Almoxarifado', 'ALM')")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (%1, %2,"
                           " 'Almoxarife', 'ALX')")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Status,"
                           " Matricula) VALUES (%1, %2, %3, DATE '%4', 0, 'M-LIB')")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAdmitido.toString(Qt::ISODate)));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio,"
                           " Status) VALUES (%1, %2, 0, %3, %4, DATE '%5', 0)")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAdmitido.toString(Qt::ISODate)));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %2 WHERE ID_Cliente = %3"
                           " AND ID_Funcionario = %4")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kCliente)
                .arg(kFuncionario));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        const QString cliente = QString::number(kCliente);
        sql(QStringLiteral("DELETE FROM eSocial_EventosAd WHERE ID_EveSocial IN (SELECT ID_EveSocial FROM eSocial_Eventos"
                           " WHERE ID_Cliente = %1)")
                .arg(cliente));
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = ") + cliente);
        limpaCaso();
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = NULL, ID_Ocupacao = NULL WHERE ID_Cliente = ")
            + cliente);
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = NULL WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Ocupacao = %1").arg(kOcupacao));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kOutroFuncionario));
    }

    // The employee's attendance of the kind as the opening left it, at the
    // head office, with his admission and occupation, its examining doctor
    // chosen and the default opinion ("Apto para a função").
    static void atendimento(int tipo, int status = 0, int atendimentoTipo = 0, int id = kAtendimento)
    {
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Atendimento, ID_Local, ID_Lotacao, ID_Cargo, ID_Admissao, ID_Ocupacao, Lota_Nova, Status,"
                           " Resultado, eSocial, ID_Usu_Cad, ID_Medico, ID_Parecer) VALUES (%1, 1, %2, %3, %4, %5, 0, %6,"
                           " %7, %8, %9, 1, %10, 0, 0, 1, 1, 1)")
                .arg(id)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(tipo)
                .arg(atendimentoTipo)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(status));
    }

    // The attendance's row in a list of the employee's attendances (opened
    // on the connection given, the suite's by default), changed.
    void edita(ClientDataSet& ds, const QVariantMap& mudancas, RemoteProviderConnection* conexao = nullptr,
               int id = kAtendimento)
    {
        if (!ds.Active())
            abreProvedor(ds, conexao ? conexao : dm.DMAtendimentos, QStringLiteral("DspAtendimentos"),
                         {kCliente, kFuncionario});
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Atendimento"), id));
        ds.Edit();
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
    }

    // The changes applied with the command; the server's refusal (empty: kept).
    QString grava(const QVariantMap& mudancas, const QString& comando, int id = kAtendimento)
    {
        ClientDataSet ds;
        edita(ds, mudancas, nullptr, id);
        return aplicaComComando({&ds}, comando);
    }

    // What the release dialog writes into the row for each operation.
    static QVariantMap liberada(const QDate& demissao = QDate())
    {
        QVariantMap m = {{"Status", 1},
                         {"Resultado", 0},
                         {"Dta_Atestado", QDate::currentDate()},
                         {"Dta_FinAtend", QDateTime::currentDateTime()}};
        if (demissao.isValid())
            m.insert(QStringLiteral("Dta_Demissao"), demissao);
        return m;
    }
    // What a case of a table leaves: its attendances, slips, the settings
    // and the logged user's tie to the client.
    static void limpaCaso()
    {
        const QString cliente = QString::number(kCliente);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Guia_Enc WHERE ID_Cliente = ") + cliente);
        sql(QStringLiteral("DELETE FROM Usu_Empresas WHERE ID_Empresa = ") + cliente);
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = 0, ASO_ExAlt = 0 WHERE ID_Empresa = 1"));
    }
    static QVariantMap reaberta()
    {
        return {{"Status", 0}, {"Resultado", 0}, {"Dta_Atestado", QVariant()}, {"Dta_Inicio", QVariant()},
                {"Dta_Demissao", QVariant()}};
    }

    static QString atendimentoGravado()
    {
        return valorSql(QStringLiteral("SELECT Status || ' ' || COALESCE(to_char(Dta_Atestado, 'DD/MM/YYYY'), '-') || ' '"
                                       " || COALESCE(to_char(Dta_Demissao, 'DD/MM/YYYY'), '-') FROM Atendimentos"
                                       " WHERE ID_Atendimento = %1")
                            .arg(kAtendimento))
            .toString();
    }
    // The admission's status and dismissal date, its occupation's status and
    // final date, and the occupation the employee's link row shows.
    static QString admissaoGravada()
    {
        return valorSql(QStringLiteral("SELECT FA.Status || ' ' || COALESCE(to_char(FA.Dta_Demissao, 'DD/MM/YYYY'), '-')"
                                       " || ' ' || FL.Status || ' ' || COALESCE(to_char(FL.Dta_Final, 'DD/MM/YYYY'), '-')"
                                       " || ' ' || COALESCE(CF.ID_Ocupacao::text, '-')"
                                       " FROM Func_Admissoes FA JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
                                       " JOIN Cli_Funcionarios CF ON CF.ID_Cliente = FA.ID_Cliente"
                                       " AND CF.ID_Funcionario = FA.ID_Funcionario WHERE FA.ID_Admissao = %1")
                            .arg(kAdmissao))
            .toString();
    }
    static QString hoje() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
    static QString emAtividade() { return QStringLiteral("0 - 0 - %1").arg(kOcupacao); }
    static QString demitida(const QDate& d)
    {
        const QString t = d.toString(QStringLiteral("dd/MM/yyyy"));
        return QStringLiteral("1 %1 1 %1 -").arg(t);
    }
};

// A dismissal exam released dismisses the admission on its date as the
// admission record's dismissal does (occupation finalised, link row without
// it); removing the certificate date reopens the attendance and reactivates
// the admission as the admission record's reactivation does (the
// occupation the dismissal ended is open again).
TEST_F(LiberacaoASO, ADismissalExamReleasedDismissesTheEmployeeAndItsWithdrawalUndoesIt)
{
    atendimento(6);
    Liberacao c;
    c.data = kDemitido;
    ASSERT_EQ(grava(liberada(kDemitido), c.texto()), QString());
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("1 %1 30/06/2025").arg(hoje()));
    EXPECT_EQ(admissaoGravada(), demitida(kDemitido));

    c.operacao = 1;
    c.data = QDate();
    ASSERT_EQ(grava(reaberta(), c.texto()), QString());
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));
    EXPECT_EQ(admissaoGravada(), emAtividade());
}

// The dismissal of a concluded attendance, and the removal of its date.
// A dismissal the admission got elsewhere, on another date, is not undone
// by the attendance.
TEST_F(LiberacaoASO, TheDismissalAndItsRemovalFollowTheAttendancesDate)
{
    atendimento(3, 1);
    Liberacao c;
    c.tipo = 3;
    c.operacao = 2;
    c.data = kDemitido;
    ASSERT_EQ(grava({{"Dta_Demissao", kDemitido}}, c.texto()), QString());
    EXPECT_EQ(admissaoGravada(), demitida(kDemitido));

    c.operacao = 3;
    c.data = QDate();
    ASSERT_EQ(grava({{"Dta_Demissao", QVariant()}}, c.texto()), QString());
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("1 - -"));
    EXPECT_EQ(admissaoGravada(), emAtividade());

    // Dismissed again on the attendance's date, then by the admission record
    // on another one: the removal leaves the admission alone.
    c.operacao = 2;
    c.data = kDemitido;
    ASSERT_EQ(grava({{"Dta_Demissao", kDemitido}}, c.texto()), QString());
    sql(QStringLiteral("UPDATE Func_Admissoes SET Dta_Demissao = DATE '2025-07-15' WHERE ID_Admissao = %1").arg(kAdmissao));
    c.operacao = 3;
    c.data = QDate();
    ASSERT_EQ(grava({{"Dta_Demissao", QVariant()}}, c.texto()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || Dta_Demissao FROM Func_Admissoes WHERE ID_Admissao = %1")
                           .arg(kAdmissao))
                  .toString(),
              QStringLiteral("1 2025-07-15"));
}

// A release of another kind concludes and dismisses nobody; an "Inapto"
// release and every change of a walk-in or partner attendance go without
// command and touch no admission.
TEST_F(LiberacaoASO, OtherReleasesConcludeWithoutDismissing)
{
    const struct {
        const char* caso;
        int tipo;
        int atendimentoTipo;
        int resultado;
        bool comando;
    } casos[] = {
        {"an admission exam released", 2, 0, 0, true},
        {"a periodic exam released", 3, 0, 0, true},
        {"a dismissal exam found Inapto", 6, 0, 1, false},
        {"a walk-in dismissal exam", 6, 1, 0, false},
        {"a partner's dismissal exam", 6, 2, 0, false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        atendimento(k.tipo, 0, k.atendimentoTipo);
        Liberacao c;
        c.tipo = k.tipo;
        c.data = k.tipo == 2 ? kAdmitido : (k.tipo == 6 ? kDemitido : QDate());
        QVariantMap linha = liberada(k.tipo == 6 ? kDemitido : QDate());
        linha.insert(QStringLiteral("Resultado"), k.resultado);
        linha.insert(QStringLiteral("ID_Parecer"), k.resultado == 0 ? 1 : 2);
        if (k.tipo == 2)
            linha.insert(QStringLiteral("Dta_Inicio"), kAdmitido);
        ASSERT_EQ(grava(linha, k.comando ? c.texto() : QString()), QString());
        EXPECT_TRUE(atendimentoGravado().startsWith(QStringLiteral("1 ") + hoje()));
        EXPECT_EQ(admissaoGravada(), emAtividade());
        // Reopened the same way.
        c.operacao = 1;
        ASSERT_EQ(grava(reaberta(), k.comando ? c.texto() : QString()), QString());
        EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));
        EXPECT_EQ(admissaoGravada(), emAtividade());
    }
}

// Each refusal of the command says why and leaves the attendance open and
// the admission active.
TEST_F(LiberacaoASO, ARefusedCommandLeavesNothing)
{
    // A company the user reaches, so that the command's own match refuses it.
    vemo::testing::TestServer::shared().enableCompany(2);
    atendimento(6);
    atendimento(6, 0, 1, kAtendimento + 1); // a walk-in one
    const auto com = [](auto muda) {
        Liberacao c;
        c.data = kDemitido;
        muda(c);
        return c.texto();
    };
    const QString recusa = QStringLiteral("Comando de liberação do atestado recusado: ");
    const struct {
        const char* caso;
        QString comando;
        QVariantMap linha;
        QString motivo;
        int id = kAtendimento;
    } recusas[] = {
        {"malformed", com([](Liberacao&) {}).replace(QStringLiteral("30/06/2025"), QStringLiteral("2025-06-30")),
         liberada(kDemitido), recusa + QStringLiteral("formato inválido")},
        {"another attendance", com([](Liberacao& c) { c.atendimento = kAtendimento + 5; }), liberada(kDemitido),
         recusa + QStringLiteral("o comando é do atendimento")},
        {"another client", com([](Liberacao& c) { c.cliente = QStringLiteral("959999"); }), liberada(kDemitido),
         recusa + QStringLiteral("o cliente do comando")},
        {"another employee", com([](Liberacao& c) { c.funcionario = QString::number(kOutroFuncionario); }),
         liberada(kDemitido), recusa + QStringLiteral("o funcionário do comando")},
        {"another admission", com([](Liberacao& c) { c.admissao = QStringLiteral("959999"); }), liberada(kDemitido),
         recusa + QStringLiteral("a admissão do comando")},
        {"another occupation", com([](Liberacao& c) { c.ocupacao = QString(); }), liberada(kDemitido),
         recusa + QStringLiteral("a ocupação do comando")},
        {"another company", com([](Liberacao& c) { c.empresa = QStringLiteral("2"); }), liberada(kDemitido),
         recusa + QStringLiteral("a empresa do comando")},
        {"another site", com([](Liberacao& c) { c.local = QStringLiteral("959012"); }), liberada(kDemitido),
         recusa + QStringLiteral("o estabelecimento do comando")},
        {"another kind", com([](Liberacao& c) { c.tipo = 2; }), liberada(kDemitido),
         recusa + QStringLiteral("o tipo de exame do comando")},
        {"a withdrawal of an open attendance", com([](Liberacao& c) { c.operacao = 1; }),
         {{"Cod_Senha", QStringLiteral("X1")}},
         fMsgRegistroAlterado()},
        {"a release found Inapto", com([](Liberacao&) {}),
         [] {
             QVariantMap m = liberada(kDemitido);
             m.insert(QStringLiteral("Resultado"), 1);
             return m;
         }(),
         recusa + QStringLiteral("somente o atestado \"Apto\"")},
        {"the row left open", com([](Liberacao&) {}), {{"Dta_Demissao", kDemitido}},
         recusa + QStringLiteral("o atendimento liberado com o comando é gravado concluído")},
        {"the row with another dismissal date", com([](Liberacao&) {}), liberada(QDate(2025, 6, 29)),
         recusa + QStringLiteral("a data de demissão do comando (30/06/2025)")},
        {"the command changing the employee", com([](Liberacao&) {}),
         [] {
             QVariantMap m = liberada(kDemitido);
             m.insert(QStringLiteral("ID_Funcionario"), kOutroFuncionario);
             return m;
         }(),
         recusa + QStringLiteral("o campo ID_Funcionario não muda")},
        {"a dismissal before the admission", com([](Liberacao& c) { c.data = QDate(2023, 12, 31); }),
         liberada(QDate(2023, 12, 31)), recusa + QStringLiteral("a data de demissão não pode ser menor")},
        {"a dismissal after today", com([](Liberacao& c) { c.data = QDate::currentDate().addDays(3); }),
         liberada(QDate::currentDate().addDays(3)), recusa + QStringLiteral("a data de demissão (%1) não pode ser posterior à data de hoje")
                                                        .arg(QDate::currentDate().addDays(3).toString(
                                                            QStringLiteral("dd/MM/yyyy")))},
        {"a walk-in attendance with the command",
         com([](Liberacao& c) { c.atendimento = kAtendimento + 1; }), liberada(kDemitido),
         recusa + QStringLiteral("o atendimento avulso ou de parceiro"), kAtendimento + 1},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        const QString erro = grava(r.linha, r.comando, r.id);
        EXPECT_TRUE(erro.contains(r.motivo)) << erro.toStdString();
        EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));
        EXPECT_EQ(admissaoGravada(), emAtividade());
    }
    EXPECT_EQ(linhas(QStringLiteral("Atendimentos"), QStringLiteral("ID_Atendimento = %1 AND Status = 0")
                                                         .arg(kAtendimento + 1)),
              1);

    // The command goes only with its attendance's row: sent with another
    // attendance's change it is refused.
    ClientDataSet lista;
    edita(lista, {{"Cod_Senha", QStringLiteral("B7")}}, nullptr, kAtendimento + 1);
    const QString soOutra = aplicaComComando({&lista}, com([](Liberacao&) {}));
    EXPECT_TRUE(soOutra.contains(recusa)) << soOutra.toStdString();
    EXPECT_EQ(admissaoGravada(), emAtividade());

    // Without the release resource (access to resource 11) nothing runs.
    const int u = usuario();
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos(u);
        reconecta();
    });
    direitosModulo(u, 4, 320, {0, 0, 0, 0}, 11, {0, 0, 0, 0, 1});
    reconecta();
    EXPECT_TRUE(grava(liberada(kDemitido), com([](Liberacao&) {})).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));
    EXPECT_EQ(admissaoGravada(), emAtividade());
}

// A released attendance keeps its verdict, doctor and opinion, and its
// details and the medical record it made stay as released: a plain apply is
// refused with the way out (withdraw the release), and so is the dismissal
// command carrying another change. Its dismissal date and the eSocial link
// its event's apply wrote still go; withdrawn, every change goes again.
TEST_F(LiberacaoASO, AReleasedAttendanceChangesOnlyThroughItsRelease)
{
    constexpr int kAgente = 9591;
    constexpr int kMedicamento = 9591;
    constexpr int kProntuario = 959301;
    constexpr int kMedico = 959401; // another examining doctor
    sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (%1, 1, 'Poeira Liberada')"
                       " ON CONFLICT DO NOTHING")
            .arg(kAgente));
    sql(QStringLiteral("INSERT INTO Medicamentos (ID_Medicamento, Descricao) VALUES (%1, 'Dipirona Liberada')"
                       " ON CONFLICT DO NOTHING")
            .arg(kMedicamento));
    const auto remove = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Prontuarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente = %1").arg(kAgente));
        sql(QStringLiteral("DELETE FROM Medicamentos WHERE ID_Medicamento = %1").arg(kMedicamento));
    });
    // A periodic attendance released "Apto", with its details and the record it made.
    atendimento(3, 1);
    sql(QStringLiteral("UPDATE Atendimentos SET ID_Parecer = 1, ID_Medico = 1, Dta_Atestado = CURRENT_DATE,"
                       " ID_EvS2220 = %2 WHERE ID_Atendimento = %1")
            .arg(kAtendimento)
            .arg(kEvento));
    const QString cid = valorSql(QStringLiteral("SELECT MIN(Cod_CID10) FROM CID10")).toString();
    const QString a = QString::number(kAtendimento);
    sql(QStringLiteral("INSERT INTO Atend_Ad (ID_Atendimento, Parecer_Medico) VALUES (%1, 'Apto')").arg(a));
    sql(QStringLiteral("INSERT INTO Atend_ExFisico (ID_Atendimento, PAD, PAS) VALUES (%1, 120, 80)").arg(a));
    sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Cobrado) VALUES (%1, 3, 1)").arg(a));
    sql(QStringLiteral("INSERT INTO Atend_Medicamentos (ID_Atendimento, ID_Medicamento) VALUES (%1, %2)")
            .arg(a)
            .arg(kMedicamento));
    sql(QStringLiteral("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario, ID_Atendimento) VALUES"
                       " (%1, %2, %3, %4)")
            .arg(kProntuario)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(a));
    sql(QStringLiteral("INSERT INTO Pront_Evolucao (ID_Prontuario, ID_Atendimento, Obs) VALUES (%1, %2, 'Estável')")
            .arg(kProntuario)
            .arg(a));

    // (provider, its parameters, the change)
    using Mudanca = std::function<void(ClientDataSet&)>;
    const auto edita = [](const char* campo, QVariant valor) -> Mudanca {
        return [campo, valor](ClientDataSet& ds) {
            ds.Edit();
            ds.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
            ds.Post();
        };
    };
    const auto inclui = [](QVariantMap linha) -> Mudanca {
        return [linha](ClientDataSet& ds) {
            ds.Append();
            for (auto it = linha.begin(); it != linha.end(); ++it)
                ds.FieldByName(it.key())->SetValue(it.value());
            ds.Post();
        };
    };
    const Mudanca exclui = [](ClientDataSet& ds) { ds.Delete(); };
    const struct {
        const char* caso;
        const char* provedor;
        QVariantList parametros;
        Mudanca mudanca;
    } detalhes[] = {
        {"the medical opinion", "DspAtend_Ad", {kAtendimento}, edita("Parecer_Medico", QStringLiteral("Inapto"))},
        {"the physical examination", "DspAtend_ExFisico", {kAtendimento}, edita("PAD", 160)},
        {"an exam's result", "DspAtend_Exames", {kAtendimento}, edita("Resultado", 3)},
        {"an exam deleted", "DspAtend_Exames", {kAtendimento}, exclui},
        {"a risk added", "DspAtend_Riscos", {kAtendimento},
         inclui({{"ID_Atendimento", kAtendimento}, {"ID_Agente", kAgente}, {"ID_Risco", 1}, {"ASO", 0}})},
        {"a diagnosis added", "DspAtend_DoencasDiag", {kAtendimento},
         inclui({{"ID_Atendimento", kAtendimento}, {"Cod_CID10", cid}, {"Nexo", 1}})},
        {"a medicine deleted", "DspAtend_Medicamentos", {kAtendimento}, exclui},
        {"the record's job history", "DspProntuarios", {kCliente, kFuncionario},
         edita("Empresa1", QStringLiteral("Metalúrgica"))},
        {"the evolution note", "DspPront_Evolucao", {kProntuario, kAtendimento},
         edita("Obs", QStringLiteral("Piorou"))},
    };
    const auto aplica = [&](const auto& d) {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMAtendimentos, QString::fromLatin1(d.provedor), d.parametros);
        d.mudanca(ds);
        return aplicaComComando({&ds}, QString());
    };
    const QString liberado = QStringLiteral("Não é possível alterar o atendimento nº %1: ele já foi concluído e o seu"
                                            " atestado (ASO) está liberado. Para alterá-lo, exclua a data do atestado")
                                 .arg(kAtendimento);
    const auto gravado = [] {
        return valorSql(QStringLiteral("SELECT Resultado || ' ' || ID_Medico || ' ' || ID_Parecer FROM Atendimentos"
                                       " WHERE ID_Atendimento = %1")
                            .arg(kAtendimento))
            .toString();
    };

    Liberacao desligamento;
    desligamento.tipo = 3;
    desligamento.operacao = 2;
    desligamento.data = kDemitido;
    const struct {
        const char* caso;
        QVariantMap linha;
        QString comando;
    } linhas[] = {
        {"the verdict", {{"Resultado", 1}}, {}},
        {"the doctor", {{"ID_Medico", kMedico}}, {}},
        {"the opinion", {{"ID_Parecer", 2}}, {}},
        {"the certificate date", {{"Dta_Atestado", QDate::currentDate().addDays(-1)}}, {}},
        {"the verdict with the dismissal date", {{"Resultado", 1}, {"Dta_Demissao", kDemitido}}, {}},
        {"the verdict with the dismissal command", {{"Resultado", 1}, {"Dta_Demissao", kDemitido}},
         desligamento.texto()},
        {"the S-2220 link to another event", {{"ID_EvS2220", kEvento + 1}}, {}},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.caso);
        const QString erro = grava(l.linha, l.comando);
        EXPECT_TRUE(erro.contains(liberado)) << erro.toStdString();
        EXPECT_EQ(gravado(), QStringLiteral("0 1 1"));
        EXPECT_EQ(atendimentoGravado(), QStringLiteral("1 %1 -").arg(hoje()));
    }
    for (const auto& d : detalhes) {
        SCOPED_TRACE(d.caso);
        const QString erro = aplica(d);
        EXPECT_TRUE(erro.contains(liberado)) << erro.toStdString();
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Parecer_Medico || ' ' || (SELECT PAD FROM Atend_ExFisico WHERE"
                                      " ID_Atendimento = %1) || ' ' || (SELECT COUNT(*) FROM Atend_Exames WHERE"
                                      " ID_Atendimento = %1 AND Resultado = 0) || ' ' || (SELECT COUNT(*) FROM"
                                      " Atend_Riscos WHERE ID_Atendimento = %1) || ' ' || (SELECT COUNT(*) FROM"
                                      " Atend_Medicamentos WHERE ID_Atendimento = %1) FROM Atend_Ad WHERE"
                                      " ID_Atendimento = %1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("Apto 120 1 0 1"));

    // What the release dialog and the event's apply still do.
    ASSERT_EQ(grava({{"ID_EvS2220", kEvento}}, QString()), QString());
    ASSERT_EQ(grava({{"Dta_Demissao", kDemitido}}, QString()), QString()) << "a dismissal without command";
    ASSERT_EQ(grava({{"Dta_Demissao", QVariant()}}, QString()), QString());

    // Withdrawn, the attendance and its details change again.
    ASSERT_EQ(grava(reaberta(), QString()), QString());
    ASSERT_EQ(grava({{"Resultado", 1}, {"ID_Medico", kMedico}, {"ID_Parecer", 2}}, QString()), QString());
    EXPECT_EQ(gravado(), QStringLiteral("1 %1 2").arg(kMedico));
    for (const auto& d : detalhes) {
        SCOPED_TRACE(d.caso);
        EXPECT_EQ(aplica(d), QString());
    }
}

// Whatever client sends it, a release the attendance record or the release
// dialog would refuse is refused by the server with the form's own text,
// and nothing of it is written. Each case: a fresh open attendance (a
// periodic one unless the case says otherwise) released "Apto" today with
// its command, but for what the case changes.
TEST_F(LiberacaoASO, TheServerRefusesEveryReleaseTheFormWouldRefuse)
{
    const QString a = QString::number(kAtendimento);
    const auto exame = [a](int resultado) {
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado) VALUES (%1, 3, %2)")
                .arg(a)
                .arg(resultado));
    };
    const auto ajustes = [](int semResultado, int alterado) {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = %1, ASO_ExAlt = %2 WHERE ID_Empresa = 1")
                .arg(semResultado)
                .arg(alterado));
    };
    const auto atendimentoSet = [a](const char* sSet) {
        sql(QStringLiteral("UPDATE Atendimentos SET %1 WHERE ID_Atendimento = %2").arg(QLatin1String(sSet), a));
    };
    const auto comLinha = [](std::initializer_list<std::pair<const char*, QVariant>> mudancas) {
        QVariantMap m = liberada();
        for (const auto& [campo, valor] : mudancas)
            m.insert(QString::fromLatin1(campo), valor);
        return m;
    };
    // The logged user tied to the client company, as the users of its own
    // installation are; a doctor or not.
    const int u = usuario();
    const QVariant profissao = valorSql(QStringLiteral("SELECT Medico FROM Prof_Cfg WHERE ID_Profissional = %1").arg(u));
    const auto restauraProfissao = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional = %1").arg(u));
        if (profissao.isValid() && !profissao.isNull())
            sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, %2)").arg(u).arg(profissao.toInt()));
    });
    const auto usuarioDoCliente = [u](int medico) {
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(u)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, %2) ON CONFLICT (ID_Profissional)"
                           " DO UPDATE SET Medico = EXCLUDED.Medico")
                .arg(u)
                .arg(medico));
    };
    const struct {
        const char* caso;
        std::function<void()> prepara;
        QVariantMap linha;
        QString motivo;
        int tipo = 3;
        bool comando = true;
        int quem = 0;
    } casos[] = {
        {"no examining doctor", [&] { atendimentoSet("ID_Medico = NULL"); }, liberada(),
         QStringLiteral("É obrigatório o preenchimento do médico(a) examinador(a).")},
        {"an exam without result, the setting at \"Imprime Somente\"",
         [&] {
             ajustes(1, 2);
             exame(0);
         },
         liberada(),
         QStringLiteral("O Vemo® está configurado para não permitir a liberação de Atestados sem o resultado dos"
                        " procedimentos.")},
        {"an open referral slip of the employee",
         [&] {
             ajustes(1, 2);
             sql(QStringLiteral("INSERT INTO Guia_Enc (ID_GuiaEnc, ID_Cliente, ID_Funcionario, Status) VALUES (959601,"
                                " %1, %2, 0)")
                     .arg(kCliente)
                     .arg(kFuncionario));
         },
         liberada(), QStringLiteral("com a Guia de Encaminhamento em aberto, sem informar o atendimento que. Guia de"
                                    " Encaminhamento nº: 959601")},
        {"an altered exam",
         [&] {
             ajustes(2, 1);
             exame(3);
         },
         liberada(),
         QStringLiteral("O Vemo® está configurado para não permitir a liberação de Atestados com resultado de"
                        " procedimento alterado.")},
        {"no opinion", [&] { atendimentoSet("ID_Parecer = NULL"); }, liberada(),
         QStringLiteral("É obrigatório o preenchimento do parecer.")},
        {"no certificate date", [] {}, comLinha({{"Dta_Atestado", QVariant()}}),
         QStringLiteral("É obrigatório o preenchimento da data da liberação do atestado.")},
        {"the certificate dated tomorrow", [] {}, comLinha({{"Dta_Atestado", QDate::currentDate().addDays(1)}}),
         QStringLiteral("A data do atestado não pode ser maior que a data atual.")},
        {"an admission exam without admission date", [] {}, liberada(),
         QStringLiteral("É obrigatório o preenchimento da Data Admissão"), 2},
        {"a change of function without start date", [] {}, liberada(),
         QStringLiteral("É obrigatório o preenchimento da Data Início"), 5},
        {"\"Apto\" with the opinion \"Inapto para a função\"", [] {}, comLinha({{"ID_Parecer", 2}}),
         QStringLiteral("o parecer \"Inapto para a função\" não corresponde ao resultado \"Apto\"")},
        {"\"Inapto\" with the opinion \"Apto para a função\"", [] {}, comLinha({{"Resultado", 1}}),
         QStringLiteral("o parecer \"Apto para a função\" não corresponde ao resultado \"Inapto\""), 3, false},
        {"\"Apto\" of a contract client without the command", [] {}, liberada(),
         QStringLiteral("Liberação do atestado recusada: o atestado \"Apto\" do atendimento nº %1").arg(kAtendimento), 3,
         false},
        {"the command naming another user", [] {}, liberada(),
         QStringLiteral("o usuário 959777 não é o usuário conectado"), 3, true, 959777},
        {"a user of the client's installation who is not a doctor", [&] { usuarioDoCliente(1); }, liberada(),
         QStringLiteral("Na instalação da empresa cliente somente um(a) médico(a) libera o atestado")},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        limpaCaso();
        atendimento(k.tipo);
        k.prepara();
        Liberacao c;
        c.tipo = k.tipo;
        c.quem = k.quem;
        const QString erro = grava(k.linha, k.comando ? c.texto() : QString());
        EXPECT_TRUE(erro.contains(k.motivo)) << erro.toStdString();
        EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));
    }

    // Dated today, with the settings at "Libera e Imprime", by a doctor of the
    // client's installation: released, and who released it is kept.
    limpaCaso();
    atendimento(3);
    ajustes(2, 2);
    exame(0);
    usuarioDoCliente(0);
    Liberacao c;
    c.tipo = 3;
    ASSERT_EQ(grava(liberada(), c.texto()), QString());
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("1 %1 -").arg(hoje()));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_Lib FROM Atendimentos WHERE ID_Atendimento = %1").arg(a)).toInt(), u);
}

// A reopening keeps nothing of the release, with or without the command: a
// reopened row that still carries the certificate date, the start date, the
// dismissal exam's dismissal date or the result "Inapto" is refused and the
// attendance stays released; the reopening the dialog sends clears who
// released it too.
TEST_F(LiberacaoASO, AReopeningClearsWhatTheReleaseSet)
{
    const auto reabre = [](std::initializer_list<std::pair<const char*, QVariant>> mantidos) {
        QVariantMap m = reaberta();
        for (const auto& [campo, valor] : mantidos)
            m.insert(QString::fromLatin1(campo), valor);
        return m;
    };
    const struct {
        const char* caso;
        int tipo;
        int atendimentoTipo;
        QVariantMap linha;
    } casos[] = {
        {"the certificate date kept", 3, 0, reabre({{"Dta_Atestado", QDate::currentDate()}})},
        {"the admission date kept", 2, 0, reabre({{"Dta_Inicio", kAdmitido}})},
        {"the result \"Inapto\" kept", 3, 0, reabre({{"Resultado", 1}})},
        {"a walk-in dismissal exam's dismissal date kept", 6, 1, reabre({{"Dta_Demissao", kDemitido}})},
    };
    const auto liberadoPorSql = [](int tipo, int atendimentoTipo) {
        limpaCaso();
        atendimento(tipo, 1, atendimentoTipo);
        sql(QStringLiteral("UPDATE Atendimentos SET Dta_Atestado = CURRENT_DATE, Dta_Inicio = DATE '%1', Dta_Demissao = %2,"
                           " ID_Usu_Lib = %3 WHERE ID_Atendimento = %4")
                .arg(kAdmitido.toString(Qt::ISODate))
                .arg(tipo == 6 ? QStringLiteral("DATE '%1'").arg(kDemitido.toString(Qt::ISODate)) : QStringLiteral("NULL"))
                .arg(usuario())
                .arg(kAtendimento));
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        liberadoPorSql(k.tipo, k.atendimentoTipo);
        const QString erro = grava(k.linha, QString());
        EXPECT_TRUE(erro.contains(QStringLiteral("Reabertura do atendimento nº %1 recusada").arg(kAtendimento)))
            << erro.toStdString();
        EXPECT_TRUE(atendimentoGravado().startsWith(QStringLiteral("1 ") + hoje()));
    }

    liberadoPorSql(3, 0);
    ASSERT_EQ(grava(reaberta(), QString()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || COALESCE(ID_Usu_Lib::text, '-') FROM Atendimentos"
                                      " WHERE ID_Atendimento = %1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("0 -"));
}

// The command may name another user only when this session confirmed his
// release ("Liberação", his login and password typed on this workstation):
// he is then kept as the one who released it; the confirmation serves once.
TEST_F(LiberacaoASO, TheCommandsUserIsTheLoggedOneOrTheOneWhoseReleaseWasConfirmed)
{
    constexpr int kLiberador = 959801;
    const QString login = QStringLiteral("liberador959");
    const QString senha = QStringLiteral("L1bera#959");
    const auto removeLiberador = [] {
        for (const char* t : {"Usu_Senhas", "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QLatin1String(t)).arg(kLiberador));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kLiberador));
    };
    removeLiberador();
    const auto remove = qScopeGuard(removeLiberador);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Liberador ASO', 2, 0)")
            .arg(kLiberador));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Deve_AltSenha) VALUES (%1, '%2', 1)")
            .arg(kLiberador)
            .arg(login));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kLiberador));
    sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
            .arg(kLiberador)
            .arg(server::fHashSenha(senha)));

    atendimento(3);
    Liberacao c;
    c.tipo = 3;
    c.quem = kLiberador;
    const QString outro = grava(liberada(), c.texto());
    EXPECT_TRUE(outro.contains(QStringLiteral("o usuário %1 não é o usuário conectado").arg(kLiberador)))
        << outro.toStdString();
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("0 - -"));

    ASSERT_FALSE(TDMUsuariosClient(dm.SQLConn).fConfir_Usuario(login, senha).decode().rows.empty());
    ASSERT_EQ(grava(liberada(), c.texto()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || ID_Usu_Lib FROM Atendimentos WHERE ID_Atendimento = %1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("1 %1").arg(kLiberador));

    // Used up: reopened, the same command is refused again.
    ASSERT_EQ(grava(reaberta(), QString()), QString());
    EXPECT_TRUE(grava(liberada(), c.texto()).contains(QStringLiteral("não é o usuário conectado")));
}

// Two workstations read the open attendance and both release it: the first
// concludes it and dismisses the employee on its date; the second is told
// the record changed and writes nothing (its date is not the one kept). A
// plain change of the status from a stale copy is refused the same way.
TEST_F(LiberacaoASO, TwoWorkstationsReleasingOneAttendanceTheSecondIsRefused)
{
    atendimento(6);
    remote::RemoteConnection conexao;
    conecta(conexao);
    remote::RemoteProviderConnection provedores(&conexao, QStringLiteral("TDMAtendimentos"));
    ClientDataSet estacao1, estacao2;
    abreProvedor(estacao1, dm.DMAtendimentos, QStringLiteral("DspAtendimentos"), {kCliente, kFuncionario});
    abreProvedor(estacao2, &provedores, QStringLiteral("DspAtendimentos"), {kCliente, kFuncionario});

    const QDate outraData(2025, 6, 1);
    Liberacao primeira, segunda;
    primeira.data = kDemitido;
    segunda.data = outraData;
    edita(estacao1, liberada(kDemitido));
    edita(estacao2, liberada(outraData));
    ASSERT_EQ(aplicaComComando({&estacao1}, primeira.texto()), QString());
    EXPECT_TRUE(aplicaComComando({&estacao2}, segunda.texto()).contains(fMsgRegistroAlterado()));
    EXPECT_EQ(atendimentoGravado(), QStringLiteral("1 %1 30/06/2025").arg(hoje()));
    EXPECT_EQ(admissaoGravada(), demitida(kDemitido));

    // The second workstation's stale copy, now found Inapto without command.
    estacao2.CancelUpdates();
    edita(estacao2, {{"Status", 1}, {"Resultado", 1}});
    EXPECT_TRUE(aplicaComComando({&estacao2}, QString()).contains(fMsgRegistroAlterado()));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Resultado FROM Atendimentos WHERE ID_Atendimento = %1").arg(kAtendimento))
                  .toInt(),
              0);
}

// The attendance's S-2220 and S-2221 rows as the event editor inserts them:
// refused for an open attendance, another employee's, or while the code
// has an active row; accepted ones are linked in the same apply, and an
// apply that fails after the insert keeps neither.
TEST_F(LiberacaoASO, AnAttendancesEventRowsAreCheckedAndLinkedInTheirApply)
{
    atendimento(2);
    struct Evento {
        int id;
        int codigo;
        int funcionario = kFuncionario;
        int operacao = 1;
        int retificacao = 1;
    };
    const auto insere = [&](const Evento& e, const QList<QVariantMap>& adicionais = {}) {
        ClientDataSet eventos, ad;
        eventos.SetRemoteServer(dm.DMCadastros);
        eventos.SetProviderName(QStringLiteral("DspeSocial_Eventos"));
        eventos.FetchParams();
        eventos.ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
        eventos.ParamByName(QStringLiteral("ID_RegFilho")).value = e.codigo == 2220 ? 2 : 17;
        eventos.ParamByName(QStringLiteral("codEvento")).value = e.codigo;
        eventos.ParamByName(QStringLiteral("ID_Registro")).value = kAtendimento;
        eventos.Open();
        eventos.Append();
        const QVariantMap linha = {{"ID_EveSocial", e.id},     {"codEvento", e.codigo},
                                   {"ID_Empresa", 1},          {"ID_Cliente", kCliente},
                                   {"ID_Local", 0},            {"ID_Funcionario", e.funcionario},
                                   {"ID_Registro", kAtendimento}, {"ID_RegFilho", e.codigo == 2220 ? 2 : 17},
                                   {"tpOperacao", e.operacao}, {"Status", 1},
                                   {"Situacao", 1},            {"indRetif", e.retificacao}};
        for (auto it = linha.begin(); it != linha.end(); ++it)
            eventos.FieldByName(it.key())->SetValue(it.value());
        eventos.Post();
        QList<ClientDataSet*> conjuntos = {&eventos};
        if (!adicionais.isEmpty()) {
            abreProvedor(ad, dm.DMCadastros, QStringLiteral("DspeSocial_EventosAd"), {-1});
            for (const QVariantMap& a : adicionais) {
                ad.Append();
                for (auto it = a.begin(); it != a.end(); ++it)
                    ad.FieldByName(it.key())->SetValue(it.value());
                ad.Post();
            }
            conjuntos << &ad;
        }
        return aplicaComComando(conjuntos, QString());
    };
    const auto vinculos = [] {
        return valorSql(QStringLiteral("SELECT COALESCE(ID_EvS2220::text, '-') || ' ' || COALESCE(ID_EvS2221::text, '-')"
                                       " FROM Atendimentos WHERE ID_Atendimento = %1")
                            .arg(kAtendimento))
            .toString();
    };
    const auto eventos = [] {
        return linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(kAtendimento));
    };

    EXPECT_TRUE(insere({kEvento, 2220}).contains(QStringLiteral("só é gerado para um atendimento concluído")));
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = %1").arg(kAtendimento));
    EXPECT_TRUE(insere({kEvento, 2220, kOutroFuncionario}).contains(QStringLiteral("não é deste funcionário")));
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(vinculos(), QStringLiteral("- -"));

    ASSERT_EQ(insere({kEvento, 2220}), QString());
    EXPECT_EQ(vinculos(), QStringLiteral("%1 -").arg(kEvento));
    EXPECT_TRUE(insere({kEvento + 1, 2220}).contains(QStringLiteral("Já existe um evento S-2220 ativo")));
    ASSERT_EQ(insere({kEvento + 2, 2221}), QString());
    EXPECT_EQ(vinculos(), QStringLiteral("%1 %2").arg(kEvento).arg(kEvento + 2));
    EXPECT_EQ(eventos(), 2);

    // Once cancelled, a new S-2220 may be made; an apply that fails after
    // its insert (its additional row names no event) keeps neither row nor
    // link.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Situacao = 2 WHERE ID_EveSocial = %1").arg(kEvento));
    EXPECT_FALSE(insere({kEvento + 3, 2220}, {{{"ID_EveSocial", kEvento + 9}}}).isEmpty());
    EXPECT_EQ(vinculos(), QStringLiteral("%1 %2").arg(kEvento).arg(kEvento + 2));
    EXPECT_EQ(eventos(), 2);
    ASSERT_EQ(insere({kEvento + 3, 2220}), QString());
    EXPECT_EQ(vinculos(), QStringLiteral("%1 %2").arg(kEvento + 3).arg(kEvento + 2));
}

// The attendance's tab lists its events by the attendance (second key 0)
// while the rows keep its exam kind or 17; once the S-2220 is sent, its
// exclusion (S-3000) and its rectification are new rows the duplicate rule
// lets through, one at a time while unsent.
TEST_F(LiberacaoASO, AnAttendancesSentEventIsListedAndTakesItsExclusionOrRectification)
{
    atendimento(2);
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = %1").arg(kAtendimento));
    const auto insere = [&](int id, int operacao, int retificacao) {
        ClientDataSet eventos;
        abreProvedor(eventos, dm.DMCadastros, QStringLiteral("DspeSocial_Eventos"), {0, 0, 2220, kAtendimento});
        eventos.Append();
        const QVariantMap linha = {{"ID_EveSocial", id},      {"codEvento", 2220},          {"ID_Empresa", 1},
                                   {"ID_Cliente", kCliente},  {"ID_Local", 0},              {"ID_Funcionario", kFuncionario},
                                   {"ID_Registro", kAtendimento}, {"ID_RegFilho", 2},      {"tpOperacao", operacao},
                                   {"Status", 1},             {"Situacao", 1},              {"indRetif", retificacao},
                                   {"nrReciboRetif", operacao == 4 || retificacao == 2 ? QVariant(QStringLiteral("1.1.9"))
                                                                                       : QVariant()}};
        for (auto it = linha.begin(); it != linha.end(); ++it)
            eventos.FieldByName(it.key())->SetValue(it.value());
        eventos.Post();
        return aplicaComComando({&eventos}, QString());
    };
    const auto lista = [&](int codigo, int filho) {
        ClientDataSet eventos;
        abreProvedor(eventos, dm.DMCadastros, QStringLiteral("DspeSocial_Eventos"), {0, filho, codigo, kAtendimento});
        QStringList ids;
        for (eventos.First(); !eventos.Eof(); eventos.Next())
            ids << eventos.FieldByName(QStringLiteral("ID_EveSocial"))->AsString();
        return ids.join(u',');
    };

    ASSERT_EQ(insere(kEvento, 1, 1), QString());
    // Asked as the tab asks (0) or by the kind the row keeps: the same row.
    EXPECT_EQ(lista(2220, 0), QString::number(kEvento));
    EXPECT_EQ(lista(2220, 2), QString::number(kEvento));
    EXPECT_EQ(lista(2221, 0), QString());
    // Unsent, it is answered by nothing but itself.
    EXPECT_TRUE(insere(kEvento + 1, 4, 1).contains(QStringLiteral("Já existe um evento S-2220 ativo")));
    EXPECT_TRUE(insere(kEvento + 1, 1, 2).contains(QStringLiteral("Já existe um evento S-2220 ativo")));

    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 6, nrRecibo = '1.1.9' WHERE ID_EveSocial = %1")
            .arg(kEvento));
    EXPECT_TRUE(insere(kEvento + 1, 1, 1).contains(QStringLiteral("Já existe um evento S-2220 ativo")))
        << "a second plain S-2220 stays refused";
    ASSERT_EQ(insere(kEvento + 1, 4, 1), QString()) << "the exclusion goes through";
    EXPECT_TRUE(insere(kEvento + 2, 1, 2).contains(QStringLiteral("Já existe um evento S-2220 ativo")))
        << "while the exclusion is unsent";
    EXPECT_EQ(lista(2220, 0), QStringLiteral("%1,%2").arg(kEvento).arg(kEvento + 1));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_EvS2220 FROM Atendimentos WHERE ID_Atendimento = %1").arg(kAtendimento))
                  .toInt(),
              kEvento + 1);

    // The exclusion cancelled, a rectification of the sent event goes through.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Situacao = 2 WHERE ID_EveSocial = %1").arg(kEvento + 1));
    ASSERT_EQ(insere(kEvento + 2, 1, 2), QString());
    EXPECT_EQ(lista(2220, 0), QStringLiteral("%1,%2,%3").arg(kEvento).arg(kEvento + 1).arg(kEvento + 2));
}

// An unsent S-2220 follows the attendance: held back ("Em Andamento") while
// the release is withdrawn, available again, with the kind as it stands,
// once the attendance is released again. A sent one stays as it was.
TEST_F(LiberacaoASO, AnUnsentEventFollowsTheWithdrawnReleaseASentOneStays)
{
    atendimento(3, 0, 1);
    const auto evento = [](int id, int status) {
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Situacao, Status, indRetif,"
                           " Orig_Registro, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario, ID_Registro, ID_RegFilho)"
                           " VALUES (%1, 2220, 1, 1, %2, 1, 2, 1, %3, 0, %4, %5, 3)")
                .arg(id)
                .arg(status)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAtendimento));
    };
    const auto estado = [] {
        return valorSql(QStringLiteral("SELECT string_agg(ID_EveSocial - %1 || ':' || Status || ':' || ID_RegFilho, ','"
                                       " ORDER BY ID_EveSocial) FROM eSocial_Eventos WHERE ID_Registro = %2")
                            .arg(kEvento)
                            .arg(kAtendimento))
            .toString();
    };
    ASSERT_EQ(grava(liberada(), QString()), QString());
    evento(kEvento, 1);
    evento(kEvento + 1, 6);
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Situacao = 2 WHERE ID_EveSocial = %1").arg(kEvento + 1));
    evento(kEvento + 2, 4);

    ASSERT_EQ(grava(reaberta(), QString()), QString());
    EXPECT_EQ(estado(), QStringLiteral("0:0:3,1:6:3,2:4:3"));
    // Changed while open, then released again.
    sql(QStringLiteral("UPDATE Atendimentos SET Tipo_Exame = 4 WHERE ID_Atendimento = %1").arg(kAtendimento));
    ASSERT_EQ(grava(liberada(), QString()), QString());
    EXPECT_EQ(estado(), QStringLiteral("0:1:4,1:6:3,2:4:3"));
}

} // namespace
