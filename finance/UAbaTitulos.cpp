/*
 * Builds a search tab for titles or cheques and runs its searches. pCriaAbaTitulos creates the
 * widgets, stores them in the caller's AbaTitulos and connects their signals; pModoAbaTitulos
 * resets the tab for the calendar or the parameter mode; pPesquisaAbaTitulos turns the widgets
 * into a filter, asks the server and fills the grid. Part of the state lives in label hints:
 * LbOrdem holds the sort field and LbCod_Cliente the code of the person found. Building a tab runs
 * no search, so pModoAbaTitulos has to follow to put it in a defined mode.
 */
#include "UAbaTitulos.h"

#include "UCta_ReceberComum.h"
#include "UCta_ReceberRegras.h"
#include "UFinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

// The field name travels as item data, which pOrdena reads; the date and number boxes are used by
// index instead, so the order of their items matters.
void preencheLista(QComboBox* Cmb, const QList<ItemLista>& Itens)
{
    Cmb->clear();
    for (const ItemLista& i : Itens)
        Cmb->addItem(i.sTexto, i.sCampo);
}

QDate dataTrabalho(const AbaTitulos& a)
{
    // The module's working date: the Hint of its LbCalendario.
    QWidget* dono = a.Pagina ? a.Pagina->window() : nullptr;
    const auto* cal = dono ? dono->findChild<QLabel*>(QStringLiteral("LbCalendario")) : nullptr;
    // A missing page or label, or a hint in another format, gives an invalid date. The label is
    // looked up at each call, so a changed working date takes effect without rebuilding the tab.
    return cal ? QDate::fromString(Hint(cal), QStringLiteral("dd/MM/yyyy")) : QDate();
}

// Resolves the typed code into a name. The hint of LbCod_Cliente is the code already resolved, and
// it must change together with the name, because the search reads the person from the hint.
void pPessoaPorCodigo(AbaTitulos& a)
{
    const QString codigo = a.EdCod_Cliente->text().trimmed();
    if (codigo.isEmpty()) {
        SetHint(a.LbCod_Cliente, QString());
        a.EdNome_Cliente->clear();
        return;
    }
    // editingFinished comes on Enter and again when the focus leaves; an unchanged code needs no
    // second lookup.
    if (codigo == Hint(a.LbCod_Cliente))
        return;
    fLeClienteCodigo(a.EdCod_Cliente, a.LbCod_Cliente, a.EdNome_Cliente, a.bPagar);
}

void pPessoaPorPesquisa(AbaTitulos& a)
{
    const auto pessoa = fEscolhePessoaTitulo(a.bPagar);
    if (!pessoa)
        return;
    a.EdCod_Cliente->setText(QString::number(pessoa->first));
    a.EdNome_Cliente->setText(pessoa->second);
    // Taken from the box's own text, so the comparison in pPessoaPorCodigo matches exactly and
    // leaving the box after a pick does not look the person up again.
    SetHint(a.LbCod_Cliente, a.EdCod_Cliente->text());
}

void pOrdena(AbaTitulos& a)
{
    // Stored even while the list is closed, because the next search sends this hint as its order.
    // An open list is only re-indexed here, without asking the server.
    SetHint(a.LbOrdem, a.CmbOrdem->currentData().toString());
    if (a.Lista->Active())
        a.Lista->SetIndexFieldNames(Hint(a.LbOrdem));
}

void pAtualizada(const AbaTitulos& a)
{
    if (a.Atualizada)
        a.Atualizada();
}

} // namespace

