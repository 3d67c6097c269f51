// The seller's road from a new installation, as a seller goes. The first
// supervisor registers through the windows what the seller needs: the
// service he sells ("Serviços e Produtos") priced in the base table
// ("Tabelas de Preços"), the seller and the finance clerk as users
// ("Usuários", the seller marked so with his maximum discount, each then
// given the company he logs in to), and gives each in the rights editor
// window only his own ticks (the seller's: the commercial menu's prospects,
// sales planning, quotes with their approval, orders and service orders; the
// contacts and the clients' view). No payment condition ships: on
// "Planejamento de Vendas" the seller includes a prospect by its CNPJ with
// its buyer as contact, makes it the desk's party, makes it a quote with the
// service and prints it; its approval is refused for want of a payment
// condition, the refusal saying where one is registered. The finance clerk,
// given that register in the editor, registers one; the seller then approves
// his quote with it, opens a service order with the order's service and
// prints it; each preview is saved as PDF and read back.
// With VEMO_CAPTURAS the windows and the PDFs are saved (subfolder 87).

#include "../packages/PastaPacotesSupport.h"
#include "../clients/PercursoClienteSupport.h"
#include "../config/NovoUsuarioSupport.h"
#include "PercursoComercialSupport.h"
#include "PreviaDocumentoSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadContatos.h"
#include "commercial/Comercial.h"
#include "commercial/UCadProdutos.h"
#include "commercial/UCadProspects.h"
#include "commercial/UModComercial.h"
#include "commercial/UOS.h"
#include "commercial/UPedidos.h"
#include "commercial/UTab_Precos.h"
#include "config/UCadUsuarios_Comissoes.h"
#include "core/UCaminhoCadastro.h"
#include "finance/Financeiro.h"
#include "finance/UCadCond_Pgto.h"
#include "platform/data/Currency.h"
#include "config/PercursoDireitosSupport.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"

#include <QButtonGroup>
#include <QDir>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 987102;
const QString kSenha = QStringLiteral("V3nd3d0r");
const QString kCNPJ = QStringLiteral("87101000000166");
const QString kServico = QStringLiteral("Laudo ergonômico comercial");
const char* const kPasta = "87";

class PercursoVendedor : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        // The commercial forms; the contacts' record; the payment
        // conditions' register.
        commercial::registraForms();
        clients::registraForms();
        finance::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The new installation's first supervisor: all the rest is hers to
        // register through the windows.
        fCriaSupervisor(kSupervisor, QStringLiteral("Sofia Supervisora"), QStringLiteral("sofia87"), kSenha);
    }

    // The service the seller sells, included in "Serviços e Produtos" as a
    // service. Its id.
    int registraServico(TFrmPrincipal& frm);
    // The service priced in the installation's base table, from "Tabelas de
    // Preços": the table found, the service added to its products and
    // services by the search and given its price.
    void precoNaTabelaBase(TFrmPrincipal& frm, int iServico, const QString& sValor);
    // A user included in "Usuários" (antesDeConfirmar runs on his new
    // record), then his saved record opened again and the provider company
    // added to those he logs in to, which a new record cannot take (naFicha
    // runs there too, before its Confirmar). His id.
    int registraUsuario(TFrmPrincipal& frm, const NovoUsuario& u,
                        const std::function<void(TFrmCadUsuarios&)>& antesDeConfirmar = {},
                        const std::function<void(TFrmCadUsuarios&)>& naFicha = {});

    QTemporaryDir m_dir;

    QString pdf(const char* sNome) const
    {
        const QString raiz = qEnvironmentVariable("VEMO_CAPTURAS");
        const QString d = raiz.isEmpty() ? m_dir.path() : raiz + u'/' + QLatin1String(kPasta);
        QDir().mkpath(d);
        return d + u'/' + QLatin1String(sNome) + QStringLiteral(".pdf");
    }
};

