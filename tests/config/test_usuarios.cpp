// The users' register: the order of its checks with their messages, the
// login as it compares it, and the form against a real server (a supervisor
// creates a user whose password is stored hashed and must be changed; a
// doctor's logon company brings its week).

#include "UsuariosTestSupport.h"

#include "config/UCadUsuarios.h"
#include "config/UCadUsuarios_Comissoes.h"
#include "config/URegrasUsuarios.h"
#include "core/UCadValidaNovo.h"
#include "core/UFuncoes.h"
#include "core/UGoogleMaps.h"
#include "core/UServerClasses.h"
#include "core/rules/UTextos.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"
#include "server/usuarios/Senhas.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>

#include <tuple>

using namespace vemo;
using namespace vemo::test;

namespace {

void gravaTexto(const QString& sArquivo, const QByteArray& bytes)
{
    QFile f(sArquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// --- The checks of Confirmar -------------------------------------------------------------------

TEST(RegrasCadUsuarios, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    // A valid user of each kind; each case breaks something.
    const auto normal = [] {
        ValidacaoUsuario v;
        v.tipo = 2;
        v.login = QStringLiteral("maria");
        v.senha = QStringLiteral("Ab12");
        v.senhaExigida = true;
        return v;
    };
    const auto credenciado = [] {
        ValidacaoUsuario v;
        v.tipo = 5;
        v.parceiro = QStringLiteral("10");
        v.cpf = QStringLiteral("52998224725");
        return v;
    };
    QStringList perguntados;
    const auto nomes = [&perguntados](const QString& login) {
        perguntados << login;
        return fNormalizaLogin(login) == QStringLiteral("JOAO") ? QStringLiteral("João Silva") : QString();
    };
    const struct {
        const char* caso;
        std::function<ValidacaoUsuario()> dados;
        AlvoUsuario alvo;
        const char* mensagem;
    } casos[] = {
        {"valid normal", normal, AlvoUsuario::Nenhum, ""},
        {"valid accredited", credenciado, AlvoUsuario::Nenhum, ""},
        {"login empty before password empty",
         [&] { auto v = normal(); v.login = QStringLiteral("  "); v.senha.clear(); return v; }, AlvoUsuario::Login,
         "Obrigatório o preenchimento do usuário de login."},
        {"password empty", [&] { auto v = normal(); v.senha.clear(); return v; }, AlvoUsuario::Senha,
         "Obrigatório o preenchimento da senha do usuário."},
        {"saved user: no password asked", [&] { auto v = normal(); v.senha.clear(); v.senhaExigida = false; v.loginLembrado = QStringLiteral("MARIA"); return v; },
         AlvoUsuario::Nenhum, ""},
        {"password with a blank at an end", [&] { auto v = normal(); v.senha = QStringLiteral("Ab12 "); return v; },
         AlvoUsuario::Senha, "A senha não pode começar nem terminar com espaços."},
        {"expiry without a date before the partner",
         [&] { auto v = credenciado(); v.senhaExpira = true; v.parceiro.clear(); return v; }, AlvoUsuario::Expiracao,
         "Obrigatório o preenchimento da data de expiração da senha."},
        {"accredited without partner", [&] { auto v = credenciado(); v.parceiro.clear(); return v; },
         AlvoUsuario::Parceiro, "Obrigatório o preenchimento do parceiro Credenciado."},
        {"accountant without partner", [&] { auto v = credenciado(); v.tipo = 6; v.parceiro.clear(); return v; },
         AlvoUsuario::Parceiro, "Obrigatório o preenchimento do parceiro Contabilidade."},
        {"login of another user, any case and accent, before the CPF",
         [&] { auto v = normal(); v.login = QStringLiteral("JOÃO"); v.cpf = QStringLiteral("11111111112"); return v; },
         AlvoUsuario::Login, "Usuário já está cadastrado para João Silva"},
        {"invalid CPF", [&] { auto v = credenciado(); v.cpf = QStringLiteral("52998224724"); return v; },
         AlvoUsuario::CPF, "Número do CPF inválido!"},
        {"training responsible without the occupation, before the login",
         [&] { auto v = normal(); v.login.clear(); v.responsavelTreinamento = true; v.formacao = QStringLiteral("x"); v.codPais = 105; return v; },
         AlvoUsuario::CBO, "É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes"},
        {"training responsible without the background",
         [&] { auto v = normal(); v.responsavelTreinamento = true; v.idCBO = 7; v.formacao = QStringLiteral(" "); return v; },
         AlvoUsuario::Formacao,
         "É obrigatório o preenchimento da formação do profissional responsável pelo treinamento e capacitação."},
        {"training responsible without the nationality",
         [&] { auto v = normal(); v.responsavelTreinamento = true; v.idCBO = 7; v.formacao = QStringLiteral("Técnico"); return v; },
         AlvoUsuario::Pais,
         "É obrigatório o preenchimento da nacionalidade do profissional responsável pelo treinamento e capacitação."},
        {"training responsible with its data",
         [&] { auto v = normal(); v.responsavelTreinamento = true; v.idCBO = 7; v.formacao = QStringLiteral("Técnico"); v.codPais = 105; return v; },
         AlvoUsuario::Nenhum, ""},
        {"the CPF the person had is not checked again",
         [&] { auto v = credenciado(); v.cpf = v.cpfLembrado = QStringLiteral("52998224724"); return v; },
         AlvoUsuario::Nenhum, ""},
    };
    for (const auto& c : casos) {
        const FalhaUsuario f = fValidaUsuario(c.dados(), nomes);
        EXPECT_EQ(f.alvo, c.alvo) << c.caso;
        EXPECT_EQ(f.mensagem, QString::fromUtf8(c.mensagem)) << c.caso;
    }

    // The server is asked about a login only when it changed.
    perguntados.clear();
    ValidacaoUsuario v = normal();
    v.login = QStringLiteral("Joao ");
    v.loginLembrado = fNormalizaLogin(QStringLiteral("Joao "));
    EXPECT_EQ(fValidaUsuario(v, nomes).mensagem, QString());
    EXPECT_TRUE(perguntados.isEmpty());
}

TEST(RegrasCadUsuarios, LoginsCompareInUpperCaseWithoutAccents)
{
    EXPECT_EQ(fNormalizaLogin(QStringLiteral("joão.conceição")), QStringLiteral("JOAO.CONCEICAO"));
    EXPECT_EQ(fNormalizaLogin(QStringLiteral("Ana")), fNormalizaLogin(QStringLiteral("ANÁ")));
    EXPECT_NE(fNormalizaLogin(QStringLiteral("ana")), fNormalizaLogin(QStringLiteral("ana2")));
}

TEST(RegrasCadUsuarios, TheCommissionRuleDecidesTablesPaymentLabelAndSubPage)
{
    const QString geral = QStringLiteral("Percentual Comissão");
    const struct {
        int regra;
        bool percentuais, produtos, faixas, pagamento;
        QString rotulo;
        int subPagina;
    } casos[] = {
        {0, false, false, false, false, geral, -1},
        {1, true, false, false, true, geral, 2},
        {2, true, true, false, true, geral, 0},
        {3, true, false, true, false, QStringLiteral("Percentual Comissão (Acima)"), 1},
    };
    for (const auto& c : casos) {
        const EstadoComissao e = fEstadoComissao(c.regra);
        EXPECT_EQ(e.percentuais, c.percentuais) << c.regra;
        EXPECT_EQ(e.tabelaProdutos, c.produtos) << c.regra;
        EXPECT_EQ(e.tabelaFaixas, c.faixas) << c.regra;
        EXPECT_EQ(e.pagamento, c.pagamento) << c.regra;
        EXPECT_EQ(e.rotuloPercentual, c.rotulo) << c.regra;
        EXPECT_EQ(e.subPagina, c.subPagina) << c.regra;
    }

    // The two buttons of a seller's table.
    BotoesTabela b = fBotoesTabela(true, false, false, true);
    EXPECT_EQ(b.incluir, QStringLiteral("&Incluir"));
    EXPECT_EQ(b.excluir, QStringLiteral("&Excluir"));
    EXPECT_FALSE(b.excluirHabilitado);
    b = fBotoesTabela(false, false, true, true);
    EXPECT_EQ(b.incluir, QStringLiteral("Confirmar"));
    EXPECT_EQ(b.excluir, QStringLiteral("Cancelar"));
    EXPECT_TRUE(b.excluirHabilitado) << "a band or goal being inserted can be cancelled";
    EXPECT_FALSE(fBotoesTabela(false, false, true, false).excluirHabilitado);
}

// --- The form against the server ---------------------------------------------------------------

// Answers the person pre-check with no document (a new person) and runs fn
// on the users form.
void novoUsuario(vemo::testing::MessageLog& log, const std::function<void(TFrmCadUsuarios&)>& fn)
{
    comForm<TFrmCadUsuarios>(201, acIncluir, fn, log, fPreCadastro());
}

// A new user is marked "Não pode Alterar a Senha": the password the
// supervisor gives is his, no change is due at his first login.
TEST_F(CadUsuarios, ASupervisorCreatesAUserWhoKeepsTheHashedPasswordHeWasGiven)
{
    novoUsuario(log, [&](TFrmCadUsuarios& f) {
        EXPECT_EQ(f.Modo(), 0);
        EXPECT_EQ(f.LbSenha->text(), QStringLiteral("Senha"));
        EXPECT_FALSE(f.BtnControleAcesso->isEnabled());
        EXPECT_FALSE(f.BtnAlterarSenha->isEnabled());
        f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Maria Pereira"));
        f.Cadastro()->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("maria@exemplo.com.br"));
        // The checks run in their order: the login first, then the password.
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento do usuário de login.")});
        f.EdUsuario->setText(QStringLiteral("maria"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento da senha do usuário.")});
        f.EdSenha->setText(QStringLiteral("Ini12"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_FALSE(f.isVisible());
    });
    const QVariant id = valorSql(QStringLiteral("SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'maria'"));
    ASSERT_TRUE(id.isValid());
    const QString cond = QStringLiteral("ID_Pessoa = %1").arg(id.toInt());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario || ' ' || Nome FROM Pessoas WHERE ") + cond).toString(),
              QStringLiteral("2 Maria Pereira"));
    EXPECT_TRUE(server::fConfereSenha(
        QStringLiteral("Ini12"),
        valorSql(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = %1").arg(id.toInt())).toString()));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Alt_Senha || '|' || Deve_AltSenha FROM Usu_Cfg WHERE ID_Usuario = %1")
                           .arg(id.toInt()))
                  .toString(),
              QStringLiteral("1|1"));
    // The satellite rows came with it.
    EXPECT_EQ(linhas(QStringLiteral("Usu_Ad"), QStringLiteral("ID_Usuario = %1").arg(id.toInt())), 1);
    EXPECT_EQ(linhas(QStringLiteral("Prof_Cfg"), QStringLiteral("ID_Profissional = %1").arg(id.toInt())), 1);
    EXPECT_EQ(linhas(QStringLiteral("Pess_Fisica"), cond), 1);

    // The new user logs in with it.
    remote::RemoteConnection outra;
    conecta(outra);
    TDMUsuariosClient usuarios(&outra);
    QString token;
    usuarios.fLogin_Usuario(QStringLiteral("MARIA"), QStringLiteral("Ini12"), token);
    EXPECT_FALSE(token.isEmpty());
}

TEST_F(CadUsuarios, ADoctorsLogonCompanyShowsItsWeekAndASupervisorResetsThePassword)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (950010, 'Dr. Paulo', 2)"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950010, 'paulo')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950010)"));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (950010, 0)"));
    sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa) VALUES (950010, 1, 0)"));
    sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = 950010"));
    mostraUsuario(950010);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        EXPECT_EQ(f.Modo(), 1);
        EXPECT_TRUE(f.EdSenha->text().isEmpty()); // no password comes back
        // The form opens within a 1366x768 screen, its title bar included.
        EXPECT_LE(f.height(), 768 - 30);
        // The company was listed before the user was a doctor: no week yet.
        f.PgcUsuarios->setCurrentWidget(f.TsEmpresasLogon);
        ASSERT_TRUE(f.BtnIncluirHorario->isEnabled());
        EXPECT_FALSE(f.BtnEditarHorario->isEnabled());
        f.BtnIncluirHorarioClick();
        EXPECT_EQ(f.CdsUsu_MedHorario->RecordCount(), 7);
        // Every row of the grid reads as days, answers and times.
        const QAbstractItemModel* semana = f.DBGridHorario->model();
        QStringList linhas;
        for (int r : {0, 1, 6}) {
            QStringList celulas;
            for (int c = 0; c < 6; ++c)
                celulas << semana->index(r, c).data().toString();
            linhas << celulas.join(u' ');
        }
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("DOMINGO Não 08:00 12:00 13:00 18:00"),
                                       QStringLiteral("SEGUNDA Sim 08:00 12:00 13:00 18:00"),
                                       QStringLiteral("SÁBADO Não 08:00 12:00 13:00 18:00")}));
        EXPECT_FALSE(f.BtnIncluirHorario->isEnabled());
        EXPECT_TRUE(f.BtnEditarHorario->isEnabled());

        // A reset: the current password is not asked.
        ASSERT_TRUE(f.BtnAlterarSenha->isEnabled());
        f.BtnAlterarSenha->click();
        EXPECT_TRUE(f.EdSenha->isReadOnly());
        f.EdNova_Senha->setText(QStringLiteral("Novo1"));
        f.EdConfirma_Senha->setText(QStringLiteral("Novo2"));
        log.clear();
        f.BtnAlterarSenha->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("A senha não foi confirmada corretamente. Certifique-se de "
                                                          "que a senha coincide exatamente com senha de confirmação.")});
        f.EdConfirma_Senha->setText(QStringLiteral("Novo1"));
        log.clear();
        f.BtnAlterarSenha->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Nova senha definida com sucesso.")});
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Dia_Semana || ':' || Atende, ' ' ORDER BY Dia_Semana)"
                                      " FROM Usu_MedHorario WHERE ID_Usuario = 950010 AND ID_Empresa = 1"))
                  .toString(),
              QStringLiteral("1:1 2:0 3:0 4:0 5:0 6:0 7:1"));
    EXPECT_TRUE(server::fConfereSenha(
        QStringLiteral("Novo1"), valorSql(QStringLiteral("SELECT Senha_Hash FROM Usu_Senhas WHERE ID_Usuario = 950010")).toString()));
}

