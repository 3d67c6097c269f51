// The login and the user confirmation against a real VemoServer: the checks
// in their order and with their messages, what a successful login leaves in
// the shared data module, and the release of an operation by another user.

#include "NucleoTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UConfir_Usuario.h"
#include "core/UExcecoes.h"
#include "core/UInformativo.h"
#include "core/ULogin.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QThread>

#include <memory>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kSenha = QString::fromLatin1(base::kSenha);

class Login : public NucleoServidor {
protected:
    std::unique_ptr<TFrmLogin> abre()
    {
        auto form = std::make_unique<TFrmLogin>();
        form->show();
        return form;
    }

    // Types the three values, presses Ok and returns the text of the box shown
    // (empty: none).
    QString entra(TFrmLogin& form, const QString& usuario, const QString& senha, int empresa = 1)
    {
        form.EdUsuario->setText(usuario);
        form.EdSenha->setText(senha);
        form.DBLkpCmbEmpConn->setCurrentIndex(form.DBLkpCmbEmpConn->findData(empresa));
        log.clear();
        form.BtnOk->click();
        return log.count() ? log.last().text : QString();
    }
};

struct RecusaCase {
    const char* name;
    QString usuario;
    QString senha;
    int empresa;
    QString mensagem;
    bool caixaSimples; // the plain message dialog instead of "Atenção !"
};

class Recusas : public Login, public ::testing::WithParamInterface<RecusaCase> { };

TEST_P(Recusas, KeepTheWindowOpenWithTheirMessage)
{
    const RecusaCase& c = GetParam();
    auto form = abre();
    EXPECT_EQ(entra(*form, c.usuario, c.senha, c.empresa), c.mensagem);
    EXPECT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().plainDialog, c.caixaSimples);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), mrNone);
    // Nobody is left logged in by a refusal.
    EXPECT_FALSE(dm.CdsUsuConn->Active());
    EXPECT_FALSE(dm.CdsEmpConn->Active());
}

const QString kNaoPermitido = QStringLiteral(" Você não tem permissão para efetuar o login diretamente no Vemo® q5.");
const QString kInvalida = QStringLiteral("Usuário ou senha inválida.");
const QString kExpirou = QStringLiteral("Sua conta expirou e deve ser renovada.");
const QString kNaoHabilitado = QStringLiteral("Você não está habilitado(a) para efetuar o login nesta empresa.");

