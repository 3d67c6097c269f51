// Financial movements from the main window as a user goes: "Movimento
// Financeiro" of the finance list opens the module with today's movements of
// every account and nothing to include until an account is chosen; on the
// company's account a credit of R$ 300,00 and a debit of R$ 120,00 are
// included; a transfer of R$ 200,00 to the second account moves both
// balances; a reversal the server refuses keeps it on the screen with the
// reason, and the reversal, from the debit leg, puts both balances back; the
// reconciliation of the month shows the balance before the month, the
// month's credits and debits and their difference, worked out by hand. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "FinanceiroTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "finance/UModMov_Financeiro.h"
#include "finance/UMov_Financeiro.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 960384;
const QString kSenhaChefe = QStringLiteral("M0v1ment84");
const char* const kPasta = "84";
constexpr int kConta = 84;
constexpr int kConta2 = 85;

class PercursoMovimentos : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Marta Movimentos"), QStringLiteral("marta84"), kSenhaChefe);
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("DELETE FROM Cta_BancMovimentos"));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista) VALUES (%1, 1, '237', '8401', '84841', '1', 1),"
                           " (%2, 1, '237', '8501', '85851', '5', 1) ON CONFLICT DO NOTHING").arg(kConta).arg(kConta2));
        // The balances as they stood at the end of the last month.
        sql(QStringLiteral("DELETE FROM Cta_BancSaldos WHERE ID_CtaBancaria IN (%1, %2)").arg(kConta).arg(kConta2));
        sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, $d$%3$d$, 1000),"
                           " (%2, $d$%3$d$, 500)")
                .arg(kConta)
                .arg(kConta2)
                .arg(inicioMes().addDays(-1).toString(Qt::ISODate)));
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8480, '8401001', 'Rendimentos de Aplicação 84', 1, 3),"
                           " (8481, '8402001', 'Tarifas Bancárias 84', 0, 3) ON CONFLICT DO NOTHING"));
    }

    static QDate inicioMes()
    {
        const QDate hoje = QDate::currentDate();
        return QDate(hoje.year(), hoje.month(), 1);
    }

    static void escreve(QLineEdit* e, const QString& t)
    {
        digita(e, t);
        Q_EMIT e->editingFinished();
    }

    static void escolheLista(DBLookupComboBox* c, const QString& texto)
    {
        c->showPopup();
        c->hidePopup();
        const int i = c->findText(texto, Qt::MatchContains);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }

    static QString saldoAtual(int conta)
    {
        return valorSql(QStringLiteral("SELECT Vlr_Saldo::text FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1"
                                       " ORDER BY Dta_Saldo DESC LIMIT 1").arg(conta))
            .toString();
    }
};

