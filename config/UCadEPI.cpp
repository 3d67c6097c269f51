/*
 * Lays out the individual equipment form and registers the field definitions of CdsEPI. Type and
 * manufacturer are stored as numeric codes; m_tipo and m_fabricante describe how each code is
 * searched and named, and are filled in the constructor before being wired to their controls. When
 * a row is shown, the names come from the row itself if it brings them, and from a lookup
 * otherwise. The attenuation edits are created in a loop and tied to numbered fields, which
 * RegistraCampos declares with the same numbering.
 */
#include "UCadEPI.h"

#include "core/UCamposModulos.h"
#include "core/rules/UDocumentos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace vemo {

namespace {

// The name beside a code: the one read with the row, or looked up when the
// row brings none.
void pMostraNome(const CodigoPesquisa& Codigo, const Field* Nome)
{
    // The pointer is null when the data set has no such field, so it is tested before the value.
    // The text is set through the Qt property, so the target widget must have one called "text".
    if (Nome && !Nome->AsString().isEmpty())
        Codigo.Nome->setProperty("text", Nome->AsString());
    else
        pMostraCodigo(Codigo);
}

} // namespace

QStringList fItensNaturezaEPI()
{
    // The position in the list is what Natureza stores: 0 for Nacional, 1 for Importado.
    // Reordering the items would change the meaning of saved rows.
    return {QStringLiteral("Nacional"), QStringLiteral("Importado")};
}

QStringList fFrequenciasAtenuacao()
{
    // The position ties each entry to its fields: "125" goes with At_dB1 and Desv_Pd1, "NRR" with
    // At_dB10 and Desv_Pd10. An entry inserted in the middle would shift the saved values to other
    // frequencies.
    return {QStringLiteral("125"),  QStringLiteral("250"),  QStringLiteral("500"),  QStringLiteral("1000"),
            QStringLiteral("2000"), QStringLiteral("3150"), QStringLiteral("4000"), QStringLiteral("6300"),
            QStringLiteral("8000"), QStringLiteral("NRR")};
}

