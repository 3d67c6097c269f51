// The readjustment of contracts and price tables against a real server: which
// contracts each choice reaches and the values they end with (the company's
// percentage, a contract's own, the rule of three, the end date moved with
// its lists), price tables one or all, and the refusals; an item's price read
// before a readjustment is not saved over it.

#include "support/RecusaDireito.h"
#include "ComercialTestSupport.h"
#include "../config/EdicaoConcorrente.h"

#include "commercial/UFaturamentoRegras.h"

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSemDireito = 960861; // no access to the readjustment screen

class Reajuste : public ComercialServidor {
protected:
    static void SetUpTestSuite()
    {
        ComercialServidor::SetUpTestSuite();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES"
                           " (9861, 'Metalúrgica Reajuste', 1, 0), (9862, 'Padaria Reajuste Manual', 1, 0),"
                           " (9863, 'Laboratório Fornecedor', 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Pct_Reajuste) VALUES (1, 10)"
                           " ON CONFLICT (ID_Empresa) DO UPDATE SET Pct_Reajuste = 10"));
    }

    // Contracts of company 1: 98601 by end date, due 15/01/2027 in the
    // afternoon, without its own percentage; 98602 by end date, due
    // 31/01/2027, with its own 20 %; 98603 of another client, cancelled and
    // readjusted by hand; 98604 of company 2.
    void SetUp() override
    {
        ComercialServidor::SetUp();
        recria();
    }
    static void recria()
    {
        for (const char* t : {"Cli_ExMedFor", "Cli_ContrTabDesc", "Cli_ContrExCompl", "Cli_ContrItens"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Contrato BETWEEN 98601 AND 98604").arg(QString::fromLatin1(t)));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Contrato BETWEEN 98601 AND 98604"));
        sql(QStringLiteral(
            "INSERT INTO Cli_Contratos (ID_Contrato, ID_Empresa, ID_Cliente, Status, Reajuste, Pct_Reajuste,"
            " Dta_FinContrato, Vlr_ServMed, Vlr_Consulta, Vlr_ExMedAdm) VALUES"
            " (98601, 1, 9861, 0, 0, NULL, '2027-01-15 14:30', 100.00, 50.00, 20.00),"
            " (98602, 1, 9861, 0, 0, 20, '2027-01-31', 100.00, 50.00, NULL),"
            " (98603, 1, 9862, 1, 1, NULL, '2027-01-20', 100.00, NULL, NULL),"
            " (98604, 2, 9861, 0, 0, NULL, '2027-01-15', 100.00, NULL, NULL)"));
        sql(QStringLiteral("INSERT INTO Cli_ContrItens (ID_Contrato, ID_Produto, Tipo_Cobr, Vlr_Venda) VALUES"
                           " (98601, 9901, 1, 100.00), (98601, 9902, 0, 100.00)"));
        sql(QStringLiteral("INSERT INTO Cli_ContrTabDesc (ID_Contrato, Qtde, Vlr_ServMed) VALUES"
                           " (98601, 10, 300.00), (98601, 20, 0)"));
        sql(QStringLiteral("INSERT INTO Cli_ExMedFor (ID_Contrato, ID_Fornecedor, Vlr_Venda, Vlr_ExMedPer) VALUES"
                           " (98601, 9863, 40.00, 30.00), (98602, 9863, 40.00, NULL)"));
        sql(QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda) VALUES (98601, 9905, 10.00)"));
    }

    QString v(const QString& sql_)
    {
        const QVariant r = valorSql(sql_);
        return r.isNull() ? QStringLiteral("NULL") : r.toString();
    }
    QString contrato(int id, const char* coluna)
    {
        return v(QStringLiteral("SELECT CAST(%1 AS text) FROM Cli_Contratos WHERE ID_Contrato = %2")
                     .arg(QString::fromLatin1(coluna))
                     .arg(id));
    }
    int reajusta(const EscolhaReajuste& e, int empresa = 1)
    {
        const PedidoReajuste p = fPedidoReajuste(empresa, e);
        EXPECT_TRUE(p.erro.isEmpty()) << p.erro.toStdString();
        return TDMComercialClient(dm.SQLConn).fReajuste(p.filtro);
    }
    static EscolhaReajuste janeiro()
    {
        EscolhaReajuste e;
        e.pct = 10;
        e.inicio = QDate(2027, 1, 1);
        e.final = QDate(2027, 1, 31);
        return e;
    }
};

