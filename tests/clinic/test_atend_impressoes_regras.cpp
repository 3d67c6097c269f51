// The attendance record's print buttons without a screen: the package,
// class and parameter string each one sends, and the medical record's and
// the ASO's packages as Pack_Cfg configures them, read once per form.

#include "clinic/UAtendImpressoesRegras.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vemo::clinic;

namespace {

const ImpressaoAtendimento& impressao(const char* botao)
{
    for (const ImpressaoAtendimento& i : fImpressoesAtendimento())
        if (i.Botao == QLatin1String(botao))
            return i;
    throw std::runtime_error(botao);
}

} // namespace

TEST(AtendImpressoes, EachButtonSendsItsPackageClassAndParameters)
{
    struct Caso {
        const char* botao;
        const char* pacote;
        const char* classe;
        const char* parametros; // attendance 1 / 1234 / kind 2
    } casos[] = {
        {"BtnImpr_Prontuario", "", "TQRFrm_Prontuario", "1;1234;2;0;"},
        {"BtnImpr_ProntuarioSR", "", "TQRFrm_Prontuario", "1;1234;2;1;"},
        {"BtnImpr_ExFisico", "rpt_physical_exam.bpl", "TQRFrm_ExFisico", "1;1234;2;0;"},
        {"BtnImpr_ExFisicoSR", "rpt_physical_exam.bpl", "TQRFrm_ExFisico", "1;1234;2;1;"},
        {"BtnImpr_AnotaMedica", "rpt_medical_notes.bpl", "TQRFrm_AnotMed", "1;1234;"},
        {"BtnImpr_ASO", "", "TQRFrm_ASO", "1;1234;0;"},
        {"BtnImpr_ASOSR", "", "TQRFrm_ASO", "1;1234;1;"},
        {"BtnImpr_Receituario", "rpt_prescription.bpl", "TQRFrm_ReceitMed", "1;1234;"},
    };
    ASSERT_EQ(fImpressoesAtendimento().size(), qsizetype(std::size(casos)));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        const ImpressaoAtendimento& i = impressao(c.botao);
        EXPECT_EQ(i.Pacote, QString::fromLatin1(c.pacote));
        EXPECT_EQ(i.Classe, QString::fromLatin1(c.classe));
        EXPECT_EQ(fParametrosImpressao(i, 1, 1234, 2), QString::fromLatin1(c.parametros));
    }
    // A column without a value leaves its field empty.
    EXPECT_EQ(fParametrosImpressao(impressao("BtnImpr_ExFisicoSR"), QVariant(), 77, QVariant()), ";77;;1;");
    EXPECT_EQ(fParametrosImpressao(impressao("BtnImpr_Receituario"), QVariant(QMetaType(QMetaType::Int)), 77, 3),
              ";77;");
    EXPECT_EQ(fParametrosImpressao(impressao("BtnImpr_ASOSR"), 2, QVariant(), 9), "2;;1;") << "the ASO sends no kind";
    // Only the ASO's prints run the company's ASO rules first.
    for (const ImpressaoAtendimento& i : fImpressoesAtendimento())
        EXPECT_EQ(i.RegrasASO, i.Classe == QLatin1String("TQRFrm_ASO")) << i.Botao.toStdString();
}

TEST(AtendImpressoes, ConfiguredPackagesComeFromTheirSlotAndTheAttendancesFormNumber)
{
    struct Caso {
        const char* botao;
        int slot;
        const char* campo;
        const char* botaoPacote; // whose hint keeps the file
    } casos[] = {
        {"BtnImpr_Prontuario", 31, "ID_FrmProntuario", "BtnImpr_Prontuario"},
        {"BtnImpr_ProntuarioSR", 31, "ID_FrmProntuario", "BtnImpr_Prontuario"},
        {"BtnImpr_ASO", 37, "ID_FrmASO", "BtnImpr_ASO"},
        {"BtnImpr_ASOSR", 37, "ID_FrmASO", "BtnImpr_ASO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        const ImpressaoAtendimento& i = impressao(c.botao);
        EXPECT_EQ(i.Slot, c.slot);
        EXPECT_STREQ(i.CampoFormulario, c.campo);
        EXPECT_EQ(fBotaoPacote(i), QString::fromLatin1(c.botaoPacote));
    }
    EXPECT_EQ(fSQLPacoteConfigurado(),
              "SELECT Nome_Pack FROM Pack_Cfg WHERE ID_Pack = :ID_Pack AND ID_Form = :ID_Form");
    EXPECT_EQ(fArquivoPacote("rpt_medical_record"), "rpt_medical_record.bpl");
    EXPECT_EQ(fArquivoPacote(" rpt_prontuario_b "), "rpt_prontuario_b.bpl");
    EXPECT_EQ(fArquivoPacote(""), ".bpl") << "no row: a file no package has";
}

TEST(AtendImpressoes, ConfiguredPackageIsReadOncePerFormUnlessNoneWasFound)
{
    QString hint; // the button's hint, empty on a new form
    int leituras = 0;
    QString configurado;
    const auto le = [&] {
        ++leituras;
        return configurado;
    };
    // No row yet: ".bpl", nothing kept, read again at the next print.
    EXPECT_EQ(fPacoteConfigurado(hint, le), ".bpl");
    EXPECT_EQ(hint, QString());
    configurado = QStringLiteral("rpt_aso");
    EXPECT_EQ(fPacoteConfigurado(hint, le), "rpt_aso.bpl");
    EXPECT_EQ(hint, "rpt_aso.bpl");
    EXPECT_EQ(leituras, 2);
    // Configured anew meanwhile: the form keeps what it read and asks nothing.
    configurado = QStringLiteral("rpt_aso_b");
    EXPECT_EQ(fPacoteConfigurado(hint, le), "rpt_aso.bpl");
    EXPECT_EQ(leituras, 2);
}
