/*
 * Fills, checks and applies one attendance row in four modes, with the mode read from a tag on the
 * result radio group. FormShow prepares the row and the controls for that mode, and BtnOkClick
 * then validates, asks, runs the event check, changes the row and applies it. The command text is
 * built from the row's current values, so field changes come before pEnviaComando, which hands the
 * text to pAplica. A refusal or a No aborts before the apply, and FormClose then discards whatever
 * the row still holds. Rules such as titles, visibility, SQL and decisions come from the included
 * rule headers, while this code moves data between them, the dataset and the widgets.
 */
#include "UAtend_LiberarASO.h"

#include "UAbrirAtendimentoRegras.h"
#include "UAtendLiberarASORegras.h"

#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

// The ID_Exame value that VerificaEvS2220 looks for in the opener's exam list to set the
// toxicological mark.
constexpr int kToxicologico = 17;

// A null field gives an empty string, so a comparison with "0" treats null as different from zero.
QString textoLiberacao(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

// A null field gives an invalid QDate, which is how the checks and the command receive a missing
// date.
QDate dataLiberacao(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    if (v.isNull())
        return QDate();
    // The field may arrive as a date or as a date with time; the time part is dropped so that only
    // days are compared.
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace

DBLookupComboBox* fComboParecer(QWidget* Pai, DataSource* Ds, ClientDataSet* Lista)
{
    auto* combo = MakeNamed<DBLookupComboBox>(Pai, "DBLkpCmbParecer");
    combo->setDataSource(Ds);
    combo->setDataField(QStringLiteral("ID_Parecer"));
    fLigaLista(combo, Lista, "ID_Parecer", "Descricao");
    // The full list is fetched by this callback and not here, so until then the combo has only
    // what pCarregaParecerAtual loaded.
    pListaEscolha(combo, [Lista] {
        pRetornaDataSetServer(Lista, QStringLiteral("SELECT CAST(ID_Parecer AS SMALLINT) AS ID_Parecer, Descricao"
                                                    " FROM Atend_Parecer ORDER BY Descricao"));
    });
    return combo;
}

// Loads just enough for the combo to show the current opinion's text without fetching the whole
// table. It returns the same two columns, with the same cast, as the query in fComboParecer, so
// the combo's key and text fields fit either result.
void pCarregaParecerAtual(ClientDataSet* Lista, const QVariant& Parecer)
{
    // Null, zero and negative keys are all sent as -1: key 3 asks for opinion 3, while null or 0
    // asks for -1. The list is queried again in each case, so an opinion loaded earlier does not
    // linger.
    pRetornaDataSetServer(Lista,
                          QStringLiteral("SELECT CAST(ID_Parecer AS SMALLINT) AS ID_Parecer, Descricao FROM Atend_Parecer"
                                         " WHERE ID_Parecer = :ID_Parecer"),
                          {{QStringLiteral("ID_Parecer"), !Parecer.isNull() && Parecer.toInt() > 0 ? Parecer.toInt() : -1}});
}

TFrmAtend_LiberarASO::TFrmAtend_LiberarASO(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAtend_LiberarASO"));
    SetCaption(QStringLiteral("Vemo® q5 - Liberar Atestado"));
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button, so
    // the buttons and the Enter and Escape keys are the ways out that the form offers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DsAtendimentos = new DataSource(DM1->CdsAtendimentos, this);
    DsAtendimentos->setObjectName(QStringLiteral("DsAtendimentos"));
    // Starts without a dataset; the opener must bind it before a release for the medical opinion
    // to be shown and applied.
    DsAtend_Ad = new DataSource(nullptr, this);
    DsAtend_Ad->setObjectName(QStringLiteral("DsAtend_Ad"));
    CdsAtend_Parecer = new ClientDataSet(this);
    CdsAtend_Parecer->setObjectName(QStringLiteral("CdsAtend_Parecer"));
    pMonta();
}

void TFrmAtend_LiberarASO::pMonta()
{
    resize(560, 420);
    auto* raiz = new QVBoxLayout(this);

    DBRgpResultado = MakeNamed<DBRadioGroup>(this, "DBRgpResultado");
    DBRgpResultado->setTitle(QStringLiteral("Resultado"));
    // The captions map to the stored values "0" and "1" in the same order as their positions,
    // which lets BtnOkClick use the item index as the result.
    DBRgpResultado->SetItems({QStringLiteral("Apto"), QStringLiteral("Inapto")}, {QStringLiteral("0"), QStringLiteral("1")});
    DBRgpResultado->SetColumns(2);
    DBRgpResultado->setDataSource(DsAtendimentos);
    DBRgpResultado->setDataField(QStringLiteral("Resultado"));
    raiz->addWidget(DBRgpResultado);

    LbParecer = MakeLabel(this, "LbParecer", QStringLiteral("Para: Parecer do Resultado"));
    raiz->addWidget(LbParecer);
    DBLkpCmbParecer = fComboParecer(this, DsAtendimentos, CdsAtend_Parecer);
    raiz->addWidget(DBLkpCmbParecer);

    LbParecer_Medico = MakeLabel(this, "LbParecer_Medico", QStringLiteral("Parecer Médico"));
    raiz->addWidget(LbParecer_Medico);
    DBMemoParecer_Medico = MakeNamed<DBMemo>(this, "DBMemoParecer_Medico");
    DBMemoParecer_Medico->setDataSource(DsAtend_Ad);
    DBMemoParecer_Medico->setDataField(QStringLiteral("Parecer_Medico"));
    raiz->addWidget(DBMemoParecer_Medico, 1);

    // Kept as a member because FormShow moves the dismissal pair from column 2 to column 1 when
    // the start date is hidden.
    m_datas = new QGridLayout;
    // Creates a label in row 0 and its picker in row 1 of the given column, and hands both back
    // through the reference parameters so that they end up in the form's fields.
    const auto picker = [this](const char* rotulo, const QString& texto, const char* nome, const char* campo,
                               QLabel*& lb, DBDataPicker*& dtp, int coluna) {
        lb = MakeLabel(this, rotulo, texto);
        dtp = MakeNamed<DBDataPicker>(this, nome);
        dtp->setDataSource(DsAtendimentos);
        dtp->setDataField(QString::fromLatin1(campo));
        m_datas->addWidget(lb, 0, coluna);
        m_datas->addWidget(dtp, 1, coluna);
    };
    picker("LbDta_Atestado", QStringLiteral("Data Atestado"), "DtpDta_Atestado", "Dta_Atestado", LbDta_Atestado,
           DtpDta_Atestado, 0);
    picker("LbDta_Inicio", QStringLiteral("Data Admissão"), "DtpDta_Inicio", "Dta_Inicio", LbDta_Inicio, DtpDta_Inicio,
           1);
    picker("LbDta_Demissao", QStringLiteral("Data Desligamento"), "DtpDta_Demissao", "Dta_Demissao", LbDta_Demissao,
           DtpDta_Demissao, 2);
    auto* hoje = new QVBoxLayout;
    hoje->addWidget(MakeLabel(this, "LbDta_Atual", QStringLiteral("Data Atual")));
    LbDta_Hoje = MakeLabel(this, "LbDta_Hoje", QString());
    LbDta_HojeExt = MakeLabel(this, "LbDta_HojeExt", QString());
    QFont negrito = LbDta_Hoje->font();
    negrito.setBold(true);
    LbDta_Hoje->setFont(negrito);
    hoje->addWidget(LbDta_Hoje);
    hoje->addWidget(LbDta_HojeExt);
    m_datas->addLayout(hoje, 0, 3, 2, 1, Qt::AlignRight);
    m_datas->setColumnStretch(3, 1);
    raiz->addLayout(m_datas);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    // Refusals inside BtnOkClick leave by aborting, so the click runs through the guarded
    // connection, as the Enter key does through Guard.
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // Enter anywhere confirms, the opinion memo included; Escape cancels.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// The opener must write the tag before the form is shown: FormShow prepares the row by it and
// BtnOkClick reads it again to choose the operation.
int TFrmAtend_LiberarASO::Modo() const
{
    return Tag(DBRgpResultado);
}

ClientDataSet* TFrmAtend_LiberarASO::Atendimento() const
{
    return DsAtendimentos->DataSet();
}

// The server's day as read in FormShow; it is invalid before the form has been shown.
QDate TFrmAtend_LiberarASO::fHoje() const
{
    return m_hoje;
}

// Can be called repeatedly. FormShow may already have opened the edit, but pAplica posts the row
// before applying it, so a confirmation tried again after a failed apply has to open it anew.
void TFrmAtend_LiberarASO::pEditaLinha()
{
    if (!Atendimento()->IsEditing())
        Atendimento()->Edit();
}

bool TFrmAtend_LiberarASO::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Keys that arrive in a window of their own, such as a combo's drop-down list, pass
        // through, so Enter there picks an entry and does not confirm the form.
        if (w && w->window() == this) {
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                // A typed date is taken by its picker first.
                if (auto* p = qobject_cast<DBDataPicker*>(w))
                    p->clearFocus();
                Guard([this] { BtnOkClick(); });
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                done(mrCancel);
                return true;
            }
        }
    }
    return FormBase::eventFilter(watched, event);
}

