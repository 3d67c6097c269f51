// CNAB remittances and returns against a real server: the remittance list
// (fPesq_Titulos 8), the counters and the marking taken atomically (two
// workstations generating for one account at once; a list with an instalment
// already remitted marks nothing; bank 748's limit of ten files a day), bank
// reference numbers for the instalments the company issues, and a return
// processed twice settling once. Then the screen itself: a remittance of a
// bank-001 account written with 400-character lines whose instalments leave
// the list, a failed marking that leaves no file, and a return file of two
// of them (one liquidated with interest, one rejected) processed twice with
// its report.

#include "FinanceiroTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "platform/report/ReportPreview.h"

#include "finance/UFinanceiroRegras.h"
#include "finance/UGera_CNAB.h"
#include "finance/UGera_CNABRegras.h"

#include "bankcollection/bancos/bkCob033.h"
#include "bankcollection/bancos/bkCob041.h"
#include "bankcollection/bancos/bkCob237.h"
#include "bankcollection/bancos/bkCob291.h"
#include "bankcollection/bancos/bkCob341.h"
#include "bankcollection/bancos/bkCob353.h"
#include "bankcollection/bancos/bkCob356.h"
#include "bankcollection/bancos/bkCob394.h"
#include "bankcollection/bancos/bkCob409.h"
#include "bankcollection/bancos/bkCob422.h"
#include "bankcollection/bancos/bkCob748.h"
#include "bankcollection/bancos/bkCob756.h"
#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/CNABTeste.h"
#include "core/UtilTestSupport.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <thread>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::finance;

namespace {

constexpr int kCliente = 8501;
constexpr int kOutraEmpresa = 8502;
constexpr int kConta = 85;       // bank 001
constexpr int kConta748 = 86;
constexpr int kCarteira = 8501;  // 001, wallet 17, the company issues
constexpr int kCarteiraBanco = 8502;  // 001, wallet 18, the bank issues
constexpr int kCarteira748 = 8503;
// Bank 001's normal liquidation in the catalogue the installation ships
// (its key, taken at SetUp), and a rejection the test registers.
int kLiquidacao = 0;
constexpr int kRejeicao = 8502;

DataPacket lista(const QList<QPair<int, int>>& parcelas)
{
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("ID_Titulo"), FieldType::Integer}, FieldDef{QStringLiteral("Parcela"), FieldType::SmallInt}};
    for (const auto& [t, n] : parcelas)
        p.rows.push_back(Row{t, n});
    return p;
}

class CnabServidor : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        cobranca::registraBancos();
        // The logged company as the program holds it: its name and document
        // choose the accounts it may use.
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '12345678000199' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nome", FieldType::String, 60},
                          FieldDef{"Nro_Docto", FieldType::String, 15}};
        empresa.rows = {{1, valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")),
                         valorSql(QStringLiteral("SELECT COALESCE(Nro_Docto, '') FROM Pessoas WHERE ID_Pessoa = 1"))}};
        dm.CdsEmpConn->SetData(empresa);
        sql(QStringLiteral("DELETE FROM Titulos WHERE ID_Titulo BETWEEN 8500 AND 8599"));
        sql(QStringLiteral("DELETE FROM Tit_ParcOcorrencias WHERE ID_Titulo BETWEEN 8500 AND 8599"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos WHERE ID_CtaBancaria IN (%1, %2)").arg(kConta).arg(kConta748));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status, Tipo_Pessoa, Tipo_End, Endereco, End_Nro,"
                           " Cep, UF, Nro_Docto) VALUES (%1, 'Metalúrgica D''Ávila', 1, 0, 1, 'Rua', 'das Flores', '10',"
                           " '01310100', 'SP', '98765432000155') ON CONFLICT DO NOTHING").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (%1, 'Clínica Filial', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kOutraEmpresa));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Impr_Boleto,"
                           " Vlr_TxBancoBx) VALUES (%1, '001', '17', 'Simples', 0, 2.50), (%2, '001', '18', 'Registrada', 1,"
                           " 2.50), (%3, '748', '01', 'Simples', 0, 1) ON CONFLICT DO NOTHING")
                .arg(kCarteira).arg(kCarteiraBanco).arg(kCarteira748));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, ID_Correntista, ID_Carteira, Ced_Codigo, Ced_Digito, Nro_Contrato)"
                           " VALUES (%1, 1, '001', '1234', '5', '98765', '0', 1, %3, '123456', '7', 123456),"
                           " (%2, 1, '748', '0101', '0', '12345', '1', 1, %4, '12345', '6', NULL)"
                           " ON CONFLICT DO NOTHING")
                .arg(kConta).arg(kConta748).arg(kCarteira).arg(kCarteira748));
        sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria IN (%1, %2)").arg(kConta).arg(kConta748));
        sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nro_Remessa, Nosso_Numero, Local_Pgto, Instrucao1)"
                           " VALUES (%1, 41, 500, 'Pagável em qualquer banco', 'Não receber após 30 dias'), (%2, 0, 1, NULL,"
                           " NULL)").arg(kConta).arg(kConta748));
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kConta));
        sql(QStringLiteral("INSERT INTO Banc_Ocorrencias (ID_BancOcorrencia, Cod_Banco, Cod_Comando, Cod_Ocorrencia, Descricao,"
                           " Tipo_Ocorrencia, Tipo_Operacao) VALUES (%1, '001', '03', '05', 'Entrada rejeitada', 2, 4)"
                           " ON CONFLICT DO NOTHING")
                .arg(kRejeicao));
        kLiquidacao = valorSql(QStringLiteral("SELECT ID_BancOcorrencia FROM Banc_Ocorrencias WHERE Cod_Banco = '001'"
                                              " AND Cod_Comando = '06' AND Cod_Ocorrencia = '00' AND Tipo_Ocorrencia = 2"))
                          .toInt();
        ASSERT_GT(kLiquidacao, 0) << "bank 001's liquidation ships";
        // Titles 8501..8503 of the company, three instalments each, on the
        // 001 account; 8504 of another company on it; 8505 on the 748 one.
        for (int t = 8501; t <= 8505; ++t) {
            sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                               " Tipo_Titulo, Operacao) VALUES (%1, %2, %3, %4, '2026-03-01', 300, 1, 1)")
                    .arg(t == 8504 ? kOutraEmpresa : 1).arg(t).arg(kCliente).arg(4000 + t));
            for (int n = 1; n <= 3; ++n)
                sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                                   " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Nosso_Numero, Situacao,"
                                   " Status) VALUES (%1, %2, '2026-03-01', DATE '2026-03-31' + %2 * 30, 100, 100, %3, %4,"
                                   " 13, %5, 1, 0)")
                        .arg(t).arg(n).arg(t == 8505 ? kConta748 : kConta)
                        .arg(t == 8505 ? kCarteira748 : kCarteira)
                        .arg(t == 8503 && n < 3 ? QStringLiteral("NULL") : QString::number(t * 10 + n)));
        }
    }

    TDMFinanceiroClient financeiro() { return TDMFinanceiroClient(dm.SQLConn); }

    static int situacao(int t, int n)
    {
        return valorSql(QStringLiteral("SELECT Situacao FROM Tit_Parcelas WHERE ID_Titulo = %1 AND Parcela = %2").arg(t).arg(n))
            .toInt();
    }

    static QString recusaDe(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Exception& e) {
            return e.message();
        }
        return QString();
    }

    static Params filtro(std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        Params p;
        p.add(QStringLiteral("ID_Empresa"), FieldType::Unknown, 1);
        for (const auto& [n, v] : valores)
            p.add(QString::fromLatin1(n), FieldType::Unknown, v);
        return p;
    }
};

TEST_F(CnabServidor, RemittanceListHoldsTheAccountsOpenInstalmentsWaitingForARemittance)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Situacao = 2 WHERE ID_Titulo = 8502 AND Parcela = 1"));
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 1 WHERE ID_Titulo = 8502 AND Parcela = 2"));
    const DataPacket p = financeiro()
                             .fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 0},
                                                    {"Dta_Inicio", QDate(2026, 1, 1)}, {"Dta_Final", QDate(2027, 1, 1)},
                                                    {"Ordem", QStringLiteral("Nome_Cliente")}}),
                                            8)
                             .decode();
    QStringList chaves;
    const int t = p.fieldIndex(QStringLiteral("ID_Titulo")), n = p.fieldIndex(QStringLiteral("Parcela"));
    for (const Row& r : p.rows)
        chaves << QStringLiteral("%1-%2").arg(r.value(t).toInt()).arg(r.value(n).toInt());
    chaves.sort();
    EXPECT_EQ(chaves, (QStringList{"8501-1", "8501-2", "8501-3", "8502-3", "8503-1", "8503-2", "8503-3"}));
    for (const char* c : {"Nome_Cliente", "Cod_Carteira", "CNPJ", "Impr_Boleto", "ID_EspecieDocumento", "Vlr_TxBancoBx",
                          "Nome_Municipio", "Aceite_Docto"})
        EXPECT_GE(p.fieldIndex(QString::fromLatin1(c)), 0) << c;
    // Document numbers: one, or a range; a range upside down and a hostile
    // order are refused.
    EXPECT_EQ(financeiro().fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 1}, {"Nro_Inicio", "12501"}}), 8)
                  .decode().rows.size(), 3u);
    EXPECT_TRUE(recusaDe([&] {
                    financeiro().fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 1}, {"Nro_Inicio", "9"},
                                                       {"Nro_Final", "1"}}), 8);
                }).contains(QStringLiteral("inicial não pode ser maior")));
    EXPECT_TRUE(recusaDe([&] {
                    financeiro().fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 1}, {"Nro_Inicio", "1 OR 1=1"}}), 8);
                }).contains(QStringLiteral("Número inválido")));
    EXPECT_TRUE(recusaDe([&] {
                    financeiro().fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 0}, {"Dta_Inicio", QDate(2026, 1, 1)},
                                                       {"Dta_Final", QDate(2027, 1, 1)},
                                                       {"Ordem", QStringLiteral("1; DROP TABLE Titulos")}}), 8);
                }).contains(QStringLiteral("não pode ser usada")));
    EXPECT_TRUE(recusaDe([&] { financeiro().fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 0}}), 8); })
                    .contains(QStringLiteral("Informe o que deseja pesquisar.")));
}

