// An attendance's lists against a real server: the exam command "I" with
// its 13 values read strictly and checked against the row and the stored
// attendance (each mismatch refused with nothing written), the system's
// medical exams never added by a client, a concluded attendance, the exams
// the server keeps from a delete, the NTEP lookup of a disease on the
// attendance's risk map, the resources of the four tabs, and an exam's result saved
// from two workstations at once.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"
#include "../config/EdicaoConcorrente.h"

#include "core/rules/UAtendASORegras.h"
#include "core/UCadastro.h"
#include "core/UFuncoes.h"
#include "platform/data/Direitos.h"
#include "platform/remote/ServerProxy.h"
#include "server/atendimentos/ComandosAtendimento.h"

#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::server;

namespace {

constexpr int kCliente = 958001;
constexpr int kFuncionario = 958002;
constexpr int kMapa = 958003;         // a map of a hospital (CNAE 8610-1/01)
constexpr int kMapaSemCnae = 958004;
constexpr int kExame = 958011;        // products above 7
constexpr int kOutroExame = 958012;
constexpr int kToxicologico = 17;
constexpr int kAgente = 9581;
constexpr int kMedicamento = 9581;
constexpr int kProntuario = 958201;
constexpr int kGrupo = 9581;
constexpr int kPergunta = 9581;
constexpr int kAtendimento = 958101;  // open, on the hospital's map
constexpr int kSemMapa = 958102;      // open, without a map
constexpr int kMapaVazio = 958103;    // open, on a map without CNAE
constexpr int kConcluido = 958104;
constexpr int kComS2221 = 958105;     // open, its S-2221 event written

int usuario()
{
    return vemo::testing::TestServer::testUserId();
}

// --- The exam command's text, without a server ---------------------------------------------------------------

QString textoExame(const QStringList& valores)
{
    return u'I' + valores.join(u';') + u';';
}

const QStringList kValoresExame = {"1", "1", "0", "3", "", "20", "40", "70", "30", "2", "1", "0", "958011"};

TEST(ComandoExame, TheExamCommandIsReadStrictly)
{
    ComandoExame esperado;
    esperado.iApp = 1;
    esperado.iEmpresa = 1;
    esperado.iTipoUnidAtend = 0;
    esperado.iUnidAtend = 3;
    esperado.iPrestadora = -1;
    esperado.iCliente = 20;
    esperado.iLocal = 40;
    esperado.iAtendimento = 70;
    esperado.iFuncionario = 30;
    esperado.iTipoExame = 2;
    esperado.iOrigem = 1;
    esperado.iAtendimentoTipo = 0;
    esperado.iExame = 958011;
    EXPECT_EQ(fLeComandoExame(textoExame(kValoresExame)), esperado);
    QStringList vazios = kValoresExame;
    for (int i : {0, 1, 2, 3, 6, 10})
        vazios[i].clear();
    const std::optional<ComandoExame> semValores = fLeComandoExame(textoExame(vazios));
    ASSERT_TRUE(semValores.has_value());
    EXPECT_EQ(semValores->iApp, -1);
    EXPECT_EQ(semValores->iLocal, -1);
    EXPECT_EQ(semValores->iOrigem, -1);
    EXPECT_EQ(fLeComandoExame(QString()), std::nullopt);
    EXPECT_EQ(fLeComandoExame(QStringLiteral("E70;")), std::nullopt);

    const auto com = [](int i, const char* v) {
        QStringList l = kValoresExame;
        l[i] = QString::fromLatin1(v);
        return textoExame(l);
    };
    const struct {
        const char* caso;
        QString texto;
    } recusados[] = {
        {"12 values", textoExame(kValoresExame.mid(0, 12))},
        {"14 values", textoExame(kValoresExame + QStringList{"1"})},
        {"the last ';' missing", textoExame(kValoresExame).chopped(1)},
        {"no exam", com(12, "")},
        {"no attendance", com(7, "")},
        {"no client", com(5, "")},
        {"a letter in the exam", com(12, "95801x")},
        {"a negative unit", com(3, "-3")},
        {"a decimal", com(7, "70.0")},
        {"a blank", com(8, " 30")},
        {"SQL in a value", com(6, "40 OR 1=1")},
        {"the opening command's 26 values", textoExame(kValoresExame + kValoresExame)},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        try {
            fLeComandoExame(r.texto);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Inclusão do procedimento recusada: formato inválido")))
                << e.message().toStdString();
        }
    }
}

// --- Against a server ----------------------------------------------------------------------------------------

// The attendances' server data module's NTEP lookup.
class TDMAtendimentosClient : public remote::ServerProxy {
public:
    explicit TDMAtendimentosClient(remote::RemoteConnection* c) : ServerProxy(c, QStringLiteral("TDMAtendimentos")) { }
    remote::WirePacket fCID_NTEPAtendimento(qint32 iID_Atendimento, const QString& sCod_CID10)
    {
        return call<remote::WirePacket>("fCID_NTEPAtendimento", iID_Atendimento, sCod_CID10);
    }
};

class ItensAtendimento : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Hospital Itens', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Funcionário Itens',"
                           " 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status, ID_CNAE) VALUES"
                           " (%1, %3, 0, 1, (SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '8610101')), (%2, %3, 0, 1, NULL)")
                .arg(kMapa)
                .arg(kMapaSemCnae)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (%1, 'Audiometria Itens', 0, '0281', 0), (%2, 'Espirometria Itens', 0, NULL, 0),"
                           " (%3, 'Exame Toxicológico', 0, NULL, 0) ON CONFLICT DO NOTHING")
                .arg(kExame)
                .arg(kOutroExame)
                .arg(kToxicologico));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, 1,"
                           " 'Ruído Itens', 'A%1')")
                .arg(kAgente));
        sql(QStringLiteral("INSERT INTO Medicamentos (ID_Medicamento, Descricao) VALUES (%1, 'Dipirona Itens')")
                .arg(kMedicamento));
        // (id, map, status, S-2221 event)
        const auto atendimento = [](int id, int mapa, int status, int s2221) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, ID_MapRisco, Status,"
                               " Orig_Registro, App, ID_EvS2221) VALUES (%1, 1, %2, %3, 2, 0, 0, 1, 0, %4, %5, 1, 1, %6)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(kFuncionario)
                    .arg(mapa > 0 ? QString::number(mapa) : QStringLiteral("NULL"))
                    .arg(status)
                    .arg(s2221 > 0 ? QString::number(s2221) : QStringLiteral("NULL")));
        };
        atendimento(kAtendimento, kMapa, 0, 0);
        atendimento(kSemMapa, 0, 0, 0);
        atendimento(kMapaVazio, kMapaSemCnae, 0, 0);
        atendimento(kConcluido, kMapa, 1, 0);
        atendimento(kComS2221, kMapa, 0, 958999);
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Guia_Enc WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE = '8610'"));
        sql(QStringLiteral("DELETE FROM Prontuarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Perg_Anamnese WHERE ID_Pergunta = %1").arg(kPergunta));
        sql(QStringLiteral("DELETE FROM Perg_Grupos WHERE ID_PergGrupo = %1").arg(kGrupo));
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto IN (%1, %2)").arg(kExame).arg(kOutroExame));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente = %1").arg(kAgente));
        sql(QStringLiteral("DELETE FROM Medicamentos WHERE ID_Medicamento = %1").arg(kMedicamento));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kFuncionario));
    }

    // A new exam row of the attendance as the record adds it, and its
    // command (values of the attendances above).
    static QVariantMap linhaExame(int atendimento, int exame)
    {
        return {{"ID_Atendimento", atendimento}, {"ID_Exame", exame},   {"DscExame", QStringLiteral("Exame")},
                {"Tipo_UnidAtend", 0},           {"ID_UnidAtend", 1},   {"Cobrado", 1},
                {"Orig_Registro", 1},            {"Status", 0},         {"ID_Usu_Cad", 1}};
    }
    static QStringList valoresExame(int atendimento, int exame)
    {
        return {"1", "1", "0", "1", "", QString::number(kCliente), "0", QString::number(atendimento),
                QString::number(kFuncionario), "2", "1", "0", QString::number(exame)};
    }

    // A provider's list of the attendance.
    void abre(ClientDataSet& ds, const char* provedor, int atendimento)
    {
        ds.Close();
        abreProvedor(ds, dm.DMAtendimentos, QString::fromLatin1(provedor), {atendimento});
    }

    // New rows applied together with the command; the server's refusal
    // (empty: kept).
    QString insere(const char* provedor, int atendimento, const QList<QVariantMap>& novas, const QString& comando)
    {
        ClientDataSet ds;
        abre(ds, provedor, atendimento);
        for (const QVariantMap& linha : novas) {
            ds.Append();
            for (auto it = linha.begin(); it != linha.end(); ++it)
                ds.FieldByName(it.key())->SetValue(it.value());
            ds.Post();
        }
        return aplicaComComando({&ds}, comando);
    }
    QString insereExame(int atendimento, int exame, const QStringList& valores)
    {
        return insere("DspAtend_Exames", atendimento, {linhaExame(atendimento, exame)}, textoExame(valores));
    }

    // Deletes the row the field locates; the server's refusal.
    QString exclui(const char* provedor, int atendimento, const char* campo, const QVariant& valor)
    {
        ClientDataSet ds;
        abre(ds, provedor, atendimento);
        EXPECT_TRUE(ds.Locate(QString::fromLatin1(campo), valor)) << provedor;
        ds.Delete();
        return aplicaComComando({&ds}, QString());
    }

    static int exames(int atendimento, const QString& mais = QString())
    {
        return linhas(QStringLiteral("Atend_Exames"), QStringLiteral("ID_Atendimento = %1%2").arg(atendimento).arg(mais));
    }

    // CAT1|CAT2|Cod_CNAE of the lookup, empty when there is no row.
    QString ntep(int atendimento, const QString& cid)
    {
        const DataPacket p = TDMAtendimentosClient(dm.SQLConn).fCID_NTEPAtendimento(atendimento, cid).decode();
        EXPECT_EQ(p.fields.size(), 3);
        EXPECT_LE(p.rows.size(), 1u);
        if (p.rows.empty())
            return {};
        const Row& r = p.rows.front();
        return QStringList{r.value(p.fieldIndex(QStringLiteral("CAT1"))).toString(),
                           r.value(p.fieldIndex(QStringLiteral("CAT2"))).toString(),
                           r.value(p.fieldIndex(QStringLiteral("Cod_CNAE"))).toString()}
            .join(u'|');
    }
};

