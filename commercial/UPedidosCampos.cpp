/*
 * Builds the pieces a commercial form is put together from: item datasets, lookup lists and the
 * cells of a caption-over-field grid. A lookup goes through two states: semeia gives its list one
 * row so the stored value can be shown, and dropping it down swaps that row for the result of the
 * list's own query. Those queries take the client from the bound row when they run, so a changed
 * client is picked up on the next load. lista must come before semeia, which relies on the list
 * dataset and field names set there.
 */
#include "UPedidosCampos.h"

#include "UPedidosRegras.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vemo::orders {

// Dono owns the dataset. DM1 must already exist, since the remote server is taken from it here.
ClientDataSet* fConjuntoItens(QObject* Dono, const char* sNome, const char* sProvedor, bool bComponentes)
{
    auto* c = new ClientDataSet(Dono);
    c->setObjectName(QString::fromLatin1(sNome));
    c->SetProviderName(QString::fromLatin1(sProvedor));
    c->SetRemoteServer(DM1->DMComercial);
    // The calculation below reads Vlr_Venda, Vlr_Unitario and Qtde through helpers that return 0
    // for an absent field, so dropping one from this list would give wrong discounts without an
    // error.
    for (const char* f : {"ID_Empresa", "ID_Pedido", "ID_Item", "ID_Produto", "DscProduto", "Vlr_Venda", "Vlr_Unitario",
                          "Qtde", "Vlr_SubTotal", "Vlr_Custo", "Tipo_Item", "ID_ItemPacote", "Tipo_Valor"})
        c->AddField(QString::fromLatin1(f), FieldType::Unknown);
    c->AddField(QStringLiteral("Vlr_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayFormat(QStringLiteral("#,##0.00"));
    c->AddField(QStringLiteral("Pct_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayFormat(QStringLiteral("##0.00%"));
    // This condition must match the one in OnCalcFields, which writes Lucratividade only where the
    // field was added.
    if (!bComponentes)
        c->AddField(QStringLiteral("Lucratividade"), FieldType::Integer, 0, FieldKind::Calculated);
    c->OnCalcFields = [bComponentes](ClientDataSet& ds) {
        DescontoItem d = pCalcDescontoPed(valor(&ds, "Vlr_Venda"), valor(&ds, "Vlr_Unitario"), inteiro(&ds, "Qtde"));
        // A component keeps its figures only with Lucratividade 1 and a unit value above 0; with a
        // unit value of 0, both discount fields read 0 whatever was calculated.
        if (bComponentes && !(d.Lucratividade == 1 && valor(&ds, "Vlr_Unitario") > 0))
            d = DescontoItem{};
        ds.FieldByName(QStringLiteral("Vlr_DescontoCalc"))->SetAsFloat(d.Vlr_DescontoCalc);
        ds.FieldByName(QStringLiteral("Pct_DescontoCalc"))->SetAsFloat(d.Pct_DescontoCalc);
        if (!bComponentes)
            ds.FieldByName(QStringLiteral("Lucratividade"))->SetAsInteger(d.Lucratividade);
    };
    return c;
}

// Null also when the opener has no such control, so callers must test the result.
QWidget* doAbridor(const QWidget* form, const char* nome)
{
    QWidget* pai = form->parentWidget();
    return pai ? pai->findChild<QWidget*>(QString::fromLatin1(nome)) : nullptr;
}

DBLookupComboBox* lista(QWidget* pai, const char* nome, DataSource* ds, const char* campo, const char* campoNome,
                        std::function<void(ClientDataSet*)> pCarrega)
{
    auto* c = MakeNamed<DBLookupComboBox>(pai, nome);
    // Owned by the combo, so it lives as long as the callback that captures it.
    auto* l = new ClientDataSet(c);
    l->setObjectName(QString::fromLatin1(nome).replace(QStringLiteral("Cmb"), QStringLiteral("Cds")));
    c->SetListDataSet(l);
    // The same name is the key in the list and the field in the bound row, so each query must
    // return a column called campo.
    c->SetKeyField(QString::fromLatin1(campo));
    c->SetListField(QString::fromLatin1(campoNome));
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    pListaEscolha(c, [l, pCarrega] {
        l->Close();
        // The two fields semeia created are removed so that the query can bring its own.
        l->ClearFields();
        pCarrega(l);
    });
    return c;
}

QLabel* GradeCampos::rotulo(const char* nome, const QString& texto, int linha, int coluna, int colunas) const
{
    QLabel* l = MakeLabel(pai, nome, texto);
    g->addWidget(l, 2 * linha + 1, coluna, 1, colunas);
    return l;
}

void GradeCampos::poe(QWidget* w, int linha, int coluna, int colunas) const
{
    g->addWidget(w, 2 * linha + 2, coluna, 1, colunas);
}

QLineEdit* GradeCampos::somenteLeitura(const char* nome) const
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    pHabEdit(e, false);
    return e;
}

QLineEdit* GradeCampos::campoLeitura(const char* nomeRotulo, const QString& texto, const char* nome, int linha,
                                     int coluna, int colunas) const
{
    rotulo(nomeRotulo, texto, linha, coluna, colunas);
    QLineEdit* e = somenteLeitura(nome);
    poe(e, linha, coluna, colunas);
    return e;
}

void pColunasGrade(DBGrid* Grade, const QList<std::pair<const char*, QString>>& Colunas)
{
    QStringList nomes, titulos;
    for (const auto& [c, t] : Colunas) {
        nomes << QString::fromLatin1(c);
        titulos << t;
    }
    Grade->SetColumns(nomes, titulos);
}

void pFechaDescartando(std::initializer_list<ClientDataSet*> Conjuntos)
{
    // Entries must not be null; closed datasets are accepted, as changes are counted only on
    // active ones.
    for (ClientDataSet* c : Conjuntos) {
        if (c->Active() && c->ChangeCount() > 0)
            c->CancelUpdates();
        c->Close();
    }
}

// nomeCliente is kept as a pointer and read at each load, so it must outlive the list.
DBLookupComboBox* listaLocais(QWidget* pai, DataSource* ds, const QLineEdit* nomeCliente)
{
    return lista(pai, "CmbLocal", ds, "ID_Local", "Nome_Local", [ds, nomeCliente](ClientDataSet* l) {
        pRetornaDataSetServer(l,
                              QStringLiteral("SELECT 0 AS ID_Local, CAST(:Nome AS varchar(100)) AS Nome_Local UNION"
                                             " SELECT CL.ID_Lotacao, CL.Descricao FROM Cli_Lotacoes CL"
                                             " WHERE CL.ID_Cliente = :ID_Cliente AND CL.Tipo_Lotacao = 1 ORDER BY 2"),
                              {{QStringLiteral("Nome"), nomeCliente->text()},
                               {QStringLiteral("ID_Cliente"), inteiro(ds->DataSet(), "ID_Cliente")}});
    });
}

DBLookupComboBox* listaContatos(QWidget* pai, DataSource* ds)
{
    return lista(pai, "CmbContato", ds, "ID_Contato", "Nome_Contato", [ds](ClientDataSet* l) {
        pRetornaDataSetServer(l,
                              QStringLiteral("SELECT C.ID_Contato, P.Nome AS Nome_Contato FROM Pess_Contatos C"
                                             " INNER JOIN Pessoas P ON C.ID_Contato = P.ID_Pessoa"
                                             " WHERE C.ID_Pessoa = :ID_Cliente ORDER BY Nome_Contato"),
                              {{QStringLiteral("ID_Cliente"), inteiro(ds->DataSet(), "ID_Cliente")}});
    });
}

// An id of 0 still gets a row, as the place of service uses it for the client itself; only a null
// or invalid id leaves the list empty.
void semeia(DBLookupComboBox* c, const QVariant& id, const QString& nome)
{
    ClientDataSet* l = c->ListDataSet();
    l->Close();
    l->ClearFields();
    l->AddField(c->KeyField(), FieldType::Integer);
    l->AddField(c->ListField(), FieldType::String, 200);
    l->CreateDataSet();
    if (id.isValid() && !id.isNull()) {
        l->Append();
        l->FieldByName(c->KeyField())->SetValue(id.toInt());
        l->FieldByName(c->ListField())->SetAsString(nome);
        l->Post();
    }
    // Set last, when the row that gives the key its name is already posted.
    c->SetKeyValue(id);
}

} // namespace vemo::orders
