// The reception's new-attendance dialog against a real server: the company
// and the employee by their codes (Enter included), an unknown code refused,
// the contract employee's occupation and exam kinds, a periodic exam opened;
// a partners' client's employee chosen in the employee search opens a
// partner attendance; a walk-in's exams are left to the cash desk and a
// regime the client does not have is refused by the server; the site,
// workplace and position lookups of a site with a risk map; an accredited
// user finds by code only his companies; the desk's remembered company.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"
#include "RecepcaoTestSupport.h"

#include "clients/Clientes.h"
#include "clinic/Clinica.h"
#include "clinic/UNovoAtend_Recepcao.h"
#include "clinic/URecepcao.h"
#include "core/UControlesCadastro.h"
#include "platform/data/Field.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisaServidor.h"
#include "employees/Funcionarios.h"
#include "employees/UPesquisaFuncionario.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QKeyEvent>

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
// A partner, its coordinator and its client with an employee and a place.
constexpr int kParceiro = 971150;
constexpr int kCoordParceiro = 971151;
constexpr int kClienteParceiro = 971152;
constexpr int kAmbParceiro = 971153;
constexpr int kCargoParceiro = 971154;
constexpr int kFuncParceiro = 971155;
// A walk-in client (no contract) with an employee and a place.
constexpr int kAvulso = 971160;
constexpr int kAmbAvulso = 971161;
constexpr int kCargoAvulso = 971162;
constexpr int kFuncAvulso = 971163;
// A site of the contract client with a risk map, an environment and a
// position in the map and one of each outside it; an employee without
// admission for it.
constexpr int kLocal = 971170;
constexpr int kMapa = 971171;
constexpr int kAmbMapa = 971172;
constexpr int kAmbFora = 971173;
constexpr int kCargoMapa = 971174;
constexpr int kFuncMapa = 971175;
constexpr int kCredenciado = 971180; // an accredited partner's user