// The payer's copy e-mail (his financial e-mail) comes with each row of the
// list, empty for a payer who has none.
TEST_F(CnabServidor, RemittanceListCarriesThePayersCopyEmail)
{
    sql(QStringLiteral("INSERT INTO Cli_Obs (ID_Cliente, Email_Financeiro) VALUES (%1, 'financeiro@davila.com.br')"
                       " ON CONFLICT (ID_Cliente) DO UPDATE SET Email_Financeiro = EXCLUDED.Email_Financeiro")
            .arg(kCliente));
    sql(QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente = %1").arg(kOutraEmpresa));
    sql(QStringLiteral("UPDATE Titulos SET ID_Pessoa = %1 WHERE ID_Titulo = 8503").arg(kOutraEmpresa));
    const auto limpa = qScopeGuard([] { sql(QStringLiteral("DELETE FROM Cli_Obs WHERE ID_Cliente = %1").arg(kCliente)); });
    const DataPacket p = financeiro()
                             .fPesq_Titulos(filtro({{"ID_CtaOrigem", kConta}, {"Filtro", 1}, {"Nro_Inicio", "12501"},
                                                    {"Nro_Final", "12503"}}),
                                            8)
                             .decode();
    const int t = p.fieldIndex(QStringLiteral("ID_Titulo")), e = p.fieldIndex(QStringLiteral("Email_Copia"));
    ASSERT_GE(e, 0);
    EXPECT_EQ(p.fields[e].type, FieldType::Memo);
    ASSERT_EQ(p.rows.size(), 9u);
    for (const Row& r : p.rows) {
        if (r.value(t).toInt() == 8503)
            EXPECT_TRUE(r.value(e).isNull()) << r.value(t).toInt();
        else
            EXPECT_EQ(r.value(e).toString(), QStringLiteral("financeiro@davila.com.br")) << r.value(t).toInt();
    }
}

// Two workstations generating for one account at the same moment: distinct
// file numbers and day counters, and an instalment both selected is
// remitted by one of them only; the other's marking fails whole.
TEST_F(CnabServidor, TwoWorkstationsGeneratingForOneAccountAtOnce)
{
    struct Resultado {
        int numero = 0;
        int contador = 0;
        QString falha;
    };
    const QList<QPair<int, int>> listas[2] = {{{8501, 1}, {8501, 2}, {8502, 1}}, {{8502, 1}, {8502, 2}, {8502, 3}}};
    const QList<QPair<int, int>> separadas[2] = {{{8503, 1}}, {{8503, 2}}};
    for (const auto* conjunto : {listas, separadas}) {
        Resultado r[2];
        vemo::testing::TestServer::shared().logIn();
        std::vector<std::thread> estacoes;
        for (int e = 0; e < 2; ++e) {
            estacoes.emplace_back([e, &r, conjunto] {
                try {
                    remote::RemoteConnection conexao;
                    abreConexao(conexao);
                    TDMFinanceiroClient f(&conexao);
                    r[e].numero = f.fCNAB_NroRemessa(1, kConta);
                    r[e].contador = f.fCNAB_MarcaRemessa(1, kConta, remote::WirePacket::of(lista(conjunto[e])));
                } catch (const Exception& x) {
                    r[e].falha = x.message();
                }
            });
        }
        for (std::thread& t : estacoes)
            t.join();
        EXPECT_NE(r[0].numero, r[1].numero);
        if (conjunto == listas) {
            // One marked its three, the other nothing.
            ASSERT_NE(r[0].falha.isEmpty(), r[1].falha.isEmpty()) << r[0].falha.toStdString() << r[1].falha.toStdString();
            const int vencedora = r[0].falha.isEmpty() ? 0 : 1;
            EXPECT_TRUE(r[1 - vencedora].falha.contains(QStringLiteral("já foram remetidos")))
                << r[1 - vencedora].falha.toStdString();
            for (const auto& [t, n] : listas[vencedora])
                EXPECT_EQ(situacao(t, n), 2);
            for (const auto& [t, n] : listas[1 - vencedora]) {
                if (!listas[vencedora].contains(qMakePair(t, n))) {
                    EXPECT_EQ(situacao(t, n), 1) << t << "-" << n;
                }
            }
            EXPECT_EQ(r[vencedora].contador, 1);
        } else {
            EXPECT_TRUE(r[0].falha.isEmpty() && r[1].falha.isEmpty());
            EXPECT_EQ(QSet<int>({r[0].contador, r[1].contador}), QSet<int>({2, 3}));
        }
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Remessa || '/' || Nro_RemessaDia || '/' || (Dta_Remessa = CURRENT_DATE)"
                                      " FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toString(),
              QStringLiteral("45/3/true"));
}

// The file number is taken with the marking: a file that was never written
// uses none, and a number another file took meanwhile is refused with
// nothing marked.
TEST_F(CnabServidor, TheFileNumberIsTakenWithTheMarking)
{
    EXPECT_TRUE(recusaDe([&] {
                    financeiro().fCNAB_MarcaRemessa(1, kConta, remote::WirePacket::of(lista({{8501, 1}})), 43);
                }).contains(QStringLiteral("a última remessa desta conta já é a 41")));
    EXPECT_EQ(situacao(8501, 1), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Remessa FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(), 41);
    EXPECT_EQ(financeiro().fCNAB_MarcaRemessa(1, kConta, remote::WirePacket::of(lista({{8501, 1}})), 42), 1);
    EXPECT_EQ(situacao(8501, 1), 2);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Remessa FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(), 42);
}

TEST_F(CnabServidor, MarkingIsAllOrNoneAndBank748StopsAtTenADay)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Situacao = 2 WHERE ID_Titulo = 8501 AND Parcela = 2"));
    const QString recusa = recusaDe([&] {
        financeiro().fCNAB_MarcaRemessa(1, kConta, remote::WirePacket::of(lista({{8501, 1}, {8501, 2}, {8501, 3}})));
    });
    EXPECT_TRUE(recusa.contains(QStringLiteral("1 dos 3 títulos"))) << recusa.toStdString();
    EXPECT_EQ(situacao(8501, 1), 1);
    EXPECT_EQ(situacao(8501, 3), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_RemessaDia FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(), 0);
    // Another company's instalment on the account is not marked either.
    EXPECT_FALSE(recusaDe([&] {
                     financeiro().fCNAB_MarcaRemessa(1, kConta, remote::WirePacket::of(lista({{8504, 1}})));
                 }).isEmpty());
    EXPECT_EQ(situacao(8504, 1), 1);

    sql(QStringLiteral("UPDATE Cta_BancCfg SET Nro_RemessaDia = 10, Dta_Remessa = CURRENT_DATE WHERE ID_CtaBancaria = %1")
            .arg(kConta748));
    EXPECT_TRUE(recusaDe([&] {
                  financeiro().fCNAB_MarcaRemessa(1, kConta748, remote::WirePacket::of(lista({{8505, 1}})));
              }).contains(QStringLiteral("Este banco tem um limite máximo de 10 remessas por dia.")));
    EXPECT_EQ(situacao(8505, 1), 1);
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Dta_Remessa = CURRENT_DATE - 1 WHERE ID_CtaBancaria = %1").arg(kConta748));
    EXPECT_EQ(financeiro().fCNAB_MarcaRemessa(1, kConta748, remote::WirePacket::of(lista({{8505, 1}}))), 1);
    // The last remittance after the server's date is refused.
    sql(QStringLiteral("UPDATE Cta_BancCfg SET Dta_Remessa = CURRENT_DATE + 1 WHERE ID_CtaBancaria = %1").arg(kConta748));
    EXPECT_TRUE(recusaDe([&] {
                    financeiro().fCNAB_MarcaRemessa(1, kConta748, remote::WirePacket::of(lista({{8505, 2}})));
                }).contains(QStringLiteral("Data do sistema (hoje) inferior")));
}

// The company-issued instalments without a bank reference take the next
// numbers of the account; one that has a number, or whose wallet has the
// bank issue the slip, keeps what it has. The answer gives every listed
// instalment's stored number: the file sends those, not the search's.
TEST_F(CnabServidor, CompanyIssuedInstalmentsWithoutReferenceAreNumbered)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET ID_Carteira = %1, Nosso_Numero = NULL WHERE ID_Titulo = 8502 AND Parcela = 1")
            .arg(kCarteiraBanco));
    const DataPacket p = financeiro()
                             .fCNAB_NossoNumeros(1, kConta, remote::WirePacket::of(lista({{8503, 2}, {8503, 1}, {8503, 3},
                                                                                          {8502, 1}})))
                             .decode();
    QStringList r;
    for (const Row& l : p.rows)
        r << QStringLiteral("%1-%2=%3").arg(l.value(0).toInt()).arg(l.value(1).toInt()).arg(l.value(2).toLongLong());
    r.sort();
    EXPECT_EQ(r, (QStringList{"8502-1=0", "8503-1=502", "8503-2=501", "8503-3=85033"}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(kConta)).toInt(), 502);
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT Nosso_Numero FROM Tit_Parcelas WHERE ID_Titulo = 8502 AND Parcela = 1")).isNull());
}

DataPacket retorno(std::initializer_list<std::tuple<int, int, int, QVariant, QVariant>> linhas)
{
    DataPacket p;
    for (const char* c : {"ID_Titulo", "Parcela", "ID_BancOcorrencia", "Dta_Credito", "Vlr_Credito", "Vlr_JurosBx",
                          "Vlr_TxBancoBx", "Vlr_DescontoBx", "Tipo_Operacao", "Nosso_Numero"})
        p.fields << FieldDef{QString::fromLatin1(c), QByteArray(c).startsWith("Vlr_")   ? FieldType::Currency
                                                     : QByteArray(c).startsWith("Dta_") ? FieldType::Date
                                                     : QByteArray(c) == "Nosso_Numero"  ? FieldType::LargeInt
                                                                                        : FieldType::Integer};
    for (const auto& [t, n, o, d, v] : linhas)
        p.rows.push_back(Row{t, n, o, d, v, QVariant::fromValue(Currency::fromInt(3)), QVariant::fromValue(Currency::fromInt(2)),
                             QVariant::fromValue(Currency()), 2 /* the workstation's word is not taken */,
                             qint64(t) * 10 + n /* the instalment's bank reference */});
    return p;
}

TEST_F(CnabServidor, AReturnProcessedTwiceSettlesOnce)
{
    const QDate credito(2026, 4, 2);
    const DataPacket p = retorno({{8501, 1, kLiquidacao, credito, QVariant::fromValue(Currency::fromInt(101))},
                                  {8501, 2, kRejeicao, QVariant(), QVariant()},
                                  {8504, 1, kLiquidacao, credito, QVariant::fromValue(Currency::fromInt(100))}});
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p)));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ';' || Dta_Baixa || ';' || Vlr_Operacao || ';' || Vlr_JurosBx || ';'"
                                      " || ID_CtaOperacao || ';' || ID_BancOcorrencia FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8501 AND Parcela = 1")).toString(),
              QStringLiteral("1;2026-04-02;101.00;3.00;85;%1").arg(kLiquidacao));
    // The rejected one stays open with its occurrence; the rows' operation 2
    // was not taken from the workstation.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ';' || ID_BancOcorrencia FROM Tit_Parcelas WHERE ID_Titulo = 8501"
                                      " AND Parcela = 2")).toString(),
              QStringLiteral("0;8502"));
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8501")), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1 AND Dta_Saldo ="
                                      " '2026-04-02'").arg(kConta)).toDouble(),
              101.0);
    // Both readings are logged, the other company's instalment not at all.
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501")), 4);
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501 AND Baixou = 1")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8504")), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 8504 AND Parcela = 1")).toInt(), 0);
}

// One instalment named by two liquidations of the same file settles once, by
// the first line: one receipt, one movement, the balance and the title as
// after one payment; the second line is logged as read and comes back as
// money received that nothing took.
TEST_F(CnabServidor, AnInstalmentTwiceInOneFileSettlesOnceByItsFirstLine)
{
    const QDate credito(2026, 4, 2);
    const auto reais = [](int v) { return QVariant::fromValue(Currency::fromInt(v)); };
    const DataPacket p = retorno({{8502, 1, kLiquidacao, credito, reais(101)},
                                  {8502, 2, kLiquidacao, credito, reais(101)},
                                  {8502, 1, kLiquidacao, credito, reais(120)},
                                  {8502, 3, kLiquidacao, credito, reais(101)}});
    QStringList semBaixa;
    QList<int> linhasSemBaixa;
    EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p), semBaixa, &linhasSemBaixa));
    EXPECT_EQ(semBaixa, QStringList{QStringLiteral("8502/1")});
    EXPECT_EQ(linhasSemBaixa, QList<int>{3});
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Operacao, ' ' ORDER BY"
                                      " Parcela) FROM Tit_Parcelas WHERE ID_Titulo = 8502"))
                  .toString(),
              QStringLiteral("1:1:101.00 2:1:101.00 3:1:101.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Titulos WHERE ID_Titulo = 8502")).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Vlr_Movimento, ' ' ORDER BY Parcela)"
                                      " FROM Cta_BancMovimentos WHERE ID_Titulo = 8502"))
                  .toString(),
              QStringLiteral("1:101.00 2:101.00 3:101.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(DISTINCT ID_Recibo) FROM Tit_Parcelas WHERE ID_Titulo = 8502")).toInt(), 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1 AND Dta_Saldo ="
                                      " '2026-04-02'").arg(kConta)).toDouble(),
              303.0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Vlr_Credito || ':' || Baixou, ' ' ORDER BY Vlr_Credito)"
                                      " FROM Tit_ParcOcorrencias WHERE ID_Titulo = 8502 AND Parcela = 1"))
                  .toString(),
              QStringLiteral("101.00:1 120.00:0"));
}

