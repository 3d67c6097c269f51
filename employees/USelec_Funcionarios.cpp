/*
 * Lists the employees of the current client in a grid, lets the user tick them and previews labels
 * for the ticked ones. FormShow runs the query and prepares the index, mask and columns, so
 * searching and ticking have nothing to work on before it. A tick is stored in the row itself, in
 * the Selecao column, where 0 means ticked and 1 unticked; it is edited in the local dataset by
 * pAlternaSelecao and pMarcaTodos. Both finish in pTotal, which keeps the count, its label and the
 * button in step. The label sheet receives the whole list and filters it by the same column.
 */
#include "USelec_Funcionarios.h"

#include "UQREtiqueta_Funcionarios.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

// The ticked rows' colour (BGR 37618).
const QColor kCorSelecionado(242, 146, 0);

// Checks Active first, so a dataset that is not open gives an empty text just as a missing or null
// field does.
QString textoSelecao(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->DisplayText() : QString();
}

// The anchor is what makes the label emit linkActivated, to which the constructor connects the
// action; its target "#" is not used. The text is escaped because the label shows it as HTML.
QLabel* linkSelecao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("<a href=\"#\">") + texto.toHtmlEscaped() + QStringLiteral("</a>"));
    l->setToolTip(dica);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

// The left joins keep an employee who has no personal data, admission or occupation, with nulls in
// those columns, while the inner joins require both the client and the employee to exist in
// Pessoas. The subquery takes the highest ID_Ocupacao with Status 0 for the admission: of 11 and
// 15 with Status 0 and 18 with Status 2, it picks 15. Joining on that single ID also keeps an
// employee with several occupations from appearing several times. Selecao starts as 1, so every
// row arrives unticked.
QString fSQLSelecFuncionarios(int iID_Cliente)
{
    return QStringLiteral(
               "SELECT CAST(CF.Nome_Funcionario AS varchar(100)) AS Nome_Funcionario,"
               " CAST(CF.CPF AS varchar(16)) AS CPF, PF.Dta_Nascimento, FA.Dta_Admissao,"
               " CAST(FA.Matricula AS varchar(15)) AS Matricula, CF.ID_Funcionario,"
               " CAST(CL.Descricao AS varchar(100)) AS Dsc_Amb, CAST(CL.codAmb AS varchar(15)) AS codAmb,"
               " CAST(CG.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CG.Cod_Cargo AS varchar(15)) AS Cod_Cargo,"
               " CAST(1 AS smallint) AS Selecao"
               " FROM Cli_Funcionarios CF"
               " INNER JOIN Pessoas C ON C.ID_Pessoa = CF.ID_Cliente"
               " INNER JOIN Pessoas F ON F.ID_Pessoa = CF.ID_Funcionario"
               " LEFT JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
               " LEFT JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
               " LEFT JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = (SELECT MAX(L.ID_Ocupacao) FROM Func_Lotacoes L"
               " WHERE L.ID_Admissao = FA.ID_Admissao AND L.Status = 0)"
               " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
               " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo")
           + QStringLiteral(" WHERE CF.ID_Cliente = ") + QString::number(iID_Cliente)
           + QStringLiteral(" ORDER BY Nome_Funcionario");
}

// The count is padded with zeros to at least seven digits: 42 gives 0000042. A longer number is
// not cut.
QString fTextoTotalFuncionarios(int iTotal)
{
    return QStringLiteral("Total de Funcionários: ") + QStringLiteral("%1").arg(iTotal, 7, 10, QLatin1Char('0'));
}

