#pragma once
// The rights a walk-through's supervisor gives a user, in the rights editor
// window as he does: from the main window's "Usuários" he finds the user,
// opens his record and "Controle de Acesso", and in that window at its
// opening size opens each group he needs, clicks the boxes he sees (a
// group's box, the four boxes, "Habilitar", "Completo") and confirms. Every
// box clicked must lie inside the window and be enabled when clicked.
//
//   fDireitosNoEditor(*frm, log, QStringLiteral("Rita Recepcionista"), {
//       {"Cadastros"},                                       // the group's box
//       {"Atendimento", "Recepção", {}, {Caixa::Habilitar}}, // a module's box
//       {"Cadastros", "Clientes - Empresas", {}, {Caixa::Completo}},
//       {"Cadastros", "Clientes - Empresas", "Aba Comercial", {Caixa::Consultar, Caixa::Incluir}},
//   });

#include "PercursoTestSupport.h"

#include "config/UCadUsuarios.h"
#include "config/UControle_Acesso.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace vemo::test {

// A box of a row of the rights editor.
enum class CaixaEditor { Consultar, Alterar, Incluir, Excluir, Habilitar, Completo, Nenhum };

// The ticks of one row, by the captions the editor shows: the menu group's,
// the module's under it and the resource's under the module. A row with a
// group only is the group's box (its boxes list is left empty).
struct MarcaEditor {
    MarcaEditor(QString sMenu, QString sModulo = {}, QString sRecurso = {}, QList<CaixaEditor> lCaixas = {})
        : menu(std::move(sMenu)), modulo(std::move(sModulo)), recurso(std::move(sRecurso)), caixas(std::move(lCaixas))
    {
    }
    QString menu;
    QString modulo;
    QString recurso;
    QList<CaixaEditor> caixas;
};

namespace detalhe {

inline const char* prefixoCaixa(CaixaEditor c)
{
    switch (c) {
    case CaixaEditor::Consultar:
        return "CkbC";
    case CaixaEditor::Alterar:
        return "CkbA";
    case CaixaEditor::Incluir:
        return "CkbI";
    case CaixaEditor::Excluir:
        return "CkbE";
    case CaixaEditor::Habilitar:
        return "CkbH";
    case CaixaEditor::Completo:
        return "BtnT";
    case CaixaEditor::Nenhum:
        return "BtnN";
    }
    return "";
}

// The index of the row of the captions in the editor's rows; -1 when there
// is none.
inline int linhaDoEditor(const TFrmControle_Acesso& f, const MarcaEditor& m)
{
    const QList<config::LinhaAcesso>& linhas = f.Modelo().Linhas();
    int menu = -1;
    int modulo = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        const config::LinhaAcesso& l = linhas[i];
        const QString texto = l.descricao.trimmed();
        if (l.ehMenu()) {
            menu = texto == m.menu ? l.menu : -1;
            if (menu >= 0 && m.modulo.isEmpty())
                return i;
            continue;
        }
        if (l.menu != menu)
            continue;
        if (l.ehModulo()) {
            modulo = texto == m.modulo ? l.modulo : -1;
            if (modulo >= 0 && m.recurso.isEmpty())
                return i;
        } else if (l.modulo == modulo && texto == m.recurso) {
            return i;
        }
    }
    return -1;
}

// Brings the control into the scroll area's view and checks that the user
// sees it whole inside the window and may click it.
inline void confereVisivel(TFrmControle_Acesso& f, QWidget* w, const std::string& nome)
{
    // A panel just opened is laid out first.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    f.ScrollAcesso->ensureWidgetVisible(w, 4, 4);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->isVisible()) << nome;
    ASSERT_TRUE(w->isEnabled()) << nome << " is disabled";
    QWidget* vista = f.ScrollAcesso->viewport();
    const QRect naVista(w->mapTo(vista, QPoint(0, 0)), w->size());
    ASSERT_TRUE(vista->rect().contains(naVista)) << nome << " lies outside the visible part of the editor";
    const QRect naJanela(vista->mapTo(&f, naVista.topLeft()), naVista.size());
    ASSERT_TRUE(f.rect().contains(naJanela)) << nome << " lies outside the window";
}

} // namespace detalhe

