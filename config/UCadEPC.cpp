/*
 * Lays out the collective equipment form and registers the field definitions of its data set,
 * CdsEPC. The controls find their fields by name, so a field renamed in RegistraCampos must be
 * renamed in the constructor as well.
 */
#include "UCadEPC.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"

namespace vemo {

TFrmCadEPC::TFrmCadEPC(QWidget* parent) : TFrmCadastro(8, parent)
{
    setObjectName(QStringLiteral("FrmCadEPC"));
    SetCaption(QStringLiteral("Equipamentos de Proteção Coletiva - EPC"));
    DBEdDescricao_Abrev = Campo<DBEdit>("LbDescricao_Abrev", QStringLiteral("Descrição"), "DBEdDescricao_Abrev",
                                        "Descricao_Abrev", 0, 1, 2);
    DBCkbStatus = CampoStatus(0, 3);
    DBMemoDescricao = Campo<DBMemo>("LbDescricao", QStringLiteral("Descrição Completa do Equipamento"),
                                    "DBMemoDescricao", "Descricao", 1, 0, 4);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(3, 1);
    // Only the short description is checked for duplicates; the full text may repeat.
    SetDuplicidade(QStringLiteral("Descricao_Abrev"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(640, 320);
}

void TFrmCadEPC::RegistraCampos()
{
    // The callback captures nothing and receives the data set as its argument, so the definitions
    // do not depend on a form being open.
    RegistraCamposModulo(QStringLiteral("CdsEPC"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_EPC", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao_Abrev", FieldType::String, 100, "Descrição", true, true},
                                {"Descricao", FieldType::Memo, 0, "Descrição Completa do Equipamento"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadEPC.cpp"
