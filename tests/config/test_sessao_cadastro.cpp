// The record session of the record-form kit against a real server, through
// the dispatcher, as a user works: an unchanged Confirmar applies nothing; a
// repeated name (even of a deactivated row) is refused before a key is
// taken; Cancelar of a new record leaves no row; a failing detail apply
// leaves no master row; two workstations saving the same name: one is
// refused; the database lost as the server commits a save. Also the duplicate
// check's own rules on the server.

#include "CadastrosTestSupport.h"

#include "config/UCadEquipamentos.h"
#include "config/UCadPadrao.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/EventGuard.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

// The data module's provider connection, counting the applies it sends.
class ContaAplicacoes : public remote::RemoteProviderConnection {
public:
    using RemoteProviderConnection::RemoteProviderConnection;
    ApplyResult ApplyUpdates(const QString& p, const Delta& d, int maxErrors, const QVariant& owner) override
    {
        ++aplicacoes;
        return RemoteProviderConnection::ApplyUpdates(p, d, maxErrors, owner);
    }
    QList<ApplyResult> ApplyUpdatesTogether(const QList<ApplyPart>& parts, const QVariant& owner) override
    {
        ++aplicacoes;
        return RemoteProviderConnection::ApplyUpdatesTogether(parts, owner);
    }
    int aplicacoes = 0;
};

int contador(const char* campo)
{
    return valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = '%1'")
                        .arg(QLatin1String(campo)))
        .toInt();
}

// What one case does with the form while it is shown, and what it expects.
struct SessaoCase {
    const char* nome;
    qint16 acao;                // of the dispatcher
    const char* descricao;      // typed into the description ("" types nothing)
    QList<int> respostas;       // answers to the questions asked
    bool cancela;               // Cancelar instead of Confirmar
    int resultado;              // the form's modal result (0: still open after Confirmar)
    QStringList mensagens;
    int aplicacoes;             // applies sent
    int chavesTomadas;          // keys taken from the counter
    int linhasDepois;           // rows of Fon_Geradoras afterwards
};

class Sessao : public CadastrosServidor, public ::testing::WithParamInterface<SessaoCase> {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        sql(QStringLiteral("DELETE FROM Fon_Geradoras"));
        sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao, Status) VALUES"
                           " (901, 'Ruído de Máquinas', 1), (902, 'Calor Radiante', 0)"));
    }
};

TEST_P(Sessao, RecordFormSavesOnceOrNothing)
{
    const SessaoCase& c = GetParam();
    ClientDataSet* ds = dm.CdsFon_Geradoras;
    if (c.acao == acEditar)
        pAbreCadastro(ds, 110, 902, QStringLiteral("ID_FonGeradora"), false);
    ContaAplicacoes conta(dm.SQLConn, QStringLiteral("TDMCadastros"));
    ds->SetRemoteServer(&conta);
    const int antes = contador("ID_FonGeradora");
    for (int r : c.respostas)
        log.answer(r);

    int resultado = -1;
    QString idMostrado;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadPadrao*>(d);
        if (!f)
            return int(mrCancel);
        idMostrado = f->DBEdID->text();
        if (c.acao == acEditar)
            ds->Edit(); // a change typed and undone
        if (qstrlen(c.descricao) > 0)
            ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QString::fromUtf8(c.descricao));
        (c.cancela ? f->BtnCancelar : f->BtnOk)->click();
        resultado = f->isVisible() ? 0 : f->result();
        if (f->isVisible()) { // left open by a refusal: the user gives up
            log.answer(mbYes);
            f->BtnCancelar->click();
        }
        return resultado;
    });
    Guard([&] { pManutencaoModulo(110, c.acao); });
    ds->SetRemoteServer(dm.DMCadastros);

    EXPECT_EQ(resultado, c.resultado);
    QStringList mensagens = log.texts();
    if (resultado == 0)
        mensagens.removeLast(); // the unsaved-changes question of the give-up
    EXPECT_EQ(mensagens, c.mensagens);
    EXPECT_EQ(conta.aplicacoes, c.aplicacoes);
    EXPECT_EQ(contador("ID_FonGeradora") - antes, c.chavesTomadas);
    EXPECT_EQ(linhas(QStringLiteral("Fon_Geradoras")), c.linhasDepois);
    EXPECT_FALSE(ds->IsEditing());
    EXPECT_EQ(ds->ChangeCount(), 0) << "a closed form leaves nothing unapplied";
    if (c.acao == acIncluir)
        EXPECT_TRUE(idMostrado.isEmpty()) << "the key is taken at Confirmar, not at include";
}

