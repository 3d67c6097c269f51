// No delete takes an employee's history with it, against a real server and
// through the lists that delete: a client's "Funcionários" list refuses the
// link of an employee with admissions, absences, notices or eSocial events
// (the others selected still go); an absence or a notice goes with its
// events only while none left the state "available"; deleting a
// rectification opens the absence it replaced again; and no foreign key
// cascades from the link to a history.

#include "../config/CadastrosTestSupport.h"

#include "employees/UAbaAfastamento.h"
#include "employees/UCadFuncionarios.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 943001;
constexpr int kAcidente = 9431;  // CodAcidTrab
constexpr int kSituacao = 9431;  // SitGeradora
constexpr int kLote = 9431;      // eSocial_Lotes
const QString kVinculados = QStringLiteral("Exclusão não permitida: o funcionário possui registros vinculados.");

class Historicos : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        for (const char* historico : {"Afastamento", "CAT", "Func_Admissoes", "Cli_Funcionarios"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente = %2").arg(QLatin1String(historico)).arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kCliente + 20));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Histórico', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO CodAcidTrab (ID_CodAcidTrab, tpAcid, Descricao) VALUES (%1, '1.0.01',"
                           " 'Típico') ON CONFLICT DO NOTHING")
                .arg(kAcidente));
        sql(QStringLiteral("INSERT INTO SitGeradora (ID_SitGeradora, codSitGeradora, Descricao) VALUES (%1,"
                           " '200099998', 'Situação de teste') ON CONFLICT DO NOTHING")
                .arg(kSituacao));
        sql(QStringLiteral("INSERT INTO eSocial_Lotes (ID_LoteEvento, protocoloEnvio) VALUES (%1, '1.2.3')"
                           " ON CONFLICT DO NOTHING")
                .arg(kLote));
    }

    // An employee of the client (name "Func <n>", id kCliente + n).
    static int funcionario(int n)
    {
        const int id = kCliente + n;
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Func %2', 1, 0)")
                .arg(id)
                .arg(n));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario)"
                           " VALUES (%1, %2, 'Func %3')")
                .arg(kCliente)
                .arg(id)
                .arg(n));
        return id;
    }

    static void afastamento(int id, int funcionario, int tpRegistro = 1, int anterior = 0, int status = 0)
    {
        sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, dtIniAfast,"
                           " tpRegistro, ID_RegAnt, Status) VALUES (%1, %2, %3, DATE '2026-03-02', %4, NULLIF(%5, 0), %6)")
                .arg(id)
                .arg(kCliente)
                .arg(funcionario)
                .arg(tpRegistro)
                .arg(anterior)
                .arg(status));
        sql(QStringLiteral("INSERT INTO Afast_InfoAtestado (ID_InfoAtestado, ID_Afastamento, codCID, dtAtendimento,"
                           " qtdDiasAfast) VALUES (%1, %1, 'M545', DATE '2026-03-02', 5)")
                .arg(id));
    }

    static void cat(int id, int funcionario)
    {
        sql(QStringLiteral("INSERT INTO CAT (ID_CAT, ID_Cliente, ID_Funcionario, Dta_Emissao, dtAcid, hrAcid,"
                           " ID_CodAcidTrab, hrsTrabAntesAcid, ID_SitGeradora) VALUES (%1, %2, %3, DATE '2026-03-03',"
                           " DATE '2026-03-02', TIME '08:30', %4, 230, %5)")
                .arg(id)
                .arg(kCliente)
                .arg(funcionario)
                .arg(kAcidente)
                .arg(kSituacao));
        sql(QStringLiteral("INSERT INTO CAT_Atestado (ID_CAT, dtAtendimento) VALUES (%1, DATE '2026-03-02')").arg(id));
    }

    // An event row of a record; the rest of the row as the columns say.
    static void evento(int id, int codigo, int registro, int funcionario, const QString& colunas = {},
                       const QString& valores = {})
    {
        sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, ID_Cliente,"
                           " ID_Funcionario, ID_Registro, ID_RegFilho%1) VALUES (%2, %3, 1, %4, %5, %6, 0%7)")
                .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas)
                .arg(id)
                .arg(codigo)
                .arg(kCliente)
                .arg(funcionario)
                .arg(registro)
                .arg(valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }

    // Deletes the rows of the grid's list as its "Excluir" does: every row
    // selected, each applied alone. The error raised at the end, if any.
    QString excluiTodos(ClientDataSet* ds)
    {
        DataSource fonte;
        fonte.SetDataSet(ds);
        DBGrid grade;
        grade.setDataSource(&fonte);
        grade.SetMultiSelect(true);
        pSelecionaTodos(&grade);
        log.answer(mbYes);
        try {
            pExcluiSelecionados(ds, &grade, true);
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(Historicos, TheEmployeesListDeletesOnlyTheLinksWithoutHistories)
{
    struct Caso {
        const char* nome;
        std::function<void(int funcionario)> historico; // null: none
        QString resta;                                  // what must still be there
    };
    const Caso casos[] = {
        {"an admission",
         [](int f) {
             sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                                " Matricula) VALUES (%1, %2, %1, DATE '2025-01-02', 'M-1')")
                     .arg(f)
                     .arg(kCliente));
         },
         QStringLiteral("SELECT count(*) FROM Func_Admissoes WHERE ID_Funcionario = %1")},
        {"an absence with its certificate", [](int f) { afastamento(f, f); },
         QStringLiteral("SELECT count(*) FROM Afast_InfoAtestado WHERE ID_Afastamento = %1")},
        {"a work-accident notice", [](int f) { cat(f, f); },
         QStringLiteral("SELECT count(*) FROM CAT_Atestado WHERE ID_CAT = %1")},
        {"an eSocial event alone", [](int f) { evento(f, 2230, f, f); },
         QStringLiteral("SELECT count(*) FROM eSocial_Eventos WHERE ID_EveSocial = %1")},
        {"nothing", nullptr, {}},
        {"nothing either", nullptr, {}},
    };
    QList<int> ids;
    for (int i = 0; i < int(std::size(casos)); ++i) {
        ids << funcionario(i + 1);
        if (casos[i].historico)
            casos[i].historico(ids.last());
    }
    ClientDataSet* lista = dm.CdsCli_Funcionarios;
    lista->Close();
    if (lista->params().isEmpty())
        lista->FetchParams();
    lista->params()[0].value = kCliente;
    lista->Open();
    ASSERT_EQ(lista->RecordCount(), int(std::size(casos)));

    EXPECT_EQ(excluiTodos(lista), QStringLiteral("INI") + kVinculados + QStringLiteral("FIM"))
        << "the refusal is told once every row was tried";
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nome);
        const bool fica = bool(c.historico);
        EXPECT_EQ(linhas(QStringLiteral("Cli_Funcionarios"), QStringLiteral("ID_Funcionario = %1").arg(ids[i])),
                  fica ? 1 : 0);
        EXPECT_EQ(lista->Locate(QStringLiteral("ID_Funcionario"), ids[i]), fica) << "the list shows what the server has";
        if (fica)
            EXPECT_EQ(valorSql(c.resta.arg(ids[i])).toInt(), 1);
    }
    EXPECT_EQ(lista->ChangeCount(), 0);
}

