// The seller's road as a seller goes, a normal user the supervisor made and
// gave only her ticks in the rights editor window (the commercial menu's
// prospects, sales planning, quotes with their approval, orders and service
// orders; the contacts and the clients' view): on "Planejamento de Vendas"
// he includes a prospect by its CNPJ with its buyer as contact, makes it the
// desk's party, makes it a quote with a service, prints the quote and
// approves it, opens a service order with the order's service and prints
// it; each preview is saved as PDF and read back. With VEMO_CAPTURAS the
// windows and the PDFs are saved (subfolder 87).

#include "../packages/PastaPacotesSupport.h"
#include "ComercialTestSupport.h"
#include "PercursoComercialSupport.h"
#include "PreviaDocumentoSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadContatos.h"
#include "commercial/UCadProspects.h"
#include "commercial/UModComercial.h"
#include "commercial/UOS.h"
#include "commercial/UPedidos.h"
#include "config/PercursoDireitosSupport.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/MaskEdit.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kVendedor = 987101;
constexpr int kSupervisor = 987102;
const QString kSenha = QStringLiteral("V3nd3d0r");
const QString kCNPJ = QStringLiteral("87101000000166");
const char* const kPasta = "87";

void naTela(QWidget* janela)
{
    janela->setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    janela->resize(1366, 738);
    QCoreApplication::processEvents();
}

void escreve(QLineEdit* e, const QString& texto)
{
    digita(e, texto);
    Q_EMIT e->editingFinished();
}

class PercursoVendedor : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        // The contacts' record.
        clients::registraForms();
        // The installation's catalogue: a service priced in table 1, a
        // payment condition of the company.
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, 9906, 700.00) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao, Status) VALUES (9871, 'À vista vendedor', 0)"
                           " ON CONFLICT DO NOTHING"));
        // The seller as the supervisor makes him: a normal user with no
        // right until she ticks his in the rights editor.
        fCriaUsuarioNormal(kVendedor, QStringLiteral("Caio Vendedor"), QStringLiteral("caio87"), kSenha);
        sql(QStringLiteral("UPDATE Usu_Ad SET Vendedor = 0, Pct_MaxDesconto = 10 WHERE ID_Usuario = %1").arg(kVendedor));
        fCriaSupervisor(kSupervisor, QStringLiteral("Sofia Supervisora"), QStringLiteral("sofia87"), kSenha);
    }

    QTemporaryDir m_dir;

    QString pdf(const char* sNome) const
    {
        const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
        const QString d = raiz.isEmpty() ? m_dir.path() : raiz + u'/' + QLatin1String(kPasta);
        QDir().mkpath(d);
        return d + u'/' + QLatin1String(sNome) + QStringLiteral(".pdf");
    }
};

