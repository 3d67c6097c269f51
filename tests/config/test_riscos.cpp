// The risk catalogue against a real server: the shipped groups and eSocial
// agents, the group and agent forms with their lists and the exam dialog,
// and the rules the server holds whatever a client sends (who deactivates,
// which codes stay as shipped). The rules without a screen are held against
// tables of cases.

#include "CadastrosTestSupport.h"

#include "config/UCadAge_Exames.h"
#include "config/UCadAgentes.h"
#include "config/UCadRiscos.h"
#include "config/URegrasRiscos.h"
#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"
#include "server/usuarios/Senhas.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// --- Rules without a screen ----------------------------------------------------------------------

TEST(RegrasRiscos, AgentCodeDefaultsFromTheGroupCode)
{
    const struct {
        const char* grupo;
        const char* agente;
    } casos[] = {
        {"0101000", "0101999"}, {"0201000", "0201999"}, {"0402000", "0402999"}, {"0404000", "0404999"},
        {"0801000", "0801999"}, {"0901000", "0901001"}, {" 0301000 ", "0301999"}, {"0201001", ""},
        {"0405000", ""},        {"1001000", ""},        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fCodFatRisAgente(QString::fromLatin1(c.grupo)), QString::fromLatin1(c.agente)) << c.grupo;
}

TEST(RegrasRiscos, ColourTextNamesStandardColoursAndWritesOthersAsBGR)
{
    // Both ways: a standard colour by its name, any other as $00BBGGRR.
    const struct {
        TColor cor;
        const char* texto;
    } idaEVolta[] = {
        {0x0000FF, "clRed"},     {0x008000, "clGreen"},    {0xFF0000, "clBlue"},
        {0x00FFFF, "clYellow"},  {0x000000, "clBlack"},    {0xFFFFFF, "clWhite"},
        {0x004080, "$00004080"}, {0x123456, "$00123456"},  {0x0000FE, "$000000FE"},
    };
    for (const auto& c : idaEVolta) {
        EXPECT_EQ(fCorParaTexto(c.cor), QString::fromLatin1(c.texto));
        EXPECT_EQ(fTextoParaCor(QString::fromLatin1(c.texto)), std::optional<TColor>(c.cor)) << c.texto;
    }
    // $00BBGGRR puts blue first: red is the last pair.
    EXPECT_EQ(TColorToQColor(*fTextoParaCor(QStringLiteral("$000000FF"))), QColor(255, 0, 0));
    // Names in any case, short hexadecimal, decimal; anything else is no colour.
    EXPECT_EQ(fTextoParaCor(QStringLiteral("CLRED")), std::optional<TColor>(0x0000FF));
    EXPECT_EQ(fTextoParaCor(QStringLiteral("$FF")), std::optional<TColor>(0xFF));
    EXPECT_EQ(fTextoParaCor(QStringLiteral("255")), std::optional<TColor>(0xFF));
    for (const char* invalido : {"", "$", "$12345678A", "$00GG0000", "clVermelho", "-1"})
        EXPECT_FALSE(fTextoParaCor(QString::fromLatin1(invalido)).has_value()) << invalido;
}

// --- Against the server ------------------------------------------------------------------------------

constexpr int kExameAudio = 8801;
constexpr int kExameObrigatorio = 8802;
constexpr int kUsuarioNormal = 903;
constexpr int kSupervisor = 904;