TFrmSelec_Funcionarios::TFrmSelec_Funcionarios(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmSelec_Funcionarios"));
    SetCaption(QStringLiteral("Vemo® q5 - Seleção de Funcionários"));
    CdsFuncionarios = new ClientDataSet(this);
    CdsFuncionarios->setObjectName(QStringLiteral("CdsFuncionarios"));

    auto* vb = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setPlaceholderText(QStringLiteral("Digite o que você gostaria de pesquisar"));
    EdPesquisa->setMinimumWidth(360);
    LbSelecionarTodos = linkSelecao(this, "LbSelecionarTodos", QStringLiteral("» Selecionar Todos"),
                             QStringLiteral("Seleciona todos os funcionários."));
    LbDesmarcarTodos = linkSelecao(this, "LbDesmarcarTodos", QStringLiteral("« Desmarcar Todos"),
                            QStringLiteral("Desmarca todos os funcionários"));
    topo->addWidget(EdPesquisa);
    topo->addSpacing(12);
    topo->addWidget(LbSelecionarTodos);
    topo->addSpacing(12);
    topo->addWidget(LbDesmarcarTodos);
    topo->addStretch(1);
    vb->addLayout(topo);

    GridFuncionarios = new DBGrid(this);
    GridFuncionarios->setObjectName(QStringLiteral("GridFuncionarios"));
    GridFuncionarios->setDataSource(new DataSource(CdsFuncionarios, this));
    // The grid itself never edits; ticks are written by pAlternaSelecao and pMarcaTodos, which
    // also keep the total right.
    GridFuncionarios->SetReadOnly(true);
    vb->addWidget(GridFuncionarios, 1);

    auto* base = new QHBoxLayout;
    LbTotal = MakeLabel(this, "LbTotal", fTextoTotalFuncionarios(0));
    LbEtiqueta = MakeLabel(this, "LbEtiqueta", QStringLiteral("Código Pimaco 6083 Tam. 50,8 x 101,6"));
    BtnEtiquetas = MakeButton(this, "BtnEtiquetas", QStringLiteral("Etiquetas de Funcionarios"));
    BtnEtiquetas->setEnabled(false);
    base->addWidget(LbTotal);
    base->addStretch(1);
    base->addWidget(LbEtiqueta);
    base->addSpacing(12);
    base->addWidget(BtnEtiquetas);
    vb->addLayout(base);

    connect(LbSelecionarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { pMarcaTodos(true); }); });
    connect(LbDesmarcarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { pMarcaTodos(false); }); });
    ConnectGuarded(BtnEtiquetas, &QPushButton::clicked, this, [this] { BtnEtiquetasClick(); });
    connect(GridFuncionarios, &DBGrid::dblClicked, this, [this] { pAlternaSelecao(); });
    connect(GridFuncionarios, &DBGrid::checkClicked, this, [this] { Guard([this] { pAlternaSelecao(); }); });
    // The list goes to the nearest name as the user types.
    connect(EdPesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        Guard([this, t] {
            // The search follows the dataset's current index, which FormShow sets to the name, so
            // changing that index changes what the typed text is compared with.
            if (CdsFuncionarios->Active() && !CdsFuncionarios->IsEmpty())
                CdsFuncionarios->FindNearest({t});
        });
    });
    // Called for a given grid row, which need not be the dataset's current one, so the tick is
    // read by row number through valueAt and not from the field. Returning an empty QVariant
    // leaves the default colour, as for unticked rows and for roles other than the text colour.
    GridFuncionarios->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsFuncionarios->Active())
            return {};
        const Field* f = CdsFuncionarios->FindField(QStringLiteral("Selecao"));
        return f && CdsFuncionarios->valueAt(linha, f->Index()).toInt() == 0 ? QVariant(kCorSelecionado) : QVariant();
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmSelec_Funcionarios::FormShow()
{
    CursorEspera espera;
    const Field* cliente = DM1->CdsClientes->FindField(QStringLiteral("ID_Pessoa"));
    ClientDataSet* ds = CdsFuncionarios;
    // Without a current client the statement runs with -1 instead of being skipped, so the dataset
    // still opens with the columns that the mask, index and grid set-up below need.
    pRetornaDataSetServer(ds, fSQLSelecFuncionarios(cliente && !cliente->IsNull() ? cliente->AsInteger() : -1));
    ds->FieldByName(QStringLiteral("CPF"))->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    // The index, not the statement's ORDER BY, sets the order from here on, and it ignores case.
    ds->AddIndex(QStringLiteral("IdxNome"), QStringLiteral("Nome_Funcionario"), ixCaseInsensitive);
    ds->SetIndexName(QStringLiteral("IdxNome"));
    ds->First();
    // Fields and headings are paired by position, nine of each; add or move a column in both
    // lists.
    GridFuncionarios->SetColumns({QStringLiteral("Selecao"), QStringLiteral("Nome_Funcionario"), QStringLiteral("CPF"),
                                  QStringLiteral("Dta_Nascimento"), QStringLiteral("Dta_Admissao"),
                                  QStringLiteral("Matricula"), QStringLiteral("ID_Funcionario"), QStringLiteral("Dsc_Amb"),
                                  QStringLiteral("Dsc_Cargo")},
                                 {QStringLiteral("Seleção"), QStringLiteral("Nome"), QStringLiteral("CPF"),
                                  QStringLiteral("Nascimento"), QStringLiteral("Admissão"), QStringLiteral("Nº da Matrícula"),
                                  QStringLiteral("ID"), QStringLiteral("Ambiente de Trabalho"), QStringLiteral("Cargo")});
    // The second argument is the value shown as checked, here 0.
    GridFuncionarios->SetColumnCheck(QStringLiteral("Selecao"), 0);
    pTotal(0);
}

