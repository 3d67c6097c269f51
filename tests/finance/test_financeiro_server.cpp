// The finance catalogues on a real server: the commands of the chart of
// accounts ("A" recodes, "E" deletes a group or subgroup with everything
// below it, in the apply's transaction; no entry a history uses is
// deleted), the command of a new account (its opening balance), the
// instalments' total of a payment condition, the banks that come with the
// database and the unique indexes behind the duplicate rules.

#include "support/RecusaDireito.h"
#include "FinanceiroTestSupport.h"

#include "core/UCadastro.h"

#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kPlano = QStringLiteral("01:901 0101:902 0101001:903 0101002:904 0102:905 0102001:906 02:907 0201:908");

class PlanoContasServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Pla_Contas"));
        sql(QStringLiteral(
            "INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
            " (901, '01', 'Receitas', 1, 1), (902, '0101', 'Serviços', 1, 2), (903, '0101001', 'Consultas', 1, 3),"
            " (904, '0101002', 'Exames', 1, 3), (905, '0102', 'Vendas', 1, 2), (906, '0102001', 'Produtos', 1, 3),"
            " (907, '02', 'Despesas', 0, 1), (908, '0201', 'Pessoal', 0, 2)"));
        sql(QStringLiteral("INSERT INTO Pla_ContasEmp (ID_Empresa, ID_PlaConta, Cod_PlaConta) VALUES"
                           " (1, 903, '3.1.1.001'), (1, 906, '3.1.2.001')"));
    }

    // The chart as "code:id" in code order.
    static QString plano()
    {
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        q.exec(QStringLiteral("SELECT Cod_PlaConta || ':' || ID_PlaConta FROM Pla_Contas ORDER BY Cod_PlaConta"));
        QStringList l;
        while (q.next())
            l << q.value(0).toString();
        return l.join(u' ');
    }

    // Loads the entry of a code, changes it and applies it with the command.
    QString aplica(const char* codigo, const std::function<void(ClientDataSet&)>& muda, const char* comando)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMPla_Contas, QStringLiteral("DspPla_Contas"), {QString::fromLatin1(codigo)});
        EXPECT_EQ(ds.RecordCount(), 1) << codigo;
        muda(ds);
        return aplicaComComando({&ds}, QString::fromLatin1(comando));
    }

    static std::function<void(ClientDataSet&)> recodifica(const char* novo)
    {
        return [novo](ClientDataSet& ds) {
            ds.Edit();
            ds.FieldByName(QStringLiteral("Cod_PlaConta"))->SetAsString(QString::fromLatin1(novo));
            ds.Post();
        };
    }
    static void exclui(ClientDataSet& ds) { ds.Delete(); }

    // The account, its subgroup and group 01 are each refused as in use,
    // the chart left whole.
    void recusaExclusoes(const char* conta, const char* subgrupo)
    {
        const QString e2 = QStringLiteral("E2;%1;").arg(QString::fromLatin1(subgrupo));
        const QList<std::pair<QString, QString>> casos = {
            {QString::fromLatin1(conta), QString()}, {QString::fromLatin1(subgrupo), e2}, {QStringLiteral("01"), QStringLiteral("E1;01;")}};
        for (const auto& [codigo, comando] : casos) {
            SCOPED_TRACE(codigo.toStdString());
            const QString recusa = aplica(codigo.toLatin1().constData(), exclui, comando.toLatin1().constData());
            EXPECT_TRUE(recusa.contains(QStringLiteral("Exclusão não permitida: o item %1 do plano de contas").arg(codigo)))
                << recusa.toStdString();
            EXPECT_EQ(plano(), kPlano);
        }
    }
};

TEST_F(PlanoContasServidor, A1RecodesTheGroupAndEverythingBelowItInOneApply)
{
    EXPECT_EQ(aplica("01", recodifica("05"), "A1;01;05;"), QString());
    EXPECT_EQ(plano(), QStringLiteral("02:907 0201:908 05:901 0501:902 0501001:903 0501002:904 0502:905 0502001:906"));
    EXPECT_EQ(linhas(QStringLiteral("Pla_ContasEmp")), 2) << "the companies' codes keep their entries";
    // A subgroup moved to another existing group takes its accounts along.
    EXPECT_EQ(aplica("0502", recodifica("0202"), "A2;0502;0202;"), QString());
    EXPECT_EQ(plano(), QStringLiteral("02:907 0201:908 0202:905 0202001:906 05:901 0501:902 0501001:903 0501002:904"));
}

