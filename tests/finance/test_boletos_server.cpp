// The slip rows on a real server (the title search, option 9): a
// natural-person payer without company data keeps his slip at his own
// address, a company payer's slip goes to its company address and
// addresses; a batch lists its receivable instalments only, by payer; the
// refusals (no right, a batch that is no number, nothing asked). The slip
// run itself: the launcher's mode writes nothing when no row is found, the
// preview opens with the instalment's slip, printing sends every slip of a
// batch to the printer chosen once, and the e-mail run sends every slip it
// can, tells which failed and why.

#include "BoletosTestSupport.h"

#include "../support/PdfTexts.h"

#include "core/UPacotes.h"
#include "core/UPrintSetup.h"
#include "bankcollection/boleto/bkBoleto.h"
#include "finance/UGera_Boleto.h"
#include "platform/mail/MimeReader.h"
#include "commercial/SmtpSuiteSupport.h"
#include "platform/mail/SmtpTestServer.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <thread>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

class BoletosRows : public BoletosServidor {
protected:
    DataPacket linhas(const std::initializer_list<std::pair<const char*, QVariant>>& valores)
    {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        for (const auto& [nome, valor] : valores)
            p.add(QString::fromLatin1(nome), FieldType::Unknown, valor);
        return TDMFinanceiroClient(dm.SQLConn).fPesq_Titulos(p, 9).decode();
    }
    static QVariant valor(const DataPacket& d, int linha, const char* campo)
    {
        return d.rows.at(linha).at(d.fieldIndex(QString::fromLatin1(campo)));
    }
};

TEST_F(BoletosRows, NaturalPersonPayerWithoutCompanyDataKeepsHisSlip)
{
    const DataPacket d = linhas({{"ID_Titulo", 8511}, {"Parcela", 1}});
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(valor(d, 0, "Nome_Sacado").toString(), u8("João da Silva"));
    EXPECT_EQ(valor(d, 0, "STipo_Pessoa").toInt(), 0);
    EXPECT_EQ(valor(d, 0, "SCNPJ").toString(), QStringLiteral("52998224725"));
    EXPECT_EQ(valor(d, 0, "STipo_End").toString(), QStringLiteral("R."));
    EXPECT_EQ(valor(d, 0, "SEndereco").toString(), QStringLiteral("das Flores"));
    EXPECT_EQ(valor(d, 0, "SMunicipio").toString(), u8("São Paulo"));
    EXPECT_EQ(valor(d, 0, "SEmail").toString(), QStringLiteral("joao@pessoa.exemplo.com.br"));
    EXPECT_TRUE(valor(d, 0, "SEmail_Copia").toString().isEmpty());
    // The beneficiary is the account's holder; the settings give the place and instructions.
    EXPECT_EQ(valor(d, 0, "CCNPJ").toString(), QStringLiteral("45723174000110"));
    EXPECT_EQ(valor(d, 0, "CEmail").toString(), QStringLiteral("financeiro@clinica.exemplo.com.br"));
    EXPECT_EQ(valor(d, 0, "Cod_Banco").toString(), QStringLiteral("001"));
    EXPECT_EQ(valor(d, 0, "Cod_Carteira").toString(), QStringLiteral("17"));
    EXPECT_EQ(valor(d, 0, "Local_Pgto").toString(), u8("Pagável em qualquer banco até o vencimento"));
    EXPECT_TRUE(valor(d, 0, "Instrucao2").isNull());

    cobranca::TbkTitulo t;
    pPreencheTituloBoleto(t, [&](const char* c) { return valor(d, 0, c); });
    EXPECT_EQ(t.Sacado.TipoInscricao, cobranca::tiPessoaFisica);
    EXPECT_EQ(t.Sacado.Endereco.Rua, QStringLiteral("R. das Flores"));
    EXPECT_EQ(t.SeuNumero, QStringLiteral("Q8511-1"));
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("7001-1"));
    EXPECT_EQ(t.ValorDocumento, Currency::fromInt(150));
}