TEST_F(CadUsuarios, AnAccreditedUserWithoutLoginGetsTheInitialsAndTheId)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (950020, 'Ana Maria Souza', 2)"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950020, 'ana')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950020)"));
    mostraUsuario(950020);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        ASSERT_TRUE(f.RgTipo->isEnabled());
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Usuario"))->SetAsInteger(4);
        f.pTipoAlterado(false);
        // The partner is asked for first.
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento do parceiro Credenciado.")});
        f.CdsUsu_Cfg->Edit();
        f.CdsUsu_Cfg->FieldByName(QStringLiteral("ID_Parceiro"))->SetAsInteger(1);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = 950020")).toString(),
              QStringLiteral("AMS950020"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = 950020")).toInt(), 4);
}

TEST_F(CadUsuarios, PayTablesTakeEachProductOnceAndTheirWindowsSaveTheValues)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                       " (950101, 'Consulta clínica ocupacional', 0), (950102, 'Visita técnica de segurança', 2)"));
    direitoProdutos();
    logado(kSupervisor, 1);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional) VALUES (950030, 'Dra. Lúcia', 2, 1)"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950030, 'lucia')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950030)"));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Eng_Seguranca) VALUES (950030, 0, 0)"));
    mostraUsuario(950030);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        for (auto* p : {&f.PgtoMedico, &f.PgtoTecnico})
            ASSERT_TRUE(f.PgcUsuarios->isTabVisible(f.PgcUsuarios->indexOf(p->Ts)));

        // A doctor's procedure, picked twice, is listed once.
        f.PgcUsuarios->setCurrentWidget(f.PgtoMedico.Ts);
        EXPECT_FALSE(f.PgtoMedico.BtnEditar->isEnabled());
        for (int vez = 0; vez < 2; ++vez) {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Consulta clínica")); });
            log.clear();
            f.PgtoMedico.BtnIncluir->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        ASSERT_EQ(f.CdsUsu_PgtoMed->RecordCount(), 1);
        EXPECT_EQ(texto(f.CdsUsu_PgtoMed, "DscProduto"), QStringLiteral("Consulta clínica ocupacional"));
        EXPECT_TRUE(f.PgtoMedico.BtnEditar->isEnabled() && f.PgtoMedico.BtnExcluir->isEnabled());
        {
            ModalScope janela([&](QDialog* d) {
                auto* j = dynamic_cast<TFrmCadUsu_PgtoMed*>(d);
                if (!j)
                    return int(mrCancel);
                EXPECT_EQ(j->windowTitle(), QStringLiteral("Vemo® q5 - Tabela de Procedimentos"));
                EXPECT_EQ(j->EdDscProduto->text(), QStringLiteral("Consulta clínica ocupacional"));
                EXPECT_EQ(j->EdUsu_Cad->text(), QStringLiteral("supusu"));
                f.CdsUsu_PgtoMed->Edit();
                f.CdsUsu_PgtoMed->FieldByName(QStringLiteral("Vlr_Interno"))->SetAsFloat(95.5);
                f.CdsUsu_PgtoMed->FieldByName(QStringLiteral("Vlr_Externo"))->SetAsFloat(120);
                j->BtnOk->click();
                return j->result();
            });
            f.PgtoMedico.BtnEditar->click();
        }

        // A service paid at a value needs the quantity its package covers.
        f.PgcUsuarios->setCurrentWidget(f.PgtoTecnico.Ts);
        {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Visita técnica")); });
            f.PgtoTecnico.BtnIncluir->click();
        }
        ASSERT_EQ(f.CdsUsu_PgtoTSeg->RecordCount(), 1);
        {
            ModalScope janela([&](QDialog* d) {
                auto* j = dynamic_cast<TFrmCadUsu_PgtoTSeg*>(d);
                if (!j)
                    return int(mrCancel);
                f.CdsUsu_PgtoTSeg->Edit();
                f.CdsUsu_PgtoTSeg->FieldByName(QStringLiteral("Vlr_TSeg"))->SetAsFloat(200);
                log.clear();
                j->BtnOk->click();
                EXPECT_EQ(log.texts(),
                          QStringList{QStringLiteral("Obrigatório o preenchimento da quantidade coberto no pacote.")});
                EXPECT_TRUE(j->isVisible());
                f.CdsUsu_PgtoTSeg->FieldByName(QStringLiteral("Qtde_Coberto"))->SetAsInteger(3);
                f.CdsUsu_PgtoTSeg->FieldByName(QStringLiteral("Vlr_Pacote"))->SetAsFloat(450);
                j->BtnOk->click();
                return j->result();
            });
            f.PgtoTecnico.BtnEditar->click();
        }
        EXPECT_EQ(f.EdQtde_Pacote->text(), QStringLiteral("3"));
        EXPECT_EQ(f.EdVlr_Pacote->text(), QStringLiteral("450,00"));
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Produto || '/' || Vlr_Interno || '/' || Vlr_Externo FROM Usu_PgtoMed"
                                      " WHERE ID_Usuario = 950030"))
                  .toString(),
              QStringLiteral("950101/95.50/120.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Produto || '/' || Vlr_TSeg || '/' || Qtde_Coberto || '/' || Vlr_Pacote"
                                      " FROM Usu_PgtoTSeg WHERE ID_Usuario = 950030"))
                  .toString(),
              QStringLiteral("950102/200.00/3/450.00"));
}