// The connections and the colour callback keep the address of a, so it must not move or be
// destroyed while Dono and the grid live; an element of a container that may reallocate would not
// do. The caller sets Abrir and Atualizada if it wants them, as both are tested when they are
// needed.
void pCriaAbaTitulos(QWidget* Dono, QTabWidget* Pgc, AbaTitulos& a, const DefAbaTitulos& d)
{
    const int iAba = d.iAba;
    const QString& sSufixo = d.sSufixo;
    a.iAba = iAba;
    a.bPagar = d.bPagar;
    a.sCampoTotal = QString::fromLatin1(d.sCampoTotal);
    const auto nome = [&sSufixo](const char* base) { return QString::fromLatin1(base) + sSufixo; };
    a.Pagina = new QWidget(Pgc);
    a.Pagina->setObjectName(nome("TabSht"));
    auto* v = new QVBoxLayout(a.Pagina);
    auto* busca = new QHBoxLayout;

    auto* rg = new QGroupBox(QStringLiteral("Pesquisar por"), a.Pagina);
    rg->setObjectName(nome("RgpTipoPesq_"));
    auto* rgl = new QVBoxLayout(rg);
    // The button ids are the modes, 0 calendar and 1 parameters, and the checkedId() tests in the
    // rest of the code rely on them.
    a.RgpTipoPesq = new QButtonGroup(rg);
    const QString modos[] = {QStringLiteral("Calendário"), QStringLiteral("Parâmetros")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(modos[i], rg);
        r->setObjectName(nome(i == 0 ? "RbCalendario" : "RbParametros"));
        a.RgpTipoPesq->addButton(r, i);
        rgl->addWidget(r);
    }
    a.RgpTipoPesq->button(0)->setChecked(true);
    // These two boxes belong to tab 0 and are created together: the search tests CkbAtrasados
    // alone before reading both. The initial check is set before the signals are connected, so it
    // starts no search.
    if (iAba == 0) {
        a.CkbAtrasados = new QCheckBox(QStringLiteral("Incluir Títulos Atrasados"), rg);
        a.CkbAtrasados->setObjectName(QStringLiteral("CkbAtrasados"));
        a.CkbAtrasados->setChecked(true);
        a.CkbCancelados = new QCheckBox(QStringLiteral("Incluir Títulos Cancelados"), rg);
        a.CkbCancelados->setObjectName(QStringLiteral("CkbCancelados"));
        rgl->addWidget(a.CkbAtrasados);
        rgl->addWidget(a.CkbCancelados);
    }
    rgl->addStretch(1);
    busca->addWidget(rg);

    a.Mcalend = new QCalendarWidget(a.Pagina);
    a.Mcalend->setObjectName(nome("Mcalend"));
    a.Mcalend->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    a.Mcalend->setFixedSize(300, 190);
    busca->addWidget(a.Mcalend);

    auto* par = new QGroupBox(QStringLiteral("Parâmetros"), a.Pagina);
    auto* g = new QGridLayout(par);
    // The two dates live in a one-row local dataset, so the pickers can be data-bound. The fields
    // come before CreateDataSet and the row before the pickers; pModoAbaTitulos clears this same
    // row and the search reads it.
    a.Filtro = fConjuntoForm(Dono, "CdsFiltro");
    a.Filtro->AddField(QStringLiteral("Dta_Inicial"), FieldType::Date);
    a.Filtro->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    a.Filtro->CreateDataSet();
    a.Filtro->Append();
    auto* dsFiltro = new DataSource(a.Filtro, Dono);
    g->addWidget(MakeLabel(par, "LbPorData", QStringLiteral("Por Data")), 0, 0);
    a.CmbTipoData = new QComboBox(par);
    a.CmbTipoData->setObjectName(nome("CmbTipoData_"));
    preencheLista(a.CmbTipoData, fItensTipoData(iAba, a.bPagar));
    g->addWidget(a.CmbTipoData, 1, 0);
    a.DtpInicial = fCampoGrade<DBDataPicker>(par, g, "LbDta_Inicial", QStringLiteral("Data Inicial"), "DtpDta_Inicial",
                                             dsFiltro, "Dta_Inicial", 0, 1);
    a.DtpFinal = fCampoGrade<DBDataPicker>(par, g, "LbDta_Final", QStringLiteral("Data Final"), "DtpDta_Final", dsFiltro,
                                           "Dta_Final", 0, 2);
    g->addWidget(MakeLabel(par, "LbPor", QStringLiteral("Por")), 2, 0);
    a.CmbTipoNumero = new QComboBox(par);
    a.CmbTipoNumero->setObjectName(nome("CmbTipoNumero_"));
    preencheLista(a.CmbTipoNumero, fItensTipoNumero(iAba, a.bPagar));
    g->addWidget(a.CmbTipoNumero, 3, 0);
    a.LbNroInicial = MakeLabel(par, "LbNroInicial", QStringLiteral("Número Inicial"));
    a.LbNroFinal = MakeLabel(par, "LbNroFinal", QStringLiteral("Número Final"));
    a.EdNroInicial = new QLineEdit(par);
    a.EdNroInicial->setObjectName(nome("EdNroInicial_"));
    a.EdNroFinal = new QLineEdit(par);
    a.EdNroFinal->setObjectName(nome("EdNroFinal_"));
    for (QLineEdit* e : {a.EdNroInicial, a.EdNroFinal}) {
        // Accepts up to 15 digits and an optional comma with up to two decimals, since the same
        // boxes take numbers and values: "1234,5" fits, "1234,567" does not. An empty box is
        // accepted too.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}(,[0-9]{0,2})?")), e));
        // A point typed is the decimal comma.
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t.contains(u'.')) {
                QString c = t;
                e->setText(c.replace(u'.', u','));
            }
        });
    }
    g->addWidget(a.LbNroInicial, 2, 1);
    g->addWidget(a.EdNroInicial, 3, 1);
    g->addWidget(a.LbNroFinal, 2, 2);
    g->addWidget(a.EdNroFinal, 3, 2);
    a.LbCod_Cliente = MakeLabel(par, "LbCod_Cliente", a.bPagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    // Tab 0 keeps the bare object names and the others add the suffix. The label's name also
    // changes with bPagar, while the code box is EdCod_Cliente for suppliers as well.
    a.LbCod_Cliente->setObjectName(a.bPagar ? (iAba == 0 ? QStringLiteral("LbCod_Fornecedor") : nome("LbCod_Fornecedor"))
                                   : iAba == 0 ? QStringLiteral("LbCod_Cliente")
                                               : nome("LbCod_Cliente"));
    auto* pessoa = new QHBoxLayout;
    pessoa->addWidget(a.LbCod_Cliente);
    a.LbPesqPessoa = fLinkTitulo(par, "LbPesqPessoa", QStringLiteral("Pesquisar"));
    a.LbPesqPessoa->setObjectName(nome("LbPesq"));
    pessoa->addWidget(a.LbPesqPessoa);
    pessoa->addStretch(1);
    g->addLayout(pessoa, 4, 0);
    a.EdCod_Cliente = new QLineEdit(par);
    a.EdCod_Cliente->setObjectName(iAba == 0 ? QStringLiteral("EdCod_Cliente") : nome("EdCod_Cliente"));
    a.EdCod_Cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")),
                                                                  a.EdCod_Cliente));
    g->addWidget(a.EdCod_Cliente, 5, 0);
    a.EdNome_Cliente = new QLineEdit(par);
    a.EdNome_Cliente->setObjectName(iAba == 0 ? QStringLiteral("EdNome_Cliente") : nome("EdNome_Cliente"));
    // Filled by the lookup or the person search, not by typing: a name in this box is what tells
    // pPesquisaAbaTitulos that a person was found.
    a.EdNome_Cliente->setReadOnly(true);
    SetReadOnlyLook(a.EdNome_Cliente, true);
    g->addWidget(a.EdNome_Cliente, 5, 1, 1, 2);
    // The two cheque fields must be created together, because pModoAbaTitulos tests EdNominal
    // alone before it enables both.
    if (iAba == 2) {
        g->addWidget(MakeLabel(par, "LbNominal", QStringLiteral("Nominal à")), 6, 0);
        a.EdNominal = MakeNamed<QLineEdit>(par, "NominalCheques");
        g->addWidget(a.EdNominal, 7, 0, 1, 2);
        a.CmbStatusCheques = MakeNamed<QComboBox>(par, "CmbStatusCheques");
        a.CmbStatusCheques->addItems(fItensStatusCheque());
        g->addWidget(a.CmbStatusCheques, 7, 2);
    }
    for (QWidget* w : {static_cast<QWidget*>(a.CmbTipoData), static_cast<QWidget*>(a.CmbTipoNumero),
                       static_cast<QWidget*>(a.DtpInicial), static_cast<QWidget*>(a.DtpFinal)})
        w->setMinimumWidth(150);
    a.EdNome_Cliente->setMinimumWidth(260);
    busca->addWidget(par, 1);

    auto* lado = new QVBoxLayout;
    a.LbOrdem = MakeLabel(a.Pagina, "LbOrdem", QStringLiteral("Ordenado Por"));
    a.LbOrdem->setObjectName(nome("LbOrdem_"));
    a.CmbOrdem = new QComboBox(a.Pagina);
    a.CmbOrdem->setObjectName(nome("CmbOrdem_"));
    preencheLista(a.CmbOrdem, fItensOrdem(iAba, a.bPagar));
    // pOrdena runs when the user picks an order, so the first search needs this starting value:
    // ID_Cheque on tab 2, Nro_Docto on the others.
    SetHint(a.LbOrdem, iAba == 2 ? QStringLiteral("ID_Cheque") : QStringLiteral("Nro_Docto"));
    a.BtnPesquisa = MakeButton(a.Pagina, "BtnPesquisa", QStringLiteral("Pesquisa"));
    a.BtnPesquisa->setObjectName(nome("BtnPesquisa"));
    lado->addWidget(a.LbOrdem);
    lado->addWidget(a.CmbOrdem);
    lado->addStretch(1);
    lado->addWidget(a.BtnPesquisa);
    busca->addLayout(lado);
    v->addLayout(busca);

    a.Lista = fConjuntoForm(Dono, d.sLista);
    a.Grid = new DBGrid(a.Pagina);
    a.Grid->setObjectName(nome("DBGrid"));
    a.Grid->setDataSource(new DataSource(a.Lista, a.Grid));
    a.Grid->SetReadOnly(true);
    a.Grid->SetMultiSelect(iAba == 0);
    pCtrlASelecionaTodos(a.Grid);
    if (iAba == 0) {
        AbaTitulos* pa = &a;
        // Colours the text by due date against the working date, and an empty QVariant keeps the
        // grid's own colour. The due date is read by row number, since painting asks for rows
        // other than the current one.
        a.Grid->SetRowColorCallback([pa](int row, int role) -> QVariant {
            ClientDataSet* l = pa->Lista;
            if (role != Qt::ForegroundRole || !l->Active())
                return {};
            const Field* venc = l->FindField(QStringLiteral("Dta_Vencimento"));
            if (!venc)
                return {};
            const CorParcela c = fCorParcela(0, l->valueAt(row, venc->Index()).toDate(), dataTrabalho(*pa));
            return c == CorParcela::Vermelho ? QVariant(QColor(255, 0, 0))
                   : c == CorParcela::Azul   ? QVariant(QColor(0, 0, 255))
                                             : QVariant();
        });
    }
    v->addWidget(a.Grid, 1);
    auto* rod = new QHBoxLayout;
    a.LbQtde = MakeLabel(a.Pagina, "LbQtde", QStringLiteral("Quantidade:"));
    a.LbQtde->setObjectName(nome("LbQtde"));
    a.LbTotal = MakeLabel(a.Pagina, "LbTotal", QStringLiteral("Total:"));
    a.LbTotal->setObjectName(nome("LbTotal"));
    rod->addWidget(a.LbQtde);
    rod->addSpacing(30);
    rod->addWidget(a.LbTotal);
    rod->addStretch(1);
    // The caller creates these buttons; from here the page is their parent and deletes them with
    // itself.
    for (QPushButton* b : d.Botoes) {
        b->setParent(a.Pagina);
        rod->addWidget(b);
    }
    v->addLayout(rod);
    Pgc->addTab(a.Pagina, d.sTitulo);

    AbaTitulos* pa = &a;
    QObject::connect(a.RgpTipoPesq, &QButtonGroup::idClicked, Dono, [pa](int) { Guard([pa] { pModoAbaTitulos(*pa); }); });
    // A day chosen, or another date kind, searches in calendar mode.
    const auto pesquisaCalendario = [pa] {
        Guard([pa] {
            // CmbTipoData stays enabled in both modes, so without this test a new date kind would
            // search in parameter mode before the other criteria are filled in.
            if (pa->RgpTipoPesq->checkedId() == 0)
                pPesquisaAbaTitulos(*pa);
        });
    };
    QObject::connect(a.Mcalend, &QCalendarWidget::clicked, Dono, pesquisaCalendario);
    // activated reports the user's choice only. With currentIndexChanged, the reset in
    // pModoAbaTitulos would start a search halfway through clearing the filters.
    QObject::connect(a.CmbTipoData, QOverload<int>::of(&QComboBox::activated), Dono, pesquisaCalendario);
    QObject::connect(a.BtnPesquisa, &QPushButton::clicked, Dono, [pa] { Guard([pa] { pPesquisaAbaTitulos(*pa); }); });
    // Here the change signal is wanted, because the captions must also follow when pModoAbaTitulos
    // sets the index by code.
    QObject::connect(a.CmbTipoNumero, &QComboBox::currentIndexChanged, Dono, [pa](int i) {
        const bool valor = fTipoNumeroValor(pa->iAba, i, pa->bPagar);
        pa->LbNroInicial->setText(valor ? QStringLiteral("Valor Inicial") : QStringLiteral("Número Inicial"));
        pa->LbNroFinal->setText(valor ? QStringLiteral("Valor Final") : QStringLiteral("Número Final"));
    });
    QObject::connect(a.CmbOrdem, QOverload<int>::of(&QComboBox::activated), Dono, [pa](int) { Guard([pa] { pOrdena(*pa); }); });
    QObject::connect(a.EdCod_Cliente, &QLineEdit::editingFinished, Dono, [pa] { Guard([pa] { pPessoaPorCodigo(*pa); }); });
    QObject::connect(a.LbPesqPessoa, &QLabel::linkActivated, Dono, [pa](const QString&) {
        Guard([pa] {
            // The link follows the code box, so no person can be picked in calendar mode, where
            // that box is disabled.
            if (pa->EdCod_Cliente->isEnabled())
                pPessoaPorPesquisa(*pa);
        });
    });
    for (QCheckBox* c : {a.CkbAtrasados, a.CkbCancelados}) {
        if (c)
            QObject::connect(c, &QCheckBox::toggled, Dono, [pa] {
                Guard([pa] {
                    // toggled also fires when code sets the box, so nothing is searched until
                    // pModoAbaTitulos has prepared the tab once.
                    if (pa->bPreparada)
                        pPesquisaAbaTitulos(*pa);
                });
            });
    }
    QObject::connect(a.Grid, &DBGrid::dblClicked, Dono, [pa] {
        Guard([pa] {
            if (pa->Lista->Active() && !pa->Lista->IsEmpty() && pa->Abrir)
                pa->Abrir();
        });
    });
}