// A new exam goes with its command, whose values are the row's and the
// stored attendance's; the creator and the date are the server's.
TEST_F(ItensAtendimento, AnExamIsAddedOnlyWithACommandThatMatchesItsRowAndAttendance)
{
    // A company the user reaches, so that the command's own match refuses it.
    vemo::testing::TestServer::shared().enableCompany(2);
    const struct {
        const char* caso;
        int valor; // position in the command (0-based)
        const char* texto;
        const char* motivo;
    } casos[] = {
        {"another application", 0, "2", "a aplicação"},
        {"another company", 1, "2", "a empresa"},
        {"another unit kind than the row's", 2, "1", "o tipo de unidade"},
        {"another unit than the row's", 3, "2", "a unidade de atendimento"},
        {"a provider the attendance has not", 4, "5", "a prestadora"},
        {"another client", 5, "958002", "o cliente"},
        {"another site", 6, "7", "o estabelecimento"},
        {"another attendance", 7, "958102", "o atendimento"},
        {"another employee", 8, "958001", "o funcionário"},
        {"another kind of exam", 9, "3", "o tipo de exame"},
        {"another origin", 10, "0", "a origem"},
        {"another attendance kind", 11, "1", "o tipo de atendimento"},
        {"another exam than the row's", 12, "958012", "o exame"},
        {"an empty site", 6, "", "o estabelecimento"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QStringList valores = valoresExame(kAtendimento, kExame);
        valores[c.valor] = QString::fromLatin1(c.texto);
        const QString erro = insereExame(kAtendimento, kExame, valores);
        EXPECT_TRUE(erro.contains(QStringLiteral("Inclusão do procedimento recusada: ") + QString::fromUtf8(c.motivo)))
            << erro.toStdString();
        EXPECT_EQ(exames(kAtendimento), 0);
    }

    const struct {
        const char* caso;
        QString comando;
        const char* motivo;
    } semComando[] = {
        {"no command", QString(), "só é incluído com o comando"},
        {"12 values", textoExame(valoresExame(kAtendimento, kExame).mid(1)), "formato inválido"},
        {"the attendance's delete command", QStringLiteral("E%1;").arg(kAtendimento), "só é incluído com o comando"},
    };
    for (const auto& c : semComando) {
        SCOPED_TRACE(c.caso);
        const QString erro = insere("DspAtend_Exames", kAtendimento, {linhaExame(kAtendimento, kExame)}, c.comando);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(exames(kAtendimento), 0);
    }

    // One command goes with one row: a second new exam in the apply is refused,
    // and the first goes with it.
    EXPECT_TRUE(insere("DspAtend_Exames", kAtendimento,
                       {linhaExame(kAtendimento, kExame), linhaExame(kAtendimento, kOutroExame)},
                       textoExame(valoresExame(kAtendimento, kExame)))
                    .contains(QStringLiteral("o exame")));
    EXPECT_EQ(exames(kAtendimento), 0);

    // Its own command: kept, with the logged user, the server's date and the
    // product's procedure code whatever the row said.
    QVariantMap linha = linhaExame(kAtendimento, kExame);
    linha.insert(QStringLiteral("procRealizado"), QStringLiteral("9999"));
    ASSERT_EQ(insere("DspAtend_Exames", kAtendimento, {linha}, textoExame(valoresExame(kAtendimento, kExame))),
              QString());
    EXPECT_EQ(exames(kAtendimento, QStringLiteral(" AND ID_Exame = %1 AND ID_Usu_Cad = %2 AND Dta_Cad = CURRENT_DATE"
                                                  " AND Hora_Cad IS NOT NULL AND procRealizado = '0281'")
                                       .arg(kExame)
                                       .arg(usuario())),
              1);
}

// The medical exams (products 1 to 7) come only with the opening; a
// concluded attendance takes no exam.
// An exam's result saved from two workstations that opened it before either
// saved: the second one's result is refused, never saved over the first.
TEST_F(ItensAtendimento, TwoWorkstationsSavingAnExamsResultNeverOverwriteEachOtherWithoutAWord)
{
    sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Tipo_UnidAtend, ID_UnidAtend, Cobrado,"
                       " Orig_Registro, Status) VALUES (%1, %2, 0, 1, 1, 1, 0)")
            .arg(kAtendimento)
            .arg(kExame));
    EdicaoConcorrente e;
    e.provedor = QStringLiteral("DspAtend_Exames");
    e.parametros = {{QStringLiteral("ID_Atendimento"), kAtendimento}};
    e.linha = {QStringLiteral("ID_Exame"), kExame};
    e.campo = QStringLiteral("Resultado");
    e.primeiro = 2;
    e.segundo = 1;
    e.denovo = 3;
    e.outroCampo = QStringLiteral("Dta_Exame");
    e.outroValor = QDate(2026, 12, 1);
    confereEdicaoConcorrente(dm.DMAtendimentos, e);
}

