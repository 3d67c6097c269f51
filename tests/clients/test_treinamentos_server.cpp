// A client's trainings against a real server: a training and its two lists
// are saved in one transaction; saving it released gives one S-2245 row per
// employee with its copy in the employee row, a release after a reopening
// gives rectifications to the employees whose event has a receipt, and
// waits while an event awaits its return; a release that fails leaves no
// event; a released training, and its lists, only change by being reopened;
// an employee taken off a reopened training has his waiting event cancelled,
// or is kept when it was processed; and a training is deleted with its
// events only while none of them was sent.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UTreiCapRegras.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBGrid.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 944001;
constexpr int kOutroCliente = 944002;
constexpr int kTreinamento = 94401;
constexpr int kProfissional = 944010; // an employee marked as responsible for trainings
constexpr int kEstranho = 944011;     // marked, but neither professional nor employee here
constexpr int kDeOutro = 944012;      // an employee of the other client
constexpr int kRegistrado = 944013;   // a registered professional, marked

class Treinamentos : public CadastrosServidor {
public:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Treino', 1, 0),"
                           " (%2, 'Outro Cliente Treino', 1, 0)")
                .arg(kCliente)
                .arg(kOutroCliente));
        for (int n = 1; n <= 3; ++n)
            funcionario(kCliente, kCliente + 30 + n, QStringLiteral("Func %1").arg(n));
        funcionario(kCliente, kProfissional, QStringLiteral("Instrutor"));
        funcionario(kOutroCliente, kDeOutro, QStringLiteral("Func de Outro"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Estranho', 0)").arg(kEstranho));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, indTreiCapProf) VALUES (%1, 0), (%2, 0)")
                .arg(kProfissional)
                .arg(kEstranho));
        abreListas(-1);
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void funcionario(int cliente, int id, const QString& nome)
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, '%2', 1, 0)")
                .arg(id)
                .arg(nome));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario) VALUES (%1, %2,"
                           " '%3')")
                .arg(cliente)
                .arg(id)
                .arg(nome));
    }

    static void limpa()
    {
        const QString clientes = QStringLiteral("(%1, %2)").arg(kCliente).arg(kOutroCliente);
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_TreiCap WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Pess_Fisica WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kCliente + 99));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kCliente + 99));
    }

    void abreListas(int treinamento)
    {
        for (ClientDataSet* ds : {&treino, &funcs, &profs})
            ds->Close();
        abreProvedor(treino, dm.DMClientes, QStringLiteral("DspCli_TreiCap"), {kCliente});
        abreProvedor(funcs, dm.DMClientes, QStringLiteral("DspCli_TreiCapFunc"), {treinamento});
        abreProvedor(profs, dm.DMClientes, QStringLiteral("DspCli_TreiCapProf"), {treinamento});
    }

    static int catalogo() { return valorSql(QStringLiteral("SELECT min(ID_TreiCap) FROM TreiCap")).toInt(); }

    // A new training with these employees and the professional, saved as
    // the form saves it: in one apply.
    QString novo(const QList<int>& funcionarios, bool comProfissional = true)
    {
        treino.Append();
        treino.FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(kTreinamento);
        treino.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(kCliente);
        treino.FieldByName(QStringLiteral("ID_TreiCap"))->SetAsInteger(catalogo());
        treino.FieldByName(QStringLiteral("dtTreiCap"))->SetValue(QDate(2026, 3, 2));
        treino.FieldByName(QStringLiteral("durTreiCap"))->SetAsInteger(8);
        treino.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        treino.Post();
        for (int f : funcionarios)
            incluiFuncionario(f);
        if (comProfissional)
            incluiProfissional(kProfissional);
        return aplicaComComando({&treino, &funcs, &profs}, QString());
    }

    void incluiFuncionario(int f)
    {
        funcs.Append();
        funcs.FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(kTreinamento);
        funcs.FieldByName(QStringLiteral("ID_Funcionario"))->SetAsInteger(f);
        funcs.Post();
    }

    void incluiProfissional(int p)
    {
        profs.Append();
        profs.FieldByName(QStringLiteral("ID_CliTreiCap"))->SetAsInteger(kTreinamento);
        profs.FieldByName(QStringLiteral("ID_Profissional"))->SetAsInteger(p);
        profs.FieldByName(QStringLiteral("tpProf"))->SetAsInteger(1);
        profs.Post();
    }

    // The training's status changed and saved (with whatever the lists hold).
    QString status(int s)
    {
        EXPECT_TRUE(treino.Locate(QStringLiteral("ID_CliTreiCap"), kTreinamento));
        treino.Edit();
        treino.FieldByName(QStringLiteral("Status"))->SetAsInteger(s);
        treino.Post();
        return aplicaComComando({&treino, &funcs, &profs}, QString());
    }

    static int eventos(const QString& condicao = QStringLiteral("true"))
    {
        return linhas(QStringLiteral("eSocial_Eventos"),
                      QStringLiteral("codEvento = 2245 AND ID_Registro = %1 AND %2").arg(kTreinamento).arg(condicao));
    }

    static QList<int> funcionarios() { return {kCliente + 31, kCliente + 32, kCliente + 33}; }

    ClientDataSet treino, funcs, profs;
};