int PercursoVendedor::registraServico(TFrmPrincipal& frm)
{
    fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Serviços e Produtos"));
    bool visto = false;
    {
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* t = dynamic_cast<TFrmCadTipoNovo*>(d)) {
                t->BtnOk->click(); // a service, as it comes
                return t->result();
            }
            auto* f = dynamic_cast<TFrmCadProdutos*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            digitaConfirma(f->DBEdDescricao, kServico);
            captura(f, kPasta, "00a-servico");
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    }
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    return valorSql(QStringLiteral("SELECT ID_Produto FROM Produtos WHERE Descricao = '%1' AND Tipo_Produto = 2")
                        .arg(kServico))
        .toInt();
}

void PercursoVendedor::precoNaTabelaBase(TFrmPrincipal& frm, int iServico, const QString& sValor)
{
    fEscolheEntrada(frm, frm.LvComercia, QStringLiteral("Tabelas de Preços"));
    frm.EdTextoPesquisa->setText(QStringLiteral("Tabela Base"));
    Guard([&] { frm.BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsTab_Precos->RecordCount(), 1);
    bool visto = false;
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmTab_Precos*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            fNaTela(f);
            TFrmTab_Precos::Lista& servicos = f->Listas[1];
            f->PgcPrecos->setCurrentWidget(servicos.Pagina);
            {
                ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, kServico); });
                Guard([&] { f->LbAdicionarClick(1); });
            }
            EXPECT_TRUE(servicos.Cds->Locate(QStringLiteral("ID_Produto"), iServico)) << log.texts().join(u'|').toStdString();
            servicos.Grid->setFocus();
            servicos.Cds->Edit();
            servicos.Cds->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsString(sValor);
            servicos.Cds->Post();
            captura(f, kPasta, "00b-tabela-base");
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    }
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
}

int PercursoVendedor::registraUsuario(TFrmPrincipal& frm, const NovoUsuario& u,
                                      const std::function<void(TFrmCadUsuarios&)>& antesDeConfirmar,
                                      const std::function<void(TFrmCadUsuarios&)>& naFicha)
{
    fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
    bool visto = false;
    {
        ModalScope modal(fNovoUsuarioResposta(log, u, visto, antesDeConfirmar));
        Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    }
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    fAdicionaEmpresaLogon(log, frm, u.nome, u.cpf, naFicha);
    const int id = valorSql(QStringLiteral("SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = '%1'").arg(u.login)).toInt();
    // A normal user: what he reaches is what the rights editor gives him.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(id)).toInt(), 2)
        << u.login.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Usu_Empresas"), QStringLiteral("ID_Usuario = %1 AND ID_Empresa = 1 AND Status = 0").arg(id)),
              1)
        << u.login.toStdString();
    return id;
}

