// Server-method proxies: what each method puts on the wire (class, method,
// parameters in order with their kinds), what it gives back, and how
// commands are made.

#include "CoreTestSupport.h"

#include "core/UServerClasses.h"
#include "core/UServerClassesQRTN.h"

using namespace vemo;
using namespace vemo::test;
using remote::ValueKind;

namespace {

const QDateTime kInicio = makeDateTime(QDate(2026, 1, 1));
const QDateTime kFinal = makeDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
const WirePacket kLotacoes = WirePacket::of(packet({FieldDef{"ID_Lotacao", FieldType::Integer}}, {{7}, {8}}));

using Conn = RemoteConnection*;

struct ProxyCase {
    const char* name;
    QString className;
    QString method;
    QList<Value> sent;
    Value answer;
    // Calls the proxy method and returns its result as a variant.
    std::function<QVariant(Conn)> call;
    QVariant expected;
};

QVariant bytesOf(const WirePacket& p)
{
    return p.bytes;
}

class Proxies : public ServerFixture, public ::testing::WithParamInterface<ProxyCase> { };

TEST_P(Proxies, SendParametersInOrderAndKindAndReturnTheResult)
{
    const ProxyCase& c = GetParam();
    answer(c.className + u'.' + c.method, {c.answer});
    const QVariant result = c.call(dm.SQLConn);

    const Request r = server.lastCall();
    EXPECT_EQ(r.className, c.className);
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.params, c.sent);
    EXPECT_EQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, Proxies,
    ::testing::Values(
        ProxyCase{"ServerMethods_fRetornaID",
                  "TServerMethods",
                  "fRetornaID",
                  {Value::text("0"), Value::text("ID_Pedido")},
                  Value::int32(4711),
                  [](Conn c) { return QVariant(TServerMethodsClient(c).fRetornaID("0", "ID_Pedido")); },
                  4711},
        ProxyCase{"ServerMethods_fSetSQLDataSet",
                  "TServerMethods",
                  "fSetSQLDataSet",
                  {Value::text("SELECT 1"), Value::int16(7)},
                  Value::boolean(true),
                  [](Conn c) { return QVariant(TServerMethodsClient(c).fSetSQLDataSet("SELECT 1", 7)); },
                  true},
        ProxyCase{"ServerMethods_fUpLoadFileServer",
                  "TServerMethods",
                  "fUpLoadFileServer",
                  {Value::text("Documentos\\IMG"), Value::text("LogoTipo1.jpg"), Value::bytes("JPEG")},
                  Value::int64(4),
                  [](Conn c) {
                      return QVariant(
                          TServerMethodsClient(c).fUpLoadFileServer("Documentos\\IMG", "LogoTipo1.jpg", "JPEG"));
                  },
                  qint64(4)},
        ProxyCase{"ServerMethods_fDtaDB",
                  "TServerMethods",
                  "fDtaDB",
                  {},
                  Value::dateTime(kFinal),
                  [](Conn c) { return QVariant(TServerMethodsClient(c).fDtaDB()); },
                  kFinal},
        ProxyCase{"Produtos_SetSQLProdutos",
                  "TDMProdutos",
                  "SetSQLProdutos",
                  {Value::int16(1), Value::int16(2), Value::int16(4), Value::text(" WHERE P.Status = 1")},
                  Value::boolean(true),
                  [](Conn c) { return QVariant(TDMProdutosClient(c).SetSQLProdutos(1, 2, 4, " WHERE P.Status = 1")); },
                  true},
        ProxyCase{"Setores_SetSQLSetores",
                  "TDMSetores",
                  "SetSQLSetores",
                  {Value::text(" WHERE 1=1")},
                  Value::boolean(false),
                  [](Conn c) { return QVariant(TDMSetoresClient(c).SetSQLSetores(" WHERE 1=1")); },
                  false},
        ProxyCase{"Clientes_fImport_MRFuncoes",
                  "TDMClientes",
                  "fImport_MRFuncoes",
                  {Value::int32(1), Value::int32(2), Value::int32(3), Value::int32(4), Value::int32(5), Value::int32(6),
                   Value::int32(7), Value::int16(8), Value::int16(9), Value::int16(10), Value::int16(11),
                   Value::boolean(true), Value::boolean(false), Value::boolean(true), Value::boolean(false),
                   Value::text("7156-10")},
                  Value::boolean(true),
                  [](Conn c) {
                      return QVariant(TDMClientesClient(c).fImport_MRFuncoes(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, true,
                                                                             false, true, false, "7156-10"));
                  },
                  true},
        ProxyCase{"Clientes_fVigenciaPCMSORen",
                  "TDMClientes",
                  "fVigenciaPCMSORen",
                  {Value::int32(1), Value::int32(2), Value::int32(3), Value::int32(4), Value::int32(5), Value::int32(6),
                   Value::int32(7), Value::int32(1), Value::int32(2), Value::int32(99), Value::dateTime(kInicio),
                   Value::dateTime(kFinal), Value::int16(1), Value::packet(kLotacoes.bytes)},
                  Value::boolean(true),
                  [](Conn c) {
                      return QVariant(TDMClientesClient(c).fVigenciaPCMSORen(1, 2, 3, 4, 5, 6, 7, 1, 2, 99, kInicio,
                                                                             kFinal, 1, kLotacoes));
                  },
                  true},
        ProxyCase{
            "Clientes_fCopiarMR",
            "TDMClientes",
            "fCopiarMR",
            {Value::int32(1), Value::int32(20), Value::int32(3), Value::int32(40), Value::int32(5), Value::int16(2)},
            Value::int32(41),
            [](Conn c) { return QVariant(TDMClientesClient(c).fCopiarMR(1, 20, 3, 40, 5, 2)); },
            41},
        ProxyCase{"Usuarios_fPesq_UsuarioCPF",
                  "TDMUsuarios",
                  "fPesq_UsuarioCPF",
                  {Value::text("12345678909")},
                  Value::packet(kLotacoes.bytes),
                  [](Conn c) { return bytesOf(TDMUsuariosClient(c).fPesq_UsuarioCPF("12345678909")); },
                  kLotacoes.bytes},
        ProxyCase{"Funcionarios_fLotacoes_Funcionario",
                  "TDMFuncionarios",
                  "fLotacoes_Funcionario",
                  {Value::int32(10), Value::int32(20), Value::int32(30)},
                  Value::packet(kLotacoes.bytes),
                  [](Conn c) { return bytesOf(TDMFuncionariosClient(c).fLotacoes_Funcionario(10, 20, 30)); },
                  kLotacoes.bytes},
        ProxyCase{"Comercial_fFaturarContratos",
                  "TDMComercial",
                  "fFaturarContratos",
                  {Value::int32(1), Value::int32(2), Value::packet(kLotacoes.bytes), Value::int16(30), Value::int16(1)},
                  Value::int32(12),
                  [](Conn c) { return QVariant(TDMComercialClient(c).fFaturarContratos(1, 2, kLotacoes, 30, 1)); },
                  12},
        ProxyCase{"Comercial_fPgto_Caixa",
                  "TDMComercial",
                  "fPgto_Caixa",
                  {Value::int32(1), Value::int32(2), Value::int32(3), Value::int32(4), Value::int32(5),
                   Value::text("150,00"), Value::text("Consulta"), Value::int16(1), Value::int16(2), Value::int16(0)},
                  Value::int32(77),
                  [](Conn c) {
                      return QVariant(TDMComercialClient(c).fPgto_Caixa(1, 2, 3, 4, 5, "150,00", "Consulta", 1, 2, 0));
                  },
                  77},
        ProxyCase{"Financeiro_fProx_NossoNumero",
                  "TDMFinanceiro",
                  "fProx_NossoNumero",
                  {Value::int32(5)},
                  Value::text("00000123"),
                  [](Conn c) { return QVariant(TDMFinanceiroClient(c).fProx_NossoNumero(5)); },
                  QStringLiteral("00000123")},
        ProxyCase{"Gateway_fConexaoApp",
                  "TServerMethods",
                  "fConexaoApp",
                  {Value::int16(3), Value::text("C-0042"), Value::text("chave-do-contrato-0042")},
                  Value::packet(kLotacoes.bytes),
                  [](Conn c) {
                      return bytesOf(TServerMethodsClientQRTN(c).fConexaoApp(3, "C-0042", "chave-do-contrato-0042"));
                  },
                  kLotacoes.bytes},
        ProxyCase{"Gateway_fRetornaID",
                  "TServerMethods",
                  "fRetornaID",
                  {Value::text("ID_Login")},
                  Value::int32(9),
                  [](Conn c) { return QVariant(TServerMethodsClientQRTN(c).fRetornaID("ID_Login")); },
                  9}),
    [](const auto& info) { return std::string(info.param.name); });

