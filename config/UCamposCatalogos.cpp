/*
 * Declares the dataset columns of four reference catalogues (CID-10, CBO, CNAE and legal
 * frameworks) and guards the adding of a catalogue row to the user's own records. The four
 * registration functions share one pattern: they pass RegistraCamposModulo a dataset name and a
 * callback that adds the columns, then adjusts masks or adds calculated ones. That order matters,
 * since the adjustments look fields up by name. pConfirmaInclusaoCatalogo is separate from them
 * and works on a dataset passed in by its caller.
 */
#include "UCamposCatalogos.h"

#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/Messages.h"

namespace vemo {

namespace {

// The published version of a row, shown only when above 0 (TDM1 fills it).
void versao(ClientDataSet& ds, const char* rotulo, const char* mascara)
{
    // Two fields are needed: the stored number, and a text twin that can carry the caller's mask.
    // Five characters are enough for the longer form: the digits 310 under "9.9.9" read 3.1.0.
    pAdicionaCampos(ds, {{"Versao", FieldType::SmallInt, 0, "Versão"}});
    Field* f = ds.AddField(QStringLiteral("VersaoCalc"), FieldType::String, 5, FieldKind::InternalCalc);
    // The label may hold accents ("Versão") and must be decoded as UTF-8, while the mask is plain
    // ASCII.
    f->SetDisplayLabel(QString::fromUtf8(rotulo));
    f->SetEditMask(QString::fromLatin1(mascara));
    f->SetVisible(true);
}

} // namespace

void pRegistraCamposCID10()
{
    RegistraCamposModulo(QStringLiteral("CdsCID10"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"Cod_CID10", FieldType::String, 4, "Código", true, true},
                                {"DESCR", FieldType::String, 300, "Descrição", true, true},
                                {"CAT", FieldType::String, 3, "Categoria"},
                                {"CAP", FieldType::String, 5, "Capítulo"},
                                {"RESTRSEXO", FieldType::String, 1, "Restrição de Sexo"},
                            });
        // Display text for the one-character RESTRSEXO. It is a calculated field, not a table
        // column, and its value is set outside this function.
        Field* sexo = ds.AddField(QStringLiteral("DscSexo"), FieldType::String, 10, FieldKind::InternalCalc);
        sexo->SetDisplayLabel(QStringLiteral("Sexo"));
        sexo->SetVisible(true);
    });
}

void pRegistraCamposCBO()
{
    RegistraCamposModulo(QStringLiteral("CdsCBO_Ocupacoes"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_CBO", FieldType::Integer, 0, "ID", false, true},
                                {"Cod_CBO", FieldType::String, 6, "CBO", true, true, true},
                                {"Nom_Ocup", FieldType::String, 150, "Descrição", true, true, true},
                                {"Sgl_Ocup", FieldType::String, 3, "Sigla"},
                                {"Cod_GH", FieldType::String, 3, "Grande Grupo"},
                                {"Cod_Gp_Base_CIUO88", FieldType::String, 4, "Grupo Base CIUO-88"},
                            });
        // The 0 in the mask keeps the hyphen out of the stored value, so 223505 shows as 2235-05
        // yet still fits the six characters of the column.
        ds.FieldByName(QStringLiteral("Cod_CBO"))->SetEditMask(QStringLiteral("9999-99;0; "));
        versao(ds, "Tabela", "9.9.9;0; ");
        pCamposAuditoria(ds);
    });
}

void pRegistraCamposCNAE()
{
    RegistraCamposModulo(QStringLiteral("CdsCNAE"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"ID_CNAE", FieldType::Integer, 0, "ID", false, true},
                                {"Cod_CNAE", FieldType::String, 7, "Código", true, true, true},
                                {"Descricao", FieldType::String, 200, "Descrição", true, true, true},
                                {"Grau_Risco", FieldType::SmallInt, 0, "Grau risco", true, false, true},
                                {"Pct_RAT", FieldType::Float, 0, "RAT", true},
                            });
        // Seven digits are stored without the separators: 8610101 shows as 8610-1-01.
        ds.FieldByName(QStringLiteral("Cod_CNAE"))->SetEditMask(QStringLiteral("9999-9-99;0; "));
        ds.FieldByName(QStringLiteral("Pct_RAT"))->SetDisplayFormat(QStringLiteral("##0.00%"));
        versao(ds, "Versão", "99;0; ");
        pCamposAuditoria(ds);
    });
}

void pRegistraCamposEnq_Legais()
{
    RegistraCamposModulo(QStringLiteral("CdsEnq_Legais"), [](ClientDataSet& ds) {
        // Texts and their ID counterparts partly share labels: "Regulamentação" and "Referência"
        // both appear twice. Tell these columns apart by field name, not by label.
        pAdicionaCampos(ds, {
                                {"ID_EnqLegal", FieldType::SmallInt, 0, "ID", true, true},
                                {"Siglas_Orgao", FieldType::String, 15, "Órgão", true, true},
                                {"Dsc_Enquadramento", FieldType::String, 100, "Enquadramento", true, true},
                                {"Dsc_Regulamentacao", FieldType::String, 100, "Regulamentação", true, true},
                                {"Dsc_Referencia", FieldType::String, 30, "Referência", true, true},
                                {"ID_Orgao", FieldType::SmallInt, 0, "Órgão Regulamentador", false, false, true},
                                {"ID_Enquadramento", FieldType::SmallInt, 0, "Tipo de Enquadramento", false, false, true},
                                {"ID_Regulamentacao", FieldType::SmallInt, 0, "Regulamentação"},
                                {"ID_Referencia", FieldType::SmallInt, 0, "Referência"},
                                {"Detalhamento", FieldType::Memo, 0, "Detalhamento"},
                            });
        pCamposAuditoria(ds);
    });
}

// A normal return is the go-ahead for the inclusion. sSigla is the catalogue's short name and goes
// into both messages, so it must read well after "o" and "do".
void pConfirmaInclusaoCatalogo(const ClientDataSet* Cds, const QString& sCampo, const QString& sRetorno,
                               const QString& sSigla)
{
    const QString codigo = Cds->FieldByName(sCampo)->AsString();
    // Looks for a duplicate before asking, so the user isn't made to confirm a code that is
    // already registered.
    fExisteCadastro(Cds, sCampo, codigo, sRetorno, QStringLiteral("Código já está cadastrado para o ") + sSigla);
    // Passing both texts in one arg call fills %1 and %2 in a single pass, so a percent sign
    // inside either isn't taken for a placeholder. With "CBO" and 223505 the question reads
    // "Confirma a inclusão do CBO 223505 no seu cadastro?".
    if (!Confirma(QStringLiteral("Confirma a inclusão do %1 %2 no seu cadastro?").arg(sSigla, codigo)))
        Abort();
}

} // namespace vemo