// The professionals' search of a training gives each person's kind, from
// which the form says who gave the training: the client's employee as
// "Empregado do Declarante" (1), the registered professional as "Sem
// vínculo de Emprego" (2); a marked person who is neither is not offered.
TEST_F(Treinamentos, TheProfessionalsSearchGivesEachPersonsKind)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (%1, 'Instrutor Registrado',"
                       " 1, 0)")
            .arg(kRegistrado));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, indTreiCapProf) VALUES (%1, 0)").arg(kRegistrado));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional) VALUES (%1)").arg(kRegistrado));
    const auto semRegistrado = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional = %1").arg(kRegistrado));
    });
    logado(vemo::testing::TestServer::testUserId(), 2);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    {
        ModalScope modal([this](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            p->EdTextoPesquisa->setText(QStringLiteral("Instrutor"));
            p->BtnPesquisa->click();
            EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            p->DBGridPesquisa->SelectAll();
            p->BtnOk->click();
            return p->result();
        });
        ASSERT_EQ(fPesquisar(117, DM1->CdsProfissionais, FiltroPesquisa{QStringLiteral("ResponsaveisTreinamento"), kCliente},
                             QStringLiteral("Nome"), QStringLiteral("Profissionais"), 0, 1, 0),
                  mrOk)
            << log.texts().join(u'|').toStdString();
    }
    const auto fecha = qScopeGuard([escolhidos] {
        escolhidos->Close();
        DM1->CdsProfissionais->Close();
    });
    QMap<int, std::optional<int>> ministrado;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next())
        ministrado.insert(fInteiroCampo(escolhidos, "ID_Pessoa"), clients::fTpProf(fValorCampo(escolhidos, "Profissional")));
    EXPECT_EQ(ministrado, (QMap<int, std::optional<int>>{{kProfissional, 1}, {kRegistrado, 2}}));
}