class NovoAtendRecepcao : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        clinic::registraForms();
        employees::registraForms();
    }



    static void outrasEmpresas()
    {
        // The partner and its client (no own client).
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Parceiro, Status) VALUES"
                           " (%1, 'Saúde Parceira Ltda', 1, 1, 0), (%2, 'Dr. Coordenador Parceiro', 0, 0, 0)")
                .arg(kParceiro)
                .arg(kCoordParceiro));
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, 1)").arg(kParceiro));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Cli_Parceiro, Status) VALUES"
                           " (%1, 'Cerâmica do Parceiro', 1, 0, 1, 0)")
                .arg(kClienteParceiro));
        sql(QStringLiteral("INSERT INTO Cli_Parceiros (ID_Cliente, ID_Parceiro, ID_MedCoord, Bloqueado) VALUES"
                           " (%1, %2, %3, 1)")
                .arg(kClienteParceiro)
                .arg(kParceiro)
                .arg(kCoordParceiro));
        fLugarRecepcao(kClienteParceiro, kAmbParceiro, "Queima", "AMB-P", kCargoParceiro, "Forneiro Cerâmico", "CG-P");
        fFuncionarioRecepcao(kFuncParceiro, kClienteParceiro, "Caio Ceramista", 4, 0);

        // The walk-in client and the periodic exam's price in the table 1
        // and cost of the provider company.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Padaria Avulsa', 1, 1, 0)")
                .arg(kAvulso));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, eSocial, Atendimento) VALUES (%1, 1, 1)").arg(kAvulso));
        fLugarRecepcao(kAvulso, kAmbAvulso, "Forno", "AMB-A", kCargoAvulso, "Padeiro", "CG-A");
        fFuncionarioRecepcao(kFuncAvulso, kAvulso, "Bia Padeira", 5, 1);
        sql(QStringLiteral("INSERT INTO Tab_Precos (ID_TabPreco, Descricao, Status) VALUES (1, 'Padrão', 0)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda) VALUES"
                           " (1, 1, 3, 85.00) ON CONFLICT (ID_Empresa, ID_TabPreco, ID_Produto) DO UPDATE SET"
                           " Vlr_Venda = 85.00"));
        sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Custo) VALUES (1, 3, 20.00)"
                           " ON CONFLICT (ID_Empresa, ID_Produto) DO UPDATE SET Vlr_Custo = 20.00"));

        // The contract client's site with its map.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                           " codAmb, ID_Estabelecimento, Status) VALUES (%1, %2, 1, 1, 'Filial Norte', 'F-N', 0, 0)")
                .arg(kLocal)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (%1, %2, %3, 0)")
                .arg(kMapa)
                .arg(kCliente)
                .arg(kLocal));
        sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, ID_MapRisco, ID_Contrato) VALUES (%1, %2, %3)")
                .arg(kLocal)
                .arg(kMapa)
                .arg(kContrato));
        fLugarRecepcao(kCliente, kAmbMapa, "Laminação", "AMB-L", kCargoMapa, "Laminador", "CG-L", kLocal);
        fLugarRecepcao(kCliente, kAmbFora, "Expedição", "AMB-E", 0, "", "", kLocal);
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
                .arg(kMapa)
                .arg(kAmbMapa));
        sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 0)")
                .arg(kMapa)
                .arg(kAmbMapa)
                .arg(kCargoMapa));
        fFuncionarioRecepcao(kFuncMapa, kCliente, "Ugo Laminador", 9, 1);
    }

    // The employee record's attendance list, where a dialog opened alone puts its row.
    ClientDataSet* listaAvulsa()
    {
        ClientDataSet* a = dm.CdsAtendimentos;
        a->Close();
        a->FetchParams();
        a->params()[0].value = -1;
        a->params()[1].value = -1;
        a->Open();
        return a;
    }

    static QString itens(QComboBox* c)
    {
        c->showPopup();
        c->hidePopup();
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            if (!c->itemText(i).isEmpty())
                r << c->itemText(i);
        return r.join(u'|');
    }

    static QString atendimentoDe(int funcionario, const char* colunas)
    {
        return valorSql(QStringLiteral("SELECT concat_ws('|', %1) FROM Atendimentos WHERE ID_Funcionario = %2"
                                       " ORDER BY ID_Atendimento DESC LIMIT 1")
                            .arg(QString::fromLatin1(colunas))
                            .arg(funcionario))
            .toString();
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
        fLugarRecepcao(kCliente, kAmbiente, "Fusão", "AMB-3", kCargo, "Forneiro", "CG-3");
        fFuncionarioRecepcao(kFuncionario, kCliente, "Rosa Forneira", 7, 1);
        fFuncionarioRecepcao(kSemAdmissao, kCliente, "Davi Novato", 8, 1);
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
        outrasEmpresas();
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
    // Said once: leaving the box again with the same code says nothing more.
    digita(f.EdID_Cliente, QStringLiteral("971199"));
    Q_EMIT f.EdID_Cliente->editingFinished();
    EXPECT_EQ(log.count(), 1) << log.texts().join(u'|').toStdString();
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
    // The employee register opened next works for an own client.
    const Field* marcador = dm.CdsClientes->FindField(QStringLiteral("Funcionario"));
    ASSERT_NE(marcador, nullptr);
    EXPECT_EQ(marcador->Tag(), 1);
}

} // namespace

