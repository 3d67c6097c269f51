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
#include <QScopeGuard>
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

// A client company with its contract and its risk map (not being drawn up) at the head office.
void novoCliente(int id, const char* nome, const char* cnpj, int contrato, int mapa)
{
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Cod_Cliente, Status)"
                        " VALUES (%1, '%2', 1, '%3', 1, %1, 0)")
             .arg(id)
             .arg(QString::fromUtf8(nome), QString::fromLatin1(cnpj)));
    exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente) VALUES (%1, %2)").arg(contrato).arg(id));
    exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status_PPRA) VALUES (%1, %2, 0, 2)")
             .arg(mapa)
             .arg(id));
    exec(QStringLiteral("INSERT INTO Cli_Ad (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial) VALUES (%1, %2, %3, 0)")
             .arg(id)
             .arg(contrato)
             .arg(mapa));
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
                         {"STATUS_FUNCIONARIO", "Ativo"}}),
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
        EXPECT_EQ(envia(f), QStringList{QStringLiteral("Operação concluida com sucesso.\n"
                                                       "Funcionários incluídos: 2; atualizados: 0; não gravados: 0.\n"
                                                       "Ana Souza: incluído.\nBruno Lima: incluído.")});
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
                           QStringLiteral("Bruno Lima|11144477735|0|0|M2|ADM|AUX|%1").arg(kMapa)}));
}

