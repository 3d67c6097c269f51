// The access rights of users and profiles on a real server: the rows a user
// without rights gets, the effective rights of a user merged with two
// profiles as the rights check reads them, the rows of a profile saved for
// the first time, who may change rights and memberships, and a key the
// reference tables do not hold.

#include "support/RecusaDireito.h"
#include "support/PrintTexts.h"
#include "core/LoginTestSupport.h"

#include "config/UModeloAcesso.h"

#include "platform/data/Direitos.h"
#include "platform/data/WireCbor.h"
#include "platform/remote/RemoteConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
const QString kUsuarios = QStringLiteral("TDMUsuarios");

constexpr int kSupervisor = 71;
constexpr int kAlvo = 72;    // the user whose rights change
constexpr int kComum = 73;   // may view users and profiles, not change them
constexpr int kGestor = 74;  // may change users, not profiles
constexpr int kSemLinhas = 75;

std::unique_ptr<RemoteConnection> logado(const TestServer& server, const QString& usuario)
{
    return test::logado(server, usuario, kSenha);
}

using test::erro;

class ControleAcesso : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kSupervisor, QStringLiteral("chefe"), kSenha, 1});
        test::criaUsuario(db, {kAlvo, QStringLiteral("alvo"), kSenha});
        test::criaUsuario(db, {kComum, QStringLiteral("comum"), kSenha});
        test::criaUsuario(db, {kGestor, QStringLiteral("gestor"), kSenha});
        test::criaUsuario(db, {kSemLinhas, QStringLiteral("semlinhas"), kSenha});
        // Menu group 30 for both; the users module: view / edit; the
        // profiles module: view for both.
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (73, 30, 0), (74, 30, 0)"));
        test::execSql(db, QStringLiteral(
            "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
            " VALUES (73, 30, 201, 0, 0, 1, 1, 1), (73, 30, 202, 0, 0, 1, 1, 1),"
            " (74, 30, 201, 0, 0, 0, 1, 1), (74, 30, 202, 0, 0, 1, 1, 1)"));
        chefe = logado(*server, QStringLiteral("chefe")).release();
    }
    static void TearDownTestSuite()
    {
        delete chefe;
        chefe = nullptr;
        delete server;
        server = nullptr;
    }

    static QString valor(const QString& sql) { return test::valorSql(server->database(), sql); }

    static QList<Value> metodo(RemoteConnection& c, const char* m, const QList<Value>& args)
    {
        return c.Call(kUsuarios, QString::fromLatin1(m), args);
    }
    static DataPacket direitos(RemoteConnection& c, int perfil, int id)
    {
        return wire::decodePacket(
            metodo(c, "fDireitos_Acesso", {Value::int16(qint16(perfil)), Value::int32(id)}).value(0).toPacketBytes());
    }
    static int grava(RemoteConnection& c, int perfil, int id, const QString& linhas)
    {
        return int(metodo(c, "fGrava_Direitos", {Value::int16(qint16(perfil)), Value::int32(id), Value::text(linhas)})
                       .value(0)
                       .toInt());
    }
    static void membros(RemoteConnection& c, int perfil, int id, const QString& inclui, const QString& exclui = {})
    {
        metodo(c, "fGrava_Membros",
               {Value::int16(qint16(perfil)), Value::int32(id), Value::text(inclui), Value::text(exclui)});
    }

    // A profile saved through its provider, as the profiles form saves it.
    static void novoPerfil(RemoteConnection& c, int id, const QString& descricao)
    {
        Delta d;
        auto campo = [](const char* n, FieldType t) {
            FieldDef f{QString::fromLatin1(n), t};
            f.providerFlags = quint8(pfInUpdate | pfInWhere);
            return f;
        };
        d.fields = {campo("ID_Perfil", FieldType::SmallInt), campo("Descricao", FieldType::String),
                    campo("Status", FieldType::SmallInt)};
        DeltaRow r;
        r.state = RowState::Inserted;
        r.newValues = {id, descricao, 0};
        d.rows = {r};
        const QList<Value> res = c.CallProvider(kUsuarios, QStringLiteral("DspVemo_Perfis"), QStringLiteral("ApplyUpdates"),
                                                {Value::delta(d), Value::int32(0), Value()});
        ASSERT_EQ(remote::decodeApplyResult(res.value(0).toBytes()).errorCount(), 0);
    }

    // The user's right as the rights check judges it over the merged rows.
    static bool pode(int usuario, int menu, int modulo, int operacao)
    {
        auto linha = [](const QString& sql, int m, int mo) {
            QSqlQuery q(server->database());
            EXPECT_TRUE(q.exec(sql));
            bool algum = false;
            while (q.next()) {
                algum = true;
                if (q.value(QStringLiteral("ID_Menu")).toInt() == m
                    && (mo == 0 || q.value(QStringLiteral("ID_Modulo")).toInt() == mo)) {
                    auto f = [&](const char* n) {
                        const int i = q.record().indexOf(QString::fromLatin1(n));
                        return i < 0 ? 0 : q.value(i).toInt();
                    };
                    const DireitosLinha d{true, f("CA"), f("Consultar"), f("Alterar"), f("Incluir"), f("Excluir")};
                    return fLinhaDireitos(false, &d);
                }
            }
            return fLinhaDireitos(!algum, nullptr);
        };
        return fAvaliaPermissao(nivModulo, operacao, linha(fSQLPermMenus(usuario), menu, 0),
                                linha(fSQLPermModulos(usuario), menu, modulo), DireitosLinha{});
    }

    static inline TestServer* server = nullptr;
    static inline RemoteConnection* chefe = nullptr;
};