// The absences tab of the employee record, and a notice's list.
class HistoricosRegistro : public Historicos {
protected:
    void SetUp() override
    {
        Historicos::SetUp();
        empregado = funcionario(1);
        mainWindowState().LbPesquisarPor.Tag = kCliente;
        ficha = std::make_unique<TFrmCadFuncionarios>();
        ficha->DsPadrao->SetDataSet(dm.CdsFuncionarios);
        DataPacket v;
        v.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"ID_Funcionario", FieldType::Integer}};
        v.rows = {{kCliente, empregado}};
        ficha->CdsCli_Funcionario->SetData(v);
        aba = ficha->TabShtAfastamento->findChild<employees::AbaAfastamento*>();
        ASSERT_NE(aba, nullptr);
    }

    void TearDown() override
    {
        ficha.reset();
        mainWindowState().LbPesquisarPor.Tag = 0;
        Historicos::TearDown();
    }

    // Deletes the absence from the tab as the user does; the message shown
    // (empty when none).
    QString excluiAfastamento(int id)
    {
        aba->pAbre();
        ClientDataSet* af = dm.CdsAfastamento;
        EXPECT_TRUE(af->Locate(QStringLiteral("ID_Afastamento"), id));
        log.clear();
        log.answer(mbYes);
        aba->BtnExAfastamento->click();
        const QStringList textos = log.texts();
        return textos.size() > 1 ? textos.last() : QString();
    }

    int afastamentos(int id) { return linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Afastamento = %1").arg(id)); }
    QVariant status(int id)
    {
        return valorSql(QStringLiteral("SELECT Status FROM Afastamento WHERE ID_Afastamento = %1").arg(id));
    }

    int empregado = 0;
    std::unique_ptr<TFrmCadFuncionarios> ficha;
    employees::AbaAfastamento* aba = nullptr;
};

