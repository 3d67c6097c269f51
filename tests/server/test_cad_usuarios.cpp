// The users' register: the rules of the user types, the doctor's default
// week and the check of its times, and what VemoServer enforces on the
// register's writes (passwords given by a supervisor, type and status, the
// maintenance user's record, logins, one transaction, companies and their
// schedules) against a real server.

#include "core/LoginTestSupport.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Usuarios.h"
#include "platform/remote/RemoteConnection.h"
#include "server/usuarios/Senhas.h"
#include "support/TestServer.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

// --- Rules without a server -------------------------------------------------------------------

TEST(RegrasUsuarios, WhatEachTypeAsksOfTheRegister)
{
    const struct {
        int tipo;
        bool login;
        ParceiroExigido parceiro;
        bool cpf;
        bool logonVisivel;
        bool clientesVisivel;
        bool agendaVisivel;
    } casos[] = {
        {1, true, ParceiroExigido::Nenhum, false, true, false, true},
        {2, true, ParceiroExigido::Nenhum, false, true, false, true},
        {3, true, ParceiroExigido::Nenhum, false, true, true, true},
        {4, false, ParceiroExigido::Credenciado, false, true, true, false},
        {5, false, ParceiroExigido::Credenciado, true, true, true, false},
        {6, false, ParceiroExigido::Contabilidade, true, false, true, false},
    };
    for (const auto& c : casos) {
        const RegraTipoUsuario r = fRegraTipoUsuario(c.tipo);
        EXPECT_EQ(r.loginObrigatorio, c.login) << c.tipo;
        EXPECT_EQ(r.loginGerado, !c.login) << c.tipo;
        EXPECT_EQ(r.parceiro, c.parceiro) << c.tipo;
        EXPECT_EQ(r.cpfObrigatorio, c.cpf) << c.tipo;
        EstadoPaginas e;
        e.tipo = c.tipo;
        const PaginasUsuario p = fPaginasUsuario(e);
        EXPECT_EQ(p.empresasLogon, c.logonVisivel) << c.tipo;
        EXPECT_EQ(p.empresasClientes, c.clientesVisivel) << c.tipo;
        EXPECT_EQ(p.agenda, c.agendaVisivel) << c.tipo;
    }
    EXPECT_EQ(fRotuloParceiro(6), QStringLiteral("Contabilidade"));
    EXPECT_EQ(fRotuloParceiro(5), QStringLiteral("Credenciado"));
}

TEST(RegrasUsuarios, PagesFollowTheProfessionsTheModeAndANewRow)
{
    EstadoPaginas medico;
    medico.medico = true;
    PaginasUsuario p = fPaginasUsuario(medico);
    EXPECT_TRUE(p.pgtoMedico && p.empresasClientes);
    EXPECT_FALSE(p.pgtoTecnico || p.comissoes);

    EstadoPaginas vendedor;
    vendedor.vendedor = true;
    vendedor.tecnico = true;
    p = fPaginasUsuario(vendedor);
    EXPECT_TRUE(p.comissoes && p.pgtoTecnico);

    // A row not saved yet has no agenda, and so none of the pages under it;
    // a new person shows no company pages until the first save.
    EstadoPaginas novo = vendedor;
    novo.inserindo = true;
    novo.modo = 0;
    novo.tipo = 3;
    p = fPaginasUsuario(novo);
    EXPECT_FALSE(p.agenda || p.comissoes || p.pgtoTecnico || p.empresasLogon || p.empresasClientes);
}

TEST(RegrasUsuarios, CompaniesWaitForTheSavedTypeAndThePartner)
{
    EXPECT_TRUE(fPodeIncluirEmpresas(2, 2, false, true));
    EXPECT_FALSE(fPodeIncluirEmpresas(5, 2, true, true));  // type changed, not saved
    EXPECT_FALSE(fPodeIncluirEmpresas(2, 5, true, false));
    EXPECT_FALSE(fPodeIncluirEmpresas(5, 5, false, true)); // accredited with login, no partner
    EXPECT_TRUE(fPodeIncluirEmpresas(5, 5, true, true));
    EXPECT_TRUE(fPodeIncluirEmpresas(5, 5, false, false)); // the client page does not ask for it
    EXPECT_FALSE(fPodeIncluirEmpresas(6, 6, false, true));
}

