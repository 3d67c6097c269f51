// An employee's admissions and occupations against a real server: the
// commands their applies carry ("D" dismissal, "I" a new occupation, "F" its
// finalisation) read strictly and checked against the rows the apply wrote;
// an occupation at a site with a risk map takes the map's risk factors with
// their protection, its finalisation ends them, a dismissal ends the open
// occupations; one transaction per save; the link row's copies and the
// employee's occupation reads; the rights of the employees' module.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"

#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "server/funcionarios/ComandosAdmissao.h"
#include "server/usuarios/Senhas.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::server;

namespace {

constexpr int kCliente = 948001;
constexpr int kOutroCliente = 948002;
constexpr int kFuncionario = 948003;
constexpr int kContrato = 948004;
constexpr int kLocal = 948005;      // a work site of the client
constexpr int kAmbiente = 948006;   // an environment of that site
constexpr int kCargo = 948007;
constexpr int kOutroCargo = 948008;
constexpr int kAmbienteOutro = 948009; // the other client's environment
constexpr int kMapa = 948010;
constexpr int kOutroMapa = 948011;  // the client's map of the head office
constexpr int kAdmissao = 94801;
constexpr int kOcupacao = 94811;
constexpr int kAgente1 = 9481;      // agents of the map's position
constexpr int kAgente2 = 9482;
constexpr int kAgenteFinalizado = 9483;
constexpr int kAgenteOutroCargo = 9484;
constexpr int kEPI = 948001;
constexpr int kEPC = 9481;
constexpr int kAtividade = 9481;
const QDate kAdmitido(2024, 2, 1);
const QDate kInicio(2024, 3, 4);

int usuario()
{
    return vemo::testing::TestServer::testUserId();
}

QString data(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// --- The commands' text, without a server -------------------------------------------------------------------

TEST(ComandosAdmissao, TheCommandsAreReadStrictly)
{
    ComandoOcupacao inclusao;
    inclusao.iEmpresa = 1;
    inclusao.iCliente = 20;
    inclusao.iLocal = 0;
    inclusao.iMapRisco = 0;
    inclusao.iOcupacao = 40;
    inclusao.iLotacao = 50;
    inclusao.iCargo = 60;
    inclusao.dData = QDate(2026, 3, 2);
    inclusao.iUsuario = 7;
    EXPECT_EQ(fLeComandoOcupacao(QStringLiteral("I1;20;0;;40;50;60;02/03/2026;;7;")), inclusao)
        << "no map, and the ninth value empty";
    ComandoOcupacao finalizacao = inclusao;
    finalizacao.bInclusao = false;
    finalizacao.iLotacao = 0;
    finalizacao.iCargo = 0;
    finalizacao.iFuncionario = 30;
    finalizacao.iMapRisco = 9;
    finalizacao.iEmpresa = 0;
    EXPECT_EQ(fLeComandoOcupacao(QStringLiteral("F;20;0;30;9;40;02/03/2026;7;")), finalizacao);
    EXPECT_EQ(fLeComandoOcupacao(QString()), std::nullopt);
    EXPECT_EQ(fLeComandoDemissao(QStringLiteral("D20;40;31/01/2026;")),
              (ComandoDemissao{20, 40, QDate(2026, 1, 31)}));
    EXPECT_EQ(fLeComandoDemissao(QStringLiteral("I1;20;0;;40;50;60;02/03/2026;;7;")), std::nullopt)
        << "an occupation's command rides along with the admission in the occupation's save";

    const struct {
        const char* texto;
        bool demissao;
    } recusados[] = {
        {"I1;20;0;;40;50;60;02/03/2026;x;7;", false}, // the ninth value is not empty
        {"I1;20;0;;40;50;60;02/03/2026;7;", false},   // the ninth value left out
        {"I1;20;0;;40;50;60;2026-03-02;;7;", false},  // not dd/MM/yyyy
        {"I1;20;0;;40;50;60;2/3/2026;;7;", false},
        {"I1;20;0;;40;50;60;31/02/2026;;7;", false},  // no such day
        {"I1;20;0;;40;50;60;02/03/2026;;7", false},   // the last ";" missing
        {"F1;20;0;30;9;40;02/03/2026;7;;", false},
        {"F1;20;0;;9;40;02/03/2026;7;", false},       // no employee
        {"E1;20;", false},
        {"e1;20;0;30;2230;1;5;0;7;;", false},
        {"D20;40;2026-01-31;", true},
        {"D20;40;31/01/2026", true},
        {"D;40;31/01/2026;", true},
        {"D20;40;31/01/2026;x;", true},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.texto);
        const QString texto = QString::fromLatin1(r.texto);
        try {
            if (r.demissao)
                fLeComandoDemissao(texto);
            else
                fLeComandoOcupacao(texto);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(r.demissao ? QStringLiteral("Comando de demissão recusado")
                                                        : QStringLiteral("Comando da ocupação recusado")))
                << e.message().toStdString();
        }
    }
}

// --- Against a server ----------------------------------------------------------------------------------------