// Prepares the row first and the controls second, because visibility, labels and the loaded
// opinion depend on the values set here. Release and dismissal put the row in edit mode at once
// with proposed dates; the two removal modes leave it untouched until the user confirms.
void TFrmAtend_LiberarASO::FormShow()
{
    CursorEspera espera;
    ClientDataSet* a = Atendimento();
    const QDateTime servidor = fDtaDBServer();
    m_hoje = servidor.date();
    LbDta_Hoje->setText(formatDateTime(QStringLiteral("ddddd"), m_hoje));
    LbDta_HojeExt->setText(formatDateTime(QStringLiteral("dddddd"), m_hoje));
    const int modo = Modo();
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    const QDate hoje = QDate::currentDate();
    SetCaption(fTituloLiberacao(modo));
    if (modo == mlLiberar) {
        pEditaLinha();
        // An opinion already chosen is kept; only a null one becomes 1. The certificate date below
        // is replaced on every opening in this mode.
        if (a->FieldByName(QStringLiteral("ID_Parecer"))->IsNull())
            a->FieldByName(QStringLiteral("ID_Parecer"))->SetAsInteger(1);
        a->FieldByName(QStringLiteral("Dta_Atestado"))->SetValue(hoje);
        if (tipo == teAdmissional || tipo == teRetornoTrabalho) {
            QVariant inicio = hoje;
            const int admissao = fInteiroCampo(a, "ID_Admissao", 0);
            // The start date is today unless this is an admission exam with Lota_Nova 1 and an
            // admission number above 0. With ID_Admissao 2, for example, it is the Dta_Admissao
            // stored for admission 2 of that client and employee. A return to work keeps today.
            if (tipo == teAdmissional && fInteiroCampo(a, "Lota_Nova", 0) == 1 && admissao > 0) {
                ClientDataSet lida;
                pRetornaDataSetServer(&lida,
                                      QStringLiteral("SELECT Dta_Admissao FROM Func_Admissoes WHERE ID_Cliente = :ID_Cliente"
                                                     " AND ID_Funcionario = :ID_Funcionario AND ID_Admissao = :ID_Admissao"),
                                      {{QStringLiteral("ID_Cliente"), fValorCampo(a, "ID_Cliente")},
                                       {QStringLiteral("ID_Funcionario"), fValorCampo(a, "ID_Funcionario")},
                                       {QStringLiteral("ID_Admissao"), admissao}});
                // With no admission row found the start date becomes null, not today, so the user
                // has to supply it.
                inicio = lida.IsEmpty() ? QVariant() : QVariant(dataLiberacao(&lida, "Dta_Admissao"));
            }
            a->FieldByName(QStringLiteral("Dta_Inicio"))->SetValue(inicio);
        }
        if (tipo == teDemissional)
            a->FieldByName(QStringLiteral("Dta_Demissao"))->SetValue(hoje);
    } else if (modo == mlDesligar) {
        pEditaLinha();
        a->FieldByName(QStringLiteral("Dta_Demissao"))->SetValue(hoje);
    } else if (modo == mlExcluirDesligamento) {
        DtpDta_Demissao->setEnabled(false);
    }

    const int status = fInteiroCampo(a, "Status", 0);
    const bool inicio = fMostraInicio(tipo);
    LbDta_Inicio->setVisible(inicio);
    DtpDta_Inicio->setVisible(inicio);
    LbDta_Inicio->setText(fRotuloInicio(tipo));
    const bool demissao = fMostraDemissao(modo, tipo, status);
    LbDta_Demissao->setVisible(demissao);
    DtpDta_Demissao->setVisible(demissao);
    if (demissao) {
        // The dismissal picker follows its own rule by mode and status, since it can be needed
        // when the other fields are already locked by the status.
        DtpDta_Demissao->setEnabled(fHabilitaDemissao(modo, status));
        // Without the admission date the dismissal takes its place.
        if (!inicio) {
            m_datas->addWidget(LbDta_Demissao, 0, 1);
            m_datas->addWidget(DtpDta_Demissao, 1, 1);
        }
    }
    // Status 0 is an attendance not yet released; a release sets it to 1. With any other status
    // the result, both opinions and the certificate and start dates are read-only.
    const bool aberto = status == 0;
    DBRgpResultado->setEnabled(aberto);
    pHabDBMemo(DBMemoParecer_Medico, aberto);
    for (QWidget* w : {static_cast<QWidget*>(DtpDta_Atestado), static_cast<QWidget*>(DtpDta_Inicio),
                       static_cast<QWidget*>(DBLkpCmbParecer)})
        w->setEnabled(aberto);

    // Must come after the default opinion is set above: a release opened with a null opinion loads
    // opinion 1 here, and the combo shows its text.
    pCarregaParecerAtual(CdsAtend_Parecer, fValorCampo(a, "ID_Parecer"));
}

