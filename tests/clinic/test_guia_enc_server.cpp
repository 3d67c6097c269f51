// Referral slips against a real server: a slip's number is one the server's
// counter handed out; a concluded slip refuses every change of itself and of
// its exams, through the providers and through a client's statement; the
// slip editor concludes a slip under its checks (the date, the attendance,
// an open attendance of the employee) in one save with the exams' marks,
// and opens a concluded slip locked.

#include "../config/CadastrosTestSupport.h"

#include "clinic/UGuiaEncRegras.h"
#include "clinic/UGuia_Enc.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "core/UControlesCadastro.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QLabel>
#include <QLineEdit>

#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 958601;
constexpr int kFuncionario = 958602;
constexpr int kUnidade = 958603;     // an accredited partner
constexpr int kLotacao = 958611;
constexpr int kCargo = 958612;
constexpr int kExame = 958621;
constexpr int kOutroExame = 958622;
constexpr int kAberto = 958631;      // an open attendance of the employee
constexpr int kConcluido = 958632;   // a concluded one

class GuiasServidor : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Funcionario, Parceiro, Status) VALUES"
                           " (%1, 'Metalúrgica Guias', 1, 0, 0, 0), (%2, 'Funcionário Guias', 0, 1, 0, 0),"
                           " (%3, 'Laboratório Guias', 0, 0, 1, 0)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kUnidade));
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, 0)").arg(kUnidade));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, Status) VALUES"
                           " (%1, %2, 2, 'Usinagem', 0)")
                .arg(kLotacao)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (%1, %2, 'Torneiro',"
                           " 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Hemograma Guias', 0, 0), (%2, 'Glicemia Guias', 0, 0)")
                .arg(kExame)
                .arg(kOutroExame));
        for (const auto& [id, status] : {std::pair{kAberto, 0}, std::pair{kConcluido, 1}}) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro,"
                               " App) VALUES (%1, 1, %2, %3, 3, 0, 0, 1, 0, %4, 1, 1)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(kFuncionario)
                    .arg(status));
        }
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Guia_Enc WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto IN (%1, %2)").arg(kExame).arg(kOutroExame));
        sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(kUnidade));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)").arg(kCliente).arg(kFuncionario).arg(kUnidade));
    }

    // A slip stored as the owner writes it (status, its two exams).
    static int guiaGravada(int status)
    {
        const int numero = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_GuiaEnc"));
        sql(QStringLiteral("INSERT INTO Guia_Enc (ID_GuiaEnc, ID_Cliente, ID_Funcionario, ID_UnidAtend, ID_Lotacao,"
                           " ID_Cargo, ID_Local, Tipo_Exame, Orig_Registro, Status, Dta_Cad, ID_Usu_Cad) VALUES"
                           " (%1, %2, %3, %4, %5, %6, 0, 3, 0, %7, CURRENT_DATE, 1)")
                .arg(numero)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kUnidade)
                .arg(kLotacao)
                .arg(kCargo)
                .arg(status));
        sql(QStringLiteral("INSERT INTO GuiaEnc_Exames (ID_GuiaEnc, ID_Exame, DscExame, Status) VALUES"
                           " (%1, %2, 'Hemograma Guias', 1), (%1, %3, 'Glicemia Guias', 1)")
                .arg(numero)
                .arg(kExame)
                .arg(kOutroExame));
        return numero;
    }

    void abreGuias(ClientDataSet& ds)
    {
        abreProvedor(ds, dm.DMAtendimentos, QStringLiteral("DspGuia_Enc"), {kCliente, kFuncionario});
    }
    void abreExames(ClientDataSet& ds, int guia)
    {
        abreProvedor(ds, dm.DMAtendimentos, QStringLiteral("DspGuiaEnc_Exames"), {guia});
    }
    // The employee record's slips (DM1's dataset) on the slip.
    void posicionaGuia(int guia)
    {
        ClientDataSet* g = dm.CdsGuia_Enc;
        g->Close();
        if (g->params().isEmpty())
            g->FetchParams();
        g->params()[0].value = kCliente;
        g->params()[1].value = kFuncionario;
        g->Open();
        ASSERT_TRUE(g->Locate(QStringLiteral("ID_GuiaEnc"), guia));
    }
    static QVariant coluna(int guia, const char* campo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Guia_Enc WHERE ID_GuiaEnc = %2").arg(QLatin1String(campo)).arg(guia));
    }
};

