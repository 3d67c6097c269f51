/*
 * Runs a window that lists a bank account's money movements, its settled titles and cheques, and a
 * reconciliation of a period, and opens the form that edits the chosen title. A search gathers its
 * criteria from the controls, has a rule function turn them into a request or an error, sends the
 * request through fPesq_Titulos, loads the reply into the page's list and then works out the
 * totals. The chosen account is shared by the movement search, the reconciliation and the balance
 * queries, so changing it searches the visible page again. FormShow must run before any search,
 * because it sets the working date, the calendars and the empty lookup lists. State is also kept
 * in the Tag and Hint of labels and buttons, so those values are data and not decoration.
 */
#include "UModMov_Financeiro.h"

#include "UCta_Pagar.h"
#include "UCta_Receber.h"
#include "UCta_ReceberComum.h"
#include "UCta_ReceberParc.h"
#include "UFinanceiroRegras.h"
#include "UMov_Financeiro.h"
#include "UMov_FinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCalendarWidget>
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
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace finance;

namespace {

// Builds a display box that takes neither typing nor focus, so Tab skips the totals. Right
// alignment lines the amounts up.
QLineEdit* fCaixaLeitura(QWidget* Pai, const char* sNome)
{
    auto* e = MakeNamed<QLineEdit>(Pai, sNome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    SetReadOnlyLook(e, true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// A box with its caption above it.
QLineEdit* fCaixaRotulada(QWidget* Pai, QGridLayout* g, const char* sNome, const QString& sTexto, int iLinha, int iColuna)
{
    // The caption goes in the given row and the box one row below: a call with row 0 and column 3
    // fills cells (0,3) and (1,3). Callers must therefore leave the next row free. An empty
    // caption still holds its cell, which keeps the count boxes level with the amounts.
    g->addWidget(new QLabel(sTexto, Pai), iLinha, iColuna);
    QLineEdit* e = fCaixaLeitura(Pai, sNome);
    g->addWidget(e, iLinha + 1, iColuna);
    return e;
}

// Debits (Operacao 0) in red.
void pDebitosEmVermelho(DBGrid* Grid, ClientDataSet* Cds)
{
    // The callback keeps the dataset pointer, so the dataset must live as long as the grid can
    // paint. Here both belong to the form.
    Grid->SetRowColorCallback([Cds](int row, int role) -> QVariant {
        // An empty result leaves the grid's own look, both for roles other than the text colour
        // and while the list is closed between two searches.
        if (role != Qt::ForegroundRole || !Cds->Active())
            return {};
        // The field is looked up at each call and not kept, because a search closes the dataset
        // and loads it again, which may replace its fields.
        const Field* op = Cds->FindField(QStringLiteral("Operacao"));
        return op && Cds->valueAt(row, op->Index()).toInt() == 0 ? QVariant(QColor(255, 0, 0)) : QVariant();
    });
}

// Turns the list into pairs of operation and amount and lets fTotaisMovimento add them up. Cells
// are read by row number on a const dataset, so the row the user has selected is not moved.
TotaisMovimento fTotais(const ClientDataSet* Cds)
{
    QList<std::pair<int, Currency>> linhas;
    const Field* op = Cds->FindField(QStringLiteral("Operacao"));
    const Field* vlr = Cds->FindField(QStringLiteral("Vlr_Operacao"));
    // A closed list, or one without either field, gives an empty set of pairs instead of an error.
    // The totals are then worked out from no rows.
    if (Cds->Active() && op && vlr) {
        for (int i = 0; i < Cds->RecordCount(); ++i)
            linhas.append({Cds->valueAt(i, op->Index()).toInt(), Cds->valueAt(i, vlr->Index()).value<Currency>()});
    }
    return fTotaisMovimento(linhas);
}

// Gives the fields their captions and the grid its columns in the order of the pairs. It must run
// after the data is loaded, since the fields are found by name in the open dataset.
void pTitulos(ClientDataSet* Cds, DBGrid* Grid, const std::initializer_list<std::pair<const char*, const char*>>& Titulos)
{
    QStringList campos;
    for (const auto& [campo, titulo] : Titulos) {
        // A name the reply does not contain is skipped, so the grid is not asked for a column that
        // has no field.
        if (Field* c = Cds->FindField(QString::fromLatin1(campo))) {
            // Captions hold accented letters, as in "Histórico", and so are read as UTF-8. Field
            // names are plain ASCII, for which Latin-1 is enough.
            c->SetDisplayLabel(QString::fromUtf8(titulo));
            campos << c->FieldName();
        }
    }
    pFormatoValores(Cds);
    Grid->SetColumns(campos);
}

} // namespace

// Builds the datasets first, then the controls bound to them, and connects most signals at the
// end, so that filling the tabs does not start searches. The first search waits for FormShow.
TFrmModMov_Financeiro::TFrmModMov_Financeiro(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmModMov_Financeiro"));
    SetCaption(QStringLiteral("Vemo® q5 - Movimento Financeiro"));
    CdsTitulos = fConjuntoForm(this, "CdsTitulos");
    CdsTitulos->SetRemoteServer(DM1->DMFinanceiro);
    CdsTitulos->SetProviderName(QStringLiteral("DspTitulos"));
    // The Tag is more than a mark: BeforeEdit and BeforeDelete below pass it to fPermissao as the
    // module number whose right is checked.
    CdsTitulos->SetTag(kModuloMovimentos);
    // These five datasets get no provider. The three lookup lists are filled by
    // pRetornaDataSetServer, and the movement and reconciliation lists by SetData with the
    // server's reply.
    CdsCta_Operacao = fConjuntoForm(this, "CdsCta_Operacao");
    CdsHist_Titulo = fConjuntoForm(this, "CdsHist_Titulo");
    CdsPla_Contas = fConjuntoForm(this, "CdsPla_Contas");
    CdsMov_Finaceiro = fConjuntoForm(this, "CdsMov_Finaceiro");
    CdsConciliacao = fConjuntoForm(this, "CdsConciliacao");
    // A dataset held in memory that backs the four date pickers, so the search dates are read as
    // fields with fDataCampo. Nothing here sends it to the server.
    m_filtro = fConjuntoForm(this, "CdsFiltro");
    for (const char* c : {"Dta_InicialMov", "Dta_FinalMov", "Dta_InicialConc", "Dta_FinalConc"})
        m_filtro->AddField(QString::fromLatin1(c), FieldType::Date);
    m_filtro->CreateDataSet();
    // The pickers need a current record to write to, so one row is appended and left in place for
    // the life of the form.
    m_filtro->Append();
    auto* dsFiltro = new DataSource(m_filtro, this);
    DsModulo = new DataSource(this);
    DsModulo->setObjectName(QStringLiteral("DsModulo"));

    CdsTit_Parcela = fConjuntoForm(this, "CdsTit_Parcela");
    CdsTit_Parcela->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Parcela->SetProviderName(QStringLiteral("DspTit_Parcela"));
    CdsTit_Parcela->SetTag(kModuloMovimentos);

    // The datasets' rights: insert, and edit and delete unless a child form
    // set the Tag to 0 (a reversal under its own right); every apply carries
    // the command a child form left in the holder.
    for (ClientDataSet* cds : {CdsTitulos, CdsTit_Parcela}) {
        // Inserting is checked against the fixed module and ignores the Tag, so a child form that
        // sets the Tag to 0 lifts the check for editing and deleting but not for inserting.
        cds->BeforeInsert = [](ClientDataSet&) {
            fPermissao(kMenuFinanceiro, kModuloMovimentos, 0, nivModulo, opIncluir, true, true);
        };
        cds->BeforeEdit = [](ClientDataSet& c) {
            if (c.Tag() > 0)
                fPermissao(kMenuFinanceiro, qint16(c.Tag()), 0, nivModulo, opAlterar, true, true);
        };
        cds->BeforeDelete = [](ClientDataSet& c) {
            if (c.Tag() > 0)
                fPermissao(kMenuFinanceiro, qint16(c.Tag()), 0, nivModulo, opExcluir, true, true);
        };
        cds->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
            // The holder is the Hint of BtnInMov_Financeiro. An empty Hint leaves ownerData as it
            // came, and text left there goes out again with later applies until someone clears it.
            const QString comando = Hint(BtnInMov_Financeiro);
            if (!comando.isEmpty())
                ownerData = comando;
        };
    }

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(fTituloJanela(this, QStringLiteral("Financeiro - Movimento Financeiro")));
    topo->addStretch(1);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    LbCalendario = MakeLabel(this, "LbCalendario", QString());
    topo->addWidget(LbEmpresa);
    topo->addWidget(LbCalendario);
    raiz->addLayout(topo);
    auto* conta = new QHBoxLayout;
    LbID_CtaOperecao = MakeLabel(this, "LbID_CtaOperecao", QStringLiteral("Conta em Operação"));
    conta->addWidget(LbID_CtaOperecao);
    DBLkpCmbCta_Operacao = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbCta_Operacao");
    DBLkpCmbCta_Operacao->SetListDataSet(CdsCta_Operacao);
    DBLkpCmbCta_Operacao->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    DBLkpCmbCta_Operacao->SetListField(QStringLiteral("Dsc_Conta"));
    DBLkpCmbCta_Operacao->setMinimumWidth(420);
    conta->addWidget(DBLkpCmbCta_Operacao);
    conta->addStretch(1);
    raiz->addLayout(conta);
    // Reloads the accounts of the logged company when the list is to be chosen from, limited by
    // the company's number and document. A missing Nro_Docto field is passed as an empty text.
    pListaEscolha(DBLkpCmbCta_Operacao, [this] {
        const Field* documento = DM1->CdsEmpConn->FindField(QStringLiteral("Nro_Docto"));
        // The choice is read before the reload replaces the rows and is put back afterwards. Zero
        // means that no account was chosen and goes back as a null key.
        const int atual = ContaEscolhida();
        pRetornaDataSetServer(CdsCta_Operacao,
                              fSQLContas() + QStringLiteral(" WHERE ")
                                  + fFiltroCta_Bancarias(QString::number(fEmpresaLogada()),
                                                         documento ? documento->AsString() : QString())
                                  + QStringLiteral(" ORDER BY Dsc_Conta"));
        DBLkpCmbCta_Operacao->SetKeyValue(atual > 0 ? QVariant(atual) : QVariant());
    });
    // Records the account in force when the list drops down, so the handler below can tell a real
    // change from one that ends on the same account. With account 7 in the Tag, choosing 7 again
    // searches nothing.
    connect(DBLkpCmbCta_Operacao, &DBLookupComboBox::dropDown, this, [this] { SetTag(LbID_CtaOperecao, ContaEscolhida()); });
    // Another account searches the page again.
    connect(DBLkpCmbCta_Operacao, &QComboBox::currentIndexChanged, this, [this](int) {
        Guard([this] {
            // The visibility test also covers construction: this signal is connected before the
            // pages exist, and the code below uses them.
            if (ContaEscolhida() == Tag(LbID_CtaOperecao) || !isVisible())
                return;
            // The Tag is updated before searching, so a repeated signal for the same account stops
            // at the test above.
            SetTag(LbID_CtaOperecao, ContaEscolhida());
            if (PgcMov_Financeiro->currentWidget() == TabShtMov_Financeiro)
                pPesquisaMovimentos();
            // Of the title pages, just the one on screen is searched again, and only once it is
            // prepared. In parameter mode it must also have an open list, so a page still waiting
            // for its first search is not searched with half-filled criteria.
            for (AbaTitulos& a : Paginas) {
                if (PgcMov_Financeiro->currentWidget() == a.Pagina && a.bPreparada
                    && (a.RgpTipoPesq->checkedId() == 0 || a.Lista->Active()))
                    pPesquisaAbaTitulos(a);
            }
            // A new movement needs an account, so the button follows the choice.
            BtnInMov_Financeiro->setEnabled(ContaEscolhida() > 0);
        });
    });

    PgcMov_Financeiro = MakeNamed<QTabWidget>(this, "PgcMov_Financeiro");
    raiz->addWidget(PgcMov_Financeiro, 1);

    // --- Page 0 ---
    TabShtMov_Financeiro = MakeNamed<QWidget>(PgcMov_Financeiro, "TabShtMov_Financeiro");
    auto* v = new QVBoxLayout(TabShtMov_Financeiro);
    auto* busca = new QHBoxLayout;
    auto* rg = MakeNamed<QGroupBox>(TabShtMov_Financeiro, "RgpTipoPesqMovFinanceiro");
    rg->setTitle(QStringLiteral("Pesquisar por"));
    auto* rgl = new QVBoxLayout(rg);
    RgpTipoPesqMovFinanceiro = new QButtonGroup(rg);
    const QString modos[] = {QStringLiteral("Calendário"), QStringLiteral("Parâmetros")};
    // The loop index becomes the button id: 0 for the calendar and 1 for the parameters. The
    // checkedId() tests in the rest of the class depend on these two numbers.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(modos[i], rg);
        r->setObjectName(i == 0 ? QStringLiteral("RbCalendarioMov") : QStringLiteral("RbParametrosMov"));
        RgpTipoPesqMovFinanceiro->addButton(r, i);
        rgl->addWidget(r);
    }
    RgpTipoPesqMovFinanceiro->button(0)->setChecked(true);
    rgl->addStretch(1);
    busca->addWidget(rg);
    McalendMovFinanceiro = MakeNamed<QCalendarWidget>(TabShtMov_Financeiro, "McalendMovFinanceiro");
    McalendMovFinanceiro->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    McalendMovFinanceiro->setFixedSize(300, 190);
    busca->addWidget(McalendMovFinanceiro);
    auto* par = MakeNamed<QGroupBox>(TabShtMov_Financeiro, "GbxParametrosMov");
    par->setTitle(QStringLiteral("Parâmetros"));
    auto* g = new QGridLayout(par);
    DtpDta_InicialMovFinanceiro = fCampoGrade<DBDataPicker>(par, g, "LbDta_InicialMov", QStringLiteral("Data Inicial"),
                                                            "DtpDta_InicialMovFinanceiro", dsFiltro, "Dta_InicialMov", 0, 0);
    DtpDta_FinalMovFinanceiro = fCampoGrade<DBDataPicker>(par, g, "LbDta_FinalMov", QStringLiteral("Data Final"),
                                                          "DtpDta_FinalMovFinanceiro", dsFiltro, "Dta_FinalMov", 0, 1);
    g->addWidget(MakeLabel(par, "LbOperacao", QStringLiteral("Operação")), 0, 2);
    CmbOperacao = MakeNamed<QComboBox>(par, "CmbOperacao");
    CmbOperacao->addItems(fItensOperacao());
    g->addWidget(CmbOperacao, 1, 2);
    g->addWidget(MakeLabel(par, "LbHist_TituloMov", QStringLiteral("Histórico")), 2, 0);
    DBLkpCmbHist_Titulo = MakeNamed<DBLookupComboBox>(par, "DBLkpCmbHist_Titulo");
    DBLkpCmbHist_Titulo->SetListDataSet(CdsHist_Titulo);
    DBLkpCmbHist_Titulo->SetKeyField(QStringLiteral("ID_HistTitulo"));
    DBLkpCmbHist_Titulo->SetListField(QStringLiteral("Descricao"));
    g->addWidget(DBLkpCmbHist_Titulo, 3, 0, 1, 3);
    pListaEscolha(DBLkpCmbHist_Titulo, [this] {
        pRetornaDataSetServer(CdsHist_Titulo, QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo ORDER BY Descricao"));
    });
    LbCod_PlaContaMovFinanceiro = MakeLabel(par, "LbCod_PlaContaMovFinanceiro", QStringLiteral("Plano de Conta"));
    g->addWidget(LbCod_PlaContaMovFinanceiro, 4, 0);
    MEdCod_PlaContaMovFinanceiro = MakeNamed<QLineEdit>(par, "MEdCod_PlaContaMovFinanceiro");
    // The part after the semicolon makes a space the blank character. The dots belong to the mask
    // and stay in text() even when nothing is typed, so code that tests for an empty value first
    // strips the dots and trims the rest.
    MEdCod_PlaContaMovFinanceiro->setInputMask(QStringLiteral("99.99.999; "));
    g->addWidget(MEdCod_PlaContaMovFinanceiro, 5, 0);
    DBLkpCmbPla_Contas = MakeNamed<DBLookupComboBox>(par, "DBLkpCmbPla_Contas");
    DBLkpCmbPla_Contas->SetListDataSet(CdsPla_Contas);
    DBLkpCmbPla_Contas->SetKeyField(QStringLiteral("ID_PlaConta"));
    DBLkpCmbPla_Contas->SetListField(QStringLiteral("Descricao"));
    g->addWidget(DBLkpCmbPla_Contas, 5, 1, 1, 2);
    // The list depends on the chosen operation: index 2 asks for Tipo_PlaConta 1 and other indexes
    // for 0. It is limited to level 3 accounts and read again when the list is used, so it follows
    // the operation combo.
    pListaEscolha(DBLkpCmbPla_Contas, [this] {
        pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                            " WHERE Tipo_PlaConta = :Tipo AND Nivel = 3 ORDER BY Descricao"),
                              {{QStringLiteral("Tipo"), CmbOperacao->currentIndex() == 2 ? 1 : 0}});
    });
    // A choice from the list writes the code into the masked box and the key into the label's Tag,
    // which is where the search reads it.
    connect(DBLkpCmbPla_Contas, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        if (CdsPla_Contas->Locate(QStringLiteral("ID_PlaConta"), DBLkpCmbPla_Contas->KeyValue())) {
            MEdCod_PlaContaMovFinanceiro->setText(CdsPla_Contas->FieldByName(QStringLiteral("Cod_PlaConta"))->AsString());
            SetTag(LbCod_PlaContaMovFinanceiro, fInteiroCampo(CdsPla_Contas, "ID_PlaConta"));
        }
        // The Hint remembers the text already dealt with. When the code box later loses focus with
        // the same text, pChartPorCodigo sees no difference and skips the server lookup.
        SetHint(LbCod_PlaContaMovFinanceiro, MEdCod_PlaContaMovFinanceiro->text());
    });
    connect(MEdCod_PlaContaMovFinanceiro, &QLineEdit::editingFinished, this, [this] { Guard([this] { pChartPorCodigo(); }); });
    BtnPesquisaMovFinanceiro = MakeButton(par, "BtnPesquisaMovFinanceiro", QStringLiteral("Pesquisa"));
    g->addWidget(BtnPesquisaMovFinanceiro, 5, 3);
    // The casts give the braces one element type. Without them the loop could not deduce a type
    // from pointers to different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(DtpDta_InicialMovFinanceiro), static_cast<QWidget*>(DtpDta_FinalMovFinanceiro),
                       static_cast<QWidget*>(CmbOperacao), static_cast<QWidget*>(MEdCod_PlaContaMovFinanceiro)})
        w->setFixedWidth(150);
    g->setColumnStretch(4, 1);
    busca->addWidget(par, 1);
    v->addLayout(busca);
    DBGridMov_Financeiro = MakeNamed<DBGrid>(TabShtMov_Financeiro, "DBGridMov_Financeiro");
    DBGridMov_Financeiro->setDataSource(new DataSource(CdsMov_Finaceiro, DBGridMov_Financeiro));
    DBGridMov_Financeiro->SetReadOnly(true);
    pCtrlASelecionaTodos(DBGridMov_Financeiro);
    pDebitosEmVermelho(DBGridMov_Financeiro, CdsMov_Finaceiro);
    v->addWidget(DBGridMov_Financeiro, 1);
    auto* tot = new QGridLayout;
    EdVlr_SaldoAtualMovFinaceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdVlr_SaldoAtualMovFinaceiro",
                                                  QStringLiteral("Saldo Atual"), 0, 0);
    EdVlr_CreditoMovFinanceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdVlr_CreditoMovFinanceiro",
                                                QStringLiteral("Crédito"), 0, 1);
    EdQtd_CreditoMovFinanceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdQtd_CreditoMovFinanceiro", QString(), 0, 2);
    EdVlr_DebitoMovFinanceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdVlr_DebitoMovFinanceiro",
                                               QStringLiteral("Débito"), 0, 3);
    EdQtd_DebitoMovFinanceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdQtd_DebitoMovFinanceiro", QString(), 0, 4);
    EdVlr_TotalMovFinanceiro = fCaixaRotulada(TabShtMov_Financeiro, tot, "EdVlr_TotalMovFinanceiro", QStringLiteral("Total"),
                                              0, 5);
    for (QLineEdit* e : {EdQtd_CreditoMovFinanceiro, EdQtd_DebitoMovFinanceiro})
        e->setMaximumWidth(50);
    tot->setColumnStretch(6, 1);
    BtnEdMov_Financeiro = MakeButton(TabShtMov_Financeiro, "BtnEdMov_Financeiro", QStringLiteral("&Editar"));
    BtnInMov_Financeiro = MakeButton(TabShtMov_Financeiro, "BtnInMov_Financeiro", QStringLiteral("&Incluir"));
    BtnExMov_Financeiro = MakeButton(TabShtMov_Financeiro, "BtnExMov_Financeiro", QStringLiteral("&Excluir"));
    // This class does not enable the button again, and BtnMov_FinanceiroClick answers it with a
    // refusal.
    BtnExMov_Financeiro->setEnabled(false);
    tot->addWidget(BtnEdMov_Financeiro, 1, 7);
    tot->addWidget(BtnInMov_Financeiro, 1, 8);
    tot->addWidget(BtnExMov_Financeiro, 1, 9);
    v->addLayout(tot);
    PgcMov_Financeiro->addTab(TabShtMov_Financeiro, QStringLiteral("Movimento Financeiro"));

    // --- Pages 1 to 4 ---
    const struct {
        int iAba;
        bool bPagar;
        const char* sSufixo;
        const char* sTitulo;
        const char* sLista;
    } paginas[] = {{1, true, "CtaPagas", "Contas Pagas", "CdsCta_Pagas"},
                   {2, true, "CheqEmitidos", "Cheques Emitidos", "CdsCheq_Emitidos"},
                   {1, false, "CtaRecebidas", "Contas Recebidas", "CdsCta_Recebidas"},
                   {2, false, "CheqRecebidos", "Cheques Recebidos", "CdsCheq_Recebidos"}};
    for (int i = 0; i < 4; ++i) {
        DefAbaTitulos d;
        d.iAba = paginas[i].iAba;
        d.bPagar = paginas[i].bPagar;
        d.sSufixo = QString::fromLatin1(paginas[i].sSufixo);
        d.sTitulo = QString::fromUtf8(paginas[i].sTitulo);
        d.sLista = paginas[i].sLista;
        d.sCampoTotal = "Vlr_Liquido";
        pCriaAbaTitulos(this, PgcMov_Financeiro, Paginas[i], d);
        // The index is captured by value, since the loop variable is gone when the page calls
        // back. pAbreLinha uses it to find the page and its list.
        Paginas[i].Abrir = [this, i] { pAbreLinha(i); };
    }

    // --- Page 5 ---
    TabShtConciliacao = MakeNamed<QWidget>(PgcMov_Financeiro, "TabShtConciliacao");
    auto* vc = new QVBoxLayout(TabShtConciliacao);
    auto* gc = new QGridLayout;
    DtpDta_InicialConciliacao = fCampoGrade<DBDataPicker>(TabShtConciliacao, gc, "LbDta_InicialConc",
                                                          QStringLiteral("Data Inicial"), "DtpDta_InicialConciliacao",
                                                          dsFiltro, "Dta_InicialConc", 0, 0);
    // Like the initial date, this is bound to the shared filter row but under its own field, so
    // the reconciliation period does not disturb the dates of the movement search.
    DtpDta_FinalConciliacao = fCampoGrade<DBDataPicker>(TabShtConciliacao, gc, "LbDta_FinalConc", QStringLiteral("Data Final"),
                                                        "DtpDta_FinalConciliacao", dsFiltro, "Dta_FinalConc", 0, 1);
    BtnConciliar = MakeButton(TabShtConciliacao, "BtnConciliar", QStringLiteral("Conciliar"));
    gc->addWidget(BtnConciliar, 1, 2);
    gc->setColumnStretch(3, 1);
    vc->addLayout(gc);
    DBGridConciliacao = MakeNamed<DBGrid>(TabShtConciliacao, "DBGridConciliacao");
    DBGridConciliacao->setDataSource(new DataSource(CdsConciliacao, DBGridConciliacao));
    DBGridConciliacao->SetReadOnly(true);
    pDebitosEmVermelho(DBGridConciliacao, CdsConciliacao);
    vc->addWidget(DBGridConciliacao, 1);
    auto* gt = new QGridLayout;
    EdVlr_SaldoAnterior = fCaixaRotulada(TabShtConciliacao, gt, "EdVlr_SaldoAnterior", QStringLiteral("Saldo Anterior"), 0, 0);
    EdVlr_CreditoConciliacao = fCaixaRotulada(TabShtConciliacao, gt, "EdVlr_CreditoConciliacao", QStringLiteral("Crédito"), 0, 1);
    EdQtd_CreditoConciliacao = fCaixaRotulada(TabShtConciliacao, gt, "EdQtd_CreditoConciliacao", QString(), 0, 2);
    EdVlr_DebitoConciliacao = fCaixaRotulada(TabShtConciliacao, gt, "EdVlr_DebitoConciliacao", QStringLiteral("Débito"), 0, 3);
    EdQtd_DebitoConciliacao = fCaixaRotulada(TabShtConciliacao, gt, "EdQtd_DebitoConciliacao", QString(), 0, 4);
    EdVlr_SaldoFinal = fCaixaRotulada(TabShtConciliacao, gt, "EdVlr_SaldoFinal", QStringLiteral("Saldo Final"), 0, 5);
    EdVlr_SaldoAtualConciliacao = fCaixaRotulada(TabShtConciliacao, gt, "EdVlr_SaldoAtualConciliacao",
                                                 QStringLiteral("Saldo Atual"), 0, 6);
    for (QLineEdit* e : {EdQtd_CreditoConciliacao, EdQtd_DebitoConciliacao})
        e->setMaximumWidth(50);
    gt->setColumnStretch(7, 1);
    vc->addLayout(gt);
    PgcMov_Financeiro->addTab(TabShtConciliacao, QStringLiteral("Conciliação Bancária"));

    // idClicked reports the user's click and not setChecked() in code, so checking the first
    // button during construction does not start a search.
    connect(RgpTipoPesqMovFinanceiro, &QButtonGroup::idClicked, this, [this](int) { Guard([this] { pModoMovimentos(); }); });
    connect(McalendMovFinanceiro, &QCalendarWidget::clicked, this, [this](const QDate&) {
        Guard([this] {
            // The day counts in calendar mode only. Selecting a date from code, as FormShow does,
            // does not emit clicked and so does not search either.
            if (RgpTipoPesqMovFinanceiro->checkedId() == 0)
                pPesquisaMovimentos();
        });
    });
    connect(BtnPesquisaMovFinanceiro, &QPushButton::clicked, this, [this] { Guard([this] { pPesquisaMovimentos(); }); });
    // Changing the operation changes which chart accounts apply, so the old list, code and key are
    // dropped together. A key left in the Tag would belong to the other type.
    connect(CmbOperacao, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                            " WHERE ID_PlaConta = -1"));
        MEdCod_PlaContaMovFinanceiro->clear();
        SetTag(LbCod_PlaContaMovFinanceiro, 0);
        for (QWidget* w : {static_cast<QWidget*>(DBLkpCmbPla_Contas), static_cast<QWidget*>(MEdCod_PlaContaMovFinanceiro),
                           static_cast<QWidget*>(DBLkpCmbHist_Titulo)})
            w->setEnabled(i > 0);
    });
    for (QPushButton* b : {BtnInMov_Financeiro, BtnEdMov_Financeiro, BtnExMov_Financeiro})
        connect(b, &QPushButton::clicked, this, [this, b] { Guard([this, b] { BtnMov_FinanceiroClick(b); }); });
    // A double click does what the edit button does, and it respects that button's state, so an
    // empty list opens nothing.
    connect(DBGridMov_Financeiro, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (BtnEdMov_Financeiro->isEnabled())
                BtnMov_FinanceiroClick(BtnEdMov_Financeiro);
        });
    });
    connect(BtnConciliar, &QPushButton::clicked, this, [this] { Guard([this] { pConcilia(); }); });
    connect(PgcMov_Financeiro, &QTabWidget::currentChanged, this, [this](int) {
        Guard([this] {
            QWidget* atual = PgcMov_Financeiro->currentWidget();
            // Starts from the reconciliation or movement list, and the loop replaces it when a
            // title page is in front. DsModulo thus follows the visible page.
            ClientDataSet* lista = atual == TabShtConciliacao ? CdsConciliacao : CdsMov_Finaceiro;
            for (int i = 0; i < 4; ++i) {
                if (atual == Paginas[i].Pagina)
                    lista = Paginas[i].Lista;
            }
            DsModulo->SetDataSet(lista);
            // The first visit runs after DsModulo has been switched, because it may search at
            // once. A page already prepared keeps its criteria and rows when the user comes back
            // to it.
            for (int i = 0; i < 4; ++i) {
                if (atual == Paginas[i].Pagina && !Paginas[i].bPreparada && isVisible())
                    pPrimeiraVisita(i);
            }
        });
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Gives the SELECT without a WHERE, which callers append. COALESCE is needed because joining a
// null with || makes the whole text null. Name "Banco A", number 123 and digit 4 give "Banco A
// 123 - 4"; without a digit the text ends in " - ".
QString TFrmModMov_Financeiro::fSQLContas()
{
    return QStringLiteral("SELECT B.Cod_Banco, B.Nome || '  ' || COALESCE(CB.Cta_Numero, '') || ' - '"
                          " || COALESCE(CB.Cta_Digito, '') AS Dsc_Conta, CB.ID_CtaBancaria, CB.ID_Correntista"
                          " FROM Bancos B INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco");
}

// Reads back the server date that FormShow stored as text. Both places must use the same format; a
// Hint that is empty or written otherwise gives an invalid date.
QDate TFrmModMov_Financeiro::DataTrabalho() const
{
    return QDate::fromString(Hint(LbCalendario), QStringLiteral("dd/MM/yyyy"));
}

// No choice is a null key, which converts to 0, so callers take 0 or less to mean no account.
int TFrmModMov_Financeiro::ContaEscolhida() const
{
    return DBLkpCmbCta_Operacao->KeyValue().toInt();
}

// Prepares the window for use: working date, calendars, reconciliation right, lookup lists and
// then the first search. The order matters, because the search at the end reads the calendar and
// the account.
void TFrmModMov_Financeiro::FormShow()
{
    const Field* nome = DM1->CdsEmpConn->FindField(QStringLiteral("Nome"));
    LbEmpresa->setText(nome ? nome->AsString() : QString());
    // The day comes from the database server and not from this computer, so a wrong local clock
    // does not change the working date.
    const QDate hoje = fDtaDBServer().date();
    SetHint(LbCalendario, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    LbCalendario->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // The maximum is set before the selection because the calendar keeps a selection within its
    // range. If the form were shown again a day later, the old maximum would hold the selection on
    // the day before.
    McalendMovFinanceiro->setMaximumDate(hoje);
    McalendMovFinanceiro->setSelectedDate(hoje);
    for (AbaTitulos& a : Paginas) {
        a.Mcalend->setMaximumDate(hoje);
        a.Mcalend->setSelectedDate(hoje);
    }
    // Reconciliation has its own right, checked as resource 1 of the module. Without it the tab is
    // hidden, while its controls still exist for the code that refers to them.
    PgcMov_Financeiro->setTabVisible(PgcMov_Financeiro->indexOf(TabShtConciliacao),
                                     fPermissao(kMenuFinanceiro, kModuloMovimentos, 1, nivRecurso, opAcesso, false, false));
    // Key -1 is meant to match no row. The query still opens the dataset with its columns, and the
    // rows are loaded when the user opens the list.
    pRetornaDataSetServer(CdsCta_Operacao, fSQLContas() + QStringLiteral(" WHERE CB.ID_CtaBancaria = -1"));
    pRetornaDataSetServer(CdsHist_Titulo, QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo WHERE ID_HistTitulo = -1"));
    pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                        " WHERE ID_PlaConta = -1"));
    DBLkpCmbCta_Operacao->SetKeyValue(QVariant());
    DsModulo->SetDataSet(CdsMov_Finaceiro);
    // Comes last because in calendar mode, the one checked at construction, it searches
    // immediately.
    pModoMovimentos();
}

// Puts the page in the state of the chosen mode: the list is closed, the criteria are cleared, and
// the controls of the other mode are disabled. Calendar mode then searches at once, while
// parameter mode waits for the button.
void TFrmModMov_Financeiro::pModoMovimentos()
{
    CdsMov_Finaceiro->Close();
    // Setting the index from code does not emit activated, so the operation handler does not run.
    // Its clearing and disabling are therefore done here by hand.
    CmbOperacao->setCurrentIndex(0);
    MEdCod_PlaContaMovFinanceiro->clear();
    SetTag(LbCod_PlaContaMovFinanceiro, 0);
    DBLkpCmbPla_Contas->SetKeyValue(QVariant());
    DBLkpCmbHist_Titulo->SetKeyValue(QVariant());
    const bool parametros = RgpTipoPesqMovFinanceiro->checkedId() == 1;
    for (QWidget* w : {static_cast<QWidget*>(CmbOperacao), static_cast<QWidget*>(DtpDta_InicialMovFinanceiro),
                       static_cast<QWidget*>(DtpDta_FinalMovFinanceiro), static_cast<QWidget*>(BtnPesquisaMovFinanceiro)})
        w->setEnabled(parametros);
    // These stay disabled in parameter mode too, because the operation has just gone back to index
    // 0. Choosing an operation enables them.
    for (QWidget* w : {static_cast<QWidget*>(DBLkpCmbPla_Contas), static_cast<QWidget*>(MEdCod_PlaContaMovFinanceiro),
                       static_cast<QWidget*>(DBLkpCmbHist_Titulo)})
        w->setEnabled(false);
    McalendMovFinanceiro->setEnabled(!parametros);
    if (!parametros)
        pPesquisaMovimentos();
}

// The first visit of a title page: the order list shows the document's
// (the cheque's) number while the order field keeps its start until the
// user picks one; every cheque; the page's mode, which in calendar mode
// searches the day.
void TFrmModMov_Financeiro::pPrimeiraVisita(int iPagina)
{
    AbaTitulos& a = Paginas[iPagina];
    // The combo entries carry the order field as item data, so the entry is found by field name
    // and not by its position or caption.
    a.CmbOrdem->setCurrentIndex(a.CmbOrdem->findData(a.iAba == 2 ? QStringLiteral("Nro_Cheque") : QStringLiteral("Nro_Docto")));
    // The pointer is null on a page built without the cheque status list.
    if (a.CmbStatusCheques)
        a.CmbStatusCheques->setCurrentIndex(0);
    pModoAbaTitulos(a);
}

// Opens the selected line of a title page. Settled titles open the whole title, and the cheque
// pages open one instalment. The flag bPagar then picks the payable or the receivable form.
void TFrmModMov_Financeiro::pAbreLinha(int iPagina)
{
    const AbaTitulos& a = Paginas[iPagina];
    if (a.iAba == 1) {
        CdsTitulos->Close();
        // Parameters are fetched from the provider once and reused afterwards. Their order is
        // fixed: company first, then title.
        if (CdsTitulos->params().count() == 0)
            CdsTitulos->FetchParams();
        CdsTitulos->params()[0].value = fEmpresaLogada();
        CdsTitulos->params()[1].value = fInteiroCampo(a.Lista, "ID_Titulo");
        CdsTitulos->Open();
        // Declared before the form, so it runs after the form is destroyed. The form does not lose
        // its dataset while it still exists, and the early returns close it as well.
        const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
        // The list may be older than the database. A title that is no longer there opens nothing.
        if (CdsTitulos->IsEmpty())
            return;
        // The payable form is held through a pointer to the receivable one, so the lines below
        // serve both. The unique_ptr deletes the form on return instead of leaving it with its
        // parent until this window goes.
        const std::unique_ptr<TFrmCta_Receber> form(a.bPagar ? new TFrmCta_Pagar(this) : new TFrmCta_Receber(this));
        form->DsCta_Receber->SetDataSet(CdsTitulos);
        SetTag(form->DsCta_Receber, 1);
        SetTag(form->LbID, 1);
        ShowModal(form.get());
        // A title left without a settled instalment leaves the paid or received list.
        if (form->SemParcelasRecebidas())
            pRemoveLinhasTitulo(a.Lista, fInteiroCampo(CdsTitulos, "ID_Titulo"));
        return;
    }
    CdsTit_Parcela->Close();
    if (CdsTit_Parcela->params().count() == 0)
        CdsTit_Parcela->FetchParams();
    // This provider takes the title and then the instalment number, both from the list's current
    // line, so a single instalment is opened.
    CdsTit_Parcela->params()[0].value = fInteiroCampo(a.Lista, "ID_Titulo");
    CdsTit_Parcela->params()[1].value = fInteiroCampo(a.Lista, "Parcela");
    CdsTit_Parcela->Open();
    const auto fecha = qScopeGuard([this] { CdsTit_Parcela->Close(); });
    if (CdsTit_Parcela->IsEmpty())
        return;
    const std::unique_ptr<TFrmCta_ReceberParc> form(a.bPagar ? new TFrmCta_PagarParc(this) : new TFrmCta_ReceberParc(this));
    form->DsTit_Parcelas->SetDataSet(CdsTit_Parcela);
    SetTag(form->DsTit_Parcelas, 2);
    // Hands the form the working date as text in dd/MM/yyyy, the format DataTrabalho() reads.
    SetHint(form->LbID, Hint(LbCalendario));
    SetTag(form->LbID, 1);
    ShowModal(form.get());
}

// Turns a typed chart code into its key. The key goes to the label's Tag, the list shows the
// matching description, and the Hint keeps the text so that leaving the box again does not repeat
// the lookup.
void TFrmModMov_Financeiro::pChartPorCodigo()
{
    // The lookup uses the bare digits: "01.02.003" becomes "0102003". A box with nothing but the
    // mask's dots becomes empty.
    const QString codigo = MEdCod_PlaContaMovFinanceiro->text().remove(u'.').trimmed();
    if (MEdCod_PlaContaMovFinanceiro->text() == Hint(LbCod_PlaContaMovFinanceiro))
        return;
    // An emptied box takes the chart account out of the search. The Hint is updated too, so that
    // typing the former code again counts as a change.
    if (codigo.isEmpty()) {
        SetTag(LbCod_PlaContaMovFinanceiro, 0);
        SetHint(LbCod_PlaContaMovFinanceiro, MEdCod_PlaContaMovFinanceiro->text());
        return;
    }
    // Uses the same mapping as the list: operation index 2 looks among type 1 accounts and other
    // indexes among type 0.
    const int id = fPlaContaPorCodigo(codigo, CmbOperacao->currentIndex() == 2 ? 1 : 0, false, CdsPla_Contas,
                                      MEdCod_PlaContaMovFinanceiro);
    DBLkpCmbPla_Contas->SetKeyValue(id);
    SetTag(LbCod_PlaContaMovFinanceiro, id);
    SetHint(LbCod_PlaContaMovFinanceiro, MEdCod_PlaContaMovFinanceiro->text());
}

// The latest balance of the account, or the latest before a date; 0 when
// there is none.
Currency TFrmModMov_Financeiro::fSaldoConta(const QDate& dAntesDe) const
{
    const int conta = ContaEscolhida();
    // Without an account there is nothing to ask the server, and the result is zero.
    if (conta <= 0)
        return {};
    ClientDataSet saldo;
    // The comparison excludes the date itself. For a period starting on 10/03, a balance dated
    // 10/03 is passed over and the one from 09/03, or the nearest earlier one, is taken. An
    // invalid date drops the condition and gives the latest balance.
    if (dAntesDe.isValid())
        pRetornaDataSetServer(&saldo, QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = :ID"
                                                     " AND Dta_Saldo < :Dta ORDER BY Dta_Saldo DESC LIMIT 1"),
                              {{QStringLiteral("ID"), conta}, {QStringLiteral("Dta"), dAntesDe}});
    else
        pRetornaDataSetServer(&saldo, QStringLiteral("SELECT Vlr_Saldo FROM Cta_BancSaldos WHERE ID_CtaBancaria = :ID"
                                                     " ORDER BY Dta_Saldo DESC LIMIT 1"),
                              {{QStringLiteral("ID"), conta}});
    return fMoedaCampo(&saldo, "Vlr_Saldo");
}

// Searches the movements with the criteria of the current mode. The controls are copied into a
// plain structure, so the rules in fFiltroMovimentos do not depend on the window.
void TFrmModMov_Financeiro::pPesquisaMovimentos()
{
    PesquisaMovimentos p;
    p.iID_Empresa = fEmpresaLogada();
    p.iID_CtaBancaria = ContaEscolhida();
    p.bCalendario = RgpTipoPesqMovFinanceiro->checkedId() == 0;
    p.dCalendario = McalendMovFinanceiro->selectedDate();
    p.dInicio = fDataCampo(m_filtro, "Dta_InicialMov");
    p.dFinal = fDataCampo(m_filtro, "Dta_FinalMov");
    p.iOperacao = CmbOperacao->currentIndex();
    // The key in the Tag counts only when both the code and the description are filled in.
    // Otherwise the structure keeps its initial value for the chart account.
    if (!MEdCod_PlaContaMovFinanceiro->text().remove(u'.').trimmed().isEmpty() && !DBLkpCmbPla_Contas->currentText().isEmpty())
        p.iID_PlaConta = Tag(LbCod_PlaContaMovFinanceiro);
    // With no history chosen the key is null and becomes 0.
    p.iID_HistTitulo = DBLkpCmbHist_Titulo->KeyValue().toInt();
    const FiltroTitulos f = fFiltroMovimentos(p);
    if (!f.sErro.isEmpty()) {
        QWidget* foco = f.foco == FocoPesquisa::DataFinal ? static_cast<QWidget*>(DtpDta_FinalMovFinanceiro)
                                                          : static_cast<QWidget*>(DtpDta_InicialMovFinanceiro);
        // In calendar mode the date pickers are disabled and cannot take the focus, so the message
        // then comes alone.
        if (foco->isEnabled())
            foco->setFocus();
        // The lines below count on MsgBoxAbort not returning. If it did, a request that failed its
        // checks would be sent and the present list lost.
        MsgBoxAbort(f.sErro);
    }
    CdsMov_Finaceiro->Close();
    CdsMov_Finaceiro->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(f.filtro, f.iOpcao).decode());
    // Captions and columns are set after each load, because they are attached to the fields of the
    // data just received.
    pTitulos(CdsMov_Finaceiro, DBGridMov_Financeiro,
             {{"Dta_Baixa", "Data"}, {"DscPlanoCta", "Plano de Conta"}, {"DscHistTitulo", "Histórico"},
              {"Nro_Docto", "Documento"}, {"Vlr_Operacao", "Valor"}});
    pTotaisMovimentos();
}