TEST_F(PlanoContasServidor, E2DeletesTheSubgroupAndItsAccountsAndNothingElse)
{
    EXPECT_EQ(aplica("0102", exclui, "E2;0102;"), QString());
    EXPECT_EQ(plano(), QStringLiteral("01:901 0101:902 0101001:903 0101002:904 02:907 0201:908"));
    EXPECT_EQ(linhas(QStringLiteral("Pla_ContasEmp")), 1) << "the deleted account's company code went with it";
    // An account goes alone, without a command.
    EXPECT_EQ(aplica("0101002", exclui, ""), QString());
    EXPECT_EQ(plano(), QStringLiteral("01:901 0101:902 0101001:903 02:907 0201:908"));
}

TEST_F(PlanoContasServidor, ARefusedChangeOrCommandLeavesTheChartAsItWas)
{
    const auto descricao = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Receitas Brutas"));
        ds.Post();
    };
    struct Caso {
        const char* nome;
        const char* codigo;
        std::function<void(ClientDataSet&)> muda;
        const char* comando;
        const char* recusa;
    } casos[] = {
        {"a group recoded without its command", "01", recodifica("05"), "", "só muda com os itens abaixo dele"},
        {"the command names another group", "01", recodifica("05"), "A1;02;05;", "só muda com os itens abaixo dele"},
        {"the command names a row the apply did not write", "01", descricao, "A1;01;05;",
         "o item 01 não foi alterado com o comando"},
        {"a malformed command", "01", recodifica("05"), "A1;01;5;", "Comando do plano de contas recusado"},
        {"a command of the wrong level", "0101", recodifica("0103"), "A1;0101;0103;", "Comando do plano de contas recusado"},
        {"a group deleted without its command", "02", exclui, "", "só é excluído com os itens abaixo dele"},
        {"the delete command names another subgroup", "0201", exclui, "E2;0102;", "só é excluído com os itens abaixo dele"},
        {"a recode onto an existing group", "01", recodifica("02"), "A1;01;02;", "Violação de chave primária ou única"},
        {"an account moved under a subgroup that does not exist", "0101001", recodifica("0109001"), "",
         "O código do subgrupo de conta foi alterado, e ainda não existe esse novo código."},
        {"a subgroup moved under a group that does not exist", "0102", recodifica("0902"), "A2;0102;0902;",
         "O código do grupo de conta foi alterado, e ainda não existe esse novo código."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = aplica(c.codigo, c.muda, c.comando);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
        EXPECT_EQ(plano(), kPlano);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao FROM Pla_Contas WHERE ID_PlaConta = 901")).toString(),
                  QStringLiteral("Receitas"));
    }
}

// A later history (titles, movements) refers to its account with a foreign
// key that does not cascade: the account, and the group or subgroup above
// it, stay while it does.
TEST_F(PlanoContasServidor, NoEntryAHistoryUsesIsDeleted)
{
    vemo::testing::TestServer& servidor = vemo::testing::TestServer::shared();
    servidor.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Lanc_Teste (ID_Lanc integer PRIMARY KEY,"
                                 " ID_PlaConta integer REFERENCES Pla_Contas (ID_PlaConta))"));
    servidor.grantTables({QStringLiteral("Lanc_Teste")});
    const auto solta = qScopeGuard([&servidor] { servidor.exec(QStringLiteral("DROP TABLE Lanc_Teste")); });
    servidor.exec(QStringLiteral("INSERT INTO Lanc_Teste VALUES (1, 906)"));

    recusaExclusoes("0102001", "0102");
    // What no history uses goes.
    EXPECT_EQ(aplica("0101", exclui, "E2;0101;"), QString());
    servidor.exec(QStringLiteral("DELETE FROM Lanc_Teste"));
    EXPECT_EQ(aplica("01", exclui, "E1;01;"), QString());
    EXPECT_EQ(plano(), QStringLiteral("02:907 0201:908"));
}