// Collects the row's keys and the toxicological mark, lets fSQLEventos choose the query, and
// passes the rows read to fDecideEventos together with iStatus. BtnOkClick calls it before its own
// field changes, so a blocked check leaves the row as the user typed it.
QString TFrmAtend_LiberarASO::VerificaEvS2220(int iStatus)
{
    ClientDataSet* a = Atendimento();
    DadosEventos d;
    d.eSocial = textoLiberacao(a, "eSocial");
    d.tipoExame = fInteiroCampo(a, "Tipo_Exame", 0);
    // The exam list is optional. Without it, when it is closed or when it lacks ID_Exame, the mark
    // keeps its initial value. One matching row is enough, and later rows cannot clear the mark.
    if (CdsAtend_Exames && CdsAtend_Exames->Active()) {
        const Field* exame = CdsAtend_Exames->FindField(QStringLiteral("ID_Exame"));
        for (int i = 0; exame && i < CdsAtend_Exames->RecordCount(); ++i)
            d.toxicologico = d.toxicologico || CdsAtend_Exames->valueAt(i, exame->Index()).toInt() == kToxicologico;
    }
    d.idCliente = fValorCampo(a, "ID_Cliente");
    d.idFuncionario = fValorCampo(a, "ID_Funcionario");
    d.idAdmissao = fValorCampo(a, "ID_Admissao");
    d.idOcupacao = fValorCampo(a, "ID_Ocupacao");
    d.idAtendimento = fValorCampo(a, "ID_Atendimento");
    d.idEvS2220 = fValorCampo(a, "ID_EvS2220");
    d.idEvS2221 = fValorCampo(a, "ID_EvS2221");

    QList<QVariantMap> linhas;
    // An empty query means there is nothing to read; the decision is still taken, with an empty
    // list of rows.
    const ComandoSQL c = fSQLEventos(d);
    if (!c.sql.isEmpty()) {
        ClientDataSet* t = DM1->CdsTmp;
        pRetornaDataSetServer(t, c.sql, c.valores);
        // Each row is copied into a map keyed by field name, so the decision does not depend on
        // the shared temporary dataset, which BtnOkClick closes when it ends.
        for (int i = 0; i < t->RecordCount(); ++i) {
            QVariantMap linha;
            for (const auto& f : t->Fields())
                linha.insert(f->FieldName(), t->valueAt(i, f->Index()));
            linhas << linha;
        }
    }
    const DecisaoEventos r = fDecideEventos(d, iStatus, linhas);
    if (r.bloqueia()) {
        MessageRequest m;
        m.text = r.mensagem();
        m.plainDialog = true;
        ShowMessage(m);
        Abort();
    }
    return r.resultado;
}

