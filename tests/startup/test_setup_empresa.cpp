// The provider set-up form against the release gateway: its two states, a
// CNPJ the gateway does not know, and the contract written on confirm.

#include "StartupTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UAplicacao.h"
#include "core/UConnectionFile.h"
#include "core/UDM1.h"
#include "core/USetup_Empresa.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// The installation's own provider, which SetUp writes to the connection file and to the main
// window's state.
const QString kAtual = QStringLiteral("11444777000161");
// A second provider the gateway knows, the target of the change.
const QString kOutra = QStringLiteral("12345678000195");
// The bare upper-case form of the CNPJ that the suite registers as 12.abc.345/01de-35.
const QString kComLetras = QStringLiteral("12ABC34501DE35");

// Each test gets a new folder, data module, message log and form, while the gateway is shared by
// the whole suite. The form is created with the fixture, before SetUp has prepared the
// installation it reads.
class SetupEmpresa : public ::testing::Test {
protected:
    // Runs once before the suite's first test and registers the providers the tests look up. A
    // provider left out here is unknown to the gateway.
    static void SetUpTestSuite()
    {
        GatewayServer& g = GatewayServer::shared();
        g.cliente(kAtual, QStringLiteral("Clínica Atual"), {QStringLiteral("127.0.0.1:1")});
        g.cliente(kOutra, QStringLiteral("Clínica Nova"), {QStringLiteral("127.0.0.1:1")});
        // A CNPJ with letters, given to the command with its mask's
        // punctuation and in lower case.
        g.cliente(QStringLiteral("12.abc.345/01de-35"), QStringLiteral("Clínica Alfanumérica"),
                  {QStringLiteral("127.0.0.1:1")});
        QSqlDatabase db = g.server.database();
        QSqlQuery q(db);
        // The server is shared, so the row may already be there; the conflict clause lets the
        // insert pass in that case.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO gateway.MUNICIPIOS VALUES ('3550308', 'São Paulo', 'SP') ON CONFLICT DO NOTHING")));
        // These parts, with the city above, make up the address expected on the form: Rua, das
        // Flores, 10 - São Paulo - SP.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "UPDATE gateway.PESSOAS SET Tipo_End = 'Rua', Endereco = 'das Flores', End_Nro = '10',"
            " Cod_Municipio = '3550308' WHERE Nro_Docto = '12345678000195'")));
    }

    // Members are destroyed in reverse order, so the form goes before the log and the data module,
    // and the folder goes last.
    QTemporaryDir pasta;
    TDM1 dm;
    vemo::testing::MessageLog log;
    TFrmSetup_Empresa form;

    void SetUp() override
    {
        // The installation's settings hold its contract's key.
        qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("VemoQ5.ini"))));
        chaveNaInstalacao(pasta.path() + u'/', GatewayServer::chave(kAtual));
        dm.SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
        dm.SQLConnQRTN->SetPort(GatewayServer::shared().gatewayPort());
        // The folder is kept with its trailing slash, because QTemporaryDir::path gives none. The
        // connection file's path is derived from this value, here and in the tests.
        mainWindowState().FrmPrincipal.Hint = pasta.path() + u'/';
        mainWindowState().MinhaConta1.Hint = kAtual; // the contract the start-up sent
        arquivoConexao(mainWindowState().FrmPrincipal.Hint, GatewayServer::shared().gatewayPort(), kAtual);
        // Shown last: the provider, the key, the gateway's address and the connection file must be
        // in place by then.
        form.show();
    }

    // The variable belongs to the process, so left set it would point later tests at a folder that
    // is already deleted.
    void TearDown() override { qunsetenv("VEMO_SETTINGS_FILE"); }

    // The button's caption tells the state: "Alterar Empresa" while the provider is locked,
    // "Verificar CNPJ" while it can be edited.
    QString estado() const { return form.BtnVerificarDocto->text(); }
    QString chaveConfigurada() const { return TDM1::ChaveContrato(); }
    // Reads the file again on each call, so it shows what was written and not what the form holds.
    QString contrato() const { return fLeArquivoConexao(fArquivoConexao(mainWindowState().FrmPrincipal.Hint)).Contract; }
};

