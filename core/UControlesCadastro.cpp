#include "UControlesCadastro.h"

#include "UDM1.h"
#include "UFuncoes.h"
#include "UFuncoesForm.h"
#include "UModulos.h"
#include "UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <utility>

namespace vemo {

namespace {

const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// The property of a code edit whose search dialog is open.
constexpr char kPesquisando[] = "vemoPesquisando";

// Enter in an edit goes through the next control and back (pEnterSaiEVolta).
class EnterSaiEVolta : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            auto* edit = qobject_cast<QLineEdit*>(watched);
            if (edit && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
                pEnterSaiEVolta(edit);
                return true;
            }
        }
        return false;
    }
};

// Enter in an edit acts as Tab.
class EnterProximo : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(watched, &tab);
                return true;
            }
        }
        return false;
    }
};

// Ignores typed characters; the Delete key still reaches the control.
class SoEscolha : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (key->key() != Qt::Key_Delete && !text.isEmpty() && text.at(0).isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Enter in a code edit holding a text that is no code: the text is looked up
// as leaving does (pSaiCodigo), before the edit would try to store it.
class EnterCodigo : public QObject {
public:
    EnterCodigo(QObject* dono, const CodigoPesquisa& codigo) : QObject(dono), m_codigo(codigo) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_codigo.Edit->pending()) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                Guard([this] { pSaiCodigo(m_codigo); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CodigoPesquisa m_codigo;
};

class CtrlA : public QObject {
public:
    explicit CtrlA(DBGrid* grid) : QObject(grid), m_grid(grid) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
                Guard([this] { pSelecionaTodos(m_grid); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DBGrid* m_grid;
};

} // namespace

int fInteiroCampo(const ClientDataSet* Cds, const char* sCampo, int iPadrao)
{
    const QVariant v = fValorCampo(Cds, sCampo);
    return v.isNull() ? iPadrao : v.toInt();
}

QVariant fValorCampo(const ClientDataSet* Cds, const char* sCampo)
{
    if (!Cds || !Cds->Active() || (Cds->IsEmpty() && !Cds->IsEditing()))
        return {};
    const Field* f = Cds->FieldByName(QString::fromLatin1(sCampo));
    return f->IsNull() ? QVariant() : f->Value();
}

QString fTextoSelecione()
{
    return QStringLiteral("Selecione »");
}

QString fMsgDataInexistente(const QString& sData)
{
    return DateNotExistMessage(sData);
}


// --- DBDataPicker -------------------------------------------------------------------------------

DBDataPicker::DBDataPicker(QWidget* parent) : QDateEdit(parent), m_link(new FieldLink(this))
{
    setProperty(kOwnDateTyping, true);
    setCalendarPopup(true);
    setDisplayFormat(kFormatoData);
    connect(m_link, &FieldLink::dataChanged, this, &DBDataPicker::refresh);
    connect(this, &QDateEdit::dateChanged, this, &DBDataPicker::alterada);
    // The date the picker already holds, picked in the calendar, changes
    // nothing in it: with no date stored, it is stored all the same.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this](QDate data) {
        const Field* f = field();
        if (f && f->IsNull())
            alterada(data);
    });
    refresh();
}

bool DBDataPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The calendar closed without a pick: an empty field shows its prompt.
    if (event->type() == QEvent::Hide && watched == calendarWidget()->window()) {
        const Field* f = field();
        if (f && f->IsNull() && !m_vazio)
            mostraVazio(true);
    }
    return QDateEdit::eventFilter(watched, event);
}

bool DBDataPicker::saiDoVazio()
{
    if (!m_vazio || isReadOnly())
        return false;
    mostraVazio(false);
    // The calendar exists once it was first shown: its closing is watched
    // from then on.
    if (QWidget* popup = calendarWidget()->window(); popup != window())
        popup->installEventFilter(this);
    setSelectedSection(DaySection);
    return true;
}

void DBDataPicker::guardaMostrada()
{
    const Field* f = field();
    if (f && f->IsNull() && !m_vazio && !isReadOnly())
        alterada(date());
}

DataSource* DBDataPicker::dataSource() const
{
    return m_link->dataSource();
}