TEST_F(HistoricosRegistro, DeletingARectificationOpensTheAbsenceItReplacedAgain)
{
    // Absence 1 replaced by rectification 2 (absence 1 deactivated).
    const int a = kCliente + 101, r = kCliente + 102;
    afastamento(a, empregado, 1, 0, 2);
    afastamento(r, empregado, 2, a, 0);

    EXPECT_EQ(excluiAfastamento(a),
              QStringLiteral("Exclusão não permitida: este afastamento foi retificado. Exclua antes a retificação."));
    EXPECT_EQ(afastamentos(a), 1);
    EXPECT_TRUE(dm.CdsAfastamento->Locate(QStringLiteral("ID_Afastamento"), a)) << "the refused row stays listed";

    EXPECT_EQ(excluiAfastamento(r), QString());
    EXPECT_EQ(afastamentos(r), 0);
    EXPECT_EQ(status(a).toInt(), 0) << "open again";
    EXPECT_EQ(linhas(QStringLiteral("Afast_InfoAtestado"), QStringLiteral("ID_Afastamento = %1").arg(a)), 1);

    // A rectification of an ended absence leaves it as it is.
    const int e = kCliente + 103, r2 = kCliente + 104;
    afastamento(e, empregado, 1, 0, 1);
    afastamento(r2, empregado, 2, e, 0);
    EXPECT_EQ(excluiAfastamento(r2), QString());
    EXPECT_EQ(status(e).toInt(), 1);
}

TEST_F(HistoricosRegistro, AnAbsenceOrANoticeGoesWithItsEventsOnlyWhileNoneLeftAvailable)
{
    struct Caso {
        const char* nome;
        QString colunas, valores; // the event row besides its key
        bool sai;
    };
    const Caso casos[] = {
        {"available", {}, {}, true},
        {"being filled in (status 0)", QStringLiteral("Status"), QStringLiteral("0"), true},
        {"cancelled before it was taken", QStringLiteral("Situacao"), QStringLiteral("2"), true},
        {"XML generated", QStringLiteral("Status"), QStringLiteral("2"), false},
        {"in a batch", QStringLiteral("ID_LoteEvento"), QString::number(kLote), false},
        {"sent", QStringLiteral("Status"), QStringLiteral("4"), false},
        {"with a receipt", QStringLiteral("nrRecibo"), QStringLiteral("'1.1.0000000000000000009'"), false},
        {"processed", QStringLiteral("Status, nrRecibo"), QStringLiteral("6, '1.1.0000000000000000010'"), false},
    };
    const auto recusa = [](int codigo) {
        return QStringLiteral("Exclusão não permitida: o evento S-%1 deste registro já foi gerado ou enviado ao eSocial,"
                              " e um histórico transmitido não pode ser excluído. Para retirá-lo do eSocial, inclua"
                              " um evento de exclusão (S-3000).")
            .arg(codigo);
    };
    int id = kCliente + 200;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // An absence with an available event and the event of the case.
        const int a = ++id;
        afastamento(a, empregado);
        evento(a, 2230, a, empregado);
        evento(a + 1000, 2230, a, empregado, c.colunas, c.valores);
        sql(QStringLiteral("INSERT INTO eSocial_EventosAd (ID_EveSocial, Obs_Retificacao) VALUES (%1, 'nota')").arg(a));
        EXPECT_EQ(excluiAfastamento(a), c.sai ? QString() : recusa(2230));
        EXPECT_EQ(afastamentos(a), c.sai ? 0 : 1);
        EXPECT_EQ(linhas(QStringLiteral("Afast_InfoAtestado"), QStringLiteral("ID_Afastamento = %1").arg(a)), c.sai ? 0 : 1);
        EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(a)), c.sai ? 0 : 2);
        EXPECT_EQ(linhas(QStringLiteral("eSocial_EventosAd"), QStringLiteral("ID_EveSocial = %1").arg(a)), c.sai ? 0 : 1);
        EXPECT_EQ(dm.CdsAfastamento->Locate(QStringLiteral("ID_Afastamento"), a), !c.sai);

        // A notice with the same event, deleted from its list.
        const int n = id + 500;
        cat(n, empregado);
        evento(n, 2210, n, empregado, c.colunas, c.valores);
        ClientDataSet* lista = dm.CdsCAT;
        lista->Close();
        pCamposModulo(lista);
        if (lista->params().isEmpty())
            lista->FetchParams();
        lista->params()[0].value = kCliente;
        lista->params()[1].value = empregado;
        lista->Open();
        ASSERT_TRUE(lista->Locate(QStringLiteral("ID_CAT"), n));
        // No row selected: the list's "Excluir" deletes the current one.
        const QString erro = [&] {
            DataSource fonte;
            fonte.SetDataSet(lista);
            DBGrid grade;
            grade.setDataSource(&fonte);
            log.answer(mbYes);
            try {
                pExcluiSelecionados(lista, &grade, true);
            } catch (const Exception& e) {
                return e.message();
            }
            return QString();
        }();
        EXPECT_EQ(erro, c.sai ? QString() : QStringLiteral("INI") + recusa(2210) + QStringLiteral("FIM"));
        EXPECT_EQ(linhas(QStringLiteral("CAT"), QStringLiteral("ID_CAT = %1").arg(n)), c.sai ? 0 : 1);
        EXPECT_EQ(linhas(QStringLiteral("CAT_Atestado"), QStringLiteral("ID_CAT = %1").arg(n)), c.sai ? 0 : 1);
        EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(n)), c.sai ? 0 : 1);
        EXPECT_EQ(lista->Locate(QStringLiteral("ID_CAT"), n), !c.sai);
    }
}