TEST(RegrasUsuarios, DefaultWeekAndTheCheckOfItsTimes)
{
    const QList<DiaAtendimento> semana = fSemanaPadrao();
    ASSERT_EQ(semana.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const DiaAtendimento& d = semana[i];
        EXPECT_EQ(d.diaSemana, i + 1);
        EXPECT_EQ(d.atende, i == 0 || i == 6 ? 1 : 0) << i;
        EXPECT_EQ(QList<int>({d.horaIni, d.interIni, d.interFin, d.horaFin, d.intervalo, d.maxManha, d.maxTarde}),
                  QList<int>({800, 1200, 1300, 1800, 10, 35, 35}));
        EXPECT_EQ(fConfereHorario(d), QString());
    }

    const auto com = [](std::function<void(DiaAtendimento&)> f) {
        DiaAtendimento d;
        f(d);
        return fConfereHorario(d);
    };
    const QString ordem = QStringLiteral("Os horários devem seguir a ordem");
    EXPECT_TRUE(com([](auto& d) { d.horaIni = 860; }).startsWith(QStringLiteral("Horário Inicial inválido")));
    EXPECT_TRUE(com([](auto& d) { d.horaFin = 2400; }).startsWith(QStringLiteral("Horário Final inválido")));
    EXPECT_TRUE(com([](auto& d) { d.interIni = 1275; }).startsWith(QStringLiteral("Início de Intervalo inválido")));
    EXPECT_TRUE(com([](auto& d) { d.interIni = 700; }).startsWith(ordem));
    EXPECT_TRUE(com([](auto& d) { d.interFin = 1100; }).startsWith(ordem));
    EXPECT_TRUE(com([](auto& d) { d.horaFin = 1230; }).startsWith(ordem));
    EXPECT_TRUE(com([](auto& d) { d.intervalo = 0; }).startsWith(QStringLiteral("Intervalo Entre os Atendimentos")));
    EXPECT_TRUE(com([](auto& d) { d.intervalo = 75; }).startsWith(QStringLiteral("Intervalo Entre os Atendimentos")));
    // No interval at all (both ends equal) is a day without a break.
    EXPECT_EQ(com([](auto& d) { d.interIni = d.interFin = 1200; }), QString());
    EXPECT_EQ(com([](auto& d) { d.intervalo = 130; }), QString()); // 1 h 30
}

TEST(RegrasUsuarios, APaidServiceNeedsTheQuantityItsPackageCovers)
{
    const QString falta = QStringLiteral("Obrigatório o preenchimento da quantidade coberto no pacote.");
    const struct {
        double valor;
        int quantidade;
        bool aceito;
    } casos[] = {{0, 0, true}, {0, -1, true}, {0.01, 0, false}, {150, -2, false}, {150, 1, true}, {150, 12, true}};
    for (const auto& c : casos)
        EXPECT_EQ(fConferePgtoTSeg(c.valor, c.quantidade), c.aceito ? QString() : falta) << c.valor << ' ' << c.quantidade;
}

// --- On the server ---------------------------------------------------------------------------

const QString kSenha = QStringLiteral("s3nh@");

std::unique_ptr<RemoteConnection> logado(const TestServer& server, const QString& usuario,
                                         const QString& senha = kSenha)
{
    auto c = std::make_unique<RemoteConnection>();
    c->SetHostName(server.host());
    c->SetPort(server.port());
    c->SetDSAuthenticationUser(server.user());
    c->SetDSAuthenticationPassword(server.password());
    c->SetSessionToken(QString());
    c->Open();
    const QList<Value> r = c->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogin_Usuario"),
                                   {Value::text(usuario), Value::text(senha)});
    EXPECT_FALSE(r.value(0).toText().isEmpty()) << usuario.toStdString() << " was not logged in";
    c->SetSessionToken(r.value(0).toText());
    return c;
}

