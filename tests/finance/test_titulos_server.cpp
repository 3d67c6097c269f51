// Receivable titles on a real server: the plan "I1" writes, a settlement's
// booking (receipt, movement, balance, the instalment of the difference, the
// title closed) and its reversal putting everything back, the refusals of
// the providers (another company's account or wallet, a command that does not
// match its row, a status moved without its command, a settled instalment
// deleted, a cancelled one changed, rights), two workstations settling the
// same instalment, two workstations changing an open instalment's due date,
// the search with hostile values, and the title deletion.
// Payables on the same server: "I0", payments leaving the account and their
// reversals, cheques issued with their number by who may issue them, an
// issued cheque keeping its instalment, two workstations numbering cheques of
// one account at once.

#include "FinanceiroTestSupport.h"
#include "../config/EdicaoConcorrente.h"

#include "core/rules/UCheques.h"
#include "finance/UCta_ReceberRegras.h"

#include <QScopeGuard>
#include <QSet>

#include <thread>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

constexpr int kCliente = 8301;
constexpr int kOutraEmpresa = 8302;
constexpr int kConta = 71;
constexpr int kContaOutra = 72;
constexpr int kCarteira = 8301;
constexpr int kCarteiraOutroBanco = 8302;
constexpr int kMotivo = 8301;

Currency reais(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

struct Recebimento {
    const char* valor = nullptr;  // received; nullptr: the net value
    QDate data = QDate(2026, 2, 20);
    const char* despesas = "0";
    const char* desconto = "0";
    int conta = kConta;
    bool pagar = false;  // a payable's payment
    std::optional<int> cheque = std::nullopt;
};

class TitulosServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos"));
        sql(QStringLiteral("DELETE FROM Nro_Seq WHERE Campo = 'ID_Recibo'"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Metalúrgica D''Ávila', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (%1, 'Clínica Filial', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kOutraEmpresa));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao) VALUES"
                           " (%1, '237', '09', 'Cobrança Simples'), (%2, '001', '17', 'Cobrança Simples')"
                           " ON CONFLICT DO NOTHING").arg(kCarteira).arg(kCarteiraOutroBanco));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista, ID_Carteira) VALUES (%1, 1, '237', '7101', '71', '1', 1, %3),"
                           " (%2, 1, '237', '7201', '72', '1', %4, %3) ON CONFLICT DO NOTHING")
                .arg(kConta).arg(kContaOutra).arg(kCarteira).arg(kOutraEmpresa));
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kConta));
        sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, '2026-01-01', 1000)")
                .arg(kConta));
        sql(QStringLiteral("INSERT INTO Mot_CancTit (ID_MotCancTit, Descricao) VALUES (%1, 'Desistência do cliente')"
                           " ON CONFLICT DO NOTHING").arg(kMotivo));
    }

    static GeracaoParcelas geracao(int id, const char* valor, int parcelas, int conta = kConta,
                                   std::optional<int> carteira = kCarteira)
    {
        GeracaoParcelas g;
        g.iID_Titulo = id;
        g.dEmissao = QDate(2026, 1, 5);
        g.vTitulo = reais(valor);
        g.iParcelas = parcelas;
        g.iDiasPrimeira = 10;
        g.sDiaFixo = fFlagDiaFixo(parcelas, true);
        g.sIntervalo = QStringLiteral("30");
        g.iID_CtaBancaria = conta;
        g.iID_Carteira = carteira;
        g.iID_EspecieDocumento = 13;
        g.iID_Usuario = 1;
        return g;
    }

    // A new receivable of the logged company saved with the command.
    QString novoTitulo(int id, const char* valor, const QString& comando, int pessoa = kCliente, int tipo = 1)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, -1});
        ds.Append();
        const std::pair<const char*, QVariant> valores[] = {
            {"ID_Empresa", 1},          {"ID_Titulo", id},       {"ID_Pessoa", pessoa},
            {"Nro_Docto", 4500 + id},   {"Dta_Emissao", QDate(2026, 1, 5)},
            {"Vlr_Titulo", QVariant::fromValue(reais(valor))}, {"Tipo_Titulo", tipo}, {"Operacao", tipo},
            {"Orig_Registro", 0}};
        for (const auto& [campo, v] : valores)
            ds.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }

    // The instalments as "n:status:dd/mm/yyyy:amount", in order.
    static QString parcelas(int id)
    {
        return valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || to_char(Dta_Vencimento,"
                                       " 'DD/MM/YYYY') || ':' || Vlr_Parcela, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                       " WHERE ID_Titulo = %1").arg(id))
            .toString();
    }

    static QString saldos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(to_char(Dta_Saldo, 'DD/MM') || '=' || Vlr_Saldo, ' ' ORDER BY"
                                       " Dta_Saldo) FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kConta))
            .toString();
    }

    static QString movimentos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(Operacao || Vlr_Movimento || '#' || ID_Recibo, ' ' ORDER BY"
                                       " ID_Movimento) FROM Cta_BancMovimentos"))
            .toString();
    }

    static int statusTitulo(int id)
    {
        return valorSql(QStringLiteral("SELECT Status FROM Titulos WHERE ID_Titulo = %1").arg(id)).toInt();
    }

    // Settles an instalment on the dataset as the instalment form does;
    // the command may be replaced (nullopt: none at all).
    static QString baixa(ClientDataSet& ds, const Recebimento& r,
                         const std::optional<std::function<QString(const BaixaParcela&)>>& comando = {})
    {
        ds.Edit();
        const Currency liquido = ds.FieldByName(QStringLiteral("Vlr_Liquido"))->AsCurrency();
        const Currency recebido = r.valor ? reais(r.valor) : liquido;
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ds.FieldByName(QStringLiteral("ID_CtaOperacao"))->SetAsInteger(r.conta);
        ds.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(recebido));
        ds.FieldByName(QStringLiteral("Vlr_TxBancoBx"))->SetValue(QVariant::fromValue(reais(r.despesas)));
        ds.FieldByName(QStringLiteral("Vlr_DescontoBx"))->SetValue(QVariant::fromValue(reais(r.desconto)));
        ds.FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(r.data);
        ds.Post();
        BaixaParcela b;
        b.iID_Titulo = ds.FieldByName(QStringLiteral("ID_Titulo"))->AsInteger();
        b.iParcela = ds.FieldByName(QStringLiteral("Parcela"))->AsInteger();
        b.iID_CtaOperacao = r.conta;
        b.iID_Carteira = kCarteira;
        b.iID_EspecieDocumento = 13;
        b.vLiquido = liquido;
        b.vDescontoBx = reais(r.desconto);
        b.vOperacao = recebido;
        b.dBaixa = r.data;
        b.iID_Usuario = 1;
        b.bPagar = r.pagar;
        b.iID_Cheque = r.cheque;
        return aplicaComComando({&ds}, comando ? (*comando ? (*comando)(b) : QString()) : fComandoBaixa(b));
    }

    QString baixa(int id, int parcela, const Recebimento& r = {},
                  const std::optional<std::function<QString(const BaixaParcela&)>>& comando = {})
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {id, parcela});
        EXPECT_EQ(ds.RecordCount(), 1);
        return baixa(ds, r, comando);
    }

    QString estorno(int id, int parcela, bool pagar = false, std::optional<int> cheque = std::nullopt)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {id, parcela});
        const int conta = ds.FieldByName(QStringLiteral("ID_CtaOperacao"))->AsInteger();
        const Currency valor = ds.FieldByName(QStringLiteral("Vlr_Operacao"))->AsCurrency();
        const QDate data = ds.FieldByName(QStringLiteral("Dta_Baixa"))->AsDate();
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds.FieldByName(QStringLiteral("ID_CtaOperacao"))->Clear();
        ds.FieldByName(QStringLiteral("Dta_Baixa"))->Clear();
        ds.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(Currency()));
        ds.Post();
        return aplicaComComando({&ds}, fComandoEstorno(id, parcela, conta, valor, data, cheque, pagar));
    }

    // The instalment deleted through its provider; the refusal, empty when deleted.
    QString excluiParcela(int id, int parcela)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {id, parcela});
        ds.Delete();
        return aplicaComComando({&ds}, QString());
    }

    // An instalment added by hand on the title's list, as number 1 (the
    // server gives the number), due 15/04/2026, of 25,00.
    QString parcelaAvulsa(int id)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcelas"), {id});
        ds.Append();
        const std::pair<const char*, QVariant> valores[] = {
            {"ID_Titulo", id}, {"Parcela", 1}, {"Dta_Emissao", QDate(2026, 1, 5)}, {"Dta_Vencimento", QDate(2026, 4, 15)},
            {"Vlr_Parcela", QVariant::fromValue(reais("25"))}, {"Vlr_Liquido", QVariant::fromValue(reais("25"))},
            {"ID_CtaOrigem", kConta}, {"ID_EspecieDocumento", 13}, {"Situacao", 1}, {"Status", 0}};
        for (const auto& [campo, v] : valores)
            ds.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        ds.Post();
        return aplicaComComando({&ds}, QString());
    }

    Params filtro(std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        for (const auto& [nome, v] : valores)
            p.add(QString::fromLatin1(nome), FieldType::Unknown, v);
        return p;
    }

    // The rows of a search as "title/instalment", or the refusal.
    QString pesquisa(const Params& p, qint16 opcao = 0)
    {
        try {
            const DataPacket r = TDMFinanceiroClient(dm.SQLConn).fPesq_Titulos(p, opcao).decode();
            QStringList l;
            for (const Row& row : r.rows)
                l << row[0].toString() + u'/' + row[2].toString();
            return l.join(u' ');
        } catch (const Exception& e) {
            return QStringLiteral("recusa: ") + e.message();
        }
    }
};