// --- The foreign keys -------------------------------------------------------------------------------

TEST_F(Historicos, NoForeignKeyCascadesButFromAPartOfItsParentRow)
{
    // Child -> parent: the rows that are a part of their parent row.
    const QSet<QString> partes = {
        "pess_fisica>pessoas",           "pess_juridica>pessoas",        "pess_obs>pessoas",
        "pess_contatos>pessoas",         "pess_cnae>pessoas",            "pess_certs>pessoas",
        "func_ad>pessoas",               "func_obs>pessoas",             "cli_pppcfg>pessoas",
        "parc_cfg>pessoas",              "for_cfg>pessoas",              "for_produtos>pessoas",
        "cli_lotasub>cli_lotacoes",      "cli_lotaobs>cli_lotacoes",     "cfg_anamgrupos>cfg_anamnese",
        "cfg_anamitens>cfg_anamgrupos",  "afast_ad>afastamento",         "afast_infoatestado>afastamento",
        "cat_ad>cat",                    "cat_atestado>cat",             "cat_parteatiginda>cat",
        "cat_agentecausador>cat",        "esocial_eventosad>esocial_eventos",
        "gateway.release_arquivos>gateway.releases", "gateway.release_listas>gateway.releases",
        "cta_banccfg>cta_bancarias",     "cond_pgtoparc>cond_pgto",      "cond_pgtoemp>cond_pgto",
        "pla_contasemp>pla_contas",      "for_obs>pessoas",              "for_profissionais>pessoas",
        "pess_ctabancarias>pessoas",     "cli_excomplfor>cli_contrexcompl",
        "cli_excomplprepago>cli_contrexcompl",
        // A partner's memos and its provider price list.
        "parc_obs>pessoas",              "parc_produtos>pessoas",
        // A partner's client's link and PCMSO structure (each level a part
        // of the one above); a training's employees and professionals.
        "cli_parceiros>pessoas",         "cli_parlotacoes>pessoas",      "cli_parcargos>cli_parlotacoes",
        "cli_parriscos>cli_parcargos",   "cli_parexames>cli_parcargos",  "cli_treicapfunc>cli_treicap",
        "cli_treicapprof>cli_treicap",
        // A risk map's working rows: its addenda, environments, positions,
        // risks with their lists, measures and exams.
        "cli_mradendos>cli_mapriscos",   "cli_mradendosad>cli_mradendos", "cli_mrlotacoes>cli_mapriscos", "cli_mrmedcontrole>cli_mapriscos",
        "cli_mrlotacoesad>cli_mrlotacoes", "cli_mrcargos>cli_mrlotacoes", "cli_mrriscos>cli_mrlotacoes",
        "cli_mrexames>cli_mrlotacoes",   "cli_mrcargosad>cli_mrcargos",  "cli_mrcargosativpi>cli_mrcargos",
        "cli_mrriscosad>cli_mrriscos",   "cli_mrpontosavaliacao>cli_mrriscos", "cli_mriluminamento>cli_mrriscos",
        "cli_mrfongeradoras>cli_mrriscos", "cli_mrmeipropagacao>cli_mrriscos", "cli_mrviapenetracao>cli_mrriscos",
        "cli_mrposdansaude>cli_mrriscos", "cli_mrepi>cli_mrriscos",     "cli_mrepc>cli_mrriscos",
        // An admission's PPP observation; an occupation's descriptive row,
        // activities, responsibles and risk factors, a risk factor's
        // protection (the occupations and stability periods are the
        // admission's history: they never cascade).
        "func_admissoesad>func_admissoes", "func_lotacoesad>func_lotacoes", "func_lotaativpi>func_lotacoes",
        "func_lotaresp>func_lotacoes",   "func_lotariscos>func_lotacoes", "func_lotariscosepi>func_lotariscos",
        "func_lotariscosepc>func_lotariscos",
        // An attendance's details (its exams, risks, diseases, medicines,
        // physical examination, memos and evolution note), an exam's note and
        // digitised pages; a medical record's answers, notes and evolution
        // notes.
        "atend_ad>atendimentos",         "atend_exames>atendimentos",    "atend_riscos>atendimentos",
        "atend_examesad>atend_exames",   "atend_examesdig>atend_exames",
        "atend_doencasdiag>atendimentos", "atend_medicamentos>atendimentos", "atend_exfisico>atendimentos",
        "atend_exfisanam>atendimentos",  "atend_exfisobs>atendimentos",  "pront_evolucao>atendimentos",
        "pront_anamnese>prontuarios",    "pront_anamobs>prontuarios",    "pront_evolucao>prontuarios",
        // An exam's audiometry and visual acuity with their notes and answers.
        "atend_audio>atend_exames",      "atend_audioad>atend_audio",    "atend_audioanam>atend_audio",
        "atend_audioobs>atend_audio",    "atend_acvisual>atend_exames",  "atend_acvisualad>atend_acvisual",
        // A referral slip's exams (an open slip only: the server refuses the
        // delete of a concluded one).
        "guiaenc_exames>guia_enc",
        // A quote's items with their notes and its observations (the server
        // deletes quotes only; an order is cancelled, never deleted).
        "ped_itens>pedidos",             "ped_itensobs>ped_itens",       "ped_obs>pedidos",
        "nf_obs>pedidos",
        // A title's instalments and notes, an instalment's notes and cheque
        // (the server deletes a title only while none of its instalments is
        // settled; the account movements never cascade).
        "tit_parcelas>titulos",          "tit_obs>titulos",              "tit_parcobs>tit_parcelas",
        "tit_cheques>tit_parcelas",
        // A service order's items and notes, an item's notes (the server
        // refuses the delete of a concluded service order).
        "os_itens>os",                   "os_obs>os",                    "os_itensobs>os_itens", "nf_itens>nf",
        // The exams a cash-desk payment paid (a receipt is only ever
        // cancelled, never deleted).
        "ped_caixaexames>ped_caixa",
        // A sector's usual functions and risks, and a function's risks in it.
        "set_funcoes>cli_lotacoes",      "set_riscos>cli_lotacoes",      "set_funriscos>set_funcoes",
    };
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT lower(conrelid::regclass::text) || '>' || lower(confrelid::regclass::text)"
                                      " FROM pg_constraint WHERE contype = 'f' AND confdeltype = 'c'")));
    QSet<QString> cascatas;
    while (q.next())
        cascatas << q.value(0).toString();
    EXPECT_EQ(cascatas, partes);

    // What references the link, or the person from the link, refuses.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*), count(*) FILTER (WHERE confdeltype = 'r') FROM pg_constraint"
                                      " WHERE contype = 'f' AND (confrelid = 'cli_funcionarios'::regclass"
                                      " OR (conrelid = 'cli_funcionarios'::regclass AND confrelid = 'pessoas'::regclass"
                                      " AND 'id_funcionario' = ANY (SELECT attname FROM pg_attribute"
                                      " WHERE attrelid = conrelid AND attnum = ANY (conkey))))")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 8)
        << "admissions, absences, notices, the pages of the digitised record, attendances, medical records, "
           "referral slips, and the employee's key";
    EXPECT_EQ(q.value(1).toInt(), 8);
}

} // namespace