TEST_F(BoletosRows, CompanyPayerTakesItsCompanyAddressAndFinanceCopy)
{
    const DataPacket d = linhas({{"ID_Titulo", 8512}, {"Parcela", 2}});
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(valor(d, 0, "SEndereco").toString(), QStringLiteral("Industrial"));
    EXPECT_EQ(valor(d, 0, "SEnd_Nro").toString(), QStringLiteral("500"));
    EXPECT_EQ(valor(d, 0, "SCep").toString(), QStringLiteral("09000000"));
    EXPECT_EQ(valor(d, 0, "SMunicipio").toString(), u8("São Bernardo do Campo"));
    EXPECT_EQ(valor(d, 0, "SEmail").toString(), QStringLiteral("financeiro@modelo.exemplo.com.br"));
    EXPECT_EQ(valor(d, 0, "SEmail_Copia").toString(), QStringLiteral("contas@modelo.exemplo.com.br"));
}

TEST_F(BoletosRows, BatchListsItsReceivableInstalmentsByPayer)
{
    const DataPacket d = linhas({{"ID_LoteFatura", QString::number(kLote)}});
    ASSERT_EQ(d.rows.size(), 3);  // not the payable, not the other batch
    QStringList vistos;
    for (int i = 0; i < int(d.rows.size()); ++i)
        vistos << valor(d, i, "ID_Titulo").toString() + u'-' + valor(d, i, "Parcela").toString();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("8512-1"), QStringLiteral("8512-2"), QStringLiteral("8511-1")}));  // "Indústria" before "João"
}

// The company's billing 7002 of the batch: two orders with an item 1 each
// (both kept), an RPS and an NF-e of the billing, a cancelled-elsewhere
// invoice of another billing not counted.
TEST_F(BoletosRows, BatchInvoicesAndItemsOfTheInstalment)
{
    sql(QStringLiteral("DELETE FROM NF WHERE ID_Empresa = 1 AND ID_LoteFatura IN (%1, %2)").arg(kLote).arg(kOutroLote));
    sql(QStringLiteral("DELETE FROM Ped_Fatura WHERE ID_Empresa = 1 AND ID_Pedido IN (85901, 85902)"));
    sql(QStringLiteral("DELETE FROM Pedidos WHERE ID_Empresa = 1 AND ID_Pedido IN (85901, 85902)"));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao) VALUES (85901, 'Exame admissional'),"
                       " (85902, 'Audiometria') ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente) VALUES (1, 85901, %1), (1, 85902, %1)")
            .arg(kPessoaJuridica));
    sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_SubTotal) VALUES"
                       " (1, 85901, 1, 85901, 12, 600), (1, 85902, 1, 85902, 3, 90)"));
    sql(QStringLiteral("INSERT INTO Ped_Fatura (ID_Empresa, ID_Fatura, ID_Pedido, ID_LoteFatura) VALUES"
                       " (1, 7002, 85901, %1), (1, 7002, 85902, %1)").arg(kLote));
    sql(QStringLiteral("INSERT INTO NF (ID_Empresa, ID_LoteFatura, ID_Fatura, ID_Cliente, Cod_NF, Cod_NFe, Dta_Fatura)"
                       " VALUES (1, %1, 7002, %2, 85912, NULL, '2024-02-05'), (1, %1, 7002, %2, 85913, 345, '2024-02-05'),"
                       " (1, %3, 7003, %2, 85914, NULL, '2024-02-05')")
            .arg(kLote)
            .arg(kPessoaJuridica)
            .arg(kOutroLote));

    const DataPacket d = linhas({{"ID_Titulo", 8512}, {"Parcela", 1}});
    ASSERT_EQ(d.rows.size(), 1);
    EXPECT_EQ(valor(d, 0, "Cod_NFes").toString(), QStringLiteral("RPS: 0085912, NFe: 0000345, "));
    EXPECT_EQ(valor(d, 0, "Itens_Boleto").toString(), QStringLiteral("12 - Exame admissional\n3 - Audiometria"));
    cobranca::TbkTitulo t;
    pPreencheTituloBoleto(t, [&](const char* c) { return valor(d, 0, c); });
    EXPECT_EQ(t.Mensagem, QStringList{QStringLiteral("RPS: 0085912, NFe: 0000345")});
    EXPECT_EQ(t.Itens, (QStringList{QStringLiteral("12 - Exame admissional"), QStringLiteral("3 - Audiometria")}));

    // An instalment that did not come from billing carries no items.
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Orig_Registro = 0 WHERE ID_Titulo = 8512"));
    EXPECT_TRUE(valor(linhas({{"ID_Titulo", 8512}, {"Parcela", 1}}), 0, "Itens_Boleto").isNull());
    // Nor invoices where the batch has none for its billing.
    EXPECT_EQ(valor(linhas({{"ID_Titulo", 8511}, {"Parcela", 1}}), 0, "Cod_NFes").toString(), QString());
}

