// Invoicing against a real server: the contracts due for billing and the
// listings of a batch (its invoices, its receipts, the issued invoices).

#include "FaturamentoTestSupport.h"

#include "core/rules/UNotaFiscal.h"
#include "server/comercial/RegrasFaturamento.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSqlQuery>

#include <chrono>
#include <future>
#include <thread>

using namespace vemo;
using namespace vemo::test;

namespace {

class FaturamentoListas : public FaturamentoServidor {
protected:
    QString devidos(const Params& f, int opcao, int empresa = 1, const QString& ini = {}, const QString& fim = {})
    {
        return linhasDe([&] { return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(f, empresa, ini, fim, opcao); },
                        {QStringLiteral("ID_Cliente"), QStringLiteral("ID_Local"), QStringLiteral("Dta_Inicio"),
                         QStringLiteral("Dta_Cobranca")});
    }
    static QString linha(int cliente, int local, const QDate& ini, const QDate& cob)
    {
        return QStringLiteral("%1:%2:%3:%4")
            .arg(cliente)
            .arg(local)
            .arg(ini.toString(Qt::ISODate), cob.toString(Qt::ISODate));
    }
};

TEST_F(FaturamentoListas, ContractsDueByPeriodicityKindAndFilter)
{
    const QDate h = hoje();
    const QDate ini = diaDoMes(h.addMonths(-1), 20).addDays(1);
    const QDate cob = diaDoMes(h, 20);
    const QString mensal = linha(kCliMensal, 0, ini, cob) + u' ' + linha(kCliMensal, kLocalProprio, ini, cob);
    const QDate p1(h.year(), h.month(), 1), p2(h.year(), h.month(), 15);
    const QString d1 = p1.toString(QStringLiteral("dd/MM/yyyy")), d2 = p2.toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        const char* nome;
        Params f;
        int opcao, empresa;
        QString ini, fim, esperado;
    };
    const Caso casos[] = {
        // The client and its site billed on its own; not the site billed in
        // the client's statement, a receipt client, a quarterly contract, one
        // charged up to this month, another company's.
        {"monthly invoices", filtro({{"Recibo", 1}}), 0, 1, {}, {}, mensal},
        {"monthly receipts", filtro({{"Recibo", 0}}), 0, 1, {}, {}, linha(kCliRecibo, 0, ini, cob)},
        // Closing day 31 capped at the month's last day.
        {"quarterly", filtro({{"Recibo", 1}}), 2, 1, {}, {},
         linha(kCliTrimestral, 0, diaDoMes(h.addMonths(-3), 31).addDays(1), diaDoMes(h, 31))},
        {"yearly: none", filtro({{"Recibo", 1}}), 4, 1, {}, {}, QString()},
        {"closing days 20 to 25", filtro({{"Recibo", 1}, {"Dia_Fechamento", 20}, {"Dia_FechamentoFinal", 25}}), 0, 1,
         {}, {}, mensal},
        {"closing days 1 to 5", filtro({{"Recibo", 1}, {"Dia_Fechamento", 1}, {"Dia_FechamentoFinal", 5}}), 0, 1, {}, {},
         QString()},
        {"due day 10 alone", filtro({{"Recibo", 1}, {"Dia_Vencimento", 10}}), 0, 1, {}, {}, mensal},
        // A chosen client ignores the day range.
        {"one client", filtro({{"Recibo", 1}, {"ID_Cliente", kCliMensal}, {"Dia_Fechamento", 1}}), 0, 1, {}, {}, mensal},
        {"company 2", filtro({{"Recibo", 1}}), 0, 2, {}, {}, linha(kCliOutraEmp, 0, ini, cob)},
        // By period: every active contract of the kind, with the dates given.
        {"by period", filtro({{"Recibo", 1}}), 5, 1, d1, d2,
         linha(kCliEmDia, 0, p1, p2) + u' ' + linha(kCliMensal, 0, p1, p2) + u' '
             + linha(kCliMensal, kLocalProprio, p1, p2) + u' ' + linha(kCliTrimestral, 0, p1, p2)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(devidos(c.f, c.opcao, c.empresa, c.ini, c.fim), c.esperado) << c.nome;
}

TEST_F(FaturamentoListas, ContractsDueCarryTheStatementsData)
{
    const QString r = linhasDe(
        [&] { return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(filtro({{"Recibo", 1}, {"ID_Cliente", kCliMensal}}), 1, {}, {}, 0); },
        {QStringLiteral("Nome_Cliente"), QStringLiteral("Nome_Local"), QStringLiteral("Tipo_Cliente"),
         QStringLiteral("Cod_Cliente"), QStringLiteral("Nro_Docto"), QStringLiteral("Email"),
         QStringLiteral("Tipo_Empresa"), QStringLiteral("Fantasia"), QStringLiteral("Fone1"),
         QStringLiteral("Email_Copia")});
    EXPECT_EQ(r, QStringLiteral("Construtora Mensal Ltda:Construtora Mensal Ltda:Cliente:901:11222333000181:"
                                "financeiro990901@cliente.com.br:0:Fantasia 990901:1133334444: "
                                "Construtora Mensal Ltda:Obra 990911:Cliente:901:99888777000166:"
                                "financeiro990901@cliente.com.br:0:Fantasia 990901:1133334444:"));
}

TEST_F(FaturamentoListas, APeriodAlreadyChargedIsNotDueAgain)
{
    const QDate ini = diaDoMes(hoje().addMonths(-1), 20).addDays(1);
    sql(QStringLiteral("INSERT INTO Cli_Cobrancas (ID_Cliente, ID_Empresa, ID_Local, Dta_Inicio, Dta_Cobranca)"
                       " VALUES (%1, 1, 0, '%2', '%3')")
            .arg(kCliMensal)
            .arg(ini.toString(Qt::ISODate), diaDoMes(hoje(), 20).toString(Qt::ISODate)));
    EXPECT_EQ(devidos(filtro({{"Recibo", 1}}), 0),
              linha(kCliMensal, kLocalProprio, ini, diaDoMes(hoje(), 20)));
}

TEST_F(FaturamentoListas, ContractsDueRefusals)
{
    struct Caso {
        const char* nome;
        Params f;
        int opcao, empresa;
        QString ini, fim;
        const char* recusa;
    };
    const Caso casos[] = {
        {"no kind", filtro({}), 0, 1, {}, {}, "Informe o tipo de fatura"},
        {"unknown periodicity", filtro({{"Recibo", 1}}), 6, 1, {}, {}, "Periodicidade de cobrança 6 desconhecida"},
        {"period without dates", filtro({{"Recibo", 1}}), 5, 1, {}, {}, "Informe as datas inicial e final"},
        {"period reversed", filtro({{"Recibo", 1}}), 5, 1, QStringLiteral("10/03/2026"), QStringLiteral("01/03/2026"),
         "A data início do filtro não pode ser maior que a data final."},
        {"days reversed", filtro({{"Recibo", 1}, {"Dia_Vencimento", 10}, {"Dia_VencimentoFinal", 5}}), 0, 1, {}, {},
         "O dia inicial do filtro não pode ser maior que o dia final."},
        {"no company", filtro({{"Recibo", 1}}), 0, 0, {}, {}, "A empresa da pesquisa não foi informada."},
        {"a company not the user's", filtro({{"Recibo", 1}}), 0, 77, {}, {}, "77"},
    };
    for (const Caso& c : casos) {
        const QString r = devidos(c.f, c.opcao, c.empresa, c.ini, c.fim);
        EXPECT_TRUE(r.startsWith(QStringLiteral("recusa: ")) && r.contains(QString::fromUtf8(c.recusa)))
            << c.nome << ": " << r.toStdString();
    }
    // Condition text (the older program's) changes nothing the server runs.
    const QString texto = linhasDe(
        [&] {
            return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(QStringLiteral("CAd.Recibo = 1 OR 1=1"), 1, {}, {}, 0);
        },
        {QStringLiteral("ID_Cliente")});
    EXPECT_TRUE(texto.contains(QStringLiteral("não é mais aceita pelo servidor"))) << texto.toStdString();
}

// --- A batch's listings -----------------------------------------------------------------------------

class FaturamentoLotes : public FaturamentoServidor {
protected:
    void SetUp() override
    {
        FaturamentoServidor::SetUp();
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        // Batch 9701: two invoices (one cancelled) of company 1; batch 9702
        // one invoice; company 2 reuses batch number 9701.
        nf(9901, 1, 9701, kCliMensal, 0, 0, "2026-03-10");
        nf(9902, 1, 9701, kCliMensal, kLocalProprio, 1, "2026-03-11");
        nf(9903, 1, 9702, kCliTrimestral, 0, 0, "2026-04-10");
        nf(9904, 2, 9701, kCliOutraEmp, 0, 0, "2026-03-10");
        // A receipt of batch 9701 (an order billed without invoice).
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                           " Status, Vlr_Total, Orig_Registro, Dta_Aprovacao) VALUES (1, 990951, %1, 0, 1, 0, 3, 360.00, 1,"
                           " '2026-03-10')")
                .arg(kCliRecibo));
        sql(QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura, Tipo_Fatura)"
                           " VALUES (1, 990951, 990951, 9701, 0)"));
    }
    static void nf(int cod, int empresa, int lote, int cliente, int local, int situacao, const char* data)
    {
        sql(QStringLiteral("INSERT INTO NF (ID_Empresa, ID_LoteFatura, ID_Cliente, ID_Local, Cod_NF, ID_TabCodServico,"
                           " Pct_Aliquota, Vlr_ISS, Vlr_Total, Vlr_Liquido, Dta_Fatura, Dta_Emissao, Situacao, Cod_NFe)"
                           " VALUES (%1, %2, %3, %4, %5, 91, 2, 7.20, 360.00, 352.80, '%6', '%6', %7, %5 + 100)")
                .arg(empresa)
                .arg(lote)
                .arg(cliente)
                .arg(local)
                .arg(cod)
                .arg(QLatin1String(data))
                .arg(situacao));
    }
    QString lote(const Params& f, int opcao, const QStringList& colunas = {QStringLiteral("Cod_NF")})
    {
        return linhasDe([&] { return TDMComercialClient(dm.SQLConn).fPesq_LoteFatura(f, opcao); }, colunas);
    }
};

