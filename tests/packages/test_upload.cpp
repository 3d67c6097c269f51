// The spreadsheet upload tool on the real server: four workbooks made from
// the phases' layouts loaded in order for a client, a rejected employee
// corrected and validated again, and what the server then keeps.
#include "ServidorPacoteSupport.h"
#include "XlsFixtureSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "packages/tools/UPrinc_Upload.h"
#include "packages/tools/UUploadRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;

namespace {

constexpr int kCliente = 962001;
constexpr int kMapa = 962020;

using packagetest::execSql;

void exec(const QString& sql)
{
    execSql(sql);
}

QVariant valor(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

QStringList linhas(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    QStringList out;
    if (!q.exec(sql))
        return {q.lastError().text()};
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// A workbook whose range "Dados" holds the phase's headers and the rows.
QString pasta(const QTemporaryDir& dir, int fase, const QList<QVariantList>& registros)
{
    QList<QVariantList> celulas;
    QVariantList cab;
    for (const QString& c : fColunasFase(fase))
        cab << c;
    celulas << cab << registros;
    const QString arquivo = dir.filePath(QStringLiteral("fase%1.xls").arg(fase));
    xlsteste::fGravaPastaXls(arquivo, celulas, {{"Dados", 0, int(registros.size()), 0, int(cab.size()) - 1}});
    return arquivo;
}

// With VEMO_CAPTURAS set (a folder): a picture of the form at 1366 x 768
// (drawn without showing it, which would run its show handler again).
void captura(QWidget& janela, const char* nome)
{
    const QByteArray pasta = qgetenv("VEMO_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    janela.resize(1366, 768);
    janela.grab().save(QString::fromLocal8Bit(pasta) + QLatin1Char('/') + QLatin1String(nome) + ".png");
}

// A phase-4 row: the given cells over an otherwise empty row.
QVariantList funcionario(const QList<std::pair<const char*, QVariant>>& celulas)
{
    const QStringList cab = fColunasFase(fuFuncionarios);
    QVariantList l;
    for (int i = 0; i < cab.size(); ++i)
        l << QVariant();
    for (const auto& [c, v] : celulas)
        l[cab.indexOf(QString::fromUtf8(c))] = v;
    return l;
}

class Upload : public packagetest::ServidorPacote {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Cod_Cliente, Status)"
                            " VALUES (%1, 'Metalúrgica Upload Ltda', 1, '11222333000181', 1, %1, 0)")
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (962010, %1)").arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status_PPRA)"
                            " VALUES (%1, %2, 0, 2)")
                 .arg(kMapa)
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_Ad (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial) VALUES (%1, 962010, %2, 0)")
                 .arg(kCliente)
                 .arg(kMapa));
        exec(QStringLiteral("UPDATE Vemo_CFG SET NroCPF_Obrig = 0 WHERE ID_Empresa = 1"));
        exec(QStringLiteral("INSERT INTO Vemo_CFG (ID_Empresa, NroCPF_Obrig) SELECT 1, 0"
                            " WHERE NOT EXISTS (SELECT 1 FROM Vemo_CFG WHERE ID_Empresa = 1)"));
    }


    // The tool opened for the client with the workbook's range, the phase
    // chosen and validated.
    void abre(TFrmPrinc_Upload& f, const QString& arquivo, int fase, int cliente = kCliente)
    {
        SetHint(&f, QStringLiteral("1;%1;").arg(usuario()));
        f.RunFormShow();
        f.EdCod_Empresa->setText(QString::number(cliente));
        f.pSaiCodEmpresa();
        f.pEscolheArquivo(arquivo);
        f.EdNome_Definido->setText(QStringLiteral("Dados"));
        f.pAbreNomeDefinido();
        f.pEscolheFase(fase);
        f.pValidar();
    }

    // "Upload dos Dados" confirmed; the messages shown after the question.
    static QStringList envia(TFrmPrinc_Upload& f)
    {
        vemo::testing::MessageLog log({mbYes});
        f.PgcDados->setCurrentWidget(f.TbsValidados);
        EXPECT_TRUE(f.BtnUpload->isEnabled());
        f.pUpload();
        const QStringList textos = log.texts();
        EXPECT_EQ(textos.value(0), QStringLiteral("Esta operação irá efetuar o upload dos dados para o Vemo® q5. "
                                                  "Deseja realmente prosseguir?"));
        return textos.mid(1);
    }

    static int usuario()
    {
        return valor(QStringLiteral("SELECT ID_Usuario FROM Usu_Cfg WHERE Usuario = '%1'")
                         .arg(vemo::testing::TestServer::testLogin()))
            .toInt();
    }

    QTemporaryDir m_planilhas;
};

} // namespace

