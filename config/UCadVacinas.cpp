/*
 * Builds the vaccine form on top of the product form and keeps its dose scheme consistent. The
 * scheme's combos are plain Qt controls, not bound to columns: a user's choice goes through
 * pEscolhaDose, which writes the row and then calls pMostraDoses to redraw the scheme from it.
 * Showing a record takes that same redraw path, so the row is the single source of what the combos
 * display. On validation the code is checked for duplicates and the scheme is handed to
 * fRecusaDoses.
 */
#include "UCadVacinas.h"

#include "URegrasRiscos.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

namespace vemo {

namespace {

// Both arrays run in step with DBEdDose and CmbUniDose: index 0 is the second dose, index 3 the
// fifth. The strings are used as column names exactly as spelled, "Senguda_Dose" included, so one
// can't be corrected here alone.
const char* const kDoses[4] = {"Senguda_Dose", "Terceira_Dose", "Quarta_Dose", "Quinta_Dose"};
const char* const kUnidades[4] = {"Uni_SegDose", "Uni_TerDose", "Uni_QuaDose", "Uni_QuiDose"};

int inteiro(const ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
}

} // namespace

TFrmCadVacinas::TFrmCadVacinas(QWidget* parent) : TFrmCadProduto(5, parent)
{
    setObjectName(QStringLiteral("FrmCadVacinas"));
    SetCaption(QStringLiteral("Vacinas"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Nome da Vacina"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBEdCod_Produto = Campo<DBEdit>("LbCod_Produto", QStringLiteral("Código Vacina"), "DBEdCod_Produto", "Cod_Produto", 0, 3);
    DBEdID_VacFabricante = Campo<DBEdit>("LbID_VacFabricante", QStringLiteral("Fabricante"), "DBEdID_VacFabricante",
                                         "ID_VacFabricante", 1, 0);
    LbNome_Fabricante = Controle<QLabel>("LbNome_Fabricante", 1, 1, 2);
    LbPesquisarFabricante = Controle<QLabel>("LbPesquisarFabricante", 1, 3);
    // This copies the control pointers, so the three controls must exist first. The SQL stops
    // after the equals sign to be completed with the maker's code, and 105 is the module number of
    // the makers' form.
    Fabricante = CodigoPesquisa{DBEdID_VacFabricante,
                                LbNome_Fabricante,
                                LbPesquisarFabricante,
                                QStringLiteral("SELECT Nome FROM Vac_Fabricantes WHERE ID_VacFabricante = "),
                                QStringLiteral("Nome"),
                                105,
                                QStringLiteral("ID_VacFabricante"),
                                QStringLiteral("Nome"),
                                FiltroPesquisa{},
                                QStringLiteral("Nome do Fabricante"),
                                QStringLiteral("Fabricantes de Vacinas")};
    pLigaCodigo(Fabricante);

    auto combo = [this](const char* rotulo, const QString& texto, const char* nome, int linha, int coluna,
                        const QStringList& itens) {
        Rotulo(rotulo, texto, linha, coluna);
        auto* c = Controle<QComboBox>(nome, linha, coluna);
        c->addItems(itens);
        // A value is only chosen: typing and Delete do nothing.
        c->setEditable(false);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so pMostraDoses can
        // move the combos without storing anything back.
        connect(c, qOverload<int>(&QComboBox::activated), this,
                [this, c](int i) { Guard([this, c, i] { pEscolhaDose(c, i); }); });
        return c;
    };
    CmbAplicacao_Dose = combo("LbAplicacao_Dose", QStringLiteral("Aplicação"), "CmbAplicacao_Dose", 2, 0,
                              {QStringLiteral("Dose Única"), QStringLiteral("Dose Única – Sem Vencimento"),
                               QStringLiteral("Dose Múltipla")});
    CmbNro_Doses = combo("LbNro_Doses", QStringLiteral("Número de Doses"), "CmbNro_Doses", 2, 1,
                         {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    // Shown while the combo has no current item, which is how pMostraDoses displays the
    // single-dose kinds; "1" is therefore not an item that can be picked.
    CmbNro_Doses->setPlaceholderText(QStringLiteral("1"));
    const QStringList unidades = {QStringLiteral("Dias"), QStringLiteral("Meses"), QStringLiteral("Anos")};
    const char* const rotulosDose[4] = {"LbDose2", "LbDose3", "LbDose4", "LbDose5"};
    const char* const nomesDose[4] = {"DBEdSenguda_Dose", "DBEdTerceira_Dose", "DBEdQuarta_Dose", "DBEdQuinta_Dose"};
    const char* const nomesUnidade[4] = {"CmbUni_SegDose", "CmbUni_TerDose", "CmbUni_QuaDose", "CmbUni_QuiDose"};
    // Index 0 gives "2ª Dose" on form row 3 and index 3 gives "5ª Dose" on form row 6.
    for (int i = 0; i < 4; ++i) {
        DBEdDose[i] = Campo<DBEdit>(rotulosDose[i], QStringLiteral("%1ª Dose").arg(i + 2), nomesDose[i], kDoses[i], 3 + i, 0);
        CmbUniDose[i] = combo("", QString(), nomesUnidade[i], 3 + i, 1, unidades);
    }
    DBEdImunizacao = Campo<DBEdit>("LbImunizacao", QStringLiteral("Prazo de Imunização"), "DBEdImunizacao", "Imunizacao",
                                   3, 2);
    CmbUni_Imunizacao = combo("", QString(), "CmbUni_Imunizacao", 3, 3, {QStringLiteral("Meses"), QStringLiteral("Anos")});
    CmbExigencia = combo("LbExigencia", QStringLiteral("Exigência"), "CmbExigencia", 4, 2,
                         {QStringLiteral("Recomendado"), QStringLiteral("Obrigatório")});
    DBEdNro_DoseReforco = Campo<DBEdit>("LbNro_DoseReforco", QStringLiteral("Número de Doses de Reforço"),
                                        "DBEdNro_DoseReforco", "Nro_DoseReforco", 5, 2);
    DBCkbStatus = CampoStatus(5, 3);
    // The pages go below the fifth dose (the products' pages take row 6).
    GradeDados->removeWidget(PgcProduto);
    // Form row 7 becomes grid row 2 * 7 + 1 = 15, the row that gets the vertical stretch below. If
    // one changes, the other must follow.
    GradeDados->addWidget(PgcProduto, 2 * 7 + 1, 0, 1, 4);

    PaginaTexto("DBMemoDesc_Comercial", QStringLiteral("Descrição Comercial"), "Desc_Comercial");
    PaginaTexto("DBMemoPreparo", QStringLiteral("Doenças Evitadas"), "Preparo");
    PaginaTexto("DBMemoObs", QStringLiteral("Observação"), "Obs");
    PaginasValores(QStringLiteral("Valor Custo"));

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado com o código"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(15, 1);
    resize(760, 600);
}

void TFrmCadVacinas::pNovoRegistro()
{
    // The base defaults go first so that the vaccine's own values below win where both set a
    // column.
    TFrmCadProduto::pNovoRegistro();
    ClientDataSet* ds = Cadastro();
    // The values are combo indexes, except Nro_Doses, which is a real count: Uni_Imunizacao 1 is
    // "Anos". Nro_Doses 2 is not displayed while the application is a single dose, and is ready if
    // the user switches to "Dose Múltipla".
    const struct {
        const char* campo;
        int valor;
    } padroes[] = {{"Aplicacao_Dose", 0}, {"Nro_Doses", 2},      {"Uni_SegDose", 0}, {"Uni_TerDose", 0},
                   {"Uni_QuaDose", 0},    {"Uni_QuiDose", 0},    {"Uni_Imunizacao", 1}, {"Exigencia", 0},
                   {"Sexo", 0}};
    for (const auto& p : padroes)
        ds->FieldByName(QString::fromLatin1(p.campo))->SetAsInteger(p.valor);
}

void TFrmCadVacinas::pRegistroMostrado()
{
    CursorEspera espera;
    TFrmCadProduto::pRegistroMostrado();
    pMostraCodigo(Fabricante);
    // Remembers the code as loaded, so that pValidaRegistro can tell an edited code from an
    // untouched one.
    m_codigo = Cadastro()->FieldByName(QStringLiteral("Cod_Produto"))->Value();
    pMostraDoses();
}

void TFrmCadVacinas::pEscolhaDose(QComboBox* Combo, int iIndice)
{
    ClientDataSet* ds = Cadastro();
    // Picking from an unbound combo doesn't put the dataset in edit state by itself, and the
    // writes below need it.
    if (!ds->IsEditing())
        ds->Edit();
    auto grava = [ds](const char* campo, const QVariant& valor) { ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor); };
    if (Combo == CmbAplicacao_Dose) {
        grava("Aplicacao_Dose", iIndice);
        // Leaving the multiple scheme erases the intervals and resets their units to "Dias", so no
        // leftovers stay in the row. Going back to "Dose Múltipla" does not restore them.
        if (iIndice != kDoseMultipla) {
            grava("Nro_Doses", 1);
            for (int i = 0; i < 4; ++i) {
                grava(kDoses[i], QVariant());
                grava(kUnidades[i], 0);
            }
        } else if (inteiro(ds, "Nro_Doses") < 2) {
            // A single-dose kind stored 1, which has no item in the combo; 2 is the lowest count
            // on offer.
            grava("Nro_Doses", 2);
        }
    } else if (Combo == CmbNro_Doses) {
        // The items start at "2", so index 0 stores 2 and index 3 stores 5.
        grava("Nro_Doses", iIndice + 2);
    } else if (Combo == CmbUni_Imunizacao) {
        grava("Uni_Imunizacao", iIndice);
    } else if (Combo == CmbExigencia) {
        grava("Exigencia", iIndice);
    } else {
        // The combos left over are the four units; the position of the match tells which dose's
        // column to write.
        for (int i = 0; i < 4; ++i) {
            if (Combo == CmbUniDose[i])
                grava(kUnidades[i], iIndice);
        }
    }
    pMostraDoses();
}

void TFrmCadVacinas::pMostraDoses()
{
    const ClientDataSet* ds = Cadastro();
    const int aplicacao = inteiro(ds, "Aplicacao_Dose");
    const int doses = inteiro(ds, "Nro_Doses");
    const QSignalBlocker b1(CmbAplicacao_Dose);
    // Clamping keeps an odd stored value from giving an invalid index: a 7 would show the last
    // item. The row itself stays as it is.
    CmbAplicacao_Dose->setCurrentIndex(qBound(0, aplicacao, 2));
    const bool multipla = aplicacao == kDoseMultipla;
    CmbNro_Doses->setEnabled(multipla);
    // Reverses the index + 2 of pEscolhaDose: 4 doses select index 2, the item "4". Index -1
    // brings up the placeholder.
    CmbNro_Doses->setCurrentIndex(multipla ? qBound(0, doses - 2, 3) : -1);
    for (int i = 0; i < 4; ++i) {
        // The rule expects the dose number, hence i + 2 for an array index.
        const bool editavel = fDoseEditavel(aplicacao, doses, i + 2);
        pHabDBEdit(DBEdDose[i], editavel);
        CmbUniDose[i]->setEnabled(editavel);
        CmbUniDose[i]->setCurrentIndex(qBound(0, inteiro(ds, kUnidades[i]), 2));
    }
    CmbUni_Imunizacao->setCurrentIndex(qBound(0, inteiro(ds, "Uni_Imunizacao"), 1));
    CmbExigencia->setCurrentIndex(qBound(0, inteiro(ds, "Exigencia"), 1));
}

void TFrmCadVacinas::pValidaRegistro()
{
    ClientDataSet* ds = Cadastro();
    // A vaccine code names one vaccine (an exam may have the same number).
    const Field* codigo = ds->FieldByName(QStringLiteral("Cod_Produto"));
    // The query doesn't exclude the row being edited, so an unchanged code would find itself and
    // be refused as a duplicate. Hence the comparison with m_codigo; an empty code is not checked.
    if (!codigo->IsNull() && codigo->Value() != m_codigo) {
        fExisteServer(QStringLiteral("SELECT Descricao FROM Produtos WHERE Tipo_Produto = 1  AND Cod_Produto = '%1'")
                          .arg(codigo->AsInteger()),
                      QStringLiteral("Descricao"), QStringLiteral("Código vacina já está cadastrado para a vacina"));
    }
    // The scheme is read from the row, where the combos' choices are already stored, with the same
    // index order as kDoses.
    DosesVacina d;
    d.aplicacao = inteiro(ds, "Aplicacao_Dose");
    d.nroDoses = inteiro(ds, "Nro_Doses");
    for (int i = 0; i < 4; ++i) {
        d.intervalo[i] = inteiro(ds, kDoses[i]);
        d.unidade[i] = inteiro(ds, kUnidades[i]);
    }
    const QString recusa = fRecusaDoses(d);
    // An empty text means the scheme was accepted; otherwise it is the message shown to the user.
    if (!recusa.isEmpty())
        MsgBoxAbort(recusa);
}

} // namespace vemo

#include "moc_UCadVacinas.cpp"
