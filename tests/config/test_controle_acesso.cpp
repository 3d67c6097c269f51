// The access rights editor and the profiles form against a real server, as
// a supervisor uses them: a user's rights changed through the editor's
// boxes, "Cadastros" taken away and given back through a profile, and the
// rights check and the search dialog of that user following at once.

#include "CadastrosTestSupport.h"
#include "PercursoTestSupport.h"

#include "config/UControle_Acesso.h"
#include "config/UVemo_Perfis.h"

#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"
#include "core/UFuncoes.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QToolButton>

namespace vemo::test {
namespace {

constexpr int kUsuario = 8101;
constexpr int kSupervisorNovo = 8102;

class ControleAcessoForm : public CadastrosServidor {
protected:
    // The suite's user is a supervisor on the server while these run (a
    // profile is included by a supervisor only); the connection takes the
    // kind up when it opens.
    void SetUp() override
    {
        sql(QStringLiteral("UPDATE Pessoas SET Usuario = 1 WHERE ID_Pessoa = %1")
                .arg(vemo::testing::TestServer::testUserId()));
        CadastrosServidor::SetUp();
        for (int id : {kUsuario, kSupervisorNovo}) {
            for (const char* t : {"Usu_PerfMenus", "Usu_PerfModulos", "Usu_PerfRecursos", "Vemo_PerfUsuarios"})
                sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(id));
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Pessoa %1', %2, 0)"
                               " ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(id == kSupervisorNovo ? 1 : 2));
            sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (%1, 'login%1') ON CONFLICT DO NOTHING")
                    .arg(id));
        }
    }

    void TearDown() override
    {
        sql(QStringLiteral("UPDATE Pessoas SET Usuario = 2 WHERE ID_Pessoa = %1")
                .arg(vemo::testing::TestServer::testUserId()));
    }

    // Opens the editor for the subject; fn plays the user on it and the
    // result is the editor's.
    int editor(int id, bool perfil, const std::function<void(TFrmControle_Acesso&)>& fn)
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmControle_Acesso*>(d);
            if (!f)
                return int(mrCancel);
            fn(*f);
            return f->result();
        });
        int r = mrNone;
        Guard([&] { r = AbreControleAcesso(nullptr, id, perfil); });
        return r;
    }

    static QCheckBox* caixa(TFrmControle_Acesso& f, const char* nome)
    {
        auto* c = qobject_cast<QCheckBox*>(f.Controle(QString::fromLatin1(nome)));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }

    // The logged user's search in the units of measure (module 9): whether
    // the dialog refused it.
    bool pesquisaRecusada()
    {
        log.clear();
        ModalScope modal([&](QDialog* d) {
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                p->EdTextoPesquisa->setText(QStringLiteral("a"));
                Guard([&] { p->BtnPesquisaClick(); });
            }
            return int(mrCancel);
        });
        fPesquisar(9, dm.CdsUni_Medida, {}, QStringLiteral("Descrição"), QStringLiteral("Unidades de Medida"), 0, 1, 1);
        dm.CdsUni_Medida->Close();
        // The refusal names the box of the editor the user lacks.
        for (const QString& t : log.texts()) {
            if (t.startsWith(QStringLiteral("Você não tem permissão para executar esta operação: falta-lhe o direito ")))
                return true;
        }
        return false;
    }

    // Whether the user may view the units of measure, as the main window
    // asks it (the caches filled anew).
    bool podeVer(int id)
    {
        logado(id, 2);
        return fPermissao(1, 9, 0, nivModulo, opConsultar, false, false);
    }
};

