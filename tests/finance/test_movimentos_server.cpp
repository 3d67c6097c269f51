// Financial movements and transfers on a real server: a debit or credit and a
// transfer booked from their commands (the instalments, the balances of both
// accounts, the movements' history) with the observation in the same
// transaction, their reversals putting both balances back, the refusals that
// leave nothing written or keep the row, the rights of the reversals, and the
// searches of the movement page and of the reconciliation with the figures
// worked out by hand.

#include "FinanceiroTestSupport.h"

#include "finance/UCta_ReceberRegras.h"
#include "finance/UMov_FinanceiroRegras.h"

#include <QScopeGuard>

#include <functional>
#include <thread>
#include <vector>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

constexpr int kOutraEmpresa = 8302;
constexpr int kConta = 71;
constexpr int kContaOutra = 72;   // of another company
constexpr int kConta2 = 73;       // the company's second account
const QDate kDia(2026, 2, 10);

Currency reais(const char* texto)
{
    return Currency::parse(QString::fromLatin1(texto)).value();
}

class MovimentosServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (%1, 'Clínica Filial', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kOutraEmpresa));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista) VALUES (%1, 1, '237', '7101', '71', '1', 1),"
                           " (%2, 1, '237', '7201', '72', '1', %4), (%3, 1, '237', '7301', '73', '1', 1)"
                           " ON CONFLICT DO NOTHING").arg(kConta).arg(kContaOutra).arg(kConta2).arg(kOutraEmpresa));
        limpa();
    }

    // No titles nor movements; the two accounts with their opening balances.
    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos"));
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria IN (%1, %2, %3)").arg(kConta).arg(kContaOutra).arg(kConta2));
        sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, '2026-01-01', 1000),"
                           " (%2, '2026-01-01', 500)").arg(kConta).arg(kConta2));
    }

    // A movement row as the forms append it, and its observation; applied
    // together with the command.
    QString inclui(int id, int tipo, int operacao, const char* valor, const QString& comando, const QString& obs = {})
    {
        ClientDataSet t, o;
        abreProvedor(t, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {-1, -1});
        abreProvedor(o, dm.DMFinanceiro, QStringLiteral("DspTit_Obs"), {-1});
        t.Append();
        const std::pair<const char*, QVariant> valores[] = {
            {"ID_Empresa", 1}, {"ID_Titulo", id}, {"Tipo_Titulo", tipo}, {"Operacao", operacao},
            {"Vlr_Titulo", QVariant::fromValue(reais(valor))}, {"Orig_Registro", 0}, {"Status", 1}, {"ID_Usu_Cad", 1}};
        for (const auto& [campo, v] : valores)
            t.FieldByName(QString::fromLatin1(campo))->SetValue(v);
        t.Post();
        QList<ClientDataSet*> juntos = {&t};
        if (!obs.isEmpty()) {
            o.Append();
            o.FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(id);
            o.FieldByName(QStringLiteral("Obs"))->SetAsString(obs);
            o.Post();
            juntos << &o;
        }
        return aplicaComComando(juntos, comando);
    }

    // The row deleted with the command, as "Estornar Valor" does.
    QString estorna(int id, const QString& comando)
    {
        ClientDataSet t;
        abreProvedor(t, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, id});
        if (t.IsEmpty())
            return QStringLiteral("sem linha");
        t.Delete();
        return aplicaComComando({&t}, comando);
    }

    static MovimentoConta movimento(int id, int operacao, const char* valor, int conta = kConta, QDate data = kDia)
    {
        MovimentoConta m;
        m.iID_Titulo = id;
        m.vValor = reais(valor);
        m.iID_CtaBancaria = conta;
        m.dData = data;
        m.iOperacao = operacao;
        m.iID_Usuario = 1;
        return m;
    }

    static Transferencia transferencia(int id, int credito, const char* valor, int contaCredito = kConta2,
                                       qint64 correntista = 1, const char* obs = "")
    {
        Transferencia t;
        t.iID_Titulo = id;
        t.vValor = reais(valor);
        t.iID_CtaDebito = kConta;
        t.dData = kDia;
        t.iID_Usuario = 1;
        t.iID_Correntista = correntista;
        t.iID_TituloCredito = credito;
        t.iID_CtaCredito = contaCredito;
        t.sObs = QString::fromUtf8(obs);
        return t;
    }

    static QString saldos(int conta = kConta)
    {
        return valorSql(QStringLiteral("SELECT string_agg(to_char(Dta_Saldo, 'DD/MM') || '=' || Vlr_Saldo, ' ' ORDER BY"
                                       " Dta_Saldo) FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(conta))
            .toString();
    }

    // "account sign amount" of every movement row, in order.
    static QString movimentos()
    {
        return valorSql(QStringLiteral("SELECT string_agg(ID_CtaBancaria || Operacao || Vlr_Movimento, ' ' ORDER BY"
                                       " ID_Movimento) FROM Cta_BancMovimentos"))
            .toString();
    }

    // "title:kind:operation:status|account:date:amount:status:receipt" of a leg.
    static QString perna(int id)
    {
        return valorSql(QStringLiteral("SELECT T.ID_Titulo || ':' || T.Tipo_Titulo || ':' || T.Operacao || ':' || T.Status"
                                       " || '|' || TP.ID_CtaOperacao || ':' || to_char(TP.Dta_Baixa, 'DD/MM') || ':' ||"
                                       " TP.Vlr_Operacao || ':' || TP.Status || ':' || COALESCE(TP.ID_Recibo::text, '-')"
                                       " FROM Titulos T LEFT JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo"
                                       " WHERE T.ID_Titulo = %1").arg(id))
            .toString();
    }

    static QString obs(int id)
    {
        return valorSql(QStringLiteral("SELECT Obs FROM Tit_Obs WHERE ID_Titulo = %1").arg(id)).toString();
    }

    QString pesquisa(std::initializer_list<std::pair<const char*, QVariant>> valores, qint16 opcao)
    {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        for (const auto& [nome, v] : valores)
            p.add(QString::fromLatin1(nome), FieldType::Unknown, v);
        try {
            const DataPacket r = TDMFinanceiroClient(dm.SQLConn).fPesq_Titulos(p, opcao).decode();
            const int op = r.fieldIndex(QStringLiteral("Operacao"));
            const int vlr = r.fieldIndex(QStringLiteral("Vlr_Operacao"));
            QStringList l;
            for (const Row& row : r.rows)
                l << row[0].toString() + (row[op].toInt() == 0 ? u'-' : u'+') + row[vlr].value<Currency>().toFixed(2);
            return l.join(u' ');
        } catch (const Exception& e) {
            // The server's message without the marks that frame it.
            QString m = e.message();
            if (m.startsWith(QStringLiteral("INI")) && m.endsWith(QStringLiteral("FIM")))
                m = m.mid(3).chopped(3);
            return QStringLiteral("recusa: ") + m;
        }
    }
};

} // namespace

