// A safety engineer's road as he walks it on a new installation, with only
// what the installation ships and its first supervisor: she completes the
// provider company in "Empresas - Unidades", registers the engineer in
// "Usuários" as a user who is a safety engineer (his saved record given the
// company he logs in to), the provider's bank account in "Contas
// Bancárias", and ticks his rights in the rights editor window. The
// engineer, logged in as himself, includes a new client from its CNPJ, makes
// the client's contract on its "Financeiro" page and puts it in force, and
// the client's first map's "Elaborar PPRA" finds that contract and opens the
// PPRA's elaboration, where he chooses himself as the PPRA's responsible
// among the professionals. No step of his needs the supervisor.
// With VEMO_CAPTURAS the windows are saved as pictures.

#include "ListaMapasSupport.h"

#include "../clinic/PercursoInstalacaoSupport.h"
#include "../config/PercursoDireitosSupport.h"
#include "clients/UCadCli_Contratos.h"
#include "platform/ui/DBEdit.h"

using namespace vemo;
using namespace vemo::test;

namespace percurso_engenheiro {

constexpr int kSupervisor = 963501;
const QString kSenha = QStringLiteral("Eng3nh!");
const QString kCNPJ = QStringLiteral("27865757000102");
const QString kCliente = QStringLiteral("Caldeiraria Engenho Ltda");
const char* const kPasta = "54";
// The engineer as the supervisor registers him: a safety engineer with his
// council number.
const NovoUsuario kEngenheiro{QStringLiteral("54140540028"), QStringLiteral("Ernesto Engenheiro"),
                              QStringLiteral("ernesto54"), kSenha, {}, {}, QStringLiteral("5406054"),
                              QStringLiteral("SP")};

class PercursoEngenheiro : public PercursoInstalacao {
protected:
    PercursoEngenheiro() : PercursoInstalacao(kPasta, kEngenheiro.login, kSenha, kCliente) {}

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        // A new installation's first supervisor.
        fCriaSupervisor(kSupervisor, QStringLiteral("Sílvia Supervisora"), QStringLiteral("silvia54"), kSenha);
    }

    // The engineer registered in "Usuários", a safety engineer with his
    // council number; his saved record opened again and the provider
    // company added to the companies he logs in to (a new record has none).
    void registraEngenheiro(TFrmPrincipal& frm)
    {
        fEscolheEntrada(frm, frm.LvConfiguracoes, QStringLiteral("Usuários"));
        bool visto = false;
        {
            ModalScope modal(fNovoUsuarioResposta(log, kEngenheiro, visto));
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', P.Usuario, P.Profissional, PC.Eng_Seguranca, PC.Medico,"
                                          " PC.Nro_CREASeg, PC.UF_CREASeg) FROM Pessoas P"
                                          " JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa WHERE P.Nro_Docto = '%1'")
                               .arg(kEngenheiro.cpf))
                      .toString(),
                  QStringLiteral("2|1|0|1|") + kEngenheiro.crea + u'|' + kEngenheiro.ufCrea)
            << log.texts().join(u'|').toStdString();
        adicionaEmpresaLogon(frm, kEngenheiro, "00a-engenheiro-empresas-logon");
    }

    // The provider's account at bank 001, where its contracts are billed,
    // included in "Contas Bancárias" (the bank from the account's search).
    void registraConta(TFrmPrincipal& frm)
    {
        const auto escreve = [](QLineEdit* e, const QString& texto) {
            digita(e, texto);
            Q_EMIT e->editingFinished();
        };
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Contas Bancárias"));
        bool visto = false;
        {
            ModalScope modal([&](QDialog* d) {
                if (dynamic_cast<TFrmPesquisa*>(d))
                    return fEscolhePesquisa(d, QStringLiteral("Banco do Brasil"));
                auto* f = dynamic_cast<TFrmCadCta_Bancarias*>(d);
                if (!f)
                    return int(mrCancel);
                visto = true;
                f->LbCadastroBancoClick();
                escreve(f->DBEdAg_Codigo, QStringLiteral("4321"));
                escreve(f->DBEdAg_Digito, QStringLiteral("5"));
                escreve(f->DBEdAg_Nome, QStringLiteral("Centro"));
                escreve(f->DBEdCta_Numero, QStringLiteral("54001"));
                escreve(f->DBEdCta_Digito, QStringLiteral("7"));
                f->PgcContas->setCurrentWidget(f->TbsSaldos);
                const QDate inicio(QDate::currentDate().year(), 1, 1);
                digitaData(f->DtpDta_SaldoInicial, inicio);
                escreve(f->DBEdVlr_SaldoInicial, QStringLiteral("0,00"));
                captura(f, kPasta, "00b-conta");
                fConfirmaJanela(log, f, f->BtnOk);
                return f->result();
            });
            Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
        }
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Cod_Banco, Ag_Codigo, Cta_Numero, ID_Correntista)"
                                          " FROM Cta_Bancarias"))
                      .toString(),
                  QStringLiteral("001|4321|54001|1"))
            << log.texts().join(u'|').toStdString();
        // The opening balance's date as typed in its picker.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_SaldoInicial FROM Cta_Bancarias")).toDate(),
                  QDate(QDate::currentDate().year(), 1, 1))
            << log.texts().join(u'|').toStdString();
    }
};

