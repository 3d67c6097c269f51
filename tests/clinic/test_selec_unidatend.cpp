// The appointment book's choice of attendance unit on a real server: the own
// units listed with the logged company selected and its attendance panel;
// the partners searched by name (case, accents and a quote in the text) and
// by state and city, ordered by city; a client-company user kept from the
// partners by his client's setting, or shown only his contract's suppliers;
// a user who holds the scheduling module alone reads the partners' settings.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"

#include "clinic/Clinica.h"
#include "clinic/USelec_UnidAtend.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/TagHint.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kFilial = 975001;    // a second own unit, listed before company 1 by name
constexpr int kAlfa = 975010;      // partner, São Paulo/SP
constexpr int kBeta = 975011;      // partner, Campinas/SP, supplies the contract's clinical exam
constexpr int kGama = 975012;      // partner, Rio de Janeiro/RJ
constexpr int kDavila = 975013;    // partner with a quote in its name, Santos/SP
constexpr int kSoPrestador = 975014; // a partner that is no accredited clinic
constexpr int kCliente = 975020;
constexpr int kContrato = 975100;
constexpr int kResp = 975030;

class SelecUnidAtend : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clinic::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1, Nome = 'Empresa Prestadora', Fone1 = '1133334444'"
                           " WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET Atend_Hora_Ini = 800, Atend_Hora_Fin = 1700, Atend_Inter_Ini = 1200,"
                           " Atend_Inter_Fin = 1300, Atend_Intervalo = 15, Atend_Max_Manha = 20, Atend_Max_Tarde = 25,"
                           " Cons_Agen_Prz = 3, Cons_Canc_Prz = 1, Atend_Recepcao = 1, Encaixes = 4,"
                           " ID_RespAgendamento = %1 WHERE ID_Empresa = 1")
                .arg(kResp));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status) VALUES (%1, 'Rosa Agenda', 0, 0)")
                .arg(kResp));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Empresa, Cod_Municipio, UF, Status)"
                           " VALUES (%1, 'Aurora Unidade Própria', 1, 1, 3550308, 'SP', 0)")
                .arg(kFilial));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Encaixes) VALUES (%1, 0)").arg(kFilial));
        const struct {
            int id;
            const char* nome;
            int municipio;
            const char* uf;
            int credenciada;
        } parceiros[] = {
            {kAlfa, "Clínica Parceira Alfa", 3550308, "SP", 0},
            {kBeta, "Clínica Parceira Beta", 3509502, "SP", 0},
            {kGama, "Clínica Parceira Gama", 3304557, "RJ", 0},
            {kDavila, "Clínica D'Ávila", 3548500, "SP", 0},
            {kSoPrestador, "Clínica Parceira Prestadora", 3550308, "SP", 1},
        };
        for (const auto& p : parceiros) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Parceiro, Cod_Municipio, UF, Fone1,"
                               " Status) VALUES (%1, '%2', 1, 1, %3, '%4', '01932325555', 0)")
                    .arg(p.id)
                    .arg(QString::fromUtf8(p.nome).replace(u'\'', QStringLiteral("''")))
                    .arg(p.municipio)
                    .arg(QLatin1String(p.uf)));
            sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, %2)")
                    .arg(p.id)
                    .arg(p.credenciada));
        }
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Cliente, Status) VALUES"
                           " (%1, 'Cliente RH', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_ExMedFor (ID_Contrato, ID_Fornecedor) VALUES (%1, %2)")
                .arg(kContrato)
                .arg(kBeta));
    }

    // The dialog shown (its first search run).
    std::unique_ptr<TFrmSelec_UnidAtend> dialogo()
    {
        auto f = std::make_unique<TFrmSelec_UnidAtend>();
        f->show();
        return f;
    }

    // The client settings of a client-company user.
    void clienteRH(int sesmt, int contrato)
    {
        logado(1, 3);
        DataPacket p;
        p.fields = {FieldDef{"ID_Cliente", FieldType::Integer}, FieldDef{"SESMT_UnidAtend", FieldType::SmallInt},
                    FieldDef{"ID_Contrato", FieldType::Integer}};
        p.rows = {{kCliente, sesmt, contrato > 0 ? QVariant(contrato) : QVariant()}};
        dm.CdsCli_Cfg->SetData(p);
    }

    static QList<int> ids(ClientDataSet* ds)
    {
        QList<int> r;
        for (ds->First(); !ds->Eof(); ds->Next())
            r << ds->FieldByName(QStringLiteral("ID_UnidAtend"))->AsInteger();
        return r;
    }

    static void escolheUF(TFrmSelec_UnidAtend& f, const char* uf)
    {
        Guard([&] {
            f.DBLkpCmbUFDropDown();
            f.DBLkpCmbUF->SetKeyValue(QString::fromLatin1(uf));
            f.DBLkpCmbUFCloseUp();
        });
    }
};

} // namespace

