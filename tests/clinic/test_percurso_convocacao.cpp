// The doctor's convocation on a new installation, everything she needs made
// through the program's windows: the supervisor registers the doctor as a
// user (a physician with her council number; her saved record opened again
// to add the company she logs in to, which a new record cannot), completes
// the provider company, includes the client by its CNPJ with its contract in force, its
// representative, work environment and position, its first map whose PPRA is
// elaborated (the environment and position on it) and finished, and whose
// PCMSO, with an audiometry for that position, is put in force; then the
// client's employee admitted to that environment and position. The
// supervisor ticks for the doctor only "Controle de Convocações" in the
// rights editor window; the doctor, logged in as herself, opens it from the
// main window, picks the company in its search and its head office,
// convokes, finds the employee with his due audiometry (never done, so due
// today) and previews the list and prints it (the PDF read back), meeting
// no refusal.
// VEMO_CAPTURAS: a folder for the pictures (subfolder 76).

#include "PercursoInstalacaoSupport.h"
#include "../config/PercursoDireitosSupport.h"

#include "clinic/UPrinc_Convocacao.h"



using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kSupervisor = 976001;
const QString kSenha = QStringLiteral("C0nv0c");
const QString kCNPJ = QStringLiteral("76147614000162");
const QString kCliente = QStringLiteral("Serralheria Vale Verde");
const QString kMedica = QStringLiteral("Dra. Irene Convocadora");
const QString kRepresentante = QStringLiteral("Rui Representante");
const char* const kPasta = "76";

class PercursoConvocacao : public PercursoInstalacao {
protected:
    PercursoConvocacao() : PercursoInstalacao(kPasta, QStringLiteral("irene76"), kSenha, kCliente) {}

    void SetUp() override
    {
        PercursoInstalacao::SetUp();
        // A new installation's first supervisor.
        fCriaSupervisor(kSupervisor, QStringLiteral("Silas Supervisor"), QStringLiteral("silas76"), kSenha);
    }
};