TEST_F(Upload, FourPhasesInOrderThenTheClientKeepsItsStructureAndEmployees)
{
    vemo::testing::MessageLog mensagens;
    {
        // Phase 1: a repeated code is dropped; a row without a name rejected.
        TFrmPrinc_Upload f;
        abre(f, pasta(m_planilhas, 1,
                      {{QStringLiteral("Administração"), "ADM", 1.0, 1.0},
                       {QStringLiteral("Produção"), "PRD", 1.0, 2.0},
                       {QStringLiteral("Produção de novo"), "PRD", 1.0, 2.0},
                       {QVariant(), "SEM", 1.0, 1.0}}),
             1);
        EXPECT_EQ(f.CdsLotacoesOK->RecordCount(), 2);
        ASSERT_EQ(f.CdsLotacoesErro->RecordCount(), 1);
        EXPECT_EQ(f.CdsLotacoesErro->FieldByName("Erro")->AsString(), QStringLiteral("Nome Ambiente"));
        EXPECT_EQ(f.BtnValidar->text(), QStringLiteral("Nova Seleção"));
        EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.")});
        EXPECT_EQ(f.PgcDados->count(), 1); // the result tabs are gone
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT codAmb || '|' || Descricao || '|' || ID_Estabelecimento || '|' || S1060"
                                    " FROM Cli_Lotacoes WHERE ID_Cliente = %1 AND Tipo_Lotacao = 2 ORDER BY codAmb")
                         .arg(kCliente)),
              (QStringList{QStringLiteral("ADM|Administração|0|1"), QStringLiteral("PRD|Produção|0|2")}));
    // Registered by the logged user.
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(ID_Usu_Cad) FROM Cli_Lotacoes WHERE ID_Cliente = %1").arg(kCliente)).toInt(),
              usuario());

    {
        TFrmPrinc_Upload f;
        // Cell text with quotes reaches the server as data.
        abre(f, pasta(m_planilhas, 2, {{"Soldador", "SOL"}, {"Auxiliar", "AUX"}, {"Operador d'Água", "O'1"}}), 2);
        EXPECT_EQ(f.CdsCargosOK->RecordCount(), 3);
        EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.")});
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT Cod_Cargo FROM Cli_Cargos WHERE ID_Cliente = %1 ORDER BY 1").arg(kCliente)),
              (QStringList{"AUX", "O'1", "SOL"}));

    {
        // Phase 3: a pair of an unknown position is rejected.
        TFrmPrinc_Upload f;
        abre(f, pasta(m_planilhas, 3, {{"PRD", "SOL", "7212-03"}, {"ADM", "AUX", QVariant()}, {"ADM", "XXX", QVariant()},
                                       {"PRD", "O'1", QVariant()}}),
             3);
        EXPECT_EQ(f.CdsEstruturaOK->RecordCount(), 3);
        ASSERT_EQ(f.CdsEstruturaErro->RecordCount(), 1);
        EXPECT_EQ(f.CdsEstruturaErro->FieldByName("Erro")->AsString(),
                  QStringLiteral("Codigo do Ambiente ou Codigo do Cargo não cadastrado"));
        EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.")});
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Cli_MRCargos WHERE ID_MapRisco = %1").arg(kMapa)).toInt(), 3);

    {
        // Phase 4: a CPF typed wrong is corrected on the rejected page and
        // validated again; a CPF of zeros is that row's fault only.
        TFrmPrinc_Upload f;
        const QVariantList comum[] = {
            funcionario({{"NOME_FUNCIONARIO", "Ana Souza"}, {"DATA_NASCIMENTO_FUNCIONARIO", "10/05/1990"},
                         {"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"}, {"MATRICULA_FUNCIONARIO", "M1"},
                         {"CPF_FUNCIONARIO", "529.982.247-25"}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                         {"CODIGO_AMBIENTE", "PRD"}, {"CODIGO_CARGO", "SOL"}, {"SEXO_FUNCIONARIO", "Feminino"},
                         {"STATUS_FUNCIONARIO", "Ativo"}}),
            funcionario({{"NOME_FUNCIONARIO", "Bruno Lima"}, {"DATA_NASCIMENTO_FUNCIONARIO", "03/03/1985"},
                         {"DATA_ADMISSAO_FUNCIONARIO", "01/06/2020"}, {"MATRICULA_FUNCIONARIO", "M2"},
                         {"CPF_FUNCIONARIO", "111.444.777-00"}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                         {"CODIGO_AMBIENTE", "ADM"}, {"CODIGO_CARGO", "AUX"}, {"SEXO_FUNCIONARIO", "M"},
                         {"STATUS_FUNCIONARIO", "Inativo"}}),
            funcionario({{"NOME_FUNCIONARIO", "Caio Zero"}, {"DATA_NASCIMENTO_FUNCIONARIO", "03/03/1985"},
                         {"DATA_ADMISSAO_FUNCIONARIO", "01/06/2020"}, {"MATRICULA_FUNCIONARIO", "M3"},
                         {"CPF_FUNCIONARIO", 0.0}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                         {"CODIGO_AMBIENTE", "ADM"}, {"CODIGO_CARGO", "AUX"}, {"SEXO_FUNCIONARIO", "M"}}),
        };
        abre(f, pasta(m_planilhas, 4, {comum[0], comum[1], comum[2]}), 4);
        EXPECT_EQ(f.CdsFuncionariosOK->RecordCount(), 1);
        ASSERT_EQ(f.CdsFuncionariosErro->RecordCount(), 2);
        EXPECT_EQ(f.PgcDados->currentWidget(), f.TbsInconsistentes);
        captura(f, "upload_inconsistentes");
        ClientDataSet* erro = f.CdsFuncionariosErro;
        ASSERT_TRUE(erro->Locate("Nome", QVariant("Bruno Lima")));
        EXPECT_EQ(erro->FieldByName("Erro")->AsString(), QStringLiteral("CPF inválido, "));
        erro->Edit();
        erro->FieldByName("CPF")->SetValue(QStringLiteral("11144477735"));
        erro->Post();
        {
            vemo::testing::MessageLog log;
            f.pRevalida(false);
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Existem inconsistências, por favor verifique.")});
        }
        EXPECT_EQ(f.CdsFuncionariosOK->RecordCount(), 2);
        ASSERT_EQ(erro->RecordCount(), 1);
        EXPECT_EQ(erro->FieldByName("Nome")->AsString(), QStringLiteral("Caio Zero"));
        EXPECT_EQ(erro->FieldByName("Erro")->AsString(), QStringLiteral("CPF inválido, "));
        EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.")});
    }
    EXPECT_EQ(linhas(QStringLiteral("SELECT CF.Nome_Funcionario || '|' || CF.CPF || '|' || CF.Status || '|' || PF.Sexo"
                                    " || '|' || FA.Matricula || '|' || CL.codAmb || '|' || CG.Cod_Cargo || '|' ||"
                                    " FL.ID_MapRisco FROM Cli_Funcionarios CF"
                                    " JOIN Pess_Fisica PF ON PF.ID_Pessoa = CF.ID_Funcionario"
                                    " JOIN Func_Admissoes FA ON FA.ID_Admissao = CF.ID_Admissao"
                                    " JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = CF.ID_Ocupacao"
                                    " JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
                                    " JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo"
                                    " WHERE CF.ID_Cliente = %1 ORDER BY 1")
                         .arg(kCliente)),
              (QStringList{QStringLiteral("Ana Souza|52998224725|0|1|M1|PRD|SOL|%1").arg(kMapa),
                           QStringLiteral("Bruno Lima|11144477735|1|0|M2|ADM|AUX|%1").arg(kMapa)}));
}