class Riscos : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Obrig_Dem) VALUES"
                           " (8801, 'Audiometria tonal ocupacional', 0, 1),"
                           " (8802, 'Exame clínico demissional', 0, 0),"
                           " (8803, 'Vacina antitetânica do agente', 1, 1) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (8801, 'dB(A)') ON CONFLICT DO NOTHING"));
        // The shipped agents come without a unit, which an agent needs to be saved.
        sql(QStringLiteral("UPDATE Agentes SET ID_UniMedida = 8801 WHERE Descricao = 'Ruído'"));
        sql(QStringLiteral("INSERT INTO Pos_DanSaude (ID_PosDanSaude, Descricao) VALUES (8801, 'Perda auditiva induzida por ruído'),"
                           " (8802, 'Zumbido') ON CONFLICT DO NOTHING"));
        // A group with the code of the absence of harmful agents.
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, codFatRis, Tipo_Risco, eSocial, Status) VALUES"
                           " (90, 'Ausência de risco', '0901000', 6, 0, 0) ON CONFLICT DO NOTHING"));
        // The search dialog reaches only the modules the user's rights list.
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (1, 1, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (1, 1, 4, 0, 0, 0, 0, 0), (1, 1, 9, 0, 0, 0, 0, 0),"
                           " (1, 1, 13, 0, 0, 0, 0, 0), (1, 1, 113, 0, 0, 0, 0, 0) ON CONFLICT DO NOTHING"));
        // Users who log in: the maintenance user and a normal one with the
        // rights of the groups and agents.
        for (const auto& [id, login] : {std::pair{kID_UsuarioManutencao, "manutencao"}, std::pair{kUsuarioNormal, "normal"},
                                        std::pair{kSupervisor, "supervisor"}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, '%2', %3, 0)"
                               " ON CONFLICT DO NOTHING").arg(id).arg(QString::fromLatin1(login)).arg(id == kSupervisor ? 1 : 2));
            sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos, Deve_AltSenha)"
                               " VALUES (%1, '%2', 1, 1, 1) ON CONFLICT DO NOTHING").arg(id).arg(QString::fromLatin1(login)));
            sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2') ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(server::fHashSenha(QStringLiteral("m4nut"))));
            sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1) ON CONFLICT DO NOTHING").arg(id));
            sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Status) VALUES (%1, 1, 0)"
                               " ON CONFLICT DO NOTHING").arg(id));
            // The maintenance user has every right through the suite's
            // profile (rows of his would narrow him to them for the other
            // suites of the program).
            if (id == kID_UsuarioManutencao) {
                sql(QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (%1, %2)"
                                   " ON CONFLICT DO NOTHING")
                        .arg(vemo::testing::TestServer::testProfileId())
                        .arg(id));
                continue;
            }
            sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0) ON CONFLICT DO NOTHING")
                    .arg(id));
            sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                               " Incluir, Excluir) VALUES (%1, 1, 14, 0, 0, 0, 0, 0), (%1, 1, 108, 0, 0, 0, 0, 0)"
                               " ON CONFLICT DO NOTHING").arg(id));
        }
    }

    // Logs a user in on the data module's connection (the suite's user is
    // logged in again by the next test's SetUp).
    void entra(const QString& login, int id, int tipo)
    {
        QString sessao;
        DataPacket p = TDMUsuariosClient(dm.SQLConn).fLogin_Usuario(login, QStringLiteral("m4nut"), sessao).decode();
        ASSERT_FALSE(sessao.isEmpty());
        dm.SQLConn->SetSessionToken(sessao);
        ASSERT_EQ(p.rows.size(), 1u);
        logado(id, tipo);
    }

    // The group being edited, with its agents, as the group form leaves them.
    void abreGrupo(int id)
    {
        pAbreCadastro(dm.CdsRiscos, 14, id, QStringLiteral("ID_Risco"), false);
        ClientDataSet* agentes = dm.CdsAgentes;
        pCamposModulo(agentes);
        agentes->Close();
        if (agentes->params().isEmpty())
            agentes->FetchParams();
        agentes->params()[0].value = id;
        agentes->Open();
    }

    int idAgente(const QString& nome)
    {
        return valorSql(QStringLiteral("SELECT ID_Agente FROM Agentes WHERE Descricao = '%1'").arg(nome)).toInt();
    }

    // Applies one change of a dataset as the form would; the refusal (if
    // any) is what the user reads.
    QString aplica(ClientDataSet* ds, const std::function<void()>& altera)
    {
        log.clear();
        Guard([&] {
            ds->Edit();
            altera();
            ds->Post();
            pAplicaJuntos({ds});
        });
        const QString texto = log.texts().value(0);
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
        return texto;
    }

    // Answers the search dialog: searches the text and confirms what it finds.
    static int escolhe(QDialog* d, const QString& texto, bool* visto = nullptr)
    {
        return fEscolhePesquisa(d, texto, visto);
    }
};