TEST_F(BoletosRows, Refusals)
{
    struct Caso {
        const char* nome;
        std::initializer_list<std::pair<const char*, QVariant>> valores;
        const char* mensagem;
    } casos[] = {
        {"a batch that is no number", {{"ID_LoteFatura", "1 OR 1=1"}}, "Lote de fatura inválido"},
        {"nothing asked", {}, "Informe o lote de fatura, ou o título e a parcela do boleto."},
        {"a title without its instalment", {{"ID_Titulo", 8511}}, "Informe o lote de fatura"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        try {
            linhas(c.valores);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(u8(c.mensagem))) << e.message().toStdString();
        }
    }
}

TEST_F(BoletosRows, NeedsTheReceivablesOrTheSlipsRight)
{
    entraComoUsuario(8591, QStringLiteral("Recepção Sem Financeiro"), 2, QStringLiteral("recep85"),
                     QStringLiteral("r3cep85"), [] { direitosModulo(8591, 7, 362, {0, 0, 0, 0, 0}); });
    try {
        linhas({{"ID_LoteFatura", QString::number(kLote)}});
        ADD_FAILURE() << "listed without a right";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("permissão"))) << e.message().toStdString();
    }
    // The slips' access right alone lets the batch be listed.
    entraComoUsuario(8592, QStringLiteral("Faturista"), 2, QStringLiteral("fatura85"), QStringLiteral("f4tura85"),
                     [] { direitosModulo(8592, 5, 342, {1, 1, 1, 1, 0}); });
    EXPECT_EQ(linhas({{"ID_LoteFatura", QString::number(kLote)}}).rows.size(), 3);
}