TEST_F(ItensAtendimento, MedicalExamsAndConcludedAttendancesTakeNoNewExam)
{
    for (int exame : {1, 2, 5, 7}) {
        SCOPED_TRACE(exame);
        const QString erro = insereExame(kAtendimento, exame, valoresExame(kAtendimento, exame));
        EXPECT_TRUE(erro.contains(QStringLiteral("Os exames médicos são lançados pelo sistema na abertura do atendimento")))
            << erro.toStdString();
        EXPECT_TRUE(insere("DspAtend_Exames", kAtendimento, {linhaExame(kAtendimento, exame)}, QString())
                        .contains(QStringLiteral("Os exames médicos")));
    }
    EXPECT_EQ(exames(kAtendimento), 0);

    EXPECT_TRUE(insereExame(kConcluido, kExame, valoresExame(kConcluido, kExame))
                    .contains(QStringLiteral("Não é possível realizar esta operação. Este atendimento já foi concluído.")));
    EXPECT_EQ(exames(kConcluido), 0);
}

// The stored exam decides a delete: charged, the toxicological exam once
// reported in the S-2221 event, the medical exams of kinds 2, 4, 5, 6 and 7
// stay; the periodic medical exam (3) and any other go.
TEST_F(ItensAtendimento, TheServerKeepsChargedReportedAndMedicalExams)
{
    const QString cobrado = QStringLiteral("Não é possível excluir este procedimento, pois consta no sistema como já cobrado.");
    const QString s2221 = QStringLiteral("Não é possível excluir este procedimento, pois consta como enviado ao eSocial (S-2221).");
    const QString medico = QStringLiteral("Não é possível excluir o exame médico.");
    const struct {
        const char* caso;
        int atendimento;
        int exame;
        int cobradoGravado; // Cobrado as stored when the delete is applied
        QString recusa;     // empty: deleted
    } casos[] = {
        {"charged", kAtendimento, kExame, 0, cobrado},
        {"charged medical exam", kAtendimento, 2, 0, cobrado},
        {"toxicological, S-2221 written", kComS2221, kToxicologico, 1, s2221},
        {"toxicological, no S-2221", kAtendimento, kToxicologico, 1, QString()},
        {"admissional", kAtendimento, 2, 1, medico},
        {"return to work", kAtendimento, 4, 1, medico},
        {"change of function", kAtendimento, 5, 1, medico},
        {"dismissal", kAtendimento, 6, 1, medico},
        {"consultation", kAtendimento, 7, 1, medico},
        {"periodic", kAtendimento, 3, 1, QString()},
        {"another exam of the reported attendance", kComS2221, kOutroExame, 1, QString()},
        {"another exam", kAtendimento, kExame, 1, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento IN (%1, %2)").arg(kAtendimento).arg(kComS2221));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Cobrado) VALUES (%1, %2, 1)")
                .arg(c.atendimento)
                .arg(c.exame));
        // The client read the row as not charged; the stored row was charged since.
        ClientDataSet ds;
        abre(ds, "DspAtend_Exames", c.atendimento);
        sql(QStringLiteral("UPDATE Atend_Exames SET Cobrado = %1 WHERE ID_Atendimento = %2")
                .arg(c.cobradoGravado)
                .arg(c.atendimento));
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Exame"), c.exame));
        ds.Delete();
        const QString erro = aplicaComComando({&ds}, QString());
        if (c.recusa.isEmpty())
            EXPECT_EQ(erro, QString());
        else
            EXPECT_TRUE(erro.contains(c.recusa)) << erro.toStdString();
        EXPECT_EQ(exames(c.atendimento), c.recusa.isEmpty() ? 0 : 1);
    }
}