TEST_F(CadUsuarios, ASellersRuleChoosesItsTableAndTheTablesSaveAtOnce)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES"
                       " (950111, 'Treinamento de brigada', 2)"));
    direitoProdutos();
    logado(kSupervisor, 1);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Email) VALUES"
                       " (950040, 'Rui Vendedor', 2, 'rui@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950040, 'rui')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario, Vendedor, Com_Vendedor) VALUES (950040, 0, 2)"));
    mostraUsuario(950040);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        PaginaComissoes& c = *f.Comissoes;
        const auto regra = [&](int i) { c.RgCom_Vendedor->findChild<QButtonGroup*>()->button(i)->click(); };
        const auto visivel = [&](QWidget* w) { return c.PgcVendedor->isTabVisible(c.PgcVendedor->indexOf(w)); };
        ASSERT_TRUE(f.PgcUsuarios->isTabVisible(f.PgcUsuarios->indexOf(c.Ts)));
        f.PgcUsuarios->setCurrentWidget(c.Ts);

        // Rule 2: the product table, each product once.
        EXPECT_EQ(c.PgcVendedor->currentWidget(), c.TsProdutos);
        EXPECT_FALSE(visivel(c.TsFaixas));
        for (int vez = 0; vez < 2; ++vez) {
            ModalScope pesquisa([](QDialog* d) { return fEscolhePesquisa(d, QStringLiteral("Treinamento de brigada")); });
            log.clear();
            c.Produtos.BtnIncluir->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        ASSERT_EQ(c.Produtos.Cds->RecordCount(), 1);
        EXPECT_EQ(texto(c.Produtos.Cds, "DscProduto"), QStringLiteral("Treinamento de brigada"));
        // A change of the product row still pending is dropped when the page changes.
        const QString pct = texto(c.Produtos.Cds, "Pct_Comissao");
        c.Produtos.Cds->Edit();
        c.Produtos.Cds->FieldByName(QStringLiteral("Pct_Comissao"))->SetAsFloat(7.5);
        f.PgcUsuarios->setCurrentWidget(f.TsDadosPessoais);
        EXPECT_FALSE(c.Produtos.Cds->IsEditing());
        EXPECT_EQ(texto(c.Produtos.Cds, "Pct_Comissao"), pct);
        f.PgcUsuarios->setCurrentWidget(c.Ts);
        EXPECT_EQ(c.PgcVendedor->currentWidget(), c.TsProdutos);

        // Rule 3: the band table, whose limit is required; payment disabled.
        regra(3);
        EXPECT_EQ(c.PgcVendedor->currentWidget(), c.TsFaixas);
        EXPECT_FALSE(visivel(c.TsProdutos));
        EXPECT_FALSE(c.RgFPgto_ComVdr->isEnabled());
        EXPECT_EQ(c.LbPct_Comissao->text(), QStringLiteral("Percentual Comissão (Acima)"));
        // The changed rule is saved first.
        log.clear();
        log.answer(mbYes);
        c.Faixas.BtnIncluir->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
        EXPECT_EQ(c.Faixas.BtnIncluir->text(), QStringLiteral("Confirmar"));
        EXPECT_TRUE(c.Faixas.BtnExcluir->isEnabled());
        log.clear();
        c.Faixas.BtnIncluir->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Preencha os campos obrigatórios:")))
            << log.texts().join(u'|').toStdString();
        c.Faixas.Cds->FieldByName(QStringLiteral("Vlr_Faixa"))->SetAsFloat(20000);
        c.Faixas.Cds->FieldByName(QStringLiteral("Pct_Comissao"))->SetAsFloat(2.5);
        c.Faixas.BtnIncluir->click();
        EXPECT_EQ(c.Faixas.BtnIncluir->text(), QStringLiteral("&Incluir"));

        // Rule 1: no table, the goals.
        regra(1);
        EXPECT_EQ(c.PgcVendedor->currentWidget(), c.TsMetas);
        EXPECT_FALSE(visivel(c.TsProdutos) || visivel(c.TsFaixas));
        EXPECT_TRUE(c.RgFPgto_ComVdr->isEnabled());
        EXPECT_FALSE(c.DBEdVlr_Meta->isEnabled());
        log.answer(mbYes);
        c.Metas.BtnIncluir->click();
        EXPECT_TRUE(c.DBEdVlr_Meta->isEnabled());
        c.Metas.Cds->FieldByName(QStringLiteral("Dta_Inicial"))->SetValue(QDate(2026, 1, 1));
        c.Metas.Cds->FieldByName(QStringLiteral("Vlr_Meta"))->SetAsFloat(50000);
        log.clear();
        c.Metas.BtnIncluir->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        f.BtnOk->click();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(*) FROM Usu_VdrComProd WHERE ID_Usuario = 950040")).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Faixa || '/' || Pct_Comissao FROM Usu_VdrComFaixas"
                                      " WHERE ID_Usuario = 950040"))
                  .toString(),
              QStringLiteral("20000.00/2.5"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Inicial || '/' || Vlr_Meta FROM Usu_VdrMetas WHERE ID_Usuario = 950040"))
                  .toString(),
              QStringLiteral("2026-01-01/50000.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Com_Vendedor FROM Usu_Ad WHERE ID_Usuario = 950040")).toInt(), 1);
}