class Admissoes : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Ocupação', 1, 0),"
                           " (%2, 'Outro Cliente Ocupação', 1, 0)")
                .arg(kCliente)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Func Ocupação', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %3), (%2, %3)")
                .arg(kCliente)
                .arg(kOutroCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato) VALUES (%1, %2)").arg(kCliente).arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb,"
                           " ID_Estabelecimento) VALUES (%1, %2, 1, 'Filial Norte', 'FN', NULL),"
                           " (%3, %2, 2, 'Usinagem', 'US1', %1), (%4, %5, 2, 'Alheio', 'AL', 0)")
                .arg(kLocal)
                .arg(kCliente)
                .arg(kAmbiente)
                .arg(kAmbienteOutro)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, ID_Contrato) VALUES (%1, %2)").arg(kLocal).arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES"
                           " (%1, %3, 'Torneiro', 'TOR'), (%2, %3, 'Fresador', 'FRE')")
                .arg(kCargo)
                .arg(kOutroCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (%1, %2, %3, 1),"
                           " (%4, %2, 0, 1)")
                .arg(kMapa)
                .arg(kCliente)
                .arg(kLocal)
                .arg(kOutroMapa));
        mapa();
        sql(QStringLiteral("INSERT INTO AtivPericInsal (ID_AtivPericInsal, codAtiv, Descricao_Abrev) VALUES"
                           " (%1, '01.001', 'Atividade de teste') ON CONFLICT DO NOTHING")
                .arg(kAtividade));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    // The map at the site: its environment with the position's agents of
    // the initial survey (one with PPE and collective protection, one
    // finished), an agent of another position and one of an addendum.
    static void mapa()
    {
        const int risco = valorSql(QStringLiteral("SELECT min(ID_Risco) FROM Riscos")).toInt();
        for (int agente : {kAgente1, kAgente2, kAgenteFinalizado, kAgenteOutroCargo})
            sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %2,"
                               " 'Agente %1', 'A%1')")
                    .arg(agente)
                    .arg(risco));
        sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (%1, '948001', 'Protetor auricular')")
                .arg(kEPI));
        sql(QStringLiteral("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (%1, 'Enclausuramento')").arg(kEPC));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
                .arg(kMapa)
                .arg(kAmbiente));
        const auto risco1 = [&](int cargo, int agente, int levantamento, int status) {
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Risco, tpAval, Nivel_Obtido1, Limite_Tolerancia, Insalubre, utilizEPI, utilizEPC,"
                               " S2240, PPP, Orig_Registro, Status) VALUES (%1, %2, %3, %4, %5, %6, 1, 88.5, 85, 1, 2, 2,"
                               " 0, 0, 1, %7)")
                    .arg(kMapa)
                    .arg(kAmbiente)
                    .arg(cargo)
                    .arg(agente)
                    .arg(levantamento)
                    .arg(risco)
                    .arg(status));
        };
        risco1(kCargo, kAgente1, 0, 0);
        risco1(kCargo, kAgente2, 0, 2);
        risco1(kCargo, kAgenteFinalizado, 0, 1);
        risco1(kOutroCargo, kAgenteOutroCargo, 0, 0);
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo) VALUES (%1, 1)").arg(kMapa));
        risco1(kCargo, kAgenteOutroCargo, 1, 0);
        sql(QStringLiteral("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPI,"
                           " Eficaz, medProtecao, higienizacao) VALUES (%1, %2, %3, %4, 0, %5, 0, 1, 2)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAgente1)
                .arg(kEPI));
        sql(QStringLiteral("INSERT INTO Cli_MREPC (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPC,"
                           " Eficaz) VALUES (%1, %2, %3, %4, 0, %5, 1)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kAgente1)
                .arg(kEPC));
    }

    static void limpa()
    {
        const QString clientes = QStringLiteral("(%1, %2)").arg(kCliente).arg(kOutroCliente);
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = NULL WHERE ID_Cliente IN ") + clientes);
        for (const char* tabela : {"Func_Lotacoes", "Func_Estabilidade"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Admissao IN (SELECT ID_Admissao FROM Func_Admissoes"
                               " WHERE ID_Cliente IN %2)")
                    .arg(QString::fromLatin1(tabela), clientes));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco IN (%1, %2)").arg(kMapa).arg(kOutroMapa));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente BETWEEN 9481 AND 9489"));
        sql(QStringLiteral("DELETE FROM EPI WHERE ID_EPI = %1").arg(kEPI));
        sql(QStringLiteral("DELETE FROM EPC WHERE ID_EPC = %1").arg(kEPC));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3)")
                .arg(kCliente)
                .arg(kOutroCliente)
                .arg(kFuncionario));
    }

    // The admission form's datasets on the admission (-1: none yet).
    void abreAdmissao(int admissao)
    {
        for (ClientDataSet* ds : {&admissoes, &admissaoAd, &ocupacoes})
            ds->Close();
        abreProvedor(admissoes, dm.DMFuncionarios, QStringLiteral("DspFunc_Admissoes"), {kCliente, kFuncionario});
        abreProvedor(admissaoAd, dm.DMFuncionarios, QStringLiteral("DspFunc_AdmissoesAd"), {admissao});
        abreProvedor(ocupacoes, dm.DMFuncionarios, QStringLiteral("DspFunc_Lotacoes"), {kCliente, admissao});
    }

    // The occupation form's lists on the occupation (-1: none yet).
    void abreOcupacao(int ocupacao)
    {
        for (ClientDataSet* ds : {&ocupacaoAd, &atividades, &responsaveis, &riscos})
            ds->Close();
        abreProvedor(ocupacaoAd, dm.DMFuncionarios, QStringLiteral("DspFunc_LotacoesAd"), {ocupacao});
        abreProvedor(atividades, dm.DMFuncionarios, QStringLiteral("DspFunc_LotaAtivPI"), {ocupacao});
        abreProvedor(responsaveis, dm.DMFuncionarios, QStringLiteral("DsFunc_LotaResp"), {ocupacao});
        abreProvedor(riscos, dm.DMFuncionarios, QStringLiteral("DspFunc_LotaRiscos"), {ocupacao});
    }

    static void poe(ClientDataSet& ds, const QVariantMap& valores)
    {
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
    }

    // A new admission with its PPP observation, saved in one transaction.
    QString admite(int admissao = kAdmissao)
    {
        abreAdmissao(-1);
        admissoes.Append();
        poe(admissoes, {{"ID_Admissao", admissao},
                        {"ID_Cliente", kCliente},
                        {"ID_Funcionario", kFuncionario},
                        {"Dta_Admissao", kAdmitido},
                        {"Status", 0},
                        {"ID_Usu_Cad", usuario()}});
        admissoes.Post();
        admissaoAd.Append();
        poe(admissaoAd, {{"ID_Admissao", admissao}, {"Obs_PPP", QStringLiteral("Observação do PPP")}});
        admissaoAd.Post();
        const QString erro = aplicaComComando({&admissoes, &admissaoAd}, QString());
        abreAdmissao(admissao);
        return erro;
    }

    // The "I" command of a new occupation, its values as the form writes them.
    struct Inclusao {
        int empresa = 1;
        int cliente = kCliente;
        int local = kLocal;
        int mapa = kMapa;
        int ocupacao = kOcupacao;
        int ambiente = kAmbiente;
        int cargo = kCargo;
        QDate inicio = kInicio;
        QString nono;
        int usuario = vemo::testing::TestServer::testUserId();

        QString texto() const
        {
            return QStringLiteral("I%1;%2;%3;%4;%5;%6;%7;%8;%9;")
                       .arg(empresa)
                       .arg(cliente)
                       .arg(local)
                       .arg(mapa > 0 ? QString::number(mapa) : QString())
                       .arg(ocupacao)
                       .arg(ambiente)
                       .arg(cargo)
                       .arg(data(inicio))
                       .arg(nono)
                   + QStringLiteral("%1;").arg(usuario);
        }
    };

    // The first save of a new occupation as the form makes it: the
    // occupation, its descriptive row, an activity and a responsible, and the
    // admission taking it as its main occupation, all in one transaction with
    // the command. responsavel: the responsible's person id.
    QString novaOcupacao(const QString& comando, int ocupacao = kOcupacao, int mapa = kMapa,
                         int responsavel = kFuncionario)
    {
        ocupacoes.Append();
        poe(ocupacoes, {{"ID_Admissao", kAdmissao},
                        {"ID_Ocupacao", ocupacao},
                        {"ID_Local", kLocal},
                        {"ID_Lotacao", kAmbiente},
                        {"ID_Cargo", kCargo},
                        {"Dta_Inicio", kInicio},
                        {"Status", 0},
                        {"GFIP", 99},
                        {"ID_Usu_Cad", usuario()}});
        if (mapa > 0)
            ocupacoes.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(mapa);
        ocupacoes.Post();
        abreOcupacao(-1);
        ocupacaoAd.Append();
        poe(ocupacaoAd, {{"ID_Ocupacao", ocupacao}, {"Ativ_Lev", QStringLiteral("Opera o torno")}});
        ocupacaoAd.Post();
        atividades.Append();
        poe(atividades, {{"ID_Ocupacao", ocupacao}, {"ID_AtivPericInsal", kAtividade}, {"codAtiv", "01.001"}});
        atividades.Post();
        responsaveis.Append();
        poe(responsaveis, {{"ID_Ocupacao", ocupacao}, {"ID_Responsavel", responsavel}, {"tpResp", 1}, {"Status", 0}});
        responsaveis.Post();
        EXPECT_TRUE(admissoes.Locate(QStringLiteral("ID_Admissao"), kAdmissao));
        admissoes.Edit();
        admissoes.FieldByName(QStringLiteral("ID_Ocupacao"))->SetAsInteger(ocupacao);
        admissoes.Post();
        return aplicaComComando({&ocupacoes, &ocupacaoAd, &atividades, &responsaveis, &admissoes}, comando);
    }

    // The occupation finalised on the date, saved with the command.
    QString finaliza(int ocupacao, const QDate& final, const QString& comando)
    {
        EXPECT_TRUE(ocupacoes.Locate(QStringLiteral("ID_Ocupacao"), ocupacao));
        ocupacoes.Edit();
        ocupacoes.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ocupacoes.FieldByName(QStringLiteral("Dta_Final"))->SetValue(final);
        ocupacoes.Post();
        return aplicaComComando({&ocupacoes}, comando);
    }

    static QString comandoF(const QDate& final, int funcionario = kFuncionario, int ocupacao = kOcupacao)
    {
        return QStringLiteral("F1;%1;%2;%3;%4;%5;%6;%7;")
            .arg(kCliente)
            .arg(kLocal)
            .arg(funcionario)
            .arg(kMapa)
            .arg(ocupacao)
            .arg(data(final))
            .arg(usuario());
    }

    // The admission dismissed on the date, saved with the command.
    QString demite(const QDate& demissao, const QString& comando)
    {
        EXPECT_TRUE(admissoes.Locate(QStringLiteral("ID_Admissao"), kAdmissao));
        admissoes.Edit();
        admissoes.FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        admissoes.FieldByName(QStringLiteral("Dta_Demissao"))->SetValue(demissao);
        admissoes.Post();
        return aplicaComComando({&admissoes, &admissaoAd}, comando);
    }

    static QString comandoD(const QDate& demissao, int cliente = kCliente, int admissao = kAdmissao)
    {
        return QStringLiteral("D%1;%2;%3;").arg(cliente).arg(admissao).arg(data(demissao));
    }

    static QVariant ocupacao(const char* coluna, int id = kOcupacao)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Func_Lotacoes WHERE ID_Ocupacao = %2").arg(QLatin1String(coluna)).arg(id));
    }

    static QVariant vinculo(const char* coluna)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Cli_Funcionarios WHERE ID_Cliente = %2 AND ID_Funcionario = %3")
                            .arg(QLatin1String(coluna))
                            .arg(kCliente)
                            .arg(kFuncionario));
    }

    static int riscosAbertos(int id = kOcupacao)
    {
        return linhas(QStringLiteral("Func_LotaRiscos"),
                      QStringLiteral("ID_Ocupacao = %1 AND Dta_Final IS NULL").arg(id));
    }

    ClientDataSet admissoes, admissaoAd, ocupacoes, ocupacaoAd, atividades, responsaveis, riscos;
};

