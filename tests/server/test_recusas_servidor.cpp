// What the program never sends, sent to a real server as a hand-made or
// outdated workstation would: the catalogues of no module of their own answer
// to the module of the window that opens them, appointments are their
// owner's, creator's and the commercial follow-up's, deletes the program
// never makes are refused with its words, a one-time password is changed
// before anything else, a receipt of the cash desk is cancelled only there,
// the switch to the customised documentation waits for the addenda, a login
// is one user's, a certificate is saved with the password that opens it and
// a document with its check digits.

#include "core/LoginTestSupport.h"
#include "core/PfxTestSupport.h"
#include "support/PrintTexts.h"

#include "server/config/Cadastros.h"

#include "platform/data/DireitoFaltante.h"
#include "platform/data/WireCbor.h"
#include "platform/remote/RemoteConnection.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
using test::erro;

constexpr int kSupervisor = 140;
constexpr int kSemDireitos = 141; // no row of his own, no profile
constexpr int kDono = 142;        // every right; owns and creates appointments
constexpr int kOutro = 143;       // every right; another user
constexpr int kVendedor = 144;    // the sales actions (menu 3, module 306) only
constexpr int kMapas = 145;       // the risk maps (menu 2, module 301): view and insert
constexpr int kEquipamentos = 146; // the equipment (menu 1, module 11): view and edit
constexpr int kVendasConsulta = 139; // the sales actions: view only

FieldDef campo(const char* nome, FieldType tipo, int tamanho = 0)
{
    FieldDef f{QString::fromLatin1(nome), tipo, tamanho};
    f.providerFlags = quint8(pfInUpdate | pfInWhere);
    return f;
}

DeltaRow linha(RowState estado, QList<QVariant> antes, QList<QVariant> depois = {})
{
    DeltaRow r;
    r.state = estado;
    r.oldValues = std::move(antes);
    r.newValues = std::move(depois);
    return r;
}

QString msg(const QString& texto)
{
    return QStringLiteral("INI") + texto + QStringLiteral("FIM");
}

class RecusasServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kSupervisor, QStringLiteral("chefe"), kSenha, 1});
        test::criaUsuario(db, {kSemDireitos, QStringLiteral("nada"), kSenha});
        test::criaUsuario(db, {kDono, QStringLiteral("dono"), kSenha});
        test::criaUsuario(db, {kOutro, QStringLiteral("outro"), kSenha});
        test::criaUsuario(db, {kVendedor, QStringLiteral("vendedor"), kSenha});
        test::criaUsuario(db, {kMapas, QStringLiteral("mapas"), kSenha});
        test::criaUsuario(db, {kEquipamentos, QStringLiteral("equip"), kSenha});
        test::criaUsuario(db, {kVendasConsulta, QStringLiteral("vendasleitura"), kSenha});
        test::todosOsDireitos(db, kDono);
        test::todosOsDireitos(db, kOutro);
        test::execSql(db, QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES"
                                         " (144, 3, 0), (145, 2, 0), (146, 1, 0), (139, 3, 0)"));
        test::execSql(db, QStringLiteral(
            "INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir)"
            " VALUES (144, 3, 306, 0, 0, 0, 0, 0), (145, 2, 301, 0, 0, 1, 0, 1), (146, 1, 11, 0, 0, 0, 1, 1),"
            " (139, 3, 306, 0, 0, 1, 1, 1)"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    static QString valor(const QString& sql) { return test::valorSql(server->database(), sql); }

    static std::unique_ptr<RemoteConnection> logado(const QString& usuario, const QString& senha = kSenha)
    {
        return test::logado(*server, usuario, senha);
    }

    // The apply's first error, or "(no error)"; a raised refusal as its text.
    static QString aplica(RemoteConnection& c, const QString& classe, const QString& provider, const Delta& d)
    {
        return erro([&] {
            const QList<Value> r = c.CallProvider(classe, provider, QStringLiteral("ApplyUpdates"),
                                                  {Value::delta(d), Value::int32(0), Value()});
            const ApplyResult a = remote::decodeApplyResult(r.value(0).toBytes());
            if (a.errorCount() > 0)
                throw DatabaseError(a.errors.value(0).message);
        });
    }

    static QString le(RemoteConnection& c, const QString& classe, const QString& provider, const Params& p)
    {
        return erro([&] { c.CallProvider(classe, provider, QStringLiteral("GetData"), {Value(), Value::params(p)}); });
    }

    static inline TestServer* server = nullptr;
};

// --- Catalogues of no module of their own -------------------------------------------------

TEST_F(RecusasServidor, CataloguesOfNoModuleAnswerToTheModuleOfTheWindowThatOpensThem)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Equipamentos (ID_Equipamento, Descricao) VALUES (901, 'Decibelímetro')"));
    auto nada = logado(QStringLiteral("nada"));
    auto mapas = logado(QStringLiteral("mapas"));
    auto equip = logado(QStringLiteral("equip"));
    auto chefe = logado(QStringLiteral("chefe"));

    const auto conclusao = [](int id) {
        Delta d;
        d.fields = {campo("ID_ConLaudo", FieldType::SmallInt), campo("Descricao", FieldType::String, 50)};
        d.rows = {linha(RowState::Inserted, {}, {id, QStringLiteral("Conclusão %1").arg(id)})};
        return d;
    };
    const auto afericao = [](const QDate& dia) {
        Delta d;
        d.fields = {campo("ID_Equipamento", FieldType::SmallInt), campo("Dta_Afericao", FieldType::Date)};
        d.rows = {linha(RowState::Inserted, {}, {901, dia})};
        return d;
    };
    Delta tipo;
    tipo.fields = {campo("ID_TipoCompromisso", FieldType::SmallInt)};
    tipo.rows = {linha(RowState::Deleted, {7})};
    Delta municipio;
    municipio.fields = {campo("Cod_Municipio", FieldType::Integer), campo("Nome", FieldType::String, 60),
                        campo("UF", FieldType::String, 2)};
    municipio.rows = {linha(RowState::Inserted, {}, {9900001, QStringLiteral("Vila Inventada"), QStringLiteral("SP")})};
    Delta pessoa;
    pessoa.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nome", FieldType::String, 100)};
    pessoa.rows = {linha(RowState::Modified, {7401, QStringLiteral("Pessoa da Agenda")}, {7401, QStringLiteral("Outro Nome")})};
    const QString municipiosSoLeem = QStringLiteral("O provedor DspMunicipios não grava alterações");
    const QString pessoasSoLeem = QStringLiteral("O provedor DspPessoas não grava alterações");

    // A refusal names the first box the user lacks: here the menu group of
    // the module that opens the catalogue.
    const auto semGrupo = [](const char* menu) {
        return msg(fMsgSemDireito(QString::fromUtf8(menu), QString::fromUtf8(menu), QStringLiteral("Habilitar")));
    };
    const QString semCadastros = semGrupo("Cadastros");
    const struct {
        const char* nome;
        RemoteConnection* c;
        const char* classe;
        const char* provider;
        Delta d;
        QString resultado;
    } casos[] = {
        {"NoRightsInsertsAReportConclusion", nada.get(), "TDMCadastros", "DspCon_Laudos", conclusao(801),
         semGrupo("Medicina e Segurança do Trabalho")},
        {"TheRiskMapsInsertAReportConclusion", mapas.get(), "TDMCadastros", "DspCon_Laudos", conclusao(802),
         QStringLiteral("(no error)")},
        {"NoRightsWritesACalibration", nada.get(), "TDMEquipamentos", "DspEquip_Afericoes",
         afericao(QDate(2026, 1, 5)), semCadastros},
        {"RiskMapsWriteACalibration", mapas.get(), "TDMEquipamentos", "DspEquip_Afericoes", afericao(QDate(2026, 1, 6)),
         semCadastros},
        // The calibration history is written under the equipment's edit right.
        {"TheEquipmentsEditorWritesACalibration", equip.get(), "TDMEquipamentos", "DspEquip_Afericoes",
         afericao(QDate(2026, 1, 7)), QStringLiteral("(no error)")},
        {"NoRightsDeletesAnAppointmentType", nada.get(), "TDMCadastros", "DspTipos_Compromisso", tipo,
         semGrupo("Configurações do Vemo® q5")},
        {"TheSupervisorDeletesAnAppointmentType", chefe.get(), "TDMCadastros", "DspTipos_Compromisso", tipo,
         msg(server::fMsgOperacaoNaoPermitida())},
        // Every picker of a municipality or of an appointment's person only
        // consults: neither provider writes, whoever asks.
        {"NoRightsInsertsAMunicipality", nada.get(), "TDMCadastros", "DspMunicipios", municipio, municipiosSoLeem},
        {"TheSupervisorInsertsAMunicipality", chefe.get(), "TDMCadastros", "DspMunicipios", municipio,
         municipiosSoLeem},
        {"NoRightsRenamesAPersonThroughTheAppointmentsSearch", nada.get(), "TDMUsuarios", "DspPessoas", pessoa,
         pessoasSoLeem},
        {"TheSupervisorRenamesAPersonThroughTheAppointmentsSearch", chefe.get(), "TDMUsuarios", "DspPessoas", pessoa,
         pessoasSoLeem},
    };
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (7401, 'Pessoa da Agenda', 1)"
                                     " ON CONFLICT DO NOTHING"));
    test::execSql(db, QStringLiteral("INSERT INTO Tipos_Compromisso (ID_TipoCompromisso, Descricao, Status)"
                                     " VALUES (7, 'Visita técnica', 0) ON CONFLICT DO NOTHING"));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(aplica(*caso.c, QString::fromLatin1(caso.classe), QString::fromLatin1(caso.provider), caso.d),
                  caso.resultado);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_ConLaudo::text, ',' ORDER BY 1) FROM Con_Laudos"
                                   " WHERE ID_ConLaudo IN (801, 802)")),
              QStringLiteral("802"));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(to_char(Dta_Afericao, 'DD'), ',' ORDER BY 1) FROM Equip_Afericoes"
                                   " WHERE ID_Equipamento = 901")),
              QStringLiteral("07"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Tipos_Compromisso WHERE ID_TipoCompromisso = 7")),
              QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Municipios WHERE Cod_Municipio = 9900001")),
              QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 7401")),
              QStringLiteral("Pessoa da Agenda"));

    // A catalogue is read by every logged user, as his own statement reads it.
    Params p;
    p.add(QStringLiteral("ID_TipoCompromisso"), FieldType::SmallInt, 7);
    EXPECT_EQ(le(*nada, QStringLiteral("TDMCadastros"), QStringLiteral("DspTipos_Compromisso"), p),
              QStringLiteral("(no error)"));
    // So are the municipalities that every address picks and the people of
    // the appointment window's search, which every user opens.
    Params m;
    m.add(QStringLiteral("Cod_Municipio"), FieldType::Integer, 9900001);
    EXPECT_EQ(le(*nada, QStringLiteral("TDMCadastros"), QStringLiteral("DspMunicipios"), m), QStringLiteral("(no error)"));
    Params pe;
    pe.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, 7401);
    EXPECT_EQ(le(*nada, QStringLiteral("TDMUsuarios"), QStringLiteral("DspPessoas"), pe), QStringLiteral("(no error)"));
    // The equipment's history is the equipment's to read.
    Params e;
    e.add(QStringLiteral("ID_Equipamento"), FieldType::SmallInt, 901);
    EXPECT_EQ(le(*nada, QStringLiteral("TDMEquipamentos"), QStringLiteral("DspEquip_Afericoes"), e), semCadastros);
    EXPECT_EQ(le(*equip, QStringLiteral("TDMEquipamentos"), QStringLiteral("DspEquip_Afericoes"), e),
              QStringLiteral("(no error)"));
}