// Who may preview an instalment's slip from the receivables may also mail
// it: the server takes a receivables user's slip (this one is refused only
// for not being a PDF), and refuses a user with neither right.
TEST_F(BoletosRows, AReceivablesUserMayMailTheSlipHePreviews)
{
    const auto envia = [this] {
        try {
            TDMFinanceiroClient(dm.SQLConn)
                .fEnviaEmailBoleto(QStringLiteral("52998224725"), QStringLiteral("joao@pessoa.exemplo.com.br"),
                                   QStringLiteral("Boleto"), QString(), QStringLiteral("boleto.exe"), QByteArray("MZ"));
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    };
    entraComoUsuario(8593, QStringLiteral("Contas a Receber"), 2, QStringLiteral("receb85"), QStringLiteral("r3ceb85"),
                     [] { direitosModulo(8593, 7, 363, {0, 0, 0, 0, 0}); });
    EXPECT_EQ(linhas({{"ID_Titulo", 8511}, {"Parcela", 1}}).rows.size(), 1) << "the preview's row";
    EXPECT_TRUE(envia().contains(u8("O anexo do e-mail não é o PDF de um boleto."))) << envia().toStdString();
    entraComoUsuario(8594, QStringLiteral("Contas a Pagar"), 2, QStringLiteral("pagar85"), QStringLiteral("p4gar85"),
                     [] { direitosModulo(8594, 7, 362, {0, 0, 0, 0, 0}); });
    EXPECT_TRUE(envia().contains(QStringLiteral("permissão"))) << envia().toStdString();
}

// Slips of a batch and of one instalment issued before any remittance: each
// instalment takes the account's next number once, on whichever road comes
// first, and the remittance sends that number instead of taking another.
// A wallet the bank prints takes none.
TEST_F(BoletosRows, ASlipWithoutItsNumberTakesTheAccountsNextOnceAndTheRemittanceKeepsIt)
{
    sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Impr_Boleto)"
                       " VALUES (8502, '001', '11', 'Impressa pelo banco', 1) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo IN (8511, 8512, 8513)"));
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_Carteira = 8502 WHERE ID_Titulo = 8513"));
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = 500 WHERE ID_CtaBancaria = %1").arg(kBoletoConta));
    const auto numeros = [this](const DataPacket& d) {
        QStringList r;
        for (int i = 0; i < int(d.rows.size()); ++i)
            r << valor(d, i, "ID_Titulo").toString() + u'-' + valor(d, i, "Parcela").toString() + u'='
                     + valor(d, i, "Nosso_Numero").toString();
        return r;
    };
    EXPECT_EQ(numeros(linhas({{"ID_Titulo", 8512}, {"Parcela", 2}})), QStringList{QStringLiteral("8512-2=501")});
    EXPECT_EQ(numeros(linhas({{"ID_LoteFatura", QString::number(kLote)}})),
              (QStringList{QStringLiteral("8512-1=502"), QStringLiteral("8512-2=501"), QStringLiteral("8511-1=503")}));
    EXPECT_EQ(numeros(linhas({{"ID_Titulo", 8511}, {"Parcela", 1}})), QStringList{QStringLiteral("8511-1=503")})
        << "a second slip keeps the first one's number";
    EXPECT_EQ(numeros(linhas({{"ID_Titulo", 8513}, {"Parcela", 1}})), QStringList{QStringLiteral("8513-1=")});
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kBoletoConta))
                  .toInt(),
              503);

    DataPacket remessa;
    remessa.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer},
                      FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt}};
    remessa.rows = {Row{8511, 1}, Row{8512, 1}};
    QStringList enviados;
    for (const Row& r : TDMFinanceiroClient(dm.SQLConn)
                            .fCNAB_NossoNumeros(1, kBoletoConta, remote::WirePacket::of(remessa))
                            .decode()
                            .rows)
        enviados << r.value(0).toString() + u'-' + r.value(1).toString() + u'=' + r.value(2).toString();
    EXPECT_EQ(enviados, (QStringList{QStringLiteral("8511-1=503"), QStringLiteral("8512-1=502")}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Nosso_Numero::text, ',' ORDER BY ID_Titulo, Parcela)"
                                      " FROM Tit_Parcelas WHERE ID_Titulo IN (8511, 8512)"))
                  .toString(),
              QStringLiteral("503,502,501"));
}