TEST_F(SelecUnidAtend, OpensOnTheOwnUnitsWithTheLoggedCompanySelected)
{
    auto f = dialogo();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Vemo® q5 - Agendamento de Consulta - Unidades de Atendimento"));
    EXPECT_TRUE(f->RbUnidProprias->isChecked());
    EXPECT_TRUE(f->RbRedeCredenciada->isEnabled());
    ClientDataSet* u = f->CdsUnidAtend;
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("2 Registro(s)"));
    EXPECT_EQ(u->FieldByName(QStringLiteral("ID_UnidAtend"))->AsInteger(), 1) << "the logged company is selected";
    EXPECT_EQ(ids(u), (QList<int>{kFilial, 1})) << "ordered by name";
    u->Locate(QStringLiteral("ID_UnidAtend"), 1);

    // The attendance panel of the logged company.
    EXPECT_FALSE(f->GrbInformacoes->isHidden());
    EXPECT_TRUE(f->BtnConfirmar->isEnabled());
    const std::pair<QLabel*, QString> painel[] = {
        {f->LbHorario, QStringLiteral("08:00 às 17:00")},  {f->LbIntervaloAtend, QStringLiteral("12:00 às 13:00")},
        {f->LbIntervalo, QStringLiteral("15")},            {f->LbMaxManha, QStringLiteral("20")},
        {f->LbMaxTarde, QStringLiteral("25")},             {f->LbPrazoAgenda, QStringLiteral("3")},
        {f->LbPrazoCancela, QStringLiteral("1")},          {f->LbRecepcao, QStringLiteral("Agendamento")},
        {f->LbResponsavel, QStringLiteral("Rosa Agenda")}, {f->LbEncaixes, QStringLiteral("Sim")},
        {f->LbCentralAtend, QStringLiteral("(11)3333-4444")},
    };
    for (const auto& [rotulo, texto] : painel)
        EXPECT_EQ(rotulo->text(), texto) << rotulo->objectName().toStdString();
    u->Locate(QStringLiteral("ID_UnidAtend"), kFilial);
    EXPECT_EQ(f->LbEncaixes->text(), QStringLiteral("Não"));

    captura(f.get(), "unidades", "01-unidades-proprias");

    // A double click confirms the unit; the opener reads the kind.
    f->DBGridUnidAtendDblClick();
    EXPECT_EQ(f->result(), mrOk);
    EXPECT_EQ(f->TipoUnidade(), 0);
}

