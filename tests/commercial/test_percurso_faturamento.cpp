// Invoicing and readjustment from the main window as a user goes: on
// "Contratos" the supervisor lists a client with a monthly contract due (per
// capita R$ 30,00, 12 employees, last charge last month), saves its statement
// as PDF and mails it to the suite's SMTP server from the statement panel, and
// invoices it; "Pedidos de Vendas" finds an approved order; on "Reajuste de
// Contratos" the contract is readjusted by the company's 5 % and its new values
// are read back. With VEMO_CAPTURAS the windows are saved as pictures.

#include "ComercialTestSupport.h"
#include "SmtpSuiteSupport.h"

#include "commercial/UFatContratos.h"
#include "commercial/UFatPedidos.h"
#include "commercial/UReaj_Contratos.h"
#include "commercial/UDemoFinanceiro.h"
#include "config/PercursoTestSupport.h"
#include "platform/mail/MimeReader.h"
#include "platform/ui/DBGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisorFat = 960870;
constexpr int kClienteFat = 960871;
const char* const kPastaFat = "86";

void naTelaFat(QWidget* janela)
{
    janela->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    janela->resize(1366, 738);
    QCoreApplication::processEvents();
}

class PercursoFaturamento : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        fCriaSupervisor(kSupervisorFat, QStringLiteral("Vera Faturamento"), QStringLiteral("vera86"),
                        QStringLiteral("V3raFat86"));
        const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        const QDate mesPassado = hoje.addMonths(-1);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Email, Cliente,"
                           " Status, Cod_Cliente) VALUES (%1, 'Boreal Transportes Ltda', 'Boreal', 1, '12345678000195',"
                           " '1140041234', 'financeiro@boreal.com.br', 1, 0, 871)")
                .arg(kClienteFat));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Dia_Fechamento, Dia_Vencimento,"
                           " Tipo_Empresa, Qtde_Func) VALUES (%1, %1, 1, %2, 10, 0, 12)")
                .arg(kClienteFat)
                .arg(QDate(mesPassado.year(), mesPassado.month(), 1).daysInMonth()));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status, Reajuste,"
                           " Cobr_Periodo, ID_EmpServMed, Dta_IniContrato, Dta_FinContrato, ServMed, Cobr_ServMed,"
                           " Vlr_ServMed, Vlr_Consulta) VALUES (%1, %1, 1, 0, 0, 0, 0, 1, DATE '2024-01-01', '%2', 0, 0,"
                           " 30.00, 80.00)")
                .arg(kClienteFat)
                .arg(hoje.toString(Qt::ISODate)));
        sql(QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                           " VALUES (%1, 0, 1, '%2')")
                .arg(kClienteFat)
                .arg(QDate(mesPassado.year(), mesPassado.month(), 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
        // An order approved today, to be invoiced with a sale invoice.
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Status, Situacao, Tipo_Pedido,"
                           " Tipo_Fatura, Dta_Aprovacao, Dta_Cad, Vlr_TotalCalc) VALUES (1, 98701, %1, 1, 0, 2, 1, '%2',"
                           " '%2', 245.50)")
                .arg(kClienteFat)
                .arg(hoje.toString(Qt::ISODate)));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Pct_Reajuste) VALUES (1, 5)"
                           " ON CONFLICT (ID_Empresa) DO UPDATE SET Pct_Reajuste = 5"));
        // The per-capita product and the company's 2 % service code.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (30,"
                           " 'Serviços Médicos Ocupacionais', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Tipo_NF = 0 WHERE ID_Empresa = 1"));
    }
};