TEST_F(Riscos, ShippedGroupsCarryTheirCodesAndTheTableAgentsTheirs)
{
    const struct {
        int id;
        const char* nome;
        const char* codigo;
        int eSocial;
    } grupos[] = {{1, "Físico", "0201000", 0},      {2, "Químico", "0101000", 0},
                  {3, "Biológico", "0301000", 0},   {4, "Ergonômico/Psicossocial", "", 1},
                  {5, "Mecânico/Acidente", "", 1},  {6, "Outros", "0501000", 0}};
    for (const auto& g : grupos)
        EXPECT_EQ(linhas(QStringLiteral("Riscos"), QStringLiteral("ID_Risco = %1 AND Descricao = '%2' AND codFatRis = '%3'"
                                                                  " AND eSocial = %4 AND Tipo_Risco = %1")
                                                       .arg(g.id)
                                                       .arg(QString::fromUtf8(g.nome), QString::fromLatin1(g.codigo))
                                                       .arg(g.eSocial)),
                  1)
            << g.nome;
    // Every agent of the loaded table, once, as a table agent of its group.
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("tabeSocial = 0")), linhas(QStringLiteral("Agentes_Nocivos")));
    EXPECT_EQ(linhas(QStringLiteral("Agentes A JOIN Agentes_Nocivos N ON N.codFatRis = A.codFatRis"),
                     QStringLiteral("A.tabeSocial = 0 AND A.Descricao = N.Descricao")),
              92);
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("Descricao = 'Ruído' AND codFatRis = '0201001'"
                                                                " AND ID_Risco = 1 AND Status = 0")),
              1);
    // The table's agents are those the PPP and the LTCAT report: shown in both.
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("tabeSocial = 0 AND PPP = 0 AND LTCAT = 0")),
              linhas(QStringLiteral("Agentes_Nocivos")));
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("codFatRis = '0901001' AND ID_Risco = 6")), 1);
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("codFatRis = '0101001' AND ID_Risco = 2")), 1);
}

TEST_F(Riscos, GroupFormEditsOnlyWhatIsNotBaseData)
{
    abreGrupo(1);
    comForm<TFrmCadRiscos>(14, acEditar, [&](TFrmCadRiscos& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Grupo de Riscos"));
        EXPECT_TRUE(f.DBEdDescricao->isReadOnly());
        EXPECT_TRUE(f.DBEdcodFatRis->isReadOnly()); // an eSocial-table group keeps its code
        EXPECT_FALSE(f.DBCkbStatus->isEnabled());   // the supervisor is not the maintenance user
        EXPECT_EQ(f.CmbTipo_Risco->currentText(), QStringLiteral("Físico"));
        EXPECT_TRUE(f.LbTexto->text().startsWith(QStringLiteral("Pertencem a este grupo")));
        EXPECT_EQ(f.LbRegistros->text(), QStringLiteral("18 Registro(s)"));
        // A colour chosen in the dialog is kept as its colour text.
        f.pEscolheCor(QColor(0, 0x80, 0));
        EXPECT_EQ(texto(f.Cadastro(), "Cor"), QStringLiteral("clGreen"));
        f.pEscolheCor(QColor(0x12, 0x34, 0x56));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Riscos"), QStringLiteral("ID_Risco = 1 AND Cor = '$00563412'")), 1);

    // A group is neither included nor deleted.
    for (qint16 acao : {acIncluir, acExcluir}) {
        log.clear();
        Guard([&] { pManutencaoModulo(14, acao); });
        EXPECT_EQ(log.texts(), QStringList{fMsgCadastroBase()}) << acao;
    }
    EXPECT_EQ(linhas(QStringLiteral("Riscos")), 7);
}

TEST_F(Riscos, ServerKeepsDeactivationAndTableCodesToTheirUsers)
{
    // Groups: only the maintenance user deactivates; an eSocial group keeps
    // its code for everyone; a group without code takes one.
    abreGrupo(4);
    EXPECT_EQ(aplica(dm.CdsRiscos, [&] { dm.CdsRiscos->FieldByName(QStringLiteral("Status"))->SetAsInteger(1); }),
              fMsgCadastroBase());
    abreGrupo(1);
    EXPECT_EQ(aplica(dm.CdsRiscos, [&] { dm.CdsRiscos->FieldByName(QStringLiteral("Descricao"))->SetAsString("Outro"); }),
              fMsgCadastroBase());
    entra(QStringLiteral("manutencao"), kID_UsuarioManutencao, 2);
    abreGrupo(1);
    EXPECT_EQ(aplica(dm.CdsRiscos, [&] { dm.CdsRiscos->FieldByName(QStringLiteral("codFatRis"))->SetAsString("0201999"); }),
              fMsgCadastroBase());
    abreGrupo(4);
    EXPECT_EQ(aplica(dm.CdsRiscos, [&] {
                  dm.CdsRiscos->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
                  dm.CdsRiscos->FieldByName(QStringLiteral("codFatRis"))->SetAsString("0401000");
              }),
              QString());
    EXPECT_EQ(linhas(QStringLiteral("Riscos"), QStringLiteral("ID_Risco = 4 AND Status = 1 AND codFatRis = '0401000'")), 1);
    sql(QStringLiteral("UPDATE Riscos SET Status = 0, codFatRis = '' WHERE ID_Risco = 4"));

    // Agents: a normal user neither deactivates one nor changes a table
    // agent's code; a supervisor deactivates.
    const int ruido = idAgente(QStringLiteral("Ruído"));
    entra(QStringLiteral("normal"), kUsuarioNormal, 2);
    abreGrupo(1);
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    EXPECT_EQ(aplica(dm.CdsAgentes, [&] { dm.CdsAgentes->FieldByName(QStringLiteral("Status"))->SetAsInteger(1); }),
              QStringLiteral("Somente o Supervisor pode desativar ou reativar um agente."));
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    EXPECT_EQ(aplica(dm.CdsAgentes, [&] { dm.CdsAgentes->FieldByName(QStringLiteral("codFatRis"))->SetAsString("0201999"); }),
              fMsgCadastroBase());
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    EXPECT_EQ(aplica(dm.CdsAgentes, [&] { dm.CdsAgentes->FieldByName(QStringLiteral("tabeSocial"))->SetAsInteger(1); }),
              fMsgCadastroBase());
    // What a normal user may change goes through.
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    EXPECT_EQ(aplica(dm.CdsAgentes, [&] { dm.CdsAgentes->FieldByName(QStringLiteral("Nivel_Acao"))->SetAsFloat(80); }),
              QString());
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("ID_Agente = %1 AND Status = 0 AND Nivel_Acao = 80").arg(ruido)),
              1);
    sql(QStringLiteral("UPDATE Agentes SET Nivel_Acao = NULL WHERE ID_Agente = %1").arg(ruido));
}

