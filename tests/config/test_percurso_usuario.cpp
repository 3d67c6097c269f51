// A supervisor's day with the users' register, from the main window as a user
// goes: he includes a doctor (person pre-check, name, CPF, login, password,
// the doctor's council number), finds him again, records him as the trainer
// (occupation and background), gives him a logon company with the doctor's
// week and a client company, grants him the clients through "Controle de
// Acesso" and leaves; the doctor's first login asks for a new password, and
// his main window opens what his rights allow and refuses the rest.

#include "NovoUsuarioSupport.h"
#include "PercursoTestSupport.h"

#include "config/UCadUsuarios.h"
#include "config/UControle_Acesso.h"
#include "core/UExcecoes.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/MaskEdit.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 960001;
// Fixed id, so the checks can name the client directly: the doctor's companies are expected to
// read "1:0 960100:1" once this one is added.
constexpr int kCliente = 960100;
const QString kSenhaChefe = QStringLiteral("Ch3fe");
// Longer than the eight characters the login once took.
const QString kNovaSenhaMedico = QStringLiteral("Pedr0! medicina do trabalho 2026");

// Both tests log in as the supervisor that SetUp puts in the database, and they share that
// database, so rows written by one test are still there for the other. Each test starts the
// program through fIniciaPrograma, answers the modal dialogs with ModalScope callbacks, and
// compares what the windows show with what the tables hold.
class PercursoUsuario : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Made once for the suite's database.
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kChefe)) > 0)
            return;
        // The supervisor's person row is the one the test above looks for, and it stands for the
        // client below as well: when it exists, both are skipped, so the fixed ids are not
        // inserted twice.
        fCriaSupervisor(kChefe, QStringLiteral("Sandra Chefe"), QStringLiteral("sandra"), kSenhaChefe);
        // The first test finds this company by typing "Metalúrgica" in the company search and
        // "Metal" in the clients' list, so the start of the name matters to it.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Metalúrgica Horizonte Ltda', 'Horizonte', 1, '11444777000161', 1, 0)")
                .arg(kCliente));
    }

    // Finds a rights check box by its control name. A wrong name, or a control of another type,
    // gives null from the cast and is reported with that name. EXPECT is used because GoogleTest's
    // ASSERT macros cannot return from a function that has a value to return.
    static QCheckBox* caixa(TFrmControle_Acesso& f, const char* nome)
    {
        auto* c = qobject_cast<QCheckBox*>(f.Controle(QString::fromLatin1(nome)));
        EXPECT_NE(c, nullptr) << nome;
        return c;
    }
};