// A debit and a credit each move the balance from their date on, keep their
// observation, and their reversal puts the balance back; the movements stay
// as the account's history.
TEST_F(MovimentosServidor, AMovementAndItsReversalRestoreTheBalance)
{
    struct Caso {
        int operacao;
        const char* depois;
        const char* historico;
    } casos[] = {{0, "01/01=1000.00 10/02=850.00", "71-150.00 71+150.00"},
                 {1, "01/01=1000.00 10/02=1150.00", "71+150.00 71-150.00"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.operacao);
        limpa();
        ASSERT_EQ(inclui(901, 2, c.operacao, "150", fComandoI2(movimento(901, c.operacao, "150")), QStringLiteral("Tarifa")),
                  QString());
        EXPECT_EQ(perna(901), QStringLiteral("901:2:%1:1|71:10/02:150.00:1:-").arg(c.operacao));
        EXPECT_EQ(obs(901), QStringLiteral("Tarifa"));
        EXPECT_EQ(saldos(), QString::fromLatin1(c.depois));
        ASSERT_EQ(estorna(901, fComandoE2(movimento(901, c.operacao, "150"))), QString());
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
        EXPECT_EQ(linhas(QStringLiteral("Tit_Obs")), 0);
        EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 10/02=1000.00"));
        EXPECT_EQ(movimentos(), QString::fromLatin1(c.historico));
    }
}