TEST_F(Riscos, SupervisorDeactivatesAnAgent)
{
    const int ruido = idAgente(QStringLiteral("Ruído"));
    entra(QStringLiteral("supervisor"), kSupervisor, 1);
    abreGrupo(1);
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    EXPECT_EQ(aplica(dm.CdsAgentes, [&] { dm.CdsAgentes->FieldByName(QStringLiteral("Status"))->SetAsInteger(1); }),
              QString());
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("ID_Agente = %1 AND Status = 1 ").arg(ruido)),
              1);
    sql(QStringLiteral("UPDATE Agentes SET Status = 0 WHERE ID_Agente = %1").arg(ruido));
}

TEST_F(Riscos, NewAgentStartsFromItsGroupAndSavesOnlyConclusionsWithText)
{
    const struct {
        int grupo;
        const char* codigo;
    } casos[] = {{1, "0201999"}, {90, "0901001"}, {5, ""}};
    for (const auto& c : casos) {
        abreGrupo(c.grupo);
        comForm<TFrmCadAgentes>(108, acIncluir, [&](TFrmCadAgentes& f) {
            ClientDataSet* ds = f.Cadastro();
            EXPECT_EQ(texto(ds, "codFatRis"), QString::fromLatin1(c.codigo)) << c.grupo;
            EXPECT_EQ(texto(ds, "ID_Risco"), QString::number(c.grupo));
            EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo Novo Registro")));
            for (const auto& [campo, valor] : {std::pair{"Tipo_Limite", 0}, std::pair{"Pontos_Avaliacao", 1},
                                               std::pair{"S2240", 1}, std::pair{"tabeSocial", 1}, std::pair{"PPRA", 0},
                                               std::pair{"LTCAT", 1}, std::pair{"PCMSO", 0}, std::pair{"ASO", 0},
                                               std::pair{"PPP", 1}, std::pair{"Status", 0}})
                EXPECT_EQ(ds->FieldByName(QString::fromLatin1(campo))->AsInteger(), valor) << campo;
            EXPECT_FALSE(f.DBEdcodFatRis->isReadOnly());
            EXPECT_TRUE(f.DBCkbStatus->isEnabled()); // a supervisor
            EXPECT_FALSE(f.PgcAgente->isTabVisible(0));
            EXPECT_EQ(f.PgcAgente->currentIndex(), 1);
        }, log);
    }

    // An active agent needs its code; a deactivated one (a supervisor's
    // choice) does not. The conclusions page's row is kept only with text.
    entra(QStringLiteral("supervisor"), kSupervisor, 1);
    abreGrupo(5);
    comForm<TFrmCadAgentes>(108, acIncluir, [&](TFrmCadAgentes& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Queda de mesmo nível"));
        ds->FieldByName(QStringLiteral("ID_UniMedida"))->SetAsInteger(8801);
        f.PgcAgente->setCurrentIndex(4);
        log.clear();
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.texts().size(), 1);
        EXPECT_TRUE(log.texts().value(0).contains(QStringLiteral("Código"))) << log.texts().value(0).toStdString();
        f.DBCkbStatus->click();
        EXPECT_FALSE(f.LbObrigatorio->isVisible());
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk)) << log.texts().join(u'|').toStdString();
    }, log);
    const int queda = idAgente(QStringLiteral("Queda de mesmo nível"));
    ASSERT_GT(queda, 0);
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("ID_Agente = %1 AND Status = 1 AND tabeSocial = 1").arg(queda)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Age_Ad"), QStringLiteral("ID_Agente = %1").arg(queda)), 0);

    abreGrupo(5);
    comForm<TFrmCadAgentes>(108, acIncluir, [&](TFrmCadAgentes& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Prensagem de membros"));
        ds->FieldByName(QStringLiteral("codFatRis"))->SetAsString(QStringLiteral("0501999"));
        ds->FieldByName(QStringLiteral("ID_UniMedida"))->SetAsInteger(8801);
        f.PgcAgente->setCurrentIndex(4);
        f.CdsAge_Ad->FieldByName(QStringLiteral("Rec_PCMSO"))->SetAsString(QStringLiteral("Avaliar membros superiores"));
        f.BtnOk->click();
        EXPECT_EQ(f.result(), int(mrOk));
    }, log);
    const int prensagem = idAgente(QStringLiteral("Prensagem de membros"));
    EXPECT_EQ(linhas(QStringLiteral("Age_Ad"), QStringLiteral("ID_Agente = %1 AND Rec_PCMSO = 'Avaliar membros superiores'"
                                                              " AND Tipo_RecPCMSO = 1")
                                                   .arg(prensagem)),
              1);
}

