// The providers answer to the rights of what a row is, not only of the
// module they serve: a person's rows to the modules of the person's roles,
// whatever provider writes them; an eSocial event row, read or written, to
// the module of the record it comes from.

#include "support/PrintTexts.h"
#include "core/LoginTestSupport.h"

#include "platform/data/Direitos.h"
#include "platform/remote/RemoteConnection.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
const QString kSemPermissao = QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM");

using test::erro;

struct Modulo {
    int menu;
    int modulo;
    bool somenteConsulta = false;
};

FieldDef campo(const QString& nome, FieldType tipo, int tamanho = 0)
{
    FieldDef f;
    f.name = nome;
    f.type = tipo;
    f.size = tamanho;
    return f;
}

// Applies the delta; the refusal (a row's error, or the call's), empty when
// the apply was kept.
QString aplica(RemoteConnection& c, const QString& classe, const QString& provedor, const Delta& d)
{
    ApplyResult r;
    const QString falha = test::erroSemNome([&] {
        r = remote::decodeApplyResult(c.CallProvider(classe, provedor, QStringLiteral("ApplyUpdates"),
                                                     {Value::delta(d), Value::int32(0), Value()})
                                          .value(0)
                                          .toBytes());
    });
    if (falha != QLatin1String("(no error)"))
        return falha;
    if (!r.errors.isEmpty())
        return test::fSemNomeDireito(r.errors[0].message);
    return r.committed ? QString() : QStringLiteral("(not kept)");
}

class DireitosRegistros : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        // Each user holds the rights of its modules only (no rights rows
        // at all would grant everything).
        usuario(71, "contatos", {{1, 116}});
        usuario(72, "contatoscli", {{1, 116}, {1, 24}});
        usuario(73, "funcionarios", {{1, 160}});
        usuario(74, "afastamentos", {{4, 323}});
        usuario(75, "cats", {{4, 322}});
        usuario(76, "afastconsulta", {{4, 323, true}});
        ASSERT_NO_THROW(server->logIn());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    static void usuario(int id, const char* login, const QList<Modulo>& modulos)
    {
        QSqlDatabase db = server->database();
        test::UsuarioTeste u;
        u.id = id;
        u.login = QString::fromLatin1(login);
        u.senha = kSenha;
        test::criaUsuario(db, u);
        QList<int> menus;
        for (const Modulo& m : modulos) {
            if (!menus.contains(m.menu)) {
                menus << m.menu;
                sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, %2, 0)")
                        .arg(id)
                        .arg(m.menu));
            }
            const int muda = m.somenteConsulta ? 1 : 0; // 0 grants
            sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                               " Incluir, Excluir) VALUES (%1, %2, %3, 0, 0, %4, %4, %4)")
                    .arg(id)
                    .arg(m.menu)
                    .arg(m.modulo)
                    .arg(muda));
        }
    }

    static void sql(const QString& texto) { test::execSql(server->database(), texto); }

    static QString valor(const QString& texto)
    {
        QSqlQuery q(server->database());
        if (!q.exec(texto) || !q.next())
            return QStringLiteral("(none)");
        return q.value(0).toString();
    }

    static inline TestServer* server = nullptr;
};

// --- A person's roles ---------------------------------------------------------------------------