TEST_F(ControleAcesso, OpeningTheEditorWritesNothingAndShowsEveryKeyWithoutARowRefused)
{
    const DataPacket p = direitos(*chefe, 0, kAlvo);
    const int menus = valor(QStringLiteral("SELECT count(*) FROM Vemo_Menus")).toInt();
    const int modulos = valor(QStringLiteral("SELECT count(*) FROM Vemo_Modulos")).toInt();
    const int recursos = valor(QStringLiteral("SELECT count(*) FROM Vemo_Recursos")).toInt();
    EXPECT_EQ(int(p.rows.size()), menus + modulos + recursos);
    for (const char* t : {"Usu_PerfMenus", "Usu_PerfModulos", "Usu_PerfRecursos"})
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM %1 WHERE ID_Usuario = 72").arg(QLatin1String(t))),
                  QStringLiteral("0"))
            << t;

    // What the editor shows: no group's box checked, no module's box.
    config::TModeloAcesso m;
    m.Carrega(p);
    m.SetEditavel(true);
    int marcadas = 0;
    for (int i = 0; i < m.Linhas().size(); ++i) {
        const config::LinhaAcesso& l = m.Linhas()[i];
        if (l.ehMenu())
            EXPECT_FALSE(m.Menu(l.menu).marcado) << l.menu;
        else if (l.ehModulo())
            for (auto c : {config::CaixaAcesso::Consultar, config::CaixaAcesso::Alterar, config::CaixaAcesso::Habilitar})
                marcadas += m.Estado(i, c).marcado ? 1 : 0;
    }
    EXPECT_EQ(marcadas, 0);
    // The enable-box rows are those of the list (an action-only module and
    // the fourteen steps of the risk map).
    EXPECT_TRUE(m.Linhas()[m.Indice(30, 203)].habilita);
    EXPECT_FALSE(m.Linhas()[m.Indice(2, 301)].habilita);
    EXPECT_EQ(m.Linhas()[m.Indice(2, 301)].recursos, 14);
    EXPECT_TRUE(m.Linhas()[m.Indice(2, 301, 14)].habilita);

    // What is confirmed is written; opening again changes nothing.
    grava(*chefe, 0, kAlvo, QStringLiteral("1;3;0;1;0;1;1;1\n"));
    direitos(*chefe, 0, kAlvo);
    EXPECT_EQ(valor(QStringLiteral("SELECT Consultar FROM Usu_PerfModulos WHERE ID_Usuario = 72 AND ID_Modulo = 3")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfModulos WHERE ID_Usuario = 72")), QStringLiteral("1"));
}

// Opening a member's editor gives him no group of his own: a module his
// profile grants inside a group it refuses stays out of reach.
TEST_F(ControleAcesso, OpeningAMembersEditorOpensNoGroupHisProfileRefuses)
{
    test::criaUsuario(server->database(), {79, QStringLiteral("membro2"), kSenha});
    novoPerfil(*chefe, 16, QStringLiteral("Medidas sem cadastros"));
    grava(*chefe, 1, 16, QStringLiteral("1;9;0;1;0;1;1;1\n"));
    membros(*chefe, 1, 16, QStringLiteral("79"));
    EXPECT_FALSE(pode(79, 1, 9, opConsultar));
    direitos(*chefe, 0, 79);
    EXPECT_FALSE(pode(79, 1, 9, opConsultar));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfMenus WHERE ID_Usuario = 79")), QStringLiteral("0"));
}

TEST_F(ControleAcesso, EffectiveRightsOfAUserAndTwoProfiles)
{
    direitos(*chefe, 0, kAlvo);
    // The user's own: "Cadastros" and the units of measure (9) to view.
    EXPECT_EQ(grava(*chefe, 0, kAlvo, QStringLiteral("1;0;0;0;0;0;0;0\n1;9;0;1;0;1;1;1\n")), 2);
    EXPECT_TRUE(pode(kAlvo, 1, 9, opConsultar));
    EXPECT_FALSE(pode(kAlvo, 1, 9, opAlterar));
    // "Cadastros" taken away.
    grava(*chefe, 0, kAlvo, QStringLiteral("1;0;0;1;0;0;0;0\n"));
    EXPECT_FALSE(pode(kAlvo, 1, 9, opConsultar));

    // Profile 11 gives it back with edit; profile 12 would give delete but
    // is deactivated.
    novoPerfil(*chefe, 11, QStringLiteral("Cadastro de medidas"));
    novoPerfil(*chefe, 12, QStringLiteral("Exclusões"));
    grava(*chefe, 1, 11, QStringLiteral("1;0;0;0;0;0;0;0\n1;9;0;1;0;0;1;1\n"));
    grava(*chefe, 1, 12, QStringLiteral("1;0;0;0;0;0;0;0\n1;9;0;1;1;1;1;0\n"));
    metodo(*chefe, "fStatus_Perfil", {Value::int32(12), Value::int16(1)});
    membros(*chefe, 0, kAlvo, QStringLiteral("11;12"));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Perfil::text, ',' ORDER BY ID_Perfil) FROM Vemo_PerfUsuarios"
                                   " WHERE ID_Usuario = 72")),
              QStringLiteral("11,12"));
    EXPECT_TRUE(pode(kAlvo, 1, 9, opConsultar));
    EXPECT_TRUE(pode(kAlvo, 1, 9, opAlterar));
    EXPECT_FALSE(pode(kAlvo, 1, 9, opIncluir));
    EXPECT_FALSE(pode(kAlvo, 1, 9, opExcluir));
    metodo(*chefe, "fStatus_Perfil", {Value::int32(12), Value::int16(0)});
    EXPECT_TRUE(pode(kAlvo, 1, 9, opExcluir));
    // Out of profile 11 (through the profile's side): edit goes, view and
    // delete stay with profile 12.
    membros(*chefe, 1, 11, QString(), QString::number(kAlvo));
    EXPECT_FALSE(pode(kAlvo, 1, 9, opAlterar));
    EXPECT_TRUE(pode(kAlvo, 1, 9, opConsultar));
    EXPECT_TRUE(pode(kAlvo, 1, 9, opExcluir));
}