// The one place that changes m_total after construction. Call it after any change to the ticks, or
// the label and the button will no longer match the rows.
void TFrmSelec_Funcionarios::pTotal(int iTotal)
{
    m_total = iTotal;
    LbTotal->setText(fTextoTotalFuncionarios(iTotal));
    BtnEtiquetas->setEnabled(iTotal > 0);
}

void TFrmSelec_Funcionarios::pAlternaSelecao()
{
    ClientDataSet* ds = CdsFuncionarios;
    if (!ds->Active() || ds->IsEmpty())
        return;
    Field* f = ds->FieldByName(QStringLiteral("Selecao"));
    // Read before the edit, since it decides both the new value and the direction of the count.
    // With three ticked, a row holding 1 becomes 0 and the total four; a row holding 0 becomes 1
    // and the total two.
    const bool marcar = f->AsInteger() != 0;
    ds->Edit();
    f->SetAsInteger(marcar ? 0 : 1);
    ds->Post();
    pTotal(m_total + (marcar ? 1 : -1));
}

void TFrmSelec_Funcionarios::pMarcaTodos(bool bMarcar)
{
    ClientDataSet* ds = CdsFuncionarios;
    if (!ds->Active())
        return;
    // The loop moves the dataset's cursor through every row, so the user's position is saved here
    // and restored before the controls are enabled again; the grid then does not follow the walk.
    // Writing Selecao does not reorder the rows under the loop, because the index is on the name.
    const Bookmark onde = ds->GetBookmark();
    ds->DisableControls();
    ds->First();
    while (!ds->Eof()) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("Selecao"))->SetAsInteger(bMarcar ? 0 : 1);
        ds->Post();
        ds->Next();
    }
    ds->GotoBookmark(onde);
    ds->EnableControls();
    // The total is set outright instead of being adjusted per row, since some rows may already
    // have had the requested state.
    pTotal(bMarcar ? ds->RecordCount() : 0);
}

void TFrmSelec_Funcionarios::pMontaEtiquetas(TQRFrmEtiqueta_Funcionarios& Etiquetas) const
{
    const ClientDataSet* cliente = DM1->CdsClientes;
    const ClientDataSet* empresa = DM1->CdsEmpConn;
    const Field* id = cliente->FindField(QStringLiteral("ID_Pessoa"));
    // Every row is handed over, ticked or not; pPreenche does the filtering. A missing client ID
    // is passed as 0 here, while FormShow queries with -1.
    Etiquetas.pPreenche(*CdsFuncionarios, id && !id->IsNull() ? id->AsInteger() : 0, textoSelecao(cliente, "Nome"),
                        textoSelecao(empresa, "Nome"), textoSelecao(empresa, "Fone1"), textoSelecao(empresa, "Site"));
}

void TFrmSelec_Funcionarios::BtnEtiquetasClick()
{
    // A new sheet is built on each click, so it reflects the ticks as they are now, and it is
    // destroyed when Preview returns.
    TQRFrmEtiqueta_Funcionarios etiquetas;
    pMontaEtiquetas(etiquetas);
    etiquetas.QuickRep1->Preview();
}

} // namespace vemo

#include "moc_USelec_Funcionarios.cpp"