TEST_F(Upload, AWrongRangeIsRefusedWithThePhasesMessage)
{
    TFrmPrinc_Upload f;
    vemo::testing::MessageLog log;
    // The positions' workbook validated as environments: a wrong column count.
    EXPECT_THROW(abre(f, pasta(m_planilhas, 2, {{"Soldador", "SOL"}}), 1), AbortException);
    EXPECT_EQ(log.texts(), QStringList{fMsgDivergenciaFase(1)});
    EXPECT_EQ(f.BtnValidar->text(), QStringLiteral("Validar Dados"));
}

// The server takes the employees' rows as they come: a CPF repeated in the
// packet is stored once, a person already employed by the client is left as
// he is, a person of another client becomes this client's employee too.
TEST_F(Upload, TheServerStoresEachCpfOnceAndKeepsThoseAlreadyEmployed)
{
    constexpr int kOutro = 962101, kMapaOutro = 962120;
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Cod_Cliente, Status)"
                        " VALUES (%1, 'Laboratório Upload Ltda', 1, '11444777000161', 1, %1, 0)")
             .arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (962110, %1)").arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status_PPRA) VALUES (%1, %2, 0, 2)")
             .arg(kMapaOutro)
             .arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_Ad (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial) VALUES (%1, 962110, %2, 0)")
             .arg(kOutro)
             .arg(kMapaOutro));
    exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                        " VALUES (962130, %1, 2, 'Laboratório', 'LAB', 0)")
             .arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
                        " VALUES (962140, %1, 'Técnico', 'TEC', 0)")
             .arg(kOutro));
    // Two people on file: one of no client of ours yet, one already employed here.
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status) VALUES"
                        " (962150, 'Carla Antiga', 0, '98765432100', 0, 0), (962151, 'Davi Empregado', 0,"
                        " '24681357928', 1, 0)"));
    exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, CPF, Status)"
                        " VALUES (%1, 962151, 'Davi Empregado', '24681357928', 0)")
             .arg(kOutro));

    const auto linha = [](const char* nome, const char* cpf, const char* matricula) {
        return funcionario({{"NOME_FUNCIONARIO", nome}, {"DATA_NASCIMENTO_FUNCIONARIO", "10/05/1990"},
                            {"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"}, {"MATRICULA_FUNCIONARIO", matricula},
                            {"CPF_FUNCIONARIO", cpf}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                            {"CODIGO_AMBIENTE", "LAB"}, {"CODIGO_CARGO", "TEC"}, {"SEXO_FUNCIONARIO", "F"}});
    };
    TFrmPrinc_Upload f;
    abre(f,
         pasta(m_planilhas, 4,
               {linha("Alice Nova", "12345678909", "A1"), linha("Carla Nova Ficha", "98765432100", "C1"),
                linha("Davi Outra Vez", "24681357928", "D1")}),
         fuFuncionarios, kOutro);
    ASSERT_EQ(f.CdsFuncionariosOK->RecordCount(), 3);
    // A workstation that sends Alice twice (the form's own check refuses that).
    ClientDataSet* ok = f.CdsFuncionariosOK;
    ASSERT_TRUE(ok->Locate("Nome", QVariant("Alice Nova")));
    QVariantList copia;
    for (int i = 0; i < ok->FieldCount(); ++i)
        copia << ok->FieldByIndex(i)->Value();
    copia[ok->FieldByName("Nome")->Index()] = QStringLiteral("Alice Repetida");
    ok->AppendRecord(copia);
    const int pessoasAntes = valor(QStringLiteral("SELECT COUNT(*) FROM Pessoas")).toInt();
    EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.")});

    EXPECT_EQ(linhas(QStringLiteral("SELECT Nome_Funcionario || '|' || ID_Funcionario FROM Cli_Funcionarios"
                                    " WHERE ID_Cliente = %1 ORDER BY 1")
                         .arg(kOutro)),
              (QStringList{QStringLiteral("Alice Nova|%1")
                               .arg(valor(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '12345678909'"))
                                        .toInt()),
                           QStringLiteral("Carla Nova Ficha|962150"), QStringLiteral("Davi Empregado|962151")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Pessoas")).toInt(), pessoasAntes + 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT Funcionario FROM Pessoas WHERE ID_Pessoa = 962150")).toInt(), 1);
    // Each new employment has its admission and occupation.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Cli_Funcionarios CF JOIN Func_Admissoes FA ON FA.ID_Admissao ="
                                   " CF.ID_Admissao JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = CF.ID_Ocupacao"
                                   " AND FL.ID_Admissao = FA.ID_Admissao WHERE CF.ID_Cliente = %1 AND FL.ID_Lotacao ="
                                   " 962130 AND FL.ID_Cargo = 962140 AND FL.ID_MapRisco = %2")
                        .arg(kOutro)
                        .arg(kMapaOutro))
                  .toInt(),
              2);
}

