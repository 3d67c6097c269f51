/*
 * Builds the edit form for a vaccination campaign and declares the columns its dataset holds. The
 * constructor ties controls to columns by name, so a column renamed in RegistraCampos must be
 * renamed there as well. The vaccine combo draws on a second dataset, CdsVacinas, which is created
 * empty, filled when a record is shown and closed with the form. Before a save, the vaccine and
 * the order of the two dates are checked.
 */
#include "UCadVac_Campanhas.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Messages.h"

namespace vemo {

TFrmCadVac_Campanhas::TFrmCadVac_Campanhas(QWidget* parent) : TFrmCadastro(6, parent)
{
    setObjectName(QStringLiteral("FrmCadVac_Campanhas"));
    SetCaption(QStringLiteral("Campanhas de Vacinação"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    CdsVacinas = new ClientDataSet(this);
    CdsVacinas->setObjectName(QStringLiteral("CdsVacinas"));
    // The combo writes the chosen row's ID_Produto into the campaign's ID_Vacina while showing its
    // Descricao. It has nothing to list until pRegistroMostrado runs the query.
    CmbVacina = Campo<DBLookupComboBox>("LbVacina", QStringLiteral("Vacina"), "CmbVacina", "ID_Vacina", 1, 0, 4);
    CmbVacina->SetListDataSet(CdsVacinas);
    CmbVacina->SetKeyField(QStringLiteral("ID_Produto"));
    CmbVacina->SetListField(QStringLiteral("Descricao"));
    DtpDta_Inicial = Campo<DBDataPicker>("LbDta_Inicial", QStringLiteral("Período Campanha: Data Inicial"),
                                         "DtpDta_Inicial", "Dta_Inicial", 2, 0, 2);
    DtpDta_Final = Campo<DBDataPicker>("LbDta_Final", QStringLiteral("até Data Final"), "DtpDta_Final", "Dta_Final", 2, 2);
    DBCkbStatus = CampoStatus(2, 3);
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 3, 0, 4);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    GradeDados->setColumnStretch(1, 1);
    // A field takes two grid rows, label above control, so the memo on form row 3 sits on grid row
    // 2 * 3 + 1 = 7 and receives the spare height.
    GradeDados->setRowStretch(7, 1);
    resize(620, 400);
}

void TFrmCadVac_Campanhas::pRegistroMostrado()
{
    // Products of kind 1 are the vaccines. Querying on every display, not once in the constructor,
    // lets a vaccine registered meanwhile turn up in the list.
    pRetornaDataSetServer(CdsVacinas,
                          QStringLiteral("SELECT ID_Produto, Descricao FROM Produtos WHERE  Tipo_Produto = 1 ORDER BY Descricao"));
}

void TFrmCadVac_Campanhas::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    const Field* vacina = ds->FieldByName(QStringLiteral("ID_Vacina"));
    // Zero or a negative key counts as unfilled too, not just null.
    if (vacina->IsNull() || vacina->AsInteger() <= 0)
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do nome da vacina."));
    const Field* inicio = ds->FieldByName(QStringLiteral("Dta_Inicial"));
    const Field* fim = ds->FieldByName(QStringLiteral("Dta_Final"));
    // Equal dates pass, so a one-day campaign is accepted: from the 10th to the 10th is fine, from
    // the 10th to the 9th is refused. With either date empty there is nothing to compare and this
    // check lets the record through.
    if (!inicio->IsNull() && !fim->IsNull() && fim->AsDate() < inicio->AsDate())
        MsgBoxAbort(QStringLiteral("A Data Final da campanha não pode ser anterior à Data Inicial."));
}

void TFrmCadVac_Campanhas::FormClose()
{
    TFrmCadastro::FormClose();
    CdsVacinas->Close();
}

void TFrmCadVac_Campanhas::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsVac_Campanhas"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"ID_VacCampanha", FieldType::Integer, 0, "ID", true, true},
                             {"Descricao", FieldType::String, 50, "Descrição", true, true, true},
                             {"ID_Vacina", FieldType::Integer, 0, "Vacina"},
                             {"Dta_Inicial", FieldType::Date, 0, "Data Inicial", true},
                             {"Dta_Final", FieldType::Date, 0, "Data Final", true},
                             {"Obs", FieldType::Memo, 0, "Observação"}});
        // The date setup finds its field by name, so it has to follow pAdicionaCampos.
        pCampoData(ds, "Dta_Inicial");
        pCampoData(ds, "Dta_Final");
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadVac_Campanhas.cpp"
