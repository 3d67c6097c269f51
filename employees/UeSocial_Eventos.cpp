#include "UeSocial_Eventos.h"

#include "core/UArquivos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace {

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    return e;
}

QString texto(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

QString juntos(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return b;
    return b.isEmpty() ? a : a + QStringLiteral(" - ") + b;
}

bool fPendente(const ClientDataSet* ds)
{
    return ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0);
}

} // namespace

TFrmeSocial_Eventos::TFrmeSocial_Eventos(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmeSocial_Eventos"));
    SetCaption(QStringLiteral("Vemo® q5 - Evento eSocial"));

    DseSocial_Eventos = new DataSource(DM1->CdseSocial_Eventos, this);
    DseSocial_Eventos->setObjectName(QStringLiteral("DseSocial_Eventos"));
    CdseSocial_EventosAd = new ClientDataSet(this);
    CdseSocial_EventosAd->setObjectName(QStringLiteral("CdseSocial_EventosAd"));
    CdseSocial_EventosAd->SetRemoteServer(DM1->DMCadastros);
    CdseSocial_EventosAd->SetProviderName(QStringLiteral("DspeSocial_EventosAd"));
    CdseSocial_EventosAd->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    // A row added here belongs to the event shown.
    CdseSocial_EventosAd->AfterInsert = [this](ClientDataSet& d) {
        if (fInteiro("ID_EveSocial") > 0)
            d.FieldByName(QStringLiteral("ID_EveSocial"))->SetAsInteger(fInteiro("ID_EveSocial"));
    };
    DseSocial_EventosAd = new DataSource(CdseSocial_EventosAd, this);

    auto* raiz = new QVBoxLayout(this);
    auto* grade = new QGridLayout;
    raiz->addLayout(grade);
    int linha = 0;
    const auto rotulo = [&](const char* nome, const QString& t, int col) {
        grade->addWidget(MakeLabel(this, nome, t), linha, col);
    };

    LbID = MakeLabel(this, "LbID", QStringLiteral("ID Interno"));
    grade->addWidget(LbID, linha, 0);
    rotulo("LbcodEvento", QStringLiteral("Evento"), 1);
    rotulo("LbStatus", QStringLiteral("Status"), 2);
    ++linha;
    EdID_EveSocial = somenteLeitura(this, "EdID_EveSocial");
    EdcodEvento = somenteLeitura(this, "EdcodEvento");
    CmbStatus = MakeNamed<QComboBox>(this, "CmbStatus");
    CmbStatus->addItems(fItensStatus());
    CmbStatus->setEnabled(false);
    grade->addWidget(EdID_EveSocial, linha, 0);
    grade->addWidget(EdcodEvento, linha, 1);
    grade->addWidget(CmbStatus, linha, 2, 1, 2);
    ++linha;

    auto* grupo = MakeNamed<QGroupBox>(this, "GbtpOperacao");
    grupo->setTitle(QStringLiteral("Operação"));
    auto* botoes = new QHBoxLayout(grupo);
    auto* exclusivos = new QButtonGroup(this);
    const QStringList operacoes = fItensOperacao();
    for (int i = 0; i < operacoes.size(); ++i) {
        auto* b = new QRadioButton(operacoes[i], grupo);
        b->setObjectName(QStringLiteral("RbtpOperacao%1").arg(i + 1));
        exclusivos->addButton(b, i);
        botoes->addWidget(b);
        RdgtpOperacao << b;
        connect(b, &QRadioButton::clicked, this, [this, i] { Guard([this, i] { RdgtpOperacaoClick(i); }); });
    }
    grade->addWidget(grupo, linha, 0, 1, 4);
    ++linha;

    CkbRetificacao = MakeNamed<DBCheckBox>(this, "CkbRetificacao");
    CkbRetificacao->setText(QStringLiteral("Retificação"));
    CkbRetificacao->SetValueChecked(QStringLiteral("2"));
    CkbRetificacao->SetValueUnchecked(QStringLiteral("1"));
    CkbRetificacao->setDataSource(DseSocial_Eventos);
    CkbRetificacao->setDataField(QStringLiteral("indRetif"));
    connect(CkbRetificacao, &QCheckBox::clicked, this, [this] { Guard([this] { CkbRetificacaoClick(); }); });
    CkbCancelado = MakeNamed<DBCheckBox>(this, "CkbCancelado");
    CkbCancelado->setText(QStringLiteral("Cancelado"));
    CkbCancelado->SetValueChecked(QStringLiteral("2"));
    CkbCancelado->SetValueUnchecked(QStringLiteral("1"));
    CkbCancelado->setDataSource(DseSocial_Eventos);
    CkbCancelado->setDataField(QStringLiteral("Situacao"));
    grade->addWidget(CkbRetificacao, linha, 0);
    grade->addWidget(CkbCancelado, linha, 1);
    ++linha;

    // The receipt's label with the asterisk two pixels to its right.
    auto* rotuloRecibo = new QHBoxLayout;
    rotuloRecibo->setSpacing(2);
    LbnrReciboRetif = MakeLabel(this, "LbnrReciboRetif", QStringLiteral("Número Recibo a ser Retificado"));
    LbReciboObrig = MakeLabel(this, "LbReciboObrig", QStringLiteral("*"));
    LbReciboObrig->setStyleSheet(QStringLiteral("color: red;"));
    rotuloRecibo->addWidget(LbnrReciboRetif);
    rotuloRecibo->addWidget(LbReciboObrig);
    rotuloRecibo->addStretch();
    grade->addLayout(rotuloRecibo, linha, 0, 1, 2);
    ++linha;
    DBEdnrReciboRetif = MakeNamed<DBEdit>(this, "DBEdnrReciboRetif");
    DBEdnrReciboRetif->setDataSource(DseSocial_Eventos);
    DBEdnrReciboRetif->setDataField(QStringLiteral("nrReciboRetif"));
    grade->addWidget(DBEdnrReciboRetif, linha, 0, 1, 2);
    ++linha;
    rotulo("LbObs_Retificacao", QStringLiteral("Observação da Retificação"), 0);
    ++linha;
    DBMemoObs_Retificacao = MakeNamed<DBMemo>(this, "DBMemoObs_Retificacao");
    DBMemoObs_Retificacao->setDataSource(DseSocial_EventosAd);
    DBMemoObs_Retificacao->setDataField(QStringLiteral("Obs_Retificacao"));
    DBMemoObs_Retificacao->setMaximumHeight(70);
    grade->addWidget(DBMemoObs_Retificacao, linha, 0, 1, 4);
    ++linha;

    const auto par = [&](const char* nomeRotulo, const QString& t, const char* nome, int col) {
        grade->addWidget(MakeLabel(this, nomeRotulo, t), linha, col);
        QLineEdit* e = somenteLeitura(this, nome);
        grade->addWidget(e, linha + 1, col);
        return e;
    };
    EdId = par("LbId", QStringLiteral("Identificação Única do Evento"), "EdId", 0);
    EdnrRecibo = par("LbnrRecibo", QStringLiteral("Número Recibo"), "EdnrRecibo", 1);
    EdRespostaEvento = par("LbRespostaEvento", QStringLiteral("Resposta do Evento"), "EdRespostaEvento", 2);
    linha += 2;
    EdID_LoteEvento = par("LbID_LoteEvento", QStringLiteral("Lote Interno"), "EdID_LoteEvento", 0);
    EdprotocoloEnvio = par("LbprotocoloEnvio", QStringLiteral("Protocolo de Envio"), "EdprotocoloEnvio", 1);
    EdGeracao = par("LbGeracao", QStringLiteral("Geração"), "EdGeracao", 2);
    linha += 2;
    EdAmb_eSocial = par("LbAmb_eSocial", QStringLiteral("Ambiente"), "EdAmb_eSocial", 0);
    EdAppGeracao = par("LbAppGeracao", QStringLiteral("Aplicação"), "EdAppGeracao", 1);
    EdRespostaLote = par("LbRespostaLote", QStringLiteral("Resposta do Lote"), "EdRespostaLote", 2);
    linha += 2;
    EdTransmissor = par("LbTransmissor", QStringLiteral("Transmissor"), "EdTransmissor", 0);
    linha += 2;

    auto* links = new QHBoxLayout;
    const auto link = [&](const char* nome, const QString& t, DocumentoXML d) {
        QLabel* l = MakeLabel(this, nome, QStringLiteral("<a href=\"#\">") + t + QStringLiteral("</a>"));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &QLabel::linkActivated, this, [this, d] { Guard([this, d] { pAbreXML(d); }); });
        links->addWidget(l);
        return l;
    };
    LbEvento_XML = link("LbEvento_XML", QStringLiteral("Lote Enviado"), xmlEvento);
    LbProtocolo_XML = link("LbProtocolo_XML", QStringLiteral("Protocolo de Envio"), xmlProtocolo);
    LbRetorno_XML = link("LbRetorno_XML", QStringLiteral("Retorno de Processamento"), xmlRetorno);
    links->addStretch();
    BtnReenviar = MakeButton(this, "BtnReenviar", QStringLiteral("Reenviar Evento"));
    connect(BtnReenviar, &QPushButton::clicked, this, [this] { Guard([this] { BtnReenviarClick(); }); });
    links->addWidget(BtnReenviar);
    raiz->addLayout(links);

    const PainelCadastro painel = fPainelCadastro(this);
    raiz->addWidget(painel.Panel);
    EdUsu_Cad = painel.EdUsu_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    connect(BtnOk, &QPushButton::clicked, this, [this] { Guard([this] { BtnOkClick(); }); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { reject(); });
}

