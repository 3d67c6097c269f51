#include "UCadastro.h"
#include "UCadastroDetalhes.h"

#include "MainWindowState.h"
#include "UDM1.h"
#include "UFuncoes.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

void pAtribui(ClientDataSet* ds, const char* campo, const QVariant& valor)
{
    if (Field* f = ds->FindField(QString::fromLatin1(campo)))
        f->SetValue(valor);
}

// While it lives, datasets without a reconcile handler raise the server's
// message for their errors (a failed save must reach the user).
class ReconciliaTodos {
public:
    explicit ReconciliaTodos(const QList<ClientDataSet*>& conjuntos)
    {
        for (ClientDataSet* ds : conjuntos) {
            if (ds->OnReconcileError)
                continue;
            m_sem << ds;
            ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
                RaiseDatabaseError(e.message);
            };
        }
    }
    ~ReconciliaTodos()
    {
        for (ClientDataSet* ds : m_sem)
            ds->OnReconcileError = nullptr;
    }
    ReconciliaTodos(const ReconciliaTodos&) = delete;
    ReconciliaTodos& operator=(const ReconciliaTodos&) = delete;

private:
    QList<ClientDataSet*> m_sem;
};

} // namespace

QString fSufixoNovoRegistro()
{
    return QStringLiteral(" - Incluindo novo registro");
}

void pMostraAuditoria(const ClientDataSet* Cds, QLineEdit* EdUsu_Cad, QLineEdit* EdDta_Cad)
{
    const Field* usuario = Cds->FindField(QStringLiteral("ID_Usu_Cad"));
    if (usuario && !usuario->IsNull())
        fPesquisaCodigo(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = ")
                            + QString::number(usuario->AsInteger()),
                        QStringLiteral("Usuario"), usuario->AsString(), EdUsu_Cad, false);
    const Field* data = Cds->FindField(QStringLiteral("Dta_Cad"));
    const Field* hora = Cds->FindField(QStringLiteral("Hora_Cad"));
    EdDta_Cad->setText((data ? data->AsString() : QString()) + u' ' + (hora ? hora->AsString() : QString()));
}

PainelCadastro fPainelCadastro(QWidget* Pai)
{
    PainelCadastro p;
    p.Panel = MakeNamed<QWidget>(Pai, "PanelBotoes");
    p.LbUsu_Cad = MakeLabel(p.Panel, "LbUsu_Cad", QStringLiteral("Usuário"));
    p.EdUsu_Cad = MakeNamed<QLineEdit>(p.Panel, "EdUsu_Cad");
    p.LbDta_Cad = MakeLabel(p.Panel, "LbDta_Cad", QStringLiteral("Cadastro"));
    p.EdDta_Cad = MakeNamed<QLineEdit>(p.Panel, "EdDta_Cad");
    for (QLineEdit* e : {p.EdUsu_Cad, p.EdDta_Cad}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    p.EdUsu_Cad->setMaximumWidth(150);
    p.EdDta_Cad->setMinimumWidth(
        p.EdDta_Cad->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 16);
    p.BtnOk = MakeButton(p.Panel, "BtnOk", QStringLiteral("&Confirmar"));
    p.BtnCancelar = MakeButton(p.Panel, "BtnCancelar", QStringLiteral("C&ancelar"));
    auto* botoes = new QHBoxLayout(p.Panel);
    botoes->setContentsMargins(10, 6, 10, 8);
    botoes->addWidget(p.LbUsu_Cad);
    botoes->addWidget(p.EdUsu_Cad);
    botoes->addSpacing(8);
    botoes->addWidget(p.LbDta_Cad);
    botoes->addWidget(p.EdDta_Cad);
    botoes->addStretch(1);
    botoes->addWidget(p.BtnOk);
    botoes->addWidget(p.BtnCancelar);
    p.Panel->setAttribute(Qt::WA_StyledBackground, true);
    p.Panel->setStyleSheet(QStringLiteral("QWidget#PanelBotoes { border-top: 1px solid #c9d6de; }"));
    return p;
}

void pAplicaJuntos(const QList<ClientDataSet*>& Conjuntos)
{
    const ReconciliaTodos reconcilia(Conjuntos);
    if (ClientDataSet::ApplyUpdatesTogether(Conjuntos) > 0)
        Abort();
}

void pAplicaComDetalhes(ClientDataSet* Principal, const QList<ClientDataSet*>& Detalhes)
{
    if (Principal->IsEditing())
        Principal->Post();
    QList<ClientDataSet*> juntos{Principal};
    for (ClientDataSet* ds : Detalhes) {
        if (!ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Post();
        juntos << ds;
    }
    pAplicaJuntos(juntos);
}

QVariant fPrimeiraGravacao(ClientDataSet* Cds, const QString& sCampoChave,
                           const std::function<void(const QVariant&)>& pChave, const std::function<void()>& pAplica,
                           bool bChaveDigitada)
{
    Field* chave = Cds->FieldByName(sCampoChave);
    if (Cds->IsEditing()) {
        if (!bChaveDigitada)
            chave->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), sCampoChave));
        Cds->Post();
    }
    const QVariant id = chave->IsNull() ? QVariant() : chave->Value();
    if (pChave && id.isValid())
        pChave(id);
    pAplica();
    return id;
}