TEST_F(ControleAcesso, AProfileSavedTheFirstTimeGetsItsRowsAllRefused)
{
    novoPerfil(*chefe, 13, QStringLiteral("Recepção"));
    const int menus = valor(QStringLiteral("SELECT count(*) FROM Vemo_Menus")).toInt();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfMenus WHERE ID_Perfil = 13 AND CA = 1")).toInt(), menus);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfModulos WHERE ID_Perfil = 13")),
              valor(QStringLiteral("SELECT count(*) FROM Vemo_Modulos")));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfModulos WHERE ID_Perfil = 13 AND Consultar = 0")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfRecursos WHERE ID_Perfil = 13")),
              valor(QStringLiteral("SELECT count(*) FROM Vemo_Recursos")));
    // A member gains nothing from it and loses nothing of his own.
    test::criaUsuario(server->database(), {76, QStringLiteral("membro"), kSenha});
    grava(*chefe, 0, 76, QStringLiteral("1;0;0;0;0;0;0;0\n1;9;0;1;0;1;1;1\n"));
    membros(*chefe, 1, 13, QStringLiteral("76"));
    EXPECT_TRUE(pode(76, 1, 9, opConsultar));
    EXPECT_FALSE(pode(76, 1, 9, opAlterar));
    EXPECT_FALSE(pode(76, 1, 3, opConsultar));
}

