#include "ULembretes.h"

#include "MainWindowState.h"
#include "UAgenda.h"
#include "UCompromissos.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UServerClasses.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Widgets.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace vemo {

namespace {

// The reminders' today, as the last load read it.
QDate& hojeLembretes()
{
    static QDate hoje;
    return hoje;
}

int usuarioLogado()
{
    const ClientDataSet* u = DM1->CdsUsuConn;
    return u->Active() ? u->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger() : 0;
}

QString horaLembrete(const ClientDataSet* ds)
{
    const Field* f = ds->FieldByName(QStringLiteral("Hora_Lembrete"));
    return f->IsNull() ? QStringLiteral("00:00") : f->AsTime().toString(QStringLiteral("HH:mm"));
}

// "Operação não realizado." in the plain message dialog.
void pNaoRealizado()
{
    MessageRequest m;
    m.text = QStringLiteral("Operação não realizado.");
    m.plainDialog = true;
    ShowMessage(m);
}

// A write of the reminders on the server: false when it changed nothing. A
// failure (the server's refusal, a lost connection) goes on to the user as
// it is.
bool fEscreveLembretes(const std::function<bool(TDMUsuariosClient&)>& escreve)
{
    TDMUsuariosClient proxy(DM1->SQLConn);
    return escreve(proxy);
}

} // namespace

void pCamposLembretes(ClientDataSet* ds)
{
    if (ds->FieldCount() > 0)
        return;
    ds->AddField(QStringLiteral("ID_Compromisso"), FieldType::Integer)->SetVisible(false);
    ds->AddField(QStringLiteral("Dta_Lembrete"), FieldType::Date)->SetVisible(false);
    Field* hora = ds->AddField(QStringLiteral("Hora_Lembrete"), FieldType::Time);
    hora->SetDisplayLabel(QStringLiteral("Hora"));
    hora->SetDisplayFormat(QStringLiteral("hh:nn"));
    ds->AddField(QStringLiteral("Assunto"), FieldType::String, 50)->SetDisplayLabel(QStringLiteral("Assunto"));
    ds->AddField(QStringLiteral("Dsc_TipoCompromisso"), FieldType::String, 30)
        ->SetDisplayLabel(QStringLiteral("Compromisso"));
    ds->AddField(QStringLiteral("Conc_Prevista"), FieldType::String, 30, FieldKind::InternalCalc)
        ->SetDisplayLabel(QStringLiteral("Conclusão prevista para"));
    ds->OnCalcFields = [](ClientDataSet& d) {
        if (d.State() != DataSetState::InternalCalc)
            return;
        const Field* data = d.FieldByName(QStringLiteral("Dta_Lembrete"));
        const Field* hora = d.FieldByName(QStringLiteral("Hora_Lembrete"));
        d.FieldByName(QStringLiteral("Conc_Prevista"))
            ->SetAsString(fConcPrevista(data->IsNull() ? QDate() : data->AsDate(),
                                        hora->IsNull() ? QTime(0, 0) : hora->AsTime(), fHojeLembretes(),
                                        fAgoraLocal().time()));
    };
}

QDate fHojeLembretes()
{
    return hojeLembretes().isValid() ? hojeLembretes() : mainWindowState().DataTrabalho;
}

void pCarregaLembretes(ClientDataSet* ds)
{
    pCamposLembretes(ds);
    hojeLembretes() = fDataLembretes([] { return fDtaDBServer().date(); });
    pRetornaDataSetServer(ds, fSQLLembretes(fCondicaoLembretes(usuarioLogado(), fHojeLembretes(),
                                                               fAgoraLocal().time())));
}

TFrmLembretes::TFrmLembretes(ClientDataSet* CdsLembretes, QWidget* parent) : FormBase(parent), m_lembretes(CdsLembretes)
{
    setObjectName(QStringLiteral("FrmLembretes"));
    SetCaption(QStringLiteral("Vemo® q5 - Lembretes"));
    LbCompromisso = MakeLabel(this, "LbCompromisso", QString());
    LbCompromisso->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LbDta_Compromisso = MakeLabel(this, "LbDta_Compromisso", QString());
    DsLembretes = new DataSource(m_lembretes, this);
    DsLembretes->setObjectName(QStringLiteral("DsLembretes"));
    DBGridLembretes = MakeNamed<DBGrid>(this, "DBGridLembretes");
    DBGridLembretes->setDataSource(DsLembretes);
    DBGridLembretes->SetReadOnly(true);
    DBGridLembretes->horizontalHeader()->setStretchLastSection(true);
    DBGridLembretes->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !m_lembretes->Active())
            return {};
        const Field* campo = m_lembretes->FindField(QStringLiteral("Dta_Lembrete"));
        const QVariant data = campo ? m_lembretes->valueAt(linha, campo->Index()) : QVariant();
        if (data.isValid() && !data.isNull() && data.toDate() < fHojeLembretes())
            return QBrush(Qt::red);
        return {};
    });
    BtnAbrir = MakeButton(this, "BtnAbrir", QStringLiteral("Abrir Item"));
    BtnDescartar = MakeButton(this, "BtnDescartar", QStringLiteral("Descartar"));
    BtnDescartarTudo = MakeButton(this, "BtnDescartarTudo", QStringLiteral("Descartar tudo"));
    LbAdiar = MakeLabel(this, "LbAdiar", QStringLiteral("Clique em 'Adiar' para ser lembrado novamente em"));
    CmbAdiar = MakeNamed<QComboBox>(this, "CmbAdiar");
    CmbAdiar->addItems(fItensAdiar());
    CmbAdiar->setCurrentIndex(0);
    pIgnoraDigitacao(CmbAdiar);
    BtnAdiar = MakeButton(this, "BtnAdiar", QStringLiteral("Adiar"));

    auto* topo = new QVBoxLayout;
    topo->addWidget(LbCompromisso);
    topo->addWidget(LbDta_Compromisso);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BtnDescartarTudo);
    botoes->addStretch(1);
    botoes->addWidget(BtnAbrir);
    botoes->addWidget(BtnDescartar);
    auto* adiar = new QHBoxLayout;
    adiar->addWidget(CmbAdiar, 1);
    adiar->addWidget(BtnAdiar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGridLembretes, 1);
    layout->addLayout(botoes);
    layout->addWidget(LbAdiar);
    layout->addLayout(adiar);

    ConnectGuarded(BtnAbrir, &QPushButton::clicked, this, [this] { BtnAbrirClick(); });
    ConnectGuarded(DBGridLembretes, &DBGrid::dblClicked, this, [this] {
        if (m_lembretes->Active() && !m_lembretes->IsEmpty())
            BtnAbrirClick();
    });
    ConnectGuarded(BtnAdiar, &QPushButton::clicked, this, [this] { BtnAdiarClick(); });
    ConnectGuarded(BtnDescartar, &QPushButton::clicked, this, [this] { BtnDescartarClick(); });
    ConnectGuarded(BtnDescartarTudo, &QPushButton::clicked, this, [this] { BtnDescartarTudoClick(); });
    // Every move in the list shows its row.
    m_lembretes->AfterScroll = [this](ClientDataSet&) { Guard([this] { pMostraAtual(); }); };
    resize(560, 360);
}

