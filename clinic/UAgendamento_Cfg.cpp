#include "UAgendamento_Cfg.h"

#include "UAgendamento_CfgRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

const QString kTitulo = QStringLiteral("Gerenciamento da Agenda");

int inteiro(const ClientDataSet* ds, const char* campo, int padrao)
{
    const Field* f = ds->FindField(QLatin1String(campo));
    return f && !f->IsNull() ? f->AsInteger() : padrao;
}

// A time at show kept as text in the edit's Hint ("" for none).
int horaMostrada(const DBEdit* e)
{
    const QString t = Hint(e);
    return t.isEmpty() ? -1 : t.toInt();
}

} // namespace

TFrmAgendamento_Cfg::TFrmAgendamento_Cfg(ClientDataSet* CdsAgendamento_Cfg, QWidget* parent)
  : TFrmAgendamento_Cfg(parent)
{
    DsAgendamento_Cfg->SetDataSet(CdsAgendamento_Cfg);
}

TFrmAgendamento_Cfg::TFrmAgendamento_Cfg(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAgendamento_Cfg"));
    SetCaption(kTitulo);
    DsAgendamento_Cfg = new DataSource(nullptr, this);

    DtpDta_Agendamento = MakeNamed<DBDataPicker>(this, "DtpDta_Agendamento");
    DtpDta_Agendamento->setDataSource(DsAgendamento_Cfg);
    DtpDta_Agendamento->setDataField(QStringLiteral("Dta_Agendamento"));
    DtpDta_Agendamento->setEnabled(false);

    DBCkbBloqueo_Horario = MakeNamed<DBCheckBox>(this, "DBCkbBloqueo_Horario");
    DBCkbBloqueo_Horario->setText(QStringLiteral("Bloquear Horário para Atendimento"));
    DBCkbBloqueo_Horario->setDataSource(DsAgendamento_Cfg);
    DBCkbBloqueo_Horario->setDataField(QStringLiteral("Bloqueo_Horario"));

    GrbIntervalo = MakeNamed<QGroupBox>(this, "GrbIntervalo");
    GrbIntervalo->setTitle(QStringLiteral("Intervalo Bloqueado"));
    DBCkbDiaInteiro = MakeNamed<DBCheckBox>(GrbIntervalo, "DBCkbDiaInteiro");
    DBCkbDiaInteiro->setText(QStringLiteral("Dia Inteiro"));
    DBCkbDiaInteiro->setDataSource(DsAgendamento_Cfg);
    DBCkbDiaInteiro->setDataField(QStringLiteral("Bloqueo_DiaInteiro"));
    const auto hora = [this](const char* nome, const char* campo) {
        auto* e = MakeNamed<DBEdit>(GrbIntervalo, nome);
        e->setDataSource(DsAgendamento_Cfg);
        e->setDataField(QLatin1String(campo));
        e->setMaxLength(4);
        e->setMaximumWidth(70);
        return e;
    };
    DBEdHora_IniBloqueo = hora("DBEdHora_IniBloqueo", "Hora_IniBloqueo");
    DBEdHora_FinBloqueo = hora("DBEdHora_FinBloqueo", "Hora_FinBloqueo");
    DBMemoObs_Bloqueo = MakeNamed<DBMemo>(GrbIntervalo, "DBMemoObs_Bloqueo");
    DBMemoObs_Bloqueo->setDataSource(DsAgendamento_Cfg);
    DBMemoObs_Bloqueo->setDataField(QStringLiteral("Obs_Bloqueo"));
    auto* gi = new QGridLayout(GrbIntervalo);
    gi->addWidget(DBCkbDiaInteiro, 0, 0, 1, 4);
    gi->addWidget(DBEdHora_IniBloqueo, 1, 0);
    gi->addWidget(MakeLabel(GrbIntervalo, "LbAte", QStringLiteral("até")), 1, 1);
    gi->addWidget(DBEdHora_FinBloqueo, 1, 2);
    gi->addWidget(MakeLabel(GrbIntervalo, "LbObs_Bloqueo", QStringLiteral("Motivo")), 2, 0, 1, 4);
    gi->addWidget(DBMemoObs_Bloqueo, 3, 0, 1, 4);
    gi->setColumnStretch(3, 1);

    GrbAlerta = MakeNamed<QGroupBox>(this, "GrbAlerta");
    GrbAlerta->setTitle(QStringLiteral("Alerta"));
    DBMemoAlerta = MakeNamed<DBMemo>(GrbAlerta, "DBMemoAlerta");
    DBMemoAlerta->setDataSource(DsAgendamento_Cfg);
    DBMemoAlerta->setDataField(QStringLiteral("Alerta"));
    DBCkbApp_SESMT = MakeNamed<DBCheckBox>(GrbAlerta, "DBCkbApp_SESMT");
    DBCkbApp_SESMT->setText(QStringLiteral("Exibir no Módulo RH (Cliente)"));
    DBCkbApp_SESMT->setDataSource(DsAgendamento_Cfg);
    DBCkbApp_SESMT->setDataField(QStringLiteral("App_SESMT"));
    auto* la = new QVBoxLayout(GrbAlerta);
    la->addWidget(MakeLabel(GrbAlerta, "LbAlerta", QStringLiteral("Mensagem")));
    la->addWidget(DBMemoAlerta);
    la->addWidget(DBCkbApp_SESMT);

    EdDta_Cad = MakeNamed<QLineEdit>(this, "EdDta_Cad");
    EdUsu_Cad = MakeNamed<QLineEdit>(this, "EdUsu_Cad");
    for (QLineEdit* e : {EdDta_Cad, EdUsu_Cad})
        pHabEdit(e, false);
    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));

    auto* topo = new QGridLayout;
    topo->addWidget(MakeLabel(this, "LbDta_Agendamento", QStringLiteral("Data")), 0, 0);
    topo->addWidget(DtpDta_Agendamento, 1, 0);
    topo->addWidget(DBCkbBloqueo_Horario, 1, 1);
    topo->setColumnStretch(2, 1);
    auto* auditoria = new QHBoxLayout;
    auditoria->addWidget(MakeLabel(this, "LbDta_Cad", QStringLiteral("Cadastro")));
    auditoria->addWidget(EdDta_Cad);
    auditoria->addWidget(MakeLabel(this, "LbUsu_Cad", QStringLiteral("Usuário")));
    auditoria->addWidget(EdUsu_Cad);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(GrbIntervalo, 1);
    raiz->addWidget(GrbAlerta, 1);
    raiz->addLayout(auditoria);
    raiz->addLayout(botoes);
    resize(520, 560);

    for (DBCheckBox* c : {DBCkbBloqueo_Horario, DBCkbDiaInteiro})
        ConnectGuarded(c, &QCheckBox::clicked, this, [this] { CkbBloqueioClick(); });
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