// Two workstations issue slips (a batch, and single instalments one of
// which the batch also holds) while a third generates the remittance of
// all of them: every instalment ends with one number of the account's
// sequence, no two alike, and every slip and the file carry the stored one.
TEST_F(BoletosRows, SlipsAndARemittanceAtOnceShareNoNumberAndCarryTheStoredOne)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo IN (8511, 8512, 8513)"));
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = 500 WHERE ID_CtaBancaria = %1").arg(kBoletoConta));
    const QList<QPair<int, int>> todas = {{8511, 1}, {8512, 1}, {8512, 2}, {8513, 1}};
    QHash<QPair<int, int>, qint64> vistos[3];
    QString falhas[3];
    vemo::testing::TestServer::shared().logIn();
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 3; ++e) {
        estacoes.emplace_back([e, &vistos, &falhas, &todas] {
            try {
                remote::RemoteConnection conexao;
                abreConexao(conexao);
                TDMFinanceiroClient f(&conexao);
                const auto boletos = [&](const std::initializer_list<std::pair<const char*, QVariant>>& valores) {
                    Params p;
                    p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
                    for (const auto& [nome, valor] : valores)
                        p.add(QString::fromLatin1(nome), FieldType::Unknown, valor);
                    const DataPacket d = f.fPesq_Titulos(p, 9).decode();
                    const int t = d.fieldIndex(QStringLiteral("ID_Titulo")), n = d.fieldIndex(QStringLiteral("Parcela")),
                              nn = d.fieldIndex(QStringLiteral("Nosso_Numero"));
                    for (const Row& r : d.rows)
                        vistos[e].insert({r.at(t).toInt(), r.at(n).toInt()}, r.at(nn).toLongLong());
                };
                if (e == 0) {
                    boletos({{"ID_LoteFatura", QString::number(kLote)}});
                } else if (e == 1) {
                    boletos({{"ID_Titulo", 8513}, {"Parcela", 1}});
                    boletos({{"ID_Titulo", 8512}, {"Parcela", 2}});
                } else {
                    DataPacket lista;
                    lista.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer},
                                    FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt}};
                    for (const auto& [t, n] : todas)
                        lista.rows.push_back(Row{t, n});
                    for (const Row& r : f.fCNAB_NossoNumeros(1, kBoletoConta, remote::WirePacket::of(lista)).decode().rows)
                        vistos[e].insert({r.value(0).toInt(), r.value(1).toInt()}, r.value(2).toLongLong());
                }
            } catch (const Exception& x) {
                falhas[e] = x.message();
            }
        });
    }
    for (std::thread& t : estacoes)
        t.join();
    for (const QString& f : falhas)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    QSet<qint64> numeros;
    for (const auto& [t, n] : todas) {
        const qint64 gravado =
            valorSql(QStringLiteral("SELECT Nosso_Numero FROM Tit_Parcelas WHERE ID_Titulo = %1 AND Parcela = %2").arg(t).arg(n))
                .toLongLong();
        EXPECT_GE(gravado, 501) << t << "-" << n;
        EXPECT_LE(gravado, 504) << t << "-" << n;
        numeros.insert(gravado);
        for (const auto& v : vistos) {
            if (v.contains({t, n}))
                EXPECT_EQ(v.value({t, n}), gravado) << t << "-" << n;
        }
    }
    EXPECT_EQ(numeros.size(), 4);
    EXPECT_EQ(vistos[2].size(), 4) << "the file sends every instalment's stored number";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kBoletoConta))
                  .toInt(),
              504);
}