TEST_F(FaturamentoLotes, BatchListingsByOption)
{
    struct Caso {
        const char* nome;
        Params f;
        int opcao;
        QString esperado;
    };
    const Caso casos[] = {
        {"order batch invoices", filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}}), 0, QStringLiteral("9901 9902")},
        {"contract batch invoices", filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9702}}), 1, QStringLiteral("9903")},
        {"other company's batch", filtro({{"ID_Empresa", 2}, {"ID_LoteFatura", 9701}}), 1, QStringLiteral("9904")},
        {"issued by RPS range", filtro({{"ID_Empresa", 1}, {"Cod_NFInicial", 9901}, {"Cod_NFFinal", 9903}}), 3,
         QStringLiteral("9901 9903")},
        {"issued with cancelled", filtro({{"ID_Empresa", 1}, {"Cod_NFInicial", 9901}, {"Cod_NFFinal", 9903}, {"Canceladas", 1}}),
         3, QStringLiteral("9901 9902 9903")},
        {"issued one RPS", filtro({{"ID_Empresa", 1}, {"Cod_NFInicial", 9903}}), 3, QStringLiteral("9903")},
        {"issued by NF-e number", filtro({{"ID_Empresa", 1}, {"Cod_NFeInicial", 10001}, {"Cod_NFeFinal", 10003}}), 3,
         QStringLiteral("9901 9903")},
        {"issued in March", filtro({{"ID_Empresa", 1}, {"Dta_EmissaoInicial", QStringLiteral("01/03/2026")},
                                    {"Dta_EmissaoFinal", QStringLiteral("31/03/2026")}}),
         3, QStringLiteral("9901")},
        {"billed in April", filtro({{"ID_Empresa", 1}, {"Dta_FaturaInicial", QDate(2026, 4, 1)},
                                    {"Dta_FaturaFinal", QDate(2026, 4, 30)}}),
         3, QStringLiteral("9903")},
        {"issued to a client", filtro({{"ID_Empresa", 1}, {"ID_Cliente", kCliTrimestral}}), 3, QStringLiteral("9903")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(lote(c.f, c.opcao), c.esperado) << c.nome;

    EXPECT_EQ(lote(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}}), 1,
                   {QStringLiteral("Cod_NF"), QStringLiteral("Cod_Servico"), QStringLiteral("Nome_Cliente"),
                    QStringLiteral("ID_Local"), QStringLiteral("Vlr_ISS"), QStringLiteral("Vlr_Liquido")}),
              QStringLiteral("9901:4.03:Construtora Mensal Ltda:0:7,2:352,8 "
                             "9902:4.03:Construtora Mensal Ltda:990911:7,2:352,8"));
    EXPECT_EQ(lote(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}}), 2,
                   {QStringLiteral("ID_Pedido"), QStringLiteral("Vlr_Total"), QStringLiteral("Nome_Cliente"),
                    QStringLiteral("Tipo_Fatura")}),
              QStringLiteral("990951:360:Padaria Recibo ME:0"));
}

TEST_F(FaturamentoLotes, BatchListingRefusals)
{
    struct Caso {
        const char* nome;
        Params f;
        int opcao;
        const char* recusa;
    };
    const Caso casos[] = {
        {"no company", filtro({{"ID_LoteFatura", 9701}}), 1, "A empresa da pesquisa não foi informada."},
        {"no batch", filtro({{"ID_Empresa", 1}}), 0, "O lote de fatura da pesquisa não foi informado."},
        {"nothing to search", filtro({{"ID_Empresa", 1}}), 3, "Informe o que deseja pesquisar."},
        {"end number only", filtro({{"ID_Empresa", 1}, {"Cod_NFFinal", 9}}), 3, "É obrigatório o preenchimento dos números."},
        {"numbers reversed", filtro({{"ID_Empresa", 1}, {"Cod_NFInicial", 9}, {"Cod_NFFinal", 2}}), 3,
         "O número inicial não pode ser maior que o número final."},
        {"dates reversed", filtro({{"ID_Empresa", 1}, {"Dta_EmissaoInicial", QDate(2026, 3, 2)}, {"Dta_EmissaoFinal", QDate(2026, 3, 1)}}),
         3, "A data início do filtro não pode ser maior que a data final."},
        {"a number as text", filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", QStringLiteral("1 OR 1=1")}}), 1, "Informe um número"},
        {"unknown option", filtro({{"ID_Empresa", 1}}), 4, "Opção 4 da pesquisa de lotes de fatura desconhecida."},
    };
    for (const Caso& c : casos) {
        const QString r = lote(c.f, c.opcao);
        EXPECT_TRUE(r.startsWith(QStringLiteral("recusa: ")) && r.contains(QString::fromUtf8(c.recusa)))
            << c.nome << ": " << r.toStdString();
    }
    const QString texto = linhasDe(
        [&] {
            return TDMComercialClient(dm.SQLConn)
                .fPesq_LoteFatura(QStringLiteral("NF.ID_Empresa = 1 AND NF.ID_LoteFatura = 9701 OR 1=1"), 1);
        },
        {QStringLiteral("Cod_NF")});
    EXPECT_TRUE(texto.contains(QStringLiteral("não é mais aceita pelo servidor"))) << texto.toStdString();
}

// Each listing answers to the access right of its screen.
TEST_F(FaturamentoLotes, ListingsNeedTheirScreensAccess)
{
    // Contract invoicing only (menu 5, module 341).
    entraComoUsuario(8961, QStringLiteral("Faturista Contratos"), 2, QStringLiteral("fatura896"),
                     QStringLiteral("f4tura896"), [] { direitosModulo(8961, 5, 341, {0, 0, 0, 0, 0}); });
    const Params doLote = filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}});
    EXPECT_EQ(lote(doLote, 1), QStringLiteral("9901 9902"));
    EXPECT_EQ(lote(doLote, 2, {QStringLiteral("ID_Pedido")}), QStringLiteral("990951"));
    for (int opcao : {0, 3}) {
        const QString r = lote(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}, {"ID_Cliente", kCliMensal}}), opcao);
        EXPECT_TRUE(r.contains(QStringLiteral("permissão"))) << opcao << ": " << r.toStdString();
    }
    EXPECT_EQ(linhasDe([&] { return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(filtro({{"Recibo", 0}}), 1, {}, {}, 0); },
                       {QStringLiteral("ID_Cliente")}),
              QString::number(kCliRecibo));
}