const QString kPergunta = QStringLiteral(
    "Exitem informações sendo inseridas ou alteradas. Portanto, se você sair da tela sem pressionar "
    "\"Confirmar\", os dados digitados nesta tela serão perdidos. Deseja realmente sair?");
const QString kRepetido = QStringLiteral("Descrição já está cadastrado para o ID 901");

// The cases run in order on one table.
INSTANTIATE_TEST_SUITE_P(
    Cadastro, Sessao,
    ::testing::Values(
        SessaoCase{"UnchangedConfirmarAppliesNothing", acEditar, "", {}, false, mrOk, {}, 0, 0, 2},
        SessaoCase{"RepeatedNameOfADeactivatedRowIsRefusedBeforeAKeyIsTaken", acIncluir, "RUÍDO DE MAQUINAS ", {},
                   false, 0, {kRepetido}, 0, 0, 2},
        SessaoCase{"CancelOfANewRecordAsksAndLeavesNoRow", acIncluir, "Poeira", {mbYes}, true, mrCancel,
                   {kPergunta}, 0, 0, 2},
        SessaoCase{"CancelAnsweredNoKeepsTheFormOpen", acIncluir, "Poeira", {mbNo}, true, 0, {kPergunta}, 0, 0, 2},
        // Nothing typed, nothing asked: a new record with its defaults only,
        // a record put in edit with its values unchanged.
        SessaoCase{"CancelOfAnUntouchedNewRecordAsksNothing", acIncluir, "", {}, true, mrCancel, {}, 0, 0, 2},
        SessaoCase{"CancelOfAnUnchangedRecordAsksNothing", acEditar, "", {}, true, mrCancel, {}, 0, 0, 2},
        SessaoCase{"CancelOfAChangedRecordAsks", acEditar, "Calor Irradiante", {mbYes}, true, mrCancel, {kPergunta}, 0,
                   0, 2},
        SessaoCase{"NewNameIsSavedWithItsKey", acIncluir, "Vibração de Ferramentas", {}, false, mrOk, {}, 1, 1, 3}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace

namespace {

TEST_F(CadastrosServidor, FailingDetailApplyLeavesNoMasterRowAndTheNextConfirmarSavesBoth)
{
    const int chaves = contador("ID_Equipamento");
    bool abertoDepoisDaFalha = false;
    int equipamentosDepoisDaFalha = -1;
    QStringList mensagensDaFalha;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadEquipamentos*>(d);
        if (!f)
            return int(mrCancel);
        ClientDataSet* eq = dm.CdsEquipamentos;
        eq->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Audiômetro AD-28"));
        eq->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(QDate(2026, 1, 10));
        f->BtnIncluir->click();
        f->BtnIncluir->click(); // the same date twice: the history's key repeats
        f->BtnOk->click();
        abertoDepoisDaFalha = f->isVisible();
        mensagensDaFalha = log.texts();
        equipamentosDepoisDaFalha = linhas(QStringLiteral("Equipamentos"));
        // The user corrects the second date and confirms again.
        ClientDataSet* historico = f->CdsEquip_Afericoes;
        historico->Last();
        historico->Edit();
        historico->FieldByName(QStringLiteral("Dta_Afericao"))->SetValue(QDate(2025, 1, 10));
        historico->Post();
        f->BtnOk->click();
        return f->result();
    });
    Guard([] { pManutencaoModulo(11, acIncluir); });

    EXPECT_TRUE(abertoDepoisDaFalha) << "the form stays open with the input";
    ASSERT_EQ(mensagensDaFalha.size(), 1);
    EXPECT_TRUE(mensagensDaFalha[0].startsWith(QStringLiteral("Registro Duplicado"))) << mensagensDaFalha[0].toStdString();
    EXPECT_EQ(equipamentosDepoisDaFalha, 0) << "nothing of the equipment was kept";

    const int id = valorSql(QStringLiteral("SELECT ID_Equipamento FROM Equipamentos WHERE Descricao = 'Audiômetro AD-28'"))
                       .toInt();
    EXPECT_EQ(id, chaves + 1) << "one key, taken at the first save";
    EXPECT_EQ(linhas(QStringLiteral("Equip_Afericoes"), QStringLiteral("ID_Equipamento = %1").arg(id)), 2)
        << "both calibrations carry the new key";
    EXPECT_EQ(contador("ID_Equipamento"), chaves + 1);
}

TEST_F(CadastrosServidor, TwoWorkstationsSavingTheSameNameOneIsRefused)
{
    OutraEstacao outra(QStringLiteral("TDMCadastros"));
    ClientDataSet* midias = dm.CdsMidias;
    // The other workstation saves the name after this one checked it.
    midias->BeforeApplyUpdates = [&](ClientDataSet&, QVariant&) {
        EXPECT_EQ(outra.grava(QStringLiteral("DspMidias"),
                              {{QStringLiteral("ID_Midia"), 500}, {QStringLiteral("Descricao"), QStringLiteral("Rádio Local")}}),
                  0);
    };
    bool recusado = false;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadastro*>(d);
        midias->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("RADIO LOCAL"));
        f->BtnOk->click();
        recusado = f->isVisible();
        log.answer(mbYes);
        f->BtnCancelar->click();
        return f->result();
    });
    Guard([] { pManutencaoModulo(122, acIncluir); });
    midias->BeforeApplyUpdates = nullptr;

    EXPECT_TRUE(recusado);
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("Registro Duplicado"))) << log.texts()[0].toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Midias"), QStringLiteral("vemo_chave_texto(Descricao) = 'radio local'")), 1);
}