// The NTEP interval of the CNAE of the attendance's map that holds the
// disease's category, compared as text; no map, a map without CNAE or a
// category outside every interval: no row.
TEST_F(ItensAtendimento, TheNtepLookupReadsTheIntervalOfTheAttendancesMap)
{
    EXPECT_EQ(ntep(kAtendimento, QStringLiteral("J450")), QString()) << "the table ships empty";
    sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'J40', 'J47'),"
                       " ('8610', 'M40', 'M54')"));
    const struct {
        const char* caso;
        int atendimento;
        const char* cid;
        const char* esperado;
    } casos[] = {
        {"J45 lies in J40-J47", kAtendimento, "J450", "J40|J47|8610101"},
        {"the interval's first category", kAtendimento, "J40", "J40|J47|8610101"},
        {"the interval's last category", kAtendimento, "J479", "J40|J47|8610101"},
        {"typed in lower case", kAtendimento, "j450", "J40|J47|8610101"},
        {"another interval", kAtendimento, "M545", "M40|M54|8610101"},
        {"J50 lies in none", kAtendimento, "J500", ""},
        {"J4 sorts before J40", kAtendimento, "J4", ""},
        {"no map", kSemMapa, "J450", ""},
        {"a map without CNAE", kMapaVazio, "J450", ""},
        {"a value with SQL: its category is Z0'", kAtendimento, "Z0' OR '1'='1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(ntep(c.atendimento, QString::fromLatin1(c.cid)), QString::fromLatin1(c.esperado));
    }
    try {
        ntep(958199, QStringLiteral("J450"));
        ADD_FAILURE() << "an attendance that does not exist";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("O atendimento nº 958199 não foi encontrado")))
            << e.message().toStdString();
    }
}