// The sheet's page is the only tab before a validation and nothing lies over
// it; the result pages show as tabs after one and go away with a new choice.
TEST_F(Upload, TheSheetsPageIsNotCoveredByTheResultPages)
{
    TFrmPrinc_Upload f;
    f.resize(1000, 700);
    f.show();
    ASSERT_EQ(f.PgcDados->count(), 1);
    EXPECT_EQ(f.PgcDados->tabText(0), QStringLiteral("Dados da Planilha"));
    EXPECT_TRUE(f.GrdPlanilha->isVisible());
    EXPECT_FALSE(f.TbsInconsistentes->isVisible());
    EXPECT_FALSE(f.TbsValidados->isVisible());
    const QPoint meio = f.GrdPlanilha->mapTo(&f, f.GrdPlanilha->rect().center());
    QWidget* sob = f.childAt(meio);
    EXPECT_TRUE(sob == f.GrdPlanilha || f.GrdPlanilha->isAncestorOf(sob)) << (sob ? qPrintable(sob->objectName()) : "none");

    vemo::testing::MessageLog log;
    abre(f, pasta(m_planilhas, 1, {{QStringLiteral("Administração"), "ADM", 1.0, 1.0}, {QVariant(), "SEM", 1.0, 1.0}}), 1);
    EXPECT_EQ(f.PgcDados->count(), 3);
    EXPECT_TRUE(f.TbsInconsistentes->isVisible());
    f.PgcDados->setCurrentWidget(f.TbsPlanilha);
    EXPECT_EQ(f.BtnValidar->text(), QStringLiteral("Nova Seleção"));
    f.BtnValidar->click();
    EXPECT_EQ(f.PgcDados->count(), 1);
    EXPECT_TRUE(f.GrdPlanilha->isVisible());
    EXPECT_FALSE(f.TbsInconsistentes->isVisible());
    EXPECT_FALSE(f.TbsValidados->isVisible());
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

// A damaged workbook is named in the reader's own words, and nothing is read.
// An unknown company code is said once after one Tab: the message takes the
// focus from the code's box, which is left once more then, and leaving it
// again with that code says nothing more. The company found before is let
// go; its code typed again finds it.
TEST_F(Upload, AnUnknownCompanyCodeIsSaidOnceAndLetsTheCompanyBeforeItGo)
{
    TFrmPrinc_Upload f;
    SetHint(&f, QStringLiteral("1;%1;").arg(usuario()));
    f.RunFormShow();
    const auto sai = [&](const QString& codigo) {
        f.EdCod_Empresa->setText(codigo);
        Q_EMIT f.EdCod_Empresa->editingFinished();
    };
    sai(QString::number(kCliente));
    ASSERT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Metalúrgica Upload Ltda"));

    QStringList textos;
    const MessageResponder antes = SetMessageResponder([&](const MessageRequest& r) {
        textos << r.text;
        if (textos.size() == 1)
            Q_EMIT f.EdCod_Empresa->editingFinished();
        return r.defaultButton;
    });
    const auto restaura = qScopeGuard([&] { SetMessageResponder(antes); });
    sai(QStringLiteral("971299"));
    EXPECT_EQ(textos, QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_TRUE(f.EdNome_Empresa->text().isEmpty());
    EXPECT_TRUE(f.EdCNPJ_Empresa->text().isEmpty());
    sai(QStringLiteral("971299"));
    EXPECT_EQ(textos.size(), 1);

    sai(QString::number(kCliente));
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Metalúrgica Upload Ltda"));
    EXPECT_EQ(textos.size(), 1);
}

TEST_F(Upload, ADamagedWorkbookIsNamedAndNothingIsRead)
{
    QFile original(pasta(m_planilhas, 2, {{"Soldador", "SOL"}}));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    bytes.truncate(bytes.size() / 3);
    const QString arquivo = m_planilhas.filePath(QStringLiteral("danificada.xls"));
    QFile danificada(arquivo);
    ASSERT_TRUE(danificada.open(QIODevice::WriteOnly));
    danificada.write(bytes);
    danificada.close();

    TFrmPrinc_Upload f;
    SetHint(&f, QStringLiteral("1;%1;").arg(usuario()));
    f.RunFormShow();
    f.EdCod_Empresa->setText(QString::number(kCliente));
    f.pSaiCodEmpresa();
    f.pEscolheArquivo(arquivo);
    f.EdNome_Definido->setText(QStringLiteral("Dados"));
    vemo::testing::MessageLog log;
    EXPECT_THROW(f.pAbreNomeDefinido(), AbortException);
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts().constFirst().startsWith(QStringLiteral("O arquivo %1 está danificado ou em formato não suportado.").arg(arquivo)))
        << log.texts().constFirst().toStdString();
    EXPECT_EQ(f.GrdPlanilha->rowCount(), 0);
}

// The server takes the employees' rows as they come: a CPF repeated in the
// packet is stored once and the repetition reported, a person already
// employed by the client is updated (here given the admission he lacked), a
// person of another client becomes this client's employee too.
TEST_F(Upload, TheServerStoresEachCpfOnceAndUpdatesThoseAlreadyEmployed)
{
    constexpr int kOutro = 962101, kMapaOutro = 962120;
    novoCliente(kOutro, "Laboratório Upload Ltda", "11444777000161", 962110, kMapaOutro);
    exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                        " VALUES (962130, %1, 2, 'Laboratório', 'LAB', 0)")
             .arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
                        " VALUES (962140, %1, 'Técnico', 'TEC', 0)")
             .arg(kOutro));
    exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, 962130)").arg(kMapaOutro));
    exec(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) VALUES (%1, 962130, 962140)")
             .arg(kMapaOutro));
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
    const QStringList relato = envia(f).value(0).split(u'\n');
    EXPECT_EQ(relato.value(1), QStringLiteral("Funcionários incluídos: 3; atualizados: 0; não gravados: 1."));
    EXPECT_TRUE(relato.contains(QStringLiteral("Alice Repetida: não gravado: repete o funcionário Alice Nova"
                                               " (CPF 12345678909) da mesma planilha.")))
        << relato.join(u'\n').toStdString();
    EXPECT_TRUE(relato.contains(QStringLiteral("Davi Outra Vez: incluído (encontrado pelo CPF 24681357928; já era"
                                               " funcionário do cliente; nova admissão em 01/02/2015).")))
        << relato.join(u'\n').toStdString();

    EXPECT_EQ(linhas(QStringLiteral("SELECT Nome_Funcionario || '|' || ID_Funcionario FROM Cli_Funcionarios"
                                    " WHERE ID_Cliente = %1 ORDER BY 1")
                         .arg(kOutro)),
              (QStringList{QStringLiteral("Alice Nova|%1")
                               .arg(valor(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '12345678909'"))
                                        .toInt()),
                           QStringLiteral("Carla Nova Ficha|962150"), QStringLiteral("Davi Outra Vez|962151")}));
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
              3);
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

