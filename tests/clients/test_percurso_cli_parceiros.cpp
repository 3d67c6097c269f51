// A provider partner's client companies from the main window, as a user
// goes: the supervisor opens a "Prestador" partner, includes a client company
// from its CNPJ on "Prestador - Clientes", finds it there again, gives it a
// work environment and a position, and builds its PCMSO structure (the
// environment, the position, two risk factors of an ergonomic group, one of
// a physical group, each drawn in its colour, and a requested exam); its
// coordinating physician is chosen among the physicians who are users; its
// environment and position are not deleted from their pages; an employee is
// registered without CPF and NIS and opened again from the employees page.
// With VEMO_CAPTURAS the windows are saved as pictures.

#include "config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_Cargos.h"
#include "clients/UCadCli_Lotacoes.h"
#include "clients/UCadCli_Parceiros.h"
#include "clients/UCadParceiros.h"
#include "core/UCadValidaNovo.h"
#include "core/UPesquisa.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "riskmaps/MapasRiscos.h"
#include "riskmaps/UCadIncluirRiscos.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed ids let limpa delete these people by number; the client company and the employee get
// theirs on saving and are found by CNPJ and by name.
constexpr int kChefe = 960501;
constexpr int kParceiro = 960502;
constexpr int kGrupo = 974;       // an ergonomic risk group (Tipo_Risco 4)
// Both agents belong to kGrupo, so choosing the whole group in the risk picker must add two rows.
constexpr int kAgentes[] = {9741, 9742};
constexpr int kGrupoFisico = 975; // a physical risk group in green
constexpr int kAgenteFisico = 9751;
constexpr int kExame = 990451;
constexpr int kMedica = 960503;        // a physician who is a user
constexpr int kMedicoSemLogin = 960504; // a physician who is no user
// limpa finds the employee by this exact name, so a person of the same name in the test database
// would be removed too.
const QString kFuncionario = QStringLiteral("Funcionária Percurso Parceiro");
const QString kRecusaExclusao = QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o"
                                               " Supervisor Vemo® ou o Suporte Técnico.");
// Used both to create the supervisor and to log in, so the two cannot drift apart.
const QString kSenhaChefe = QStringLiteral("Cl13nt3P");
// The client company's number. The partner has another number with the same first eight digits, so
// lookups must compare all of it.
const QString kCNPJ = QStringLiteral("40050050000106");
const char* const kPasta = "41";