TEST_F(TitulosServidor, I1PlansThreeInstalmentsOnAFixedDayWithTheCentOnTheLast)
{
    EXPECT_EQ(novoTitulo(801, "1000", fComandoI1(geracao(801, "1000", 3))), QString());
    EXPECT_EQ(parcelas(801), QStringLiteral("1:0:15/01/2026:333.33 2:0:15/02/2026:333.33 3:0:15/03/2026:333.34"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT sum(Vlr_Liquido)::text FROM Tit_Parcelas WHERE ID_Titulo = 801")).toString(),
              QStringLiteral("1000.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT min(ID_CtaOrigem) || '/' || min(ID_Carteira) || '/' || min(ID_EspecieDocumento)"
                                      " || '/' || min(Situacao) FROM Tit_Parcelas WHERE ID_Titulo = 801")).toString(),
              QStringLiteral("71/8301/13/1"));
    // A plain save of a title writes no instalments.
    EXPECT_EQ(novoTitulo(802, "50", QString()), QString());
    EXPECT_EQ(parcelas(802), QString());
}

TEST_F(TitulosServidor, APartialSettlementLeavesTheDifferenceAndItsReversalPutsEverythingBack)
{
    ASSERT_EQ(novoTitulo(811, "1000", fComandoI1(geracao(811, "1000", 3))), QString());
    // 300,00 received + 3,00 bank charges + 0,33 discount on 333,33: 30,00 stay open.
    EXPECT_EQ(baixa(811, 2, {"300", QDate(2026, 2, 20), "3", "0,33"}), QString());
    EXPECT_EQ(parcelas(811), QStringLiteral("1:0:15/01/2026:333.33 2:1:15/02/2026:333.33 3:0:15/03/2026:333.34"
                                            " 4:0:15/02/2026:30.00"));
    // The receipt number, and the logged user (who registered the title) as the settling one.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT TP.ID_Recibo || '/' || (TP.ID_Usu_Baixa = T.ID_Usu_Cad) FROM Tit_Parcelas TP"
                                      " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo WHERE TP.ID_Titulo = 811"
                                      " AND TP.Parcela = 2")).toString(),
              QStringLiteral("1/true"));
    EXPECT_EQ(movimentos(), QStringLiteral("+300.00#1"));
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=1300.00"));
    EXPECT_EQ(statusTitulo(811), 0);

    EXPECT_EQ(estorno(811, 2), QString());
    EXPECT_EQ(parcelas(811), QStringLiteral("1:0:15/01/2026:333.33 2:0:15/02/2026:333.33 3:0:15/03/2026:333.34"));
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_Recibo FROM Tit_Parcelas WHERE ID_Titulo = 811 AND Parcela = 2")).isNull());
    EXPECT_EQ(movimentos(), QStringLiteral("+300.00#1 -300.00#1")) << "the movement's history stays";
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=1000.00"));
    EXPECT_EQ(statusTitulo(811), 0);
}

TEST_F(TitulosServidor, TheLastSettlementClosesTheTitleAndAReversalReopensIt)
{
    ASSERT_EQ(novoTitulo(821, "100", fComandoI1(geracao(821, "100", 2))), QString());
    EXPECT_EQ(baixa(821, 1), QString());
    EXPECT_EQ(statusTitulo(821), 0);
    // A later settlement moves the balance of its day and every day after.
    EXPECT_EQ(baixa(821, 2, {nullptr, QDate(2026, 2, 10)}), QString());
    EXPECT_EQ(statusTitulo(821), 1);
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 10/02=1050.00 20/02=1100.00"));
    EXPECT_EQ(movimentos(), QStringLiteral("+50.00#1 +50.00#2"));
    EXPECT_EQ(estorno(821, 2), QString());
    EXPECT_EQ(statusTitulo(821), 0);
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 10/02=1000.00 20/02=1050.00"));
}

TEST_F(TitulosServidor, ACancelledInstalmentNeedsItsReasonAndTakesNoFurtherChange)
{
    ASSERT_EQ(novoTitulo(831, "90", fComandoI1(geracao(831, "90", 3))), QString());
    ClientDataSet ds;
    abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {831, 3});
    ds.Edit();
    ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
    ds.FieldByName(QStringLiteral("Dta_Canc"))->SetValue(QDate(2026, 2, 1));
    ds.Post();
    EXPECT_TRUE(aplicaComComando({&ds}, QString()).contains(QStringLiteral("motivo do cancelamento")));
    ds.CancelUpdates();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
    ds.FieldByName(QStringLiteral("ID_MotCancTit"))->SetAsInteger(kMotivo);
    ds.FieldByName(QStringLiteral("Dta_Canc"))->SetValue(QDate(2026, 2, 1));
    ds.Post();
    EXPECT_EQ(aplicaComComando({&ds}, QString()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT TP.Status || '/' || (TP.ID_Usu_Canc = T.ID_Usu_Cad) FROM Tit_Parcelas TP"
                                      " JOIN Titulos T ON T.ID_Titulo = TP.ID_Titulo WHERE TP.ID_Titulo = 831"
                                      " AND TP.Parcela = 3")).toString(),
              QStringLiteral("2/true"));
    const QString recusa = baixa(831, 3);
    EXPECT_TRUE(recusa.contains(QStringLiteral("está cancelada e não aceita alterações"))) << recusa.toStdString();
    // Settling the other two closes the title: a cancelled instalment is not open.
    EXPECT_EQ(baixa(831, 1), QString());
    EXPECT_EQ(baixa(831, 2), QString());
    EXPECT_EQ(statusTitulo(831), 1);
}