ClientDataSet* TFrmeSocial_Eventos::Evento() const
{
    return DseSocial_Eventos->DataSet();
}

bool TFrmeSocial_Eventos::Existente() const
{
    return Tag(this) == 1;
}

int TFrmeSocial_Eventos::fInteiro(const char* sCampo) const
{
    const Field* f = Evento()->FindField(QString::fromLatin1(sCampo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void TFrmeSocial_Eventos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ev = Evento();
    const auto atribui = [ev](const char* campo, int valor) {
        ev->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
    };
    if (!ev->IsEditing()) {
        SetTag(this, 1);
        BtnOk->setFocus();
    } else {
        atribui("indRetif", 1);
        atribui("Orig_Registro", 2);
        atribui("Situacao", 1);
        atribui("Status", 1);
        atribui("ID_Usu_Cad", fIDUsuarioLogado());
        SetCaption(Caption() + fSufixoNovoRegistro());
    }
    Field* operacao = ev->FieldByName(QStringLiteral("tpOperacao"));
    operacao->SetDisplayLabel(QStringLiteral("Operação"));
    operacao->SetRequired(true);

    // The source row's current event and its receipt, read once when the
    // opener did not hand it over.
    m_recibo = ReciboAnterior(Tag(LbID), Hint(LbnrReciboRetif), [](int id) {
        return fExisteServer(QStringLiteral("SELECT nrRecibo FROM eSocial_Eventos WHERE ID_EveSocial = ")
                                 + QString::number(id),
                             QStringLiteral("nrRecibo"), QString());
    });

    const int id = fInteiro("ID_EveSocial");
    CdseSocial_EventosAd->Close();
    if (CdseSocial_EventosAd->params().isEmpty())
        CdseSocial_EventosAd->FetchParams();
    CdseSocial_EventosAd->params()[0].value = id > 0 ? id : -1;
    CdseSocial_EventosAd->Open();
    if (CdseSocial_EventosAd->IsEmpty())
        CdseSocial_EventosAd->Append();

    m_statusCarregado = fInteiro("Status");
    pMostra();
    pEstados();
}

void TFrmeSocial_Eventos::pMostra()
{
    ClientDataSet* ev = Evento();
    const int operacao = fInteiro("tpOperacao");
    for (int i = 0; i < RdgtpOperacao.size(); ++i) {
        QRadioButton* b = RdgtpOperacao[i];
        // No choice shows when the column is empty.
        b->group()->setExclusive(false);
        b->setChecked(i == operacao - 1);
        b->group()->setExclusive(true);
    }
    const int status = fInteiro("Status");
    CmbStatus->setCurrentIndex(status);
    const int id = fInteiro("ID_EveSocial");
    EdID_EveSocial->setText(id > 0 ? QString::number(id) : QString());
    EdcodEvento->setText(fCodEventoTexto(fInteiro("codEvento")));
    EdId->setText(texto(ev, "Id"));
    EdnrRecibo->setText(texto(ev, "nrRecibo"));
    EdRespostaEvento->setText(juntos(texto(ev, "cdRespostaEvento"), texto(ev, "descRespostaEvento")));
    EdID_LoteEvento->setText(texto(ev, "ID_LoteEvento"));
    EdprotocoloEnvio->setText(texto(ev, "protocoloEnvio"));
    const Field* data = ev->FindField(QStringLiteral("dtGeracao"));
    EdGeracao->setText(
        juntos(data && !data->IsNull() ? data->AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString(),
               texto(ev, "hrGeracao").left(8)));
    EdAmb_eSocial->setText(texto(ev, "Amb_eSocial"));
    EdAppGeracao->setText(juntos(texto(ev, "AppGeracao"), texto(ev, "Usu_Ger")));
    EdRespostaLote->setText(juntos(texto(ev, "cdRespostaLote"), texto(ev, "descRespostaLote")));
    EdTransmissor->setText(juntos(texto(ev, "nrInscTrm"), texto(ev, "nmTrm")));
    EdUsu_Cad->setText(texto(ev, "Usu_Cad"));
    const Field* cadastro = ev->FindField(QStringLiteral("Dta_Cad"));
    EdDta_Cad->setText(cadastro && !cadastro->IsNull() ? cadastro->AsDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                       : QString());

    const auto presente = [ev](DocumentoXML d) {
        const Field* f = ev->FindField(fCampoXML(d));
        return f && !f->IsNull() && !f->AsBytes().isEmpty();
    };
    LbEvento_XML->setEnabled(presente(xmlEvento));
    LbProtocolo_XML->setEnabled(presente(xmlProtocolo));
    LbRetorno_XML->setEnabled(presente(xmlRetorno));
    const QString cor =
        fRetornoVermelho(status, texto(ev, "nrRecibo")) ? QStringLiteral("red") : QStringLiteral("blue");
    LbRetorno_XML->setText(QStringLiteral("<a href=\"#\" style=\"color: %1;\">Retorno de Processamento</a>").arg(cor));
    LbRetorno_XML->setProperty("cor", cor);
    BtnReenviar->setEnabled(fPodeReenviar(status, fInteiro("ID_TabResposta")));
}

void TFrmeSocial_Eventos::pEstados()
{
    EventoMostrado e;
    e.existente = Existente();
    e.tpOperacao = fInteiro("tpOperacao");
    e.status = fInteiro("Status");
    e.situacao = fInteiro("Situacao");
    e.origRegistro = fInteiro("Orig_Registro");
    e.codEvento = fInteiro("codEvento");
    e.retificacao = fInteiro("indRetif") == 2;
    const EstadoEvento s = fEstadoEvento(e);
    for (QRadioButton* b : RdgtpOperacao)
        b->setEnabled(s.operacao);
    CmbStatus->setEnabled(false);
    CkbRetificacao->setEnabled(s.retificacao);
    LbnrReciboRetif->setText(s.rotuloRecibo);
    Field* recibo = Evento()->FieldByName(QStringLiteral("nrReciboRetif"));
    recibo->SetDisplayLabel(s.rotuloCampo);
    recibo->SetRequired(s.recibo);
    DBMemoObs_Retificacao->setEnabled(s.observacao);
    DBEdnrReciboRetif->setEnabled(s.recibo);
    LbReciboObrig->setVisible(s.recibo);
    CkbCancelado->setEnabled(s.cancelado);
}

void TFrmeSocial_Eventos::pPreencheRecibo()
{
    if (const std::optional<QString> n = m_recibo.fRecibo(texto(Evento(), "nrReciboRetif")))
        Evento()->FieldByName(QStringLiteral("nrReciboRetif"))->SetAsString(*n);
}

void TFrmeSocial_Eventos::RdgtpOperacaoClick(int iIndice)
{
    ClientDataSet* ev = Evento();
    if (!ev->IsEditing())
        return;
    ev->FieldByName(QStringLiteral("tpOperacao"))->SetAsInteger(iIndice + 1);
    if (iIndice + 1 == opExclusao) {
        ev->FieldByName(QStringLiteral("indRetif"))->SetAsInteger(1);
        pPreencheRecibo();
    } else if (fInteiro("indRetif") != 2 && !texto(ev, "nrReciboRetif").isEmpty()) {
        ev->FieldByName(QStringLiteral("nrReciboRetif"))->Clear();
    }
    pEstados();
}

void TFrmeSocial_Eventos::CkbRetificacaoClick()
{
    ClientDataSet* ev = Evento();
    if (ev->IsEditing()) {
        if (fInteiro("indRetif") == 2)
            pPreencheRecibo();
        else
            ev->FieldByName(QStringLiteral("nrReciboRetif"))->Clear();
    }
    pEstados();
}

void TFrmeSocial_Eventos::BtnOkClick()
{
    ClientDataSet* ev = Evento();
    if (ev->IsEditing()) {
        pValidaCamposObrigatorios(ev);
        ev->FieldByName(QStringLiteral("Dsc_tpOperacao"))->SetAsString(fDscOperacao(fInteiro("tpOperacao")));
        ev->FieldByName(QStringLiteral("Dsc_Status"))->SetAsString(CmbStatus->currentText());
        if (CkbCancelado->isEnabled() && CkbCancelado->isChecked()
            && !Confirma(QStringLiteral("Confirma o cancelamento permanentemente deste evento? Após esta operação, o "
                                        "evento será cancelado sem possibilidade de reversão.")))
            return;
        if (!Existente()) {
            if (!Confirma(QStringLiteral("Confirma a inclusão e a disponibilização deste evento?")))
                return;
            ev->FieldByName(QStringLiteral("ID_EveSocial"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_EveSocial")));
        } else {
            ev->SetTag(2);
        }
        ev->Post();
    }
    // The event and its additional row in one apply, the event first; a new
    // event's store that failed is tried again with the same id at the next
    // confirmation.
    if (!Existente()) {
        if (!CdseSocial_EventosAd->IsEditing())
            CdseSocial_EventosAd->Edit();
        CdseSocial_EventosAd->FieldByName(QStringLiteral("ID_EveSocial"))->SetAsInteger(fInteiro("ID_EveSocial"));
    }
    if (CdseSocial_EventosAd->IsEditing())
        CdseSocial_EventosAd->Post();
    pAplicaJuntos({ev, CdseSocial_EventosAd});
    SetTag(this, 1);
    m_fechando = true;
    accept();
}

void TFrmeSocial_Eventos::BtnReenviarClick()
{
    // The stored status, read by the event's id as a bound integer.
    ClientDataSet guardado;
    guardado.SetRemoteServer(DM1->DMCadastros);
    guardado.SetProviderName(QStringLiteral("DspeSocial_Eventos"));
    guardado.FetchParams();
    guardado.ParamByName(QStringLiteral("ID_EveSocial")).value = fInteiro("ID_EveSocial");
    for (const char* outro : {"ID_RegFilho", "codEvento", "ID_Registro"})
        guardado.ParamByName(QString::fromLatin1(outro)).value = 0;
    guardado.Open();
    if (guardado.IsEmpty() || fInteiroCampo(&guardado, "Status", -1) != m_statusCarregado) {
        BtnReenviar->setEnabled(false);
        MsgBoxAbort(QStringLiteral("O status do evento já foi alterado. Operação abortada."));
    }
    if (!Confirma(QStringLiteral("Deseja realmente reenviar este evento?")))
        return;
    ClientDataSet* ev = Evento();
    ev->Edit();
    ev->FieldByName(QStringLiteral("Status"))->SetAsInteger(3);
    ev->Post();
    // A refused resend reaches the user and leaves the editor open.
    if (ev->ApplyUpdates(0) > 0)
        Abort();
    m_statusCarregado = 3;
    CmbStatus->setCurrentIndex(3);
    BtnReenviar->setEnabled(false);
    m_fechando = true;
    accept();
}

void TFrmeSocial_Eventos::pAbreXML(DocumentoXML d)
{
    CursorEspera espera;
    Field* f = Evento()->FindField(fCampoXML(d));
    if (!f || f->IsNull() || f->AsBytes().isEmpty())
        return;
    pAbreArquivoBlob(fDirTemp() + fArquivoXML(d, fInteiro("ID_EveSocial")), f);
}

bool TFrmeSocial_Eventos::FormCloseQuery()
{
    // Closing with OK: everything was applied.
    if (m_fechando)
        return true;
    ClientDataSet* ev = Evento();
    ClientDataSet* pendente = fPendente(ev) ? ev : fPendente(CdseSocial_EventosAd) ? CdseSocial_EventosAd : nullptr;
    return !pendente || fVerificaAlteracoes(pendente, false);
}

void TFrmeSocial_Eventos::FormClose()
{
    ClientDataSet* ev = Evento();
    if (ev->IsEditing())
        ev->Cancel();
    if (Field* recibo = ev->FindField(QStringLiteral("nrReciboRetif")))
        recibo->SetRequired(false);
    ev->CancelUpdates();
    CdseSocial_EventosAd->CancelUpdates();
}

} // namespace vemo

#include "moc_UeSocial_Eventos.cpp"