// A liquidation that paid less than the net value (the credit without the
// bank's interest, plus its fee and discount) leaves the difference in a new
// open instalment, as a settlement at the instalment form does; reading the
// file again opens nothing more. Each row: interest 3, fee 2, net 100.
// A liquidation found by its "seu número" whose nosso número is not the
// instalment's stored one paid another slip: it is logged and settles
// nothing; one without a nosso número is taken as before.
TEST_F(CnabServidor, ALiquidationOfAnotherBankReferenceSettlesNothing)
{
    DataPacket p = retorno({{8501, 1, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromInt(101))},
                            {8501, 2, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromInt(101))}});
    const int cNosso = p.fieldIndex(QStringLiteral("Nosso_Numero"));
    p.rows[0][cNosso] = qint64(99999);
    p.rows[1][cNosso] = QVariant();
    EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p)));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8501 AND Parcela IN (1, 2)"))
                  .toString(),
              QStringLiteral("1:0 2:1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nosso_Numero || ':' || Baixou FROM Tit_ParcOcorrencias WHERE ID_Titulo = 8501"
                                      " AND Parcela = 1"))
                  .toString(),
              QStringLiteral("99999:0"));
}

// A liquidation whose return gives no amount paid settles nothing (0,00 is
// no payment, and the net value is no amount the bank gave): it is logged,
// and named for a settlement by hand. So is one from an older program that
// sends no credit without a credit date.
TEST_F(CnabServidor, ALiquidationWithoutAnAmountReadSettlesNothing)
{
    DataPacket p = retorno({{8501, 1, kLiquidacao, QVariant(), QVariant()},
                            {8501, 2, kLiquidacao, QDate(2026, 4, 2), QVariant()}});
    p.fields << FieldDef{QStringLiteral("Vlr_Pago"), FieldType::Currency};
    p.rows[0].push_back(QVariant());
    p.rows[1].push_back(QVariant::fromValue(Currency()));
    QStringList semBaixa;
    EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p), semBaixa));
    EXPECT_EQ(semBaixa, (QStringList{QStringLiteral("8501/1"), QStringLiteral("8501/2")}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8501"))
                  .toString(),
              QStringLiteral("1:0 2:0 3:0"));
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501 AND Baixou = 0")), 2);
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8501")), 0);
}

// The payer owes what he did not pay, whatever the bank charged the clinic:
// 90,00 paid of 100,00 with a fee of 1,95 leaves 10,00 open; the account
// moves by the 88,05 credited, the fee and the fine are kept apart.
TEST_F(CnabServidor, AShortPaymentLeavesWhatThePayerOwesWhateverTheFee)
{
    DataPacket p = retorno({{8501, 1, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromRaw(880500))},
                            {8501, 2, kLiquidacao, QDate(2026, 4, 2), QVariant()}});
    const int cTx = p.fieldIndex(QStringLiteral("Vlr_TxBancoBx")), cJuros = p.fieldIndex(QStringLiteral("Vlr_JurosBx"));
    p.fields << FieldDef{QStringLiteral("Vlr_Pago"), FieldType::Currency}
             << FieldDef{QStringLiteral("Vlr_MultaBx"), FieldType::Currency};
    // 1: 90,00 paid, 88,05 credited; 2: 107,00 paid late (interest 5,00,
    // fine 2,00), the credit left to the fee.
    p.rows[0][cTx] = QVariant::fromValue(Currency::fromRaw(19500));
    p.rows[0][cJuros] = QVariant::fromValue(Currency());
    p.rows[0] << QVariant::fromValue(Currency::fromInt(90)) << QVariant::fromValue(Currency());
    p.rows[1][cTx] = QVariant::fromValue(Currency::fromRaw(19500));
    p.rows[1][cJuros] = QVariant::fromValue(Currency::fromInt(5));
    p.rows[1] << QVariant::fromValue(Currency::fromInt(107)) << QVariant::fromValue(Currency::fromInt(2));
    EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p)));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Operacao || ':' || Vlr_TxBancoBx"
                                      " || ':' || Vlr_JurosBx || ':' || Vlr_MultaBx || ':' || Vlr_Liquido || ':'"
                                      " || COALESCE(Parcela_Origem::text, '-'), ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8501"))
                  .toString(),
              QStringLiteral("1:1:88.05:1.95:0.00:0.00:100.00:- 2:1:105.05:1.95:5.00:2.00:100.00:- 3:0:0.00:0.00:0.00:0.00:100.00:-"
                             " 4:0:0.00:0.00:0.00:0.00:10.00:1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT sum(Vlr_Movimento)::text FROM Cta_BancMovimentos WHERE ID_Titulo = 8501")).toString(),
              QStringLiteral("193.10"));
}

// Liquidations that settle nothing are each logged as read: an instalment
// the company collects on another account (its own occurrence kept) and a
// cancelled one; neither moves the account.
TEST_F(CnabServidor, ALiquidationThatSettlesNothingIsLoggedAsRead)
{
    sql(QStringLiteral("UPDATE Tit_Parcelas SET Status = 2 WHERE ID_Titulo = 8502 AND Parcela = 3"));
    const DataPacket p = retorno({{8505, 1, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromInt(101))},
                                  {8502, 3, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromInt(101))}});
    QStringList semBaixa;
    DataPacket comOutraEmpresa = p;
    // A liquidation of a title the company does not have settles nothing either.
    comOutraEmpresa.rows.push_back(
        retorno({{8599, 1, kLiquidacao, QDate(2026, 4, 2), QVariant::fromValue(Currency::fromInt(50))}}).rows.front());
    EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(comOutraEmpresa), semBaixa));
    // The answer lists them for the result report: money received that nothing took.
    EXPECT_EQ(semBaixa, (QStringList{QStringLiteral("8505/1"), QStringLiteral("8502/3"), QStringLiteral("8599/1")}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Titulo || '/' || Parcela || ':' || ID_CtaBancaria || ':'"
                                      " || Vlr_Credito || ':' || Baixou, ' ' ORDER BY ID_Titulo) FROM Tit_ParcOcorrencias"))
                  .toString(),
              QStringLiteral("8502/3:%1:101.00:0 8505/1:%1:101.00:0").arg(kConta));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ':' || COALESCE(ID_BancOcorrencia, 0) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8505 AND Parcela = 1")).toString(),
              QStringLiteral("0:0"));
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_CtaBancaria IN (%1, %2)").arg(kConta).arg(kConta748)),
              0);
}

TEST_F(CnabServidor, AShortLiquidationOpensARemainderInstalment)
{
    const QDate credito(2026, 4, 2);
    struct Caso {
        int iParcela;
        int vCredito;
        const char* sRestante;  // the remainder instalment, empty for none
    };
    const Caso casos[] = {
        {1, 101, ""},       // 101 - 3 + 2 = 100: paid in full
        {2, 100, "1.00"},   // 99 toward 100
        {3, 90, "11.00"},   // 89 toward 100
    };
    DataPacket p = retorno({});
    for (const Caso& c : casos)
        p.rows.push_back(retorno({{8501, c.iParcela, kLiquidacao, credito,
                                   QVariant::fromValue(Currency::fromInt(c.vCredito))}}).rows.front());
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_TRUE(financeiro().fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p)));
    for (const Caso& c : casos) {
        const QString restante =
            valorSql(QStringLiteral("SELECT string_agg(Vlr_Liquido || ';' || Vlr_Parcela || ';' || Status || ';' || Situacao"
                                    " || ';' || Dta_Emissao || ';' || Dta_Vencimento || ';' || ID_CtaOrigem || ';' || ID_Carteira,"
                                    " '|') FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela_Origem = %1")
                         .arg(c.iParcela))
                .toString();
        const QString vencimento =
            valorSql(QStringLiteral("SELECT Dta_Vencimento FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela = %1")
                         .arg(c.iParcela))
                .toDate()
                .toString(Qt::ISODate);
        EXPECT_EQ(restante, *c.sRestante ? QStringLiteral("%1;%1;0;1;2026-04-02;%2;%3;%4")
                                               .arg(QLatin1String(c.sRestante), vencimento)
                                               .arg(kConta)
                                               .arg(kCarteira)
                                         : QString())
            << c.iParcela;
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela = %1")
                               .arg(c.iParcela))
                      .toInt(),
                  1)
            << c.iParcela;
    }
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo = 8501")), 5);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Titulos WHERE ID_Titulo = 8501")).toInt(), 0);
}

// A return that leaves a remainder while another workstation's save of a
// new instalment of that title is in flight: the return waits for that save
// (the title's row is locked by it), then numbers its remainder past the
// instalment saved, and neither fails on the other's number nor is rolled
// back. The other save is held open here as the server writes one: the
// title's row locked, its number past the highest, the row inserted.
TEST_F(CnabServidor, AReturnNumbersItsRemainderAfterASaveInFlightOnTheTitle)
{
    const QDate credito(2026, 4, 2);
    const DataPacket p = retorno({{8501, 1, kLiquidacao, credito, QVariant::fromValue(Currency::fromInt(90))},
                                  {8502, 1, kLiquidacao, credito, QVariant::fromValue(Currency::fromInt(90))}});
    sql(QStringLiteral("BEGIN"));
    auto desfaz = qScopeGuard([] { sql(QStringLiteral("ROLLBACK")); });
    sql(QStringLiteral("SELECT 1 FROM Titulos WHERE ID_Titulo = 8501 FOR UPDATE"));
    sql(QStringLiteral("UPDATE Titulos SET Ult_Parcela = 4 WHERE ID_Titulo = 8501"));
    sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela, Vlr_Liquido,"
                       " ID_CtaOrigem, Situacao, Status) VALUES (8501, 4, '2026-04-02', '2026-06-30', 10, 10, %1, 1, 0)")
            .arg(kConta));
    QString falha;
    bool processou = false;
    std::atomic<bool> terminou{false};
    vemo::testing::TestServer::shared().logIn();
    std::thread outraEstacao([&] {
        try {
            remote::RemoteConnection conexao;
            abreConexao(conexao);
            processou = TDMFinanceiroClient(&conexao).fCNAB_ProcRetorno(1, kConta, 1, remote::WirePacket::of(p));
        } catch (const Exception& x) {
            falha = x.message();
        }
        terminou = true;
    });
    // The return reaches the remainder of 8501 and waits there.
    bool esperando = false;
    for (int i = 0; i < 200 && !esperando && !terminou; ++i) {
        QThread::msleep(50);
        esperando = valorSql(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() > 0;
    }
    EXPECT_TRUE(esperando) << "the return waited for the save in flight on the title";
    desfaz.dismiss();
    sql(QStringLiteral("COMMIT"));
    outraEstacao.join();
    EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
    EXPECT_TRUE(processou);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Titulo || '/' || Parcela || ':' || Status || ':' || Vlr_Liquido"
                                      " || ':' || COALESCE(Parcela_Origem::text, '-'), ' ' ORDER BY ID_Titulo, Parcela)"
                                      " FROM Tit_Parcelas WHERE ID_Titulo IN (8501, 8502) AND (Parcela IN (1, 4, 5)"
                                      " OR Parcela_Origem IS NOT NULL)"))
                  .toString(),
              QStringLiteral("8501/1:1:100.00:- 8501/4:0:10.00:- 8501/5:0:11.00:1 8502/1:1:100.00:- 8502/4:0:11.00:1"))
        << "both settled, the saved instalment kept, each remainder numbered past it";
}