// An entry a receivable title posts to is in use: neither it nor the
// subgroup and group above it go while the title is there.
TEST_F(PlanoContasServidor, AnEntryATitleUsesIsNotDeleted)
{
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Dta_Emissao, ID_PlaConta, Vlr_Titulo)"
                       " VALUES (1, 130501, 1, '2026-01-05', 904, 100)"));
    const auto solta = qScopeGuard([] { sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = 130501")); });
    recusaExclusoes("0101002", "0101");
    EXPECT_EQ(aplica("0101001", exclui, ""), QString()) << "the entry beside it is free";
}

// --- Accounts ---------------------------------------------------------------------------------

class ContasServidor : public FinanceiroServidor {
protected:
    struct CasoContador {
        const char* campo;
        int valor;
        const char* recusa; // empty: saved
    };
    // Each counter change applied through the settings' provider: refused
    // with the message (the counter as it was) or saved.
    void alteraContadores(int conta, std::initializer_list<CasoContador> casos)
    {
        for (const CasoContador& c : casos) {
            SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.valor));
            ClientDataSet cfg;
            abreProvedor(cfg, dm.DMBancos, QStringLiteral("DspCta_BancCfg"), {conta});
            ASSERT_EQ(cfg.RecordCount(), 1);
            const QVariant antes = cfg.FieldByName(QString::fromLatin1(c.campo))->Value();
            cfg.Edit();
            cfg.FieldByName(QString::fromLatin1(c.campo))->SetValue(c.valor);
            cfg.Post();
            const QString recusa = aplicaComComando({&cfg}, QString());
            EXPECT_TRUE(*c.recusa ? recusa.contains(QString::fromUtf8(c.recusa)) : recusa.isEmpty())
                << recusa.toStdString();
            EXPECT_EQ(valorSql(QStringLiteral("SELECT %1 FROM Cta_BancCfg WHERE ID_CtaBancaria = %2")
                                   .arg(QLatin1String(c.campo))
                                   .arg(conta))
                          .toLongLong(),
                      *c.recusa ? antes.toLongLong() : qint64(c.valor));
        }
    }

    // A new account of bank 237 with its settings, applied together.
    QString novaConta(int id, const QString& comando, const QDate& data = QDate(2025, 3, 1), const char* saldo = "1000")
    {
        ClientDataSet conta;
        abreProvedor(conta, dm.DMBancos, QStringLiteral("DspCta_Bancarias"), {-1});
        conta.Append();
        const std::pair<const char*, QVariant> valores[] = {
            {"ID_CtaBancaria", id},         {"Tipo_CtaBancaria", 1},         {"Cod_Banco", "237"},
            {"Ag_Codigo", QString::number(1000 + id)}, {"Ag_Digito", "1"}, {"Ag_Nome", "Centro"},
            {"Cta_Numero", "55443"},        {"Cta_Digito", "2"},             {"ID_Correntista", 1},
            {"Dta_SaldoInicial", data},     {"Vlr_SaldoInicial", QVariant::fromValue(*Currency::parse(QString::fromLatin1(saldo)))}};
        for (const auto& [campo, valor] : valores)
            conta.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        conta.Post();
        ClientDataSet cfg;
        abreProvedor(cfg, dm.DMBancos, QStringLiteral("DspCta_BancCfg"), {-1});
        cfg.Append();
        cfg.FieldByName(QStringLiteral("ID_CtaBancaria"))->SetAsInteger(id);
        cfg.FieldByName(QStringLiteral("LayoutArquivo"))->SetAsInteger(0);
        cfg.Post();
        return aplicaComComando({&conta, &cfg}, comando);
    }
};

// An account a title's instalment was drawn on or settled into, or with
// movements, stays and the refusal says why and what to do instead; free
// again, it is deleted.
TEST_F(ContasServidor, AnAccountInUseIsNotDeletedAndTheRefusalSaysWhy)
{
    const auto apaga = [] {
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos WHERE ID_CtaBancaria = 8371"));
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = 837101"));
    };
    apaga();
    const auto solta = qScopeGuard([&apaga] {
        apaga();
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = 8371"));
    });
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                       " Cta_Digito, ID_Correntista) VALUES (8371, 1, '237', '8371', '83710', '1', 1)"
                       " ON CONFLICT DO NOTHING"));
    const auto exclui = [this] {
        ClientDataSet conta;
        abreProvedor(conta, dm.DMBancos, QStringLiteral("DspCta_Bancarias"), {8371});
        EXPECT_EQ(conta.RecordCount(), 1);
        conta.Delete();
        return aplicaComComando({&conta}, QString());
    };
    struct Caso {
        const char* nome;
        const char* uso;
        const char* recusa;
    } casos[] = {
        {"instalments drawn on it",
         "INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido, ID_CtaOrigem)"
         " VALUES (837101, 2, '2026-02-10', 50, 50, 8371)",
         "A conta 8371 não pode ser excluída: ela é usada pela parcela 2 do título 837101."},
        {"an instalment settled into it",
         "INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido, ID_CtaOperacao,"
         " Dta_Baixa, Vlr_Operacao, Status) VALUES (837101, 3, '2026-02-10', 50, 50, 8371, '2026-02-10', 50, 1)",
         "A conta 8371 não pode ser excluída: ela é usada pela parcela 3 do título 837101."},
        {"movements only",
         "INSERT INTO Cta_BancMovimentos (ID_Empresa, ID_CtaBancaria, Dta_Movimento, Operacao, Vlr_Movimento)"
         " VALUES (1, 8371, '2026-02-10', '+', 50)",
         "A conta 8371 não pode ser excluída: ela tem movimentos."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        apaga();
        sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Dta_Emissao, Vlr_Titulo)"
                           " VALUES (1, 837101, 1, '2026-01-05', 100)"));
        sql(QString::fromUtf8(c.uso));
        const QString recusa = exclui();
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa) + QStringLiteral(" Para deixar de usá-la, marque-a como"
                                                                                 " \"Conta Desativada\".")))
            << recusa.toStdString();
        EXPECT_FALSE(recusa.contains(QStringLiteral("chave estrangeira")));
        EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("ID_CtaBancaria = 8371")), 1);
    }
    apaga();
    EXPECT_EQ(exclui(), QString());
    EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("ID_CtaBancaria = 8371")), 0);
}