// --- Appointments ----------------------------------------------------------------------------

TEST_F(RecusasServidor, AnAppointmentIsItsOwnersItsCreatorsAndAFollowUpTheSalesActions)
{
    QSqlDatabase db = server->database();
    // 501: the owner's own; 502: created by 142 for 143; 503: 143's follow-up
    // of a client.
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (7501, 'Cliente Seguido', 1)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Compromissos (ID_Compromisso, ID_Empresa, ID_Proprietario, ID_Usu_Cad, ID_TipoCompromisso, Assunto,"
        " Dta_Inicio, Hora_Inicio, ID_Pessoa) VALUES"
        " (501, 1, 142, 142, 1, 'Próprio', CURRENT_DATE, '08:00', NULL),"
        " (502, 1, 143, 142, 1, 'Direcionado', CURRENT_DATE, '09:00', NULL),"
        " (503, 1, 143, 143, 1, 'Follow up', CURRENT_DATE, '10:00', 7501)"));
    test::execSql(db, QStringLiteral("INSERT INTO Comp_Obs (ID_Compromisso, Compromisso) VALUES (501, 'Texto do dono')"));
    auto dono = logado(QStringLiteral("dono"));
    auto outro = logado(QStringLiteral("outro"));
    auto vendedor = logado(QStringLiteral("vendedor"));

    const auto muda = [](int id, const char* antes, const char* depois) {
        Delta d;
        d.fields = {campo("ID_Compromisso", FieldType::Integer), campo("Assunto", FieldType::String, 50)};
        d.rows = {linha(RowState::Modified, {id, QString::fromUtf8(antes)}, {id, QString::fromUtf8(depois)})};
        return d;
    };
    const auto exclui = [](int id) {
        Delta d;
        d.fields = {campo("ID_Compromisso", FieldType::Integer)};
        d.rows = {linha(RowState::Deleted, {id})};
        return d;
    };
    const auto novo = [](int id, int criador) {
        Delta d;
        d.fields = {campo("ID_Compromisso", FieldType::Integer), campo("ID_Empresa", FieldType::Integer),
                    campo("ID_Proprietario", FieldType::Integer), campo("ID_Usu_Cad", FieldType::Integer),
                    campo("Assunto", FieldType::String, 50), campo("Dta_Inicio", FieldType::Date),
                    campo("Hora_Inicio", FieldType::Time)};
        d.rows = {linha(RowState::Inserted, {},
                        {id, 1, 143, criador, QStringLiteral("Novo"), QDate::currentDate(), QTime(11, 0)})};
        return d;
    };
    Delta texto;
    texto.fields = {campo("ID_Compromisso", FieldType::Integer), campo("Compromisso", FieldType::Memo)};
    texto.rows = {linha(RowState::Modified, {501, QStringLiteral("Texto do dono")}, {501, QStringLiteral("Lido e trocado")})};

    // Each refusal says why: another's appointment, an own one that is no
    // follow-up deleted, the creator changed, the sales actions' box missing.
    auto vendasLe = logado(QStringLiteral("vendasleitura"));
    const QString deOutro = msg(QStringLiteral("Este compromisso é de outro usuário: somente o seu proprietário e quem o"
                                               " incluiu o consultam e alteram."));
    const QString naoExclui = msg(QStringLiteral("Somente um follow-up, o compromisso de uma pessoa, é excluído. Um"
                                                 " compromisso é encerrado pelo seu Status."));
    const auto semAcoes = [](const char* caixa) {
        return msg(fMsgSemDireito(QStringLiteral("Comercial"), QStringLiteral("Ações de Vendas"), QString::fromUtf8(caixa)));
    };
    const QString ok = QStringLiteral("(no error)");
    const QString usuarios = QStringLiteral("TDMUsuarios");
    const QString dsp = QStringLiteral("DspCompromissos");
    const struct {
        const char* nome;
        RemoteConnection* c;
        std::function<QString(RemoteConnection&)> chamada;
        QString resultado;
    } casos[] = {
        {"AnotherUserChangesIt", outro.get(), [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(501, "Próprio", "Dele")); },
         deOutro},
        {"AnotherUserChangesItsText", outro.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, QStringLiteral("DspComp_Obs"), texto); }, deOutro},
        {"TheOwnerDeletesIt", dono.get(), [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, exclui(501)); },
         naoExclui},
        {"TheSalesActionsChangeAnAppointmentOfNoOne", vendedor.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(501, "Próprio", "Vendas")); }, deOutro},
        {"ViewingTheSalesActionsChangesNoFollowUp", vendasLe.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(503, "Follow up", "Lido")); }, semAcoes("Alterar")},
        {"ViewingTheSalesActionsDeletesNoFollowUp", vendasLe.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, exclui(503)); }, semAcoes("Excluir")},
        {"AChangeOfAnAppointmentGone", dono.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(509, "Apagado", "Outro")); },
         msg(QStringLiteral("Este compromisso não existe mais: foi excluído."))},
        {"TheOwnerChangesIt", dono.get(), [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(501, "Próprio", "Meu")); },
         ok},
        {"TheCreatorChangesWhatHeDirected", dono.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(502, "Direcionado", "Revisto")); }, ok},
        // Created in another's name: the creator is who created it.
        {"ANewOneInAnothersName", outro.get(), [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, novo(505, kDono)); },
         ok},
        {"TheCreatorChangesItsCreator", outro.get(),
         [&](RemoteConnection& c) {
             Delta d;
             d.fields = {campo("ID_Compromisso", FieldType::Integer), campo("ID_Usu_Cad", FieldType::Integer)};
             d.rows = {linha(RowState::Modified, {505, kOutro}, {505, kDono})};
             return aplica(c, usuarios, dsp, d);
         },
         msg(fMsgSomenteSupervisor())},
        {"TheSalesActionsChangeAFollowUp", vendedor.get(),
         [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, muda(503, "Follow up", "Retorno")); }, ok},
        {"TheDeskDeletesAFollowUp", vendedor.get(), [&](RemoteConnection& c) { return aplica(c, usuarios, dsp, exclui(503)); },
         ok},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(caso.chamada(*caso.c), caso.resultado);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Compromisso || ':' || Assunto, ',' ORDER BY 1) FROM Compromissos"
                                   " WHERE ID_Compromisso BETWEEN 501 AND 505")),
              QStringLiteral("501:Meu,502:Revisto,505:Novo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_Usu_Cad FROM Compromissos WHERE ID_Compromisso = 505")),
              QString::number(kOutro));
    EXPECT_EQ(valor(QStringLiteral("SELECT Compromisso FROM Comp_Obs WHERE ID_Compromisso = 501")),
              QStringLiteral("Texto do dono"));

    // Reading one: the owner's, the creator's; nobody else's.
    Params p;
    p.add(QStringLiteral("ID_Compromisso"), FieldType::Integer, 501);
    EXPECT_EQ(le(*outro, usuarios, dsp, p), deOutro);
    EXPECT_EQ(le(*outro, usuarios, QStringLiteral("DspComp_Obs"), p), deOutro);
    EXPECT_EQ(le(*dono, usuarios, dsp, p), ok);
    // A statement of the client's own in place of the provider's is refused.
    EXPECT_NE(erro([&] {
                  outro->CallProvider(usuarios, dsp, QStringLiteral("GetData"),
                                      {Value::text(QStringLiteral("SELECT * FROM Compromissos")), Value()});
              }),
              ok);
}

