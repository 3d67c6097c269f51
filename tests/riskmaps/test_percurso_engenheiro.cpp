// A safety engineer's road as he walks it on a new installation: the
// supervisor only makes him a user and ticks his rights in the rights
// editor window; the engineer, logged in as himself, includes a new client
// from its CNPJ, makes the client's contract on its "Financeiro" page and
// puts it in force, and the client's first map's "Elaborar PPRA" finds that
// contract and opens the PPRA's elaboration, where he chooses himself as the
// PPRA's responsible among the professionals. No step needs the supervisor.
// With VEMO_CAPTURAS the windows are saved as pictures.

#include "MapaRiscosTestSupport.h"

#include "../config/PercursoDireitosSupport.h"
#include "../packages/PackageConnectionSupport.h"
#include "packages/support/VOSystem.h"
#include "support/PdfTexts.h"
#include "clients/UCadCli_Contratos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/MaskEdit.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace percurso_engenheiro {

constexpr int kSupervisor = 963501;
constexpr int kEngenheiroUsuario = 963502;
constexpr int kConta = 954; // an account id is a smallint
const QString kSenha = QStringLiteral("Eng3nh!");
const QString kCNPJ = QStringLiteral("27865757000102");
const char* const kPasta = "54";

class PercursoEngenheiro : public MapaRiscosServidor {
protected:
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        removeClienteNovo(kCNPJ);
        for (int id : {kSupervisor, kEngenheiroUsuario})
            fRemoveUsuario(id);
        // The provider's bank account, where its contracts are billed.
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = %1").arg(kConta));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (%1, 1, '001', '4321', '5', '54001',"
                           " '7', 1, 0)")
                .arg(kConta));
        // The provider company as its installation registers it, with its CNPJ.
        m_cnpjEmpresa = valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '11444777000161' WHERE ID_Pessoa = 1"));
        fCriaSupervisor(kSupervisor, QStringLiteral("Sílvia Supervisora"), QStringLiteral("silvia54"), kSenha);
        // The engineer as the supervisor makes him: a normal user who is a
        // safety engineer, with no right until the editor's ticks.
        fCriaUsuarioNormal(kEngenheiroUsuario, QStringLiteral("Ernesto Engenheiro"), QStringLiteral("ernesto54"), kSenha);
        sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = %1").arg(kEngenheiroUsuario));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Eng_Seguranca) VALUES (%1, 0)").arg(kEngenheiroUsuario));
        // The packages of this build, on the suite's server; the printer, a
        // PDF file.
        ASSERT_TRUE(m_pasta.isValid());
        m_appPath = packs::gsAppPath;
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
        m_impresso = m_pasta.path() + QStringLiteral("/ppra.pdf");
        const QString impresso = m_impresso;
        SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("PDF")}; },
                                       [] { return QStringLiteral("PDF"); },
                                       [impresso](QPrinter& printer, const QString&) {
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(impresso);
                                       }});
    }

    void TearDown() override
    {
        SetPrinterSource({}, {});
        packs::gsAppPath = m_appPath;
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = %1 WHERE ID_Pessoa = 1")
                .arg(m_cnpjEmpresa.isNull() ? QStringLiteral("NULL") : u'\'' + m_cnpjEmpresa.toString() + u'\''));
        removeClienteNovo(kCNPJ);
        MapaRiscosServidor::TearDown();
    }

    // Every dialog goes to the responder of the step.
    std::function<int(QDialog*)> resposta;
    QVariant m_cnpjEmpresa;
    QTemporaryDir m_pasta;
    QString m_appPath;
    QString m_impresso; // the file the PDF printer writes
};