TEST_F(CadUsuarios, ProfessionsOpenTheirRegistrationAndATrainerNeedsOccupationBackgroundAndNationality)
{
    sql(QStringLiteral("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES"
                       " (950517, '987617', 'Instrutor de segurança') ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Email) VALUES"
                       " (950050, 'Dr. Caio', 2, 1, 'caio@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950050, 'caio')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950050)"));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Med_Coordenador, Nro_CRM, Eng_Ambiental)"
                       " VALUES (950050, 0, 0, '12345', 0)"));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, indTreiCapProf, Cod_Pais) VALUES (950050, 1, 105)"));
    sql(QStringLiteral("INSERT INTO Pess_Obs (ID_Pessoa) VALUES (950050)"));
    mostraUsuario(950050);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        const auto profissao = [&](const char* flag) {
            for (const auto& p : f.Profissoes) {
                if (qstrcmp(p.flag, flag) == 0)
                    return p;
            }
            return f.Profissoes.first();
        };
        // The doctor's and the environmental engineer's registrations are
        // open (the engineer's with the CRQ); the others are closed.
        EXPECT_FALSE(profissao("Medico").Nro->isReadOnly());
        EXPECT_TRUE(f.CmbideOC->isEnabled() && f.CmbEspecialidade->isEnabled());
        EXPECT_FALSE(profissao("Tecnologo_Seg").Nro->isReadOnly()) << "the CRQ serves the environmental engineer";
        EXPECT_TRUE(profissao("Bombeiro").Nro->isReadOnly());
        EXPECT_FALSE(f.CmbideOCSeg->isEnabled());
        // Not a trainer: the box shows the council registrations alone.
        const auto formacaoVisivel = [&] { return f.PgcProfissional->isTabVisible(f.PgcProfissional->indexOf(f.TsFormacao)); };
        EXPECT_FALSE(formacaoVisivel());
        EXPECT_TRUE(f.LbPaisMarca->isHidden()) << "the nationality is required of trainers only";
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsRegistro);

        // The scanned signature: a picture loads into it, another file is refused.
        EXPECT_FALSE(f.ImgAssinatura->isEnabled());
        f.DBCkbAssinatura->click();
        EXPECT_TRUE(f.ImgAssinatura->isEnabled());
        QTemporaryDir pasta;
        QImage figura(20, 10, QImage::Format_RGB32);
        figura.fill(Qt::darkBlue);
        ASSERT_TRUE(figura.save(pasta.filePath(QStringLiteral("assinatura.bmp"))));
        gravaTexto(pasta.filePath(QStringLiteral("texto.bmp")), "não é uma figura");
        const auto escolhe = [&](const QString& nome) {
            ModalScope arquivo([&](QDialog* d) {
                auto* arquivos = qobject_cast<QFileDialog*>(d);
                if (!arquivos)
                    return int(mrCancel);
                EXPECT_EQ(arquivos->windowTitle(), QStringLiteral("Capturar Imagem"));
                EXPECT_EQ(arquivos->nameFilters(), QStringList{QStringLiteral("Todos (*.bmp)")});
                arquivos->selectFile(pasta.filePath(nome));
                return int(mrOk);
            });
            log.clear();
            f.ImgAssinaturaDblClick();
        };
        escolhe(QStringLiteral("texto.bmp"));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo com formato inválido!")});
        EXPECT_TRUE(f.CdsProf_Cfg->FieldByName(QStringLiteral("Img_Assinatura"))->IsNull());
        escolhe(QStringLiteral("assinatura.bmp"));
        EXPECT_TRUE(log.texts().isEmpty());
        EXPECT_FALSE(f.ImgAssinatura->Picture().isNull());

        // Unticking the regulated profession clears every flag and closes the numbers.
        f.DBCkbProfissional->click();
        for (const char* flag : {"Medico", "Med_Coordenador", "Eng_Ambiental"})
            EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QString::fromLatin1(flag))->AsInteger(), 1) << flag;
        EXPECT_TRUE(profissao("Medico").Nro->isReadOnly());
        EXPECT_FALSE(profissao("Medico").Ckb->isEnabled());
        EXPECT_FALSE(f.CmbideOC->isEnabled());

        // Ticking the trainer's box adds the sub-page of his background;
        // each of his data is asked for in turn, on that sub-page.
        f.DBCkbindTreiCapProf->click();
        EXPECT_TRUE(formacaoVisivel());
        EXPECT_FALSE(f.LbPaisMarca->isHidden());
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsRegistro);
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do CBO Classificação Brasileira de Ocupaçôes")});
        EXPECT_EQ(f.PgcUsuarios->currentWidget(), f.TsGeral);
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsFormacao);
        f.EdCod_CBO->SetText(QStringLiteral("123456"));
        log.clear();
        Q_EMIT f.EdCod_CBO->editingFinished();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
        f.EdCod_CBO->SetText(QStringLiteral("987617"));
        Q_EMIT f.EdCod_CBO->editingFinished();
        EXPECT_EQ(f.LbNom_Ocup->text(), QStringLiteral("Instrutor de segurança"));
        // Clearing the box takes the sub-page away, and ticking it again
        // brings it back with what was typed.
        f.DBCkbindTreiCapProf->click();
        EXPECT_FALSE(formacaoVisivel());
        EXPECT_TRUE(f.LbPaisMarca->isHidden());
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsRegistro);
        f.DBCkbindTreiCapProf->click();
        EXPECT_TRUE(formacaoVisivel());
        EXPECT_EQ(f.EdCod_CBO->Text(), QStringLiteral("987617"));
        f.PgcProfissional->setCurrentWidget(f.TsRegistro);
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da formação do profissional "
                                                          "responsável pelo treinamento e capacitação.")});
        EXPECT_EQ(f.PgcProfissional->currentWidget(), f.TsFormacao);
        f.CdsPess_Obs->Edit();
        f.CdsPess_Obs->FieldByName(QStringLiteral("formProf"))->SetAsString(QStringLiteral("Curso técnico em segurança"));
        f.CdsPess_Fisica->Edit();
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Cod_Pais"))->Clear();
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da nacionalidade do profissional "
                                                          "responsável pelo treinamento e capacitação.")});
        EXPECT_EQ(f.PgcUsuarios->currentWidget(), f.TsDadosPessoais);
        f.CdsPess_Fisica->Edit();
        f.CdsPess_Fisica->FieldByName(QStringLiteral("Cod_Pais"))->SetAsInteger(105);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Medico || '/' || Med_Coordenador || '/' || Eng_Ambiental || '/' || Nro_CRM"
                                      " FROM Prof_Cfg WHERE ID_Profissional = 950050"))
                  .toString(),
              QStringLiteral("1/1/1/12345"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Assinatura || '/' || (length(Img_Assinatura) > 0) FROM Prof_Cfg"
                                      " WHERE ID_Profissional = 950050"))
                  .toString(),
              QStringLiteral("0/true"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT F.ID_CBO || '/' || F.indTreiCapProf || '/' || O.formProf FROM Pess_Fisica F"
                                      " JOIN Pess_Obs O ON O.ID_Pessoa = F.ID_Pessoa WHERE F.ID_Pessoa = 950050"))
                  .toString(),
              QStringLiteral("950517/0/Curso técnico em segurança"));
}

