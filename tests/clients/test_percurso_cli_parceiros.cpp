// A provider partner's client companies from the main window, as a user
// goes: the supervisor opens a "Prestador" partner, includes a client company
// from its CNPJ on "Prestador - Clientes", finds it there again, gives it a
// work environment and a position, and builds its PCMSO structure (the
// environment, the position, two risk factors of an ergonomic group and a
// requested exam). With VEMO_CAPTURAS the windows are saved as pictures.

#include "config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_Cargos.h"
#include "clients/UCadCli_Lotacoes.h"
#include "clients/UCadCli_Parceiros.h"
#include "clients/UCadParceiros.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "riskmaps/MapasRiscos.h"
#include "riskmaps/UCadIncluirRiscos.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 960501;
constexpr int kParceiro = 960502;
constexpr int kGrupo = 974;       // an ergonomic risk group (Tipo_Risco 4)
constexpr int kAgentes[] = {9741, 9742};
constexpr int kExame = 990451;
const QString kSenhaChefe = QStringLiteral("Cl13nt3P");
const QString kCNPJ = QStringLiteral("40050050000106");
const char* const kPasta = "41";

class PercursoCliParceiros : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        riskmaps::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        fCriaSupervisor(kChefe, QStringLiteral("Paulo Prestador"), QStringLiteral("paulo41"), kSenhaChefe);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Parceiro, Status)"
                           " VALUES (%1, 'Prestadora Percurso Clientes Ltda', 'Prestadora', '40050050000289', 1, 1, 0)")
                .arg(kParceiro));
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada, Prestadora, Contabilidade) VALUES (%1, 1, 0,"
                           " 1)")
                .arg(kParceiro));
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, Cor, Status) VALUES (%1,"
                           " 'Ergonômico Percurso', 4, 'clRed', 0) ON CONFLICT DO NOTHING")
                .arg(kGrupo));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (%1, %3,"
                           " 'Postura inadequada (percurso)', 0), (%2, %3, 'Levantamento de peso (percurso)', 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kAgentes[0])
                .arg(kAgentes[1])
                .arg(kGrupo));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1,"
                           " 'Exame Percurso PCMSO', 0, 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static QString empresa()
    {
        return QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')").arg(kCNPJ);
    }

    static void limpa()
    {
        for (const char* t : {"Cli_ParLotacoes", "Cli_Parceiros", "Cli_Lotacoes", "Cli_Cargos", "Cli_AD"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + empresa());
        for (const char* t : {"Pess_Juridica", "Pess_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + empresa());
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + empresa());
        sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kParceiro));
    }

    std::function<int(QDialog*)> resposta;

    // The search dialog: the text searched, every row found chosen.
    static std::function<int(QDialog*)> escolheTodos(const QString& texto, const char* captura_, int linhas)
    {
        return fEscolheTodos(texto, kPasta, captura_, linhas);
    }

    void confirma(QDialog* f, QPushButton* ok)
    {
        const qsizetype antes = log.texts().size();
        ok->click();
        EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString() << ": "
                                     << log.texts().mid(antes).join(u'|').toStdString();
    }

    static void preencheEmpresa(TFrmCadCli_Parceiros* f)
    {
        ClientDataSet* p = f->Cadastro();
        for (const auto& [campo, valor] :
             {std::pair{"Nome", QStringLiteral("Metalúrgica Cliente do Parceiro Ltda")},
              std::pair{"Fantasia", QStringLiteral("Metalúrgica")}, std::pair{"Tipo_End", QStringLiteral("R")},
              std::pair{"Endereco", QStringLiteral("das Indústrias")}, std::pair{"End_Nro", QStringLiteral("41")},
              std::pair{"Bairro", QStringLiteral("Distrito Industrial")}, std::pair{"Cep", QStringLiteral("01001000")},
              std::pair{"UF", QStringLiteral("SP")}, std::pair{"Fone1", QStringLiteral("1141414141")}})
            p->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
        p->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(3550308);
    }
};