// Recomputes the boxes under the movement list and the state of its buttons from the rows now
// loaded. It sends no new search, though in calendar mode it does ask the server for the balance.
void TFrmModMov_Financeiro::pTotaisMovimentos()
{
    DBGridMov_Financeiro->setEnabled(false);
    // The guard enables the grid again even when the balance query below fails with an exception.
    const auto reabilita = qScopeGuard([this] { DBGridMov_Financeiro->setEnabled(true); });
    const TotaisMovimento t = fTotais(CdsMov_Finaceiro);
    EdVlr_CreditoMovFinanceiro->setText(fTextoMoeda(t.vCredito));
    EdQtd_CreditoMovFinanceiro->setText(QString::number(t.iCreditos));
    EdVlr_DebitoMovFinanceiro->setText(fTextoMoeda(t.vDebito));
    EdQtd_DebitoMovFinanceiro->setText(QString::number(t.iDebitos));
    EdVlr_TotalMovFinanceiro->setText(fTextoMoeda(t.Saldo()));
    const bool calendario = RgpTipoPesqMovFinanceiro->checkedId() == 0;
    // The current balance is fetched in calendar mode only; in parameter mode it is zero. The
    // value is kept in m_saldoAtual because pAjustaSaldo continues from it.
    m_saldoAtual = calendario ? fSaldoConta(QDate()) : Currency();
    EdVlr_SaldoAtualMovFinaceiro->setText(fTextoMoeda(m_saldoAtual));
    BtnInMov_Financeiro->setEnabled(ContaEscolhida() > 0);
    // Editing needs a line, so the button is off for a search that found nothing.
    BtnEdMov_Financeiro->setEnabled(CdsMov_Finaceiro->Active() && !CdsMov_Finaceiro->IsEmpty());
}