QString erro(const std::function<void()>& chamada)
{
    try {
        chamada();
    } catch (const Exception& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

QString msgUsuario(const QString& texto)
{
    return QStringLiteral("INI") + texto + QStringLiteral("FIM");
}

FieldDef campo(const char* name, FieldType type = FieldType::Integer, int size = 0)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

// A delta of one row: its fields, the old values (modified, deleted) and the new ones.
Delta delta(const QList<FieldDef>& campos, RowState estado, const Row& antes, const Row& depois)
{
    Delta d;
    d.fields = campos;
    DeltaRow r;
    r.state = estado;
    r.oldValues = antes;
    r.newValues = depois;
    d.rows << r;
    return d;
}

// A message for the user without the markers that carry it.
QString semMarcas(const QString& texto)
{
    if (texto.startsWith(QLatin1String("INI")) && texto.endsWith(QLatin1String("FIM")))
        return texto.mid(3, texto.size() - 6);
    return texto;
}

// The apply's outcome: empty when it was written, else the first error (the
// refusal of the whole apply or of a row).
QString aplica(RemoteConnection& c, const QString& provider, const Delta& d)
{
    QList<Value> r;
    const QString recusa = erro([&] {
        r = c.CallProvider(QStringLiteral("TDMUsuarios"), provider, QStringLiteral("ApplyUpdates"),
                           {Value::delta(d), Value::int32(0), Value()});
    });
    // A refusal naming the right missing reads as the plain one here.
    if (recusa != QStringLiteral("(no error)"))
        return test::fSemNomeDireito(semMarcas(recusa));
    const ApplyResult a = remote::decodeApplyResult(r.value(0).toBytes());
    if (a.committed && a.errorCount() == 0)
        return {};
    return a.errors.isEmpty() ? QStringLiteral("(not committed)")
                              : test::fSemNomeDireito(semMarcas(a.errors[0].message));
}

class CadUsuariosServidor : public ::testing::Test {
protected:
    static constexpr int kSupervisor = 71;
    static constexpr int kComum = 72;   // a normal user with every right on the users module (201)
    static constexpr int kAlvo = 73;
    static constexpr int kSemDireito = 74; // may only view module 201
    static constexpr int kManutencao = 2;

    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kSupervisor, QStringLiteral("super"), kSenha, 1});
        test::criaUsuario(db, {kComum, QStringLiteral("comum"), kSenha});
        test::criaUsuario(db, {kAlvo, QStringLiteral("alvo"), kSenha});
        test::criaUsuario(db, {kSemDireito, QStringLiteral("consulta"), kSenha});
        test::criaUsuario(db, {kManutencao, QStringLiteral("manutencao"), kSenha, 1});
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar,"
                                         " Alterar, Incluir, Excluir) SELECT 74, ID_Menu, 201, 0, 0, 1, 1, 1"
                                         " FROM Vemo_Modulos WHERE ID_Modulo = 201"));
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA)"
                                         " SELECT 74, ID_Menu, 0 FROM Vemo_Modulos WHERE ID_Modulo = 201"));
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar,"
                                         " Alterar, Incluir, Excluir) SELECT 72, ID_Menu, 201, 0, 0, 0, 0, 0"
                                         " FROM Vemo_Modulos WHERE ID_Modulo = 201"));
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA)"
                                         " SELECT 72, ID_Menu, 0 FROM Vemo_Modulos WHERE ID_Modulo = 201"));
        ASSERT_NO_THROW(server->logIn());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    static QString valor(const QString& sql) { return test::valorSql(server->database(), sql); }

    static QList<Value> defineSenha(RemoteConnection& c, int id, const QString& senha)
    {
        return c.Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fDefine_Senha"),
                      {Value::int32(id), Value::text(senha)});
    }

    static inline TestServer* server = nullptr;
};