// --- Deletes the program never makes ------------------------------------------------------------

TEST_F(RecusasServidor, DeletesTheProgramNeverMakesAreRefusedAndAUsedRowNamesItsUse)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Tipo_Pessoa) VALUES"
                                     " (7601, 'Cliente Ativo', 1, 1)"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao)"
                                     " VALUES (7611, 7601, 1, 'Matriz')"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (7621, 7601, 'Soldador')"));
    test::execSql(db, QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (761, 'Norte')"));
    test::execSql(db, QStringLiteral("INSERT INTO Areas_Atuacao (ID_AreaAtuacao, Descricao) VALUES"
                                     " (771, 'Com tópicos'), (772, 'De clientes'), (773, 'Sem uso')"));
    test::execSql(db, QStringLiteral("INSERT INTO Cfg_TopicoDoc (ID_TopicoDoc, ID_AreaAtuacao, tpDocumento, Titulo)"
                                     " VALUES (7711, 771, 1, 'Introdução')"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_AreaAtuacao, ID_AnamProntuario) VALUES (7601, 772, 781)"));
    test::execSql(db, QStringLiteral("INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao) VALUES"
                                     " (781, 'Do cliente'), (782, 'Sem uso')"));
    auto chefe = logado(QStringLiteral("chefe"));

    const auto exclui = [](const char* chave, FieldType tipo, int id) {
        Delta d;
        d.fields = {campo(chave, tipo)};
        d.rows = {linha(RowState::Deleted, {id})};
        return d;
    };
    const QString naoPermitida = msg(server::fMsgOperacaoNaoPermitida());
    const struct {
        const char* nome;
        const char* classe;
        const char* provider;
        Delta d;
        QString resultado;
    } casos[] = {
        {"AClient", "TDMClientes", "DspClientes", exclui("ID_Pessoa", FieldType::Integer, 7601), naoPermitida},
        {"AClientAsASupplier", "TDMFornecedores", "DspFornecedores", exclui("ID_Pessoa", FieldType::Integer, 7601),
         naoPermitida},
        {"ASite", "TDMClientes", "DspCli_Lotacoes", exclui("ID_Lotacao", FieldType::Integer, 7611), naoPermitida},
        {"APosition", "TDMClientes", "DspCli_Cargos", exclui("ID_Cargo", FieldType::Integer, 7621), naoPermitida},
        {"ARegion", "TDMCadastros", "DspRegioes", exclui("ID_Regiao", FieldType::SmallInt, 761), naoPermitida},
        {"AnAreaWithTopics", "TDMVemo_Cfg", "DspAreas_Atuacao", exclui("ID_AreaAtuacao", FieldType::SmallInt, 771),
         msg(QStringLiteral("Exclusão não permitida: a área possui tópicos."))},
        {"AnAreaOfAClient", "TDMVemo_Cfg", "DspAreas_Atuacao", exclui("ID_AreaAtuacao", FieldType::SmallInt, 772),
         msg(QStringLiteral("Exclusão não permitida: a área é usada por clientes. Você deve desativar o cadastro."))},
        {"AnUnusedArea", "TDMVemo_Cfg", "DspAreas_Atuacao", exclui("ID_AreaAtuacao", FieldType::SmallInt, 773),
         QStringLiteral("(no error)")},
        {"TheCompanysQuestionnaire", "TDMCfg_Anamnese", "DspCfg_Anamnese", exclui("ID_AnamCFG", FieldType::SmallInt, 1),
         msg(QStringLiteral("Exclusão não permitida: o questionário é o padrão de uma empresa. Você deve desativar o"
                            " cadastro."))},
        {"AClientsQuestionnaire", "TDMCfg_Anamnese", "DspCfg_Anamnese", exclui("ID_AnamCFG", FieldType::SmallInt, 781),
         msg(QStringLiteral("Exclusão não permitida: o questionário é usado por clientes. Você deve desativar o"
                            " cadastro."))},
        {"AnUnusedQuestionnaire", "TDMCfg_Anamnese", "DspCfg_Anamnese", exclui("ID_AnamCFG", FieldType::SmallInt, 782),
         QStringLiteral("(no error)")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(aplica(*chefe, QString::fromLatin1(caso.classe), QString::fromLatin1(caso.provider), caso.d),
                  caso.resultado);
    }
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT (SELECT count(*) FROM Pessoas WHERE ID_Pessoa = 7601)::text || (SELECT count(*) FROM Cli_Lotacoes"
                  " WHERE ID_Lotacao = 7611) || (SELECT count(*) FROM Cli_Cargos WHERE ID_Cargo = 7621)"
                  " || (SELECT count(*) FROM Regioes WHERE ID_Regiao = 761)"
                  " || (SELECT string_agg(ID_AreaAtuacao::text, ',' ORDER BY 1) FROM Areas_Atuacao"
                  "     WHERE ID_AreaAtuacao BETWEEN 771 AND 773)"
                  " || (SELECT string_agg(ID_AnamCFG::text, ',' ORDER BY 1) FROM Cfg_Anamnese"
                  "     WHERE ID_AnamCFG IN (1, 781, 782))")),
              QStringLiteral("1111771,7721,781"));

    // Any other allowed delete that a row still uses says what uses it, in
    // words: neither the foreign key nor a table.
    test::execSql(db, QStringLiteral("INSERT INTO EPI_Fabricantes (ID_EPIFabricante, Nome) VALUES (791, 'Fabricante Usado')"));
    test::execSql(db, QStringLiteral("INSERT INTO EPI (ID_EPI, ID_EPIFabricante) VALUES (791, 791)"));
    const QString recusa = aplica(*chefe, QStringLiteral("TDMEPI"), QStringLiteral("DspEPI_Fabricantes"),
                                  exclui("ID_EPIFabricante", FieldType::SmallInt, 791));
    EXPECT_TRUE(recusa.startsWith(msg(QStringLiteral("Exclusão não permitida: este fabricante de EPI é usado em EPIs"
                                                     " e, enquanto for, não pode ser excluído."))))
        << recusa.toStdString();
    EXPECT_FALSE(recusa.contains(QStringLiteral("chave estrangeira"))) << recusa.toStdString();
    EXPECT_FALSE(recusa.section(QStringLiteral("FIM"), 0, 0).contains(QStringLiteral("\""))) << recusa.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM EPI_Fabricantes WHERE ID_EPIFabricante = 791")),
              QStringLiteral("1"));
}

