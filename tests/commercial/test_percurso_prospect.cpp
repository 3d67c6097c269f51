// A prospect from the commercial desk as a user goes: on "Planejamento de
// Vendas" a new prospect by its CNPJ with its activity, 120 employees, a
// secondary activity and two contacts; then, as the desk's party, the
// products its activity suggests and its CIPA sizing; finally a quote
// approved into an order, which makes the prospect a client. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "ComercialTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadContatos.h"
#include "commercial/UCadProspects.h"
#include "commercial/UModComercial.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "commercial/UPedidos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"

#include <QTabWidget>
#include <QTableWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Key of the seller who logs in as lia81. SetUp creates her with no check for an existing row,
// unlike the products' fixture, as only one test uses this one.
constexpr int kVendedora = 960880;
const char* const kPastaProspect = "81";
// Digits only, as the number is stored and queried at the end; the form shows it with its mask,
// 96.087.000/0001-40.
const QString kCNPJ = QStringLiteral("96087000000140");
// Starts with both "25" and "2512", the two codes SetUp links to products, so both suggestions
// apply to this activity.
const QString kCNAE = QStringLiteral("2512800");

// Types a text and then raises the signal Qt sends when a field is left, since the focus does not
// move here.
void escreve(QLineEdit* e, const QString& texto)
{
    digita(e, texto);
    Q_EMIT e->editingFinished();
}

class PercursoProspect : public ComercialServidor {
protected:
    void SetUp() override
    {
        ComercialServidor::SetUp();
        // The contacts' record.
        clients::registraForms();
        fCriaSupervisor(kVendedora, QStringLiteral("Lia Prospecção"), QStringLiteral("lia81"), QStringLiteral("L1aPrsp"));
        sql(QStringLiteral("UPDATE Usu_Ad SET Vendedor = 0, Pct_MaxDesconto = 15 WHERE ID_Usuario = %1").arg(kVendedora));
        sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao, Status) VALUES (9881, 'À vista prospect', 0)"
                           " ON CONFLICT DO NOTHING"));
        // The table is emptied so that the desk's suggestions are exactly the two rows inserted
        // next; any other link for this activity would raise the count.
        sql(QStringLiteral("DELETE FROM CNAE_Produtos"));
        // One link is for a two-digit group and the other for a four-digit class. The prospect's
        // 2512800 falls under both, which tests the match by prefix and not only by the full code.
        sql(QStringLiteral("INSERT INTO CNAE_Produtos (Cod_CNAE, ID_Produto, Aplicacao) VALUES ('25', 9901, 2),"
                           " ('2512', 9905, 1)"));
    }
    // The links are removed before the base class finishes its own cleaning, so they do not reach
    // the suggestions of other tests.
    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM CNAE_Produtos"));
        ComercialServidor::TearDown();
    }
};