// --- The screen ------------------------------------------------------------------------------------

class CnabTela : public CnabServidor {
protected:
    void SetUp() override
    {
        CnabServidor::SetUp();
        finance::registraForms();
    }
    QDir pasta() const { return QDir(programa.path() + QStringLiteral("CNAB")); }

    PastaProgramaScope programa;

    // Shows the screen of the mode; fn works on it while it is shown.
    void mostra(int iModo, const std::function<void(TFrmGera_CNAB&)>& fn)
    {
        TFrmGera_CNAB f;
        SetTag(f.LbModulo, iModo);
        ModalScope modal([&](QDialog* d) -> int {
            if (d == &f) {
                fn(f);
                return int(mrOk);
            }
            return int(mrCancel);
        });
        ShowModal(&f);
    }

    void seleciona(TFrmGera_CNAB& f, int conta = kConta)
    {
        log.clear();
        f.pEscolheConta(conta);
        EXPECT_EQ(f.ContaEscolhida(), conta);
        f.CdsFiltro->Edit();
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(QDate(2026, 1, 1));
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 12, 31));
        f.CdsFiltro->Post();
        Guard([&] { f.pPesquisa(); });
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        f.pAdicionar(true);
        f.pAdicionar(true);  // nothing twice
        f.pProximaFase();
    }

    // "Processar Arquivo" on a file of the return folder, confirmed.
    void processa(TFrmGera_CNAB& f, const QString& arquivo)
    {
        f.EdArquivo_Retorno->setText(QDir::toNativeSeparators(arquivo));
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
    }

    QStringList arquivos(const QString& sub) const
    {
        QStringList r;
        for (const QString& conta : pasta().entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& a : QDir(pasta().filePath(conta + u'/' + sub)).entryList(QDir::Files | QDir::Hidden))
                r << pasta().filePath(conta + u'/' + sub + u'/' + a);
        return r;
    }
};

TEST_F(CnabTela, RemittanceOfABank001AccountWritesTheFileAndTheInstalmentsLeave)
{
    mostra(0, [&](TFrmGera_CNAB& f) {
        seleciona(f);
        EXPECT_EQ(f.CdsSelecao->RecordCount(), 9);
        EXPECT_EQ(f.LbTotal->text(), QStringLiteral("Total: R$ 900,00"));
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pGerarArquivo(); });
        ASSERT_FALSE(f.ArquivoGerado().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.texts().last().startsWith(QStringLiteral("Remessa gerada com sucesso.! Número 42 no arquivo ")));
        EXPECT_TRUE(f.BtnResultadoRemessa->isVisibleTo(&f));
        EXPECT_FALSE(f.BtnGerarArquivo->isEnabled());
        EXPECT_EQ(f.BtnVoltar->text(), QStringLiteral("« Gerar Novo Arquivo"));
        const auto rel = f.fRelatorio(0);
        const QString pagina = rel->QRCNAB->Dump();
        EXPECT_TRUE(pagina.contains(QStringLiteral("ARQUIVO DE REMESSA")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("12501-1")));
        EXPECT_EQ(rel->Totais().iQuantidade, 9);
        EXPECT_EQ(rel->Totais().vReceber(), Currency::fromInt(900) - Currency::fromRaw(225000));
    });
    const QStringList feitos = arquivos(QStringLiteral("REMESSA"));
    ASSERT_EQ(feitos.size(), 1) << feitos.join(u' ').toStdString();
    EXPECT_TRUE(QFileInfo(feitos[0]).fileName().endsWith(QStringLiteral(".TXT")));
    QFile a(feitos[0]);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QList<QByteArray> registros = a.readAll().split('\n');
    EXPECT_EQ(registros.size(), 9 + 2 + 1);  // header, nine, trailer, after the last CR LF
    for (int i = 0; i + 1 < registros.size(); ++i)
        EXPECT_EQ(registros[i].size(), 401) << i;  // 400 and the CR
    EXPECT_TRUE(a.seek(0));
    EXPECT_TRUE(QString::fromLatin1(a.readAll()).contains(QStringLiteral("Q8501-1")));
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_CtaOrigem = %1 AND Situacao = 1 AND ID_Titulo <> 8504").arg(kConta)), 0);
    // The two without a reference took the account's next numbers.
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo = 8503 AND Nosso_Numero IN (501, 502)")), 2);
    // A new search finds none of them.
    mostra(0, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta);
        f.CdsFiltro->Edit();
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(QDate(2026, 1, 1));
        f.CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 12, 31));
        f.CdsFiltro->Post();
        Guard([&] { f.pPesquisa(); });
        EXPECT_EQ(f.CdsCta_Receber->RecordCount(), 0);
    });
}

TEST_F(CnabTela, AFailedMarkingLeavesNoFile)
{
    mostra(0, [&](TFrmGera_CNAB& f) {
        seleciona(f);
        // Another workstation remits one of them meanwhile.
        sql(QStringLiteral("UPDATE Tit_Parcelas SET Situacao = 2 WHERE ID_Titulo = 8502 AND Parcela = 2"));
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pGerarArquivo(); });
        ASSERT_FALSE(log.texts().isEmpty());
        EXPECT_TRUE(log.texts().last().startsWith(QStringLiteral("ATENÇÃO! O sistema não conseguiu alterar a SITUAÇÃO")))
            << log.texts().last().toStdString();
        EXPECT_TRUE(f.ArquivoGerado().isEmpty());
        EXPECT_TRUE(f.BtnGerarArquivo->isEnabled());
    });
    EXPECT_EQ(arquivos(QStringLiteral("REMESSA")), QStringList());
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_CtaOrigem = %1 AND Situacao = 2").arg(kConta)), 1);
}

QString linhaRetorno(std::initializer_list<std::pair<int, const char*>> campos)
{
    QString l(400, QLatin1Char(' '));
    for (const auto& [inicio, texto] : campos) {
        const QString t = QString::fromUtf8(texto);
        l.replace(inicio - 1, t.size(), t);
    }
    return l;
}

// A bank-001 return (tariff 2,50 at 182-188): instalment 8501-1 liquidated
// with interest (credited on 02/04/2026), 8501-2 rejected, and a title this
// system did not issue.
QString arquivoRetorno001(const QString& pasta)
{
    QString header = linhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {80, "BANCO DO BRASIL"},
                                   {95, "020426"}, {101, "0000042"}});
    header.replace(40, 6, QStringLiteral("123456"));
    header.replace(76, 3, QStringLiteral("001"));
    const auto detalhe = [](const char* comando, const char* natureza, const char* seu, const char* credito,
                            const char* valorPago, const char* juros) {
        return linhaRetorno({{1, "1"}, {18, "1234"}, {22, "5"}, {23, "00098765"}, {31, "0"}, {69, "85011"},
                             {81, natureza}, {107, "17"}, {109, comando}, {111, "020426"}, {117, seu},
                             {147, "300426"}, {153, "0000000010000"}, {176, credito}, {182, "0000250"},
                             {267, juros}, {306, valorPago}, {347, "METALURGICA D AVILA"}});
    };
    const QStringList linhas = {header,
                                detalhe("06", "00", "Q8501-1", "020426", "0000000010050", "0000000000300"),
                                detalhe("03", "05", "Q8501-2", "000000", "0000000000000", "0000000000000"),
                                detalhe("06", "00", "OUTRO", "020426", "0000000010000", "0000000000000"),
                                QStringLiteral("9") + QString(399, QLatin1Char(' '))};
    QDir().mkpath(pasta);
    const QString nome = QDir(pasta).filePath(QStringLiteral("CBR0204.RET"));
    QFile f(nome);
    f.open(QIODevice::WriteOnly);
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return nome;
}

TEST_F(CnabTela, AReturnFileProcessedTwiceSettlesOnceAndShowsTheForeignTitleRed)
{
    for (int vez = 0; vez < 2; ++vez) {
        mostra(1, [&](TFrmGera_CNAB& f) {
            EXPECT_EQ(f.LbTitulo->text(), QStringLiteral("Processamento do Arquivo de Retorno"));
            f.pEscolheConta(kConta);
            const QString arquivo = arquivoRetorno001(f.PastaConta(QStringLiteral("RETORNO")));
            f.EdArquivo_Retorno->setText(QDir::toNativeSeparators(arquivo));
            log.clear();
            log.answer(mbYes);
            Guard([&] { f.pProcessarArquivo(); });
            EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();  // the confirmation only
            EXPECT_EQ(Tag(f.BtnProcArquivo), 0);
            EXPECT_EQ(f.BtnProcArquivo->text(), QStringLiteral("Novo Arquivo"));
            ASSERT_EQ(f.CdsRetorno->RecordCount(), 3);
            f.CdsRetorno->First();
            EXPECT_EQ(f.CdsRetorno->FieldByName(QStringLiteral("Dsc_TipoOperacao"))->AsString(), QStringLiteral("Liquidação"));
            f.CdsRetorno->Last();
            EXPECT_TRUE(f.CdsRetorno->FieldByName(QStringLiteral("ID_Titulo"))->IsNull());
            EXPECT_EQ(f.DBGridArq_Retorno->model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
            const auto rel = f.fRelatorio(1);
            const QString pagina = rel->QRCNAB->Dump();
            EXPECT_TRUE(pagina.contains(QStringLiteral("ARQUIVO DE RETORNO")));
            EXPECT_TRUE(pagina.contains(QStringLiteral("CBR0204.RET")));
            EXPECT_EQ(rel->Totais().vReceber(), Currency::fromInt(300) - Currency::fromRaw(75000));
            EXPECT_EQ(rel->Totais().vCredito, Currency::fromRaw(2005000));
            Guard([&] { f.pNovoArquivo(); });
            EXPECT_EQ(f.BtnProcArquivo->text(), QStringLiteral("Processar Arquivo"));
        });
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ';' || Dta_Baixa || ';' || Vlr_Operacao || ';' || Vlr_JurosBx"
                                      " FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela = 1")).toString(),
              QStringLiteral("1;2026-04-02;100.50;3.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela = 2")).toInt(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8501")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501")), 4);
}

// With no account chosen (an installation may have none yet), the
// remittance's search and the return's processing say where an account is
// registered, as the main window names it.
TEST_F(CnabTela, WithoutAnAccountBothScreensSayWhereOneIsRegistered)
{
    const QString semConta = QStringLiteral("É obrigatório o preenchimento da conta bancária. Para cadastrar uma conta"
                                            " bancária, use Cadastros › Contas Bancárias.");
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        mostra(modo, [&](TFrmGera_CNAB& f) {
            log.clear();
            Guard([&] { modo == 0 ? f.pPesquisa() : f.pProcessarArquivo(); });
            EXPECT_EQ(log.texts(), QStringList{semConta});
        });
    }
}

TEST_F(CnabTela, AReturnOfAnotherAccountIsRefusedOnItsFirstTitle)
{
    sql(QStringLiteral("UPDATE Cta_Bancarias SET Cta_Numero = '55555' WHERE ID_CtaBancaria = %1").arg(kConta));
    const auto volta = qScopeGuard([] {
        sql(QStringLiteral("UPDATE Cta_Bancarias SET Cta_Numero = '98765' WHERE ID_CtaBancaria = %1").arg(kConta));
    });
    mostra(1, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta);
        f.EdArquivo_Retorno->setText(arquivoRetorno001(f.PastaConta(QStringLiteral("RETORNO"))));
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
        EXPECT_EQ(log.texts().last(), QStringLiteral("Conta bancária selecionada não confere com a conta do arquivo de retorno."));
        EXPECT_EQ(Tag(f.BtnProcArquivo), 1);
        EXPECT_FALSE(f.BtnResultadoRetorno->isVisibleTo(&f));
    });
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501")), 0);
}