INSTANTIATE_TEST_SUITE_P(
    Ordem, Recusas,
    ::testing::Values(
        RecusaCase{"EmptyLogin", "  ", kSenha, 1, "Digite o nome do usuário.", false},
        RecusaCase{"EmptyPassword", "normal", "   ", 1, "Digite a senha do usuário.", false},
        RecusaCase{"NoCompany", "normal", kSenha, 999, "Selecione a empresa que deseja efetuar login.", false},
        RecusaCase{"WrongPassword", "normal", "errada", 1, kInvalida, false},
        RecusaCase{"UnknownLogin", "ninguem", kSenha, 1, kInvalida, false},
        RecusaCase{"LoginTextIsNoSql", "' OR '1'='1", "' OR '1'='1", 1, kInvalida, false},
        RecusaCase{"ClientCompanyAccount", "cliente", kSenha, 1, "Tipo da conta cliente final." + kNaoPermitido, false},
        RecusaCase{"AccreditedAccountWithLogin", "credlogin", kSenha, 1,
                   "Tipo da conta credenciado." + kNaoPermitido, false},
        RecusaCase{"AccountantAccount", "contabil", kSenha, 1, "Tipo da conta contabilidade." + kNaoPermitido, false},
        RecusaCase{"KindIsCheckedBeforeExpiryAndStatus", "clientevencido", kSenha, 1,
                   "Tipo da conta cliente final." + kNaoPermitido, false},
        RecusaCase{"ExpiredAccount", "expirado", kSenha, 1, kExpirou, false},
        RecusaCase{"ExpiryIsCheckedBeforeStatus", "vencidodesativ", kSenha, 1, kExpirou, false},
        RecusaCase{"DeactivatedAccount", "desativado", kSenha, 1, "Conta do usuário desativada.", false},
        RecusaCase{"DeactivatedAccountWithReason", "bloqueado", kSenha, 1,
                   "Conta do usuário desativada.\rInformativo: Falta de pagamento", true},
        RecusaCase{"NoCompanyLink", "semvinculo", kSenha, 1, kNaoHabilitado, false},
        RecusaCase{"CompanyTheUserIsNotEnabledFor", "normal", kSenha, 50, kNaoHabilitado, false},
        RecusaCase{"ClientCompanyLinkIsNoLogin", "vinculocliente", kSenha, 1, kNaoHabilitado, false},
        RecusaCase{"BlockedCompanyLink", "vinculobloq", kSenha, 1,
                   "Conta do usuário bloqueada para efetuar login nesta empresa.", false},
        RecusaCase{"BlockedCompanyLinkWithReason", "vinculoobs", kSenha, 1,
                   "Conta do usuário bloqueada para efetuar login nesta empresa. Informativo: Contrato encerrado",
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

struct EntradaCase {
    const char* name;
    QString usuario;
    QString senha;
    int id;
};

class Entradas : public Login, public ::testing::WithParamInterface<EntradaCase> { };

TEST_P(Entradas, LeaveTheUserAndCompanyLogged)
{
    const EntradaCase& c = GetParam();
    auto form = abre();
    EXPECT_EQ(entra(*form, c.usuario, c.senha), QString());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrOk);
    ASSERT_EQ(dm.CdsUsuConn->RecordCount(), 1);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), c.id);
    ASSERT_EQ(dm.CdsEmpConn->RecordCount(), 1);
    EXPECT_EQ(dm.CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger(), 1);
    EXPECT_EQ(dm.CdsEmpConn->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Empresa Prestadora"));
    EXPECT_EQ(mainWindowState().Empresa1.Caption, QStringLiteral("Empresa Prestadora (Prestadora)"));
}

INSTANTIATE_TEST_SUITE_P(
    Contas, Entradas,
    ::testing::Values(EntradaCase{"NormalUser", "normal", kSenha, 11},
                      EntradaCase{"AccreditedWithoutLogin", "credenciado", kSenha, 15},
                      EntradaCase{"PasswordThatDoesNotExpire", "semexpirar", kSenha, 17},
                      EntradaCase{"LoginIgnoresCase", "NORMAL", kSenha, 11},
                      EntradaCase{"PasswordTrimmedByTheLogin", "normal", kSenha + "  ", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, LoggedUserRowCarriesNoPassword)
{
    auto form = abre();
    ASSERT_EQ(entra(*form, QStringLiteral("normal"), kSenha), QString());
    EXPECT_EQ(dm.CdsUsuConn->FindField(QStringLiteral("Senha")), nullptr);
    EXPECT_EQ(dm.CdsUsuConn->FindField(QStringLiteral("Senha_Hash")), nullptr);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger(), 2);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Nome"))->AsString(), QStringLiteral("Usuário normal"));
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Deve_AltSenha"))->AsString(), QStringLiteral("1"));
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Credenciado"))->IsNull(), true);
}

// --- The password change of the first login ---------------------------------------------------

// The user's row as the server's login check finds it (no row: refused).
int loginConfere(TDM1& dm, const QString& usuario, const QString& senha)
{
    ClientDataSet linha;
    QString sessao;
    linha.SetData(TDMUsuariosClient(dm.SQLConn).fLogin_Usuario(usuario, senha, sessao).decode());
    return linha.IsEmpty() ? 0 : linha.FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
}

QString deveAltSenha(const QString& login)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    q.prepare(QStringLiteral("SELECT Deve_AltSenha FROM Usu_Cfg WHERE Usuario = ?"));
    q.addBindValue(login);
    return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("none");
}

TEST_F(Login, FirstLoginOfTheInstallersSupervisorChangesThePassword)
{
    QStringList janelas;
    QStringList mensagens;
    QString deveAlterar;
    const auto anterior = SetModalResponder([&](QDialog* d) {
        janelas << d->objectName();
        auto* troca = qobject_cast<TFrmAltera_Senha*>(d);
        if (!troca)
            return mrCancel;
        deveAlterar = dm.CdsUsuConn->FieldByName(QStringLiteral("Deve_AltSenha"))->AsString();
        EXPECT_EQ(troca->windowTitle(), QStringLiteral("Vemo® q5 - Alterar Senha"));
        EXPECT_EQ(troca->EdNovaSenha->maxLength(), 64);
        EXPECT_EQ(troca->EdConfirmaSenha->echoMode(), QLineEdit::Password);
        for (const auto& [nova, confirma] : {std::pair{"", ""}, std::pair{"Nv5678", ""}, std::pair{"Nv5678", "Nv5679"},
                                             std::pair{" Nv567", " Nv567"}, std::pair{"Ab1234", "Ab1234"},
                                             std::pair{"Nv5678", "Nv5678"}}) {
            troca->EdNovaSenha->setText(QString::fromLatin1(nova));
            troca->EdConfirmaSenha->setText(QString::fromLatin1(confirma));
            troca->BtnOk->click();
            mensagens << log.last().text;
        }
        return troca->result();
    });
    const auto restaura = qScopeGuard([&] { SetModalResponder(anterior); });

    auto form = abre();
    entra(*form, QStringLiteral("instalador"), QStringLiteral("Ab1234"));
    EXPECT_EQ(janelas, QStringList{"FrmAltera_Senha"});
    EXPECT_EQ(deveAlterar, QStringLiteral("0")) << "the installer's supervisor must change the password";
    EXPECT_EQ(mensagens, (QStringList{"Obrigatório o preenchimento da nova senha.", "Obrigatório confirmar a nova senha.",
                                      "A senha não foi confirmada corretamente. Certifique-se de que a senha coincide "
                                      "exatamente com senha de confirmação.",
                                      "A senha não pode começar nem terminar com espaços.",
                                      "A nova senha deve ser diferente da senha provisória.",
                                      "Nova senha definida com sucesso."}));
    EXPECT_EQ(form->result(), mrOk) << "the login goes on after the change";
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger(), 1);

    // Stored by the server: the old password no longer logs in, the new one
    // does, and no change is due any more.
    EXPECT_EQ(loginConfere(dm, QStringLiteral("instalador"), QStringLiteral("Ab1234")), 0);
    EXPECT_EQ(loginConfere(dm, QStringLiteral("instalador"), QStringLiteral("Nv5678")), 3);
    EXPECT_EQ(deveAltSenha(QStringLiteral("instalador")), QStringLiteral("1"));
    janelas.clear();
    auto outra = abre();
    EXPECT_EQ(entra(*outra, QStringLiteral("instalador"), QStringLiteral("Nv5678")), QString());
    EXPECT_TRUE(janelas.isEmpty()) << "the next login asks nothing";
    EXPECT_EQ(outra->result(), mrOk);
}