TEST_F(ControleAcesso, OnlyASupervisorOrTheRightsNamedChangeRights)
{
    direitos(*chefe, 0, kAlvo);
    novoPerfil(*chefe, 14, QStringLiteral("Financeiro"));
    const QString antes = valor(QStringLiteral(
        "SELECT string_agg(ID_Modulo || ':' || Alterar, ',' ORDER BY ID_Modulo) FROM Usu_PerfModulos WHERE ID_Usuario = 72"));
    auto comum = logado(*server, QStringLiteral("comum"));
    auto gestor = logado(*server, QStringLiteral("gestor"));
    const QString linha = QStringLiteral("1;0;0;0;0;0;0;0\n1;9;0;0;0;0;0;0\n");
    const struct {
        const char* nome;
        RemoteConnection* c;
        std::function<void(RemoteConnection&)> chamada;
        bool aceita;
    } casos[] = {
        {"ViewerChangesAUser", comum.get(), [&](RemoteConnection& c) { grava(c, 0, kAlvo, linha); }, false},
        {"ViewerChangesAProfile", comum.get(), [&](RemoteConnection& c) { grava(c, 1, 14, linha); }, false},
        {"ViewerAddsAMember", comum.get(), [&](RemoteConnection& c) { membros(c, 0, kComum, QStringLiteral("14")); }, false},
        {"ViewerAddsHimselfThroughTheProfile", comum.get(),
         [&](RemoteConnection& c) { membros(c, 1, 14, QString::number(kComum)); }, false},
        {"ViewerDeactivatesAProfile", comum.get(),
         [&](RemoteConnection& c) { metodo(c, "fStatus_Perfil", {Value::int32(14), Value::int16(1)}); }, false},
        {"UsersManagerChangesAProfile", gestor.get(), [&](RemoteConnection& c) { grava(c, 1, 14, linha); }, false},
        {"UsersManagerChangesAUser", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kAlvo, QStringLiteral("1;10;0;1;1;1;1;1\n")); }, true},
        // Memberships are a supervisor's, as on the profiles form.
        {"UsersManagerPutsHimselfIntoAProfile", gestor.get(),
         [&](RemoteConnection& c) { membros(c, 0, kGestor, QStringLiteral("14")); }, false},
        {"UsersManagerTakesAUserOutOfAProfile", gestor.get(),
         [&](RemoteConnection& c) { membros(c, 0, kAlvo, QString(), QStringLiteral("14")); }, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString e = erro([&] { caso.chamada(*caso.c); });
        if (caso.aceita)
            EXPECT_EQ(e, QStringLiteral("(no error)"));
        else
            EXPECT_TRUE(test::fSemNomeDireito(e).contains(vemo::test::fInicioRecusaDireito())
                        || e.contains(fMsgSomenteSupervisor()))
                << e.toStdString();
    }
    EXPECT_NE(valor(QStringLiteral(
                  "SELECT string_agg(ID_Modulo || ':' || Alterar, ',' ORDER BY ID_Modulo) FROM Usu_PerfModulos"
                  " WHERE ID_Usuario = 72")),
              antes); // the users manager's change
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfModulos WHERE ID_Perfil = 14 AND Alterar = 0")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Vemo_PerfUsuarios WHERE ID_Usuario IN (73, 74)")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Vemo_Perfis WHERE ID_Perfil = 14")), QStringLiteral("0"));

    // Who may not change rights sees them without creating any row.
    const DataPacket p = direitos(*comum, 0, kSemLinhas);
    EXPECT_FALSE(p.rows.empty());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfMenus WHERE ID_Usuario = 75")), QStringLiteral("0"));
}