TEST_F(ControleAcessoForm, BoxesWriteTheRightsAndConfirmResetsTheCaches)
{
    dm.CdsUsu_Menus->SetTag(1);
    const int r = editor(kUsuario, false, [&](TFrmControle_Acesso& f) {
        EXPECT_EQ(f.LbPerfil->text(), QStringLiteral("Pessoa 8101 (login8101)"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Controle de Acesso de Usuários"));
        // No rows: every group and module refused; panels collapsed.
        EXPECT_FALSE(caixa(f, "CkbM1")->isChecked());
        EXPECT_FALSE(caixa(f, "CkbC19")->isChecked());
        EXPECT_FALSE(caixa(f, "CkbA19")->isEnabled());
        EXPECT_FALSE(f.Painel(1)->isVisible());
        f.Expansor(1)->click();
        EXPECT_TRUE(f.Painel(1)->isVisible());
        caixa(f, "CkbM1")->click();
        caixa(f, "CkbM2")->click();
        caixa(f, "CkbM4")->click();
        // Edit of module 9 checks and locks view.
        caixa(f, "CkbA19")->click();
        EXPECT_TRUE(caixa(f, "CkbC19")->isChecked());
        EXPECT_FALSE(caixa(f, "CkbC19")->isEnabled());
        // "Completo" on the risk map opens its fourteen steps.
        EXPECT_FALSE(caixa(f, "CkbH230114R")->isEnabled());
        qobject_cast<QPushButton*>(f.Controle(QStringLiteral("BtnT2301")))->click();
        EXPECT_TRUE(caixa(f, "CkbH230114R")->isEnabled());
        // The appointment book enabled: usable whole.
        caixa(f, "CkbH4324")->click();
        // Refusing "Cadastros" disables its panel.
        caixa(f, "CkbM1")->click();
        EXPECT_FALSE(caixa(f, "CkbA19")->isEnabled());
        caixa(f, "CkbM1")->click();
        f.BtnOk->click();
    });
    EXPECT_EQ(r, mrOk);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Consultar || ',' || Alterar || ',' || Incluir FROM Usu_PerfModulos"
                                      " WHERE ID_Usuario = 8101 AND ID_Modulo = 9"))
                  .toString(),
              QStringLiteral("0,0,1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Usu_PerfModulos WHERE ID_Usuario = 8101 AND ID_Modulo = 301"
                                      " AND Excluir = 0"))
                  .toInt(),
              1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat(CA, Consultar, Alterar, Incluir, Excluir) FROM Usu_PerfModulos"
                                      " WHERE ID_Usuario = 8101 AND ID_Modulo = 324"))
                  .toString(),
              QStringLiteral("00000"));
    EXPECT_EQ(dm.CdsUsu_Menus->Tag(), 0);

    // Cancel with changes asks; No keeps the editor open, nothing written.
    editor(kUsuario, false, [&](TFrmControle_Acesso& f) {
        caixa(f, "CkbM2")->click();
        log.answer(mbNo);
        f.BtnCancelar->click();
        EXPECT_TRUE(f.isVisible());
        log.answer(mbYes);
        f.BtnCancelar->click();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT CA FROM Usu_PerfMenus WHERE ID_Usuario = 8101 AND ID_Menu = 2")).toInt(), 0);
}

// The editor opens within a 1366x768 screen and shows every column: each
// heading stands over its column's boxes, whose captions are whole and
// inside the visible area (the enable boxes of the desk's rows included).
// A row named otherwise than the window it grants keeps its name and shows
// the window's caption beside it.
TEST_F(ControleAcessoForm, TheEditorFitsA1366x768ScreenWithEveryColumnUnderItsHeading)
{
    editor(kUsuario, false, [&](TFrmControle_Acesso& f) {
        f.show();
        EXPECT_LE(f.width(), 1366 - 16);
        EXPECT_LE(f.height(), kAlturaSobBarra);
        for (int menu : {1, 4, 5, 10})
            f.Expansor(menu)->click();
        QCoreApplication::processEvents();
        QWidget* visivel = f.ScrollAcesso->viewport();
        const int direita = visivel->mapToGlobal(QPoint(visivel->width(), 0)).x();
        const auto esquerda = [](QWidget* w) { return w->mapToGlobal(QPoint(0, 0)).x(); };
        // (heading, control of a row under it)
        const struct {
            int coluna;
            const char* controle;
        } colunas[] = {{0, "BtnT4320"}, {1, "BtnN4320"}, {2, "CkbC4320"}, {3, "CkbA4320"}, {4, "CkbI4320"},
                       {5, "CkbE4320"}, {5, "CkbE124"},  {6, "CkbH4325"}, {6, "CkbH4326"}, {6, "CkbH4327"},
                       {6, "CkbH4324"}, {6, "CkbH432011R"}};
        for (const auto& c : colunas) {
            SCOPED_TRACE(c.controle);
            QWidget* w = f.Controle(QString::fromLatin1(c.controle));
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(esquerda(w), esquerda(f.Titulo(c.coluna))) << f.Titulo(c.coluna)->text().toStdString();
            EXPECT_GE(w->width(), w->sizeHint().width());
            EXPECT_LE(esquerda(w) + w->width(), direita);
        }
        const struct {
            const char* chave;
            const char* linha;
            const char* tela;
        } telas[] = {{"10410", "Geração de XML", "Painel de Pendências"},
                     {"11", nullptr, "CNAE"},
                     {"14", nullptr, "Procedimentos Diagnósticos"},
                     {"114", nullptr, "Fatores de Riscos"},
                     {"5341", nullptr, "Contratos"}};
        for (const auto& t : telas) {
            SCOPED_TRACE(t.chave);
            auto* linha = f.findChild<QLabel*>(QStringLiteral("LbM") + QLatin1String(t.chave));
            auto* tela = f.findChild<QLabel*>(QStringLiteral("LbTela") + QLatin1String(t.chave));
            ASSERT_NE(linha, nullptr);
            ASSERT_NE(tela, nullptr);
            if (t.linha)
                EXPECT_EQ(linha->text(), QString::fromUtf8(t.linha));
            EXPECT_TRUE(tela->text().contains(QString::fromUtf8(t.tela))) << tela->text().toStdString();
        }
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LbTela124")), nullptr) << "a row named as its window";
        f.reject();
    });
}

TEST_F(ControleAcessoForm, CadastrosTakenAwayAndGivenBackThroughAProfile)
{
    editor(kUsuario, false, [&](TFrmControle_Acesso& f) {
        f.Expansor(1)->click();
        caixa(f, "CkbM1")->click();
        caixa(f, "CkbC19")->click();
        f.BtnOk->click();
    });
    EXPECT_TRUE(podeVer(kUsuario));
    EXPECT_FALSE(pesquisaRecusada());

    logado(1, 1);
    editor(kUsuario, false, [&](TFrmControle_Acesso& f) {
        caixa(f, "CkbM1")->click();
        f.BtnOk->click();
    });
    EXPECT_FALSE(podeVer(kUsuario));
    EXPECT_TRUE(pesquisaRecusada());

    // A new profile, saved through its form: no rights and no members
    // before it is saved.
    logado(1, 1);
    const QString nome = QStringLiteral("Cadastros %1").arg(QDateTime::currentMSecsSinceEpoch());
    comForm<TFrmVemo_Perfis>(202, acIncluir, [&](TFrmVemo_Perfis& f) {
        EXPECT_FALSE(f.BtnControle_Acesso->isEnabled());
        EXPECT_FALSE(f.BtnIncluir->isEnabled());
        f.Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(nome);
        f.BtnOk->click();
    }, log);
    const int perfil = valorSql(QStringLiteral("SELECT ID_Perfil FROM Vemo_Perfis WHERE Descricao = '%1'").arg(nome)).toInt();
    ASSERT_GT(perfil, 0);
    editor(perfil, true, [&](TFrmControle_Acesso& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Controle de Acesso de Perfis de Usuários"));
        EXPECT_EQ(f.LbPerfil->text(), nome);
        // Its rows were made at its first save, all refused.
        EXPECT_FALSE(caixa(f, "CkbM1")->isChecked());
        EXPECT_FALSE(caixa(f, "CkbC19")->isEnabled());
        caixa(f, "CkbM1")->click();
        caixa(f, "CkbC19")->click();
        f.BtnOk->click();
    });
    TDMUsuariosClient(dm.SQLConn).fGrava_Membros(1, perfil, QString::number(kUsuario), QString());
    EXPECT_TRUE(podeVer(kUsuario));
    EXPECT_FALSE(pesquisaRecusada());

    // Deactivated through its form: the profile no longer counts.
    logado(1, 1);
    dm.CdsVemo_Perfis->Close();
    pSetDMModulo(202, QStringLiteral("ID_Perfil = %1").arg(perfil), QString());
    dm.CdsVemo_Perfis->Open();
    ASSERT_EQ(dm.CdsVemo_Perfis->RecordCount(), 1);
    comForm<TFrmVemo_Perfis>(202, acEditar, [&](TFrmVemo_Perfis& f) {
        EXPECT_TRUE(f.BtnControle_Acesso->isEnabled());
        EXPECT_TRUE(f.BtnIncluir->isEnabled());
        EXPECT_EQ(f.CdsVemo_PerfUsuarios->RecordCount(), 1);
        f.DBCkbStatus->click();
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Vemo_Perfis WHERE ID_Perfil = %1").arg(perfil)).toInt(), 1);
    EXPECT_FALSE(podeVer(kUsuario));
}

TEST_F(ControleAcessoForm, AFreshSupervisorSearchesOnceHeHasRows)
{
    logado(kSupervisorNovo, 1);
    EXPECT_TRUE(pesquisaRecusada()) << "no module rows yet";
    // Opening the editor and leaving it writes nothing.
    editor(kSupervisorNovo, false, [&](TFrmControle_Acesso& f) { f.BtnCancelar->click(); });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Usu_PerfMenus WHERE ID_Usuario = 8102")).toInt(), 0);
    editor(kSupervisorNovo, false, [&](TFrmControle_Acesso& f) {
        caixa(f, "CkbM1")->click();
        caixa(f, "CkbC19")->click();
        f.BtnOk->click();
    });
    EXPECT_FALSE(pesquisaRecusada());
}

// Whoever may change a user's rights without being a supervisor changes
// them, but adds no one to a profile: that is a supervisor's.
TEST_F(ControleAcessoForm, OnlyASupervisorAddsMemberships)
{
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (8101, 30, 0)"));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (8101, 30, 201, 1, 0, 0, 1, 1)"));
    for (const int tipo : {2, 1}) {
        SCOPED_TRACE(tipo);
        logado(kUsuario, tipo);
        editor(kSupervisorNovo, false, [&](TFrmControle_Acesso& f) {
            EXPECT_TRUE(caixa(f, "CkbM1")->isEnabled());
            EXPECT_EQ(f.BtnIncluir->isEnabled(), tipo == 1);
            f.BtnCancelar->click();
        });
    }
}

} // namespace
} // namespace vemo::test