// R$ 200,00 from one account to the other: both legs linked, both balances
// moved, the observation on both legs (the command's with ":" for ";"); the
// reversal from the debit leg removes both and restores both balances.
TEST_F(MovimentosServidor, ATransferMovesBothAccountsAndItsReversalRestoresBoth)
{
    ASSERT_EQ(inclui(911, 3, 0, "200", fComandoI3(transferencia(911, 912, "200", kConta2, 1, "Aporte; caixa")),
                     QStringLiteral("Aporte; caixa")),
              QString());
    EXPECT_EQ(perna(911), QStringLiteral("911:3:0:1|71:10/02:200.00:1:912"));
    EXPECT_EQ(perna(912), QStringLiteral("912:3:1:1|73:10/02:200.00:1:911"));
    EXPECT_EQ(obs(911), QStringLiteral("Aporte; caixa"));
    EXPECT_EQ(obs(912), QStringLiteral("Aporte: caixa"));
    EXPECT_EQ(saldos(kConta), QStringLiteral("01/01=1000.00 10/02=800.00"));
    EXPECT_EQ(saldos(kConta2), QStringLiteral("01/01=500.00 10/02=700.00"));

    // The credit leg is not reversed by itself.
    Transferencia credito = transferencia(912, 911, "200");
    EXPECT_TRUE(estorna(912, fComandoE3(credito)).contains(QStringLiteral("ponta de débito")));
    EXPECT_EQ(perna(912), QStringLiteral("912:3:1:1|73:10/02:200.00:1:911"));

    ASSERT_EQ(estorna(911, fComandoE3(transferencia(911, 912, "200"))), QString());
    EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
    EXPECT_EQ(saldos(kConta), QStringLiteral("01/01=1000.00 10/02=1000.00"));
    EXPECT_EQ(saldos(kConta2), QStringLiteral("01/01=500.00 10/02=500.00"));
    EXPECT_EQ(movimentos(), QStringLiteral("71-200.00 73+200.00 71+200.00 73-200.00"));
}

