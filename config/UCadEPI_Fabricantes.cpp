#include "UCadEPI_Fabricantes.h"

#include "core/UCamposModulos.h"
#include "core/rules/UDocumentos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"

namespace vemo {

TFrmCadEPI_Fabricantes::TFrmCadEPI_Fabricantes(QWidget* parent) : TFrmCadastro(106, parent)
{
    setObjectName(QStringLiteral("FrmCadEPI_Fabricantes"));
    SetCaption(QStringLiteral("Fabricantes de EPIs"));
    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Razão Social"), "DBEdNome", "Nome", 0, 1, 2);
    DBEdNro_CNPJ = Campo<DBEdit>("LbNro_CNPJ", QStringLiteral("Número do CNPJ"), "DBEdNro_CNPJ", "Nro_CNPJ", 1, 0, 2);
    DBCkbStatus = CampoStatus(1, 2);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(4, 1);
    AdicionaUnicoSeAlterado(QStringLiteral("Nro_CNPJ"), QStringLiteral("Nome"),
                            QStringLiteral("Número do CNPJ já está cadastrado para o fabricante"));
    SetDuplicidade(QStringLiteral("Nome"), QStringLiteral("Razão social já está cadastrado para o código"));
    resize(600, 200);
}

void TFrmCadEPI_Fabricantes::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsEPI_Fabricantes"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_EPIFabricante", FieldType::SmallInt, 0, "ID", true, true},
                                {"Nome", FieldType::String, 50, "Razão Social", true, true, true},
                                {"Nro_CNPJ", FieldType::String, 15, "Nº do CNPJ", true, true},
                            });
        ds.FieldByName(QStringLiteral("Nro_CNPJ"))->SetEditMask(fMascaraCNPJ());
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UCadEPI_Fabricantes.cpp"
