#include "UCadTec_Utilizadas.h"

#include "UCadUni_Medida.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"

namespace vemo {

TFrmCadTec_Utilizadas::TFrmCadTec_Utilizadas(QWidget* parent) : TFrmCadastro(10, parent)
{
    setObjectName(QStringLiteral("FrmCadTec_Utilizadas"));
    SetCaption(QStringLiteral("Técnicas de Medição"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBEdDescricao_Abrev = Campo<DBEdit>("LbDescricao_Abrev", QStringLiteral("Descrição Abreviada"),
                                        "DBEdDescricao_Abrev", "Descricao_Abrev", 1, 0, 2);
    CmbTipo_Tecnica = Campo<DBIndexComboBox>("LbTipo_Tecnica", QStringLiteral("Utilizada em"), "CmbTipo_Tecnica",
                                             "Tipo_Tecnica", 1, 2);
    CmbTipo_Tecnica->addItems(fItensUtilizadaEm());
    DBCkbStatus = CampoStatus(1, 3);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    // A non-empty abbreviation belongs to one technique.
    AdicionaUnicoSeAlterado(QStringLiteral("Descricao_Abrev"), QStringLiteral("Descricao"),
                            QStringLiteral("Descrição Abreviada já está cadastrado para a Técnica"));
    resize(640, 200);
}

void TFrmCadTec_Utilizadas::pNovoRegistro()
{
    Cadastro()->FieldByName(QStringLiteral("Tipo_Tecnica"))->SetAsInteger(0);
}

void TFrmCadTec_Utilizadas::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsTec_Utilizadas"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_TecUtilizada", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 50, "Descrição", true, true},
                                {"Descricao_Abrev", FieldType::String, 15, "Descrição Abreviada", true, true},
                                {"Tipo_Tecnica", FieldType::SmallInt, 0, "Utilizada em"},
                            });
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadTec_Utilizadas.cpp"
