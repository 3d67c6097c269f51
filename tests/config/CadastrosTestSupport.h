#pragma once
// The record forms against a real VemoServer: the shared data module on the
// suite's server, the subsystem's forms registered, a logged supervisor,
// direct SQL for the fixture rows and the assertions, and a second
// workstation that saves through its own session.

#include "core/UCadValidaNovo.h"
#include "core/UDM1.h"
#include "core/UPesquisa.h"
#include "core/UManutencao.h"
#include "core/UtilTestSupport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PrintTexts.h"
#include "support/TestServer.h"

#include "config/Config.h"
#include "config/UModeloAcesso.h"
#include "core/UServerClasses.h"
#include "server/usuarios/Senhas.h"

#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>


namespace vemo::test {

inline void sql(const QString& texto)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(texto)) << texto.toStdString() << ": " << q.lastError().text().toStdString();
}

// The first column of the first row (invalid when there is none).
inline QVariant valorSql(const QString& texto)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    if (!q.exec(texto)) {
        ADD_FAILURE() << texto.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

// The rows of a table that meet the condition.
inline int linhas(const QString& tabela, const QString& condicao = QStringLiteral("true"))
{
    return valorSql(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, condicao)).toInt();
}

// A row of rights for the tests: each right 0 granted, 1 refused.
struct DireitosLinhaTeste {
    int consultar = 0, alterar = 0, incluir = 0, excluir = 0, acesso = 0;
};

// Removes the user's own rights rows (menu groups, modules, resources).
inline void semDireitos(int iUsuario)
{
    for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
        sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QLatin1String(t)).arg(iUsuario));
}

// The user's own rights replaced by the menu group's access, the module's
// row and, with iRecurso above 0, the resource's row. The server reads them
// for the next session (reconnect).
inline void direitosModulo(int iUsuario, int iMenu, int iModulo, DireitosLinhaTeste modulo, int iRecurso = 0,
                           DireitosLinhaTeste recurso = {})
{
    semDireitos(iUsuario);
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, %2, 0)").arg(iUsuario).arg(iMenu));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
            .arg(iUsuario)
            .arg(iMenu)
            .arg(iModulo)
            .arg(modulo.acesso)
            .arg(modulo.consultar)
            .arg(modulo.alterar)
            .arg(modulo.incluir)
            .arg(modulo.excluir));
    if (iRecurso > 0)
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                .arg(iUsuario)
                .arg(iMenu)
                .arg(iModulo)
                .arg(iRecurso)
                .arg(recurso.acesso)
                .arg(recurso.consultar)
                .arg(recurso.alterar)
                .arg(recurso.incluir)
                .arg(recurso.excluir));
}

// Opens a connection to the test server on the login session already taken
// (a workstation of its own, as the threads of the concurrency tests open).
inline void abreConexao(remote::RemoteConnection& conexao)
{
    vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
    remote::ApplySettings(conexao, remote::TransportCredentials::load(), remote::TransportSettings::load());
    conexao.SetHostName(server.host());
    conexao.SetPort(server.port());
    conexao.SetApp(QStringLiteral("Local"));
    conexao.Open();
}

inline void conecta(remote::RemoteConnection& conexao)
{
    vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
    server.logIn(); // the connection belongs to the suite's user
    abreConexao(conexao);
}

class CadastrosServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { config::registraForms(); }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        conecta(*dm.SQLConn);
        logado(1, 1);
        // The logged company (some data modules' SetSQL methods send it).
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}};
        empresa.rows = {{1}};
        dm.CdsEmpConn->SetData(empresa);
    }

    // The maintenance user, who may log in (made once per suite database).
    static void criaManutencao()
    {
        static bool criado = false;
        if (std::exchange(criado, true))
            return;
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Manutenção', 2, 0) ON CONFLICT DO NOTHING")
                .arg(kID_UsuarioManutencao));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos,"
                           " Deve_AltSenha) VALUES (%1, 'manutencao', 1, 1, 1) ON CONFLICT DO NOTHING")
                .arg(kID_UsuarioManutencao));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2') ON CONFLICT DO NOTHING")
                .arg(kID_UsuarioManutencao)
                .arg(server::fHashSenha(QStringLiteral("m4nut"))));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(kID_UsuarioManutencao));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (%1, 1, 0) ON CONFLICT DO NOTHING")
                .arg(kID_UsuarioManutencao));
        // Every right, as the suite's user has them (a user without rows has none).
        sql(QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (%1, %2) ON CONFLICT DO NOTHING")
                .arg(vemo::testing::TestServer::testProfileId())
                .arg(kID_UsuarioManutencao));
    }

    // Logs the maintenance user in: this ends the suite user's login
    // session, so the connections to come are the maintenance user's until
    // the next test logs the suite's user in.
    void manutencao()
    {
        criaManutencao();
        QString sessao;
        DataPacket login = TDMUsuariosClient(dm.SQLConn)
                               .fLogin_Usuario(QStringLiteral("manutencao"), QStringLiteral("m4nut"), sessao)
                               .decode();
        ASSERT_FALSE(sessao.isEmpty());
        dm.SQLConn->SetSessionToken(sessao);
        ASSERT_EQ(login.rows.size(), 1u);
        logado(kID_UsuarioManutencao, 1);
    }

    // After rights written straight into the database: the server reads a
    // session's rights again only after a few seconds (docs/server.md), a new
    // session's at once. The new connection takes the login session up.
    void reconecta()
    {
        dm.SQLConn->Close();
        dm.SQLConn->Open();
    }

    // Creates a user of the kind with his login and password (company 1 his
    // logon company) and logs him in: the connections to come are his until
    // the next test logs the suite's user in. linhas writes his rights and
    // companies once he exists, before the login.
    void entraComoUsuario(int id, const QString& nome, int tipo, const QString& login, const QString& senha,
                          const std::function<void()>& linhas)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, '%2', %3, 0)")
                .arg(id)
                .arg(nome)
                .arg(tipo));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos, Deve_AltSenha)"
                           " VALUES (%1, '%2', 1, 1, 1)")
                .arg(id)
                .arg(login));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
                .arg(id)
                .arg(server::fHashSenha(senha)));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(id));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)")
                .arg(id));
        if (linhas)
            linhas();
        QString sessao;
        TDMUsuariosClient(dm.SQLConn).fLogin_Usuario(login, senha, sessao);
        ASSERT_FALSE(sessao.isEmpty()) << login.toStdString();
        dm.SQLConn->SetSessionToken(sessao);
        logado(id, tipo);
    }

    // The rights a supervisor gives the user in the rights editor: the
    // editor loaded for him as it opens, the ticks made on it, "Confirmar".
    // Each tick is asserted to have been possible (its box enabled).
    void direitosDoEditor(int iUsuario, const std::function<void(config::TModeloAcesso&)>& marcas)
    {
        TDMUsuariosClient usuarios(dm.SQLConn);
        config::TModeloAcesso m;
        m.Carrega(usuarios.fDireitos_Acesso(0, iUsuario).decode());
        m.SetEditavel(true);
        marcas(m);
        usuarios.fGrava_Direitos(0, iUsuario, m.Alteracoes());
    }
    // The ticks: a menu group; the boxes of a module's (iRecurso 0) or a
    // resource's row; "Completo" of a row.
    static void marcaMenu(config::TModeloAcesso& m, int iMenu)
    {
        ASSERT_TRUE(m.MarcaMenu(iMenu, true)) << iMenu;
    }
    static void marca(config::TModeloAcesso& m, int iMenu, int iModulo, int iRecurso,
                      std::initializer_list<config::CaixaAcesso> caixas)
    {
        const int linha = m.Indice(iMenu, iModulo, iRecurso);
        ASSERT_GE(linha, 0) << iMenu << "/" << iModulo << "/" << iRecurso;
        for (const config::CaixaAcesso c : caixas)
            ASSERT_TRUE(m.Marca(linha, c, true)) << iMenu << "/" << iModulo << "/" << iRecurso << " box " << int(c);
    }
    static void completo(config::TModeloAcesso& m, int iMenu, int iModulo, int iRecurso = 0)
    {
        ASSERT_TRUE(m.Completo(m.Indice(iMenu, iModulo, iRecurso))) << iMenu << "/" << iModulo << "/" << iRecurso;
    }

    void logado(int id, int tipo)
    {
        DataPacket u;
        u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt}};
        u.rows = {{id, tipo}};
        dm.CdsUsuConn->SetData(u);
        for (ClientDataSet* cache : {dm.CdsUsu_Menus, dm.CdsUsu_Modulos, dm.CdsUsu_Recursos})
            cache->SetTag(0);
    }
};