// The collection settings' counters never go below a number already given:
// each below its last number, the bank reference neither below the highest
// an instalment of the account carries.
TEST_F(ContasServidor, ACounterNeverGoesBelowANumberAlreadyGiven)
{
    sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo = 837201"));
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                       " Cta_Digito, ID_Correntista) VALUES (8372, 1, '237', '8372', '83720', '1', 1)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nosso_Numero, Nro_Remessa, Nro_Cheque)"
                       " VALUES (8372, 30, 9, 30) ON CONFLICT (ID_CtaBancaria) DO UPDATE SET Nosso_Numero = 30,"
                       " Nro_Remessa = 9, Nro_Cheque = 30"));
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                       " Tipo_Titulo, Operacao) VALUES (1, 837201, 1, 1, '2026-01-05', 50, 1, 1)"));
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido, ID_CtaOrigem,"
                       " Nosso_Numero) VALUES (837201, 1, '2026-02-10', 50, 50, 8372, 40)"));
    alteraContadores(8372, {{"Nosso_Numero", 39, "\"Último Nosso Número\" não pode ser menor que 40"},
                            {"Nosso_Numero", 45, ""},
                            {"Nosso_Numero", 44, "\"Último Nosso Número\" não pode ser menor que 45"},
                            {"Nro_Remessa", 8, "\"Último Número Remessa\" não pode ser menor que 9"},
                            {"Nro_Remessa", 12, ""},
                            {"Nro_Cheque", 29, "\"Último Número Cheque\" não pode ser menor que 30"}});
}