TEST_F(GuiasServidor, ASlipsNumberIsOneTheServersCounterHandedOut)
{
    const int primeiro = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_GuiaEnc"));
    const int segundo = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_GuiaEnc"));
    EXPECT_EQ(segundo, primeiro + 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_GuiaEnc'")).toInt(),
              segundo);

    const auto insere = [&](int numero) {
        ClientDataSet ds;
        abreGuias(ds);
        ds.Append();
        const QVariantMap linha{{"ID_GuiaEnc", numero}, {"ID_Cliente", kCliente}, {"ID_Funcionario", kFuncionario},
                                {"Orig_Registro", 0},   {"Status", 0},         {"Tipo_Exame", 3}};
        for (auto it = linha.begin(); it != linha.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
        return aplicaComComando({&ds}, QString());
    };
    const struct {
        const char* caso;
        int numero;
    } recusados[] = {{"a number the counter has not reached", segundo + 1000}, {"zero", 0}, {"negative", -5}};
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        const QString erro = insere(r.numero);
        EXPECT_TRUE(erro.contains(QStringLiteral("não foi gerado pelo servidor"))) << erro.toStdString();
    }
    EXPECT_EQ(linhas(QStringLiteral("Guia_Enc"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 0);
    EXPECT_EQ(insere(segundo), QString());
    EXPECT_EQ(insere(primeiro), QString()) << "a number handed out earlier is still the server's";
    EXPECT_EQ(linhas(QStringLiteral("Guia_Enc"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 2);
}

TEST_F(GuiasServidor, AConcludedSlipRefusesEveryChangeOnTheServer)
{
    const int concluida = guiaGravada(1);
    const int aberta = guiaGravada(0);
    const QString recusa = QStringLiteral("já foi concluída");

    const auto alteraGuia = [&](int guia, const std::function<void(ClientDataSet&)>& muda) {
        ClientDataSet ds;
        abreGuias(ds);
        EXPECT_TRUE(ds.Locate(QStringLiteral("ID_GuiaEnc"), guia));
        muda(ds);
        return aplicaComComando({&ds}, QString());
    };
    const auto alteraExames = [&](int guia, const std::function<void(ClientDataSet&)>& muda) {
        ClientDataSet ds;
        abreExames(ds, guia);
        muda(ds);
        return aplicaComComando({&ds}, QString());
    };
    const auto reabre = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds.Post();
    };
    const auto unidade = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("ID_UnidAtend"))->Clear();
        ds.Post();
    };
    const auto exclui = [](ClientDataSet& ds) { ds.Delete(); };
    const auto marca = [](ClientDataSet& ds) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds.Post();
    };
    const auto novoExame = [](int guia) {
        return [guia](ClientDataSet& ds) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID_GuiaEnc"))->SetAsInteger(guia);
            ds.FieldByName(QStringLiteral("ID_Exame"))->SetAsInteger(1);
            ds.FieldByName(QStringLiteral("DscExame"))->SetAsString(QStringLiteral("Exame Médico"));
            ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
            ds.Post();
        };
    };

    const struct {
        const char* caso;
        std::function<QString(int)> muda;
    } casos[] = {
        {"reopened", [&](int g) { return alteraGuia(g, reabre); }},
        {"its unit changed", [&](int g) { return alteraGuia(g, unidade); }},
        {"an exam marked performed", [&](int g) { return alteraExames(g, marca); }},
        {"an exam added", [&](int g) { return alteraExames(g, novoExame(g)); }},
        {"an exam deleted", [&](int g) { return alteraExames(g, exclui); }},
        {"deleted with its exams", [&](int g) { return alteraGuia(g, exclui); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString erro = c.muda(concluida);
        EXPECT_TRUE(erro.contains(recusa)) << erro.toStdString();
        EXPECT_EQ(coluna(concluida, "Status").toInt(), 1);
        EXPECT_EQ(coluna(concluida, "ID_UnidAtend").toInt(), kUnidade);
        EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1 AND Status = 1").arg(concluida)), 2);
    }
    // A client's own statement reaches neither table.
    for (const QString& texto : {QStringLiteral("UPDATE Guia_Enc SET Status = 0 WHERE ID_GuiaEnc = %1"),
                                 QStringLiteral("UPDATE GuiaEnc_Exames SET Status = 0 WHERE ID_GuiaEnc = %1")}) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_THROW(fExecSQLServer(texto.arg(concluida)), Exception);
    }
    EXPECT_EQ(coluna(concluida, "Status").toInt(), 1);

    // The open slip changes, and goes with its exams.
    for (const auto& c : casos) {
        if (std::string(c.caso) == "reopened")
            continue; // it is open
        SCOPED_TRACE(std::string("open slip: ") + c.caso);
        EXPECT_EQ(c.muda(aberta), QString());
    }
    EXPECT_EQ(linhas(QStringLiteral("Guia_Enc"), QStringLiteral("ID_GuiaEnc = %1").arg(aberta)), 0);
    EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1").arg(aberta)), 0);
}