TEST_F(CadUsuarios, ASettledCpfIsLockedAndMarkedAnUnsettledOneStaysOpen)
{
    // NroDocto_Obrig 0: the CPF is the person's document; 1: not settled yet.
    // A settled number that is still empty stays open to be typed.
    for (const auto& [id, cpf, obrig, travado] :
         {std::tuple{950090, "'52998224725'", 0, true}, std::tuple{950091, "'52998224725'", 1, false},
          std::tuple{950092, "NULL", 0, false}}) {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Email, Nro_Docto, NroDocto_Obrig) VALUES"
                           " (%1, 'Ana %1', 2, 'ana%1@exemplo.com.br', %2, %3)")
                .arg(id)
                .arg(QLatin1String(cpf))
                .arg(obrig));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (%1, 'ana%1')").arg(id));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(id));
        mostraUsuario(id);
        comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
            EXPECT_EQ(f.DBEdNro_Docto->isReadOnly(), travado) << id;
            EXPECT_EQ(f.LbCPFMarca->isHidden(), obrig != 0) << id;
        }, log);
    }
}

TEST_F(CadUsuarios, ASavedUserWithoutObservationsRowGetsOneWithHisId)
{
    // A user saved before with no observations: the row typed now is his.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Email) VALUES"
                       " (950080, 'Rui Lima', 2, 'rui@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950080, 'ruilima')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950080)"));
    mostraUsuario(950080);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        EXPECT_TRUE(f.CdsPess_Obs->IsEmpty());
        f.PgcUsuarios->setCurrentWidget(f.TsDadosPessoais);
        f.DBMemoObs->setPlainText(QStringLiteral("Atende às quartas."));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Pess_Obs WHERE ID_Pessoa = 950080")).toString(),
              QStringLiteral("Atende às quartas."));
}