// --- The first password -------------------------------------------------------------------------

TEST_F(RecusasServidor, WhileItsChangeIsDueTheSessionAnswersOnlyThePasswordChangeAndTheLogout)
{
    test::criaUsuario(server->database(), {147, QStringLiteral("novato"), kSenha});
    test::todosOsDireitos(server->database(), 147);
    // A user who may change his own password: his new password is a one-time one.
    test::execSql(server->database(), QStringLiteral("UPDATE Usu_Cfg SET Alt_Senha = 0 WHERE ID_Usuario = 147"));
    auto chefe = logado(QStringLiteral("chefe"));
    const QString umaVez = QStringLiteral("Uma-vez-9");
    chefe->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fDefine_Senha"),
                {Value::int32(147), Value::text(umaVez)});
    ASSERT_EQ(valor(QStringLiteral("SELECT Deve_AltSenha FROM Usu_Cfg WHERE ID_Usuario = 147")), QStringLiteral("0"));

    auto novato = logado(QStringLiteral("novato"), umaVez);
    const QString devida = QStringLiteral("A sua senha deve ser alterada antes de continuar.");
    const auto consulta = [](RemoteConnection& c) {
        return erro([&] {
            c.Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaDataSet"),
                   {Value::text(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE ID_Pessoa = 147"))});
        });
    };
    Params p;
    p.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, 147);
    EXPECT_TRUE(consulta(*novato).contains(devida)) << consulta(*novato).toStdString();
    EXPECT_TRUE(le(*novato, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), p).contains(devida));
    EXPECT_TRUE(erro([&] {
                    novato->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fDefine_Senha"),
                                 {Value::int32(147), Value::text(QStringLiteral("Outra-8"))});
                }).contains(devida));
    // A new connection that takes the login session up is held the same way.
    novato->Close();
    novato->Open();
    EXPECT_TRUE(consulta(*novato).contains(devida)) << consulta(*novato).toStdString();

    // The one-time password is no new password: it would stay in force.
    EXPECT_TRUE(erro([&] {
                    novato->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fAltera_Senha"),
                                 {Value::text(QStringLiteral("novato")), Value::text(umaVez), Value::text(umaVez)});
                }).contains(QStringLiteral("A nova senha deve ser diferente da senha provisória.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Deve_AltSenha FROM Usu_Cfg WHERE ID_Usuario = 147")), QStringLiteral("0"));

    // The change, and everything answers again.
    const QList<Value> r = novato->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fAltera_Senha"),
                                        {Value::text(QStringLiteral("novato")), Value::text(umaVez),
                                         Value::text(QStringLiteral("Minha-Senha-7"))});
    EXPECT_TRUE(r.value(0).toBool());
    EXPECT_EQ(consulta(*novato), QStringLiteral("(no error)"));
    auto depois = logado(QStringLiteral("novato"), QStringLiteral("Minha-Senha-7"));
    EXPECT_EQ(consulta(*depois), QStringLiteral("(no error)"));
    // The logout answers while the change is due.
    chefe->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fDefine_Senha"), {Value::int32(147), Value::text(umaVez)});
    auto outraVez = logado(QStringLiteral("novato"), umaVez);
    EXPECT_EQ(erro([&] { outraVez->Call(QStringLiteral("TDMUsuarios"), QStringLiteral("fLogout_Usuario"), {}); }),
              QStringLiteral("(no error)"));
}