// Workstations posting at once, each on days of its own, the ones walking
// forward and the others backward, so that each posting makes a new balance
// row while another moves the rows after its day: movements on the first
// account, and transfers between the two accounts, the even workstations
// from the first to the second and the odd ones back. Every balance row of
// both accounts ends as its opening balance plus the movements up to its
// day, and no transfer waits on another for good.
TEST_F(MovimentosServidor, PostingsAtOnceFromSeveralWorkstationsKeepEachBalanceTheSumOfItsMovements)
{
    constexpr int kEstacoes = 3;
    constexpr int kLancamentos = 30;
    std::vector<QString> falhas(kEstacoes);
    vemo::testing::TestServer::shared().logIn();
    std::vector<std::thread> estacoes;
    for (int e = 0; e < kEstacoes; ++e) {
        estacoes.emplace_back([e, &falhas] {
            try {
                remote::RemoteConnection conexao;
                abreConexao(conexao);
                RemoteProviderConnection provedores(&conexao, QStringLiteral("TDMFinanceiro"));
                for (int i = 0; i < kLancamentos && falhas[size_t(e)].isEmpty(); ++i) {
                    const int id = 2000 + 2 * (e * kLancamentos + i);
                    const QDate dia = QDate(2026, 3, 1).addDays(kEstacoes * (e % 2 == 0 ? i : kLancamentos - 1 - i) + e);
                    const bool transfere = i % 2 == 1;
                    // Movements: credits on the even days, debits on the odd ones.
                    const int operacao = transfere ? 0 : dia.day() % 2 == 0 ? 1 : 0;
                    QString comando;
                    if (transfere) {
                        Transferencia t = transferencia(id, id + 1, "10", e % 2 == 0 ? kConta2 : kConta);
                        t.iID_CtaDebito = e % 2 == 0 ? kConta : kConta2;
                        t.dData = dia;
                        comando = fComandoI3(t);
                    } else {
                        comando = fComandoI2(movimento(id, operacao, "10", kConta, dia));
                    }
                    ClientDataSet t;
                    abreProvedor(t, &provedores, QStringLiteral("DspTitulos"), {-1, -1});
                    t.Append();
                    const std::pair<const char*, QVariant> valores[] = {
                        {"ID_Empresa", 1}, {"ID_Titulo", id}, {"Tipo_Titulo", transfere ? 3 : 2},
                        {"Operacao", operacao}, {"Vlr_Titulo", QVariant::fromValue(reais("10"))}, {"Orig_Registro", 0},
                        {"Status", 1}, {"ID_Usu_Cad", 1}};
                    for (const auto& [campo, v] : valores)
                        t.FieldByName(QString::fromLatin1(campo))->SetValue(v);
                    t.Post();
                    falhas[size_t(e)] = aplicaComComando({&t}, comando);
                }
            } catch (const Exception& x) {
                falhas[size_t(e)] = x.message();
            }
        });
    }
    for (std::thread& t : estacoes)
        t.join();
    for (const QString& f : falhas)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos")), kEstacoes * kLancamentos * 3 / 2);
    EXPECT_EQ(valorSql(QStringLiteral(
                  "SELECT string_agg(S.ID_CtaBancaria || ' ' || to_char(S.Dta_Saldo, 'DD/MM') || '=' || S.Vlr_Saldo, ' '"
                  " ORDER BY S.ID_CtaBancaria, S.Dta_Saldo) FROM Cta_BancSaldos S WHERE S.ID_CtaBancaria IN (%1, %2)"
                  " AND S.Vlr_Saldo <> (SELECT A.Vlr_Saldo FROM Cta_BancSaldos A WHERE A.ID_CtaBancaria = S.ID_CtaBancaria"
                  " AND A.Dta_Saldo = '2026-01-01') + COALESCE((SELECT sum(CASE M.Operacao WHEN '+' THEN M.Vlr_Movimento"
                  " ELSE -M.Vlr_Movimento END) FROM Cta_BancMovimentos M WHERE M.ID_CtaBancaria = S.ID_CtaBancaria"
                  " AND M.Dta_Movimento <= S.Dta_Saldo), 0)").arg(kConta).arg(kConta2))
                  .toString(),
              QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(),
              1 + kEstacoes * kLancamentos);
}

// A movement dated before the account's opening balance is refused with
// that date: the opening balance already holds it.
TEST_F(MovimentosServidor, AMovementBeforeTheAccountsOpeningBalanceIsRefused)
{
    sql(QStringLiteral("UPDATE Cta_Bancarias SET Dta_SaldoInicial = '2026-01-01' WHERE ID_CtaBancaria = %1").arg(kConta));
    const auto volta = qScopeGuard([] {
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Dta_SaldoInicial = NULL WHERE ID_CtaBancaria = %1").arg(kConta));
    });
    const QString recusa = inclui(931, 2, 1, "10", fComandoI2(movimento(931, 1, "10", kConta, QDate(2025, 12, 31))));
    EXPECT_TRUE(recusa.contains(QStringLiteral("(31/12/2025) é anterior à data do saldo inicial da conta 71 (01/01/2026)")))
        << recusa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00"));
    EXPECT_EQ(inclui(931, 2, 1, "10", fComandoI2(movimento(931, 1, "10", kConta, QDate(2026, 1, 1)))), QString());
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1010.00"));
}