class Proxy : public ServerFixture { };

TEST_F(Proxy, CommandIsCreatedOnFirstCallAndReused)
{
    answer("TServerMethods.fExecSQL", {Value::boolean(true)});
    answer("TServerMethods.fRetornaCampo", {Value::text("x")});
    TServerMethodsClient proxy(dm.SQLConn);
    EXPECT_EQ(proxy.commandCount(), 0);

    proxy.fExecSQL("UPDATE A SET B = 1");
    proxy.fExecSQL("UPDATE A SET B = 2");
    proxy.fRetornaCampo("SELECT 1 AS N", "N");
    proxy.fExecSQL("UPDATE A SET B = 3");

    ASSERT_EQ(proxy.commandCount(), 2);
    EXPECT_EQ(proxy.commandAt(0).text(), QStringLiteral("TServerMethods.fExecSQL"));
    EXPECT_EQ(proxy.commandAt(1).text(), QStringLiteral("TServerMethods.fRetornaCampo"));
    EXPECT_EQ(server.calls().size(), 4);
}

TEST_F(Proxy, NilConnectionIsRefused)
{
    const QString expected = QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened.");
    EXPECT_EQ(raised<remote::InvalidOperation>([] { TServerMethodsClient p(nullptr); }), expected);
    EXPECT_EQ(raised<remote::InvalidOperation>([] { TDMClientesClient p(nullptr); }), expected);
    EXPECT_EQ(raised<remote::InvalidOperation>([] { TServerMethodsClientQRTN p(nullptr); }), expected);
}