void pConfirmaLinha(ClientDataSet* Cds)
{
    if (Cds->IsEditing())
        Cds->Post();
    pAplicaJuntos({Cds});
}

bool fPodeFecharLinha(ClientDataSet* Cds)
{
    if (Cds && Cds->Active() && (Cds->IsEditing() || Cds->ChangeCount() > 0))
        return fVerificaAlteracoes(Cds, false);
    return true;
}

void pDescartaLinha(ClientDataSet* Cds)
{
    if (!Cds || !Cds->Active())
        return;
    if (Cds->IsEditing())
        Cds->Cancel();
    Cds->CancelUpdates();
}

TFrmLinhaCadastro::TFrmLinhaCadastro(const char* sNome, const QString& sCaption, QWidget* parent) : FormBase(parent)
{
    setObjectName(QString::fromLatin1(sNome));
    SetCaption(sCaption);
    DsLinha = new DataSource(this);
    DsLinha->setObjectName(QStringLiteral("DsLinha"));
    PanelDados = MakeNamed<QWidget>(this, "PanelDados");
    GradeDados = new QGridLayout(PanelDados);
    GradeDados->setContentsMargins(10, 10, 10, 4);
    GradeDados->setVerticalSpacing(2);
    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelDados, 1);
    layout->addWidget(Painel.Panel);
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
}

ClientDataSet* TFrmLinhaCadastro::Linha() const
{
    return DsLinha->DataSet();
}

void TFrmLinhaCadastro::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    pConfirmar();
    done(mrOk);
}

void TFrmLinhaCadastro::pConfirmar()
{
    ClientDataSet* ds = Linha();
    if (ds->IsEditing()) {
        pValidaCamposObrigatorios(ds);
        pValidaLinha();
    }
    const QList<ClientDataSet*> juntos = fSalvosJuntos();
    for (ClientDataSet* c : juntos) {
        if (c->IsEditing())
            c->Post();
    }
    pAplicaJuntos(juntos);
}

bool TFrmLinhaCadastro::FormCloseQuery()
{
    for (ClientDataSet* c : fSalvosJuntos()) {
        if (m_novos.fAlterado(c))
            return fConfirmaSairSemGravar();
    }
    return true;
}

void TFrmLinhaCadastro::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    m_novos.pLembra(fSalvosJuntos());
}

void TFrmLinhaCadastro::FormClose()
{
    for (ClientDataSet* c : fSalvosJuntos())
        pDescartaLinha(c);
}

