#include "UReaj_Contratos.h"

#include "UFatPedidos.h"
#include "UFaturamentoRegras.h"
#include "UFiltroPeriodo.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {


QButtonGroup* grupo(QWidget* dono, QGroupBox*& caixa, const char* nome, const QString& titulo,
                    const QStringList& itens)
{
    caixa = MakeNamed<QGroupBox>(dono, nome);
    caixa->setTitle(titulo);
    auto* l = new QHBoxLayout(caixa);
    auto* g = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i], caixa);
        b->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(nome)).arg(i));
        g->addButton(b, i);
        l->addWidget(b);
    }
    g->button(0)->setChecked(true);
    return g;
}

QCheckBox* caixa(QWidget* dono, const char* nome, const QString& texto)
{
    auto* c = MakeNamed<QCheckBox>(dono, nome);
    c->setText(texto);
    return c;
}

} // namespace

TFrmReaj_Contratos::TFrmReaj_Contratos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmReaj_Contratos"));
    SetCaption(QStringLiteral("Reajuste de Contratos & Tabelas Preços"));
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QHBoxLayout;
    QGroupBox* gb = nullptr;
    RgReajustar = grupo(this, gb, "RgReajustar", QStringLiteral("Reajustar"),
                        {QStringLiteral("Contratos"), QStringLiteral("Tabelas de Preços")});
    topo->addWidget(gb);
    RgOperacao = grupo(this, gb, "RgOperacao", QStringLiteral("Operação"),
                       {QStringLiteral("Acréscimo"), QStringLiteral("Decréscimo")});
    topo->addWidget(gb);
    ChkRegraTres = caixa(this, "ChkRegraTres", QStringLiteral("Decréscimo  Utilizando  Regra de Três"));
    ChkRegraTres->setEnabled(false);
    topo->addWidget(ChkRegraTres);
    topo->addStretch(1);
    topo->addWidget(MakeLabel(this, "LbPercentual", QStringLiteral("Percentual:")));
    LbPct_Reajuste = MakeLabel(this, "LbPct_Reajuste", QString());
    LbPct_Reajuste->setToolTip(QStringLiteral("Percentual padrão de reajuste"));
    QFont f = LbPct_Reajuste->font();
    f.setBold(true);
    LbPct_Reajuste->setFont(f);
    topo->addWidget(LbPct_Reajuste);
    raiz->addLayout(topo);

    // Contracts.
    GbContratos = MakeNamed<QGroupBox>(this, "GbContratos");
    GbContratos->setTitle(QStringLiteral("Contratos"));
    auto* gc = new QGridLayout(GbContratos);
    QGroupBox* gbPor = nullptr;
    RgPor = grupo(GbContratos, gbPor, "RgPor", QStringLiteral("Por"),
                  {QStringLiteral("Vencimento Contratos"), QStringLiteral("Cliente")});
    gc->addWidget(gbPor, 0, 0, 1, 4);
    const FiltroPeriodo periodo = fCriaFiltroPeriodo(this, GbContratos, gc, QStringLiteral("Vencimento de"), 1, 0);
    CdsFiltro = periodo.Cds;
    DtpInicio = periodo.Inicio;
    DtpFinal = periodo.Final;
    ChkAtrasados = caixa(GbContratos, "ChkAtrasados", QStringLiteral("Incluir os Contratos Atrasados"));
    gc->addWidget(ChkAtrasados, 2, 2);
    ChkAtualizaData = caixa(GbContratos, "ChkAtualizaData", QStringLiteral("Atualizar Data Final do Contrato"));
    gc->addWidget(ChkAtualizaData, 2, 3);
    gc->addWidget(MakeLabel(GbContratos, "LbCod_Cliente", QStringLiteral("Cliente")), 3, 0);
    LbPesquisar = MakeLabel(GbContratos, "LbPesquisar", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    gc->addWidget(LbPesquisar, 3, 1);
    EdCod_Cliente = MakeNamed<QLineEdit>(GbContratos, "EdCod_Cliente");
    EdCod_Cliente->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,9}")),
                                                                EdCod_Cliente));
    gc->addWidget(EdCod_Cliente, 4, 0);
    EdNome_Cliente = MakeNamed<QLineEdit>(GbContratos, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    pHabEdit(EdNome_Cliente, false);
    gc->addWidget(EdNome_Cliente, 4, 1, 1, 3);
    auto* listas = MakeNamed<QGroupBox>(GbContratos, "GbListas");
    listas->setTitle(QStringLiteral("Reajustar também"));
    auto* gl = new QVBoxLayout(listas);
    ChkValoresBase = caixa(listas, "ChkValoresBase",
                           QStringLiteral("Valores Base do Contrato (Exame Médico, PPRA, PCMSO, PPP e eSocial)"));
    ChkExMedFor = caixa(listas, "ChkExMedFor", QStringLiteral("Exames Médicos por Fornecedor"));
    ChkTabDesc = caixa(listas, "ChkTabDesc", QStringLiteral("Tabelas de Descontos por Funcionário"));
    ChkExCompl = caixa(listas, "ChkExCompl", QStringLiteral("Exames Complementares"));
    ChkExComplFor = caixa(listas, "ChkExComplFor", QStringLiteral("Exames Complementares por Fornecedor"));
    for (QCheckBox* c : {ChkValoresBase, ChkExMedFor, ChkTabDesc, ChkExCompl, ChkExComplFor})
        gl->addWidget(c);
    gc->addWidget(listas, 5, 0, 1, 4);
    gc->setColumnStretch(3, 1);
    raiz->addWidget(GbContratos);

    // Price tables, in the contracts' place.
    GbTabelas = MakeNamed<QGroupBox>(this, "GbTabelas");
    GbTabelas->setTitle(QStringLiteral("Tabelas de Preços"));
    auto* gt = new QGridLayout(GbTabelas);
    gt->addWidget(MakeLabel(GbTabelas, "LbTab_Precos", QStringLiteral("Tabela de Preço")), 0, 0);
    CmbTab_Precos = MakeNamed<QComboBox>(GbTabelas, "CmbTab_Precos");
    gt->addWidget(CmbTab_Precos, 1, 0);
    gt->setColumnStretch(1, 1);
    gt->setRowStretch(2, 1);
    GbTabelas->setVisible(false);
    raiz->addWidget(GbTabelas);
    raiz->addStretch(1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    BtnFrmPPRABase = MakeButton(this, "BtnFrmPPRABase", QStringLiteral("Aplicar Reajuste"));
    rodape->addWidget(BtnFrmPPRABase);
    raiz->addLayout(rodape);

    connect(RgReajustar, &QButtonGroup::idClicked, this, [this](int) { Guard([this] { pReajustar(); }); });
    connect(RgOperacao, &QButtonGroup::idClicked, this, [this](int) { Guard([this] { pOperacao(); }); });
    connect(RgPor, &QButtonGroup::idClicked, this, [this](int) { Guard([this] { pPor(); }); });
    connect(CdsFiltro, &ClientDataSet::fieldChanged, this, [this](Field*) { Guard([this] { pDatas(); }); });
    connect(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { Guard([this] { EdCod_ClienteExit(); }); });
    connect(LbPesquisar, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesquisarClick(); }); });
    connect(BtnFrmPPRABase, &QPushButton::clicked, this, [this] { Guard([this] { BtnFrmPPRABaseClick(); }); });
}