// Each tab's list answers, besides the edit right of module 320, to its own
// resource's right to the change: a user with the module's rights but
// without the resource's insert (or delete) right is refused, one with it
// passes; the NTEP lookup needs the module's view right.
TEST_F(ItensAtendimento, EachTabsListAnswersToItsResource)
{
    const int u = usuario();
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos(u);
        reconecta();
    });
    // The module's rights all granted but consulting as given; the
    // resource's insert and delete as given.
    const auto direitos = [&](int recurso, int incluir, int excluir, int consultar = 0) {
        direitosModulo(u, 4, 320, {consultar, 0, 0, 0}, recurso, {0, 0, incluir, excluir});
        reconecta();
    };

    const struct {
        const char* provedor;
        int recurso;
        QVariantMap linha;
        QString comando;
        const char* chave;
        QVariant valor;
        const char* tabela;
    } abas[] = {
        {"DspAtend_Riscos", 3,
         {{"ID_Atendimento", kAtendimento}, {"ID_Agente", kAgente}, {"ID_Risco", 1}, {"ASO", 0}}, QString(),
         "ID_Agente", kAgente, "Atend_Riscos"},
        {"DspAtend_Exames", 4, linhaExame(kAtendimento, kExame), textoExame(valoresExame(kAtendimento, kExame)),
         "ID_Exame", kExame, "Atend_Exames"},
        {"DspAtend_DoencasDiag", 9,
         {{"ID_Atendimento", kAtendimento}, {"Cod_CID10", QStringLiteral("J450")},
          {"DscDoenca", QStringLiteral("Asma predominantemente alérgica")}, {"Nexo", 1}},
         QString(), "Cod_CID10", QStringLiteral("J450"), "Atend_DoencasDiag"},
        {"DspAtend_Medicamentos", 12,
         {{"ID_Atendimento", kAtendimento}, {"ID_Medicamento", kMedicamento},
          {"DscMedicamento", QStringLiteral("Dipirona Itens")}},
         QString(), "ID_Medicamento", kMedicamento, "Atend_Medicamentos"},
    };
    for (const auto& a : abas) {
        SCOPED_TRACE(a.provedor);
        const auto guardadas = [&a] {
            return linhas(QString::fromLatin1(a.tabela), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento));
        };
        // The module's rights without the resource's insert right.
        direitos(a.recurso, 1, 0);
        EXPECT_TRUE(insere(a.provedor, kAtendimento, {a.linha}, a.comando)
            .contains(vemo::test::fInicioRecusaDireito()));
        EXPECT_EQ(guardadas(), 0);
        direitos(a.recurso, 0, 1);
        ASSERT_EQ(insere(a.provedor, kAtendimento, {a.linha}, a.comando), QString());
        EXPECT_EQ(guardadas(), 1);
        EXPECT_TRUE(exclui(a.provedor, kAtendimento, a.chave, a.valor).contains(vemo::test::fInicioRecusaDireito()));
        EXPECT_EQ(guardadas(), 1);
        direitos(a.recurso, 1, 0);
        EXPECT_EQ(exclui(a.provedor, kAtendimento, a.chave, a.valor), QString());
        EXPECT_EQ(guardadas(), 0);
    }

    sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'J40', 'J47')"));
    direitos(4, 0, 0, 1);
    EXPECT_THROW(ntep(kAtendimento, QStringLiteral("J450")), Exception);
    direitos(4, 0, 0, 0);
    EXPECT_EQ(ntep(kAtendimento, QStringLiteral("J450")), QStringLiteral("J40|J47|8610101"));
}

