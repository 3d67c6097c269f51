/*
 * Edits how one additional service is charged, on a row that the opener supplies. The kind of
 * charge drives the rest: pHabCampos reads it from the row and opens or locks the sale value and
 * the month, with their red asterisks, when the form shows and after each pick in the list. On
 * confirming, pValidaLinha hands the row's values to fConfirmaItem, which either refuses them,
 * naming the field to correct, or accepts them, and only accepted values are written back to the
 * row.
 */
#include "UCadCli_ContrItens.h"

#include "UContratosRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "core/UPaginaCadastro.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

QLabel* fAsterisco(QWidget* pai, const char* nome)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

} // namespace

TFrmCadCli_ContrItens::TFrmCadCli_ContrItens(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadCli_ContrItens", QStringLiteral("Contratos Comerciais - Servicos Adicionais"), parent)
{
    // The same object as the base form's DsLinha, not a second source, so a dataset the opener
    // sets on it reaches the base too.
    DsCli_ContrItens = DsLinha;
    QWidget* dados = PanelDados;
    QGridLayout* grade = GradeDados;
    PaginaCadastro p(dados, grade);
    DBEdID_Produto = p.campo<DBEdit>("LbID_Produto", QStringLiteral("ID"), "DBEdID_Produto", DsCli_ContrItens,
                                     "ID_Produto", 0, 0);
    DBEdDsc_Produto = p.campo<DBEdit>("LbDsc_Produto", QStringLiteral("Descrição"), "DBEdDsc_Produto",
                                      DsCli_ContrItens, "Dsc_Produto", 0, 1, 3);
    for (DBEdit* e : {DBEdID_Produto, DBEdDsc_Produto})
        pHabDBEdit(e, false);
    DBEdID_Produto->setMaximumWidth(90);
    CmbTipo_Cobr = p.campo<DBIndexComboBox>("LbTipo_Cobr", QStringLiteral("Tipo Cobrança"), "CmbTipo_Cobr",
                                            DsCli_ContrItens, "Tipo_Cobr", 1, 0, 2);
    CmbTipo_Cobr->addItems(fItensTipoCobranca());
    DBEdVlr_Venda = p.campo<DBEdit>("LbVlr_Venda", QStringLiteral("Valor Venda"), "DBEdVlr_Venda", DsCli_ContrItens,
                                    "Vlr_Venda", 1, 2);
    LbAstVlr_Venda = fAsterisco(dados, "LbAstVlr_Venda");
    grade->addWidget(LbAstVlr_Venda, 2, 2, Qt::AlignRight);
    DBEdMesCobr = p.campo<DBEdit>("LbMesCobr", QStringLiteral("Mês Cobrança"), "DBEdMesCobr", DsCli_ContrItens,
                                  "MesCobr", 1, 3);
    LbAstMesCobr = fAsterisco(dados, "LbAstMesCobr");
    grade->addWidget(LbAstMesCobr, 2, 3, Qt::AlignRight);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(4, 1);
    // The activated signal comes from a pick by the user, not from loading the row into the combo,
    // so FormShow has to call pHabCampos itself.
    connect(CmbTipo_Cobr, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pHabCampos(); }); });
    resize(640, 200);
}

void TFrmCadCli_ContrItens::pHabCampos()
{
    // The fallback 1 is also the one pValidaLinha passes, so a row without a kind opens the same
    // fields that are later checked.
    const int tipo = fInteiroCampo(Itens(), "Tipo_Cobr", 1);
    pHabDBEdit(DBEdVlr_Venda, fItemValorEditavel(tipo));
    pHabDBEdit(DBEdMesCobr, fItemMesEditavel(tipo));
    LbAstVlr_Venda->setVisible(fItemValorEditavel(tipo));
    LbAstMesCobr->setVisible(fItemMesEditavel(tipo));
}

void TFrmCadCli_ContrItens::FormShow()
{
    ClientDataSet* ds = Itens();
    if (Field* mes = ds->FindField(QStringLiteral("MesCobr")))
        mes->SetDisplayFormat(QStringLiteral("00"));
    if (Field* valor = ds->FindField(QStringLiteral("Vlr_Venda")))
        valor->SetDisplayFormat(QStringLiteral("#,##0.00"));
    SetTag(this, 1);
    pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    pHabCampos();
}

void TFrmCadCli_ContrItens::pValidaLinha()
{
    ClientDataSet* ds = Itens();
    // Values as numbers (a money field holds its own type).
    const auto valor = [ds](const char* campo) {
        // A null field stays an invalid QVariant, so the check can tell a value not typed from a
        // typed 0.
        const Field* f = ds->FieldByName(QString::fromLatin1(campo));
        return f->IsNull() ? QVariant() : QVariant(f->AsFloat());
    };
    const Field* mes = ds->FieldByName(QStringLiteral("MesCobr"));
    // Filled by position: kind, sale value, month, cost. Reordering the members of ItemContrato
    // would swap values here.
    ItemContrato item{fInteiroCampo(ds, "Tipo_Cobr", 1), valor("Vlr_Venda"),
                      mes->IsNull() ? QVariant() : QVariant(mes->AsInteger()), valor("Vlr_Custo")};
    const RecusaItem recusa = fConfirmaItem(item);
    // An empty message means the item was accepted. On a refusal the focus moves first, because
    // MsgBoxAbort leaves the method and nothing below reaches the row.
    if (!recusa.mensagem.isEmpty()) {
        (recusa.campo == CampoItem::MesCobr ? DBEdMesCobr : DBEdVlr_Venda)->setFocus();
        MsgBoxAbort(recusa.mensagem);
    }
    ds->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(item.vlrVenda);
    ds->FieldByName(QStringLiteral("MesCobr"))->SetValue(item.mesCobr);
    ds->FieldByName(QStringLiteral("Vlr_Custo"))->SetValue(item.vlrCusto);
}

} // namespace vemo

#include "moc_UCadCli_ContrItens.cpp"