// --- Smaller doors ------------------------------------------------------------------------------

TEST_F(RecusasServidor, AReceiptOfTheCashDeskIsNotCancelledThroughTheOrdersProvider)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (7701, 'Paciente Caixa', 1)"));
    test::execSql(db, QStringLiteral(
        "INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Tipo_Pedido, Tipo_Fatura, Situacao, Status,"
        " Orig_Registro, Dta_Cad) VALUES (1, 97701, 7701, 4, 0, 0, 3, 2, CURRENT_DATE)"));
    test::execSql(db, QStringLiteral("INSERT INTO Mot_CancPed (ID_MotCancPed, Descricao, Status) VALUES (771, 'Desistência', 0)"
                                     " ON CONFLICT DO NOTHING"));
    auto chefe = logado(QStringLiteral("chefe"));
    Delta d;
    d.fields = {campo("ID_Empresa", FieldType::Integer), campo("ID_Pedido", FieldType::Integer),
                campo("Status", FieldType::SmallInt), campo("Situacao", FieldType::SmallInt),
                campo("ID_MotCancPed", FieldType::SmallInt)};
    d.rows = {linha(RowState::Modified, {1, 97701, 3, 0, QVariant()}, {1, 97701, 3, 1, 771})};
    EXPECT_EQ(aplica(*chefe, QStringLiteral("TDMComercial"), QStringLiteral("DspPedido"), d),
              msg(QStringLiteral("Este pedido é um recibo do Caixa Recepção: somente o cancelamento do recibo, no caixa,"
                                 " o cancela.")));
    EXPECT_EQ(valor(QStringLiteral("SELECT Situacao FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido = 97701")),
              QStringLiteral("0"));
}