// A user who may only view and edit the accounts (module 20) moves no
// counter back by any road: a statement of his own that updates or deletes
// the settings is refused, and so is the settings' provider lowering a
// counter; raising one is saved. Deleting the settings of an account that
// still exists is refused even with the delete right.
TEST_F(ContasServidor, AUserWhoEditsTheAccountsCannotMoveACounterBack)
{
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                       " Cta_Digito, ID_Correntista) VALUES (8373, 1, '237', '8373', '83730', '1', 1)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nosso_Numero, Nro_Remessa, Nro_Cheque)"
                       " VALUES (8373, 50, 9, 30) ON CONFLICT (ID_CtaBancaria) DO UPDATE SET Nosso_Numero = 50,"
                       " Nro_Remessa = 9, Nro_Cheque = 30"));
    const auto contadores = [] {
        return valorSql(QStringLiteral("SELECT Nosso_Numero || ':' || Nro_Remessa || ':' || Nro_Cheque FROM Cta_BancCfg"
                                       " WHERE ID_CtaBancaria = 8373"))
            .toString();
    };
    entraComoUsuario(8373, QStringLiteral("Edita Contas"), 2, QStringLiteral("contas83"), QStringLiteral("c0ntas83"),
                     [] { direitosModulo(8373, 1, 20, {0, 0, 1, 1, 0}); });
    const auto envia = [&](const QString& texto) {
        try {
            dm.SQLConn->Call(QStringLiteral("TServerMethods"), QStringLiteral("fExecSQL"), {remote::Value::text(texto)});
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    for (const char* comando : {"UPDATE Cta_BancCfg SET Nro_Remessa = 0 WHERE ID_CtaBancaria = 8373",
                                "UPDATE Cta_BancCfg SET Nosso_Numero = 1, Nro_Cheque = 1 WHERE ID_CtaBancaria = 8373",
                                "DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = 8373"}) {
        SCOPED_TRACE(comando);
        const QString recusa = envia(QString::fromLatin1(comando));
        EXPECT_TRUE(recusa.contains(QStringLiteral("Cta_BancCfg"))) << recusa.toStdString();
    }
    EXPECT_EQ(contadores(), QStringLiteral("50:9:30"));

    alteraContadores(8373, {{"Nro_Remessa", 0, "\"Último Número Remessa\" não pode ser menor que 9"},
                            {"Nro_Cheque", 29, "\"Último Número Cheque\" não pode ser menor que 30"},
                            {"Nosso_Numero", 49, "\"Último Nosso Número\" não pode ser menor que 50"},
                            {"Nro_Remessa", 10, ""}});
    // Deleting the settings: refused without the delete right, and with it
    // while the account exists (the counters would start again from zero).
    const auto exclui = [this] {
        ClientDataSet cfg;
        abreProvedor(cfg, dm.DMBancos, QStringLiteral("DspCta_BancCfg"), {8373});
        EXPECT_EQ(cfg.RecordCount(), 1);
        cfg.Delete();
        return aplicaComComando({&cfg}, QString());
    };
    EXPECT_TRUE(exclui().contains(QStringLiteral("Você não tem permissão")));
    direitosModulo(8373, 1, 20, {0, 0, 1, 0, 0});
    reconecta();
    const QString recusa = exclui();
    EXPECT_TRUE(recusa.contains(QStringLiteral("As configurações de cobrança da conta 8373 guardam os últimos números"
                                               " dados")))
        << recusa.toStdString();
    EXPECT_EQ(contadores(), QStringLiteral("50:10:30"));
}

TEST_F(ContasServidor, TheCommandOfANewAccountRecordsItsOpeningBalanceWithTheAccount)
{
    EXPECT_EQ(novaConta(61, QStringLiteral("I61;01/03/2025;1000,00;")), QString());
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancCfg"), QStringLiteral("ID_CtaBancaria = 61")), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT to_char(Dta_Saldo, 'DD/MM/YYYY') || ' ' || Vlr_Saldo FROM Cta_BancSaldos"
                                      " WHERE ID_CtaBancaria = 61"))
                  .toString(),
              QStringLiteral("01/03/2025 1000.00"));

    struct Caso {
        const char* nome;
        int id;
        const char* comando;
        const char* recusa;
    } casos[] = {
        {"no command", 62, "", "a conta 62 foi incluída sem o seu saldo inicial"},
        {"the command names another account", 63, "I64;01/03/2025;1000,00;", "a conta 63 foi incluída sem o seu saldo"},
        {"another date than the account's", 65, "I65;02/03/2025;1000,00;", "o saldo inicial não confere"},
        {"another amount than the account's", 66, "I66;01/03/2025;100,00;", "o saldo inicial não confere"},
        {"an amount with a decimal point", 67, "I67;01/03/2025;1000.00;", "formato inválido"},
        {"a date month first", 68, "I68;03/31/2025;1000,00;", "data 03/31/2025 inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = novaConta(c.id, QString::fromLatin1(c.comando));
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("ID_CtaBancaria = %1").arg(c.id)), 0);
        EXPECT_EQ(linhas(QStringLiteral("Cta_BancCfg"), QStringLiteral("ID_CtaBancaria = %1").arg(c.id)), 0);
    }
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancSaldos")), 1);

    // A saved account's opening balance does not change.
    ClientDataSet conta;
    abreProvedor(conta, dm.DMBancos, QStringLiteral("DspCta_Bancarias"), {61});
    conta.Edit();
    conta.FieldByName(QStringLiteral("Vlr_SaldoInicial"))->SetAsCurrency(Currency::fromInt(5));
    conta.Post();
    EXPECT_TRUE(aplicaComComando({&conta}, QString()).contains(QStringLiteral("saldo inicial de uma conta já gravada")));
}

// --- Payment conditions -----------------------------------------------------------------------

TEST_F(FinanceiroServidor, AConditionsInstalmentsAddUpTo100PercentOnTheServerToo)
{
    struct Caso {
        const char* nome;
        QList<std::pair<int, const char*>> parcelas;
        bool aceita;
    } casos[] = {
        {"three thirds of 33,3333", {{30, "33,3333"}, {60, "33,3333"}, {90, "33,3333"}}, true},
        {"30/60 at 50 each", {{30, "50"}, {60, "50"}}, true},
        {"100,01", {{30, "50"}, {60, "50,01"}}, false},
        {"99,99", {{30, "49,99"}, {60, "50"}}, false},
    };
    int id = 70;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++id;
        ClientDataSet condicao;
        abreProvedor(condicao, dm.DMCond_Pgto, QStringLiteral("DspCond_Pgto"), {-1});
        condicao.Append();
        condicao.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(id);
        condicao.FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.nome));
        condicao.Post();
        ClientDataSet parcelas;
        abreProvedor(parcelas, dm.DMCond_Pgto, QStringLiteral("DspCond_PgtoParc"), {-1});
        for (const auto& [dias, percentual] : c.parcelas) {
            parcelas.Append();
            parcelas.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(id);
            parcelas.FieldByName(QStringLiteral("Qtde_Dias"))->SetAsInteger(dias);
            parcelas.FieldByName(QStringLiteral("Percentual"))
                ->SetAsCurrency(*Currency::parse(QString::fromLatin1(percentual)));
            parcelas.Post();
        }
        const QString recusa = aplicaComComando({&condicao, &parcelas}, QString());
        EXPECT_EQ(recusa.isEmpty(), c.aceita) << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Cond_Pgto"), QStringLiteral("ID_CondPgto = %1").arg(id)), c.aceita ? 1 : 0);
        if (c.aceita)
            EXPECT_EQ(valorSql(QStringLiteral("SELECT sum(Percentual)::text FROM Cond_PgtoParc WHERE ID_CondPgto = %1").arg(id))
                          .toString(),
                      QString::fromLatin1(c.parcelas.size() == 3 ? "99.9999" : "100.0000"));
    }
}