// A record the reader cannot take ends the processing with the reader's
// message; the titles read before it stay listed with their occurrence and
// nothing is sent.
TEST_F(CnabTela, TitlesReadBeforeAFaultInTheFileKeepTheirOccurrence)
{
    mostra(1, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta);
        const QString arquivo = arquivoRetorno001(f.PastaConta(QStringLiteral("RETORNO")));
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        QStringList registros = QString::fromLatin1(a.readAll()).split(QStringLiteral("\r\n"));
        a.close();
        registros[2].replace(152, 13, QStringLiteral("00000000X0000"));  // the second title's value
        ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
        a.write(registros.join(QStringLiteral("\r\n")).toLatin1());
        a.close();
        f.EdArquivo_Retorno->setText(arquivo);
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
        ASSERT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.texts().last().contains(QStringLiteral("X"))) << log.texts().last().toStdString();
        EXPECT_EQ(Tag(f.BtnProcArquivo), 1);
        EXPECT_FALSE(f.BtnResultadoRetorno->isVisibleTo(&f));
        ASSERT_EQ(f.CdsRetorno->RecordCount(), 1);
        f.CdsRetorno->First();
        EXPECT_EQ(f.CdsRetorno->FieldByName(QStringLiteral("Dsc_TipoOperacao"))->AsString(), QStringLiteral("Liquidação"));
        EXPECT_EQ(f.CdsRetorno->FieldByName(QStringLiteral("Dsc_Ocorrencia"))->AsString(), QStringLiteral("06-Liquidação normal"));
        EXPECT_EQ(f.CdsRetorno->FieldByName(QStringLiteral("ID_BancOcorrencia"))->AsInteger(), kLiquidacao);
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Tit_Parcelas WHERE ID_Titulo = 8501 AND Parcela = 1")).toInt(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Tit_ParcOcorrencias"), QStringLiteral("ID_Titulo = 8501")), 0);
}

// A file the reader finds no titles in is a failure, not a processing
// of nothing.
TEST_F(CnabTela, AReturnFileWithoutTitlesIsRefused)
{
    mostra(1, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta);
        const QString nome = QDir(f.PastaConta(QStringLiteral("RETORNO"))).filePath(QStringLiteral("VAZIO.RET"));
        QFile a(nome);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("02RETORNO01COBRANCA\r\n");
        a.close();
        f.EdArquivo_Retorno->setText(nome);
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
        EXPECT_TRUE(log.texts().last().startsWith(QStringLiteral("O arquivo VAZIO.RET não traz títulos")))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(Tag(f.BtnProcArquivo), 1);
        EXPECT_EQ(f.BtnProcArquivo->text(), QStringLiteral("Processar Arquivo"));
    });
}

// The return occurrences the installation ships name each code as the bank
// class reading that bank's returns does (the classes that publish their
// texts), and every such bank the installation keeps has its settlement code.
TEST_F(CnabServidor, TheShippedReturnCatalogueNamesEachCodeAsTheBankClassReads)
{
    using namespace cobranca;
    const QHash<QString, std::function<QString(const QString&)>> textos = {
        {QStringLiteral("033"), [](const QString& c) { return TbkBanco033::VerificaOcorrenciaOriginal(c, laCNAB400); }},
        {QStringLiteral("041"), &TbkBanco041::VerificaOcorrenciaOriginal},
        {QStringLiteral("237"), &TbkBanco237::VerificaOcorrenciaOriginal},
        {QStringLiteral("291"), &TbkBanco291::VerificaOcorrenciaOriginal},
        {QStringLiteral("341"), &TbkBanco341::VerificaOcorrenciaOriginal},
        {QStringLiteral("353"), &TbkBanco353::VerificaOcorrenciaOriginal},
        {QStringLiteral("356"), &TbkBanco356::VerificaOcorrenciaOriginal},
        {QStringLiteral("394"), &TbkBanco394::VerificaOcorrenciaOriginal},
        {QStringLiteral("409"), &TbkBanco409::VerificaOcorrenciaOriginal},
        {QStringLiteral("422"), &TbkBanco422::VerificaOcorrenciaOriginal},
        {QStringLiteral("748"), &TbkBanco748::VerificaOcorrenciaOriginal},
        {QStringLiteral("756"), &TbkBanco756::VerificaOcorrenciaOriginal},
    };
    QSet<QString> liquidam;
    int vistos = 0;
    const QStringList catalogo = valorSql(QStringLiteral("SELECT string_agg(Cod_Banco || '|' || Cod_Ocorrencia || '|'"
                                                       " || Tipo_Operacao || '|' || Descricao, E'\\n' ORDER BY Cod_Banco,"
                                                       " Cod_Ocorrencia) FROM Banc_Ocorrencias WHERE Tipo_Ocorrencia = 2"
                                                       " AND Cod_Comando IS NULL"))
                                   .toString()
                                   .split(u'\n');
    for (const QString& l : catalogo) {
        const QStringList c = l.split(u'|');
        ASSERT_EQ(c.size(), 4) << l.toStdString();
        const auto texto = textos.find(c[0]);
        if (texto == textos.end())
            continue;
        ++vistos;
        EXPECT_EQ(c[3], (*texto)(c[1])) << l.toStdString();
        if (c[2].toInt() == kOperacaoLiquidacao)
            liquidam << c[0];
    }
    EXPECT_GE(vistos, 250);
    // Banks the Central Bank's list no longer has (291, 353, 356, 409) get
    // theirs only where the installation keeps the bank.
    for (auto it = textos.cbegin(); it != textos.cend(); ++it) {
        if (linhas(QStringLiteral("Bancos"), QStringLiteral("Cod_Banco = '%1'").arg(it.key())) > 0)
            EXPECT_TRUE(liquidam.contains(it.key())) << it.key().toStdString();
    }
}

// The road of every bank's money, as a user takes it on an installation with
// only what ships: the remittance screen numbers and writes the bank's file
// for three instalments of 100,00 (the bank's class, from the instalments the
// server numbered); the bank answers, in its own layout's places, that one
// was paid exactly, one late with interest and fine (107,00) and one short
// (90,00), with a fee of 1,95 each, and that a slip of nobody here was paid
// (50,00); the return screen reads it with the bank's reader, finds each
// occurrence in the shipped catalogue and has the server settle. Each paid
// instalment is settled once, its account moved by what the bank credited,
// the fee, interest and fine kept apart, the short one leaving 10,00 open;
// the unknown credit is named in the print; the same file again settles
// nothing. Then the same with nosso números 99999 to 100001: a bank whose
// numbers stop at 99999 (bank 001 under a six-digit agreement) refuses the
// remittance and no file number is used; the others settle as before.
using cobranca::laCNAB240;
using cobranca::laCNAB400;
using cobranca::TbkTitulo;
using cobranca::TLayoutArquivo;

// A field of the bank's return: its first position and width (0: the
// layout does not give it, or the reader does not read it).
struct Campo {
    int pos = 0, larg = 0;
};

struct LeiauteRetorno {
    const char* banco;
    TLayoutArquivo layout;
    // The account as the bank names it, and its wallet.
    const char* agencia;
    const char* conta;
    const char* cedente;
    const char* convenio;
    const char* carteira;
    // The file header's fields beyond the common ones.
    std::initializer_list<std::pair<int, const char*>> header;
    char registro;          // the detail's kind ('T': segments T and U of CNAB240)
    const char* liquidacao; // the settlement's code (001's CNAB400: its command)
    int seu;                // the "seu número"
    Campo remessa;          // the nosso número as the remittance writes it...
    int retorno;            // ...and where the return gives it back
    Campo agenciaRet, contaRet; // the beneficiary's agency and account (CNAB240: in the file header)
    Campo tarifa;
    int pago, creditado = 0, juros = 0, multa = 0;
    int credito = 0;        // the credit date (0: the occurrence's date stands for it)
    char formaCredito = 'c'; // 'c' ddmmaa, 'L' ddmmaaaa, 'A' yyyymmdd
    QString (*forma)(qint64 nosso) = nullptr; // the return's own shape of the number
    const char* sufixo = "";                   // what the return gives after the number
    bool curto = false;                        // numbers stop at 99999
    bool contaNoHeader = false;                // CNAB400: the agency and account in the file header
    // An account of one layout whose bank's class takes another for a side:
    // bank 033 writes CNAB400 whatever the account asks, bank 748 reads its
    // returns in CNAB400 only.
    bool remessa400 = false, retorno400 = false;
};

QString centavos(const Currency& v, int largura)
{
    return QString::number(v.rounded(2).raw() / 100).rightJustified(largura, u'0');
}

QString santander7(qint64 nosso)
{
    TbkTitulo t;
    t.NossoNumero = QString::number(nosso);
    return QString::number(nosso).rightJustified(7, u'0') + cobranca::fDigitoNossoNumeroSantander(t);
}

QString real15(qint64 nosso)
{
    return QString::number(nosso).rightJustified(15, u'0');
}


// The banks the Central Bank's list no longer has: an installation that
// still collects with one registers it, and its return codes come with it.
const QStringList kBancosRegistrados = {"151", "275", "291", "353", "356", "409"};