void DBDataPicker::setDataSource(DataSource* source)
{
    m_link->setDataSource(source);
}

QString DBDataPicker::dataField() const
{
    return m_link->dataField();
}

void DBDataPicker::setDataField(const QString& name)
{
    m_link->setDataField(name);
}

Field* DBDataPicker::field() const
{
    return m_link->field();
}

void DBDataPicker::mostraVazio(bool vazio)
{
    m_vazio = vazio;
    const bool antes = std::exchange(m_carregando, true);
    // The prompt shows while the picker holds its lowest date; the date it
    // starts from when edited is the server's.
    if (vazio) {
        clearMinimumDate();
        setSpecialValueText(fTextoSelecione());
        setDate(minimumDate());
    } else {
        setSpecialValueText(QString());
        clearMinimumDate();
        if (date() == minimumDate())
            setDate(m_padrao.isValid() ? m_padrao : QDate::currentDate());
    }
    m_carregando = antes;
}

void DBDataPicker::refresh()
{
    const bool antes = std::exchange(m_carregando, true);
    const auto restaura = qScopeGuard([this, antes] { m_carregando = antes; });
    const Field* f = field();
    if (!f || f->IsNull()) {
        if (f && !m_padrao.isValid())
            m_padrao = fDtaDBServer().date();
        mostraVazio(true);
        return;
    }
    mostraVazio(false);
    setDate(f->AsDate());
}

void DBDataPicker::alterada(const QDate& data)
{
    if (m_carregando || !data.isValid())
        return;
    if (m_link->write([&](Field& f) { f.SetValue(data); }))
        mostraVazio(false);
    else
        refresh();
}

bool DBDataPicker::recusaDataInexistente()
{
    // The text typed is the date: checked once the typing ends.
    if (m_vazio || isReadOnly())
        return false;
    const QString texto = lineEdit()->text();
    if (texto == date().toString(displayFormat()))
        return false;
    const TypedDate d = ReadTypedDate(texto, displayFormat());
    if (d.empty) {
        // Every digit erased: the field is emptied.
        m_link->write([](Field& f) { f.Clear(); });
        refresh();
        return false;
    }
    if (d.date.isValid() && d.date >= minimumDate() && d.date <= maximumDate()) {
        setDate(d.date);
        return false;
    }
    const QVariant entrada = m_entrada;
    m_link->write([&](Field& f) {
        if (f.Value() != entrada)
            f.SetValue(entrada);
    });
    refresh();
    // The text typed goes too: the picker shows what the field holds.
    if (!m_vazio && lineEdit()->text() != date().toString(displayFormat()))
        lineEdit()->setText(date().toString(displayFormat()));
    MsgBox(fMsgDataInexistente(texto));
    return true;
}

void DBDataPicker::stepBy(int steps)
{
    // A date half typed is stepped from the date the picker holds.
    if (lineEdit()->text() != date().toString(displayFormat()))
        lineEdit()->setText(date().toString(displayFormat()));
    QDateEdit::stepBy(steps);
}

void DBDataPicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (recusaDataInexistente()) {
            event->accept();
            return;
        }
        guardaMostrada();
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        // A read-only picker only shows its field.
        if (isReadOnly()) {
            event->accept();
            return;
        }
        m_link->write([](Field& f) { f.Clear(); });
        refresh();
        mostraVazio(true);
        event->accept();
        return;
    }
    const bool digito = event->text().size() == 1 && event->text().at(0).isDigit();
    if (!isReadOnly()) {
        // Typed over what is shown, digit by digit as the mask lays it out;
        // an empty picker starts from the server's date.
        if (digito)
            saiDoVazio();
        const bool tratada = !m_vazio && TypeIntoDateEdit(this, event);
        if (tratada || digito || event->key() == Qt::Key_Backspace) {
            event->accept();
            return;
        }
    }
    const bool edita = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
        || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown;
    if (edita)
        saiDoVazio();
    QDateEdit::keyPressEvent(event);
}

