#include "UAgendamento_Det.h"

#include "UAgendamento.h"
#include "UAgendamentoRegras.h"
#include "UConsultorioRegras.h"
#include "UFilaAtendimento.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PendingQuestion.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace vemo {

namespace {

using namespace clinic;

constexpr int kAppProvedor = 1;

int app()
{
    return int(DM1->SQLConnQRTN->Tag());
}

int tipoUsuario()
{
    return fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario");
}

QVariant campo(ClientDataSet* ds, const char* nome)
{
    return ds->FieldByName(QString::fromLatin1(nome))->Value();
}

void poe(ClientDataSet* ds, const char* nome, const QVariant& v)
{
    ds->FieldByName(QString::fromLatin1(nome))->SetValue(v);
}

} // namespace

TFrmAgendamento_Det::TFrmAgendamento_Det(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAgendamento_Det"));
    SetCaption(QStringLiteral("Vemo® q5 - Agendamento de Consulta"));
    DsAgendamento = new DataSource(nullptr, this);
    DsAgendamento->setObjectName(QStringLiteral("DsAgendamento"));
    CdsFunc_Status = new ClientDataSet(this);
    CdsFunc_Status->setObjectName(QStringLiteral("CdsFunc_Status"));
    CdsFunc_Lotacoes = new ClientDataSet(this);
    CdsFunc_Lotacoes->setObjectName(QStringLiteral("CdsFunc_Lotacoes"));
    CdsTmp = new ClientDataSet(this);
    CdsTmp->setObjectName(QStringLiteral("CdsTmp"));
    CdsLocais = new ClientDataSet(this);
    CdsLocais->setObjectName(QStringLiteral("CdsLocais"));
    CdsLotacoes = new ClientDataSet(this);
    CdsLotacoes->setObjectName(QStringLiteral("CdsLotacoes"));
    CdsCargos = new ClientDataSet(this);
    CdsCargos->setObjectName(QStringLiteral("CdsCargos"));

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    raiz->addLayout(g);
    int l = 0;
    LbCod_Cliente = MakeLabel(this, "LbCod_Cliente", QStringLiteral("Empresa *"));
    EdCod_Cliente = MakeNamed<QLineEdit>(this, "EdCod_Cliente");
    EdCod_Cliente->setValidator(new QIntValidator(0, 999999999, EdCod_Cliente));
    EdCod_Cliente->setMaximumWidth(100);
    EdNome_Empresa = fDetalheLista(this, "EdNome_Empresa");
    g->addWidget(LbCod_Cliente, l, 0);
    g->addWidget(EdCod_Cliente, l, 1);
    g->addWidget(EdNome_Empresa, l, 2, 1, 3);
    LbPesqEmpresa = fLinkPesquisar(this, "LbPesqEmpresa");
    g->addWidget(LbPesqEmpresa, l++, 5);
    LbCod_Funcionario = MakeLabel(this, "LbCod_Funcionario", QStringLiteral("Funcionário *"));
    EdCod_Funcionario = MakeNamed<QLineEdit>(this, "EdCod_Funcionario");
    EdCod_Funcionario->setValidator(new QIntValidator(0, 999999999, EdCod_Funcionario));
    EdCod_Funcionario->setMaximumWidth(100);
    EdNome_Funcionario = fDetalheLista(this, "EdNome_Funcionario");
    g->addWidget(LbCod_Funcionario, l, 0);
    g->addWidget(EdCod_Funcionario, l, 1);
    g->addWidget(EdNome_Funcionario, l, 2, 1, 3);
    LbPesqFuncionario = fLinkPesquisar(this, "LbPesqFuncionario");
    g->addWidget(LbPesqFuncionario, l++, 5);
    EdData = fDetalheLista(this, "EdData");
    EdHora_Ini = fDetalheLista(this, "EdHora_Ini");
    DtpHora_FinAgendamento = MakeNamed<QTimeEdit>(this, "DtpHora_FinAgendamento");
    DtpHora_FinAgendamento->setDisplayFormat(QStringLiteral("HH:mm"));
    LbAte = MakeLabel(this, "LbAte", QStringLiteral("até"));
    g->addWidget(MakeLabel(this, "LbData", QStringLiteral("Data")), l, 0);
    auto* horas = new QHBoxLayout;
    horas->addWidget(EdData);
    horas->addWidget(MakeLabel(this, "LbHora", QStringLiteral("Horário")));
    horas->addWidget(EdHora_Ini);
    horas->addWidget(LbAte);
    horas->addWidget(DtpHora_FinAgendamento);
    horas->addStretch(1);
    g->addLayout(horas, l++, 1, 1, 4);
    CmbTipo_Agendamento = fComboEscolha(this, "CmbTipo_Agendamento",
                                        {QStringLiteral("Consulta"), QStringLiteral("Reservado"), QStringLiteral("Bloqueado")});
    CmbEStatus = fComboEscolha(this, "CmbEStatus",
                               {QStringLiteral("Agendado"), QStringLiteral("Aguardando"), QStringLiteral("Atendido"),
                                QStringLiteral("Remarcou"), QStringLiteral("Não Compareceu"), QStringLiteral("Cancelado")});
    LbStatus = MakeLabel(this, "LbStatus", QStringLiteral("Status"));
    g->addWidget(MakeLabel(this, "LbTipo_Agendamento", QStringLiteral("Tipo")), l, 0);
    g->addWidget(CmbTipo_Agendamento, l, 1, 1, 2);
    g->addWidget(LbStatus, l, 3);
    g->addWidget(CmbEStatus, l++, 4);

    auto* ocupacao = MakeNamed<QGroupBox>(this, "GbxOcupacao");
    ocupacao->setTitle(QStringLiteral("Ocupação"));
    auto* og = new QGridLayout(ocupacao);
    DBLkpCmbLocais = MakeNamed<QComboBox>(ocupacao, "DBLkpCmbLocais");
    DBLkpCmbLotacoes = MakeNamed<QComboBox>(ocupacao, "DBLkpCmbLotacoes");
    DBLkpCmbCargos = MakeNamed<QComboBox>(ocupacao, "DBLkpCmbCargos");
    og->addWidget(MakeLabel(ocupacao, "LbLocais", QStringLiteral("Estabelecimento *")), 0, 0);
    og->addWidget(DBLkpCmbLocais, 0, 1);
    og->addWidget(MakeLabel(ocupacao, "LbLotacoes", QStringLiteral("Ambiente de Trabalho *")), 1, 0);
    og->addWidget(DBLkpCmbLotacoes, 1, 1);
    og->addWidget(MakeLabel(ocupacao, "LbCargos", QStringLiteral("Cargo *")), 2, 0);
    og->addWidget(DBLkpCmbCargos, 2, 1);
    og->setColumnStretch(1, 1);
    raiz->addWidget(ocupacao);

    GbxTipo_Atendimento = MakeNamed<QGroupBox>(this, "GbxTipo_Atendimento");
    GbxTipo_Atendimento->setTitle(QStringLiteral("Tipo Exame"));
    auto* tg = new QGridLayout(GbxTipo_Atendimento);
    const QStringList tipos = {QStringLiteral("Admissional"),       QStringLiteral("Periódico"),
                               QStringLiteral("Retorno ao Trabalho"), QStringLiteral("Mudança de Função"),
                               QStringLiteral("Demissional"),       QStringLiteral("Monitoração Pontual / Consulta"),
                               QStringLiteral("Somente Exames Complementares")};
    for (int i = 0; i < tipos.size(); ++i) {
        auto* rb = new QRadioButton(tipos[i], GbxTipo_Atendimento);
        rb->setObjectName(QStringLiteral("RbTipoExame%1").arg(i + 2));
        SetTag(rb, i + 2);
        tg->addWidget(rb, i / 4, i % 4);
        RbTipoExame << rb;
        connect(rb, &QRadioButton::clicked, this, [this, i] {
            Guard([this, i] {
                if (Ag()->State() == DataSetState::Browse)
                    Ag()->Edit();
                poe(Ag(), "Tipo_Exame", i + 2);
            });
        });
    }
    raiz->addWidget(GbxTipo_Atendimento);

    raiz->addWidget(MakeLabel(this, "LbObs", QStringLiteral("Observação")));
    DBMemoObs = MakeNamed<QPlainTextEdit>(this, "DBMemoObs");
    DBMemoObs->setMaximumHeight(80);
    raiz->addWidget(DBMemoObs);
    auto* rodape = new QHBoxLayout;
    raiz->addLayout(rodape);
    EdMedico = fDetalheLista(this, "EdMedico");
    EdUsuario = fDetalheLista(this, "EdUsuario");
    EdCadastro = fDetalheLista(this, "EdCadastro");
    rodape->addWidget(MakeLabel(this, "LbMedico", QStringLiteral("Médico(a)")));
    rodape->addWidget(EdMedico, 2);
    rodape->addWidget(MakeLabel(this, "LbUsuario", QStringLiteral("Usuário")));
    rodape->addWidget(EdUsuario, 1);
    rodape->addWidget(MakeLabel(this, "LbCadastro", QStringLiteral("Cadastro")));
    rodape->addWidget(EdCadastro, 1);
    // When the record's documents went to the unit by e-mail.
    EdDta_Email = fDetalheLista(this, "EdDta_Email");
    auto* envio = new QHBoxLayout;
    raiz->addLayout(envio);
    envio->addStretch(1);
    envio->addWidget(MakeLabel(this, "LbDta_Email", QStringLiteral("Prontuário Enviado Em")));
    envio->addWidget(EdDta_Email);
    auto* botoes = new QHBoxLayout;
    raiz->addLayout(botoes);
    botoes->addStretch(1);
    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);

    ConnectGuarded(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { EdCod_ClienteExit(); });
    ConnectGuarded(EdCod_Funcionario, &QLineEdit::editingFinished, this, [this] { EdCod_FuncionarioExit(); });
    connect(LbPesqEmpresa, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqEmpresaClick(); }); });
    connect(LbPesqFuncionario, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesqFuncionarioClick(); }); });
    connect(CmbTipo_Agendamento, &QComboBox::activated, this, [this] { Guard([this] { CmbTipo_AgendamentoChange(); }); });
    connect(CmbEStatus, &QComboBox::activated, this, [this] {
        Guard([this] {
            if (Ag()->State() == DataSetState::Browse)
                Ag()->Edit();
            poe(Ag(), "Status", CmbEStatus->currentIndex());
        });
    });
    connect(DBLkpCmbLocais, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbLocaisChange(); }); });
    connect(DBLkpCmbLotacoes, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbLotacoesChange(); }); });
    connect(DBLkpCmbCargos, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbCargosChange(); }); });
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(820, 560);
}