TEST_F(TitulosServidor, RefusedCommandsAndChangesLeaveNothingWritten)
{
    struct Caso {
        const char* nome;
        std::function<QString()> comando;
        const char* recusa;
    } titulos[] = {
        {"an account of another company", [] { return fComandoI1(geracao(841, "100", 2, kContaOutra)); },
         "não é uma conta ativa da empresa 1"},
        {"a wallet of another bank", [] { return fComandoI1(geracao(841, "100", 2, kConta, kCarteiraOutroBanco)); },
         "não é uma carteira do banco da conta"},
        {"the command names another title", [] { return fComandoI1(geracao(842, "100", 2)); },
         "o título 842 não foi incluído com o comando"},
        {"another amount than the title's", [] { return fComandoI1(geracao(841, "90", 2)); },
         "a emissão ou o valor não conferem"},
        {"an amount with a decimal point", [] { return fComandoI1(geracao(841, "100", 2)).replace(
                                                    QStringLiteral("100,00"), QStringLiteral("100.00")); },
         "valor \"100.00\" inválido"},
        {"a settlement's command on a title", [] { return QStringLiteral("B841;1;71;;;10,00;0,00;10,00;20/02/2026;1;+;;1;"); },
         "Comando do título recusado"},
    };
    for (const Caso& c : titulos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = novoTitulo(841, "100", c.comando());
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
    }
    // A receivable's other party is a client or a partner.
    EXPECT_TRUE(novoTitulo(841, "100", QString(), kOutraEmpresa).contains(QStringLiteral("cliente ou um parceiro")));

    ASSERT_EQ(novoTitulo(843, "100", fComandoI1(geracao(843, "100", 2))), QString());
    using Comando = std::optional<std::function<QString(const BaixaParcela&)>>;
    struct Baixa {
        const char* nome;
        Recebimento r;
        Comando comando;
        const char* recusa;
    } baixas[] = {
        {"settled without the command", {}, Comando{std::function<QString(const BaixaParcela&)>{}},
         "é feita pelo botão Efetuar a Baixa"},
        {"the command's amount is not the row's", {},
         Comando{[](BaixaParcela b) { b.vOperacao = reais("49"); return fComandoBaixa(b); }}, "não conferem"},
        {"the command names another instalment", {},
         Comando{[](BaixaParcela b) { b.iParcela = 2; return fComandoBaixa(b); }}, "é feita pelo botão Efetuar a Baixa"},
        {"a date after the server's", {nullptr, QDate::currentDate().addDays(1)}, {},
         "A data da baixa não pode ser maior que a data do sistema."},
        {"a date before the issue", {nullptr, QDate(2026, 1, 4)}, {},
         "A data da baixa não pode ser menor que a data de emissão."},
        {"into another company's account", {nullptr, QDate(2026, 2, 20), "0", "0", kContaOutra}, {},
         "não é uma conta ativa da empresa 1"},
        {"a command not read strictly", {},
         Comando{[](const BaixaParcela& b) { return fComandoBaixa(b).replace(QStringLiteral("20/02/2026"),
                                                                           QStringLiteral("2/20/2026")); }},
         "Comando da baixa recusado"},
    };
    for (const Baixa& b : baixas) {
        SCOPED_TRACE(b.nome);
        const QString recusa = baixa(843, 1, b.r, b.comando);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(b.recusa))) << recusa.toStdString();
        EXPECT_EQ(parcelas(843), QStringLiteral("1:0:15/01/2026:50.00 2:0:15/02/2026:50.00"));
        EXPECT_EQ(movimentos(), QString());
        EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00"));
    }

    // A settled instalment is not deleted, nor reversed without its command.
    ASSERT_EQ(baixa(843, 1), QString());
    ClientDataSet ds;
    abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcelas"), {843});
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.Delete();
    EXPECT_TRUE(aplicaComComando({&ds}, QString()).contains(QStringLiteral("está baixada e não pode ser excluída")));
    ds.CancelUpdates();
    ds.First();
    ds.Edit();
    ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    ds.Post();
    EXPECT_TRUE(aplicaComComando({&ds}, QString()).contains(QStringLiteral("é feito pelo botão Estornar")));
    EXPECT_EQ(movimentos(), QStringLiteral("+50.00#1"));
}

TEST_F(TitulosServidor, TwoWorkstationsChangingAnOpenInstalmentNeverOverwriteEachOtherWithoutAWord)
{
    ASSERT_EQ(novoTitulo(852, "100", fComandoI1(geracao(852, "100", 2))), QString());
    EdicaoConcorrente e;
    e.provedor = QStringLiteral("DspTit_Parcelas");
    e.parametros = {{QStringLiteral("ID_Titulo"), 852}};
    e.linha = {QStringLiteral("Parcela"), 2};
    e.campo = QStringLiteral("Dta_Vencimento");
    e.primeiro = QDate(2026, 3, 20);
    e.segundo = QDate(2026, 3, 25);
    e.denovo = QDate(2026, 3, 27);
    e.outroCampo = QStringLiteral("Vlr_Desconto");
    e.outroValor = QVariant::fromValue(reais("5"));
    confereEdicaoConcorrente(dm.DMFinanceiro, e);
}

TEST_F(TitulosServidor, TwoWorkstationsSettlingTheSameInstalmentBookItOnce)
{
    ASSERT_EQ(novoTitulo(851, "100", fComandoI1(geracao(851, "100", 1))), QString());
    remote::RemoteConnection outra;
    conecta(outra);
    RemoteProviderConnection provedores(&outra, QStringLiteral("TDMFinanceiro"));
    ClientDataSet aqui;
    ClientDataSet la;
    abreProvedor(aqui, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {851, 1});
    abreProvedor(la, &provedores, QStringLiteral("DspTit_Parcela"), {851, 1});
    EXPECT_EQ(baixa(aqui, {}), QString());
    const QString segunda = baixa(la, {});
    EXPECT_TRUE(segunda.contains(QStringLiteral("foi baixada, estornada ou cancelada por outro usuário")))
        << segunda.toStdString();
    // Sent again from a row read after the settlement (another date, so the
    // row goes): the settled instalment's date does not move, and nothing is
    // booked.
    ClientDataSet denovo;
    abreProvedor(denovo, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {851, 1});
    const QString terceira = baixa(denovo, {nullptr, QDate(2026, 2, 21)});
    EXPECT_TRUE(terceira.contains(QStringLiteral("está baixada"))) << terceira.toStdString();
    EXPECT_EQ(movimentos(), QStringLiteral("+100.00#1"));
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=1100.00"));
}

TEST_F(TitulosServidor, AHandMadeInstalmentIsNumberedByTheServer)
{
    ASSERT_EQ(novoTitulo(861, "100", fComandoI1(geracao(861, "100", 2))), QString());
    EXPECT_EQ(parcelaAvulsa(861), QString());
    EXPECT_EQ(parcelas(861), QStringLiteral("1:0:15/01/2026:50.00 2:0:15/02/2026:50.00 3:0:15/04/2026:25.00"));
}

// A deleted open instalment's number, and that of a remainder its reversal
// deleted, are never given again: a payment of the old slip would settle
// the new instalment.
TEST_F(TitulosServidor, AnInstalmentNumberIsNeverGivenAgain)
{
    ASSERT_EQ(novoTitulo(862, "100", fComandoI1(geracao(862, "100", 2))), QString());
    ASSERT_EQ(excluiParcela(862, 2), QString());
    ASSERT_EQ(parcelaAvulsa(862), QString());
    EXPECT_EQ(parcelas(862), QStringLiteral("1:0:15/01/2026:50.00 3:0:15/04/2026:25.00"));
    // 40,00 of 50,00 received: the remainder is 4; its reversal deletes it.
    ASSERT_EQ(baixa(862, 1, {"40", QDate(2026, 2, 20)}), QString());
    EXPECT_EQ(parcelas(862), QStringLiteral("1:1:15/01/2026:50.00 3:0:15/04/2026:25.00 4:0:15/01/2026:10.00"));
    ASSERT_EQ(estorno(862, 1), QString());
    ASSERT_EQ(parcelaAvulsa(862), QString());
    EXPECT_EQ(parcelas(862), QStringLiteral("1:0:15/01/2026:50.00 3:0:15/04/2026:25.00 5:0:15/04/2026:25.00"));
}