void DBDataPicker::mousePressEvent(QMouseEvent* event)
{
    // The calendar of an empty picker opens on the server's month with every
    // day to choose from.
    saiDoVazio();
    QDateEdit::mousePressEvent(event);
    if (QWidget* popup = calendarWidget()->window(); popup != window())
        popup->installEventFilter(this);
    const Field* f = field();
    if (f && f->IsNull() && !calendarWidget()->isVisible())
        mostraVazio(true);
}

void DBDataPicker::wheelEvent(QWheelEvent* event)
{
    // Turning the wheel over an empty picker changes nothing.
    if (m_vazio) {
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void DBDataPicker::focusInEvent(QFocusEvent* event)
{
    const Field* f = field();
    m_entrada = f ? f->Value() : QVariant();
    QDateEdit::focusInEvent(event);
}

void DBDataPicker::focusOutEvent(QFocusEvent* event)
{
    // The calendar taking the focus ends no edit: its closing does.
    if (event->reason() == Qt::PopupFocusReason) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // The date typed is the one shown: stored even when it is the date the
    // picker started from (typing it changed nothing in the picker).
    if (!recusaDataInexistente())
        guardaMostrada();
    QDateEdit::focusOutEvent(event);
    const Field* f = field();
    if (!f || f->IsNull())
        mostraVazio(true);
}

// --- Lookup lists, code lookups, grids ------------------------------------------------------------

void pListaEscolha(DBLookupComboBox* Lista, std::function<void()> pCarrega)
{
    Lista->installEventFilter(new SoEscolha(Lista));
    QObject::connect(Lista, &DBLookupComboBox::dropDown, Lista, [Lista, pCarrega = std::move(pCarrega)] {
        const ClientDataSet* lista = Lista->ListDataSet();
        if (!lista || !lista->Active() || lista->RecordCount() <= 1)
            pCarrega();
    });
}

void pMostraCodigo(const CodigoPesquisa& Codigo)
{
    const Field* f = Codigo.Edit->field();
    const QString id = f && !f->IsNull() ? QString::number(f->AsInteger()) : QString();
    fPesquisaCodigo(Codigo.sSQL + id, Codigo.sCampoNome, id, Codigo.Nome, false);
}

bool pPesquisaCodigo(const CodigoPesquisa& Codigo, const QString& sTexto)
{
    const Modulo* m = fModulo(Codigo.iModulo);
    ClientDataSet* relacionado = m ? m->dataSet(*DM1) : nullptr;
    if (!relacionado)
        return false;
    // While the search is open the code edit loses the focus to it and tells
    // that its editing finished: that is no new search (the open one would
    // lose its rows to it).
    Codigo.Edit->setProperty(kPesquisando, true);
    const auto fecha = qScopeGuard([relacionado, edit = Codigo.Edit] {
        relacionado->Close();
        edit->setProperty(kPesquisando, QVariant());
    });
    if (fPesquisar(Codigo.iModulo, relacionado, Codigo.Filtro, Codigo.sCampoPadrao, Codigo.sTitulo, 0, 1, 1, sTexto)
        != mrOk)
        return false;
    const QVariant id = relacionado->FieldByName(Codigo.sCampoID)->Value();
    const QString nome = relacionado->FieldByName(Codigo.sCampoDescricao)->AsString();
    if (!fEscreveCampo(Codigo.Edit, id))
        return false;
    Codigo.Nome->setProperty("text", nome);
    if (Codigo.pEscolhido)
        Codigo.pEscolhido(*relacionado);
    return true;
}

void pSaiCodigo(const CodigoPesquisa& Codigo)
{
    DBEdit* edit = Codigo.Edit;
    if (edit->property(kPesquisando).toBool())
        return;
    if (edit->pending()) {
        // Not a code (a name typed where the code goes): never sent to the
        // server as it is; the search finds the row by its name.
        const QString texto = edit->text().trimmed();
        // The name goes to the search and the edit shows the stored code
        // again: the edit losing the focus to the search would otherwise try
        // to store the name as a code.
        Q_EMIT edit->link()->dataChanged();
        const bool escolhido = Codigo.iModulo != 0 && pPesquisaCodigo(Codigo, texto);
        if (!escolhido) {
            edit->setFocus();
            MsgBoxAbort(Codigo.iModulo != 0 ? QStringLiteral("Digite o código (somente números) ou escolha-o em"
                                                             " \"Pesquisar\".")
                                            : QStringLiteral("Digite o código (somente números)."));
        }
        return;
    }
    const Field* f = edit->field();
    const QString id = f && !f->IsNull() ? QString::number(f->AsInteger()) : QString();
    const QString nome = fPesquisaCodigoDBEdit(Codigo.sSQL + id, Codigo.sCampoNome, edit, Codigo.Nome);
    if (nome.isEmpty() || !Codigo.pEscolhido || Codigo.sSQLLinha.isEmpty())
        return;
    ClientDataSet linha;
    pRetornaDataSetServer(&linha, Codigo.sSQLLinha + id);
    if (!linha.IsEmpty())
        Codigo.pEscolhido(linha);
}

void pLigaCodigo(const CodigoPesquisa& Codigo)
{
    DBEdit* edit = Codigo.Edit;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [Codigo] { Guard([&Codigo] { pSaiCodigo(Codigo); }); });
    edit->installEventFilter(new EnterCodigo(edit, Codigo));
    QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit] {
        if (QWidget* w = edit->nextInFocusChain())
            w->setFocus(Qt::TabFocusReason);
    });
    if (!Codigo.Pesquisar)
        return;
    Codigo.Pesquisar->setText(QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    Codigo.Pesquisar->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(Codigo.Pesquisar, &QLabel::linkActivated, Codigo.Pesquisar,
                     [Codigo] { Guard([&Codigo] { pPesquisaCodigo(Codigo, QString()); }); });
}