// The ticks made in the editor window shown (the window as its user opens
// it: 1160 wide, kMaxFormHeight high); the caller confirms or cancels.
inline void fMarcaNoEditor(TFrmControle_Acesso& f, const QList<MarcaEditor>& marcas)
{
    ASSERT_TRUE(f.isVisible());
    ASSERT_EQ(f.size(), QSize(1160, kMaxFormHeight)) << "the editor at its opening size";
    f.PageControl->setCurrentWidget(f.TabAcesso);
    for (const MarcaEditor& m : marcas) {
        const std::string nome = (m.menu + u'/' + m.modulo + u'/' + m.recurso).toStdString();
        SCOPED_TRACE(nome);
        const int i = detalhe::linhaDoEditor(f, m);
        ASSERT_GE(i, 0) << "no row " << nome;
        const config::LinhaAcesso& l = f.Modelo().Linhas()[i];
        if (l.ehMenu()) {
            auto* caixa = qobject_cast<QCheckBox*>(f.Controle(QStringLiteral("CkbM%1").arg(l.menu)));
            ASSERT_NE(caixa, nullptr);
            detalhe::confereVisivel(f, caixa, nome);
            if (!caixa->isChecked())
                QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
            ASSERT_TRUE(caixa->isChecked()) << nome << ": the group's box";
            continue;
        }
        // The group's panel opened by its arrow.
        QToolButton* seta = f.Expansor(l.menu);
        ASSERT_NE(seta, nullptr);
        if (!f.Painel(l.menu)->isVisible()) {
            detalhe::confereVisivel(f, seta, nome + " (the group's arrow)");
            QTest::mouseClick(seta, Qt::LeftButton);
        }
        ASSERT_TRUE(f.Painel(l.menu)->isVisible());
        auto* rotulo = f.findChild<QLabel*>(QStringLiteral("LbM") + l.chave());
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->text().trimmed(), l.descricao.trimmed());
        for (const CaixaEditor c : m.caixas) {
            const QString sNome = QString::fromLatin1(detalhe::prefixoCaixa(c)) + l.chave();
            QWidget* w = f.Controle(sNome);
            ASSERT_NE(w, nullptr) << nome << ": no " << sNome.toStdString();
            detalhe::confereVisivel(f, w, sNome.toStdString());
            if (auto* caixa = qobject_cast<QCheckBox*>(w)) {
                if (!caixa->isChecked())
                    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(8, caixa->height() / 2));
                ASSERT_TRUE(caixa->isChecked()) << sNome.toStdString();
            } else {
                QTest::mouseClick(w, Qt::LeftButton);
                // "Completo" ticks the row's four boxes; "Nenhum" clears them.
                for (const char* p : {"CkbC", "CkbA", "CkbI", "CkbE"}) {
                    if (auto* caixa = qobject_cast<QCheckBox*>(f.Controle(QString::fromLatin1(p) + l.chave()))) {
                        EXPECT_EQ(caixa->isChecked(), c == CaixaEditor::Completo) << sNome.toStdString() << " " << p;
                    }
                }
            }
        }
    }
}

// The supervisor logged in frm gives the user named sUsuario the ticks in
// the rights editor window and confirms them there; the user's record is
// then left through its own button.
inline void fDireitosNoEditor(TFrmPrincipal& frm, vemo::testing::MessageLog& log, const QString& sUsuario,
                              const QList<MarcaEditor>& marcas, const char* sPasta = nullptr)
{
    fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
    frm.EdTextoPesquisa->setText(sUsuario);
    Guard([&] { frm.BtnPesquisaClick(); });
    ASSERT_EQ(DM1->CdsUsuarios->RecordCount(), 1) << sUsuario.toStdString();
    bool cadastro = false;
    bool editor = false;
    int confirmado = mrNone;
    log.clear();
    {
        ModalScope modal([&](QDialog* d) {
            auto* u = dynamic_cast<TFrmCadUsuarios*>(d);
            if (!u)
                return int(mrCancel);
            cadastro = true;
            {
                ModalScope direitos([&](QDialog* c) {
                    auto* f = dynamic_cast<TFrmControle_Acesso*>(c);
                    if (!f)
                        return int(mrCancel);
                    editor = true;
                    fMarcaNoEditor(*f, marcas);
                    if (sPasta)
                        captura(f, sPasta, "controle-de-acesso");
                    if (f->isVisible())
                        QTest::mouseClick(f->BtnOk, Qt::LeftButton);
                    confirmado = f->result();
                    return f->result();
                });
                u->BtnControleAcesso->click();
            }
            u->BtnOk->click();
            if (u->isVisible()) {
                ADD_FAILURE() << "the user's record stays open: " << log.texts().join(u'|').toStdString();
                u->done(mrCancel);
            }
            return u->result();
        });
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    }
    ASSERT_TRUE(cadastro) << "the user's record was not shown";
    ASSERT_TRUE(editor) << "the rights editor was not shown";
    EXPECT_EQ(confirmado, int(mrOk)) << log.texts().join(u'|').toStdString();
}

// The refusals of a right among the messages a walk-through's user met: the
// rights check's and the server's, which name the box to tick.
inline QStringList fRecusasDireito(const vemo::testing::MessageLog& log)
{
    QStringList recusas;
    for (const QString& t : log.texts()) {
        if (t.contains(QStringLiteral("não tem permissão")))
            recusas << t;
    }
    return recusas;
}

// What an earlier run left of a user a walk-through makes (fCriaUsuario):
// his rows, his rights and his person.
inline void fRemoveUsuario(int id)
{
    for (const char* t : {"Usu_PerfMenus", "Usu_PerfModulos", "Usu_PerfRecursos", "Usu_Empresas", "Usu_Senhas", "Usu_Ad",
                          "Usu_Cfg"})
        sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(id));
    sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional = %1").arg(id));
    sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(id));
}

// A supervisor's session that only gives the user his ticks: the program
// started as the supervisor, the editor, the program closed and the session
// left.
inline void fSupervisorMarcaNoEditor(vemo::testing::MessageLog& log, const QString& sLogin, const QString& sSenha,
                                     const QString& sUsuario, const QList<MarcaEditor>& marcas,
                                     const char* sPasta = nullptr)
{
    RespostaLogin r;
    r.usuario = sLogin;
    r.senha = sSenha;
    auto frm = fIniciaPrograma(r);
    ASSERT_EQ(DM1->CdsUsuConn->FieldByName(QStringLiteral("Tipo_Usuario"))->AsInteger(), 1) << "a supervisor";
    fDireitosNoEditor(*frm, log, sUsuario, marcas, sPasta);
    frm.reset();
    pLogoutServidor();
}

} // namespace vemo::test
