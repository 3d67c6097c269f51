// The finance clerk's road as a clerk goes, a normal user the supervisor
// made and gave only her ticks in the rights editor window (the clients'
// record with its financial page and contracts, the contracts' invoicing):
// she opens a client from "Cadastros", includes its contract (per capita
// R$ 32,50, billed by the company on its account, begun three months ago and
// last charged two months ago) and puts it into force; on "Contratos" of the
// invoicing she finds the client's period due and invoices it. The invoice,
// its item and its title's instalments are read back. With VEMO_CAPTURAS the
// windows are saved (subfolder 88).

#include "ComercialTestSupport.h"
#include "../clients/PercursoClienteSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCadCli_Contratos.h"
#include "clients/UCliListas.h"
#include "commercial/UFatContratos.h"
#include "config/PercursoDireitosSupport.h"
#include "config/PercursoTestSupport.h"
#include "core/MainWindowState.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QTabWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kFaturista = 988101;
constexpr int kSupervisor = 988103;
constexpr int kCliente = 988102;
constexpr int kConta = 988;
const QString kSenha = QStringLiteral("F4tur4r");
const char* const kPasta = "88";

class PercursoFaturista : public ComercialServidor {
protected:
    static void SetUpTestSuite()
    {
        ComercialServidor::SetUpTestSuite();
        clients::registraForms();
    }

    void SetUp() override
    {
        ComercialServidor::SetUp();
        // The installation: the company's document, its account at bank 001
        // and its 2 % service code; a client "Com Contrato" with 12
        // employees, closing on the 10th, due on the 20th.
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (%1, 1, '001', '1234', '5', '88001',"
                           " '7', 1, 0)")
                .arg(kConta));
        sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                           " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Tipo_NF = 0 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Fone1, Email, Cliente,"
                           " Status) VALUES (%1, 'Metalúrgica Cerrado Ltda', 'Cerrado', '11444777000161', 1, '1140048888',"
                           " 'financeiro@cerrado.exemplo.com.br', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Dia_Fechamento, Dia_Vencimento, Tipo_Empresa,"
                           " Qtde_Func, Recibo) VALUES (%1, 0, 10, 20, 0, 12, 1)")
                .arg(kCliente));
        // The clerk as the supervisor makes her: a normal user with no right
        // until the supervisor ticks hers in the rights editor.
        fCriaUsuarioNormal(kFaturista, QStringLiteral("Nina Faturista"), QStringLiteral("nina88"), kSenha);
        fCriaSupervisor(kSupervisor, QStringLiteral("Sofia Supervisora"), QStringLiteral("sofia88"), kSenha);
    }
};