TEST_F(Reajuste, ContractsEndWithTheValuesOfTheirChoice)
{
    struct Caso {
        const char* nome;
        std::function<void(EscolhaReajuste&)> escolha;
        int linhas;
        // Vlr_ServMed of 98601, 98602, 98603, 98604; the items of 98601 (charged,
        // covered); the discount tiers of 98601 (10, 20); its supplier's exam
        // (Vlr_Venda, Vlr_ExMedPer); its end date.
        QStringList esperado;
    };
    const Caso casos[] = {
        {"increase by end date: the company's 10 %, a contract's own 20 %, the charged items only",
         [](EscolhaReajuste& e) { e.valoresBase = true; }, 3,
         {"110.00", "120.00", "100.00", "100.00", "110.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"decrease", [](EscolhaReajuste& e) { e.valoresBase = true; e.decrescimo = true; }, 3,
         {"90.00", "80.00", "100.00", "100.00", "90.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"decrease by rule of three divides",
         [](EscolhaReajuste& e) { e.valoresBase = true; e.decrescimo = true; e.regraTres = true; }, 3,
         {"90.91", "83.33", "100.00", "100.00", "90.91", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"the rule of three's tick counts only for a decrease",
         [](EscolhaReajuste& e) { e.valoresBase = true; e.regraTres = true; }, 3,
         {"110.00", "120.00", "100.00", "100.00", "110.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"end date moved: the lists of the contracts chosen still readjusted, a zero tier stays zero",
         [](EscolhaReajuste& e) {
             e.valoresBase = e.tabDesc = e.exMedFor = e.atualizaData = true;
         },
         6,
         {"110.00", "120.00", "100.00", "100.00", "110.00", "100.00", "330.00", "0.00", "44.00", "33.00",
          "2028-01-15 14:30:00"}},
        {"an end date in the afternoon of the range's last day is inside it",
         [](EscolhaReajuste& e) { e.final = QDate(2027, 1, 15); e.valoresBase = true; }, 2,
         {"110.00", "100.00", "100.00", "100.00", "110.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"late contracts: every one due up to the end",
         [](EscolhaReajuste& e) { e.inicio = QDate(2027, 1, 10); e.final = QDate(2027, 1, 20); e.atrasados = true;
                                  e.tabDesc = true; }, 1,
         {"100.00", "100.00", "100.00", "100.00", "100.00", "100.00", "330.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"no dates: every active contract readjusted by end date of the company",
         [](EscolhaReajuste& e) { e.inicio = e.final = QDate(); e.valoresBase = true; }, 3,
         {"110.00", "120.00", "100.00", "100.00", "110.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"by client: its contracts whatever their state",
         [](EscolhaReajuste& e) { e.porCliente = true; e.idCliente = 9862; e.valoresBase = true; }, 1,
         {"100.00", "100.00", "110.00", "100.00", "100.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2027-01-15 14:30:00"}},
        {"only the end date moved, the box enabled",
         [](EscolhaReajuste& e) { e.atualizaData = e.atualizaDataHab = true; }, 2,
         {"100.00", "100.00", "100.00", "100.00", "100.00", "100.00", "300.00", "0.00", "40.00", "30.00",
          "2028-01-15 14:30:00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        recria();
        EscolhaReajuste e = janeiro();
        c.escolha(e);
        EXPECT_EQ(reajusta(e), c.linhas);
        const QStringList obtido{
            contrato(98601, "Vlr_ServMed"),
            contrato(98602, "Vlr_ServMed"),
            contrato(98603, "Vlr_ServMed"),
            contrato(98604, "Vlr_ServMed"),
            v(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Cli_ContrItens WHERE ID_Contrato = 98601 AND ID_Produto = 9901")),
            v(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Cli_ContrItens WHERE ID_Contrato = 98601 AND ID_Produto = 9902")),
            v(QStringLiteral("SELECT CAST(Vlr_ServMed AS text) FROM Cli_ContrTabDesc WHERE ID_Contrato = 98601 AND Qtde = 10")),
            v(QStringLiteral("SELECT CAST(Vlr_ServMed AS text) FROM Cli_ContrTabDesc WHERE ID_Contrato = 98601 AND Qtde = 20")),
            v(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Cli_ExMedFor WHERE ID_Contrato = 98601")),
            v(QStringLiteral("SELECT CAST(Vlr_ExMedPer AS text) FROM Cli_ExMedFor WHERE ID_Contrato = 98601")),
            contrato(98601, "Dta_FinContrato"),
        };
        EXPECT_EQ(obtido, c.esperado);
    }
}

TEST_F(Reajuste, AnItemPriceReadBeforeTheReadjustmentIsNotSavedOverIt)
{
    recria();
    EdicaoConcorrente e;
    e.provedor = QStringLiteral("DspCli_ContrItens");
    e.parametros = {{QStringLiteral("ID_Contrato"), 98601}};
    e.linha = {QStringLiteral("ID_Produto"), 9901};
    e.campo = QStringLiteral("Vlr_Venda");
    e.primeiraGravacao = [this] {
        EscolhaReajuste r = janeiro();
        r.valoresBase = true;
        EXPECT_EQ(reajusta(r), 3);
    };
    e.primeiro = QVariant::fromValue(Currency::parse(QStringLiteral("110")).value());
    e.segundo = QVariant::fromValue(Currency::parse(QStringLiteral("95")).value());
    e.outroCampo = QStringLiteral("Dsc_Produto");
    e.outroValor = QStringLiteral("Exame clínico periódico");
    confereEdicaoConcorrente(dm.DMClientes, e);
}

TEST_F(Reajuste, TheContractsOtherValuesFollowAndNullsStayNull)
{
    EscolhaReajuste e = janeiro();
    e.valoresBase = e.exCompl = true;
    reajusta(e);
    EXPECT_EQ(contrato(98601, "Vlr_Consulta"), QStringLiteral("55.00"));
    EXPECT_EQ(contrato(98602, "Vlr_Consulta"), QStringLiteral("60.00"));
    EXPECT_EQ(contrato(98601, "Vlr_ExMedAdm"), QStringLiteral("22.00"));
    EXPECT_EQ(contrato(98602, "Vlr_ExMedAdm"), QStringLiteral("NULL"));
    EXPECT_EQ(v(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Cli_ContrExCompl WHERE ID_Contrato = 98601")),
              QStringLiteral("11.00"));
}

TEST_F(Reajuste, PriceTablesOneOrAllOfTheCompany)
{
    tabela(68, QStringLiteral("Tabela Reajuste"));
    tabela(57, QStringLiteral("Tabela Reajuste Outra"));
    sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                       " (1, 68, 9901, 55.00), (1, 68, 9902, 80.00), (1, 57, 9902, 81.00), (2, 68, 9901, 99.00)"));
    auto preco = [this](int empresa, int tabela, int produto) {
        return v(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Tab_PrecosProd WHERE ID_Empresa = %1"
                                " AND ID_TabPreco = %2 AND ID_Produto = %3")
                     .arg(empresa)
                     .arg(tabela)
                     .arg(produto));
    };
    EscolhaReajuste e;
    e.pct = 10;
    e.tabelas = true;
    e.idTabela = 68;
    e.decrescimo = true;
    e.regraTres = true;
    // A contract's own percentage plays no part; nor does another company.
    EXPECT_EQ(reajusta(e), 2);
    EXPECT_EQ((QStringList{preco(1, 68, 9901), preco(1, 68, 9902), preco(1, 57, 9902), preco(2, 68, 9901)}),
              (QStringList{"50.00", "72.73", "81.00", "99.00"}));

    // Every table of the company, the suite's shared ones put back after.
    sql(QStringLiteral("DROP TABLE IF EXISTS teste_reajuste_precos"));
    sql(QStringLiteral("CREATE TABLE teste_reajuste_precos AS SELECT * FROM Tab_PrecosProd WHERE ID_Empresa = 1"));
    const int todas = linhas(QStringLiteral("Tab_PrecosProd"), QStringLiteral("ID_Empresa = 1"));
    e.idTabela = 0;
    e.decrescimo = false;
    const int feitas = reajusta(e);
    const QStringList depois{preco(1, 68, 9901), preco(1, 57, 9902), preco(2, 68, 9901)};
    sql(QStringLiteral("UPDATE Tab_PrecosProd T SET Vlr_Venda = B.Vlr_Venda FROM teste_reajuste_precos B"
                       " WHERE B.ID_Empresa = T.ID_Empresa AND B.ID_TabPreco = T.ID_TabPreco AND B.ID_Produto = T.ID_Produto"));
    sql(QStringLiteral("DROP TABLE teste_reajuste_precos"));
    EXPECT_EQ(feitas, todas);
    EXPECT_EQ(depois, (QStringList{"55.00", "89.10", "99.00"}));
}

TEST_F(Reajuste, RefusedWithoutAClientAPercentageOrTheRight)
{
    // The server checks the client itself, whatever the screen sent.
    EscolhaReajuste e = janeiro();
    e.valoresBase = true;
    PedidoReajuste p = fPedidoReajuste(1, e);
    p.filtro.ParamByName(QStringLiteral("PorCliente")).value = true;
    log.clear();
    Guard([&] { TDMComercialClient(dm.SQLConn).fReajuste(p.filtro); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do cliente.")});

    sql(QStringLiteral("UPDATE Emp_Cfg SET Pct_Reajuste = 0 WHERE ID_Empresa = 1"));
    log.clear();
    Guard([&] { reajusta(e); });
    sql(QStringLiteral("UPDATE Emp_Cfg SET Pct_Reajuste = 10 WHERE ID_Empresa = 1"));
    EXPECT_EQ(log.texts(),
              QStringList{QStringLiteral("É obrigatório o preenchimento do percentual padrão de reajuste de contratos.")});
    EXPECT_EQ(contrato(98601, "Vlr_ServMed"), QStringLiteral("100.00"));

    entraComoUsuario(kSemDireito, QStringLiteral("Vendedor sem reajuste"), 2, QStringLiteral("semreajuste"),
                     QStringLiteral("S3mReaj70"), [] {
                         direitosModulo(kSemDireito, 7, 366, DireitosLinhaTeste{1, 1, 1, 1, 1});
                     });
    log.clear();
    Guard([&] { reajusta(e); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().first().startsWith(vemo::test::fInicioRecusaDireito()))
        << log.texts().first().toStdString();
    EXPECT_EQ(contrato(98601, "Vlr_ServMed"), QStringLiteral("100.00"));
}

} // namespace