TFrmReaj_Contratos::~TFrmReaj_Contratos() = default;

void TFrmReaj_Contratos::FormShow()
{
    const QDate hoje = mainWindowState().DataTrabalho.isValid() ? mainWindowState().DataTrabalho : fDtaDBServer().date();
    CdsFiltro->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(hoje);
    CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->SetValue(hoje);
    const Field* pct = DM1->CdsEmpConn->FindField(QStringLiteral("Pct_Reajuste"));
    LbPct_Reajuste->setText(pct ? pct->DisplayText() : QString());
    pPor();
}

void TFrmReaj_Contratos::pReajustar()
{
    const bool tabelas = RgReajustar->checkedId() == 1;
    GbContratos->setVisible(!tabelas);
    GbTabelas->setVisible(tabelas);
    if (tabelas && CmbTab_Precos->count() == 0) {
        ClientDataSet lista;
        pRetornaDataSetServer(&lista, QStringLiteral("SELECT 0 AS ID_TabPreco, 'Todas as Tabelas' AS Descricao UNION"
                                                     " SELECT ID_TabPreco, Descricao FROM Tab_Precos"
                                                     " WHERE Status = 0 AND ID_TabPreco NOT IN (2, 3)"
                                                     " ORDER BY Descricao"));
        for (lista.First(); !lista.Eof(); lista.Next())
            CmbTab_Precos->addItem(lista.FieldByName(QStringLiteral("Descricao"))->AsString(),
                                   lista.FieldByName(QStringLiteral("ID_TabPreco"))->AsInteger());
        CmbTab_Precos->setCurrentIndex(-1);
    }
}