TEST_F(PercursoFaturista, AClientsContractPutIntoForceAndItsPeriodInvoiced)
{
    // The supervisor ticks the clerk's rights in the editor window.
    {
        using C = CaixaEditor;
        const QString cad = QStringLiteral("Cadastros"), clientes = QStringLiteral("Clientes - Empresas");
        fSupervisorMarcaNoEditor(log, QStringLiteral("sofia88"), kSenha, QStringLiteral("Nina Faturista"),
                                 {{cad},
                                  {QStringLiteral("Faturamento")},
                                  {cad, clientes, {}, {C::Consultar, C::Alterar}},
                                  {cad, clientes, QStringLiteral("Aba Financeiro"), {C::Consultar, C::Alterar, C::Incluir}},
                                  {cad, clientes, QStringLiteral("Contrato"), {C::Consultar, C::Alterar, C::Incluir}},
                                  {QStringLiteral("Faturamento"), QStringLiteral("Mensalidades de Contratos"), {},
                                   {C::Habilitar}}},
                                 kPasta);
        if (HasFatalFailure())
            return;
    }
    RespostaLogin nina{QStringLiteral("nina88"), kSenha};
    auto frm = fIniciaPrograma(nina);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kFaturista);
    const QDate hoje = QDate::currentDate();
    const QDate doisMeses = QDate(hoje.year(), hoje.month(), 1).addMonths(-2);
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();

    // --- The client's contract, from "Cadastros" ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Metalúrgica Cerrado"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1) << log.texts().join(u'|').toStdString();
    int contrato = 0;
    bool clienteVisto = false, contratoVisto = false;
    {
        std::function<int(QDialog*)> resposta;
        ModalScope modal([&](QDialog* d) {
            const std::function<int(QDialog*)> r = resposta;
            return r ? r(d) : int(mrCancel);
        });
        resposta = [&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadClientes*>(d);
            if (!f)
                return int(mrCancel);
            clienteVisto = true;
            fNaTela(f);
            EXPECT_TRUE(f->PgcCliente->isTabVisible(f->PgcCliente->indexOf(f->TbsFinanceiro)))
                << log.texts().join(u'|').toStdString();
            f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
            captura(f, kPasta, "01-cliente-financeiro");
            auto* listas = f->findChild<clients::TListasCliente*>();
            if (!listas) {
                ADD_FAILURE() << "no client lists";
                return int(mrCancel);
            }
            EXPECT_TRUE(listas->Contratos.BtnIncluir->isEnabled()) << log.texts().join(u'|').toStdString();
            resposta = [&](QDialog* c) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
                if (!k)
                    return int(mrCancel);
                contratoVisto = true;
                fNaTela(k);
                digitaData(k->DtpDta_IniContrato, doisMeses.addMonths(-1));
                k->PgcContrato->setCurrentIndex(1);
                digita(k->DBEdVlr_ServMed, QStringLiteral("32,50"));
                Q_EMIT k->DBEdVlr_ServMed->editingFinished();
                // Billing: the company, its account, the last charge made.
                k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
                for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                    fEscolheComecando(g->Empresa, empresa);
                    fEscolheComecando(g->Conta, QStringLiteral("Banco do Brasil"));
                    log.answer(mbYes);
                    Q_EMIT g->Alterar->linkActivated(QStringLiteral("#"));
                    EXPECT_TRUE(g->UltCobranca->isEnabled()) << log.texts().join(u'|').toStdString();
                    digitaData(g->UltCobranca, doisMeses);
                }
                captura(k, kPasta, "02-contrato");
                log.clear();
                log.answer(mbYes);
                k->Painel.BtnOk->click();
                EXPECT_FALSE(k->isVisible()) << log.texts().join(u'|').toStdString();
                return k->result();
            };
            listas->Contratos.BtnIncluir->click();
            contrato = listas->CdsCli_Contratos->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger();
            captura(f, kPasta, "03-cliente-contrato");
            resposta = {};
            log.answer(mbYes);
            f->BtnCancelar->click();
            return f->result();
        };
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    }
    ASSERT_TRUE(clienteVisto) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(contratoVisto) << log.texts().join(u'|').toStdString();
    ASSERT_GT(contrato, 0) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, Vlr_ServMed, ID_EmpServMed, ID_CtaServMed, ID_Usu_Cad)"
                                      " FROM Cli_Contratos WHERE ID_Contrato = %1")
                           .arg(contrato))
                  .toString(),
              QStringLiteral("0|32.50|1|%1|%2").arg(kConta).arg(kFaturista));

    // --- "Contratos" of the invoicing: the period due, invoiced ---
    int lote = 0;
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatContratos*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            digita(f->EdDiaInicial, QStringLiteral("1"));
            digita(f->EdDiaFinal, QStringLiteral("31"));
            log.clear();
            f->BtnPesquisa->click();
            EXPECT_TRUE(f->CdsCli_Cobrancas->Locate(QStringLiteral("ID_Cliente"), kCliente))
                << log.texts().join(u'|').toStdString();
            captura(f, kPasta, "04-contratos-devidos");
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_GT(f->CdsNFs->Tag(), 0) << log.texts().join(u'|').toStdString();
            lote = f->CdsNFs->Tag();
            captura(f, kPasta, "05-contratos-faturados");
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Contratos"));
    }
    ASSERT_GT(lote, 0) << log.texts().join(u'|').toStdString();

    // The invoice: the per capita of 12 employees; its title's instalments
    // add up to it.
    const int nf = valorSql(QStringLiteral("SELECT ID_NF FROM NF WHERE ID_Cliente = %1 AND ID_LoteFatura = %2")
                                .arg(kCliente)
                                .arg(lote))
                       .toInt();
    ASSERT_GT(nf, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Vlr_SubTotal::text, ',') FROM NF_Itens WHERE ID_NF = %1").arg(nf))
                  .toString(),
              QStringLiteral("390.00"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', count(*), (sum(TP.Vlr_Parcela) = T.Vlr_Titulo)::text) FROM Titulos T"
                                      " JOIN Tit_Parcelas TP ON TP.ID_Titulo = T.ID_Titulo WHERE T.ID_Pessoa = %1"
                                      " GROUP BY T.ID_Titulo, T.Vlr_Titulo")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("1|true"));
}

} // namespace