// A hand-made request reaches a leg's instalment as the instalment form
// reaches a receivable's: the reversal of the credit leg alone, a changed
// amount or account, a new or deleted instalment are each refused, and both
// accounts keep the transfer.
TEST_F(MovimentosServidor, ALegsInstalmentIsNotReversedNorChangedByHand)
{
    ASSERT_EQ(inclui(921, 3, 0, "200", fComandoI3(transferencia(921, 922, "200"))), QString());
    const auto altera = [this](const std::function<void(ClientDataSet&)>& muda, const QString& comando) {
        ClientDataSet p;
        abreProvedor(p, dm.DMFinanceiro, QStringLiteral("DspTit_Parcelas"), {922});
        muda(p);
        return aplicaComComando({&p}, comando);
    };
    const struct {
        const char* caso;
        std::function<void(ClientDataSet&)> muda;
        QString comando;
    } casos[] = {
        {"estorno da ponta de crédito",
         [](ClientDataSet& p) {
             p.Edit();
             p.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
             p.FieldByName(QStringLiteral("ID_CtaOperacao"))->Clear();
             p.FieldByName(QStringLiteral("Dta_Baixa"))->Clear();
             p.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(Currency()));
             p.Post();
         },
         fComandoEstorno(922, 1, kConta2, reais("200"), kDia, std::nullopt, false)},
        {"valor alterado",
         [](ClientDataSet& p) {
             p.Edit();
             p.FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(reais("20")));
             p.Post();
         },
         QString()},
        {"conta alterada",
         [](ClientDataSet& p) {
             p.Edit();
             p.FieldByName(QStringLiteral("ID_CtaOperacao"))->SetAsInteger(kConta);
             p.Post();
         },
         QString()},
        {"parcela excluída", [](ClientDataSet& p) { p.Delete(); }, QString()},
    };
    for (const auto& c : casos) {
        const QString recusa = altera(c.muda, c.comando);
        EXPECT_FALSE(recusa.isEmpty()) << c.caso;
        EXPECT_EQ(perna(922), QStringLiteral("922:3:1:1|73:10/02:200.00:1:921")) << c.caso;
        EXPECT_EQ(saldos(kConta2), QStringLiteral("01/01=500.00 10/02=700.00")) << c.caso;
        EXPECT_EQ(saldos(kConta), QStringLiteral("01/01=1000.00 10/02=800.00")) << c.caso;
    }
    EXPECT_EQ(movimentos(), QStringLiteral("71-200.00 73+200.00"));
}

// A refused include writes nothing (no title, no observation, no balance);
// a refused reversal or change keeps the row and says why.
TEST_F(MovimentosServidor, RefusedCommandsLeaveNothingWrittenAndKeepTheRow)
{
    const QDate amanha = QDate::currentDate().addDays(1);
    struct Inclusao {
        const char* nome;
        int tipo, operacao;
        const char* valor;
        QString comando;
        const char* motivo;
    } inclusoes[] = {
        {"no command", 2, 0, "150", QString(), "incluído com o seu comando"},
        {"another title's command", 2, 0, "150", fComandoI2(movimento(999, 0, "150")), "incluído com o seu comando"},
        {"the amount is not the row's", 2, 0, "150", fComandoI2(movimento(921, 0, "151")), "valor não confere"},
        {"the sign is not the kind's", 2, 0, "150", fComandoI2(movimento(921, 1, "150")), "sinal não confere"},
        {"a date after today", 2, 0, "150", fComandoI2(movimento(921, 0, "150", kConta, amanha)),
         "não pode ser maior que a data do sistema"},
        {"another company's account", 2, 0, "150", fComandoI2(movimento(921, 0, "150", kContaOutra)), "não é uma conta ativa"},
        {"a transfer to another company's account", 3, 0, "150",
         fComandoI3(transferencia(921, 922, "150", kContaOutra, kOutraEmpresa)), "empresa"},
        {"a transfer naming another holder", 3, 0, "150", fComandoI3(transferencia(921, 922, "150", kConta2, kOutraEmpresa)),
         "correntista"},
        {"a transfer's credit leg taken", 3, 0, "150", fComandoI3(transferencia(921, 930, "150")), "já existe"},
        {"a transfer from its credit side", 3, 1, "150", fComandoI3(transferencia(921, 922, "150")), "ponta de débito"},
    };
    ASSERT_EQ(inclui(930, 2, 1, "10", fComandoI2(movimento(930, 1, "10"))), QString());
    const QString antes = saldos() + u'|' + saldos(kConta2) + u'|' + movimentos();
    for (const Inclusao& c : inclusoes) {
        SCOPED_TRACE(c.nome);
        const QString recusa = inclui(921, c.tipo, c.operacao, c.valor, c.comando, QStringLiteral("não fica"));
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.motivo))) << recusa.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Titulo IN (921, 922)")), 0);
        EXPECT_EQ(linhas(QStringLiteral("Tit_Obs")), 0);
        EXPECT_EQ(saldos() + u'|' + saldos(kConta2) + u'|' + movimentos(), antes);
    }

    struct Estorno {
        const char* nome;
        QString comando;
        const char* motivo;
    } estornos[] = {
        {"a plain delete", QString(), "Estornar Valor"},
        {"the amount is not the movement's", fComandoE2(movimento(930, 1, "11")), "não conferem"},
        {"the account is not the movement's", fComandoE2(movimento(930, 1, "10", kConta2)), "não conferem"},
        {"another title's reversal", fComandoE2(movimento(931, 1, "10")), "Estornar Valor"},
    };
    for (const Estorno& c : estornos) {
        SCOPED_TRACE(c.nome);
        const QString recusa = estorna(930, c.comando);
        EXPECT_TRUE(recusa.contains(QString::fromUtf8(c.motivo))) << recusa.toStdString();
        EXPECT_EQ(perna(930), QStringLiteral("930:2:1:1|71:10/02:10.00:1:-"));
        EXPECT_EQ(saldos() + u'|' + saldos(kConta2) + u'|' + movimentos(), antes);
    }

    // The amount of a saved movement does not change; its document number does.
    ClientDataSet t;
    abreProvedor(t, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, 930});
    t.Edit();
    t.FieldByName(QStringLiteral("Vlr_Titulo"))->SetValue(QVariant::fromValue(reais("99")));
    t.Post();
    EXPECT_TRUE(aplicaComComando({&t}, QString()).contains(QStringLiteral("não podem ser alterados")));
    ClientDataSet docto;
    abreProvedor(docto, dm.DMFinanceiro, QStringLiteral("DspTitulos"), {1, 930});
    docto.Edit();
    docto.FieldByName(QStringLiteral("Nro_Docto"))->SetValue(77);
    docto.Post();
    EXPECT_EQ(aplicaComComando({&docto}, QString()), QString());
    EXPECT_EQ(perna(930), QStringLiteral("930:2:1:1|71:10/02:10.00:1:-"));
}