TEST_F(Treinamentos, AReleaseGivesOneEventPerEmployeeAndAReleaseAfterReopeningRectifies)
{
    ASSERT_EQ(novo(funcionarios()), QString());
    EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapFunc"), QStringLiteral("ID_CliTreiCap = %1").arg(kTreinamento)), 3);
    EXPECT_EQ(eventos(), 0) << "a training not released has no event";

    ASSERT_EQ(status(2), QString());
    EXPECT_EQ(eventos(), 3);
    for (int f : funcionarios()) {
        SCOPED_TRACE(f);
        EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND ID_Funcionario = %1 AND ID_Cliente = %2 AND Situacao = 1"
                                         " AND Status = 1 AND indRetif = 1 AND tpOperacao = 1")
                              .arg(f)
                              .arg(kCliente)),
                  1);
        // The employee row keeps a copy of its event.
        EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapFunc TF JOIN eSocial_Eventos EE ON EE.ID_EveSocial = TF.ID_EvS2245"),
                         QStringLiteral("TF.ID_CliTreiCap = %1 AND TF.ID_Funcionario = %2 AND EE.ID_RegFilho = %2"
                                        " AND TF.SituacaoS2245 = 1 AND TF.StatusS2245 = 1 AND TF.tpOperacaoS2245 = 1")
                             .arg(kTreinamento)
                             .arg(f)),
                  1);
    }
    // The list shows them as the editor will.
    abreListas(kTreinamento);
    EXPECT_EQ(funcs.RecordCount(), 3);
    EXPECT_EQ(funcs.FieldByName(QStringLiteral("StatusS2245"))->AsInteger(), 1);
    EXPECT_FALSE(funcs.FieldByName(QStringLiteral("Nome_Funcionario"))->AsString().isEmpty());

    // The transmission component sent the first two (receipts); the third
    // is still waiting.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 4, nrRecibo = '1.2.' || ID_RegFilho WHERE codEvento = 2245"
                       " AND ID_Registro = %1 AND ID_RegFilho IN (%2, %3)")
            .arg(kTreinamento)
            .arg(kCliente + 31)
            .arg(kCliente + 32));
    ASSERT_EQ(status(1), QString());
    EXPECT_EQ(eventos(), 3) << "reopening creates nothing";
    ASSERT_EQ(status(2), QString());
    EXPECT_EQ(eventos(), 5);
    for (int f : {kCliente + 31, kCliente + 32}) {
        SCOPED_TRACE(f);
        EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND indRetif = 2 AND nrReciboRetif = '1.2.%1'"
                                         " AND Situacao = 1 AND Status = 1")
                              .arg(f)),
                  1);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT EE.indRetif FROM Cli_TreiCapFunc TF JOIN eSocial_Eventos EE"
                                          " ON EE.ID_EveSocial = TF.ID_EvS2245 WHERE TF.ID_CliTreiCap = %1"
                                          " AND TF.ID_Funcionario = %2")
                               .arg(kTreinamento)
                               .arg(f))
                      .toInt(),
                  2);
    }
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1").arg(kCliente + 33)), 1)
        << "an event still waiting to be sent is the one to send";
}

// Reopened for a rectification, a training loses an employee who did not
// take part: his event still waiting to be sent is cancelled (and kept);
// one already processed cannot be taken back by removing him, only by an
// exclusion event.
TEST_F(Treinamentos, AnEmployeeTakenOffAReopenedTrainingHasHisWaitingEventCancelled)
{
    ASSERT_EQ(novo(funcionarios()), QString());
    ASSERT_EQ(status(2), QString());
    const int processado = kCliente + 31;
    const int esperando = kCliente + 32;
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 6, nrRecibo = '1.2.31' WHERE codEvento = 2245"
                       " AND ID_Registro = %1 AND ID_RegFilho = %2")
            .arg(kTreinamento)
            .arg(processado));
    ASSERT_EQ(status(1), QString());
    const auto retira = [this](int funcionario) {
        abreListas(kTreinamento);
        EXPECT_TRUE(funcs.Locate(QStringLiteral("ID_Funcionario"), funcionario));
        funcs.Delete();
        return aplicaComComando({&funcs}, QString());
    };
    const auto naLista = [](int funcionario) {
        return linhas(QStringLiteral("Cli_TreiCapFunc"), QStringLiteral("ID_CliTreiCap = %1 AND ID_Funcionario = %2")
                                                             .arg(kTreinamento)
                                                             .arg(funcionario));
    };

    EXPECT_EQ(retira(esperando), QString());
    EXPECT_EQ(naLista(esperando), 0);
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND Situacao = 2 AND Status = 1").arg(esperando)), 1)
        << "cancelled, not deleted: it stays as his history";

    const QString recusa = retira(processado);
    EXPECT_TRUE(recusa.contains(QStringLiteral("O funcionário Func 1 (ID %1) não pode ser retirado do treinamento")
                                    .arg(processado))
                && recusa.contains(QStringLiteral("evento de exclusão (S-3000)")))
        << recusa.toStdString();
    EXPECT_EQ(naLista(processado), 1);
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND Situacao = 1 AND Status = 6").arg(processado)), 1);

    // Released again: no event goes out for the one taken off.
    abreListas(kTreinamento);
    ASSERT_EQ(status(2), QString());
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND Situacao = 1").arg(esperando)), 0);
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND indRetif = 2 AND Status = 1").arg(processado)), 1);
}