TEST_F(SelecUnidAtend, PartnersByNameWithAccentsCaseAndAQuoteBound)
{
    auto f = dialogo();
    f->RbRedeCredenciada->click();
    EXPECT_FALSE(f->CdsUnidAtend->Active()) << "switching the kind closes the list";
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("0 Registro(s)"));
    EXPECT_TRUE(f->GrbInformacoes->isHidden());
    EXPECT_FALSE(f->BtnConfirmar->isEnabled());

    const struct {
        const char* texto;
        QList<int> esperados;
    } casos[] = {
        {"CLINICA PARCEIRA", {kAlfa, kBeta, kGama}}, // the partner that is no accredited clinic is left out
        {"d'ávila", {kDavila}},
        {"x' OR '1'='1", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        f->EdPesquisa->setText(QString::fromUtf8(c.texto));
        Guard([&] { f->EdPesquisaKeyEnter(); });
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(ids(f->CdsUnidAtend), c.esperados);
        EXPECT_EQ(f->LbQtde->text(), QStringLiteral("%1 Registro(s)").arg(c.esperados.size()));
        EXPECT_EQ(f->BtnConfirmar->isEnabled(), !c.esperados.isEmpty());
    }
    f->EdPesquisa->clear();
    Guard([&] { f->EdPesquisaKeyEnter(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Digite o que deseja pesquisar.")});
}

TEST_F(SelecUnidAtend, RegionSearchNeedsAStateAndOrdersByCity)
{
    auto f = dialogo();
    f->RbRedeCredenciada->click();
    f->RbRegiao->click();
    EXPECT_FALSE(f->PnlRegiao->isHidden());
    EXPECT_TRUE(f->PnlNome->isHidden());
    Guard([&] { f->pPesquisa(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento do estado.")});
    log.clear();

    escolheUF(*f, "SP");
    EXPECT_EQ(f->CdsUF->RecordCount(), 27);
    EXPECT_EQ(f->DBLkpCmbUF->currentText(), QStringLiteral("SP - São Paulo"));
    // Campinas, Santos, São Paulo.
    EXPECT_EQ(ids(f->CdsUnidAtend), (QList<int>{kBeta, kDavila, kAlfa}));
    EXPECT_EQ(f->LbQtde->text(), QStringLiteral("3 Registro(s)"));

    Guard([&] {
        f->DBLkpCmbCidade->SetKeyValue(3550308);
        f->DBLkpCmbCidadeCloseUp();
    });
    EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{kAlfa});
    EXPECT_EQ(f->LbCentralAtend->text(), QStringLiteral("0193 232 5555"));
    captura(f.get(), "unidades", "02-rede-credenciada-regiao");

    // Another state empties the city.
    escolheUF(*f, "RJ");
    EXPECT_TRUE(f->DBLkpCmbCidade->KeyValue().isNull());
    EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{kGama});
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();

    // Back to the own units of the state chosen.
    f->RbUnidProprias->click();
    EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{});
    escolheUF(*f, "SP");
    EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{kFilial});
}

TEST_F(SelecUnidAtend, ClientCompanyUserSeesPartnersOnlyAsHisClientAllows)
{
    {
        SCOPED_TRACE("SESMT_UnidAtend 1: own units only");
        clienteRH(1, kContrato);
        auto f = dialogo();
        EXPECT_FALSE(f->RbRedeCredenciada->isEnabled());
    }
    {
        SCOPED_TRACE("SESMT_UnidAtend 2 with a contract: that contract's suppliers");
        clienteRH(2, kContrato);
        auto f = dialogo();
        ASSERT_TRUE(f->RbRedeCredenciada->isEnabled());
        f->RbRedeCredenciada->click();
        f->EdPesquisa->setText(QStringLiteral("clínica"));
        Guard([&] { f->EdPesquisaKeyEnter(); });
        EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{kBeta});
    }
    {
        SCOPED_TRACE("SESMT_UnidAtend 2 without a contract: every accredited partner");
        clienteRH(2, 0);
        auto f = dialogo();
        f->RbRedeCredenciada->click();
        f->EdPesquisa->setText(QStringLiteral("clínica"));
        Guard([&] { f->EdPesquisaKeyEnter(); });
        EXPECT_EQ(ids(f->CdsUnidAtend), (QList<int>{kDavila, kAlfa, kBeta, kGama}));
    }
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
}

// The scheduling module's view right is all the partners' search needs.
TEST_F(SelecUnidAtend, SchedulingModuleAloneReadsThePartnersSettings)
{
    entraComoUsuario(975090, QStringLiteral("Ana Agenda"), 2, QStringLiteral("ana975"), QStringLiteral("Ag3nda"),
                     [] { direitosModulo(975090, 4, 324, {}); });
    auto f = dialogo();
    f->RbRedeCredenciada->click();
    f->EdPesquisa->setText(QStringLiteral("Gama"));
    Guard([&] { f->EdPesquisaKeyEnter(); });
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(ids(f->CdsUnidAtend), QList<int>{kGama});
}