TEST_F(RecusasServidor, TheCustomisedDocumentationWaitsForTheAddendaInProgress)
{
    QSqlDatabase db = server->database();
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Nro_Docto) VALUES"
                                     " (7801, 'Cliente do Adendo', 1, '11222333000181')"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local) VALUES (7811, 7801, 0)"));
    test::execSql(db, QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status) VALUES (7811, 1, 0)"));
    test::execSql(db, QStringLiteral("UPDATE Vemo_Cfg SET tpDocumentacao = 0 WHERE ID_Empresa = 1"));
    auto chefe = logado(QStringLiteral("chefe"));
    Delta d;
    d.fields = {campo("ID_Empresa", FieldType::Integer), campo("tpDocumentacao", FieldType::SmallInt)};
    d.rows = {linha(RowState::Modified, {1, 0}, {1, 1})};
    const QString e = aplica(*chefe, QStringLiteral("TDMVemo_Cfg"), QStringLiteral("DspVemo_Cfg"), d);
    EXPECT_TRUE(e.startsWith(QStringLiteral("INI*Finalize os adendos em andamento antes de prosseguir"))) << e.toStdString();
    EXPECT_TRUE(e.contains(QStringLiteral("Cliente: Cliente do Adendo"))) << e.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT tpDocumentacao FROM Vemo_Cfg WHERE ID_Empresa = 1")), QStringLiteral("0"));
    // The addendum concluded, the switch goes through.
    test::execSql(db, QStringLiteral("UPDATE Cli_MRAdendos SET Status = 1 WHERE ID_MapRisco = 7811"));
    EXPECT_EQ(aplica(*chefe, QStringLiteral("TDMVemo_Cfg"), QStringLiteral("DspVemo_Cfg"), d), QStringLiteral("(no error)"));
    EXPECT_EQ(valor(QStringLiteral("SELECT tpDocumentacao FROM Vemo_Cfg WHERE ID_Empresa = 1")), QStringLiteral("1"));
}

TEST_F(RecusasServidor, ALoginIsOneUsersWhateverItsCaseAndAccents)
{
    QSqlDatabase db = server->database();
    test::criaUsuario(db, {148, QStringLiteral("joão"), kSenha});
    test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (149, 'Outro João', 2)"));
    QSqlQuery q(db);
    EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (149, 'JOAO ')")));
    EXPECT_EQ(q.lastError().nativeErrorCode(), QStringLiteral("23505")) << q.lastError().text().toStdString();
    // Blank logins are no one's and may repeat.
    EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (149, '')")))
        << q.lastError().text().toStdString();
}