// The editor on the employee record's slip: each check of the conclusion in
// turn, then the conclusion with an exam marked in the same save; opened
// again, the slip is locked.
TEST_F(GuiasServidor, TheEditorConcludesUnderItsChecksAndThenLocksTheSlip)
{
    const int guia = guiaGravada(0);
    posicionaGuia(guia);
    ClientDataSet* g = dm.CdsGuia_Enc;
    const auto campo = [g](const char* nome, const QVariant& valor) {
        if (!g->IsEditing())
            g->Edit();
        g->FieldByName(QString::fromLatin1(nome))->SetValue(valor);
    };

    bool fechou = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_EQ(f->LbID_GuiaEnc->text(), clinic::fNumeroGuia(guia));
            EXPECT_EQ(f->EdNome_Local->text(), QStringLiteral("Metalúrgica Guias")) << "the company is its establishment";
            EXPECT_EQ(f->EdDsc_Lotacao->text(), QStringLiteral("Usinagem"));
            EXPECT_EQ(f->EdDsc_Cargo->text(), QStringLiteral("Torneiro"));
            EXPECT_EQ(f->CdsGuiaEnc_Exames->RecordCount(), 2);
            EXPECT_TRUE(f->CmbStatus->isEnabled());
            // The first exam performed, not yet stored.
            f->CdsGuiaEnc_Exames->Locate(QStringLiteral("ID_Exame"), kExame);
            f->pMarcaRealizado();

            const struct {
                const char* caso;
                std::function<void()> antes;
                QString mensagem;
            } passos[] = {
                {"no conclusion date", [&] { campo("Status", 1); },
                 clinic::fMsgConclusao(clinic::PassoConclusao::FaltaData)},
                {"no attendance", [&] { campo("Dta_Conclusao", QDate(2026, 12, 15)); },
                 clinic::fMsgConclusao(clinic::PassoConclusao::FaltaAtendimento)},
                {"a concluded attendance", [&] { campo("ID_Atendimento", kConcluido); },
                 clinic::fMsgAtendimentoGuiaInvalido()},
            };
            for (const auto& p : passos) {
                SCOPED_TRACE(p.caso);
                p.antes();
                log.clear();
                f->BtnOk->click();
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(log.last().text, p.mensagem);
                EXPECT_EQ(coluna(guia, "Status").toInt(), 0);
            }
            campo("ID_Atendimento", kAberto);
            log.clear();
            f->BtnOk->click();
            EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
            fechou = !f->isVisible() || f->result() == mrOk;
            return f->result();
        });
        TFrmGuia_Enc editor;
        editor.EdNome_Empresa->setText(QStringLiteral("Metalúrgica Guias"));
        ShowModal(&editor);
    }
    EXPECT_TRUE(fechou);
    EXPECT_EQ(coluna(guia, "Status").toInt(), 1);
    EXPECT_EQ(coluna(guia, "ID_Atendimento").toInt(), kAberto);
    EXPECT_EQ(coluna(guia, "Dta_Conclusao").toDate(), QDate(2026, 12, 15));
    EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1 AND Status = 0").arg(guia)), 1)
        << "the mark went with the conclusion";

    // Opened again: locked, and its marks stay.
    posicionaGuia(guia);
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
        if (!f)
            return int(mrCancel);
        EXPECT_FALSE(f->CmbStatus->isEnabled());
        EXPECT_FALSE(f->DtpDta_Conclusao->isEnabled());
        EXPECT_FALSE(f->BtnInExames->isEnabled());
        EXPECT_FALSE(f->BtnExExames->isEnabled());
        EXPECT_FALSE(f->DBLkpCmbUnidAtend->isEnabled());
        f->CdsGuiaEnc_Exames->Locate(QStringLiteral("ID_Exame"), kOutroExame);
        f->pMarcaRealizado();
        EXPECT_EQ(f->CdsGuiaEnc_Exames->ChangeCount(), 0);
        f->BtnCancelar->click();
        return f->result();
    });
    TFrmGuia_Enc editor;
    ShowModal(&editor);
    EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1 AND Status = 0").arg(guia)), 1);
}