// A movement is reversed under its resource right 2 (no delete right asked);
// a transfer under the resource right 1 and the module's delete right.
TEST_F(MovimentosServidor, ReversalsNeedTheirRights)
{
    ASSERT_EQ(inclui(941, 2, 0, "30", fComandoI2(movimento(941, 0, "30"))), QString());
    ASSERT_EQ(inclui(942, 3, 0, "40", fComandoI3(transferencia(942, 943, "40"))), QString());
    const QString antes = saldos() + u'|' + saldos(kConta2);
    entraComoUsuario(8491, QStringLiteral("Tesouraria"), 2, QStringLiteral("tesour84"), QStringLiteral("t3sour84"), [] {
        // Movements: view, edit, insert, no delete; resource 2 refused, resource 1 allowed.
        direitosModulo(8491, 7, 364, {0, 0, 0, 1, 0}, 2, {0, 0, 0, 0, 1});
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir) VALUES (8491, 7, 364, 1, 0, 0, 0, 0, 0)"));
    });
    EXPECT_TRUE(estorna(941, fComandoE2(movimento(941, 0, "30"))).contains(QStringLiteral("permissão")));
    EXPECT_TRUE(estorna(942, fComandoE3(transferencia(942, 943, "40"))).contains(QStringLiteral("permissão")));
    EXPECT_EQ(linhas(QStringLiteral("Titulos")), 3);
    EXPECT_EQ(saldos() + u'|' + saldos(kConta2), antes);
}