TEST_F(Login, CancelledPasswordChangeRefusesTheLogin)
{
    const auto anterior = SetModalResponder([](QDialog* d) {
        auto* troca = qobject_cast<TFrmAltera_Senha*>(d);
        if (troca)
            troca->BtnCancelar->click();
        return d->result();
    });
    const auto restaura = qScopeGuard([&] { SetModalResponder(anterior); });
    auto form = abre();
    EXPECT_EQ(entra(*form, QStringLiteral("trocar"), kSenha), QString());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->result(), mrNone);
    EXPECT_FALSE(dm.CdsUsuConn->Active()) << "nobody is logged";
    EXPECT_EQ(loginConfere(dm, QStringLiteral("trocar"), kSenha), 25) << "the password stays";
    EXPECT_EQ(deveAltSenha(QStringLiteral("trocar")), QStringLiteral("0"));
}

TEST_F(Login, ServerChangesAPasswordOnlyWithTheCurrentOne)
{
    TDMUsuariosClient proxy(dm.SQLConn);
    // Another user's login with one's own password, or a wrong password: refused, nothing stored.
    EXPECT_FALSE(proxy.fAltera_Senha(QStringLiteral("outro"), QStringLiteral("errada"), QStringLiteral("Nova1")));
    EXPECT_FALSE(proxy.fAltera_Senha(QStringLiteral("ninguem"), kSenha, QStringLiteral("Nova1")));
    EXPECT_EQ(loginConfere(dm, QStringLiteral("outro"), kSenha), 26);
    // The password rule, whoever calls.
    for (const QString& invalida : {QString(), QString(65, u'a'), QStringLiteral("abc ")}) {
        SCOPED_TRACE(invalida.toStdString());
        EXPECT_THROW(proxy.fAltera_Senha(QStringLiteral("outro"), kSenha, invalida), Exception);
    }
    EXPECT_EQ(loginConfere(dm, QStringLiteral("outro"), kSenha), 26);
    // A user marked "Não pode Alterar a Senha" with no change due is refused.
    try {
        proxy.fAltera_Senha(QStringLiteral("outro"), kSenha, QStringLiteral("Nova1"));
        ADD_FAILURE() << "changed";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Este usuário não pode alterar a própria senha.")))
            << e.message().toStdString();
    }
    EXPECT_EQ(loginConfere(dm, QStringLiteral("outro"), kSenha), 26);
    execSql(db(), QStringLiteral("UPDATE Usu_Cfg SET Alt_Senha = 0 WHERE ID_Usuario = 26"));
    // The login is compared as the login compares it; a password longer
    // than the eight characters the login once took.
    EXPECT_TRUE(proxy.fAltera_Senha(QStringLiteral("OUTRO "), kSenha, QStringLiteral("Nova1 com mais de oito")));
    EXPECT_EQ(loginConfere(dm, QStringLiteral("outro"), QStringLiteral("Nova1 com mais de oito")), 26);
    EXPECT_EQ(loginConfere(dm, QStringLiteral("outro"), kSenha), 0);
}