TEST_F(Admissoes, ANewOccupationTakesTheMapsRisksAndItsFinalisationEndsThem)
{
    ASSERT_EQ(admite(), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs_PPP FROM Func_AdmissoesAd WHERE ID_Admissao = %1").arg(kAdmissao)),
              QStringLiteral("Observação do PPP"));
    EXPECT_EQ(vinculo("ID_Admissao").toInt(), kAdmissao) << "the link row shows the admission";
    EXPECT_TRUE(vinculo("ID_Ocupacao").isNull());

    const auto contador = [] {
        return valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0 AND Campo = 'ID_OcupRisco'"))
            .toInt();
    };
    const int antes = contador();
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao)).toInt(),
              kOcupacao);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotacoesAd"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaAtivPI"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaResp"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 1);
    EXPECT_EQ(vinculo("ID_Ocupacao").toInt(), kOcupacao);

    // The position's active and in-progress agents of the initial survey,
    // from the start date, with their values; not the finished one, another
    // position's or an addendum's.
    abreOcupacao(kOcupacao);
    ASSERT_EQ(riscos.RecordCount(), 2);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"),
                     QStringLiteral("ID_Ocupacao = %1 AND ID_Agente IN (%2, %3) AND Dta_Inicio = DATE '%4'"
                                    " AND Dta_Final IS NULL AND Orig_Registro = 1 AND ID_Origem = %5 AND tpAval = 1"
                                    " AND Nivel_Obtido1 = 88.5 AND Limite_Tolerancia = 85 AND Insalubre = 1"
                                    " AND utilizEPI = 2 AND S2240 = 0 AND PPP = 0 AND codFatRisA = 'A' || ID_Agente")
                         .arg(kOcupacao)
                         .arg(kAgente1)
                         .arg(kAgente2)
                         .arg(kInicio.toString(Qt::ISODate))
                         .arg(kMapa)),
              2);
    ASSERT_TRUE(riscos.Locate(QStringLiteral("ID_Agente"), kAgente1));
    EXPECT_EQ(riscos.FieldByName(QStringLiteral("Dsc_Agente"))->AsString(), QStringLiteral("Agente %1").arg(kAgente1));
    EXPECT_FALSE(riscos.FieldByName(QStringLiteral("Dsc_Risco"))->AsString().isEmpty());
    const int risco1 = riscos.FieldByName(QStringLiteral("ID_OcupRisco"))->AsInteger();
    EXPECT_EQ(contador(), antes + 2);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"),
                     QStringLiteral("ID_Ocupacao = %1 AND ID_OcupRisco > %2 AND ID_OcupRisco <= %3")
                         .arg(kOcupacao)
                         .arg(antes)
                         .arg(antes + 2)),
              2)
        << "the ids come from the server's counter";
    // The agent's PPE and collective protection, with the catalogue's texts.
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscosEPI"),
                     QStringLiteral("ID_OcupRisco = %1 AND ID_EPI = %2 AND Dsc_EPI = 'Protetor auricular'"
                                    " AND Nro_CA = '948001' AND Eficaz = 0 AND medProtecao = 1 AND higienizacao = 2")
                         .arg(risco1)
                         .arg(kEPI)),
              1);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscosEPC"),
                     QStringLiteral("ID_OcupRisco = %1 AND ID_EPC = %2 AND Dsc_EPC = 'Enclausuramento' AND Eficaz = 1")
                         .arg(risco1)
                         .arg(kEPC)),
              1);

    // The list shows the names of the site, environment and position.
    abreAdmissao(kAdmissao);
    ASSERT_EQ(ocupacoes.RecordCount(), 1);
    EXPECT_EQ(texto(&ocupacoes, "Nome_Estab"), QStringLiteral("Filial Norte"));
    EXPECT_EQ(texto(&ocupacoes, "Cod_Estab"), QStringLiteral("FN"));
    EXPECT_EQ(texto(&ocupacoes, "Dsc_Amb"), QStringLiteral("Usinagem"));
    EXPECT_EQ(texto(&ocupacoes, "codAmb"), QStringLiteral("US1"));
    EXPECT_EQ(texto(&ocupacoes, "Dsc_Cargo"), QStringLiteral("Torneiro"));
    EXPECT_EQ(texto(&ocupacoes, "Cod_Cargo"), QStringLiteral("TOR"));

    // The employee's reads: the record's details, the status, the current occupations.
    ClientDataSet det;
    pExecFuncionario(&det, kCliente, kFuncionario, 1);
    EXPECT_EQ(texto(&det, "Nome_Estab"), QStringLiteral("Filial Norte"));
    EXPECT_EQ(texto(&det, "Dsc_Cargo"), QStringLiteral("Torneiro"));
    EXPECT_EQ(det.FieldByName(QStringLiteral("ID_Ocupacao"))->AsInteger(), kOcupacao);
    ClientDataSet status;
    pExecFuncionario(&status, kCliente, kFuncionario, 2);
    EXPECT_EQ(status.FieldByName(QStringLiteral("ID_Lotacao"))->AsInteger(), kAmbiente);
    ClientDataSet atuais;
    pExecLotacoes_Funcionario(&atuais, kCliente, kFuncionario, kAdmissao);
    ASSERT_EQ(atuais.RecordCount(), 1);
    EXPECT_EQ(atuais.FieldByName(QStringLiteral("ID_Contrato"))->AsInteger(), kContrato);
    EXPECT_EQ(atuais.FieldByName(QStringLiteral("ID_MapRisco"))->AsInteger(), kMapa);
    EXPECT_EQ(texto(&atuais, "Dsc_Amb"), QStringLiteral("Usinagem"));
    pExecLotacoes_Funcionario(&atuais, kOutroCliente, kFuncionario, kAdmissao);
    EXPECT_EQ(atuais.RecordCount(), 0) << "another client's admission shows nothing";

    // A risk the user ended himself keeps its date; the finalisation ends the others.
    sql(QStringLiteral("UPDATE Func_LotaRiscos SET Dta_Final = DATE '2024-05-02' WHERE ID_OcupRisco = %1").arg(risco1));
    const QDate final(2024, 6, 28);
    ASSERT_EQ(finaliza(kOcupacao, final, comandoF(final)), QString());
    EXPECT_EQ(riscosAbertos(), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Final FROM Func_LotaRiscos WHERE ID_OcupRisco = %1").arg(risco1)).toDate(),
              QDate(2024, 5, 2));
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"),
                     QStringLiteral("ID_Ocupacao = %1 AND Dta_Final = DATE '2024-06-28'").arg(kOcupacao)),
              1);
    EXPECT_TRUE(vinculo("ID_Ocupacao").isNull()) << "no active occupation any more";
    pExecLotacoes_Funcionario(&atuais, kCliente, kFuncionario, kAdmissao);
    EXPECT_EQ(atuais.RecordCount(), 0);
}