// Puts the tab in the mode of the checked radio button, with the list closed and the filters
// cleared. Calendar mode searches at once with the selected day; parameter mode stays empty until
// the search button is pressed.
void pModoAbaTitulos(AbaTitulos& a)
{
    const int iAba = a.iAba;
    a.bPreparada = true;
    a.Lista->Close();
    // This 2 and the 4 given to CmbTipoNumero below are positions in the lists of fItensTipoData
    // and fItensTipoNumero for tab 2, so reordering those lists means changing these numbers.
    a.CmbTipoData->setCurrentIndex(iAba == 2 ? 2 : 0);
    a.Filtro->Edit();
    a.Filtro->FieldByName(QStringLiteral("Dta_Inicial"))->Clear();
    a.Filtro->FieldByName(QStringLiteral("Dta_Final"))->Clear();
    a.EdCod_Cliente->clear();
    a.EdNome_Cliente->clear();
    // The hint must go with the code and the name. If it stayed, typing the same code again would
    // match it in pPessoaPorCodigo, the name would remain empty and the search would ignore the
    // person.
    SetHint(a.LbCod_Cliente, QString());
    a.CmbTipoNumero->setCurrentIndex(iAba == 2 ? 4 : 0);
    a.EdNroInicial->clear();
    a.EdNroFinal->clear();
    if (a.EdNominal)
        a.EdNominal->clear();
    a.LbQtde->setText(QStringLiteral("Quantidade:"));
    a.LbTotal->setText(QStringLiteral("Total:"));
    const bool parametros = a.RgpTipoPesq->checkedId() == 1;
    // The date kind and the order are left out of this list because they serve both modes.
    for (QWidget* w : {static_cast<QWidget*>(a.DtpInicial), static_cast<QWidget*>(a.DtpFinal),
                       static_cast<QWidget*>(a.CmbTipoNumero), static_cast<QWidget*>(a.EdNroInicial),
                       static_cast<QWidget*>(a.EdNroFinal), static_cast<QWidget*>(a.EdCod_Cliente),
                       static_cast<QWidget*>(a.LbPesqPessoa), static_cast<QWidget*>(a.BtnPesquisa)})
        w->setEnabled(parametros);
    if (a.EdNominal) {
        a.EdNominal->setEnabled(parametros);
        a.CmbStatusCheques->setEnabled(parametros);
    }
    a.Mcalend->setEnabled(!parametros);
    // The overdue option applies to calendar mode, while CkbCancelados stays enabled in both and
    // repeats the search when toggled.
    if (a.CkbAtrasados)
        a.CkbAtrasados->setEnabled(!parametros);
    // Reports the emptied list. In calendar mode a second call follows once the search below has
    // filled it.
    pAtualizada(a);
    if (!parametros)
        pPesquisaAbaTitulos(a);
}