TEST_F(CnabTela, EveryBanksLiquidationOfItsRemittanceSettlesEachTitleOnce)
{
    const LeiauteRetorno kLeiautes[] = {
        // banco, layout, agência, conta, cedente, convênio, carteira, header, registro, liquidação, seu,
        // remessa, retorno, agência, conta, tarifa, pago, creditado, juros, multa, crédito
        {"001", laCNAB400, "1234", "12345", "123456", "1234567", "17", {{41, "000000"}, {101, "0000007"}}, '7', "06", 117,
         {71, 10}, 71, {18, 4}, {23, 8}, {182, 7}, 254, 306, 267, 0, 176},
        {"001", laCNAB400, "1234", "12346", "123456", "123456", "17", {{41, "123456"}, {101, "0000007"}}, '1', "06", 117,
         {69, 5}, 69, {18, 4}, {23, 8}, {182, 7}, 254, 306, 267, 0, 176, 'c', nullptr, "", true},
        {"021", laCNAB400, "1234", "12345", "12345", "", "2", {{101, "0000007"}}, '1', "06", 38, {63, 8}, 63, {}, {18, 11},
         {176, 13}, 254, 0, 267, 0, 296},
        {"033", laCNAB400, "1234", "12345", "12345", "", "101", {}, '1', "06", 38, {63, 8}, 63, {18, 4}, {22, 8}, {176, 13},
         254, 0, 267, 0, 296},
        {"041", laCNAB400, "123", "12345", "12345", "", "1", {}, '1', "06", 38, {63, 10}, 63, {18, 3}, {21, 6}, {176, 13}, 254,
         0, 267, 0, 296, 'c', nullptr, "5"},
        {"104", laCNAB400, "1234", "12345", "200456", "", "01", {}, '1', "21", 32, {59, 15}, 59, {18, 4}, {22, 6}, {176, 13},
         254, 0, 267, 0, 294},
        {"237", laCNAB400, "1234", "12345", "12345", "", "9", {{109, "00007"}}, '1', "06", 38, {71, 12}, 71, {25, 5}, {30, 7},
         {176, 13}, 254, 0, 267, 0, 296},
        {"275", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 117, {}, 45, {19, 4}, {24, 7}, {176, 13}, 254, 0,
         267, 0, 296, 'c', &real15},
        {"291", laCNAB400, "0057", "12345", "123456", "", "1", {}, '1', "06", 38, {75, 8}, 139, {169, 4}, {}, {202, 13}, 254, 0,
         267},
        {"320", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 38, {63, 8}, 63, {169, 4}, {}, {176, 13}, 254, 0,
         267},
        {"341", laCNAB400, "1234", "12345", "12345", "", "112", {{109, "00007"}}, '1', "06", 38, {63, 8}, 63, {18, 4},
         {24, 5}, {176, 13}, 254, 0, 267, 0, 296},
        {"353", laCNAB400, "1234", "12345", "12345", "", "101", {}, '1', "06", 38, {}, 63, {169, 4}, {}, {176, 13}, 254, 0, 267,
         0, 0, 'c', &santander7},
        {"356", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 117, {65, 7}, 65, {19, 4}, {24, 7}, {176, 13}, 254,
         0, 267, 0, 296},
        {"389", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 38, {67, 10}, 67, {18, 4}, {24, 7}, {176, 13}, 254,
         0, 267, 0, 296},
        {"394", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 38, {63, 14}, 63, {169, 4}, {}, {176, 13}, 254, 0,
         267},
        {"399", laCNAB400, "1234", "12345", "12345678901", "", "1", {}, '1', "06", 63, {63, 10}, 127, {34, 4}, {38, 6}, {}, 254,
         0, 267, 0, 0, 'c', nullptr, "", false, true},
        {"409", laCNAB400, "0123", "12345", "12345", "", "1", {}, '1', "06", 38, {63, 11}, 63, {18, 4}, {22, 6}, {176, 13}, 254,
         0, 267},
        {"422", laCNAB400, "1234", "12345", "12345", "", "1", {}, '1', "06", 38, {63, 9}, 63, {169, 4}, {}, {176, 13}, 254, 0,
         267},
        {"479", laCNAB400, "1234", "12345", "12345", "", "1", {}, '1', "06", 38, {63, 9}, 63, {}, {}, {176, 13}, 254, 0, 267, 0,
         286},
        {"745", laCNAB400, "1234", "12345", "123456", "", "1", {}, '1', "06", 38, {65, 12}, 65, {169, 5}, {}, {176, 13}, 254, 0,
         267},
        {"748", laCNAB400, "010102", "12345", "12345", "", "01", {{97, "270114"}}, '1', "06", 117, {48, 9}, 48, {}, {27, 5},
         {176, 13}, 254, 0, 267, 280, 329, 'A', nullptr, "", false, true},
        {"756", laCNAB400, "4321", "12345", "12345", "", "01", {{101, "0000007"}}, '1', "06", 38, {63, 12}, 63, {18, 4}, {23, 8},
         {182, 7}, 254, 0, 267, 0, 176},
        {"001", laCNAB240, "1234", "12347", "123456", "1234567", "17", {}, 'T', "06", 106, {45, 10}, 45, {53, 5}, {59, 12},
         {199, 15}, 78, 93, 18, 0, 146, 'L'},
        {"104", laCNAB240, "1234", "12346", "200456", "", "01", {{59, "200456"}}, 'T', "06", 59, {43, 15}, 42, {53, 5}, {},
         {199, 15}, 78, 93, 18, 0, 146, 'L'},
        {"756", laCNAB240, "4321", "12346", "12345", "", "01", {}, 'T', "06", 106, {38, 10}, 38, {53, 5}, {59, 12}, {199, 15},
         78, 93, 18, 0, 146, 'L'},
        {"151", laCNAB240, "1234", "12345", "12345", "", "1", {}, 'T', "06", 59, {48, 9}, 48, {53, 5}, {65, 6}, {}, 80, 95, 18,
         0, 149, 'L'},
        // A CNAB240 account at bank 033 sends and gets back CNAB400, at the
        // places of its CNAB400 row.
        {"033", laCNAB240, "1234", "12346", "12345", "", "101", {}, '1', "06", 38, {63, 8}, 63, {18, 4}, {22, 8}, {176, 13},
         254, 0, 267, 0, 296, 'c', nullptr, "", false, false, true, true},
        // One at bank 748 sends CNAB240 (the number at 38 of segment P) and
        // gets back CNAB400.
        {"748", laCNAB240, "010102", "12346", "12345", "", "01", {{97, "270114"}}, '1', "06", 117, {38, 9}, 48, {}, {27, 5},
         {176, 13}, 254, 0, 267, 280, 329, 'A', nullptr, "", false, true, false, true},
    };
    const Currency fee = Currency::fromRaw(19500);
    const Currency pagos[] = {Currency::fromInt(100), Currency::fromInt(107), Currency::fromInt(90)};
    const Currency desconhecido = Currency::fromInt(50);
    int i = 0;
    for (const LeiauteRetorno& b : kLeiautes) {
        ++i;
        const QString banco = QString::fromLatin1(b.banco);
        const bool cnab240 = b.layout == laCNAB240;
        const bool remessa240 = cnab240 && !b.remessa400, retorno240 = cnab240 && !b.retorno400;
        for (const qint64 primeiro : {qint64(123), qint64(99999)}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 convênio \"%3\", nossos números de %4")
                             .arg(banco, cnab240 ? QStringLiteral("CNAB240") : QStringLiteral("CNAB400"),
                                  QString::fromLatin1(b.convenio))
                             .arg(primeiro)
                             .toStdString());
            // Each pass on an account of its own (the first pass leaves a
            // remainder open on its account).
            const int conta = primeiro == 123 ? 8600 + i : 8640 + i, titulo = conta;
            const QString numeroConta =
                primeiro == 123 ? QString::fromLatin1(b.conta) : u'9' + QString::fromLatin1(b.conta).mid(1);
            if (kBancosRegistrados.contains(banco))
                sql(QStringLiteral("INSERT INTO Bancos (Cod_Banco, Nome) VALUES ('%1', 'Banco %1') ON CONFLICT DO NOTHING")
                        .arg(banco));
            ASSERT_GE(linhas(QStringLiteral("Banc_Ocorrencias"),
                             QStringLiteral("Cod_Banco = '%1' AND Tipo_Ocorrencia = 2 AND Tipo_Operacao = 2").arg(banco)),
                      1)
                << "the shipped catalogue has the bank's liquidations";
            // The bank's wallet the company issues (one the installation
            // already keeps, or a new one).
            sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Impr_Boleto)"
                               " VALUES (%1, '%2', '%3', 'Simples %1', 0) ON CONFLICT DO NOTHING")
                    .arg(conta)
                    .arg(banco, QString::fromLatin1(b.carteira)));
            const int carteira = valorSql(QStringLiteral("SELECT ID_Carteira FROM Banc_Carteiras WHERE Cod_Banco = '%1'"
                                                         " AND Cod_Carteira = '%2' AND Impr_Boleto = 0")
                                              .arg(banco, QString::fromLatin1(b.carteira)))
                                     .toInt();
            ASSERT_GT(carteira, 0);
            sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                               " Cta_Numero, Cta_Digito, ID_Correntista, ID_Carteira, Ced_Codigo, Ced_Digito, Nro_Contrato)"
                               " VALUES (%1, 1, '%2', '%3', '0', '%4', '1', 1, %7, '%5', '7', NULLIF('%6', '')::numeric)"
                               " ON CONFLICT (ID_CtaBancaria) DO UPDATE SET Nro_Contrato = EXCLUDED.Nro_Contrato")
                    .arg(conta)
                    .arg(banco, QString::fromLatin1(b.agencia), numeroConta, QString::fromLatin1(b.cedente),
                         QString::fromLatin1(b.convenio))
                    .arg(carteira));
            sql(QStringLiteral("DELETE FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(conta));
            sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(conta));
            sql(QStringLiteral("DELETE FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(conta));
            sql(QStringLiteral("INSERT INTO Cta_BancCfg (ID_CtaBancaria, Nro_Remessa, Nosso_Numero, LayoutArquivo)"
                               " VALUES (%1, 6, %2, %3)")
                    .arg(conta)
                    .arg(primeiro - 1)
                    .arg(cnab240 ? 1 : 0));
            // Three instalments of 100,00 the company issues, waiting for the
            // remittance, without a bank reference yet.
            sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                               " Tipo_Titulo, Operacao) VALUES (1, %1, %2, %1, '2026-03-02', 300, 1, 1)")
                    .arg(titulo)
                    .arg(kCliente));
            for (int n = 1; n <= 3; ++n)
                sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                                   " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Situacao, Status)"
                                   " VALUES (%1, %2, '2026-03-02', '2026-06-10', 100, 100, %3, %4, 13, 1, 0)")
                        .arg(titulo)
                        .arg(n)
                        .arg(conta)
                        .arg(carteira));

            // The remittance, from the screen.
            QStringList escrito;
            mostra(0, [&](TFrmGera_CNAB& f) {
                seleciona(f, conta);
                ASSERT_EQ(f.CdsSelecao->RecordCount(), 3) << log.texts().join(u'|').toStdString();
                log.answer(mbYes);
                Guard([&] { f.pGerarArquivo(); });
                if (b.curto && primeiro == 99999) {
                    EXPECT_TRUE(f.ArquivoGerado().isEmpty());
                    EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("acabaram"), Qt::CaseInsensitive))
                        << log.texts().join(u'|').toStdString();
                    return;
                }
                ASSERT_FALSE(f.ArquivoGerado().isEmpty()) << log.texts().join(u'|').toStdString();
                QFile a(QDir(f.PastaConta(QStringLiteral("REMESSA"))).filePath(f.ArquivoGerado()));
                ASSERT_TRUE(a.open(QIODevice::ReadOnly));
                escrito = QString::fromLatin1(a.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            });
            if (b.curto && primeiro == 99999) {
                // Nothing went out: the instalments wait, and no file number
                // was used.
                EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo = %1 AND Situacao = 1").arg(titulo)), 3);
                EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Remessa FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(conta))
                              .toInt(),
                          6);
                continue;
            }
            if (HasFatalFailure())
                return;
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Remessa FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(conta))
                          .toInt(),
                      7);
            EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Nosso_Numero::text, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                              " WHERE ID_Titulo = %1").arg(titulo))
                          .toString(),
                      QStringLiteral("%1 %2 %3").arg(primeiro).arg(primeiro + 1).arg(primeiro + 2));
            ASSERT_FALSE(escrito.isEmpty());
            EXPECT_EQ(escrito.first().size(), remessa240 ? 240 : 400);
            QStringList detalhes;
            for (const QString& l : escrito) {
                if (remessa240 ? (l.mid(7, 1) == QLatin1String("3") && l.mid(13, 1) == QLatin1String("P"))
                            : (l.startsWith(u'1') || l.startsWith(u'7')))
                    detalhes << l;
            }
            ASSERT_EQ(detalhes.size(), 3);

            // The bank's return, in its layout's places.
            const auto poe = [](QString& l, int inicio, const QString& texto) {
                if (inicio > 0)
                    l.replace(inicio - 1, texto.size(), texto);
            };
            const auto numero = [](const QString& v, int largura) { return v.rightJustified(largura, u'0').right(largura); };
            QStringList arquivo;
            if (retorno240) {
                QString h = fHeaderRetorno240(b.banco, {});
                poe(h, b.agenciaRet.pos, numero(QString::fromLatin1(b.agencia), b.agenciaRet.larg));
                poe(h, b.contaRet.pos, numero(numeroConta, b.contaRet.larg));
                for (const auto& [inicio, texto] : b.header)
                    poe(h, inicio, QString::fromLatin1(texto));
                arquivo << h << fLoteRetorno240(b.banco, "12012027", "00000007");
            } else {
                QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "140127"}});
                h.replace(76, 3, banco);
                for (const auto& [inicio, texto] : b.header)
                    poe(h, inicio, QString::fromLatin1(texto));
                if (b.contaNoHeader) {
                    poe(h, b.agenciaRet.pos, numero(QString::fromLatin1(b.agencia), b.agenciaRet.larg));
                    poe(h, b.contaRet.pos, numero(numeroConta, b.contaRet.larg));
                }
                arquivo << h;
            }
            // Each title: what was paid, the interest (with the fine where the
            // layout has no place of its own for it) and the fine.
            struct Pagamento {
                QString seu, nosso;
                Currency pago, juros, multa;
            };
            QList<Pagamento> pagamentos;
            for (int n = 1; n <= 3; ++n) {
                const qint64 nosso = primeiro + n - 1;
                const QString campo = b.forma ? b.forma(nosso) : detalhes[n - 1].mid(b.remessa.pos - 1, b.remessa.larg)
                                                       + QString::fromLatin1(b.sufixo);
                // A number the return does not give matches any instalment:
                // the field copied must hold the number, not blanks or zeros.
                EXPECT_TRUE(campo.contains(QRegularExpression(QStringLiteral("[1-9]")))) << campo.toStdString();
                const Currency juros = n == 2 ? Currency::fromInt(b.multa ? 5 : 7) : Currency();
                const Currency multa = n == 2 && b.multa ? Currency::fromInt(2) : Currency();
                pagamentos.append({fSeuNumero(titulo, n), campo, pagos[n - 1], juros, multa});
            }
            pagamentos.append({QStringLiteral("SEMTITULO"), pagamentos[0].nosso, desconhecido, Currency(), Currency()});
            for (const Pagamento& p : pagamentos) {
                const Currency creditado = p.pago - fee;
                QString l = retorno240 ? fLinhaRetorno({{4, "0001"}, {8, "3"}, {14, "T"}}, 240)
                                    : fLinhaRetorno({{111, "120127"}});
                QString u = retorno240 ? fLinhaRetorno({{4, "0001"}, {8, "3"}, {14, "U"}, {138, "12012027"}}, 240) : QString();
                QString& valores = retorno240 ? u : l;
                if (retorno240) {
                    poe(l, 1, banco);
                    poe(u, 1, banco);
                    poe(l, 16, QString::fromLatin1(b.liquidacao));
                } else {
                    poe(l, 1, QString(QChar::fromLatin1(b.registro)));
                    poe(l, 109, QString::fromLatin1(b.liquidacao));
                    if (banco == QLatin1String("001"))
                        poe(l, b.registro == '7' ? 87 : 81, QStringLiteral("00")); // the nature of the receipt
                    if (!b.contaNoHeader) {
                        poe(l, b.agenciaRet.pos, numero(QString::fromLatin1(b.agencia), b.agenciaRet.larg));
                        // Bank 104 names the account by the beneficiary's code.
                        poe(l, b.contaRet.pos,
                            numero(banco == QLatin1String("104") ? QString::fromLatin1(b.cedente) : numeroConta,
                                   b.contaRet.larg));
                    }
                }
                poe(l, b.seu, p.seu);
                poe(l, b.retorno, p.nosso);
                poe(l, b.tarifa.pos, centavos(fee, b.tarifa.larg));
                const int largura = retorno240 ? 15 : 13;
                poe(valores, b.pago, centavos(p.pago, largura));
                poe(valores, b.creditado, centavos(creditado, largura));
                poe(valores, b.juros, centavos(p.juros, largura));
                poe(valores, b.multa, centavos(p.multa, largura));
                poe(valores, b.credito,
                    b.formaCredito == 'A' ? QStringLiteral("20270114")
                    : b.formaCredito == 'L' ? QStringLiteral("14012027")
                                            : QStringLiteral("140127"));
                arquivo << l;
                if (retorno240)
                    arquivo << u;
            }
            if (retorno240)
                arquivo << fTrailerRetorno240(b.banco, '5') << fTrailerRetorno240(b.banco, '9');
            else
                arquivo << fTrailerRetorno();

            // What the bank's reader gives as the fee and as credited: the
            // fee is booked apart, the account moves by the credit.
            const Currency tarifa = b.tarifa.pos ? fee : Currency();
            const auto credito = [&](const Currency& pago) { return b.creditado ? pago - fee : pago - tarifa; };

            for (int vez = 1; vez <= 2; ++vez) {
                SCOPED_TRACE(vez == 1 ? "first reading" : "the same file again");
                mostra(1, [&](TFrmGera_CNAB& f) {
                    f.pEscolheConta(conta);
                    QFile a(QDir(f.PastaConta(QStringLiteral("RETORNO"))).filePath(QStringLiteral("RETORNO.RET")));
                    ASSERT_TRUE(a.open(QIODevice::WriteOnly | QIODevice::Truncate));
                    a.write((arquivo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
                    a.close();
                    processa(f, a.fileName());
                    ASSERT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
                    ASSERT_EQ(f.CdsRetorno->RecordCount(), 4);
                    QStringList operacoes;
                    for (f.CdsRetorno->First(); !f.CdsRetorno->Eof(); f.CdsRetorno->Next())
                        operacoes << f.CdsRetorno->FieldByName(QStringLiteral("Dsc_TipoOperacao"))->AsString();
                    EXPECT_EQ(operacoes, QStringList(4, QStringLiteral("Liquidação")));
                    f.CdsRetorno->Last();
                    EXPECT_TRUE(f.CdsRetorno->FieldByName(QStringLiteral("ID_Titulo"))->IsNull());
                    const auto rel = f.fRelatorio(1);
                    const TotaisCNAB t = rel->Totais();
                    // The credits that settled nothing, each named with its
                    // amount: the unknown one, and the second time every one.
                    QList<Currency> esperados;
                    if (vez == 2)
                        esperados = {credito(pagos[0]), credito(pagos[1]), credito(pagos[2])};
                    esperados << credito(desconhecido);
                    EXPECT_EQ(t.vCreditosSemBaixa, esperados);
                    EXPECT_TRUE(t.sSemValor.isEmpty());
                    const QString pagina = rel->QRCNAB->Dump();
                    EXPECT_TRUE(pagina.contains(QStringLiteral("Atenção: %1 crédito(s) do banco, somando %2, não baixaram"
                                                               " nenhuma parcela (documento(s) %3: %4")
                                                    .arg(esperados.size())
                                                    .arg(fTextoMoeda(t.vSemBaixa), t.sSemBaixa.value(0),
                                                         fTextoMoeda(esperados[0]))))
                        << pagina.toStdString();
                    EXPECT_EQ(t.sSemBaixa.size(), esperados.size());
                });
                if (HasFatalFailure())
                    return;
                // Each instalment settled once by what its payer paid; the
                // account moved by what the bank credited.
                EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Operacao || ':'"
                                                  " || Vlr_TxBancoBx || ':' || Vlr_JurosBx || ':' || Vlr_MultaBx, ' '"
                                                  " ORDER BY Parcela) FROM Tit_Parcelas WHERE ID_Titulo = %1"
                                                  " AND Parcela <= 3").arg(titulo))
                              .toString(),
                          QStringLiteral("1:1:%1:%4:0.00:0.00 2:1:%2:%4:%5:%6 3:1:%3:%4:0.00:0.00")
                              .arg(credito(pagos[0]).toFixed(2), credito(pagos[1]).toFixed(2), credito(pagos[2]).toFixed(2),
                                   tarifa.toFixed(2), Currency::fromInt(b.multa ? 5 : 7).toFixed(2),
                                   Currency::fromInt(b.multa ? 2 : 0).toFixed(2))
                              .replace(u',', u'.'));
                EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Vlr_Movimento, ' ' ORDER BY Parcela)"
                                                  " FROM Cta_BancMovimentos WHERE ID_Titulo = %1").arg(titulo))
                              .toString(),
                          QStringLiteral("1:%1 2:%2 3:%3")
                              .arg(credito(pagos[0]).toFixed(2), credito(pagos[1]).toFixed(2), credito(pagos[2]).toFixed(2))
                              .replace(u',', u'.'));
                // The short payment leaves what the payer still owes, 10,00,
                // whatever the bank charged the clinic.
                EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela_Origem || ':' || Vlr_Liquido || ':' || Status, ' ')"
                                                  " FROM Tit_Parcelas WHERE ID_Titulo = %1 AND Parcela_Origem IS NOT NULL")
                                       .arg(titulo))
                              .toString(),
                          QStringLiteral("3:10.00:0"));
                EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Vlr_Pago || ':' || Baixou, ' ' ORDER BY"
                                                  " ID_ParcOcorrencia) FROM Tit_ParcOcorrencias WHERE ID_Titulo = %1").arg(titulo))
                              .toString(),
                          vez == 1 ? QStringLiteral("1:100.00:1 2:107.00:1 3:90.00:1")
                                   : QStringLiteral("1:100.00:1 2:107.00:1 3:90.00:1 1:100.00:0 2:107.00:0 3:90.00:0"));
            }
        }
    }
}

