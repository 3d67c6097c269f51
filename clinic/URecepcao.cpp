#include "URecepcao.h"

#include "UAtendimentos.h"
#include "UConsultorioRegras.h"
#include "UFilaAtendimento.h"
#include "URecepcaoRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

using clinic::MarcaStatus;




QString dataTexto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmRecepcao::TFrmRecepcao(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmRecepcao"));
    SetCaption(QStringLiteral("Vemo® q5 - Recepção"));

    CdsAtendimentosDia = fListaAtendimentos(this, "CdsAtendimentosDia", "DspAtendimentosDia");
    CdsAtendimentosMed = fListaAtendimentos(this, "CdsAtendimentosMed", "DspAtendimentosMed");
    for (ClientDataSet* ds : {CdsAtendimentosDia, CdsAtendimentosMed})
        ds->AfterScroll = [this](ClientDataSet& d) {
            if (DsGrade->DataSet() == &d && !d.ControlsDisabled()) {
                pLimpaDetalhes();
                pExibeDetalhes();
            }
        };
    CdsMedicos = new ClientDataSet(this);
    CdsMedicos->setObjectName(QStringLiteral("CdsMedicos"));
    DsGrade = new DataSource(CdsAtendimentosDia, this);
    DsGrade->setObjectName(QStringLiteral("DsGrade"));

    auto* raiz = new QVBoxLayout(this);
    LbRecepcao = fTituloJanela(this, "LbRecepcao", QStringLiteral("Recepção"));
    LbUnid_Atendimento = MakeLabel(this, "LbUnid_Atendimento", QString());
    LbUnid_Atendimento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbUnid_Atendimento->setStyleSheet(QStringLiteral("color: grey"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(LbRecepcao, 1);
    topo->addWidget(LbUnid_Atendimento);
    raiz->addLayout(topo);

    // The bar: doctor, status and order.
    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    const BarraMedico medico = fBarraMedico(this, barra, QStringLiteral("Médico"), CdsMedicos, QStringLiteral("Nome"), 260);
    LbMedico = medico.LbMedico;
    DBLkpCmbMedico = medico.DBLkpCmbMedico;
    EdNome_Medico = medico.EdNome_Medico;
    CkbFiltrarMedico = MakeNamed<QCheckBox>(this, "CkbFiltrarMedico");
    CkbFiltrarMedico->setText(QStringLiteral("Filtrar por Médico"));
    barra->addWidget(CkbFiltrarMedico);
    barra->addSpacing(16);
    CmbEStatus = fComboEscolha(this, "CmbEStatus", {QStringLiteral("Todos"), QStringLiteral("Em Aberto"), QStringLiteral("Liberado")});
    barra->addWidget(MakeLabel(this, "LbEStatus", QStringLiteral("Status")));
    barra->addWidget(CmbEStatus);
    CmbOrdem = fComboEscolha(this, "CmbOrdem", {QStringLiteral("Horário Chegada"), QStringLiteral("Senha")});
    LbOrdem = MakeLabel(this, "LbOrdem", QStringLiteral("Ordem"));
    barra->addWidget(LbOrdem);
    barra->addWidget(CmbOrdem);
    barra->addStretch(1);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    // The grid.
    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    LbGradeAtendimento = MakeLabel(this, "LbGradeAtendimento", QStringLiteral("Grade de Atendimento"));
    meio->addWidget(LbGradeAtendimento);
    DBGridGrade = MakeNamed<DBGrid>(this, "DBGridGrade");
    DBGridGrade->SetReadOnly(true);
    DBGridGrade->setDataSource(DsGrade);
    meio->addWidget(DBGridGrade, 1);

    // Right: the calendar, the buttons, the row's detail and the legend.
    auto* direita = new QVBoxLayout;
    corpo->addLayout(direita);
    LbCalendario = MakeLabel(this, "LbCalendario", QStringLiteral("Calendário"));
    direita->addWidget(LbCalendario);
    MonthCalendar1 = MakeNamed<QCalendarWidget>(this, "MonthCalendar1");
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setFixedSize(300, 190);
    direita->addWidget(MonthCalendar1);
    BtnNovoAtendimento = MakeNamed<QPushButton>(this, "BtnNovoAtendimento");
    BtnNovoAtendimento->setText(QStringLiteral("Novo Atendimento"));
    BtnPesquisarFuncionario = MakeNamed<QPushButton>(this, "BtnPesquisarFuncionario");
    BtnPesquisarFuncionario->setText(QStringLiteral("Pesquisar Funcionário"));
    BtnPesquisarFuncionario->setToolTip(QStringLiteral("Pesquisa Geral de Funcionários"));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnNovoAtendimento);
    botoes->addWidget(BtnPesquisarFuncionario);
    direita->addLayout(botoes);
    auto* dados = new QGridLayout;
    direita->addLayout(dados);
    int linha = 0;
    const auto campo = [&](const char* rotulo, const QString& texto, const char* nome) {
        return fCampoDetalhe(this, dados, linha, rotulo, texto, nome);
    };
    EdEmpresa = campo("LbEmpresa", QStringLiteral("Empresa"), "EdEmpresa");
    EdFuncionario = campo("LbFuncionario", QStringLiteral("Funcionário"), "EdFuncionario");
    EdTipoExame = campo("LbTipoExame", QStringLiteral("Tipo de Exame"), "EdTipoExame");
    EdAtendimento = campo("LbAtendimento", QStringLiteral("Atendimento"), "EdAtendimento");
    EdEstabelecimento = campo("LbEstabelecimento", QStringLiteral("Estabelecimento"), "EdEstabelecimento");
    EdAmbiente = campo("LbAmbiente", QStringLiteral("Ambiente de Trabalho"), "EdAmbiente");
    EdCargo = campo("LbCargo", QStringLiteral("Cargo"), "EdCargo");
    LbEdFuncionario = fLinkEditarFuncionario(this, dados, linha);
    LbCliente = MakeLabel(this, "LbCliente", QString());
    LbCliente->hide();
    QWidget* legenda = fLegendaStatus(this, LbLegendaEmAberto, LbLegendaLiberado);
    direita->addWidget(legenda);
    direita->addStretch(1);

    connect(CkbFiltrarMedico, &QCheckBox::clicked, this, [this] { Guard([this] { CkbFiltrarMedicoClick(); }); });
    connect(DBLkpCmbMedico, &DBLookupComboBox::dropDown, this,
            [this] { SetTag(LbMedico, DBLkpCmbMedico->KeyValue().toInt()); });
    connect(DBLkpCmbMedico, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbMedicoCloseUp(); }); });
    connect(CmbEStatus, &QComboBox::activated, this, [this] { Guard([this] { CmbEStatusChange(); }); });
    connect(CmbOrdem, &QComboBox::activated, this, [this] { Guard([this] { CmbOrdemChange(CmbOrdem->hasFocus()); }); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { MonthCalendar1Click(d); }); });
    connect(BtnNovoAtendimento, &QPushButton::clicked, this, [this] { Guard([this] { BtnNovoAtendimentoClick(); }); });
    connect(BtnPesquisarFuncionario, &QPushButton::clicked, this,
            [this] { Guard([this] { BtnPesquisarFuncionarioClick(); }); });
    connect(LbEdFuncionario, &QLabel::linkActivated, this, [this] { Guard([this] { LbEdFuncionarioClick(); }); });
    connect(DBGridGrade, &DBGrid::dblClicked, this, [this] { Guard([this] { DBGridGradeDblClick(); }); });
    // Ctrl+Delete deletes nothing here.
    DBGridGrade->installEventFilter(this);
    DBGridGrade->setItemDelegateForColumn(4, new ImagemCelula(DBGridGrade, [](const QVariant& v) {
        return fImagemMarca(clinic::fMarcaStatus(v));
    }));
    resize(1300, kMaxFormHeight);
}