// The events are consulted only when the field is exactly "0". Any other value, null included,
// gives code "1" without a query.
QString TFrmAtend_LiberarASO::fCodigoEventos(int iStatus)
{
    if (textoLiberacao(Atendimento(), "eSocial") != QStringLiteral("0"))
        return QStringLiteral("1");
    return VerificaEvS2220(iStatus);
}

// Posts and applies the row, leaving it out of edit mode. BtnOkClick relies on this: a row still
// being edited at its end has not been sent yet.
void TFrmAtend_LiberarASO::pAplica(const QString& sComando)
{
    ClientDataSet* a = Atendimento();
    if (a->IsEditing())
        a->Post();
    mainWindowState().CpgModulos.Hint = sComando;
    // The command travels in a hint shared by the whole application, so it is cleared on every way
    // out, a failed apply included; otherwise a later apply could carry this command.
    const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
    // The medical opinion goes before the release, in the same apply: a
    // released attendance keeps its details as they are, and the opinion
    // is stored with the release or not at all.
    QList<ClientDataSet*> juntos;
    if (m_parecer && m_parecer->Active()) {
        if (m_parecer->IsEditing())
            m_parecer->Post();
        juntos << m_parecer;
    }
    juntos << a;
    pAplicaJuntos(juntos);
    m_parecer = nullptr;
}