TEST_F(Proxy, OutParameterAndResultComeFromTheSameCall)
{
    answer("TServerMethods.fDownLoadFileServer", {Value::int64(5), Value::bytes("hello")});
    TServerMethodsClient proxy(dm.SQLConn);
    qint64 size = -1;
    const QByteArray bytes = proxy.fDownLoadFileServer("Funcionarios\\ID_Func7", "Foto.jpg", size);
    EXPECT_EQ(size, 5);
    EXPECT_EQ(bytes, QByteArray("hello"));
    EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::text("Funcionarios\\ID_Func7"), Value::text("Foto.jpg")}));

    answer("TServerMethods.fDownLoadFileServer", {Value::int64(5)});
    EXPECT_EQ(raised<DatabaseError>([&] { proxy.fDownLoadFileServer("a", "b", size); }),
              QStringLiteral("O servidor não devolveu o resultado de TServerMethods.fDownLoadFileServer"));
}

TEST_F(Proxy, ServerErrorReachesTheCaller)
{
    fail("TDMFinanceiro.fExTitulo", "FOREIGN KEY constraint \"fk_baixas_titulo\"");
    TDMFinanceiroClient proxy(dm.SQLConn);
    EXPECT_EQ(raised<DatabaseError>([&] { proxy.fExTitulo(1, 2); }),
              QStringLiteral("FOREIGN KEY constraint \"fk_baixas_titulo\""));
}

} // namespace
