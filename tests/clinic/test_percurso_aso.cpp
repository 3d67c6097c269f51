// Printing an attendance's ASO, as a user goes from the main window: the
// client, the employee record's "Atendimentos" tab, an open admissional
// attendance whose audiometry has no result yet, its tab "Liberação ASO".
// With the company's setting for exams without result at "Não Libera e nem
// Imprime" both prints are refused with the setting's text and nothing is
// loaded; at "Imprime Somente" the ASO previews with and without results and
// prints to a PDF (pictures in VEMO_CAPTURAS). A concluded attendance prints
// whatever the settings. The ASO's package comes from Pack_Cfg slot 37 for
// the attendance's form number, read once per record window.

#include "PercursoImpressoesSupport.h"

#include "platform/ui/TagHint.h"

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kChefe = 955401;
constexpr int kMedico = 955402;
constexpr int kCliente = 955410;
constexpr int kContrato = 955411;
constexpr int kAmbiente = 955412;
constexpr int kCargo = 955413;
constexpr int kAudiometria = 955414;
constexpr int kFuncionaria = 955421;
constexpr int kAtendimento = 955501; // open, its audiometry without result; ASO form 1
constexpr int kConcluido = 955502;   // concluded, the same exams
constexpr int kModeloB = 955503;     // open, all results in; ASO form 3
const QString kSenha = QStringLiteral("Ch3fe");

const char* const kRecusaSemResultado =
    "O Vemo® está configurado para não permitir a impressão de Atestados sem o resultado dos procedimentos.";

class PercursoASO : public PercursoImpressoes {
protected:
    PercursoASO() : PercursoImpressoes("54", QStringLiteral("sonia"), kSenha, QStringLiteral("Cerâmica Aurora")) { }

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        fUnidadeComMedico(kMedico, QStringLiteral("Helena Martins"), QStringLiteral("12345"), QStringLiteral("SP"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Endereco, End_Nro,"
                           " Cod_Municipio, UF, Cep, Cliente, Status) VALUES (%1, 'Cerâmica Aurora Ltda', 'Aurora', 1,"
                           " '11222333000181', 'Rua do Forno', '55', 3550308, 'SP', '01310100', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial, Atendimento) VALUES"
                           " (%1, %2, 1, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Esmaltação', 'AMB-54', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Esmaltadora', 'CG-54', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Lívia Esmaltadora', 0, '12345678909', 1, 0)")
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1992-05-06', 1)")
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 31, 'Lívia Esmaltadora', 1, 0,"
                           " 0)")
                .arg(kCliente)
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (%1, 'Audiometria Tonal', 0, 0) ON CONFLICT DO NOTHING")
                .arg(kAudiometria));
        // (id, status, ASO form, the audiometry's result)
        for (const auto& [id, status, formulario, audiometria] :
             {std::tuple{kAtendimento, 0, 1, 0}, std::tuple{kConcluido, 1, 1, 0}, std::tuple{kModeloB, 0, 3, 1}}) {
            sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                               " Tipo_Exame, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local, ID_Lotacao, ID_Cargo,"
                               " ID_FrmProntuario, ID_FrmExFisico, ID_FrmASO, Status, Orig_Registro, Dta_Cad, Hora_Cad,"
                               " Dta_IniAtend, ID_Usu_Cad) VALUES (%1, 1, %2, %3, 2, 0, 1, %4, 0, %5, %6, 1, 1, %7, %8,"
                               " 0, CURRENT_DATE, LOCALTIME(0), LOCALTIMESTAMP(0), %9)")
                    .arg(id)
                    .arg(kCliente)
                    .arg(kFuncionaria)
                    .arg(kMedico)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(formulario)
                    .arg(status)
                    .arg(kChefe));
            sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Dta_Exame, Resultado, ASO)"
                               " VALUES (%1, 2, 'Exame Médico Admissional', CURRENT_DATE, 2, 0), (%1, %2,"
                               " 'Audiometria Tonal', %3, %4, 0)")
                    .arg(id)
                    .arg(kAudiometria)
                    .arg(audiometria ? QStringLiteral("CURRENT_DATE") : QStringLiteral("NULL"))
                    .arg(audiometria));
        }
        sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao, Nome_Pack) VALUES"
                           " (37, 3, 'ASO - Modelo B', 'rpt_aso_b')"
                           " ON CONFLICT (ID_Pack, ID_Form) DO UPDATE SET Nome_Pack = EXCLUDED.Nome_Pack"));
    }

    void TearDown() override
    {
        configura(0, 0);
        PercursoImpressoes::TearDown();
    }

    // The company's settings for exams without result and altered (read at the login).
    static void configura(int iSemResultado, int iAlterado)
    {
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ASO_ExSemRes = %1, ASO_ExAlt = %2 WHERE ID_Empresa = 1")
                .arg(iSemResultado)
                .arg(iAlterado));
    }

    void noAtendimento(TFrmPrincipal& frm, int id, const std::function<void(TFrmAtendimentos&)>& noRegistro)
    {
        PercursoImpressoes::noAtendimento(frm, id, noRegistro, QStringLiteral("Lívia"));
    }

    // The ASO preview of her admissional, with or without results.
    static void confereASO(const ImpressaoVista& i, bool bSemResultado)
    {
        EXPECT_TRUE(i.mensagens.isEmpty()) << i.mensagens.join(u'|').toStdString();
        EXPECT_EQ(i.titulos, QStringList{QStringLiteral("Vemo® q5 - Atestado de Saúde Ocupacional (ASO)")});
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("ATESTADO DE SAÚDE OCUPACIONAL (ASO)")))
            << i.textos.join(u'|').toStdString();
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("ADMISSIONAL")));
        EXPECT_TRUE(i.textos.contains(QStringLiteral("Lívia Esmaltadora")));
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("Exame Médico Admissional")));
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("Audiometria Tonal")));
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("Cerâmica Aurora Ltda")));
        // The audiometry has neither a date nor a result.
        EXPECT_TRUE(fContem(i.textos, QStringLiteral("___/___/____")));
        EXPECT_EQ(fContem(i.textos, QStringLiteral("Helena Martins")), !bSemResultado)
            << "the examining doctor signs the certificate with results only";
        EXPECT_TRUE(i.pdf.contains(QStringLiteral("Lívia Esmaltadora"))) << i.pdf.toStdString();
        EXPECT_TRUE(i.pdf.contains(QStringLiteral("Audiometria Tonal")));
    }
};

} // namespace

