/*
 * Keeps an in-memory list of chosen agents, each row joining an agent with the risk group it was
 * picked under. The selection must first be created, which gives it its fields and opens it; after
 * that agents enter one at a time or as a whole list. The bulk path calls the single one for each
 * row, so both share the same duplicate check and the same copying. Group values come from
 * wherever the cursor of the groups dataset stands at that moment.
 */
#include "UIncluirRiscosRegras.h"

#include "core/UCamposModulos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QScopeGuard>
#include <QString>
#include <QVariant>

namespace vemo {

namespace {

QVariant valorDe(const ClientDataSet* Cds, const char* campo)
{
    return Cds->FieldByName(QString::fromLatin1(campo))->Value();
}

// NULL for an empty text as well: a group whose colour was cleared has none.
QVariant corOuNula(const QVariant& v)
{
    // Blanks count as empty too: a colour of "  " is stored as NULL, while any other text goes
    // through untrimmed.
    return v.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty() ? v : QVariant();
}

} // namespace

void pCriaRis_Selecionados(ClientDataSet* Cds)
{
    // Closing and dropping the old fields first lets the same dataset be set up again: a second
    // call starts over instead of adding the fields twice.
    Cds->Close();
    Cds->ClearFields();
    pAdicionaCampos(*Cds, {{"Dsc_Agente", FieldType::String, 260, "Agente", true},
                           {"codFatRisA", FieldType::String, 10, "Código", true},
                           {"Dsc_Risco", FieldType::String, 50, "Grupo de Risco", true},
                           {"codFatRisR", FieldType::String, 10, "Código", true},
                           {"ID_Risco", FieldType::SmallInt, 0, "ID_Risco"},
                           {"ID_Agente", FieldType::SmallInt, 0, "ID_Agente"},
                           {"ID_UniMedida", FieldType::SmallInt, 0, "ID_UniMedida"},
                           {"Limite_Tolerancia", FieldType::Float, 0, "Limite_Tolerancia"},
                           {"CorRisco", FieldType::String, 10, "CorRisco"},
                           {"Tipo_Risco", FieldType::SmallInt, 0, "Tipo_Risco"},
                           {"Pontos_Avaliacao", FieldType::SmallInt, 0, "Pontos_Avaliacao"},
                           {"PPRA", FieldType::SmallInt, 0, "PPRA"},
                           {"LTCAT", FieldType::SmallInt, 0, "LTCAT"},
                           {"PCMSO", FieldType::SmallInt, 0, "PCMSO"},
                           {"ASO", FieldType::SmallInt, 0, "ASO"},
                           {"PPP", FieldType::SmallInt, 0, "PPP"},
                           {"S2240", FieldType::SmallInt, 0, "S2240"}});
    // Only a selection in memory: a removed row leaves nothing behind.
    Cds->SetLogChanges(false);
    Cds->CreateDataSet();
    Cds->SetIndexFieldNames(QStringLiteral("Dsc_Agente"));
}

bool fAdicionaAgente(ClientDataSet* CdsRiscos, ClientDataSet* CdsAgentes, ClientDataSet* CdsSel)
{
    if (!CdsAgentes->Active() || CdsAgentes->IsEmpty())
        return false;
    const QVariant agente = valorDe(CdsAgentes, "ID_Agente");
    // A null Lookup result means that no selected row has this agent. The group is not part of the
    // key, so an agent picked under one group is refused under another.
    if (!CdsSel->Lookup(QStringLiteral("ID_Agente"), {agente}, QStringLiteral("ID_Agente")).isNull())
        return false;
    CdsSel->Append();
    const auto copia = [CdsSel](const char* destino, const QVariant& v) {
        CdsSel->FieldByName(QString::fromLatin1(destino))->SetValue(v);
    };
    copia("ID_Risco", valorDe(CdsRiscos, "ID_Risco"));
    copia("codFatRisR", valorDe(CdsRiscos, "codFatRisR"));
    // Both sources call their text Descricao, and both have a code; the selection stores them
    // under separate names, so these copies are written out one by one instead of joining the
    // same-name loop below.
    copia("Dsc_Risco", valorDe(CdsRiscos, "Descricao"));
    copia("ID_Agente", agente);
    copia("codFatRisA", valorDe(CdsAgentes, "codFatRisA"));
    copia("Dsc_Agente", valorDe(CdsAgentes, "Descricao"));
    for (const char* campo : {"PPRA", "LTCAT", "PCMSO", "ASO", "PPP", "Pontos_Avaliacao", "S2240", "ID_UniMedida",
                              "Limite_Tolerancia"})
        copia(campo, valorDe(CdsAgentes, campo));
    copia("CorRisco", corOuNula(valorDe(CdsRiscos, "Cor")));
    copia("Tipo_Risco", valorDe(CdsRiscos, "Tipo_Risco"));
    CdsSel->Post();
    return true;
}

int fAdicionaTodos(ClientDataSet* CdsRiscos, ClientDataSet* CdsAgentes, ClientDataSet* CdsSel)
{
    if (!CdsAgentes->Active() || CdsAgentes->IsEmpty())
        return 0;
    // The walk below moves the cursor, so the user's row is remembered before it starts.
    const Bookmark atual = CdsAgentes->GetBookmark();
    int adicionados = 0;
    CdsAgentes->DisableControls();
    CdsSel->DisableControls();
    // Runs on every way out, an exception included, so neither dataset is left with its controls
    // disabled.
    const auto religa = qScopeGuard([&] {
        CdsAgentes->EnableControls();
        CdsSel->EnableControls();
    });
    // Only the agents' cursor moves; every row added here carries the same current group. With
    // five agents listed and two of them already selected, the result is 3.
    for (CdsAgentes->First(); !CdsAgentes->Eof(); CdsAgentes->Next()) {
        if (fAdicionaAgente(CdsRiscos, CdsAgentes, CdsSel))
            ++adicionados;
    }
    if (CdsAgentes->BookmarkValid(atual))
        CdsAgentes->GotoBookmark(atual);
    return adicionados;
}

} // namespace vemo