// With the addendum concluded (in force), a new occupation of the admission
// takes the agent the addendum added and leaves out the one it switched off.
TEST_F(Admissoes, ANewOccupationTakesTheRisksAsTheAddendumInForceLeftThem)
{
    sql(QStringLiteral("UPDATE Cli_MRAdendos SET Status = 1 WHERE ID_MapRisco = %1 AND ID_Adendo = 1").arg(kMapa));
    sql(QStringLiteral("UPDATE Cli_MRRiscos SET Opc_Adendo = 1, ID_AdendoSeq = 1 WHERE ID_MapRisco = %1"
                       " AND ID_Cargo = %2 AND ID_Agente = %3 AND ID_Levantamento = 0")
            .arg(kMapa)
            .arg(kCargo)
            .arg(kAgente2));
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Agente::text, ',' ORDER BY ID_Agente) FROM Func_LotaRiscos"
                                      " WHERE ID_Ocupacao = %1")
                           .arg(kOcupacao))
                  .toString(),
              QStringLiteral("%1,%2").arg(kAgente1).arg(kAgenteOutroCargo));
}

// A new occupation names the map's employer representative (the PPP's
// legal representative) and its main responsible for the environmental
// records, who heads its list of responsibles: the PPP prints them.
TEST_F(Admissoes, ANewOccupationTakesTheMapsRepresentativeAndEnvironmentalResponsible)
{
    constexpr int kEngenheira = 948021, kRepresentante = 948022;
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Func_LotaResp WHERE ID_Ocupacao = %1").arg(kOcupacao));
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_RespAmbPPP = NULL, ID_AcompPPRA = NULL WHERE ID_MapRisco = %1")
                .arg(kMapa));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2)").arg(kEngenheira).arg(kRepresentante));
    });
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Engenheira do Mapa', 0),"
                       " (%2, 'Representante do Mapa', 0)")
            .arg(kEngenheira)
            .arg(kRepresentante));
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_RespAmbPPP = %2, ID_AcompPPRA = %3 WHERE ID_MapRisco = %1")
            .arg(kMapa)
            .arg(kEngenheira)
            .arg(kRepresentante));
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    EXPECT_EQ(ocupacao("ID_ReprLegal").toInt(), kRepresentante);
    EXPECT_EQ(ocupacao("ID_RespAmbPPP").toInt(), kEngenheira);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(ID_Responsavel || ':' || Nome_Responsavel, ',')"
                                      " FROM Func_LotaResp WHERE ID_Ocupacao = %1")
                           .arg(kOcupacao))
                  .toString(),
              QStringLiteral("%1:Engenheira do Mapa").arg(kEngenheira));
}

// An employee being attended at the site gets no new occupation there; an
// attendance at another site or of another client does not stop it.
TEST_F(Admissoes, ANewOccupationIsRefusedWhileTheEmployeeIsAttendedAtItsSite)
{
    ASSERT_EQ(admite(), QString());
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local, Status)"
                       " VALUES (948101, %1, %3, 3, %4, 0), (948102, %1, %3, 3, 0, 0), (948103, %2, %3, 3, %4, 0)")
            .arg(kCliente)
            .arg(kOutroCliente)
            .arg(kFuncionario)
            .arg(kLocal));
    const QString erro = novaOcupacao(Inclusao{}.texto());
    EXPECT_TRUE(erro.contains(QStringLiteral("Existe atendimento em aberto neste estabelecimento. Atendimento nº: 948101")))
        << erro.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0);

    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = 948101"));
    abreAdmissao(kAdmissao);
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    EXPECT_EQ(ocupacao("Status").toInt(), 0);
}

TEST_F(Admissoes, AnOccupationWithoutMapTakesNoRisks)
{
    ASSERT_EQ(admite(), QString());
    Inclusao i;
    i.mapa = 0;
    ASSERT_EQ(novaOcupacao(i.texto(), kOcupacao, 0), QString());
    EXPECT_EQ(ocupacao("Status").toInt(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0);
}

// A command that does not name what its apply wrote, as stored, fails the
// whole save: no occupation, no list row, no risk, the admission unchanged.
TEST_F(Admissoes, AnInclusionCommandNamingAnotherRowIsRefusedWithNothingWritten)
{
    ASSERT_EQ(admite(), QString());
    const struct {
        const char* nome;
        std::function<void(Inclusao&)> muda;
        const char* motivo;
    } casos[] = {
        {"another occupation", [](Inclusao& i) { i.ocupacao = kOcupacao + 1; }, "não foi incluída com o comando"},
        {"another client", [](Inclusao& i) { i.cliente = kOutroCliente; }, "não é deste funcionário do cliente"},
        {"another user", [](Inclusao& i) { i.usuario += 1; }, "não é o usuário conectado"},
        {"another site", [](Inclusao& i) { i.local = 0; }, "não é do estabelecimento"},
        {"another map", [](Inclusao& i) { i.mapa = kOutroMapa; }, "não segue o mapeamento"},
        {"another position", [](Inclusao& i) { i.cargo = kOutroCargo; }, "não é do ambiente"},
        {"another start", [](Inclusao& i) { i.inicio = kInicio.addDays(1); }, "não começa em"},
        {"another company", [](Inclusao& i) { i.empresa = 2; }, "não é a do contrato"},
        {"a ninth value", [](Inclusao& i) { i.nono = QStringLiteral("0"); }, "formato inválido"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abreAdmissao(kAdmissao);
        Inclusao i;
        c.muda(i);
        const QString erro = novaOcupacao(i.texto());
        EXPECT_TRUE(erro.contains(QStringLiteral("Comando da ocupação recusado"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 0);
        for (const char* lista : {"Func_LotacoesAd", "Func_LotaAtivPI", "Func_LotaResp", "Func_LotaRiscos"})
            EXPECT_EQ(linhas(QString::fromLatin1(lista), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0) << lista;
        EXPECT_TRUE(
            valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao)).isNull());
    }
    // "I" goes with the first save only: a stored occupation changed with it is refused.
    sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio)"
                       " VALUES (%1, %2, %3, %4, %5, DATE '2024-03-04')")
            .arg(kAdmissao)
            .arg(kOcupacao + 5)
            .arg(kLocal)
            .arg(kAmbienteOutro)
            .arg(kCargo));
    abreAdmissao(kAdmissao);
    ASSERT_TRUE(ocupacoes.Locate(QStringLiteral("ID_Ocupacao"), kOcupacao + 5));
    ocupacoes.Edit();
    ocupacoes.FieldByName(QStringLiteral("GFIP"))->SetAsInteger(1);
    ocupacoes.Post();
    Inclusao alheio;
    alheio.ocupacao = kOcupacao + 5;
    alheio.ambiente = kAmbienteOutro;
    EXPECT_TRUE(aplicaComComando({&ocupacoes}, alheio.texto()).contains(QStringLiteral("não foi incluída com o comando")))
        << "a changed occupation is no inclusion";
    EXPECT_EQ(ocupacao("GFIP", kOcupacao + 5).toInt(), 99);
}