TFrmCadEPI::TFrmCadEPI(QWidget* parent) : TFrmCadastro(7, parent)
{
    setObjectName(QStringLiteral("FrmCadEPI"));
    SetCaption(QStringLiteral("Equipamentos de Proteção Individual - EPI"));
    DBEdNro_CA = Campo<DBEdit>("LbNro_CA", QStringLiteral("Número do CA"), "DBEdNro_CA", "Nro_CA", 0, 1);
    DBEdNro_Processo = Campo<DBEdit>("LbNro_Processo", QStringLiteral("Número do processo"), "DBEdNro_Processo",
                                     "Nro_Processo", 0, 2);
    CmbNatureza = Campo<DBIndexComboBox>("LbNatureza", QStringLiteral("Natureza"), "CmbNatureza", "Natureza", 0, 3);
    // The items must keep the order of the stored numbers, as the field holds an index and not the
    // text.
    CmbNatureza->addItems(fItensNaturezaEPI());
    DBEdDescricao_Abrev = Campo<DBEdit>("LbDescricao_Abrev", QStringLiteral("Descrição Abreviada"),
                                        "DBEdDescricao_Abrev", "Descricao_Abrev", 1, 0, 3);
    DBCkbStatus = CampoStatus(1, 3);

    DBEdID_EPITipo = Campo<DBEdit>("LbID_EPITipo", QStringLiteral("Tipo de Equipamento"), "DBEdID_EPITipo",
                                   "ID_EPITipo", 2, 0);
    LbDsc_EPITipos = Controle<QLabel>("LbDsc_EPITipos", 2, 1, 2);
    LbPesquisarTipo = Controle<QLabel>("LbPesquisarTipo", 2, 3);
    DBEdID_EPIFabricante = Campo<DBEdit>("LbID_EPIFabricante", QStringLiteral("Razão Social (Fabricante)"),
                                         "DBEdID_EPIFabricante", "ID_EPIFabricante", 3, 0);
    LbNome_Fabricante = Controle<QLabel>("LbNome_Fabricante", 3, 1, 2);
    LbPesquisarFabricante = Controle<QLabel>("LbPesquisarFabricante", 3, 3);

    // The SQL ends at the equals sign so that the code can follow it: code 12 gives WHERE
    // ID_EPITipo = 12. sCampoNome has to name the column that the SELECT returns.
    m_tipo = {.Edit = DBEdID_EPITipo,
              .Nome = LbDsc_EPITipos,
              .Pesquisar = LbPesquisarTipo,
              .sSQL = QStringLiteral("SELECT Descricao FROM EPI_Tipos WHERE ID_EPITipo = "),
              .sCampoNome = QStringLiteral("Descricao"),
              .iModulo = 107,
              .sCampoID = QStringLiteral("ID_EPITipo"),
              .sCampoDescricao = QStringLiteral("Descricao"),
              .sCampoPadrao = QStringLiteral("Descrição"),
              .sTitulo = QStringLiteral("Tipos de Equipamentos EPIs")};
    // Same arrangement as the type, but the name column here is Nome, so the SELECT, sCampoNome
    // and sCampoDescricao change together.
    m_fabricante = {.Edit = DBEdID_EPIFabricante,
                    .Nome = LbNome_Fabricante,
                    .Pesquisar = LbPesquisarFabricante,
                    .sSQL = QStringLiteral("SELECT Nome FROM EPI_Fabricantes WHERE ID_EPIFabricante = "),
                    .sCampoNome = QStringLiteral("Nome"),
                    .iModulo = 106,
                    .sCampoID = QStringLiteral("ID_EPIFabricante"),
                    .sCampoDescricao = QStringLiteral("Nome"),
                    .sCampoPadrao = QStringLiteral("Razão Social"),
                    .sTitulo = QStringLiteral("Fabricantes de EPIs")};
    // Wired only once the descriptions are complete and their edits and labels exist. They are
    // members because pRegistroMostrado needs them again for each row.
    pLigaCodigo(m_tipo);
    pLigaCodigo(m_fabricante);

    DBMemoDescricao = Campo<DBMemo>("LbDescricao", QStringLiteral("Descrição Completa do Equipamento"),
                                    "DBMemoDescricao", "Descricao", 4, 0, 2);

    // The attenuation table: one row per frequency, the NRR last.
    GbAtenuacao = Controle<QGroupBox>("GbAtenuacao", 4, 2, 2);
    // Grid row 0 holds the headings, so the values start at row 1.
    auto* tabela = new QGridLayout(GbAtenuacao);
    tabela->addWidget(MakeLabel(GbAtenuacao, "LbFrequencia", QStringLiteral("Frequência(Hz)")), 0, 0);
    tabela->addWidget(MakeLabel(GbAtenuacao, "LbAtenuacao", QStringLiteral("Atenuação (dB)")), 0, 1);
    tabela->addWidget(MakeLabel(GbAtenuacao, "LbDesvio", QStringLiteral("Desvio Padrão")), 0, 2);
    const QStringList frequencias = fFrequenciasAtenuacao();
    // The bound must match the list of frequencies, the two edit arrays and the fields declared in
    // RegistraCampos. For i = 2 the row shows "500", its edits are DBEdAt_dB3 and DBEdDesv_Pd3,
    // and it sits in grid row 3.
    for (int i = 0; i < 10; ++i) {
        const QString n = QString::number(i + 1);
        tabela->addWidget(new QLabel(frequencias[i], GbAtenuacao), i + 1, 0);
        DBEdAt_dB[i] = new DBEdit(GbAtenuacao);
        DBEdAt_dB[i]->setObjectName(QStringLiteral("DBEdAt_dB") + n);
        // These edits are not made by Campo, so the data source and the field name have to be set
        // by hand.
        DBEdAt_dB[i]->setDataSource(DsPadrao);
        DBEdAt_dB[i]->setDataField(QStringLiteral("At_dB") + n);
        tabela->addWidget(DBEdAt_dB[i], i + 1, 1);
        DBEdDesv_Pd[i] = new DBEdit(GbAtenuacao);
        DBEdDesv_Pd[i]->setObjectName(QStringLiteral("DBEdDesv_Pd") + n);
        DBEdDesv_Pd[i]->setDataSource(DsPadrao);
        // Uses the same number as the attenuation beside it, which keeps both values of a
        // frequency on one row.
        DBEdDesv_Pd[i]->setDataField(QStringLiteral("Desv_Pd") + n);
        tabela->addWidget(DBEdDesv_Pd[i], i + 1, 2);
    }

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(9, 1);
    // No duplicate rule on the description: two equipments may share it.
    AdicionaUnicoSeAlterado(QStringLiteral("Nro_CA"), QStringLiteral("Descricao"),
                            QStringLiteral("Número do CA já está cadastrado para o EPI"));
    resize(760, 560);
}

