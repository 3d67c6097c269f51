#include "UOS.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/rules/UOS.h"
#include "core/rules/UTextos.h"
#include "commercial/UPedidosCampos.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vemo {

namespace {

using orders::atribui;
using orders::inteiro;
using orders::GradeCampos;
using orders::lista;
using orders::pColunasGrade;
using orders::pFechaDescartando;
using orders::listaContatos;
using orders::listaLocais;
using orders::semeia;

constexpr qint16 kMenuComercial = 3;
constexpr qint16 kModuloOS = 309;
const QTime kHoraPadrao(8, 0);
const QString kFormatoHora = QStringLiteral("HH:mm");

using orders::doAbridor;

QString numeroOS(int iID_OS)
{
    return QStringLiteral("nº %1").arg(iID_OS, 7, 10, QLatin1Char('0'));
}

QTime hora(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QTime() : v.toTime();
}

QDate dataCampo(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QDate() : v.toDate();
}

QTimeEdit* campoHora(QWidget* pai, const char* nome)
{
    auto* t = MakeNamed<QTimeEdit>(pai, nome);
    t->setDisplayFormat(kFormatoHora);
    return t;
}

DBDataPicker* campoData(QWidget* pai, const char* nome, DataSource* ds, const char* campo)
{
    auto* d = MakeNamed<DBDataPicker>(pai, nome);
    d->setDataSource(ds);
    d->setDataField(QString::fromLatin1(campo));
    return d;
}

DBIndexComboBox* indice(QWidget* pai, const char* nome, DataSource* ds, const char* campo, const QStringList& itens)
{
    auto* c = MakeNamed<DBIndexComboBox>(pai, nome);
    c->addItems(itens);
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    return c;
}

// The items' status text and colour (blue in progress, green concluded, red
// cancelled).
QColor corStatusItem(int iStatus)
{
    switch (iStatus) {
    case osEmAndamento:
        return QColor(Qt::blue);
    case osConcluido:
        return QColor(0, 128, 0);
    case osCancelado:
        return QColor(Qt::red);
    default:
        return {};
    }
}

} // namespace

// --- TFrmOS ---------------------------------------------------------------------------------------