// The establishment list loads in full when a phase is chosen and when it
// drops down holding the company alone or nothing; a fuller list is left as
// it is, and the positions' phase has none. Clicking a title of the
// workbook's grid marks it in its own colour.
TEST_F(Upload, TheEstablishmentListLoadsOnDropDownAndAClickedTitleIsMarked)
{
    constexpr int kCli = 962201;
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Cod_Cliente, Status)"
                        " VALUES (%1, 'Tecelagem Lista Ltda', 1, '11222333000262', 1, %1, 0)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (962210, %1)").arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_Ad (ID_Cliente, ID_Contrato, eSocial) VALUES (%1, 962210, 0)").arg(kCli));
    const auto novoPosto = [](int id, const char* nome) {
        exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, Status)"
                            " VALUES (%1, %2, 1, '%3', 0)")
                 .arg(id)
                 .arg(kCli)
                 .arg(QString::fromUtf8(nome)));
        exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto) VALUES (%1, '98765432000110')").arg(id));
    };

    TFrmPrinc_Upload f;
    SetHint(&f, QStringLiteral("1;%1;").arg(usuario()));
    f.RunFormShow();
    f.EdCod_Empresa->setText(QString::number(kCli));
    f.pSaiCodEmpresa();
    ASSERT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Tecelagem Lista Ltda"));
    const auto abreLista = [&] {
        f.DBLkpCmbLocal->showPopup();
        f.DBLkpCmbLocal->hidePopup();
        return f.DBLkpCmbLocal->count();
    };
    EXPECT_EQ(abreLista(), 0); // no phase yet

    f.CmbFaseImportacao->setCurrentIndex(1); // positions: no establishment
    EXPECT_EQ(abreLista(), 0);
    novoPosto(962230, "Filial Norte");
    f.CmbFaseImportacao->setCurrentIndex(3); // employees, chosen without a load
    EXPECT_EQ(f.DBLkpCmbLocal->count(), 0);
    EXPECT_EQ(abreLista(), 2); // the company and its site
    EXPECT_EQ(f.DBLkpCmbLocal->currentData().toInt(), 0);
    novoPosto(962231, "Filial Sul");
    EXPECT_EQ(abreLista(), 2); // loaded already: left as it is
    f.pEscolheFase(4);
    EXPECT_EQ(f.DBLkpCmbLocal->count(), 3);

    f.pEscolheArquivo(pasta(m_planilhas, 2, {{"Soldador", "SOL"}}));
    f.EdNome_Definido->setText(QStringLiteral("Dados"));
    f.pAbreNomeDefinido();
    ASSERT_EQ(f.GrdPlanilha->columnCount(), 2);
    for (int clicada : {1, 0}) {
        Q_EMIT f.GrdPlanilha->horizontalHeader()->sectionClicked(clicada);
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(f.GrdPlanilha->horizontalHeaderItem(c)->foreground().color(),
                      c == clicada ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x80))
                << "clicked " << clicada << ", title " << c;
    }
}