// A supervisor gives another user's password; it is for one use (a change
// due at the next login) exactly when the user may change his own password.
TEST_F(CadUsuariosServidor, ASupervisorGivesAnotherUsersPasswordForOneUseOnlyWhenHeMayChangeIt)
{
    auto comum = logado(*server, QStringLiteral("comum"));
    auto super = logado(*server, QStringLiteral("super"));
    const QString hashAntes = valor(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = 73"));

    EXPECT_EQ(erro([&] { defineSenha(*comum, kAlvo, QStringLiteral("Nova1")); }),
              msgUsuario(QStringLiteral("Somente o supervisor pode definir a senha de outro usuário.")));
    EXPECT_TRUE(erro([&] { defineSenha(*super, kAlvo, QString(65, u'x')); })
                    .contains(QStringLiteral("a senha deve ter de 1 a 64 caracteres")));
    EXPECT_EQ(erro([&] { defineSenha(*super, kManutencao, QStringLiteral("Nova1")); }),
              msgUsuario(QStringLiteral("O registro do usuário de manutenção não pode ser alterado.")));
    // Their own password supervisors change with the current one.
    EXPECT_TRUE(erro([&] { defineSenha(*super, kSupervisor, QStringLiteral("Nova1")); })
                    .contains(QStringLiteral("informe a senha atual")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = 73")), hashAntes);

    const struct {
        int altSenha;     // "Não pode Alterar a Senha": 1 ticked
        const char* senha;
        const char* deve; // Deve_AltSenha after it: 0 a change is due
    } casos[] = {{1, "Nova1", "1"}, {0, "Nova senha de vinte", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.altSenha);
        test::execSql(server->database(), QStringLiteral("UPDATE Usu_Cfg SET Alt_Senha = ?, Deve_AltSenha = 1"
                                                         " WHERE ID_Usuario = 73"),
                      {c.altSenha});
        const QString senha = QString::fromLatin1(c.senha);
        ASSERT_EQ(defineSenha(*super, kAlvo, senha).value(0).toBool(), true);
        EXPECT_TRUE(server::fConfereSenha(senha, valor(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = 73"))));
        EXPECT_EQ(valor(QStringLiteral("SELECT Deve_AltSenha FROM Usu_Cfg WHERE ID_Usuario = 73")), QString::fromLatin1(c.deve));
        // The new password logs the user in.
        logado(*server, QStringLiteral("alvo"), senha);
    }
    test::execSql(server->database(), QStringLiteral("UPDATE Usu_Senhas SET Senha_Hash = ? WHERE ID_Usuario = 73"),
                  {hashAntes});
    test::execSql(server->database(), QStringLiteral("UPDATE Usu_Cfg SET Deve_AltSenha = 1, Alt_Senha = 1 WHERE ID_Usuario = 73"));
}

TEST_F(CadUsuariosServidor, TypeStatusAndTheMaintenanceUsersRecordAreCheckedOnTheServer)
{
    const QList<FieldDef> campos = {campo("ID_Pessoa"), campo("Usuario", FieldType::SmallInt),
                                    campo("Status", FieldType::SmallInt)};
    const Delta promove = delta(campos, RowState::Modified, {kAlvo, 2, 0}, {kAlvo, 1, 0});
    const Delta bloqueia = delta(campos, RowState::Modified, {kAlvo, 2, 0}, {kAlvo, 2, 1});
    auto comum = logado(*server, QStringLiteral("comum"));
    // The users' rights do not reach what only a supervisor does, and the
    // refusal says so.
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsuarios"), promove), fMsgSomenteSupervisor());
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsuarios"), bloqueia), fMsgSomenteSupervisor());
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario || ' ' || Status FROM Pessoas WHERE ID_Pessoa = 73")),
              QStringLiteral("2 0"));

    auto super = logado(*server, QStringLiteral("super"));
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsuarios"), bloqueia), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Status FROM Pessoas WHERE ID_Pessoa = 73")), QStringLiteral("1"));
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsuarios"),
                     delta(campos, RowState::Modified, {kAlvo, 2, 1}, {kAlvo, 2, 0})),
              QString());

    const QString manutencao = QStringLiteral("O registro do usuário de manutenção não pode ser alterado.");
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsuarios"),
                     delta(campos, RowState::Modified, {kManutencao, 1, 0}, {kManutencao, 2, 0})),
              manutencao);
    const QList<FieldDef> cfg = {campo("ID_Usuario"), campo("Usuario", FieldType::String, 20),
                                 campo("Alt_Senha", FieldType::SmallInt)};
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"),
                     delta(cfg, RowState::Modified, {kManutencao, QStringLiteral("manutencao"), 1},
                           {kManutencao, QStringLiteral("outro"), 1})),
              manutencao);
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"),
                     delta(cfg, RowState::Modified, {kManutencao, QStringLiteral("manutencao"), 1},
                           {kManutencao, QStringLiteral("manutencao"), 0})),
              manutencao);
    // The password switches and another user's login are the supervisor's,
    // and so is one's own login where one may not change one's password; a
    // person who is a user is not deleted, whoever asks.
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsu_Cfg"),
                     delta(cfg, RowState::Modified, {kAlvo, QStringLiteral("alvo"), 1}, {kAlvo, QStringLiteral("alvo"), 0})),
              fMsgSomenteSupervisor());
    const QList<FieldDef> login = {campo("ID_Usuario"), campo("Usuario", FieldType::String, 20)};
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsu_Cfg"),
                     delta(login, RowState::Modified, {kAlvo, QStringLiteral("alvo")}, {kAlvo, QStringLiteral("alvo2")})),
              fMsgSomenteSupervisor());
    test::execSql(server->database(), QStringLiteral("UPDATE Usu_Cfg SET Alt_Senha = 1 WHERE ID_Usuario = 72"));
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsu_Cfg"),
                     delta(login, RowState::Modified, {kComum, QStringLiteral("comum")}, {kComum, QStringLiteral("comum2")})),
              fMsgSomenteSupervisor());
    EXPECT_EQ(valor(QStringLiteral("SELECT Usuario || '/' || (SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = 72)"
                                   " FROM Usu_Cfg WHERE ID_Usuario = 73")),
              QStringLiteral("alvo/comum"));
    const QString naoExcluido = QStringLiteral("Um usuário não é excluído. Para que ele não entre mais no sistema, um"
                                               " Supervisor Vemo® o bloqueia ou desativa pelo seu Status.");
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsuarios"), delta(campos, RowState::Deleted, {kAlvo, 2, 0}, {})),
              naoExcluido);
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"), delta(cfg, RowState::Deleted, {kAlvo, QStringLiteral("alvo"), 1}, {})),
              naoExcluido);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 73")), QStringLiteral("1"));
}