// A manager who is not a supervisor grants himself nothing: neither through
// his own rights, nor through a profile he belongs to, nor by giving another
// user or profile a flag he does not hold himself. Refusing is always his.
TEST_F(ControleAcesso, AManagerGrantsHimselfNothingAndNoFlagHeDoesNotHold)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {82, QStringLiteral("perfis"), kSenha});
    test::criaUsuario(db, {83, QStringLiteral("recebe"), kSenha});
    // Menu group 30; profiles: view, edit, access, not insert nor delete.
    test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (82, 30, 0)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
        " VALUES (82, 30, 202, 0, 0, 0, 1, 1)"));
    novoPerfil(*chefe, 18, QStringLiteral("Dos gestores"));
    novoPerfil(*chefe, 19, QStringLiteral("Da recepção"));
    membros(*chefe, 1, 18, QStringLiteral("82"));
    direitos(*chefe, 0, kGestor);
    const QString proprio = QStringLiteral("Você não pode alterar os seus próprios direitos.");
    const QString doPerfil = QStringLiteral("Você não pode alterar os direitos de um perfil ao qual pertence.");
    const QString naoPossui = QStringLiteral("Você não pode conceder um direito que não possui");
    auto gestor = logado(*server, QStringLiteral("gestor"));
    auto perfis = logado(*server, QStringLiteral("perfis"));
    const struct {
        const char* nome;
        RemoteConnection* c;
        std::function<void(RemoteConnection&)> chamada;
        QString recusa; // empty: accepted
    } casos[] = {
        // The users manager gives himself the absences' CID codes.
        {"UsersManagerGrantsHimself", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kGestor, QStringLiteral("4;0;0;0;0;0;0;0\n4;323;0;0;0;1;1;1\n")); },
         proprio},
        {"UsersManagerRefusesHimself", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kGestor, QStringLiteral("30;202;0;1;1;1;1;1\n")); }, proprio},
        {"UsersManagerGrantsAModuleHeLacks", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kAlvo, QStringLiteral("4;323;0;0;0;1;1;1\n")); }, naoPossui},
        {"UsersManagerGrantsAGroupHeLacks", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kAlvo, QStringLiteral("4;0;0;0;0;0;0;0\n")); }, naoPossui},
        {"UsersManagerGrantsDeleteHeLacks", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, 83, QStringLiteral("30;201;0;0;0;0;1;0\n")); }, naoPossui},
        {"UsersManagerGrantsWhatHeHolds", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, 83, QStringLiteral("30;0;0;0;0;0;0;0\n30;201;0;0;0;0;1;1\n")); },
         QString()},
        {"UsersManagerRefusesWhatHeLacks", gestor.get(),
         [&](RemoteConnection& c) { grava(c, 0, kAlvo, QStringLiteral("4;323;0;1;1;1;1;1\n")); }, QString()},
        // The profiles manager through the profile he belongs to.
        {"ProfilesManagerChangesHisProfile", perfis.get(),
         [&](RemoteConnection& c) { grava(c, 1, 18, QStringLiteral("4;0;0;0;0;0;0;0\n4;323;0;0;0;1;1;1\n")); },
         doPerfil},
        {"ProfilesManagerSwitchesHisProfile", perfis.get(),
         [&](RemoteConnection& c) { metodo(c, "fStatus_Perfil", {Value::int32(18), Value::int16(1)}); }, doPerfil},
        {"ProfilesManagerGrantsInsertHeLacks", perfis.get(),
         [&](RemoteConnection& c) { grava(c, 1, 19, QStringLiteral("30;202;0;0;0;0;0;1\n")); }, naoPossui},
        {"ProfilesManagerGrantsWhatHeHolds", perfis.get(),
         [&](RemoteConnection& c) { grava(c, 1, 19, QStringLiteral("30;0;0;0;0;0;0;0\n30;202;0;0;0;0;1;1\n")); },
         QString()},
        {"ProfilesManagerSwitchesAnotherProfile", perfis.get(),
         [&](RemoteConnection& c) { metodo(c, "fStatus_Perfil", {Value::int32(19), Value::int16(0)}); }, QString()},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString e = erro([&] { caso.chamada(*caso.c); });
        if (caso.recusa.isEmpty())
            EXPECT_EQ(e, QStringLiteral("(no error)"));
        else
            EXPECT_TRUE(e.contains(caso.recusa)) << e.toStdString();
    }
    EXPECT_FALSE(pode(kGestor, 4, 323, opConsultar));
    EXPECT_FALSE(pode(82, 4, 323, opConsultar));
    EXPECT_FALSE(pode(kAlvo, 4, 323, opConsultar));
    EXPECT_TRUE(pode(83, 30, 201, opConsultar));
    EXPECT_FALSE(pode(83, 30, 201, opExcluir));
    EXPECT_EQ(valor(QStringLiteral("SELECT concat(CA, Consultar, Alterar, Incluir, Excluir) FROM Vemo_PerfModulos"
                                   " WHERE ID_Perfil = 19 AND ID_Modulo = 202")),
              QStringLiteral("00011"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Vemo_Perfis WHERE ID_Perfil = 18")), QStringLiteral("0"));
    // The supervisor's path is unchanged: his own rights, anything.
    EXPECT_EQ(erro([&] { grava(*chefe, 0, kSupervisor, QStringLiteral("4;323;0;0;0;0;0;0\n")); }),
              QStringLiteral("(no error)"));
}

// A user's rights and profiles, and a profile's rights and members, are read
// by a supervisor, by the user himself, or by whoever may view the users
// (a user's) or the profiles (a profile's).
TEST_F(ControleAcesso, RightsAndMembershipsAreReadOnlyBySupervisorsTheUserHimselfOrAViewerOfTheModule)
{
    direitos(*chefe, 0, kAlvo); // the target's rows: every module refused, 201 and 202 too
    novoPerfil(*chefe, 15, QStringLiteral("Leitura"));
    auto alvo = logado(*server, QStringLiteral("alvo"));
    auto comum = logado(*server, QStringLiteral("comum"));
    const struct {
        const char* nome;
        RemoteConnection* c;
        const char* metodo;
        int perfil;
        int id;
        bool aceita;
    } casos[] = {
        {"SupervisorReadsAUsersRights", chefe, "fDireitos_Acesso", 0, kComum, true},
        {"UserReadsHisOwnRights", alvo.get(), "fDireitos_Acesso", 0, kAlvo, true},
        {"UserReadsHisOwnProfiles", alvo.get(), "fMembros", 0, kAlvo, true},
        {"UserReadsAnotherUsersRights", alvo.get(), "fDireitos_Acesso", 0, kComum, false},
        {"UserReadsAnotherUsersProfiles", alvo.get(), "fMembros", 0, kComum, false},
        {"UserReadsAProfilesRights", alvo.get(), "fDireitos_Acesso", 1, 15, false},
        {"UserReadsAProfilesMembers", alvo.get(), "fMembros", 1, 15, false},
        {"ViewerReadsAUsersRights", comum.get(), "fDireitos_Acesso", 0, kAlvo, true},
        {"ViewerReadsAUsersProfiles", comum.get(), "fMembros", 0, kAlvo, true},
        {"ViewerReadsAProfilesMembers", comum.get(), "fMembros", 1, 15, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString e = erro([&] {
            metodo(*caso.c, caso.metodo, {Value::int16(qint16(caso.perfil)), Value::int32(caso.id)});
        });
        if (caso.aceita)
            EXPECT_EQ(e, QStringLiteral("(no error)"));
        else
            EXPECT_TRUE(test::fSemNomeDireito(e).contains(vemo::test::fInicioRecusaDireito())) << e.toStdString();
    }
}

TEST_F(ControleAcesso, UnknownKeysAreSkippedAndLoggedAndABadLineWritesNothing)
{
    direitos(*chefe, 0, kAlvo);
    EXPECT_EQ(grava(*chefe, 0, kAlvo, QStringLiteral("99;0;0;0;0;0;0;0\n1;999;0;0;0;0;0;0\n1;24;7;0;0;0;0;0\n"
                                                     "1;24;1;0;0;0;0;0\n")),
              1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfMenus WHERE ID_Usuario = 72 AND ID_Menu = 99")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfModulos WHERE ID_Usuario = 72 AND ID_Modulo = 999")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CA FROM Usu_PerfRecursos WHERE ID_Usuario = 72 AND ID_Modulo = 24"
                                   " AND ID_Recurso = 1")),
              QStringLiteral("0"));
    // The log line may come a moment after the answer.
    QElapsedTimer t;
    t.start();
    while (!server->output().contains(QStringLiteral("1;999;0, skipped")) && t.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(server->output().contains(QStringLiteral("1;999;0, skipped"))) << server->output().right(2000).toStdString();
    EXPECT_TRUE(server->output().contains(QStringLiteral("99;0;0, skipped")));

    // A line that is not numbers: the whole call is refused.
    const QString e = erro([&] { grava(*chefe, 0, kAlvo, QStringLiteral("1;24;2;0;0;0;0;0\n1;24;x")); });
    EXPECT_TRUE(e.contains(QStringLiteral("Linha de direitos inválida"))) << e.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PerfRecursos WHERE ID_Usuario = 72 AND ID_Modulo = 24"
                                   " AND ID_Recurso = 2")),
              QStringLiteral("0"));
}

