// The company's rules for an attendance's ASO without a screen or a server:
// the settings for exams without result and with an altered result against
// the exams and the employee's open referral slip, for the print and for the
// release, and the order the checks run in.

#include "core/rules/UAtendASORegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

namespace {

const char* const kImprSemRes =
    "O Vemo® está configurado para não permitir a impressão de Atestados sem o resultado dos procedimentos.";
const char* const kImprAlterado =
    "O Vemo® está configurado para não permitir a impressão de Atestados com resultado de procedimento alterado.";
const char* const kLibSemRes =
    "O Vemo® está configurado para não permitir a liberação de Atestados sem o resultado dos procedimentos.";
const char* const kLibAlterado =
    "O Vemo® está configurado para não permitir a liberação de Atestados com resultado de procedimento alterado.";
const char* const kLibGuia77 =
    "O vemo está configurado para não permitir a liberação de Atestados com a Guia de Encaminhamento em aberto,"
    " sem informar o atendimento que. Guia de Encaminhamento nº: 77";

} // namespace

TEST(RecusaASO, SettingsAgainstExamsAndOpenSlipForPrintAndRelease)
{
    struct Caso {
        bool liberar;
        int semRes, alt; // 0 "Não Libera e nem Imprime", 1 "Imprime Somente", 2 "Libera e Imprime"
        bool semResultado, alterado;
        const char* guia; // the open slip found, "" none
        const char* recusa;
        bool consultaGuia; // the slip is looked up
    };
    const Caso casos[] = {
        // An exam without result: 0 neither prints nor releases, 1 prints only, 2 both.
        {false, 0, 2, true, false, "", kImprSemRes, false},
        {true, 0, 2, true, false, "", kLibSemRes, false},
        {false, 1, 2, true, false, "", "", false},
        {true, 1, 2, true, false, "", kLibSemRes, false},
        {false, 2, 2, true, false, "", "", false},
        {true, 2, 2, true, false, "", "", false},
        // An altered exam, the same steps; the release names the release.
        {false, 2, 0, false, true, "", kImprAlterado, false},
        {true, 2, 0, false, true, "", kLibAlterado, false},
        {false, 2, 1, false, true, "", "", false},
        {true, 2, 1, false, true, "", kLibAlterado, false},
        {true, 2, 2, false, true, "", "", false},
        // An open referral slip stops the release below 2 only, never the print.
        {true, 0, 2, false, false, "77", kLibGuia77, true},
        {true, 1, 2, false, false, "77", kLibGuia77, true},
        {true, 2, 0, false, false, "77", "", false},
        {false, 0, 0, false, false, "77", "", false},
        // Order: without result, then the slip, then altered.
        {false, 0, 0, true, true, "", kImprSemRes, false},
        {true, 1, 1, true, true, "77", kLibSemRes, false},
        {true, 1, 1, false, true, "77", kLibGuia77, true},
        {true, 1, 1, false, true, "", kLibAlterado, true},
        // Nothing to refuse.
        {false, 0, 0, false, false, "", "", false},
        {true, 0, 0, false, false, "", "", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.liberar ? "release" : "print") << " semRes " << c.semRes << " alt "
                                        << c.alt << " semResultado " << c.semResultado << " alterado "
                                        << c.alterado << " guia '" << c.guia << "'");
        int consultas = 0;
        const QString recusa = fRecusaASO(c.liberar, c.semRes, c.alt, ExamesASO{c.semResultado, c.alterado}, [&] {
            ++consultas;
            return QString::fromLatin1(c.guia);
        });
        EXPECT_EQ(recusa, QString::fromUtf8(c.recusa));
        EXPECT_EQ(consultas, c.consultaGuia ? 1 : 0);
    }
}