TEST_F(CadUsuariosServidor, TheSatellitesNeedTheRightsOfTheUsersModule)
{
    const Delta vinculo = delta({campo("ID_Usuario"), campo("Vinculo", FieldType::SmallInt)}, RowState::Modified,
                                {kAlvo, 0}, {kAlvo, 1});
    auto consulta = logado(*server, QStringLiteral("consulta"));
    EXPECT_EQ(aplica(*consulta, QStringLiteral("DspUsu_Ad"), vinculo), fMsgSemPermissao());
    EXPECT_EQ(valor(QStringLiteral("SELECT Vinculo FROM Usu_Ad WHERE ID_Usuario = 73")), QStringLiteral("0"));
    auto comum = logado(*server, QStringLiteral("comum"));
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsu_Ad"), vinculo), QString());
    EXPECT_EQ(aplica(*comum, QStringLiteral("DspUsu_Ad"),
                     delta(vinculo.fields, RowState::Modified, {kAlvo, 1}, {kAlvo, 0})),
              QString());
}

TEST_F(CadUsuariosServidor, ALoginTakenByAnotherUserIsRefusedAndTheUserIsSavedAsOneTransaction)
{
    auto super = logado(*server, QStringLiteral("super"));
    const QList<FieldDef> cfg = {campo("ID_Usuario"), campo("Usuario", FieldType::String, 20)};
    const Delta login = delta(cfg, RowState::Modified, {kAlvo, QStringLiteral("alvo")}, {kAlvo, QStringLiteral("Cómum ")});
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"), login),
              QStringLiteral("Usuário já está cadastrado para Usuário comum"));

    // The person row and its login settings together: the refused login
    // leaves the name unchanged too.
    const Delta nome = delta({campo("ID_Pessoa"), campo("Nome", FieldType::String, 100)}, RowState::Modified,
                             {kAlvo, QStringLiteral("Usuário alvo")}, {kAlvo, QStringLiteral("Outro Nome")});
    const QList<Value> r = super->CallProvider(
        QStringLiteral("TDMUsuarios"), QStringLiteral("DspUsuarios"), QStringLiteral("ApplyUpdatesTogether"),
        {Value(), Value::text(QStringLiteral("DspUsuarios")), Value::delta(nome), Value::text(QStringLiteral("DspUsu_Cfg")),
         Value::delta(login)});
    ASSERT_EQ(r.size(), 2);
    EXPECT_FALSE(remote::decodeApplyResult(r[0].toBytes()).committed);
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 73")), QStringLiteral("Usuário alvo"));

    // A login of its own is taken.
    const Delta novo = delta(cfg, RowState::Modified, {kAlvo, QStringLiteral("alvo")}, {kAlvo, QStringLiteral("alvo2")});
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"), novo), QString());
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Cfg"),
                     delta(cfg, RowState::Modified, {kAlvo, QStringLiteral("alvo2")}, {kAlvo, QStringLiteral("alvo")})),
              QString());
}