void TFrmReaj_Contratos::pOperacao()
{
    // Disabled, the box keeps its tick: it counts only for a decrease.
    ChkRegraTres->setEnabled(RgOperacao->checkedId() == 1);
}

void TFrmReaj_Contratos::pPor()
{
    const bool cliente = RgPor->checkedId() == 1;
    DtpInicio->setEnabled(!cliente);
    DtpFinal->setEnabled(!cliente);
    m_idCliente = 0;
    EdCod_Cliente->clear();
    EdNome_Cliente->clear();
    EdCod_Cliente->setEnabled(cliente);
    LbPesquisar->setEnabled(cliente);
    pDatas();
}

void TFrmReaj_Contratos::pDatas()
{
    const bool cliente = RgPor->checkedId() == 1;
    const bool datas = !DtpInicio->Vazio() && !DtpFinal->Vazio();
    ChkAtrasados->setEnabled(!cliente && !DtpInicio->Vazio());
    ChkAtualizaData->setEnabled(cliente || datas);
}

void TFrmReaj_Contratos::EdCod_ClienteExit()
{
    pSaiCodigoCliente(EdCod_Cliente, EdNome_Cliente, QStringLiteral("ReajusteManual"), m_idCliente);
}

void TFrmReaj_Contratos::LbPesquisarClick()
{
    pPesquisaCliente(EdCod_Cliente, EdNome_Cliente, QStringLiteral("ReajusteManual"), false, m_idCliente);
}

void TFrmReaj_Contratos::BtnFrmPPRABaseClick()
{
    EscolhaReajuste e;
    const Field* pct = DM1->CdsEmpConn->FindField(QStringLiteral("Pct_Reajuste"));
    e.pct = pct && !pct->IsNull() ? pct->AsFloat() : 0;
    e.tabelas = RgReajustar->checkedId() == 1;
    e.decrescimo = RgOperacao->checkedId() == 1;
    e.regraTres = ChkRegraTres->isChecked();
    e.porCliente = RgPor->checkedId() == 1;
    e.idCliente = m_idCliente;
    if (!e.porCliente) {
        e.inicio = DtpInicio->Vazio() ? QDate() : CdsFiltro->FieldByName(QStringLiteral("Dta_Inicio"))->Value().toDate();
        e.final = DtpFinal->Vazio() ? QDate() : CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->Value().toDate();
    }
    e.atrasados = ChkAtrasados->isChecked();
    e.exMedFor = ChkExMedFor->isChecked();
    e.tabDesc = ChkTabDesc->isChecked();
    e.exCompl = ChkExCompl->isChecked();
    e.exComplFor = ChkExComplFor->isChecked();
    e.valoresBase = ChkValoresBase->isChecked();
    e.atualizaData = ChkAtualizaData->isChecked();
    e.atualizaDataHab = ChkAtualizaData->isEnabled();
    e.idTabela = CmbTab_Precos->currentIndex() < 0 ? -1 : CmbTab_Precos->currentData().toInt();
    const PedidoReajuste p =
        fPedidoReajuste(DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), e);
    if (!p.erro.isEmpty()) {
        if (QWidget* w = findChild<QWidget*>(p.foco))
            w->setFocus();
        MsgBoxAbort(p.erro);
    }
    if (!p.pergunta.isEmpty() && !Confirma(p.pergunta))
        Abort();
    int linhas = 0;
    {
        CursorEspera espera;
        linhas = TDMComercialClient(DM1->SQLConn).fReajuste(p.filtro);
    }
    MsgBox(fMsgReajusteFeito(linhas));
}

} // namespace vemo