TEST_F(PercursoFaturamento, ContractsDueTheOrdersScreenAndAReadjustmentByFivePercent)
{
    RespostaLogin vera{QStringLiteral("vera86"), QStringLiteral("V3raFat86")};
    auto frm = fIniciaPrograma(vera);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisorFat);
    // The installation's mail server: the suite's.
    SmtpTestServer smtp(fSmtpSemTls());
    ASSERT_TRUE(smtp.Start());
    pConfiguraSmtp(smtp.Port());
    const PastaProgramaScope programa;
    QString demonstrativo;

    // --- "Contratos": the monthly contract due, its statement panel ---
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatContratos*>(d);
            if (!f)
                return int(mrCancel);
            naTelaFat(f);
            EXPECT_LE(f->width(), 1366);
            EXPECT_LE(f->height(), 738);
            EXPECT_EQ(f->CmbFatura->currentText(), QStringLiteral("Notas Fiscais"));
            EXPECT_EQ(f->LbInicial->text(), QStringLiteral("Vencimento Inicial"));
            captura(f, kPastaFat, "01-contratos-filtro");
            digita(f->EdDiaInicial, QStringLiteral("1"));
            digita(f->EdDiaFinal, QStringLiteral("31"));
            f->BtnPesquisa->click();
            EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa")) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(f->CdsCli_Cobrancas->Locate(QStringLiteral("ID_Cliente"), kClienteFat));
            EXPECT_EQ(f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nome_Cliente"))->AsString(),
                      QStringLiteral("Boreal Transportes Ltda"));
            EXPECT_TRUE(f->Barra.BtnFaturar->isEnabled());
            EXPECT_FALSE(f->CmbPeriodicidade->isEnabled());
            EXPECT_TRUE(f->PnlDemonstrativo->isVisible());
            captura(f, kPastaFat, "02-contratos-lista");
            f->LbDemonstrativo->linkActivated(QStringLiteral("#"));
            EXPECT_TRUE(f->BtnSal_PDF->isVisible());
            captura(f, kPastaFat, "03-contratos-demonstrativo");
            // The statement saved as PDF in BOLETOS/MMYYYY of the program
            // folder, then mailed to the client's financial address.
            {
                commercial::LinhaDemonstrativo l;
                l.sNome_Cliente = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nome_Cliente"))->AsString();
                l.sNro_Docto = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
                l.dDta_Cobranca = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Dta_Cobranca"))->AsDateTime().date();
                demonstrativo = QDir(commercial::fPastaDemonstrativos(programa.path(),
                                                                      l.dDta_Cobranca))
                                    .filePath(commercial::fArquivoDemonstrativo(l));
            }
            log.clear();
            f->BtnSal_PDF->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 1")});
            EXPECT_TRUE(QFile::exists(demonstrativo)) << demonstrativo.toStdString();
            log.clear();
            f->BtnSal_Email->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!. Quantidade: 1")});
            captura(f, kPastaFat, "03a-contratos-demonstrativo-enviado");
            // "Faturar": the batch's invoice with its taxes and net.
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_TRUE(f->Barra.LbLote->text().startsWith(QStringLiteral("Lote de Fatura: 0")))
                << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1")) << log.texts().join(u'|').toStdString();
            EXPECT_GT(f->CdsNFs->Tag(), 0);
            EXPECT_FALSE(f->Barra.BtnFaturar->isEnabled());
            EXPECT_TRUE(f->Barra.LbTotalLiquido->isVisible());
            captura(f, kPastaFat, "03b-contratos-faturados");
            f->BtnPesquisa->click();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 0"));
            EXPECT_FALSE(f->Barra.BtnFaturar->isEnabled());
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Contratos"));
    }
    {
        const QList<ReceivedMail> mails = smtp.Mails();
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails[0].recipients.contains(QStringLiteral("financeiro@boreal.com.br")))
            << mails[0].recipients.join(u',').toStdString();
        const MimePart m = ParseMime(mails[0].data);
        ASSERT_EQ(m.parts.size(), 2);
        EXPECT_EQ(QString::fromUtf8(m.parts[1].Param("content-disposition", "filename")),
                  QFileInfo(demonstrativo).fileName());
        EXPECT_TRUE(QString::fromUtf8(m.parts[0].Decoded()).contains(QStringLiteral("Departamento Financeiro")));
    }

    // --- "Pedidos de Vendas": the screen on its filter ---
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatPedidos*>(d);
            if (!f)
                return int(mrCancel);
            naTelaFat(f);
            EXPECT_EQ(f->CmbTipo_Fatura->currentText(), QStringLiteral("Notas Vendas"));
            EXPECT_EQ(f->CmbFiltro->itemText(0), QStringLiteral("Data Aprovação"));
            captura(f, kPastaFat, "04-pedidos-filtro");
            // The approved order by its number.
            escolhe(f->CmbFiltro, QStringLiteral("Número Pedido"));
            EXPECT_TRUE(f->EdNumInicial->isVisible());
            digita(f->EdNumInicial, QStringLiteral("98701"));
            f->BtnPesquisa->click();
            EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa")) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
            EXPECT_EQ(f->Barra.LbTotal->text(), QStringLiteral("Total: R$ 245,50"));
            EXPECT_TRUE(f->Barra.BtnFaturar->isEnabled());
            captura(f, kPastaFat, "05-pedidos-lista");
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_GT(f->CdsNFs->Tag(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
            EXPECT_EQ(f->Barra.LbTotal->text(), QStringLiteral("Total: R$ 245,50"));
            EXPECT_TRUE(f->Barra.LbTotalLiquido->isVisible());
            captura(f, kPastaFat, "05b-pedidos-faturados");
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Pedidos de Vendas"));
    }

    // --- "Reajuste de Contratos": 5 % on the contract's base values ---
    log.clear();
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmReaj_Contratos*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_LE(f->height(), 738);
            EXPECT_EQ(f->LbPct_Reajuste->text(), QStringLiteral("5"));
            f->ChkValoresBase->setChecked(true);
            captura(f, kPastaFat, "06-reajuste");
            log.answer(mbYes);
            f->BtnFrmPPRABase->click();
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Reajuste de Contratos"));
    }
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente aplicar este reajuste?"),
                                        QStringLiteral("Reajuste realizado com sucesso!\n1 registro(s) alterado(s).")}));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_ServMed || '/' || Vlr_Consulta FROM Cli_Contratos WHERE ID_Contrato = %1")
                           .arg(kClienteFat))
                  .toString(),
              QStringLiteral("31.50/84.00"));
}

} // namespace