TEST_F(TitulosServidor, SearchesAreBuiltByTheServerWithBoundValues)
{
    ASSERT_EQ(novoTitulo(871, "300", fComandoI1(geracao(871, "300", 3))), QString());
    ASSERT_EQ(baixa(871, 1), QString());
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Nominal, Status) VALUES"
                       " (9001, 871, 1, 850101, 'Clínica D''Ávila 100%', 1)"));
    const QString hoje = QStringLiteral("15/02/2026");
    struct Caso {
        const char* nome;
        Params p;
        qint16 opcao;
        const char* resultado;
    } casos[] = {
        {"calendar, open ones up to the day", filtro({{"Dta_Calendario", hoje}, {"Campo_Data", "Dta_Vencimento"},
                                                       {"Atrasados", true}}), 0, "871/2"},
        {"calendar, only the day", filtro({{"Dta_Calendario", QDate(2026, 3, 15)}, {"Campo_Data", "Dta_Vencimento"}}), 0,
         "871/3"},
        {"settled by payment date", filtro({{"Lista", 1}, {"Dta_Calendario", QStringLiteral("20/02/2026")},
                                            {"Campo_Data", "Dta_Baixa"}}), 0, "871/1"},
        {"parameters: client and due range", filtro({{"ID_Pessoa", kCliente}, {"Dta_Inicio", QStringLiteral("01/01/2026")},
                                                     {"Dta_Final", QStringLiteral("31/03/2026")},
                                                     {"Campo_Data", "Dta_Vencimento"}, {"Ordem", "Dta_Vencimento"}}),
         0, "871/2 871/3"},
        {"parameters: an amount with a comma", filtro({{"Campo_Numero", "Vlr_Liquido"}, {"Nro_Inicio", "100,00"}}), 0,
         "871/2 871/3"},
        {"a quote in a name is just a letter", filtro({{"Nominal", QStringLiteral("D'Ávila 100%")}}), 2, "871/1"},
        {"the % of a name is no wildcard", filtro({{"Nominal", QStringLiteral("%")}}), 2, "871/1"},
        {"an injection in a name finds nothing", filtro({{"Nominal", QStringLiteral("x' OR '1'='1")}}), 2, ""},
        {"nothing asked", filtro({}), 0, "recusa: Informe o que deseja pesquisar."},
        {"an order that is no column", filtro({{"ID_Pessoa", kCliente}, {"Ordem", "Nro_Docto; DROP TABLE Titulos"}}), 0,
         "recusa: A ordem \"Nro_Docto; DROP TABLE Titulos\" não pode ser usado nesta pesquisa."},
        {"a number that is no number", filtro({{"Campo_Numero", "Nro_Docto"}, {"Nro_Inicio", "1 OR 1=1"}}), 0,
         "recusa: Número inválido no filtro: 1 OR 1=1."},
        {"a date field that is no date field", filtro({{"Dta_Calendario", hoje}, {"Campo_Data", "Vlr_Liquido"}}), 0,
         "recusa: A data \"Vlr_Liquido\" não pode ser usado nesta pesquisa."},
        {"a date in another format", filtro({{"Dta_Calendario", QStringLiteral("2026-02-15")}, {"Campo_Data", "Dta_Baixa"}}),
         0, "recusa: Data inválida no filtro: 2026-02-15."},
        {"a range backwards", filtro({{"Campo_Numero", "Nosso_Numero"}, {"Nro_Inicio", "10"}, {"Nro_Final", "5"}}), 0,
         "recusa: O número inicial não pode ser maior que o número final."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString esperado = QString::fromUtf8(c.resultado);
        const QString obtido = pesquisa(c.p, c.opcao);
        if (esperado.startsWith(QStringLiteral("recusa: ")))
            EXPECT_TRUE(obtido.startsWith(QStringLiteral("recusa: ")) && obtido.contains(esperado.mid(8)))
                << obtido.toStdString();
        else
            EXPECT_EQ(obtido, esperado);
    }
    // Another company's titles are not the user's to search.
    Params outra = filtro({{"ID_Pessoa", kCliente}});
    outra[0].value = 99999;
    EXPECT_TRUE(pesquisa(outra).startsWith(QStringLiteral("recusa:")));
    EXPECT_EQ(linhas(QStringLiteral("Titulos")), 1);
}

TEST_F(TitulosServidor, ATitleIsDeletedWholeUnlessAnInstalmentIsSettled)
{
    ASSERT_EQ(novoTitulo(881, "100", fComandoI1(geracao(881, "100", 2))), QString());
    ASSERT_EQ(baixa(881, 1), QString());
    TDMFinanceiroClient financeiro(dm.SQLConn);
    try {
        financeiro.fExTitulo(1, 881);
        ADD_FAILURE() << "a title with a settled instalment was deleted";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("a parcela 1 está baixada"))) << e.message().toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo = 881")), 2);
    ASSERT_EQ(estorno(881, 1), QString());
    sql(QStringLiteral("INSERT INTO Tit_Obs (ID_Titulo, Obs) VALUES (881, 'Cobrar na visita')"));
    EXPECT_TRUE(financeiro.fExTitulo(1, 881));
    EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas")), 0);
    EXPECT_EQ(linhas(QStringLiteral("Tit_Obs")), 0);
    EXPECT_EQ(movimentos(), QStringLiteral("+50.00#1 -50.00#1")) << "the account's history stays";
}

// Cheques are numbered per account; a bank reference is never drawn apart
// from its instalment: the call is refused and burns no number.
TEST_F(TitulosServidor, BankReferencesAndChequesAreNumberedPerAccount)
{
    sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta));
    sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nosso_Numero) VALUES (%1, 7)").arg(kConta));
    TDMFinanceiroClient financeiro(dm.SQLConn);
    EXPECT_EQ(financeiro.fProx_Cheque(kConta), 1);
    EXPECT_EQ(financeiro.fProx_Cheque(kConta), 2);
    for (int vez = 0; vez < 2; ++vez) {
        try {
            financeiro.fProx_NossoNumero(kConta);
            ADD_FAILURE() << "a loose bank reference was given";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("O nosso número é dado pelo servidor quando o boleto da parcela"
                                                            " é emitido")))
                << e.message().toStdString();
        }
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero || ':' || Nro_Cheque FROM Cta_BancCfg WHERE ID_CtaBancaria = %1")
                           .arg(kConta))
                  .toString(),
              QStringLiteral("7:2"));
}