TEST_F(CadUsuariosServidor, ADoctorsLogonCompanyBringsItsWeekAndTakesItAway)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {81, QStringLiteral("medico"), kSenha, 2, 0, {}, 1, {}, -1});
    test::execSql(db, QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (81, 0)"));
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa) VALUES (8100, 'Unidade Sul', 1)"));
    auto super = logado(*server, QStringLiteral("super"));
    const QList<FieldDef> campos = {campo("ID_Usuario"), campo("ID_Empresa"), campo("Status", FieldType::SmallInt),
                                    campo("Tipo_Empresa", FieldType::SmallInt)};

    ASSERT_EQ(aplica(*super, QStringLiteral("DspUsu_Empresas"), delta(campos, RowState::Inserted, {}, {81, 8100, 0, 0})),
              QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(Dia_Semana || ':' || Atende || ':' || Atend_Hora_Ini || '-'"
                                   " || Atend_Inter_Ini || '-' || Atend_Inter_Fin || '-' || Atend_Hora_Fin || '/'"
                                   " || Atend_Intervalo || '/' || Atend_Max_Manha || '/' || Atend_Max_Tarde || '/'"
                                   " || Status || '/' || ID_Usu_Cad, ' ' ORDER BY Dia_Semana)"
                                   " FROM Usu_MedHorario WHERE ID_Usuario = 81 AND ID_Empresa = 8100")),
              QStringLiteral("1:1:800-1200-1300-1800/10/35/35/0/71 2:0:800-1200-1300-1800/10/35/35/0/71"
                             " 3:0:800-1200-1300-1800/10/35/35/0/71 4:0:800-1200-1300-1800/10/35/35/0/71"
                             " 5:0:800-1200-1300-1800/10/35/35/0/71 6:0:800-1200-1300-1800/10/35/35/0/71"
                             " 7:1:800-1200-1300-1800/10/35/35/0/71"));

    // A client company (kind 1) brings no week.
    ASSERT_EQ(aplica(*super, QStringLiteral("DspUsu_Empresas"), delta(campos, RowState::Inserted, {}, {81, 1, 0, 1})),
              QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_MedHorario WHERE ID_Usuario = 81")), QStringLiteral("7"));

    // Unsound times are refused; sound ones are written.
    const QList<FieldDef> dia = {campo("ID_Usuario"), campo("ID_Empresa"), campo("Dia_Semana", FieldType::SmallInt),
                                 campo("Atend_Hora_Ini", FieldType::SmallInt), campo("Atend_Inter_Ini", FieldType::SmallInt)};
    EXPECT_TRUE(aplica(*super, QStringLiteral("DspUsu_MedHorario"),
                       delta(dia, RowState::Modified, {81, 8100, 2, 800, 1200}, {81, 8100, 2, 870, 1200}))
                    .startsWith(QStringLiteral("Horário Inicial inválido")));
    EXPECT_TRUE(aplica(*super, QStringLiteral("DspUsu_MedHorario"),
                       delta(dia, RowState::Modified, {81, 8100, 2, 800, 1200}, {81, 8100, 2, 1230, 1200}))
                    .startsWith(QStringLiteral("Os horários devem seguir a ordem")));
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_MedHorario"),
                     delta(dia, RowState::Modified, {81, 8100, 2, 800, 1200}, {81, 8100, 2, 730, 1130})),
              QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Atend_Hora_Ini || '-' || Atend_Inter_Ini FROM Usu_MedHorario"
                                   " WHERE ID_Usuario = 81 AND ID_Empresa = 8100 AND Dia_Semana = 2")),
              QStringLiteral("730-1130"));

    // Deleting the logon company deletes its week.
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Empresas"), delta(campos, RowState::Deleted, {81, 8100, 0, 0}, {})),
              QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_MedHorario WHERE ID_Usuario = 81")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_Empresas WHERE ID_Usuario = 81")), QStringLiteral("1"));
}