// "Cancelar" on a new slip (stored for its editor) leaves nothing: the slip
// and the exams added to it go. A slip that is not new, concluded, printed
// or another user's stays.
TEST_F(GuiasServidor, ANewSlipCancelledInItsEditorLeavesNothing)
{
    struct Caso {
        const char* caso;
        bool nova;
        int status;
        int usuario; // 0: the logged user
        bool imprime;
        bool fica;
    };
    const Caso casos[] = {
        {"a new slip", true, 0, 0, false, false},
        {"a slip opened to edit", false, 0, 0, false, true},
        {"a new slip printed", true, 0, 0, true, true},
        {"a concluded slip", true, 1, 0, false, true},
        {"another user's slip", true, 0, 958699, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const int guia = guiaGravada(c.status);
        sql(QStringLiteral("UPDATE Guia_Enc SET ID_Usu_Cad = %1 WHERE ID_GuiaEnc = %2")
                .arg(c.usuario ? c.usuario : vemo::testing::TestServer::testUserId())
                .arg(guia));
        posicionaGuia(guia);
        {
            ModalScope modal([&](QDialog* d) {
                auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
                if (!f)
                    return int(mrCancel);
                if (c.imprime)
                    f->BtnImprimir->click();
                f->BtnCancelar->click();
                return f->result();
            });
            TFrmGuia_Enc editor;
            if (c.nova)
                editor.pMarcaNova();
            ShowModal(&editor);
        }
        EXPECT_EQ(linhas(QStringLiteral("Guia_Enc"), QStringLiteral("ID_GuiaEnc = %1").arg(guia)), c.fica ? 1 : 0);
        EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1").arg(guia)), c.fica ? 2 : 0);
        EXPECT_EQ(dm.CdsGuia_Enc->Locate(QStringLiteral("ID_GuiaEnc"), guia), c.fica) << "the opener's list";
    }
}

// The slip's exam search offers every active exam, the clinical exams the
// system keeps (ids 1 to 7) included.
TEST_F(GuiasServidor, TheSlipsExamSearchOffersTheClinicalExams)
{
    const int guia = guiaGravada(0);
    posicionaGuia(guia);
    QStringList achados;
    ModalScope modal([&](QDialog* d) {
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            p->EdTextoPesquisa->setText(QStringLiteral("Exame Médico Admissional"));
            p->BtnPesquisa->click();
            ClientDataSet* r = p->DsPesquisa->DataSet();
            for (r->First(); !r->Eof(); r->Next())
                achados << fValorCampo(r, "ID_Produto").toString();
            if (r->IsEmpty())
                return int(mrCancel);
            p->BtnOk->click();
            return p->result();
        }
        auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
        if (!f)
            return int(mrCancel);
        f->BtnInExames->click();
        f->BtnOk->click();
        return f->result();
    });
    TFrmGuia_Enc editor;
    ShowModal(&editor);
    EXPECT_EQ(achados, QStringList{QStringLiteral("2")});
    EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1 AND ID_Exame = 2").arg(guia)), 1);
}

} // namespace
