/*
 * Builds a registration form on top of TFrmCadastro with one description and three usage boxes.
 * The boxes are created in a loop over kUsos, and pNovoRegistro walks the same list to fill a new
 * record. RegistraCampos declares the dataset fields under those same names, so the three places
 * have to change together.
 */
#include "UCadHist_Titulo.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"

#include <QGroupBox>
#include <QHBoxLayout>

namespace vemo {

namespace {

// Each entry is a field name and, after the prefix "DBCkb", a control name. The order must match
// textos and caixas in the constructor, which share the index.
const char* const kUsos[] = {"Cta_Pagar", "Cta_Receber", "Mov_Financeiro"};

} // namespace

TFrmCadHist_Titulo::TFrmCadHist_Titulo(QWidget* parent) : TFrmCadastro(136, parent)
{
    setObjectName(QStringLiteral("FrmCadHist_Titulo"));
    SetCaption(QStringLiteral("Histórico de Títulos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    GbUtilizado = Controle<QGroupBox>("GbUtilizado", 1, 0, 4);
    GbUtilizado->setTitle(QStringLiteral("Utilizado no"));
    auto* usos = new QHBoxLayout(GbUtilizado);
    const QString textos[] = {QStringLiteral("Contas a Pagar"), QStringLiteral("Contas a Receber"),
                              QStringLiteral("Movimento Bancário")};
    DBCheckBox** caixas[] = {&DBCkbCta_Pagar, &DBCkbCta_Receber, &DBCkbMov_Financeiro};
    for (int i = 0; i < 3; ++i) {
        DBCheckBox* c = MakeNamed<DBCheckBox>(GbUtilizado, (QByteArray("DBCkb") + kUsos[i]).constData());
        c->setText(textos[i]);
        // Ticked is stored as 0, so a query for histories allowed in payables looks for Cta_Pagar
        // = 0.
        c->SetValueChecked(QStringLiteral("0"));
        c->SetValueUnchecked(QStringLiteral("1"));
        c->setDataSource(DsPadrao);
        c->setDataField(QString::fromLatin1(kUsos[i]));
        usos->addWidget(c);
        *caixas[i] = c;
    }
    usos->addStretch(1);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(620, 200);
}

void TFrmCadHist_Titulo::pNovoRegistro()
{
    // Zero is the ticked value: a new history starts out usable in all three places.
    for (const char* uso : kUsos)
        Cadastro()->FieldByName(QString::fromLatin1(uso))->SetAsInteger(0);
}

void TFrmCadHist_Titulo::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsHist_Titulo"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_HistTitulo", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 50, "Descrição", true, true, true},
                                {"Cta_Pagar", FieldType::SmallInt, 0, "Contas a Pagar"},
                                {"Cta_Receber", FieldType::SmallInt, 0, "Contas a Receber"},
                                {"Mov_Financeiro", FieldType::SmallInt, 0, "Movimento Bancário"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadHist_Titulo.cpp"
