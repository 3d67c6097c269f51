#include "ULogin.h"

#include "MainWindowState.h"
#include "UArquivos.h"
#include "UDM1.h"
#include "UEtapasInicio.h"
#include "UExcecoes.h"
#include "UFuncoes.h"
#include "UInformativo.h"
#include "UServerClasses.h"
#include "USetup_Empresa.h"
#include "UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Usuarios.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

namespace {


// A plain message box with the text, then the silent abort.
[[noreturn]] void mensagemSimples(const QString& texto)
{
    MessageRequest request;
    request.title = ApplicationTitle();
    request.text = texto;
    request.plainDialog = true;
    ShowMessage(request);
    Abort();
}

// The layout of the login and of the password change: the picture on top,
// a title when there is one, the fields, then the logo and the two buttons.
void pMontaJanelaLogin(QWidget* Form, QLabel* Imagem, QLabel* Titulo, QLayout* Campos, QLabel* Logo, QPushButton* Ok,
                       QPushButton* Cancela)
{
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Logo);
    rodape->addStretch(1);
    rodape->addWidget(Ok);
    rodape->addWidget(Cancela);
    auto* layout = new QVBoxLayout(Form);
    layout->addWidget(Imagem);
    if (Titulo)
        layout->addWidget(Titulo);
    layout->addLayout(Campos);
    layout->addLayout(rodape);
}

QString campo(const ClientDataSet* cds, const char* nome)
{
    return cds->FieldByName(QLatin1String(nome))->AsString();
}

} // namespace

void pLogoutServidor()
{
    remote::RemoteConnection* conn = DM1->SQLConn;
    if (conn->SessionToken().isEmpty())
        return;
    conn->SetSessionToken(QString());
    if (!conn->Connected())
        return;
    try {
        TDMUsuariosClient proxy(conn);
        proxy.fLogout_Usuario();
    } catch (const std::exception&) {
        // The session ends with the connection all the same.
    }
}

void pConfiguraEdUsuario(QLineEdit* Ed)
{
    Ed->setMaxLength(20);
    SetHint(Ed, QStringLiteral("Digite seu usuário (até 20 Letras) de acesso ao Vemo®"));
    SetShowHint(Ed, true);
}

void pConfiguraEdSenha(QLineEdit* Ed)
{
    Ed->setMaxLength(kMaxSenha);
    Ed->setEchoMode(QLineEdit::Password);
    Ed->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    SetHint(Ed, QStringLiteral("Digite sua senha (até %1 caracteres) de acesso ao Vemo®").arg(kMaxSenha));
    SetShowHint(Ed, true);
}

void pCriaBotoesOkCancela(QWidget* Form, QPushButton*& BtnOk, QPushButton*& BtnCancelar)
{
    BtnOk = new QPushButton(QStringLiteral("&Ok"), Form);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), Form);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnOk, BtnCancelar})
        b->setAutoDefault(false);
}

QLineEdit* fCriaEdSenha(QWidget* Form, const QString& sNome)
{
    auto* ed = new QLineEdit(Form);
    ed->setObjectName(sNome);
    pConfiguraEdSenha(ed);
    return ed;
}

void pConfereDigitacao(QLineEdit* EdUsuario, QLineEdit* EdSenha)
{
    if (EdUsuario->text().trimmed().isEmpty()) {
        EdUsuario->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o nome do usuário."));
    }
    if (EdSenha->text().trimmed().isEmpty()) {
        EdSenha->setFocus();
        MsgBoxAbort(QStringLiteral("Digite a senha do usuário."));
    }
}

bool fTeclaOkCancela(QKeyEvent* event, const std::function<void()>& ok, const std::function<void()>& cancela)
{
    const int tecla = event->key();
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter && tecla != Qt::Key_Escape)
        return false;
    event->accept();
    Guard(tecla == Qt::Key_Escape ? cancela : ok);
    return true;
}