TEST_F(PercursoConvocacao, ADoctorGivenOnlyTheConvocationConvokesTheEmployeeWhoseExamFallsDue)
{
    int cliente = 0;
    // --- The supervisor registers everything through the windows ---
    {
        RespostaLogin silas{QStringLiteral("silas76"), kSenha};
        auto sup = fIniciaPrograma(silas);
        registraMedica(*sup, {QStringLiteral("76140760283"), kMedica, QStringLiteral("irene76"), kSenha,
                              QStringLiteral("76076"), QStringLiteral("SP")},
                       true);
        ASSERT_FALSE(HasFatalFailure());
        registraEmpresa(*sup);
        ASSERT_FALSE(HasFatalFailure());
        const int municipio = valorSql(QStringLiteral("SELECT min(Cod_Municipio) FROM Municipios")).toInt();
        const QString cnae = valorSql(QStringLiteral("SELECT Cod_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'")).toString();
        ASSERT_FALSE(cnae.isEmpty());
        cliente = registraNovoCliente(
            *sup, kCNPJ,
            {{"Nome", kCliente}, {"Fantasia", "Vale Verde"}, {"IE_RG", "423456789"}, {"Tipo_End", "R"},
             {"Endereco", "Rua das Grades"}, {"End_Nro", "76"}, {"Bairro", "Centro"}, {"Cod_Municipio", municipio},
             {"Cep", "01001000"}, {"UF", "SP"}, {"Fone1", "1134567876"}},
            cnae);
        ASSERT_GT(cliente, 0) << log.texts().join(u'|').toStdString();
        // Its contract, representative, environment and position, and map.
        ASSERT_TRUE(naFichaDoCliente(*sup, kCliente, [&](TFrmCadClientes& c, clients::TListasCliente& l) {
            c.PgcCliente->setCurrentWidget(c.TbsFinanceiro);
            registraContrato(l, cliente);
            registraRepresentante(l, QStringLiteral("76140760364"), kRepresentante);
            fAmbienteECargoNasListas(log, l.Ambientes, l.Cargos, QStringLiteral("Serralheria"), QStringLiteral("AMB-S"),
                                     QStringLiteral("Serralheiro"), QStringLiteral("CG-S"));
            registraMapa(l, {QStringLiteral("Serralheria"), QStringLiteral("Serralheiro"),
                             QStringLiteral("Audiometria Ocupacional"), kMedica, kRepresentante, {}});
        })) << log.texts().join(u'|').toStdString();
        ASSERT_FALSE(HasFatalFailure());
        // The map in force, the audiometry of its position in force with it.
        EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', M.Status, M.Status_PPRA, M.Status_PCMSO, P.Descricao,"
                                          " E.Status, E.Periodico) FROM Cli_AD CA"
                                          " JOIN Cli_MapRiscos M ON M.ID_MapRisco = CA.ID_MapRisco"
                                          " JOIN Cli_MRExames E ON E.ID_MapRisco = M.ID_MapRisco"
                                          " JOIN Produtos P ON P.ID_Produto = E.ID_Exame WHERE CA.ID_Cliente = %1")
                               .arg(cliente))
                      .toString(),
                  QStringLiteral("1|2|2|Audiometria Ocupacional|0|0"))
            << log.texts().join(u'|').toStdString();

        // The employee admitted to the map's environment and position.
        EXPECT_TRUE(admiteFuncionario(
            *sup, kCliente,
            {QStringLiteral("76140760445"), QStringLiteral("Caetano Serralheiro"), {}, QDate(1985, 3, 9),
             QStringLiteral("21"), QDate::currentDate().addDays(-1), QStringLiteral("S-21"), kCliente,
             QStringLiteral("Serralheria (AMB-S)"), QStringLiteral("Serralheiro (CG-S)")}))
            << log.texts().join(u'|').toStdString();
        // His occupation is on the map in force.
        const int mapaVigente =
            valorSql(QStringLiteral("SELECT ID_MapRisco FROM Cli_AD WHERE ID_Cliente = %1").arg(cliente)).toInt();
        EXPECT_GT(mapaVigente, 0) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(CAST(FL.ID_MapRisco AS VARCHAR), ',') FROM Cli_Funcionarios CF"
                                          " JOIN Func_Lotacoes FL ON FL.ID_Admissao = CF.ID_Admissao AND FL.Status = 0"
                                          " WHERE CF.ID_Cliente = %1")
                               .arg(cliente))
                      .toString(),
                  QString::number(mapaVigente))
            << log.texts().join(u'|').toStdString();

        // Only the convocation, ticked for the doctor.
        using C = CaixaEditor;
        const QString rel = QStringLiteral("Relatórios Gerenciais");
        fDireitosNoEditor(*sup, log, kMedica, {{rel}, {rel, QStringLiteral("Controle de Convocações"), {}, {C::Habilitar}}},
                          kPasta);
        ASSERT_FALSE(HasFatalFailure());
        sup.reset();
        pLogoutServidor();
    }

    // --- The doctor convokes the company ---
    auto frm = inicia();
    ASSERT_EQ(fIDUsuarioLogado(),
              valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '76140760283'")).toInt());
    log.clear();
    bool visto = false;
    struct Linha {
        QString funcionario, exame;
        QDate proximo;
    };
    QList<Linha> linhasConvocadas;
    ImpressaoVista lista;
    QStringList recusas; // met before the print
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmPrinc_Convocacao*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        f->show();
        // The company from its search.
        bool buscou = false;
        {
            ModalScope busca([&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Serralheria Vale"), &buscou); });
            Q_EMIT f->LbPesqEmpresa->linkActivated(QStringLiteral("#"));
        }
        EXPECT_TRUE(buscou);
        EXPECT_EQ(f->EdNome_Cliente->text(), kCliente);
        fEscolheComecando(f->DBLkpCmbEstab, kCliente);
        digitaData(f->DtpDta_Ate, QDate::currentDate().addDays(30));
        f->BtnConvocar->click();
        EXPECT_TRUE(f->fConvocado()) << log.texts().join(u'|').toStdString();
        ClientDataSet* c = f->CdsConvocacao;
        for (c->First(); !c->Eof(); c->Next())
            linhasConvocadas << Linha{c->FieldByName(QStringLiteral("Nome_Funcionario"))->AsString(),
                                      c->FieldByName(QStringLiteral("Dsc_Exame"))->AsString(),
                                      c->FieldByName(QStringLiteral("Dta_ProxExame"))->Value().toDate()};
        captura(f, kPasta, "05-convocacao");
        // The list printed: its preview (which starts a new log).
        recusas = fRecusasDireito(log);
        f->CmbImprimir->setCurrentIndex(0);
        lista = imprimeBotao(f->BtnImprimir, "06-lista");
        f->close();
        return int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvRelatorios, QStringLiteral("Controle de Convocações"));
    ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join(u'|').toStdString();
    EXPECT_TRUE(lista.mensagens.isEmpty()) << lista.mensagens.join(u'|').toStdString();
    EXPECT_TRUE(fRecusasDireito(log).isEmpty()) << log.texts().join(u'|').toStdString();

    // The employee with his audiometry, never done: due today.
    ASSERT_EQ(linhasConvocadas.size(), 1) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(linhasConvocadas[0].funcionario, QStringLiteral("Caetano Serralheiro"));
    EXPECT_EQ(linhasConvocadas[0].exame, QStringLiteral("Audiometria Ocupacional"));
    EXPECT_EQ(linhasConvocadas[0].proximo, valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate());
    // The preview lists him and his exam under the company.
    EXPECT_EQ(lista.titulos.size(), 1) << lista.mensagens.join(u'|').toStdString();
    const QString textos = lista.textos.join(u'\n');
    const QString ate = QDate::currentDate().addDays(30).toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString& t : {QStringLiteral("CONVOCAÇÃO DE FUNCIONÁRIOS - ATÉ ") + ate, kCliente,
                             QStringLiteral("Caetano Serralheiro"), QStringLiteral("Audiometria Ocupacional"),
                             QStringLiteral("Não Realizado")})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString() << "\n" << textos.toStdString();
    // And printed from it.
    EXPECT_TRUE(lista.pdf.contains(QStringLiteral("Caetano Serralheiro"))) << lista.pdf.toStdString();
}

} // namespace