TEST_F(CadUsuariosServidor, AnAccreditedUserWithLoginNeedsThePartnerForALogonCompany)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {82, QStringLiteral("credenciado"), kSenha, 5, 0, {}, 1, {}, -1});
    auto super = logado(*server, QStringLiteral("super"));
    const QList<FieldDef> campos = {campo("ID_Usuario"), campo("ID_Empresa"), campo("Status", FieldType::SmallInt),
                                    campo("Tipo_Empresa", FieldType::SmallInt)};
    const Delta logon = delta(campos, RowState::Inserted, {}, {82, 1, 0, 0});
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Empresas"), logon),
              QStringLiteral("Obrigatório o preenchimento do parceiro Credenciado."));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_Empresas WHERE ID_Usuario = 82")), QStringLiteral("0"));
    test::execSql(db, QStringLiteral("UPDATE Usu_Cfg SET ID_Parceiro = 1 WHERE ID_Usuario = 82"));
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_Empresas"), logon), QString());
}

TEST_F(CadUsuariosServidor, PayTablesCheckThePackageAndTheRightsAndShowTheProduct)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                                     " (7301, 'Visita técnica', 2), (7302, 'Consulta ocupacional', 0)"));
    const QList<FieldDef> tseg = {campo("ID_Usuario"), campo("ID_Produto"), campo("Vlr_TSeg", FieldType::Float),
                                  campo("Qtde_Coberto", FieldType::SmallInt), campo("Vlr_Pacote", FieldType::Float),
                                  campo("DscProduto", FieldType::String, 60)};
    const QString falta = QStringLiteral("Obrigatório o preenchimento da quantidade coberto no pacote.");
    auto super = logado(*server, QStringLiteral("super"));
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_PgtoTSeg"),
                     delta(tseg, RowState::Inserted, {}, {kAlvo, 7301, 120.0, QVariant(), 0.0, QStringLiteral("x")})),
              falta);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Usu_PgtoTSeg WHERE ID_Usuario = 73")), QStringLiteral("0"));
    ASSERT_EQ(aplica(*super, QStringLiteral("DspUsu_PgtoTSeg"),
                     delta(tseg, RowState::Inserted, {}, {kAlvo, 7301, 0.0, QVariant(), 0.0, QStringLiteral("x")})),
              QString());
    // A change that carries only the value is checked with the stored quantity.
    const QList<FieldDef> so = {campo("ID_Usuario"), campo("ID_Produto"), campo("Vlr_TSeg", FieldType::Float)};
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_PgtoTSeg"),
                     delta(so, RowState::Modified, {kAlvo, 7301, 0.0}, {kAlvo, 7301, 80.0})),
              falta);
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_PgtoTSeg"),
                     delta(tseg, RowState::Modified, {kAlvo, 7301, 0.0, QVariant(), 0.0, QStringLiteral("x")},
                           {kAlvo, 7301, 80.0, 4, 300.0, QStringLiteral("x")})),
              QString());
    // The shown description is not stored; the audit columns are the server's.
    EXPECT_EQ(valor(QStringLiteral("SELECT Vlr_TSeg || '/' || Qtde_Coberto || '/' || Vlr_Pacote || '/' || Status || '/'"
                                   " || ID_Usu_Cad || '/' || (Dta_Cad IS NOT NULL) FROM Usu_PgtoTSeg WHERE ID_Usuario = 73")),
              QStringLiteral("80.00/4/300.00/0/71/true"));

    // Module 201's rights: a user who may only view it writes no pay row.
    const QList<FieldDef> med = {campo("ID_Usuario"), campo("ID_Produto"), campo("Vlr_Interno", FieldType::Float),
                                 campo("Vlr_Externo", FieldType::Float)};
    const Delta consulta = delta(med, RowState::Inserted, {}, {kAlvo, 7302, 90.0, 110.0});
    auto semDireito = logado(*server, QStringLiteral("consulta"));
    EXPECT_EQ(aplica(*semDireito, QStringLiteral("DspUsu_PgtoMed"), consulta), fMsgSemPermissao());
    EXPECT_EQ(aplica(*super, QStringLiteral("DspUsu_PgtoMed"), consulta), QString());
    EXPECT_EQ(valor(QStringLiteral("SELECT Vlr_Interno || '/' || Vlr_Externo FROM Usu_PgtoMed WHERE ID_Usuario = 73")),
              QStringLiteral("90.00/110.00"));
}