void pConfereContaUsuario(ClientDataSet* CdsUsuario)
{
    if (campo(CdsUsuario, "Senha_Expira") == QLatin1String("0")) {
        const Field* expiracao = CdsUsuario->FieldByName(QStringLiteral("Dta_Expiracao"));
        // An account that expires without a date has expired.
        if (expiracao->IsNull() || fDtaDBServer() > expiracao->AsDateTime())
            MsgBoxAbort(QStringLiteral("Sua conta expirou e deve ser renovada."));
    }
    if (campo(CdsUsuario, "Status") != QLatin1String("0")) {
        const QString obs = campo(CdsUsuario, "Obs_Bloqueio");
        if (!obs.isEmpty())
            mensagemSimples(QStringLiteral("Conta do usuário desativada.\rInformativo: ") + obs);
        MsgBoxAbort(QStringLiteral("Conta do usuário desativada."));
    }
}

TFrmLogin::TFrmLogin(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmLogin"));
    SetCaption(QStringLiteral("Login"));
    // No border icons: the window closes only through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedWidth(560);

    CdsEmpAtivas = new ClientDataSet(this);
    CdsEmpAtivas->setObjectName(QStringLiteral("CdsEmpAtivas"));

    Image_Vemoq5_Entrada = MakeLabel(this, "Image_Vemoq5_Entrada", QString());
    Image_Vemoq5_Entrada->setFixedHeight(120);
    Image_Vemoq5_Entrada->setScaledContents(true);
    Image_vizidedaziz = MakeLabel(this, "Image_vizidedaziz", QString());
    Image_vizidedaziz->setFixedSize(120, 50);
    Image_vizidedaziz->setScaledContents(true);

    EdUsuario = new QLineEdit(this);
    EdUsuario->setObjectName(QStringLiteral("EdUsuario"));
    pConfiguraEdUsuario(EdUsuario);
    EdSenha = fCriaEdSenha(this, QStringLiteral("EdSenha"));
    DBLkpCmbEmpConn = new QComboBox(this);
    DBLkpCmbEmpConn->setObjectName(QStringLiteral("DBLkpCmbEmpConn"));
    pCriaBotoesOkCancela(this, BtnOk, BtnCancelar);

    LbSetup = MakeLabel(this, "LbSetup", QStringLiteral("<a href=\"setup\">Setup</a>"));
    SetHint(LbSetup, QStringLiteral("Clique aqui para alterar a empresa do sistema"));
    SetShowHint(LbSetup, true);
    LbVersao_Software = MakeLabel(this, "LbVersao_Software", QStringLiteral("Versão 3.6.2.0"));
    LbEsqueciSenha = MakeLabel(this, "LbEsqueciSenha", QStringLiteral("Esqueci minha senha"));
    LbEsqueciSenha->setVisible(false);
    LbEsqueciSenha->setEnabled(false);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 0);
    campos->addWidget(EdUsuario, 0, 1);
    campos->addWidget(LbSetup, 0, 2, Qt::AlignRight);
    campos->addWidget(new QLabel(QStringLiteral("Senha"), this), 1, 0);
    campos->addWidget(EdSenha, 1, 1);
    campos->addWidget(LbVersao_Software, 1, 2, Qt::AlignRight);
    campos->addWidget(new QLabel(QStringLiteral("Empresa"), this), 2, 0);
    campos->addWidget(DBLkpCmbEmpConn, 2, 1, 1, 2);
    campos->addWidget(LbEsqueciSenha, 3, 1);
    campos->setColumnStretch(1, 1);
    pMontaJanelaLogin(this, Image_Vemoq5_Entrada, nullptr, campos, Image_vizidedaziz, BtnOk, BtnCancelar);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });
    ConnectGuarded(LbSetup, &QLabel::linkActivated, this, [this] { LbSetupClick(); });
}