DBLookupComboBox* fLigaLista(DBLookupComboBox* Combo, ClientDataSet* Lista, const char* sChave, const char* sNome)
{
    Combo->SetListDataSet(Lista);
    Combo->SetKeyField(QString::fromLatin1(sChave));
    Combo->SetListField(QString::fromLatin1(sNome));
    return Combo;
}

bool fEscreveCampo(DataAwareControl* Controle, const QVariant& Valor)
{
    FieldLink* link = Controle->link();
    if (!link->write([&](Field& f) { f.SetValue(Valor); }))
        return false;
    // A write through the edit's own link leaves the edit as it was (typing
    // must not be redrawn under the cursor): it shows the value now.
    Q_EMIT link->dataChanged();
    return true;
}

void pEnterSaiEVolta(QLineEdit* Edit)
{
    if (auto* dado = qobject_cast<DBEdit*>(Edit))
        dado->commit();
    bool saiu = false;
    const auto conexao = QObject::connect(Edit, &QLineEdit::editingFinished, Edit, [&saiu] { saiu = true; });
    // Tab as the user presses it: the next control of the chain takes the focus.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(Edit, &tab);
    QObject::disconnect(conexao);
    if (!saiu)
        Q_EMIT Edit->editingFinished();
    Edit->setFocus(Qt::OtherFocusReason);
}

void pLigaEnterSaiEVolta(std::initializer_list<QLineEdit*> Edits)
{
    for (QLineEdit* e : Edits)
        e->installEventFilter(new EnterSaiEVolta(e));
}

void pLigaEnterProximo(QLineEdit* Edit)
{
    Edit->installEventFilter(new EnterProximo(Edit));
}

void pCtrlASelecionaTodos(DBGrid* Grid)
{
    Grid->installEventFilter(new CtrlA(Grid));
}

DBEdit* fCampoLeitura(QWidget* Pai, QGridLayout* Grade, const char* sRotulo, const QString& sTexto, const char* sNome,
                      DataSource* Ds, const char* sCampo, int iLinha, int iColuna, int iColunas, int iLargura)
{
    auto* e = fCampoGrade<DBEdit>(Pai, Grade, sRotulo, sTexto, sNome, Ds, sCampo, iLinha, iColuna, iColunas);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    e->setFocusPolicy(Qt::NoFocus);
    if (iLargura > 0)
        e->setMaximumWidth(iLargura);
    return e;
}

} // namespace vemo

#include "moc_UControlesCadastro.cpp"