TEST_F(CadUsuarios, SpecialityCouncilAndOccupationComeFromTheirListsAndSearch)
{
    // The specialties come with the system (1 "Medicina do Trabalho"); id 2,
    // which no list offers, has no row of them: the test's own.
    sql(QStringLiteral("INSERT INTO Especialidades (ID_Especialidade, Descricao) VALUES (2, 'Clínica Geral')"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES"
                       " (950519, '987619', 'Zelador de treinamentos Vemo') ON CONFLICT DO NOTHING"));
    // The search dialog reaches only the modules the user's rights list: the occupations (module 3).
    sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0) ON CONFLICT DO NOTHING")
            .arg(kSupervisor));
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 1, 3, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING")
            .arg(kSupervisor));
    logado(kSupervisor, 1);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Email) VALUES"
                       " (950070, 'Dra. Vera', 2, 1, 'vera@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950070, 'vera')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950070)"));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, ID_Especialidade, Eng_Seguranca, ideOCSeg)"
                       " VALUES (950070, 0, 1, 0, 1)"));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, indTreiCapProf, Cod_Pais) VALUES (950070, 0, 105)"));
    sql(QStringLiteral("INSERT INTO Pess_Obs (ID_Pessoa, formProf) VALUES (950070, 'Licenciatura')"));
    mostraUsuario(950070);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        // The speciality: only the user's own until the list is dropped
        // down, then every one but id 2, by description.
        EXPECT_EQ(f.CdsEspecialidades->RecordCount(), 1);
        EXPECT_EQ(f.CmbEspecialidade->currentText(), QStringLiteral("Medicina do Trabalho"));
        f.CmbEspecialidade->showPopup();
        f.CmbEspecialidade->hidePopup();
        QStringList lista;
        for (f.CdsEspecialidades->First(); !f.CdsEspecialidades->Eof(); f.CdsEspecialidades->Next())
            lista << texto(f.CdsEspecialidades, "Descricao");
        EXPECT_FALSE(lista.contains(QStringLiteral("Clínica Geral"))) << lista.join(u'|').toStdString();
        EXPECT_TRUE(lista.contains(QStringLiteral("Cardiologia")) && lista.contains(QStringLiteral("Medicina do Trabalho")));
        EXPECT_LT(lista.indexOf(QStringLiteral("Cardiologia")), lista.indexOf(QStringLiteral("Medicina do Trabalho")));

        // "CAU" relabels the engineer's number and is stored as 2.
        TFrmCadUsuarios::Profissao eng = f.Profissoes.first();
        for (const auto& p : f.Profissoes)
            if (qstrcmp(p.flag, "Eng_Seguranca") == 0)
                eng = p;
        ASSERT_STREQ(eng.flag, "Eng_Seguranca");
        EXPECT_EQ(eng.Rotulo->text(), QStringLiteral("Número CREA"));
        ASSERT_TRUE(f.CmbideOCSeg->isEnabled());
        f.CmbideOCSeg->setCurrentIndex(1);
        Q_EMIT f.CmbideOCSeg->activated(1);
        EXPECT_EQ(eng.Rotulo->text(), QStringLiteral("Número CAU"));
        // Each council's caption stays beside its number once one is typed.
        for (const auto& p : f.Profissoes) {
            SCOPED_TRACE(p.flag);
            p.Nro->setText(QStringLiteral("12345"));
            EXPECT_TRUE(p.Rotulo->isVisible());
            EXPECT_FALSE(p.Rotulo->text().isEmpty());
            EXPECT_FALSE(p.Rotulo->geometry().intersects(p.Nro->geometry()));
            EXPECT_GE(p.Rotulo->width(), p.Rotulo->fontMetrics().horizontalAdvance(p.Rotulo->text()));
        }
        EXPECT_EQ(f.CdsProf_Cfg->FieldByName(QStringLiteral("ideOCSeg"))->AsInteger(), 2);

        // "Pesquisar" finds the occupation and fills its code and name.
        bool pesquisou = false;
        {
            ModalScope pesquisa([&](QDialog* d) {
                return fEscolhePesquisa(d, QStringLiteral("Zelador de treinamentos Vemo"), &pesquisou);
            });
            log.clear();
            Q_EMIT f.LbPesquisarCBO->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(pesquisou);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.EdCod_CBO->Text(), QStringLiteral("987619"));
        EXPECT_EQ(f.LbNom_Ocup->text(), QStringLiteral("Zelador de treinamentos Vemo"));
        EXPECT_FALSE(f.CdsEspecialidades->IsEmpty());
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT P.ideOCSeg || '/' || P.ID_Especialidade || '/' || F.ID_CBO FROM Prof_Cfg P"
                                      " JOIN Pess_Fisica F ON F.ID_Pessoa = P.ID_Profissional"
                                      " WHERE P.ID_Profissional = 950070"))
                  .toString(),
              QStringLiteral("2/1/950519"));
}