TEST_F(FaturamentoLotes, ContractsDueNeedContractInvoicingAccess)
{
    entraComoUsuario(8962, QStringLiteral("Faturista Pedidos"), 2, QStringLiteral("fatura897"),
                     QStringLiteral("f4tura897"), [] { direitosModulo(8962, 5, 340, {0, 0, 0, 0, 0}); });
    EXPECT_EQ(lote(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", 9701}}), 0), QStringLiteral("9901 9902"));
    const QString r = linhasDe(
        [&] { return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(filtro({{"Recibo", 0}}), 1, {}, {}, 0); },
        {QStringLiteral("ID_Cliente")});
    EXPECT_TRUE(r.contains(QStringLiteral("permissão"))) << r.toStdString();
}

} // namespace

// --- Invoicing contracts ----------------------------------------------------------------------

namespace {

class FaturamentoContratos : public FaturamentoServidor {
protected:
    void SetUp() override
    {
        FaturamentoServidor::SetUp();
        // The company's 2 % service code; the per-capita product is the
        // installation's own.
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Pct_IR = 1.5, Vlr_IR = 10, Pct_PIS = 0.65,"
                           " Pct_Cofins = 3, Pct_CSLL = 1, Vlr_Contrib = 5000, Pct_INSS = 11, Tipo_NF = 0"
                           " WHERE ID_Empresa = 1"));
    }

    static WirePacket cobrancas(const QList<std::tuple<int, int, QDate, QDate>>& rows)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Local", FieldType::Integer},
                    FieldDef{"Dta_Inicio", FieldType::DateTime}, FieldDef{"Dta_Cobranca", FieldType::DateTime},
                    FieldDef{"Tipo_Cliente", FieldType::SmallInt}};
        for (const auto& [cliente, local, ini, fim] : rows)
            p.rows.push_back({cliente, local, QDateTime(ini, QTime()), QDateTime(fim, QTime()), 0});
        return WirePacket::of(p);
    }

    // The batch number, or "recusa: " + the refusal.
    QString fatura(const WirePacket& p, int opcao = 1, int dias = 0)
    {
        try {
            return QString::number(TDMComercialClient(dm.SQLConn).fFaturarContratos(1, 1, p, dias, opcao));
        } catch (const Exception& e) {
            return QStringLiteral("recusa: ") + e.message();
        }
    }

    QDate ini() const { return diaDoMes(hoje().addMonths(-1), 20).addDays(1); }

    // An exam at 25,00 of an employee of kCliMensal, done in the period and
    // not charged yet, in its own attendance.
    void exameNoPeriodo(int atendimento) const
    {
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (990962, 'Audiometria"
                           " faturamento', 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (990981, 'Funcionário Exame', 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Status, Dta_Cad) VALUES (%1, 990981,"
                           " 0, '2025-01-01') ON CONFLICT DO NOTHING")
                .arg(kCliMensal));
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario,"
                           " Tipo_Exame) VALUES (%1, 1, %2, 0, 990981, 0)")
                .arg(atendimento)
                .arg(kCliMensal));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Status, Pgto, Cobrado,"
                           " Vlr_Exame, Tipo_UnidAtend) VALUES (%1, 990962, '%2', 2, 0, 2, 1, 25.00, 0)")
                .arg(atendimento)
                .arg(ini().addDays(1).toString(Qt::ISODate)));
    }
    QDate fim() const { return diaDoMes(hoje(), 20); }

    // The lines of kCliMensal's invoice of a batch, "product=subtotal" in order.
    static QString itensDoLote(const QString& lote)
    {
        return valorSql(QStringLiteral("SELECT string_agg(I.ID_Produto || '=' || I.Vlr_SubTotal, ',' ORDER BY I.ID_Item)"
                                       " FROM NF INNER JOIN NF_Itens I ON I.ID_NF = NF.ID_NF WHERE NF.ID_Cliente = %1"
                                       " AND NF.ID_LoteFatura = %2")
                            .arg(kCliMensal)
                            .arg(lote))
            .toString();
    }

    // What a batch wrote for the fixture's clients, table by table.
    static QString escrito()
    {
        const QString c = clientes();
        return QStringLiteral("NF %1, Pedidos %2, Titulos %3, Cobrancas %4")
            .arg(vemo::test::linhas(QStringLiteral("NF"), QStringLiteral("ID_Cliente IN (%1)").arg(c)))
            .arg(vemo::test::linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Cliente IN (%1)").arg(c)))
            .arg(vemo::test::linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa IN (%1)").arg(c)))
            .arg(vemo::test::linhas(QStringLiteral("Cli_Cobrancas"), QStringLiteral("ID_Cliente IN (%1)").arg(c)));
    }
};

// A new installation bills the per-capita line: its product ships with the
// installation, and the users' own products are numbered after it.
TEST_F(FaturamentoContratos, ThePerCapitaProductShipsAndTheUsersProductsComeAfterIt)
{
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao || ' ' || Tipo_Produto || ' ' || Status FROM Produtos"
                                      " WHERE ID_Produto = 30"))
                  .toString(),
              QStringLiteral("Serviços Médicos Ocupacionais 2 0"));
    EXPECT_GE(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_Produto'")).toInt(),
              30);
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(PI.ID_Produto::text, ',') FROM Pedidos P INNER JOIN Ped_Itens PI"
                                      " ON PI.ID_Empresa = P.ID_Empresa AND PI.ID_Pedido = P.ID_Pedido"
                                      " WHERE P.ID_Cliente = %1")
                           .arg(kCliMensal))
                  .toString(),
              QStringLiteral("30"));
}

// 12 employees at 30,00 billed with a service invoice: ISS 2 % and INSS 11 %
// withheld, IR under its threshold, PCC under Vlr_Contrib.
TEST_F(FaturamentoContratos, ABatchWritesOrderInvoiceTitleAndCharge)
{
    const int codAntes = valorSql(QStringLiteral("SELECT COALESCE(MAX(ID_Campo), 0) FROM Nro_Seq WHERE ID_Empresa = 1"
                                                 " AND Campo = 'Cod_NF'")).toInt();
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    const QString nf = QStringLiteral("ID_Cliente = %1 AND ID_LoteFatura = %2").arg(kCliMensal).arg(lote);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_NF - %1 || ' ' || Vlr_Total || ' ' || Vlr_ISS || ' ' || Vlr_IR || ' '"
                                      " || (Vlr_PIS + Vlr_Cofins + Vlr_CSLL) || ' ' || Vlr_INSS || ' ' || Vlr_Liquido"
                                      " || ' ' || Pct_Aliquota || ' ' || ID_TabCodServico FROM NF WHERE %2")
                           .arg(codAntes)
                           .arg(nf))
                  .toString(),
              QStringLiteral("1 360.00 7.20 0.00 0.00 39.60 313.20 2 91"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Produto || 'x' || Qtde || '=' || Vlr_SubTotal, ',')"
                                      " FROM NF_Itens WHERE ID_NF = (SELECT ID_NF FROM NF WHERE %1)")
                           .arg(nf))
                  .toString(),
              QStringLiteral("30x12.00=360.00"));
    // The order the charge generated, invoiced, with its item and link.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT P.Tipo_Pedido || ' ' || P.Orig_Registro || ' ' || P.Status || ' ' ||"
                                      " P.Tipo_Fatura || ' ' || P.Vlr_Total || ' ' || (P.ID_Pedido = NF.ID_Pedido) || ' '"
                                      " || PF.ID_LoteFatura || ' ' || (PF.ID_NF = NF.ID_NF) || ' ' || PI.ID_Produto"
                                      " FROM NF INNER JOIN Pedidos P ON P.ID_Empresa = 1 AND P.ID_Pedido = NF.ID_Pedido"
                                      " INNER JOIN Ped_Fatura PF ON PF.ID_Empresa = 1 AND PF.ID_Pedido = P.ID_Pedido"
                                      " INNER JOIN Ped_Itens PI ON PI.ID_Empresa = 1 AND PI.ID_Pedido = P.ID_Pedido"
                                      " WHERE NF.ID_Cliente = %1")
                           .arg(kCliMensal))
                  .toString(),
              QStringLiteral("1 1 3 1 360.00 true %1 true 30").arg(lote));
    // The receivable title of the net, its open instalment carrying the batch.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT T.Vlr_Titulo || ' ' || T.Tipo_Titulo || ' ' || TP.Vlr_Parcela || ' ' ||"
                                      " TP.ID_LoteFatura || ' ' || TP.Situacao || ' ' || TP.Status || ' ' ||"
                                      " (TP.Dta_Vencimento > CURRENT_DATE) FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                      " ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Pessoa = %1")
                           .arg(kCliMensal))
                  .toString(),
              QStringLiteral("313.20 1 313.20 %1 1 0 true").arg(lote));
    // The period charged, the last charge moved on, the title and billing noted.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CB.Dta_Cobranca = '%2' AND CB.ID_Titulo IS NOT NULL AND CB.ID_Fatura IS NOT NULL"
                                      " AND CT.Dta_UltCobranca = '%2' FROM Cli_Cobrancas CB INNER JOIN Cli_Controle CT"
                                      " ON CT.ID_Cliente = CB.ID_Cliente AND CT.ID_Local = 0 AND CT.ID_Empresa = 1"
                                      " WHERE CB.ID_Cliente = %1 AND CB.ID_Local = 0")
                           .arg(kCliMensal)
                           .arg(fim().toString(Qt::ISODate)))
                  .toBool(),
              true);
    // The screen's listing of the batch, and the period no longer due.
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn)
                      .fPesq_LoteFatura(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", lote.toInt()}}), 1);
              },
                       {QStringLiteral("ID_Cliente"), QStringLiteral("Vlr_Liquido")}),
              QStringLiteral("%1:313,2").arg(kCliMensal));
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(filtro({{"Recibo", 1}, {"ID_Cliente", kCliMensal}}),
                                                                          1, {}, {}, 0);
              },
                       {QStringLiteral("ID_Local")}),
              QString::number(kLocalProprio));
}

TEST_F(FaturamentoContratos, AReceiptClientGetsAnOrderAndTitleWithoutInvoice)
{
    const QString lote = fatura(cobrancas({{kCliRecibo, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 1, Titulos 1, Cobrancas 1"));
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn)
                      .fPesq_LoteFatura(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", lote.toInt()}}), 2);
              },
                       {QStringLiteral("ID_Cliente"), QStringLiteral("Vlr_Total")}),
              QStringLiteral("%1:360").arg(kCliRecibo));
}

// An exam done in the period is billed with the per-capita line and becomes
// charged, so that no later bill charges it again.
TEST_F(FaturamentoContratos, ExamsBilledBecomeCharged)
{
    exameNoPeriodo(990991);
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT NF.Vlr_Total || ' ' || string_agg(I.ID_Produto || '=' || I.Vlr_SubTotal, ','"
                                      " ORDER BY I.ID_Item) FROM NF INNER JOIN NF_Itens I ON I.ID_NF = NF.ID_NF"
                                      " WHERE NF.ID_Cliente = %1 GROUP BY NF.Vlr_Total")
                           .arg(kCliMensal))
                  .toString(),
              QStringLiteral("385.00 30=360.00,990962=25.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cobrado FROM Atend_Exames WHERE ID_Atendimento = 990991")).toInt(), 0);
}

