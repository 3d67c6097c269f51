#include "UCadUni_Medida.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"

namespace vemo {

QStringList fItensUtilizadaEm()
{
    return {QStringLiteral("Medições de Ambiente e Exames Laboratoriais"), QStringLiteral("Exames Laboratoriais"),
            QStringLiteral("Medições de  Ambiente")};
}

TFrmCadUni_Medida::TFrmCadUni_Medida(QWidget* parent) : TFrmCadastro(9, parent)
{
    setObjectName(QStringLiteral("FrmCadUni_Medida"));
    SetCaption(QStringLiteral("Unidades de Medida"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBEdDescricao_Abrev = Campo<DBEdit>("LbDescricao_Abrev", QStringLiteral("Abreviação (Un)"),
                                        "DBEdDescricao_Abrev", "Descricao_Abrev", 0, 3);
    DBEdunMed = Campo<DBEdit>("LbunMed", QStringLiteral("Código"), "DBEdunMed", "unMed", 1, 0);
    CmbTipo_Unidade = Campo<DBIndexComboBox>("LbTipo_Unidade", QStringLiteral("Utilizada em"), "CmbTipo_Unidade",
                                             "Tipo_Unidade", 1, 1, 2);
    CmbTipo_Unidade->addItems(fItensUtilizadaEm());
    DBCkbStatus = CampoStatus(1, 3);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    resize(640, 200);
}

void TFrmCadUni_Medida::pNovoRegistro()
{
    Cadastro()->FieldByName(QStringLiteral("Tipo_Unidade"))->SetAsInteger(0);
}

void TFrmCadUni_Medida::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsUni_Medida"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_UniMedida", FieldType::SmallInt, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 80, "Descrição", true, true, true},
                                {"Descricao_Abrev", FieldType::String, 20, "Abreviação", true, true},
                                {"unMed", FieldType::SmallInt, 0, "Código", true, true, true},
                                {"Tipo_Unidade", FieldType::SmallInt, 0, "Utilizada em"},
                            });
        ds.FieldByName(QStringLiteral("unMed"))->SetDisplayFormat(QStringLiteral("00"));
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadUni_Medida.cpp"