TEST_F(CadUsuarios, PostalCodeFillsTheAddressAndPhonesAndEmailFollowThePersonRules)
{
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    ASSERT_GT(municipio, 0);
    sql(QStringLiteral("DELETE FROM CEP WHERE Cep = '99999002'"));
    sql(QStringLiteral("INSERT INTO CEP (Cep, Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF)"
                       " VALUES ('99999002', 'R', 'Rua do Usuário', 'Centro', %1, 'Cidade Teste', 'PR')")
            .arg(municipio));
    DataPacket cfg;
    cfg.fields = {FieldDef{"Pesq_CEP", FieldType::SmallInt}};
    cfg.rows = {{1}};
    dm.CdsCfgConn->SetData(cfg);
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Email) VALUES (950060, 'Lia Souza', 2, 'lia@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950060, 'lia')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950060)"));
    mostraUsuario(950060);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->Edit();
        ds->FieldByName(QStringLiteral("Cep"))->SetAsString(QStringLiteral("99999002"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua do Usuário"));
        EXPECT_EQ(texto(ds, "Tipo_End"), QStringLiteral("R"));
        EXPECT_EQ(texto(ds, "UF"), QStringLiteral("PR"));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), municipio);
        EXPECT_FALSE(f.LbNome_Municipio->text().isEmpty());
        // The same code left again keeps what was typed by hand.
        ds->FieldByName(QStringLiteral("Endereco"))->SetAsString(QStringLiteral("Rua Digitada"));
        f.pSaiCep();
        EXPECT_EQ(texto(ds, "Endereco"), QStringLiteral("Rua Digitada"));

        // A phone leaves with the mask of its digits.
        ds->FieldByName(QStringLiteral("Fone2"))->SetAsString(QStringLiteral("11987654321"));
        Q_EMIT f.DBEdFone2->editingFinished();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone2"))->EditMask(), fMaskTelefone(QStringLiteral("11987654321")));

        ds->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("lia souza@exemplo.com"));
        log.clear();
        Q_EMIT f.DBEdEmail->editingFinished();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail inválido.")});
        ds->FieldByName(QStringLiteral("Email"))->SetAsString(QStringLiteral("lia@exemplo.com.br"));

        // "Enviar" and "Abrir" follow their fields and open them; the map shows the address.
        UrlRecorder urls({QStringLiteral("mailto"), QStringLiteral("http")});
        EXPECT_TRUE(f.LbEnviar->isEnabled());
        Q_EMIT f.LbEnviar->linkActivated(QStringLiteral("#"));
        f.DBEdSite->setText(QString());
        EXPECT_FALSE(f.LbAbrir->isEnabled());
        f.DBEdSite->setText(QStringLiteral("www.exemplo.com.br"));
        EXPECT_TRUE(f.LbAbrir->isEnabled());
        Q_EMIT f.LbAbrir->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(urls.urls, (QList<QUrl>{QUrl(QStringLiteral("mailto:lia@exemplo.com.br")),
                                          QUrl(QStringLiteral("http://www.exemplo.com.br"))}));
        QString mapa;
        {
            ModalScope resposta([&](QDialog* d) {
                if (auto* m = dynamic_cast<TFrmGoogleMaps*>(d))
                    mapa = m->EdEndereco->text() + QLatin1Char('/') + m->CmbUF->currentText();
                return int(mrCancel);
            });
            Q_EMIT f.LbPesquisarMapa->linkActivated(QStringLiteral("#"));
        }
        EXPECT_EQ(mapa, QStringLiteral("Rua Digitada/PR"));
        f.BtnOk->click();
    }, log);
    dm.CdsCfgConn->Close();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Endereco || '/' || Cep FROM Pessoas WHERE ID_Pessoa = 950060")).toString(),
              QStringLiteral("Rua Digitada/99999002"));
}

