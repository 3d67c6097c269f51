#include "UCta_Receber.h"

#include "UCta_Pagar.h"
#include "UCta_ReceberParc.h"
#include "UCta_ReceberComum.h"
#include "UCta_ReceberRegras.h"
#include "UFinanceiroRegras.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QColor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace finance;

namespace {

QString sqlContasOrigem()
{
    return QStringLiteral("SELECT B.Cod_Banco, B.Nome || '  ' || CB.Cta_Numero || ' - ' || CB.Cta_Digito AS DscConta,"
                          " CB.ID_CtaBancaria, CB.ID_Carteira, BC.ID_EspecieDocumento FROM Bancos B"
                          " INNER JOIN Cta_Bancarias CB ON B.Cod_Banco = CB.Cod_Banco"
                          " LEFT JOIN Banc_Carteiras BC ON BC.ID_Carteira = CB.ID_Carteira");
}

void editaSePreciso(ClientDataSet* Cds)
{
    if (!Cds->IsEditing())
        Cds->Edit();
}

QColor corDe(CorParcela c)
{
    switch (c) {
    case CorParcela::Vermelho:
        return QColor(255, 0, 0);
    case CorParcela::Azul:
        return QColor(0, 0, 255);
    case CorParcela::VerdeEscuro:
        return QColor(0, 128, 64);
    case CorParcela::Marrom:
        return QColor(128, 0, 0);
    case CorParcela::Padrao:
        break;
    }
    return {};
}

} // namespace

TFrmCta_Receber::TFrmCta_Receber(QWidget* parent) : TFrmCta_Receber(parent, false) {}

qint16 TFrmCta_Receber::Modulo() const
{
    return fModuloTitulos(m_bPagar);
}