TEST_F(PercursoEngenheiro, AnEngineerGivenTheEditorsTicksMakesAClientItsContractAndElaboratesItsPPRA)
{
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
    ASSERT_FALSE(cnae.isEmpty());
    const QDate hoje = QDate::currentDate();
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();

    // --- The supervisor registers through the windows and ticks the
    // engineer's rights in the editor window ---
    {
        RespostaLogin silvia{QStringLiteral("silvia54"), kSenha};
        auto sup = fIniciaPrograma(silvia);
        registraEmpresa(*sup);
        ASSERT_FALSE(HasFatalFailure());
        registraEngenheiro(*sup);
        ASSERT_FALSE(HasFatalFailure());
        registraConta(*sup);
        ASSERT_FALSE(HasFatalFailure());
        using C = CaixaEditor;
        const QString cadastros = QStringLiteral("Cadastros");
        const QString clientes = QStringLiteral("Clientes - Empresas");
        const QString mst = QStringLiteral("Medicina e Segurança do Trabalho");
        const QString mapas = QStringLiteral("Mapeamentos de Riscos");
        fDireitosNoEditor(*sup, log, kEngenheiro.nome,
                          {{cadastros},
                           {cadastros, QStringLiteral("CNAE 2.0"), {}, {C::Consultar}},
                           {cadastros, clientes, {}, {C::Consultar, C::Alterar, C::Incluir}},
                           {cadastros, clientes, QStringLiteral("Aba Financeiro"), {C::Consultar, C::Alterar}},
                           {cadastros, clientes, QStringLiteral("Contrato"), {C::Consultar, C::Alterar, C::Incluir}},
                           {mst},
                           // The risk maps whole, their steps with them.
                           {mst, mapas, {}, {C::Completo}}},
                          kPasta);
        ASSERT_FALSE(HasFatalFailure());
        sup.reset();
        pLogoutServidor();
    }
    const int engenheiro =
        valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kEngenheiro.cpf)).toInt();
    ASSERT_GT(engenheiro, 0);

    // --- The engineer starts the program ---
    auto frm = inicia();
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), engenheiro);
    log.clear();
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

    // --- The new client, from its CNPJ ---
    log.clear();
    const int cliente = registraNovoCliente(
        *frm, kCNPJ,
        {{"Nome", kCliente}, {"IE_RG", "223456789"}, {"Tipo_End", "R"}, {"Endereco", "Rua das Caldeiras"},
         {"End_Nro", "12"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio}, {"Cep", "01001000"}, {"UF", "SP"},
         {"Fone1", "1134567891"}},
        cnae);
    ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();

    // --- Its record: the contract, then the map ---
    ImpressaoVista impressao;
    int contrato = 0;
    bool mapaVisto = false;
    const bool fichaVista = naFichaDoCliente(*frm, QStringLiteral("Caldeiraria Engenho"), [&](TFrmCadClientes& c,
                                                                                           clients::TListasCliente& l) {
        // The pages ticked are shown, the others not.
        const auto mostrada = [&c](QWidget* w) { return c.PgcCliente->isTabVisible(c.PgcCliente->indexOf(w)); };
        EXPECT_TRUE(mostrada(c.TbsFinanceiro));
        EXPECT_FALSE(mostrada(c.TbsComercial));

        // The client's contract, put into force by the engineer.
        log.clear();
        c.PgcCliente->setCurrentWidget(c.TbsFinanceiro);
        // The billing's closing day, unlocked by its "Alterar".
        EXPECT_TRUE(c.LbAlterar->isEnabled());
        log.answer(mbYes);
        Q_EMIT c.LbAlterar->linkActivated(QStringLiteral("#"));
        EXPECT_FALSE(c.DBEdDia_Fechamento->isReadOnly());
        digita(c.DBEdDia_Fechamento, QStringLiteral("10"));
        fEntraPagina(l.Contratos.Pagina);
        EXPECT_TRUE(l.Contratos.BtnIncluir->isEnabled()) << log.texts().join(u'|').toStdString();
        {
            // The provider's account, registered by the supervisor, is
            // offered on the billing page; no right is refused on the way.
            ModalScope modal([&](QDialog* d) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(d);
                if (!k)
                    return int(mrCancel);
                fEscolheComecando(k->LcbID_Local, QStringLiteral("Caldeiraria Engenho"));
                digitaData(k->DtpDta_IniContrato, QDate::currentDate().addDays(-10));
                captura(k, kPasta, "02-contrato");
                // Billed by the provider to its account.
                k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
                for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                    fEscolheComecando(g->Empresa, empresa);
                    fEscolheComecando(g->Conta, QStringLiteral("Banco do Brasil"));
                    // The last charge made: last month.
                    EXPECT_TRUE(g->Alterar->isEnabled());
                    log.answer(mbYes);
                    Q_EMIT g->Alterar->linkActivated(QStringLiteral("#"));
                    digitaData(g->UltCobranca, QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
                }
                captura(k, kPasta, "02b-contrato-faturamento");
                EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
                log.clear();
                log.answer(mbYes);
                fConfirmaJanela(log, k, k->Painel.BtnOk);
                return k->result();
            });
            l.Contratos.BtnIncluir->click();
        }
        EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
        contrato = l.CdsCli_Contratos->Active()
                       ? l.CdsCli_Contratos->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger()
                       : 0;
        EXPECT_GT(contrato, 0) << log.texts().join(u'|').toStdString();

        // The client's first map: saved by "Elaborar PPRA", which finds the
        // contract and opens the PPRA's elaboration.
        // The PPRA's base document printed from the map's PPRA tab.
        mapaVisto = fElaboraPPRANovoMapa(log, l, 0, kPasta, {}, [&](TFrmCadCli_MapRiscos& m) {
            m.PgcMap_Riscos->setCurrentWidget(m.TbsPPRA);
            // The PPRA's responsible chosen among the professionals: the
            // engineer himself, with no right on the professionals' register.
            m.PgcPPRA->setCurrentWidget(m.RespPPRA.Pagina);
            {
                log.clear();
                ModalScope pesquisa(fEscolheTodos(kEngenheiro.nome, kPasta, "06a-responsavel-ppra", 1));
                m.RespPPRA.BtnIncluir->click();
            }
            EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(m.RespPPRA.Cds->RecordCount(), 1) << log.texts().join(u'|').toStdString();
            QPushButton* base = nullptr;
            for (const ControlesDocto& c : m.Documentos[0].Slots)
                if (c.Btn->text() == QStringLiteral("Documento Base"))
                    base = c.Btn;
            ASSERT_NE(base, nullptr);
            EXPECT_TRUE(base->isEnabled());
            // The map saved by "Elaborar PPRA" and its responsible stored
            // as chosen: the print asks nothing first.
            impressao = imprimeBotao(base, "06-ppra-documento-base");
            EXPECT_TRUE(impressao.mensagens.isEmpty()) << impressao.mensagens.join(u'|').toStdString();
        });
        // The record is saved with its closing day as it closes.
        log.clear();
    });
    ASSERT_TRUE(fichaVista) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(mapaVisto) << log.texts().join(u'|').toStdString();

    // The base document previewed and printed: the client's PPRA.
    EXPECT_EQ(impressao.titulos.size(), 1) << impressao.mensagens.join(u'|').toStdString();
    ASSERT_FALSE(impressao.pdf.isEmpty()) << "the preview's print made no PDF";
    const QString& pdf = impressao.pdf;
    EXPECT_TRUE(pdf.contains(QStringLiteral("Caldeiraria Engenho"))) << pdf.left(2000).toStdString();

    // The contract is the engineer's and the client's; the map is in
    // elaboration by him.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Cliente, ID_Local, Status, ID_Usu_Cad) FROM Cli_Contratos"
                                      " WHERE ID_Contrato = %1")
                           .arg(contrato))
                  .toString(),
              QStringLiteral("%1/0/0/%2").arg(cliente).arg(engenheiro));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Contrato, Dia_Fechamento) FROM Cli_AD WHERE ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QStringLiteral("%1/10").arg(contrato));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Local, Status, Status_PPRA, ID_Usu_FinPPRA)"
                                      " FROM Cli_MapRiscos WHERE ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QStringLiteral("0/0/1/%1").arg(engenheiro));
    // The PPRA's responsible is the engineer.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(R.ID_Profissional::text, ',') FROM Cli_RespPPRA R"
                                      " JOIN Cli_MapRiscos M ON M.ID_MapRisco = R.ID_MapRisco WHERE M.ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QString::number(engenheiro));
}

} // namespace percurso_engenheiro
