// The reception's new-attendance dialog against a real server: the company
// and the employee by their codes, an unknown code refused, the contract
// employee's occupation and exam kinds, and a periodic exam opened.

#include "../config/CadastrosTestSupport.h"

#include "clinic/Clinica.h"
#include "clinic/UNovoAtend_Recepcao.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoesForm.h"
#include "platform/ui/TagHint.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 971110;
constexpr int kContrato = 971111;
constexpr int kAmbiente = 971112;
constexpr int kCargo = 971113;
constexpr int kFuncionario = 971121;
constexpr int kSemAdmissao = 971122;
constexpr int kAdmissao = 971131;
constexpr int kOcupacao = 971141;

class NovoAtendRecepcao : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clinic::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        dm.SQLConnQRTN->SetTag(1); // the provider's application, as the program's start sets it
        // The opening command names the connected user.
        logado(vemo::testing::TestServer::testUserId(), 2);
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Fundição Recepção Ltda', '', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " codAmb, ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Fusão', 'AMB-3', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Forneiro', 'CG-3', 0)")
                .arg(kCargo)
                .arg(kCliente));
        for (const auto& [id, nome, codigo] :
             {std::tuple{kFuncionario, "Rosa Forneira", 7}, std::tuple{kSemAdmissao, "Davi Novato", 8}}) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Funcionario, Status)"
                               " VALUES (%1, '%2', '12345678909', 0, 1, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1990-03-04', 1)")
                    .arg(id));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', 1, 0, 0)")
                    .arg(kCliente)
                    .arg(id)
                    .arg(codigo)
                    .arg(QString::fromUtf8(nome)));
        }
        // Rosa is admitted, in the workplace and position above.
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Status)"
                           " VALUES (%1, %2, %3, '2020-02-03', 0)")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio, Status) VALUES (%1, %2, 0, %3, %4, '2020-02-03', 0)")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = %1 WHERE ID_Admissao = %2").arg(kOcupacao).arg(kAdmissao));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %2 WHERE ID_Funcionario = %3")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kFuncionario));
    }

    static void digita(QLineEdit* e, const QString& texto)
    {
        e->setText(texto);
        Q_EMIT e->editingFinished();
    }
};

TEST_F(NovoAtendRecepcao, CodesFindTheCompanyAndTheEmployeeAndAnUnknownCodeIsRefused)
{
    TFrmNovoAtend_Recepcao f;
    f.show();
    EXPECT_TRUE(f.RgpAtendimento->isEnabled()) << "the provider's application";
    EXPECT_TRUE(f.EdCod_Funcionario->isReadOnly()) << "no company yet";
    EXPECT_FALSE(f.GbxTipo_Atendimento->isEnabled());

    digita(f.EdID_Cliente, QStringLiteral("971199"));
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_TRUE(f.EdNome_Empresa->text().isEmpty());

    digita(f.EdID_Cliente, QString::number(kCliente));
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Fundição Recepção Ltda"));
    EXPECT_EQ(f.LbTipo_Atendimento->text(), QStringLiteral("Atendimento Contrato"));
    EXPECT_EQ(f.fTipoCliente(), 1);
    EXPECT_FALSE(f.EdCod_Funcionario->isReadOnly());

    // A contract employee without admission: admissional or complementary only.
    digita(f.EdCod_Funcionario, QStringLiteral("8"));
    EXPECT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Davi Novato"));
    EXPECT_TRUE(f.GbxTipo_Atendimento->isEnabled());
    EXPECT_TRUE(f.RBtnAdmissional->isChecked());
    EXPECT_FALSE(f.RBtnPeriodico->isEnabled());
    EXPECT_TRUE(f.RBtnComplementares->isEnabled());

    // Clearing the company clears the employee.
    digita(f.EdID_Cliente, QString());
    EXPECT_TRUE(f.EdNome_Empresa->text().isEmpty());
    EXPECT_TRUE(f.EdCod_Funcionario->text().isEmpty());
    EXPECT_TRUE(f.EdCod_Funcionario->isReadOnly());
    EXPECT_FALSE(f.GbxTipo_Atendimento->isEnabled());
    f.close();
}

TEST_F(NovoAtendRecepcao, OpensAPeriodicExamForAnOwnClientsEmployee)
{
    ClientDataSet* a = dm.CdsAtendimentos;
    a->Close();
    a->FetchParams();
    a->params()[0].value = -1;
    a->params()[1].value = -1;
    a->Open();

    TFrmNovoAtend_Recepcao f;
    f.show();
    digita(f.EdID_Cliente, QString::number(kCliente));
    digita(f.EdCod_Funcionario, QStringLiteral("7"));
    EXPECT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Rosa Forneira"));
    // The occupation is shown; the periodic is offered and checked.
    EXPECT_TRUE(f.EdDsc_Lotacao->isVisibleTo(&f));
    EXPECT_EQ(f.EdDsc_Cargo->text(), QStringLiteral("Forneiro (CG-3)"));
    EXPECT_TRUE(f.RBtnPeriodico->isEnabled());
    EXPECT_TRUE(f.RBtnPeriodico->isChecked());
    EXPECT_TRUE(f.CkbExMedico->isEnabled());

    log.clear();
    f.BtnOk->click();
    EXPECT_EQ(f.result(), 1) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Tipo_Exame, ID_Cliente, ID_Lotacao, ID_Cargo, ID_Admissao)"
                                      " FROM Atendimentos WHERE ID_Funcionario = %1")
                           .arg(kFuncionario))
                  .toString(),
              QStringLiteral("3|%1|%2|%3|%4").arg(kCliente).arg(kAmbiente).arg(kCargo).arg(kAdmissao));
    EXPECT_EQ(fInteiroCampo(a, "ID_Funcionario", 0), kFuncionario) << "the new row is the list's current one";
}

} // namespace