TFrmCadastro::TFrmCadastro(qint16 iModulo, QWidget* parent) : FormBase(parent), m_modulo(iModulo)
{
    DsPadrao = new DataSource(this);
    DsPadrao->setObjectName(QStringLiteral("DsPadrao"));

    PanelDados = MakeNamed<QWidget>(this, "PanelDados");
    GradeDados = new QGridLayout(PanelDados);
    GradeDados->setContentsMargins(10, 10, 10, 4);
    GradeDados->setHorizontalSpacing(8);
    GradeDados->setVerticalSpacing(2);
    LbID = Rotulo("LbID", QStringLiteral("ID"), 0, 0);
    DBEdID = Controle<DBEdit>("DBEdID", 0, 0);
    DBEdID->setDataSource(DsPadrao);
    DBEdID->setReadOnly(true);
    SetReadOnlyLook(DBEdID, true);
    DBEdID->setMaximumWidth(80);

    const PainelCadastro painel = fPainelCadastro(this);
    PanelBotoes = painel.Panel;
    PanelBotoes->setFocusPolicy(Qt::StrongFocus);
    LbUsu_Cad = painel.LbUsu_Cad;
    EdUsu_Cad = painel.EdUsu_Cad;
    LbDta_Cad = painel.LbDta_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelDados, 1);
    layout->addWidget(PanelBotoes);

    for (QPushButton* b : {BtnOk, BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
}

qint16 TFrmCadastro::Modulo() const
{
    return m_modulo != 0 ? m_modulo : qint16(Tag(LbID));
}

const vemo::Modulo& TFrmCadastro::DefinicaoModulo() const
{
    const vemo::Modulo* m = fModulo(Modulo());
    if (!m || !m->cds.membro)
        RaiseDatabaseError(QStringLiteral("Módulo sem cadastro: %1").arg(Modulo()));
    return *m;
}

ClientDataSet* TFrmCadastro::Cadastro() const
{
    return DsPadrao->DataSet();
}

bool TFrmCadastro::Gravado() const
{
    return Tag(this) == 1;
}

QLabel* TFrmCadastro::Rotulo(const char* sNome, const QString& sTexto, int iLinha, int iColuna, int iColunas)
{
    QLabel* l = MakeLabel(PanelDados, sNome, sTexto);
    GradeDados->addWidget(l, 2 * iLinha, iColuna, 1, iColunas);
    return l;
}

DBCheckBox* TFrmCadastro::CampoStatus(int iLinha, int iColuna)
{
    auto* status = Controle<DBCheckBox>("DBCkbStatus", iLinha, iColuna);
    status->setText(QStringLiteral("Desativado"));
    status->setDataSource(DsPadrao);
    status->setDataField(QStringLiteral("Status"));
    status->SetReversed(true);
    return status;
}

void TFrmCadastro::SetDuplicidade(const QString& sCampo, const QString& sMensagem)
{
    m_campoDuplicidade = sCampo;
    m_msgDuplicidade = sMensagem;
}

void TFrmCadastro::AdicionaUnicoSeAlterado(const QString& sCampo, const QString& sRetorno, const QString& sMensagem)
{
    m_unicos << Unico{sCampo, sRetorno, sMensagem, QString()};
}

void TFrmCadastro::AdicionaDetalhe(ClientDataSet* Cds, const QString& sCampoChave, bool bPergunta)
{
    m_detalhes << Cds;
    m_chavesDetalhes << sCampoChave;
    if (bPergunta)
        m_perguntados << Cds;
}

// --- Show ---------------------------------------------------------------------------------------

void TFrmCadastro::FormShow()
{
    CursorEspera espera;
    const vemo::Modulo& m = DefinicaoModulo();
    ClientDataSet* ds = m.dataSet(*DM1);
    DsPadrao->SetDataSet(ds);
    if (m.chave)
        DBEdID->setDataField(QString::fromLatin1(m.chave));
    pPreparaModulo();

    if (ds->IsEditing()) {
        pAtribui(ds, "Status", 0);
        pAtribui(ds, "ID_Usu_Cad", fIDUsuarioLogado());
        pNovoRegistro();
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        PanelBotoes->setFocus();
        pMostraAuditoria(ds, EdUsu_Cad, EdDta_Cad);
    }
    for (Unico& u : m_unicos) {
        const Field* f = ds->FindField(u.campo);
        u.lembrado = f ? f->AsString() : QString();
    }
    pRegistroMostrado();
}

// --- Confirmar --------------------------------------------------------------------------------

void TFrmCadastro::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    pConfirmar();
    done(mrOk);
}

void TFrmCadastro::pPostaDetalhes()
{
    for (ClientDataSet* d : m_detalhes) {
        if (d->Active() && d->IsEditing())
            d->Post();
    }
}

void TFrmCadastro::pValidaUnicos()
{
    ClientDataSet* ds = Cadastro();
    for (const Unico& u : m_unicos) {
        const QString valor = ds->FieldByName(u.campo)->AsString();
        if (!valor.trimmed().isEmpty() && valor != u.lembrado)
            fExisteCadastro(ds, u.campo, valor, u.retorno, u.mensagem);
    }
}