// The ASO's release rules read the employee's open referral slip with the
// client and the employee bound: a user with the attendances' view right
// alone (not the slips' module) reads it; without that right, not.
TEST_F(ItensAtendimento, TheAttendancesUserReadsTheEmployeesOpenReferralSlip)
{
    sql(QStringLiteral("INSERT INTO Guia_Enc (ID_GuiaEnc, ID_Cliente, ID_Funcionario, Status) VALUES"
                       " (958301, %1, %2, 1), (958302, %1, %2, 0)")
            .arg(kCliente)
            .arg(kFuncionario));
    const int u = usuario();
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos(u);
        reconecta();
    });
    const QVariantMap valores{{QStringLiteral("ID_Cliente"), kCliente}, {QStringLiteral("ID_Funcionario"), kFuncionario}};
    const auto guiaAberta = [&] { return fRetornaCampo(clinic::fSQLGuiaAberta(), QStringLiteral("ID_GuiaEnc"), valores); };
    direitosModulo(u, 4, 320, {});
    reconecta();
    EXPECT_EQ(guiaAberta(), QStringLiteral("958302"));
    sql(QStringLiteral("UPDATE Guia_Enc SET Status = 1 WHERE ID_GuiaEnc = 958302"));
    EXPECT_EQ(guiaAberta(), QString()) << "a concluded slip is not open";
    direitosModulo(u, 4, 320, {1});
    reconecta();
    try {
        guiaAberta();
        ADD_FAILURE() << "read without the attendances' view right";
    } catch (const Exception& e) {
        // The box to tick, not the table.
        EXPECT_TRUE(e.message().contains(vemo::test::fInicioRecusaDireito()))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("Guia_Enc"))) << e.message().toStdString();
    }
}

// The clinical record's and the physical examination's lists take what the
// attendance record's save applies together: an answer changed, a new note,
// the attendance's evolution note (its creator the logged user) and the
// physical examination's row with its classes.
TEST_F(ItensAtendimento, TheRecordAndThePhysicalExamTakeTheRecordsSave)
{
    sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao, Sexo) VALUES (%1, 'Hábitos Itens', 2)")
            .arg(kGrupo));
    sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao, Sexo) VALUES (%1, 'Fuma? Itens', 2)")
            .arg(kPergunta));
    sql(QStringLiteral("INSERT INTO Prontuarios (ID_Prontuario, ID_Cliente, ID_Funcionario, ID_Atendimento) VALUES"
                       " (%1, %2, %3, %4)")
            .arg(kProntuario)
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(kAtendimento));
    sql(QStringLiteral("INSERT INTO Pront_Anamnese (ID_Prontuario, ID_PergGrupo, ID_Pergunta, Resposta, Pos_Grup,"
                       " Pos_Perg) VALUES (%1, %2, %3, 1, 1, 1)")
            .arg(kProntuario)
            .arg(kGrupo)
            .arg(kPergunta));

    ClientDataSet prontuario, anamnese, observacoes, evolucao, exFisico;
    abreProvedor(prontuario, dm.DMAtendimentos, QStringLiteral("DspProntuarios"), {kCliente, kFuncionario});
    abreProvedor(anamnese, dm.DMAtendimentos, QStringLiteral("DspPront_Anamnese"), {kProntuario});
    abreProvedor(observacoes, dm.DMAtendimentos, QStringLiteral("DspPront_AnamObs"), {kProntuario});
    abreProvedor(evolucao, dm.DMAtendimentos, QStringLiteral("DspPront_Evolucao"), {kProntuario, kAtendimento});
    abre(exFisico, "DspAtend_ExFisico", kAtendimento);
    ASSERT_EQ(anamnese.RecordCount(), 1);

    prontuario.Edit();
    prontuario.FieldByName(QStringLiteral("Empresa1"))->SetValue(QStringLiteral("Metalúrgica Anterior"));
    prontuario.FieldByName(QStringLiteral("UsoEPI1"))->SetValue(0);
    prontuario.Post();
    anamnese.Edit();
    anamnese.FieldByName(QStringLiteral("Resposta"))->SetValue(0);
    anamnese.Post();
    observacoes.Append();
    for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"ID_Prontuario", kProntuario}, {"ID_PergGrupo", kGrupo}, {"ID_Pergunta", kPergunta},
             {"Obs", QStringLiteral("10 cigarros/dia")}})
        observacoes.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    observacoes.Post();
    evolucao.Append();
    for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"ID_Prontuario", kProntuario}, {"ID_Atendimento", kAtendimento}, {"Obs", QStringLiteral("Evolução")},
             {"ID_Usu_Cad", 1}})
        evolucao.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    evolucao.Post();
    exFisico.Append();
    for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"ID_Atendimento", kAtendimento}, {"PAD", 150}, {"PAS", 70}, {"Class_PA", 8}, {"Peso", 90.0},
             {"Altura", 1.73}, {"IMC", 30.07}, {"Class_IMC", 4}, {"Fumante", 0}, {"Ativ_Fisica", 1},
             {"Beb_Alcoolica", 1}, {"Usou_Droga", 1}})
        exFisico.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    exFisico.Post();

    ASSERT_NO_THROW(pAplicaJuntos({&prontuario, &anamnese, &observacoes, &evolucao, &exFisico}));
    EXPECT_EQ(linhas(QStringLiteral("Prontuarios"), QStringLiteral("ID_Prontuario = %1 AND Empresa1 = 'Metalúrgica"
                                                                   " Anterior' AND UsoEPI1 = 0")
                                                        .arg(kProntuario)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Pront_Anamnese"), QStringLiteral("ID_Prontuario = %1 AND Resposta = 0").arg(kProntuario)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Pront_AnamObs"),
                     QStringLiteral("ID_Prontuario = %1 AND Obs = '10 cigarros/dia'").arg(kProntuario)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Pront_Evolucao"),
                     QStringLiteral("ID_Prontuario = %1 AND ID_Atendimento = %2 AND ID_Usu_Cad = %3 AND Dta_Cad ="
                                    " CURRENT_DATE")
                         .arg(kProntuario)
                         .arg(kAtendimento)
                         .arg(usuario())),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Atend_ExFisico"),
                     QStringLiteral("ID_Atendimento = %1 AND PAD = 150 AND PAS = 70 AND Class_PA = 8 AND IMC = 30.07"
                                    " AND Class_IMC = 4 AND Fumante = 0 AND Ativ_Fisica = 1")
                         .arg(kAtendimento)),
              1);
}

} // namespace

