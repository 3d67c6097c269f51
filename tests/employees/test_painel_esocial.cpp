// The eSocial pending-events panel: its decisions without a server (the
// boxes open for the filters, the process and status that exclude each
// other, the colours), and on a real server the search by typed filters (the
// process/status exclusion, the whole final day of the reception time), the
// batch documents fetched one at a time, and a user tied to one employer
// (the end-client installation's) who never sees another employer's events.

#include "../config/CadastrosTestSupport.h"

#include "employees/UeSocial_PainelRegras.h"

using namespace vemo;
using namespace vemo::test;
using namespace vemo::employees;

namespace {

// Every id this suite writes falls between 952000 and 952999, the range limpa() deletes by. A new
// fixture row with an id outside it would survive the clean-up and show up in later runs.
constexpr int kEmpA = 952001;
constexpr int kEmpB = 952002;
constexpr int kTrabalhador = 952003;
constexpr int kUsuarioCliente = 952010; // a user tied to employer A (Usu_Empresas kind 1)
// Only the tail of a WHERE clause: each caller puts the column name and a trailing space in front
// of it.
const char* const kFaixa = "BETWEEN 952000 AND 952999";

// --- Without a server --------------------------------------------------------------------------------------

TEST(PainelRegras, TheProcessAndTheStatusExcludeEachOther)
{
    // The first three values are the inputs and the last four the expected locks. The event answer
    // has no column of its own because it must follow the status box, so bStatus is checked
    // against both.
    const struct {
        bool aberto;
        int processo, status;
        bool gerais, bProcesso, respostaLote, bStatus;
    } casos[] = {
        {true, 0, 0, true, true, false, true},
        {true, 0, 3, true, false, false, true},  // a status locks the process
        {true, 2, 0, true, true, true, false},   // a process locks the status and the event answer
        {false, 2, 0, false, false, false, false}, // results shown: everything locked
        {false, 0, 0, false, false, false, false},
    };
    for (const auto& c : casos) {
        // Puts the three inputs in the failure message, since the expectations in the loop would
        // not otherwise tell which row broke.
        SCOPED_TRACE(::testing::Message() << c.aberto << " " << c.processo << " " << c.status);
        const HabilitacaoPainel h = fHabilitacaoPainel(c.aberto, c.processo, c.status);
        EXPECT_EQ(h.gerais, c.gerais);
        EXPECT_EQ(h.processo, c.bProcesso);
        EXPECT_EQ(h.respostaLote, c.respostaLote);
        EXPECT_EQ(h.status, c.bStatus);
        EXPECT_EQ(h.respostaEvento, c.bStatus);
    }
    // Choosing a status puts the process back on "Todos"; a process the
    // status and the event answer.
    const EscolhaPainel status = fEscolheStatus({2, 0, 0}, 5);
    // Starting from process 2, choosing status 5 has to bring the process back to 0, or the two
    // filters would be active together.
    EXPECT_EQ(status.processo, 0);
    EXPECT_EQ(status.status, 5);
    const EscolhaPainel processo = fEscolheProcesso({0, 4, 9}, 1);
    EXPECT_EQ(processo.processo, 1);
    EXPECT_EQ(processo.status, 0);
    EXPECT_EQ(processo.respostaEvento, 0);
    EXPECT_EQ(fEscolheStatus({1, 0, 0}, 0).processo, 1) << "Todos keeps the process";

    // The item's position in the list is what fCodigoEventoPainel() turns into an event code, so
    // the two must keep the same order: position 7 is both the S-2245 text and code 2245. The text
    // is compared exactly, trailing space included.
    EXPECT_EQ(fItensEventoPainel().size(), 9);
    EXPECT_EQ(fItensEventoPainel().at(7), QStringLiteral("S-2245 - Treinamentos, Capacitações e Exercícios Simulados "));
    const int codigos[] = {0, 1060, 2210, 2220, 2221, 2230, 2240, 2245, 3000};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(fCodigoEventoPainel(i), codigos[i]);
    // One position past the last item gives 0, the same code as the first entry, instead of
    // reading beyond the list.
    EXPECT_EQ(fCodigoEventoPainel(9), 0);

    // Only an inverted period is refused; a period that starts and ends on the same day is valid.
    EXPECT_FALSE(fPeriodoPainelValido(QDate(2025, 3, 2), QDate(2025, 3, 1)));
    EXPECT_TRUE(fPeriodoPainelValido(QDate(2025, 3, 1), QDate(2025, 3, 1)));
    // The start is two months back, held to the end of a shorter month: 30 April would give 30
    // February, so 28 February is expected.
    EXPECT_EQ(fDataInicialPainel(QDate(2025, 4, 30)), QDate(2025, 2, 28));
}

TEST(PainelRegras, TheRowColours)
{
    // A default QColor() is invalid and means the row gets no colour of its own; it is not equal
    // to black. Status 4 depends on the answer: with answer 7 it is red, with 0 it has no colour.
    // For status 2 an answer changes nothing.
    const struct {
        int status, resposta;
        QColor cor;
    } casos[] = {
        {3, 0, QColor(0x80, 0, 0)},    {5, 0, QColor(0xFF, 0, 0)}, {6, 0, QColor(0, 0x80, 0x80)},
        {4, 7, QColor(0xFF, 0, 0)},    {4, 0, QColor()},           {1, 0, QColor()},
        {2, 3, QColor()},              {0, 0, QColor()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fCorLinhaPainel(c.status, c.resposta), c.cor) << c.status << "/" << c.resposta;
}

// --- Against a server --------------------------------------------------------------------------------------

class Painel : public CadastrosServidor {
protected:
    void SetUp() override
    {
        // The ids are fixed, so limpa() also runs before the inserts: rows left by a run that
        // stopped before TearDown would otherwise meet the new ones. The rows that others refer to
        // go in first: people, answers, batches, then events.
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Empregador Painel A', 1, 0),"
                           " (%2, 'Empregador Painel B', 1, 0)")
                .arg(kEmpA)
                .arg(kEmpB));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Funcionario, Status) VALUES (%1,"
                           " 'Trabalhador Painel', '52998224725', 1, 0)")
                .arg(kTrabalhador));
        sql(QStringLiteral("INSERT INTO eSocial_TabResposta (ID_TabResposta, Tipo, cdResposta, descResposta) VALUES"
                           " (952501, 1, 201, 'Lote recebido com sucesso'), (952502, 2, 202, 'Lote processado'),"
                           " (952503, 3, 401, 'Evento com erro')"));
        // Batches as the transmission component leaves them.
        sql(QStringLiteral("INSERT INTO eSocial_Lotes (ID_LoteEvento, protocoloEnvio, dtGeracao, hrGeracao, tpAmb,"
                           " AppGeracao, dhRecepcao, ID_TabResposta, Evento_XML, Protocolo_XML, Retorno_XML) VALUES"
                           " (952201, '1.2.1', DATE '2025-03-12', TIME '10:00', 2, 1, TIMESTAMP '2025-03-13 10:00',"
                           " 952501, convert_to('<lote>1</lote>', 'UTF8'), convert_to('<protocolo/>', 'UTF8'), NULL),"
                           " (952202, '1.2.2', DATE '2025-03-31', TIME '18:00', 1, 3, TIMESTAMP '2025-03-31 18:30',"
                           " 952502, convert_to('<lote>2</lote>', 'UTF8'), convert_to('<p/>', 'UTF8'),"
                           " convert_to('<retorno>2</retorno>', 'UTF8')),"
                           " (952203, '1.2.3', DATE '2025-03-15', TIME '09:00', 1, 2, TIMESTAMP '2025-03-15 09:00',"
                           " NULL, convert_to('<lote>3</lote>', 'UTF8'), NULL, NULL)"));
        // Zero in resposta or lote means none. The dates are chosen to tell the filters apart:
        // 952104 is registered on 20 March but its batch is generated and received on the 31st,
        // 952107 falls outside the default period, and 952106 is the only event of employer B.
        const struct {
            int id, cliente, codigo, status, resposta, lote;
            const char* cadastro;
        } eventos[] = {
            {952101, kEmpA, 2240, 1, 0, 0, "2025-03-10"},      {952102, kEmpA, 2230, 3, 0, 952201, "2025-03-11"},
            {952103, kEmpA, 2240, 4, 952503, 952201, "2025-03-12"}, {952104, kEmpA, 2210, 5, 0, 952202, "2025-03-20"},
            {952105, kEmpA, 2220, 6, 0, 952202, "2025-04-01"}, {952106, kEmpB, 2240, 6, 0, 952203, "2025-03-15"},
            {952107, kEmpA, 2240, 1, 0, 0, "2025-05-31"},
        };
        // A zero answer or batch is written as an unquoted NULL, so the event has no link at all
        // instead of one to id 0.
        for (const auto& e : eventos)
            sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, Status, ID_Cliente,"
                               " ID_Funcionario, ID_TabResposta, ID_LoteEvento, Dta_Cad) VALUES (%1, %2, 1, %3, %4, %5,"
                               " %6, %7, DATE '%8')")
                    .arg(e.id)
                    .arg(e.codigo)
                    .arg(e.status)
                    .arg(e.cliente)
                    .arg(kTrabalhador)
                    .arg(e.resposta ? QString::number(e.resposta) : QStringLiteral("NULL"))
                    .arg(e.lote ? QString::number(e.lote) : QStringLiteral("NULL"))
                    .arg(QLatin1String(e.cadastro)));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        // Rows that point to others go first: events carry batch, answer and person ids, and
        // batches carry answer ids. Keep this order when adding a table, so that the deletes work
        // with foreign keys enforced too.
        for (const char* t : {"Usu_PerfModulos", "Usu_PerfMenus", "Usu_Empresas", "Usu_Senhas", "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario ").arg(QLatin1String(t)) + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_EveSocial ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM eSocial_Lotes WHERE ID_LoteEvento ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM eSocial_TabResposta WHERE ID_TabResposta ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa ") + QLatin1String(kFaixa));
    }

    // The test user's row of the panel's module: the access right granted
    // (0) or denied (1); the view right granted.
    static void direitoPainel(int acesso)
    {
        // The menu row is granted in both cases and only the module row varies, so a refusal can
        // be put down to the module's access right. These are plain inserts, meant to run once per
        // test after limpa().
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 10, 0)").arg(kUsuarioCliente));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 10, 410, %2, 0, 1, 1, 1)")
                .arg(kUsuarioCliente)
                .arg(acesso));
    }

    // The default period covers events 952101 to 952106 and leaves out 952107, of 31 May. The
    // other fields keep FiltroPainel's own defaults, which the first row of the filters table
    // expects to restrict nothing.
    static FiltroPainel filtro(QDate inicial = QDate(2025, 3, 1), QDate final = QDate(2025, 4, 30))
    {
        FiltroPainel f;
        f.inicial = inicial;
        f.final = final;
        return f;
    }

    DataPacket pesquisa(const FiltroPainel& f)
    {
        // Both dates travel as midnight at the start of their day. Covering the rest of the final
        // day is therefore left to the server, which is what the reception cases check.
        return TDMFuncionariosClient(dm.SQLConn)
            .fPesq_eSocialPainel(f.cliente, f.codEvento, qint16(f.processo), qint16(f.status), f.respostaEvento,
                                 f.respostaLote, qint16(f.tipoData), f.inicial.startOfDay(), f.final.startOfDay(),
                                 qint16(f.ambiente), qint16(f.aplicacao))
            .decode();
    }

    // The events found (the last three digits of their ids), in order.
    QList<int> ids(const FiltroPainel& f)
    {
        const DataPacket p = pesquisa(f);
        QList<int> lista;
        const int i = p.fieldIndex(QStringLiteral("ID_EveSocial"));
        // 952104 becomes 104. The rows keep the order in which the server sent them, so comparing
        // the lists checks the sorting as well as the selection.
        for (const Row& r : p.rows)
            lista << r.value(i).toInt() % 1000;
        return lista;
    }

    static QString coluna(const DataPacket& p, int evento, const char* nome)
    {
        const int id = p.fieldIndex(QStringLiteral("ID_EveSocial"));
        const int c = p.fieldIndex(QString::fromLatin1(nome));
        for (const Row& r : p.rows) {
            if (r.value(id).toInt() == evento)
                return r.value(c).toString();
        }
        // A visible marker instead of an empty string, so that a missing event cannot pass for one
        // whose column is blank.
        return QStringLiteral("(sem linha)");
    }
};