void TFrmLogin::FormShow()
{
    CursorEspera cursor;
    LoadPNGImage(QStringLiteral("PngVemoq5_Entrada"), Image_Vemoq5_Entrada);
    LoadPNGImage(QStringLiteral("Pngvizidedaziz"), Image_vizidedaziz);
    if (!DM1->SQLConn->Connected()) {
        BtnOk->setEnabled(false);
        return;
    }
    // Before the login the server answers only the login's own methods: the
    // companies come from one of them.
    {
        TDMUsuariosClient proxy(DM1->SQLConn);
        CdsEmpAtivas->Close();
        CdsEmpAtivas->SetData(proxy.fEmpresas_Login().decode());
    }
    DBLkpCmbEmpConn->clear();
    for (CdsEmpAtivas->First(); !CdsEmpAtivas->Eof(); CdsEmpAtivas->Next())
        DBLkpCmbEmpConn->addItem(campo(CdsEmpAtivas, "Nome"),
                                 CdsEmpAtivas->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
    DBLkpCmbEmpConn->setCurrentIndex(DBLkpCmbEmpConn->findData(1));
    EdUsuario->setFocus();
    pEtapaInicio(QStringLiteral("janela de login"));
}

void TFrmLogin::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        acoesAplicacao().Termina();
        m_podeFechar = true;
        done(mrCancel);
        return;
    }
    pConfereDigitacao(EdUsuario, EdSenha);
    if (DBLkpCmbEmpConn->currentIndex() < 0) {
        DBLkpCmbEmpConn->setFocus();
        MsgBoxAbort(QStringLiteral("Selecione a empresa que deseja efetuar login."));
    }
    pEntra();
}

void TFrmLogin::pEntra()
{
    CursorEspera cursor;
    ClientDataSet* usu = DM1->CdsUsuConn;
    // A refused login leaves no one logged, here and on the server.
    auto recusa = qScopeGuard([usu] {
        usu->Close();
        pLogoutServidor();
    });
    usu->Close();
    {
        // The server keeps a connection no user logged in on only briefly
        // (docs/server.md, Limits): the login goes on a connection of its own.
        if (DM1->SQLConn->SessionToken().isEmpty()) {
            DM1->SQLConn->Close();
            DM1->SQLConn->Open();
        }
        TDMUsuariosClient proxy(DM1->SQLConn);
        QString sessao;
        usu->SetData(proxy.fLogin_Usuario(EdUsuario->text(), EdSenha->text().trimmed(), sessao).decode());
        DM1->SQLConn->SetSessionToken(sessao);
    }
    if (usu->IsEmpty())
        MsgBoxAbort(QStringLiteral("Usuário ou senha inválida."));

    const QString conta = QStringLiteral(" Você não tem permissão para efetuar o login diretamente no Vemo® q5.");
    switch (usu->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger()) {
    case 3: MsgBoxAbort(QStringLiteral("Tipo da conta cliente final.") + conta);
    case 5: MsgBoxAbort(QStringLiteral("Tipo da conta credenciado.") + conta);
    case 6: MsgBoxAbort(QStringLiteral("Tipo da conta contabilidade.") + conta);
    default: break;
    }
    pConfereContaUsuario(usu);

    // A one-time password is changed first: until then the server answers
    // nothing but the change and the logout.
    if (campo(usu, "Deve_AltSenha") == QLatin1String("0")) {
        TFrmAltera_Senha troca(EdUsuario->text(), EdSenha->text().trimmed(), this);
        if (ShowModal(&troca) != mrOk)
            Abort();
    }

    const int empresa = DBLkpCmbEmpConn->currentData().toInt();
    ClientDataSet* tmp = DM1->CdsTmp;
    // The server's rule for a company's commands (a client company's link
    // opens no login).
    const QString ue = QStringLiteral("UE");
    pRetornaDataSetServer(tmp, QStringLiteral("SELECT CASE WHEN %3 THEN 1 ELSE 0 END AS Status FROM Usu_Empresas UE"
                                              " WHERE UE.ID_Usuario = %1 AND UE.ID_Empresa = %2 AND %4")
                                   .arg(usu->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger())
                                   .arg(empresa)
                                   .arg(fSQLEmpresaLogonBloqueada(ue), fSQLEmpresaLogon(ue)));
    if (tmp->IsEmpty())
        MsgBoxAbort(QStringLiteral("Você não está habilitado(a) para efetuar o login nesta empresa."));
    if (campo(tmp, "Status") == QLatin1String("1")) {
        const QString obs = campo(usu, "Obs_Bloqueio");
        const QString texto = QStringLiteral("Conta do usuário bloqueada para efetuar login nesta empresa.");
        if (!obs.isEmpty()) {
            DBLkpCmbEmpConn->setFocus();
            mensagemSimples(texto + QStringLiteral(" Informativo: ") + obs);
        }
        MsgBoxAbort(texto);
    }

    mainWindowState().Empresa1.Caption = DBLkpCmbEmpConn->currentText().trimmed();
    pRetornaDataSetServer(DM1->CdsEmpConn,
                          DM1->CdsEmpConn->CommandText() + QStringLiteral(" WHERE E.ID_Pessoa = ") + QString::number(empresa));
    // What an update of the system left to tell a supervisor: in the
    // information window, which scrolls a long list.
    if (const QString aviso = TDMUsuariosClient(DM1->SQLConn).fAvisos_Atualizacao(); !aviso.isEmpty()) {
        TFrmInformativo informativo(this);
        SetTag(&informativo, 4);
        informativo.Memo_Informativo->setPlainText(aviso);
        ShowModal(&informativo);
    }
    recusa.dismiss();
    m_podeFechar = true;
    done(mrOk);
}