TEST_F(PercursoCliParceiros, AProvidersClientWithItsEnvironmentPositionAndPcmsoStructure)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("paulo41");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    ModalScope modal([&](QDialog* d) {
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Parceiros"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 19);

    // The client company, included from its CNPJ on the partner's page.
    bool empresaVista = false;
    std::function<int(QDialog*)> naEmpresa = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(d);
        if (!f)
            return fPreCadastro(kCNPJ, 1)(d);
        empresaVista = true;
        EXPECT_EQ(f->Modo(), 0);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Vemo® q5 - Clientes de Parceiros - Incluindo novo registro"));
        EXPECT_EQ(f->EdID_Parceiro->text(), QString::number(kParceiro));
        EXPECT_EQ(f->EdNome_Parceiro->text(), QStringLiteral("Prestadora Percurso Clientes Ltda"));
        EXPECT_EQ(f->CdsCli_Parceiros->FieldByName(QStringLiteral("Bloqueado"))->AsInteger(), 1);
        EXPECT_TRUE(f->PgcCli_Parceiros->isTabVisible(f->PgcCli_Parceiros->indexOf(f->TbsPCMSO)));
        confereCabeNaTela(f, f->PgcCli_Parceiros);
        preencheEmpresa(f);
        captura(f, kPasta, "01-cliente-parceiro-geral");
        confirma(f, f->BtnOk);
        return f->result();
    };
    bool parceiroVisto = false;
    resposta = [&](QDialog* d) {
        auto* p = dynamic_cast<TFrmCadParceiros*>(d);
        if (!p)
            return int(mrCancel);
        parceiroVisto = true;
        EXPECT_TRUE(p->PgcParceiro->isTabVisible(p->PgcParceiro->indexOf(p->TbsPrestClientes)));
        p->PgcParceiro->setCurrentWidget(p->TbsPrestClientes);
        resposta = naEmpresa;
        EXPECT_TRUE(p->BtnInCliente->isEnabled());
        log.clear();
        p->BtnInCliente->click();
        EXPECT_TRUE(empresaVista) << log.texts().join(u'|').toStdString();
        // Found again by the partner's search.
        p->Clientes.EdTexto->setText(QStringLiteral("Metalúrgica"));
        log.clear();
        Q_EMIT p->Clientes.EdTexto->returnPressed();
        EXPECT_EQ(dm.CdsPar_Clientes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
        captura(p, kPasta, "02-prestador-clientes");

        // Its environment, its position and its PCMSO structure.
        bool edicaoVista = false;
        resposta = [&](QDialog* e) {
            auto* f = dynamic_cast<TFrmCadCli_Parceiros*>(e);
            if (!f)
                return int(mrCancel);
            edicaoVista = true;
            EXPECT_EQ(f->Modo(), 1);
            f->PgcCli_Parceiros->setCurrentWidget(f->Ambientes.Pagina);
            resposta = [](QDialog* l) {
                auto* amb = dynamic_cast<TFrmCadCli_Lotacoes*>(l);
                if (!amb)
                    return int(mrCancel);
                EXPECT_EQ(amb->TipoLotacao(), 2) << "work environments while the partner's client is open";
                amb->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Caldeiraria"));
                amb->Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetAsInteger(0);
                amb->BtnOk->click();
                return amb->result();
            };
            f->Ambientes.BtnIncluir->click();
            f->PgcCli_Parceiros->setCurrentWidget(f->Cargos.Pagina);
            resposta = [](QDialog* c) {
                auto* cargo = dynamic_cast<TFrmCadCli_Cargos*>(c);
                if (!cargo)
                    return int(mrCancel);
                cargo->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Caldeireiro"));
                cargo->BtnOk->click();
                return cargo->result();
            };
            f->Cargos.BtnIncluir->click();
            f->Cargos.EdTexto->setText(QStringLiteral("Cald"));
            Q_EMIT f->Cargos.EdTexto->returnPressed();
            EXPECT_EQ(f->Cargos.LbQtde->text(), QStringLiteral("1 Registro(s)"));

            f->PgcCli_Parceiros->setCurrentWidget(f->TbsPCMSO);
            EXPECT_TRUE(f->BtnInLotacao->isEnabled());
            EXPECT_FALSE(f->BtnInCargo->isEnabled());
            resposta = escolheTodos(QStringLiteral("Caldeiraria"), "03-pesquisa-ambientes", 1);
            log.clear();
            f->BtnInLotacao->click();
            EXPECT_EQ(f->CdsCli_ParLotacoes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            resposta = escolheTodos(QStringLiteral("Caldeireiro"), nullptr, 1);
            f->BtnInCargo->click();
            EXPECT_EQ(f->CdsCli_ParCargos->RecordCount(), 1);
            // The same position again adds nothing.
            f->BtnInCargo->click();
            EXPECT_EQ(f->CdsCli_ParCargos->RecordCount(), 1);
            resposta = [](QDialog* r) {
                auto* riscos = dynamic_cast<TFrmCadIncluirRiscos*>(r);
                if (!riscos)
                    return int(mrCancel);
                EXPECT_EQ(riscos->windowTitle(),
                          QStringLiteral("Vemo® q5 - Incluir Riscos no Setor Caldeiraria, no Cargo Caldeireiro"));
                auto* cmb = riscos->findChild<DBLookupComboBox*>(QStringLiteral("DBLkpCmbRiscos"));
                const int i = cmb->findText(QStringLiteral("Ergonômico Percurso"));
                EXPECT_GE(i, 0);
                cmb->showPopup();
                cmb->setCurrentIndex(i);
                Q_EMIT cmb->activated(i);
                cmb->hidePopup();
                Q_EMIT riscos->findChild<QLabel*>(QStringLiteral("LbSel_Todos"))->linkActivated(QStringLiteral("#"));
                captura(riscos, kPasta, "04-incluir-riscos");
                riscos->findChild<QPushButton*>(QStringLiteral("BtnConfirmar"))->click();
                return riscos->result();
            };
            f->BtnInRiscoExame->click();
            EXPECT_EQ(f->CdsCli_ParRiscos->RecordCount(), 2);
            f->PgcRiscosExames->setCurrentIndex(1);
            resposta = escolheTodos(QStringLiteral("Exame Percurso PCMSO"), nullptr, 1);
            f->BtnInRiscoExame->click();
            EXPECT_EQ(f->CdsCli_ParExames->RecordCount(), 1);
            f->PgcRiscosExames->setCurrentIndex(0);
            captura(f, kPasta, "05-pcmso-estrutura");
            confirma(f, f->BtnOk);
            return f->result();
        };
        p->BtnEdCliente->click();
        EXPECT_TRUE(edicaoVista);
        p->BtnCancelar->click();
        return p->result();
    };
    frm->EdTextoPesquisa->setText(QStringLiteral("Prestadora Percurso Clientes"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsParceiros->RecordCount(), 1);
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(parceiroVisto);

    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Cli_Parceiro, P.Cliente, CP.ID_Parceiro, CP.Bloqueado,"
                                      " CA.Dia_Vencimento, PJ.Tipo_Sociedade) FROM Pessoas P"
                                      " JOIN Cli_Parceiros CP ON CP.ID_Cliente = P.ID_Pessoa"
                                      " JOIN Cli_AD CA ON CA.ID_Cliente = P.ID_Pessoa"
                                      " JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa WHERE P.ID_Pessoa = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|0|%1|1|10|2").arg(kParceiro));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', (SELECT count(*) FROM Cli_ParLotacoes WHERE ID_Cliente = %1),"
                                      " (SELECT count(*) FROM Cli_ParCargos WHERE ID_Cliente = %1),"
                                      " (SELECT string_agg(ID_Agente::text || ':' || Tipo_Risco, ',' ORDER BY ID_Agente)"
                                      " FROM Cli_ParRiscos WHERE ID_Cliente = %1),"
                                      " (SELECT string_agg(ID_Exame::text, ',') FROM Cli_ParExames WHERE ID_Cliente = %1))")
                           .arg(id))
                  .toString(),
              QStringLiteral("1|1|%1:4,%2:4|%3").arg(kAgentes[0]).arg(kAgentes[1]).arg(kExame));
}

} // namespace