TEST_F(Admissoes, AFailingListLeavesNoOccupation)
{
    ASSERT_EQ(admite(), QString());
    const int ninguem = 948099; // no such person
    const QString erro = novaOcupacao(Inclusao{}.texto(), kOcupacao, kMapa, ninguem);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(linhas(QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotacoesAd"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0);
    EXPECT_TRUE(vinculo("ID_Ocupacao").isNull());
}

TEST_F(Admissoes, AFinalisationCommandOfAnotherEmployeeOrDateIsRefused)
{
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    abreAdmissao(kAdmissao);
    const QDate final(2024, 6, 28);
    const struct {
        const char* nome;
        QString comando;
    } casos[] = {
        {"another employee", comandoF(final, kFuncionario + 100)},
        {"another date", comandoF(final.addDays(-1))},
        {"another occupation", comandoF(final, kFuncionario, kOcupacao + 1)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abreAdmissao(kAdmissao);
        EXPECT_TRUE(finaliza(kOcupacao, final, c.comando).contains(QStringLiteral("Comando da ocupação recusado")));
        EXPECT_EQ(ocupacao("Status").toInt(), 0);
        EXPECT_EQ(riscosAbertos(), 2);
    }
}

// The dismissal, sent once with the save that dismisses, ends the open
// occupations and their risks; the confirmation that follows sends nothing.
TEST_F(Admissoes, ADismissalEndsTheOpenOccupationsAndUpdatesTheLink)
{
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    // An earlier occupation, finalised long ago, keeps its end.
    sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio,"
                       " Dta_Final, Status) VALUES (%1, %2, %3, %4, %5, DATE '2024-02-01', DATE '2024-03-01', 1)")
            .arg(kAdmissao)
            .arg(kOcupacao + 1)
            .arg(kLocal)
            .arg(kAmbiente)
            .arg(kOutroCargo));
    abreAdmissao(kAdmissao);
    ASSERT_EQ(vinculo("ID_Ocupacao").toInt(), kOcupacao);

    const QDate demissao = QDate::currentDate().addDays(-1);
    const struct {
        const char* nome;
        QString comando;
        QDate data;
        const char* motivo;
    } recusados[] = {
        {"another admission", comandoD(demissao, kCliente, kAdmissao + 1), demissao, "não foi gravada com o comando"},
        {"another client", comandoD(demissao, kOutroCliente), demissao, "não é do cliente"},
        {"another date", comandoD(demissao.addDays(-1)), demissao, "não foi gravada como demitida"},
        {"after today", comandoD(QDate::currentDate().addDays(1)), QDate::currentDate().addDays(1),
         "posterior à data de hoje"},
        {"before the admission", comandoD(kAdmitido.addDays(-1)), kAdmitido.addDays(-1),
         "menor que a data de admissão"},
        {"before the open occupation", comandoD(kInicio.addDays(-1)), kInicio.addDays(-1),
         "começa depois da data de demissão"},
    };
    for (const auto& c : recusados) {
        SCOPED_TRACE(c.nome);
        abreAdmissao(kAdmissao);
        const QString erro = demite(c.data, c.comando);
        EXPECT_TRUE(erro.contains(QStringLiteral("Comando de demissão recusado"))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao)).toInt(),
                  0);
        EXPECT_EQ(ocupacao("Status").toInt(), 0);
    }

    // Being attended at the client (at any of its sites) stops the
    // dismissal; another client's attendance does not.
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local, Status)"
                       " VALUES (948104, %1, %3, 3, 0, 0), (948105, %2, %3, 3, 0, 0)")
            .arg(kCliente)
            .arg(kOutroCliente)
            .arg(kFuncionario));
    abreAdmissao(kAdmissao);
    const QString atendido = demite(demissao, comandoD(demissao));
    EXPECT_TRUE(atendido.contains(QStringLiteral("Existe atendimento em aberto. Atendimento nº: 948104")))
        << atendido.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao)).toInt(), 0);
    EXPECT_EQ(ocupacao("Status").toInt(), 0);
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = 948104"));

    abreAdmissao(kAdmissao);
    ASSERT_EQ(demite(demissao, comandoD(demissao)), QString());
    EXPECT_EQ(ocupacao("Status").toInt(), 1);
    EXPECT_EQ(ocupacao("Dta_Final").toDate(), demissao);
    EXPECT_EQ(riscosAbertos(), 0);
    EXPECT_EQ(linhas(QStringLiteral("Func_LotaRiscos"),
                     QStringLiteral("ID_Ocupacao = %1 AND Dta_Final = DATE '%2'").arg(kOcupacao).arg(demissao.toString(Qt::ISODate))),
              2);
    EXPECT_EQ(ocupacao("Dta_Final", kOcupacao + 1).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(vinculo("ID_Admissao").toInt(), kAdmissao);
    EXPECT_TRUE(vinculo("ID_Ocupacao").isNull());

    // The confirmation: a plain save of the same admission.
    ASSERT_TRUE(admissoes.Locate(QStringLiteral("ID_Admissao"), kAdmissao));
    admissoes.Edit();
    admissoes.FieldByName(QStringLiteral("Matricula"))->SetAsString(QStringLiteral("M-9"));
    admissoes.Post();
    ASSERT_EQ(aplicaComComando({&admissoes}, QString()), QString());
    EXPECT_EQ(ocupacao("Dta_Final").toDate(), demissao);

    // Reactivated (no command): the admission is open again with what the
    // dismissal ended, the occupation and its risks; the one finalised long
    // ago keeps its end.
    ASSERT_TRUE(admissoes.Locate(QStringLiteral("ID_Admissao"), kAdmissao));
    admissoes.Edit();
    admissoes.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
    admissoes.FieldByName(QStringLiteral("Dta_Demissao"))->Clear();
    admissoes.Post();
    ASSERT_EQ(aplicaComComando({&admissoes}, QString()), QString());
    EXPECT_EQ(ocupacao("Status").toInt(), 0);
    EXPECT_TRUE(ocupacao("Dta_Final").isNull());
    EXPECT_EQ(riscosAbertos(), 2);
    EXPECT_EQ(ocupacao("Dta_Final", kOcupacao + 1).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(ocupacao("Status", kOcupacao + 1).toInt(), 1);
    EXPECT_EQ(vinculo("ID_Ocupacao").toInt(), kOcupacao);
}

// A new admission waits for the end of the employee's attendance at the
// client; another client's attendance does not stop it.
TEST_F(Admissoes, ANewAdmissionIsRefusedWhileTheEmployeeIsAttendedAtTheClient)
{
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local, Status)"
                       " VALUES (948106, %1, %3, 3, 0, 0), (948107, %2, %3, 3, 0, 0)")
            .arg(kCliente)
            .arg(kOutroCliente)
            .arg(kFuncionario));
    const QString erro = admite();
    EXPECT_TRUE(erro.contains(QStringLiteral("Existe atendimento em aberto. Atendimento nº: 948106"))) << erro.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Func_Admissoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 0);
    sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = 948106"));
    EXPECT_EQ(admite(), QString());
}