namespace {

TEST_F(NovoAtendRecepcao, EnterInTheCodesLooksThemUpAndKeepsTheDialogOpen)
{
    TFrmNovoAtend_Recepcao f;
    f.show();
    QApplication::setActiveWindow(&f);
    log.clear();
    const auto enter = [&f](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->setText(texto);
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(e, &tecla);
    };
    enter(f.EdID_Cliente, QString::number(kCliente));
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Fundição Recepção Ltda"));
    EXPECT_TRUE(f.EdID_Cliente->hasFocus()) << "the focus comes back to the code";
    enter(f.EdCod_Funcionario, QStringLiteral("8"));
    EXPECT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Davi Novato"));
    EXPECT_TRUE(f.EdCod_Funcionario->hasFocus());
    EXPECT_TRUE(f.isVisible()) << "Enter confirms nothing";
    EXPECT_EQ(f.result(), 0);
    EXPECT_TRUE(log.texts().isEmpty()) << "no confirm ran: " << log.texts().join(u'|').toStdString();
    // Enter on an unknown code refuses it and leaves the focus there.
    log.clear();
    enter(f.EdCod_Funcionario, QStringLiteral("77"));
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")});
    EXPECT_TRUE(f.EdNome_Funcionario->text().isEmpty());
    EXPECT_TRUE(f.EdCod_Funcionario->hasFocus());
    f.close();
}

TEST_F(NovoAtendRecepcao, APartnersClientChosenInTheEmployeeSearchOpensAPartnerAttendance)
{
    ClientDataSet* a = listaAvulsa();
    TFrmNovoAtend_Recepcao f;
    f.show();
    bool pesquisa = false;
    {
        ModalScope escolhe([&](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisaFuncionario*>(d);
            if (!p)
                return int(mrCancel);
            pesquisa = true;
            p->EdTextoPesquisa->setText(QStringLiteral("Caio"));
            Q_EMIT p->EdTextoPesquisa->returnPressed();
            EXPECT_EQ(p->Lista()->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            p->BtnOk->click();
            return p->result();
        });
        Q_EMIT f.LbPesqFuncionario->linkActivated(QStringLiteral("#"));
    }
    ASSERT_TRUE(pesquisa);
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    // The company is no own client: the dialog switches to the partner.
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Cerâmica do Parceiro"));
    EXPECT_EQ(f.EdID_Cliente->text(), QString::number(kClienteParceiro));
    EXPECT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Caio Ceramista"));
    EXPECT_TRUE(f.RBtnParceiro->isChecked());
    EXPECT_EQ(f.fAtendimento(), 2);
    EXPECT_EQ(f.fTipoCliente(), 3);
    EXPECT_EQ(f.LbTipo_Atendimento->text(), QStringLiteral("Atendimento Parceiro: Saúde Parceira Ltda"));
    // Every kind is offered, the periodic checked; the place is chosen.
    EXPECT_TRUE(f.RBtnAdmissional->isEnabled());
    EXPECT_TRUE(f.RBtnPeriodico->isChecked());
    EXPECT_TRUE(f.DBLkpCmbLotacoes->isVisibleTo(&f));
    escolhe(f.DBLkpCmbLotacoes, QStringLiteral("Queima (AMB-P)"));
    escolhe(f.DBLkpCmbCargos, QStringLiteral("Forneiro Cerâmico (CG-P)"));

    log.clear();
    f.BtnOk->click();
    ASSERT_EQ(f.result(), 1) << log.texts().join(u'|').toStdString();
    // Saved as the partner's attendance, not with the client's own regime;
    // its exam is billed to the partner.
    EXPECT_EQ(atendimentoDe(kFuncParceiro, "Atendimento, ID_Prestadora, ID_MedCoord, Orig_Registro, Tipo_Exame, ID_Cliente"),
              QStringLiteral("2|%1|%2|0|3|%3").arg(kParceiro).arg(kCoordParceiro).arg(kClienteParceiro));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT AE.Pgto FROM Atend_Exames AE INNER JOIN Atendimentos A ON"
                                      " A.ID_Atendimento = AE.ID_Atendimento WHERE A.ID_Funcionario = %1 AND AE.ID_Exame = 3")
                           .arg(kFuncParceiro))
                  .toInt(),
              2);
    EXPECT_EQ(fInteiroCampo(a, "Atendimento", -1), 2);
    // The employee register opened next works for a partner's client.
    const Field* marcador = dm.CdsClientes->FindField(QStringLiteral("Funcionario"));
    ASSERT_NE(marcador, nullptr);
    EXPECT_EQ(marcador->Tag(), 3);
}