TEST_F(DireitosRegistros, APersonIsWrittenUnderTheRightsOfEveryRoleItHoldsOrTakes)
{
    enum Mudanca { Nome, TornaCliente, DeixaDeSerContato, TornaFuncionario, Insere, DadosPessoais };
    struct Caso {
        const char* nome;
        const char* usuario;
        const char* classe;
        const char* provedor;
        QStringList papeis; // the row's roles as stored; an inserted row's
        Mudanca mudanca;
        bool permitido;
    };
    const QStringList contato = {QStringLiteral("Contato")};
    const QStringList cliente = {QStringLiteral("Cliente")};
    const QStringList funcionario = {QStringLiteral("Funcionario")};
    const QStringList contatoCliente = {QStringLiteral("Contato"), QStringLiteral("Cliente")};
    const QStringList contatoFuncionario = {QStringLiteral("Contato"), QStringLiteral("Funcionario")};
    const Caso casos[] = {
        {"a contact, edited by a contacts user", "contatos", "TDMContatos", "DspContatos", contato, Nome, true},
        {"a client, through the contacts provider", "contatos", "TDMContatos", "DspContatos", cliente, Nome, false},
        {"an employee, through the contacts provider", "contatos", "TDMContatos", "DspContatos", funcionario, Nome,
         false},
        {"a contact who is also a client", "contatos", "TDMContatos", "DspContatos", contatoCliente, Nome, false},
        {"a contact turned into a client", "contatos", "TDMContatos", "DspContatos", contato, TornaCliente, false},
        {"a client giving up the contact role", "contatos", "TDMContatos", "DspContatos", contatoCliente,
         DeixaDeSerContato, false},
        {"a new contact", "contatos", "TDMContatos", "DspContatos", contato, Insere, true},
        {"a new contact that is an employee too", "contatos", "TDMContatos", "DspContatos", contatoFuncionario, Insere,
         false},
        {"a contact turned into a client, with the clients' rights", "contatoscli", "TDMContatos", "DspContatos", contato,
         TornaCliente, true},
        {"a contact who is a client, through the clients provider", "contatoscli", "TDMClientes", "DspClientes",
         contatoCliente, Nome, true},
        {"a contact taken in as an employee", "funcionarios", "TDMFuncionarios", "DspFuncionarios", contato,
         TornaFuncionario, false},
        {"an employee's personal data, through the contacts provider", "contatos", "TDMContatos", "DpsPess_Fisica",
         funcionario, DadosPessoais, false},
        {"a contact's personal data", "contatos", "TDMContatos", "DpsPess_Fisica", contato, DadosPessoais, true},
        {"an employee's personal data, through the employees provider", "funcionarios", "TDMFuncionarios",
         "DpsPess_Fisica", funcionario, DadosPessoais, true},
    };
    int id = 8400;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++id;
        const auto tem = [&c](const char* papel) { return c.papeis.contains(QLatin1String(papel)) ? 1 : 0; };
        Delta d;
        DeltaRow linha;
        QString consulta; // what the stored row says after the apply
        QString antes, depois;
        if (c.mudanca == Insere) {
            d.fields = {campo(QStringLiteral("ID_Pessoa"), FieldType::Integer),
                        campo(QStringLiteral("Nome"), FieldType::String, 100),
                        campo(QStringLiteral("Contato"), FieldType::SmallInt),
                        campo(QStringLiteral("Funcionario"), FieldType::SmallInt)};
            linha.state = RowState::Inserted;
            linha.newValues = {id, QStringLiteral("Nova Pessoa"), tem("Contato"), tem("Funcionario")};
            consulta = QStringLiteral("SELECT count(*) FROM Pessoas WHERE ID_Pessoa = %1").arg(id);
            antes = QStringLiteral("0");
            depois = QStringLiteral("1");
        } else {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Contato, Cliente, Funcionario)"
                               " VALUES (%1, 'Antes', %2, %3, %4)")
                    .arg(id)
                    .arg(tem("Contato"))
                    .arg(tem("Cliente"))
                    .arg(tem("Funcionario")));
            QString coluna;
            QVariant velho, novo;
            switch (c.mudanca) {
            case Nome:
                coluna = QStringLiteral("Nome");
                velho = QStringLiteral("Antes");
                novo = QStringLiteral("Depois");
                break;
            case TornaCliente:
                coluna = QStringLiteral("Cliente");
                velho = 0;
                novo = 1;
                break;
            case DeixaDeSerContato:
                coluna = QStringLiteral("Contato");
                velho = 1;
                novo = 0;
                break;
            case TornaFuncionario:
                coluna = QStringLiteral("Funcionario");
                velho = 0;
                novo = 1;
                break;
            default:
                break;
            }
            if (c.mudanca == DadosPessoais) {
                d.fields = {campo(QStringLiteral("ID_Pessoa"), FieldType::Integer),
                            campo(QStringLiteral("Sexo"), FieldType::SmallInt)};
                linha.state = RowState::Inserted;
                linha.newValues = {id, 2};
                consulta = QStringLiteral("SELECT count(*) FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(id);
                antes = QStringLiteral("0");
                depois = QStringLiteral("1");
            } else {
                d.fields = {campo(QStringLiteral("ID_Pessoa"), FieldType::Integer),
                            campo(coluna, coluna == QLatin1String("Nome") ? FieldType::String : FieldType::SmallInt,
                                  coluna == QLatin1String("Nome") ? 100 : 0)};
                linha.state = RowState::Modified;
                linha.oldValues = {id, velho};
                linha.newValues = {id, novo};
                consulta = QStringLiteral("SELECT %1 FROM Pessoas WHERE ID_Pessoa = %2").arg(coluna).arg(id);
                antes = velho.toString();
                depois = novo.toString();
            }
        }
        d.rows << linha;
        auto conexao = test::logado(*server, QString::fromLatin1(c.usuario), kSenha);
        const QString classe = QString::fromLatin1(c.classe);
        const QString provedor = QString::fromLatin1(c.provedor);
        EXPECT_EQ(aplica(*conexao, classe, provedor, d), c.permitido ? QString() : kSemPermissao);
        EXPECT_EQ(valor(consulta), c.permitido ? depois : antes);
    }
}