// A stored condition's instalments changed or deleted: the server holds the
// total at 100 % as it does when they are added, and a refused apply leaves
// the instalments as they were.
TEST_F(FinanceiroServidor, EditingOrDeletingInstalmentsKeepsTheTotalAt100Percent)
{
    constexpr int id = 79;
    {
        ClientDataSet condicao;
        abreProvedor(condicao, dm.DMCond_Pgto, QStringLiteral("DspCond_Pgto"), {-1});
        condicao.Append();
        condicao.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(id);
        condicao.FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("30/60 alterada"));
        condicao.Post();
        ClientDataSet parcelas;
        abreProvedor(parcelas, dm.DMCond_Pgto, QStringLiteral("DspCond_PgtoParc"), {-1});
        for (const int dias : {30, 60}) {
            parcelas.Append();
            parcelas.FieldByName(QStringLiteral("ID_CondPgto"))->SetAsInteger(id);
            parcelas.FieldByName(QStringLiteral("Qtde_Dias"))->SetAsInteger(dias);
            parcelas.FieldByName(QStringLiteral("Percentual"))->SetAsCurrency(Currency::fromInt(50));
            parcelas.Post();
        }
        ASSERT_EQ(aplicaComComando({&condicao, &parcelas}, QString()), QString());
    }
    const auto guardadas = [&] {
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        q.exec(QStringLiteral("SELECT string_agg(Qtde_Dias || ':' || Percentual::numeric(7, 2), ' ' ORDER BY Qtde_Dias)"
                              " FROM Cond_PgtoParc WHERE ID_CondPgto = %1")
                   .arg(id));
        return q.next() ? q.value(0).toString() : QString();
    };
    const auto percentual = [](ClientDataSet& ds, int dias, int valor) {
        ASSERT_TRUE(ds.Locate(QStringLiteral("Qtde_Dias"), dias));
        ds.Edit();
        ds.FieldByName(QStringLiteral("Percentual"))->SetAsCurrency(Currency::fromInt(valor));
        ds.Post();
    };
    const auto exclui = [](ClientDataSet& ds, int dias) {
        ASSERT_TRUE(ds.Locate(QStringLiteral("Qtde_Dias"), dias));
        ds.Delete();
    };
    const struct {
        const char* nome;
        std::function<void(ClientDataSet&)> muda;
        bool aceita;
        const char* depois;
    } casos[] = {
        {"one lowered to 40", [&](ClientDataSet& ds) { percentual(ds, 60, 40); }, false, "30:50.00 60:50.00"},
        {"one raised to 60", [&](ClientDataSet& ds) { percentual(ds, 30, 60); }, false, "30:50.00 60:50.00"},
        {"one deleted", [&](ClientDataSet& ds) { exclui(ds, 30); }, false, "30:50.00 60:50.00"},
        {"both deleted", [&](ClientDataSet& ds) { exclui(ds, 30); exclui(ds, 60); }, false, "30:50.00 60:50.00"},
        {"both edited to 70 and 30", [&](ClientDataSet& ds) { percentual(ds, 30, 70); percentual(ds, 60, 30); }, true,
         "30:70.00 60:30.00"},
        {"one deleted, the other raised to 100", [&](ClientDataSet& ds) { exclui(ds, 60); percentual(ds, 30, 100); },
         true, "30:100.00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ClientDataSet parcelas;
        abreProvedor(parcelas, dm.DMCond_Pgto, QStringLiteral("DspCond_PgtoParc"), {id});
        c.muda(parcelas);
        const QString recusa = aplicaComComando({&parcelas}, QString());
        if (c.aceita)
            EXPECT_EQ(recusa, QString());
        else
            EXPECT_TRUE(recusa.contains(
                QStringLiteral("O percentual total das parcelas da condição de pagamento %1 deve ser 100%.").arg(id)))
                << recusa.toStdString();
        EXPECT_EQ(guardadas(), QString::fromLatin1(c.depois));
    }
}