TEST_F(CadastrosServidor, DuplicateCheckComparesTheBoundValueAsNamesAndOnlyDeclaredColumns)
{
    sql(QStringLiteral("INSERT INTO Regioes (ID_Regiao, Descricao, Status) VALUES"
                       " (801, 'São Paulo - Capital', 0), (802, 'D''Ávila', 1)"));
    const struct {
        const char* nome;
        const char* digitado;
        const char* achado;
    } casos[] = {
        {"case, accents and trailing blanks", "sao paulo - CAPITAL  ", "801"},
        {"a quote is a value, deactivated rows count", "d'avila", "802"},
        {"another name", "Santos", ""},
        {"text that would be SQL stays a value", "x' OR '1'='1", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(fExisteCadastro(dm.CdsRegioes, QStringLiteral("Descricao"), QString::fromUtf8(c.digitado), QString(),
                                  QString()),
                  QString::fromLatin1(c.achado));
    }
    try {
        fExisteCadastro(dm.CdsRegioes, QStringLiteral("Status"), QStringLiteral("0"), QString(), QString());
        FAIL() << "a column the provider does not declare was compared";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("O provedor DspRegioes não verifica duplicidade do campo Status"));
    }
}

} // namespace

namespace {

TEST_F(CadastrosServidor, SaveBeforeContinuingAsksAndSavesANewRecordOnce)
{
    const QString pergunta = QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?");
    const int chaves = contador("ID_GHE");
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadastro*>(d);
        f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Soldadores"));
        log.answer(mbNo);
        EXPECT_THROW(f->pSalvaAntes(), AbortException);
        EXPECT_FALSE(f->Gravado());
        log.answer(mbYes);
        f->pSalvaAntes();
        EXPECT_TRUE(f->Gravado()) << "the first save ran";
        f->pSalvaAntes(); // nothing is being changed any more: no question
        f->BtnOk->click();
        return f->result();
    });
    Guard([] { pManutencaoModulo(125, acIncluir); });
    EXPECT_EQ(log.texts(), (QStringList{pergunta, pergunta}));
    EXPECT_EQ(contador("ID_GHE"), chaves + 1);
    EXPECT_EQ(linhas(QStringLiteral("GHE"), QStringLiteral("Descricao = 'Soldadores'")), 1);
}

} // namespace