TEST_F(SetupEmpresa, ShowsTheInstallationsProviderLocked)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vemo® q5 - Setup"));
    EXPECT_EQ(estado(), QStringLiteral("Alterar Empresa"));
    EXPECT_EQ(form.MaskEdNro_Docto->Text(), kAtual);
    EXPECT_EQ(Hint(form.LbNroDocto), kAtual);
    EXPECT_EQ(form.LbNome_Empresa->text(), QStringLiteral("Clínica Atual"));
    EXPECT_FALSE(form.MaskEdNro_Docto->isEnabled());
    EXPECT_FALSE(form.BtnOk->isEnabled());
    // The look-up that filled the name must not leave the connection open.
    EXPECT_FALSE(dm.SQLConnQRTN->Connected());
}

TEST_F(SetupEmpresa, AnotherProviderIsVerifiedAndConfirmed)
{
    // The first click only unlocks and empties the fields; the second one, after they are filled,
    // verifies.
    form.BtnVerificarDocto->click();
    EXPECT_EQ(estado(), QStringLiteral("Verificar CNPJ"));
    EXPECT_TRUE(form.MaskEdNro_Docto->isEnabled());
    EXPECT_FALSE(form.BtnOk->isEnabled());
    EXPECT_EQ(form.MaskEdNro_Docto->Text(), QString());
    EXPECT_EQ(form.LbNome_Empresa->text(), QString());

    EXPECT_TRUE(form.EdChave_Contrato->isEnabled());
    EXPECT_EQ(form.EdChave_Contrato->echoMode(), QLineEdit::Password);

    form.MaskEdNro_Docto->SetText(kOutra);
    form.EdChave_Contrato->setText(GatewayServer::chave(kOutra));
    form.BtnVerificarDocto->click();
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(estado(), QStringLiteral("Alterar Empresa"));
    EXPECT_FALSE(form.MaskEdNro_Docto->isEnabled());
    EXPECT_FALSE(form.EdChave_Contrato->isEnabled());
    // Confirming becomes possible only now: the button was disabled both while locked at the start
    // and while editing.
    EXPECT_TRUE(form.BtnOk->isEnabled());
    EXPECT_EQ(form.LbNome_Empresa->text(), QStringLiteral("Clínica Nova"));
    EXPECT_EQ(form.LbEndereco->text(), QStringLiteral("Rua, das Flores, 10 - São Paulo - SP"));

    form.BtnOk->click();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Para concluir a alteração o sistema será finalizado. Em seguida "
                                                      "você já poderá utilizá-lo com as novas configurações.")});
    // File and key must change together, or the installation would present one contract with
    // another's key.
    EXPECT_EQ(contrato(), kOutra);
    EXPECT_EQ(chaveConfigurada(), GatewayServer::chave(kOutra)) << "the new contract's key goes with it";
    EXPECT_TRUE(fAplicacaoTerminada());
    EXPECT_EQ(form.result(), mrOk);
}

TEST_F(SetupEmpresa, AProviderWhoseCnpjHasLettersIsFoundAndConfirmed)
{
    form.BtnVerificarDocto->click();
    form.MaskEdNro_Docto->setFocus();
    // Typing starts at the cursor, so it is put at the mask's first position.
    form.MaskEdNro_Docto->setCursorPosition(0);
    // Real key events, unlike SetText, pass through the mask, which turns the letters to upper
    // case and shows the punctuation.
    QTest::keyClicks(form.MaskEdNro_Docto, QStringLiteral("12abc34501de35"));
    EXPECT_EQ(form.MaskEdNro_Docto->EditText(), QStringLiteral("12.ABC.345/01DE-35"));
    form.EdChave_Contrato->setText(GatewayServer::chave(kComLetras));
    form.BtnVerificarDocto->click();
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(form.LbNome_Empresa->text(), QStringLiteral("Clínica Alfanumérica"));
    form.BtnOk->click();
    // Stored bare, without the mask's punctuation.
    EXPECT_EQ(contrato(), kComLetras);
}