TEST_F(Admissoes, AnAdmissionKeepsItsOccupationsAndAnOccupationGoesWithItsAvailableEvents)
{
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    abreAdmissao(kAdmissao);
    ASSERT_TRUE(admissoes.Locate(QStringLiteral("ID_Admissao"), kAdmissao));
    admissoes.Delete();
    EXPECT_TRUE(aplicaComComando({&admissoes}, QString()).contains(QStringLiteral("possui ocupações")));
    EXPECT_EQ(linhas(QStringLiteral("Func_Admissoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 1);

    // The occupation's S-2240 row, sent already: the occupation stays.
    sql(QStringLiteral("INSERT INTO eSocial_Eventos (ID_EveSocial, codEvento, tpOperacao, ID_Cliente, ID_Funcionario,"
                       " ID_Registro, ID_RegFilho, Status, Situacao) VALUES (948001, 2240, 1, %1, %2, %3, 0, 4, 1)")
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(kOcupacao));
    abreAdmissao(kAdmissao);
    ASSERT_TRUE(ocupacoes.Locate(QStringLiteral("ID_Ocupacao"), kOcupacao));
    ocupacoes.Delete();
    EXPECT_TRUE(aplicaComComando({&ocupacoes}, QString()).contains(QStringLiteral("S-2240")));
    EXPECT_EQ(linhas(QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 1);

    // Still available: it goes with the occupation and its lists; the
    // admission loses its main occupation and the link its copy.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 1 WHERE ID_EveSocial = 948001"));
    abreAdmissao(kAdmissao);
    ASSERT_TRUE(ocupacoes.Locate(QStringLiteral("ID_Ocupacao"), kOcupacao));
    ocupacoes.Delete();
    ASSERT_EQ(aplicaComComando({&ocupacoes}, QString()), QString());
    EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_EveSocial = 948001")), 0);
    for (const char* lista : {"Func_LotacoesAd", "Func_LotaAtivPI", "Func_LotaResp", "Func_LotaRiscos"})
        EXPECT_EQ(linhas(QString::fromLatin1(lista), QStringLiteral("ID_Ocupacao = %1").arg(kOcupacao)), 0) << lista;
    EXPECT_TRUE(
        valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Func_Admissoes WHERE ID_Admissao = %1").arg(kAdmissao)).isNull());
    EXPECT_TRUE(vinculo("ID_Ocupacao").isNull());
}

// The occupation form makes its S-2240 rows in the event editor: they answer
// to the employees' module's rights.
TEST_F(Admissoes, AnOccupationsS2240RowsAnswerToTheEmployeesModule)
{
    ASSERT_EQ(admite(), QString());
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
    const int u = usuario();
    const auto semDireitos = [u] {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(u));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(u));
    };
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos();
        reconecta();
    });
    int evento = 948010;
    for (const int incluir : {0, 1}) {
        SCOPED_TRACE(incluir == 0 ? "insert right" : "no insert right");
        semDireitos();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 160, 0, 0, 1, %2, 1)")
                .arg(u)
                .arg(incluir));
        reconecta();
        ClientDataSet ev;
        abreProvedor(ev, dm.DMCadastros, QStringLiteral("DspeSocial_Eventos"), {0, 0, 2240, kOcupacao});
        ev.Append();
        poe(ev, {{"ID_EveSocial", ++evento}, {"codEvento", 2240},     {"tpOperacao", 1},
                 {"Situacao", 1},            {"Status", 1},           {"indRetif", 1},
                 {"Orig_Registro", 2},       {"ID_Empresa", 1},       {"ID_Cliente", kCliente},
                 {"ID_Local", kLocal},       {"ID_Funcionario", kFuncionario}, {"ID_Registro", kOcupacao},
                 {"ID_Usu_Cad", u}});
        ev.Post();
        const QString erro = aplicaComComando({&ev}, QString());
        EXPECT_EQ(erro.contains(vemo::test::fInicioRecusaDireito()), incluir == 1) << erro.toStdString();
        EXPECT_EQ(linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_EveSocial = %1").arg(evento)),
                  incluir == 0 ? 1 : 0);
    }
}

// An occupation and its lists change with the employees' module's edit
// right, at module level and on the admissions' resource, whatever the
// change.
TEST_F(Admissoes, AnOccupationNeedsTheEditRightOfTheEmployeesModule)
{
    ASSERT_EQ(admite(), QString());
    const int u = usuario();
    const auto semDireitos = [u] {
        for (const char* t : {"Usu_PerfRecursos", "Usu_PerfModulos", "Usu_PerfMenus"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QLatin1String(t)).arg(u));
    };
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos();
        reconecta();
    });
    const struct {
        const char* nome;
        int alterarModulo;
        int alterarRecurso;
    } casos[] = {
        {"insert right without the edit right", 1, 0},
        {"edit right of the module, not of the admissions' resource", 0, 1},
    };
    int id = kOcupacao;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        semDireitos();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(u));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 1, 160, 0, 0, %2, 0, 0)")
                .arg(u)
                .arg(c.alterarModulo));
        sql(QStringLiteral("INSERT INTO Usu_PerfRecursos (ID_Usuario, ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar,"
                           " Alterar, Incluir, Excluir) VALUES (%1, 1, 160, 1, 0, 0, %2, 0, 0)")
                .arg(u)
                .arg(c.alterarRecurso));
        reconecta();
        abreAdmissao(kAdmissao);
        Inclusao i;
        i.ocupacao = ++id;
        EXPECT_TRUE(novaOcupacao(i.texto(), id).contains(vemo::test::fInicioRecusaDireito()));
        EXPECT_EQ(linhas(QStringLiteral("Func_Lotacoes"), QStringLiteral("ID_Admissao = %1").arg(kAdmissao)), 0);
    }
    // Both granted: saved.
    semDireitos();
    reconecta();
    abreAdmissao(kAdmissao);
    ASSERT_EQ(novaOcupacao(Inclusao{}.texto()), QString());
}


// --- Stability periods ---------------------------------------------------------------------------------------

constexpr int kLiberador = 948020; // another user, who releases the authorisation
const QString kLoginLiberador = QStringLiteral("liberador948");
const QString kSenhaLiberador = QStringLiteral("L1bera#948");
// The server's refusals as they reach the client (between its markers).
const QString kMsgCIPAAberta = QStringLiteral("INIJá consta uma Estabilidade \"Membro da CIPA\" em aberto, ID %1FIM");