TEST_F(Login, ShowListsTheProviderCompaniesAndPreselectsTheFirst)
{
    auto form = abre();
    ASSERT_EQ(form->DBLkpCmbEmpConn->count(), 2);
    EXPECT_EQ(form->DBLkpCmbEmpConn->currentData().toInt(), 1);
    EXPECT_EQ(form->DBLkpCmbEmpConn->currentText(), QStringLiteral("Empresa Prestadora (Prestadora)"));
    EXPECT_EQ(form->DBLkpCmbEmpConn->itemText(1), QStringLiteral("Filial Norte (Norte)"));
    EXPECT_TRUE(form->BtnOk->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vemo® q5 - Login"));
    EXPECT_EQ(form->EdSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form->EdSenha->maxLength(), 64);
    EXPECT_EQ(form->EdUsuario->maxLength(), 20);
}

TEST_F(Login, WithoutServerOnlyCancelAndSetupWork)
{
    dm.SQLConn->Close();
    auto form = abre();
    EXPECT_FALSE(form->BtnOk->isEnabled());
    EXPECT_TRUE(form->BtnCancelar->isEnabled());
    EXPECT_TRUE(form->LbSetup->isEnabled());
    EXPECT_EQ(form->DBLkpCmbEmpConn->count(), 0);
    // Enter does nothing either.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Login, KeysAltF4IsSwallowedEnterIsOkEscIsCancel)
{
    auto anterior = acoesAplicacao().Termina;
    int terminou = 0;
    acoesAplicacao().Termina = [&] { ++terminou; };
    auto form = abre();

    QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
    QCoreApplication::sendEvent(form.get(), &altF4);
    form->close();
    EXPECT_TRUE(form->isVisible());

    form->EdUsuario->setText(QStringLiteral("normal"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    EXPECT_EQ(log.last().text, QStringLiteral("Digite a senha do usuário."));

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &esc);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), mrCancel);
    EXPECT_EQ(terminou, 1);
    acoesAplicacao().Termina = anterior;
}

TEST_F(Login, MainWindowLoginGreetsTheUserAndLoadsTheReminders)
{
    const auto anterior = SetModalResponder([](QDialog* d) {
        auto* form = qobject_cast<TFrmLogin*>(d);
        if (!form)
            return mrCancel;
        form->EdUsuario->setText(QStringLiteral("lembra"));
        form->EdSenha->setText(kSenha);
        form->BtnOk->click();
        return form->result();
    });
    ClientDataSet lembretes;
    EXPECT_TRUE(pLogin(&lembretes));
    SetModalResponder(anterior);
    EXPECT_EQ(mainWindowState().MinhaConta1.Caption, QStringLiteral("Olá Usuário lembra"));
    EXPECT_TRUE(lembretes.Active());
    EXPECT_NE(lembretes.FindField(QStringLiteral("Dsc_Lembrete")), nullptr);
}

// What an update left to tell: the first supervisor who logs in after it
// reads in the information window which products moved and what each of
// their former ids holds now (with where to fill the per-capita product's
// service code), and which shipped agents were ticked for the PPP and the
// LTCAT; once. A normal user is told nothing and leaves it to him.
TEST_F(Login, ASupervisorIsToldOnceWhatTheUpdateChanged)
{
    criaUsuario(db(), UsuarioTeste{961, QStringLiteral("superaviso"), kSenha, 1});
    execSql(db(), QStringLiteral("INSERT INTO Produtos_Realocados (ID_Produto_Ant, ID_Produto, Descricao, Dsc_ProdutoSistema)"
                                 " VALUES (30, 34, 'Consultoria em Ergonomia', 'Serviços Médicos Ocupacionais'),"
                                 " (8, 31, 'Hemograma', 'Audiometria Ocupacional'), (40, 8, 'Audiometria da Clínica', NULL);"
                                 "INSERT INTO Agentes_Marcados (ID_Agente) SELECT ID_Agente FROM Agentes"
                                 " WHERE tabeSocial = 0 AND codFatRis IN ('0201001', '0118001');"
                                 "INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING;"
                                 "UPDATE Emp_Cfg SET Tipo_NF = 1 WHERE ID_Empresa = 1"));
    auto limpa = qScopeGuard([] {
        execSql(db(), QStringLiteral("DELETE FROM Produtos_Realocados; DELETE FROM Agentes_Marcados;"
                                     "UPDATE Emp_Cfg SET Tipo_NF = 0 WHERE ID_Empresa = 1"));
    });
    QStringList avisos;
    const auto anterior = SetModalResponder([&](QDialog* d) {
        if (auto* info = qobject_cast<TFrmInformativo*>(d))
            avisos << info->LbModulo->text() + u'|' + info->Memo_Informativo->toPlainText();
        return mrOk;
    });
    const auto restaura = qScopeGuard([&] { SetModalResponder(anterior); });

    auto normal = abre();
    EXPECT_EQ(entra(*normal, QStringLiteral("normal"), kSenha), QString());
    EXPECT_EQ(normal->result(), mrOk);
    EXPECT_TRUE(avisos.isEmpty());

    auto supervisor = abre();
    EXPECT_EQ(entra(*supervisor, QStringLiteral("superaviso"), kSenha), QString());
    EXPECT_EQ(supervisor->result(), mrOk) << "the notice does not stop the login";
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos.first(),
              QStringLiteral(
                  "Avisos da atualização do sistema|"
                  "Na atualização do sistema, produtos desta instalação que estavam nos códigos dos produtos do"
                  " próprio sistema mudaram de código. Os exames, contratos, tabelas de preços, pedidos e"
                  " demais registros que os citavam acompanharam a mudança.\n"
                  "- \"Hemograma\": do código 8 para o código 31 (o código 8 agora é \"Audiometria Ocupacional\","
                  " produto desta instalação que passou a ser o do sistema).\n"
                  "- \"Consultoria em Ergonomia\": do código 30 para o código 34 (o código 30 agora é"
                  " \"Serviços Médicos Ocupacionais\", do sistema).\n"
                  "- \"Audiometria da Clínica\": do código 40 para o código 8, por ser o produto do sistema.\n"
                  "A cobrança per capita dos contratos usa o produto 30, que não tem \"Código do Serviço - ISS\" na(s)"
                  " empresa(s) Empresa Prestadora, que emite(m) nota fiscal por código de serviço: preencha-o em"
                  " Produtos, no produto 30, com a empresa logada, antes de faturar os contratos.\n\n"
                  "Na atualização do sistema, os agentes da Tabela 24 do eSocial abaixo, que estavam como vieram com o"
                  " sistema (fora do PPP e do LTCAT), passaram a constar no PPP e no LTCAT. Os agentes em que esta"
                  " instalação já tinha marcado o PPP ou o LTCAT ficaram como estavam. Se algum destes deve ficar fora"
                  " de um deles, desmarque-o em Agentes de Risco.\n"
                  "- Sílica livre (01.18.001)\n"
                  "- Ruído (02.01.001)"));
    EXPECT_EQ(valorSql(db(), QStringLiteral("SELECT (SELECT count(*) FROM Produtos_Realocados WHERE ID_Usu_Aviso = 961)"
                                            " || '|' || (SELECT count(*) FROM Agentes_Marcados WHERE ID_Usu_Aviso = 961)")),
              QStringLiteral("3|2"));

    auto outra = abre();
    EXPECT_EQ(entra(*outra, QStringLiteral("superaviso"), kSenha), QString());
    EXPECT_EQ(outra->result(), mrOk);
    EXPECT_EQ(avisos.size(), 1) << "told once";
}