TEST_F(SetupEmpresa, ACnpjTheGatewayDoesNotKnowStaysToBeVerified)
{
    form.BtnVerificarDocto->click();
    // Its check digits are valid, so it passes the form's own check and the refusal comes from the
    // gateway's look-up.
    form.MaskEdNro_Docto->SetText(QStringLiteral("98765432000198"));
    form.EdChave_Contrato->setText(GatewayServer::chave(QStringLiteral("98765432000198")));
    form.BtnVerificarDocto->click();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Informe o Número CNPJ não encontrado (98765432000198)")});
    EXPECT_EQ(estado(), QStringLiteral("Verificar CNPJ"));
    EXPECT_TRUE(form.MaskEdNro_Docto->isEnabled());
    EXPECT_FALSE(form.BtnOk->isEnabled());

    log.clear();
    form.MaskEdNro_Docto->SetText(QString());
    form.BtnVerificarDocto->click();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchemento do número do CNPJ.")});
    // One off kAtual's last digit. The weighted sum for that digit is 230, 230 mod 11 is 10 and 11
    // - 10 is 1, so a final 2 is refused as invalid.
    form.MaskEdNro_Docto->SetText(QStringLiteral("11444777000162"));
    form.BtnVerificarDocto->click();
    // The log was not cleared since the previous message, so only the last one is compared.
    EXPECT_EQ(log.last().text, QStringLiteral("Número do CNPJ inválido!"));
    EXPECT_EQ(estado(), QStringLiteral("Verificar CNPJ"));
}

// Another provider is shown and confirmed only with its contract's key; the
// installation's own key stands for the installation's own contract only.
TEST_F(SetupEmpresa, AnotherProviderNeedsItsContractKey)
{
    const QString recusa = QStringLiteral("A chave do contrato %1 não confere com a do servidor de atualizações. "
                                          "Verifique a chave do contrato nas configurações do sistema.")
                               .arg(kOutra);
    const struct {
        const char* name;
        QString chave;
        QString mensagem;
    } casos[] = {
        {"no key", QString(), QStringLiteral("Obrigatório o preenchimento da chave do contrato.")},
        {"the installation's own key", GatewayServer::chave(kAtual), recusa},
        {"a wrong key", GatewayServer::chave(kOutra) + u'x', recusa},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The first pass starts locked and needs this click to edit. After a refusal the form is
        // still in the editing state, where the same click would verify instead.
        if (estado() == QStringLiteral("Alterar Empresa"))
            form.BtnVerificarDocto->click();
        form.MaskEdNro_Docto->SetText(kOutra);
        form.EdChave_Contrato->setText(c.chave);
        form.BtnVerificarDocto->click();
        // Stops here if nothing was logged, because the next line reads the last message.
        ASSERT_EQ(log.count(), 1) << log.texts().join(u'\n').toStdString();
        EXPECT_TRUE(log.last().text.contains(c.mensagem)) << log.last().text.toStdString();
        EXPECT_EQ(estado(), QStringLiteral("Verificar CNPJ"));
        EXPECT_FALSE(form.BtnOk->isEnabled());
        EXPECT_NE(form.LbNome_Empresa->text(), QStringLiteral("Clínica Nova"));
    }
    // After three refusals neither the connection file nor the configured key has moved.
    EXPECT_EQ(contrato(), kAtual);
    EXPECT_EQ(chaveConfigurada(), GatewayServer::chave(kAtual));
}

TEST_F(SetupEmpresa, ConfirmingTheSameProviderLeavesTheFileAlone)
{
    const QByteArray antes = lerArquivo(fArquivoConexao(mainWindowState().FrmPrincipal.Hint));
    form.BtnVerificarDocto->click();
    // No key is typed: for its own contract the installation's configured key is enough.
    form.MaskEdNro_Docto->SetText(kAtual);
    form.BtnVerificarDocto->click();
    form.BtnOk->click();
    EXPECT_EQ(form.result(), mrOk);
    // Nothing changed, so the notice that the system will close is not expected.
    EXPECT_EQ(log.count(), 0);
    // Compared byte by byte, so even a rewrite that keeps the contract but alters the layout would
    // fail.
    EXPECT_EQ(lerArquivo(fArquivoConexao(mainWindowState().FrmPrincipal.Hint)), antes);
}

} // namespace