TFrmRecepcao::~TFrmRecepcao() = default;

ClientDataSet* TFrmRecepcao::Lista() const
{
    return CkbFiltrarMedico->isChecked() ? CdsAtendimentosMed : CdsAtendimentosDia;
}

void TFrmRecepcao::FormShow()
{
    CursorEspera espera;
    // Today, the calendar's limit and the grid date.
    m_hoje = fDtaDBServer().date();
    m_dia = m_hoje;
    SetHint(LbCalendario, dataTexto(m_hoje));
    MonthCalendar1->setMaximumDate(m_hoje);
    MonthCalendar1->setSelectedDate(m_hoje);
    SetHint(LbGradeAtendimento, dataTexto(m_dia));
    // The unit: the accredited partner in an installation of kind 3 (its
    // own doctors), else the logged company.
    if (DM1->SQLConnQRTN->Tag() == 3) {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsUsuConn, "ID_Credenciado"));
    } else {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
        LbUnid_Atendimento->setText(QStringLiteral("Unidade de Atendimento: ") + fTextoLista(DM1->CdsEmpConn, "Nome"));
    }
    LbGradeAtendimento->setText(clinic::fTituloGrade(m_dia));
    // The day's list is the attendances': without their view right the desk
    // reads none and says which right is missing, once.
    m_semLista = !fPermissao(kMenuAtendimentos, kModuloAtendimentos, 0, nivModulo, opConsultar, false, false);
    if (m_semLista)
        MsgBox(fMsgSemDireito(QStringLiteral("Atendimento"),
                              QStringLiteral("Atendimentos (Exame Ocupacional ou Exame Médico)"),
                              QStringLiteral("Consultar")));
    BtnNovoAtendimento->setEnabled(true);
    CmbEStatus->setCurrentIndex(0);
    CmbOrdem->setCurrentIndex(0);
    SetHint(LbOrdem, clinic::fPalavraOrdem(0));
    CkbFiltrarMedicoClick();
    DBGridGrade->setFocus();
}