TEST_F(CadUsuariosServidor, SellerTablesNeedTheRightsAndShowTheirProductsAndRegions)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                                     " (7401, 'Treinamento NR-35', 2)"));
    test::execSql(db, QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (741, 'Vale do Paraíba')"));
    const auto pct = [](const char* nome) { return campo(nome, FieldType::Float); };
    const struct {
        const char* provedor;
        QList<FieldDef> campos;
        Row linha;
        const char* consulta; // what the table keeps of the row
        const char* esperado;
    } casos[] = {
        {"DspUsu_VdrComProd",
         {campo("ID_Usuario"), campo("ID_Produto"), pct("Pct_Comissao"), pct("Pct_MaxDesconto"), pct("Pct_AbatComissao"),
          campo("DscProduto", FieldType::String, 60)},
         {kAlvo, 7401, 5.0, 10.0, 1.5, QStringLiteral("x")},
         "SELECT ID_Produto || '/' || Pct_Comissao || '/' || Pct_MaxDesconto || '/' || Pct_AbatComissao || '/'"
         " || ID_Usu_Cad FROM Usu_VdrComProd WHERE ID_Usuario = 73",
         "7401/5/10/1.5/71"},
        {"DspUsu_VdrComFaixas",
         {campo("ID_Usuario"), campo("Vlr_Faixa", FieldType::Float), pct("Pct_Comissao"), pct("Pct_MaxDesconto"),
          pct("Pct_AbatComissao")},
         {kAlvo, 15000.0, 3.0, 0.0, 0.0},
         "SELECT Vlr_Faixa || '/' || Pct_Comissao FROM Usu_VdrComFaixas WHERE ID_Usuario = 73", "15000.00/3"},
        {"DspUsu_VdrMetas",
         {campo("ID_Usuario"), campo("Dta_Inicial", FieldType::Date), campo("Dta_Final", FieldType::Date),
          campo("Vlr_Meta", FieldType::Float)},
         {kAlvo, QDate(2026, 1, 1), QDate(2026, 3, 31), 90000.0},
         "SELECT Dta_Inicial || '/' || Dta_Final || '/' || Vlr_Meta FROM Usu_VdrMetas WHERE ID_Usuario = 73",
         "2026-01-01/2026-03-31/90000.00"},
        {"DspUsu_VdrRegioes",
         {campo("ID_Usuario"), campo("ID_Regiao"), campo("DscRegiao", FieldType::String, 50)},
         {kAlvo, 741, QStringLiteral("x")},
         "SELECT ID_Regiao || '/' || Status FROM Usu_VdrRegioes WHERE ID_Usuario = 73", "741/0"},
    };
    auto semDireito = logado(*server, QStringLiteral("consulta"));
    auto super = logado(*server, QStringLiteral("super"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.provedor);
        const QString provedor = QString::fromLatin1(c.provedor);
        const Delta d = delta(c.campos, RowState::Inserted, {}, c.linha);
        EXPECT_EQ(aplica(*semDireito, provedor, d), fMsgSemPermissao());
        EXPECT_EQ(aplica(*super, provedor, d), QString());
        EXPECT_EQ(valor(QString::fromLatin1(c.consulta)), QString::fromLatin1(c.esperado));
    }

    // The product's and the region's descriptions come with the rows.
    for (auto [provedor, campoDsc, esperado] : {std::tuple{"DspUsu_VdrComProd", "DscProduto", "Treinamento NR-35"},
                                                std::tuple{"DspUsu_VdrRegioes", "DscRegiao", "Vale do Paraíba"}}) {
        Params p;
        p.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, kAlvo);
        const QList<Value> r = super->CallProvider(QStringLiteral("TDMUsuarios"), QString::fromLatin1(provedor),
                                                   QStringLiteral("GetData"), {Value(), Value::params(p)});
        ClientDataSet cds;
        cds.SetData(r.value(0).toPacket());
        ASSERT_EQ(cds.RecordCount(), 1) << provedor;
        EXPECT_EQ(cds.FieldByName(QString::fromLatin1(campoDsc))->AsString(), QString::fromUtf8(esperado));
    }
}

} // namespace