TEST_F(NovoAtendRecepcao, AWalkInsExamsStayToPayAtTheCashDeskAndTheServerKeepsTheClientsRegime)
{
    listaAvulsa();
    const auto abre = [this](int cliente, const QString& funcionario, const char* amb, const char* cargo) {
        auto f = std::make_unique<TFrmNovoAtend_Recepcao>();
        f->show();
        digita(f->EdID_Cliente, QString::number(cliente));
        digita(f->EdCod_Funcionario, funcionario);
        if (amb) {
            escolhe(f->DBLkpCmbLotacoes, QString::fromUtf8(amb));
            escolhe(f->DBLkpCmbCargos, QString::fromUtf8(cargo));
        }
        return f;
    };
    {
        auto f = abre(kAvulso, QStringLiteral("5"), "Forno (AMB-A)", "Padeiro (CG-A)");
        EXPECT_EQ(f->LbTipo_Atendimento->text(), QStringLiteral("Atendimento Avulso"));
        EXPECT_TRUE(f->RBtnPeriodico->isChecked());
        log.clear();
        f->BtnOk->click();
        ASSERT_EQ(f->result(), 1) << log.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(atendimentoDe(kFuncAvulso, "Atendimento, Orig_Registro"), QStringLiteral("1|0"));
    // The medical exam waits at the cash desk, not charged yet, with the
    // price of the table and the company's cost.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', AE.Pgto, AE.Cobrado, AE.Vlr_Exame, AE.Vlr_Custo)"
                                      " FROM Atend_Exames AE INNER JOIN Atendimentos A ON A.ID_Atendimento ="
                                      " AE.ID_Atendimento WHERE A.ID_Funcionario = %1 AND AE.ID_Exame = 3")
                           .arg(kFuncAvulso))
                  .toString(),
              QStringLiteral("1|1|85.00|20.00"));

    // A client that became walk-in after the dialog read it as a contract's:
    // the server refuses the contract attendance the client asks for.
    {
        auto f = abre(kCliente, QStringLiteral("9"), nullptr, nullptr);
        EXPECT_EQ(f->LbTipo_Atendimento->text(), QStringLiteral("Atendimento Contrato"));
        escolhe(f->DBLkpCmbLotacoes, QStringLiteral("Fusão (AMB-3)"));
        escolhe(f->DBLkpCmbCargos, QStringLiteral("Forneiro (CG-3)"));
        sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 1 WHERE ID_Cliente = %1").arg(kCliente));
        const auto volta = qScopeGuard(
            [] { sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 0 WHERE ID_Cliente = %1").arg(kCliente)); });
        log.clear();
        f->BtnOk->click();
        EXPECT_NE(f->result(), 1);
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("o tipo de atendimento do comando (0) não é o do cliente (1)")))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Atendimentos"), QStringLiteral("ID_Funcionario = %1").arg(kFuncMapa)), 0);
    }
}

