/*
 * Builds the parts that windows with a day list of attendances share, and carries the current
 * row's data into the attendance and employee records. fListaAtendimentos makes the dataset with
 * its event handlers, pColunasFila lays out the grid over it, and the small factories supply the
 * labels, combos and legend around it. The header and employee functions read the row through
 * fValorLista and fTextoLista, which turn a missing value into null or empty text.
 * pEditaFuncionarioLista also changes the main window's shared client for the time the employee
 * record is being opened.
 */
#include "UFilaAtendimento.h"

#include "UAtendimentos.h"
#include "UConsultorioRegras.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UFuncoes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScopeGuard>

namespace vemo {

QVariant fValorLista(const ClientDataSet* ds, const char* campo)
{
    // A closed or empty list, an unknown field and a database null give the same invalid variant,
    // so callers need one isNull test and cannot tell the cases apart.
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

QString fTextoLista(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorLista(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

QComboBox* fComboEscolha(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = MakeNamed<QComboBox>(pai, nome);
    c->addItems(itens);
    pIgnoraDigitacao(c);
    return c;
}

QLineEdit* fDetalheLista(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* fLinkPesquisar(QWidget* pai, const char* nome)
{
    QLabel* l = MakeNamed<QLabel>(pai, nome);
    // The href has no target of its own; it is there because QLabel emits linkActivated just for
    // text inside a link.
    l->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

QLabel* fTituloJanela(QWidget* pai, const char* nome, const QString& sTexto, double dEscala)
{
    QLabel* l = MakeLabel(pai, nome, sTexto);
    QFont grande = l->font();
    // Scales the size in points, so the label's font must have one: pointSizeF gives -1 for a font
    // sized in pixels. At the default scale 10 points become 14.
    grande.setPointSizeF(grande.pointSizeF() * dEscala);
    grande.setBold(true);
    l->setFont(grande);
    return l;
}

BarraMedico fBarraMedico(QWidget* pai, QBoxLayout* Barra, const QString& sRotulo, ClientDataSet* Lista,
                         const QString& sCampoNome, int iLargura)
{
    BarraMedico b;
    b.LbMedico = MakeLabel(pai, "LbMedico", sRotulo);
    Barra->addWidget(b.LbMedico);
    b.DBLkpCmbMedico = MakeNamed<DBLookupComboBox>(pai, "DBLkpCmbMedico");
    b.DBLkpCmbMedico->SetKeyField(QStringLiteral("ID_Medico"));
    b.DBLkpCmbMedico->SetListField(sCampoNome);
    b.DBLkpCmbMedico->SetListDataSet(Lista);
    b.DBLkpCmbMedico->setMinimumWidth(iLargura);
    Barra->addWidget(b.DBLkpCmbMedico);
    b.EdNome_Medico = fDetalheLista(pai, "EdNome_Medico");
    b.EdNome_Medico->setMinimumWidth(iLargura);
    // The combo and the name box both go into the bar; the caller decides which of them the user
    // gets to see.
    Barra->addWidget(b.EdNome_Medico);
    return b;
}

QLineEdit* fCampoDetalhe(QWidget* pai, QGridLayout* Grade, int& iLinha, const char* sRotulo, const QString& sTexto,
                         const char* sNome)
{
    Grade->addWidget(MakeLabel(pai, sRotulo, sTexto), iLinha, 0);
    QLineEdit* e = fDetalheLista(pai, sNome);
    // The row number moves on here, after the caption has used it, so that caption and text share
    // a line and the next call starts below them.
    Grade->addWidget(e, iLinha++, 1);
    return e;
}

QLabel* fLinkEditarFuncionario(QWidget* pai, QGridLayout* Grade, int& iLinha)
{
    QLabel* l = MakeLabel(pai, "LbEdFuncionario", QStringLiteral("<a href=\"#\">Editar Funcionário</a>"));
    // Starts disabled, so the caller has to enable it once there is an employee to edit.
    l->setEnabled(false);
    Grade->addWidget(l, iLinha++, 1, Qt::AlignRight);
    return l;
}

void pColunasFila(DBGrid* Grade, const QString& sCampoStatus, const QString& sTituloNome,
                  const QString& sTituloTipo, const std::array<int, 5>& Larguras, bool bSenhaPrimeiro)
{
    // The texts run from kind 2 to kind 8, and the 2 passed to SetColumnPickList matches the first
    // of them. Both have to change together, or the grid would show the text of another kind.
    QStringList tipos;
    for (int tipo = 2; tipo <= 8; ++tipo)
        tipos << fTipoExameCalcAtendimento(tipo);
    Grade->SetColumns({QStringLiteral("Dta_IniAtend"), QStringLiteral("Cod_Senha"), QStringLiteral("Nome_Funcionario"),
                       QStringLiteral("Tipo_Exame"), sCampoStatus},
                      {QStringLiteral("Hora"), QStringLiteral("Senha"), sTituloNome, sTituloTipo, QStringLiteral("Status")});
    Grade->SetColumnPickList(QStringLiteral("Tipo_Exame"), tipos, 2);
    QHeaderView* cabecalho = Grade->horizontalHeader();
    for (int c = 0; c < 5 && c < cabecalho->count(); ++c) {
        // Works from left to right by logical column: the places before c are already settled, so
        // bringing column c to place c undoes earlier moves without disturbing them. The widths
        // are indexed by logical column as well.
        cabecalho->moveSection(cabecalho->visualIndex(c), c);
        if (Larguras[size_t(c)] > 0)
            Grade->setColumnWidth(c, Larguras[size_t(c)]);
        else
            cabecalho->setSectionResizeMode(c, QHeaderView::Stretch);
    }
    // Comes after the loop, which would otherwise put "Senha" back in second place. Only the
    // visual order changes: logical column 1 stays "Senha", and its width still applies.
    if (bSenhaPrimeiro)
        cabecalho->moveSection(cabecalho->visualIndex(1), 0);
}

ClientDataSet* fListaAtendimentos(QObject* pai, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(pai);
    ds->setObjectName(QString::fromLatin1(nome));
    // The Tag is more than a label: the handlers below pass it to fPermissao as the module, and
    // its sign decides whether an edit is checked.
    ds->SetTag(kModuloAtendimentos);
    ds->SetRemoteServer(DM1->DMAtendimentos);
    ds->SetProviderName(QString::fromLatin1(provedor));
    // The attendances' rights at module level, as the attendance dataset of
    // the data module checks them.
    const auto direito = [](ClientDataSet& d, qint16 operacao) {
        // Reads the Tag when the event fires, so a Tag changed after creation is the one that
        // counts.
        fPermissao(kMenuAtendimentos, qint16(d.Tag()), 0, nivModulo, operacao, true, true);
    };
    ds->BeforeInsert = [direito](ClientDataSet& d) { direito(d, opIncluir); };
    ds->BeforeEdit = [direito](ClientDataSet& d) {
        // With a Tag of 0 or below, the edit starts without the rights check; insert and delete
        // have no such exception.
        if (d.Tag() > 0)
            direito(d, opAlterar);
    };
    ds->BeforeDelete = [direito](ClientDataSet& d) { direito(d, opExcluir); };
    ds->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
        // Read at the moment of applying, so the server gets the hint in force then and not the
        // one from when the list was made.
        ownerData = QVariant(mainWindowState().CpgModulos.Hint);
    };
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        // The error is raised in place of choosing a reconcile action, which is why the action
        // argument stays untouched.
        RaiseDatabaseError(e.message);
    };
    // A reload (the record's release reopens the list it works on) makes the
    // fields anew: the arrival keeps its time format on every load.
    ds->AfterOpen = [](ClientDataSet& d) {
        // The lookup tolerates a provider that does not deliver the field.
        if (Field* hora = d.FindField(QStringLiteral("Dta_IniAtend")))
            hora->SetDisplayFormat(QStringLiteral("hh:nn"));
    };
    return ds;
}

QPixmap fImagemMarca(clinic::MarcaStatus eMarca)
{
    QPixmap p(14, 14);
    // A new pixmap has undefined content, so it is cleared first. This also makes the picture for
    // no mark a transparent one of the same size, not a null pixmap.
    p.fill(Qt::transparent);
    if (eMarca == clinic::MarcaStatus::Nenhuma)
        return p;
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (eMarca == clinic::MarcaStatus::EmAberto) {
        g.setPen(QPen(QColor(0xC6, 0x28, 0x28), 2));
        g.setBrush(QColor(0xFF, 0xEB, 0xEE));
    } else {
        g.setPen(QPen(QColor(0x2E, 0x7D, 0x32), 1));
        g.setBrush(QColor(0x43, 0xA0, 0x47));
    }
    // The 11-pixel circle leaves room for the ring's pen: half of its 2 pixels falls outside the
    // outline, so the drawing spans 0.5 to 13.5 of the 14 pixels.
    g.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return p;
}

void pColunaPrimeiro(DBGrid* Grade, const QString& sTitulo)
{
    QHeaderView* cabecalho = Grade->horizontalHeader();
    for (int logico = 0; logico < cabecalho->count(); ++logico) {
        // Searches by logical index, which is how the model knows its columns, and turns it into a
        // visual place just for the move. The first matching title wins; an unknown title moves
        // nothing.
        if (Grade->model()->headerData(logico, Qt::Horizontal).toString() == sTitulo) {
            cabecalho->moveSection(cabecalho->visualIndex(logico), 0);
            break;
        }
    }
}

QWidget* fLegendaStatus(QWidget* pai, QLabel*& LbEmAberto, QLabel*& LbLiberado)
{
    auto* legenda = MakeNamed<QGroupBox>(pai, "GbLegenda");
    legenda->setTitle(QStringLiteral("Legenda"));
    auto* gl = new QGridLayout(legenda);
    const auto marca = [&](const char* nome, clinic::MarcaStatus m, const QString& rotulo, int linha) {
        QLabel* img = MakeLabel(legenda, nome, QString());
        // Uses the same picture function as the marks themselves, so the legend follows any change
        // to their drawing.
        img->setPixmap(fImagemMarca(m));
        gl->addWidget(img, linha, 0);
        gl->addWidget(new QLabel(rotulo, legenda), linha, 1);
        return img;
    };
    LbEmAberto = marca("LbLegendaEmAberto", clinic::MarcaStatus::EmAberto, QStringLiteral("Em Aberto"), 0);
    LbLiberado = marca("LbLegendaLiberado", clinic::MarcaStatus::Liberado, QStringLiteral("Liberado"), 1);
    gl->setColumnStretch(1, 1);
    return legenda;
}

// The function must not be empty: paint calls it without a test, and an empty std::function
// throws.
ImagemCelula::ImagemCelula(QObject* parent, std::function<QPixmap(const QVariant&)> imagem)
    : QStyledItemDelegate(parent), m_imagem(std::move(imagem))
{
}

void ImagemCelula::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem fundo = option;
    initStyleOption(&fundo, index);
    // Has to follow initStyleOption, which fills in the cell's text. The style then draws just the
    // background, selection and focus, and the picture goes on top.
    fundo.text.clear();
    fundo.widget->style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);
    // Asks for the edit role to get the cell's value rather than its display text.
    const QPixmap p = m_imagem(index.data(Qt::EditRole));
    if (!p.isNull())
        painter->drawPixmap(option.rect.center() - QPoint(p.width() / 2, p.height() / 2), p);
}

void pCabecalhoFila(TFrmAtendimentos& atend, const ClientDataSet* fila)
{
    SetTag(atend.DsAtendimentos, 1);
    SetTag(atend.LbFuncionario, 1);
    atend.EdNome_Empresa->setText(fTextoLista(fila, "Nome_Cliente"));
    atend.EdNome_Funcionario->setText(fTextoLista(fila, "Nome_Funcionario"));
    // A place of 0 means the client itself, so its name and the code "0" stand in for an
    // establishment's.
    const bool cliente = fInteiroCampo(fila, "ID_Local") == 0;
    atend.EdNome_Local->setText(cliente ? fTextoLista(fila, "Nome_Cliente") : fTextoLista(fila, "Nome_Estab"));
    atend.EdCod_Local->setText(cliente ? QStringLiteral("0") : fTextoLista(fila, "Cod_Estab"));
    atend.EdDsc_Lotacao->setText(fTextoLista(fila, "Dsc_Amb"));
    atend.EdCod_Lotacao->setText(fTextoLista(fila, "codAmb"));
    atend.EdDsc_Cargo->setText(fTextoLista(fila, "Dsc_Cargo"));
    atend.EdCod_Cargo->setText(fTextoLista(fila, "Cod_Cargo"));
    // The remaining boxes are filled by the function that also serves lists carrying fewer
    // columns.
    pCabecalhoLinha(atend, fila);
}

void pCabecalhoLinha(TFrmAtendimentos& atend, const ClientDataSet* fila)
{
    // The company box shows the client's code, not the ID_Cliente that pEditaFuncionarioLista
    // works with.
    atend.EdID_Empresa->setText(fTextoLista(fila, "Cod_Cliente"));
    atend.EdID_Funcionario->setText(fTextoLista(fila, "ID_Funcionario"));
    const QVariant nascimento = fValorLista(fila, "Dta_Nascimento");
    atend.EdDta_Nascimento->setText(nascimento.isNull() ? QString()
                                                        : nascimento.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    SetTag(atend.LbSexo, fInteiroCampo(fila, "Sexo"));
    // In this field 0 is the value that means a photo exists; with another value ImageFoto is not
    // touched here.
    if (fInteiroCampo(fila, "Foto", 1) == 0)
        fExcDownLoadJpgServer(clinic::fPastaFuncionario(fInteiroCampo(fila, "ID_Funcionario")),
                              QStringLiteral("Foto.jpg"), atend.ImageFoto);
}

void pEditaFuncionarioLista(const ClientDataSet* l)
{
    // Leaves before any shared state is changed, so without a row there is nothing to put back.
    if (!l || !l->Active() || l->IsEmpty())
        return;
    // The employee record works on the row's client, in the context of the
    // attendance's regime.
    MainWindowState::TagHintHolder& atual = mainWindowState().LbPesquisarPor;
    // A copy, while atual is a reference to the live holder; it has to be taken before the two
    // assignments below.
    const MainWindowState::TagHintHolder antes = atual;
    atual.Tag = fInteiroCampo(l, "ID_Cliente");
    atual.Hint = fTextoLista(l, "Nome_Cliente");
    pCamposModulo(DM1->CdsClientes);
    Field* contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario"));
    if (contexto)
        contexto->SetTag(clinic::fContextoFuncionario(fValorLista(l, "Atendimento")));
    // Runs when the function is left, also through an exception from pAbreCadastro. The context
    // goes back to 0, not to an earlier value, whereas the client gets its saved values back.
    const auto fim = qScopeGuard([&] {
        if (contexto)
            contexto->SetTag(0);
        atual = antes;
    });
    // The employee's id is looked up in ID_Pessoa, the key under which the employee dataset holds
    // it.
    pAbreCadastro(DM1->CdsFuncionarios, 300, fValorLista(l, "ID_Funcionario"), QStringLiteral("ID_Pessoa"), true);
}

} // namespace vemo