TEST_F(PercursoVendedor, AProspectItsQuoteApprovedAndItsServiceOrderPrinted)
{
    // --- The first supervisor registers what the seller needs ---
    int vendedor = 0, financeiro = 0, servico = 0;
    {
        RespostaLogin sofia{QStringLiteral("sofia87"), kSenha};
        auto sup = fIniciaPrograma(sofia);
        ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisor);
        servico = registraServico(*sup);
        ASSERT_GT(servico, 0) << log.texts().join(u'|').toStdString();
        precoNaTabelaBase(*sup, servico, QStringLiteral("700,00"));
        EXPECT_EQ(valorSql(QStringLiteral("SELECT CAST(Vlr_Venda AS text) FROM Tab_PrecosProd WHERE ID_Empresa = 1"
                                          " AND ID_TabPreco = 1 AND ID_Produto = %1")
                               .arg(servico))
                      .toString(),
                  QStringLiteral("700.00"))
            << log.texts().join(u'|').toStdString();
        // The seller: marked so on his new record; his saved record shows
        // the commissions' page, where his maximum discount goes once a
        // commission rule is chosen (the general percentage).
        vendedor = registraUsuario(
            *sup, {QStringLiteral("87102000103"), QStringLiteral("Caio Vendedor"), QStringLiteral("caio87"), kSenha},
            [](TFrmCadUsuarios& f) {
                f.PgcUsuarios->setCurrentWidget(f.TsDadosPessoais);
                f.DBCkbVendedor->click();
                EXPECT_TRUE(f.DBCkbVendedor->isChecked());
            },
            [](TFrmCadUsuarios& f) {
                ASSERT_TRUE(f.PgcUsuarios->isTabVisible(f.PgcUsuarios->indexOf(f.Comissoes->Ts)));
                f.PgcUsuarios->setCurrentWidget(f.Comissoes->Ts);
                EXPECT_FALSE(f.Comissoes->DBEdPct_MaxDesconto->isEnabled()) << "no rule yet";
                f.Comissoes->RgCom_Vendedor->findChild<QButtonGroup*>()->button(1)->click();
                ASSERT_TRUE(f.Comissoes->DBEdPct_MaxDesconto->isEnabled());
                digitaConfirma(f.Comissoes->DBEdPct_MaxDesconto, QStringLiteral("10"));
                captura(&f, kPasta, "00c-vendedor-comissoes");
            });
        ASSERT_GT(vendedor, 0) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Vendedor, Com_Vendedor,"
                                          " CAST(Pct_MaxDesconto AS numeric(5, 2))) FROM Usu_Ad WHERE ID_Usuario = %1")
                               .arg(vendedor))
                      .toString(),
                  QStringLiteral("0|1|10.00"))
            << log.texts().join(u'|').toStdString();
        financeiro = registraUsuario(*sup, {QStringLiteral("87103000158"), QStringLiteral("Flávia Financeiro"),
                                            QStringLiteral("flavia87"), kSenha});
        ASSERT_GT(financeiro, 0) << log.texts().join(u'|').toStdString();

        // Their ticks in the rights editor window.
        using C = CaixaEditor;
        const QString cad = QStringLiteral("Cadastros"), com = QStringLiteral("Comercial");
        fDireitosNoEditor(*sup, log, QStringLiteral("Caio Vendedor"),
                          {{cad},
                           {com},
                           {cad, QStringLiteral("Clientes - Empresas"), {}, {C::Consultar}},
                           {cad, QStringLiteral("Contatos (Pessoas em Geral)"), {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {com, QStringLiteral("Prospects"), {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {com, QStringLiteral("Planejamento de Vendas"), {}, {C::Habilitar}},
                           {com, QStringLiteral("Orçamentos"), {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {com, QStringLiteral("Orçamentos"), QStringLiteral("Aprovar Orçamento"), {C::Habilitar}},
                           {com, QStringLiteral("Pedidos"), {}, {C::Consultar}},
                           {com, QStringLiteral("Ordem de Serviço"), {}, {C::Consultar, C::Alterar, C::Incluir}}},
                          kPasta);
        if (HasFatalFailure())
            return;
        fDireitosNoEditor(*sup, log, QStringLiteral("Flávia Financeiro"),
                          {{cad}, {cad, QStringLiteral("Condições de Pagamento"), {}, {C::Consultar, C::Alterar, C::Incluir}}});
        if (HasFatalFailure())
            return;
        sup.reset();
        pLogoutServidor();
    }
    const packagetest::PastaPacotesServidor pastaPacotes;
    RespostaLogin caio{QStringLiteral("caio87"), kSenha};
    auto frm = fIniciaPrograma(caio);
    ASSERT_TRUE(dm.CdsUsuConn->Active()) << log.texts().join(u'|').toStdString();
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), vendedor);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    bool prospectVisto = false, orcamentoVisto = false, osVista = false;
    int os = 0;
    QString orcamento, impresso;
    // 1: the quote made, its approval refused; 2: approved with the
    // condition the clerk registered meanwhile.
    int fase = 1;
    QStringList semCondicao;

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
            digitaConfirma(c->DBEdNome, QStringLiteral("Sérgio Compras"));
            digitaConfirma(c->DBEdFantasia, QStringLiteral("Sérgio"));
            digitaConfirma(c->DBEdFone1, QStringLiteral("1140047778"));
            c->BtnOk->click();
            EXPECT_FALSE(c->isVisible()) << log.texts().join(u'|').toStdString();
            return c->result();
        }
        if (auto* f = dynamic_cast<TFrmCadProspects*>(d)) {
            prospectVisto = true;
            fNaTela(f);
            captura(f, kPasta, "02-prospect");
            digitaConfirma(f->DBEdNome, QStringLiteral("Caldeiraria Vento Norte Ltda"));
            digitaConfirma(f->DBEdFantasia, QStringLiteral("Vento Norte"));
            digitaConfirma(f->DBEdFone1, QStringLiteral("1140047777"));
            f->PgcGeral->setCurrentWidget(f->TbsComercial);
            digitaConfirma(f->DBEdQtde_Func, QStringLiteral("40"));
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
            fNaTela(f);
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Caldeiraria Vento Norte Ltda"));
            if (fase == 2) {
                aprovaOrcamento(*f, QStringLiteral("À vista vendedor"), log, kPasta, "04-orcamento-aprovacao");
                return f->result();
            }
            {
                ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Laudo ergonômico")); });
                log.answer(mbYes);
                f->BtnIncluir->click();
            }
            EXPECT_EQ(f->CdsPed_Itens->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            orcamento = fPreviaSalva(f->BtnImprimir, pdf("03-orcamento-previa"), kPasta, "03-orcamento-previa", log);
            // No payment condition is registered yet: the approval says
            // where one is.
            EXPECT_EQ(f->CmbCond_Pgto->count(), 0);
            digitaData(f->DtpDta_Aprovacao, QDate::currentDate());
            log.clear();
            f->BtnAprovar_Canc->click();
            semCondicao = log.texts();
            EXPECT_TRUE(f->isVisible());
            captura(f, kPasta, "03b-orcamento-sem-condicao");
            log.answer(mbYes); // leave the approval's date unsaved
            f->reject();
            return int(mrCancel);
        }
        if (auto* f = dynamic_cast<TFrmOS*>(d)) {
            osVista = true;
            fNaTela(f);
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
        fNaTela(mesa);
        captura(mesa, kPasta, "01-mesa");
        log.clear();
        if (fase == 1) {
            mesa->BtnIncluir->click();
            EXPECT_TRUE(prospectVisto) << log.texts().join(u'|').toStdString();
        }
        // The new prospect, the desk's party.
        digita(mesa->EdTextoPesquisa, QStringLiteral("Caldeiraria"));
        mesa->BtnPesquisa->click();
        EXPECT_EQ(mesa->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)")) << log.texts().join(u'|').toStdString();
        mesa->DBGridPesquisaDblClick();
        EXPECT_EQ(mesa->EdNome_Cliente->text(), QStringLiteral("Caldeiraria Vento Norte Ltda"));
        mesa->PgcComercial->setCurrentWidget(mesa->TbsOrcamentos);
        if (fase == 1) {
            // The quote, whose approval waits for a payment condition.
            mesa->BtnIncluirOrc->click();
            EXPECT_TRUE(orcamentoVisto) << log.texts().join(u'|').toStdString();
            mesa->reject();
            return int(mrCancel);
        }
        // The quote, approved into an order.
        EXPECT_EQ(mesa->CdsOrcamentos->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        orcamentoVisto = false;
        mesa->BtnEditarOrc->click();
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
    EXPECT_EQ(semCondicao, QStringList{fMsgCadastreEm(QStringLiteral("É obrigatório o preenchimento da condição de"
                                                                     " pagamento."),
                                                      QStringLiteral("uma condição de pagamento"), 21)});
    EXPECT_TRUE(semCondicao.value(0).endsWith(QStringLiteral("use Cadastros › Condições de Pagamento.")))
        << semCondicao.join(u'|').toStdString();
    frm.reset();
    pLogoutServidor();

    // --- The finance clerk registers the installation's first payment condition ---
    {
        RespostaLogin flavia{QStringLiteral("flavia87"), kSenha};
        auto clerk = fIniciaPrograma(flavia);
        ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), financeiro);
        fEscolheEntrada(*clerk, clerk->LvCadastro, QStringLiteral("Condições de Pagamento"));
        bool condicaoVista = false;
        {
            ModalScope modal([&](QDialog* d) -> int {
                auto* f = dynamic_cast<TFrmCadCond_Pgto*>(d);
                if (!f)
                    return int(mrCancel);
                condicaoVista = true;
                digitaConfirma(f->DBEdDescricao, QStringLiteral("À vista vendedor"));
                f->BtnIncluir->click();
                f->CdsCond_PgtoParc->FieldByName(QStringLiteral("Qtde_Dias"))->SetAsInteger(0);
                f->CdsCond_PgtoParc->FieldByName(QStringLiteral("Percentual"))->SetAsCurrency(Currency::fromInt(100));
                f->CdsCond_PgtoParc->Post();
                captura(f, kPasta, "03c-condicao-de-pagamento");
                // A financial condition takes the accounts its titles go
                // to: none is registered yet, and the refusal says where.
                log.clear();
                f->BtnOk->click();
                EXPECT_EQ(log.texts(), QStringList{fMsgCadastreEm(QStringLiteral("Obrigatório o preenchimento da conta"
                                                                                 " bancária e conta recibo."),
                                                                  QStringLiteral("uma conta bancária"), 20)});
                // The seller's condition issues no title.
                escolhe(f->CmbFinanceiro, QStringLiteral("Não"));
                log.clear();
                f->BtnOk->click();
                EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
                return f->result();
            });
            Guard([&] { clerk->BtnIncluirClick(clerk->BtnIncluir); });
        }
        EXPECT_TRUE(condicaoVista) << log.texts().join(u'|').toStdString();
        clerk.reset();
        pLogoutServidor();
    }
    ASSERT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Cond_Pgto WHERE Descricao = 'À vista vendedor'")).toInt(), 1);

    // --- The seller approves his quote with it ---
    fase = 2;
    log.clear();
    frm = fIniciaPrograma(caio);
    ASSERT_TRUE(dm.CdsUsuConn->Active()) << log.texts().join(u'|').toStdString();
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), vendedor);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));
    EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();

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
              QStringLiteral("1|%1|700.00").arg(vendedor));
    ASSERT_GT(os, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', O.ID_Cliente, O.ID_Responsavel, I.ID_Produto, P.ID_Cliente)"
                                      " FROM OS O JOIN OS_Itens I ON I.ID_Empresa = O.ID_Empresa AND I.ID_OS = O.ID_OS"
                                      " JOIN Pedidos P ON P.ID_Empresa = I.ID_Empresa AND P.ID_Pedido = I.ID_Pedido"
                                      " WHERE O.ID_Empresa = 1 AND O.ID_OS = %1")
                           .arg(os))
                  .toString(),
              QStringLiteral("%1|%2|%3|%1").arg(id).arg(vendedor).arg(servico));

    // The printed quote and service order, read back from their PDFs.
    for (const char* t : {"ORÇAMENTO / PROPOSTA COMERCIAL", "Caldeiraria Vento Norte Ltda", "Laudo ergonômico comercial"})
        EXPECT_TRUE(orcamento.contains(QString::fromUtf8(t))) << t << "\n" << orcamento.toStdString();
    for (const char* t : {"ORDEM DE SERVIÇO", "Caldeiraria Vento Norte Ltda", "Laudo ergonômico comercial",
                          "Laudo ergonômico da caldeiraria."})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(t))) << t << "\n" << impresso.toStdString();
}

} // namespace