TEST_F(NovoAtendRecepcao, ASiteWithARiskMapOffersItsEnvironmentsAndPositions)
{
    listaAvulsa();
    TFrmNovoAtend_Recepcao f;
    f.show();
    digita(f.EdID_Cliente, QString::number(kCliente));
    digita(f.EdCod_Funcionario, QStringLiteral("9"));
    ASSERT_EQ(f.EdNome_Funcionario->text(), QStringLiteral("Ugo Laminador"));
    EXPECT_TRUE(f.RBtnAdmissional->isChecked()) << "no admission: the admissional";
    // The head office has no map: its environments and the client's positions.
    EXPECT_EQ(itens(f.DBLkpCmbLotacoes), QStringLiteral("Fusão (AMB-3)"));
    escolhe(f.DBLkpCmbLotacoes, QStringLiteral("Fusão (AMB-3)"));
    EXPECT_EQ(itens(f.DBLkpCmbCargos), QStringLiteral("Forneiro (CG-3)|Laminador (CG-L)"));
    // The site with the map: the map's environment and, in it, its position
    // only; the choice of the head office is cleared.
    escolhe(f.DBLkpCmbLocais, QStringLiteral("Filial Norte"));
    EXPECT_TRUE(f.DBLkpCmbLotacoes->currentText().isEmpty());
    EXPECT_TRUE(f.DBLkpCmbCargos->currentText().isEmpty());
    EXPECT_EQ(itens(f.DBLkpCmbLotacoes), QStringLiteral("Laminação (AMB-L)"));
    escolhe(f.DBLkpCmbLotacoes, QStringLiteral("Laminação (AMB-L)"));
    EXPECT_EQ(itens(f.DBLkpCmbCargos), QStringLiteral("Laminador (CG-L)"));
    escolhe(f.DBLkpCmbCargos, QStringLiteral("Laminador (CG-L)"));

    log.clear();
    f.BtnOk->click();
    ASSERT_EQ(f.result(), 1) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(atendimentoDe(kFuncMapa, "Tipo_Exame, ID_Local, ID_MapRisco, ID_Lotacao, ID_Cargo"),
              QStringLiteral("2|%1|%2|%3|%4").arg(kLocal).arg(kMapa).arg(kAmbMapa).arg(kCargoMapa));
}

TEST_F(NovoAtendRecepcao, AnAccreditedUserFindsByCodeOnlyHisCompanies)
{
    entraComoUsuario(kCredenciado, QStringLiteral("Clínica Credenciada Recepção"), 4, QStringLiteral("credrecep71"),
                     QStringLiteral("cr3d71"), [] {
                         sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                                            " VALUES (%1, %2, 1, 0), (%1, %3, 1, 1)")
                                 .arg(kCredenciado)
                                 .arg(kAvulso)
                                 .arg(kCliente));
                         // Every right (the suite's profile): a user without
                         // rights rows of his own has none, and what is checked
                         // here is the company restriction.
                         sql(QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario) VALUES (%1, %2)"
                                            " ON CONFLICT DO NOTHING")
                                 .arg(vemo::testing::TestServer::testProfileId())
                                 .arg(kCredenciado));
                     });
    dm.SQLConnQRTN->SetTag(3);

    TFrmNovoAtend_Recepcao f;
    f.show();
    EXPECT_FALSE(f.RgpAtendimento->isEnabled()) << "no partner attendance in the accredited application";
    // His blocked company and a company not his are not found; his active one is.
    for (const int outra : {kCliente, kClienteParceiro}) {
        log.clear();
        digita(f.EdID_Cliente, QString::number(outra));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Código não encontrado. Favor digitar novamente!")}) << outra;
        EXPECT_TRUE(f.EdNome_Empresa->text().isEmpty());
    }
    digita(f.EdID_Cliente, QString::number(kAvulso));
    EXPECT_EQ(f.EdNome_Empresa->text(), QStringLiteral("Padaria Avulsa"));
    f.close();

    // The restriction is the server's: the same search without the dialog
    // finds only his company.
    EXPECT_FALSE(fAbreCodigoPesquisa(dm.CdsClientes, 24, QStringLiteral("ID_Pessoa"),
                                     FiltroPesquisa{QStringLiteral("ClientesProprios"), 0}, QString::number(kCliente)));
    EXPECT_TRUE(fAbreCodigoPesquisa(dm.CdsClientes, 24, QStringLiteral("ID_Pessoa"),
                                    FiltroPesquisa{QStringLiteral("ClientesProprios"), 0}, QString::number(kAvulso)));
    dm.CdsClientes->Close();
}

} // namespace
