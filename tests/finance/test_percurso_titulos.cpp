// Receivable titles from the main window as a user goes: "Contas a Receber"
// of the finance list opens the module; a title of R$ 1.000,00 in three
// instalments on a fixed day becomes 333,33 / 333,33 / 333,34; the second is
// settled four days late with the bank's minimum interest and fine (a
// cent less is refused), its receipt asked for, then reversed; the third is
// cancelled with a reason; the instalments are found by calendar and by
// parameters; and the title, with no settled instalment, is deleted. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "FinanceiroTestSupport.h"

#include "config/PercursoTestSupport.h"
#include "finance/UCta_Receber.h"
#include "finance/UCta_ReceberParc.h"
#include "finance/UModCta_Receber.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 960383;
const QString kSenhaChefe = QStringLiteral("T1tul0s83");
const char* const kPasta = "83";
constexpr int kCliente = 8381;
constexpr int kConta = 83;

class PercursoTitulos : public FinanceiroServidor {
protected:
    void SetUp() override
    {
        FinanceiroServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Rita Recebimentos"), QStringLiteral("rita83"), kSenhaChefe);
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        sql(QStringLiteral("DELETE FROM Titulos"));
        sql(QStringLiteral("UPDATE Bancos SET Juros_DiaAtraso = 0.5, Multa_AposVenc = 2 WHERE Cod_Banco = '237'"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Metalúrgica D''Ávila Ltda', 1, 0)"
                           " ON CONFLICT DO NOTHING").arg(kCliente));
        sql(QStringLiteral("INSERT INTO Banc_Carteiras (ID_Carteira, Cod_Banco, Cod_Carteira, Descricao) VALUES"
                           " (8381, '237', '09', 'Cobrança Simples') ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero,"
                           " Cta_Digito, ID_Correntista, ID_Carteira) VALUES (%1, 1, '237', '8301', '83833', '3', 1, 8381)"
                           " ON CONFLICT DO NOTHING").arg(kConta));
        sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                           " (8388, '83', 'Receitas de Serviços 83', 1, 1), (8389, '8301', 'Exames 83', 1, 2),"
                           " (8390, '8301001', 'Exames Ocupacionais 83', 1, 3) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Mot_CancTit (ID_MotCancTit, Descricao) VALUES (8381, 'Serviço não prestado')"
                           " ON CONFLICT DO NOTHING"));
    }

    static void escreve(QLineEdit* e, const QString& t)
    {
        digita(e, t);
        Q_EMIT e->editingFinished();
    }
    static void escolhe(DBLookupComboBox* c, const QString& texto)
    {
        c->showPopup();
        c->hidePopup();
        const int i = c->findText(texto, Qt::MatchContains);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    static QString parcelas()
    {
        return valorSql(QStringLiteral("SELECT string_agg(Parcela || ':' || Status || ':' || Vlr_Parcela, ' ' ORDER BY"
                                       " Parcela) FROM Tit_Parcelas"))
            .toString();
    }
};

