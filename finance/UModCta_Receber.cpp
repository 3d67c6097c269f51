#include "UModCta_Receber.h"

#include "UCta_Pagar.h"
#include "UCta_Receber.h"
#include "UCta_ReceberComum.h"
#include "UCta_ReceberParc.h"
#include "UCta_ReceberRegras.h"
#include "UFinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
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
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace finance;

namespace {

// The column each tab totals.
const char* campoTotal(int iAba)
{
    return iAba == 0 ? "Vlr_Liquido" : "Vlr_Operacao";
}

void preencheLista(QComboBox* Cmb, const QList<ItemLista>& Itens)
{
    Cmb->clear();
    for (const ItemLista& i : Itens)
        Cmb->addItem(i.sTexto, i.sCampo);
}

} // namespace

TFrmModCta_Receber::TFrmModCta_Receber(QWidget* parent) : TFrmModCta_Receber(parent, false) {}

qint16 TFrmModCta_Receber::Modulo() const
{
    return m_bPagar ? kModuloPagar : kModuloReceber;
}

TFrmModCta_Receber::TFrmModCta_Receber(QWidget* parent, bool bPagar) : FormBase(parent), m_bPagar(bPagar)
{
    setObjectName(bPagar ? QStringLiteral("FrmModCta_Pagar") : QStringLiteral("FrmModCta_Receber"));
    SetCaption(bPagar ? QStringLiteral("Vemo® q5 - Contas a Pagar") : QStringLiteral("Vemo® q5 - Contas a Receber"));
    CdsTitulos = fConjuntoForm(this, "CdsTitulos");
    CdsTitulos->SetRemoteServer(DM1->DMFinanceiro);
    CdsTitulos->SetProviderName(QStringLiteral("DspTitulos"));
    CdsTitulos->SetTag(Modulo());
    CdsTit_Parcela = fConjuntoForm(this, "CdsTit_Parcela");
    CdsTit_Parcela->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Parcela->SetProviderName(QStringLiteral("DspTit_Parcela"));
    CdsTit_Parcela->SetTag(Modulo());

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LbCta_Receber = fTituloJanela(this, bPagar ? QStringLiteral("Financeiro - Contas a Pagar")
                                               : QStringLiteral("Financeiro - Contas a Receber"));
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    LbCalendario = MakeLabel(this, "LbCalendario", QString());
    topo->addWidget(LbCta_Receber);
    topo->addStretch(1);
    topo->addWidget(LbEmpresa);
    topo->addWidget(LbCalendario);
    raiz->addLayout(topo);

    PgcCta_Receber = MakeNamed<QTabWidget>(this, "PgcCta_Receber");
    raiz->addWidget(PgcCta_Receber, 1);
    BtnInCta_Receber = MakeButton(this, bPagar ? "BtnInCta_Pagar" : "BtnInCta_Receber", QStringLiteral("&Incluir"));
    BtnEdCta_Receber = MakeButton(this, bPagar ? "BtnEdCta_Pagar" : "BtnEdCta_Receber", QStringLiteral("&Editar"));
    BtnExCta_Receber = MakeButton(this, bPagar ? "BtnExCta_Pagar" : "BtnExCta_Receber", QStringLiteral("&Excluir"));
    if (bPagar) {
        PgcCta_Receber->setObjectName(QStringLiteral("PgcCta_Pagar"));
        pCriaAba(0, QStringLiteral("CtaPagar"), QStringLiteral("Contas a Pagar"));
        pCriaAba(1, QStringLiteral("CtaPagas"), QStringLiteral("Contas Pagas"));
        pCriaAba(2, QStringLiteral("Cheques"), QStringLiteral("Cheques Emitidos"));
    } else {
        pCriaAba(0, QStringLiteral("CtaReceber"), QStringLiteral("Contas a Receber"));
        pCriaAba(1, QStringLiteral("CtaRecebidas"), QStringLiteral("Contas Recebidas"));
        pCriaAba(2, QStringLiteral("Cheques"), QStringLiteral("Cheques Recebidos"));
    }

    // Every apply of the record datasets carries the command in the holder.
    for (ClientDataSet* c : {CdsTitulos, CdsTit_Parcela}) {
        c->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
            const QString comando = Hint(BtnInCta_Receber);
            if (!comando.isEmpty())
                ownerData = comando;
        };
    }
    for (QPushButton* b : {BtnInCta_Receber, BtnEdCta_Receber, BtnExCta_Receber})
        connect(b, &QPushButton::clicked, this, [this, b] { Guard([this, b] { BtnCta_ReceberClick(b); }); });
    connect(PgcCta_Receber, &QTabWidget::currentChanged, this, [this](int i) {
        Guard([this, i] {
            if (i < 0 || i > 2 || Abas[i].bPreparada)
                return;
            if (i == 2)
                Abas[i].CmbStatusCheques->setCurrentIndex(0);
            pPreparaAba(i);
        });
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmModCta_Receber::pCriaAba(int iAba, const QString& sSufixo, const QString& sTitulo)
{
    Aba& a = Abas[iAba];
    const auto nome = [&sSufixo](const char* base) { return QString::fromLatin1(base) + sSufixo; };
    a.Pagina = new QWidget(PgcCta_Receber);
    a.Pagina->setObjectName(nome("TabSht"));
    auto* v = new QVBoxLayout(a.Pagina);
    auto* busca = new QHBoxLayout;

    auto* rg = new QGroupBox(QStringLiteral("Pesquisar por"), a.Pagina);
    rg->setObjectName(nome("RgpTipoPesq_"));
    auto* rgl = new QVBoxLayout(rg);
    a.RgpTipoPesq = new QButtonGroup(rg);
    const QString modos[] = {QStringLiteral("Calendário"), QStringLiteral("Parâmetros")};
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(modos[i], rg);
        r->setObjectName(nome(i == 0 ? "RbCalendario" : "RbParametros"));
        a.RgpTipoPesq->addButton(r, i);
        rgl->addWidget(r);
    }
    a.RgpTipoPesq->button(0)->setChecked(true);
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
    a.Filtro = fConjuntoForm(this, "CdsFiltro");
    a.Filtro->AddField(QStringLiteral("Dta_Inicial"), FieldType::Date);
    a.Filtro->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    a.Filtro->CreateDataSet();
    a.Filtro->Append();
    auto* dsFiltro = new DataSource(a.Filtro, this);
    g->addWidget(MakeLabel(par, "LbPorData", QStringLiteral("Por Data")), 0, 0);
    a.CmbTipoData = new QComboBox(par);
    a.CmbTipoData->setObjectName(nome("CmbTipoData_"));
    preencheLista(a.CmbTipoData, fItensTipoData(iAba, m_bPagar));
    g->addWidget(a.CmbTipoData, 1, 0);
    a.DtpInicial = fCampoGrade<DBDataPicker>(par, g, "LbDta_Inicial", QStringLiteral("Data Inicial"), "DtpDta_Inicial",
                                             dsFiltro, "Dta_Inicial", 0, 1);
    a.DtpFinal = fCampoGrade<DBDataPicker>(par, g, "LbDta_Final", QStringLiteral("Data Final"), "DtpDta_Final", dsFiltro,
                                           "Dta_Final", 0, 2);
    g->addWidget(MakeLabel(par, "LbPor", QStringLiteral("Por")), 2, 0);
    a.CmbTipoNumero = new QComboBox(par);
    a.CmbTipoNumero->setObjectName(nome("CmbTipoNumero_"));
    preencheLista(a.CmbTipoNumero, fItensTipoNumero(iAba, m_bPagar));
    g->addWidget(a.CmbTipoNumero, 3, 0);
    a.LbNroInicial = MakeLabel(par, "LbNroInicial", QStringLiteral("Número Inicial"));
    a.LbNroFinal = MakeLabel(par, "LbNroFinal", QStringLiteral("Número Final"));
    a.EdNroInicial = new QLineEdit(par);
    a.EdNroInicial->setObjectName(nome("EdNroInicial_"));
    a.EdNroFinal = new QLineEdit(par);
    a.EdNroFinal->setObjectName(nome("EdNroFinal_"));
    for (QLineEdit* e : {a.EdNroInicial, a.EdNroFinal}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,15}(,[0-9]{0,2})?")), e));
        // A point typed is the decimal comma.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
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
    a.LbCod_Cliente = MakeLabel(par, "LbCod_Cliente", m_bPagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    a.LbCod_Cliente->setObjectName(m_bPagar ? (iAba == 0 ? QStringLiteral("LbCod_Fornecedor") : nome("LbCod_Fornecedor"))
                                   : iAba == 0 ? QStringLiteral("LbCod_Cliente")
                                               : nome("LbCod_Cliente"));
    g->addWidget(a.LbCod_Cliente, 4, 0);
    a.EdCod_Cliente = new QLineEdit(par);
    a.EdCod_Cliente->setObjectName(iAba == 0 ? QStringLiteral("EdCod_Cliente") : nome("EdCod_Cliente"));
    a.EdCod_Cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")),
                                                                  a.EdCod_Cliente));
    g->addWidget(a.EdCod_Cliente, 5, 0);
    a.EdNome_Cliente = new QLineEdit(par);
    a.EdNome_Cliente->setObjectName(iAba == 0 ? QStringLiteral("EdNome_Cliente") : nome("EdNome_Cliente"));
    a.EdNome_Cliente->setReadOnly(true);
    SetReadOnlyLook(a.EdNome_Cliente, true);
    g->addWidget(a.EdNome_Cliente, 5, 1, 1, 2);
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
    preencheLista(a.CmbOrdem, fItensOrdem(iAba, m_bPagar));
    SetHint(a.LbOrdem, iAba == 2 ? QStringLiteral("ID_Cheque") : QStringLiteral("Nro_Docto"));
    a.BtnPesquisa = MakeButton(a.Pagina, "BtnPesquisa", QStringLiteral("Pesquisa"));
    a.BtnPesquisa->setObjectName(nome("BtnPesquisa"));
    lado->addWidget(a.LbOrdem);
    lado->addWidget(a.CmbOrdem);
    lado->addStretch(1);
    lado->addWidget(a.BtnPesquisa);
    busca->addLayout(lado);
    v->addLayout(busca);

    a.Lista = fConjuntoForm(this, iAba == 2 ? "CdsCheques"
                                  : m_bPagar ? (iAba == 0 ? "CdsCta_Pagar" : "CdsCta_Pagas")
                                  : iAba == 0 ? "CdsCta_Receber"
                                              : "CdsCta_Recebidas");
    a.Grid = new DBGrid(a.Pagina);
    a.Grid->setObjectName(nome("DBGrid"));
    a.Grid->setDataSource(new DataSource(a.Lista, a.Grid));
    a.Grid->SetReadOnly(true);
    a.Grid->SetMultiSelect(iAba == 0);
    pCtrlASelecionaTodos(a.Grid);
    if (iAba == 0) {
        a.Grid->SetRowColorCallback([this](int row, int role) -> QVariant {
            ClientDataSet* l = Abas[0].Lista;
            if (role != Qt::ForegroundRole || !l->Active())
                return {};
            const Field* venc = l->FindField(QStringLiteral("Dta_Vencimento"));
            if (!venc)
                return {};
            const CorParcela c = fCorParcela(0, l->valueAt(row, venc->Index()).toDate(), DataTrabalho());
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
    if (iAba == 0) {
        for (QPushButton* b : {BtnInCta_Receber, BtnEdCta_Receber, BtnExCta_Receber}) {
            b->setParent(a.Pagina);
            rod->addWidget(b);
        }
    }
    v->addLayout(rod);
    PgcCta_Receber->addTab(a.Pagina, sTitulo);

    connect(a.RgpTipoPesq, &QButtonGroup::idClicked, this, [this, iAba](int) { Guard([this, iAba] { pPreparaAba(iAba); }); });
    connect(a.Mcalend, &QCalendarWidget::clicked, this, [this, iAba](const QDate&) {
        Guard([this, iAba] {
            if (Abas[iAba].RgpTipoPesq->checkedId() == 0)
                pPesquisa(iAba);
        });
    });
    connect(a.BtnPesquisa, &QPushButton::clicked, this, [this, iAba] { Guard([this, iAba] { pPesquisa(iAba); }); });
    connect(a.CmbTipoData, QOverload<int>::of(&QComboBox::activated), this, [this, iAba](int) {
        Guard([this, iAba] {
            if (Abas[iAba].RgpTipoPesq->checkedId() == 0)
                pPesquisa(iAba);
        });
    });
    connect(a.CmbTipoNumero, &QComboBox::currentIndexChanged, this, [this, iAba](int i) {
        const bool valor = fTipoNumeroValor(iAba, i, m_bPagar);
        Abas[iAba].LbNroInicial->setText(valor ? QStringLiteral("Valor Inicial") : QStringLiteral("Número Inicial"));
        Abas[iAba].LbNroFinal->setText(valor ? QStringLiteral("Valor Final") : QStringLiteral("Número Final"));
    });
    connect(a.CmbOrdem, QOverload<int>::of(&QComboBox::activated), this, [this, iAba](int) { Guard([this, iAba] { pOrdena(iAba); }); });
    connect(a.EdCod_Cliente, &QLineEdit::editingFinished, this, [this, iAba] { Guard([this, iAba] { pClienteAba(iAba); }); });
    for (QCheckBox* c : {a.CkbAtrasados, a.CkbCancelados}) {
        if (c)
            connect(c, &QCheckBox::toggled, this, [this] {
                Guard([this] {
                    if (Abas[0].bPreparada)
                        pPesquisa(0);
                });
            });
    }
    connect(a.Grid, &DBGrid::dblClicked, this, [this, iAba] {
        Guard([this, iAba] {
            if (!Abas[iAba].Lista->Active() || Abas[iAba].Lista->IsEmpty())
                return;
            if (iAba == 0)
                BtnCta_ReceberClick(BtnEdCta_Receber);
            else if (iAba == 1)
                pAbreTituloRecebido();
            else
                pAbreParcelaCheque();
        });
    });
}

QDate TFrmModCta_Receber::DataTrabalho() const
{
    return QDate::fromString(Hint(LbCalendario), QStringLiteral("dd/MM/yyyy"));
}

int TFrmModCta_Receber::AbaAtual() const
{
    return PgcCta_Receber->currentIndex();
}

void TFrmModCta_Receber::FormShow()
{
    const Field* nome = DM1->CdsEmpConn->FindField(QStringLiteral("Nome"));
    LbEmpresa->setText(nome ? nome->AsString() : QString());
    const QDate hoje = fDtaDBServer().date();
    SetHint(LbCalendario, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    LbCalendario->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    for (Aba& a : Abas)
        a.Mcalend->setSelectedDate(hoje);
    Abas[0].CmbOrdem->setCurrentIndex(2);
    pPreparaAba(0);
}

void TFrmModCta_Receber::pPreparaAba(int iAba)
{
    Aba& a = Abas[iAba];
    a.bPreparada = true;
    a.Lista->Close();
    a.CmbTipoData->setCurrentIndex(iAba == 2 ? 2 : 0);
    a.Filtro->Edit();
    a.Filtro->FieldByName(QStringLiteral("Dta_Inicial"))->Clear();
    a.Filtro->FieldByName(QStringLiteral("Dta_Final"))->Clear();
    a.EdCod_Cliente->clear();
    a.EdNome_Cliente->clear();
    SetHint(a.LbCod_Cliente, QString());
    a.CmbTipoNumero->setCurrentIndex(iAba == 2 ? 4 : 0);
    a.EdNroInicial->clear();
    a.EdNroFinal->clear();
    if (a.EdNominal)
        a.EdNominal->clear();
    a.LbQtde->setText(QStringLiteral("Quantidade:"));
    a.LbTotal->setText(QStringLiteral("Total:"));
    const bool parametros = a.RgpTipoPesq->checkedId() == 1;
    for (QWidget* w : {static_cast<QWidget*>(a.DtpInicial), static_cast<QWidget*>(a.DtpFinal),
                       static_cast<QWidget*>(a.CmbTipoNumero), static_cast<QWidget*>(a.EdNroInicial),
                       static_cast<QWidget*>(a.EdNroFinal), static_cast<QWidget*>(a.EdCod_Cliente),
                       static_cast<QWidget*>(a.BtnPesquisa)})
        w->setEnabled(parametros);
    if (a.EdNominal) {
        a.EdNominal->setEnabled(parametros);
        a.CmbStatusCheques->setEnabled(parametros);
    }
    a.Mcalend->setEnabled(!parametros);
    if (a.CkbAtrasados)
        a.CkbAtrasados->setEnabled(!parametros);
    pHabBotoes();
    if (!parametros)
        pPesquisa(iAba);
}

void TFrmModCta_Receber::pClienteAba(int iAba)
{
    Aba& a = Abas[iAba];
    const QString codigo = a.EdCod_Cliente->text().trimmed();
    if (codigo.isEmpty()) {
        SetHint(a.LbCod_Cliente, QString());
        a.EdNome_Cliente->clear();
        return;
    }
    if (codigo == Hint(a.LbCod_Cliente))
        return;
    fLeClienteCodigo(a.EdCod_Cliente, a.LbCod_Cliente, a.EdNome_Cliente, m_bPagar);
}

void TFrmModCta_Receber::pPesquisa(int iAba)
{
    Aba& a = Abas[iAba];
    PesquisaTitulos p;
    p.iID_Empresa = fEmpresaLogada();
    p.iTipo_Titulo = m_bPagar ? 0 : 1;
    p.iAba = iAba;
    p.bCalendario = a.RgpTipoPesq->checkedId() == 0;
    p.dCalendario = a.Mcalend->selectedDate();
    p.iTipoData = a.CmbTipoData->currentIndex();
    p.dInicio = fDataCampo(a.Filtro, "Dta_Inicial");
    p.dFinal = fDataCampo(a.Filtro, "Dta_Final");
    p.iTipoNumero = a.CmbTipoNumero->currentIndex();
    p.sNroInicial = a.EdNroInicial->text();
    p.sNroFinal = a.EdNroFinal->text();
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
        QWidget* foco = f.foco == FocoPesquisa::DataInicial ? static_cast<QWidget*>(a.DtpInicial)
                        : f.foco == FocoPesquisa::DataFinal ? static_cast<QWidget*>(a.DtpFinal)
                                                            : static_cast<QWidget*>(a.EdNroInicial);
        if (foco->isEnabled())
            foco->setFocus();
        MsgBoxAbort(f.sErro);
    }
    a.Lista->Close();
    a.Lista->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(f.filtro, f.iOpcao).decode());
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro_Docto", "Documento"}, {"Parcela", "Parcela"}, {"Nome_Pessoa", m_bPagar ? "Fornecedor" : "Cliente"},
        {"Dta_Vencimento", "Vencimento"}, {"Dta_Emissao", "Emissão"}, {"Nosso_Numero", "Nosso Número"},
        {"Vlr_Liquido", "Valor Liquido"}, {"Vlr_Parcela", "Valor Parcela"}, {"Vlr_Juros", "Juros"},
        {"Vlr_Multa", "Multa"}, {"Vlr_Desconto", "Desconto"}, {"Vlr_TxAdm", "Taxas Administrativas"},
        {"Vlr_Operacao", iAba == 2 ? "Valor Cheque" : m_bPagar || iAba == 1 ? "Valor Pago" : "Valor Recebido"},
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
    if (const Field* t = a.Lista->FindField(QString::fromLatin1(campoTotal(iAba)))) {
        for (int i = 0; i < a.Lista->RecordCount(); ++i)
            total += a.Lista->valueAt(i, t->Index()).value<Currency>();
    }
    a.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(a.Lista->RecordCount()));
    a.LbTotal->setText(QStringLiteral("Total: ") + fTextoMoeda(total));
    pHabBotoes();
}

void TFrmModCta_Receber::pOrdena(int iAba)
{
    Aba& a = Abas[iAba];
    SetHint(a.LbOrdem, a.CmbOrdem->currentData().toString());
    if (a.Lista->Active())
        a.Lista->SetIndexFieldNames(Hint(a.LbOrdem));
}

void TFrmModCta_Receber::pHabBotoes()
{
    const bool linhas = Abas[0].Lista->Active() && !Abas[0].Lista->IsEmpty();
    BtnEdCta_Receber->setEnabled(linhas);
    BtnExCta_Receber->setEnabled(linhas);
}

void TFrmModCta_Receber::pRemoveTitulo(int iTitulo)
{
    ClientDataSet* l = Abas[0].Lista;
    if (!l->Active())
        return;
    const int coluna = l->FieldByName(QStringLiteral("ID_Titulo"))->Index();
    for (int i = l->RecordCount() - 1; i >= 0; --i) {
        if (l->valueAt(i, coluna).toInt() == iTitulo) {
            l->SetRecNo(i + 1);
            l->Delete();
        }
    }
}

void TFrmModCta_Receber::BtnCta_ReceberClick(QPushButton* Sender)
{
    SetTag(BtnInCta_Receber, 0);
    ClientDataSet* lista = Abas[0].Lista;
    if (Sender == BtnExCta_Receber) {
        SetTag(BtnInCta_Receber, 1);
        QList<int> marcados;
        const int coluna = lista->FieldByName(QStringLiteral("ID_Titulo"))->Index();
        const QList<Bookmark> selecionados = Abas[0].Grid->SelectedBookmarks();
        if (selecionados.size() > 1) {
            const Bookmark atual = lista->GetBookmark();
            for (const Bookmark b : selecionados) {
                lista->GotoBookmark(b);
                marcados << lista->valueAt(lista->RecNo() - 1, coluna).toInt();
            }
            lista->GotoBookmark(atual);
        } else {
            marcados << fInteiroCampo(lista, "ID_Titulo");
        }
        if (!Confirma(fPerguntaExclusao(int(selecionados.size()))))
            Abort();
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opExcluir, true, true);
        // One call per title; a refused title stays in the list with its reason.
        QStringList recusas;
        for (const int titulo : fTitulosDistintos(marcados)) {
            try {
                TDMFinanceiroClient(DM1->SQLConn).fExTitulo(fEmpresaLogada(), titulo);
                pRemoveTitulo(titulo);
            } catch (const Exception& e) {
                recusas << e.message();
            }
        }
        Abas[0].Grid->ClearSelection();
        pHabBotoes();
        if (!recusas.isEmpty())
            MsgBox(recusas.join(u'\n'));
        return;
    }
    CdsTitulos->Close();
    if (CdsTitulos->params().count() == 0)
        CdsTitulos->FetchParams();
    const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
    if (Sender == BtnInCta_Receber) {
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opIncluir, true, true);
        CdsTitulos->params()[0].value = -1;
        CdsTitulos->params()[1].value = -1;
        CdsTitulos->Open();
        CdsTitulos->Append();
    } else {
        CdsTitulos->params()[0].value = fEmpresaLogada();
        CdsTitulos->params()[1].value = fInteiroCampo(lista, "ID_Titulo");
        CdsTitulos->Open();
        if (CdsTitulos->IsEmpty())
            SetTag(BtnInCta_Receber, 1);
    }
    if (Tag(BtnInCta_Receber) != 0)
        return;
    pAbreTitulo(false);
}