TEST_F(PercursoASO, TheSettingForExamsWithoutResultDecidesTheASOPrint)
{
    // "Não Libera e nem Imprime": refused with the setting's text, nothing loaded.
    configura(0, 2);
    {
        auto frm = inicia();
        noAtendimento(*frm, kAtendimento, [&](TFrmAtendimentos& a) {
            for (const char* botao : {"BtnImpr_ASO", "BtnImpr_ASOSR"}) {
                SCOPED_TRACE(botao);
                const ImpressaoVista i =
                    imprime(a, a.TabShtASO, botao, (std::string("01-recusado-") + botao).c_str());
                EXPECT_EQ(i.mensagens, QStringList{QString::fromUtf8(kRecusaSemResultado)});
                EXPECT_TRUE(i.titulos.isEmpty());
            }
            EXPECT_FALSE(PackageLoaded(fArquivoPacoteTeste("rpt_aso.bpl")));
        });
    }
    // "Imprime Somente": with and without results, a PDF from each preview.
    configura(1, 2);
    auto frm = inicia();
    noAtendimento(*frm, kAtendimento, [&](TFrmAtendimentos& a) {
        confereASO(imprime(a, a.TabShtASO, "BtnImpr_ASO", "02-aso"), false);
        confereASO(imprime(a, a.TabShtASO, "BtnImpr_ASOSR", "03-aso-sem-resultado"), true);
        EXPECT_EQ(Hint(a.findChild<QPushButton*>(QStringLiteral("BtnImpr_ASO"))), QStringLiteral("rpt_aso.bpl"));
    });
}

TEST_F(PercursoASO, AConcludedAttendancesASOPrintsWhateverTheSettings)
{
    configura(0, 0);
    auto frm = inicia();
    noAtendimento(*frm, kConcluido, [&](TFrmAtendimentos& a) {
        confereASO(imprime(a, a.TabShtASO, "BtnImpr_ASO", "04-concluido"), false);
    });
}

TEST_F(PercursoASO, TheASOPackageIsReadOncePerWindow)
{
    configura(0, 0);
    const QStringList naoEncontrado{QStringLiteral("Pacote não encontrado: ") + fArquivoPacoteTeste("rpt_aso_b.bpl")};
    auto frm = inicia();
    noAtendimento(*frm, kModeloB, [&](TFrmAtendimentos& a) {
        EXPECT_EQ(imprime(a, a.TabShtASO, "BtnImpr_ASO", "05-modelo-b").mensagens, naoEncontrado);
        // Configured anew meanwhile: this window keeps the name it read.
        sql(QStringLiteral("UPDATE Pack_Cfg SET Nome_Pack = 'rpt_aso_c' WHERE ID_Pack = 37 AND ID_Form = 3"));
        EXPECT_EQ(imprime(a, a.TabShtASO, "BtnImpr_ASOSR", "06-modelo-b-sem-resultado").mensagens, naoEncontrado);
    });
    sql(QStringLiteral("UPDATE Pack_Cfg SET Nome_Pack = 'rpt_aso_b' WHERE ID_Pack = 37 AND ID_Form = 3"));
}