// --- Banks and the unique indexes -------------------------------------------------------------

TEST_F(FinanceiroServidor, BanksComeWithTheCentralBanksListAndTheirNamesAndCodesAreUnique)
{
    EXPECT_EQ(linhas(QStringLiteral("Bancos")), 513);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nome FROM Bancos WHERE Cod_Banco = '001'")).toString(),
              QStringLiteral("Banco do Brasil S.A."));
    // Another workstation cannot save a name or a history twice, whatever the case or accents.
    OutraEstacao bancos(QStringLiteral("TDMBancos"));
    EXPECT_GT(bancos.grava(QStringLiteral("DspBancos"),
                           {{QStringLiteral("Cod_Banco"), QStringLiteral("X01")}, {QStringLiteral("Nome"), QStringLiteral("BANCO DO BRASIL S.A.")}}),
              0);
    OutraEstacao cadastros(QStringLiteral("TDMCadastros"));
    const QVariantMap historico{{QStringLiteral("ID_HistTitulo"), 801}, {QStringLiteral("Descricao"), QStringLiteral("Tarifa bancária")}};
    EXPECT_EQ(cadastros.grava(QStringLiteral("DspHist_Titulo"), historico), 0);
    EXPECT_GT(cadastros.grava(QStringLiteral("DspHist_Titulo"),
                              {{QStringLiteral("ID_HistTitulo"), 802}, {QStringLiteral("Descricao"), QStringLiteral("TARIFA BANCARIA")}}),
              0);
}

// What no window keeps ships with the installation, so that its first order
// and invoice can be cancelled, its service codes saved and its settlements
// booked as what they were: one neutral order reason, the national model's
// invoice cancellation codes and natures of operation, and the usual ways of
// settling offered on the instalment screens (Cta_Pagar 0).
TEST_F(FinanceiroServidor, ANewInstallationHasItsReasonsNaturesAndWaysOfSettling)
{
    const auto lista = [](const char* tabela, const char* chave) {
        return valorSql(QStringLiteral("SELECT string_agg(%2 || '=' || Descricao, '; ' ORDER BY %2) FROM %1 WHERE Status = 0")
                            .arg(QLatin1String(tabela), QLatin1String(chave)))
            .toString();
    };
    EXPECT_TRUE(lista("Mot_CancPed", "ID_MotCancPed").contains(QStringLiteral("1=Outros")));
    EXPECT_TRUE(lista("Mot_CancNF", "ID_MotCancNF")
                    .startsWith(QStringLiteral("1=Erro na emissão; 2=Serviço não prestado; 3=Erro de assinatura;"
                                               " 4=Duplicidade da nota; 5=Erro de processamento")));
    EXPECT_TRUE(lista("Nat_Operacao", "ID_NatOperacao")
                    .startsWith(QStringLiteral("1=Tributação no município; 2=Tributação fora do município; 3=Isenção;"
                                               " 4=Imune; 5=Exigibilidade suspensa por decisão judicial;"
                                               " 6=Exigibilidade suspensa por procedimento administrativo")));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_OperFinanceira || '=' || Descricao, '; ' ORDER BY"
                                      " ID_OperFinanceira) FROM Oper_Financeira WHERE Cta_Pagar = 0 AND ID_OperFinanceira < 8"))
                  .toString(),
              QStringLiteral("1=Dinheiro; 2=Boleto Bancário; 3=Cheque; 4=Transferência Bancária; 5=PIX; 6=Cartão de Débito;"
                             " 7=Cartão de Crédito"));
}

// --- The forms' own statements and the user's rights ------------------------------------------