// The employees' sheet uploaded twice, the CPF not compulsory: the first
// upload stores every field the sheet gives, recognises the client's current
// employees (by CPF, registration number, or name and birth date; a CPF two
// people share goes to the client's employee) and moves one to his new
// environment and position; a dismissed employee is not stored as a
// pre-registration but left out and reported. The second upload makes
// nothing new and says it updated each one.
TEST_F(Upload, AnEmployeeSheetUploadedTwiceStoresEveryFieldDuplicatesNothingAndReports)
{
    constexpr int kCli = 962301, kMapaCli = 962320;
    novoCliente(kCli, "Fiação Percurso Ltda", "11222333000343", 962310, kMapaCli);
    exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                        " VALUES (962330, %1, 2, 'Fiação', 'FIA', 0), (962331, %1, 2, 'Tecelagem', 'TEC', 0)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
                        " VALUES (962340, %1, 'Fiandeiro', 'FIA1', 0), (962341, %1, 'Tecelão', 'TEC1', 0)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, 962330), (%1, 962331)")
             .arg(kMapaCli));
    exec(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) VALUES (%1, 962330, 962340),"
                        " (%1, 962331, 962341)")
             .arg(kMapaCli));
    // On file: Eva, a person of no client yet, with nothing but her name; Fabio
    // and Gil, employees of this client in FIA/FIA1 since 2010; Gil's CPF is
    // also on an older record of somebody else.
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status) VALUES"
                        " (962350, 'Eva Cadastrada', 0, '32165498791', 0, 0),"
                        " (962351, 'Fabio Antigo', 0, '45612378955', 1, 0),"
                        " (962349, 'Outro Gil', 0, '71428793860', 0, 0),"
                        " (962352, 'Gil Atual', 0, '71428793860', 1, 0)"));
    exec(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (962351, '1980-01-01', 0),"
                        " (962352, '1981-01-01', 0)"));
    for (const auto& [pessoa, nome, admissao] : {std::tuple{962351, "Fabio Antigo", 962361}, {962352, "Gil Atual", 962362}}) {
        exec(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Status,"
                            " ID_Admissao, ID_Ocupacao) VALUES (%1, %2, '%3', 0, NULL, NULL)")
                 .arg(kCli)
                 .arg(pessoa)
                 .arg(QString::fromUtf8(nome)));
        exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                            " Status) VALUES (%1, %2, %3, '2010-01-01', 'X%3', 0)")
                 .arg(admissao)
                 .arg(kCli)
                 .arg(pessoa));
        exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                            " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1, 0, 962330, 962340, %2, '2010-01-01', 0)")
                 .arg(admissao)
                 .arg(kMapaCli));
        exec(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = %1 WHERE ID_Admissao = %1").arg(admissao));
        exec(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %1 WHERE ID_Cliente = %2"
                            " AND ID_Funcionario = %3")
                 .arg(admissao)
                 .arg(kCli)
                 .arg(pessoa));
    }
    exec(QStringLiteral("UPDATE Vemo_CFG SET NroCPF_Obrig = 1 WHERE ID_Empresa = 1"));
    const auto cpfObrigatorio = qScopeGuard([] { exec(QStringLiteral("UPDATE Vemo_CFG SET NroCPF_Obrig = 0 WHERE ID_Empresa = 1")); });

    const auto linha = [](const char* nome, const char* nascimento, QList<std::pair<const char*, QVariant>> outras) {
        outras << std::pair<const char*, QVariant>{"NOME_FUNCIONARIO", nome}
               << std::pair<const char*, QVariant>{"DATA_NASCIMENTO_FUNCIONARIO", nascimento}
               << std::pair<const char*, QVariant>{"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"};
        bool temAmbiente = false, temSexo = false;
        for (const auto& [c, v] : outras) {
            temAmbiente = temAmbiente || QByteArray(c) == "CODIGO_AMBIENTE";
            temSexo = temSexo || QByteArray(c) == "SEXO_FUNCIONARIO";
        }
        if (!temAmbiente)
            outras << std::pair<const char*, QVariant>{"CODIGO_AMBIENTE", "FIA"}
                   << std::pair<const char*, QVariant>{"CODIGO_CARGO", "FIA1"};
        if (!temSexo)
            outras << std::pair<const char*, QVariant>{"SEXO_FUNCIONARIO", "M"};
        return funcionario(outras);
    };
    const QList<QVariantList> planilha = {
        // Every person field, the CPF and the CEP as number cells that lost their leading zero.
        linha("Ana Completa", "10/05/1990",
              {{"CPF_FUNCIONARIO", 1234567890.0}, {"MATRICULA_FUNCIONARIO", "A1"},
               {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"}, {"SEXO_FUNCIONARIO", "Feminino"},
               {"ESTADO_CIVIL_FUNCIONARIO", "CASADA"}, {"Nº_RG_FUNCIONARIO", "123456"},
               {"ORGAO_RG_FUNCIONARIO", "SSP"}, {"UF_RG_FUNCIONARIO", "SP"}, {"CEP_FUNCIONARIO", 1310100.0},
               {"Nº_LOGRADOURO_FUNCIONARIO", "12"}, {"COMPLEMENTO_LOGRADOURO_FUNCIONARIO", "ap 3"},
               {"DEFICIENTE_FUNCIONARIO", "BR"}, {"TIPO_PCD_FUNCIONARIO", "Visual"}}),
        // No CPF: found again by the registration number, then by name and birth date.
        linha("Bia Sem CPF", "02/02/1992", {{"MATRICULA_FUNCIONARIO", "B1"}, {"SEXO_FUNCIONARIO", "X"}}),
        linha("Caio Sem Nada", "03/03/1993", {}),
        linha("Dino Demitido", "04/04/1994", {{"CPF_FUNCIONARIO", "111.444.777-35"}, {"STATUS_FUNCIONARIO", "DEMITIDO"}}),
        linha("Eva Cadastrada", "05/05/1995",
              {{"CPF_FUNCIONARIO", "32165498791"}, {"SEXO_FUNCIONARIO", "F"}, {"ESTADO_CIVIL_FUNCIONARIO", "SOLTEIRA"},
               {"Nº_RG_FUNCIONARIO", "777"}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12345678919"},
               {"CEP_FUNCIONARIO", "04567-000"}}),
        linha("Fabio Corrigido", "01/01/1980",
              {{"CPF_FUNCIONARIO", "45612378955"}, {"CODIGO_AMBIENTE", "TEC"}, {"CODIGO_CARGO", "TEC1"}}),
        linha("Gil Atual", "01/01/1981", {{"CPF_FUNCIONARIO", "71428793860"}, {"MATRICULA_FUNCIONARIO", "G1"}}),
    };
    const QString arquivo = pasta(m_planilhas, 4, planilha);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

    QStringList relatos;
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        TFrmPrinc_Upload f;
        abre(f, arquivo, fuFuncionarios, kCli);
        ASSERT_EQ(f.CdsFuncionariosErro->RecordCount(), 0) << f.CdsFuncionariosErro->FieldByName("Erro")->AsString().toStdString();
        const QStringList r = envia(f);
        ASSERT_EQ(r.size(), 1);
        relatos << r[0];
    }
    const QStringList primeiro = relatos[0].split(u'\n');
    EXPECT_EQ(primeiro.value(0), QStringLiteral("Operação concluida com sucesso."));
    EXPECT_EQ(primeiro.value(1), QStringLiteral("Funcionários incluídos: 4; atualizados: 2; não gravados: 1."));
    const QStringList esperadas1 = {
        QStringLiteral("Ana Completa: incluído."),
        QStringLiteral("Bia Sem CPF: incluído (o sexo da planilha não é F nem M e ficou em branco)."),
        QStringLiteral("Caio Sem Nada: incluído."),
        QStringLiteral("Dino Demitido: não gravado: inativo ou demitido na planilha, que não traz a data de demissão."
                       " Registre a demissão na admissão do funcionário."),
        QStringLiteral("Eva Cadastrada: incluído (encontrado pelo CPF 32165498791; pessoa já cadastrada, agora"
                       " funcionário deste cliente)."),
        QStringLiteral("Fabio Corrigido: atualizado (encontrado pelo CPF 45612378955; nova ocupação no ambiente TEC,"
                       " cargo TEC1, desde %1).")
            .arg(hoje),
        QStringLiteral("Gil Atual: atualizado (encontrado pelo CPF 71428793860)."),
    };
    for (const QString& l : esperadas1)
        EXPECT_TRUE(primeiro.contains(l)) << l.toStdString() << "\n" << relatos[0].toStdString();

    const QStringList segundo = relatos[1].split(u'\n');
    EXPECT_EQ(segundo.value(1), QStringLiteral("Funcionários incluídos: 0; atualizados: 6; não gravados: 1."));
    for (const QString& l : {QStringLiteral("Bia Sem CPF: atualizado (sem CPF, encontrado pela matrícula B1; o sexo da"
                                            " planilha não é F nem M; ficou o do cadastro)."),
                             QStringLiteral("Caio Sem Nada: atualizado (sem CPF, encontrado pelo nome e data de"
                                            " nascimento (03/03/1993))."),
                             QStringLiteral("Fabio Corrigido: atualizado (encontrado pelo CPF 45612378955).")})
        EXPECT_TRUE(segundo.contains(l)) << l.toStdString() << "\n" << relatos[1].toStdString();

    // Each employee once, with one admission; Fabio's old occupation ended yesterday.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CF.Nome_Funcionario || '|' || CF.Status || '|' || (SELECT COUNT(*) FROM"
                                    " Func_Admissoes FA WHERE FA.ID_Cliente = CF.ID_Cliente AND FA.ID_Funcionario ="
                                    " CF.ID_Funcionario) || '|' || CL.codAmb || '|' || CG.Cod_Cargo"
                                    " FROM Cli_Funcionarios CF JOIN Func_Lotacoes FL ON FL.ID_Ocupacao = CF.ID_Ocupacao"
                                    " JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
                                    " JOIN Cli_Cargos CG ON CG.ID_Cargo = FL.ID_Cargo WHERE CF.ID_Cliente = %1 ORDER BY 1")
                         .arg(kCli)),
              (QStringList{"Ana Completa|0|1|FIA|FIA1", "Bia Sem CPF|0|1|FIA|FIA1", "Caio Sem Nada|0|1|FIA|FIA1",
                           "Eva Cadastrada|0|1|FIA|FIA1", "Fabio Corrigido|0|1|TEC|TEC1", "Gil Atual|0|1|FIA|FIA1"}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT Status || '|' || (Dta_Final = CURRENT_DATE - 1) FROM Func_Lotacoes"
                                    " WHERE ID_Ocupacao = 962361")),
              QStringList{"1|true"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Func_Lotacoes WHERE ID_Admissao = 962361")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Pessoas WHERE Nome IN ('Ana Completa', 'Bia Sem CPF',"
                                   " 'Caio Sem Nada', 'Dino Demitido')"))
                  .toInt(),
              3);
    // Gil is the client's employee: the older record of his CPF is left alone.
    EXPECT_EQ(valor(QStringLiteral("SELECT Funcionario FROM Pessoas WHERE ID_Pessoa = 962349")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT Matricula FROM Func_Admissoes WHERE ID_Admissao = 962362")).toString(), "G1");

    // What the sheet says reaches the person's record.
    const auto pessoa = [](const char* nome) {
        return linhas(QStringLiteral("SELECT concat_ws('|', P.Nro_Docto, P.IE_RG, P.CCM_NIT, P.Cep, P.End_Nro,"
                                     " P.Complemento, PF.Dta_Nascimento, COALESCE(PF.Sexo::text, 'vazio'), PF.Est_Civil,"
                                     " PF.Orgao_EmissorRG, PF.UF_RG, FAd.Deficiencia, FAd.Enq_Deficiencia)"
                                     " FROM Pessoas P JOIN Pess_Fisica PF ON PF.ID_Pessoa = P.ID_Pessoa"
                                     " LEFT JOIN Func_Ad FAd ON FAd.ID_Funcionario = P.ID_Pessoa WHERE P.Nome = '%1'")
                          .arg(QString::fromUtf8(nome)))
            .value(0);
    };
    EXPECT_EQ(pessoa("Ana Completa"), "01234567890|123456|12054878983|01310100|12|ap 3|1990-05-10|1|2|SSP|SP|1|2");
    EXPECT_EQ(pessoa("Bia Sem CPF"), "1992-02-02|vazio|0"); // no disability row: none given
    EXPECT_EQ(pessoa("Eva Cadastrada"), "32165498791|777|12345678919|04567000|1995-05-05|1|1");
}

// An environment / position pair outside the risk map of the chosen place, or
// an inactive environment, would leave the employee with no risks and no
// exams: the upload is refused naming the row, and nothing is stored.
TEST_F(Upload, APairOutsideTheMapOrAnInactiveEnvironmentIsRefused)
{
    constexpr int kCli = 962401, kMapaCli = 962420;
    novoCliente(kCli, "Olaria Mapa Ltda", "11222333000424", 962410, kMapaCli);
    exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                        " VALUES (962430, %1, 2, 'Forno', 'FOR', 0), (962431, %1, 2, 'Pátio', 'PAT', 0),"
                        " (962432, %1, 2, 'Velho', 'VEL', 1)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
                        " VALUES (962440, %1, 'Forneiro', 'FO1', 0), (962441, %1, 'Foguista', 'FG1', 0)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, 962430), (%1, 962432)")
             .arg(kMapaCli));
    // A position in the map beside the furnace, deactivated after the sheet was validated: only its status refuses it.
    exec(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo) VALUES (%1, 962430, 962440),"
                        " (%1, 962432, 962440), (%1, 962430, 962441)")
             .arg(kMapaCli));
    const auto linha = [](const char* nome, const char* cpf, const char* amb, const char* cargo = "FO1") {
        return funcionario({{"NOME_FUNCIONARIO", nome}, {"DATA_NASCIMENTO_FUNCIONARIO", "10/05/1990"},
                            {"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"}, {"MATRICULA_FUNCIONARIO", "M"},
                            {"CPF_FUNCIONARIO", cpf}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                            {"CODIGO_AMBIENTE", amb}, {"CODIGO_CARGO", cargo}, {"SEXO_FUNCIONARIO", "M"}});
    };
    struct Caso {
        const char* amb;
        const char* cargo;
        const char* motivo;
    };
    for (const Caso& c : {Caso{"PAT", "FO1", "o ambiente PAT com o cargo FO1 não está no mapeamento de riscos do local"
                                             " escolhido. Inclua-os na Estrutura Organizacional (3ª fase) antes."},
                          Caso{"VEL", "FO1", "o ambiente de código VEL está inativo. Reative-o ou corrija o código na"
                                             " planilha."},
                          Caso{"FOR", "FG1", "o cargo de código FG1 está inativo. Reative-o ou corrija o código na"
                                             " planilha."}}) {
        SCOPED_TRACE(std::string(c.amb) + "/" + c.cargo);
        TFrmPrinc_Upload f;
        abre(f,
             pasta(m_planilhas, 4,
                   {linha("Ok Forno", "32165498791", "FOR"), linha("Zé Fora", "45612378955", c.amb, c.cargo)}),
             fuFuncionarios, kCli);
        ASSERT_EQ(f.CdsFuncionariosOK->RecordCount(), 2);
        if (QByteArray(c.cargo) == "FG1")
            exec(QStringLiteral("UPDATE Cli_Cargos SET Status = 1 WHERE ID_Cargo = 962441"));
        vemo::testing::MessageLog log({mbYes});
        f.PgcDados->setCurrentWidget(f.TbsValidados);
        try {
            f.pUpload();
            ADD_FAILURE() << "the upload was not refused";
        } catch (const Exception& e) {
            // The server's message to the user, between its markers.
            EXPECT_EQ(QString::fromUtf8(e.what()).toStdString(),
                      QStringLiteral("INIFuncionário Zé Fora (linha 2): %1 Nenhum funcionário foi gravado.FIM")
                          .arg(QString::fromUtf8(c.motivo))
                          .toStdString());
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCli)).toInt(), 0);
    }
}