namespace {

// The database ends the session's connection while the server commits a
// save: nobody can tell whether the save was kept. The user reads just that
// (not a lost connection: no form is closed), the form stays open with what
// was typed, and the next Confirmar on the same session saves it.
TEST_F(CadastrosServidor, ASaveWhoseCommitLostTheDatabaseKeepsTheFormAndTheNextConfirmarSavesIt)
{
    sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao, Status) VALUES (903, 'Vapores', 0)"));
    // A deferred trigger of the row runs at the commit and ends its own
    // backend there (with the rights of the suite's administrator, who made
    // it).
    sql(QStringLiteral("CREATE FUNCTION teste_perde_conexao() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS"
                       " $$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$"));
    sql(QStringLiteral("CREATE CONSTRAINT TRIGGER teste_perde_conexao AFTER UPDATE ON Fon_Geradoras"
                       " DEFERRABLE INITIALLY DEFERRED FOR EACH ROW WHEN (NEW.ID_FonGeradora = 903)"
                       " EXECUTE FUNCTION teste_perde_conexao()"));
    const auto semGatilho = [] {
        sql(QStringLiteral("DROP TRIGGER IF EXISTS teste_perde_conexao ON Fon_Geradoras"));
        sql(QStringLiteral("DROP FUNCTION IF EXISTS teste_perde_conexao()"));
    };
    const auto limpa = qScopeGuard([&] {
        semGatilho();
        sql(QStringLiteral("DELETE FROM Fon_Geradoras WHERE ID_FonGeradora = 903"));
    });
    const auto guardada = [] {
        return valorSql(QStringLiteral("SELECT Descricao FROM Fon_Geradoras WHERE ID_FonGeradora = 903")).toString();
    };

    ClientDataSet* ds = dm.CdsFon_Geradoras;
    pAbreCadastro(ds, 110, 903, QStringLiteral("ID_FonGeradora"), false);
    bool abertoDepoisDaFalha = false;
    QStringList mensagensDaFalha;
    QString guardadaDepoisDaFalha;
    int resultado = -1;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadPadrao*>(d);
        if (!f)
            return int(mrCancel);
        ds->Edit();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Vapores Orgânicos"));
        f->BtnOk->click();
        abertoDepoisDaFalha = f->isVisible();
        mensagensDaFalha = log.texts();
        guardadaDepoisDaFalha = guardada();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Descricao"))->AsString(), QStringLiteral("Vapores Orgânicos"));
        EXPECT_EQ(ds->ChangeCount(), 1) << "the change is kept for the next Confirmar";
        // The database is back: the same form, on the same session, saves it.
        semGatilho();
        log.clear();
        f->BtnOk->click();
        resultado = f->isVisible() ? 0 : f->result();
        if (f->isVisible()) {
            log.answer(mbYes);
            f->BtnCancelar->click();
        }
        return resultado;
    });
    Guard([] { pManutencaoModulo(110, acEditar); });

    EXPECT_TRUE(abertoDepoisDaFalha) << "the form stays open with the input";
    EXPECT_EQ(mensagensDaFalha,
              QStringList{QStringLiteral("O servidor perdeu a conexão com o banco de dados ao concluir a gravação: não"
                                         " foi possível confirmar se a gravação foi concluída; reabra o registro para"
                                         " conferir.")});
    EXPECT_EQ(guardadaDepoisDaFalha, QStringLiteral("Vapores")) << "the database kept nothing of the broken commit";
    EXPECT_EQ(resultado, int(mrOk)) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(guardada(), QStringLiteral("Vapores Orgânicos"));
    EXPECT_EQ(ds->ChangeCount(), 0);
}

} // namespace
