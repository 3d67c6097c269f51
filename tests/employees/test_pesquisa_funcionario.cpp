// The employee search dialog against a real server: within a company given
// by its opener or typed, across companies with and without the partners'
// clients, the three match kinds, the refusals, the choice of one or of
// several employees, the position of each one's current occupation, and an
// accredited user kept to his companies.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "core/UFuncoesForm.h"
#include "employees/Funcionarios.h"
#include "employees/UPesquisaFuncionario.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/TagHint.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kProprio = 961101;  // a client of the provider
constexpr int kParceiro = 961102; // a partner's client
constexpr int kAna = 961111;
constexpr int kBeto = 961112;
constexpr int kCaio = 961113;
constexpr int kCredenciado = 961121; // an accredited partner's user
constexpr int kOutroProprio = 961103; // another client of the provider, not the accredited user's
const char* const kFaixa = "BETWEEN 961100 AND 961199";

class PesquisaFuncionario : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Cli_Parceiro, Funcionario, Status) VALUES"
                           " (%1, 'Fundição Própria Ltda', 1, 0, 0, 0), (%2, 'Serralheria do Parceiro Ltda', 0, 1, 0, 0),"
                           " (%3, 'Ana Pesquisada Lima', 0, 0, 1, 0), (%4, 'Beto Pesquisado Lima', 0, 0, 1, 0),"
                           " (%5, 'Caio Pesquisado Rocha', 0, 0, 1, 0)")
                .arg(kProprio)
                .arg(kParceiro)
                .arg(kAna)
                .arg(kBeto)
                .arg(kCaio));
        // An own client without employees, not among the accredited user's companies.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Cli_Parceiro, Funcionario, Status) VALUES"
                           " (%1, 'Fundição Alheia Ltda', 1, 0, 0, 0)")
                .arg(kOutroProprio));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                           " CPF, Status, Cliente) VALUES (%1, %3, 1, 'Ana Pesquisada Lima', '11144477735', 0, 1),"
                           " (%1, %4, 2, 'Beto Pesquisado Lima', '22255588846', 0, 1),"
                           " (%2, %5, 1, 'Caio Pesquisado Rocha', '33366699957', 0, 0)")
                .arg(kProprio)
                .arg(kParceiro)
                .arg(kAna)
                .arg(kBeto)
                .arg(kCaio));
        // Ana's current occupation is the one her link names (an earlier
        // one ended); Beto's, his admission's main one; Caio has none.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao) VALUES"
                           " (961141, %1, 2, 'Solda')")
                .arg(kProprio));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao) VALUES (961151, %1, 'Soldador'),"
                           " (961152, %1, 'Ajudante'), (961153, %1, 'Caldeireiro')")
                .arg(kProprio));
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Status)"
                           " VALUES (961131, %1, %2, '2020-02-03', 0), (961132, %1, %3, '2021-05-06', 0)")
                .arg(kProprio)
                .arg(kAna)
                .arg(kBeto));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio, Dta_Final, Status) VALUES (961131, 961161, 0, 961141, 961152, '2020-02-03',"
                           " '2022-12-31', 1), (961131, 961162, 0, 961141, 961151, '2023-01-01', NULL, 0),"
                           " (961132, 961163, 0, 961141, 961153, '2021-05-06', NULL, 0)"));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = 961161 WHERE ID_Admissao = 961131"));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = 961163 WHERE ID_Admissao = 961132"));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = 961131, ID_Ocupacao = 961162"
                           " WHERE ID_Funcionario = %1")
                .arg(kAna));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        for (const char* t : {"Usu_Empresas", "Usu_Senhas", "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario ").arg(QLatin1String(t)) + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Admissao ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente ") + QLatin1String(kFaixa));
        for (const char* t : {"Cli_Cargos", "Cli_Lotacoes"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente ").arg(QLatin1String(t)) + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa ") + QLatin1String(kFaixa));
    }

    // Logs in an accredited partner's user (kind 4) whose companies are the
    // provider's client, active, and the partner's client, blocked (Status
    // 1); the connections to come are his until the next test.
    void logaCredenciado()
    {
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Clínica Credenciada"
                           " Usuária', 4, 0)")
                .arg(kCredenciado));
        sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, Senha_Expira, Lemb_Contratos, Deve_AltSenha)"
                           " VALUES (%1, 'credenciada41', 1, 1, 1)")
                .arg(kCredenciado));
        sql(QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES (%1, '%2')")
                .arg(kCredenciado)
                .arg(server::fHashSenha(QStringLiteral("cr3d41"))));
        sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kCredenciado));
        // Every right, as the suite's user has them (a user without rows has none).
        sql(QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (%1, %2) ON CONFLICT DO NOTHING")
                .arg(vemo::testing::TestServer::testProfileId())
                .arg(kCredenciado));
        sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES"
                           " (%1, 1, 0, 0), (%1, %2, 1, 0), (%1, %3, 1, 1)")
                .arg(kCredenciado)
                .arg(kProprio)
                .arg(kParceiro));
        QString sessao;
        const DataPacket login = TDMUsuariosClient(dm.SQLConn)
                                     .fLogin_Usuario(QStringLiteral("credenciada41"), QStringLiteral("cr3d41"), sessao)
                                     .decode();
        ASSERT_FALSE(sessao.isEmpty());
        ASSERT_EQ(login.rows.size(), 1u);
        dm.SQLConn->SetSessionToken(sessao);
        logado(kCredenciado, 4);
    }

    // The dialog as the training form opens it: the company fixed.
    static void fixaEmpresa(TFrmPesquisaFuncionario& f, int id, const QString& nome)
    {
        SetTag(f.LbID_Cliente, id);
        f.EdID_Cliente->setText(QString::number(id));
        f.EdID_Cliente->setReadOnly(true);
        f.EdNome_Empresa->setText(nome);
    }

    // The companies (module 24) the named filter finds with "Ltda" in the name, in order.
    QStringList empresas(const QString& filtro)
    {
        ClientDataSet* clientes = dm.CdsClientes;
        clientes->Close();
        EXPECT_TRUE(fSetPesquisaModulo(24, QStringLiteral("Nome"), tpQualquerParte, FiltroPesquisa{filtro, 0}));
        clientes->FetchParams();
        clientes->params().FindParam(QStringLiteral("Pesq_Valor"))->value = QStringLiteral("Ltda");
        fAbrePaginas(clientes, 10);
        QStringList nomes;
        for (clientes->First(); !clientes->Eof(); clientes->Next())
            nomes << clientes->FieldByName(QStringLiteral("Nome"))->AsString();
        clientes->Close();
        return nomes;
    }

    // Searches the text by the kind; the names found, in order.
    QStringList pesquisa(TFrmPesquisaFuncionario& f, const QString& texto, int tipo = tpQualquerParte)
    {
        f.CmbTipoPesquisa->setCurrentIndex(tipo);
        f.EdTextoPesquisa->setText(texto);
        Q_EMIT f.EdTextoPesquisa->returnPressed();
        QStringList nomes;
        ClientDataSet* ds = f.Lista();
        if (!ds->Active())
            return nomes;
        for (ds->First(); !ds->Eof(); ds->Next())
            nomes << ds->FieldByName(QStringLiteral("Nome_Funcionario"))->AsString();
        ds->First();
        return nomes;
    }
};