// The next period's bill charges the exams done since, never again those the
// bill before charged (the exam rule reaches back to them by date).
TEST_F(FaturamentoContratos, TheNextPeriodsBillLeavesOutTheExamsAlreadyCharged)
{
    exameNoPeriodo(990991);
    const QString primeiro = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(primeiro.toInt(), 0) << primeiro.toStdString();
    EXPECT_EQ(itensDoLote(primeiro), QStringLiteral("30=360.00,990962=25.00"));
    // An exam of the next period, in an attendance of its own.
    const QDate inicio = fim().addDays(1);
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario,"
                       " Tipo_Exame) VALUES (990993, 1, %1, 0, 990981, 0)")
            .arg(kCliMensal));
    sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Status, Pgto, Cobrado,"
                       " Vlr_Exame, Tipo_UnidAtend) VALUES (990993, 990962, '%1', 2, 0, 2, 1, 25.00, 0)")
            .arg(inicio.addDays(1).toString(Qt::ISODate)));
    const QString segundo = fatura(cobrancas({{kCliMensal, 0, inicio, diaDoMes(fim().addMonths(1), 20)}}));
    ASSERT_GT(segundo.toInt(), 0) << segundo.toStdString();
    EXPECT_EQ(itensDoLote(segundo), QStringLiteral("30=360.00,990962=25.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Atendimento || ':' || Cobrado, ',' ORDER BY ID_Atendimento)"
                                      " FROM Atend_Exames WHERE ID_Atendimento IN (990991, 990993)"))
                  .toString(),
              QStringLiteral("990991:0,990993:0"));
}

// An order linked to the contract is charged per instalment of its payment
// condition, one a period, and no more once its instalments are billed.
TEST_F(FaturamentoContratos, ALinkedOrderIsChargedOncePerInstalment)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (990963, 'Treinamento"
                       " vinculado', 2) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (962, '2x vinculado') ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (962, 30, 50),"
                       " (962, 60, 50) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cond_PgtoEmp (ID_Empresa, ID_CondPgto) VALUES (1, 962) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                       " Status, ID_CondPgto, Vlr_Total, Vlr_TotalCalc, Dta_Aprovacao) VALUES (1, 990975, %1, 0, 3, 1,"
                       " 1, 962, 200, 200, CURRENT_DATE - 90)")
            .arg(kCliMensal));
    sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                       " Vlr_SubTotal, Tipo_Item) VALUES (1, 990975, 1, 990963, 1, 200, 200, 1)"));
    const auto pedido = [] {
        return valorSql(QStringLiteral("SELECT Status || ' ' || Parc_Faturada || '/' || Parcelas FROM Pedidos"
                                       " WHERE ID_Empresa = 1 AND ID_Pedido = 990975"))
            .toString();
    };
    // Three periods in a row.
    QDate inicio = ini(), final_ = fim();
    const char* const esperado[][2] = {{"30=360.00,990963=100.00", "2 1/2"},
                                       {"30=360.00,990963=100.00", "3 2/2"},
                                       {"30=360.00", "3 2/2"}};
    for (const auto& [linhas, estado] : esperado) {
        const QString lote = fatura(cobrancas({{kCliMensal, 0, inicio, final_}}));
        ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
        EXPECT_EQ(itensDoLote(lote), QString::fromLatin1(linhas)) << inicio.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(pedido(), QString::fromLatin1(estado)) << inicio.toString(Qt::ISODate).toStdString();
        inicio = final_.addDays(1);
        final_ = diaDoMes(final_.addMonths(1), 20);
    }
}

// Exams are marked charged by what the bill charged: an exam saved while the
// batch runs (here by a trigger between the charge and the marking) waits for
// the next bill.
TEST_F(FaturamentoContratos, OnlyTheExamsBilledBecomeCharged)
{
    exameNoPeriodo(990991);
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario,"
                       " Tipo_Exame) VALUES (990992, 1, %1, 0, 990981, 0)")
            .arg(kCliMensal));
    // The trigger saves the second attendance's exam once the charge is taken.
    const QString exame = QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado,"
                                         " Status, Pgto, Cobrado, Vlr_Exame, Tipo_UnidAtend) VALUES (%1, 990962, '%2', 2,"
                                         " 0, 2, 1, 25.00, 0)");
    const QString dia = ini().addDays(1).toString(Qt::ISODate);
    sql(QStringLiteral("CREATE OR REPLACE FUNCTION teste_exame_no_lote() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN %1; RETURN NEW; END $$")
            .arg(exame.arg(990992).arg(dia)));
    sql(QStringLiteral("CREATE TRIGGER teste_exame_no_lote AFTER UPDATE ON Cli_Cobrancas FOR EACH ROW"
                       " EXECUTE FUNCTION teste_exame_no_lote()"));
    const auto tira = qScopeGuard([] {
        sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_exame_no_lote ON Cli_Cobrancas"));
        sql(QStringLiteral("DROP FUNCTION IF EXISTS teste_exame_no_lote()"));
    });
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Atendimento || ':' || Cobrado, ',' ORDER BY ID_Atendimento)"
                                      " FROM Atend_Exames WHERE ID_Atendimento IN (990991, 990992)"))
                  .toString(),
              QStringLiteral("990991:0,990992:1"));
}

// The fee rides on the first instalment inside what it charges: its net is
// its principal plus the fee, as an edit of the instalment computes it, so
// that an edit does not raise what the slip charges.
TEST_F(FaturamentoContratos, TheFirstInstalmentsNetIsItsPrincipalPlusTheFee)
{
    int titulo = 0;
    {
        QSqlDatabase db = vemo::testing::TestCluster::connect(vemo::testing::TestServer::shared().databaseName(),
                                                              QStringLiteral("titulo_taxa"));
        server::TituloReceber t;
        t.ID_Empresa = 1;
        t.ID_Cliente = kCliMensal;
        t.Nro_Docto = 990999;
        t.Dta_Emissao = hoje();
        t.Vlr_TxAdm = *Currency::parse(QStringLiteral("3.50"));
        t.parcelas = {{1, hoje().addDays(30), *Currency::parse(QStringLiteral("103.50"))},
                      {2, hoje().addDays(60), *Currency::parse(QStringLiteral("100.00"))}};
        titulo = server::fGravaTituloReceber(db, t, 1);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("titulo_taxa"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Vlr_Parcela || '+' || Vlr_TxAdm || '='"
                                      " || Vlr_Liquido || ':' || (Vlr_Liquido = Vlr_Parcela + Vlr_Juros + Vlr_Multa"
                                      " + Vlr_TxAdm - Vlr_Desconto), ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = %1")
                           .arg(titulo))
                  .toString(),
              QStringLiteral("1:100.00+3.50=103.50:true 2:100.00+0.00=100.00:true"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(Vlr_Titulo AS text) FROM Titulos WHERE ID_Titulo = %1").arg(titulo))
                  .toString(),
              QStringLiteral("203.50"));
}

// Cancelling the invoice of a contract billing cancels its open title and
// gives back the period, the exams it charged and the linked order's
// instalment: the period is invoiced again. A settled title refuses it.
TEST_F(FaturamentoContratos, ACancelledInvoiceFreesItsPeriodToBeInvoicedAgain)
{
    exameNoPeriodo(990991);
    sql(QStringLiteral("INSERT INTO Mot_CancNF (ID_MotCancNF, Descricao) VALUES (89, 'Valor errado') ON CONFLICT DO NOTHING"));
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    const int nf = valorSql(QStringLiteral("SELECT ID_NF FROM NF WHERE ID_Cliente = %1").arg(kCliMensal)).toInt();
    const auto cancela = [&] {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMComercial, QStringLiteral("DspNF"), {nf});
        ds.Edit();
        ds.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("Dta_Canc"))->SetAsDateTime(hoje().startOfDay());
        ds.FieldByName(QStringLiteral("ID_MotCancNF"))->SetAsInteger(89);
        ds.Post();
        rules::ComandoCancelaNF c;
        c.iEmpresa = 1;
        c.iPedido = valorSql(QStringLiteral("SELECT ID_Pedido FROM NF WHERE ID_NF = %1").arg(nf)).toInt();
        c.iNF = nf;
        c.dCancelamento = hoje();
        c.bCancelaVenda = false;
        return aplicaComComando({&ds}, rules::fComandoCancelaNF(c));
    };
    const QString parcela = QStringLiteral("SELECT TP.Status FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                           " ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Pessoa = %1 ORDER BY T.ID_Titulo")
                                .arg(kCliMensal);
    // Settled: refused, nothing changes.
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 1 WHERE ID_Titulo IN (SELECT ID_Titulo FROM Titulos"
                       " WHERE ID_Pessoa = %1)")
            .arg(kCliMensal));
    const QString recusa = cancela();
    EXPECT_TRUE(recusa.contains(QStringLiteral("tem título já baixado (parcela 1 do título"))) << recusa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_NF = %1 AND Situacao = 0").arg(nf)), 1);
    // Open: the invoice goes with its title, the period and the exam.
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 0 WHERE ID_Titulo IN (SELECT ID_Titulo FROM Titulos"
                       " WHERE ID_Pessoa = %1)")
            .arg(kCliMensal));
    ASSERT_EQ(cancela(), QString());
    EXPECT_EQ(valorSql(parcela).toInt(), 2);
    EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa = %1 AND Status = 1").arg(kCliMensal)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_Cobrancas"), QStringLiteral("ID_Cliente = %1").arg(kCliMensal)), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1 AND ID_Local = 0")
                           .arg(kCliMensal))
                  .toDate(),
              ini().addDays(-1));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cobrado FROM Atend_Exames WHERE ID_Atendimento = 990991")).toInt(), 1);
    // The period is due again and invoiced again, with the exam.
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn).fPesq_CliCobrancas(filtro({{"Recibo", 1}, {"ID_Cliente", kCliMensal}}),
                                                                          1, {}, {}, 0);
              },
                       {QStringLiteral("ID_Local")}),
              QStringLiteral("0 %1").arg(kLocalProprio));
    const QString lote2 = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote2.toInt(), 0) << lote2.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(NF.Vlr_Total AS text) FROM NF WHERE ID_Cliente = %1 AND ID_LoteFatura = %2")
                           .arg(kCliMensal)
                           .arg(lote2))
                  .toString(),
              QStringLiteral("385.00"));
}