// The server closes a connection no user logs in on after its login
// timeout: a login typed later goes on a connection of its own.
TEST_F(Login, ALoginTypedAfterTheServersWaitStillLogsIn)
{
    vemo::testing::TestServer proprio;
    ASSERT_NO_THROW(proprio.start({QStringLiteral("--login-timeout"), QStringLiteral("1")}));
    criaUsuario(proprio.database(), {11, QStringLiteral("normal"), kSenha});
    dm.SQLConn->Close();
    dm.SQLConn->SetHostName(proprio.host());
    dm.SQLConn->SetPort(proprio.port());
    dm.SQLConn->SetSessionToken(QString());
    dm.SQLConn->Open();
    auto form = abre();
    QThread::msleep(2000);
    ASSERT_TRUE(proprio.output().contains(QStringLiteral("no user logged in within 1 s")));
    EXPECT_EQ(entra(*form, QStringLiteral("normal"), kSenha), QString());
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), 11);
}

TEST_F(Login, CancelledLoginEndsTheProgram)
{
    auto anterior = acoesAplicacao().Termina;
    int terminou = 0;
    acoesAplicacao().Termina = [&] { ++terminou; };
    const auto responder = SetModalResponder([](QDialog* d) {
        auto* form = qobject_cast<TFrmLogin*>(d);
        form->BtnCancelar->click();
        return form->result();
    });
    EXPECT_FALSE(pLogin());
    SetModalResponder(responder);
    acoesAplicacao().Termina = anterior;
    EXPECT_EQ(terminou, 1);
    EXPECT_FALSE(dm.CdsUsuConn->Active());
}