TEST_F(PercursoMovimentos, MovementsATransferAndItsReversalAndTheReconciliationOfTheMonth)
{
    RespostaLogin chefe{QStringLiteral("marta84"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    QStringList vistos;
    int escolha = 0;  // the choice form's item
    std::function<void(TFrmMov_Financeiro&)> noMovimento;
    std::function<void(TFrmMov_Transferencia&)> naTransferencia;

    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* n = dynamic_cast<TFrmNovoMov_Financeiro*>(d)) {
            n->GboxTipo_Titulo->button(escolha)->setChecked(true);
            captura(n, kPasta, "02-escolha");
            n->BtnOk->click();
            return n->result();
        }
        if (auto* f = dynamic_cast<TFrmMov_Financeiro*>(d)) {
            noMovimento(*f);
            return f->result();
        }
        if (auto* t = dynamic_cast<TFrmMov_Transferencia*>(d)) {
            naTransferencia(*t);
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModMov_Financeiro*>(d);
        if (!m)
            return int(mrCancel);
        m->setWindowState(Qt::WindowNoState);
        m->resize(1366, 738);
        confereCabeNaTela(m, m->PgcMov_Financeiro);
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 0,00"));
        EXPECT_FALSE(m->BtnInMov_Financeiro->isEnabled()) << "no account chosen";
        EXPECT_TRUE(m->CdsMov_Finaceiro->Active());
        captura(m, kPasta, "01-modulo");

        escolheLista(m->DBLkpCmbCta_Operacao, QStringLiteral("84841 - 1"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.000,00"));
        EXPECT_TRUE(m->BtnInMov_Financeiro->isEnabled());

        // A credit of 300,00 and a debit of 120,00, each with its chart account.
        const auto movimento = [&](int tipo, const char* valor, const char* codigo, const char* plano, const char* foto) {
            escolha = tipo;
            noMovimento = [&, tipo, valor, codigo, plano, foto](TFrmMov_Financeiro& f) {
                EXPECT_EQ(f.windowTitle(), tipo == 1 ? QStringLiteral("Vemo® q5 - Movimento Financeiro - Crédito"
                                                                      " - Incluindo novo registro")
                                                     : QStringLiteral("Vemo® q5 - Movimento Financeiro - Débito"
                                                                      " - Incluindo novo registro"));
                EXPECT_EQ(f.DBLkpCmbCto_Custos->isEnabled(), tipo == 0) << "a credit has no cost centre";
                EXPECT_EQ(f.DtpDta_Baixa->maximumDate(), QDate::currentDate());
                escreve(f.DBEdVlr_Titulo, QString::fromLatin1(valor));
                escreve(f.DBEdNro_Docto, QStringLiteral("8400"));
                escreve(f.MEdCod_PlaConta, QString::fromLatin1(codigo));
                EXPECT_EQ(f.DBLkpCmbPla_Contas->currentText(), QString::fromUtf8(plano));
                captura(&f, kPasta, foto);
                f.BtnOk->click();
            };
            m->BtnInMov_Financeiro->click();
        };
        movimento(1, "300,00", "8401001", "Rendimentos de Aplicação 84", "03-credito");
        movimento(0, "120,00", "8402001", "Tarifas Bancárias 84", "04-debito");
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("1180.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.180,00"));
        EXPECT_EQ(m->CdsMov_Finaceiro->RecordCount(), 2);

        // The transfer of 200,00 to the second account.
        escolha = 2;
        naTransferencia = [&](TFrmMov_Transferencia& t) {
            EXPECT_TRUE(t.windowTitle().startsWith(QStringLiteral("Vemo® q5 - Movimento Financeiro - Transferência - Débito")));
            EXPECT_EQ(t.DBLkpCmbCta_Operacao2->findText(QStringLiteral("84841 - 1"), Qt::MatchContains), -1)
                << "the debit account is not offered as the credit account";
            escreve(t.DBEdVlr_Titulo, QStringLiteral("200,00"));
            escolheLista(t.DBLkpCmbCta_Operacao2, QStringLiteral("85851 - 5"));
            t.DBMemoObs->setPlainText(QStringLiteral("Reserva para a folha; março"));
            captura(&t, kPasta, "05-transferencia");
            t.BtnOk->click();
        };
        m->BtnInMov_Financeiro->click();
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("980.00"));
        EXPECT_EQ(saldoAtual(kConta2), QStringLiteral("700.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 980,00"));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Obs, '|' ORDER BY ID_Titulo) FROM Tit_Obs")).toString(),
                  QStringLiteral("Reserva para a folha; março|Reserva para a folha: março"));
        m->pPesquisaMovimentos();
        EXPECT_EQ(m->EdVlr_CreditoMovFinanceiro->text(), QStringLiteral("R$ 300,00"));
        EXPECT_EQ(m->EdQtd_DebitoMovFinanceiro->text(), QStringLiteral("2"));
        EXPECT_EQ(m->EdVlr_DebitoMovFinanceiro->text(), QStringLiteral("R$ 320,00"));
        captura(m, kPasta, "06-modulo-transferencia");

        // Its reversal from the debit leg, opened from the grid.
        EXPECT_TRUE(m->CdsMov_Finaceiro->Locate(QStringLiteral("Vlr_Operacao"),
                                                QVariant::fromValue(*Currency::parse(QStringLiteral("200")))));
        naTransferencia = [&](TFrmMov_Transferencia& t) {
            EXPECT_TRUE(t.BtnEstornar->isVisible());
            EXPECT_TRUE(t.BtnEstornar->isEnabled());
            EXPECT_FALSE(t.DBLkpCmbCta_Operacao2->isEnabled());
            EXPECT_EQ(t.DBLkpCmbCta_Operacao2->currentText().contains(QStringLiteral("85851 - 5")), true);
            captura(&t, kPasta, "07-transferencia-gravada");
            // A reversal the server refuses (the booking no longer matches)
            // keeps the transfer on the screen and says why.
            const QString id = t.Titulo()->FieldByName(QStringLiteral("ID_Titulo"))->AsString();
            sql(QStringLiteral("UPDATE Tit_Parcelas SET Vlr_Operacao = 199 WHERE ID_Titulo = %1").arg(id));
            log.answer(mbYes);
            t.BtnEstornar->click();
            EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("não conferem"))) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(t.isVisible());
            EXPECT_EQ(t.Titulo()->RecordCount(), 1);
            EXPECT_EQ(linhas(QStringLiteral("Titulos")), 4);
            sql(QStringLiteral("UPDATE Tit_Parcelas SET Vlr_Operacao = 200 WHERE ID_Titulo = %1").arg(id));
            log.answer(mbYes);
            t.BtnEstornar->click();
        };
        m->BtnEdMov_Financeiro->click();
        EXPECT_EQ(saldoAtual(kConta), QStringLiteral("1180.00"));
        EXPECT_EQ(saldoAtual(kConta2), QStringLiteral("500.00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualMovFinaceiro->text(), QStringLiteral("R$ 1.180,00"));
        EXPECT_EQ(m->CdsMov_Finaceiro->RecordCount(), 2);
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 2);

        // "Excluir" never deletes.
        m->BtnExMov_Financeiro->setEnabled(true);
        m->BtnExMov_Financeiro->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Não é possível efetuar esta operação")));

        // The reconciliation of the month: 1.000,00 before it; 300,00 in,
        // 120,00 out; 180,00 for the month; 1.180,00 now.
        m->PgcMov_Financeiro->setCurrentWidget(m->TabShtConciliacao);
        calendario(m->DtpDta_InicialConciliacao, inicioMes());
        calendario(m->DtpDta_FinalConciliacao, QDate::currentDate());
        m->BtnConciliar->click();
        EXPECT_EQ(m->CdsConciliacao->RecordCount(), 2);
        EXPECT_EQ(m->EdVlr_SaldoAnterior->text(), QStringLiteral("R$ 1.000,00"));
        EXPECT_EQ(m->EdVlr_CreditoConciliacao->text(), QStringLiteral("R$ 300,00"));
        EXPECT_EQ(m->EdQtd_CreditoConciliacao->text(), QStringLiteral("1"));
        EXPECT_EQ(m->EdVlr_DebitoConciliacao->text(), QStringLiteral("R$ 120,00"));
        EXPECT_EQ(m->EdQtd_DebitoConciliacao->text(), QStringLiteral("1"));
        EXPECT_EQ(m->EdVlr_SaldoFinal->text(), QStringLiteral("R$ 180,00"));
        EXPECT_EQ(m->EdVlr_SaldoAtualConciliacao->text(), QStringLiteral("R$ 1.180,00"));
        captura(m, kPasta, "08-conciliacao");
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Movimento Financeiro"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModMov_Financeiro"))) << vistos.join(u',').toStdString();
    EXPECT_EQ(vistos.count(QStringLiteral("FrmMov_Transferencia")), 2);
}

} // namespace