// Reconciles one account over a period: checks the criteria, loads the movements, then fills in
// the totals and the balances before the period and today. It follows the path of
// pPesquisaMovimentos but has its own dataset, so the two lists can be open together.
void TFrmModMov_Financeiro::pConcilia()
{
    const FiltroTitulos f = fFiltroConciliacao(fEmpresaLogada(), ContaEscolhida(), fDataCampo(m_filtro, "Dta_InicialConc"),
                                               fDataCampo(m_filtro, "Dta_FinalConc"));
    if (!f.sErro.isEmpty()) {
        // The rule function says which control is at fault: the account, the final date, or else
        // the initial date. This class does not disable these three, so the focus is set without
        // the test used in the movement search.
        QWidget* foco = f.foco == FocoPesquisa::Conta       ? static_cast<QWidget*>(DBLkpCmbCta_Operacao)
                        : f.foco == FocoPesquisa::DataFinal ? static_cast<QWidget*>(DtpDta_FinalConciliacao)
                                                            : static_cast<QWidget*>(DtpDta_InicialConciliacao);
        foco->setFocus();
        MsgBoxAbort(f.sErro);
    }
    CdsConciliacao->Close();
    CdsConciliacao->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(f.filtro, f.iOpcao).decode());
    pTitulos(CdsConciliacao, DBGridConciliacao,
             {{"Nro_Docto", "Documento"}, {"Parcela", "Parcela"}, {"Dta_Emissao", "Emissão"},
              {"Dta_Vencimento", "Vencimento"}, {"DscHistTitulo", "Histórico"}, {"Dta_Baixa", "Data"},
              {"DscOperFinanceiro", "Operação Em"}, {"Vlr_Operacao", "Valor"}, {"Nome_Pessoa", "Cliente ou Fornecedor"},
              {"DscPlanoCta", "Plano de Conta"}});
    DBGridConciliacao->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { DBGridConciliacao->setEnabled(true); });
    const TotaisMovimento t = fTotais(CdsConciliacao);
    EdVlr_CreditoConciliacao->setText(fTextoMoeda(t.vCredito));
    EdQtd_CreditoConciliacao->setText(QString::number(t.iCreditos));
    EdVlr_DebitoConciliacao->setText(fTextoMoeda(t.vDebito));
    EdQtd_DebitoConciliacao->setText(QString::number(t.iDebitos));
    EdVlr_SaldoFinal->setText(fTextoMoeda(t.Saldo()));
    // The opening balance is the latest one dated before the first day of the period, so a balance
    // of that first day does not count in it.
    EdVlr_SaldoAnterior->setText(fTextoMoeda(fSaldoConta(fDataCampo(m_filtro, "Dta_InicialConc"))));
    // An invalid date asks for the latest balance with no limit, which may be later than the end
    // of the period.
    EdVlr_SaldoAtualConciliacao->setText(fTextoMoeda(fSaldoConta(QDate())));
}