TEST_F(Riscos, ListOnANewAgentSavesItFirstAndStopsAtADuplicateName)
{
    abreGrupo(1);
    bool pesquisado = false;
    comForm<TFrmCadAgentes>(108, acIncluir, [&](TFrmCadAgentes& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("ruido"));
        ds->FieldByName(QStringLiteral("ID_UniMedida"))->SetAsInteger(8801);
        ModalScope pesquisa([&](QDialog* d) { return escolhe(d, QStringLiteral("induzida"), &pesquisado); });
        log.clear();
        log.answer(mbYes);
        f.Danos.BtnIncluir->click();
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_EQ(log.texts().value(1),
                  QStringLiteral("Descrição já está cadastrado com o código %1").arg(idAgente(QStringLiteral("Ruído"))));
        EXPECT_FALSE(f.Gravado());
    }, log);
    EXPECT_FALSE(pesquisado);
    EXPECT_EQ(linhas(QStringLiteral("Agentes"), QStringLiteral("vemo_chave_texto(Descricao) = vemo_chave_texto('ruido')")), 1);

    // A new name: saved at the list's button, and the damage is listed.
    abreGrupo(1);
    comForm<TFrmCadAgentes>(108, acIncluir, [&](TFrmCadAgentes& f) {
        ClientDataSet* ds = f.Cadastro();
        ds->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Infrassom"));
        ds->FieldByName(QStringLiteral("ID_UniMedida"))->SetAsInteger(8801);
        ModalScope pesquisa([&](QDialog* d) { return escolhe(d, QStringLiteral("induzida"), &pesquisado); });
        log.answer(mbYes);
        f.Danos.BtnIncluir->click();
        EXPECT_TRUE(f.Gravado());
        EXPECT_EQ(f.Danos.Cds->RecordCount(), 1);
        EXPECT_EQ(texto(f.Danos.Cds, "DscPosDanSaude"), QStringLiteral("Perda auditiva induzida por ruído"));
        EXPECT_TRUE(f.Danos.BtnExcluir->isEnabled());
        EXPECT_FALSE(dm.CdsPos_DanSaude->Active());
    }, log);
    EXPECT_TRUE(pesquisado);
    const int infrassom = idAgente(QStringLiteral("Infrassom"));
    ASSERT_GT(infrassom, 0);
    EXPECT_EQ(linhas(QStringLiteral("Age_PosDanSaude"), QStringLiteral("ID_Agente = %1 AND ID_PosDanSaude = 8801").arg(infrassom)),
              1);
}

