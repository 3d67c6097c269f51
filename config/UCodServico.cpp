#include "UCodServico.h"

#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

namespace {

const QString kSQLCodServico =
    QStringLiteral("SELECT ID_TabCodServico, Cod_Servico, Descricao, Pct_Aliquota FROM Tab_CodServico");

} // namespace

QString fFormatoPercentual()
{
    return QStringLiteral("##0.00%");
}

void pFormatoPercentual(Field* Campo)
{
    Campo->SetDisplayFormat(fFormatoPercentual());
    Campo->SetEditFormat(QStringLiteral("0.00"));
}

void pFormatoHora(Field* Campo)
{
    Campo->SetDisplayFormat(QStringLiteral("00:00"));
    Campo->SetEditFormat(QStringLiteral("0000"));
}

QString fTextoCodServico(const QString& sCodigo, const Field* Aliquota)
{
    return sCodigo + QStringLiteral(" Alíquota :") + (Aliquota ? Aliquota->DisplayText() : QString());
}

void pCamposListaCodServico(ClientDataSet* Lista)
{
    if (Lista->FieldCount() > 0)
        return;
    Lista->AddField(QStringLiteral("ID_TabCodServico"), FieldType::SmallInt);
    Lista->AddField(QStringLiteral("Cod_Servico"), FieldType::String, 15);
    Lista->AddField(QStringLiteral("Descricao"), FieldType::String, 300);
    pFormatoPercentual(Lista->AddField(QStringLiteral("Pct_Aliquota"), FieldType::Float));
    Lista->AddField(QStringLiteral("Dsc_Servico"), FieldType::String, 30, FieldKind::Calculated);
    Lista->OnCalcFields = [](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("Dsc_Servico"))
            ->SetAsString(fTextoCodServico(ds.FieldByName(QStringLiteral("Cod_Servico"))->AsString(),
                                           ds.FieldByName(QStringLiteral("Pct_Aliquota"))));
    };
}

void pCarregaCodServico(ClientDataSet* Lista, int iID)
{
    pCamposListaCodServico(Lista);
    pRetornaDataSetServer(Lista, kSQLCodServico + QStringLiteral(" WHERE ID_TabCodServico = %1").arg(iID < 1 ? -1 : iID));
}

void pCarregaCodServicosEmpresa(ClientDataSet* Lista, int iEmpresa)
{
    pCamposListaCodServico(Lista);
    pRetornaDataSetServer(Lista, kSQLCodServico + QStringLiteral(" WHERE ID_Empresa = %1 ORDER BY Descricao").arg(iEmpresa));
}

void pRegistraCamposCodServico()
{
    RegistraCamposModulo(QStringLiteral("CdsMunicipios"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"Cod_Municipio", FieldType::Integer, 0, "Código", true, true},
                             {"Nome", FieldType::String, 60, "Município", true, true},
                             {"UF", FieldType::String, 2, "UF", true, true}});
    });
    RegistraCamposModulo(QStringLiteral("CdsTab_CodServico"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"ID_TabCodServico", FieldType::SmallInt, 0, "ID", true, true},
                             {"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                             {"Cod_Servico", FieldType::String, 15, "Código Serviço", true, true, true},
                             {"Descricao", FieldType::String, 300, "Descrição", true, true, true},
                             {"Descricao_Simpl", FieldType::String, 100, "Descrição Simplificada"},
                             {"Pct_Aliquota", FieldType::Float, 0, "Alíquota", true, false, true},
                             {"ID_NatOperacao", FieldType::SmallInt, 0, "Natureza da Operação/Prestação", false, false, true},
                             {"Cod_Atividade", FieldType::String, 30, "Código de Atividade no Município"},
                             {"Tipo_ExibeItens", FieldType::SmallInt, 0, "Exibição dos Itens na Nota Fiscal"},
                             {"Exibe_Impostos", FieldType::SmallInt, 0, "Não Exibir Impostos na Nota Fiscal"},
                             {"ExcFiscal_ISS", FieldType::SmallInt, 0, "ISS"},
                             {"ExcFiscal_IR", FieldType::SmallInt, 0, "IR"},
                             {"ExcFiscal_PCC", FieldType::SmallInt, 0, " PIS, COFINS e CSLL"},
                             {"ExcFiscal_INSS", FieldType::SmallInt, 0, "INSS"},
                             {"TF_Codigo", FieldType::String, 10, "Código NCM / NBS", false, false, true},
                             {"TF_PctFederal", FieldType::Float, 0, "Tributação Federal"},
                             {"TF_PctImportado", FieldType::Float, 0, "Tributação Importado"},
                             {"TF_PctEstadual", FieldType::Float, 0, "Tributação Estadual"},
                             {"TF_PctMunicipal", FieldType::Float, 0, "Tributação Municipal"},
                             {"TF_Chave", FieldType::String, 10, "Chave"},
                             {"TF_Fonte", FieldType::String, 10, "Fonte"},
                             {"TF_Versao", FieldType::String, 10, "Versão"}});
        pCamposAuditoria(ds);
        for (const char* c : {"Pct_Aliquota", "TF_PctFederal", "TF_PctImportado", "TF_PctEstadual", "TF_PctMunicipal"})
            pFormatoPercentual(ds.FieldByName(QString::fromLatin1(c)));
    });
}

} // namespace vemo