void TFrmCadEPI::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    // No control built in this form is bound to Protecao, so a new row keeps this zero.
    ds->FieldByName(QStringLiteral("Protecao"))->SetAsInteger(0);
    // Selects the first item, Nacional.
    ds->FieldByName(QStringLiteral("Natureza"))->SetAsInteger(0);
}

void TFrmCadEPI::pRegistroMostrado()
{
    ClientDataSet* ds = Cadastro();
    // FindField is used because the name column may be absent from the data set; pMostraNome
    // accepts the null and looks the name up by its code.
    pMostraNome(m_tipo, ds->FindField(QStringLiteral("Dsc_EPITipos")));
    pMostraNome(m_fabricante, ds->FindField(QStringLiteral("Nome_Fabricante")));
}

void TFrmCadEPI::RegistraCampos()
{
    // Declaration order is column order, so a field inserted among the visible ones moves the
    // columns after it.
    RegistraCamposModulo(QStringLiteral("CdsEPI"), [](ClientDataSet& ds) {
        // The module grid's columns first, in its order.
        pAdicionaCampos(ds, {
                                {"Nro_CA", FieldType::String, 10, "Nº do CA", true, true},
                                {"Descricao_Abrev", FieldType::String, 100, "Descrição Abreviada", true, true, true},
                                {"Nro_Processo", FieldType::String, 18, "Nº do Processo", true},
                                {"Dsc_EPITipos", FieldType::String, 100, "Tipo do Equipamento", true, true},
                                {"Nro_CNPJ", FieldType::String, 15, "Nº do CNPJ", true, true},
                                {"Nome_Fabricante", FieldType::String, 50, "Razão Social", true, true},
                                {"Dta_Emissao", FieldType::Date, 0, "Emissão", true},
                                {"Dta_Validade", FieldType::Date, 0, "Validade", true},
                                {"ID_EPI", FieldType::Integer, 0, "ID", true},
                                {"Descricao", FieldType::Memo, 0, "Descrição Completa do Equipamento"},
                                {"ID_EPITipo", FieldType::SmallInt, 0, "Tipo de Equipamento"},
                                {"ID_EPIFabricante", FieldType::SmallInt, 0, "Razão Social (Fabricante)"},
                                {"Natureza", FieldType::SmallInt, 0, "Natureza"},
                                {"Protecao", FieldType::SmallInt, 0, "Proteção"},
                            });
        // Counts from 1 to give the names that the constructor binds: the first pass declares
        // At_dB1 and Desv_Pd1, the last At_dB10 and Desv_Pd10.
        for (int i = 1; i <= 10; ++i) {
            // The field list receives bare pointers into these two arrays, so they are kept as
            // locals that outlive the call.
            const QByteArray atenuacao = "At_dB" + QByteArray::number(i);
            const QByteArray desvio = "Desv_Pd" + QByteArray::number(i);
            pAdicionaCampos(ds, {{atenuacao.constData(), FieldType::Float, 0, "Atenuação (dB)"},
                                 {desvio.constData(), FieldType::Float, 0, "Desvio Padrão"}});
        }
        pCamposAuditoria(ds);
        // The fields must already exist here. The mask has 17 digits, or 20 characters with its
        // punctuation; the 0 leaves the punctuation out of the stored value, which therefore fits
        // the field's 18.
        ds.FieldByName(QStringLiteral("Nro_Processo"))->SetEditMask(QStringLiteral("99999.999999/9999-99;0; "));
        ds.FieldByName(QStringLiteral("Nro_CNPJ"))->SetEditMask(fMascaraCNPJ());
        pCampoData(ds, "Dta_Emissao");
        pCampoData(ds, "Dta_Validade");
        // These two fields are added by pCamposAuditoria, so this loop has to come after it.
        for (const char* auditoria : {"Dta_Cad", "Hora_Cad"})
            ds.FieldByName(QString::fromLatin1(auditoria))->SetVisible(true);
    });
}

} // namespace vemo

#include "moc_UCadEPI.cpp"
