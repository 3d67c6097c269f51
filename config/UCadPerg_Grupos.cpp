/*
 * Edits the groups that anamnesis questions are gathered in and registers the columns of their
 * dataset. It also owns the list of sexes, which the question form uses too, so a change to that
 * list reaches both forms and the rows they have saved.
 */
#include "UCadPerg_Grupos.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"

namespace vemo {

// The position is what gets stored: 0 for men, 1 for women, 2 for both. New items belong at the
// end, and the two pNovoRegistro methods rely on 2 staying "Ambos".
QStringList fItensSexo()
{
    return {QStringLiteral("Homens"), QStringLiteral("Mulheres"), QStringLiteral("Ambos")};
}

TFrmCadPerg_Grupos::TFrmCadPerg_Grupos(QWidget* parent) : TFrmCadastro(101, parent)
{
    setObjectName(QStringLiteral("FrmCadPerg_Grupos"));
    SetCaption(QStringLiteral("Grupos de Perguntas (Patologias)"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    CmbSexo = Campo<DBIndexComboBox>("LbSexo", QStringLiteral("Sexo"), "CmbSexo", "Sexo", 1, 0);
    CmbSexo->addItems(fItensSexo());
    DBCkbStatus = CampoStatus(1, 1);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(560, 220);
}

void TFrmCadPerg_Grupos::pNovoRegistro()
{
    // Starts a new group as "Ambos", index 2 of fItensSexo.
    Cadastro()->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(2);
}

void TFrmCadPerg_Grupos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsPerg_Grupos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"ID_PergGrupo", FieldType::SmallInt, 0, "ID", true, true},
                             {"Descricao", FieldType::String, 50, "Descrição", true, true, true},
                             {"Sexo", FieldType::SmallInt, 0, "Sexo"}});
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadPerg_Grupos.cpp"