// A save never writes the bank reference: not one drawn on the workstation,
// nor over the number a slip took meanwhile; a stale form's other changes
// keep the stored one. A new collecting account drops the old account's
// number and the next slip draws one of the new account; an instalment
// already remitted keeps its account.
TEST_F(BoletosRows, AStoredBankReferenceIsTheServersAndANewAccountDrawsANewOne)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Nosso_Numero = NULL WHERE ID_Titulo = 8511"));
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nosso_Numero = 500 WHERE ID_CtaBancaria = %1").arg(kBoletoConta));
    const auto nosso = [] {
        return valorSql(QStringLiteral("SELECT COALESCE(Nosso_Numero, 0) FROM Tit_Parcelas WHERE ID_Titulo = 8511"
                                       " AND Parcela = 1"))
            .toLongLong();
    };
    const auto grava = [this](const std::function<void(ClientDataSet&)>& muda, ClientDataSet* aberto = nullptr) {
        ClientDataSet proprio;
        ClientDataSet& ds = aberto ? *aberto : proprio;
        if (!aberto)
            abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {8511, 1});
        ds.Edit();
        muda(ds);
        ds.Post();
        return aplicaComComando({&ds}, QString());
    };
    ClientDataSet velho;  // a second workstation's form, open before the slip
    abreProvedor(velho, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {8511, 1});
    EXPECT_EQ(linhas({{"ID_Titulo", 8511}, {"Parcela", 1}}).rows.size(), 1);
    EXPECT_EQ(nosso(), 501);
    for (const QVariant& outro : {QVariant(777), QVariant()}) {
        const QString recusa =
            grava([&outro](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("Nosso_Numero"))->SetValue(outro); });
        EXPECT_TRUE(recusa.contains(QStringLiteral("nosso número é gerado pelo sistema"))) << recusa.toStdString();
    }
    EXPECT_EQ(grava([](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("Dta_Vencimento"))->SetValue(QDate(2024, 3, 9)); },
                    &velho),
              QString());
    EXPECT_EQ(nosso(), 501) << "the stale form's save keeps the slip's number";

    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                       " Cta_Numero, Cta_Digito, Ced_Codigo, Ced_Digito, Nro_Contrato, ID_Correntista, ID_Carteira)"
                       " VALUES (86, 1, '001', '4321', '5', '12345', '6', '778899', '1', 7654321, 1, %1)"
                       " ON CONFLICT DO NOTHING")
            .arg(kBoletoCarteira));
    sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nosso_Numero) VALUES (86, 900) ON CONFLICT DO NOTHING"));
    EXPECT_EQ(grava([](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("ID_CtaOrigem"))->SetValue(86); }), QString());
    EXPECT_EQ(nosso(), 0);
    linhas({{"ID_Titulo", 8511}, {"Parcela", 1}});
    EXPECT_EQ(nosso(), 901) << "the new account's sequence";

    sql(QStringLiteral("UPDATE Tit_Parcelas SET Situacao = 2 WHERE ID_Titulo = 8511"));
    const QString remetida = grava([](ClientDataSet& ds) { ds.FieldByName(QStringLiteral("ID_CtaOrigem"))->SetValue(85); });
    EXPECT_TRUE(remetida.contains(QStringLiteral("já foi enviada ao banco"))) << remetida.toStdString();
    EXPECT_EQ(nosso(), 901);
}

// --- The run --------------------------------------------------------------------------------

class BoletosRun : public BoletosServidor {
protected:
    QTemporaryDir temporaria;
    QByteArray tmpAntes;

    void SetUp() override
    {
        BoletosServidor::SetUp();
        tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
        cobranca::pDefineEnvioEmailBoleto(nullptr);
    }
    void TearDown() override
    {
        qputenv("TMPDIR", tmpAntes);
        BoletosServidor::TearDown();
    }
    // The installation's mail server is the suite's, without authentication;
    // the program's settings as the login loaded them.
    void configuraEnvio(const SmtpTestServer& smtp)
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 1,"
                           " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1")
                .arg(smtp.Port()));
        DataPacket cfg;
        cfg.fields = {FieldDef{"Login_SMTP", FieldType::String, 50}, FieldDef{"Autent_SMTP", FieldType::String, 1}};
        cfg.rows = {{QStringLiteral("clinica@exemplo.com.br"), QStringLiteral("1")}};
        dm.CdsCfgConn->SetData(cfg);
    }
    // The batch's slip rows in the run, as the batch screen gives them.
    void carregaLote(TFrmGera_Boleto& f)
    {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        p.add(QStringLiteral("ID_LoteFatura"), FieldType::String, QString::number(kLote));
        f.CdsTitulos->SetData(TDMFinanceiroClient(dm.SQLConn).fPesq_Titulos(p, 9).decode());
    }
};