TEST_F(PercursoEngenheiro, AnEngineerGivenTheEditorsTicksMakesAClientItsContractAndElaboratesItsPPRA)
{
    const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
    const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
    ASSERT_FALSE(cnae.isEmpty());
    const QDate hoje = QDate::currentDate();
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();

    // --- The supervisor ticks the engineer's rights in the editor window ---
    {
        using C = CaixaEditor;
        const QString cadastros = QStringLiteral("Cadastros");
        const QString clientes = QStringLiteral("Clientes - Empresas");
        const QString mst = QStringLiteral("Medicina e Segurança do Trabalho");
        const QString mapas = QStringLiteral("Mapeamentos de Riscos");
        fSupervisorMarcaNoEditor(log, QStringLiteral("silvia54"), kSenha, QStringLiteral("Ernesto Engenheiro"),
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
    }

    // --- The engineer starts the program ---
    RespostaLogin engenheiro;
    engenheiro.usuario = QStringLiteral("ernesto54");
    engenheiro.senha = kSenha;
    auto frm = fIniciaPrograma(engenheiro);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kEngenheiroUsuario);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    ModalScope modal([&](QDialog* d) {
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    log.clear();
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();

    // --- The new client, from its CNPJ ---
    bool clienteVisto = false;
    log.clear();
    resposta = fNovoCliente(kCNPJ,
                            {{"Nome", "Caldeiraria Engenho Ltda"}, {"IE_RG", "223456789"}, {"Tipo_End", "R"},
                             {"Endereco", "Rua das Caldeiras"}, {"End_Nro", "12"}, {"Bairro", "Centro"},
                             {"Cod_Municipio", municipio}, {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567891"}},
                            cnae, kPasta, clienteVisto);
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(clienteVisto) << log.texts().join(u'|').toStdString();
    const int cliente = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJ)).toInt();
    ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();

    frm->EdTextoPesquisa->setText(QStringLiteral("Caldeiraria Engenho"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // --- Its record: the contract, then the map ---
    QStringList previas;
    int contrato = 0;
    bool mapaVisto = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return int(mrCancel);
        auto* l = f->findChild<clients::TListasCliente*>();
        if (!l) {
            ADD_FAILURE() << "no client lists";
            return int(mrCancel);
        }
        // The pages ticked are shown, the others not.
        const auto mostrada = [f](QWidget* w) { return f->PgcCliente->isTabVisible(f->PgcCliente->indexOf(w)); };
        EXPECT_TRUE(mostrada(f->TbsFinanceiro));
        EXPECT_FALSE(mostrada(f->TbsComercial));

        // The client's contract, put into force by the engineer.
        log.clear();
        f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
        // The billing's closing day, unlocked by its "Alterar".
        EXPECT_TRUE(f->LbAlterar->isEnabled());
        log.answer(mbYes);
        Q_EMIT f->LbAlterar->linkActivated(QStringLiteral("#"));
        EXPECT_FALSE(f->DBEdDia_Fechamento->isReadOnly());
        digita(f->DBEdDia_Fechamento, QStringLiteral("10"));
        entraPagina(l->Contratos.Pagina);
        EXPECT_TRUE(l->Contratos.BtnIncluir->isEnabled()) << log.texts().join(u'|').toStdString();
        resposta = [&](QDialog* c) {
            auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
            if (!k)
                return int(mrCancel);
            escolhe(k->LcbID_Local, QStringLiteral("Caldeiraria Engenho"));
            digitaData(k->DtpDta_IniContrato, QDate::currentDate().addDays(-10));
            captura(k, kPasta, "02-contrato");
            // Billed by the provider to its account.
            k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
            for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                escolhe(g->Empresa, empresa);
                escolhe(g->Conta, QStringLiteral("Banco do Brasil"));
                // The last charge made: last month.
                EXPECT_TRUE(g->Alterar->isEnabled());
                log.answer(mbYes);
                Q_EMIT g->Alterar->linkActivated(QStringLiteral("#"));
                digitaData(g->UltCobranca, QDate(hoje.year(), hoje.month(), 1).addMonths(-1));
            }
            captura(k, kPasta, "02b-contrato-faturamento");
            log.clear();
            log.answer(mbYes);
            confirma(k, k->Painel.BtnOk);
            return k->result();
        };
        l->Contratos.BtnIncluir->click();
        contrato = l->CdsCli_Contratos->Active()
                       ? l->CdsCli_Contratos->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger()
                       : 0;
        EXPECT_GT(contrato, 0) << log.texts().join(u'|').toStdString();

        // The client's first map: saved by "Elaborar PPRA", which finds the
        // contract and opens the PPRA's elaboration.
        // The PPRA's base document printed from the map's PPRA tab.
        mapaVisto = fElaboraPPRANovoMapa(*l, 0, kPasta, {}, [&](TFrmCadCli_MapRiscos& m) {
            m.PgcMap_Riscos->setCurrentWidget(m.TbsPPRA);
            // The PPRA's responsible chosen among the professionals: the
            // engineer himself, with no right on the professionals' register.
            m.PgcPPRA->setCurrentWidget(m.RespPPRA.Pagina);
            {
                log.clear();
                ModalScope pesquisa(fEscolheTodos(QStringLiteral("Ernesto"), kPasta, "06a-responsavel-ppra", 1));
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
            ModalScope previa([&](QDialog* d) {
                auto* v = qobject_cast<ReportPreview*>(d);
                if (!v)
                    return int(mrCancel);
                previas << v->windowTitle();
                v->show();
                v->resize(1366, 738);
                captura(v, kPasta, "06-ppra-documento-base");
                v->hide();
                v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                return int(mrCancel);
            });
            log.clear();
            log.answer(mbYes);
            base->click();
            for (const QString& t : log.texts())
                EXPECT_EQ(t, QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        });
        // The record saved with its closing day.
        log.clear();
        confirma(f, f->BtnOk);
        return f->result();
    };
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(mapaVisto) << log.texts().join(u'|').toStdString();

    // The base document previewed and printed: the client's PPRA.
    EXPECT_EQ(previas.size(), 1) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(m_impresso));
    const QString pdf = PaginasPdf(m_impresso).join(u'\n');
    EXPECT_TRUE(pdf.contains(QStringLiteral("Caldeiraria Engenho"))) << pdf.left(2000).toStdString();

    // The contract is the engineer's and the client's; the map is in
    // elaboration by him.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Cliente, ID_Local, Status, ID_Usu_Cad) FROM Cli_Contratos"
                                      " WHERE ID_Contrato = %1")
                           .arg(contrato))
                  .toString(),
              QStringLiteral("%1/0/0/%2").arg(cliente).arg(kEngenheiroUsuario));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Contrato, Dia_Fechamento) FROM Cli_AD WHERE ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QStringLiteral("%1/10").arg(contrato));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', ID_Local, Status, Status_PPRA, ID_Usu_FinPPRA)"
                                      " FROM Cli_MapRiscos WHERE ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QStringLiteral("0/0/1/%1").arg(kEngenheiroUsuario));
    // The PPRA's responsible is the engineer.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(R.ID_Profissional::text, ',') FROM Cli_RespPPRA R"
                                      " JOIN Cli_MapRiscos M ON M.ID_MapRisco = R.ID_MapRisco WHERE M.ID_Cliente = %1")
                           .arg(cliente))
                  .toString(),
              QString::number(kEngenheiroUsuario));
}

} // namespace percurso_engenheiro
