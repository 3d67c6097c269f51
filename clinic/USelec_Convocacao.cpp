/*
 * Lets the user tick employees in the opener's dataset and keeps the count of those ticked. The
 * grid shows Funcionarios. A double click or check click goes through pAlterna for one employee,
 * and the two links go through pMarcaTodos for the whole list. Both hand the three datasets to the
 * rule functions, store the count these return in m_iSelecionados and rewrite LbTotal from it. The
 * datasets come from the opener, which reads the final count through Selecionados().
 */
#include "USelec_Convocacao.h"

#include "UConvocacaoRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {
// The target is only "#", since the link serves as a button: the click reaches the form through
// linkActivated. The text is escaped because the label renders it as HTML.
QLabel* fLinkSelecao(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    QLabel* l = MakeNamed<QLabel>(pai, nome);
    l->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    l->setToolTip(dica);
    return l;
}
} // namespace

// Funcionarios and Convocacao must not be null: pAlterna and pMarcaTodos dereference them, while
// SemLotacao is passed on as a pointer. All three must outlive the form's use of them, as only the
// pointers are kept.
TFrmSelec_Convocacao::TFrmSelec_Convocacao(ClientDataSet* Funcionarios, ClientDataSet* Convocacao,
                                           ClientDataSet* SemLotacao, int iSelecionados, QWidget* parent)
    : FormBase(parent), m_funcionarios(Funcionarios), m_convocacao(Convocacao), m_semLotacao(SemLotacao),
      m_iSelecionados(iSelecionados)
{
    setObjectName(QStringLiteral("FrmSelec_Convocacao"));
    SetCaption(QStringLiteral("Vemo® q5 -  Seleção de Funcionários - Convocação"));
    DsFuncionarios = new DataSource(Funcionarios, this);
    EdPesquisa = MakeNamed<QLineEdit>(this, "EdPesquisa");
    EdPesquisa->setPlaceholderText(QStringLiteral("Digite o que você gostaria de pesquisar"));
    LbSelecionarTodos = fLinkSelecao(this, "LbSelecionarTodos", QStringLiteral("» Selecionar Todos"),
                              QStringLiteral("Seleciona todos os funcionários."));
    LbDesmarcarTodos = fLinkSelecao(this, "LbDesmarcarTodos", QStringLiteral("« Desmarcar Todos"),
                             QStringLiteral("Desmarca todos os funcionários"));
    LbTotal = MakeLabel(this, "LbTotal", fTextoTotalSelecao(m_iSelecionados));
    DBGridFuncionarios = MakeNamed<DBGrid>(this, "DBGridFuncionarios");
    DBGridFuncionarios->setDataSource(DsFuncionarios);
    DBGridFuncionarios->SetReadOnly(true);
    DBGridFuncionarios->SetColumns({QStringLiteral("SelecaoCalc"), QStringLiteral("Nome_Funcionario"),
                                    QStringLiteral("CPF"), QStringLiteral("Dta_Nascimento"), QStringLiteral("Dsc_Cargo"),
                                    QStringLiteral("Nome_Cliente"), QStringLiteral("nrInsc")});
    DBGridFuncionarios->SetColumnCheck(QStringLiteral("SelecaoCalc"), 0);
    // Looked up once here, because the callback below runs for each cell drawn; Selecao must
    // therefore exist in the dataset when the form is built.
    const int iSelecao = Funcionarios->FieldByName(QStringLiteral("Selecao"))->Index();
    DBGridFuncionarios->SetRowColorCallback([this, iSelecao](int row, int role) -> QVariant {
        // Ticked rows (Selecao = 1) get red text; an empty QVariant leaves the other rows and
        // roles to the grid's defaults.
        if (role == Qt::ForegroundRole && m_funcionarios->Active() && m_funcionarios->valueAt(row, iSelecao).toInt() == 1)
            return QColor(Qt::red);
        return {};
    });

    auto* topo = new QHBoxLayout;
    topo->addWidget(EdPesquisa, 1);
    topo->addWidget(LbSelecionarTodos);
    topo->addWidget(LbDesmarcarTodos);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(DBGridFuncionarios, 1);
    raiz->addWidget(LbTotal);
    resize(1100, 640);
    setWindowState(windowState() | Qt::WindowMaximized);

    ConnectGuarded(DBGridFuncionarios, &DBGrid::dblClicked, this, [this] { pAlterna(); });
    ConnectGuarded(DBGridFuncionarios, &DBGrid::checkClicked, this, [this](const QString&) { pAlterna(); });
    connect(LbSelecionarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { LbSelecionarTodosClick(); }); });
    connect(LbDesmarcarTodos, &QLabel::linkActivated, this, [this] { Guard([this] { LbDesmarcarTodosClick(); }); });
    ConnectGuarded(EdPesquisa, &QLineEdit::textChanged, this, [this] { EdPesquisaChange(); });
}

void TFrmSelec_Convocacao::pAlterna()
{
    if (m_funcionarios->IsEmpty())
        return;
    m_iSelecionados = fAlternaSelecao(*m_funcionarios, *m_convocacao, m_semLotacao, m_iSelecionados);
    LbTotal->setText(fTextoTotalSelecao(m_iSelecionados));
}

void TFrmSelec_Convocacao::pMarcaTodos(int iSelecao)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The grid is detached so that it does not follow the cursor through the whole list while the
    // marks are written.
    DBGridFuncionarios->setDataSource(nullptr);
    // Set before the marking starts, so the grid gets its source back and the wait cursor ends
    // even when fMarcaTodos throws.
    const auto fim = qScopeGuard([this] {
        DBGridFuncionarios->setDataSource(DsFuncionarios);
        QApplication::restoreOverrideCursor();
    });
    m_iSelecionados = fMarcaTodos(iSelecao, *m_funcionarios, *m_convocacao, m_semLotacao);
    LbTotal->setText(fTextoTotalSelecao(m_iSelecionados));
}

// 0 selects and 1 clears, the reverse of the Selecao value, where 1 is a ticked row.
void TFrmSelec_Convocacao::LbSelecionarTodosClick() { pMarcaTodos(0); }

void TFrmSelec_Convocacao::LbDesmarcarTodosClick() { pMarcaTodos(1); }

void TFrmSelec_Convocacao::EdPesquisaChange()
{
    if (m_funcionarios->Active() && !m_funcionarios->IsEmpty())
        m_funcionarios->FindNearest({EdPesquisa->text()});
}

} // namespace vemo

#include "moc_USelec_Convocacao.cpp"