TEST_F(BoletosRun, EmailRunSendsEverySlipItCanAndNamesTheOneThatFailed)
{
    SmtpTestServer smtp(fSmtpSemTls());
    ASSERT_TRUE(smtp.Start());
    configuraEnvio(smtp);
    // The natural person has no e-mail: his slip fails, the company's two go out.
    sql(QStringLiteral("UPDATE Pessoas SET Email = NULL WHERE ID_Pessoa = %1").arg(kPessoaFisica));

    TFrmGera_Boleto f;
    SetTag(&f, mbEmail);
    carregaLote(f);
    QList<int> progresso;
    f.OnProgresso = [&](int feitos, int total) {
        EXPECT_EQ(total, 3);
        progresso << feitos;
    };
    f.RunFormShow();

    EXPECT_EQ(progresso, (QList<int>{1, 2, 3}));
    ASSERT_EQ(f.Resultados.size(), 3);
    EXPECT_TRUE(f.Resultados[0].sErro.isEmpty()) << f.Resultados[0].sErro.toStdString();
    EXPECT_TRUE(f.Resultados[1].sErro.isEmpty()) << f.Resultados[1].sErro.toStdString();
    EXPECT_EQ(f.Resultados[2].sErro, u8("O e-mail do sacado não foi informado."));
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("2 de 3 boleto(s) enviado(s) por e-mail.")));
    EXPECT_TRUE(log.texts()[0].contains(u8("Documento 7001-1 - João da Silva: O e-mail do sacado não foi informado.")));

    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 2);
    // The payer's company address, its finance copy and the installation's account.
    EXPECT_EQ(mails[0].recipients, (QStringList{QStringLiteral("financeiro@modelo.exemplo.com.br"),
                                                QStringLiteral("contas@modelo.exemplo.com.br"),
                                                QStringLiteral("clinica@exemplo.com.br")}));
    const MimePart m = ParseMime(mails[0].data);
    EXPECT_EQ(DecodeWords(m.Header("subject")), u8("Boleto Bancário"));
    ASSERT_EQ(m.parts.size(), 2);
    const QString corpo = QString::fromUtf8(m.parts[0].Decoded());
    EXPECT_TRUE(corpo.contains(u8("serviços prestados pela Empresa Prestadora."))) << corpo.toStdString();
    EXPECT_TRUE(corpo.contains(QStringLiteral("Departamento Financeiro")));
    EXPECT_TRUE(m.parts[1].Decoded().startsWith("%PDF-"));
    // No slip's PDF stays behind.
    EXPECT_TRUE(QDir(temporaria.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Printing asks for the printer once; a cancelled choice prints nothing and
// says nothing.
TEST_F(BoletosRun, CancelledPrinterChoicePrintsNothing)
{
    int escolhas = 0;
    ModalScope modal([&](QDialog* d) {
        escolhas += dynamic_cast<TFrmPrintSetup*>(d) ? 1 : 0;
        return int(mrCancel);
    });
    TFrmGera_Boleto f;
    SetTag(&f, mbImprimir);
    carregaLote(f);
    f.RunFormShow();
    EXPECT_EQ(escolhas, 1);
    EXPECT_TRUE(f.Resultados.isEmpty());
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
}

// The launcher's preview (mode 0): the preview window opens with the
// instalment's slip, one page, and closing it ends the run without a word.
TEST_F(BoletosRun, LauncherPreviewsTheInstalmentsSlip)
{
    QStringList previas;
    QStringList textos;
    ModalScope modal([&](QDialog* d) {
        auto* v = qobject_cast<ReportPreview*>(d);
        if (!v)
            return int(mrCancel);
        previas << v->windowTitle();
        for (const ReportPage& pagina : v->Pages())
            textos << pagina.Texts().join(u' ');
        return int(mrCancel);
    });
    pExecutaPacoteBoleto(QStringLiteral("rpt_bank_slip.bpl"), QStringLiteral("TFrmPrinc_Boleto"),
                         QStringLiteral("1;8511;1;"), mbVisualizar);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
    ASSERT_EQ(previas.size(), 1);
    ASSERT_EQ(textos.size(), 1);
    for (const char* esperado : {"7001-1", "150,00", "JO\u00c3O DA SILVA"})
        EXPECT_TRUE(textos[0].contains(QString::fromUtf8(esperado), Qt::CaseInsensitive))
            << esperado << "\n" << textos[0].toStdString();
}

// Printing (mode 1): the printer chosen once takes every slip of the batch;
// here the printer writes each print job to a PDF file of its own.
TEST_F(BoletosRun, PrintedSlipsGoToTheChosenPrinter)
{
    QStringList arquivos;
    const QString pasta = temporaria.path();
    SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("Outra"), QStringLiteral("PDF")}; },
                                   [] { return QStringLiteral("Outra"); },
                                   [&arquivos, pasta](QPrinter& printer, const QString& nome) {
                                       EXPECT_EQ(nome, QStringLiteral("PDF"));
                                       arquivos << pasta + QStringLiteral("/impresso%1.pdf").arg(arquivos.size() + 1);
                                       printer.setOutputFormat(QPrinter::PdfFormat);
                                       printer.setOutputFileName(arquivos.last());
                                   }});
    const auto restaura = qScopeGuard([] { SetPrinterSource({}, {}); });
    int escolhas = 0;
    ModalScope modal([&](QDialog* d) {
        auto* escolha = dynamic_cast<TFrmPrintSetup*>(d);
        if (!escolha)
            return int(mrCancel);
        ++escolhas;
        escolha->CmbImpressoras->setCurrentIndex(escolha->CmbImpressoras->findText(QStringLiteral("PDF")));
        return int(mrOk);
    });
    TFrmGera_Boleto f;
    SetTag(&f, mbImprimir);
    carregaLote(f);
    f.RunFormShow();
    EXPECT_EQ(escolhas, 1);
    ASSERT_EQ(f.Resultados.size(), 3);
    for (const ResultadoBoleto& r : f.Resultados)
        EXPECT_TRUE(r.sErro.isEmpty()) << r.sDocumento.toStdString() << ": " << r.sErro.toStdString();
    ASSERT_EQ(arquivos.size(), 3);
    QStringList documentos;
    for (const QString& a : arquivos) {
        const QStringList paginas = PaginasPdf(a);
        ASSERT_EQ(paginas.size(), 1) << a.toStdString();
        for (const char* d : {"7001-1", "7002-1", "7002-2"})
            if (paginas[0].contains(QString::fromLatin1(d)))
                documentos << QString::fromLatin1(d);
    }
    documentos.sort();
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("7001-1"), QStringLiteral("7002-1"), QStringLiteral("7002-2")}));
}