// --- User confirmation --------------------------------------------------------------------

class Confirmacao : public NucleoServidor {
protected:
    void SetUp() override
    {
        NucleoServidor::SetUp();
        logado(11, 2);
        DataPacket p = dm.CdsUsuConn->Data();
        p.fields << FieldDef{"Usuario", FieldType::String, 20};
        for (Row& r : p.rows)
            r.push_back(QStringLiteral("normal  "));
        dm.CdsUsuConn->SetData(p);
    }

    // Answers the confirmation window: types what is given and presses Ok,
    // then Cancel when Ok did not close it. Keeps the login shown at first.
    QString loginMostrado;
    ModalResponder responde(const QString& usuario, const QString& senha)
    {
        return [this, usuario, senha](QDialog* d) {
            auto* form = qobject_cast<TFrmConfir_Usuario*>(d);
            loginMostrado = form->EdUsuario->text();
            if (!usuario.isNull())
                form->EdUsuario->setText(usuario);
            form->EdSenha->setText(senha);
            form->BtnOk->click();
            if (form->isVisible())
                form->BtnCancelar->click();
            return form->result();
        };
    }
};

TEST_F(Confirmacao, TheLoginBoxStartsEmptyAndWhoeverConfirmsIsReturned)
{
    const auto anterior = SetModalResponder(responde(QStringLiteral("normal"), kSenha));
    EXPECT_EQ(fLiberacaoUsuario(QStringLiteral("0")), 11);
    SetModalResponder(anterior);
    EXPECT_EQ(loginMostrado, QString());
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Nome"))->DisplayLabel(), QStringLiteral("normal"));
    EXPECT_EQ(log.count(), 0);
}