void TFrmCadastro::pConfirmar()
{
    ClientDataSet* ds = Cadastro();
    pAntesConfirmar();
    pPostaDetalhes();
    if (ds->IsEditing()) {
        pValidaCamposObrigatorios(ds);
        pValidaRegistro();
        pValidaUnicos();
        if (!Gravado()) {
            pPrimeiraGravacao();
            pRegistroSalvo();
            return;
        }
        ds->Post();
    } else if (!Gravado()) {
        // A first save that failed after its post: the row keeps its key and
        // is applied again, with the detail rows added since.
        pPrimeiraGravacao();
        pRegistroSalvo();
        return;
    }
    pAplica();
    SetTag(this, 1);
    pRegistroSalvo();
}

void TFrmCadastro::pChaveDetalhes(const QVariant& vChave)
{
    for (qsizetype i = 0; i < m_detalhes.size(); ++i) {
        ClientDataSet* d = m_detalhes[i];
        if (m_chavesDetalhes[i].isEmpty() || !d->Active() || d->IsEmpty())
            continue;
        d->First();
        while (!d->Eof()) {
            Field* f = d->FieldByName(m_chavesDetalhes[i]);
            if (f->IsNull() || f->AsString() != vChave.toString()) {
                d->Edit();
                f->SetValue(vChave);
                d->Post();
            }
            d->Next();
        }
    }
}

void TFrmCadastro::pPrimeiraGravacao()
{
    ClientDataSet* ds = Cadastro();
    const vemo::Modulo& m = DefinicaoModulo();
    // A blank value is no name: the unique indexes leave blanks out too.
    if (!m_campoDuplicidade.isEmpty() && ds->IsEditing()) {
        const QString valor = ds->FieldByName(m_campoDuplicidade)->AsString();
        if (!valor.trimmed().isEmpty())
            fExisteCadastro(ds, m_campoDuplicidade, valor, QString(), m_msgDuplicidade);
    }
    fPrimeiraGravacao(
        ds, QString::fromLatin1(m.chave), [this](const QVariant& vChave) { pChaveDetalhes(vChave); },
        [this] { pAplica(); }, m_chaveDigitada);
    SetTag(this, 1);
    pRegistroGravado();
}

void TFrmCadastro::pAplica()
{
    pAntesAplicar();
    QList<ClientDataSet*> conjuntos{Cadastro()};
    for (ClientDataSet* d : m_detalhes) {
        if (d->Active())
            conjuntos << d;
    }
    const QString comando = fComandoGravacao();
    if (comando.isEmpty()) {
        pAplicaJuntos(conjuntos);
        return;
    }
    mainWindowState().CpgModulos.Hint = comando;
    const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
    pAplicaJuntos(conjuntos);
}

void TFrmCadastro::pSalvaAntes()
{
    ClientDataSet* ds = Cadastro();
    if (!ds->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    // As Confirmar: the detail rows being added are posted first, so that a
    // new record's key reaches them.
    pPostaDetalhes();
    pValidaCamposObrigatorios(ds);
    pValidaRegistro();
    pValidaUnicos();
    if (Gravado()) {
        ds->Post();
        pAplica();
    } else {
        pPrimeiraGravacao();
    }
    pRegistroSalvo();
}

// --- Closing ------------------------------------------------------------------------------------

bool TFrmCadastro::FormCloseQuery()
{
    // One question, about the first dataset with work pending.
    QList<ClientDataSet*> conjuntos;
    if (Cadastro())
        conjuntos << Cadastro();
    conjuntos << m_perguntados;
    for (ClientDataSet* ds : conjuntos) {
        if (m_novos.fAlterado(ds))
            return fConfirmaSairSemGravar();
    }
    return true;
}

// Once shown (FormShow done), the new rows with their defaults are what
// closing compares with.
void TFrmCadastro::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    QList<ClientDataSet*> conjuntos;
    if (Cadastro())
        conjuntos << Cadastro();
    m_novos.pLembra(conjuntos << m_perguntados);
}

void TFrmCadastro::FormClose()
{
    if (ClientDataSet* ds = Cadastro(); ds && ds->Active()) {
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
    }
    for (ClientDataSet* d : m_detalhes) {
        if (!d->Active())
            continue;
        if (d->IsEditing())
            d->Cancel();
        d->CancelUpdates();
        d->Close();
    }
}

} // namespace vemo

#include "moc_UCadastro.cpp"