// Shows the form of a module for the action; fn sees it while it is shown
// and may close it (dialogs the form opens go to
// responders of its own). A form left open is cancelled, its changes discarded.
// outro answers the other dialogs shown before the form (the person
// pre-check); without it they are cancelled.
template <class F>
void comForm(qint16 modulo, qint16 acao, const std::function<void(F&)>& fn, vemo::testing::MessageLog& log,
             const std::function<int(QDialog*)>& outro = {})
{
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<F*>(d);
        if (!f)
            return outro ? outro(d) : int(mrCancel);
        visto = true;
        fn(*f);
        if (f->isVisible()) {
            log.answer(mbYes);
            f->BtnCancelar->click();
        }
        return f->result();
    });
    Guard([&] { pManutencaoModulo(modulo, acao); });
    EXPECT_TRUE(visto) << "the form of module " << modulo << " was not shown";
}

// Answers the person pre-check of an include: the document kind (its button,
// when the dialog lets it be chosen; -1 keeps the one shown), the number
// typed (empty: none), then OK. Any other dialog is cancelled.
inline std::function<int(QDialog*)> fPreCadastro(const QString& sDocto = QString(), int iTipo = -1)
{
    return [sDocto, iTipo](QDialog* d) {
        auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d);
        if (!pre)
            return int(mrCancel);
        const auto botoes = pre->GboxTipoPessoa->findChildren<QRadioButton*>();
        if (iTipo >= 0 && iTipo < botoes.size() && pre->GboxTipoPessoa->isEnabled())
            botoes[iTipo]->click();
        if (!sDocto.isEmpty())
            pre->MaskEdNro_Docto->SetText(sDocto);
        pre->BtnOk->click();
        return pre->result();
    };
}

// Answers the search dialog: searches the text and confirms what it finds.
inline int fEscolhePesquisa(QDialog* d, const QString& texto, bool* visto = nullptr)
{
    auto* p = dynamic_cast<TFrmPesquisa*>(d);
    if (!p)
        return int(mrCancel);
    if (visto)
        *visto = true;
    p->EdTextoPesquisa->setText(texto);
    p->BtnPesquisa->click();
    if (p->DsPesquisa->DataSet()->RecordCount() == 0)
        return int(mrCancel);
    p->BtnOk->click();
    return p->result();
}

inline QString texto(ClientDataSet* ds, const char* campo)
{
    return ds->FieldByName(QString::fromLatin1(campo))->AsString();
}

// Another workstation: its own session, saving a row of a provider.
class OutraEstacao {
public:
    explicit OutraEstacao(const QString& classe) : m_provedores(&m_conexao, classe) { conecta(m_conexao); }

    // Appends a row with these values to the provider's table and applies it.
    int grava(const QString& provedor, const QVariantMap& valores)
    {
        ClientDataSet ds;
        ds.SetRemoteServer(&m_provedores);
        ds.SetProviderName(provedor);
        ds.FetchParams();
        ds.params()[0].value = -1;
        ds.Open();
        ds.Append();
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
        return ds.ApplyUpdates(0);
    }

private:
    remote::RemoteConnection m_conexao;
    remote::RemoteProviderConnection m_provedores;
};

// A dataset of a provider on a provider connection of the shared data
// module, opened with its parameters in order.
inline void abreProvedor(ClientDataSet& ds, RemoteProviderConnection* conexao, const QString& provedor,
                         const QVariantList& parametros)
{
    ds.SetRemoteServer(conexao);
    ds.SetProviderName(provedor);
    ds.FetchParams();
    for (qsizetype i = 0; i < parametros.size(); ++i)
        ds.params()[i].value = parametros[i];
    ds.Open();
}

// Applies the datasets together with the owner data; the server's refusal,
// empty when the apply was kept.
inline QString aplicaComComando(const QList<ClientDataSet*>& conjuntos, const QString& comando)
{
    for (ClientDataSet* ds : conjuntos)
        ds->BeforeApplyUpdates = [comando](ClientDataSet&, QVariant& ownerData) {
            if (!comando.isEmpty())
                ownerData = comando;
        };
    QString recusa;
    for (ClientDataSet* ds : conjuntos)
        ds->OnReconcileError = [&recusa](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            recusa = e.message;
        };
    try {
        const int erros = ClientDataSet::ApplyUpdatesTogether(conjuntos);
        if (erros > 0 && recusa.isEmpty())
            recusa = QStringLiteral("erro sem mensagem");
    } catch (const Exception& e) {
        // A command refused after the rows were written fails the whole call.
        recusa = e.message();
    }
    return recusa;
}

} // namespace vemo::test