// Cancelling the order a contract billing generated cancels the whole
// billing, as its question says: its open title, and the period is free
// again. A settled title of the billing refuses it, naming the title.
TEST_F(FaturamentoContratos, CancellingTheBillingsOrderCancelsTheBilling)
{
    sql(QStringLiteral("INSERT INTO Mot_CancPed (ID_MotCancPed, Descricao, Status) VALUES (91, 'Cobrança indevida', 0)"
                       " ON CONFLICT DO NOTHING"));
    const QString lote = fatura(cobrancas({{kCliRecibo, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    const int pedido = valorSql(QStringLiteral("SELECT ID_Pedido FROM Pedidos WHERE ID_Cliente = %1").arg(kCliRecibo)).toInt();
    const auto cancela = [&] { return cancelaPedido(pedido, 91); };
    const QString titulos = QStringLiteral("ID_Titulo IN (SELECT ID_Titulo FROM Titulos WHERE ID_Pessoa = %1)").arg(kCliRecibo);
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 1 WHERE %1").arg(titulos));
    const QString recusa = cancela();
    EXPECT_TRUE(recusa.contains(QStringLiteral("A cobrança deste pedido tem título já baixado (parcela 1 do título")))
        << recusa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Pedido = %1 AND Situacao = 0").arg(pedido)), 1);
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 0 WHERE %1").arg(titulos));
    ASSERT_EQ(cancela(), QString());
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Pedido = %1 AND Situacao = 1").arg(pedido)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), titulos + QStringLiteral(" AND Status = 2")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_Cobrancas"), QStringLiteral("ID_Cliente = %1").arg(kCliRecibo)), 0);
    EXPECT_GT(fatura(cobrancas({{kCliRecibo, 0, ini(), fim()}})).toInt(), 0);
}

// A row that fails leaves nothing of the rows before it.
TEST_F(FaturamentoContratos, AFailureMidBatchLeavesNothing)
{
    const QVariant cod = valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 1 AND Campo = 'Cod_NF'"));
    const QString r = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}, {kCliOutraEmp, 0, ini(), fim()}}));
    EXPECT_TRUE(r.contains(QStringLiteral("Transportes Outra Empresa não tem contrato ativo faturado por esta empresa")))
        << r.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 0, Titulos 0, Cobrancas 0"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 1 AND Campo = 'Cod_NF'")), cod);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1 AND ID_Local = 0")
                           .arg(kCliMensal))
                  .toDate(),
              diaDoMes(hoje().addMonths(-1), 20));
}

TEST_F(FaturamentoContratos, RefusedBatches)
{
    struct Caso {
        const char* nome;
        WirePacket lote;
        int opcao, dias;
        const char* recusa;
    };
    const Caso casos[] = {
        {"empty", cobrancas({}), 1, 0, "Nenhum registro foi enviado para faturar"},
        // The site billed on its own has no employees: nothing to charge.
        {"nothing charged", cobrancas({{kCliMensal, kLocalProprio, ini(), fim()}}), 1, 0,
         "Nenhum dos contratos listados tem valor a faturar"},
        {"period reversed", cobrancas({{kCliMensal, 0, fim(), ini()}}), 1, 0, "não é válido"},
        {"unknown periodicity", cobrancas({{kCliMensal, 0, ini(), fim()}}), 4, 0, "Periodicidade de cobrança 4"},
        {"by period without days", cobrancas({{kCliMensal, 0, ini(), fim()}}), 5, 1,
         "quantidade de dias para o vencimento"},
    };
    for (const Caso& c : casos) {
        const QString r = fatura(c.lote, c.opcao, c.dias);
        EXPECT_TRUE(r.startsWith(QStringLiteral("recusa: ")) && r.contains(QString::fromUtf8(c.recusa)))
            << c.nome << ": " << r.toStdString();
        EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 0, Titulos 0, Cobrancas 0")) << c.nome;
    }
}

// A company that invoices by service code bills the per-capita line under
// the code of its product's company row (ISS at that code's 3 %, not the
// company's 2 %); without that row the batch is refused and names the
// product, as it does a contract item, and nothing is written.
TEST_F(FaturamentoContratos, ByServiceCodeThePerCapitaLineNeedsItsProductsCompanyRow)
{
    sql(QStringLiteral("UPDATE Emp_Cfg SET Tipo_NF = 1 WHERE ID_Empresa = 1"));
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                       " VALUES (92, 1, '4.01', 'Medicina', 3) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Empresa = 1 AND ID_Produto = 30"));
    const QString recusa = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    EXPECT_TRUE(recusa.contains(QStringLiteral("Os produtos abaixo não têm cadastro na empresa"))
                && recusa.contains(QStringLiteral("fature de novo:\nServiços Médicos Ocupacionais")))
        << recusa.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 0, Titulos 0, Cobrancas 0"));

    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 30, 92)"));
    const QString lote = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Total || ' ' || Vlr_ISS FROM NF WHERE ID_Cliente = %1"
                                      " AND ID_LoteFatura = %2")
                           .arg(kCliMensal)
                           .arg(lote))
                  .toString(),
              QStringLiteral("360.00 10.80"));
}

TEST_F(FaturamentoContratos, APeriodIsInvoicedOnce)
{
    ASSERT_GT(fatura(cobrancas({{kCliMensal, 0, ini(), fim()}})).toInt(), 0);
    const QString r = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    EXPECT_TRUE(r.contains(QStringLiteral("do cliente Construtora Mensal Ltda já foi faturado"))) << r.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 1, Pedidos 1, Titulos 1, Cobrancas 1"));
}

// Another workstation takes the same period while this one bills it: this
// one waits for it and, once it committed, bills nothing.
TEST_F(FaturamentoContratos, OfTwoWorkstationsBillingAtOnceOneBills)
{
    std::promise<bool> tomou;
    // The other workstation's own connection, opened in its thread.
    const QSqlDatabase modelo = vemo::testing::TestServer::shared().database();
    const QString driver = modelo.driverName(), host = modelo.hostName(), banco = modelo.databaseName(),
                  usuario = modelo.userName(), senha = modelo.password(), opcoes = modelo.connectOptions();
    const int porta = modelo.port();
    const QString inicio = ini().toString(Qt::ISODate), final_ = fim().toString(Qt::ISODate);
    std::thread outra([&] {
        bool avisou = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, QStringLiteral("outra_estacao"));
            db.setHostName(host);
            db.setPort(porta);
            db.setDatabaseName(banco);
            db.setUserName(usuario);
            db.setPassword(senha);
            db.setConnectOptions(opcoes);
            if (db.open()) {
                QSqlQuery q(db);
                const bool ok = q.exec(QStringLiteral("BEGIN"))
                    && q.exec(QStringLiteral("INSERT INTO Cli_Cobrancas (ID_Cliente, ID_Empresa, ID_Local, Dta_Inicio,"
                                             " Dta_Cobranca) VALUES (%1, 1, 0, '%2', '%3')")
                                  .arg(kCliMensal)
                                  .arg(inicio, final_));
                tomou.set_value(ok);
                avisou = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                q.exec(QStringLiteral("COMMIT"));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("outra_estacao"));
        if (!avisou)
            tomou.set_value(false);
    });
    std::future<bool> tomado = tomou.get_future();
    if (!tomado.get()) {
        outra.join();
        FAIL() << "the other workstation could not take the period";
    }
    QElapsedTimer relogio;
    relogio.start();
    const QString r = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    outra.join();
    EXPECT_GE(relogio.elapsed(), 1000);
    EXPECT_TRUE(r.contains(QStringLiteral("já foi faturado"))) << r.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 0, Titulos 0, Cobrancas 1"));
}