// Serves the three movement buttons and the double click. It opens the title dataset on a new or
// an existing title and then chooses the form by the title's type, so both cases share the last
// part.
void TFrmModMov_Financeiro::BtnMov_FinanceiroClick(QPushButton* Sender)
{
    // The Tag of the include button serves as a flag for this call: 0 goes on to the form, and 1,
    // set below when the title is not found, ends without one.
    SetTag(BtnInMov_Financeiro, 0);
    CdsTitulos->Close();
    if (Sender == BtnExMov_Financeiro)
        MsgBoxAbort(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo®"
                                   " ou o Suporte Técnico."));
    if (CdsTitulos->params().count() == 0)
        CdsTitulos->FetchParams();
    // The forms further down are local to inner blocks, so they are destroyed before this guard
    // closes the dataset they show.
    const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
    if (Sender == BtnInMov_Financeiro) {
        TFrmNovoMov_Financeiro escolha(this);
        // Leaving the choice dialog in another way than OK ends here, before the dataset is
        // opened, so no new title is begun.
        if (ShowModal(&escolha) != mrOk)
            Abort();
        const int tipo = escolha.Escolha();
        // The pair -1 and -1 is meant to find no title. It opens the dataset empty but with its
        // fields, ready for Append.
        CdsTitulos->params()[0].value = -1;
        CdsTitulos->params()[1].value = -1;
        CdsTitulos->Open();
        // Append triggers BeforeInsert, which checks the right to include before the fields below
        // are filled.
        CdsTitulos->Append();
        // Choice 2 becomes a title of type 3 and the others type 2. Together with the next line,
        // choice 0 gives type 2 with operation 0, choice 1 gives type 2 with operation 1, and
        // choice 2 gives type 3 with operation 0.
        CdsTitulos->FieldByName(QStringLiteral("Tipo_Titulo"))->SetAsInteger(tipo == 2 ? 3 : 2);
        CdsTitulos->FieldByName(QStringLiteral("Operacao"))->SetAsInteger(tipo == 1 ? 1 : 0);
    } else {
        CdsTitulos->params()[0].value = fEmpresaLogada();
        CdsTitulos->params()[1].value = fInteiroCampo(CdsMov_Finaceiro, "ID_Titulo");
        CdsTitulos->Open();
        if (CdsTitulos->IsEmpty())
            SetTag(BtnInMov_Financeiro, 1);
    }
    if (Tag(BtnInMov_Financeiro) != 0)
        return;
    // The type is read from the dataset for new titles as well. Type 2 opens the movement form and
    // type 3 the transfer form; another type opens nothing.
    const int tipo = fInteiroCampo(CdsTitulos, "Tipo_Titulo");
    if (tipo == 2) {
        TFrmMov_Financeiro form(this, this);
        form.DsMov_Financeiro->SetDataSet(CdsTitulos);
        ShowModal(&form);
    } else if (tipo == 3) {
        TFrmMov_Transferencia form(this, this);
        form.DsMov_Financeiro->SetDataSet(CdsTitulos);
        ShowModal(&form);
    }
}