bool TFrmLogin::FormCloseQuery()
{
    // Alt+F4 and the like do not close the login: only Ok and Cancel do.
    return m_podeFechar;
}

void TFrmLogin::done(int result)
{
    FormBase::done(result);
    if (!isVisible())
        Guard([this] { FormClose(); });
}

void TFrmLogin::FormClose()
{
    DM1->CdsTmp->Close();
    CdsEmpAtivas->Close();
}

void TFrmLogin::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();
        return;
    }
    const bool tratada = fTeclaOkCancela(
        event,
        [this] {
            if (BtnOk->isEnabled())
                BtnOkClick(BtnOk);
        },
        [this] { BtnOkClick(BtnCancelar); });
    if (!tratada)
        FormBase::keyPressEvent(event);
}

void TFrmLogin::LbSetupClick()
{
    auto setup = std::make_unique<TFrmSetup_Empresa>(this);
    ShowModal(setup.get());
}

// --- TFrmAltera_Senha ---------------------------------------------------------------------

TFrmAltera_Senha::TFrmAltera_Senha(const QString& sUsuario, const QString& sSenhaAtual, QWidget* parent)
    : FormBase(parent), m_usuario(sUsuario), m_senhaAtual(sSenhaAtual)
{
    setObjectName(QStringLiteral("FrmAltera_Senha"));
    SetCaption(QStringLiteral("Alterar Senha"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedWidth(420);

    Image_Vemoq5_Entrada = MakeLabel(this, "Image_Vemoq5_Entrada", QString());
    Image_Vemoq5_Entrada->setFixedHeight(90);
    Image_Vemoq5_Entrada->setScaledContents(true);
    Image_vizidedaziz = MakeLabel(this, "Image_vizidedaziz", QString());
    Image_vizidedaziz->setFixedSize(100, 42);
    Image_vizidedaziz->setScaledContents(true);
    LbTitulo = MakeLabel(this, "LbTitulo",
                         QStringLiteral("Este é o seu primeiro acesso. Defina uma nova senha para o usuário %1.")
                             .arg(sUsuario.trimmed()));
    LbTitulo->setWordWrap(true);

    EdNovaSenha = fCriaEdSenha(this, QStringLiteral("EdNovaSenha"));
    EdConfirmaSenha = fCriaEdSenha(this, QStringLiteral("EdConfirmaSenha"));
    pCriaBotoesOkCancela(this, BtnOk, BtnCancelar);

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel(QStringLiteral("Nova Senha"), this), 0, 0);
    campos->addWidget(EdNovaSenha, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Confirma Nova Senha"), this), 1, 0);
    campos->addWidget(EdConfirmaSenha, 1, 1);
    campos->setColumnStretch(1, 1);
    pMontaJanelaLogin(this, Image_Vemoq5_Entrada, LbTitulo, campos, Image_vizidedaziz, BtnOk, BtnCancelar);

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { BtnOkClick(BtnCancelar); });
}

void TFrmAltera_Senha::FormShow()
{
    LoadPNGImage(QStringLiteral("PngVemoq5_Entrada"), Image_Vemoq5_Entrada);
    LoadPNGImage(QStringLiteral("Pngvizidedaziz"), Image_vizidedaziz);
    EdNovaSenha->setFocus();
}

void TFrmAltera_Senha::BtnOkClick(QPushButton* Sender)
{
    if (Sender == BtnCancelar) {
        done(mrCancel);
        return;
    }
    const QString nova = EdNovaSenha->text();
    if (nova.isEmpty()) {
        EdNovaSenha->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da nova senha."));
    }
    if (EdConfirmaSenha->text().isEmpty()) {
        EdConfirmaSenha->setFocus();
        MsgBoxAbort(QStringLiteral("Obrigatório confirmar a nova senha."));
    }
    if (EdConfirmaSenha->text() != nova) {
        EdConfirmaSenha->setFocus();
        MsgBoxAbort(QStringLiteral("A senha não foi confirmada corretamente. Certifique-se de que a senha coincide "
                                   "exatamente com senha de confirmação."));
    }
    // The login trims what is typed: such a password could not be typed again.
    if (nova != nova.trimmed()) {
        EdNovaSenha->setFocus();
        MsgBoxAbort(QStringLiteral("A senha não pode começar nem terminar com espaços."));
    }
    if (nova == m_senhaAtual) {
        EdNovaSenha->setFocus();
        MsgBoxAbort(fMsgSenhaIgualProvisoria());
    }
    bool alterada = false;
    {
        CursorEspera cursor;
        TDMUsuariosClient proxy(DM1->SQLConn);
        alterada = proxy.fAltera_Senha(m_usuario, m_senhaAtual, nova);
    }
    if (!alterada)
        MsgBoxAbort(QStringLiteral("Senha atual não confere."));
    MsgBox(QStringLiteral("Nova senha definida com sucesso."));
    done(mrOk);
}

void TFrmAltera_Senha::keyPressEvent(QKeyEvent* event)
{
    const bool tratada = fTeclaOkCancela(
        event, [this] { BtnOkClick(BtnOk); }, [this] { BtnOkClick(BtnCancelar); });
    if (!tratada)
        FormBase::keyPressEvent(event);
}

// --- The main window's login ------------------------------------------------------------

bool pLogin(ClientDataSet* CdsLemb_Vencimentos)
{
    int resultado = mrNone;
    {
        auto login = std::make_unique<TFrmLogin>();
        resultado = ShowModal(login.get());
    }
    if (resultado != mrOk)
        return false;
    ClientDataSet* usu = DM1->CdsUsuConn;
    mainWindowState().MinhaConta1.Caption =
        QStringLiteral("Olá ") + usu->FieldByName(QStringLiteral("Nome"))->AsString().trimmed();
    if (CdsLemb_Vencimentos)
        pExecLembretes(CdsLemb_Vencimentos, DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), 0,
                       usu->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger());
    return true;
}

} // namespace vemo

#include "moc_ULogin.cpp"