ClientDataSet* TFrmAgendamento_Cfg::Cds() const
{
    return DsAgendamento_Cfg->DataSet();
}

void TFrmAgendamento_Cfg::FormShow()
{
    ClientDataSet* c = Cds();
    // The times are typed as four digits and shown as a clock.
    for (const char* campo : {"Hora_IniBloqueo", "Hora_FinBloqueo"}) {
        Field* f = c->FieldByName(QLatin1String(campo));
        f->SetDisplayFormat(QStringLiteral("00:00"));
        f->SetEditFormat(QStringLiteral("0000"));
    }
    if (c->State() == DataSetState::Insert) {
        SetTag(this, 0);
        const QVariantMap padroes = fPadroesAgendamento_Cfg();
        for (auto i = padroes.cbegin(); i != padroes.cend(); ++i)
            c->FieldByName(i.key())->SetValue(i.value());
        c->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(kTitulo + QStringLiteral(" - Incluindo novo registro"));
    } else {
        SetTag(this, 1);
        const Field* usuario = c->FieldByName(QStringLiteral("ID_Usu_Cad"));
        if (!usuario->IsNull())
            EdUsu_Cad->setText(fRetornaCampo(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = :ID_Usuario"),
                                             QStringLiteral("Usuario"),
                                             {{QStringLiteral("ID_Usuario"), usuario->AsInteger()}}));
        const Field* data = c->FieldByName(QStringLiteral("Dta_Cad"));
        const Field* horaCad = c->FieldByName(QStringLiteral("Hora_Cad"));
        EdDta_Cad->setText((data->IsNull() ? QString() : data->AsDate().toString(QStringLiteral("dd/MM/yyyy")))
                           + u' ' + (horaCad->IsNull() ? QString() : horaCad->AsTime().toString(QStringLiteral("hh:mm:ss"))));
    }
    const auto texto = [c](const char* campo) {
        const Field* f = c->FieldByName(QLatin1String(campo));
        return f->IsNull() ? QString() : QString::number(f->AsInteger());
    };
    SetHint(DBEdHora_IniBloqueo, texto("Hora_IniBloqueo"));
    SetHint(DBEdHora_FinBloqueo, texto("Hora_FinBloqueo"));
    SetTag(DBCkbBloqueo_Horario, inteiro(c, "Bloqueo_Horario", 1));
    SetTag(DBCkbDiaInteiro, inteiro(c, "Bloqueo_DiaInteiro", 1));
    pHabilita();
}