TEST_F(Confirmacao, AnotherUserConfirmsWithTheirOwnLoginWhateverTheirKind)
{
    const auto anterior = SetModalResponder(responde(QStringLiteral("cliente"), kSenha));
    EXPECT_EQ(fLiberacaoUsuario(QString()), 12);
    SetModalResponder(anterior);
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Nome"))->DisplayLabel(), QStringLiteral("cliente"));
}

// A release that needs another user: the logged user (11, "normal") typing
// his own login is refused with its message; anyone else releases.
TEST_F(Confirmacao, AReleaseByAnotherUserRefusesTheLoggedUserHimself)
{
    const struct {
        const char* usuario;
        int liberou;
        QStringList mensagens;
    } casos[] = {
        {"normal", 0, {kMsgLiberacaoOutroUsuario}},
        {"NORMAL ", 0, {kMsgLiberacaoOutroUsuario}},
        {"cliente", 12, {}},
    };
    for (const auto& c : casos) {
        log.clear();
        const auto anterior = SetModalResponder(responde(QString::fromLatin1(c.usuario), kSenha));
        EXPECT_EQ(fLiberacaoOutroUsuario(), c.liberou) << c.usuario;
        SetModalResponder(anterior);
        EXPECT_EQ(log.texts(), c.mensagens) << c.usuario;
    }
    // Cancelled: nobody, and nothing said.
    log.clear();
    const auto anterior = SetModalResponder([](QDialog* d) {
        qobject_cast<TFrmConfir_Usuario*>(d)->BtnCancelar->click();
        return d->result();
    });
    EXPECT_EQ(fLiberacaoOutroUsuario(), 0);
    SetModalResponder(anterior);
    EXPECT_EQ(log.count(), 0);
}

struct ConfirmaRecusa {
    const char* name;
    QString usuario;
    QString senha;
    QString mensagem;
};

class ConfirmacaoRecusada : public Confirmacao, public ::testing::WithParamInterface<ConfirmaRecusa> { };

TEST_P(ConfirmacaoRecusada, GivesZeroAndKeepsNothing)
{
    const ConfirmaRecusa& c = GetParam();
    const auto anterior = SetModalResponder(responde(c.usuario, c.senha));
    EXPECT_EQ(fLiberacaoUsuario(QString()), 0);
    SetModalResponder(anterior);
    EXPECT_EQ(log.texts(), QStringList{c.mensagem});
    EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("Nome"))->DisplayLabel(), QStringLiteral("Nome"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConfirmacaoRecusada,
    ::testing::Values(
        ConfirmaRecusa{"WrongPassword", "normal", "outra", kInvalida},
        // The login trims the password; the confirmation takes it as typed.
        ConfirmaRecusa{"PasswordWithTrailingBlanks", "normal", kSenha + " ", kInvalida},
        ConfirmaRecusa{"EmptyPassword", "normal", "", "Digite a senha do usuário."},
        ConfirmaRecusa{"EmptyLogin", "", kSenha, "Digite o nome do usuário."},
        ConfirmaRecusa{"ExpiredAccount", "expirado", kSenha, kExpirou},
        ConfirmaRecusa{"DeactivatedAccount", "desativado", kSenha, "Conta do usuário desativada."}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