// The instalment screen's "Enviar por E-mail" road: the launcher's
// parameters name the instalment, the form reads its row from the server.
TEST_F(BoletosRun, LauncherMailsTheInstalmentsSlip)
{
    SmtpTestServer smtp(fSmtpSemTls());
    ASSERT_TRUE(smtp.Start());
    configuraEnvio(smtp);
    pExecutaPacoteBoleto(QStringLiteral("rpt_bank_slip.bpl"), QStringLiteral("TFrmPrinc_Boleto"),
                         QStringLiteral("1;8511;1;"), mbEmail);
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!")});
    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].recipients, (QStringList{QStringLiteral("joao@pessoa.exemplo.com.br"),
                                                QStringLiteral("clinica@exemplo.com.br")}));
    EXPECT_EQ(ParseMime(mails[0].data).parts.value(1).Param("content-disposition", "filename"),
              QByteArray("boleto_52998224725_032024.pdf"));
}

TEST_F(BoletosRun, LauncherWithNoRowDoesNothing)
{
    // The launcher's road with an instalment that does not exist: no slip, no message.
    pExecutaPacoteBoleto(QStringLiteral("rpt_bank_slip.bpl"), QStringLiteral("TFrmPrinc_Boleto"),
                         QStringLiteral("1;8511;9;"), mbPdf);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'\n').toStdString();
}

} // namespace