TEST_F(FaturamentoContratos, InvoicingNeedsContractInvoicingAccess)
{
    entraComoUsuario(8963, QStringLiteral("Faturista Só Pedidos"), 2, QStringLiteral("fatura898"),
                     QStringLiteral("f4tura898"), [] { direitosModulo(8963, 5, 340, {0, 0, 0, 0, 0}); });
    const QString r = fatura(cobrancas({{kCliMensal, 0, ini(), fim()}}));
    EXPECT_TRUE(r.contains(QStringLiteral("permissão"))) << r.toStdString();
    EXPECT_EQ(escrito(), QStringLiteral("NF 0, Pedidos 0, Titulos 0, Cobrancas 0"));
}

} // namespace

// --- Invoicing orders -------------------------------------------------------------------------

namespace {

class FaturamentoPedidos : public FaturamentoServidor {
protected:
    void SetUp() override
    {
        FaturamentoServidor::SetUp();
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Pct_IR = 1.5, Vlr_IR = 10, Pct_PIS = 0.65,"
                           " Pct_Cofins = 3, Pct_CSLL = 1, Vlr_Contrib = 5000, Pct_INSS = 11 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (990961, 'Laudo ergonômico"
                           " faturamento', 2) ON CONFLICT DO NOTHING"));
        // 30 and 60 days, half each.
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (961, '30/60 faturamento')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (961, 30, 50),"
                           " (961, 60, 50) ON CONFLICT DO NOTHING"));
        // An approved order billed with one invoice, one billed by receipt
        // and a quote not approved, each of 1.000,01.
        pedido(990971, kCliMensal, 1, 1);
        pedido(990972, kCliRecibo, 0, 1);
        pedido(990973, kCliMensal, 1, 0);
    }
    static void pedido(int id, int cliente, int tipoFatura, int status)
    {
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                           " Status, ID_CondPgto, Vlr_TotalCalc, Dta_Aprovacao) VALUES (1, %1, %2, 0, 2, %3, %4, 961,"
                           " 1000.01, CURRENT_DATE)")
                .arg(id)
                .arg(cliente)
                .arg(tipoFatura)
                .arg(status));
        sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                           " Vlr_SubTotal, Tipo_Item) VALUES (1, %1, 1, 990961, 1, 1000.01, 1000.01, 1)")
                .arg(id));
    }
    QString fatura(const QList<int>& pedidos, int opcao)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}, FieldDef{"ID_Cliente", FieldType::Integer},
                    FieldDef{"ID_CondPgto", FieldType::SmallInt}, FieldDef{"Vlr_Total", FieldType::Currency},
                    FieldDef{"Tipo_Fatura", FieldType::SmallInt}};
        // The screen's total is not what the server bills.
        for (int id : pedidos)
            p.rows.push_back({id, kCliMensal, 961, QVariant::fromValue(Currency::fromInt(1)), 1});
        try {
            return QString::number(TDMComercialClient(dm.SQLConn).fFaturarPedidos(1, 1, WirePacket::of(p), opcao));
        } catch (const Exception& e) {
            return QStringLiteral("recusa: ") + e.message();
        }
    }
    // The first instalment of the order's title invoiced ("Notas Parciais ");
    // the batch number.
    int faturaPrimeiraParcela(int pedido)
    {
        const int titulo =
            valorSql(QStringLiteral("SELECT ID_Titulo FROM Titulos WHERE Nro_Docto = %1").arg(pedido)).toInt();
        DataPacket p;
        p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}, FieldDef{"ID_Titulo", FieldType::Integer},
                    FieldDef{"Parcela", FieldType::SmallInt}};
        p.rows.push_back({pedido, titulo, 1});
        return TDMComercialClient(dm.SQLConn).fFaturarNFParciais(1, 1, WirePacket::of(p), 0);
    }
};

TEST_F(FaturamentoPedidos, AnApprovedOrderGetsItsInvoiceAndInstalmentsByItsCondition)
{
    const QString lote = fatura({990971}, 1);
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    // 1.000,01: ISS 20,00, IR 15,00, INSS 110,00 withheld.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Total || ' ' || Vlr_ISS || ' ' || Vlr_IR || ' ' || Vlr_INSS || ' ' ||"
                                      " Vlr_Liquido || ' ' || ID_LoteFatura FROM NF WHERE ID_Pedido = 990971"))
                  .toString(),
              QStringLiteral("1000.01 20.00 15.00 110.00 855.01 %1").arg(lote));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(TP.Parcela || ':' || TP.Vlr_Parcela || ':' ||"
                                      " (TP.Dta_Vencimento - TP.Dta_Emissao >= 30) || ':' || TP.ID_LoteFatura, ' '"
                                      " ORDER BY TP.Parcela) FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                      " ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Pessoa = %1")
                           .arg(kCliMensal))
                  .toString(),
              QStringLiteral("1:427.51:true:%1 2:427.50:true:%1").arg(lote));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || Vlr_Total || ' ' || (ID_Fatura IS NOT NULL) FROM Pedidos"
                                      " WHERE ID_Empresa = 1 AND ID_Pedido = 990971"))
                  .toString(),
              QStringLiteral("3 1000.01 true"));
    // Invoiced once: the same order again is refused.
    const QString r = fatura({990971}, 1);
    EXPECT_TRUE(r.contains(QStringLiteral("não está aprovado para faturamento"))) << r.toStdString();
}

TEST_F(FaturamentoPedidos, AReceiptOrderGetsTitleWithoutInvoice)
{
    const QString lote = fatura({990972}, 0);
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Pedido = 990972")), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT sum(TP.Vlr_Parcela) FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                      " ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Pessoa = %1")
                           .arg(kCliRecibo))
                  .toString(),
              QStringLiteral("1000.01"));
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn)
                      .fPesq_LoteFatura(filtro({{"ID_Empresa", 1}, {"ID_LoteFatura", lote.toInt()}}), 2);
              },
                       {QStringLiteral("ID_Pedido"), QStringLiteral("Status")}),
              QStringLiteral("990972:3"));
}

// An order invoiced per instalment: its title first, then one invoice per
// instalment; the order is invoiced with its last one.
TEST_F(FaturamentoPedidos, AnOrderInvoicedPerInstalment)
{
    pedido(990974, kCliMensal, 2, 1);
    const QString lote = fatura({990974}, 1);
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Pedido = 990974")), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || Parcelas || ' ' || Parc_Faturada FROM Pedidos"
                                      " WHERE ID_Empresa = 1 AND ID_Pedido = 990974"))
                  .toString(),
              QStringLiteral("2 2 0"));
    const int titulo =
        valorSql(QStringLiteral("SELECT ID_Titulo FROM Titulos WHERE ID_Pessoa = %1").arg(kCliMensal)).toInt();
    const auto parcial = [&](int parcela) {
        DataPacket p;
        p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}, FieldDef{"ID_Titulo", FieldType::Integer},
                    FieldDef{"Parcela", FieldType::SmallInt}};
        p.rows.push_back({990974, titulo, parcela});
        try {
            return QString::number(TDMComercialClient(dm.SQLConn).fFaturarNFParciais(1, 1, WirePacket::of(p), 0));
        } catch (const Exception& e) {
            return QStringLiteral("recusa: ") + e.message();
        }
    };
    const QString lote1 = parcial(1);
    ASSERT_GT(lote1.toInt(), 0) << lote1.toStdString();
    // 500,01: ISS 10,00 and INSS 55,00 withheld, IR 7,50 under the threshold.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Total || ' ' || Vlr_ISS || ' ' || Vlr_IR || ' ' || Vlr_INSS || ' ' ||"
                                      " Vlr_Liquido FROM NF WHERE ID_Pedido = 990974 AND ID_LoteFatura = %1")
                           .arg(lote1))
                  .toString(),
              QStringLiteral("500.01 10.00 0.00 55.00 435.01"));
    // The instalment's invoice lists the order's items, with its share:
    // what the RPS batch sends to the municipality.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(I.ID_Produto || 'x' || CAST(I.Qtde AS integer) || '=' ||"
                                      " I.Vlr_SubTotal, ',') FROM NF INNER JOIN NF_Itens I ON I.ID_NF = NF.ID_NF"
                                      " WHERE NF.ID_Pedido = 990974 AND NF.ID_LoteFatura = %1")
                           .arg(lote1))
                  .toString(),
              QStringLiteral("990961x1=500.01"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_LoteFatura FROM Tit_Parcelas WHERE ID_Titulo = %1 AND Parcela = 1")
                           .arg(titulo))
                  .toString(),
              lote1);
    // Each instalment collects its invoice's net, as the order invoiced whole
    // collects its invoice's: the taxes the client withholds are not charged.
    const auto cobrado = [&] {
        return valorSql(QStringLiteral("SELECT string_agg(TP.Parcela || ':' || TP.Vlr_Parcela || '/' || TP.Vlr_Liquido, ' '"
                                       " ORDER BY TP.Parcela) || ' = ' || MIN(T.Vlr_Titulo) FROM Titulos T"
                                       " INNER JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Titulo = %1")
                            .arg(titulo))
            .toString();
    };
    EXPECT_EQ(cobrado(), QStringLiteral("1:435.01/435.01 2:500.00/500.00 = 935.01"));
    EXPECT_TRUE(parcial(1).contains(QStringLiteral("A parcela 1 do pedido 990974 não está em aberto")))
        << "instalment 1 twice";
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Pedido = 990974")), 1);
    EXPECT_GT(parcial(2).toInt(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || Parc_Faturada FROM Pedidos WHERE ID_Empresa = 1"
                                      " AND ID_Pedido = 990974"))
                  .toString(),
              QStringLiteral("3 2"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(CAST(Vlr_Liquido AS text), ' ' ORDER BY ID_NF) FROM NF"
                                      " WHERE ID_Pedido = 990974"))
                  .toString(),
              QStringLiteral("435.01 435.00"));
    EXPECT_EQ(cobrado(), QStringLiteral("1:435.01/435.01 2:435.00/435.00 = 870.01"));
    EXPECT_TRUE(parcial(3).contains(QStringLiteral("não está em aberto"))) << "an instalment the title lacks";
}