void TFrmModCta_Receber::pAbreTitulo(bool bRecebidas)
{
    {
        const std::unique_ptr<TFrmCta_Receber> form(m_bPagar ? new TFrmCta_Pagar(this) : new TFrmCta_Receber(this));
        form->DsCta_Receber->SetDataSet(CdsTitulos);
        SetTag(form->DsCta_Receber, bRecebidas ? 1 : 0);
        ShowModal(form.get());
    }
    // A title the server closed leaves the open list.
    if (!bRecebidas && CdsTitulos->Active() && !CdsTitulos->IsEmpty()) {
        pReabreDataSet(CdsTitulos);
        if (fInteiroCampo(CdsTitulos, "Status") == 1)
            pRemoveTitulo(fInteiroCampo(CdsTitulos, "ID_Titulo"));
    }
    pHabBotoes();
}

void TFrmModCta_Receber::pAbreTituloRecebido()
{
    ClientDataSet* lista = Abas[1].Lista;
    CdsTitulos->Close();
    if (CdsTitulos->params().count() == 0)
        CdsTitulos->FetchParams();
    CdsTitulos->params()[0].value = fEmpresaLogada();
    CdsTitulos->params()[1].value = fInteiroCampo(lista, "ID_Titulo");
    CdsTitulos->Open();
    const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
    if (!CdsTitulos->IsEmpty())
        pAbreTitulo(true);
}