void TFrmRecepcao::FormClose()
{
    CdsAtendimentosDia->Close();
    CdsAtendimentosMed->Close();
    CdsMedicos->Close();
    DM1->CdsCli_Funcionarios->Close();
}

bool TFrmRecepcao::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridGrade && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmRecepcao::pAbreGrade(ClientDataSet* l, const QVariant& vMedico)
{
    CursorEspera espera;
    DsGrade->SetDataSet(l);
    if (m_semLista) {
        pColunasGrade();
        LbEdFuncionario->setEnabled(false);
        pLimpaDetalhes();
        return;
    }
    l->DisableControls();
    {
        const auto volta = qScopeGuard([l] { l->EnableControls(); });
        l->Close();
        if (l->params().isEmpty())
            l->FetchParams();
        l->ParamByName(QStringLiteral("Filtro")).value = 0;
        l->ParamByName(QStringLiteral("ID_UnidAtend")).value = Tag(LbUnid_Atendimento);
        if (vMedico.isValid())
            l->ParamByName(QStringLiteral("ID_Medico")).value = vMedico;
        l->ParamByName(QStringLiteral("Dta_Cad")).value = m_dia;
        l->Open();
        l->SetIndexFieldNames(clinic::fIndiceOrdem(CmbOrdem->currentIndex()));
        l->First();
    }
    pColunasGrade();
    LbEdFuncionario->setEnabled(!l->IsEmpty());
    pLimpaDetalhes();
    pExibeDetalhes();
}

void TFrmRecepcao::pAbreGradeDia()
{
    pAbreGrade(CdsAtendimentosDia, QVariant());
}

void TFrmRecepcao::pAbreGradeMedico()
{
    pAbreGrade(CdsAtendimentosMed, DBLkpCmbMedico->KeyValue().isNull() ? QVariant(0) : DBLkpCmbMedico->KeyValue());
}

void TFrmRecepcao::pColunasGrade()
{
    // The time and the status title whole; the employee's name takes what
    // the others leave.
    pColunasFila(DBGridGrade, QStringLiteral("Status"), QStringLiteral("Funcionário"), QStringLiteral("Tipo"),
                 {50, 50, 0, 110, 50}, Hint(LbOrdem) == QLatin1String("Senha"));
}

void TFrmRecepcao::CkbFiltrarMedicoClick()
{
    const bool medico = CkbFiltrarMedico->isChecked();
    DBLkpCmbMedico->setVisible(medico);
    EdNome_Medico->setVisible(!medico);
    CdsAtendimentosDia->Close();
    CdsAtendimentosMed->Close();
    if (!medico) {
        pAbreGradeDia();
        return;
    }
    if (!CdsMedicos->Active()) {
        const clinic::ConsultaMedicos c =
            clinic::fConsultaMedicosRecepcao(DM1->SQLConnQRTN->Tag() == 3, Tag(LbUnid_Atendimento));
        pRetornaDataSetServer(CdsMedicos, c.sSQL, c.valores);
    }
    DsGrade->SetDataSet(CdsAtendimentosMed);
    const int atual = fInteiroCampo(CdsMedicos, "ID_Medico");
    if (atual > 0) {
        DBLkpCmbMedico->SetKeyValue(atual);
        pAbreGradeMedico();
    } else {
        pColunasGrade();
        LbEdFuncionario->setEnabled(false);
        pLimpaDetalhes();
    }
}

void TFrmRecepcao::DBLkpCmbMedicoCloseUp()
{
    if (DBLkpCmbMedico->KeyValue().toInt() != Tag(LbMedico))
        pAbreGradeMedico();
}

void TFrmRecepcao::MonthCalendar1Click(const QDate& dDia)
{
    if (!clinic::fDiaPermitido(dDia, m_hoje)) {
        MonthCalendar1->setSelectedDate(m_dia);
        return;
    }
    LbGradeAtendimento->setText(clinic::fTituloGrade(dDia));
    m_dia = dDia;
    SetHint(LbGradeAtendimento, dataTexto(m_dia));
    BtnNovoAtendimento->setEnabled(clinic::fNovoAtendimentoPermitido(m_dia, m_hoje));
    if (CkbFiltrarMedico->isChecked())
        pAbreGradeMedico();
    else
        pAbreGradeDia();
}