// A cancelled order leaves nothing to collect: an order invoiced per
// instalment takes its title's open instalments and its instalments'
// invoices along, an order invoiced as a receipt its title's open
// instalments; a settled instalment refuses the cancellation, naming it, and
// nothing changes.
TEST_F(FaturamentoPedidos, ACancelledOrderLeavesNothingToCollect)
{
    sql(QStringLiteral("INSERT INTO Mot_CancPed (ID_MotCancPed, Descricao, Status) VALUES (91, 'Desistência', 0)"
                       " ON CONFLICT DO NOTHING"));
    const auto cancela = [&](int pedido) { return cancelaPedido(pedido, 91); };
    const auto estado = [](int pedido) {
        return valorSql(QStringLiteral("SELECT P.Situacao || ' | ' || (SELECT string_agg(TP.Parcela || ':' || TP.Status, ' '"
                                       " ORDER BY TP.Parcela) FROM Titulos T INNER JOIN Tit_Parcelas TP"
                                       " ON TP.ID_Titulo = T.ID_Titulo WHERE T.Nro_Docto = P.ID_Pedido"
                                       " AND T.ID_Pessoa = P.ID_Cliente) || ' | ' || COALESCE((SELECT string_agg("
                                       "CAST(NF.Situacao AS text), ' ' ORDER BY NF.ID_NF) FROM NF"
                                       " WHERE NF.ID_Pedido = P.ID_Pedido), '-')"
                                       " FROM Pedidos P WHERE P.ID_Empresa = 1 AND P.ID_Pedido = %1")
                            .arg(pedido))
            .toString();
    };
    // In invoicing per instalment, its first instalment invoiced.
    pedido(990974, kCliMensal, 2, 1);
    ASSERT_GT(fatura({990974}, 1).toInt(), 0);
    const int titulo = valorSql(QStringLiteral("SELECT ID_Titulo FROM Titulos WHERE Nro_Docto = 990974")).toInt();
    ASSERT_GT(faturaPrimeiraParcela(990974), 0);
    ASSERT_EQ(estado(990974), QStringLiteral("0 | 1:0 2:0 | 0"));
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 1 WHERE ID_Titulo = %1 AND Parcela = 2").arg(titulo));
    const QString recusa = cancela(990974);
    EXPECT_TRUE(recusa.contains(QStringLiteral("tem título já baixado (parcela 2 do título %1)").arg(titulo)))
        << recusa.toStdString();
    EXPECT_EQ(estado(990974), QStringLiteral("0 | 1:0 2:1 | 0"));
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 0 WHERE ID_Titulo = %1 AND Parcela = 2").arg(titulo));
    ASSERT_EQ(cancela(990974), QString());
    EXPECT_EQ(estado(990974), QStringLiteral("1 | 1:2 2:2 | 1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Titulos WHERE ID_Titulo = %1").arg(titulo)).toInt(), 1)
        << "the title closed";
    EXPECT_EQ(linhasDe([&] { return TDMComercialClient(dm.SQLConn).fPesq_Pedidos(filtro({{"ID_Empresa", 1}}), 2); },
                       {QStringLiteral("ID_Pedido")}),
              QString())
        << "no instalment left to invoice";

    // Invoiced as a receipt.
    ASSERT_GT(fatura({990972}, 0).toInt(), 0);
    ASSERT_EQ(cancela(990972), QString());
    EXPECT_EQ(estado(990972), QStringLiteral("1 | 1:2 2:2 | -"));

    // The sale cancelled with the first instalment's invoice ("Cancelar a
    // Venda" on the invoice): the rest of its billing goes too.
    pedido(990976, kCliMensal, 2, 1);
    ASSERT_GT(fatura({990976}, 1).toInt(), 0);
    ASSERT_GT(faturaPrimeiraParcela(990976), 0);
    sql(QStringLiteral("INSERT INTO Mot_CancNF (ID_MotCancNF, Descricao) VALUES (91, 'Venda desfeita')"
                       " ON CONFLICT DO NOTHING"));
    const int nf = valorSql(QStringLiteral("SELECT ID_NF FROM NF WHERE ID_Pedido = 990976")).toInt();
    const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    ClientDataSet nota;
    abreProvedor(nota, dm.DMComercial, QStringLiteral("DspNF"), {nf});
    nota.Edit();
    nota.FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
    nota.FieldByName(QStringLiteral("Dta_Canc"))->SetAsDateTime(hoje.startOfDay());
    nota.FieldByName(QStringLiteral("ID_MotCancNF"))->SetAsInteger(91);
    nota.Post();
    rules::ComandoCancelaNF c;
    c.iEmpresa = 1;
    c.iPedido = 990976;
    c.iNF = nf;
    c.dCancelamento = hoje;
    c.iTipoPedido = 2;
    c.iTipoFatura = 2;
    c.iPosicao = 1;
    c.bCancelaVenda = true;
    c.iUsuario = 1;
    ASSERT_EQ(aplicaComComando({&nota}, rules::fComandoCancelaNF(c)), QString());
    EXPECT_EQ(estado(990976), QStringLiteral("1 | 1:2 2:2 | 1"));
}

// A company that charges per service code (Tipo_NF 1) taxes an order as it
// taxes a contract's bill: each product's total at its service code's rate,
// each code against the thresholds on its own, whole or per instalment; a
// product the company has no row for refuses the order, named.
TEST_F(FaturamentoPedidos, AnOrderOfACompanyTaxedPerServiceCodeIsTaxedPerCode)
{
    const QVariant tipoNF = valorSql(QStringLiteral("SELECT Tipo_NF FROM Emp_Cfg WHERE ID_Empresa = 1"));
    const auto restaura = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Emp_Cfg SET Tipo_NF = %1 WHERE ID_Empresa = 1")
                .arg(tipoNF.isNull() ? QStringLiteral("NULL") : tipoNF.toString()));
        sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Empresa = 1 AND ID_Produto IN (990961, 990968)"));
    });
    sql(QStringLiteral("UPDATE Emp_Cfg SET Tipo_NF = 1 WHERE ID_Empresa = 1"));
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                       " VALUES (93, 1, '4.02', 'Análises clínicas', 5) ON CONFLICT (ID_TabCodServico) DO UPDATE SET"
                       " Pct_Aliquota = EXCLUDED.Pct_Aliquota"));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (990968, 'Exames laboratoriais"
                       " faturamento', 0) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 990961, 91)"
                       " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET ID_TabCodServico = EXCLUDED.ID_TabCodServico"));
    const auto doisItens = [](int id, int tipoFatura) {
        pedido(id, kCliMensal, tipoFatura, 1);
        sql(QStringLiteral("UPDATE Ped_Itens SET Vlr_Unitario = 600, Vlr_SubTotal = 600 WHERE ID_Pedido = %1").arg(id));
        sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                           " Vlr_SubTotal, Tipo_Item) VALUES (1, %1, 2, 990968, 2, 200, 400, 1)")
                .arg(id));
        sql(QStringLiteral("UPDATE Pedidos SET Vlr_TotalCalc = 1000 WHERE ID_Pedido = %1").arg(id));
    };
    doisItens(990977, 1);
    const QString semEmpresa = fatura({990977}, 1);
    EXPECT_TRUE(semEmpresa.contains(QStringLiteral("não têm cadastro na empresa"))
                && semEmpresa.contains(QStringLiteral("Exames laboratoriais faturamento")))
        << semEmpresa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Pedido = 990977")), 0);
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, ID_TabCodServico) VALUES (1, 990968, 93)"
                       " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET ID_TabCodServico = EXCLUDED.ID_TabCodServico"));
    // 600,00 at 2 % and 400,00 at 5 %: ISS 12,00 + 20,00; each code's IR
    // (9,00 and 6,00) under the threshold; INSS on the whole.
    ASSERT_GT(fatura({990977}, 1).toInt(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Total || ' ' || Vlr_ISS || ' ' || Vlr_IR || ' ' || Vlr_INSS || ' ' ||"
                                      " Vlr_Liquido FROM NF WHERE ID_Pedido = 990977"))
                  .toString(),
              QStringLiteral("1000.00 32.00 0.00 110.00 858.00"));
    // Per instalment: each instalment's share of each product.
    doisItens(990978, 2);
    ASSERT_GT(fatura({990978}, 1).toInt(), 0);
    ASSERT_GT(faturaPrimeiraParcela(990978), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Total || ' ' || Vlr_ISS || ' ' || Vlr_INSS FROM NF"
                                      " WHERE ID_Pedido = 990978"))
                  .toString(),
              QStringLiteral("500.00 16.00 55.00"));
}