// One handler serves the whole journey and calls itself through the dialogs: the desk opens the
// prospect form, which opens the contacts' forms. The two variables it captures tell which step it
// is in when the same kind of dialog appears again.
TEST_F(PercursoProspect, ANewProspectWithContactsSuggestionsCIPAAndAQuoteThatMakesItAClient)
{
    RespostaLogin lia{QStringLiteral("lia81"), QStringLiteral("L1aPrsp")};
    auto frm = fIniciaPrograma(lia);
    const int grau = valorSql(QStringLiteral("SELECT Grau_Risco FROM CNAE WHERE Cod_CNAE = '%1'").arg(kCNAE)).toInt();
    // The degree is read from the table and later used as an index into the two arrays below. Zero
    // means that the activity was not found, and the test stops there.
    ASSERT_GT(grau, 0);
    // NR-5, 101 to 120 employees, by the degree.
    const int efetivos120[] = {0, 1, 2, 2, 4};
    // Both arrays are indexed by the degree itself, so position 0 is only a filler. Degree 3, for
    // example, gives 2 members and 1 substitute.
    const int suplentes120[] = {0, 1, 1, 1, 2};
    int contatos = 0;
    // Together with contatos it separates the uses of the pre-check, which comes once for the
    // prospect, before its form is seen, and then once for each contact.
    bool prospectVisto = false;

    ModalScope modal([&](QDialog* d) -> int {
        if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
            // The prospect by its CNPJ; a contact by its CPF.
            const bool contato = contatos > 0 || prospectVisto;
            const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
            // The second option is the company, chosen only for the prospect; the contacts keep
            // the default. The size is tested before index 1 is used.
            if (!contato && botoes.size() > 1)
                botoes[1]->click();
            // The counter goes up only after a contact is saved, so it is 0 during the first
            // contact's pre-check and 1 during the second's, and each gets its own number.
            pre->MaskEdNro_Docto->SetText(contato ? (contatos == 0 ? QStringLiteral("96087000194")
                                                                    : QStringLiteral("96087000275"))
                                                  : kCNPJ);
            captura(pre, kPastaProspect, contato ? "04-contato-pre-cadastro" : "02-prospect-pre-cadastro");
            pre->BtnOk->click();
            return pre->result();
        }
        if (auto* c = dynamic_cast<TFrmCadContatos*>(d)) {
            escreve(c->DBEdNome, contatos == 0 ? QStringLiteral("Renata Compras") : QStringLiteral("Otávio Segurança"));
            escreve(c->DBEdFantasia, contatos == 0 ? QStringLiteral("Renata") : QStringLiteral("Otávio"));
            escreve(c->DBEdFone1, QStringLiteral("1140045678"));
            if (contatos == 0)
                captura(c, kPastaProspect, "05-contato-novo");
            c->BtnOk->click();
            EXPECT_FALSE(c->isVisible()) << log.texts().join(u'|').toStdString();
            // Counted after the form is accepted: both the name on this form and the number on the
            // pre-check before it depend on the old value.
            ++contatos;
            return c->result();
        }
        // This answers the search of the secondary activity. The product search of the quote is of
        // the same kind, which is why that step installs a handler of its own.
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d))
            return fEscolhePesquisa(p, QStringLiteral("4744001"));
        if (auto* f = dynamic_cast<TFrmCadProspects*>(d)) {
            // Set before anything else, because the contacts' pre-checks arrive while this branch
            // is still running and would otherwise be taken for the prospect's.
            prospectVisto = true;
            fNaTela(f);
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Vemo® q5 - Prospects - Incluindo novo registro"));
            EXPECT_EQ(f->DBEdNro_Docto->text(), QStringLiteral("96.087.000/0001-40"));
            EXPECT_FALSE(f->CmbTipo_Pessoa->isVisible()) << "the number came with the pre-check";
            escreve(f->DBEdNome, QStringLiteral("Forjaria Horizonte Ltda"));
            escreve(f->DBEdFantasia, QStringLiteral("Forjaria Horizonte"));
            escreve(f->DBEdFone1, QStringLiteral("1140041111"));
            escreve(f->DBEdSite, QStringLiteral("www.forjaria.com.br"));
            EXPECT_TRUE(f->LbAbrirSite->isEnabled());
            f->PgcGeral->setCurrentWidget(f->TbsComercial);
            escreve(f->DBEdQtde_Func, QStringLiteral("120"));
            f->EdCod_CNAE->SetText(kCNAE);
            // Leaving the field is what looks the code up, so the description is checked only
            // after this signal.
            Q_EMIT f->EdCod_CNAE->editingFinished();
            EXPECT_FALSE(f->LbDsc_CNAE->text().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_FALSE(f->ComercialBloqueado());
            captura(f, kPastaProspect, "03-prospect-comercial");
            // A secondary activity: the prospect is saved first.
            f->PgcGeral->setCurrentWidget(f->TbsCNAE);
            log.answer(mbYes);
            f->BtnInCNAE->click();
            EXPECT_EQ(f->CdsPess_CNAE->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(f->BtnExCNAE->isEnabled());
            captura(f, kPastaProspect, "06-prospect-cnae-secundario");
            // Two contacts.
            f->PgcGeral->setCurrentWidget(f->TbsContatos);
            // Each click goes through the pre-check and the contact form before it returns, so two
            // rows are there after the second. No answer is queued, as the prospect was already
            // saved for its secondary activity.
            f->BtnInContato->click();
            f->BtnInContato->click();
            EXPECT_EQ(f->CdsPess_Contatos->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            captura(f, kPastaProspect, "07-prospect-contatos");
            f->BtnOk->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        }
        if (auto* f = dynamic_cast<TFrmPedidos*>(d)) {
            fNaTela(f);
            EXPECT_EQ(f->EdNome_Cliente->text(), QStringLiteral("Forjaria Horizonte Ltda"));
            {
                // Without this inner handler the search would reach the outer one, which picks the
                // activity 4744001 instead of a product.
                ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Acuidade")); });
                log.answer(mbYes);
                f->BtnIncluir->click();
            }
            EXPECT_EQ(f->CdsPed_Itens->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            // The payment condition and the approval date are filled before the approval is asked
            // for, and the confirmation is queued before the click that raises it.
            escolhe(f->CmbCond_Pgto, QStringLiteral("À vista prospect"));
            digitaData(f->DtpDta_Aprovacao, QDate::currentDate());
            captura(f, kPastaProspect, "10-orcamento-aprovacao");
            log.answer(mbYes);
            f->BtnAprovar_Canc->click();
            EXPECT_FALSE(f->isVisible()) << log.texts().join(u'|').toStdString();
            return f->result();
        }
        auto* mesa = dynamic_cast<TFrmModComercial*>(d);
        if (!mesa)
            return int(mrCancel);
        fNaTela(mesa);
        captura(mesa, kPastaProspect, "01-mesa");
        // The whole registration, contacts included, happens inside this click; the flag then
        // shows that the form really came up.
        mesa->BtnIncluir->click();
        EXPECT_TRUE(prospectVisto) << log.texts().join(u'|').toStdString();
        // The new prospect found and made the desk's party.
        digita(mesa->EdTextoPesquisa, QStringLiteral("Forjaria"));
        mesa->BtnPesquisa->click();
        EXPECT_EQ(mesa->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
        mesa->DBGridPesquisaDblClick();
        EXPECT_EQ(mesa->EdNome_Cliente->text(), QStringLiteral("Forjaria Horizonte Ltda"));
        EXPECT_EQ(mesa->EdQtde_Func->text(), QStringLiteral("120"));
        EXPECT_EQ(Hint(mesa->LbCNAE_GR), kCNAE);
        EXPECT_EQ(Tag(mesa->LbContato_Nro_Docto), 0) << "a prospect";
        captura(mesa, kPastaProspect, "08a-mesa-prospect");
        mesa->PgcComercial->setCurrentWidget(mesa->TbsSugestoes);
        // One suggestion comes from the link to "25" and the other from the link to "2512".
        EXPECT_EQ(mesa->CdsPesq_ProdutosCNAE->RecordCount(), 2);
        captura(mesa, kPastaProspect, "08-mesa-sugestoes");
        mesa->PgcComercial->setCurrentWidget(mesa->TbsCNAE);
        // The group is built from the degree alone, so degree 3 is expected as G-03.
        EXPECT_EQ(mesa->EdGrupoCIPA->text(), QStringLiteral("G-0%1").arg(grau));
        EXPECT_EQ(mesa->TbCIPA->item(5, 0)->text(), QStringLiteral("101 a 120"));
        // Row 5 is the range from 101 to 120, where the prospect's 120 employees are the upper
        // limit. Column 1 has the members and column 2 the substitutes.
        EXPECT_EQ(mesa->TbCIPA->item(5, 1)->text(), QString::number(efetivos120[grau]));
        EXPECT_EQ(mesa->TbCIPA->item(5, 2)->text(), QString::number(suplentes120[grau]));
        captura(mesa, kPastaProspect, "09-mesa-cipa");
        // The quote, approved.
        mesa->PgcComercial->setCurrentWidget(mesa->TbsOrcamentos);
        mesa->BtnIncluirOrcClick(true);
        // The same label had Tag 0 before the quote. It is read again without searching for the
        // party anew, so the desk must refresh it when the approved quote closes.
        EXPECT_EQ(Tag(mesa->LbContato_Nro_Docto), 1) << "the prospect became a client";
        mesa->PgcComercial->setCurrentWidget(mesa->TbsPedidos);
        EXPECT_EQ(mesa->CdsPedidos->RecordCount(), 1);
        captura(mesa, kPastaProspect, "11-mesa-pedido");
        mesa->reject();
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvComercia, QStringLiteral("Planejamento de Vendas"));

    // toInt gives 0 when no row was found, and the ASSERT then stops the test before the queries
    // that need the key.
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    ASSERT_GT(id, 0) << log.texts().join(u'|').toStdString();
    // The first two values show that the person stays a prospect while becoming a client. The
    // joins require the rows in Cli_AD and Pess_Juridica as well, and concat_ws skips nulls, so a
    // missing value shortens the text and fails the comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Prospect, P.Cliente, CA.Qtde_Func, CA.Venc_DiasUteis,"
                                      " CA.Dia_Vencimento, CA.Bloqueado, C.Cod_CNAE, PJ.Tipo_Sociedade)"
                                      " FROM Pessoas P JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                                      " JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa"
                                      " JOIN CNAE C ON C.ID_CNAE = PJ.ID_CNAE WHERE P.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|1|120|0|10|1|%1|2").arg(kCNAE));
    EXPECT_EQ(linhas(QStringLiteral("Pess_Contatos"), QStringLiteral("ID_Pessoa = %1").arg(id)), 2);
    // Only the secondary activity is listed here; the main one was read above through
    // Pess_Juridica.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Cod_CNAE, ',') FROM Pess_CNAE WHERE ID_Pessoa = %1").arg(id))
                  .toString(),
              QStringLiteral("4744001"));
    EXPECT_EQ(linhas(QStringLiteral("Pedidos"), QStringLiteral("ID_Cliente = %1 AND Status = 1").arg(id)), 1);
}

} // namespace