TEST_F(Painel, TheFiltersTable)
{
    const auto com = [](auto muda) {
        FiltroPainel f = filtro();
        muda(f);
        return f;
    };
    const struct {
        const char* nome;
        FiltroPainel f;
        QList<int> eventos;
    } casos[] = {
        {"every box on Todos: by registration date", filtro(), {101, 102, 103, 106, 104, 105}},
        {"one employer", com([](FiltroPainel& f) { f.cliente = kEmpA; }), {101, 102, 103, 104, 105}},
        {"one event code", com([](FiltroPainel& f) { f.codEvento = 2240; }), {101, 103, 106}},
        {"a status", com([](FiltroPainel& f) { f.status = 5; }), {104}},
        {"an event answer", com([](FiltroPainel& f) { f.respostaEvento = 952503; }), {103}},
        {"the sending's answer: status 3 only", com([](FiltroPainel& f) { f.processo = 1; }), {102}},
        {"the processing's answer: status 4 to 6", com([](FiltroPainel& f) { f.processo = 2; }), {103, 106, 104, 105}},
        {"a process leaves the status out", com([](FiltroPainel& f) {
             // Status 6 would select 105 and 106, and the answer 952503 only 103. Combined with
             // process 1 they would leave nothing, so getting 102 proves that both are ignored
             // once a process is chosen.
             f.processo = 1;
             f.status = 6;
             f.respostaEvento = 952503;
         }),
         {102}},
        {"a process with the batch answer", com([](FiltroPainel& f) {
             // The answer is looked up on the batch, not on the event: 952202 carries 952502 and
             // holds 104 and 105, whose own answer is NULL.
             f.processo = 2;
             f.respostaLote = 952502;
         }),
         {104, 105}},
        {"the batch answer without a process is left out", com([](FiltroPainel& f) { f.respostaLote = 952502; }),
         {101, 102, 103, 106, 104, 105}},
        {"by generation date", com([](FiltroPainel& f) {
             // 104 was registered on 20 March but drops out because its batch was generated on the
             // 31st. 101 drops out because it has no batch, and so no generation date.
             f.tipoData = 1;
             f.final = QDate(2025, 3, 30);
         }),
         {102, 103, 106}},
        {"by reception: a batch received late on the final day is inside", com([](FiltroPainel& f) {
             // Batch 952202 was received on 31 March at 18:30. Compared with the midnight that
             // pesquisa() sends, it would be lost along with 104 and 105.
             f.tipoData = 2;
             f.final = QDate(2025, 3, 31);
         }),
         {102, 103, 106, 104, 105}},
        {"by reception: the day before leaves it out", com([](FiltroPainel& f) {
             // The counterpart of the case above: the final day is extended to its end and no
             // further, so 18:30 on the 31st stays out.
             f.tipoData = 2;
             f.final = QDate(2025, 3, 30);
         }),
         {102, 103, 106}},
        {"restricted production", com([](FiltroPainel& f) { f.ambiente = 2; }), {102, 103}},
        {"web service", com([](FiltroPainel& f) { f.aplicacao = 3; }), {104, 105}},
        {"the final date is a whole day", filtro(QDate(2025, 5, 1), QDate(2025, 5, 31)), {107}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ids(c.f), c.eventos) << c.nome;

    // The list brings codes already turned into text: for 952102, status 3 reads "Reenviar" and
    // event 2230 reads "S-2230".
    const DataPacket p = pesquisa(filtro());
    EXPECT_EQ(coluna(p, 952102, "Dsc_Status"), QStringLiteral("Reenviar"));
    EXPECT_EQ(coluna(p, 952102, "codEvento"), QStringLiteral("S-2230"));
    EXPECT_EQ(coluna(p, 952102, "Dsc_tpOperacao"), QStringLiteral("Início/Inclusão"));
    EXPECT_EQ(coluna(p, 952102, "Amb_eSocial"), QStringLiteral("Produção Restrita"));
    EXPECT_EQ(coluna(p, 952104, "AppGeracao"), QStringLiteral("WebService"));
    // Event 952104 has no answer of its own, so this text comes from its batch's answer, 952502.
    EXPECT_EQ(coluna(p, 952104, "descResposta"), QStringLiteral("Lote processado"));
    EXPECT_EQ(coluna(p, 952101, "Nome_Trabalhador"), QStringLiteral("Trabalhador Painel"));
    EXPECT_EQ(coluna(p, 952101, "Nome_Empregador"), QStringLiteral("Empregador Painel A"));
    // Which batch documents exist; the documents themselves stay on the server.
    EXPECT_EQ(coluna(p, 952102, "visEvento_XML") + coluna(p, 952102, "visProtocolo_XML")
                  + coluna(p, 952102, "visRetorno_XML"),
              QStringLiteral("110"));
    // An event without a batch still has its row, with "0" in the flag instead of an empty value.
    EXPECT_EQ(coluna(p, 952101, "visEvento_XML"), QStringLiteral("0")) << "no batch";
    // A negative index means the column is absent, so the list does not carry the XML itself.
    EXPECT_LT(p.fieldIndex(QStringLiteral("Evento_XML")), 0);

    TDMFuncionariosClient metodos(dm.SQLConn);
    // The call takes the event's id, not the batch's, and the number picks the document: 1 is the
    // batch sent, 3 the return.
    EXPECT_EQ(metodos.fXML_eSocialPainel(952104, 3), QByteArray("<retorno>2</retorno>"));
    EXPECT_EQ(metodos.fXML_eSocialPainel(952102, 1), QByteArray("<lote>1</lote>"));
    // A missing document gives an empty result, not an exception, whether the batch has a NULL
    // return (952102) or the event has no batch (952101).
    EXPECT_TRUE(metodos.fXML_eSocialPainel(952102, 3).isEmpty());
    EXPECT_TRUE(metodos.fXML_eSocialPainel(952101, 1).isEmpty());

    FiltroPainel invertido = filtro(QDate(2025, 3, 2), QDate(2025, 3, 1));
    try {
        pesquisa(invertido);
        // Reached only if the search returns normally; without it, a server that accepted the
        // inverted period would pass unnoticed.
        ADD_FAILURE() << "an inverted period was searched";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A data início do filtro não pode ser maior que a data final.")));
    }
}

TEST_F(Painel, AUserTiedToAnEmployerNeverSeesAnotherEmployersEvents)
{
    // Tied to employer A, with the panel's access right.
    entraComoUsuario(kUsuarioCliente, QStringLiteral("Usuária do Cliente A"), 2, QStringLiteral("clientea95"),
                     QStringLiteral("cl1ente"), [] {
                         sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                                            " VALUES (%1, %2, 1, 0)")
                                 .arg(kUsuarioCliente)
                                 .arg(kEmpA));
                         // Without this right the calls below would be refused for lack of
                         // permission, and the tie to the employer would never be exercised.
                         direitoPainel(0);
                     });

    // The same filter without a tie also returns 106, the event of employer B.
    EXPECT_EQ(ids(filtro()), (QList<int>{101, 102, 103, 104, 105})) << "every employer: only his";
    FiltroPainel outro = filtro();
    outro.cliente = kEmpB;
    // Naming the other employer gives an empty list, not an error.
    EXPECT_TRUE(ids(outro).isEmpty()) << "another employer asked by code";
    FiltroPainel processados = filtro();
    processados.processo = 2;
    EXPECT_EQ(ids(processados), (QList<int>{103, 104, 105}));

    TDMFuncionariosClient metodos(dm.SQLConn);
    // His own employer's document is fetched first, which shows that the refusal below is not a
    // general one.
    EXPECT_EQ(metodos.fXML_eSocialPainel(952102, 1), QByteArray("<lote>1</lote>"));
    try {
        // 952106 exists and its batch does have this document, so only the tie can cause the
        // refusal. It is worded as not found.
        metodos.fXML_eSocialPainel(952106, 1);
        ADD_FAILURE() << "another employer's batch was fetched";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("não foi encontrado"))) << e.message().toStdString();
    }
    const DataPacket empresas = metodos.fEmpregadores_eSocialPainel().decode();
    ASSERT_EQ(empresas.rows.size(), 2u);
    EXPECT_EQ(empresas.rows[0].value(1).toString(), QStringLiteral("Todos"));
    EXPECT_EQ(empresas.rows[1].value(0).toInt(), kEmpA);
}

TEST_F(Painel, ThePanelNeedsItsAccessRight)
{
    // The panel's module without its access right.
    entraComoUsuario(kUsuarioCliente, QStringLiteral("Usuário sem Painel"), 2, QStringLiteral("sempainel95"),
                     QStringLiteral("s3mpainel"), [] { direitoPainel(1); });
    // Each lambda has its own type, so both are wrapped in std::function to share one list. The
    // try sits inside the loop, so the search being refused does not keep the document call from
    // being checked.
    for (const auto& chamada : {std::function<void()>([&] { pesquisa(filtro()); }),
                                std::function<void()>([&] { TDMFuncionariosClient(dm.SQLConn).fXML_eSocialPainel(952102, 1); })}) {
        try {
            chamada();
            ADD_FAILURE() << "answered without the panel's right";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("permissão"))) << e.message().toStdString();
        }
    }
}

} // namespace
