// The risk picker's add rule, without a screen or a server: the selection
// gets each agent once, with its group's data, NULL where the agent or the
// group has nothing, and "Todos »" takes the whole list wherever a search
// left its cursor.

#include "riskmaps/UIncluirRiscosRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vemo;

namespace {

// The groups as the picker reads them.
void grupos(ClientDataSet& ds)
{
    ds.FieldDefs() << FieldDef{"ID_Risco", FieldType::SmallInt} << FieldDef{"Descricao", FieldType::String, 50}
                   << FieldDef{"Cor", FieldType::String, 10} << FieldDef{"Tipo_Risco", FieldType::SmallInt}
                   << FieldDef{"codFatRisR", FieldType::String, 9} << FieldDef{"eSocial", FieldType::SmallInt};
    ds.CreateDataSet();
    ds.AppendRecord({1, "Físico", "clGreen", 1, "0201000", 0});
    // Group 4 has a NULL colour and group 5 a colour of two blanks. The copy test expects NULL in
    // the selection for both, so the two rows must stay different here.
    ds.AppendRecord({4, "Ergonômico/Psicossocial", QVariant(), 4, "", 1});
    ds.AppendRecord({5, "Mecânico/Acidente", "  ", 5, "", 1}); // a colour cleared to blanks
    ds.MergeChangeLog();
    ds.First();
}

// The agents of a group: id, description, code, unit, limit and flags.
void agentes(ClientDataSet& ds, const std::vector<QVariantList>& linhas)
{
    // grupo() refills a dataset that is already open, so the old structure goes first. Without the
    // clear, the thirteen definitions would be added again behind the old ones.
    ds.Close();
    ds.FieldDefs().clear();
    ds.FieldDefs() << FieldDef{"ID_Agente", FieldType::SmallInt} << FieldDef{"Descricao", FieldType::String, 160}
                   << FieldDef{"codFatRisA", FieldType::String, 9} << FieldDef{"ID_UniMedida", FieldType::SmallInt}
                   << FieldDef{"Limite_Tolerancia", FieldType::Float} << FieldDef{"Pontos_Avaliacao", FieldType::SmallInt}
                   << FieldDef{"PPRA", FieldType::SmallInt} << FieldDef{"LTCAT", FieldType::SmallInt}
                   << FieldDef{"PCMSO", FieldType::SmallInt} << FieldDef{"ASO", FieldType::SmallInt}
                   << FieldDef{"PPP", FieldType::SmallInt} << FieldDef{"S2240", FieldType::SmallInt}
                   << FieldDef{"tabeSocial", FieldType::SmallInt};
    ds.CreateDataSet();
    // An empty list still leaves the dataset open, only without rows. That is a different case
    // from a closed one, and the rules are tested with both.
    for (const QVariantList& l : linhas)
        ds.AppendRecord(l);
    ds.MergeChangeLog();
    ds.First();
}

// The values follow the field definitions above: Ruído has unit 3, limit 85.0 and, of the flags,
// only LTCAT at 1. Vibração has neither unit nor limit, which gives the NULL cases. The agents'
// ids and their descriptions sort alike, so the index on Descricao keeps Vibração last.
const std::vector<QVariantList> kFisicos = {
    {11, "Calor", "0201001", 7, 26.7, 0, 0, 0, 0, 0, 1, 0, 0},
    {12, "Ruído", "0201002", 3, 85.0, 0, 0, 1, 0, 0, 0, 0, 0},
    {13, "Vibração", "0201003", QVariant(), QVariant(), 1, 1, 1, 1, 1, 1, 1, 1},
};
const std::vector<QVariantList> kErgonomicos = {
    {41, "Postura inadequada", "", QVariant(), QVariant(), 1, 0, 1, 0, 0, 1, 1, 1},
};

struct Estado {
    ClientDataSet riscos;
    ClientDataSet agentes;
    ClientDataSet selecao;
    Estado()
    {
        // The groups' cursor is left on group 1, which is the group of the agents loaded next. The
        // two must match, because the agent rows do not say which group they belong to.
        grupos(riscos);
        ::agentes(agentes, kFisicos);
        pCriaRis_Selecionados(&selecao);
    }
    bool adiciona() { return fAdicionaAgente(&riscos, &agentes, &selecao); }
    // Returns how many rows were added, not how many are selected: 3 on an empty selection of the
    // physical agents, 0 when repeated.
    int todos() { return fAdicionaTodos(&riscos, &agentes, &selecao); }
    void grupo(int id, const std::vector<QVariantList>& linhas)
    {
        // Moves the group and replaces its agents together, as a change of group does. The
        // selection is not touched, so rows of the earlier group stay in it.
        riscos.Locate("ID_Risco", id);
        ::agentes(agentes, linhas);
    }
    // ID_Agente of the selection's rows, walked from the first as an opener does.
    std::vector<int> ids()
    {
        std::vector<int> r;
        // The walk moves the selection's own cursor and relies on the order the dataset gives, so
        // the expected ids check the order as well as the content.
        for (selecao.First(); !selecao.Eof(); selecao.Next())
            r.push_back(selecao.FieldByName("ID_Agente")->AsInteger());
        return r;
    }
};

TEST(IncluirRiscosRegras, SelectionRowsByWhatTheUserDid)
{
    const struct {
        const char* caso;
        std::function<void(Estado&)> passos;
        std::vector<int> esperado; // in the selection's order (Dsc_Agente)
    } casos[] = {
        {"one agent", [](Estado& e) { e.agentes.Locate("ID_Agente", 12); EXPECT_TRUE(e.adiciona()); }, {12}},
        {"same agent twice keeps one row",
         [](Estado& e) {
             e.agentes.Locate("ID_Agente", 12);
             EXPECT_TRUE(e.adiciona());
             EXPECT_FALSE(e.adiciona());
         },
         {12}},
        {"all, then one again and all again: nothing doubled",
         [](Estado& e) {
             EXPECT_EQ(e.todos(), 3);
             EXPECT_FALSE(e.adiciona());
             EXPECT_EQ(e.todos(), 0);
         },
         {11, 12, 13}},
        {"all after one: only the others",
         [](Estado& e) {
             e.agentes.Locate("ID_Agente", 13);
             e.adiciona();
             // Agent 13 is already there, so 3 agents less 1 gives 2 added.
             EXPECT_EQ(e.todos(), 2);
         },
         {11, 12, 13}},
        {"all after a search left the cursor on the last agent",
         [](Estado& e) {
             // The index ignores case, so the search for "vib" stops at "Vibração", the last row
             // in this order.
             e.agentes.AddIndex("IX_Descricao", "Descricao", ixCaseInsensitive);
             e.agentes.SetIndexName("IX_Descricao");
             e.agentes.FindNearest({"vib"});
             // Makes sure the case starts from the last row. From there, a walk that did not go
             // back to the first row would add 1 agent instead of 3.
             ASSERT_EQ(e.agentes.FieldByName("ID_Agente")->AsInteger(), 13);
             EXPECT_EQ(e.todos(), 3);
             EXPECT_EQ(e.agentes.FieldByName("ID_Agente")->AsInteger(), 13) << "the search's row stays current";
         },
         {11, 12, 13}},
        {"agents of two groups",
         [](Estado& e) {
             e.todos();
             // The selection is ordered by description across groups: Calor, Postura inadequada,
             // Ruído, Vibração. That is why 41 comes between 11 and 12.
             e.grupo(4, kErgonomicos);
             e.adiciona();
         },
         {11, 41, 12, 13}},
        {"an empty agent list adds nothing",
         [](Estado& e) {
             e.grupo(5, {});
             EXPECT_FALSE(e.adiciona());
             EXPECT_EQ(e.todos(), 0);
         },
         {}},
        {"a closed agent list adds nothing",
         [](Estado& e) {
             // Closed, the list has no current row to read, so both rules must notice this before
             // they use a field.
             e.agentes.Close();
             EXPECT_FALSE(e.adiciona());
             EXPECT_EQ(e.todos(), 0);
         },
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new state for each case, so that no selection, index or cursor passes to the next one.
        Estado e;
        c.passos(e);
        EXPECT_EQ(e.ids(), c.esperado);
    }
}

TEST(IncluirRiscosRegras, RowCopiesAgentAndGroupWithNullsWhereThereIsNothing)
{
    // (group, agent) -> the selection row's values.
    const struct {
        const char* caso;
        int grupo;
        std::vector<QVariantList> lista;
        int agente;
        QVariantList esperado; // fields below, in order
    } casos[] = {
        {"group with colour, agent with unit and limit", 1, kFisicos, 12,
         {"Ruído", "0201002", "Físico", "0201000", 1, 12, 3, 85.0, "clGreen", 1, 0, 0, 1, 0, 0, 0, 0}},
        {"agent without unit and limit", 1, kFisicos, 13,
         {"Vibração", "0201003", "Físico", "0201000", 1, 13, QVariant(), QVariant(), "clGreen", 1, 1, 1, 1, 1, 1, 1, 1}},
        {"group without colour", 4, kErgonomicos, 41,
         {"Postura inadequada", "", "Ergonômico/Psicossocial", "", 4, 41, QVariant(), QVariant(), QVariant(), 4, 1, 0, 1,
          0, 0, 1, 1}},
        {"group whose colour is blank", 5, kErgonomicos, 41,
         {"Postura inadequada", "", "Mecânico/Acidente", "", 5, 41, QVariant(), QVariant(), QVariant(), 5, 1, 0, 1, 0, 0,
          1, 1}},
    };
    // The names run parallel to the values of esperado and are read with the same index. A field
    // added here needs a value at the same place in every case.
    const QStringList campos = {"Dsc_Agente", "codFatRisA", "Dsc_Risco", "codFatRisR", "ID_Risco", "ID_Agente",
                                "ID_UniMedida", "Limite_Tolerancia", "CorRisco", "Tipo_Risco", "Pontos_Avaliacao",
                                "PPRA", "LTCAT", "PCMSO", "ASO", "PPP", "S2240"};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Estado e;
        // The last case puts group 5 over the agents of kErgonomicos. Its row must then show
        // ID_Risco 5, which proves that the group's data comes from the groups' cursor.
        e.grupo(c.grupo, c.lista);
        e.agentes.Locate("ID_Agente", c.agente);
        ASSERT_TRUE(e.adiciona());
        e.selecao.First();
        for (int i = 0; i < campos.size(); ++i) {
            SCOPED_TRACE(campos[i].toStdString());
            const Field* f = e.selecao.FieldByName(campos[i]);
            const QVariant& v = c.esperado[i];
            // The branch is chosen by the type of the expected value. An empty QVariant demands a
            // real NULL, while an empty string, such as the code of agent 41, goes to the text
            // branch and is compared only as text.
            if (v.isNull()) {
                EXPECT_TRUE(f->IsNull()) << f->AsString().toStdString();
            } else if (v.typeId() == QMetaType::Double) {
                EXPECT_DOUBLE_EQ(f->AsFloat(), v.toDouble());
            } else if (v.typeId() == QMetaType::Int) {
                // Checked apart from the number, because a NULL read as 0 would otherwise pass for
                // a flag that is expected to be 0.
                EXPECT_FALSE(f->IsNull());
                EXPECT_EQ(f->AsInteger(), v.toInt());
            } else {
                EXPECT_EQ(f->AsString(), v.toString());
            }
        }
    }
}

} // namespace