void TFrmModCta_Receber::pAbreParcelaCheque()
{
    ClientDataSet* lista = Abas[2].Lista;
    CdsTit_Parcela->Close();
    if (CdsTit_Parcela->params().count() == 0)
        CdsTit_Parcela->FetchParams();
    CdsTit_Parcela->params()[0].value = fInteiroCampo(lista, "ID_Titulo");
    CdsTit_Parcela->params()[1].value = fInteiroCampo(lista, "Parcela");
    CdsTit_Parcela->Open();
    const auto fecha = qScopeGuard([this] { CdsTit_Parcela->Close(); });
    if (CdsTit_Parcela->IsEmpty())
        return;
    const std::unique_ptr<TFrmCta_ReceberParc> form(m_bPagar ? new TFrmCta_PagarParc(this) : new TFrmCta_ReceberParc(this));
    form->DsTit_Parcelas->SetDataSet(CdsTit_Parcela);
    SetTag(form->DsTit_Parcelas, 2);
    SetHint(form->LbID, Hint(LbCalendario));
    ShowModal(form.get());
}

void TFrmModCta_Receber::FormClose()
{
    for (ClientDataSet* c : {CdsTitulos, CdsTit_Parcela, Abas[0].Lista, Abas[1].Lista, Abas[2].Lista})
        c->Close();
}

} // namespace vemo

#include "moc_UModCta_Receber.cpp"
