/*
 * Builds the small edit form for vaccine makers, a name and a status, and declares the dataset
 * columns that the form edits.
 */
#include "UCadVac_Fabricantes.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"

namespace vemo {

TFrmCadVac_Fabricantes::TFrmCadVac_Fabricantes(QWidget* parent) : TFrmCadastro(105, parent)
{
    setObjectName(QStringLiteral("FrmCadVac_Fabricantes"));
    SetCaption(QStringLiteral("Fabricantes de Vacinas"));
    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome do Fabricante"), "DBEdNome", "Nome", 0, 1, 2);
    DBCkbStatus = CampoStatus(1, 1);
    SetDuplicidade(QStringLiteral("Nome"), QStringLiteral("Fabricante já está cadastrado com o código"));
    GradeDados->setColumnStretch(1, 1);
    // The two form rows fill grid rows 0 to 3, so the stretch goes to the empty row 4 and keeps
    // the fields at the top.
    GradeDados->setRowStretch(4, 1);
    resize(520, 200);
}

void TFrmCadVac_Fabricantes::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsVac_Fabricantes"), [](ClientDataSet& ds) {
        // The vaccine form's maker search names both columns in its own text, so a rename must
        // reach it too.
        pAdicionaCampos(ds, {{"ID_VacFabricante", FieldType::SmallInt, 0, "ID", true, true},
                             {"Nome", FieldType::String, 50, "Nome do Fabricante", true, true, true}});
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadVac_Fabricantes.cpp"