// "Notas Parciais ": the instalments still to invoice of the orders invoiced
// per instalment (fPesq_Pedidos option 2), as fFaturarNFParciais takes them.
// Two such orders and an order invoiced whole, all of one client, share a
// batch: each instalment is listed once, with its own order's title.
TEST_F(FaturamentoPedidos, InstalmentsToInvoiceAreTheOpenOnesOfTheirOwnOrder)
{
    pedido(990974, kCliMensal, 2, 1);
    pedido(990976, kCliMensal, 2, 1);
    const QString lote = fatura({990974, 990971, 990976}, 1);
    ASSERT_GT(lote.toInt(), 0) << lote.toStdString();
    const auto parcelas = [&](const Params& f) {
        return linhasDe([&] { return TDMComercialClient(dm.SQLConn).fPesq_Pedidos(f, 2); },
                        {QStringLiteral("ID_Pedido"), QStringLiteral("Parcela"), QStringLiteral("Vlr_Liquido")});
    };
    const QString titulo974 =
        valorSql(QStringLiteral("SELECT ID_Titulo FROM Titulos WHERE Nro_Docto = 990974 AND ID_Pessoa = %1").arg(kCliMensal)).toString();
    const QDate h = hoje();
    struct Caso {
        const char* nome;
        Params filtro;
        const char* esperado;
    };
    const Caso casos[] = {
        {"every open instalment, by due date", filtro({{"ID_Empresa", 1}}),
         "990974:1:500,01 990976:1:500,01 990974:2:500 990976:2:500"},
        {"due in the second month", filtro({{"ID_Empresa", 1}, {"Dta_Inicio", h.addDays(45)}, {"Dta_Final", h.addDays(75)}}),
         "990974:2:500 990976:2:500"},
        {"one order by number", filtro({{"ID_Empresa", 1}, {"ID_PedidoIni", 990976}, {"ID_PedidoFin", 990976}}),
         "990976:1:500,01 990976:2:500"},
        {"another company", filtro({{"ID_Empresa", 2}}), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(parcelas(c.filtro), QString::fromLatin1(c.esperado)) << c.nome;
    // The row carries what the invoicing of the instalment needs.
    EXPECT_EQ(linhasDe([&] {
                  return TDMComercialClient(dm.SQLConn)
                      .fPesq_Pedidos(filtro({{"ID_Empresa", 1}, {"ID_PedidoIni", 990974}}), 2);
              },
                       {QStringLiteral("ID_Titulo"), QStringLiteral("Vlr_Total"), QStringLiteral("ID_CondPgto")})
                  .section(u' ', 0, 0),
              titulo974 + QStringLiteral(":1000,01:961"));

    // Invoiced, an instalment leaves the list; a cancelled one is never listed.
    DataPacket p;
    p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}, FieldDef{"ID_Titulo", FieldType::Integer},
                FieldDef{"Parcela", FieldType::SmallInt}};
    p.rows.push_back({990974, titulo974.toInt(), 1});
    EXPECT_GT(TDMComercialClient(dm.SQLConn).fFaturarNFParciais(1, 1, WirePacket::of(p), 0), 0);
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 2 WHERE Parcela = 2 AND ID_Titulo ="
                       " (SELECT ID_Titulo FROM Titulos WHERE Nro_Docto = 990976)"));
    EXPECT_EQ(parcelas(filtro({{"ID_Empresa", 1}})), QStringLiteral("990976:1:500,01 990974:2:500"));
}

// An instalment is invoiced only with its own order's title: the title of
// another order of the client billed in the same batch is refused.
TEST_F(FaturamentoPedidos, AnInstalmentOfAnotherOrdersTitleIsRefused)
{
    pedido(990974, kCliMensal, 2, 1);
    ASSERT_GT(fatura({990974, 990971}, 1).toInt(), 0);
    const QString alheio = QStringLiteral("SELECT T.ID_Titulo FROM Titulos T INNER JOIN NF ON NF.Cod_NF = T.Nro_Docto"
                                          " AND NF.ID_Pedido = 990971 WHERE T.ID_Pessoa = %1")
                               .arg(kCliMensal);
    DataPacket p;
    p.fields = {FieldDef{"ID_Pedido", FieldType::Integer}, FieldDef{"ID_Titulo", FieldType::Integer},
                FieldDef{"Parcela", FieldType::SmallInt}};
    p.rows.push_back({990974, valorSql(alheio).toInt(), 1});
    try {
        TDMComercialClient(dm.SQLConn).fFaturarNFParciais(1, 1, WirePacket::of(p), 0);
        ADD_FAILURE() << "the title of order 990971 invoiced as an instalment of 990974";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A parcela 1 do pedido 990974 não está em aberto")))
            << e.message().toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Ped_Fatura"), QStringLiteral("ID_Pedido = 990974 AND Parcela IS NOT NULL")), 0);
}

// The instalments' list answers to the order invoicing's access right.
TEST_F(FaturamentoPedidos, InstalmentsToInvoiceNeedOrderInvoicingAccess)
{
    entraComoUsuario(8964, QStringLiteral("Faturista Contratos"), 2, QStringLiteral("fatura899"),
                     QStringLiteral("f4tura898"), [] { direitosModulo(8964, 5, 341, {0, 0, 0, 0, 0}); });
    const QString r = linhasDe(
        [&] { return TDMComercialClient(dm.SQLConn).fPesq_Pedidos(filtro({{"ID_Empresa", 1}}), 2); },
        {QStringLiteral("ID_Pedido")});
    EXPECT_TRUE(r.contains(QStringLiteral("permissão"))) << r.toStdString();
}

// A refused order leaves nothing of the orders billed before it.
TEST_F(FaturamentoPedidos, RefusedOrdersLeaveNothing)
{
    struct Caso {
        const char* nome;
        QList<int> pedidos;
        int opcao;
        const char* recusa;
    };
    const Caso casos[] = {
        {"a quote not approved", {990971, 990973}, 1, "O pedido 990973 não está aprovado para faturamento"},
        {"a receipt order as invoice", {990971, 990972}, 1, "O pedido 990972 não é faturado como nota fiscal"},
        {"an invoice order as receipt", {990972, 990971}, 0, "O pedido 990971 não é faturado como recibo"},
        {"an unknown order", {990971, 990979}, 1, "O pedido 990979 não existe nesta empresa"},
        {"nothing sent", {}, 1, "Nenhum registro foi enviado para faturar"},
        {"unknown option", {990971}, 2, "Opção 2 do faturamento de pedidos desconhecida"},
    };
    for (const Caso& c : casos) {
        const QString r = fatura(c.pedidos, c.opcao);
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.recusa))) << c.nome << ": " << r.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("NF"), QStringLiteral("ID_Cliente IN (%1)").arg(clientes())), 0) << c.nome;
        EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa IN (%1)").arg(clientes())), 0) << c.nome;
        EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Cliente IN (%1) AND Status = 3").arg(clientes())), 0)
            << c.nome;
    }
}

} // namespace

namespace {

// An instalment's invoice lines: each item's share in cents, the last taking
// the remainder, so that the lines add up to the instalment.
TEST(FaturamentoRegras, AnInstalmentsLinesShareItOutInCents)
{
    const auto item = [](int produto, int qtde, const char* subtotal) {
        server::ItemFatura i;
        i.ID_Produto = produto;
        i.Qtde = qtde;
        i.Vlr_SubTotal = *Currency::parse(QString::fromLatin1(subtotal));
        return i;
    };
    struct Caso {
        const char* nome;
        QList<server::ItemFatura> itens;
        const char* parcela;
        const char* esperado; // produto x qtde = subtotal @ unitário
    };
    const Caso casos[] = {
        {"one item, half", {item(1, 1, "1000.01")}, "500.01", "1x1=500.01@500.01"},
        {"two items, a third", {item(1, 2, "100.00"), item(2, 1, "200.00")}, "100.00",
         "1x2=33.33@16.67 2x1=66.67@66.67"},
        {"three equal items", {item(1, 1, "10.00"), item(2, 1, "10.00"), item(3, 1, "10.00")}, "10.00",
         "1x1=3.33@3.33 2x1=3.33@3.33 3x1=3.34@3.34"},
        {"no items", {}, "10.00", ""},
    };
    for (const Caso& c : casos) {
        QStringList l;
        Currency soma;
        for (const server::ItemFatura& i :
             server::fItensDaParcela(c.itens, *Currency::parse(QString::fromLatin1(c.parcela)))) {
            l << QStringLiteral("%1x%2=%3@%4")
                     .arg(i.ID_Produto)
                     .arg(i.Qtde)
                     .arg(QString::number(i.Vlr_SubTotal.toDouble(), 'f', 2),
                          QString::number(i.Vlr_Unitario.toDouble(), 'f', 2));
            soma += i.Vlr_SubTotal;
        }
        EXPECT_EQ(l.join(u' '), QString::fromLatin1(c.esperado)) << c.nome;
        if (!c.itens.isEmpty())
            EXPECT_EQ(soma, *Currency::parse(QString::fromLatin1(c.parcela))) << c.nome;
    }
}

} // namespace