// A rejected row shows what the cell held (a work-card number too long, an
// issue date that is none), not a blank; revalidated without retyping it is
// refused again, and once corrected it is accepted with the work card's
// series and state, which the sheet gave.
TEST_F(Upload, ARejectedRowShowsTheCellAndIsRefusedAgainUntilCorrected)
{
    TFrmPrinc_Upload f;
    abre(f,
         pasta(m_planilhas, 4,
               {funcionario({{"NOME_FUNCIONARIO", "Rui Carteira"}, {"DATA_NASCIMENTO_FUNCIONARIO", "10/05/1990"},
                             {"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"}, {"MATRICULA_FUNCIONARIO", "R1"},
                             {"CPF_FUNCIONARIO", "32165498791"}, {"NIT(PIS/PASEP)_FUNCIONARIO", "12054878983"},
                             {"CODIGO_AMBIENTE", "PRD"}, {"CODIGO_CARGO", "SOL"}, {"SEXO_FUNCIONARIO", "M"},
                             {"Nº_CTPS_FUNCIONARIO", "123456789012345"}, {"SERIE_CTPS_FUNCIONARIO", "0012"},
                             {"UF_CTPS_FUNCIONARIO", "SP"}, {"DATA_EXPEDICAO_CTPS_FUNCIONARIO", "31/02/2010"}})}),
         fuFuncionarios);
    ClientDataSet* erro = f.CdsFuncionariosErro;
    ASSERT_EQ(erro->RecordCount(), 1);
    EXPECT_EQ(erro->FieldByName("Erro")->AsString(), QStringLiteral("Cpts, Cpts Data Expedição inválida, "));
    EXPECT_EQ(erro->FieldByName("Nro_CTPS")->AsString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(erro->FieldByName("Dta_ExpedicaoCTPS")->AsString(), QStringLiteral("31/02/2010"));
    {
        vemo::testing::MessageLog log;
        f.pRevalida(false);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Existem inconsistências, por favor verifique.")});
    }
    ASSERT_EQ(erro->RecordCount(), 1);
    EXPECT_EQ(erro->FieldByName("Erro")->AsString(), QStringLiteral("Cpts, Cpts Data Expedição inválida"));
    erro->Edit();
    erro->FieldByName("Nro_CTPS")->SetValue(QStringLiteral("1234567"));
    erro->FieldByName("Dta_ExpedicaoCTPS")->SetValue(QStringLiteral("28/02/2010"));
    erro->Post();
    f.pRevalida(false);
    EXPECT_EQ(erro->RecordCount(), 0);
    ClientDataSet* ok = f.CdsFuncionariosOK;
    ASSERT_EQ(ok->RecordCount(), 1);
    EXPECT_EQ(ok->FieldByName("Nro_CTPS")->AsString(), QStringLiteral("1234567"));
    EXPECT_EQ(ok->FieldByName("Serie_CTPS")->AsString(), QStringLiteral("0012"));
    EXPECT_EQ(ok->FieldByName("UF_CTPS")->AsString(), QStringLiteral("SP"));
    EXPECT_EQ(ok->FieldByName("Dta_ExpedicaoCTPS")->Value().toDate(), QDate(2010, 2, 28));
}

// A user given only the upload in the rights editor (its one box writes all
// its flags) reads what the window shows: the client, its places with their
// maps and contracts for the structure and for the employees, and the
// environment and position a structure row names; nothing is refused.
TEST_F(Upload, AUserGivenOnlyTheUploadReadsWhatItsWindowShows)
{
    constexpr int kCli = 962501, kMapaCli = 962520;
    novoCliente(kCli, "Serralheria Leitura Ltda", "11222333000505", 962510, kMapaCli);
    exec(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                        " VALUES (962530, %1, 2, 'Corte', 'COR', 0), (962531, %1, 1, 'Filial Leste', NULL, 0)")
             .arg(kCli));
    exec(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, ID_MapRisco) VALUES (962531, '98765432000110', %1)")
             .arg(kMapaCli));
    exec(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status)"
                        " VALUES (962540, %1, 'Cortador', 'CO1', 0)")
             .arg(kCli));
    const packagetest::SessaoSoDoModulo upload(962590, QStringLiteral("upload90"), 9, 405);
    ASSERT_TRUE(upload.ok());
    vemo::testing::MessageLog log;
    {
        TFrmPrinc_Upload f;
        EXPECT_NO_THROW(abre(f, pasta(m_planilhas, 3, {{"COR", "CO1", QVariant()}}), fuEstrutura, kCli));
        EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Serralheria Leitura Ltda"));
        EXPECT_EQ(f.CdsEstruturaOK->RecordCount(), 1);
        EXPECT_EQ(f.DBLkpCmbLocal->count(), 2); // the company and its site
    }
    {
        TFrmPrinc_Upload f;
        EXPECT_NO_THROW(abre(f,
                             pasta(m_planilhas, 4,
                                   {funcionario({{"NOME_FUNCIONARIO", "Leo Leitura"},
                                                 {"DATA_NASCIMENTO_FUNCIONARIO", "10/05/1990"},
                                                 {"DATA_ADMISSAO_FUNCIONARIO", "01/02/2015"},
                                                 {"CPF_FUNCIONARIO", "32165498791"}, {"CODIGO_AMBIENTE", "COR"},
                                                 {"CODIGO_CARGO", "CO1"}, {"SEXO_FUNCIONARIO", "M"}})}),
                             fuFuncionarios, kCli));
        EXPECT_EQ(f.DBLkpCmbLocal->count(), 2);
    }
    for (const QString& t : log.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("permissão"))) << t.toStdString();
}