TEST_F(PercursoTitulos, ATitleInThreeInstalmentsSettledReversedCancelledFoundAndDeleted)
{
    RespostaLogin chefe{QStringLiteral("rita83"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    const QDate hoje = QDate::currentDate();
    // Issued so that the second instalment fell due four days ago.
    const QDate emissao = hoje.addDays(-4).addMonths(-1).addDays(-10);
    const QDate venc2 = emissao.addDays(10).addMonths(1);
    const QDate baixa = venc2.addDays(4) <= hoje ? venc2.addDays(4) : hoje;
    const int dias = int(venc2.daysTo(hoje));
    QStringList vistos;
    QString recusaJuros;

    // The instalment form on a row of the title form: what each visit does.
    std::function<void(TFrmCta_ReceberParc&)> naParcela;
    ModalScope modal([&](QDialog* d) -> int {
        vistos << d->objectName();
        if (auto* p = dynamic_cast<TFrmCta_ReceberParc*>(d)) {
            naParcela(*p);
            if (p->isVisible())
                p->BtnCancelar->click();
            return p->result();
        }
        if (auto* t = dynamic_cast<TFrmCta_Receber*>(d)) {
            EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
            escreve(t->DBEdNro_Docto, QStringLiteral("4512"));
            t->Titulo()->FieldByName(QStringLiteral("Dta_Emissao"))->SetValue(emissao);
            escreve(t->DBEdVlr_Titulo, QStringLiteral("1000,00"));
            escreve(t->EdCod_Cliente, QString::number(kCliente));
            EXPECT_EQ(t->EdNome_Cliente->text(), QStringLiteral("Metalúrgica D'Ávila Ltda"));
            escolhe(t->DBLkpCmbPla_Contas, QStringLiteral("Exames Ocupacionais 83"));
            digita(t->EdNroParcelas, QStringLiteral("3"));
            EXPECT_TRUE(t->CkbFixarDias->isEnabled());
            EXPECT_TRUE(t->CkbFixarDias->isChecked());
            EXPECT_FALSE(t->EdIntervaloDias->isEnabled());
            escolhe(t->DBLkpCmbCta_Origem, QStringLiteral("83833 - 3"));
            captura(t, kPasta, "02-titulo-novo");
            log.answer(mbYes);
            t->BtnAtender->click();
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:0:333.34"));
            EXPECT_TRUE(t->TabShtParcelas->isVisible());
            captura(t, kPasta, "03-titulo-parcelas");

            // The second, four days late: 0,5 % a day and 2 % fine on 333,33.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                EXPECT_EQ(p.PanelDiasAtrasos->text(), QStringLiteral("<- %1 Dias Atrasados").arg(dias));
                escolhe(p.DBLkpCmbCta_Operacao, QStringLiteral("83833 - 3"));
                p.Parcela()->FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(baixa);
                p.pCalculaAtraso();
                EXPECT_EQ(p.EdVlr_JurosAuto->text(), QStringLiteral("R$ 6,67"));
                EXPECT_EQ(p.EdVlr_MultaAuto->text(), QStringLiteral("R$ 6,67"));
                escreve(p.DBEdVlr_Juros, QStringLiteral("6,66"));
                escreve(p.DBEdVlr_Multa, QStringLiteral("6,67"));
                escreve(p.DBEdVlr_Operacao, QStringLiteral("346,66"));
                p.BtnEfet_Baixa->click();
                recusaJuros = log.texts().value(log.texts().size() - 1);
                escreve(p.DBEdVlr_Juros, QStringLiteral("6,67"));
                escreve(p.DBEdVlr_Operacao, QStringLiteral("346,67"));
                EXPECT_EQ(p.DBEdVlr_Liquido->text(), QStringLiteral("346,67"));
                // Paid by cheque: its data opens with the operation and goes with the settlement.
                EXPECT_FALSE(p.DtpDta_BomPara->isEnabled());
                escolhe(p.DBLkpCmbOper_Financeira, QStringLiteral("Cheque"));
                EXPECT_TRUE(p.DtpDta_BomPara->isEnabled());
                EXPECT_EQ(p.CdsTit_Cheques->FieldByName(QStringLiteral("Status"))->AsInteger(), 1) << "a new cheque, issued";
                escreve(p.DBEdCod_Banco, QStringLiteral("237"));
                escreve(p.DBEdNro_Cheque, QStringLiteral("850301"));
                captura(&p, kPasta, "04-parcela-baixa");
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                EXPECT_FALSE(p.isVisible()) << log.texts().join(u'|').toStdString();
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 2));
            t->BtnEdTit_Parcelas->click();
            EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || '/' || Vlr_Operacao || '/' || (ID_Recibo > 0)"
                                              " FROM Tit_Parcelas WHERE Parcela = 2")).toString(),
                      QStringLiteral("1/346.67/true"));
            EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cta_BancMovimentos M JOIN Tit_Cheques C ON"
                                              " C.ID_Cheque = M.ID_Cheque WHERE C.Nro_Cheque = 850301 AND C.Cod_Banco = '237'"
                                              " AND M.Parcela = 2")).toInt(), 1);
            captura(t, kPasta, "05-titulo-parcela-baixada");

            // Its receipt, then the reversal, which keeps the form open.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                EXPECT_EQ(p.BtnEfet_Baixa->text(), QStringLiteral("Estornar"));
                EXPECT_EQ(p.windowTitle(), QStringLiteral("Vemo® q5 - Contas Recebidas - Parcela"));
                captura(&p, kPasta, "06-parcela-recebida");
                p.BtnImpr_Recibo->click();
                log.answer(mbYes);
                p.BtnEfet_Baixa->click();
                EXPECT_TRUE(p.isVisible());
                EXPECT_EQ(p.BtnEfet_Baixa->text(), QStringLiteral("Efetuar a Baixa"));
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 2));
            t->BtnEdTit_Parcelas->click();
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:0:333.34"));

            // The third, cancelled with its reason.
            naParcela = [&](TFrmCta_ReceberParc& p) {
                p.BtnCanc_Parcelar->click();
                EXPECT_TRUE(log.texts().last().contains(QStringLiteral("motivo do cancelamento")));
                escolhe(p.DBLkpCmbMot_CancTit, QStringLiteral("Serviço não prestado"));
                log.answer(mbYes);
                p.BtnCanc_Parcelar->click();
                EXPECT_FALSE(p.BtnCanc_Parcelar->isEnabled());
                captura(&p, kPasta, "07-parcela-cancelada");
            };
            EXPECT_TRUE(t->CdsTit_Parcelas->Locate(QStringLiteral("Parcela"), 3));
            t->BtnEdTit_Parcelas->click();
            EXPECT_EQ(parcelas(), QStringLiteral("1:0:333.33 2:0:333.33 3:2:333.34"));
            captura(t, kPasta, "08-titulo-final");
            t->BtnOk->click();
            return t->result();
        }
        auto* m = dynamic_cast<TFrmModCta_Receber*>(d);
        if (!m)
            return int(mrCancel);
        m->setWindowState(Qt::WindowNoState);
        m->resize(1366, 738);
        captura(m, kPasta, "01-modulo");
        m->BtnInCta_Receber->click();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 1);

        // By calendar: the first instalment's due day (the open ones up to it).
        TFrmModCta_Receber::Aba& a = m->Abas[0];
        a.Mcalend->setSelectedDate(emissao.addDays(10));
        Q_EMIT a.Mcalend->clicked(emissao.addDays(10));
        EXPECT_EQ(a.Lista->RecordCount(), 1);
        EXPECT_EQ(a.LbTotal->text(), QStringLiteral("Total: R$ 333,33"));
        // By parameters: the client.
        a.RgpTipoPesq->button(1)->click();
        escreve(a.EdCod_Cliente, QString::number(kCliente));
        a.BtnPesquisa->click();
        EXPECT_EQ(a.LbQtde->text(), QStringLiteral("Quantidade: 2")) << "the cancelled one is not open";
        // The reversed one keeps the interest and fine it was charged.
        EXPECT_EQ(a.LbTotal->text(), QStringLiteral("Total: R$ 680,00"));
        captura(m, kPasta, "09-modulo-parametros");
        // Both rows of the title marked: one deletion.
        a.Grid->SelectAll();
        log.answer(mbYes);
        m->BtnExCta_Receber->click();
        EXPECT_EQ(linhas(QStringLiteral("Titulos")), 0);
        EXPECT_EQ(a.Lista->RecordCount(), 0);
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Contas a Receber"));
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmModCta_Receber"))) << vistos.join(u',').toStdString();
    EXPECT_TRUE(recusaJuros.contains(QStringLiteral("valor mínimo de juros de mora que deverá ser cobrado R$ 6,67.")))
        << recusaJuros.toStdString();
    EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Pacote não encontrado"))) << "the receipt was asked for";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Operacao || Vlr_Movimento, ' ' ORDER BY ID_Movimento)"
                                      " FROM Cta_BancMovimentos WHERE ID_CtaBancaria = %1").arg(kConta)).toString(),
              QStringLiteral("+346.67 -346.67"));
}

} // namespace