// The address's state and street type are chosen from their lists; the
// municipality's "Pesquisar" writes its code and state, the region's
// "Cadastro" its region; the server refuses a state outside the list.
TEST_F(CadUsuarios, StateAndStreetTypeComeFromTheirListsAndTheLinksSearchMunicipalityAndRegion)
{
    const int botucatu = valorSql(QStringLiteral("SELECT Cod_Municipio FROM Municipios WHERE Nome = 'Botucatu'")).toInt();
    ASSERT_GT(botucatu, 0);
    sql(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao) VALUES (931, 'Região Serrana Usuários')"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Email) VALUES (950190, 'Rui Lima', 2, 'rui@exemplo.com.br')"));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (950190, 'ruiserra')"));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (950190)"));
    mostraUsuario(950190);

    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        ClientDataSet* ds = f.Cadastro();
        f.PgcUsuarios->setCurrentWidget(f.TsDadosPessoais);
        QStringList ufs;
        for (int i = 0; i < f.CmbUF->count(); ++i)
            ufs << f.CmbUF->itemText(i);
        EXPECT_EQ(ufs, (QStringList{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"}));
        EXPECT_EQ(f.CmbTipo_End->count(), linhas(QStringLiteral("Tipos_Logradouro")));
        const int avenida = f.CmbTipo_End->findData(QStringLiteral("AV"));
        ASSERT_GE(avenida, 0);
        EXPECT_EQ(f.CmbTipo_End->itemText(avenida),
                  QStringLiteral("AV - ") + valorSql(QStringLiteral("SELECT Descricao FROM Tipos_Logradouro WHERE Tipo_End = 'AV'")).toString());
        f.CmbTipo_End->setCurrentIndex(avenida);
        Q_EMIT f.CmbTipo_End->activated(avenida);
        EXPECT_EQ(texto(ds, "Tipo_End"), QStringLiteral("AV"));

        // The search opened by "Pesquisar", then by a name typed where the
        // code goes: the code edit loses the focus to the open search and
        // tells its editing finished, which opens no second search (the
        // first would be left with no rows).
        for (const bool digitado : {false, true}) {
            int buscas = 0;
            ModalScope pesquisa([&](QDialog* d) {
                ++buscas;
                Q_EMIT f.DBEdCod_Municipio->editingFinished();
                return fEscolhePesquisa(d, QStringLiteral("Botucatu"));
            });
            if (digitado) {
                ds->FieldByName(QStringLiteral("Cod_Municipio"))->Clear();
                f.DBEdCod_Municipio->setFocus();
                QTest::keyClicks(f.DBEdCod_Municipio, QStringLiteral("Botucatu"));
                Q_EMIT f.DBEdCod_Municipio->editingFinished();
            } else {
                Q_EMIT f.LbPesqMunicipio->linkActivated(QStringLiteral("#"));
            }
            EXPECT_EQ(buscas, 1) << (digitado ? "typed" : "Pesquisar");
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
        }
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Cod_Municipio"))->AsInteger(), botucatu);
        EXPECT_EQ(f.LbNome_Municipio->text(), QStringLiteral("Botucatu"));
        EXPECT_EQ(f.CmbUF->currentText(), QStringLiteral("SP"));

        bool regioes = false;
        {
            ModalScope pesquisa([&](QDialog* d) {
                auto* p = dynamic_cast<TFrmPesquisa*>(d);
                regioes = p && p->BtnIncluir->isEnabled(); // regions can be added there
                return fEscolhePesquisa(d, QStringLiteral("Serrana Usuários"));
            });
            Q_EMIT f.LbCadastroRegiao->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(regioes);
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID_Regiao"))->AsInteger(), 931);
        EXPECT_EQ(f.CmbRegiao->currentText(), QStringLiteral("Região Serrana Usuários"));

        // A state outside the list, written past the list: the server refuses it.
        ds->FieldByName(QStringLiteral("UF"))->SetAsString(QStringLiteral("XX"));
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("A UF \"XX\" não é uma unidade da federação. Escolha a UF na lista.")});
        EXPECT_EQ(valorSql(QStringLiteral("SELECT coalesce(UF, '') FROM Pessoas WHERE ID_Pessoa = 950190")).toString(), QString());
        f.CmbUF->setCurrentIndex(f.CmbUF->findText(QStringLiteral("SP")));
        Q_EMIT f.CmbUF->activated(f.CmbUF->currentIndex());
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_End, Cod_Municipio, UF, ID_Regiao) FROM Pessoas"
                                      " WHERE ID_Pessoa = 950190"))
                  .toString(),
              QStringLiteral("AV|%1|SP|931").arg(botucatu));
}

} // namespace