TFrmLembretes::~TFrmLembretes()
{
    m_lembretes->AfterScroll = nullptr;
}

void TFrmLembretes::FormShow()
{
    DBGridLembretes->SetColumns({QStringLiteral("Dsc_TipoCompromisso"), QStringLiteral("Assunto"),
                                 QStringLiteral("Hora_Lembrete"), QStringLiteral("Conc_Prevista")});
    pMostraAtual();
}

void TFrmLembretes::pMostraAtual()
{
    if (!m_lembretes->Active())
        return;
    SetCaption(fCaptionLembretes(m_lembretes->RecordCount()));
    if (m_lembretes->IsEmpty()) {
        LbCompromisso->clear();
        LbDta_Compromisso->clear();
        return;
    }
    LbCompromisso->setText(m_lembretes->FieldByName(QStringLiteral("Assunto"))->AsString());
    const Field* data = m_lembretes->FieldByName(QStringLiteral("Dta_Lembrete"));
    LbDta_Compromisso->setText(fHorarioLembrete(data->AsDate(), horaLembrete(m_lembretes)));
}

void TFrmLembretes::pFechaSeVazio()
{
    if (!m_lembretes->Active() || m_lembretes->IsEmpty())
        done(mrCancel);
    else
        pMostraAtual();
}

void TFrmLembretes::pRetiraDaLista()
{
    m_lembretes->Delete();
    m_lembretes->MergeChangeLog();
}

void TFrmLembretes::BtnAdiarClick()
{
    if (!m_lembretes->Active() || m_lembretes->IsEmpty())
        return;
    CursorEspera espera;
    const Adiamento novo = fAdiamento(CmbAdiar->currentIndex(), fAgoraLocal(), fHojeLembretes(),
                                      horaLembrete(m_lembretes));
    const int id = m_lembretes->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    const auto adia = [&](TDMUsuariosClient& p) { return p.fAdia_Lembrete(id, dateToStr(novo.data), novo.hora); };
    if (!fEscreveLembretes(adia)) {
        pNaoRealizado();
        return;
    }
    pCarregaLembretes(m_lembretes);
    pFechaSeVazio();
}

void TFrmLembretes::BtnDescartarClick()
{
    if (!m_lembretes->Active() || m_lembretes->IsEmpty())
        return;
    CursorEspera espera;
    const int id = m_lembretes->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    const auto descarta = [&](TDMUsuariosClient& p) { return p.fDescarta_Lembretes(QString::number(id)) > 0; };
    if (!fEscreveLembretes(descarta)) {
        pNaoRealizado();
        return;
    }
    pRetiraDaLista();
    pFechaSeVazio();
}

void TFrmLembretes::BtnDescartarTudoClick()
{
    if (!m_lembretes->Active())
        return;
    CursorEspera espera;
    QStringList ids;
    for (m_lembretes->First(); !m_lembretes->Eof(); m_lembretes->Next())
        ids << m_lembretes->FieldByName(QStringLiteral("ID_Compromisso"))->AsString();
    if (ids.isEmpty())
        return;
    // One call; the list is emptied only once the server discarded them.
    if (!fEscreveLembretes([&](TDMUsuariosClient& p) { return p.fDescarta_Lembretes(ids.join(u';')) > 0; })) {
        m_lembretes->First();
        pNaoRealizado();
        return;
    }
    m_lembretes->First();
    while (!m_lembretes->IsEmpty())
        pRetiraDaLista();
    pFechaSeVazio();
}

void TFrmLembretes::BtnAbrirClick()
{
    if (!m_lembretes->Active() || m_lembretes->IsEmpty())
        return;
    const int id = m_lembretes->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    int gravado = 0;
    if (fAbreCompromisso(id, gravado) != mrOk)
        return;
    pCarregaLembretes(m_lembretes);
    m_lembretes->Locate(QStringLiteral("ID_Compromisso"), gravado);
    pMostraAtual();
}

} // namespace vemo

#include "moc_ULembretes.cpp"