// The movement page lists movements and transfers only; the reconciliation
// every settled instalment of the account in the period, receivables in and
// payables out. Worked by hand on account 71 (1.000,00 on 01/01):
// 05/02 credit 300, 10/02 debit 120, 10/02 transfer 200 out, 20/02 a
// receivable of 50 settled, 03/03 debit 10 (out of the period).
TEST_F(MovimentosServidor, MovementPageAndReconciliationFigures)
{
    ASSERT_EQ(inclui(951, 2, 1, "300", fComandoI2(movimento(951, 1, "300", kConta, QDate(2026, 2, 5)))), QString());
    ASSERT_EQ(inclui(952, 2, 0, "120", fComandoI2(movimento(952, 0, "120"))), QString());
    ASSERT_EQ(inclui(953, 3, 0, "200", fComandoI3(transferencia(953, 954, "200"))), QString());
    ASSERT_EQ(inclui(955, 2, 0, "10", fComandoI2(movimento(955, 0, "10", kConta, QDate(2026, 3, 3)))), QString());
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (8301, 'Metalúrgica D''Ávila', 1, 0)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Vlr_Titulo, Tipo_Titulo, Operacao, Status)"
                       " VALUES (1, 956, 8301, 50, 1, 1, 1)"));
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Vlr_Parcela, Vlr_Liquido, Vlr_Operacao, ID_CtaOperacao,"
                       " Dta_Baixa, Status) VALUES (956, 1, 50, 50, 50, %1, '2026-02-20', 1)").arg(kConta));
    EXPECT_EQ(saldos(), QStringLiteral("01/01=1000.00 05/02=1300.00 10/02=980.00 03/03=970.00"));

    struct Caso {
        const char* nome;
        std::initializer_list<std::pair<const char*, QVariant>> filtro;
        qint16 opcao;
        const char* linhas;
    } casos[] = {
        {"a day of every account", {{"Dta_Calendario", "10/02/2026"}}, 1, "952-120,00 953-200,00 954+200,00"},
        {"a day of one account", {{"Dta_Calendario", "10/02/2026"}, {"ID_CtaOperacao", kConta}}, 1, "952-120,00 953-200,00"},
        {"credits in February",
         {{"Operacao", 1}, {"Dta_Inicio", "01/02/2026"}, {"Dta_Final", "28/02/2026"}}, 1, "951+300,00 954+200,00"},
        {"nothing asked", {}, 1, "recusa: Informe o que deseja pesquisar."},
        {"a hostile operation", {{"Operacao", "0 OR 1=1"}, {"ID_CtaOperacao", kConta}}, 1, "952-120,00 953-200,00 955-10,00"},
        {"reconciliation of February",
         {{"ID_CtaOperacao", kConta}, {"Dta_Inicio", "01/02/2026"}, {"Dta_Final", "28/02/2026"}}, 3,
         "951+300,00 952-120,00 953-200,00 956+50,00"},
        {"reconciliation without dates", {{"ID_CtaOperacao", kConta}}, 3,
         "recusa: É obrigatório o preenchimento da data inicial e final do filtro."},
        {"reconciliation of a quiet period",
         {{"ID_CtaOperacao", kConta}, {"Dta_Inicio", "01/01/2026"}, {"Dta_Final", "31/01/2026"}}, 3, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(pesquisa(c.filtro, c.opcao), QString::fromUtf8(c.linhas));
    }
    // The figures of February: credits 350 (2), debits 320 (2), final 30.
    const DataPacket r = [&] {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, 1);
        p.add(QStringLiteral("ID_CtaOperacao"), FieldType::Integer, kConta);
        p.add(QStringLiteral("Dta_Inicio"), FieldType::String, QStringLiteral("01/02/2026"));
        p.add(QStringLiteral("Dta_Final"), FieldType::String, QStringLiteral("28/02/2026"));
        return TDMFinanceiroClient(dm.SQLConn).fPesq_Titulos(p, 3).decode();
    }();
    QList<std::pair<int, Currency>> l;
    for (const Row& row : r.rows)
        l.append({row[r.fieldIndex(QStringLiteral("Operacao"))].toInt(),
                  row[r.fieldIndex(QStringLiteral("Vlr_Operacao"))].value<Currency>()});
    const TotaisMovimento t = fTotaisMovimento(l);
    EXPECT_EQ(t.vCredito, reais("350"));
    EXPECT_EQ(t.iCreditos, 2);
    EXPECT_EQ(t.vDebito, reais("320"));
    EXPECT_EQ(t.iDebitos, 2);
    EXPECT_EQ(t.Saldo(), reais("30"));
}