// The last instalment number a title gave is the server's: an apply on the
// title that carries a lower one (as another workstation may send it) leaves
// it, and the next instalment still takes a number never given.
TEST_F(TitulosServidor, AnApplyOnTheTitleCannotLowerItsLastInstalmentNumber)
{
    ASSERT_EQ(novoTitulo(863, "100", fComandoI1(geracao(863, "100", 2))), QString());
    ASSERT_EQ(excluiParcela(863, 2), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Ult_Parcela FROM Titulos WHERE ID_Titulo = 863")).toInt(), 2);
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, 863});
        ASSERT_EQ(ds.RecordCount(), 1);
        Field* ult = ds.FieldByName(QStringLiteral("Ult_Parcela"));
        ult->SetProviderFlags(quint8(pfInUpdate | pfInWhere));
        ds.Edit();
        ult->SetValue(1);
        ds.FieldByName(QStringLiteral("Nro_Docto"))->SetValue(9863);
        ds.Post();
        EXPECT_EQ(aplicaComComando({&ds}, QString()), QString());
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Docto || ':' || Ult_Parcela FROM Titulos WHERE ID_Titulo = 863"))
                  .toString(),
              QStringLiteral("9863:2"));
    ASSERT_EQ(parcelaAvulsa(863), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela::text, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 863"))
                  .toString(),
              QStringLiteral("1 3"));
}

TEST_F(TitulosServidor, ActionsOnAnInstalmentNeedTheirResourcesAndDeletionItsRight)
{
    ASSERT_EQ(novoTitulo(891, "100", fComandoI1(geracao(891, "100", 2))), QString());
    // Receivables: view, edit and insert, no delete; the settle resource refused.
    entraComoUsuario(8391, QStringLiteral("Caixa Sem Baixa"), 2, QStringLiteral("caixa83"), QStringLiteral("c4ixa83"), [] {
        direitosModulo(8391, 7, 363, {0, 0, 0, 1, 0}, 1, {0, 0, 0, 0, 1});
    });
    const QString recusa = baixa(891, 1);
    EXPECT_TRUE(recusa.contains(QStringLiteral("permissão"))) << recusa.toStdString();
    try {
        TDMFinanceiroClient(dm.SQLConn).fExTitulo(1, 891);
        ADD_FAILURE() << "deleted without the delete right";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("permissão"))) << e.message().toStdString();
    }
    EXPECT_EQ(parcelas(891), QStringLiteral("1:0:15/01/2026:50.00 2:0:15/02/2026:50.00"));
    EXPECT_EQ(movimentos(), QString());
}

// --- Payables ------------------------------------------------------------------------------------

constexpr int kFornecedor = 8303;

class PagarServidor : public TitulosServidor {
protected:
    void SetUp() override
    {
        TitulosServidor::SetUp();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Papelaria Souza & Filhos',"
                           " 1, 0) ON CONFLICT DO NOTHING").arg(kFornecedor));
    }

    // A new payable of the supplier generated by "I0".
    QString novoPagar(int id, const char* valor, int parcelas)
    {
        return novoTitulo(id, valor, fComandoI0(geracao(id, valor, parcelas)), kFornecedor, 0);
    }

    static Recebimento pagamento(const char* valor, const char* desconto = "0")
    {
        Recebimento r;
        r.valor = valor;
        r.desconto = desconto;
        r.pagar = true;
        return r;
    }

    // Writes the instalment's cheque as the instalment form does; the refusal or empty.
    QString gravaCheque(int id, int parcela, const std::function<void(ClientDataSet&)>& muda)
    {
        ClientDataSet cheque;
        abreProvedor(cheque, dm.DMFinanceiro, QStringLiteral("DspTit_Cheques"), {id, parcela});
        muda(cheque);
        return aplicaComComando({&cheque}, QString());
    }
};

TEST_F(PagarServidor, I0PlansAPayableAndEachGenerationFitsItsKind)
{
    EXPECT_EQ(novoPagar(861, "500", 2), QString());
    EXPECT_EQ(parcelas(861), QStringLiteral("1:0:15/01/2026:250.00 2:0:15/02/2026:250.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Tit_Parcelas WHERE ID_Titulo = 861 AND ID_CtaOrigem = 71"
                                      " AND ID_Carteira IS NULL AND ID_EspecieDocumento IS NULL")).toInt(),
              2);
    const QString comI1 = fComandoI1(geracao(862, "100", 1));
    const struct {
        const char* nome;
        int id, pessoa, tipo;
        QString comando;
        const char* recusa;
    } casos[] = {
        {"a receivable's command on a payable", 862, kFornecedor, 0, comI1, "não é um título a receber"},
        {"a payable's command on a receivable", 863, kCliente, 1, fComandoI0(geracao(863, "100", 1)),
         "não é um título a pagar"},
        {"I0 carrying a wallet and a species", 864, kFornecedor, 0, QStringLiteral("I0") + fComandoI1(geracao(864, "100", 1)).mid(2),
         "não leva carteira nem espécie"},
        {"a supplier nobody knows", 865, 999999, 0, fComandoI0(geracao(865, "100", 1)), "fornecedor"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = novoTitulo(c.id, "100", c.comando, c.pessoa, c.tipo);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.recusa))) << recusa.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Titulos WHERE ID_Titulo = %1").arg(c.id)).toInt(), 0)
            << "the title goes with its generation or not at all";
    }
}

TEST_F(PagarServidor, APaymentLeavesTheAccountAndItsReversalPutsItBack)
{
    ASSERT_EQ(novoPagar(871, "200", 2), QString());
    // 80,00 paid with 20,00 of discount settle 100,00 in full; 70,00 leave 30,00 open.
    EXPECT_EQ(baixa(871, 1, pagamento("80", "20")), QString());
    EXPECT_EQ(baixa(871, 2, pagamento("70")), QString());
    EXPECT_EQ(parcelas(871), QStringLiteral("1:1:15/01/2026:100.00 2:1:15/02/2026:100.00 3:0:15/02/2026:30.00"));
    EXPECT_EQ(movimentos(), QStringLiteral("-80.00#1 -70.00#2"));
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=850.00"));
    EXPECT_EQ(statusTitulo(871), 0);
    EXPECT_EQ(baixa(871, 3, pagamento("30")), QString());
    EXPECT_EQ(statusTitulo(871), 1);

    EXPECT_EQ(estorno(871, 3, true), QString());
    EXPECT_EQ(estorno(871, 2, true), QString());
    EXPECT_EQ(parcelas(871), QStringLiteral("1:1:15/01/2026:100.00 2:0:15/02/2026:100.00"));
    EXPECT_EQ(movimentos(), QStringLiteral("-80.00#1 -70.00#2 -30.00#3 +30.00#3 +70.00#2")) << "the history stays";
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=920.00"));
    EXPECT_EQ(statusTitulo(871), 0);

    // A receipt's flags on a payable, or a payment's on a receivable, book nothing.
    const QString comoRecebimento = baixa(871, 2, Recebimento{});
    EXPECT_TRUE(comoRecebimento.contains(QStringLiteral("Efetuar a Baixa"))) << comoRecebimento.toStdString();
    ASSERT_EQ(novoTitulo(872, "100", fComandoI1(geracao(872, "100", 1))), QString());
    const QString comoPagamento = baixa(872, 1, pagamento("100"));
    EXPECT_TRUE(comoPagamento.contains(QStringLiteral("Efetuar a Baixa"))) << comoPagamento.toStdString();
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=920.00"));
}

