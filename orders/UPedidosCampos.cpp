/*
 * Builds the datasets and lookup lists behind the quote's fields. fConjuntoItens gives an item or
 * component dataset whose discount columns are recomputed through pCalcDescontoPed. lista and
 * semeia work as a pair on one combo: semeia rebuilds the list dataset by hand as a single row for
 * the current value, and the loader registered by lista throws that layout away before the full
 * list is read.
 */
#include "UPedidosCampos.h"

#include "UPedidosRegras.h"

#include "core/UDM1.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Widgets.h"

namespace vemo::orders {

ClientDataSet* fConjuntoItens(QObject* Dono, const char* sNome, const char* sProvedor, bool bComponentes)
{
    auto* c = new ClientDataSet(Dono);
    c->setObjectName(QString::fromLatin1(sNome));
    c->SetProviderName(QString::fromLatin1(sProvedor));
    c->SetRemoteServer(DM1->DMComercial);
    for (const char* f : {"ID_Empresa", "ID_Pedido", "ID_Item", "ID_Produto", "DscProduto", "Vlr_Venda", "Vlr_Unitario",
                          "Qtde", "Vlr_SubTotal", "Vlr_Custo", "Tipo_Item", "ID_ItemPacote", "Tipo_Valor"})
        c->AddField(QString::fromLatin1(f), FieldType::Unknown);
    c->AddField(QStringLiteral("Vlr_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayFormat(QStringLiteral("#,##0.00"));
    c->AddField(QStringLiteral("Pct_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayFormat(QStringLiteral("##0.00%"));
    if (!bComponentes)
        c->AddField(QStringLiteral("Lucratividade"), FieldType::Integer, 0, FieldKind::Calculated);
    // The items dataset alone has Lucratividade, so the test around its assignment must stay
    // paired with the one that adds the field. With list price 100, unit price 80 and quantity 2
    // the amount is 40.
    c->OnCalcFields = [bComponentes](ClientDataSet& ds) {
        DescontoItem d = pCalcDescontoPed(valor(&ds, "Vlr_Venda"), valor(&ds, "Vlr_Unitario"), inteiro(&ds, "Qtde"));
        // A component keeps its discount only when sold below list at a price above 0. One
        // included at price 0 would otherwise read as fully discounted.
        if (bComponentes && !(d.Lucratividade == 1 && valor(&ds, "Vlr_Unitario") > 0))
            d = DescontoItem{};
        ds.FieldByName(QStringLiteral("Vlr_DescontoCalc"))->SetAsFloat(d.Vlr_DescontoCalc);
        ds.FieldByName(QStringLiteral("Pct_DescontoCalc"))->SetAsFloat(d.Pct_DescontoCalc);
        if (!bComponentes)
            ds.FieldByName(QStringLiteral("Lucratividade"))->SetAsInteger(d.Lucratividade);
    };
    return c;
}

QWidget* doAbridor(const QWidget* form, const char* nome)
{
    QWidget* pai = form->parentWidget();
    return pai ? pai->findChild<QWidget*>(QString::fromLatin1(nome)) : nullptr;
}

DBLookupComboBox* lista(QWidget* pai, const char* nome, DataSource* ds, const char* campo, const char* campoNome,
                        std::function<void(ClientDataSet*)> pCarrega)
{
    auto* c = MakeNamed<DBLookupComboBox>(pai, nome);
    auto* l = new ClientDataSet(c);
    l->setObjectName(QString::fromLatin1(nome).replace(QStringLiteral("Cmb"), QStringLiteral("Cds")));
    c->SetListDataSet(l);
    c->SetKeyField(QString::fromLatin1(campo));
    c->SetListField(QString::fromLatin1(campoNome));
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    // The loader holds its own copy of pCarrega and runs after lista has returned, so pCarrega
    // must not capture the caller's locals by reference. Fields are cleared first because semeia
    // leaves a two-column layout.
    pListaEscolha(c, [l, pCarrega] {
        l->Close();
        l->ClearFields();
        pCarrega(l);
    });
    return c;
}

void semeia(DBLookupComboBox* c, const QVariant& id, const QString& nome)
{
    ClientDataSet* l = c->ListDataSet();
    l->Close();
    l->ClearFields();
    l->AddField(c->KeyField(), FieldType::Integer);
    l->AddField(c->ListField(), FieldType::String, 200);
    l->CreateDataSet();
    // A null id leaves the list open but without rows, and the combo's key is still set to that
    // null below.
    if (id.isValid() && !id.isNull()) {
        l->Append();
        l->FieldByName(c->KeyField())->SetValue(id.toInt());
        l->FieldByName(c->ListField())->SetAsString(nome);
        l->Post();
    }
    c->SetKeyValue(id);
}

} // namespace vemo::orders
