// Invoicing against a real server: the contracts due for billing and the
// listings of a batch (its invoices, its receipts, the issued invoices).

#include "FaturamentoTestSupport.h"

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