// An event sent and awaiting its return has no receipt yet: releasing the
// training again then would make a second original event; the release
// waits for the return, and says so.
TEST_F(Treinamentos, AReleaseWaitsWhileAnEventAwaitsItsReturn)
{
    ASSERT_EQ(novo(funcionarios()), QString());
    ASSERT_EQ(status(2), QString());
    const int enviado = kCliente + 31;
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 4 WHERE codEvento = 2245 AND ID_Registro = %1"
                       " AND ID_RegFilho = %2")
            .arg(kTreinamento)
            .arg(enviado));
    ASSERT_EQ(status(1), QString()) << "reopening creates nothing and is allowed";
    const QString recusa = status(2);
    EXPECT_TRUE(recusa.contains(QStringLiteral("O funcionário Func 1 (ID %1) tem o evento S-2245 enviado e aguardando o"
                                               " retorno do eSocial")
                                    .arg(enviado)))
        << recusa.toStdString();
    EXPECT_EQ(eventos(), 3) << "no second original event";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Cli_TreiCap WHERE ID_CliTreiCap = %1").arg(kTreinamento)).toInt(),
              1);

    // The return arrives with its receipt: the release rectifies it.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 6, nrRecibo = '1.2.77' WHERE codEvento = 2245"
                       " AND ID_Registro = %1 AND ID_RegFilho = %2")
            .arg(kTreinamento)
            .arg(enviado));
    ASSERT_EQ(status(2), QString());
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1").arg(enviado)), 2);
    EXPECT_EQ(eventos(QStringLiteral("ID_RegFilho = %1 AND indRetif = 2 AND nrReciboRetif = '1.2.77'").arg(enviado)), 1);
}

TEST_F(Treinamentos, AReleaseThatFailsLeavesNoEvent)
{
    // Without professionals the release is refused.
    ASSERT_EQ(novo(funcionarios(), false), QString());
    EXPECT_NE(status(2), QString());
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Cli_TreiCap WHERE ID_CliTreiCap = %1").arg(kTreinamento)).toInt(),
              0);
    treino.CancelUpdates();
    // A release sent with a change of its list: the list part is refused
    // after the training's, and nothing of the apply stays.
    incluiProfissional(kProfissional);
    ASSERT_EQ(aplicaComComando({&profs}, QString()), QString());
    EXPECT_TRUE(treino.Locate(QStringLiteral("ID_CliTreiCap"), kTreinamento));
    treino.Edit();
    treino.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
    treino.Post();
    funcs.First();
    funcs.Delete();
    const QString recusa = aplicaComComando({&treino, &funcs}, QString());
    EXPECT_TRUE(recusa.contains(QStringLiteral("Retificar Evento"))) << recusa.toStdString();
    EXPECT_EQ(eventos(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapFunc"), QStringLiteral("ID_CliTreiCap = %1").arg(kTreinamento)), 3);
}

TEST_F(Treinamentos, ANewTrainingIsSavedWholeOrNotAtAll)
{
    // An employee of another client in the list: neither the training nor
    // its lists are saved.
    const QString recusa = novo({kCliente + 31, kDeOutro});
    EXPECT_TRUE(recusa.contains(QStringLiteral("não é funcionário do cliente"))) << recusa.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCap"), QStringLiteral("ID_CliTreiCap = %1").arg(kTreinamento)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapFunc"), QStringLiteral("ID_CliTreiCap = %1").arg(kTreinamento)), 0);
}

