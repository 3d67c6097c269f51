// The consulting room's plain rules: the status filter table, the heading by
// the logged user's flags, the detail texts, the calendar's limit and the
// button's caption, the order and the status mark.

#include "clinic/UConsultorioRegras.h"

#include <gtest/gtest.h>

using namespace vemo::clinic;

TEST(ConsultorioRegras, StatusFilterByKind)
{
    const struct {
        AtendimentoFila atendimento;
        int status;
        const char* filtro;
    } casos[] = {
        {AtendimentoFila::ExameMedico, 0, "Tipo_Exame < 8"},
        {AtendimentoFila::ExameMedico, 1, "Tipo_Exame < 8 AND RExMedico = 0"},
        {AtendimentoFila::ExameMedico, 2, "Tipo_Exame < 8 AND RExMedico > 1"},
        {AtendimentoFila::Audiometria, 0, ""},
        {AtendimentoFila::Audiometria, 1, "Resultado = 0"},
        {AtendimentoFila::Audiometria, 2, "Resultado > 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        EXPECT_EQ(fFiltroStatus(c.atendimento, c.status), QString::fromLatin1(c.filtro));
    }
}

TEST(ConsultorioRegras, HeadingByTheUsersFlags)
{
    const struct {
        const char* caso;
        QVariant medico, fono;
        const char* titulo;
        bool somenteAudiometria, nenhum;
    } casos[] = {
        {"doctor", 0, 1, "Consultório - Dr(a). Ana", false, false},
        {"doctor and speech therapist", 0, 0, "Consultório - Dr(a). Ana", false, false},
        {"speech therapist only: audiometry fixed", 1, 0, "Consultório - Dr(a). Ana", true, false},
        {"neither", 1, 1, "Consultório - Ana", false, true},
        {"no professional row", QVariant(), QVariant(), "Consultório - Ana", false, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const CabecalhoConsultorio r = fCabecalhoConsultorio(c.medico, c.fono, QStringLiteral("Ana"));
        EXPECT_EQ(r.sTitulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(r.bSomenteAudiometria, c.somenteAudiometria);
        EXPECT_EQ(r.bNenhum, c.nenhum);
    }
}

TEST(ConsultorioRegras, DetailTextsCalendarOrderAndMark)
{
    EXPECT_EQ(fEstabelecimento(0, QString(), QString(), QStringLiteral("Fundição Atlas")),
              QStringLiteral("Fundição Atlas (0)"));
    EXPECT_EQ(fEstabelecimento(7, QStringLiteral("Filial Norte"), QStringLiteral("F-2"), QStringLiteral("Fundição Atlas")),
              QStringLiteral("Filial Norte (F-2)"));
    EXPECT_EQ(fComCodigo(QStringLiteral("Moldagem"), QStringLiteral("AMB-07")), QStringLiteral("Moldagem (AMB-07)"));

    const QDate hoje(2026, 5, 14);
    EXPECT_TRUE(fDiaPermitido(hoje, hoje));
    EXPECT_TRUE(fDiaPermitido(hoje.addDays(-30), hoje));
    EXPECT_FALSE(fDiaPermitido(hoje.addDays(1), hoje));
    EXPECT_EQ(fTextoAtender(hoje, hoje), QStringLiteral("Atender Paciente"));
    EXPECT_EQ(fTextoAtender(hoje.addDays(-1), hoje), QStringLiteral("Consultar Resultado"));

    EXPECT_EQ(fPalavraOrdem(0), QStringLiteral("Hora"));
    EXPECT_EQ(fIndiceOrdem(0), QStringLiteral("Dta_IniAtend"));
    EXPECT_EQ(fPalavraOrdem(1), QStringLiteral("Senha"));
    EXPECT_EQ(fIndiceOrdem(1), QStringLiteral("Cod_Senha"));

    // "Solicitado" (1) is released as far as the mark goes.
    EXPECT_EQ(fMarcaStatus(QVariant()), MarcaStatus::Nenhuma);
    EXPECT_EQ(fMarcaStatus(0), MarcaStatus::EmAberto);
    EXPECT_EQ(fMarcaStatus(1), MarcaStatus::Liberado);
    EXPECT_EQ(fMarcaStatus(3), MarcaStatus::Liberado);

    EXPECT_EQ(fContextoFuncionario(2), 3);
    EXPECT_EQ(fContextoFuncionario(0), 1);
    EXPECT_EQ(fTipoDoctoProntuario(0), QString());
    EXPECT_EQ(fTipoDoctoProntuario(9), QStringLiteral("Atestado / Afastamento"));
    EXPECT_EQ(fPastaProntuarioFuncionario(42), QStringLiteral("Funcionarios\\ID_Func42\\Prontuario_Anexo"));
}