TFrmOS::TFrmOS(QWidget* parent) : TFrmLinhaCadastro("FrmOS", QStringLiteral("Vemo® q5 - Ordens de Serviço"), parent)
{
    DsLinha->setObjectName(QStringLiteral("DsOS"));
    QGridLayout* g = GradeDados;
    const GradeCampos grade{PanelDados, g};
    auto dataHora = [&](QWidget* a, QWidget* b) {
        auto* w = new QWidget(PanelDados);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        if (b)
            h->addWidget(b);
        return w;
    };

    LbID = MakeLabel(PanelDados, "LbID", numeroOS(0));
    QFont f = LbID->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LbID->setFont(f);
    auto* topo = new QHBoxLayout;
    QLabel* titulo = MakeLabel(PanelDados, "LbTitulo", QStringLiteral("Ordem de Serviço"));
    titulo->setFont(f);
    topo->addWidget(titulo);
    topo->addSpacing(12);
    topo->addWidget(LbID);
    topo->addStretch(1);
    g->addLayout(topo, 0, 0, 1, 6);

    EdNome_Cliente = grade.campoLeitura("LbNome_Cliente", QStringLiteral("Cliente"), "EdNome_Cliente", 0, 0, 3);
    EdID_Cliente = grade.campoLeitura("LbID_Cliente", QStringLiteral("Código"), "EdID_Cliente", 0, 3);
    EdNro_Docto = grade.campoLeitura("LbNro_Docto", QStringLiteral("Nº Documento"), "EdNro_Docto", 0, 4);
    EdFone_Cliente = grade.campoLeitura("LbFone", QStringLiteral("Fone"), "EdFone_Cliente", 0, 5);

    grade.rotulo("LbLocal", QStringLiteral("Local da Prestação do Serviço"), 1, 0, 2);
    CmbLocal = listaLocais(PanelDados, DsLinha, EdNome_Cliente);
    grade.poe(CmbLocal, 1, 0, 2);
    grade.rotulo("LbContato", QStringLiteral("Contato"), 1, 2, 2);
    CmbContato = listaContatos(PanelDados, DsLinha);
    grade.poe(CmbContato, 1, 2, 2);
    grade.rotulo("LbResponsavel", QStringLiteral("Responsável"), 1, 4, 2);
    CmbResponsavel = lista(PanelDados, "CmbResponsavel", DsLinha, "ID_Responsavel", "Nome_Responsavel",
                           [](ClientDataSet* l) {
                               pRetornaDataSetServer(l, QStringLiteral("SELECT P.ID_Pessoa AS ID_Responsavel,"
                                                                       " P.Nome AS Nome_Responsavel FROM Pessoas P"
                                                                       " INNER JOIN Usu_Cfg U ON P.ID_Pessoa = U.ID_Usuario"
                                                                       " INNER JOIN Usu_Ad UA ON P.ID_Pessoa = UA.ID_Usuario"
                                                                       " ORDER BY Nome_Responsavel"));
                           });
    grade.poe(CmbResponsavel, 1, 4, 2);

    grade.rotulo("LbDta_Cad", QStringLiteral("Solicitação"), 2, 0);
    DtpDta_Cad = campoData(PanelDados, "DtpDta_Cad", DsLinha, "Dta_Cad");
    TmeHora_Cad = campoHora(PanelDados, "TmeHora_Cad");
    grade.poe(dataHora(DtpDta_Cad, TmeHora_Cad), 2, 0);
    grade.rotulo("LbDta_Inicio", QStringLiteral("Início / Visita"), 2, 1);
    DtpDta_Inicio = campoData(PanelDados, "DtpDta_Inicio", DsLinha, "Dta_Inicio");
    TmeHora_Inicio = campoHora(PanelDados, "TmeHora_Inicio");
    grade.poe(dataHora(DtpDta_Inicio, TmeHora_Inicio), 2, 1);
    grade.rotulo("LbDta_Previsao", QStringLiteral("Previsão"), 2, 2);
    DtpDta_Previsao = campoData(PanelDados, "DtpDta_Previsao", DsLinha, "Dta_Previsao");
    grade.poe(DtpDta_Previsao, 2, 2);
    grade.rotulo("LbDta_Conclusao", QStringLiteral("Conclusão"), 2, 3);
    DtpDta_Conclusao = campoData(PanelDados, "DtpDta_Conclusao", DsLinha, "Dta_Conclusao");
    TmeHora_Conclusao = campoHora(PanelDados, "TmeHora_Conclusao");
    grade.poe(dataHora(DtpDta_Conclusao, TmeHora_Conclusao), 2, 3);
    grade.rotulo("LbDta_Entrega", QStringLiteral("Entrega do Protocolo"), 2, 4);
    DtpDta_Entrega = campoData(PanelDados, "DtpDta_Entrega", DsLinha, "Dta_Entrega");
    grade.poe(DtpDta_Entrega, 2, 4);
    grade.rotulo("LbID_Pedido", QStringLiteral("nº Pedido"), 2, 5);
    DBEdID_Pedido = MakeNamed<DBEdit>(PanelDados, "DBEdID_Pedido");
    DBEdID_Pedido->setDataSource(DsLinha);
    DBEdID_Pedido->setDataField(QStringLiteral("ID_Pedido"));
    grade.poe(DBEdID_Pedido, 2, 5);

    grade.rotulo("LbConcluido", QStringLiteral("Concluído (%)"), 3, 0);
    EdConcluido = MakeNamed<QLineEdit>(PanelDados, "EdConcluido");
    EdConcluido->installEventFilter(this);
    {
        auto* setas = new QWidget(PanelDados);
        auto* v = new QVBoxLayout(setas);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        BtnConcluidoMais = MakeNamed<QToolButton>(setas, "BtnConcluidoMais");
        BtnConcluidoMais->setArrowType(Qt::UpArrow);
        BtnConcluidoMenos = MakeNamed<QToolButton>(setas, "BtnConcluidoMenos");
        BtnConcluidoMenos->setArrowType(Qt::DownArrow);
        for (QToolButton* b : {BtnConcluidoMais, BtnConcluidoMenos}) {
            b->setFixedSize(18, 11);
            b->setFocusPolicy(Qt::NoFocus);
            b->setAutoRepeat(true);
            v->addWidget(b);
        }
        grade.poe(dataHora(EdConcluido, setas), 3, 0);
    }
    grade.rotulo("LbPrioridade", QStringLiteral("Prioridade"), 3, 1);
    CmbPrioridade = indice(PanelDados, "CmbPrioridade", DsLinha, "Prioridade", fItensPrioridadeOS());
    grade.poe(CmbPrioridade, 3, 1);
    grade.rotulo("LbStatus", QStringLiteral("Status"), 3, 2);
    CmbStatus = indice(PanelDados, "CmbStatus", DsLinha, "Status", fItensStatusOS());
    grade.poe(CmbStatus, 3, 2);

    // Request and measures, items.
    auto* pgc = MakeNamed<QTabWidget>(PanelDados, "PgcOS");
    QWidget* tbsItens = MakeNamed<QWidget>(pgc, "TbsItens");
    QWidget* tbsObs = MakeNamed<QWidget>(pgc, "TbsObs");
    pgc->addTab(tbsItens, QStringLiteral("Itens"));
    pgc->addTab(tbsObs, QStringLiteral("Solicitação e Providências"));
    g->addWidget(pgc, 9, 0, 1, 6);
    g->setRowStretch(9, 1);
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 1);

    CdsOS_Obs = new ClientDataSet(this);
    CdsOS_Obs->setObjectName(QStringLiteral("CdsOS_Obs"));
    CdsOS_Obs->SetProviderName(QStringLiteral("DspOS_Obs"));
    CdsOS_Obs->SetRemoteServer(DM1->DMComercial);
    CdsOS_Obs->OnNewRecord = [this](ClientDataSet& d) {
        atribui(&d, "ID_Empresa", IdEmpresa());
        atribui(&d, "ID_OS", IdOS());
    };
    CdsOS_Obs->BeforeInsert = [this](ClientDataSet&) { pGuardaItem(); };
    CdsOS_Obs->BeforeEdit = [this](ClientDataSet&) { pGuardaItem(); };
    auto* vo = new QVBoxLayout(tbsObs);
    vo->addWidget(MakeLabel(tbsObs, "LbSolicitacao", QStringLiteral("Solicitação")));
    DBMemoSolicitacao = MakeNamed<DBMemo>(tbsObs, "DBMemoSolicitacao");
    auto* dsObs = new DataSource(CdsOS_Obs, this);
    DBMemoSolicitacao->setDataSource(dsObs);
    DBMemoSolicitacao->setDataField(QStringLiteral("Solicitacao"));
    vo->addWidget(DBMemoSolicitacao, 1);
    vo->addWidget(MakeLabel(tbsObs, "LbProvidencias", QStringLiteral("Providências")));
    DBMemoProvidencias = MakeNamed<DBMemo>(tbsObs, "DBMemoProvidencias");
    DBMemoProvidencias->setDataSource(dsObs);
    DBMemoProvidencias->setDataField(QStringLiteral("Providencias"));
    vo->addWidget(DBMemoProvidencias, 1);

    CdsOS_Itens = new ClientDataSet(this);
    CdsOS_Itens->setObjectName(QStringLiteral("CdsOS_Itens"));
    CdsOS_Itens->SetProviderName(QStringLiteral("DspOS_Itens"));
    CdsOS_Itens->SetRemoteServer(DM1->DMComercial);
    for (const char* c : {"ID_Empresa", "ID_OS", "ID_Item", "ID_Produto", "DscProduto", "ID_Pedido", "ID_ItemPedido",
                          "Qtde", "Dta_Realizacao", "Dta_Validade", "Renova", "Orig_Registro", "Status"})
        CdsOS_Itens->AddField(QString::fromLatin1(c), FieldType::Unknown);
    CdsOS_Itens->AddField(QStringLiteral("Dsc_StatusCalc"), FieldType::String, 12, FieldKind::Calculated)
        ->SetDisplayLabel(QStringLiteral("Status"));
    CdsOS_Itens->OnCalcFields = [](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("Dsc_StatusCalc"))
            ->SetAsString(fTextoCodigo(fItensStatusItemOS(), inteiro(&ds, "Status")));
    };
    CdsOS_Itens->OnNewRecord = [this](ClientDataSet& d) {
        atribui(&d, "ID_Empresa", IdEmpresa());
        atribui(&d, "ID_OS", IdOS());
    };
    CdsOS_Itens->BeforeInsert = [this](ClientDataSet&) { pGuardaItem(); };
    CdsOS_Itens->BeforeEdit = [this](ClientDataSet&) { pGuardaItem(); };
    CdsOS_Itens->BeforeDelete = [this](ClientDataSet&) { pGuardaItem(); };
    DsOS_Itens = new DataSource(CdsOS_Itens, this);

    auto* gi = new QGridLayout(tbsItens);
    DBGridItens = MakeNamed<DBGrid>(tbsItens, "DBGridItens");
    DBGridItens->SetReadOnly(true);
    DBGridItens->SetMultiSelect(true);
    DBGridItens->setDataSource(DsOS_Itens);
    pCtrlASelecionaTodos(DBGridItens);
    DBGridItens->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const Field* s = CdsOS_Itens->Active() ? CdsOS_Itens->FindField(QStringLiteral("Status")) : nullptr;
        if (papel != Qt::ForegroundRole || !s)
            return {};
        const QColor cor = corStatusItem(CdsOS_Itens->valueAt(linha, s->Index()).toInt());
        return cor.isValid() ? QVariant(cor) : QVariant();
    });
    gi->addWidget(DBGridItens, 0, 0, 1, 5);
    auto* incluir = MakeNamed<QGroupBox>(tbsItens, "GbIncluir");
    incluir->setTitle(QStringLiteral("Incluir"));
    auto* hi = new QHBoxLayout(incluir);
    BtnPedidosSemOS = MakeButton(incluir, "BtnPedidosSemOS", QStringLiteral("Pedidos sem OS"));
    BtnCadGeral = MakeButton(incluir, "BtnCadGeral", QStringLiteral("Cadastro Geral"));
    hi->addWidget(BtnPedidosSemOS);
    hi->addWidget(BtnCadGeral);
    BtnEditar = MakeButton(tbsItens, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = MakeButton(tbsItens, "BtnExcluir", QStringLiteral("&Excluir"));
    gi->addWidget(incluir, 1, 2);
    gi->addWidget(BtnEditar, 1, 3, Qt::AlignBottom);
    gi->addWidget(BtnExcluir, 1, 4, Qt::AlignBottom);
    gi->setColumnStretch(0, 1);

    BtnImprimir = MakeButton(Painel.Panel, "BtnImprimir", QStringLiteral("Imprimir"));
    BtnEmail = MakeButton(Painel.Panel, "BtnEmail", QStringLiteral("Enviar por E-mail"));
    if (auto* l = qobject_cast<QBoxLayout*>(Painel.Panel->layout())) {
        l->insertWidget(0, BtnEmail);
        l->insertWidget(0, BtnImprimir);
    }

    ConnectGuarded(BtnPedidosSemOS, &QPushButton::clicked, this, [this] { BtnPedidosSemOSClick(); });
    ConnectGuarded(BtnCadGeral, &QPushButton::clicked, this, [this] { BtnCadGeralClick(); });
    ConnectGuarded(BtnEditar, &QPushButton::clicked, this, [this] { BtnEditarClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    ConnectGuarded(BtnEmail, &QPushButton::clicked, this, [this] { BtnEmailClick(); });
    connect(DBGridItens, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (CdsOS_Itens->Active() && !CdsOS_Itens->IsEmpty())
                BtnEditarClick();
        });
    });
    connect(CmbStatus, &QComboBox::activated, this, [this](int) { pLegendaEmail(); });
    // The percentage box takes digits and the decimal comma; above 100 it is 100.
    connect(EdConcluido, &QLineEdit::editingFinished, this, [this] {
        const QString t = fLimitaConcluido(EdConcluido->text());
        if (t != EdConcluido->text())
            EdConcluido->setText(t);
    });
    connect(EdConcluido, &QLineEdit::textEdited, this, [this] {
        Guard([this] {
            if (!OS()->IsEditing())
                OS()->Edit();
        });
    });
    // The arrows (and the arrow keys in the box) step the percentage by one.
    for (QToolButton* b : {BtnConcluidoMais, BtnConcluidoMenos}) {
        connect(b, &QToolButton::clicked, this, [this, b] { Guard([this, b] { pPassoConcluido(b == BtnConcluidoMais ? 1 : -1); }); });
    }
    // A conclusion date chosen while the conclusion time is still the
    // default one: the time becomes the current time.
    connect(DtpDta_Conclusao, &QDateEdit::dateChanged, this, [this] {
        if (OS() && OS()->IsEditing() && !DtpDta_Conclusao->Vazio() && TmeHora_Conclusao->time() == kHoraPadrao)
            TmeHora_Conclusao->setTime(QTime::currentTime());
    });
    for (QTimeEdit* t : {TmeHora_Inicio, TmeHora_Conclusao}) {
        connect(t, &QTimeEdit::timeChanged, this, [this] {
            Guard([this] {
                if (!m_mostrando && !OS()->IsEditing())
                    OS()->Edit();
            });
        });
    }
    resize(1180, kMaxFormHeight);
}