class Estabilidades : public Admissoes {
protected:
    void SetUp() override
    {
        Admissoes::SetUp();
        removeLiberador();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Liberador', 2, 0)")
                .arg(kLiberador));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Deve_AltSenha) VALUES (%1, '%2', 1)")
                .arg(kLiberador)
                .arg(kLoginLiberador));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kLiberador));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
                .arg(kLiberador)
                .arg(server::fHashSenha(kSenhaLiberador)));
        ASSERT_EQ(admite(), QString());
        abrePeriodos();
    }

    void TearDown() override
    {
        periodos.Close();
        Admissoes::TearDown();
        removeLiberador();
    }

    static void removeLiberador()
    {
        for (const char* t : {"Usu_Senhas", "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario = %2").arg(QString::fromLatin1(t)).arg(kLiberador));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kLiberador));
    }

    void abrePeriodos()
    {
        periodos.Close();
        abreProvedor(periodos, dm.DMFuncionarios, QStringLiteral("DspFunc_Estabilidade"), {kAdmissao});
    }

    // A new period of the admission, applied; the server's refusal.
    QString novo(int id, int tipo, const QVariantMap& extra = {})
    {
        periodos.Append();
        poe(periodos, {{"ID_Admissao", kAdmissao},
                       {"ID_Estabilidade", id},
                       {"ID_TipoEstabilidade", tipo},
                       {"Dsc_TipoEstabilidade", tipo == 2 ? QStringLiteral("Membro da CIPA") : QStringLiteral("Outra")},
                       {"Dta_Inicio", kInicio},
                       {"Status", 0},
                       {"AutDemissional", 1},
                       {"MembroCIPA", 0},
                       {"ID_Usu_Cad", usuario()}});
        poe(periodos, extra);
        periodos.Post();
        const QString erro = aplicaComComando({&periodos}, QString());
        abrePeriodos();
        return erro;
    }

    // The period changed and applied; the server's refusal.
    QString altera(int id, const QVariantMap& valores)
    {
        abrePeriodos();
        EXPECT_TRUE(periodos.Locate(QStringLiteral("ID_Estabilidade"), id));
        periodos.Edit();
        poe(periodos, valores);
        periodos.Post();
        const QString erro = aplicaComComando({&periodos}, QString());
        abrePeriodos();
        return erro;
    }

    // The period deleted and applied; the server's refusal.
    QString exclui(int id)
    {
        abrePeriodos();
        EXPECT_TRUE(periodos.Locate(QStringLiteral("ID_Estabilidade"), id));
        periodos.Delete();
        const QString erro = aplicaComComando({&periodos}, QString());
        abrePeriodos();
        return erro;
    }

    static int periodo(int id)
    {
        return linhas(QStringLiteral("Func_Estabilidade"), QStringLiteral("ID_Estabilidade = %1").arg(id));
    }

    // The release dialog's confirmation on this session: whether it matched.
    bool confirma(const QString& login, const QString& senha)
    {
        TDMUsuariosClient proxy(dm.SQLConn);
        return !proxy.fConfir_Usuario(login, senha).decode().rows.empty();
    }

    static QString vinculo()
    {
        return valorSql(QStringLiteral("SELECT concat_ws('|', Estabilidade, COALESCE(ID_EstabCIPA::text, '-'),"
                                       " COALESCE(Dta_EstabCIPA::text, '-'), MembroCIPA) FROM Cli_Funcionarios"
                                       " WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                            .arg(kCliente)
                            .arg(kFuncionario))
            .toString();
    }

    static int abertos(int tipo)
    {
        return valorSql(QStringLiteral("SELECT count(*) FROM Func_Estabilidade WHERE ID_Admissao = %1"
                                       " AND ID_TipoEstabilidade = %2 AND Status = 0")
                            .arg(kAdmissao)
                            .arg(tipo))
            .toInt();
    }

    ClientDataSet periodos;
};

TEST_F(Estabilidades, AnAdmissionHasOneOpenPeriodOfEachType)
{
    const QDate fim = kInicio.addYears(1);
    ASSERT_EQ(novo(9481, 2, {{"Dta_Final", fim}, {"MembroCIPA", 2}}), QString());
    EXPECT_EQ(novo(9482, 2, {{"Dta_Final", fim}, {"MembroCIPA", 3}}), kMsgCIPAAberta.arg(9481));
    EXPECT_EQ(abertos(2), 1) << "nothing written";
    EXPECT_EQ(novo(9483, 1), QString()) << "another type";
    // Changing the open period of type 1 into a CIPA one meets the same rule.
    EXPECT_EQ(altera(9483, {{"ID_TipoEstabilidade", 2}, {"MembroCIPA", 1}, {"Dta_Final", fim}}),
              kMsgCIPAAberta.arg(9481));
    // Once the first is finished, a new CIPA period opens.
    EXPECT_EQ(altera(9481, {{"Status", 1}}), QString());
    EXPECT_EQ(novo(9484, 2, {{"Dta_Final", fim}, {"MembroCIPA", 1}}), QString());
    EXPECT_EQ(abertos(2), 1);
}

TEST_F(Estabilidades, OfTwoWorkstationsOpeningAPeriodOfOneTypeAtOnceTheSecondIsRefused)
{
    // The first workstation's save under way: it holds the admission's lock
    // and has written its open CIPA period, not committed yet.
    const QSqlDatabase principal = vemo::testing::TestServer::shared().database();
    std::atomic<bool> gravando{false};
    std::thread primeira([&] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(principal, QStringLiteral("estacaoEstabilidade"));
            ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Func_Estabilidade'), %1)")
                                   .arg(kAdmissao)));
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Func_Estabilidade (ID_Admissao, ID_Estabilidade,"
                                              " ID_TipoEstabilidade, Dta_Inicio, Dta_Final, MembroCIPA)"
                                              " VALUES (%1, 9491, 2, '%2', '%3', 2)")
                                   .arg(kAdmissao)
                                   .arg(kInicio.toString(Qt::ISODate))
                                   .arg(kInicio.addYears(1).toString(Qt::ISODate))))
                << q.lastError().text().toStdString();
            gravando = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("estacaoEstabilidade"));
    });
    while (!gravando)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The second waits for the first to commit, then is told which period is open.
    const QString erro = novo(9492, 2, {{"Dta_Final", kInicio.addYears(1)}, {"MembroCIPA", 3}});
    primeira.join();
    EXPECT_EQ(erro, kMsgCIPAAberta.arg(9491));
    EXPECT_EQ(abertos(2), 1);
}

TEST_F(Estabilidades, AnAuthorisationIsKeptOnlyWithAnotherUsersReleaseConfirmedHere)
{
    ASSERT_EQ(novo(9481, 1), QString());
    const QString kSemLiberacao = QStringLiteral("INIA autorização para demitir dentro da estabilidade deve ser liberada por"
                                                 " outro usuário, com o login e a senha dele, nesta estação. Clique em"
                                                 " \"Autorizar Demissional\" e peça a liberação novamente.FIM");
    using vemo::testing::TestServer;
    const struct {
        const char* caso;
        QStringList confirmacoes; // login, password, ...
        int autorizou;
        bool aceito;
    } casos[] = {
        {"no release", {}, kLiberador, false},
        {"released by the logged user himself", {TestServer::testLogin(), TestServer::testPassword()}, usuario(), false},
        {"another id than the release's", {kLoginLiberador, kSenhaLiberador}, usuario(), false},
        {"the release forgotten by a failed one",
         {kLoginLiberador, kSenhaLiberador, kLoginLiberador, QStringLiteral("errada")},
         kLiberador,
         false},
        {"the other user's release", {kLoginLiberador, kSenhaLiberador}, kLiberador, true},
        // The release was used up by the authorisation above.
        {"the same release a second time", {}, kLiberador, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("UPDATE Func_Estabilidade SET AutDemissional = 1, Dta_AutDem = NULL WHERE ID_Estabilidade = 9481"));
        for (qsizetype i = 0; i + 1 < c.confirmacoes.size(); i += 2)
            confirma(c.confirmacoes[i], c.confirmacoes[i + 1]);
        const QString erro = altera(9481, {{"AutDemissional", 0},
                                           {"ID_Usu_Aut", c.autorizou},
                                           {"Dta_AutDem", QDateTime(kInicio, QTime(10, 30))}});
        EXPECT_EQ(erro, c.aceito ? QString() : kSemLiberacao);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT AutDemissional FROM Func_Estabilidade WHERE ID_Estabilidade = 9481"))
                      .toInt(),
                  c.aceito ? 0 : 1);
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_Aut FROM Func_Estabilidade WHERE ID_Estabilidade = 9481")).toInt(),
              kLiberador);
    // Cancelling keeps the user who authorised and needs no release; no
    // client writes another user's id without one.
    EXPECT_EQ(altera(9481, {{"AutDemissional", 1}, {"Dta_AutDem", QVariant()}}), QString());
    EXPECT_NE(altera(9481, {{"ID_Usu_Aut", usuario()}}), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_Aut FROM Func_Estabilidade WHERE ID_Estabilidade = 9481")).toInt(),
              kLiberador);

    // The release of an account that may not be used (blocked, expired, a
    // former user) releases nothing.
    for (const char* conta : {"UPDATE Pessoas SET Status = 1 WHERE ID_Pessoa = %1",
                              "UPDATE Usu_Cfg SET Senha_Expira = 0, Dta_Expiracao = '2020-01-01' WHERE ID_Usuario = %1",
                              "UPDATE Pessoas SET Usuario = 0 WHERE ID_Pessoa = %1"}) {
        SCOPED_TRACE(conta);
        sql(QString::fromLatin1(conta).arg(kLiberador));
        confirma(kLoginLiberador, kSenhaLiberador);
        EXPECT_EQ(altera(9481, {{"AutDemissional", 0},
                                {"ID_Usu_Aut", kLiberador},
                                {"Dta_AutDem", QDateTime(kInicio, QTime(10, 30))}}),
                  kSemLiberacao);
        sql(QStringLiteral("UPDATE Pessoas SET Status = 0, Usuario = 2 WHERE ID_Pessoa = %1").arg(kLiberador));
        sql(QStringLiteral("UPDATE Usu_Cfg SET Senha_Expira = 1, Dta_Expiracao = NULL WHERE ID_Usuario = %1").arg(kLiberador));
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT AutDemissional FROM Func_Estabilidade WHERE ID_Estabilidade = 9481")).toInt(),
              1);
}

