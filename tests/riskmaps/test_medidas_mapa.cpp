// The measures a map takes from the control-measure catalogue, without a
// screen or a server: which views a new row shows on, what it copies from the
// catalogue, and what a measure the map already holds becomes.

#include "riskmaps/UMedidasMapa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::riskmaps;

namespace {

void catalogo(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_MedControle", FieldType::SmallInt} << FieldDef{"Descricao", FieldType::String, 100}
                   << FieldDef{"Aplicacao", FieldType::SmallInt} << FieldDef{"Prioridade", FieldType::SmallInt}
                   << FieldDef{"Metodologia_ST", FieldType::Memo} << FieldDef{"Metodologia_SO", FieldType::Memo};
    ds.CreateDataSet();
}

void lista(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_MapRisco", FieldType::Integer} << FieldDef{"ID_Lotacao", FieldType::Integer}
                   << FieldDef{"ID_Cargo", FieldType::Integer} << FieldDef{"ID_Agente", FieldType::SmallInt}
                   << FieldDef{"ID_Levantamento", FieldType::SmallInt} << FieldDef{"ID_MedControle", FieldType::SmallInt}
                   << FieldDef{"Dsc_MedControle", FieldType::String, 100} << FieldDef{"MR_Nivel", FieldType::SmallInt}
                   << FieldDef{"ST", FieldType::SmallInt} << FieldDef{"SO", FieldType::SmallInt}
                   << FieldDef{"Prioridade_ST", FieldType::SmallInt} << FieldDef{"Prioridade_SO", FieldType::SmallInt}
                   << FieldDef{"Situacao_ST", FieldType::SmallInt} << FieldDef{"Situacao_SO", FieldType::SmallInt}
                   << FieldDef{"Metodologia_ST", FieldType::Memo} << FieldDef{"Metodologia_SO", FieldType::Memo}
                   << FieldDef{"Status", FieldType::SmallInt} << FieldDef{"ID_Usu_Cad", FieldType::Integer};
    ds.CreateDataSet();
}

int valor(ClientDataSet& ds, const char* campo)
{
    return ds.FieldByName(QString::fromLatin1(campo))->AsInteger();
}

} // namespace

TEST(MedidasMapa, TheViewsANewMeasureShowsOnFollowItsApplicationAndTheViewItWasChosenOn)
{
    struct Caso {
        int aplicacao;
        bool saude;
        int st, so;
    };
    // Aplicacao: 0 safety and health, 1 safety, 2 health. 0 shows the row.
    const Caso casos[] = {
        {0, false, 0, 0}, {1, false, 0, 1}, {2, false, 1, 0},
        {0, true, 1, 0},  {1, true, 1, 1},  {2, true, 1, 0},
    };
    for (const Caso& c : casos) {
        const FlagsMedida f = fFlagsMedida(c.aplicacao, c.saude);
        EXPECT_EQ(f.ST, c.st) << c.aplicacao << " saude " << c.saude;
        EXPECT_EQ(f.SO, c.so) << c.aplicacao << " saude " << c.saude;
    }
}

TEST(MedidasMapa, ANewRowCopiesTheCatalogueAndItsPlaceAndAMeasureHeldIsSkippedOrShownAgain)
{
    ClientDataSet cat, l;
    catalogo(cat);
    lista(l);
    cat.AppendRecord({7, "Enclausuramento da fonte", 1, 4, "Avaliar ruído anual", QVariant()});
    cat.AppendRecord({9, "Audiometria de controle", 2, 6, QString(), "Conforme NR-7"});

    DestinoMedida d;
    d.ID_MapRisco = 30;
    d.ID_Lotacao = 25;
    d.ID_Levantamento = 2;
    d.MR_Nivel = kNivelAmbiente;
    d.ID_Usu_Cad = 11;
    EXPECT_EQ(fIncluiMedidas(&l, &cat, d, false), 2);
    ASSERT_EQ(l.RecordCount(), 2);

    ASSERT_TRUE(l.Locate("ID_MedControle", 7));
    EXPECT_EQ(valor(l, "ID_MapRisco"), 30);
    EXPECT_EQ(valor(l, "ID_Lotacao"), 25);
    EXPECT_EQ(valor(l, "ID_Cargo"), 0);
    EXPECT_EQ(valor(l, "ID_Agente"), 0);
    EXPECT_EQ(valor(l, "ID_Levantamento"), 2);
    EXPECT_EQ(valor(l, "MR_Nivel"), kNivelAmbiente);
    EXPECT_EQ(l.FieldByName("Dsc_MedControle")->AsString(), "Enclausuramento da fonte");
    EXPECT_EQ(valor(l, "ST"), 0);
    EXPECT_EQ(valor(l, "SO"), 1);
    EXPECT_EQ(valor(l, "Prioridade_ST"), 4);
    EXPECT_EQ(valor(l, "Prioridade_SO"), 4);
    EXPECT_EQ(valor(l, "Situacao_ST"), 0);
    EXPECT_EQ(valor(l, "Situacao_SO"), 0);
    EXPECT_EQ(l.FieldByName("Metodologia_ST")->AsString(), "Avaliar ruído anual");
    EXPECT_TRUE(l.FieldByName("Metodologia_SO")->IsNull()); // the catalogue has no text
    EXPECT_EQ(valor(l, "Status"), 0);
    EXPECT_EQ(valor(l, "ID_Usu_Cad"), 11);
    ASSERT_TRUE(l.Locate("ID_MedControle", 9));
    EXPECT_EQ(valor(l, "ST"), 1);
    EXPECT_EQ(valor(l, "SO"), 0);
    EXPECT_TRUE(l.FieldByName("Metodologia_ST")->IsNull());

    // Chosen again: an environment's list leaves it as it is...
    l.Edit();
    l.FieldByName("ST")->SetAsInteger(1);
    l.Post();
    EXPECT_EQ(fIncluiMedidas(&l, &cat, d, false), 0);
    EXPECT_EQ(l.RecordCount(), 2);
    // ...the map's actions show it again on the view it is chosen on, and on
    // that view only.
    d.bAbaSaude = false;
    EXPECT_EQ(fIncluiMedidas(&l, &cat, d, true), 2);
    EXPECT_EQ(l.RecordCount(), 2);
    ASSERT_TRUE(l.Locate("ID_MedControle", 9));
    EXPECT_EQ(valor(l, "ST"), 0);
    ASSERT_TRUE(l.Locate("ID_MedControle", 7));
    EXPECT_EQ(valor(l, "SO"), 1);
}