bool TFrmOS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdConcluido && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            Guard([this, k] { pPassoConcluido(k->key() == Qt::Key_Up ? 1 : -1); });
            return true;
        }
        const QString texto = k->text();
        if (texto.size() == 1 && texto.at(0).isPrint()) {
            QChar c = texto.at(0);
            pPontoDecimal(c);
            if (!(c.isDigit() || c == u','))
                return true;
        }
    }
    return TFrmLinhaCadastro::eventFilter(watched, event);
}

void TFrmOS::pPassoConcluido(int iPasso)
{
    if (EdConcluido->isReadOnly())
        return;
    if (!OS()->IsEditing())
        OS()->Edit();
    EdConcluido->setText(fPassoConcluido(EdConcluido->text(), iPasso));
}

bool TFrmOS::Gravado() const
{
    return Tag(this) == 1;
}

int TFrmOS::IdEmpresa() const
{
    return inteiro(OS(), "ID_Empresa", DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
}

int TFrmOS::IdOS() const
{
    return inteiro(OS(), "ID_OS");
}

void TFrmOS::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ds = OS();
    if (auto* e = qobject_cast<QLineEdit*>(doAbridor(this, "EdNome_Cliente")))
        EdNome_Cliente->setText(e->text());
    if (QWidget* l = doAbridor(this, "LbEmProspeccao"))
        EdID_Cliente->setText(QString::number(Tag(l)));
    if (QWidget* l = doAbridor(this, "LbContato_Nro_Docto"))
        EdNro_Docto->setText(Hint(l));
    if (auto* e = qobject_cast<MaskEdit*>(doAbridor(this, "EdFone_Cliente")))
        EdFone_Cliente->setText(e->EditText());
    if (QWidget* l = doAbridor(this, "LbEmpresa"))
        SetHint(LbID, Hint(l));
    if (Hint(LbID).isEmpty())
        SetHint(LbID, fDtaDBServer().date().toString(QStringLiteral("dd/MM/yyyy")));
    if (ds->State() == DataSetState::Insert) {
        pNovaOS();
    } else {
        SetTag(this, 1);
        m_gravadoAbertura = true;
        m_somenteLeitura = !fPermissao(kMenuComercial, kModuloOS, 0, nivModulo, opAlterar, false, false);
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    m_statusAbertura = inteiro(ds, "Status");
    pMostraRegistro();
}

void TFrmOS::pNovaOS()
{
    ClientDataSet* ds = OS();
    atribui(ds, "ID_Empresa", inteiro(DM1->CdsEmpConn, "ID_Empresa"));
    if (QWidget* l = doAbridor(this, "LbEmProspeccao"))
        atribui(ds, "ID_Cliente", Tag(l));
    atribui(ds, "ID_Local", 0);
    atribui(ds, "Hora_Inicio", kHoraPadrao);
    atribui(ds, "Hora_Conclusao", kHoraPadrao);
    atribui(ds, "Prioridade", 1);
    atribui(ds, "Concluido", 0);
    atribui(ds, "Dta_Cad", QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy")));
    atribui(ds, "Hora_Cad", QTime::currentTime());
    atribui(ds, "Status", osNaoIniciado);
    atribui(ds, "ID_Usu_Cad", fIDUsuarioLogado());
    SetCaption(Caption() + fSufixoNovoRegistro());
}

void TFrmOS::pMostraRegistro()
{
    ClientDataSet* ds = OS();
    LbID->setText(numeroOS(IdOS()));
    // The times shown are the stored ones: no change of the user.
    m_mostrando = true;
    const auto fim = qScopeGuard([this] { m_mostrando = false; });
    const QTime cad = hora(ds, "Hora_Cad");
    TmeHora_Cad->setTime(cad.isValid() ? cad : QTime::currentTime());
    const QTime inicio = hora(ds, "Hora_Inicio");
    const QTime conclusao = hora(ds, "Hora_Conclusao");
    TmeHora_Inicio->setTime(inicio.isValid() ? inicio : kHoraPadrao);
    TmeHora_Conclusao->setTime(conclusao.isValid() ? conclusao : kHoraPadrao);
    m_horaInicio = TmeHora_Inicio->time().toString(kFormatoHora);
    m_horaConclusao = TmeHora_Conclusao->time().toString(kFormatoHora);
    const Field* concluido = ds->FindField(QStringLiteral("Concluido"));
    EdConcluido->setText(concluido && !concluido->IsNull() ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(concluido->AsFloat())
                                                           : QStringLiteral("0"));
    pHabCampos();
    pAbreDetalhes();
    pDetalhes();
    pLegendaEmail();
}

void TFrmOS::pHabCampos()
{
    const bool livre = inteiro(OS(), "Status") <= osEmAndamento && !SomenteLeitura();
    for (QWidget* w : std::initializer_list<QWidget*>{CmbLocal, CmbContato, CmbResponsavel, DtpDta_Inicio, TmeHora_Inicio,
                                                       DtpDta_Conclusao, TmeHora_Conclusao, DtpDta_Previsao,
                                                       DtpDta_Entrega, CmbPrioridade})
        w->setEnabled(livre);
    CmbStatus->setEnabled(livre && inteiro(OS(), "Status") < osConcluido);
    pHabDBEdit(DBEdID_Pedido, livre);
    EdConcluido->setReadOnly(!livre);
    pHabEdit(EdConcluido, livre);
    BtnConcluidoMais->setEnabled(livre);
    BtnConcluidoMenos->setEnabled(livre);
    pHabDBMemo(DBMemoSolicitacao, livre);
    pHabDBMemo(DBMemoProvidencias, livre);
    DtpDta_Cad->setEnabled(false);
    TmeHora_Cad->setEnabled(false);
    DsLinha->SetAutoEdit(livre);
}

void TFrmOS::pAbreDetalhes()
{
    const bool numero = IdOS() > 0;
    for (ClientDataSet* c : {CdsOS_Obs, CdsOS_Itens}) {
        c->Close();
        if (c->params().isEmpty())
            c->FetchParams();
        c->params().ParamByName(QStringLiteral("ID_Empresa")).value = numero ? IdEmpresa() : -1;
        c->params().ParamByName(QStringLiteral("ID_OS")).value = numero ? IdOS() : -1;
        c->Open();
    }
    const QList<std::pair<const char*, QString>> colunas = {
        {"DscProduto", QStringLiteral("Serviço")},         {"Qtde", QStringLiteral("Qtde")},
        {"ID_Pedido", QStringLiteral("nº Pedido")},        {"Dta_Realizacao", QStringLiteral("Realização")},
        {"Dta_Validade", QStringLiteral("Validade")},      {"Dsc_StatusCalc", QStringLiteral("Status")}};
    pColunasGrade(DBGridItens, colunas);
    pHabBotoesItens();
}

void TFrmOS::pDetalhes()
{
    ClientDataSet* ds = OS();
    if (!Gravado()) {
        semeia(CmbLocal, 0, EdNome_Cliente->text());
        semeia(CmbContato, QVariant(), QString());
        semeia(CmbResponsavel, QVariant(), QString());
        return;
    }
    ClientDataSet d;
    pRetornaDataSetServer(&d,
                          QStringLiteral("SELECT Cont.Nome AS Nome_Contato, Resp.Nome AS Nome_Responsavel,"
                                         " COALESCE(CLS.Descricao, CAST(:Nome AS varchar(100))) AS Nome_Local FROM OS"
                                         " LEFT JOIN Cli_Lotacoes CLS ON OS.ID_Local <> 0 AND CLS.ID_Lotacao = OS.ID_Local"
                                         " LEFT JOIN Pessoas Cont ON Cont.ID_Pessoa = OS.ID_Contato"
                                         " LEFT JOIN Pessoas Resp ON Resp.ID_Pessoa = OS.ID_Responsavel"
                                         " WHERE OS.ID_Empresa = :ID_Empresa AND OS.ID_OS = :ID_OS"),
                          {{QStringLiteral("Nome"), EdNome_Cliente->text()},
                           {QStringLiteral("ID_Empresa"), IdEmpresa()},
                           {QStringLiteral("ID_OS"), IdOS()}});
    auto nome = [&](const char* c) { return d.IsEmpty() ? QString() : d.FieldByName(QString::fromLatin1(c))->AsString(); };
    semeia(CmbLocal, fValorCampo(ds, "ID_Local"), nome("Nome_Local"));
    semeia(CmbContato, fValorCampo(ds, "ID_Contato"), nome("Nome_Contato"));
    semeia(CmbResponsavel, fValorCampo(ds, "ID_Responsavel"), nome("Nome_Responsavel"));
}

void TFrmOS::pHabBotoesItens()
{
    const bool itens = CdsOS_Itens->Active() && !CdsOS_Itens->IsEmpty();
    const bool incluir = inteiro(OS(), "Status") <= osEmAndamento && !SomenteLeitura();
    BtnPedidosSemOS->setEnabled(incluir);
    BtnCadGeral->setEnabled(incluir);
    BtnEditar->setEnabled(itens);
    BtnExcluir->setEnabled(incluir && itens);
}

void TFrmOS::pLegendaEmail()
{
    BtnEmail->setText(inteiro(OS(), "Status") == osConcluido ? QStringLiteral("Protocolo de Entrega")
                                                             : QStringLiteral("Enviar por E-mail"));
}

void TFrmOS::pGuardaItem()
{
    if (!m_gravadoAbertura)
        return;
    if (SomenteLeitura())
        MsgBoxAbort(fMsgOperacaoNaoPermitida());
    fPermissao(kMenuComercial, kModuloOS, 0, nivModulo, opAlterar, true, true);
}

// --- Saving ---------------------------------------------------------------------------------------

void TFrmOS::pGravaOS()
{
    ClientDataSet* ds = OS();
    const bool novo = !Gravado();
    bool conclui = false;
    if (ds->IsEditing()) {
        const std::pair<DBLookupComboBox*, QString> obrigatorios[] = {
            {CmbLocal, QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço.")},
            {CmbContato, QStringLiteral("É obrigatório o preenchimento do contato.")},
            {CmbResponsavel, QStringLiteral("É obrigatório o preenchimento do responsável.")}};
        for (const auto& [c, msg] : obrigatorios) {
            if (fValorCampo(ds, c->dataField().toLatin1().constData()).isNull()) {
                c->setFocus();
                MsgBoxAbort(msg);
            }
        }
        const QString inicio = TmeHora_Inicio->time().toString(kFormatoHora);
        if (inicio != m_horaInicio || hora(ds, "Hora_Inicio").isNull()) {
            atribui(ds, "Hora_Inicio", TmeHora_Inicio->time());
            m_horaInicio = inicio;
        }
        if (EdConcluido->text() != m_textoConcluido) {
            QString t = fLimitaConcluido(EdConcluido->text()).trimmed();
            t.replace(u',', u'.');
            atribui(ds, "Concluido", t.isEmpty() ? 0.0 : t.toDouble());
            m_textoConcluido = EdConcluido->text();
        }
        const QString conclusao = TmeHora_Conclusao->time().toString(kFormatoHora);
        if (conclusao != m_horaConclusao || hora(ds, "Hora_Conclusao").isNull()) {
            atribui(ds, "Hora_Conclusao", TmeHora_Conclusao->time());
            m_horaConclusao = conclusao;
        }
        if (m_statusAbertura < osConcluido && inteiro(ds, "Status") == osConcluido) {
            QList<ItemConclusaoOS> itens;
            if (CdsOS_Itens->Active()) {
                const Bookmark marca = CdsOS_Itens->GetBookmark();
                for (CdsOS_Itens->First(); !CdsOS_Itens->Eof(); CdsOS_Itens->Next())
                    itens.append(ItemConclusaoOS{CdsOS_Itens->FieldByName(QStringLiteral("DscProduto"))->AsString(),
                                                 dataCampo(CdsOS_Itens, "Dta_Realizacao")});
                if (marca)
                    CdsOS_Itens->GotoBookmark(marca);
            }
            const FalhaConclusaoOS falha = fFalhaConclusaoOS(dataCampo(ds, "Dta_Conclusao"), dataCampo(ds, "Dta_Entrega"), itens);
            if (falha.campo == 1)
                DtpDta_Conclusao->setFocus();
            else if (falha.campo == 2)
                DtpDta_Entrega->setFocus();
            if (falha.campo != 0)
                MsgBoxAbort(falha.mensagem);
            atribui(ds, "Concluido", 100);
            EdConcluido->setText(QStringLiteral("100"));
            m_textoConcluido = EdConcluido->text();
            conclui = true;
        }
        if (novo)
            atribui(ds, "ID_OS", fRetornaIDServer(QString::number(IdEmpresa()), QStringLiteral("ID_OS")));
        ds->Post();
    }
    if (ds->ChangeCount() > 0)
        pAplicaJuntos({ds});
    // Only a conclusion the server accepted counts.
    if (conclui) {
        m_statusAbertura = osConcluido;
        m_concluidaAgora = true;
    }
    if (novo) {
        SetTag(this, 1);
        LbID->setText(numeroOS(IdOS()));
        SetCaption(QStringLiteral("Vemo® q5 - Ordens de Serviço"));
    }
    if (CdsOS_Obs->Active()) {
        if (CdsOS_Obs->IsEditing()) {
            // A request typed before the first save takes the new number.
            atribui(CdsOS_Obs, "ID_Empresa", IdEmpresa());
            atribui(CdsOS_Obs, "ID_OS", IdOS());
            CdsOS_Obs->Post();
        }
        if (CdsOS_Obs->ChangeCount() > 0)
            pAplicaJuntos({CdsOS_Obs});
    }
    if (conclui) {
        pHabCampos();
        pHabBotoesItens();
        BtnEmailClick();
    }
}

void TFrmOS::pConfirmar()
{
    pGravaOS();
}

void TFrmOS::pSalvaAntes()
{
    if (!OS()->IsEditing() && !(CdsOS_Obs->Active() && CdsOS_Obs->IsEditing()))
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    const bool novo = !Gravado();
    pGravaOS();
    if (novo)
        pAbreDetalhes();
}

// --- Items ----------------------------------------------------------------------------------------

void TFrmOS::pAplicaItens(const char* sCampo, const QVariant& vValor)
{
    {
        auto desfaz = qScopeGuard([this] {
            if (CdsOS_Itens->IsEditing())
                CdsOS_Itens->Cancel();
            CdsOS_Itens->CancelUpdates();
        });
        pAplicaJuntos({CdsOS_Itens});
        desfaz.dismiss();
    }
    pReabreDataSet(CdsOS_Itens);
    if (vValor.isValid())
        CdsOS_Itens->Locate(QString::fromLatin1(sCampo), vValor);
}

void TFrmOS::BtnCadGeralClick()
{
    pSalvaAntes();
    ClientDataSet* produtos = DM1->CdsProdutos;
    produtos->SetTag(0);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const auto fecha = qScopeGuard([&] {
        pFechaCDSTmp(escolhidos);
        produtos->Close();
        pHabBotoesItens();
    });
    if (fPesquisar(4, produtos, FiltroPesquisa{QStringLiteral("Servicos")}, QStringLiteral("Descrição"),
                   QStringLiteral("Serviços e Produtos"), fManutencaoCadGeral(), 1, 0)
        != mrOk)
        return;
    QVariant ultimo;
    {
        // A "No" ends the walk: what it appended goes.
        auto desfaz = qScopeGuard([this] {
            if (CdsOS_Itens->IsEditing())
                CdsOS_Itens->Cancel();
            CdsOS_Itens->CancelUpdates();
        });
        for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
            const int id = inteiro(escolhidos, "ID_Produto");
            const QString descricao = escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString();
            if (CdsOS_Itens->Locate(QStringLiteral("ID_Produto"), id)
                && !Confirma(QStringLiteral("Informamos que o produto \"%1\" já consta na Ordem de Serviço. Deseja "
                                            "realmente  incluí-lo como novo item?")
                                 .arg(descricao)))
                Abort();
            CdsOS_Itens->Append();
            atribui(CdsOS_Itens, "ID_Produto", id);
            atribui(CdsOS_Itens, "DscProduto", descricao);
            atribui(CdsOS_Itens, "Orig_Registro", 1);
            atribui(CdsOS_Itens, "Qtde", 1);
            atribui(CdsOS_Itens, "Renova", 0);
            atribui(CdsOS_Itens, "Status", osNaoIniciado);
            CdsOS_Itens->Post();
            ultimo = id;
        }
        desfaz.dismiss();
    }
    if (ultimo.isValid())
        pAplicaItens("ID_Produto", ultimo);
}

void TFrmOS::BtnPedidosSemOSClick()
{
    pSalvaAntes();
    const auto hab = qScopeGuard([this] { pHabBotoesItens(); });
    TFrmPesquisaSQL picker(this);
    picker.IdCliente = inteiro(OS(), "ID_Cliente");
    if (ShowModal(&picker) != mrOk)
        return;
    ClientDataSet* pedidos = picker.CdsPed_ItensSemOS;
    const QList<Bookmark> escolhidos = picker.Escolhidos();
    if (escolhidos.isEmpty())
        return;
    QVariant ultimo;
    {
        auto desfaz = qScopeGuard([this] {
            if (CdsOS_Itens->IsEditing())
                CdsOS_Itens->Cancel();
            CdsOS_Itens->CancelUpdates();
        });
        for (Bookmark b : escolhidos) {
            pedidos->GotoBookmark(b);
            CdsOS_Itens->Append();
            atribui(CdsOS_Itens, "ID_Produto", fValorCampo(pedidos, "ID_Produto"));
            atribui(CdsOS_Itens, "DscProduto", fValorCampo(pedidos, "Dsc_Produto"));
            atribui(CdsOS_Itens, "ID_Pedido", fValorCampo(pedidos, "ID_Pedido"));
            atribui(CdsOS_Itens, "ID_ItemPedido", fValorCampo(pedidos, "ID_Item"));
            atribui(CdsOS_Itens, "Qtde", fValorCampo(pedidos, "Qtde"));
            atribui(CdsOS_Itens, "Orig_Registro", 0);
            atribui(CdsOS_Itens, "Renova", 0);
            atribui(CdsOS_Itens, "Status", osNaoIniciado);
            CdsOS_Itens->Post();
            ultimo = fValorCampo(pedidos, "ID_Item");
        }
        desfaz.dismiss();
    }
    pAplicaItens("ID_ItemPedido", ultimo);
}

void TFrmOS::BtnEditarClick()
{
    pSalvaAntes();
    const auto hab = qScopeGuard([this] { pHabBotoesItens(); });
    TFrmOS_Itens dlg(this);
    ShowModal(&dlg);
}

void TFrmOS::BtnExcluirClick()
{
    pSalvaAntes();
    const auto hab = qScopeGuard([this] { pHabBotoesItens(); });
    pExcluiSelecionados(CdsOS_Itens, DBGridItens, true);
}

// --- Print and mail -------------------------------------------------------------------------------

void TFrmOS::BtnImprimirClick()
{
    pSalvaAntes();
    pExecutaPacote(QStringLiteral("rpt_service_order.bpl"), QStringLiteral("TQRFrm_OS"), QStringLiteral("QuickRep1"),
                   QStringLiteral("%1;%2;").arg(IdEmpresa()).arg(IdOS()), mpPreparaPreview, 0);
}

void TFrmOS::BtnEmailClick()
{
    pSalvaAntes();
    const QString parametros = QStringLiteral("%1;%2;").arg(IdEmpresa()).arg(IdOS());
    if (inteiro(OS(), "Status") >= osConcluido && !m_concluidaAgora) {
        pExecutaPacote(QStringLiteral("rpt_delivery_receipt.bpl"), QStringLiteral("TQRFrm_ProtocoloEntregaDoc"),
                       QStringLiteral("QuickRep1"), parametros, mpPreparaPreview, 0);
        return;
    }
    // The mail settings stay with the server, which sends the message: the
    // package gets the order alone.
    pExecutaPacote(QStringLiteral("rpt_service_order.bpl"), QStringLiteral("TQRFrm_OS"), QStringLiteral("QuickRep1"),
                   parametros, mpFormShow, 0);
}

void TFrmOS::FormClose()
{
    TFrmLinhaCadastro::FormClose();
    pFechaDescartando({CdsOS_Itens, CdsOS_Obs});
}

} // namespace vemo

#include "moc_UOS.cpp"