TEST_F(PagarServidor, AnIssuedChequeCarriesItsNumberAndPaysTheInstalment)
{
    ASSERT_EQ(novoPagar(881, "100", 1), QString());
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_OperFinanceira = 3 WHERE ID_Titulo = 881"));
    const auto novo = [](int status, QVariant numero) {
        return [status, numero](ClientDataSet& c) {
            c.Append();
            const std::pair<const char*, QVariant> valores[] = {{"ID_Cheque", 9201}, {"ID_Titulo", 881}, {"Parcela", 1},
                                                                  {"Tipo_Nominal", 1}, {"Status", status},
                                                                  {"Nro_Cheque", numero}};
            for (const auto& [campo, v] : valores)
                c.FieldByName(QString::fromLatin1(campo))->SetValue(v);
            c.Post();
        };
    };
    const QString semNumero = gravaCheque(881, 1, novo(1, QVariant()));
    EXPECT_TRUE(semNumero.contains(QStringLiteral("sem o seu número"))) << semNumero.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Tit_Cheques WHERE ID_Titulo = 881")).toInt(), 0);
    ASSERT_EQ(gravaCheque(881, 1, novo(0, QVariant())), QString());
    Recebimento r = pagamento("100");
    r.cheque = 9201;
    const QString naoEmitido = baixa(881, 1, r);
    EXPECT_TRUE(naoEmitido.contains(QStringLiteral("emissão do cheque"))) << naoEmitido.toStdString();

    sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta));
    const int numero = TDMFinanceiroClient(dm.SQLConn).fProx_Cheque(kConta);
    EXPECT_EQ(numero, 1);
    const auto emite = [](QVariant n) {
        return [n](ClientDataSet& c) {
            c.Edit();
            c.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
            c.FieldByName(QStringLiteral("Nro_Cheque"))->SetValue(n);
            c.Post();
        };
    };
    const QString zero = gravaCheque(881, 1, emite(0));
    EXPECT_TRUE(zero.contains(QStringLiteral("sem o seu número"))) << zero.toStdString();
    ASSERT_EQ(gravaCheque(881, 1, emite(numero)), QString());
    EXPECT_EQ(baixa(881, 1, r), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Operacao || Vlr_Movimento || '#' || ID_Cheque FROM Cta_BancMovimentos"
                                      " WHERE ID_Titulo = 881")).toString(),
              QStringLiteral("-100.00#9201"));
    // The cheque that paid the instalment is neither cancelled nor deleted
    // while the payment stands.
    const std::function<void(ClientDataSet&)> cancela = [](ClientDataSet& c) {
        c.Edit();
        c.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        c.Post();
    };
    const std::function<void(ClientDataSet&)> exclui = [](ClientDataSet& c) { c.Delete(); };
    for (const auto& muda : {cancela, exclui}) {
        const QString recusa = gravaCheque(881, 1, muda);
        EXPECT_TRUE(recusa.contains(QStringLiteral("estorne a baixa antes de cancelar"))) << recusa.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Cheques WHERE ID_Cheque = 9201")).toInt(), 1);
    }
    EXPECT_EQ(estorno(881, 1, true, 9201), QString());
    EXPECT_EQ(gravaCheque(881, 1, cancela), QString());
}

// A cheque handed to a supplier could be cashed with no record of it: its
// open instalment is neither deleted (alone, with its title, or as the
// difference of a payment reversed) nor cancelled while it stands issued;
// cancelled, the cheque lets them go.
TEST_F(PagarServidor, AnIssuedChequeIsNeverDeletedWithItsInstalment)
{
    ASSERT_EQ(novoPagar(886, "200", 2), QString());
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_OperFinanceira = 3 WHERE ID_Titulo = 886 AND Parcela = 2"));
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Status) VALUES"
                       " (9211, 886, 2, 55, 1)"));
    const auto cancela = [&](int parcela) {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {886, parcela});
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
        ds.FieldByName(QStringLiteral("ID_MotCancTit"))->SetAsInteger(kMotivo);
        ds.FieldByName(QStringLiteral("Dta_Canc"))->SetValue(QDate(2026, 2, 1));
        ds.Post();
        return aplicaComComando({&ds}, QString());
    };
    const auto exclui = [&] {
        try {
            TDMFinanceiroClient(dm.SQLConn).fExTitulo(1, 886);
            return QString();
        } catch (const Exception& e) {
            return e.message();
        }
    };
    const struct {
        const char* nome;
        std::function<QString()> acao;
        QString recusa;
    } casos[] = {
        {"the instalment deleted", [&] { return excluiParcela(886, 2); },
         QStringLiteral("A parcela 2 do título 886 tem o cheque nº 55 emitido e não pode ser excluída.")},
        {"the title deleted", exclui, QStringLiteral("a parcela 2 tem o cheque nº 55 emitido")},
        {"the instalment cancelled", [&] { return cancela(2); }, rules::fMsgChequeEmitidoCancelamento(2, 886, "55")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = c.acao();
        EXPECT_TRUE(recusa.contains(c.recusa)) << recusa.toStdString();
        EXPECT_EQ(parcelas(886), QStringLiteral("1:0:15/01/2026:100.00 2:0:15/02/2026:100.00"));
        EXPECT_EQ(linhas(QStringLiteral("Tit_Cheques"), QStringLiteral("ID_Cheque = 9211 AND Status = 1")), 1);
    }
    // A partial payment left instalment 3, whose cheque is issued: the
    // payment's reversal would take it along.
    EXPECT_EQ(baixa(886, 1, pagamento("70")), QString());
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Status) VALUES"
                       " (9212, 886, 3, 56, 1)"));
    const QString estornada = estorno(886, 1, true);
    EXPECT_TRUE(estornada.contains(QStringLiteral("A parcela 3, gerada com a diferença desta baixa, tem o cheque nº 56"
                                                  " emitido")))
        << estornada.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo = 886 AND Parcela = 3")), 1);
    // The cheques cancelled (not issued), everything may go.
    sql(QStringLiteral("UPDATE Tit_Cheques SET Status = 0 WHERE ID_Titulo = 886"));
    EXPECT_EQ(estorno(886, 1, true), QString());
    EXPECT_EQ(cancela(2), QString());
    EXPECT_EQ(exclui(), QString());
}

TEST_F(PagarServidor, IssuingAChequeNeedsTheChequeResource)
{
    ASSERT_EQ(novoPagar(883, "100", 1), QString());
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Status) VALUES (9202, 883, 1,"
                       " 7, 0)"));
    // Payables in full, the cheque resource (1) refused.
    entraComoUsuario(8392, QStringLiteral("Pagador Sem Cheque"), 2, QStringLiteral("pagador84"), QStringLiteral("p4gador84"),
                     [] { direitosModulo(8392, 7, 362, {0, 0, 0, 0, 0}, 1, {0, 0, 0, 0, 1}); });
    const QString recusa = gravaCheque(883, 1, [](ClientDataSet& c) {
        c.Edit();
        c.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        c.Post();
    });
    EXPECT_TRUE(recusa.contains(QStringLiteral("permissão"))) << recusa.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Cheques WHERE ID_Cheque = 9202")).toInt(), 0);
}

// A payable's settlement, reversal and cancellation each need their own
// resource of the payables (2, 3 and 4): a user holding the payables in full
// and every resource but that one is refused, and nothing is booked.
TEST_F(PagarServidor, SettleReverseAndCancelEachNeedTheirPayableResource)
{
    struct Caso {
        const char* nome;
        int titulo;
        int recurso;
        int usuario;
    } casos[] = {{"settle", 894, 2, 8394}, {"reverse", 895, 3, 8395}, {"cancel", 896, 4, 8396}};
    for (const Caso& c : casos) {
        ASSERT_EQ(novoPagar(c.titulo, "100", 1), QString()) << c.nome;
    }
    ASSERT_EQ(baixa(895, 1, pagamento("100")), QString());
    const QString movimentosAntes = movimentos();
    const QString saldosAntes = saldos();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString login = QStringLiteral("pagador%1").arg(c.usuario);
        entraComoUsuario(c.usuario, QStringLiteral("Pagador %1").arg(c.usuario), 2, login, QStringLiteral("p4g%1").arg(c.usuario),
                         [&c] {
                             direitosModulo(c.usuario, 7, 362, {0, 0, 0, 0, 0}, c.recurso, {0, 0, 0, 0, 1});
                             for (int r = 1; r <= 4; ++r) {
                                 if (r != c.recurso)
                                     sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo,"
                                                        " ID_Recurso, CA, Consultar, Alterar, Incluir, Excluir) VALUES"
                                                        " (%1, 7, 362, %2, 0, 0, 0, 0, 0)")
                                             .arg(c.usuario)
                                             .arg(r));
                             }
                         });
        QString recusa;
        if (c.recurso == 2) {
            recusa = baixa(c.titulo, 1, pagamento("100"));
        } else if (c.recurso == 3) {
            recusa = estorno(c.titulo, 1, true);
        } else {
            ClientDataSet ds;
            abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {c.titulo, 1});
            ds.Edit();
            ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
            ds.FieldByName(QStringLiteral("ID_MotCancTit"))->SetAsInteger(kMotivo);
            ds.FieldByName(QStringLiteral("Dta_Canc"))->SetValue(QDate(2026, 2, 1));
            ds.Post();
            recusa = aplicaComComando({&ds}, QString());
        }
        EXPECT_TRUE(recusa.contains(QStringLiteral("permissão"))) << recusa.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = %1").arg(c.titulo)).toInt(),
                  c.recurso == 3 ? 1 : 0);
    }
    EXPECT_EQ(movimentos(), movimentosAntes);
    EXPECT_EQ(saldos(), saldosAntes);
}