void TFrmAgendamento_Cfg::pHabilita()
{
    const HabilitaBloqueio h =
        fHabilitaBloqueio(inteiro(Cds(), "Bloqueo_Horario", 1), inteiro(Cds(), "Bloqueo_DiaInteiro", 1));
    DBCkbDiaInteiro->setEnabled(h.bDiaInteiro);
    pHabDBMemo(DBMemoObs_Bloqueo, h.bMotivo);
    pHabDBEdit(DBEdHora_IniBloqueo, h.bHoras);
    pHabDBEdit(DBEdHora_FinBloqueo, h.bHoras);
}

void TFrmAgendamento_Cfg::CkbBloqueioClick()
{
    pHabilita();
}

void TFrmAgendamento_Cfg::BtnConfirmarClick()
{
    ClientDataSet* c = Cds();
    if (c->State() == DataSetState::Insert || c->State() == DataSetState::Edit) {
        pValidaCamposObrigatorios(c);
        BloqueioAgenda mostrado;
        mostrado.iBloqueo_Horario = Tag(DBCkbBloqueo_Horario);
        mostrado.iBloqueo_DiaInteiro = Tag(DBCkbDiaInteiro);
        mostrado.iHoraIni = horaMostrada(DBEdHora_IniBloqueo);
        mostrado.iHoraFin = horaMostrada(DBEdHora_FinBloqueo);
        BloqueioAgenda atual;
        atual.iBloqueo_Horario = inteiro(c, "Bloqueo_Horario", 1);
        atual.iBloqueo_DiaInteiro = inteiro(c, "Bloqueo_DiaInteiro", 1);
        atual.iHoraIni = inteiro(c, "Hora_IniBloqueo", -1);
        atual.iHoraFin = inteiro(c, "Hora_FinBloqueo", -1);
        ClientDataSet* empresa = DM1->CdsEmpConn;
        const ConfirmacaoBloqueio r = fConfirmaBloqueio(mostrado, atual, inteiro(empresa, "Atend_Hora_Ini", -1),
                                                        inteiro(empresa, "Atend_Hora_Fin", -1));
        if (!r.sRecusa.isEmpty())
            MsgBoxAbort(r.sRecusa);
        if (r.iHoraIni != atual.iHoraIni || r.iHoraFin != atual.iHoraFin) {
            const auto grava = [c](const char* campo, int valor) {
                Field* f = c->FieldByName(QLatin1String(campo));
                if (valor < 0)
                    f->Clear();
                else
                    f->SetAsInteger(valor);
            };
            grava("Hora_IniBloqueo", r.iHoraIni);
            grava("Hora_FinBloqueo", r.iHoraFin);
        }
        if (r.bAlterado)
            c->SetTag(1);
        c->Post();
    }
    // A refusal the opener's reconcile handler did not raise still stops here:
    // the dialog stays open with the row.
    if (c->ApplyUpdates(0) > 0)
        Abort();
    done(mrOk);
}

bool TFrmAgendamento_Cfg::FormCloseQuery()
{
    if (result() == mrOk || !Cds())
        return true;
    return fVerificaAlteracoes(Cds(), false);
}

void TFrmAgendamento_Cfg::FormClose()
{
    ClientDataSet* c = Cds();
    if (!c || !c->Active())
        return;
    if (c->State() == DataSetState::Insert || c->State() == DataSetState::Edit)
        c->Cancel();
    c->CancelUpdates();
}

} // namespace vemo

#include "moc_UAgendamento_Cfg.cpp"