// Reads the row as it stands at the call, so callers change the fields first. After a withdrawal
// has cleared Dta_Inicio, for instance, the command gets an invalid start date.
void TFrmAtend_LiberarASO::pEnviaComando(int iOperacao, int iResultado, const QString& sCodigo)
{
    ClientDataSet* a = Atendimento();
    ComandoLiberacao c;
    c.tipoExame = fInteiroCampo(a, "Tipo_Exame", 0);
    c.operacao = iOperacao;
    c.resultado = iResultado;
    c.atendimento = textoLiberacao(a, "Atendimento");
    c.codigoEventos = sCodigo;
    c.idEmpresa = fValorCampo(a, "ID_Empresa");
    c.idCliente = fValorCampo(a, "ID_Cliente");
    c.idLocal = fValorCampo(a, "ID_Local");
    c.idAtendimento = fValorCampo(a, "ID_Atendimento");
    c.idUsuario = fIDUsuarioLogado();
    c.idFuncionario = fValorCampo(a, "ID_Funcionario");
    c.idAdmissao = fValorCampo(a, "ID_Admissao");
    c.idOcupacao = fValorCampo(a, "ID_Ocupacao");
    c.lotaNova = fValorCampo(a, "Lota_Nova");
    c.dtaInicio = dataLiberacao(a, "Dta_Inicio");
    c.idMapRisco = fValorCampo(a, "ID_MapRisco");
    c.idLotacao = fValorCampo(a, "ID_Lotacao");
    c.idCargo = fValorCampo(a, "ID_Cargo");
    c.idMedCoord = fValorCampo(a, "ID_MedCoord");
    c.dtaDemissao = dataLiberacao(a, "Dta_Demissao");
    // An empty command applies nothing here. The row stays in edit mode and the end of BtnOkClick
    // applies it without a command.
    const QString comando = fComandoLiberacao(c);
    if (!comando.isEmpty())
        pAplica(comando);
}