TFrmAgendamento_Det::~TFrmAgendamento_Det() = default;

TFrmAgendamento* TFrmAgendamento_Det::Agenda() const
{
    return qobject_cast<TFrmAgendamento*>(parentWidget());
}

ClientDataSet* TFrmAgendamento_Det::Ag() const
{
    return DsAgendamento->DataSet();
}

bool TFrmAgendamento_Det::fNovo() const
{
    return Tag(this) == 0;
}

void TFrmAgendamento_Det::FormShow()
{
    CursorEspera espera;
    TFrmAgendamento* agenda = Agenda();
    if (!agenda)
        MsgBoxAbort(QStringLiteral("Abra o agendamento pela agenda."));
    if (!Ag())
        DsAgendamento->SetDataSet(agenda->CdsAgendamento);
    ClientDataSet* a = Ag();
    const bool todos = a == agenda->CdsAgendamentoG;
    EdMedico->setText(todos ? agenda->EdNome_Medico->text() : agenda->DBLkpCmbMedico->currentText());
    const QDate hojeServidor = QDate::fromString(Hint(agenda->LbCalendario), QStringLiteral("dd/MM/yyyy"));
    if (a->State() == DataSetState::Browse) {
        SetTag(this, 1);
        EdCod_Cliente->setText(fTextoLista(a, "ID_Cliente"));
        EdCod_Funcionario->setText(fTextoLista(a, "Cod_Funcionario"));
        EdNome_Empresa->setText(agenda->EdNome_Empresa->text());
        EdNome_Funcionario->setText(agenda->EdNome_Funcionario->text());
        SetHint(LbCod_Cliente, EdCod_Cliente->text());
        SetHint(LbCod_Funcionario, EdCod_Funcionario->text());
        SetTag(LbCod_Cliente, fInteiroCampo(a, "ID_Cliente"));
        SetTag(LbCod_Funcionario, fInteiroCampo(a, "ID_Funcionario"));
        CmbTipo_Agendamento->setEnabled(false);
        const int status = fInteiroCampo(a, "Status");
        const bool faixa = fInteiroCampo(a, "Tipo_Agendamento") > 0;
        SetTag(LbStatus, status);
        CmbEStatus->setEnabled(!(status > 1 || faixa));
        m_editavel = app() != 3
            && (CmbEStatus->isEnabled()
                || (faixa && a->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate() >= hojeServidor));
        DBLkpCmbLocais->addItem(agenda->EdEstabelecimento->text(), campo(a, "ID_Local"));
        DBLkpCmbLotacoes->addItem(agenda->EdAmbiente->text(), campo(a, "ID_Lotacao"));
        DBLkpCmbCargos->addItem(agenda->EdCargo->text(), campo(a, "ID_Cargo"));
        EdCadastro->setText(a->FieldByName(QStringLiteral("Dta_Cad"))->AsDate().toString(QStringLiteral("dd/MM/yyyy"))
                            + u' ' + a->FieldByName(QStringLiteral("Hora_Cad"))->AsTime().toString(QStringLiteral("HH:mm:ss")));
        const QVariant email = campo(a, "Dta_Email");
        EdDta_Email->setText(email.isNull() ? QString()
                                            : email.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        EdUsuario->setText(fExisteServer(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1")
                                             .arg(fInteiroCampo(a, "ID_Usu_Cad")),
                                         QStringLiteral("Usuario"), QString()));
    } else {
        SetCaption(Caption() + QStringLiteral(" - Incluindo novo registro"));
        const HorarioMedico h = agenda->Horario();
        const LinhaGrade linha = agenda->Grade().value(agenda->CdsGrade->RecNo() - 1);
        poe(a, "ID_Medico", agenda->DBLkpCmbMedico->KeyValue());
        poe(a, "ID_UnidAtend", Tag(agenda->LbUnid_Atendimento));
        poe(a, "Tipo_Agendamento", 0);
        poe(a, "Dta_Agendamento", agenda->dDta_Grade);
        poe(a, "Hora_IniAgendamento", linha.tHora);
        poe(a, "Hora_FinAgendamento", linha.tHora.addSecs(h.iIntervalo * 60));
        const int tipoUnidade = Hint(agenda->LbUnid_Atendimento).toInt();
        poe(a, "Tipo_UnidAtend", tipoUnidade);
        poe(a, "indEnvEmail", tipoUnidade == 1 ? 1 : 0);
        poe(a, "Tipo_Exame", 2);
        poe(a, "Orig_Registro", fOrigRegistro(tipoUsuario()));
        poe(a, "Status", 0);
        poe(a, "ID_Usu_Cad", fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario"));
        CmbEStatus->setEnabled(agenda->dDta_Grade <= hojeServidor);
        if (app() != kAppProvedor) {
            const int cliente = fInteiroCampo(DM1->CdsClientes, "ID_Pessoa");
            poe(a, "ID_Cliente", cliente);
            EdCod_Cliente->setText(QString::number(cliente));
            EdNome_Empresa->setText(fTextoLista(DM1->CdsClientes, "Nome"));
            SetHint(LbCod_Cliente, EdCod_Cliente->text());
            SetTag(LbCod_Cliente, cliente);
        }
        CmbTipo_Agendamento->setEnabled(tipoUsuario() < 3);
        m_editavel = true;
    }
    m_clienteShow = campo(a, "ID_Cliente");
    m_funcionarioShow = campo(a, "ID_Funcionario");
    m_tipoExameShow = campo(a, "Tipo_Exame");
    m_localShow = campo(a, "ID_Local");
    m_lotacaoShow = campo(a, "ID_Lotacao");
    m_cargoShow = campo(a, "ID_Cargo");
    for (QRadioButton* rb : RbTipoExame)
        rb->setChecked(Tag(rb) == fInteiroCampo(a, "Tipo_Exame"));
    EdData->setText(a->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    const QTime ini = a->FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime();
    EdHora_Ini->setText(ini.toString(QStringLiteral("HH:mm")));
    QTime fim = a->FieldByName(QStringLiteral("Hora_FinAgendamento"))->AsTime();
    if (!fim.isValid())
        fim = ini.addSecs(agenda->Horario().iIntervalo * 60);
    DtpHora_FinAgendamento->setTime(fim);
    SetHint(LbAte, fim.toString(QStringLiteral("HH:mm:ss")));
    CmbEStatus->setCurrentIndex(fInteiroCampo(a, "Status"));
    if (!agenda->CdsAgendamento_Ad->Active())
        pAbreNota(agenda->CdsAgendamento_Ad, fInteiroCampo(a, "ID_Agendamento", -1));
    DBMemoObs->setPlainText(fTextoLista(agenda->CdsAgendamento_Ad, "Obs"));
    DBMemoObs->setReadOnly(!m_editavel);
    CmbTipo_Agendamento->setCurrentIndex(fInteiroCampo(a, "Tipo_Agendamento"));
    pTipoAgendamento();
    (app() == kAppProvedor && fNovo() ? EdCod_Cliente : EdCod_Funcionario)->setFocus();
    m_novos.pLembra({a, agenda->CdsAgendamento_Ad});
}

// Asks only when something changed: a new booking as the grid's slot filled
// it is no change.
bool TFrmAgendamento_Det::FormCloseQuery()
{
    if (m_novos.fAlterado(Ag()))
        return fConfirmaSairSemGravar();
    // The note is written from its memo on confirming: a memo that differs
    // from the stored note is work pending as well.
    TFrmAgendamento* agenda = Agenda();
    if (!agenda)
        return true;
    if (m_editavel && DBMemoObs->toPlainText() != fTextoLista(agenda->CdsAgendamento_Ad, "Obs"))
        return fConfirmaSairSemGravar();
    return !m_novos.fAlterado(agenda->CdsAgendamento_Ad) || fConfirmaSairSemGravar();
}

void TFrmAgendamento_Det::FormClose()
{
    ClientDataSet* a = Ag();
    if (a && a->State() != DataSetState::Browse)
        a->Cancel();
    if (a)
        a->CancelUpdates();
    if (TFrmAgendamento* agenda = Agenda())
        agenda->CdsAgendamento_Ad->CancelUpdates();
    for (ClientDataSet* ds : {CdsFunc_Status, CdsFunc_Lotacoes, CdsTmp})
        ds->Close();
}

void TFrmAgendamento_Det::pTipoAgendamento()
{
    const bool consulta = CmbTipo_Agendamento->currentIndex() == 0;
    for (const char* c : {"ID_Cliente", "ID_Funcionario", "ID_Local", "ID_Lotacao", "ID_Cargo"})
        Ag()->FieldByName(QString::fromLatin1(c))->SetRequired(consulta);
    Ag()->FieldByName(QStringLiteral("ID_Cliente"))->SetDisplayLabel(QStringLiteral("Empresa"));
    Ag()->FieldByName(QStringLiteral("ID_Funcionario"))->SetDisplayLabel(QStringLiteral("Funcionário"));
    Ag()->FieldByName(QStringLiteral("ID_Local"))->SetDisplayLabel(QStringLiteral("Estabelecimento"));
    Ag()->FieldByName(QStringLiteral("ID_Lotacao"))->SetDisplayLabel(QStringLiteral("Ambiente de Trabalho"));
    Ag()->FieldByName(QStringLiteral("ID_Cargo"))->SetDisplayLabel(QStringLiteral("Cargo"));
    DtpHora_FinAgendamento->setEnabled(m_editavel && !consulta);
    const bool empresa = m_editavel && tipoUsuario() < 3 && consulta;
    EdCod_Cliente->setEnabled(empresa && (fNovo() || app() == kAppProvedor));
    LbPesqEmpresa->setEnabled(EdCod_Cliente->isEnabled());
    EdCod_Funcionario->setEnabled(m_editavel && consulta && !EdNome_Empresa->text().isEmpty());
    LbPesqFuncionario->setEnabled(EdCod_Funcionario->isEnabled());
    GbxTipo_Atendimento->setEnabled(m_editavel && consulta);
    pHabOcupacao();
}

void TFrmAgendamento_Det::pHabOcupacao()
{
    const bool ok = m_editavel && CmbTipo_Agendamento->currentIndex() == 0 && !EdNome_Empresa->text().isEmpty()
        && !EdNome_Funcionario->text().isEmpty() && app() != 3 && (fNovo() || CmbEStatus->isEnabled());
    for (QComboBox* c : {DBLkpCmbLocais, DBLkpCmbLotacoes, DBLkpCmbCargos})
        c->setEnabled(ok);
}

// A lookup's list: the dataset's rows, "Descricao (codigo)" or the text alone.
static void pListaCombo(QComboBox* c, ClientDataSet* ds, const char* id, const char* nome, const char* codigo,
                 const QVariant& atual)
{
    c->clear();
    for (ds->First(); !ds->Eof(); ds->Next())
        c->addItem(fDscOcupacao(fTextoLista(ds, nome), fTextoLista(ds, codigo)), campo(ds, id));
    c->setCurrentIndex(atual.isNull() ? -1 : c->findData(atual));
}

void TFrmAgendamento_Det::pCarregaLocais()
{
    const int cliente = fInteiroCampo(Ag(), "ID_Cliente");
    pRetornaDataSetServer(
        CdsLocais,
        QStringLiteral("SELECT 0 AS ID_Local, CAST('0' AS varchar(30)) AS Cod_Estab, CAST(:Nome AS varchar(100))"
                       " AS Nome_Estab, CA.ID_MapRisco FROM Cli_Ad CA WHERE CA.ID_Cliente = :ID_Cliente UNION"
                       " SELECT CL.ID_Lotacao AS ID_Local, CL.codAmb AS Cod_Estab, CL.Descricao AS Nome_Estab,"
                       " CLS.ID_MapRisco FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
                       " WHERE CL.ID_Cliente = :ID_Cliente AND CL.Tipo_Lotacao = 1 ORDER BY Nome_Estab"),
        {{QStringLiteral("ID_Cliente"), cliente}, {QStringLiteral("Nome"), EdNome_Empresa->text()}});
    pListaCombo(DBLkpCmbLocais, CdsLocais, "ID_Local", "Nome_Estab", "Cod_Estab", campo(Ag(), "ID_Local"));
}

void TFrmAgendamento_Det::pCarregaLotacoes()
{
    const QVariant mapa = campo(Ag(), "ID_MapRisco");
    if (!mapa.isNull() && mapa.toInt() > 0)
        pRetornaDataSetServer(CdsLotacoes,
                              QStringLiteral("SELECT CMRL.ID_Lotacao, CL.Descricao, CL.codAmb FROM Cli_MRLotacoes CMRL"
                                             " INNER JOIN Cli_Lotacoes CL ON CMRL.ID_Lotacao = CL.ID_Lotacao AND"
                                             " CL.Status = 0 AND (CL.Tipo_Lotacao = 2 OR CL.Cod_Setor = 'AmbTrab')"
                                             " WHERE CMRL.ID_MapRisco = :ID_MapRisco AND CMRL.Status < 2 ORDER BY Descricao"),
                              {{QStringLiteral("ID_MapRisco"), mapa}});
    else
        pRetornaDataSetServer(CdsLotacoes,
                              QStringLiteral("SELECT CL.ID_Lotacao, CL.Descricao, CL.codAmb FROM Cli_Lotacoes CL WHERE"
                                             " CL.ID_Cliente = :ID_Cliente AND CL.Tipo_Lotacao = 2 AND"
                                             " COALESCE(CL.ID_Estabelecimento, 0) = :ID_Local ORDER BY Descricao"),
                              {{QStringLiteral("ID_Cliente"), fInteiroCampo(Ag(), "ID_Cliente")},
                               {QStringLiteral("ID_Local"), fInteiroCampo(Ag(), "ID_Local")}});
    pListaCombo(DBLkpCmbLotacoes, CdsLotacoes, "ID_Lotacao", "Descricao", "codAmb", campo(Ag(), "ID_Lotacao"));
}

void TFrmAgendamento_Det::pCarregaCargos()
{
    const QVariant mapa = campo(Ag(), "ID_MapRisco");
    if (!mapa.isNull() && mapa.toInt() > 0)
        pRetornaDataSetServer(CdsCargos,
                              QStringLiteral("SELECT CMRC.ID_Cargo, CG.Descricao, CG.Cod_Cargo FROM Cli_MRCargos CMRC"
                                             " INNER JOIN Cli_Cargos CG ON CMRC.ID_Cargo = CG.ID_Cargo WHERE"
                                             " CMRC.ID_MapRisco = :ID_MapRisco AND CMRC.ID_Lotacao = :ID_Lotacao AND"
                                             " CMRC.Status < 2 ORDER BY Descricao"),
                              {{QStringLiteral("ID_MapRisco"), mapa},
                               {QStringLiteral("ID_Lotacao"), fInteiroCampo(Ag(), "ID_Lotacao")}});
    else
        pRetornaDataSetServer(CdsCargos,
                              QStringLiteral("SELECT CG.ID_Cargo, CG.Descricao, CG.Cod_Cargo FROM Cli_Cargos CG WHERE"
                                             " CG.ID_Cliente = :ID_Cliente AND CG.Status = 0 ORDER BY Descricao"),
                              {{QStringLiteral("ID_Cliente"), fInteiroCampo(Ag(), "ID_Cliente")}});
    pListaCombo(DBLkpCmbCargos, CdsCargos, "ID_Cargo", "Descricao", "Cod_Cargo", campo(Ag(), "ID_Cargo"));
}

void TFrmAgendamento_Det::DBLkpCmbLocaisChange()
{
    ClientDataSet* a = Ag();
    if (a->State() == DataSetState::Browse)
        a->Edit();
    const QVariant local = DBLkpCmbLocais->currentData();
    if (local == campo(a, "ID_Local"))
        return;
    for (const char* c : {"ID_MapRisco", "ID_Lotacao", "ID_Cargo"})
        a->FieldByName(QString::fromLatin1(c))->Clear();
    poe(a, "ID_Local", local);
    if (CdsLocais->Active() && CdsLocais->Locate(QStringLiteral("ID_Local"), local)) {
        if (fInteiroCampo(CdsLocais, "ID_MapRisco") > 0)
            poe(a, "ID_MapRisco", campo(CdsLocais, "ID_MapRisco"));
        poe(a, "Nome_Estab", campo(CdsLocais, "Nome_Estab"));
        poe(a, "Cod_Estab", campo(CdsLocais, "Cod_Estab"));
    }
    pCarregaLotacoes();
    DBLkpCmbCargos->clear();
}

void TFrmAgendamento_Det::DBLkpCmbLotacoesChange()
{
    ClientDataSet* a = Ag();
    if (a->State() == DataSetState::Browse)
        a->Edit();
    poe(a, "ID_Lotacao", DBLkpCmbLotacoes->currentData());
    if (CdsLotacoes->Active() && CdsLotacoes->Locate(QStringLiteral("ID_Lotacao"), DBLkpCmbLotacoes->currentData())) {
        poe(a, "Dsc_Amb", campo(CdsLotacoes, "Descricao"));
        poe(a, "codAmb", campo(CdsLotacoes, "codAmb"));
    }
    a->FieldByName(QStringLiteral("ID_Cargo"))->Clear();
    pCarregaCargos();
}

void TFrmAgendamento_Det::DBLkpCmbCargosChange()
{
    ClientDataSet* a = Ag();
    if (a->State() == DataSetState::Browse)
        a->Edit();
    poe(a, "ID_Cargo", DBLkpCmbCargos->currentData());
    if (CdsCargos->Active() && CdsCargos->Locate(QStringLiteral("ID_Cargo"), DBLkpCmbCargos->currentData())) {
        poe(a, "Dsc_Cargo", campo(CdsCargos, "Descricao"));
        poe(a, "Cod_Cargo", campo(CdsCargos, "Cod_Cargo"));
    }
}

void TFrmAgendamento_Det::CmbTipo_AgendamentoChange()
{
    ClientDataSet* a = Ag();
    const int tipo = CmbTipo_Agendamento->currentIndex();
    poe(a, "Tipo_Agendamento", tipo);
    const QTime ini = a->FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime();
    const QTime fim = tipo > 0 ? fFimIntervalo(ini) : ini.addSecs(Agenda()->Horario().iIntervalo * 60);
    poe(a, "Hora_FinAgendamento", fim);
    DtpHora_FinAgendamento->setTime(fim);
    pTipoAgendamento();
    if (!EdCod_Cliente->text().isEmpty()) {
        EdCod_Cliente->clear();
        EdCod_ClienteExit();
    }
}

void TFrmAgendamento_Det::pLimpaFuncionario(int iTipoExame)
{
    ClientDataSet* a = Ag();
    for (const char* c : {"ID_Funcionario", "ID_MapRisco", "ID_Local", "ID_Lotacao", "ID_Cargo"})
        a->FieldByName(QString::fromLatin1(c))->Clear();
    EdCod_Funcionario->clear();
    EdNome_Funcionario->clear();
    SetHint(LbCod_Funcionario, QString());
    SetTag(LbCod_Funcionario, 0);
    poe(a, "Tipo_Exame", iTipoExame);
    for (QRadioButton* rb : RbTipoExame)
        rb->setChecked(Tag(rb) == iTipoExame);
    pMostraOcupacao();
}

void TFrmAgendamento_Det::EdCod_ClienteExit()
{
    const QString codigo = EdCod_Cliente->text().trimmed();
    if (codigo == Hint(LbCod_Cliente))
        return;
    // A code already refused is said once: it waits for another text.
    if (!codigo.isEmpty() && codigo == m_clienteRecusado)
        return;
    m_clienteRecusado.clear();
    ClientDataSet* a = Ag();
    if (a->State() == DataSetState::Browse)
        a->Edit();
    if (codigo.isEmpty()) {
        a->FieldByName(QStringLiteral("ID_Cliente"))->Clear();
        EdNome_Empresa->clear();
        SetHint(LbCod_Cliente, QString());
        pLimpaFuncionario(2);
        pTipoAgendamento();
        return;
    }
    pRetornaDataSetServer(CdsTmp,
                          QStringLiteral("SELECT  ID_Pessoa, Nome, Cliente FROM Pessoas WHERE (Cliente = 1 AND ID_Pessoa ="
                                         " :ID_Pessoa) OR (Cli_Parceiro = 1 AND ID_Pessoa = :ID_Pessoa)"),
                          {{QStringLiteral("ID_Pessoa"), codigo.toInt()}});
    if (CdsTmp->IsEmpty()) {
        EdNome_Empresa->clear();
        a->FieldByName(QStringLiteral("ID_Cliente"))->Clear();
        SetHint(LbCod_Cliente, QString());
        pLimpaFuncionario(2);
        m_clienteRecusado = codigo;
        EdCod_Cliente->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    const int cliente = fInteiroCampo(CdsTmp, "ID_Pessoa");
    poe(a, "ID_Cliente", cliente);
    poe(a, "Nome_Cliente", fTextoLista(CdsTmp, "Nome"));
    EdNome_Empresa->setText(fTextoLista(CdsTmp, "Nome"));
    SetHint(LbCod_Cliente, codigo);
    pSetCli_Cfg(cliente);
    if (!a->FieldByName(QStringLiteral("ID_Funcionario"))->IsNull() && cliente != Tag(LbCod_Cliente))
        pLimpaFuncionario(3);
    SetTag(LbCod_Cliente, cliente);
    pTipoAgendamento();
}

void TFrmAgendamento_Det::LbPesqEmpresaClick()
{
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fim = qScopeGuard([clientes] { clientes->Close(); });
    if (fPesquisar(24, clientes, FiltroPesquisa{QStringLiteral("ClientesEParceiros"), 0}, QStringLiteral("Nome"),
                   QStringLiteral("Empresas"), 0, 1, 1)
        != mrOk)
        return;
    // The chosen company goes through the code box's own step, as if typed.
    EdCod_Cliente->setText(QString::number(fInteiroCampo(clientes, "ID_Pessoa")));
    EdCod_ClienteExit();
    if (EdCod_Funcionario->isEnabled())
        EdCod_Funcionario->setFocus();
}

void TFrmAgendamento_Det::LbPesqFuncionarioClick()
{
    // The employees of the booking's company (module 160), in the main
    // window's context of that company.
    const int cliente = fInteiroCampo(Ag(), "ID_Cliente");
    mainWindowState().LbPesquisarPor = {cliente, EdNome_Empresa->text()};
    ClientDataSet* f = DM1->CdsCli_Funcionarios;
    const auto fim = qScopeGuard([f] { f->Close(); });
    if (fPesquisar(160, f, FiltroPesquisa{QStringLiteral("Cliente"), cliente}, QStringLiteral("Nome"),
                   QStringLiteral("Funcionários (") + EdNome_Empresa->text() + u')', 0, 1, 1)
        != mrOk)
        return;
    if (fInteiroCampo(f, "ID_Cliente") != cliente)
        MsgBoxAbort(QStringLiteral("O funcionário escolhido não é da empresa do agendamento."));
    EdCod_Funcionario->setText(fTextoLista(f, "Cod_Funcionario"));
    EdCod_FuncionarioExit();
}

void TFrmAgendamento_Det::EdCod_FuncionarioExit()
{
    const QString codigo = EdCod_Funcionario->text().trimmed();
    if (codigo == Hint(LbCod_Funcionario))
        return;
    if (!codigo.isEmpty() && codigo == m_funcionarioRecusado)
        return;
    m_funcionarioRecusado.clear();
    ClientDataSet* a = Ag();
    if (a->State() == DataSetState::Browse)
        a->Edit();
    if (codigo.isEmpty()) {
        pLimpaFuncionario(2);
        return;
    }
    const int cliente = fInteiroCampo(a, "ID_Cliente");
    pRetornaDataSetServer(CdsTmp,
                          QStringLiteral("SELECT  F.ID_Pessoa,F.Nome FROM Cli_Funcionarios CF INNER JOIN Pessoas F ON"
                                         " CF.ID_Funcionario = F.ID_Pessoa WHERE CF.ID_Cliente = :ID_Cliente AND"
                                         " CF.Cod_Funcionario = :Cod_Funcionario"),
                          {{QStringLiteral("ID_Cliente"), cliente}, {QStringLiteral("Cod_Funcionario"), codigo.toInt()}});
    if (CdsTmp->IsEmpty()) {
        EdNome_Funcionario->clear();
        m_funcionarioRecusado = codigo;
        EdCod_Funcionario->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    const int funcionario = fInteiroCampo(CdsTmp, "ID_Pessoa");
    poe(a, "ID_Funcionario", funcionario);
    poe(a, "Nome_Funcionario", fTextoLista(CdsTmp, "Nome"));
    poe(a, "Cod_Funcionario", codigo.toInt());
    EdNome_Funcionario->setText(fTextoLista(CdsTmp, "Nome"));
    SetHint(LbCod_Funcionario, codigo);
    if (funcionario != Tag(LbCod_Funcionario)) {
        pExecFuncionario(CdsFunc_Status, cliente, funcionario, 2);
        for (const char* c : {"ID_MapRisco", "ID_Local", "ID_Lotacao", "ID_Cargo"})
            a->FieldByName(QString::fromLatin1(c))->Clear();
        int tipo = 2;
        if (fInteiroCampo(CdsFunc_Status, "ID_Lotacao") > 0 && fTextoLista(CdsFunc_Status, "Status") == QLatin1String("0")) {
            pExecLotacoes_Funcionario(CdsFunc_Lotacoes, cliente, funcionario, fInteiroCampo(CdsFunc_Status, "ID_Admissao"));
            if (!CdsFunc_Lotacoes->IsEmpty()) {
                CdsFunc_Lotacoes->First();
                for (const char* c : {"ID_MapRisco", "ID_Local", "ID_Lotacao", "ID_Cargo"})
                    poe(a, c, campo(CdsFunc_Lotacoes, c));
                for (const char* c : {"Nome_Estab", "Cod_Estab", "Dsc_Amb", "codAmb", "Dsc_Cargo", "Cod_Cargo"})
                    poe(a, c, campo(CdsFunc_Lotacoes, c));
                tipo = 3;
            }
        }
        SetTag(LbCod_Funcionario, funcionario);
        poe(a, "Tipo_Exame", tipo);
        for (QRadioButton* rb : RbTipoExame)
            rb->setChecked(Tag(rb) == tipo);
    }
    pMostraOcupacao();
}

void TFrmAgendamento_Det::pMostraOcupacao()
{
    ClientDataSet* a = Ag();
    const QString empresa = EdNome_Empresa->text();
    for (QComboBox* c : {DBLkpCmbLocais, DBLkpCmbLotacoes, DBLkpCmbCargos})
        c->clear();
    if (Tag(LbCod_Funcionario) > 0 && !a->FieldByName(QStringLiteral("ID_Lotacao"))->IsNull()) {
        // The employee's current placement.
        DBLkpCmbLocais->addItem(fEstabelecimento(campo(a, "ID_Local"), fTextoLista(a, "Nome_Estab"),
                                                 fTextoLista(a, "Cod_Estab"), empresa),
                                campo(a, "ID_Local"));
        DBLkpCmbLotacoes->addItem(fDscOcupacao(fTextoLista(a, "Dsc_Amb"), fTextoLista(a, "codAmb")),
                                  campo(a, "ID_Lotacao"));
        DBLkpCmbCargos->addItem(fDscOcupacao(fTextoLista(a, "Dsc_Cargo"), fTextoLista(a, "Cod_Cargo")),
                                campo(a, "ID_Cargo"));
    } else if (Tag(LbCod_Funcionario) > 0) {
        pCarregaLocais();
    }
    pHabOcupacao();
}

void TFrmAgendamento_Det::pGravaAgendamento()
{
    ClientDataSet* a = Ag();
    poe(a, "ID_Agendamento", fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Agendamento")));
    a->Post();
    if (a->ApplyUpdates(0) > 0)
        Abort();
    SetTag(this, 1);
}

void TFrmAgendamento_Det::pGravaNota()
{
    ClientDataSet* nota = Agenda()->CdsAgendamento_Ad;
    const QString texto = DBMemoObs->toPlainText();
    if (texto == fTextoLista(nota, "Obs"))
        return;
    if (!nota->Active())
        pAbreNota(nota, fInteiroCampo(Ag(), "ID_Agendamento"));
    if (texto.isEmpty()) {
        if (!nota->IsEmpty())
            nota->Delete();
    } else {
        if (nota->IsEmpty()) {
            nota->Append();
            poe(nota, "ID_Agendamento", campo(Ag(), "ID_Agendamento"));
        } else {
            nota->Edit();
        }
        poe(nota, "Obs", texto);
        nota->Post();
    }
    if (nota->ApplyUpdates(0) > 0)
        Abort();
}

void TFrmAgendamento_Det::BtnConfirmarClick()
{
    TFrmAgendamento* agenda = Agenda();
    ClientDataSet* a = Ag();
    if (a->State() != DataSetState::Browse) {
        pValidaCamposObrigatorios(a);
        const QTime ini = a->FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime();
        const QTime fim = DtpHora_FinAgendamento->time();
        if (fInteiroCampo(a, "Tipo_Agendamento") > 0) {
            if (ini > fim)
                MsgBoxAbort(QStringLiteral("O início do intervalo não pode ser maior que o termino."));
            if (ini == fim)
                MsgBoxAbort(QStringLiteral("O início e termino do intervalo não pode ser igual."));
            if (fim > fHoraHHMM(agenda->Horario().iHoraFin))
                MsgBoxAbort(QStringLiteral("O intervalo está fora do horário de atendimento da médico."));
            poe(a, "Hora_FinAgendamento", fim);
            SetHint(LbAte, fim.toString(QStringLiteral("HH:mm:ss")));
            if (fNovo())
                pGravaAgendamento();
            SetTag(agenda->BtnInAgendamento, fInteiroCampo(a, "ID_Agendamento"));
        } else {
            const int cliente = fInteiroCampo(a, "ID_Cliente");
            pVerificaEmpresaAgenda(cliente);
            const bool mudouEmpresa = campo(a, "ID_Cliente") != m_clienteShow;
            if (mudouEmpresa || (tipoUsuario() == 3 && fNovo())) {
                pSetCli_Cfg(cliente);
                const int max = fInteiroCampo(DM1->CdsCli_Cfg, "Atend_Max_Dia");
                if (max > 0) {
                    const int qtde = fExisteServer(QStringLiteral("SELECT Count(1) AS Atend_Qtde FROM Agendamento"
                                                                  " WHERE ID_Cliente = %1 AND Dta_Agendamento = '%2'"
                                                                  " AND Status < 3")
                                                       .arg(cliente)
                                                       .arg(agenda->dDta_Grade.toString(QStringLiteral("dd/MM/yyyy"))),
                                                   QStringLiteral("Atend_Qtde"), QString())
                                         .toInt();
                    if (qtde + 1 > max)
                        MsgBoxAbort(QStringLiteral("O número máximo (%1) de agendamentos no dia foi excedido.").arg(max));
                }
            }
            if (!fNovo()) {
                if (campo(a, "ID_Cliente") != m_clienteShow || campo(a, "ID_Funcionario") != m_funcionarioShow
                    || campo(a, "ID_Local") != m_localShow || campo(a, "ID_Lotacao") != m_lotacaoShow
                    || campo(a, "ID_Cargo") != m_cargoShow || campo(a, "Tipo_Exame") != m_tipoExameShow)
                    SetTag(agenda->BtnInAgendamento, fInteiroCampo(a, "ID_Agendamento"));
            } else {
                if (CdsFunc_Status->Active() && fTextoLista(CdsFunc_Status, "Obito") == QLatin1String("0"))
                    MsgBoxAbort(QStringLiteral("Funcionário falecido."));
                pRetornaDataSetServer(CdsTmp,
                                      QStringLiteral("SELECT  P.Nome, CP.Bloqueado FROM Cli_Parceiros CP INNER JOIN"
                                                     " Pessoas P ON CP.ID_Parceiro = P.ID_Pessoa  WHERE CP.ID_Cliente ="
                                                     " :ID_Cliente"),
                                      {{QStringLiteral("ID_Cliente"), cliente}});
                if (!CdsTmp->IsEmpty() && fTextoLista(CdsTmp, "Bloqueado") == QLatin1String("0"))
                    MsgBoxAbort(QStringLiteral("Cliente do parceiro %1, e no momento o mesmo encontra-se bloqueado. Para"
                                               " mais informações, consulte o departamento comercial ou o financeiro.")
                                    .arg(fTextoLista(CdsTmp, "Nome")));
                fExisteServer(QStringLiteral("SELECT ID_Agendamento FROM Agendamento WHERE ID_Cliente = %1"
                                             " AND ID_Funcionario = %2 AND Dta_Agendamento = '%3'")
                                  .arg(cliente)
                                  .arg(fInteiroCampo(a, "ID_Funcionario"))
                                  .arg(agenda->dDta_Grade.toString(QStringLiteral("dd/MM/yyyy"))),
                              QStringLiteral("ID_Agendamento"),
                              QStringLiteral("Já existe um agendamento para este funcionário nesta mesma data e empresa."
                                             " Agendamento nº:"));
                poe(a, "Nome_Cliente", EdNome_Empresa->text());
                poe(a, "Nome_Funcionario", EdNome_Funcionario->text());
                pGravaAgendamento();
                SetTag(agenda->BtnInAgendamento, fInteiroCampo(a, "ID_Agendamento"));
            }
        }
        if (a->State() != DataSetState::Browse) {
            const QTime fimShow = QTime::fromString(Hint(LbAte), QStringLiteral("HH:mm:ss"));
            if (a->FieldByName(QStringLiteral("Hora_FinAgendamento"))->IsNull() || fim != fimShow)
                poe(a, "Hora_FinAgendamento", fim);
            a->Post();
        }
        if (!fNovo() && fInteiroCampo(a, "Status") != Tag(LbStatus) && Tag(agenda->BtnInAgendamento) == -1)
            SetTag(agenda->BtnInAgendamento, fInteiroCampo(a, "ID_Agendamento"));
    }
    if (a->ApplyUpdates(0) > 0)
        Abort();
    pGravaNota();
    done(mrOk);
}

} // namespace vemo

#include "moc_UAgendamento_Det.cpp"