// A four-box resource (a client's pages) is reached while it grants view:
// the server derives its access flag from the view box, as the editor does,
// whatever flag a hand-made line sends.
TEST_F(ControleAcesso, AFourBoxResourcesAccessFollowsItsViewBoxWhateverTheLineSends)
{
    direitos(*chefe, 0, kAlvo);
    const auto ca = [](int recurso) {
        return valor(QStringLiteral("SELECT CA FROM Usu_PerfRecursos WHERE ID_Usuario = 72 AND ID_Modulo = 24"
                                    " AND ID_Recurso = %1")
                         .arg(recurso));
    };
    // Access sent refused, view granted: reached.
    EXPECT_EQ(grava(*chefe, 0, kAlvo, QStringLiteral("1;24;1;1;0;1;1;1\n")), 1);
    EXPECT_EQ(ca(1), QStringLiteral("0"));
    // Access sent granted, view refused: not reached.
    EXPECT_EQ(grava(*chefe, 0, kAlvo, QStringLiteral("1;24;2;0;1;1;1;1\n")), 1);
    EXPECT_EQ(ca(2), QStringLiteral("1"));
}

// The appointment book, the reception's cash desk and the invoices are
// actions (one enable box each), whose statements check view, edit, insert
// and delete. A user given them through the editor uses them on the server;
// a user given nothing, by himself or by an active profile, reaches none of
// them, also once his only profile is switched off or left.
TEST_F(ControleAcesso, AnActionEnabledInTheEditorIsUsableAndAUserWithoutRowsReachesNothing)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {80, QStringLiteral("recepcao"), kSenha});
    test::criaUsuario(db, {81, QStringLiteral("novato"), kSenha});

    // Every refusal among the uses; empty when all of them went through.
    const auto usa = [](RemoteConnection& c) {
        QStringList recusas;
        const auto anota = [&recusas](const char* uso, const QString& e) {
            if (e != QStringLiteral("(no error)"))
                recusas << QString::fromLatin1(uso) + QStringLiteral(": ") + e;
        };
        Params agenda;
        agenda.add(QStringLiteral("ID_UnidAtend"), FieldType::Integer, 1);
        agenda.add(QStringLiteral("Dta_Agendamento"), FieldType::Date, QDate::currentDate());
        anota("agenda", erro([&] {
                  c.CallProvider(QStringLiteral("TDMAgendamento"), QStringLiteral("DspAgendamento"),
                                 QStringLiteral("GetData"), {Value(), Value::params(agenda)});
              }));
        Params caixa;
        caixa.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        caixa.add(QStringLiteral("Dta_Cad"), FieldType::Date, QDate::currentDate());
        anota("caixa", erro([&] {
                  c.CallProvider(QStringLiteral("TDMComercial"), QStringLiteral("DspPed_CaixaDia"),
                                 QStringLiteral("GetData"), {Value(), Value::params(caixa)});
              }));
        DataPacket nenhuma;
        nenhuma.fields = {FieldDef{QStringLiteral("ID_NF"), FieldType::Integer},
                          FieldDef{QStringLiteral("Cod_NFe"), FieldType::String}};
        anota("nf", erro([&] {
                  c.Call(QStringLiteral("TDMComercial"), QStringLiteral("fNFe_Pendentes"), {Value::packet(nenhuma)});
              }));
        return recusas;
    };

    // Given through the editor as the supervisor confirms it; the cash desk
    // by a line as a program of before wrote it, the access flag alone.
    config::TModeloAcesso m;
    m.Carrega(direitos(*chefe, 0, 80));
    m.SetEditavel(true);
    ASSERT_TRUE(m.MarcaMenu(4, true));
    ASSERT_TRUE(m.MarcaMenu(7, true));
    ASSERT_TRUE(m.Marca(m.Indice(4, 324), config::CaixaAcesso::Habilitar, true));
    ASSERT_TRUE(m.Marca(m.Indice(7, 365), config::CaixaAcesso::Habilitar, true));
    grava(*chefe, 0, 80, m.Alteracoes());
    grava(*chefe, 0, 80, QStringLiteral("4;327;0;0;1;1;1;1\n"));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Modulo || ':' || CA || Consultar || Alterar || Incluir || Excluir,"
                                   " ',' ORDER BY ID_Modulo) FROM Usu_PerfModulos WHERE ID_Usuario = 80")),
              QStringLiteral("324:00000,327:00000,365:00000"));
    auto recepcao = logado(*server, QStringLiteral("recepcao"));
    EXPECT_EQ(usa(*recepcao), QStringList());
    // Refused again through the box: all of it.
    m.Carrega(direitos(*chefe, 0, 80));
    m.SetEditavel(true);
    ASSERT_TRUE(m.Marca(m.Indice(4, 324), config::CaixaAcesso::Habilitar, false));
    grava(*chefe, 0, 80, m.Alteracoes());
    EXPECT_EQ(valor(QStringLiteral("SELECT concat(CA, Consultar, Alterar, Incluir, Excluir) FROM Usu_PerfModulos"
                                   " WHERE ID_Usuario = 80 AND ID_Modulo = 324")),
              QStringLiteral("11111"));

    // A new user: nothing. With a profile that gives the cash desk: that
    // alone; the profile switched off, or left: nothing again.
    auto novato = logado(*server, QStringLiteral("novato"));
    EXPECT_EQ(usa(*novato).size(), 3);
    const QString cid = erro([&] {
        novato->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"),
                     {Value::text(QStringLiteral("SELECT * FROM Afast_InfoAtestado"))});
    });
    // The box to tick, not the table.
    EXPECT_TRUE(cid.contains(QStringLiteral("falta-lhe o direito \"Habilitar\" de \"Atendimento\""))) << cid.toStdString();
    EXPECT_FALSE(cid.contains(QStringLiteral("Afast_InfoAtestado"))) << cid.toStdString();
    novoPerfil(*chefe, 17, QStringLiteral("Caixa"));
    grava(*chefe, 1, 17, QStringLiteral("4;0;0;0;0;0;0;0\n4;327;0;0;1;1;1;1\n"));
    membros(*chefe, 1, 17, QStringLiteral("81"));
    QStringList recusas = usa(*novato);
    ASSERT_EQ(recusas.size(), 2) << recusas.join(u'\n').toStdString();
    EXPECT_TRUE(recusas[0].startsWith(QStringLiteral("agenda")) && recusas[1].startsWith(QStringLiteral("nf")));
    metodo(*chefe, "fStatus_Perfil", {Value::int32(17), Value::int16(1)});
    EXPECT_EQ(usa(*novato).size(), 3);
    metodo(*chefe, "fStatus_Perfil", {Value::int32(17), Value::int16(0)});
    EXPECT_EQ(usa(*novato).size(), 2);
    membros(*chefe, 0, 81, QString(), QStringLiteral("17"));
    EXPECT_EQ(usa(*novato).size(), 3);
}

} // namespace