// An account at bank 341 (agency 1572, account 12345-6, wallet 109) with
// title 8506 in three instalments of 100,00 sent to the bank (our numbers
// 85061..85063).
constexpr int kConta341 = 87;
constexpr int kCarteira341 = 8504;

void conta341ComTitulo()
{
    sql(QStringLiteral("DELETE FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kConta341));
    sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(kConta341));
    sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao, Impr_Boleto)"
                       " VALUES (%1, '341', '109', 'Direta', 0) ON CONFLICT DO NOTHING")
            .arg(kCarteira341));
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                       " Cta_Digito, ID_Correntista, ID_Carteira, Ced_Codigo) VALUES (%1, 1, '341', '1572', '12345', '6',"
                       " 1, %2, '12345') ON CONFLICT DO NOTHING")
            .arg(kConta341)
            .arg(kCarteira341));
    sql(QStringLiteral("INSERT INTO Titulos (ID_Empresa, ID_Titulo, ID_Pessoa, Nro_Docto, Dta_Emissao, Vlr_Titulo,"
                       " Tipo_Titulo, Operacao) VALUES (1, 8506, %1, 4506, '2026-03-01', 300, 1, 1)")
            .arg(kCliente));
    for (int n = 1; n <= 3; ++n)
        sql(QStringLiteral("INSERT INTO Tit_Parcelas (ID_Titulo, Parcela, Dta_Emissao, Dta_Vencimento, Vlr_Parcela,"
                           " Vlr_Liquido, ID_CtaOrigem, ID_Carteira, ID_EspecieDocumento, Nosso_Numero, Situacao, Status)"
                           " VALUES (8506, %1, '2026-03-01', '2026-03-31', 100, 100, %2, %3, 13, %4, 2, 0)")
                .arg(n)
                .arg(kConta341)
                .arg(kCarteira341)
                .arg(85060 + n));
}

// The bank's return file (CNAB 400 of bank 341) in the folder: instalment 1
// settled (06), 2 settled at a notary (08), 3 under an occurrence the
// catalogue lacks (77); with primeiraDuasVezes, instalment 1's liquidation
// comes again after the others.
QString arquivoRetorno341(const QString& pasta, bool primeiraDuasVezes = false)
{
    QString header = linhaRetorno({{1, "02RETORNO01COBRANCA"}, {27, "1572"}, {33, "12345"}, {47, "CLINICA EXEMPLO"},
                                   {95, "020426"}, {109, "00042"}});
    header.replace(76, 3, QStringLiteral("341"));
    const auto detalhe = [](const char* ocorrencia, const char* seu, const char* nosso) {
        return linhaRetorno({{1, "102"}, {4, "12345678000199"}, {18, "1572"}, {24, "12345"}, {29, "6"},
                             {38, seu}, {63, nosso}, {83, "109"}, {109, ocorrencia}, {111, "020426"},
                             {117, "4506"}, {147, "310326"}, {153, "0000000010000"}, {176, "0000000000000"},
                             {254, "0000000010000"}, {267, "0000000000000"}, {296, "020426"},
                             {325, "METALURGICA D AVILA"}});
    };
    QStringList linhas = {header, detalhe("06", "Q8506-1", "00085061"), detalhe("08", "Q8506-2", "00085062"),
                          detalhe("77", "Q8506-3", "00085063")};
    if (primeiraDuasVezes)
        linhas << detalhe("06", "Q8506-1", "00085061");
    linhas << QStringLiteral("9") + QString(399, u' ');
    QDir().mkpath(pasta);
    const QString nome = QDir(pasta).filePath(QStringLiteral("ITAU0204.RET"));
    QFile f(nome);
    f.open(QIODevice::WriteOnly);
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return nome;
}