void TFrmRecepcao::CmbEStatusChange()
{
    ClientDataSet* l = Lista();
    l->SetFilter(clinic::fFiltroStatusRecepcao(CmbEStatus->currentIndex()));
    if (!l->Filtered())
        l->SetFiltered(true);
    pLimpaDetalhes();
    pExibeDetalhes();
}

void TFrmRecepcao::CmbOrdemChange(bool bUsuario)
{
    const int ordem = CmbOrdem->currentIndex();
    SetHint(LbOrdem, clinic::fPalavraOrdem(ordem));
    Lista()->SetIndexFieldNames(clinic::fIndiceOrdem(ordem));
    if (!bUsuario)
        return;
    pColunaPrimeiro(DBGridGrade, Hint(LbOrdem));
}

void TFrmRecepcao::pLimpaDetalhes()
{
    for (QLineEdit* e : {EdEmpresa, EdFuncionario, EdTipoExame, EdAtendimento, EdEstabelecimento, EdAmbiente, EdCargo})
        e->clear();
    if (!CkbFiltrarMedico->isChecked())
        EdNome_Medico->clear();
}

void TFrmRecepcao::pExibeDetalhes()
{
    ClientDataSet* l = Lista();
    if (!l->Active() || l->IsEmpty())
        return;
    if (l == CdsAtendimentosDia)
        EdNome_Medico->setText(fTextoLista(l, "Nome_Medico"));
    const QString cliente = fTextoLista(l, "Nome_Cliente");
    EdEmpresa->setText(cliente);
    EdFuncionario->setText(fTextoLista(l, "Nome_Funcionario"));
    EdTipoExame->setText(fTipoExameCalcAtendimento(fValorLista(l, "Tipo_Exame")));
    EdAtendimento->setText(clinic::fTextoAtendimento(fValorLista(l, "Atendimento")));
    EdEstabelecimento->setText(clinic::fEstabelecimento(fValorLista(l, "ID_Local"), fTextoLista(l, "Nome_Estab"),
                                                        fTextoLista(l, "Cod_Estab"), cliente));
    EdAmbiente->setText(clinic::fComCodigo(fTextoLista(l, "Dsc_Amb"), fTextoLista(l, "codAmb")));
    EdCargo->setText(clinic::fComCodigo(fTextoLista(l, "Dsc_Cargo"), fTextoLista(l, "Cod_Cargo")));
}

void TFrmRecepcao::BtnNovoAtendimentoClick()
{
    fPermissao(kMenuAtendimentos, kModuloAtendimentos, 0, nivModulo, opIncluir, true, true);
    DM1->CdsCli_Funcionarios->Close();
    std::unique_ptr<FormBase> dlg = fCriaTela(QStringLiteral("TFrmNovoAtend_Recepcao"), QStringLiteral("Novo Atendimento"));
    // The dialog finds the desk (its list and remembered company) as its
    // parent.
    dlg->setParent(this, dlg->windowFlags());
    if (ShowModal(dlg.get()) != 1)
        return;
    dlg.reset();
    pLimpaDetalhes();
    pExibeDetalhes();
    LbEdFuncionario->setEnabled(true);
    pMostraAtendimento();
}

void TFrmRecepcao::DBGridGradeDblClick()
{
    if (Lista()->Active() && !Lista()->IsEmpty())
        pMostraAtendimento();
}

void TFrmRecepcao::pMostraAtendimento()
{
    ClientDataSet* l = Lista();
    TFrmAtendimentos atend(this);
    atend.DsAtendimentos->SetDataSet(l);
    pCabecalhoFila(atend, l);
    ShowModal(&atend);
}

void TFrmRecepcao::BtnPesquisarFuncionarioClick()
{
    std::unique_ptr<FormBase> dlg = fCriaTela(QStringLiteral("TFrmPesquisaFuncionario"), QStringLiteral("Pesquisa Geral de Funcionários"));
    // Browse mode: the general search, no confirm and cancel bar.
    if (auto* lb = dlg->findChild<QLabel*>(QStringLiteral("LbPesqEmpresa")))
        SetTag(lb, 1);
    if (auto* barra = dlg->findChild<QWidget*>(QStringLiteral("PanelBotoes")))
        barra->hide();
    ShowModal(dlg.get());
}

void TFrmRecepcao::LbEdFuncionarioClick()
{
    pEditaFuncionarioLista(Lista());
}

} // namespace vemo

#include "moc_URecepcao.cpp"