// Collects the criteria into PesquisaTitulos, has fFiltroTitulos check and translate them, then
// loads the answer and rebuilds columns, count and total. The widgets are read whatever the mode,
// and bCalendario tells fFiltroTitulos which mode is on.
void pPesquisaAbaTitulos(AbaTitulos& a)
{
    const int iAba = a.iAba;
    PesquisaTitulos p;
    p.iID_Empresa = fEmpresaLogada();
    p.iTipo_Titulo = a.bPagar ? 0 : 1;
    p.iAba = iAba;
    p.bCalendario = a.RgpTipoPesq->checkedId() == 0;
    p.dCalendario = a.Mcalend->selectedDate();
    p.iTipoData = a.CmbTipoData->currentIndex();
    p.dInicio = fDataCampo(a.Filtro, "Dta_Inicial");
    p.dFinal = fDataCampo(a.Filtro, "Dta_Final");
    p.iTipoNumero = a.CmbTipoNumero->currentIndex();
    p.sNroInicial = a.EdNroInicial->text();
    p.sNroFinal = a.EdNroFinal->text();
    // The person comes from the hint and counts only beside a name, so a code without a name does
    // not narrow the search.
    if (!a.EdNome_Cliente->text().isEmpty())
        p.iID_Pessoa = Hint(a.LbCod_Cliente).toInt();
    if (a.EdNominal)
        p.sNominal = a.EdNominal->text();
    if (a.CmbStatusCheques)
        p.iStatusCheque = a.CmbStatusCheques->currentIndex();
    if (a.CkbAtrasados) {
        p.bAtrasados = a.CkbAtrasados->isChecked();
        p.bCancelados = a.CkbCancelados->isChecked();
    }
    p.sOrdem = Hint(a.LbOrdem);
    const FiltroTitulos f = fFiltroTitulos(p);
    if (!f.sErro.isEmpty()) {
        // A focus target other than the two dates falls to the first number box. In calendar mode
        // all three are disabled, so the message appears without moving the focus.
        QWidget* foco = f.foco == FocoPesquisa::DataInicial ? static_cast<QWidget*>(a.DtpInicial)
                        : f.foco == FocoPesquisa::DataFinal ? static_cast<QWidget*>(a.DtpFinal)
                                                            : static_cast<QWidget*>(a.EdNroInicial);
        if (foco->isEnabled())
            foco->setFocus();
        // There is no return after this call: the search relies on MsgBoxAbort to leave the
        // function, otherwise the rejected filter would go to the server.
        MsgBoxAbort(f.sErro);
    }
    // Closed only after the filter has passed, so a rejected search leaves the previous list on
    // the screen.
    a.Lista->Close();
    a.Lista->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(f.filtro, f.iOpcao).decode());
    // One table serves all the tabs: its order is the column order, and fields absent from the
    // answer are skipped. Vlr_Operacao depends on the tab: "Valor Cheque" on tab 2, "Valor Pago"
    // for payables or tab 1, and "Valor Recebido" for receivables on tab 0.
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro_Docto", "Documento"}, {"Parcela", "Parcela"}, {"Nome_Pessoa", a.bPagar ? "Fornecedor" : "Cliente"},
        {"Dta_Vencimento", "Vencimento"}, {"Dta_Emissao", "Emissão"}, {"Nosso_Numero", "Nosso Número"},
        {"Vlr_Liquido", "Valor Liquido"}, {"Vlr_Parcela", "Valor Parcela"}, {"Vlr_Juros", "Juros"},
        {"Vlr_Multa", "Multa"}, {"Vlr_Desconto", "Desconto"}, {"Vlr_TxAdm", "Taxas Administrativas"},
        {"Vlr_Operacao", iAba == 2 ? "Valor Cheque" : a.bPagar || iAba == 1 ? "Valor Pago" : "Valor Recebido"},
        {"Dta_Baixa", "Data Baixa"}, {"ID_Recibo", "Recibo"}, {"Nro_Cheque", "Cheque"}, {"Dta_BomPara", "Bom Para "},
        {"Dta_Entrega", "Entregue"}, {"Nominal", "Nominal à"}};
    QStringList campos;
    for (const auto& [campo, titulo] : titulos) {
        if (Field* c = a.Lista->FindField(QString::fromLatin1(campo))) {
            c->SetDisplayLabel(QString::fromUtf8(titulo));
            campos << c->FieldName();
        }
    }
    pFormatoValores(a.Lista);
    a.Grid->SetColumns(campos);
    Currency total;
    // Adds the tab's total field over the loaded rows, so 100,50 and 20,25 show 120,75. If the
    // answer lacks that field, nothing is added.
    if (const Field* t = a.Lista->FindField(a.sCampoTotal)) {
        for (int i = 0; i < a.Lista->RecordCount(); ++i)
            total += a.Lista->valueAt(i, t->Index()).value<Currency>();
    }
    a.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(a.Lista->RecordCount()));
    a.LbTotal->setText(QStringLiteral("Total: ") + fTextoMoeda(total));
    // Comes last, so the callback finds the new rows, columns and totals in place.
    pAtualizada(a);
}

} // namespace vemo