// --- eSocial event rows --------------------------------------------------------------------------

TEST_F(DireitosRegistros, AnEventRowAnswersToTheModuleOfItsSourceRecord)
{
    // An absence's S-2230 event and a notice's S-2210 event of one employee.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (8501, 'Cliente Eventos', 1)"));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario) VALUES (8502, 'Func Eventos', 1)"));
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (8501, 8502)"));
    sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, dtIniAfast)"
                       " VALUES (8511, 8501, 8502, DATE '2026-03-02')"));
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, ID_Cliente, ID_Funcionario,"
                       " ID_Registro, ID_RegFilho) VALUES (8521, 2230, 1, 8501, 8502, 8511, 0),"
                       " (8522, 2210, 1, 8501, 8502, 8512, 0)"));
    sql(QStringLiteral("INSERT INTO eSocial_EventosAd (ID_EveSocial, Obs_Retificacao) VALUES (8521, 'nota')"));

    // Reads through the provider: the rows read, or the refusal.
    const auto le = [](RemoteConnection& c, const char* provedor, Params p) {
        size_t linhas = 0;
        const QString falha = erro([&] {
            linhas = c.CallProvider(QStringLiteral("TDMCadastros"), QString::fromLatin1(provedor),
                                    QStringLiteral("GetData"), {Value(), Value::params(p)})
                         .value(0)
                         .toPacket()
                         .rows.size();
        });
        return falha == QLatin1String("(no error)") ? QStringLiteral("%1 row(s)").arg(linhas) : falha;
    };
    const auto porId = [](int evento) {
        Params p;
        p.add(QStringLiteral("ID_EveSocial"), FieldType::Integer, evento);
        p.add(QStringLiteral("ID_RegFilho"), FieldType::Integer, 0);
        p.add(QStringLiteral("codEvento"), FieldType::Integer, 0);
        p.add(QStringLiteral("ID_Registro"), FieldType::Integer, 0);
        return p;
    };
    const auto porOrigem = [](int codigo, int registro) {
        Params p;
        p.add(QStringLiteral("ID_EveSocial"), FieldType::Integer, 0);
        p.add(QStringLiteral("ID_RegFilho"), FieldType::Integer, 0);
        p.add(QStringLiteral("codEvento"), FieldType::Integer, codigo);
        p.add(QStringLiteral("ID_Registro"), FieldType::Integer, registro);
        return p;
    };
    // A new S-2230 row of the absence, as the event editor adds it.
    const auto novoEvento = [](int evento) {
        Delta d;
        d.fields = {campo(QStringLiteral("ID_EveSocial"), FieldType::Integer),
                    campo(QStringLiteral("codEvento"), FieldType::Integer),
                    campo(QStringLiteral("tpOperacao"), FieldType::SmallInt),
                    campo(QStringLiteral("Situacao"), FieldType::SmallInt),
                    campo(QStringLiteral("Status"), FieldType::SmallInt),
                    campo(QStringLiteral("ID_Registro"), FieldType::Integer)};
        DeltaRow r;
        r.state = RowState::Inserted;
        r.newValues = {evento, 2230, 1, 1, 1, 8511};
        d.rows << r;
        return d;
    };
    // The cancellation of the absence's event.
    Delta cancela;
    cancela.fields = {campo(QStringLiteral("ID_EveSocial"), FieldType::Integer),
                      campo(QStringLiteral("Situacao"), FieldType::SmallInt)};
    DeltaRow cancelamento;
    cancelamento.state = RowState::Modified;
    cancelamento.oldValues = {8521, 1};
    cancelamento.newValues = {8521, 2};
    cancela.rows << cancelamento;

    struct Caso {
        const char* nome;
        std::function<QString(RemoteConnection&)> chamada; // what was read, or the refusal
        QString feito;                                      // the answer of a user who may
        QStringList permitidos;                             // the users who may; the others are refused
    };
    const QStringList todos = {QStringLiteral("afastamentos"), QStringLiteral("afastconsulta"), QStringLiteral("cats")};
    int evento = 8530;
    const QString umaLinha = QStringLiteral("1 row(s)");
    const QStringList doAfastamento = {QStringLiteral("afastamentos"), QStringLiteral("afastconsulta")};
    const Caso casos[] = {
        {"read the absence's event", [&](RemoteConnection& c) { return le(c, "DspeSocial_Eventos", porId(8521)); },
         umaLinha, doAfastamento},
        {"read the absence's events by its row",
         [&](RemoteConnection& c) { return le(c, "DspeSocial_Eventos", porOrigem(2230, 8511)); }, umaLinha,
         doAfastamento},
        {"read the event's rectification note",
         [&](RemoteConnection& c) {
             Params p;
             p.add(QStringLiteral("ID_EveSocial"), FieldType::Integer, 8521);
             return le(c, "DspeSocial_EventosAd", p);
         },
         umaLinha, doAfastamento},
        {"read the notice's event", [&](RemoteConnection& c) { return le(c, "DspeSocial_Eventos", porId(8522)); },
         umaLinha, {QStringLiteral("cats")}},
        {"add an event to the absence",
         [&](RemoteConnection& c) {
             return aplica(c, QStringLiteral("TDMCadastros"), QStringLiteral("DspeSocial_Eventos"), novoEvento(++evento));
         },
         QString(), {QStringLiteral("afastamentos")}},
        // Last: it changes the event.
        {"cancel the absence's event",
         [&](RemoteConnection& c) {
             return aplica(c, QStringLiteral("TDMCadastros"), QStringLiteral("DspeSocial_Eventos"), cancela);
         },
         QString(), {QStringLiteral("afastamentos")}},
    };
    for (const Caso& c : casos) {
        // The refused users first, then those who may.
        QStringList ordem;
        for (const QString& u : todos) {
            if (!c.permitidos.contains(u))
                ordem << u;
        }
        ordem << c.permitidos;
        for (const QString& u : ordem) {
            SCOPED_TRACE(std::string(c.nome) + " as " + u.toStdString());
            auto conexao = test::logado(*server, u, kSenha);
            EXPECT_EQ(test::fSemNomeDireito(c.chamada(*conexao)), c.permitidos.contains(u) ? c.feito : kSemPermissao);
        }
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM eSocial_Eventos WHERE ID_Registro = 8511")), QStringLiteral("2"))
        << "only the absences user added one";
    EXPECT_EQ(valor(QStringLiteral("SELECT Situacao FROM eSocial_Eventos WHERE ID_EveSocial = 8521")), QStringLiteral("2"));
}

} // namespace