// As a user would: the agent "Ruído" takes "Audiometria tonal ocupacional"
// as an asked exam, once, and its convocation rule is set in the dialog.
TEST_F(Riscos, NoiseAgentAsksAudiometryWithItsConvocationRule)
{
    const int ruido = idAgente(QStringLiteral("Ruído"));
    abreGrupo(1);
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    comForm<TFrmCadAgentes>(108, acEditar, [&](TFrmCadAgentes& f) {
        EXPECT_EQ(texto(f.Cadastro(), "codFatRis"), QStringLiteral("0201001"));
        EXPECT_TRUE(f.DBEdcodFatRis->isReadOnly()); // a table agent keeps its code
        EXPECT_EQ(f.EdNomeGrupo->text(), QStringLiteral("Físico"));
        f.PgcAgente->setCurrentIndex(3);
        EXPECT_FALSE(f.Exames.BtnEditar->isEnabled());
        for (int vez = 0; vez < 2; ++vez) {
            ModalScope pesquisa([&](QDialog* d) { return escolhe(d, QStringLiteral("audiometria tonal")); });
            f.Exames.BtnIncluir->click();
        }
        ASSERT_EQ(f.Exames.Cds->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        ClientDataSet* exame = f.Exames.Cds;
        EXPECT_EQ(texto(exame, "Dsc_Exame"), QStringLiteral("Audiometria tonal ocupacional"));
        for (const auto& [campo, valor] :
             {std::pair{"Tipo_Convocacao", 3}, std::pair{"LimIdade1", 45}, std::pair{"Tipo_LimIdade1", 1},
              std::pair{"RepIdade1", 18}, std::pair{"LimIdade2", 18}, std::pair{"LimInfIdade3", 18},
              std::pair{"LimSupIdade3", 45}, std::pair{"RepLimSupIdade3", 12}, std::pair{"Demissional", 0},
              std::pair{"ObrigDem_Exame", 1},
              // who created the row as the server stored it: the session's user
              std::pair{"ID_Usu_Cad", vemo::testing::TestServer::testUserId()}})
            EXPECT_EQ(exame->FieldByName(QString::fromLatin1(campo))->AsInteger(), valor) << campo;

        // The dialog: one box at a time, the boundary echoes; a rule of one
        // age range saved.
        bool mostrado = false;
        {
            ModalScope dialogo([&](QDialog* d) {
                auto* dlg = dynamic_cast<TFrmCadAge_Exames*>(d);
                if (!dlg)
                    return int(mrCancel);
                mostrado = true;
                EXPECT_EQ(dlg->EdAgente->text(), QStringLiteral("Ruído"));
                EXPECT_EQ(dlg->DBEdDsc_Exame->text(), QStringLiteral("Audiometria tonal ocupacional"));
                EXPECT_EQ(dlg->PnlConfiguracoes->currentIndex(), 3);
                EXPECT_EQ(dlg->EdDeIdade3->text(), QStringLiteral("18"));
                EXPECT_EQ(dlg->EdAcimaIdade3->text(), QStringLiteral("45"));
                EXPECT_TRUE(dlg->DBCkbDemissional->isEnabled());
                ClientDataSet* ds = dlg->Exame();
                ds->Edit();
                ds->FieldByName(QStringLiteral("Tipo_Convocacao"))->SetAsInteger(0);
                dlg->pMostraConfiguracao();
                EXPECT_EQ(dlg->PnlConfiguracoes->currentIndex(), 0);
                ds->FieldByName(QStringLiteral("Tipo_Convocacao"))->SetAsInteger(1);
                ds->FieldByName(QStringLiteral("LimIdade1"))->SetAsInteger(40);
                ds->FieldByName(QStringLiteral("Tipo_LimIdade1"))->SetAsInteger(0);
                ds->FieldByName(QStringLiteral("RepIdade1"))->SetAsInteger(6);
                ds->FieldByName(QStringLiteral("Periodico"))->SetAsInteger(0);
                ds->FieldByName(QStringLiteral("Exigencia"))->SetAsInteger(1);
                dlg->pMostraConfiguracao();
                EXPECT_EQ(dlg->PnlConfiguracoes->currentIndex(), 1);
                dlg->Painel.BtnOk->click();
                return dlg->result();
            });
            f.Exames.BtnEditar->click();
        }
        EXPECT_TRUE(mostrado);
        f.BtnCancelar->click();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Age_Exames"), QStringLiteral("ID_Agente = %1 AND ID_Exame = %2 AND Tipo_Convocacao = 1"
                                                                  " AND LimIdade1 = 40 AND Tipo_LimIdade1 = 0 AND RepIdade1 = 6"
                                                                  " AND Exigencia = 1 AND Admissional = 0")
                                                       .arg(ruido)
                                                       .arg(kExameAudio)),
              1);
}