// --- An exam's unit command, note and pages ------------------------------------------------------------------

class ProcedimentoAtendimento : public ItensAtendimento {
protected:
    // The exam row changed (unit kind 2, the unit as given) with the
    // command; the server's refusal (empty: kept).
    QString alteraUnidade(int atendimento, int tipo, int unidade, const QString& comando)
    {
        ClientDataSet ds;
        abre(ds, "DspAtend_Exames", atendimento);
        EXPECT_TRUE(ds.Locate(QStringLiteral("ID_Exame"), kExame));
        ds.Edit();
        ds.FieldByName(QStringLiteral("Tipo_UnidAtend"))->SetAsInteger(tipo);
        ds.FieldByName(QStringLiteral("ID_UnidAtend"))->SetAsInteger(unidade);
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }
    static QString unidadeGravada(int atendimento)
    {
        return fRetornaCampo(QStringLiteral("SELECT Tipo_UnidAtend || '/' || ID_UnidAtend AS U FROM Atend_Exames"
                                            " WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                                 .arg(atendimento)
                                 .arg(kExame),
                             QStringLiteral("U"));
    }
    static QString comandoUnidade(const QStringList& valores)
    {
        return u'V' + textoExame(valores).mid(1);
    }
    // New rows of an exam's note or pages; the server's refusal.
    QString insereDoExame(const char* provedor, int atendimento, const QList<QVariantMap>& novas)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMAtendimentos, QString::fromLatin1(provedor), {atendimento, kExame});
        for (const QVariantMap& linha : novas) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(atendimento);
            ds.FieldByName(QStringLiteral("ID_Exame"))->SetValue(kExame);
            for (auto it = linha.begin(); it != linha.end(); ++it)
                ds.FieldByName(it.key())->SetValue(it.value());
            ds.Post();
        }
        return aplicaComComando({&ds}, QString());
    }
    static void exameGravado(int atendimento)
    {
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Tipo_UnidAtend, ID_UnidAtend, Status)"
                           " VALUES (%1, %2, 0, 1, 0)")
                .arg(atendimento)
                .arg(kExame));
    }
};

