// The decisions of the work-accident notice without a screen or a server:
// the combos' stored values and the inputs they open, the order of the
// items of a refused save, the rows a pick adds, the reported flag.

#include "employees/UCATRegras.h"

#include <gtest/gtest.h>

using namespace vemo::employees;

namespace {

// Decodes the literals as UTF-8, so accented texts such as "- Endereço" compare equal to the
// QStrings of the rules.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(CATCombos, PlaceKindItemsMapToStoredValuesWithOthersAsNine)
{
    const int ultimo = int(fItensTpLocal().size()) - 1;
    EXPECT_EQ(fItensTpLocal().at(ultimo), QStringLiteral("Outros"));
    // Each item must come back from its stored value. Position and value are different numbers:
    // item 1 is stored as 2 and the last item as 9, so neither can stand for the other.
    for (int item = 0; item <= ultimo; ++item)
        EXPECT_EQ(fItemDoTpLocal(fTpLocalDoItem(item)), item) << item;
    EXPECT_EQ(fTpLocalDoItem(ultimo), 9);
    EXPECT_EQ(fTpLocalDoItem(1), 2);
    EXPECT_EQ(fItemDoTpLocal(9), ultimo) << "a stored 9 opens with \"Outros\"";
    // A value with no item gives -1, which a Qt combo shows as no selection, instead of falling
    // back to the first item.
    EXPECT_EQ(fItemDoTpLocal(7), -1);
    EXPECT_EQ(fItemDoTpLocal(0), -1);
}

TEST(CATCombos, InputsOpenedByKindIssuerEnvironmentAndPlace)
{
    // One row per situation, with the three inputs expected open. The inscription closes for two
    // separate reasons: iniciat 2, or an environment code that is not blank. The origin follows
    // tpCat alone and the country follows tpLocal alone.
    struct Caso {
        const char* nome;
        int tpCat, iniciat;
        const char* codAmb;
        int tpLocal;
        bool origem, inscricao, exterior;
    } casos[] = {
        {"initial, employer, no environment, Brazil", 1, 1, "", 1, false, true, false},
        {"reopening opens the origin", 2, 1, "", 1, true, true, false},
        {"death notice opens the origin", 3, 1, "", 1, true, true, false},
        {"court order closes the inscription", 1, 2, "", 1, false, false, false},
        {"inspection body without environment", 1, 3, "", 1, false, true, false},
        {"employer with an environment code typed", 1, 1, "AMB-01", 1, false, false, false},
        {"a blank environment code is no code", 1, 3, "   ", 1, false, true, false},
        {"abroad opens the country", 1, 1, "", 2, false, true, true},
        {"others", 1, 1, "", 9, false, true, false},
    };
    for (const Caso& c : casos) {
        const EstadoCombosCAT e = fEstadoCombosCAT(c.tpCat, c.iniciat, QString::fromUtf8(c.codAmb), c.tpLocal);
        EXPECT_EQ(e.origem, c.origem) << c.nome;
        EXPECT_EQ(e.inscricao, c.inscricao) << c.nome;
        EXPECT_EQ(e.exterior, c.exterior) << c.nome;
    }
    // Only place kind 2, abroad, keeps the foreign address; the other kinds tried have it cleared.
    EXPECT_FALSE(fLimpaExterior(2));
    for (int tp : {1, 3, 4, 5, 6, 9})
        EXPECT_TRUE(fLimpaExterior(tp)) << tp;
}

TEST(CATValidacao, ItemsStandInOneListInTheirOrder)
{
    ValidacaoCAT v;
    // The lists hold missing fields, while the flags say what is present. Body part and agent,
    // both absent here, are inserted between the notice's fields and the place's.
    v.camposCAT = {u8("- Data Acidente"), u8("- Hora Acidente")};
    v.camposLocal = {u8("- Endereço")};
    v.camposAtendimento = {u8("- Hora Atendimento")};
    EXPECT_EQ(fItensValidacaoCAT(v),
              (QStringList{u8("- Data Acidente"), u8("- Hora Acidente"), u8("- Parte do Corpo Atingida"),
                           u8("- Agente Causador do Acidente"), u8("- Endereço")}))
        << "no attendance date: its time is not asked for";

    v.temDataAtendimento = true;
    v.temParte = true;
    EXPECT_EQ(fItensValidacaoCAT(v), (QStringList{u8("- Data Acidente"), u8("- Hora Acidente"),
                                                  u8("- Agente Causador do Acidente"), u8("- Endereço"),
                                                  u8("- Hora Atendimento")}));

    ValidacaoCAT completo;
    // With the three flags set and the field lists left empty there is nothing to ask for, which
    // is how a save is let through.
    completo.temParte = completo.temAgente = completo.temDataAtendimento = true;
    EXPECT_TRUE(fItensValidacaoCAT(completo).isEmpty());
}

TEST(CATListas, APickAddsOnlyRowsTheListDoesNotHold)
{
    // Row 7 is picked twice, so the function must compare the picks with each other as well as
    // with the ids already held.
    const QList<LinhaCatalogo> escolhidas{{5, "753030000", "Cabeça"}, {7, "753510000", "Pescoço"},
                                          {9, "755010000", "Mão"},     {7, "753510000", "Pescoço"}};
    QList<LinhaCatalogo> novas = fLinhasNovas({}, escolhidas);
    ASSERT_EQ(novas.size(), 3) << "a row picked twice is added once";
    EXPECT_EQ(novas[0].id, 5);
    EXPECT_EQ(novas[2].descricao, u8("Mão"));

    // The ids held are given in another order than the picks. Of 5, 7 and 9 only 9 is left to add.
    novas = fLinhasNovas({7, 5}, escolhidas);
    ASSERT_EQ(novas.size(), 1);
    EXPECT_EQ(novas[0].id, 9);
    EXPECT_TRUE(fLinhasNovas({5, 7, 9}, escolhidas).isEmpty());
}

TEST(CATComando, ANewNoticeIsReportedOnlyWhenCompanyAndClientReport)
{
    // Zero means reported, so the result is 0 only when both arguments are 0; a 1 on either side
    // gives 1.
    EXPECT_EQ(feSocialNovaCAT(0, 0), 0);
    EXPECT_EQ(feSocialNovaCAT(1, 0), 1);
    EXPECT_EQ(feSocialNovaCAT(0, 1), 1);
}

TEST(CATHoras, HoursWorkedAreTypedAsFourDigitsAndShownWithColon)
{
    // The value is the digits read as one number, not minutes: "08:30" gives 830. "0875" fails
    // because 75 is no minute, and "930" passes with three digits. Midnight is a valid 0, so
    // failure has to be -1.
    struct Caso {
        const char* texto;
        int valor;
    } casos[] = {{"0830", 830}, {"08:30", 830}, {"0000", 0}, {"1200", 1200}, {"930", 930},
                 {"0875", -1},  {"", -1},        {"12345", -1}};
    for (const Caso& c : casos)
        EXPECT_EQ(fHorasTrabalhadas(QString::fromUtf8(c.texto)), c.valor) << c.texto;
    EXPECT_EQ(fHorasTrabalhadasTexto(830), QStringLiteral("08:30"));
    EXPECT_EQ(fHorasTrabalhadasTexto(0), QStringLiteral("00:00"));
}

TEST(CATListas, FixedListsMatchTheirStoredCodes)
{
    // The size and both ends pin the list, so an item dropped or added is noticed.
    EXPECT_EQ(fItensTipoLogradouro().size(), 180);
    EXPECT_EQ(fItensTipoLogradouro().first(), QStringLiteral("A"));
    EXPECT_EQ(fItensTipoLogradouro().last(), QStringLiteral("ZIG"));
    EXPECT_TRUE(fItensTipoLogradouro().contains(QStringLiteral("A V")));
    // Checked by position: an item inserted earlier in either list would shift the ones after it.
    EXPECT_EQ(fItensTpInscricao().indexOf(QStringLiteral("CNO")), 3);
    EXPECT_EQ(fItensLateralidade().indexOf(QStringLiteral("Ambas")), 3);
}

} // namespace