// Carries a change over to the balance on screen without asking the server. The result is stored
// back, so several calls in a row build on each other until pTotaisMovimentos replaces the value.
void TFrmModMov_Financeiro::pAjustaSaldo(Currency vValor, int iOperacao, bool bEstorno)
{
    if (ContaEscolhida() <= 0)
        return;
    m_saldoAtual = fSaldoAposMovimento(m_saldoAtual, vValor, iOperacao, bEstorno);
    EdVlr_SaldoAtualMovFinaceiro->setText(fTextoMoeda(m_saldoAtual));
}

// Adds a line to the list on screen, so that a new movement shows without a new search. The row
// goes into the local dataset, and the totals are left to pTotaisMovimentos.
void TFrmModMov_Financeiro::pAcrescentaMovimento(int iID_Titulo, const QDate& dBaixa, const QVariant& vNro_Docto,
                                                 Currency vValor, int iOperacao, const QString& sHistorico,
                                                 const QString& sPlano)
{
    // With no list open there are no fields to fill, so the call does nothing.
    if (!CdsMov_Finaceiro->Active())
        return;
    CdsMov_Finaceiro->Append();
    CdsMov_Finaceiro->FieldByName(QStringLiteral("ID_Titulo"))->SetAsInteger(iID_Titulo);
    CdsMov_Finaceiro->FieldByName(QStringLiteral("Dta_Baixa"))->SetValue(dBaixa);
    // An invalid variant stands for no document number, and the field is then left untouched.
    if (vNro_Docto.isValid())
        CdsMov_Finaceiro->FieldByName(QStringLiteral("Nro_Docto"))->SetValue(vNro_Docto);
    // Currency is not a type QVariant knows by itself, so it has to be wrapped with fromValue.
    // Readers such as fTotais take it out again with value<Currency>().
    CdsMov_Finaceiro->FieldByName(QStringLiteral("Vlr_Operacao"))->SetValue(QVariant::fromValue(vValor));
    CdsMov_Finaceiro->FieldByName(QStringLiteral("Operacao"))->SetAsInteger(iOperacao);
    CdsMov_Finaceiro->FieldByName(QStringLiteral("DscHistTitulo"))->SetAsString(sHistorico);
    CdsMov_Finaceiro->FieldByName(QStringLiteral("DscPlanoCta"))->SetAsString(sPlano);
    CdsMov_Finaceiro->Post();
    BtnEdMov_Financeiro->setEnabled(true);
}