// The unit command describes the changed row and the stored, open
// attendance; a change without it stays allowed.
TEST_F(ProcedimentoAtendimento, AnExamsUnitChangesWithAMatchingUnitCommandOrWithoutOne)
{
    vemo::testing::TestServer::shared().enableCompany(2);
    exameGravado(kAtendimento);
    QStringList valores = valoresExame(kAtendimento, kExame);
    valores[2] = QStringLiteral("2");
    valores[3] = QStringLiteral("5");
    const auto com = [&valores](int i, const char* v) {
        QStringList l = valores;
        l[i] = QString::fromLatin1(v);
        return comandoUnidade(l);
    };
    const struct {
        const char* caso;
        QString comando;
        const char* motivo;
    } recusados[] = {
        {"another unit than the row's", com(3, "1"), "a unidade de atendimento"},
        {"another unit kind than the row's", com(2, "0"), "o tipo de unidade"},
        {"another exam", com(12, "958012"), "o exame"},
        {"another attendance", com(7, "958102"), "o atendimento"},
        {"another client", com(5, "958002"), "o cliente"},
        {"another application", com(0, "2"), "a aplicação"},
        {"another company", com(1, "2"), "a empresa"},
        {"12 values", comandoUnidade(valores.mid(1)), "formato inválido"},
        {"a letter in a value", com(8, "3O"), "formato inválido"},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        const QString erro = alteraUnidade(kAtendimento, 2, 5, r.comando);
        EXPECT_TRUE(erro.contains(QStringLiteral("Alteração da unidade de atendimento do procedimento recusada: ")
                                  + QString::fromUtf8(r.motivo)))
            << erro.toStdString();
        EXPECT_EQ(unidadeGravada(kAtendimento), QStringLiteral("0/1"));
    }

    EXPECT_EQ(alteraUnidade(kAtendimento, 2, 5, comandoUnidade(valores)), QString());
    EXPECT_EQ(unidadeGravada(kAtendimento), QStringLiteral("2/5"));
    // The consulting room's and the results' rows have no App: an empty one
    // is not compared.
    valores[2] = QStringLiteral("1");
    EXPECT_EQ(alteraUnidade(kAtendimento, 1, 5, com(0, "")), QString());
    EXPECT_EQ(unidadeGravada(kAtendimento), QStringLiteral("1/5"));
    EXPECT_EQ(alteraUnidade(kAtendimento, 3, 1, QString()), QString());
    EXPECT_EQ(unidadeGravada(kAtendimento), QStringLiteral("3/1"));

    // A concluded attendance's exam takes no unit command.
    exameGravado(kConcluido);
    QStringList concluido = valoresExame(kConcluido, kExame);
    concluido[3] = QStringLiteral("5");
    const QString erro = alteraUnidade(kConcluido, 0, 5, comandoUnidade(concluido));
    EXPECT_TRUE(erro.contains(QStringLiteral("concluído"))) << erro.toStdString();
    EXPECT_EQ(unidadeGravada(kConcluido), QStringLiteral("0/1"));
}

// The note and the pages of an exam: under the procedures' edit right,
// pages 1 to 10 in pdf or jpg, never of a released attendance, and gone with
// their exam.
TEST_F(ProcedimentoAtendimento, AnExamsNoteAndPagesAnswerToTheProceduresAndGoWithTheExam)
{
    exameGravado(kAtendimento);
    exameGravado(kConcluido);
    const int u = usuario();
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos(u);
        reconecta();
    });
    const auto dig = [](int pagina, const char* extensao) {
        return QVariantMap{{"Digitalizacao", pagina}, {"Extensao", QString::fromLatin1(extensao)}};
    };
    const auto paginas = [] {
        return linhas(QStringLiteral("Atend_ExamesDig"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento));
    };

    // Every change needs the procedures' edit right (resource 4), an insert too.
    direitosModulo(u, 4, 320, {}, 4, {0, 1, 0, 0});
    reconecta();
    EXPECT_TRUE(insereDoExame("DspAtend_ExamesDig", kAtendimento, {dig(1, "pdf")})
        .contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_TRUE(insereDoExame("DspAtend_ExamesAd", kAtendimento, {{{"Obs", QStringLiteral("Nota")}}})
                    .contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(paginas(), 0);
    direitosModulo(u, 4, 320, {}, 4, {0, 0, 1, 1});
    reconecta();
    ASSERT_EQ(insereDoExame("DspAtend_ExamesDig", kAtendimento, {dig(1, "pdf"), dig(10, "jpg")}), QString());
    ASSERT_EQ(insereDoExame("DspAtend_ExamesAd", kAtendimento, {{{"Obs", QStringLiteral("Nota")}}}), QString());
    EXPECT_EQ(paginas(), 2);

    for (const auto& [pagina, extensao] : {std::pair{11, "pdf"}, std::pair{0, "pdf"}, std::pair{2, "jpeg"},
                                           std::pair{2, "PDF"}}) {
        SCOPED_TRACE(::testing::Message() << pagina << extensao);
        EXPECT_FALSE(insereDoExame("DspAtend_ExamesDig", kAtendimento, {dig(pagina, extensao)}).isEmpty());
    }
    EXPECT_EQ(paginas(), 2);

    const QString liberado = insereDoExame("DspAtend_ExamesDig", kConcluido, {dig(1, "pdf")});
    EXPECT_TRUE(liberado.contains(QStringLiteral("atestado (ASO) está liberado"))) << liberado.toStdString();

    sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento = %1").arg(kAtendimento));
    EXPECT_EQ(paginas(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Atend_ExamesAd"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento)), 0);
}
