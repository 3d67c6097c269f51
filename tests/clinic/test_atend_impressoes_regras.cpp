// The attendance record's print buttons without a screen: the package,
// class and parameter string each one sends, and the medical record's
// package as Pack_Cfg configures it.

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
}

TEST(AtendImpressoes, RecordPackageOfTheFormNumber)
{
    EXPECT_EQ(fSQLPacoteProntuario(3), "SELECT Nome_Pack FROM Pack_Cfg WHERE ID_Pack = 31 AND ID_Form = 3");
    EXPECT_EQ(fArquivoPacote("rpt_medical_record"), "rpt_medical_record.bpl");
    EXPECT_EQ(fArquivoPacote(" rpt_prontuario_b "), "rpt_prontuario_b.bpl");
    EXPECT_EQ(fArquivoPacote(""), ".bpl") << "no row: a file no package has";
}