// Fixture for one long walk through the windows. The tables are seeded directly with what the user
// expects to find, and resposta says how the next dialog is to be answered; the test changes it
// before each click that opens one.
class PercursoCliParceiros : public CadastrosServidor {
protected:
    // The walk opens dialogs of three areas, so the forms of clients, risk maps and employees are
    // all registered.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        riskmaps::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Leftovers go first, because the people inserted below have no conflict clause and would
        // collide with them.
        limpa();
        fCriaSupervisor(kChefe, QStringLiteral("Paulo Prestador"), QStringLiteral("paulo41"), kSenhaChefe);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Parceiro, Status)"
                           " VALUES (%1, 'Prestadora Percurso Clientes Ltda', 'Prestadora', '40050050000289', 1, 1, 0)")
                .arg(kParceiro));
        // 0 means yes in these flags: the partner is a provider (Prestadora 0) and not accredited
        // (Credenciada 1). The page of client companies depends on the partner being a provider.
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, Prestadora, Contabilidade) VALUES (%1, 1, 0,"
                           " 1)")
                .arg(kParceiro));
        // The group is stored in red on purpose: its risks must still be drawn in the fixed
        // yellow. Groups, agents and the exam are not removed by limpa, hence the conflict
        // clauses.
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, Cor, Status) VALUES (%1,"
                           " 'Ergonômico Percurso', 4, 'clRed', 0) ON CONFLICT DO NOTHING")
                .arg(kGrupo));
        // The counterpart to the red group: here the stored colour does count, and clGreen is
        // expected as RGB 0, 128, 0.
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, Cor, Status) VALUES (%1,"
                           " 'Físico Percurso', 1, 'clGreen', 0) ON CONFLICT DO NOTHING")
                .arg(kGrupoFisico));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (%1, %2,"
                           " 'Ruído contínuo (percurso)', 0) ON CONFLICT DO NOTHING")
                .arg(kAgenteFisico)
                .arg(kGrupoFisico));
        // %3 stands in both rows, so agents 9741 and 9742 land in group 974 with three arguments.
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (%1, %3,"
                           " 'Postura inadequada (percurso)', 0), (%2, %3, 'Levantamento de peso (percurso)', 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kAgentes[0])
                .arg(kAgentes[1])
                .arg(kGrupo));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1,"
                           " 'Exame Percurso PCMSO', 0, 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
        // The two physicians differ in being users: the first has Usuario 2 and a Usu_Cfg row, the
        // second has 0 and none. Both get Medico 0, which is yes, in Prof_Cfg.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
                           " (%1, 'Dra. Lúcia Percurso', 2, 1, 0), (%2, 'Dr. Sem Login Percurso', 0, 1, 0)")
                .arg(kMedica)
                .arg(kMedicoSemLogin));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario) VALUES (%1, 'lucia41')").arg(kMedica));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, 0), (%2, 0)")
                .arg(kMedica)
                .arg(kMedicoSemLogin));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    // Returns a subselect, not an id, so each statement looks the company up when it runs. When
    // the company does not exist the set is empty and nothing is deleted.
    static QString empresa()
    {
        return QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(kCNPJ);
    }

    // Deletes the employee, the physicians' settings, the company, the partner and finally the
    // physicians. Each person goes after the rows found through it.
    static void limpa()
    {
        const QString funcionario =
            QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nome = '%1')").arg(kFuncionario);
        // The employee's link is found through the company, so it has to go while the company's
        // person still exists.
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN ") + empresa());
        for (const char* t : {"Pess_Fisica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + funcionario);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + funcionario);
        const QString medicos = QStringLiteral("(%1, %2)").arg(kMedica).arg(kMedicoSemLogin);
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional IN ") + medicos);
        sql(QStringLiteral("DELETE FROM Usu_Cfg WHERE ID_Usuario IN ") + medicos);
        for (const char* t : {"Cli_ParLotacoes", "Cli_Parceiros", "Cli_Lotacoes", "Cli_Cargos", "Cli_AD"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + empresa());
        for (const char* t : {"Pess_Juridica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + empresa());
        // From here on empresa() finds nobody, so every delete that relies on it stands above.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + empresa());
        sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + medicos);
    }

    // Answer to the next modal dialog. It receives the dialog, works on it and returns the modal
    // result; while it is empty, dialogs are cancelled.
    std::function<int(QDialog*)> resposta;

    // The search dialog: the text searched, every row found chosen.
    static std::function<int(QDialog*)> escolheTodos(const QString& texto, const char* captura_, int linhas)
    {
        // linhas is the number of rows the search must find; a null captura_ takes no picture.
        return fEscolheTodos(texto, kPasta, captura_, linhas);
    }

    // Clicks OK and requires the dialog to close. A form that refuses to save stays visible, and
    // the failure then shows what it said.
    void confirma(QDialog* f, QPushButton* ok)
    {
        // The log may hold older messages. With 3 before the click and 5 after it, mid(3) prints
        // the two the click produced.
        const qsizetype antes = log.texts().size();
        ok->click();
        EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString() << ": "
                                     << log.texts().mid(antes).join(u'|').toStdString();
    }

    // Writes to the form's dataset and not to its edit boxes. The CNPJ is missing here because it
    // was already given in the dialog before the form.
    static void preencheEmpresa(TFrmCadCli_Parceiros* f)
    {
        ClientDataSet* p = f->Cadastro();
        for (const auto& [campo, valor] :
             {std::pair{"Nome", QStringLiteral("Metalúrgica Cliente do Parceiro Ltda")},
              std::pair{"Fantasia", QStringLiteral("Metalúrgica")}, std::pair{"Tipo_End", QStringLiteral("R")},
              std::pair{"Endereco", QStringLiteral("das Indústrias")}, std::pair{"End_Nro", QStringLiteral("41")},
              std::pair{"Bairro", QStringLiteral("Distrito Industrial")}, std::pair{"Cep", QStringLiteral("01001000")},
              std::pair{"UF", QStringLiteral("SP")}, std::pair{"Fone1", QStringLiteral("1141414141")}})
            p->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
        p->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(3550308);
    }
};

// The steps are nested as the windows are: main window, partner, client company, and the small
// dialogs on top. Each click that opens a dialog returns when that dialog is closed, so the checks
// after it see the finished step. The database is read at the end, when all windows are closed.
TEST_F(PercursoCliParceiros, AProvidersClientWithItsEnvironmentPositionAndPcmsoStructure)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("paulo41");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    // The function is copied before it is called, because the handlers assign a new one to
    // resposta while they run; without the copy that would destroy the function being executed.
    ModalScope modal([&](QDialog* d) {
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Parceiros"));
    // Everything below works on the partners' module, so the test stops if the entry did not open
    // it.
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 19);

    // The client company, included from its CNPJ on the partner's page.
    bool empresaVista = false;
    // Serves two dialogs in a row: the one asking for the CNPJ fails the cast and goes to
    // fPreCadastro, then the company form arrives and is filled in.
    std::function<int(QDialog*)> naEmpresa = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(d);
        if (!f)
            return fPreCadastro(kCNPJ, 1)(d);
        // The checks in a handler count for nothing if it is not called, so each one raises a flag
        // that is tested after the click.
        empresaVista = true;
        EXPECT_EQ(f->Modo(), 0);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Vemo® q5 - Clientes de Parceiros - Incluindo novo registro"));
        EXPECT_EQ(f->EdID_Parceiro->text(), QString::number(kParceiro));
        EXPECT_EQ(f->EdNome_Parceiro->text(), QStringLiteral("Prestadora Percurso Clientes Ltda"));
        // The new client starts with Bloqueado 1; the same value is expected in the saved row at
        // the end.
        EXPECT_EQ(f->CdsCli_Parceiros->FieldByName(QStringLiteral("Bloqueado"))->AsInteger(), 1);
        EXPECT_TRUE(f->PgcCli_Parceiros->isTabVisible(f->PgcCli_Parceiros->indexOf(f->TbsPCMSO)));
        confereCabeNaTela(f, f->PgcCli_Parceiros);
        preencheEmpresa(f);
        captura(f, kPasta, "01-cliente-parceiro-geral");
        confirma(f, f->BtnOk);
        return f->result();
    };
    bool parceiroVisto = false;
    // Answers the partner form and stays active until that form closes, as the rest of the walk
    // happens inside it. Its local variables can be captured by reference for the same reason.
    resposta = [&](QDialog* d) {
        auto* p = dynamic_cast<TFrmCadParceiros*>(d);
        if (!p)
            return int(mrCancel);
        parceiroVisto = true;
        EXPECT_TRUE(p->PgcParceiro->isTabVisible(p->PgcParceiro->indexOf(p->TbsPrestClientes)));
        p->PgcParceiro->setCurrentWidget(p->TbsPrestClientes);
        // Must be set before the click, since the click does not return until the dialogs it opens
        // are answered.
        resposta = naEmpresa;
        EXPECT_TRUE(p->BtnInCliente->isEnabled());
        log.clear();
        p->BtnInCliente->click();
        EXPECT_TRUE(empresaVista) << log.texts().join(u'|').toStdString();
        // Found again by the partner's search.
        p->Clientes.EdTexto->setText(QStringLiteral("Metalúrgica"));
        log.clear();
        // setText does not start a search, so the signal that the Enter key would give is sent by
        // hand.
        Q_EMIT p->Clientes.EdTexto->returnPressed();
        EXPECT_EQ(dm.CdsPar_Clientes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        captura(p, kPasta, "02-prestador-clientes");

        // Its environment, its position and its PCMSO structure.
        bool edicaoVista = false;
        // Takes over for the same form class, now opened to edit the saved company, which is why
        // Modo is 1 and not 0.
        resposta = [&](QDialog* e) {
            auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(e);
            if (!f)
                return int(mrCancel);
            edicaoVista = true;
            EXPECT_EQ(f->Modo(), 1);
            f->PgcCli_Parceiros->setCurrentWidget(f->Ambientes.Pagina);
            resposta = [](QDialog* l) {
                auto* amb = dynamic_cast<TFrmCadCli_Lotacoes*>(l);
                if (!amb)
                    return int(mrCancel);
                // The environment dialog serves more than one kind; the open client form decides
                // which, and here it must be 2.
                EXPECT_EQ(amb->TipoLotacao(), 2) << "work environments while the partner's client is open";
                amb->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Caldeiraria"));
                amb->Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetAsInteger(0);
                amb->BtnOk->click();
                return amb->result();
            };
            f->Ambientes.BtnIncluir->click();
            f->PgcCli_Parceiros->setCurrentWidget(f->Cargos.Pagina);
            // Replaces the environment's answer before the position dialog opens; the old one
            // would fail its cast and cancel.
            resposta = [](QDialog* c) {
                auto* cargo = dynamic_cast<TFrmCadCli_Cargos*>(c);
                if (!cargo)
                    return int(mrCancel);
                cargo->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Caldeireiro"));
                cargo->BtnOk->click();
                return cargo->result();
            };
            f->Cargos.BtnIncluir->click();
            // The environment Caldeiraria starts with the same letters, so a single hit also shows
            // that this page searches positions alone.
            f->Cargos.EdTexto->setText(QStringLiteral("Cald"));
            Q_EMIT f->Cargos.EdTexto->returnPressed();
            EXPECT_EQ(f->Cargos.LbQtde->text(), QStringLiteral("1 Registro(s)"));

            f->PgcCli_Parceiros->setCurrentWidget(f->TbsPCMSO);
            // The structure is built from the top: while no environment is in it, the button for
            // positions stays disabled.
            EXPECT_TRUE(f->BtnInLotacao->isEnabled());
            EXPECT_FALSE(f->BtnInCargo->isEnabled());
            // The search must find the one environment created above, which is chosen and becomes
            // the first row of the structure.
            resposta = escolheTodos(QStringLiteral("Caldeiraria"), "03-pesquisa-ambientes", 1);
            log.clear();
            f->BtnInLotacao->click();
            EXPECT_EQ(f->CdsCli_ParLotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            // This answer stays in place for both clicks below, so the second one offers exactly
            // the same position.
            resposta = escolheTodos(QStringLiteral("Caldeireiro"), nullptr, 1);
            f->BtnInCargo->click();
            EXPECT_EQ(f->CdsCli_ParCargos->RecordCount(), 1);
            // The same position again adds nothing.
            f->BtnInCargo->click();
            EXPECT_EQ(f->CdsCli_ParCargos->RecordCount(), 1);
            // Every agent of a group from the risk picker.
            const auto grupo = [](const QString& nome, const char* captura_) {
                // name and picture are captured by value, because the returned function runs after
                // the call to grupo has ended.
                return [nome, captura_](QDialog* r) {
                    auto* riscos = dynamic_cast<TFrmCadIncluirRiscos*>(r);
                    if (!riscos)
                        return int(mrCancel);
                    // The title shows that the risks will go to the environment and position now
                    // selected in the structure.
                    EXPECT_EQ(riscos->windowTitle(),
                              QStringLiteral("Vemo® q5 - Incluir Riscos no Setor Caldeiraria, no Cargo Caldeireiro"));
                    auto* cmb = riscos->findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
                    const int i = cmb->findText(nome);
                    // findText gives -1 for a missing text, so a group absent from the list shows
                    // up here and not as a wrong count later.
                    EXPECT_GE(i, 0);
                    cmb->showPopup();
                    // Setting the index from code does not emit activated, which Qt sends for a
                    // user's choice, so it is emitted on the next line. The link that selects all
                    // agents is triggered by its signal in the same way.
                    cmb->setCurrentIndex(i);
                    Q_EMIT cmb->activated(i);
                    cmb->hidePopup();
                    Q_EMIT riscos->findChild<QLabel*>(QStringLiteral("LbSel_Todos"))->linkActivated(QStringLiteral("#"));
                    if (captura_)
                        captura(riscos, kPasta, captura_);
                    riscos->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
                    return riscos->result();
                };
            };
            // Agents 9741 and 9742 make two rows; the physical group below adds 9751, and the
            // count is cumulative, hence three.
            resposta = grupo(QStringLiteral("Ergonômico Percurso"), "04-incluir-riscos");
            f->BtnInRiscoExame->click();
            EXPECT_EQ(f->CdsCli_ParRiscos->RecordCount(), 2);
            resposta = grupo(QStringLiteral("Físico Percurso"), nullptr);
            f->BtnInRiscoExame->click();
            EXPECT_EQ(f->CdsCli_ParRiscos->RecordCount(), 3);
            // Each risk in its group's colour, the ergonomic ones in the
            // fixed yellow whatever their group's red.
            const QAbstractItemModel* modelo = f->DBGridCli_MRRiscosExames->model();
            // The column is looked up by field name, so the loop does not depend on the order of
            // the fields.
            const int agente = f->CdsCli_ParRiscos->FieldByName(QStringLiteral("ID_Agente"))->Index();
            // Row numbers are shared by dataset and grid model, so the agent read from one tells
            // which colour to expect in the other.
            for (int linha = 0; linha < f->CdsCli_ParRiscos->RecordCount(); ++linha) {
                const bool fisico = f->CdsCli_ParRiscos->valueAt(linha, agente).toInt() == kAgenteFisico;
                SCOPED_TRACE(linha);
                EXPECT_EQ(modelo->index(linha, 0).data(Qt::ForegroundRole).value<QColor>(),
                          fisico ? QColor(0, 128, 0) : QColor(242, 225, 13));
            }
            // The same button adds risks or exams according to the page in front. With index 1 it
            // opens the exam search; the page is set back afterwards for the picture.
            f->PgcRiscosExames->setCurrentIndex(1);
            resposta = escolheTodos(QStringLiteral("Exame Percurso PCMSO"), nullptr, 1);
            f->BtnInRiscoExame->click();
            EXPECT_EQ(f->CdsCli_ParExames->RecordCount(), 1);
            f->PgcRiscosExames->setCurrentIndex(0);
            captura(f, kPasta, "05-pcmso-estrutura");

            // The coordinating physician among the physicians who are users.
            f->PgcCli_Parceiros->setCurrentWidget(f->TbsGeral);
            escolhe(f->DBLkpCmbMedCoord, QStringLiteral("Dra. Lúcia Percurso"));
            // Choosing the name must put the person's id in the company's record, here 960503.
            EXPECT_EQ(fInteiroCampo(f->CdsCli_Parceiros, "ID_MedCoord"), kMedica);
            QStringList medicos;
            // Walks the whole list offered by the combo box. The three names checked are a
            // physician with a login, a physician without one, and a user who is not a physician.
            for (f->CdsMedCoord->First(); !f->CdsMedCoord->Eof(); f->CdsMedCoord->Next())
                medicos << texto(f->CdsMedCoord, "Nome");
            EXPECT_TRUE(medicos.contains(QStringLiteral("Dra. Lúcia Percurso"))) << medicos.join(u'|').toStdString();
            EXPECT_FALSE(medicos.contains(QStringLiteral("Dr. Sem Login Percurso")));
            EXPECT_FALSE(medicos.contains(QStringLiteral("Paulo Prestador"))) << "a user who is no physician";

            // Environments and positions are not deleted from their pages.
            for (auto* l : {&f->Ambientes, &f->Cargos}) {
                f->PgcCli_Parceiros->setCurrentWidget(l->Pagina);
                // These four letters find both Caldeiraria and Caldeireiro, so the loop can use
                // one text on both pages.
                l->EdTexto->setText(QStringLiteral("Cald"));
                Q_EMIT l->EdTexto->returnPressed();
                EXPECT_TRUE(l->BtnExcluir->isEnabled());
                log.clear();
                // The answer is given in advance for the question the click raises. The log then
                // holds the question at 0 and the refusal at 1; value(1) yields an empty text if
                // the second is missing, so the check fails without reading out of range.
                log.answer(mbYes);
                l->BtnExcluir->click();
                EXPECT_EQ(log.texts().value(1), kRecusaExclusao) << log.texts().join(u'|').toStdString();
            }

            // An employee of a partner's client: registered without CPF and
            // NIS from the employees page, then opened again from it.
            f->PgcCli_Parceiros->setCurrentWidget(f->Funcionarios.Pagina);
            // Read from the open form, as the id was assigned on the first save; the employee form
            // must report the same client.
            const int empresaId = f->Cadastro()->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
            bool fichaVista = false;
            // Makes the answer for registering (modo 0) and for opening again (modo 1). modo is
            // captured by value since it is a parameter of a call that has ended by then; the rest
            // is alive as long as the company form.
            const auto naFicha = [&](int modo) {
                return [&, modo](QDialog* d) {
                    // The dialog before the form is confirmed with nothing typed in it, which is
                    // how the employee comes to have no CPF and NIS.
                    if (auto* pre = dynamic_cast<TFrmCadValidaNovo*>(d)) {
                        pre->BtnOk->click();
                        return pre->result();
                    }
                    auto* ficha = dynamic_cast<TFrmCadFuncionarios*>(d);
                    if (!ficha)
                        return int(mrCancel);
                    fichaVista = true;
                    EXPECT_EQ(ficha->Modo(), modo);
                    EXPECT_EQ(TFrmCadFuncionarios::Marcador(), 2);
                    EXPECT_EQ(TFrmCadFuncionarios::IDCliente(), empresaId);
                    EXPECT_FALSE(ficha->Cadastro()->FieldByName(QStringLiteral("CCM_NIT"))->Required());
                    // isVisibleTo asks whether the label would show together with the form, so the
                    // answer does not depend on the form being on screen.
                    EXPECT_FALSE(ficha->LbNIT_Obrig->isVisibleTo(ficha));
                    if (modo == 0) {
                        ficha->Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(kFuncionario);
                        // The personal data is a second dataset and has to be put in edit mode
                        // before its field is written. The date is also set in the picker, so
                        // field and screen agree when the form is saved.
                        ficha->CdsPess_Fisica->Edit();
                        ficha->CdsPess_Fisica->FieldByName(QStringLiteral("Dta_Nascimento"))
                            ->SetAsDateTime(QDateTime(QDate(1988, 4, 1), {}));
                        ficha->DtpDta_Nascimento->setDate(QDate(1988, 4, 1));
                        captura(ficha, kPasta, "06-funcionario-cliente-parceiro");
                        confirma(ficha, ficha->BtnOk);
                    } else {
                        EXPECT_EQ(texto(ficha->Cadastro(), "Nome"), kFuncionario);
                        // Nothing is to be changed on the second visit, so the form is left by
                        // cancelling, with yes ready for a question it may ask.
                        log.answer(mbYes);
                        ficha->BtnCancelar->click();
                    }
                    return ficha->result();
                };
            };
            resposta = naFicha(0);
            f->Funcionarios.BtnIncluir->click();
            // Reads the flag and resets it in one step, so the later check proves that the form
            // was opened a second time.
            EXPECT_TRUE(std::exchange(fichaVista, false));
            EXPECT_EQ(f->Funcionarios.CmbTipoPesquisa->currentText(), QStringLiteral("Em qualquer parte do texto"));
            // The text is the end of the employee's name, which is found because the default
            // search looks in any part of it.
            f->Funcionarios.EdTexto->setText(QStringLiteral("Percurso Parceiro"));
            log.clear();
            Q_EMIT f->Funcionarios.EdTexto->returnPressed();
            EXPECT_EQ(dm.CdsCli_Funcionarios->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            resposta = naFicha(1);
            f->Funcionarios.BtnEditar->click();
            EXPECT_TRUE(fichaVista);
            EXPECT_EQ(dm.CdsClientes->FieldByName(QStringLiteral("Funcionario"))->Tag(), 0)
                << "the employee context ends with the employee record";

            // Saves the company with its coordinating physician; the rows of the structure are
            // compared with the database after this.
            confirma(f, f->BtnOk);
            return f->result();
        };
        // Starts the whole editing part above and returns once the company form is closed.
        p->BtnEdCliente->click();
        EXPECT_TRUE(edicaoVista);
        // The partner itself was not edited. Its clients are saved by their own forms, so
        // cancelling here must not lose them, as the queries at the end show.
        p->BtnCancelar->click();
        return p->result();
    };
    frm->EdTextoPesquisa->setText(QStringLiteral("Prestadora Percurso Clientes"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // The edit below needs the one partner that was searched for, so any other count ends the
    // test.
    ASSERT_EQ(dm.CdsParceiros->RecordCount(), 1);
    // The handler is shared by the buttons and gets the one pressed as its argument; with
    // BtnEditar it opens the partner found.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(parceiroVisto);

    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    // A company that was not saved gives no value, which toInt turns into 0; the queries below
    // would then compare nothing, so the test stops.
    ASSERT_GT(id, 0);
    // Expected is 1|0|960502|1|10|2: a partner's client and no direct client, its partner,
    // blocked, due day 10, company type 2. The last two were not typed in the walk. If one of the
    // joined rows is missing the query returns nothing and the comparison fails.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Cli_Parceiro, P.Cliente, CP.ID_Parceiro, CP.Bloqueado,"
                                      " CA.Dia_Vencimento, PJ.Tipo_Sociedade) FROM Pessoas P"
                                      " JOIN Cli_Parceiros CP ON CP.ID_Cliente = P.ID_Pessoa"
                                      " JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                                      " JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|0|%1|1|10|2").arg(kParceiro));
    // One environment, one position, the agents with their risk types, and the exam:
    // 1|1|9741:4,9742:4,9751:1|990451. Ordering by agent keeps the text the same whatever order
    // the rows are stored in.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', (SELECT count(*) FROM Cli_ParLotacoes WHERE ID_Cliente = %1),"
                                      " (SELECT count(*) FROM Cli_ParCargos WHERE ID_Cliente = %1),"
                                      " (SELECT string_agg(ID_Agente::text || ':' || Tipo_Risco, ',' ORDER BY ID_Agente)"
                                      " FROM Cli_ParRiscos WHERE ID_Cliente = %1),"
                                      " (SELECT string_agg(ID_Exame::text, ',') FROM Cli_ParExames WHERE ID_Cliente = %1))")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|1|%1:4,%2:4,%3:1|%4").arg(kAgentes[0]).arg(kAgentes[1]).arg(kAgenteFisico).arg(kExame));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_MedCoord FROM Cli_Parceiros WHERE ID_Cliente = %1").arg(id)).toInt(),
              kMedica);
    // Neither the environment nor the position was deleted; the employee
    // is the partner's client's (Cliente 0), without CPF and NIS.
    EXPECT_EQ(linhas(QStringLiteral("Cli_Lotacoes"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Cli_Cargos"), QStringLiteral("ID_Cliente = %1").arg(id)), 1);
    // concat_ws leaves out NULLs, which would shift the columns, so a NULL or empty CPF or NIT is
    // first turned into a dash and the text ends in |0|-|-.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CF.Nome_Funcionario, CF.Cliente, COALESCE(NULLIF(CF.CPF, ''), '-'),"
                                      " COALESCE(NULLIF(CF.NIT, ''), '-')) FROM Cli_Funcionarios CF WHERE CF.ID_Cliente = %1")
                           .arg(id))
                  .toString(),
              kFuncionario + QStringLiteral("|0|-|-"));
}

} // namespace