// Changes the texts of the current line of the list. It takes no title number, so the cursor must
// still be on the title that was edited.
void TFrmModMov_Financeiro::pAtualizaDescricoes(const QString& sHistorico, const QString& sPlano)
{
    if (!CdsMov_Finaceiro->Active() || CdsMov_Finaceiro->IsEmpty())
        return;
    CdsMov_Finaceiro->Edit();
    CdsMov_Finaceiro->FieldByName(QStringLiteral("DscHistTitulo"))->SetAsString(sHistorico);
    CdsMov_Finaceiro->FieldByName(QStringLiteral("DscPlanoCta"))->SetAsString(sPlano);
    CdsMov_Finaceiro->Post();
}

// Takes the title's lines out of the list on screen. The edit button is set afterwards, because
// removing the last line leaves nothing to edit.
void TFrmModMov_Financeiro::pRemoveMovimento(int iID_Titulo)
{
    if (!CdsMov_Finaceiro->Active())
        return;
    pRemoveLinhasTitulo(CdsMov_Finaceiro, iID_Titulo);
    BtnEdMov_Financeiro->setEnabled(!CdsMov_Finaceiro->IsEmpty());
}

// Closes the lists, lookups and title datasets. The filter row in m_filtro is left open, because
// the date pickers stay bound to it; its dates remain if the same form is shown again.
void TFrmModMov_Financeiro::FormClose()
{
    for (ClientDataSet* c : {CdsMov_Finaceiro, CdsConciliacao, CdsTitulos, CdsTit_Parcela, CdsCta_Operacao, CdsHist_Titulo,
                             CdsPla_Contas})
        c->Close();
    for (AbaTitulos& a : Paginas)
        a.Lista->Close();
}

} // namespace vemo

#include "moc_UModMov_Financeiro.cpp"