TEST_F(PercursoVendedor, AProspectItsQuoteApprovedAndItsServiceOrderPrinted)
{
    // The supervisor ticks the seller's rights in the editor window.
    {
        using C = CaixaEditor;
        const QString cad = QStringLiteral("Cadastros"), com = QStringLiteral("Comercial");
        fSupervisorMarcaNoEditor(log, QStringLiteral("sofia87"), kSenha, QStringLiteral("Caio Vendedor"),
                                 {{cad},
                                  {com},
                                  {cad, QStringLiteral("Clientes - Empresas"), {}, {C::Consultar}},
                                  {cad, QStringLiteral("Contatos (Pessoas em Geral)"), {},
                                   {C::Consultar, C::Alterar, C::Incluir}},
                                  {com, QStringLiteral("Prospects"), {}, {C::Consultar, C::Alterar, C::Incluir}},
                                  {com, QStringLiteral("Planejamento de Vendas"), {}, {C::Habilitar}},
                                  {com, QStringLiteral("Orçamentos"), {}, {C::Consultar, C::Alterar, C::Incluir}},
                                  {com, QStringLiteral("Orçamentos"), QStringLiteral("Aprovar Orçamento"), {C::Habilitar}},
                                  {com, QStringLiteral("Pedidos"), {}, {C::Consultar}},
                                  {com, QStringLiteral("Ordem de Serviço"), {}, {C::Consultar, C::Alterar, C::Incluir}}},
                                 kPasta);
        if (HasFatalFailure())
            return;
    }
    const packagetest::PastaPacotesServidor pastaPacotes;
    RespostaLogin caio{QStringLiteral("caio87"), kSenha};
    auto frm = fIniciaPrograma(caio);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kVendedor);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    bool prospectVisto = false, orcamentoVisto = false, osVista = false;
    int os = 0;
    QString orcamento, impresso;

    ModalScope modal([&](QDialog* d) -> int {
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            // The prospect by its CNPJ; its contact by his CPF.
            const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
            if (!prospectVisto && botoes.size() > 1)
                botoes[1]->click();
            pre->MaskEdNro_Docto->SetText(prospectVisto ? QStringLiteral("87101000169") : kCNPJ);
            pre->BtnOk->click();
            return pre->result();
        }
        if (auto* c = dynamic_cast<TFrmCadContatos*>(d)) {
            escreve(c->DBEdNome, QStringLiteral("Sérgio Compras"));
            escreve(c->DBEdFantasia, QStringLiteral("Sérgio"));
            escreve(c->DBEdFone1, QStringLiteral("1140047778"));
            c->BtnOk->click();
            EXPECT_FALSE(c->isVisible()) << log.texts().join(u'|').toStdString();
            return c->result();
        }
        if (auto* f = dynamic_cast<TFrmCadProspects*>(d)) {
            prospectVisto = true;
            naTela(f);
            captura(f, kPasta, "02-prospect");
            escreve(f->DBEdNome, QStringLiteral("Caldeiraria Vento Norte Ltda"));
            escreve(f->DBEdFantasia, QStringLiteral("Vento Norte"));
            escreve(f->DBEdFone1, QStringLiteral("1140047777"));
            f->PgcGeral->setCurrentWidget(f->TbsComercial);
            escreve(f->DBEdQtde_Func, QStringLiteral("40"));
            // Its buyer, a contact (the prospect is saved first).
            f->PgcGeral->setCurrentWidget(f->TbsContatos);
            log.answer(mbYes);
            f->BtnInContato->click();
            EXPECT_EQ(f->CdsPess_Contatos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        }
        if (auto* f = dynamic_cast<TFrmPedidos*>(d)) {
            orcamentoVisto = true;
            naTela(f);
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Caldeiraria Vento Norte Ltda"));
            {
                ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Laudo ergonômico")); });
                log.answer(mbYes);
                f->BtnIncluir->click();
            }
            EXPECT_EQ(f->CdsPed_Itens->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            orcamento = fPreviaSalva(f->BtnImprimir, pdf("03-orcamento-previa"), kPasta, "03-orcamento-previa", log);
            aprovaOrcamento(*f, QStringLiteral("À vista vendedor"), log, kPasta, "04-orcamento-aprovacao");
            return f->result();
        }
        if (auto* f = dynamic_cast<TFrmOS*>(d)) {
            osVista = true;
            naTela(f);
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Caldeiraria Vento Norte Ltda"));
            escolhe(f->CmbContato, QStringLiteral("Sérgio Compras"));
            escolhe(f->CmbResponsavel, QStringLiteral("Caio Vendedor"));
            f->DBMemoSolicitacao->setPlainText(QStringLiteral("Laudo ergonômico da caldeiraria."));
            // The order's service, from the approved quote.
            {
                ModalScope picker([&](QDialog* p) -> int {
                    auto* s = dynamic_cast<TFrmPesquisaSQL*>(p);
                    if (!s)
                        return int(mrCancel);
                    EXPECT_EQ(s->CdsPed_ItensSemOS->RecordCount(), 1);
                    QAbstractItemModel* m = s->DBGridPesquisa->model();
                    s->DBGridPesquisa->selectionModel()->select(
                        m->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    s->BtnOk->click();
                    return s->result();
                });
                log.answer(mbYes);
                f->BtnPedidosSemOS->click();
            }
            EXPECT_GT(f->IdOS(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->CdsOS_Itens->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            captura(f, kPasta, "05-os");
            os = f->IdOS();
            impresso = fPreviaSalva(f->BtnImprimir, pdf("06-os-previa"), kPasta, "06-os-previa", log);
            f->reject();
            return int(mrCancel);
        }
        auto* mesa = dynamic_cast<TFrmModComercial*>(d);
        if (!mesa)
            return int(mrCancel);
        naTela(mesa);
        captura(mesa, kPasta, "01-mesa");
        log.clear();
        mesa->BtnIncluir->click();
        EXPECT_TRUE(prospectVisto) << log.texts().join(u'|').toStdString();
        // The new prospect, the desk's party.
        digita(mesa->EdTextoPesquisa, QStringLiteral("Caldeiraria"));
        mesa->BtnPesquisa->click();
        EXPECT_EQ(mesa->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)")) << log.texts().join(u'|').toStdString();
        mesa->DBGridPesquisaDblClick();
        EXPECT_EQ(mesa->EdNome_Cliente->text(), QStringLiteral("Caldeiraria Vento Norte Ltda"));
        // The quote, approved into an order.
        mesa->PgcComercial->setCurrentWidget(mesa->TbsOrcamentos);
        mesa->BtnIncluirOrc->click();
        EXPECT_TRUE(orcamentoVisto) << log.texts().join(u'|').toStdString();
        mesa->PgcComercial->setCurrentWidget(mesa->TbsPedidos);
        EXPECT_EQ(mesa->CdsPedidos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        // The service order from the order's service, printed.
        mesa->PgcComercial->setCurrentWidget(mesa->TbsOS);
        EXPECT_TRUE(mesa->BtnIncluirOS->isEnabled());
        mesa->BtnIncluirOS->click();
        EXPECT_TRUE(osVista) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(mesa->CdsOS->RecordCount(), 1);
        captura(mesa, kPasta, "07-mesa-os");
        mesa->reject();
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));

    // As stored: the prospect made a client by the approved order, the
    // service order with the order's item, all by the seller.
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Prospect, Cliente) FROM Pessoas WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("1|1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('|', Status, ID_Vendedor, Vlr_TotalCalc), ',')"
                                      " FROM Pedidos WHERE ID_Cliente = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|%1|700.00").arg(kVendedor));
    ASSERT_GT(os, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', O.ID_Cliente, O.ID_Responsavel, I.ID_Produto, P.ID_Cliente)"
                                      " FROM OS O JOIN OS_Itens I ON I.ID_Empresa = O.ID_Empresa AND I.ID_OS = O.ID_OS"
                                      " JOIN Pedidos P ON P.ID_Empresa = I.ID_Empresa AND P.ID_Pedido = I.ID_Pedido"
                                      " WHERE O.ID_Empresa = 1 AND O.ID_OS = %1")
                           .arg(os))
                  .toString(),
              QStringLiteral("%1|%2|9906|%1").arg(id).arg(kVendedor));

    // The printed quote and service order, read back from their PDFs.
    for (const char* t : {"ORÇAMENTO / PROPOSTA COMERCIAL", "Caldeiraria Vento Norte Ltda", "Laudo ergonômico comercial"})
        EXPECT_TRUE(orcamento.contains(QString::fromUtf8(t))) << t << "\n" << orcamento.toStdString();
    for (const char* t : {"ORDEM DE SERVIÇO", "Caldeiraria Vento Norte Ltda", "Laudo ergonômico comercial",
                          "Laudo ergonômico da caldeiraria."})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(t))) << t << "\n" << impresso.toStdString();
}

} // namespace