TEST_F(PercursoUsuario, ASupervisorRegistersADoctorWhoLogsInChangesHisPasswordAndReachesOnlyHisModules)
{
    const char* pasta = "16";
    // The name of company 1 is read from the database instead of being written here; its first
    // word later becomes the search text when the doctor gets his logon company.
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();
    ASSERT_FALSE(empresa.isEmpty());

    // The supervisor starts the program.
    RespostaLogin chefe{QStringLiteral("sandra"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    // fIniciaPrograma leaves in janelas the names of the windows it answered. The supervisor meets
    // the login alone, while the doctor's first login further down must list a second window.
    ASSERT_EQ(chefe.janelas, QStringList{QStringLiteral("FrmLogin")});
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Usuários"));
    captura(frm.get(), pasta, "03-supervisor-usuarios");

    // Include: the pre-check with the CPF, then the record.
    bool visto = false;
    {
        // The callback has to be in place before BtnIncluirClick, because the dialogs run inside
        // that call. The closing brace ends it, so the later edit can install its own.
        ModalScope modal(fNovoUsuarioResposta(
            log,
            {QStringLiteral("52998224725"), QStringLiteral("Pedro Álvares Médico"), QStringLiteral("pedro"),
             QStringLiteral("Ini12"), QStringLiteral("123456"), QStringLiteral("SP")},
            visto, [&](TFrmCadUsuarios& f) {
                EXPECT_EQ(f.Modo(), 0);
                // The eleven digits typed in the pre-check, 52998224725, come back through the
                // field's mask with dots and a hyphen.
                EXPECT_EQ(f.DBEdNro_Docto->text(), QStringLiteral("529.982.247-25"));
                EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Usuários - Incluindo novo registro"));
                // His password is his own to change: the first login asks him
                // for one.
                EXPECT_TRUE(f.DBCkbAlt_Senha->isChecked());
                f.DBCkbAlt_Senha->click();
                captura(&f, pasta, "04-novo-usuario-geral");
                // The form fits a 1366 x 768 screen with its title bar.
                EXPECT_LE(f.minimumSizeHint().width(), 1366);
                EXPECT_LE(f.minimumSizeHint().height(), kAlturaSobBarra);
                f.PgcUsuarios->setCurrentWidget(f.TsDadosPessoais);
                digita(f.DBEdEmail, QStringLiteral("pedro@clinica.com.br"));
                captura(&f, pasta, "05-novo-usuario-dados-pessoais");
            }));
        // The button passed in tells the handler what to do: BtnIncluir opens the form with Modo
        // 0, BtnEditar further down opens it with Modo 1.
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    ASSERT_TRUE(visto);
    // The id is not known beforehand, so it is looked up by the login just registered. The later
    // queries and the doctor's own login are checked against it.
    const int id = valorSql(QStringLiteral("SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = 'pedro'")).toInt();
    ASSERT_GT(id, 0);
    // One string checks five columns in order: Usuario, Nro_Docto, Medico, Nro_CRM and UF_CRM. The
    // CPF is stored without its mask. A null in any column makes the whole concatenation null, and
    // a missing Prof_Cfg row leaves the join empty, so either one fails the comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT P.Usuario || '/' || P.Nro_Docto || '/' || PC.Medico || '/' || PC.Nro_CRM"
                                      " || '/' || PC.UF_CRM FROM Pessoas P JOIN Prof_Cfg PC ON PC.ID_Profissional ="
                                      " P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("2/52998224725/0/123456/SP"));

    // He finds the doctor and gives him his companies and rights.
    frm->EdTextoPesquisa->setText(QStringLiteral("Pedro"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Exactly one row must be left, since Editar is pressed next without choosing a row.
    ASSERT_EQ(dm.CdsUsuarios->RecordCount(), 1);
    captura(frm.get(), pasta, "06-supervisor-encontra-o-medico");
    // Cleared again, otherwise the value left by the include would satisfy the check after the
    // edit even if the form never opened.
    visto = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
            // Any other dialog is cancelled and leaves visto false, which the ASSERT after the
            // block turns into a failure.
            if (!f)
                return int(mrCancel);
            visto = true;
            EXPECT_EQ(f->Modo(), 1);
            captura(f, pasta, "07-medico-geral");


            f->PgcUsuarios->setCurrentWidget(f->TsEmpresasLogon);
            {
                // The search opens on top of the user form, which is still inside its own modal
                // callback. This inner callback answers it and ends right after the click, as do
                // the ones for the client search and the access rights.
                ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, empresa.section(u' ', 0, 0)); });
                f->BtnIncluirEmpresa->click();
            }
            EXPECT_EQ(f->CdsUsu_Empresas->RecordCount(), 1);
            // A doctor's logon company comes with the default week.
            EXPECT_EQ(f->CdsUsu_MedHorario->RecordCount(), 7);
            captura(f, pasta, "08-medico-empresa-logon-e-semana");

            EXPECT_TRUE(f->PgcUsuarios->isTabVisible(f->PgcUsuarios->indexOf(f->TsEmpresasClientes)));
            f->PgcUsuarios->setCurrentWidget(f->TsEmpresasClientes);
            {
                ModalScope busca([&](QDialog* b) { return fEscolhePesquisa(b, QStringLiteral("Metalúrgica")); });
                f->BtnIncluirCliente->click();
            }
            captura(f, pasta, "09-medico-empresa-cliente");

            {
                ModalScope direitos([&](QDialog* c) {
                    auto* acesso = dynamic_cast<TFrmControle_Acesso*>(c);
                    if (!acesso)
                        return int(mrCancel);
                    acesso->Expansor(1)->click();
                    // A new user has no group: "Cadastros" first, then the clients.
                    caixa(*acesso, "CkbM1")->click();
                    caixa(*acesso, "CkbC124")->click();
                    captura(acesso, pasta, "10-controle-de-acesso");
                    acesso->BtnOk->click();
                    // The dialog's own result goes back to the caller, so the rights count as
                    // confirmed only if BtnOk really accepted them.
                    return acesso->result();
                });
                f->BtnControleAcesso->click();
            }

            // He also trains the clinic's staff: the box adds the sub-page of
            // his background beside his council registration, and the form
            // keeps its size within the screen.
            f->PgcUsuarios->setCurrentWidget(f->TsGeral);
            // Taken before the box is ticked, to be compared once the extra sub-page has been
            // shown and filled in.
            const QSize tamanho = f->size();
            f->DBCkbindTreiCapProf->click();
            EXPECT_TRUE(f->PgcProfissional->isTabVisible(f->PgcProfissional->indexOf(f->TsFormacao)));
            captura(f, pasta, "10b-medico-registro-e-treinamento");
            f->PgcProfissional->setCurrentWidget(f->TsFormacao);
            f->EdCod_CBO->setFocus();
            digita(f->EdCod_CBO, QStringLiteral("2251-40"));
            // The occupation's name is checked before the focus moves on, so the signal that Enter
            // or leaving the field would give is emitted by hand.
            Q_EMIT f->EdCod_CBO->editingFinished();
            EXPECT_EQ(f->LbNom_Ocup->text(), QStringLiteral("Médico do trabalho"));
            f->DBMemoformProf->setFocus();
            f->DBMemoformProf->setPlainText(QStringLiteral("Residência em Medicina do Trabalho; instrutor de NR-7."));
            captura(f, pasta, "10c-medico-formacao-do-profissional");
            EXPECT_EQ(f->size(), tamanho);
            EXPECT_LE(f->width(), 1366);
            EXPECT_LE(f->height(), kAlturaSobBarra);
            EXPECT_LE(f->minimumSizeHint().width(), 1366);
            EXPECT_LE(f->minimumSizeHint().height(), kAlturaSobBarra);
            // Emptied just before OK, so that a message found afterwards can only come from
            // saving.
            log.clear();
            f->BtnOk->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    ASSERT_TRUE(visto);
    // Ordering by Tipo_Empresa makes the text predictable: the logon company comes first as 1:0,
    // the client company second as 960100:1.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Empresa || ':' || Tipo_Empresa, ' ' ORDER BY Tipo_Empresa)"
                                      " FROM Usu_Empresas WHERE ID_Usuario = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1:0 %1:1").arg(kCliente));
    EXPECT_EQ(linhas(QStringLiteral("Usu_MedHorario"), QStringLiteral("ID_Usuario = %1 AND ID_Empresa = 1").arg(id)), 7);
    // The three inner joins return a row only if the person, the occupation and the notes were all
    // saved. The code typed as 2251-40 is stored as 225140, and the ticked trainer box is stored
    // as 0.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT F.indTreiCapProf || '/' || C.Cod_CBO || '/' || O.formProf FROM Pess_Fisica F"
                                      " JOIN CBO_Ocupacoes C ON C.ID_CBO = F.ID_CBO JOIN Pess_Obs O ON O.ID_Pessoa ="
                                      " F.ID_Pessoa WHERE F.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("0/225140/Residência em Medicina do Trabalho; instrutor de NR-7."));

    // The supervisor leaves; the doctor starts the program.
    frm.reset();
    // The supervisor's window is destroyed first and his session closed next, so the doctor's
    // start has to go through the login again.
    pLogoutServidor();
    // Besides the login and first password, these answers carry the new password for the window
    // that asks for it, and the folder for the captures.
    RespostaLogin medico{QStringLiteral("pedro"), QStringLiteral("Ini12"), 1, kNovaSenhaMedico, pasta};
    frm = fIniciaPrograma(medico);
    EXPECT_EQ(medico.janelas, (QStringList{QStringLiteral("FrmLogin"), QStringLiteral("FrmAltera_Senha")}))
        << "the first login asks for a new password";
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), id);
    EXPECT_EQ(mainWindowState().MinhaConta1.Caption, QStringLiteral("Olá Pedro Álvares Médico"));
    captura(frm.get(), pasta, "11-medico-pagina-inicial");

    // His rights: the clients open, the users are refused.
    log.clear();
    // The log is emptied before each entry is chosen, so its count belongs to that entry alone: no
    // message for the clients, exactly one for the users.
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(frm->DBGridPrincipal->isVisible());
    frm->EdTextoPesquisa->setText(QStringLiteral("Metal"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // A minimum and not an exact count, because other clients in the shared database may match
    // "Metal" too.
    EXPECT_GE(dm.CdsClientes->RecordCount(), 1);
    captura(frm.get(), pasta, "12-medico-clientes");
    log.clear();
    fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Usuários"));
    EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
    // The grid was visible a moment ago with the clients; the refusal must also hide it, not just
    // show a message.
    EXPECT_FALSE(frm->DBGridPrincipal->isVisible());
    captura(frm.get(), pasta, "13-medico-usuarios-recusado");

    // The new password is the one that logs in now.
    frm.reset();
    pLogoutServidor();
    // Asks the server directly, without the login window. The session text tells the outcome:
    // empty when refused, filled when accepted.
    TDMUsuariosClient usuarios(dm.SQLConn);
    QString sessao;
    // The old password is tried while sessao is still empty. After a successful login, the check
    // for an empty session would depend on the refused call clearing it.
    usuarios.fLogin_Usuario(QStringLiteral("pedro"), QStringLiteral("Ini12"), sessao);
    EXPECT_TRUE(sessao.isEmpty());
    usuarios.fLogin_Usuario(QStringLiteral("pedro"), kNovaSenhaMedico, sessao);
    EXPECT_FALSE(sessao.isEmpty());
}

// A supervisor blocks a user's logon company by a click in its "Ativa"
// cell: the company reads "Não" and the user's login into it is refused;
// a second click makes it active again and the login goes through.
TEST_F(PercursoUsuario, AClickInTheAtivaCellBlocksALogonCompanyAndTheLoginRefusesIt)
{
    // Used by plain inserts below, so this id must be free when the test starts.
    constexpr int kBia = 960010;
    const QString senhaBia = QStringLiteral("Bia-2026-segura");
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status, Email) VALUES"
                       " (%1, 'Beatriz Recepção', 2, 0, 'bia@clinica.com.br')")
            .arg(kBia));
    sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Deve_AltSenha) VALUES (%1, 'bia', 1)").arg(kBia));
    sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kBia));
    // The table keeps a hash, so the password goes through the server's own fHashSenha; the plain
    // text is used again only when Bia logs in.
    sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
            .arg(kBia)
            .arg(server::fHashSenha(senhaBia)));
    // The link starts with Status 0, which the grid shows as "Sim"; 1 is shown as "Não".
    sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (%1, 1, 0, 0)")
            .arg(kBia));
    // Queries the table at each call, so it tells what has really been saved and not what the open
    // form holds.
    const auto status = [] {
        return valorSql(QStringLiteral("SELECT Status FROM Usu_Empresas WHERE ID_Usuario = %1 AND ID_Empresa = 1")
                            .arg(kBia))
            .toInt();
    };
    auto anterior = acoesAplicacao().Termina;
    acoesAplicacao().Termina = [] {};
    // Puts the replaced action back however the test ends, including the early return of a failed
    // ASSERT; otherwise the empty one would stay for the tests that follow.
    const auto restaura = qScopeGuard([&] { acoesAplicacao().Termina = anterior; });

    // The order matters, as the second pass starts from what the first one saved: Status goes from
    // 0 to 1, then from 1 back to 0. Each pass is a full round: the supervisor clicks and leaves,
    // then Bia tries to log in.
    for (const bool bloqueia : {true, false}) {
        SCOPED_TRACE(bloqueia ? "blocked" : "active again");
        RespostaLogin chefe{QStringLiteral("sandra"), kSenhaChefe};
        auto frm = fIniciaPrograma(chefe);
        fEscolheEntrada(*frm, frm->LvConfiguracoes, QStringLiteral("Usuários"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Beatriz"));
        Guard([&] { frm->BtnPesquisaClick(); });
        ASSERT_EQ(dm.CdsUsuarios->RecordCount(), 1);
        bool visto = false;
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmCadUsuarios*>(d);
                if (!f)
                    return int(mrCancel);
                visto = true;
                f->PgcUsuarios->setCurrentWidget(f->TsEmpresasLogon);
                DBGrid* grade = f->DBGridEmpresas;
                // The column is found by its field, so the test does not depend on the order of
                // the grid's columns; the header check then confirms it is the one titled "Ativa".
                const int ativa = grade->ColumnOf(QStringLiteral("Status"));
                // Row 0 is enough, since Bia was given a single logon company.
                const QModelIndex celula = grade->model()->index(0, ativa);
                EXPECT_EQ(grade->model()->headerData(ativa, Qt::Horizontal).toString(), QStringLiteral("Ativa"));
                EXPECT_EQ(celula.data().toString(), bloqueia ? QStringLiteral("Sim") : QStringLiteral("Não"));
                // A click elsewhere in the row changes nothing.
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                  grade->visualRect(grade->model()->index(0, grade->ColumnOf(QStringLiteral("Nome_Empresa"))))
                                      .center());
                // Still the value the pass began with: 0 when about to block, 1 when about to
                // reactivate.
                EXPECT_EQ(status(), bloqueia ? 0 : 1);
                log.clear();
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualRect(celula).center());
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(status(), bloqueia ? 1 : 0) << "saved at once";
                // The index is asked for again instead of reusing celula, because a QModelIndex
                // should not be kept across changes to its model.
                EXPECT_EQ(grade->model()->index(0, ativa).data().toString(),
                          bloqueia ? QStringLiteral("Não") : QStringLiteral("Sim"));
                captura(f, "17", bloqueia ? "01-empresa-bloqueada" : "03-empresa-ativa");
                // The form is left with Cancelar, so the login below also shows that the change
                // holds without an OK.
                f->BtnCancelar->click();
                return f->result();
            });
            Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
        }
        ASSERT_TRUE(visto);
        frm.reset();
        pLogoutServidor();

        // Drops the messages of the supervisor's part, because the log must now hold only what
        // Bia's login produces.
        log.clear();
        RespostaLogin bia{QStringLiteral("bia"), senhaBia, 1};
        frm = fIniciaPrograma(bia);
        if (bloqueia) {
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Conta do usuário bloqueada para efetuar login nesta empresa.")});
            // The refused login must leave no user behind: the dataset is either closed or empty.
            EXPECT_FALSE(dm.CdsUsuConn->Active() && !dm.CdsUsuConn->IsEmpty());
        } else {
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            // ASSERT stops here if the dataset is closed, before its field is read.
            ASSERT_TRUE(dm.CdsUsuConn->Active());
            EXPECT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kBia);
        }
        frm.reset();
        // Ends this pass's session, so that the next one can begin with the supervisor's login.
        pLogoutServidor();
    }
}

} // namespace