TEST_F(RecusasServidor, ACertificateIsSavedOnlyWithThePasswordThatOpensIt)
{
    QTemporaryDir pasta;
    QString falha;
    const QString arquivo = teste::fGeraPfx(pasta.path(), QStringLiteral("Empresa Certificada"), QStringLiteral("s3gredo"),
                                            30, &falha);
    ASSERT_FALSE(arquivo.isEmpty()) << falha.toStdString();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pfx = f.readAll();
    test::execSql(server->database(),
                  QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (7901, 'Empresa Certificada', 1)"));
    auto chefe = logado(QStringLiteral("chefe"));
    const QList<FieldDef> campos = {campo("ID_Pessoa", FieldType::Integer), campo("Tipo_Certificado", FieldType::SmallInt),
                                    campo("Nome_Arquivo", FieldType::String, 100), campo("Arquivo", FieldType::Blob),
                                    campo("Senha", FieldType::String, 30)};
    const QString recusa = msg(QStringLiteral(
        "Não foi possível abrir o certificado: a senha não confere ou o arquivo não é um certificado A1 (*.pfx). Confira a"
        " Senha do Certificado e selecione o arquivo novamente."));
    const auto salva = [&](DeltaRow r) {
        Delta d;
        d.fields = campos;
        d.rows = {std::move(r)};
        return aplica(*chefe, QStringLiteral("TDMClientes"), QStringLiteral("DspPess_Certs"), d);
    };
    EXPECT_EQ(salva(linha(RowState::Inserted, {}, {7901, 1, QStringLiteral("cert.pfx"), pfx, QStringLiteral("errada")})),
              recusa);
    EXPECT_EQ(salva(linha(RowState::Inserted, {}, {7901, 1, QStringLiteral("cert.pfx"), pfx, QStringLiteral("s3gredo")})),
              QStringLiteral("(no error)"));
    // The password typed again after the file was chosen: checked against
    // the stored file. The stored password (its mark) with a new file: the
    // same.
    const QString marca = QStringLiteral("********");
    EXPECT_EQ(salva(linha(RowState::Modified, {7901, 1, QStringLiteral("cert.pfx"), QVariant(), marca},
                          {7901, 1, QStringLiteral("cert.pfx"), QVariant(), QStringLiteral("s3gred0")})),
              recusa);
    EXPECT_EQ(salva(linha(RowState::Modified, {7901, 1, QStringLiteral("cert.pfx"), QVariant(), marca},
                          {7901, 1, QStringLiteral("outro.pfx"), QByteArray("não é um pfx"), marca})),
              recusa);
    EXPECT_EQ(salva(linha(RowState::Modified, {7901, 1, QStringLiteral("cert.pfx"), QVariant(), marca},
                          {7901, 1, QStringLiteral("cert.pfx"), QVariant(), QStringLiteral("s3gredo")})),
              QStringLiteral("(no error)"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Nome_Arquivo FROM Pess_Certs WHERE ID_Pessoa = 7901")), QStringLiteral("cert.pfx"));
}

TEST_F(RecusasServidor, AClientsSuppliersOrPartnersDocumentIsSavedWithItsCheckDigits)
{
    auto chefe = logado(QStringLiteral("chefe"));
    const auto novo = [](int id, const char* papel, int tipo, const char* numero) {
        Delta d;
        d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nome", FieldType::String, 100),
                    campo(papel, FieldType::SmallInt), campo("Tipo_Pessoa", FieldType::SmallInt),
                    campo("Nro_Docto", FieldType::String, 20)};
        d.rows = {linha(RowState::Inserted, {}, {id, QStringLiteral("Pessoa %1").arg(id), 1, tipo, QString::fromLatin1(numero)})};
        return d;
    };
    const QString cnpj = msg(QStringLiteral("Número do CNPJ inválido!"));
    const QString cpf = msg(QStringLiteral("Número do CPF inválido!"));
    const QString ok = QStringLiteral("(no error)");
    const struct {
        const char* nome;
        const char* classe;
        const char* provider;
        Delta d;
        QString resultado;
    } casos[] = {
        {"AClientWithAWrongCNPJ", "TDMClientes", "DspClientes", novo(7951, "Cliente", 1, "11222333000100"), cnpj},
        {"ASupplierWithAWrongCPF", "TDMFornecedores", "DspFornecedores", novo(7952, "Fornecedor", 0, "12345678900"), cpf},
        {"APartnerWithAllZeros", "TDMParceiros", "DspParceiros", novo(7953, "Parceiro", 1, "00000000000000"), cnpj},
        {"AClientWithARightCNPJ", "TDMClientes", "DspClientes", novo(7954, "Cliente", 1, "11222333000181"), ok},
        {"ASupplierWithARightCPF", "TDMFornecedores", "DspFornecedores", novo(7955, "Fornecedor", 0, "52998224725"), ok},
        {"ACAEPFIsNotTested", "TDMClientes", "DspClientes", novo(7956, "Cliente", 2, "123"), ok},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(aplica(*chefe, QString::fromLatin1(caso.classe), QString::fromLatin1(caso.provider), caso.d),
                  caso.resultado);
    }
    // Edited after the pre-check.
    Delta d;
    d.fields = {campo("ID_Pessoa", FieldType::Integer), campo("Nro_Docto", FieldType::String, 20)};
    d.rows = {linha(RowState::Modified, {7954, QStringLiteral("11222333000181")}, {7954, QStringLiteral("11222333000182")})};
    EXPECT_EQ(aplica(*chefe, QStringLiteral("TDMClientes"), QStringLiteral("DspClientes"), d), cnpj);
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_Pessoa::text, ',' ORDER BY 1) FROM Pessoas"
                                   " WHERE ID_Pessoa BETWEEN 7951 AND 7956")),
              QStringLiteral("7954,7955,7956"));
}

} // namespace