TFrmCta_Receber::TFrmCta_Receber(QWidget* parent, bool bPagar) : FormBase(parent), m_bPagar(bPagar)
{
    setObjectName(bPagar ? QStringLiteral("FrmCta_Pagar") : QStringLiteral("FrmCta_Receber"));
    SetCaption(bPagar ? QStringLiteral("Vemo® q5 - Contas a Pagar") : QStringLiteral("Vemo® q5 - Contas a Receber"));
    DsCta_Receber = new DataSource(this);
    DsCta_Receber->setObjectName(bPagar ? QStringLiteral("DsCta_Pagar") : QStringLiteral("DsCta_Receber"));
    CdsTit_Obs = fConjuntoForm(this, "CdsTit_Obs");
    CdsTit_Obs->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Obs->SetProviderName(QStringLiteral("DspTit_Obs"));
    CdsTit_Parcelas = fConjuntoForm(this, "CdsTit_Parcelas");
    CdsTit_Parcelas->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Parcelas->SetProviderName(QStringLiteral("DspTit_Parcelas"));
    CdsTit_Parcelas->SetTag(Modulo());
    CdsPla_Contas = fConjuntoForm(this, "CdsPla_Contas");
    CdsHist_Titulo = fConjuntoForm(this, "CdsHist_Titulo");
    CdsCta_Origem = fConjuntoForm(this, "CdsCta_Origem");
    DataSource* ds = DsCta_Receber;

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LbCta_Receber = fTituloJanela(this, bPagar ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber"));
    LbID = MakeLabel(this, "LbID", QString());
    LbID->setVisible(false);
    topo->addWidget(LbCta_Receber);
    topo->addStretch(1);
    raiz->addLayout(topo);

    auto* cab = MakeNamed<QGroupBox>(this, "PanelCabecalho");
    cab->setTitle(QStringLiteral("Documento"));
    auto* g = new QGridLayout(cab);
    DBEdNro_Docto = fCampoGrade<DBEdit>(cab, g, "LbNro_Docto", QStringLiteral("Nº Documento"), "DBEdNro_Docto", ds,
                                        "Nro_Docto", 0, 0);
    DtpDta_Emissao = fCampoGrade<DBDataPicker>(cab, g, "LbDta_Emissao", QStringLiteral("Emissão"), "DtpDta_Emissao", ds,
                                               "Dta_Emissao", 0, 1);
    DBEdVlr_Titulo = fCampoGrade<DBEdit>(cab, g, "LbVlr_Titulo", QStringLiteral("Valor do Documento"), "DBEdVlr_Titulo",
                                         ds, "Vlr_Titulo", 0, 2);
    LbCod_Cliente = MakeLabel(cab, "LbCod_Cliente", bPagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"));
    g->addWidget(LbCod_Cliente, 2, 0);
    EdCod_Cliente = MakeNamed<QLineEdit>(cab, "EdCod_Cliente");
    EdCod_Cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")),
                                                                EdCod_Cliente));
    g->addWidget(EdCod_Cliente, 3, 0);
    LbPesqClientes = fLinkTitulo(cab, "LbPesqClientes", QStringLiteral("Pesquisar"));
    g->addWidget(LbPesqClientes, 2, 1, Qt::AlignLeft);
    EdNome_Cliente = MakeNamed<QLineEdit>(cab, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    SetReadOnlyLook(EdNome_Cliente, true);
    g->addWidget(EdNome_Cliente, 3, 1, 1, 2);
    LbCod_PlaConta = MakeLabel(cab, "LbCod_PlaConta", QStringLiteral("Plano de Contas"));
    g->addWidget(LbCod_PlaConta, 4, 0, 1, 2);
    auto* plano = new QHBoxLayout;
    MEdCod_PlaConta = MakeNamed<MaskEdit>(cab, "MEdCod_PlaConta");
    MEdCod_PlaConta->SetEditMask(QStringLiteral("99.99.999;0; "));
    MEdCod_PlaConta->setMaximumWidth(90);
    plano->addWidget(MEdCod_PlaConta);
    DBLkpCmbPla_Contas = MakeNamed<DBLookupComboBox>(cab, "DBLkpCmbPla_Contas");
    DBLkpCmbPla_Contas->setDataSource(ds);
    DBLkpCmbPla_Contas->setDataField(QStringLiteral("ID_PlaConta"));
    plano->addWidget(DBLkpCmbPla_Contas, 1);
    g->addLayout(plano, 5, 0, 1, 2);
    DBLkpCmbPla_Contas->SetListDataSet(CdsPla_Contas);
    DBLkpCmbPla_Contas->SetKeyField(QStringLiteral("ID_PlaConta"));
    DBLkpCmbPla_Contas->SetListField(QStringLiteral("Descricao"));
    // Expense accounts for payables (kind 0), revenue accounts for receivables (kind 1).
    pListaEscolha(DBLkpCmbPla_Contas, [this] {
        pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                            " WHERE Tipo_PlaConta = :Tipo AND Nivel = 3 AND Status = 0"
                                                            " ORDER BY Descricao"),
                              {{QStringLiteral("Tipo"), m_bPagar ? 0 : 1}});
    });
    DBLkpCmbHist_Titulo = fCampoGrade<DBLookupComboBox>(cab, g, "LbID_HistTitulo", QStringLiteral("Histórico"),
                                                        "DBLkpCmbHist_Titulo", ds, "ID_HistTitulo", 2, 2);
    DBLkpCmbHist_Titulo->SetListDataSet(CdsHist_Titulo);
    DBLkpCmbHist_Titulo->SetKeyField(QStringLiteral("ID_HistTitulo"));
    DBLkpCmbHist_Titulo->SetListField(QStringLiteral("Descricao"));
    pListaEscolha(DBLkpCmbHist_Titulo, [this] {
        pRetornaDataSetServer(CdsHist_Titulo, m_bPagar ? QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo"
                                                                        " WHERE Cta_Pagar = 0 ORDER BY Descricao")
                                                       : QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo"
                                                                        " WHERE Cta_Receber = 0 ORDER BY Descricao"));
    });
    LbCadHist_Titulo = fLinkTitulo(cab, "LbCadHist_Titulo", QStringLiteral("Cadastro"));
    g->addWidget(LbCadHist_Titulo, 4, 2, Qt::AlignRight);
    if (bPagar) {
        CdsCto_Custos = fConjuntoForm(this, "CdsCto_Custos");
        DBLkpCmbCto_Custos = fCampoGrade<DBLookupComboBox>(cab, g, "LbID_CtoCusto", QStringLiteral("Centro de Custo"),
                                                           "DBLkpCmbCto_Custos", ds, "ID_CtoCusto", 2, 3);
        fLigaLista(DBLkpCmbCto_Custos, CdsCto_Custos, "ID_CtoCusto", "Descricao");
        pListaEscolha(DBLkpCmbCto_Custos, [this] {
            pRetornaDataSetServer(CdsCto_Custos, QStringLiteral("SELECT ID_CtoCusto, Descricao FROM Cto_Custos"
                                                                " WHERE Status = 0 ORDER BY Descricao"));
        });
    }
    DBMemoObs = fCampoGrade<DBMemo>(cab, g, "LbObs", QStringLiteral("Observação"), "DBMemoObs",
                                    new DataSource(CdsTit_Obs, this), "Obs", 3, 0, 3);
    DBMemoObs->setMaximumHeight(60);
    raiz->addWidget(cab);

    PgcTitulo = MakeNamed<QTabWidget>(this, "PgcTitulo");
    TabShtGerarParcelas = MakeNamed<QWidget>(PgcTitulo, "TabShtGerarParcelas");
    auto* ger = new QGridLayout(TabShtGerarParcelas);
    ger->addWidget(MakeLabel(TabShtGerarParcelas, "LbNroParcelas", QStringLiteral("Informe o Número de Parcelas")), 0, 0);
    EdNroParcelas = MakeNamed<QLineEdit>(TabShtGerarParcelas, "EdNroParcelas");
    EdNroParcelas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")),
                                                                EdNroParcelas));
    ger->addWidget(EdNroParcelas, 1, 0);
    ger->addWidget(MakeLabel(TabShtGerarParcelas, "LbDiasVencimento", QStringLiteral("Dias para Vencimento da 1ª Parcela")),
                   0, 1);
    EdDiasVencimento = MakeNamed<QSpinBox>(TabShtGerarParcelas, "EdDiasVencimento");
    EdDiasVencimento->setRange(0, 3660);
    ger->addWidget(EdDiasVencimento, 1, 1);
    ger->addWidget(MakeLabel(TabShtGerarParcelas, "LbIntervaloDias", QStringLiteral("Intervalo de Dias entre as Parcelas")),
                   0, 2);
    EdIntervaloDias = MakeNamed<QSpinBox>(TabShtGerarParcelas, "EdIntervaloDias");
    EdIntervaloDias->setRange(0, 3660);
    ger->addWidget(EdIntervaloDias, 1, 2);
    CkbFixarDias = MakeNamed<QCheckBox>(TabShtGerarParcelas, "CkbFixarDias");
    CkbFixarDias->setText(QStringLiteral("Fixar Dias do Vencimento"));
    ger->addWidget(CkbFixarDias, 1, 3);
    ger->addWidget(MakeLabel(TabShtGerarParcelas, "LbID_CtaOrigem", QStringLiteral("Conta")), 2, 0);
    DBLkpCmbCta_Origem = MakeNamed<DBLookupComboBox>(TabShtGerarParcelas, "DBLkpCmbCta_Origem");
    DBLkpCmbCta_Origem->SetListDataSet(CdsCta_Origem);
    DBLkpCmbCta_Origem->SetKeyField(QStringLiteral("ID_CtaBancaria"));
    DBLkpCmbCta_Origem->SetListField(QStringLiteral("DscConta"));
    pListaEscolha(DBLkpCmbCta_Origem, [this] {
        const Field* documento = DM1->CdsEmpConn->FindField(QStringLiteral("Nro_Docto"));
        pRetornaDataSetServer(CdsCta_Origem,
                              sqlContasOrigem() + QStringLiteral(" WHERE ")
                                  + fFiltroCta_Bancarias(QString::number(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa")),
                                                         documento ? documento->AsString() : QString())
                                  + QStringLiteral(" ORDER BY DscConta"));
    });
    ger->addWidget(DBLkpCmbCta_Origem, 3, 0, 1, 3);
    BtnAtender = MakeButton(TabShtGerarParcelas, "BtnAtender", QStringLiteral("Gerar Parcelas"));
    ger->addWidget(BtnAtender, 3, 3);
    ger->setRowStretch(4, 1);
    PgcTitulo->addTab(TabShtGerarParcelas, QStringLiteral("Dados para Gerar Parcelas"));

    TabShtParcelas = MakeNamed<QWidget>(PgcTitulo, "TabShtParcelas");
    auto* par = new QVBoxLayout(TabShtParcelas);
    DBGridTit_Parcelas = MakeNamed<DBGrid>(TabShtParcelas, "DBGridTit_Parcelas");
    DBGridTit_Parcelas->setDataSource(new DataSource(CdsTit_Parcelas, DBGridTit_Parcelas));
    DBGridTit_Parcelas->SetReadOnly(true);
    DBGridTit_Parcelas->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridTit_Parcelas);
    DBGridTit_Parcelas->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole || VistaRecebidas() || !CdsTit_Parcelas->Active())
            return {};
        const Field* st = CdsTit_Parcelas->FindField(QStringLiteral("Status"));
        const Field* venc = CdsTit_Parcelas->FindField(QStringLiteral("Dta_Vencimento"));
        if (!st || !venc)
            return {};
        const QColor c = corDe(fCorParcela(CdsTit_Parcelas->valueAt(row, st->Index()).toInt(),
                                           CdsTit_Parcelas->valueAt(row, venc->Index()).toDate(), DataTrabalho()));
        return c.isValid() ? QVariant(c) : QVariant();
    });
    par->addWidget(DBGridTit_Parcelas, 1);
    auto* bp = new QHBoxLayout;
    BtnEdTit_Parcelas = MakeButton(TabShtParcelas, "BtnEdTit_Parcelas", QStringLiteral("&Editar"));
    BtnInTit_Parcelas = MakeButton(TabShtParcelas, "BtnInTit_Parcelas", QStringLiteral("&Incluir"));
    BtnExTit_Parcelas = MakeButton(TabShtParcelas, "BtnExTit_Parcelas", QStringLiteral("&Excluir"));
    bp->addStretch(1);
    bp->addWidget(BtnEdTit_Parcelas);
    bp->addWidget(BtnInTit_Parcelas);
    bp->addWidget(BtnExTit_Parcelas);
    par->addLayout(bp);
    PgcTitulo->addTab(TabShtParcelas, QStringLiteral("Parcelas"));
    raiz->addWidget(PgcTitulo, 1);

    auto* rod = new QHBoxLayout;
    rod->addWidget(MakeLabel(this, "LbUsu_Cad", QStringLiteral("Cadastrado por")));
    EdUsu_Cad = MakeNamed<QLineEdit>(this, "EdUsu_Cad");
    rod->addWidget(EdUsu_Cad);
    rod->addWidget(MakeLabel(this, "LbDta_Cad", QStringLiteral("Em")));
    EdDta_Cad = MakeNamed<QLineEdit>(this, "EdDta_Cad");
    rod->addWidget(EdDta_Cad);
    for (QLineEdit* e : {EdUsu_Cad, EdDta_Cad}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    rod->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    rod->addWidget(BtnOk);
    rod->addWidget(BtnCancelar);
    raiz->addLayout(rod);

    // The instalment datasets send the command the instalment form left in
    // the holder; a refusal reaches the user with the server's message.
    for (ClientDataSet* c : {CdsTit_Parcelas}) {
        c->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
            const QString comando = Hint(BtnInTit_Parcelas);
            if (!comando.isEmpty())
                ownerData = comando;
        };
    }
    connect(BtnAtender, &QPushButton::clicked, this, [this] { Guard([this] { BtnAtenderClick(); }); });
    for (QPushButton* b : {BtnEdTit_Parcelas, BtnInTit_Parcelas, BtnExTit_Parcelas})
        connect(b, &QPushButton::clicked, this, [this, b] { Guard([this, b] { BtnParcelasClick(b); }); });
    connect(DBGridTit_Parcelas, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (BtnEdTit_Parcelas->isEnabled())
                BtnParcelasClick(BtnEdTit_Parcelas);
        });
    });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guard([this] { BtnOkClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { Guard([this] { done(mrCancel); }); });
    connect(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { Guard([this] { EdCod_ClienteExit(); }); });
    connect(LbPesqClientes, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqClientesClick(); }); });
    connect(LbCadHist_Titulo, &QLabel::linkActivated, this, [this] { Guard([this] { LbCadHist_TituloClick(); }); });
    pLigaEnterProximo(MEdCod_PlaConta);
    MEdCod_PlaConta->installEventFilter(this);
    connect(MEdCod_PlaConta, &QLineEdit::editingFinished, this, [this] { Guard([this] { MEdCod_PlaContaExit(); }); });
    connect(DBLkpCmbPla_Contas, QOverload<int>::of(&QComboBox::activated), this, [this](int) {
        Guard([this] { DBLkpCmbPla_ContasEscolha(); });
    });
    connect(EdNroParcelas, &QLineEdit::textChanged, this, [this] { pFixarDias(); });
    connect(CkbFixarDias, &QCheckBox::toggled, this, [this] { pFixarDias(); });
    resize(1000, kMaxFormHeight);
}