TEST_F(PesquisaFuncionario, AFixedCompanyKeepsTheSearchToItsEmployeesAndTheKindsMatchAsNamed)
{
    TFrmPesquisaFuncionario f;
    fixaEmpresa(f, kProprio, QStringLiteral("Fundição Própria Ltda"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vemo® q5 - Pesquisa Geral de Funcionários"));
    EXPECT_EQ(f.CmbDisplayLabel->currentText(), QStringLiteral("Nome"));
    EXPECT_EQ(f.CmbTipoPesquisa->currentText(), QStringLiteral("Em qualquer parte do texto"));
    EXPECT_TRUE(f.BtnIncluir->isEnabled());
    EXPECT_FALSE(f.BtnEditar->isEnabled());

    // Only the company's employees; Caio works at the partner's client.
    EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")),
              (QStringList{QStringLiteral("Ana Pesquisada Lima"), QStringLiteral("Beto Pesquisado Lima")}));
    EXPECT_TRUE(f.BtnEditar->isEnabled());
    struct Caso {
        QString texto;
        int tipo;
        QStringList nomes;
    };
    const Caso casos[] = {
        {QStringLiteral("Lima"), tpIniciais, {}},
        {QStringLiteral("Beto"), tpIniciais, {QStringLiteral("Beto Pesquisado Lima")}},
        {QStringLiteral("Beto Pesquisado"), tpExata, {}},
        {QStringLiteral("Beto Pesquisado Lima"), tpExata, {QStringLiteral("Beto Pesquisado Lima")}},
        {QStringLiteral("Lima"), tpQualquerParte,
         {QStringLiteral("Ana Pesquisada Lima"), QStringLiteral("Beto Pesquisado Lima")}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(pesquisa(f, c.texto, c.tipo), c.nomes) << c.texto.toStdString() << " / " << c.tipo;

    // Another field: its column comes first and the text is cleared.
    const int cpf = f.CmbDisplayLabel->findText(QStringLiteral("Nº do CPF"));
    ASSERT_GE(cpf, 0);
    f.CmbDisplayLabel->setCurrentIndex(cpf);
    Q_EMIT f.CmbDisplayLabel->activated(cpf);
    EXPECT_TRUE(f.EdTextoPesquisa->text().isEmpty());
    EXPECT_EQ(pesquisa(f, QStringLiteral("222"), tpIniciais), QStringList{QStringLiteral("Beto Pesquisado Lima")});
    f.close();
}

TEST_F(PesquisaFuncionario, WithoutACompanyTheGeneralSearchLeavesThePartnersClientsOut)
{
    {
        TFrmPesquisaFuncionario f;
        f.show();
        EXPECT_FALSE(f.BtnIncluir->isEnabled());
        EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")).size(), 3);
        EXPECT_EQ(f.Lista()->FieldByName(QStringLiteral("Nome_Cliente"))->Visible(), true);
        f.close();
    }
    TFrmPesquisaFuncionario f;
    SetTag(f.LbPesqEmpresa, 1);
    f.show();
    EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")),
              (QStringList{QStringLiteral("Ana Pesquisada Lima"), QStringLiteral("Beto Pesquisado Lima")}));
    f.close();
}

TEST_F(PesquisaFuncionario, EachEmployeeShowsThePositionOfHisCurrentOccupation)
{
    TFrmPesquisaFuncionario f;
    f.show();
    ASSERT_EQ(pesquisa(f, QStringLiteral("Pesquisad")).size(), 3);
    const int coluna = f.DBGridPesquisa->ColumnOf(QStringLiteral("Dsc_Cargo"));
    ASSERT_GE(coluna, 0);
    const QAbstractItemModel* modelo = f.DBGridPesquisa->model();
    EXPECT_EQ(modelo->headerData(coluna, Qt::Horizontal).toString(), QStringLiteral("Cargo"));
    QStringList cargos;
    for (int linha = 0; linha < modelo->rowCount(); ++linha)
        cargos << modelo->index(linha, coluna).data().toString();
    // In name order: Ana, Beto, Caio.
    EXPECT_EQ(cargos, (QStringList{QStringLiteral("Soldador"), QStringLiteral("Caldeireiro"), QString()}));
    f.close();
}

TEST_F(PesquisaFuncionario, ATypedCompanyCodeIsLookedUpAndAnUnknownOneRefused)
{
    TFrmPesquisaFuncionario f;
    f.show();
    // The partner's client by its code.
    f.EdID_Cliente->setText(QString::number(kParceiro));
    Q_EMIT f.EdID_Cliente->editingFinished();
    EXPECT_EQ(Tag(f.LbID_Cliente), kParceiro);
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Serralheria do Parceiro Ltda"));
    EXPECT_TRUE(f.BtnIncluir->isEnabled());
    EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")), QStringList{QStringLiteral("Caio Pesquisado Rocha")});

    // An employee is no company: refused, and the company forgotten.
    log.clear();
    f.EdID_Cliente->setText(QString::number(kAna));
    Q_EMIT f.EdID_Cliente->editingFinished();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_EQ(Tag(f.LbID_Cliente), 0);
    EXPECT_TRUE(f.EdNome_Empresa->text().isEmpty());
    EXPECT_FALSE(f.BtnIncluir->isEnabled());
    EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")).size(), 3);
    f.close();
}

TEST_F(PesquisaFuncionario, ConfirmNeedsRowsAndSeveralEmployeesCanBeChosen)
{
    TFrmPesquisaFuncionario f;
    fixaEmpresa(f, kProprio, QStringLiteral("Fundição Própria Ltda"));
    f.DBGridPesquisa->SetMultiSelect(true);
    f.show();

    // Nothing searched yet, then nothing found: Confirmar does nothing.
    f.BtnOk->click();
    EXPECT_TRUE(f.isVisible());
    log.clear();
    f.EdTextoPesquisa->clear();
    Q_EMIT f.EdTextoPesquisa->returnPressed();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Digite o que deseja pesquisar.")});
    EXPECT_TRUE(pesquisa(f, QStringLiteral("Ninguém")).isEmpty());
    f.BtnOk->click();
    EXPECT_TRUE(f.isVisible());

    ASSERT_EQ(pesquisa(f, QStringLiteral("Lima")).size(), 2);
    f.DBGridPesquisa->SelectAll();
    f.BtnOk->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(mrOk));
    // The opener reads the chosen rows before it releases the dialog.
    EXPECT_EQ(f.DBGridPesquisa->SelectedCount(), 2);
    EXPECT_EQ(f.Lista()->FieldByName(QStringLiteral("ID_Funcionario"))->AsInteger(), kAna);
}

TEST_F(PesquisaFuncionario, AnAccreditedUserFindsOnlyTheEmployeesAndCompaniesActiveForHim)
{
    logaCredenciado();
    TFrmPesquisaFuncionario f;
    f.show();
    // Across companies: the partner's client is blocked for him.
    EXPECT_EQ(pesquisa(f, QStringLiteral("Pesquisad")),
              (QStringList{QStringLiteral("Ana Pesquisada Lima"), QStringLiteral("Beto Pesquisado Lima")}));
    // Typed, the blocked company is not found; his active one is.
    log.clear();
    f.EdID_Cliente->setText(QString::number(kParceiro));
    Q_EMIT f.EdID_Cliente->editingFinished();
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_EQ(Tag(f.LbID_Cliente), 0);
    f.EdID_Cliente->setText(QString::number(kProprio));
    Q_EMIT f.EdID_Cliente->editingFinished();
    EXPECT_EQ(Tag(f.LbID_Cliente), kProprio);
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Fundição Própria Ltda"));
    EXPECT_EQ(pesquisa(f, QStringLiteral("Lima")).size(), 2);
    f.close();

    // Even a search the client narrows to the blocked company finds nobody:
    // the server keeps the rows to his companies.
    ClientDataSet* lista = dm.CdsCli_Funcionarios;
    lista->Close();
    ASSERT_TRUE(fSetPesquisaModulo(160, QStringLiteral("Nome_Funcionario"), tpQualquerParte,
                                   FiltroPesquisa{QStringLiteral("Cliente"), kParceiro}));
    lista->FetchParams();
    lista->params().FindParam(QStringLiteral("Pesq_Valor"))->value = QStringLiteral("Caio");
    fAbrePaginas(lista, 10);
    EXPECT_TRUE(lista->IsEmpty());

    // The reception's company searches, own clients and partners' clients,
    // find only his active companies: another own client is not found, nor
    // the blocked partner's client.
    EXPECT_EQ(empresas(QStringLiteral("ClientesProprios")), QStringList{QStringLiteral("Fundição Própria Ltda")});
    EXPECT_EQ(empresas(QStringLiteral("ClientesDeParceiros")), QStringList{});
}

TEST_F(PesquisaFuncionario, TheReceptionsCompanySearchesKeepOwnAndPartnersClientsApart)
{
    for (const auto& [filtro, esperado] :
         {std::pair{"ClientesProprios", QStringList{QStringLiteral("Fundição Alheia Ltda"),
                                                    QStringLiteral("Fundição Própria Ltda")}},
          std::pair{"ClientesDeParceiros", QStringList{QStringLiteral("Serralheria do Parceiro Ltda")}}})
        EXPECT_EQ(empresas(QString::fromLatin1(filtro)), esperado) << filtro;
}

} // namespace