TEST_F(Riscos, AnExamMandatoryAtDismissalStaysAskedForIt)
{
    // A client cannot list it as not asked at dismissal, nor claim another
    // mark than the exam's.
    const int ruido = idAgente(QStringLiteral("Ruído"));
    OutraEstacao estacao(QStringLiteral("TDMRiscos"));
    auto recusado = [&](const QVariantMap& valores) {
        try {
            return estacao.grava(QStringLiteral("DspAge_Exames"), valores) > 0;
        } catch (const vemo::Exception&) {
            return true;
        }
    };
    EXPECT_TRUE(recusado({{QStringLiteral("ID_Agente"), ruido},
                          {QStringLiteral("ID_Exame"), kExameObrigatorio},
                          {QStringLiteral("Demissional"), 1},
                          {QStringLiteral("ObrigDem_Exame"), 1}}));
    EXPECT_EQ(estacao.grava(QStringLiteral("DspAge_Exames"), {{QStringLiteral("ID_Agente"), ruido},
                                                              {QStringLiteral("ID_Exame"), kExameObrigatorio},
                                                              {QStringLiteral("Demissional"), 0},
                                                              {QStringLiteral("ObrigDem_Exame"), 1}}),
              0);
    EXPECT_EQ(linhas(QStringLiteral("Age_Exames"), QStringLiteral("ID_Agente = %1 AND ID_Exame = %2 AND ObrigDem_Exame = 0")
                                                       .arg(ruido)
                                                       .arg(kExameObrigatorio)),
              1);
    // A vaccine is no exam of an agent.
    EXPECT_TRUE(recusado({{QStringLiteral("ID_Agente"), ruido}, {QStringLiteral("ID_Exame"), 8803}}));

    // The dialog leaves the dismissal box of such an exam disabled.
    abreGrupo(1);
    ASSERT_TRUE(dm.CdsAgentes->Locate(QStringLiteral("ID_Agente"), ruido));
    comForm<TFrmCadAgentes>(108, acEditar, [&](TFrmCadAgentes& f) {
        f.PgcAgente->setCurrentIndex(3);
        ASSERT_TRUE(f.Exames.Cds->Locate(QStringLiteral("ID_Exame"), kExameObrigatorio));
        bool mostrado = false;
        ModalScope dialogo([&](QDialog* d) {
            auto* dlg = dynamic_cast<TFrmCadAge_Exames*>(d);
            if (!dlg)
                return int(mrCancel);
            mostrado = true;
            EXPECT_FALSE(dlg->DBCkbDemissional->isEnabled());
            dlg->Painel.BtnCancelar->click();
            return dlg->result();
        });
        f.Exames.BtnEditar->click();
        EXPECT_TRUE(mostrado);
    }, log);
    sql(QStringLiteral("DELETE FROM Age_Exames WHERE ID_Exame = %1").arg(kExameObrigatorio));
}

} // namespace