// Two workstations issuing cheques of one account at the same moment never
// get the same number.
TEST_F(PagarServidor, TwoWorkstationsNumberChequesOfOneAccountApart)
{
    sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta));
    constexpr int kEstacoes = 2;
    constexpr int kCheques = 40;
    std::vector<std::vector<int>> numeros(kEstacoes);
    std::vector<QString> falhas(kEstacoes);
    vemo::testing::TestServer::shared().logIn();
    std::vector<std::thread> estacoes;
    for (int e = 0; e < kEstacoes; ++e) {
        estacoes.emplace_back([e, &numeros, &falhas] {
            try {
                remote::RemoteConnection conexao;
                abreConexao(conexao);
                TDMFinanceiroClient financeiro(&conexao);
                for (int i = 0; i < kCheques; ++i)
                    numeros[size_t(e)].push_back(financeiro.fProx_Cheque(kConta));
            } catch (const Exception& x) {
                falhas[size_t(e)] = x.message();
            }
        });
    }
    for (std::thread& t : estacoes)
        t.join();
    QSet<int> todos;
    for (int e = 0; e < kEstacoes; ++e) {
        EXPECT_TRUE(falhas[size_t(e)].isEmpty()) << falhas[size_t(e)].toStdString();
        for (const int n : numeros[size_t(e)])
            todos.insert(n);
    }
    EXPECT_EQ(todos.size(), kEstacoes * kCheques);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Cheque FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(),
              kEstacoes * kCheques);
}

// The payables' searches: kind 0 only, the supplier, the payee matched
// literally, a number box refusing what is not a number.
TEST_F(PagarServidor, PayableSearchesKeepToTheirKindAndMatchThePayeeLiterally)
{
    ASSERT_EQ(novoPagar(891, "100", 1), QString());
    ASSERT_EQ(novoTitulo(892, "100", fComandoI1(geracao(892, "100", 1))), QString());
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Nominal, Status) VALUES"
                       " (9301, 891, 1, 11, 'Souza_100% Ltda', 1)"));
    const struct {
        const char* nome;
        Params filtro;
        qint16 opcao;
        const char* esperado;
    } casos[] = {
        {"open payables by supplier", filtro({{"Tipo_Titulo", 0}, {"ID_Pessoa", kFornecedor}}), 0, "891/1"},
        {"a receivable's client on the payables", filtro({{"Tipo_Titulo", 0}, {"ID_Pessoa", kCliente}}), 0, ""},
        {"the payee's own % and _", filtro({{"Tipo_Titulo", 0}, {"Nominal", "_100%"}}), 2, "891/1"},
        {"% alone is a letter", filtro({{"Tipo_Titulo", 0}, {"Nominal", "%%"}}), 2, ""},
        {"_ alone is a letter", filtro({{"Tipo_Titulo", 0}, {"Nominal", "S_uza"}}), 2, ""},
        {"a quote and a statement", filtro({{"Tipo_Titulo", 0}, {"Nominal", "'; DELETE FROM Titulos; --"}}), 2, ""},
        {"a number box with SQL", filtro({{"Tipo_Titulo", 0}, {"Nro_Inicio", "1 OR 1=1"}, {"Campo_Numero", "Nro_Docto"}}), 0,
         "recusa: Número inválido"},
        {"the cheque by its number", filtro({{"Tipo_Titulo", 0}, {"Nro_Inicio", "11"}, {"Campo_Numero", "Nro_Cheque"}}), 2,
         "891/1"},
        {"a cheque number with decimals", filtro({{"Tipo_Titulo", 0}, {"Nro_Inicio", "11,5"}, {"Campo_Numero", "Nro_Cheque"}}),
         2, "recusa: sem casas decimais"},
        {"a column not listed", filtro({{"Tipo_Titulo", 0}, {"Nro_Inicio", "1"}, {"Campo_Numero", "T.Status OR 1=1"}}), 0,
         "recusa:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString r = pesquisa(c.filtro, c.opcao);
        const QString esperado = QString::fromUtf8(c.esperado);
        if (esperado.startsWith(QStringLiteral("recusa:")))
            EXPECT_TRUE(r.startsWith(QStringLiteral("recusa:")) && r.contains(esperado.mid(8))) << r.toStdString();
        else
            EXPECT_EQ(r, QString::fromUtf8(c.esperado));
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Titulos WHERE ID_Titulo IN (891, 892)")).toInt(), 2);
}

} // namespace

// The observation and the cheque typed on the instalment go with its
// settlement in one transaction: a refused settlement keeps neither, and a
// cheque settlement finds the cheque written with it.
TEST_F(TitulosServidor, ObservationAndChequeGoWithTheSettlement)
{
    ASSERT_EQ(novoTitulo(891, "200", fComandoI1(geracao(891, "200", 2))), QString());
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_OperFinanceira = 3 WHERE ID_Titulo = 891"));
    struct Caso {
        const char* nome;
        bool aceita;
    } casos[] = {{"refused: the command's amount is not the row's", false}, {"kept", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ClientDataSet parcela, obs, cheque;
        abreProvedor(parcela, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {891, 1});
        abreProvedor(obs, dm.DMFinanceiro, QStringLiteral("DspTit_ParcObs"), {891, 1});
        abreProvedor(cheque, dm.DMFinanceiro, QStringLiteral("DspTit_Cheques"), {891, 1});
        obs.Append();
        obs.FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(891);
        obs.FieldByName(QStringLiteral("Parcela"))->SetAsInteger(1);
        obs.FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Pago no balcão"));
        obs.Post();
        cheque.Append();
        const std::pair<const char*, QVariant> valores[] = {{"ID_Cheque", 9101}, {"ID_Titulo", 891}, {"Parcela", 1},
                                                              {"Cod_Banco", "237"}, {"Nro_Cheque", 850201}, {"Status", 1}};
        for (const auto& [campo, v] : valores)
            cheque.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        cheque.Post();
        parcela.Edit();
        const Currency liquido = parcela.FieldByName(QStringLiteral("Vlr_Liquido"))->AsCurrency();
        parcela.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        parcela.FieldByName(QStringLiteral("ID_CtaOperacao"))->SetAsInteger(kConta);
        parcela.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(liquido));
        parcela.FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(QDate(2026, 2, 20));
        parcela.Post();
        BaixaParcela b;
        b.iID_Titulo = 891;
        b.iParcela = 1;
        b.iID_CtaOperacao = kConta;
        b.iID_Carteira = kCarteira;
        b.iID_EspecieDocumento = 13;
        b.vLiquido = liquido;
        b.vOperacao = c.aceita ? liquido : liquido + reais("1");
        b.dBaixa = QDate(2026, 2, 20);
        b.iID_Cheque = 9101;
        b.iID_Usuario = 1;
        // The cheque first: the settlement checks it in the same transaction.
        const QString recusa = aplicaComComando({&cheque, &parcela, &obs}, fComandoBaixa(b));
        const QString gravado = valorSql(QStringLiteral(
            "SELECT (SELECT count(*) FROM Tit_ParcObs WHERE ID_Titulo = 891) || '/' || (SELECT count(*) FROM Tit_Cheques"
            " WHERE ID_Titulo = 891) || '/' || (SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 891 AND Parcela = 1)"
            " || '/' || (SELECT count(*) FROM Cta_BancMovimentos WHERE ID_Titulo = 891 AND ID_Cheque = 9101)")).toString();
        if (c.aceita) {
            EXPECT_EQ(recusa, QString());
            EXPECT_EQ(gravado, QStringLiteral("1/1/1/1"));
        } else {
            EXPECT_TRUE(recusa.contains(QStringLiteral("não conferem"))) << recusa.toStdString();
            EXPECT_EQ(gravado, QStringLiteral("0/0/0/0"));
        }
    }
}