// Each mode follows the same order: check the dates where needed, ask, get the event code, change
// the row, send the command. The steps that can refuse come first, so an abort there has applied
// nothing.
void TFrmAtend_LiberarASO::BtnOkClick()
{
    ClientDataSet* a = Atendimento();
    // Runs on every exit, so the shared temporary dataset is also closed when a check aborts.
    const auto tmp = qScopeGuard([] { pFechaCDSTmp(DM1->CdsTmp); });
    // A failed apply leaves this pointer set; clearing it keeps the opinion out of a new attempt
    // until that attempt has passed its checks.
    m_parecer = nullptr;
    // Taken before the apply because reopening the dataset loses the current row; the key is used
    // to find it again.
    const QVariant id = fValorCampo(a, "ID_Atendimento");
    const int tipo = fInteiroCampo(a, "Tipo_Exame", 0);
    const int modo = Modo();
    const auto foco = [this](ControleLiberacao c) {
        switch (c) {
        case ControleLiberacao::Parecer:
            DBLkpCmbParecer->setFocus();
            break;
        case ControleLiberacao::DtaAtestado:
            DtpDta_Atestado->setFocus();
            break;
        case ControleLiberacao::DtaInicio:
            DtpDta_Inicio->setFocus();
            break;
        case ControleLiberacao::DtaDemissao:
            DtpDta_Demissao->setFocus();
            break;
        case ControleLiberacao::Nenhum:
            break;
        }
    };
    // Does nothing when there is no refusal. Otherwise the focus moves first, because the message
    // call aborts and nothing after it runs.
    const auto recusa = [&](const RecusaLiberacao& r) {
        if (!r.recusada())
            return;
        foco(r.controle);
        MsgBoxAbort(r.mensagem);
    };
    const auto pergunta = [modo] {
        if (!Confirma(fPerguntaLiberacao(modo)))
            Abort();
    };
    bool ocupacaoAlterada = false;
    // Read before any change: a withdrawal resets Resultado to 0 further down, but must still
    // decide by the earlier result whether a command is sent. Index 1 gives 1 and any other index
    // gives 0.
    const int resultado = DBRgpResultado->ItemIndex() == 1 ? 1 : 0;

    if (modo == mlLiberar) {
        DadosLiberacao d;
        d.parecer = DBLkpCmbParecer->currentText();
        d.dtaAtestado = dataLiberacao(a, "Dta_Atestado");
        d.hoje = fHoje();
        d.tipoExame = tipo;
        d.dtaInicio = dataLiberacao(a, "Dta_Inicio");
        d.rotuloInicio = LbDta_Inicio->text();
        d.dtaDemissao = dataLiberacao(a, "Dta_Demissao");
        recusa(fVerificaLiberacao(d));
        ocupacaoAlterada = fMostraInicio(tipo);
        pergunta();
        const QString codigo = fCodigoEventos(fStatusEventos(modo));
        // The medical opinion is applied with the release (pAplica).
        m_parecer = DsAtend_Ad->DataSet();
        pEditaLinha();
        Field* parecer = a->FieldByName(QStringLiteral("ID_Parecer"));
        // The rule may replace the opinion to suit the result. The list is then reloaded for the
        // new key, because the combo's text is copied to the opener's edit at the end.
        if (const QVariant p = fParecerLiberacao(resultado, parecer->Value()); p != parecer->Value()) {
            parecer->SetValue(p);
            pCarregaParecerAtual(CdsAtend_Parecer, p);
        }
        a->FieldByName(QStringLiteral("Dta_FinAtend"))->SetValue(QDateTime::currentDateTime());
        a->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        // Only result 0 sends a release command. With result 1 the row stays in edit mode, and the
        // final apply stores it together with the medical opinion.
        if (resultado == 0) {
            if (tipo == teAdmissional && fInteiroCampo(a, "Lota_Nova", 1) == 0)
                ocupacaoAlterada = true;
            pEnviaComando(mlLiberar, resultado, codigo);
            pMarcaLotacaoFuncionario();
        }
    } else if (modo == mlExcluirAtestado) {
        // No date check is needed here, since the dates are removed and not entered.
        pergunta();
        const QString codigo = fCodigoEventos(fStatusEventos(modo));
        pEditaLinha();
        for (const char* campo : {"Dta_Atestado", "Dta_Inicio"})
            a->FieldByName(QString::fromLatin1(campo))->Clear();
        if (tipo == teDemissional)
            a->FieldByName(QStringLiteral("Dta_Demissao"))->Clear();
        a->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        a->FieldByName(QStringLiteral("Resultado"))->SetAsInteger(0);
        // The fallback of 1 keeps an attendance without a Lota_Nova value from counting as 0.
        if (fMostraInicio(tipo) && fInteiroCampo(a, "Lota_Nova", 1) == 0)
            ocupacaoAlterada = true;
        if (resultado == 0) {
            pEnviaComando(mlExcluirAtestado, resultado, codigo);
            pMarcaLotacaoFuncionario();
        }
    } else if (modo == mlDesligar) {
        recusa(fVerificaDesligamento(dataLiberacao(a, "Dta_Demissao")));
        pergunta();
        const QString codigo = fCodigoEventos(fStatusEventos(modo));
        // The row has been in edit mode since FormShow, so a result of 1 still reaches the final
        // apply, only without a command.
        if (resultado == 0) {
            pEnviaComando(mlDesligar, resultado, codigo);
            pMarcaLotacaoFuncionario();
        }
    } else {
        // The remaining mode removes the dismissal date; the status and the certificate date are
        // not changed.
        pergunta();
        const QString codigo = fCodigoEventos(fStatusEventos(modo));
        pEditaLinha();
        a->FieldByName(QStringLiteral("Dta_Demissao"))->Clear();
        if (resultado == 0) {
            pEnviaComando(mlExcluirDesligamento, resultado, codigo);
            pMarcaLotacaoFuncionario();
        }
    }

    // What is still pending goes without a command.
    if (a->IsEditing())
        pAplica(QString());
    // Read before the reopen, so the tag set below carries the status just applied and not
    // whatever the reopened row shows.
    const int status = fInteiroCampo(a, "Status", 0);
    pReabreDataSet(a);
    a->Locate(QStringLiteral("ID_Atendimento"), id);
    a->FieldByName(QStringLiteral("Status"))->SetTag(status);
    // Repeats the mark after the reopen, also when no command was sent. A release sets the flag
    // for exam types that show a start date, and for admissions with Lota_Nova 0 and result 0.
    if (ocupacaoAlterada)
        pMarcaLotacaoFuncionario();
    DM1->CdseSocial_Eventos->Close();
    if (EdDscParecer)
        EdDscParecer->setText(DBLkpCmbParecer->currentText());
    done(mrOk);
}

// Cancel drops an edit not yet posted, and CancelUpdates drops changes that were posted but not
// applied, as after a failed apply. After a successful confirmation the dataset has been reopened
// and there is nothing left to undo.
void TFrmAtend_LiberarASO::FormClose()
{
    ClientDataSet* a = Atendimento();
    if (a && a->Active()) {
        if (a->IsEditing())
            a->Cancel();
        if (a->ChangeCount() > 0)
            a->CancelUpdates();
    }
    CdsAtend_Parecer->Close();
}

} // namespace vemo

#include "moc_UAtend_LiberarASO.cpp"