// The statements the finance forms send pass for a user holding the form's
// module (the banks, wallets, holders and accounts they choose from), and
// are refused to a user without it; the accounts' balances are the
// server's own: no statement writes them, whatever the user's rights.
TEST_F(FinanceiroServidor, TheFormsStatementsPassOnlyForWhoHoldsTheirModule)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    const auto volta = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
        reconecta();
    });
    const auto envia = [&](const char* comando, const QString& texto) {
        try {
            dm.SQLConn->Call(QStringLiteral("TServerMethods"), QString::fromLatin1(comando),
                             {remote::Value::text(texto)});
            return QStringLiteral("ok");
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    };
    const QString contas = QStringLiteral(
        "SELECT B.Cod_Banco, B.Nome || '  ' || CB.Cta_Numero || ' - ' || CB.Cta_Digito AS DscConta,"
        " CB.ID_CtaBancaria FROM Bancos B INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco");
    const QString saldo =
        QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = 1 ORDER BY Dta_Saldo DESC LIMIT 1");
    // A refusal names the box the user lacks (read here as the plain one).
    const QString sem = QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM");
    const QString regra = QStringLiteral("INIA tabela Cta_BancSaldos só é gravada pela tela do sistema que a mantém, que"
                                         " aplica as suas regras; um comando SQL não a altera.FIM");
    struct Caso {
        int modulo; // the user's one module of the menu group 1
        const char* comando;
        QString texto;
        QString resposta;
    };
    const Caso casos[] = {
        // The bank account's form.
        {20, "fRetornaDataSet", QStringLiteral("SELECT Cod_Banco, Nome FROM Bancos ORDER BY Nome"), QStringLiteral("ok")},
        {20, "fRetornaDataSet",
         QStringLiteral("SELECT ID_Pessoa, Nome || ' ' || COALESCE(Nro_Docto, '') AS Nome FROM Pessoas WHERE Empresa = 1"
                        " ORDER BY Nome"),
         QStringLiteral("ok")},
        {20, "fRetornaDataSet",
         QStringLiteral("SELECT ID_Carteira, Cod_Carteira || ' ' || Descricao AS Carteira FROM Banc_Carteiras"
                        " WHERE Cod_Banco = '001' ORDER BY Carteira"),
         QStringLiteral("ok")},
        {20, "fRetornaDataSet", saldo, QStringLiteral("ok")},
        {20, "fRetornaDataSet",
         QStringLiteral("SELECT ID_CtaBancaria FROM Cta_Bancarias WHERE Cod_Banco = '001' AND Ag_Codigo = '1234'"
                        " AND Cta_Numero = '5678'"),
         QStringLiteral("ok")},
        {20, "fExecSQL", QStringLiteral("UPDATE Cta_BancSaldos SET Vlr_Saldo = 0"), regra},
        {20, "fRetornaDataSet", QStringLiteral("SELECT * FROM Pla_ContasEmp"),
         sem},
        // The payment condition's form chooses an account, and sees no balance.
        {21, "fRetornaDataSet", contas, QStringLiteral("ok")},
        {21, "fRetornaDataSet", saldo, sem},
        {21, "fExecSQL", QStringLiteral("UPDATE Cta_Bancarias SET Status = 1 WHERE 1 = 0"),
         sem},
        {21, "fRetornaDataSet", QStringLiteral("SELECT * FROM Cta_BancCfg"), sem},
        // The chart of accounts.
        {23, "fRetornaDataSet", QStringLiteral("SELECT Masc_PlaContas FROM Emp_Cfg WHERE ID_Empresa = 1"), QStringLiteral("ok")},
        {23, "fRetornaDataSet", QStringLiteral("SELECT ID_PlaConta,Cod_PlaConta,Descricao,Nivel \nFROM  Pla_Contas ORDER BY Cod_PlaConta"),
         QStringLiteral("ok")},
        {23, "fRetornaDataSet",
         QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE Cod_PlaConta LIKE '01%' AND Nivel = 2"
                        " ORDER BY Cod_PlaConta DESC LIMIT 1"),
         QStringLiteral("ok")},
        {23, "fRetornaDataSet", contas, sem},
        // The banks' wallets and occurrence codes.
        {118, "fRetornaDataSet",
         QStringLiteral("SELECT Descricao FROM Banc_Carteiras WHERE Cod_Banco = '001' AND Cod_Carteira = '17'"), QStringLiteral("ok")},
        {118, "fRetornaDataSet",
         QStringLiteral("SELECT ID_BancOcorrencia FROM Banc_Ocorrencias WHERE Cod_Banco = '001' AND Tipo_Ocorrencia = 2"),
         QStringLiteral("ok")},
        {118, "fRetornaDataSet", saldo, sem},
        {118, "fExecSQL", QStringLiteral("DELETE FROM Cond_Pgto WHERE 1 = 0"),
         sem},
    };
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(usuario));
    int modulo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("module %1: %2").arg(c.modulo).arg(c.texto).toStdString());
        if (c.modulo != modulo) {
            modulo = c.modulo;
            sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
            sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                               " Incluir, Excluir) VALUES (%1, 1, %2, 0, 0, 0, 0, 0)")
                    .arg(usuario)
                    .arg(modulo));
            reconecta();
        }
        EXPECT_EQ(test::fSemNomeDireito(envia(c.comando, c.texto)), c.resposta);
    }
    // Without rights rows of his own the suite's user has every right (the suite's profile),
    // but still does not write the balances.
    sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
    sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    reconecta();
    EXPECT_EQ(envia("fRetornaDataSet", saldo), QStringLiteral("ok"));
    EXPECT_EQ(envia("fExecSQL", QStringLiteral("DELETE FROM Cta_BancSaldos WHERE 1 = 0")), regra);
}

} // namespace