// Deleting a period lifts its block on the dismissal as the authorisation
// would: it needs another user's release on this workstation; a period
// whose authorisation, or a dismissal exam inside it, was recorded stays.
TEST_F(Estabilidades, APeriodIsDeletedOnlyWithAnotherUsersReleaseAndNeverOnceAuthorised)
{
    using vemo::testing::TestServer;
    const QString kSemLiberacao = QStringLiteral("A exclusão de um período de estabilidade deve ser liberada por outro"
                                                 " usuário");
    const QString kMantido = QStringLiteral("Exclusão não permitida: este período de estabilidade tem registrada");
    ASSERT_EQ(novo(9481, 1), QString());
    EXPECT_TRUE(exclui(9481).contains(kSemLiberacao));
    confirma(TestServer::testLogin(), TestServer::testPassword());
    EXPECT_TRUE(exclui(9481).contains(kSemLiberacao)) << "the logged user's own release";
    EXPECT_EQ(periodo(9481), 1);
    EXPECT_EQ(vinculo(), QStringLiteral("0|9481|-|0")) << "the block stays";
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    EXPECT_EQ(exclui(9481), QString());
    EXPECT_EQ(periodo(9481), 0);
    EXPECT_EQ(vinculo(), QStringLiteral("1|-|-|0"));

    // Authorised, then the authorisation cancelled: the user who gave it
    // stays recorded, and so does the period, release or not.
    ASSERT_EQ(novo(9482, 1), QString());
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    ASSERT_EQ(altera(9482, {{"AutDemissional", 0}, {"ID_Usu_Aut", kLiberador}}), QString());
    ASSERT_EQ(altera(9482, {{"AutDemissional", 1}}), QString());
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    EXPECT_TRUE(exclui(9482).contains(kMantido));
    EXPECT_EQ(periodo(9482), 1);

    // A CIPA period in which the dismissal exam was made; one made after
    // its end does not count.
    const QDate fim = kInicio.addMonths(6);
    ASSERT_EQ(novo(9483, 2, {{"Dta_Final", fim}, {"MembroCIPA", 2}}), QString());
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, Status,"
                       " Dta_IniAtend) VALUES (948091, %1, %2, 6, 1, '%3 09:00')")
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(fim.addDays(1).toString(Qt::ISODate)));
    ASSERT_EQ(altera(9483, {{"Status", 1}}), QString()) << "finished, so that another CIPA period may open";
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    EXPECT_EQ(exclui(9483), QString());
    ASSERT_EQ(novo(9484, 2, {{"Dta_Final", fim}, {"MembroCIPA", 2}}), QString());
    sql(QStringLiteral("UPDATE Atendimentos SET Dta_IniAtend = '%1 09:00' WHERE ID_Atendimento = 948091")
            .arg(fim.addDays(-1).toString(Qt::ISODate)));
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    EXPECT_TRUE(exclui(9484).contains(kMantido));
    EXPECT_EQ(periodo(9484), 1);
}

// The authorisation's time, taken from the workstation's clock with its
// milliseconds, is stored to the second: the dataset gets the stored time
// back, and cancelling the authorisation in it is no other user's change.
TEST_F(Estabilidades, AnAuthorisationTimeStoredToTheSecondIsNoOtherUsersChangeInTheSameDataset)
{
    ASSERT_EQ(novo(9481, 1), QString());
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    ASSERT_TRUE(periodos.Locate(QStringLiteral("ID_Estabilidade"), 9481));
    periodos.Edit();
    poe(periodos, {{"AutDemissional", 0},
                   {"ID_Usu_Aut", kLiberador},
                   {"Dta_AutDem", QDateTime(kInicio, QTime(10, 30, 15, 678))}});
    periodos.Post();
    ASSERT_EQ(aplicaComComando({&periodos}, QString()), QString());
    const auto momento = [this] {
        return periodos.FieldByName(QStringLiteral("Dta_AutDem"))->AsDateTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    };
    EXPECT_EQ(momento(), QStringLiteral("10:30:16.000")) << "the stored time, not the one sent";

    periodos.Edit();
    poe(periodos, {{"AutDemissional", 1}, {"Dta_AutDem", QVariant()}});
    periodos.Post();
    EXPECT_EQ(aplicaComComando({&periodos}, QString()), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', AutDemissional, Dta_AutDem IS NULL) FROM Func_Estabilidade"
                                      " WHERE ID_Estabilidade = 9481"))
                  .toString(),
              QStringLiteral("1|t"));
}

TEST_F(Estabilidades, TheLinkRowCopiesFollowTheSavedPeriods)
{
    const QDate fim = kInicio.addYears(2);
    EXPECT_EQ(vinculo(), QStringLiteral("1|-|-|0")) << "no period";
    ASSERT_EQ(novo(9481, 1), QString());
    EXPECT_EQ(vinculo(), QStringLiteral("0|9481|-|0"));
    // A CIPA period comes first, with its end and membership.
    ASSERT_EQ(novo(9482, 2, {{"Dta_Final", fim}, {"MembroCIPA", 2}}), QString());
    EXPECT_EQ(vinculo(), QStringLiteral("0|9482|%1|2").arg(fim.toString(Qt::ISODate)));
    // Its dismissal authorised: the other period is the one that holds it.
    ASSERT_TRUE(confirma(kLoginLiberador, kSenhaLiberador));
    ASSERT_EQ(altera(9482, {{"AutDemissional", 0}, {"ID_Usu_Aut", kLiberador}}), QString());
    EXPECT_EQ(vinculo(), QStringLiteral("0|9481|-|2"));
    // Both finished: no stability left.
    ASSERT_EQ(altera(9481, {{"Status", 1}, {"Dta_Final", kInicio.addMonths(1)}}), QString());
    ASSERT_EQ(altera(9482, {{"Status", 1}}), QString());
    EXPECT_EQ(vinculo(), QStringLiteral("1|-|-|0"));
    // The employee's status as the dismissal exam reads it.
    ClientDataSet status;
    pExecFuncionario(&status, kCliente, kFuncionario, 2);
    EXPECT_EQ(fInteiroCampo(&status, "ID_Estabilidade"), 0);
}

} // namespace