// A reversal books the cheque its settlement booked: a cheque id the command
// names that is not that one (another company's, another instalment's, one
// nobody has, or any on a settlement made without a cheque) is refused and
// nothing moves; a command naming none keeps the settlement's cheque.
TEST_F(TitulosServidor, AReversalCarriesOnlyTheChequeItsSettlementBooked)
{
    ASSERT_EQ(novoTitulo(893, "300", fComandoI1(geracao(893, "300", 3))), QString());
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_OperFinanceira = 3 WHERE ID_Titulo = 893 AND Parcela IN (1, 3)"));
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, Vlr_Titulo, Tipo_Titulo, Operacao) VALUES (%1, 894,"
                       " 100, 1, 1)").arg(kOutraEmpresa));
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Vlr_Parcela, Vlr_Liquido) VALUES (894, 1, 100, 100)"));
    sql(QStringLiteral("INSERT INTO Tit_Cheques (ID_Cheque, ID_Titulo, Parcela, Nro_Cheque, Status) VALUES"
                       " (9101, 893, 1, 850301, 1), (9102, 893, 2, 850302, 1), (9103, 893, 3, 850303, 1),"
                       " (9104, 894, 1, 850304, 1)"));
    Recebimento cheque1, cheque3;
    cheque1.cheque = 9101;
    cheque3.cheque = 9103;
    ASSERT_EQ(baixa(893, 1, cheque1), QString());
    ASSERT_EQ(baixa(893, 2), QString());
    ASSERT_EQ(baixa(893, 3, cheque3), QString());
    const QString antes = movimentos();

    const struct {
        const char* nome;
        int parcela;
        int cheque;
    } recusas[] = {
        {"another company's cheque", 1, 9104},
        {"a cheque of another instalment of the title", 1, 9103},
        {"a cheque nobody has", 1, 999999},
        {"the instalment's own cheque on a settlement made without it", 2, 9102},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.nome);
        const QString recusa = estorno(893, c.parcela, false, c.cheque);
        EXPECT_TRUE(recusa.contains(QStringLiteral("O cheque %1 não é o cheque com que a parcela %2 do título 893 foi"
                                                   " baixada").arg(c.cheque).arg(c.parcela)))
            << recusa.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 893 AND Parcela = %1")
                               .arg(c.parcela)).toInt(), 1);
        EXPECT_EQ(movimentos(), antes);
    }

    EXPECT_EQ(estorno(893, 1, false, 9101), QString());
    EXPECT_EQ(estorno(893, 2), QString());
    EXPECT_EQ(estorno(893, 3), QString()) << "a command without the cheque";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || Operacao || COALESCE(ID_Cheque::text, '-'), ' '"
                                      " ORDER BY ID_Movimento) FROM Cta_BancMovimentos WHERE ID_Titulo = 893")).toString(),
              QStringLiteral("1+9101 2+- 3+9103 1-9101 2-- 3-9103"));
}

// The opening balance holds what happened before its date: a settlement
// dated before it is refused with that date, one on it is booked.
TEST_F(TitulosServidor, ASettlementBeforeTheAccountsOpeningBalanceIsRefused)
{
    sql(QStringLiteral("UPDATE Cta_Bancarias SET Dta_SaldoInicial = '2026-02-01' WHERE ID_CtaBancaria = %1").arg(kConta));
    sql(QStringLiteral("UPDATE Cta_BancSaldos SET Dta_Saldo = '2026-02-01' WHERE ID_CtaBancaria = %1").arg(kConta));
    const auto volta = qScopeGuard([] {
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Dta_SaldoInicial = NULL WHERE ID_CtaBancaria = %1").arg(kConta));
    });
    ASSERT_EQ(novoTitulo(1140, "100", fComandoI1(geracao(1140, "100", 2))), QString());
    const QString antes = baixa(1140, 1, {nullptr, QDate(2026, 1, 31)});
    EXPECT_TRUE(antes.contains(QStringLiteral("anterior à data do saldo inicial da conta 71 (01/02/2026)")))
        << antes.toStdString();
    EXPECT_EQ(movimentos(), QString());
    EXPECT_EQ(parcelas(1140).left(14), QStringLiteral("1:0:15/01/2026"));
    EXPECT_EQ(baixa(1140, 1, {nullptr, QDate(2026, 2, 1)}), QString());
    EXPECT_EQ(saldos(), QStringLiteral("01/02=1050.00"));
}

// A settled instalment keeps what its settlement booked: a hand-made save
// changing the amount received, the date or the account of the settlement,
// or the instalment's amount, is refused and the balance stays.
TEST_F(TitulosServidor, ASettledInstalmentsAmountDateAndAccountAreNotChangedByHand)
{
    ASSERT_EQ(novoTitulo(1150, "100", fComandoI1(geracao(1150, "100", 1))), QString());
    ASSERT_EQ(baixa(1150, 1), QString());
    const std::pair<const char*, QVariant> mudancas[] = {
        {"Vlr_Operacao", QVariant::fromValue(reais("10"))},
        {"Dta_Baixa", QDate(2026, 2, 10)},
        {"ID_CtaOperacao", kContaOutra},
        {"Vlr_Liquido", QVariant::fromValue(reais("90"))},
    };
    for (const auto& [campo, valor] : mudancas) {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {1150, 1});
        ds.Edit();
        ds.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        ds.Post();
        const QString recusa = aplicaComComando({&ds}, QString());
        EXPECT_TRUE(recusa.contains(QStringLiteral("está baixada"))) << campo << ": " << recusa.toStdString();
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Operacao || ' ' || to_char(Dta_Baixa, 'DD/MM') || ' ' || ID_CtaOperacao"
                                      " || ' ' || Vlr_Liquido FROM Tit_Parcelas WHERE ID_Titulo = 1150")).toString(),
              QStringLiteral("100.00 20/02 71 100.00"));
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=1100.00"));
    // What does not touch the settlement is still saved.
    ClientDataSet ds;
    abreProvedor(ds, dm.DMFinanceiro, QStringLiteral("DspTit_Parcela"), {1150, 1});
    ds.Edit();
    ds.FieldByName(QStringLiteral("Dta_Vencimento"))->SetValue(QDate(2026, 1, 20));
    ds.Post();
    EXPECT_EQ(aplicaComComando({&ds}, QString()), QString());
    EXPECT_EQ(estorno(1150, 1), QString());
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 20/02=1000.00"));
}