TEST_F(Treinamentos, WhatAReleasedTrainingAndItsListsRefuse)
{
    ASSERT_EQ(novo(funcionarios()), QString());
    struct Caso {
        const char* nome;
        int statusAntes;
        std::function<void(Treinamentos&)> muda;
        bool aceito;
    };
    const auto campo = [](const char* c, const QVariant& v) {
        return [c, v](Treinamentos& t) {
            EXPECT_TRUE(t.treino.Locate(QStringLiteral("ID_CliTreiCap"), kTreinamento));
            t.treino.Edit();
            t.treino.FieldByName(QString::fromLatin1(c))->SetValue(v);
            t.treino.Post();
        };
    };
    const Caso casos[] = {
        {"released: the duration", 2, campo("durTreiCap", 4), false},
        {"released: back to never released", 2, campo("Status", 0), false},
        {"released: an employee added", 2, [](Treinamentos& t) { t.incluiFuncionario(kProfissional); }, false},
        {"released: a professional removed",
         2,
         [](Treinamentos& t) {
             t.profs.First();
             t.profs.Delete();
         },
         false},
        {"reopened: the duration", 1, campo("durTreiCap", 4), true},
        {"reopened: back to never released", 1, campo("Status", 0), false},
        {"reopened: a professional neither professional nor employee here",
         1,
         [](Treinamentos& t) { t.incluiProfissional(kEstranho); },
         false},
        {"reopened: an employee of the client not marked as responsible for trainings",
         1,
         [](Treinamentos& t) { t.incluiProfissional(kCliente + 31); },
         false},
        {"reopened: an employee of the client who gives trainings added",
         1,
         [](Treinamentos& t) { t.incluiFuncionario(kProfissional); },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("UPDATE Cli_TreiCap SET Status = %1, durTreiCap = 8 WHERE ID_CliTreiCap = %2")
                .arg(c.statusAntes)
                .arg(kTreinamento));
        sql(QStringLiteral("DELETE FROM Cli_TreiCapFunc WHERE ID_CliTreiCap = %1 AND ID_Funcionario = %2")
                .arg(kTreinamento)
                .arg(kProfissional));
        abreListas(kTreinamento);
        c.muda(*this);
        const QString recusa = aplicaComComando({&treino, &funcs, &profs}, QString());
        EXPECT_EQ(recusa.isEmpty(), c.aceito) << recusa.toStdString();
    }
}

TEST_F(Treinamentos, ATrainingIsDeletedWithItsEventsOnlyWhileNoneWasSent)
{
    for (const bool enviado : {true, false}) {
        SCOPED_TRACE(enviado ? "one event sent" : "no event sent");
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE codEvento = 2245 AND ID_Registro = %1").arg(kTreinamento));
        sql(QStringLiteral("DELETE FROM Cli_TreiCap WHERE ID_CliTreiCap = %1").arg(kTreinamento));
        abreListas(-1);
        ASSERT_EQ(novo(funcionarios()), QString());
        ASSERT_EQ(status(2), QString());
        ASSERT_EQ(eventos(), 3);
        if (enviado)
            sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 4, nrRecibo = '1.2.9' WHERE codEvento = 2245"
                               " AND ID_Registro = %1 AND ID_RegFilho = %2")
                    .arg(kTreinamento)
                    .arg(kCliente + 31));
        abreListas(kTreinamento);
        ASSERT_TRUE(treino.Locate(QStringLiteral("ID_CliTreiCap"), kTreinamento));
        treino.Delete();
        const QString recusa = aplicaComComando({&treino}, QString());
        if (enviado)
            EXPECT_TRUE(recusa.contains(QStringLiteral("Exclusão não permitida: o evento S-2245"))) << recusa.toStdString();
        else
            EXPECT_EQ(recusa, QString());
        const int ficam = enviado ? 1 : 0;
        const QString doTreinamento = QStringLiteral("ID_CliTreiCap = %1").arg(kTreinamento);
        EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCap"), doTreinamento), ficam);
        EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapFunc"), doTreinamento), 3 * ficam);
        EXPECT_EQ(linhas(QStringLiteral("Cli_TreiCapProf"), doTreinamento), ficam);
        EXPECT_EQ(eventos(), 3 * ficam);
    }
}

} // namespace