ClientDataSet* TFrmCta_Receber::Titulo() const
{
    return DsCta_Receber->DataSet();
}

QDate TFrmCta_Receber::DataTrabalho() const
{
    return QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy"));
}

bool TFrmCta_Receber::VistaRecebidas() const
{
    return Tag(DsCta_Receber) == 1;
}

void TFrmCta_Receber::FormShow()
{
    ClientDataSet* t = Titulo();
    if (!t)
        Abort();
    if (QWidget* pai = parentWidget()) {
        if (auto* cal = pai->findChild<QLabel*>(QStringLiteral("LbCalendario")))
            SetHint(LbID, Hint(cal));
    }
    EdNroParcelas->setText(QStringLiteral("1"));
    EdDiasVencimento->setValue(10);
    EdIntervaloDias->setValue(30);
    CkbFixarDias->setChecked(true);
    pFixarDias();
    if (!t->IsEditing()) {
        SetTag(this, 1);
        pModoInclusao(false);
        pMostraAuditoria(t, EdUsu_Cad, EdDta_Cad);
        if (VistaRecebidas()) {
            SetCaption(m_bPagar ? QStringLiteral("Vemo® q5 - Contas Pagas") : QStringLiteral("Vemo® q5 - Contas Recebidas"));
            LbCta_Receber->setText(m_bPagar ? QStringLiteral("Contas Pagas") : QStringLiteral("Contas Recebidas"));
            CdsTit_Parcelas->SetProviderName(QStringLiteral("DspTit_ParcelasBx"));
        }
        pAbreParcelas();
    } else {
        SetTag(this, 0);
        const std::pair<const char*, QVariant> padroes[] = {
            {"ID_Empresa", fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa")}, {"Tipo_Titulo", m_bPagar ? 0 : 1},
            {"Operacao", m_bPagar ? 0 : 1},
            {"Orig_Registro", 0}, {"Status", 0}, {"ID_Usu_Cad", fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario")}};
        for (const auto& [campo, valor] : padroes)
            t->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
        pModoInclusao(true);
        pRetornaDataSetServer(CdsCta_Origem, sqlContasOrigem() + QStringLiteral(" WHERE CB.ID_CtaBancaria = -1"));
        SetCaption(windowTitle() + fSufixoNovoRegistro());
    }
    pFormatoValores(t);
    pAbreObs();
    const int pessoa = fInteiroCampo(t, "ID_Pessoa");
    if (pessoa > 0) {
        EdCod_Cliente->setText(QString::number(pessoa));
        EdNome_Cliente->setText(fRetornaCampo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = :ID"),
                                              QStringLiteral("Nome"), {{QStringLiteral("ID"), pessoa}}));
    }
    SetHint(LbCod_Cliente, EdCod_Cliente->text());
    pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                        " WHERE ID_PlaConta = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(t, "ID_PlaConta", -1)}});
    pRetornaDataSetServer(CdsHist_Titulo, QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo"
                                                         " WHERE ID_HistTitulo = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(t, "ID_HistTitulo", -1)}});
    MEdCod_PlaConta->SetText(fValorCampo(CdsPla_Contas, "Cod_PlaConta").toString());
    SetHint(LbCod_PlaConta, MEdCod_PlaConta->Text());
    if (CdsCto_Custos)
        pRetornaDataSetServer(CdsCto_Custos, QStringLiteral("SELECT ID_CtoCusto, Descricao FROM Cto_Custos"
                                                            " WHERE ID_CtoCusto = :ID"),
                              {{QStringLiteral("ID"), fInteiroCampo(t, "ID_CtoCusto", -1)}});
    pHabBtnsParcelas();
}

void TFrmCta_Receber::pModoInclusao(bool bInclusao)
{
    PgcTitulo->setTabVisible(PgcTitulo->indexOf(TabShtGerarParcelas), bInclusao);
    PgcTitulo->setTabVisible(PgcTitulo->indexOf(TabShtParcelas), !bInclusao);
    PgcTitulo->setCurrentWidget(bInclusao ? TabShtGerarParcelas : TabShtParcelas);
    for (DBEdit* e : {DBEdNro_Docto, DBEdVlr_Titulo})
        pHabDBEdit(e, bInclusao);
    DtpDta_Emissao->setEnabled(bInclusao);
    pHabEdit(EdCod_Cliente, bInclusao);
    LbPesqClientes->setEnabled(bInclusao);
}

bool TFrmCta_Receber::eventFilter(QObject* watched, QEvent* event)
{
    // The code as it was when the field was entered: leaving it unchanged
    // looks nothing up.
    if (watched == MEdCod_PlaConta && event->type() == QEvent::FocusIn)
        SetHint(LbCod_PlaConta, MEdCod_PlaConta->Text());
    return FormBase::eventFilter(watched, event);
}

void TFrmCta_Receber::LbPesqClientesClick()
{
    const auto pessoa = fEscolhePessoaTitulo(m_bPagar);
    if (!pessoa)
        return;
    ClientDataSet* t = Titulo();
    editaSePreciso(t);
    t->FieldByName(QStringLiteral("ID_Pessoa"))->SetAsInteger(pessoa->first);
    EdCod_Cliente->setText(QString::number(pessoa->first));
    EdNome_Cliente->setText(pessoa->second);
    SetHint(LbCod_Cliente, EdCod_Cliente->text());
}

void TFrmCta_Receber::LbCadHist_TituloClick()
{
    pCadastroDaLista(136, DM1->CdsHist_Titulo, FiltroPesquisa{m_bPagar ? QStringLiteral("Pagar") : QStringLiteral("Receber")},
                     QStringLiteral("Históricos de Lançamento de Títulos"), "ID_HistTitulo", DBLkpCmbHist_Titulo,
                     CdsHist_Titulo,
                     QStringLiteral("SELECT ID_HistTitulo, Descricao FROM Hist_Titulo WHERE ID_HistTitulo = :ID"));
}

void TFrmCta_Receber::MEdCod_PlaContaExit()
{
    const QString codigo = MEdCod_PlaConta->Text().trimmed();
    if (codigo == Hint(LbCod_PlaConta))
        return;
    ClientDataSet* t = Titulo();
    if (codigo.isEmpty()) {
        SetHint(LbCod_PlaConta, QString());
        editaSePreciso(t);
        t->FieldByName(QStringLiteral("ID_PlaConta"))->Clear();
        return;
    }
    const QString id = fRetornaCampo(QStringLiteral("SELECT ID_PlaConta FROM Pla_Contas WHERE Tipo_PlaConta = :T"
                                                    " AND Nivel = 3 AND Status = 0 AND Cod_PlaConta = :C"),
                                     QStringLiteral("ID_PlaConta"),
                                     {{QStringLiteral("T"), m_bPagar ? 0 : 1}, {QStringLiteral("C"), codigo}});
    if (id.isEmpty()) {
        SetHint(LbCod_PlaConta, QString());
        MEdCod_PlaConta->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    SetHint(LbCod_PlaConta, codigo);
    editaSePreciso(t);
    t->FieldByName(QStringLiteral("ID_PlaConta"))->SetAsInteger(id.toInt());
    if (!CdsPla_Contas->Active() || !CdsPla_Contas->Locate(QStringLiteral("ID_PlaConta"), id.toInt()))
        pRetornaDataSetServer(CdsPla_Contas, QStringLiteral("SELECT ID_PlaConta, Cod_PlaConta, Descricao FROM Pla_Contas"
                                                            " WHERE ID_PlaConta = :ID"),
                              {{QStringLiteral("ID"), id.toInt()}});
}

void TFrmCta_Receber::DBLkpCmbPla_ContasEscolha()
{
    const int id = fInteiroCampo(Titulo(), "ID_PlaConta");
    if (id <= 0 || !CdsPla_Contas->Active() || !CdsPla_Contas->Locate(QStringLiteral("ID_PlaConta"), id))
        return;
    const QString codigo = fValorCampo(CdsPla_Contas, "Cod_PlaConta").toString();
    if (codigo != MEdCod_PlaConta->Text()) {
        MEdCod_PlaConta->SetText(codigo);
        SetHint(LbCod_PlaConta, codigo);
    }
}

void TFrmCta_Receber::pFixarDias()
{
    const int parcelas = EdNroParcelas->text().toInt();
    CkbFixarDias->setEnabled(fFixarDiasOferecido(parcelas));
    EdIntervaloDias->setEnabled(fIntervaloHabilitado(parcelas, CkbFixarDias->isChecked()));
}

void TFrmCta_Receber::EdCod_ClienteExit()
{
    const QString codigo = EdCod_Cliente->text().trimmed();
    if (codigo == Hint(LbCod_Cliente))
        return;
    ClientDataSet* t = Titulo();
    if (codigo.isEmpty()) {
        EdNome_Cliente->clear();
        SetHint(LbCod_Cliente, QString());
        editaSePreciso(t);
        t->FieldByName(QStringLiteral("ID_Pessoa"))->Clear();
        return;
    }
    const qint64 pessoa = fLeClienteCodigo(EdCod_Cliente, LbCod_Cliente, EdNome_Cliente, m_bPagar);
    editaSePreciso(t);
    t->FieldByName(QStringLiteral("ID_Pessoa"))->SetValue(pessoa);
}

void TFrmCta_Receber::pValidaTitulo()
{
    ClientDataSet* t = Titulo();
    TituloDigitado d;
    const Field* docto = t->FieldByName(QStringLiteral("Nro_Docto"));
    d.sNro_Docto = docto->IsNull() ? QString() : docto->AsString();
    const Field* emissao = t->FieldByName(QStringLiteral("Dta_Emissao"));
    d.dEmissao = emissao->IsNull() ? QDate() : emissao->AsDate();
    d.vTitulo = fMoedaCampo(t, "Vlr_Titulo");
    d.iID_Pessoa = fInteiroCampo(t, "ID_Pessoa");
    d.sNomeCliente = EdNome_Cliente->text();
    d.iID_PlaConta = fInteiroCampo(t, "ID_PlaConta");
    d.sPlaConta = DBLkpCmbPla_Contas->currentText();
    d.sParcelas = EdNroParcelas->text();
    d.sDiasVencimento = QString::number(EdDiasVencimento->value());
    d.bFixarDias = CkbFixarDias->isChecked();
    d.sIntervalo = QString::number(EdIntervaloDias->value());
    d.bSalvo = Tag(this) != 0;
    d.iID_CtaBancaria = DBLkpCmbCta_Origem->KeyValue().toInt();
    d.bPagar = m_bPagar;
    if (DBLkpCmbCto_Custos) {
        d.iID_CtoCusto = fInteiroCampo(t, "ID_CtoCusto");
        d.sCtoCusto = DBLkpCmbCto_Custos->currentText();
    }
    const std::optional<RecusaCampo> r = fValidaTitulo(d);
    if (!r)
        return;
    QWidget* foco = nullptr;
    switch (r->campo) {
    case CampoTitulo::Nro_Docto: foco = DBEdNro_Docto; break;
    case CampoTitulo::Dta_Emissao: foco = DtpDta_Emissao; break;
    case CampoTitulo::Vlr_Titulo: foco = DBEdVlr_Titulo; break;
    case CampoTitulo::Cliente: foco = EdCod_Cliente; break;
    case CampoTitulo::PlaConta: foco = DBLkpCmbPla_Contas; break;
    case CampoTitulo::CtoCusto: foco = DBLkpCmbCto_Custos; break;
    case CampoTitulo::Parcelas: foco = EdNroParcelas; break;
    case CampoTitulo::DiasVencimento: foco = EdDiasVencimento; break;
    case CampoTitulo::Intervalo: foco = EdIntervaloDias; break;
    case CampoTitulo::Conta: foco = DBLkpCmbCta_Origem; break;
    case CampoTitulo::Nenhum: break;
    }
    if (foco && foco->isVisible())
        foco->setFocus();
    MsgBoxAbort(r->sMensagem);
}

bool TFrmCta_Receber::fGeraParcelas()
{
    ClientDataSet* t = Titulo();
    QPushButton* holder = parentWidget() ? parentWidget()->findChild<QPushButton*>(
                                               m_bPagar ? QStringLiteral("BtnInCta_Pagar") : QStringLiteral("BtnInCta_Receber"))
                                         : nullptr;
    const auto esvazia = qScopeGuard([holder] {
        if (holder)
            SetHint(holder, QString());
    });
    const int parcelas = EdNroParcelas->text().toInt();
    fPrimeiraGravacao(
        t, QStringLiteral("ID_Titulo"),
        [&](const QVariant& id) {
            GeracaoParcelas g;
            g.iID_Titulo = id.toInt();
            g.dEmissao = t->FieldByName(QStringLiteral("Dta_Emissao"))->AsDate();
            g.vTitulo = fMoedaCampo(t, "Vlr_Titulo");
            g.iParcelas = parcelas;
            g.iDiasPrimeira = EdDiasVencimento->value();
            g.sDiaFixo = fFlagDiaFixo(parcelas, CkbFixarDias->isChecked());
            SetHint(CkbFixarDias, g.sDiaFixo);
            g.sIntervalo = QString::number(EdIntervaloDias->value());
            g.iID_CtaBancaria = DBLkpCmbCta_Origem->KeyValue().toInt();
            if (CdsCta_Origem->Locate(QStringLiteral("ID_CtaBancaria"), g.iID_CtaBancaria)) {
                if (const int c = fInteiroCampo(CdsCta_Origem, "ID_Carteira"); c > 0)
                    g.iID_Carteira = c;
                if (const int e = fInteiroCampo(CdsCta_Origem, "ID_EspecieDocumento"); e > 0 && g.iID_Carteira)
                    g.iID_EspecieDocumento = e;
            }
            g.iCobr_DiaNaoUtil = fInteiroCampo(DM1->CdsCfgConn, "Cobr_DiaNaoUtil");
            g.iID_Usuario = fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario");
            if (holder)
                SetHint(holder, m_bPagar ? fComandoI0(g) : fComandoI1(g));
        },
        [t] { pAplicaJuntos({t}); });
    SetTag(this, 1);
    pGravaObs();
    return true;
}

void TFrmCta_Receber::BtnAtenderClick()
{
    pValidaTitulo();
    if (!Confirma(QStringLiteral("Deseja realmente gerar as parcelas?")))
        Abort();
    if (!fGeraParcelas())
        return;
    pModoInclusao(false);
    pAbreParcelas();
    pHabBtnsParcelas();
    CdsCta_Origem->Close();
}

void TFrmCta_Receber::pAbreObs()
{
    CdsTit_Obs->Close();
    if (CdsTit_Obs->params().count() == 0)
        CdsTit_Obs->FetchParams();
    const int id = fInteiroCampo(Titulo(), "ID_Titulo");
    CdsTit_Obs->params()[0].value = id > 0 ? id : -1;
    CdsTit_Obs->Open();
}

void TFrmCta_Receber::pGravaObs()
{
    if (!CdsTit_Obs->Active())
        return;
    pObsDoMemo(CdsTit_Obs, DBMemoObs->toPlainText(), fInteiroCampo(Titulo(), "ID_Titulo"));
    if (CdsTit_Obs->ChangeCount() > 0)
        pAplicaJuntos({CdsTit_Obs});
}

void TFrmCta_Receber::pAbreParcelas()
{
    const int id = fInteiroCampo(Titulo(), "ID_Titulo");
    CdsTit_Parcelas->Close();
    if (CdsTit_Parcelas->params().count() == 0)
        CdsTit_Parcelas->FetchParams();
    CdsTit_Parcelas->params()[0].value = id > 0 ? id : -1;
    CdsTit_Parcelas->Open();
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro_DoctoCalc", "Documento"}, {"Parcela", "Parcela"}, {"Dta_Vencimento", "Vencimento"},
        {"Vlr_Liquido", "Valor Líquido"}, {"Nosso_Numero", "Nosso Número"}, {"Dta_Emissao", "Emissão"},
        {"Vlr_Parcela", "Valor Parcela"}, {"Vlr_Juros", "Juros Mora"}, {"Vlr_Multa", "Multa"},
        {"Vlr_TxAdm", "Taxas Administrativas"}, {"Vlr_Desconto", "Desconto"}, {"Dta_Baixa", "Data Baixa"},
        {"Vlr_Operacao", m_bPagar ? "Valor Pago" : "Valor Recebido"}, {"ID_Recibo", "Recibo"},
        {"Dta_Canc", "Cancelamento"}};
    QStringList campos;
    for (const auto& [campo, titulo] : titulos) {
        if (Field* c = CdsTit_Parcelas->FindField(QString::fromLatin1(campo))) {
            c->SetDisplayLabel(QString::fromUtf8(titulo));
            campos << c->FieldName();
        }
    }
    pFormatoValores(CdsTit_Parcelas);
    DBGridTit_Parcelas->SetColumns(campos);
}

void TFrmCta_Receber::pHabBtnsParcelas()
{
    const bool aberto = CdsTit_Parcelas->Active();
    BtnInTit_Parcelas->setEnabled(!VistaRecebidas() && Tag(this) != 0);
    BtnEdTit_Parcelas->setEnabled(aberto && !CdsTit_Parcelas->IsEmpty());
    BtnExTit_Parcelas->setEnabled(BtnInTit_Parcelas->isEnabled() && BtnEdTit_Parcelas->isEnabled());
}

void TFrmCta_Receber::BtnParcelasClick(QPushButton* Sender)
{
    if (Sender == BtnExTit_Parcelas) {
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opExcluir, true, true);
        SetTag(BtnInTit_Parcelas, 1);
        pExcluiSelecionados(CdsTit_Parcelas, DBGridTit_Parcelas, true);
        pHabBtnsParcelas();
        return;
    }
    if (Sender == BtnInTit_Parcelas) {
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opIncluir, true, true);
        ClientDataSet* t = Titulo();
        const int id = fInteiroCampo(t, "ID_Titulo");
        Currency soma;
        for (int i = 0; i < CdsTit_Parcelas->RecordCount(); ++i)
            soma += CdsTit_Parcelas->valueAt(i, CdsTit_Parcelas->FieldByName(QStringLiteral("Vlr_Liquido"))->Index())
                        .value<Currency>();
        int ultima = 0;
        for (int i = 0; i < CdsTit_Parcelas->RecordCount(); ++i)
            ultima = qMax(ultima, CdsTit_Parcelas->valueAt(i, CdsTit_Parcelas->FieldByName(QStringLiteral("Parcela"))->Index())
                                      .toInt());
        const Currency valor = fValorParcelaNova(fMoedaCampo(t, "Vlr_Titulo"), soma);
        CdsTit_Parcelas->Append();
        const std::pair<const char*, QVariant> padroes[] = {
            {"ID_Titulo", id}, {"Parcela", ultima + 1}, {"Dta_Emissao", DataTrabalho()},
            {"Vlr_Parcela", QVariant::fromValue(valor)}, {"Vlr_Liquido", QVariant::fromValue(valor)},
            {"Vlr_Juros", QVariant::fromValue(Currency())}, {"Vlr_Multa", QVariant::fromValue(Currency())},
            {"Vlr_TxAdm", QVariant::fromValue(Currency())}, {"Vlr_Desconto", QVariant::fromValue(Currency())},
            {"ID_EspecieDocumento", 13}, {"Orig_Registro", 0}, {"Situacao", 1}, {"Status", 0},
            {"ID_Usu_Cad", fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario")}};
        for (const auto& [campo, v] : padroes)
            CdsTit_Parcelas->FieldByName(QString::fromLatin1(campo))->SetValue(v);
    }
    pAbreFormParcela();
}

void TFrmCta_Receber::pAbreFormParcela()
{
    SetTag(BtnInTit_Parcelas, 0);
    {
        const std::unique_ptr<TFrmCta_ReceberParc> form(m_bPagar ? new TFrmCta_PagarParc(this)
                                                                 : new TFrmCta_ReceberParc(this));
        form->DsTit_Parcelas->SetDataSet(CdsTit_Parcelas);
        SetTag(form->DsTit_Parcelas, 0);
        form->bVistaRecebidas = VistaRecebidas();
        SetHint(form->LbID, Hint(LbID));
        ShowModal(form.get());
    }
    if (Tag(BtnInTit_Parcelas) > 0) {
        // The title read again (a new one by the key it got at its first save).
        ClientDataSet* t = Titulo();
        const int id = fInteiroCampo(t, "ID_Titulo");
        t->Close();
        if (Param* p = t->params().FindParam(QStringLiteral("ID_Empresa")))
            p->value = fEmpresaLogada();
        if (Param* p = t->params().FindParam(QStringLiteral("ID_Titulo")))
            p->value = id;
        t->Open();
        const Bookmark onde = CdsTit_Parcelas->GetBookmark();
        pAbreParcelas();
        if (VistaRecebidas() && CdsTit_Parcelas->IsEmpty()) {
            SetTag(BtnInTit_Parcelas, 0);
            m_bSemRecebidas = true;
            done(mrOk);
            return;
        }
        Q_UNUSED(onde);
    }
    SetTag(BtnInTit_Parcelas, 0);
    pHabBtnsParcelas();
}

void TFrmCta_Receber::BtnOkClick()
{
    if (Tag(this) == 0 && PgcTitulo->isTabVisible(PgcTitulo->indexOf(TabShtGerarParcelas)))
        MsgBoxAbort(QStringLiteral("É obrigatório gerar as parcelas antes de confirmar a inclusão."));
    ClientDataSet* t = Titulo();
    if (t->IsEditing() || t->ChangeCount() > 0) {
        pValidaTitulo();
        if (t->IsEditing())
            t->Post();
        pAplicaJuntos({t});
    }
    pGravaObs();
    done(mrOk);
}

bool TFrmCta_Receber::FormCloseQuery()
{
    return fPodeFecharLinha(Titulo()) && fPodeFecharLinha(CdsTit_Obs);
}

void TFrmCta_Receber::FormClose()
{
    pDescartaLinha(Titulo());
    pDescartaLinha(CdsTit_Obs);
    for (ClientDataSet* c : {CdsTit_Obs, CdsTit_Parcelas, CdsPla_Contas, CdsHist_Titulo, CdsCta_Origem, CdsCto_Custos}) {
        if (c)
            c->Close();
    }
}

} // namespace vemo

#include "moc_UCta_Receber.cpp"