// A bank-341 return on the occurrence catalogue the installation ships
// (nobody added a code): a normal settlement and one at the notary settle
// their instalments; a code the catalogue lacks settles nothing and the
// result report names it.
TEST_F(CnabTela, AReturnOnTheShippedCatalogueSettlesAndTheReportNamesAnUnknownOccurrence)
{
    conta341ComTitulo();
    mostra(1, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta341);
        processa(f, arquivoRetorno341(f.PastaConta(QStringLiteral("RETORNO"))));
        EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
        ASSERT_EQ(f.CdsRetorno->RecordCount(), 3);
        QStringList ocorrencias;
        for (f.CdsRetorno->First(); !f.CdsRetorno->Eof(); f.CdsRetorno->Next())
            ocorrencias << f.CdsRetorno->FieldByName(QStringLiteral("Dsc_TipoOperacao"))->AsString() + u'/'
                               + f.CdsRetorno->FieldByName(QStringLiteral("Dsc_Ocorrencia"))->AsString();
        EXPECT_EQ(ocorrencias, (QStringList{QStringLiteral("Liquidação/06-LIQUIDAÇÃO NORMAL"),
                                            QStringLiteral("Liquidação/08-LIQUIDAÇÃO EM CARTÓRIO"),
                                            QStringLiteral("Não Aplicável/")}));
        const auto rel = f.fRelatorio(1);
        EXPECT_EQ(rel->Totais().sOcorrenciasDesconhecidas, QStringList{QStringLiteral("77")});
        const QString pagina = rel->QRCNAB->Dump();
        EXPECT_TRUE(pagina.contains(QStringLiteral("Desconhecida: 77"))) << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(fAvisoOcorrenciasDesconhecidas({QStringLiteral("77")}))) << pagina.toStdString();
        EXPECT_TRUE(rel->Totais().sSemBaixa.isEmpty());
        // The same file again: its two liquidations settle nothing now, and
        // the report lists them as money received that nothing took.
        f.pNovoArquivo();
        f.EdArquivo_Retorno->setText(QDir::toNativeSeparators(arquivoRetorno341(f.PastaConta(QStringLiteral("RETORNO")))));
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
        const auto novo = f.fRelatorio(1);
        const TotaisCNAB t = novo->Totais();
        EXPECT_EQ(t.sSemBaixa, (QStringList{QStringLiteral("4506-1"), QStringLiteral("4506-2")}));
        EXPECT_EQ(fTextoMoeda(t.vSemBaixa), QStringLiteral("R$ 200,00"));
        const QString segunda = novo->QRCNAB->Dump();
        EXPECT_TRUE(segunda.contains(QStringLiteral("Atenção: 2 crédito(s) do banco, somando R$ 200,00, não baixaram nenhuma"
                                                    " parcela (documento(s) 4506-1: R$ 100,00; 4506-2: R$ 100,00)")))
            << segunda.toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8506"))
                  .toString(),
              QStringLiteral("1:1 2:1 3:0"));
}

// A file that names instalment 1 twice: the first liquidation settles it,
// and the report names the second alone as money received that nothing
// took, not the one that settled.
TEST_F(CnabTela, AnInstalmentTwiceInTheFileIsReportedOnceAsSettlingNothing)
{
    conta341ComTitulo();
    mostra(1, [&](TFrmGera_CNAB& f) {
        f.pEscolheConta(kConta341);
        f.EdArquivo_Retorno->setText(
            QDir::toNativeSeparators(arquivoRetorno341(f.PastaConta(QStringLiteral("RETORNO")), true)));
        log.clear();
        log.answer(mbYes);
        Guard([&] { f.pProcessarArquivo(); });
        ASSERT_EQ(f.CdsRetorno->RecordCount(), 4);
        QStringList marcadas;
        for (f.CdsRetorno->First(); !f.CdsRetorno->Eof(); f.CdsRetorno->Next())
            marcadas << f.CdsRetorno->FieldByName(QStringLiteral("Sem_Baixa"))->AsString();
        EXPECT_EQ(marcadas, (QStringList{QString(), QString(), QString(), QStringLiteral("1")}));
        // The screen marks the credit that settled nothing, as the report names it.
        const auto cor = [&](int linha) {
            return f.DBGridArq_Retorno->model()->index(linha, 0).data(Qt::ForegroundRole);
        };
        EXPECT_FALSE(cor(0).isValid());
        EXPECT_EQ(cor(3).value<QColor>(), QColor(255, 0, 0));
        const TotaisCNAB t = f.fRelatorio(1)->Totais();
        EXPECT_EQ(t.sSemBaixa, QStringList{QStringLiteral("4506-1")});
        EXPECT_EQ(fTextoMoeda(t.vSemBaixa), QStringLiteral("R$ 100,00"));
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8506"))
                  .toString(),
              QStringLiteral("1:1 2:1 3:0"));
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8506")), 2);
}

// --- From the main window ---------------------------------------------------------------------------

constexpr int kChefe = 960385;
const QString kSenhaChefe = QStringLiteral("Cn4bRem85");
const char* const kPasta = "85";

class PercursoCnab : public CnabTela {
protected:
    void SetUp() override
    {
        CnabTela::SetUp();
        if (valorSql(QStringLiteral("SELECT count(*) FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kChefe)).toInt() == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Carla Cobrança"), QStringLiteral("carla85"), kSenhaChefe);
    }

    static void escolheConta(TFrmGera_CNAB& f, const QString& conta = QStringLiteral("98765 - 0"))
    {
        f.LcbConta->showPopup();
        f.LcbConta->hidePopup();
        const int i = f.LcbConta->findText(conta, Qt::MatchContains);
        ASSERT_GE(i, 0);
        f.LcbConta->setCurrentIndex(i);
        Q_EMIT f.LcbConta->activated(i);
    }
};

// "Remessa CNAB" for a bank-001 account: search, "Todos »", "Ir para Próxima
// Fase »", "Gerar Arquivo", the result report; then "Retorno CNAB" with the
// bank's file for two of them (one liquidated with interest, one rejected)
// and a title of someone else, its report, and the same file once more.
TEST_F(PercursoCnab, RemittanceThenReturnFromTheMainWindow)
{
    RespostaLogin chefe{QStringLiteral("carla85"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    int vez = 0;
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* p = dynamic_cast<ReportPreview*>(d)) {
            captura(p, kPasta, vez == 0 ? "04-remessa-resultado" : "07-retorno-resultado");
            return int(mrOk);
        }
        auto* f = dynamic_cast<TFrmGera_CNAB*>(d);
        if (!f)
            return int(mrCancel);
        // As on a 1366x768 screen, under the title bar.
        f->setWindowState(Qt::WindowNoState);
        f->resize(kLarguraTela, kAlturaSobBarra);
        if (!f->ModoRetorno()) {
            escolheConta(*f);
            f->CdsFiltro->Edit();
            f->CdsFiltro->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(QDate(2026, 1, 1));
            f->CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(QDate(2026, 12, 31));
            f->CdsFiltro->Post();
            f->BtnPesquisa->click();
            EXPECT_EQ(f->CdsCta_Receber->RecordCount(), 9);
            f->BtnTodos->click();
            EXPECT_EQ(f->LbQuantidade->text(), QStringLiteral("Quantidade: 9"));
            captura(f, kPasta, "01-remessa-selecao");
            f->BtnProximaFase->click();
            captura(f, kPasta, "02-remessa-arquivo");
            log.answer(mbYes);
            f->BtnGerarArquivo->click();
            EXPECT_FALSE(f->ArquivoGerado().isEmpty()) << log.texts().join(u'|').toStdString();
            captura(f, kPasta, "03-remessa-gerada");
            f->BtnResultadoRemessa->click();
            return int(mrOk);
        }
        escolheConta(*f);
        const QString arquivo = arquivoRetorno001(f->PastaConta(QStringLiteral("RETORNO")));
        // The folder's list shows the file once the account is chosen again.
        f->pEscolheConta(kConta);
        QListWidget* lista = f->FileListBox1;
        if (lista->count() == 0) {
            lista->addItem(QFileInfo(arquivo).fileName());
        }
        Q_EMIT lista->itemDoubleClicked(lista->item(0));
        EXPECT_TRUE(f->EdArquivo_Retorno->text().endsWith(QStringLiteral("CBR0204.RET")));
        log.answer(mbYes);
        f->BtnProcArquivo->click();
        EXPECT_EQ(f->CdsRetorno->RecordCount(), 3);
        EXPECT_EQ(f->BtnProcArquivo->text(), QStringLiteral("Novo Arquivo"));
        captura(f, kPasta, vez == 1 ? "05-retorno-processado" : "08-retorno-de-novo");
        if (vez == 1)
            f->BtnResultadoRetorno->click();
        return int(mrOk);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Remessa CNAB"));
    ASSERT_EQ(arquivos(QStringLiteral("REMESSA")).size(), 1);
    QFile a(arquivos(QStringLiteral("REMESSA")).first());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    for (const QByteArray& l : a.readAll().split('\n'))
        EXPECT_TRUE(l.isEmpty() || l.size() == 401);
    EXPECT_EQ(linhas(QStringLiteral("Tit_Parcelas"), QStringLiteral("ID_Titulo IN (8501, 8502, 8503) AND Situacao = 1")), 0);
    for (vez = 1; vez <= 2; ++vez)
        fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Retorno CNAB"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ';' || Dta_Baixa || ';' || Vlr_Operacao FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8501 AND Parcela = 1")).toString(),
              QStringLiteral("1;2026-04-02;100.50"));
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8501")), 1);
    EXPECT_EQ(vistos.count(QStringLiteral("FrmGera_CNAB")), 3);
    EXPECT_EQ(vistos.size(), 5) << vistos.join(u' ').toStdString();  // and the two reports
}

// "Retorno CNAB" from the main window with bank 341's file on the occurrence
// catalogue the installation ships: the two titles the bank settled are
// settled, each with its bank movement; the one under a code the catalogue
// lacks stays open.
TEST_F(PercursoCnab, AReturnInTheBanksLayoutSettlesTwoTitlesOnTheShippedCatalogue)
{
    conta341ComTitulo();
    EXPECT_EQ(linhas(QStringLiteral("Banc_Ocorrencias"), QStringLiteral("Cod_Banco = '341' AND Tipo_Ocorrencia = 2"
                                                                         " AND Cod_Ocorrencia IN ('06', '08')")),
              2);
    RespostaLogin chefe{QStringLiteral("carla85"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    int processadas = -1;
    ModalScope modal([&](QDialog* d) -> int {
        auto* f = dynamic_cast<TFrmGera_CNAB*>(d);
        if (!f)
            return int(mrOk);
        EXPECT_TRUE(f->ModoRetorno());
        escolheConta(*f, QStringLiteral("12345 - 6"));
        EXPECT_EQ(f->ContaEscolhida(), kConta341);
        f->EdArquivo_Retorno->setText(
            QDir::toNativeSeparators(arquivoRetorno341(f->PastaConta(QStringLiteral("RETORNO")))));
        log.answer(mbYes);
        f->BtnProcArquivo->click();
        processadas = f->CdsRetorno->RecordCount();
        EXPECT_EQ(f->BtnProcArquivo->text(), QStringLiteral("Novo Arquivo")) << log.texts().join(u'|').toStdString();
        return int(mrOk);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Retorno CNAB"));
    EXPECT_EQ(processadas, 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status, ' ' ORDER BY Parcela) FROM Tit_Parcelas"
                                      " WHERE ID_Titulo = 8506"))
                  .toString(),
              QStringLiteral("1:1 2:1 3:0"));
    EXPECT_EQ(linhas(QStringLiteral("Cta_BancMovimentos"), QStringLiteral("ID_Titulo = 8506")), 2);
}

} // namespace
