/*
 * Sets up the fields of one product dataset that several modules read, so vaccine, service and
 * price columns sit side by side in a single list. The registration hands a function to the module
 * field registry under the dataset's name. That function receives a dataset, adds the business
 * fields and the audit fields, and then puts edit masks on two of the codes.
 */
#include "UCamposProdutos.h"

#include "core/UCamposModulos.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

// The lambda captures nothing and works solely on the dataset passed to it, so it keeps no state
// between datasets. The key CdsProdutos is a plain string that the compiler does not check.
void pRegistraCamposProdutos()
{
    RegistraCamposModulo(QStringLiteral("CdsProdutos"), [](ClientDataSet& ds) {
        // This has to come first: the mask lines below look up Cod_AMB and codTUSS by name and use
        // the result at once, so both fields must already exist.
        pAdicionaCampos(ds, {
                                {"ID_Produto", FieldType::Integer, 0, "ID", true, true},
                                {"Descricao", FieldType::String, 100, "Descrição", true, true, true},
                                {"Tipo_Produto", FieldType::SmallInt, 0, "Tipo"},
                                {"Cod_Produto", FieldType::Integer, 0, "Código", true, true},
                                {"procRealizado", FieldType::String, 4, "Código Procedimento", true, true},
                                {"Cod_AMB", FieldType::String, 10, "Código AMB", true, true},
                                {"codTUSS", FieldType::String, 10, "Código TUSS", false, true},
                                {"ID_MatBiologico", FieldType::SmallInt, 0, "Material Biológico"},
                                {"Sexo", FieldType::SmallInt, 0, "Sexo"},
                                {"Obrig_Dem", FieldType::SmallInt, 0, "Obrigatório no Demissional"},
                                {"ID_VacFabricante", FieldType::SmallInt, 0, "Fabricante"},
                                {"Aplicacao_Dose", FieldType::SmallInt, 0, "Aplicação"},
                                {"Nro_Doses", FieldType::SmallInt, 0, "Número de Doses"},
                                {"Senguda_Dose", FieldType::SmallInt, 0, "2ª Dose"},
                                {"Terceira_Dose", FieldType::SmallInt, 0, "3ª Dose"},
                                {"Quarta_Dose", FieldType::SmallInt, 0, "4ª Dose"},
                                {"Quinta_Dose", FieldType::SmallInt, 0, "5ª Dose"},
                                {"Uni_SegDose", FieldType::SmallInt, 0, "Unidade 2ª Dose"},
                                {"Uni_TerDose", FieldType::SmallInt, 0, "Unidade 3ª Dose"},
                                {"Uni_QuaDose", FieldType::SmallInt, 0, "Unidade 4ª Dose"},
                                {"Uni_QuiDose", FieldType::SmallInt, 0, "Unidade 5ª Dose"},
                                {"Imunizacao", FieldType::SmallInt, 0, "Prazo de Imunização"},
                                {"Uni_Imunizacao", FieldType::SmallInt, 0, "Unidade Imunização"},
                                {"Exigencia", FieldType::SmallInt, 0, "Exigência"},
                                {"Nro_DoseReforco", FieldType::SmallInt, 0, "Número de Doses de Reforço"},
                                // services and packages: category, subcategory, legal framework
                                {"ID_CtgProduto", FieldType::SmallInt, 0, "Categoria"},
                                {"ID_SubCtgProduto", FieldType::SmallInt, 0, "Subcategoria"},
                                {"ID_EnqLegal", FieldType::SmallInt, 0, "Enquadramento Legal"},
                                // of the session's price table and company (read only)
                                {"Vlr_Venda", FieldType::Currency, 0, "Valor Venda", true},
                                {"Vlr_Custo", FieldType::Currency, 0, "Valor Custo", true},
                            });
        pCamposAuditoria(ds);
        // The mask has eight digit places. In the three-part Delphi mask format the 0 keeps the
        // punctuation out of the stored value: eight digits fit the field's size of 10, while the
        // punctuated text has 11 characters.
        ds.FieldByName(QStringLiteral("Cod_AMB"))->SetEditMask(QStringLiteral("99.99.999-9;0; "));
        // Eight digits again, grouped differently; with its punctuation the text would take 12
        // characters, so here too the bare digits are what fits in 10.
        ds.FieldByName(QStringLiteral("codTUSS"))->SetEditMask(QStringLiteral("9.99.99.99-9;0; "));
    });
}

} // namespace vemo
