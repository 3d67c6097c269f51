#include "UMedidasMapa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <QString>
#include <QVariant>

namespace vemo::riskmaps {

FlagsMedida fFlagsMedida(int iAplicacao, bool bAbaSaude)
{
    FlagsMedida f;
    f.ST = (bAbaSaude || iAplicacao == 2) ? 1 : 0;
    f.SO = iAplicacao == 1 ? 1 : 0;
    return f;
}

namespace {

void poe(ClientDataSet* ds, const char* campo, const QVariant& v)
{
    ds->FieldByName(QString::fromLatin1(campo))->SetValue(v);
}

// A catalogue column the selection may not carry (a search over fewer
// columns): null then.
QVariant le(ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

} // namespace

void pNovaMedida(ClientDataSet* lista, ClientDataSet* escolhida, const DestinoMedida& d)
{
    const QVariant aplicacao = le(escolhida, "Aplicacao");
    const FlagsMedida flags = fFlagsMedida(aplicacao.isNull() ? 0 : aplicacao.toInt(), d.bAbaSaude);
    const QVariant prioridade = le(escolhida, "Prioridade");
    lista->Append();
    if (d.ID_MapRisco > 0)
        poe(lista, "ID_MapRisco", d.ID_MapRisco);
    poe(lista, "ID_Lotacao", d.ID_Lotacao);
    poe(lista, "ID_Cargo", d.ID_Cargo);
    poe(lista, "ID_Agente", d.ID_Agente);
    poe(lista, "ID_Levantamento", d.ID_Levantamento);
    poe(lista, "ID_MedControle", escolhida->FieldByName(QStringLiteral("ID_MedControle"))->Value());
    poe(lista, "Dsc_MedControle", escolhida->FieldByName(QStringLiteral("Descricao"))->AsString());
    poe(lista, "MR_Nivel", d.MR_Nivel);
    poe(lista, "ST", flags.ST);
    poe(lista, "Prioridade_ST", prioridade);
    poe(lista, "Situacao_ST", 0);
    poe(lista, "SO", flags.SO);
    poe(lista, "Prioridade_SO", prioridade);
    poe(lista, "Situacao_SO", 0);
    for (const char* m : {"Metodologia_ST", "Metodologia_SO"}) {
        const QVariant texto = le(escolhida, m);
        if (!texto.toString().isEmpty())
            poe(lista, m, texto);
    }
    poe(lista, "Status", 0);
    poe(lista, "ID_Usu_Cad", d.ID_Usu_Cad);
    lista->Post();
}

int fIncluiMedidas(ClientDataSet* lista, ClientDataSet* escolhidas, const DestinoMedida& d, bool bReexibe)
{
    int n = 0;
    for (escolhidas->First(); !escolhidas->Eof(); escolhidas->Next()) {
        const QVariant id = escolhidas->FieldByName(QStringLiteral("ID_MedControle"))->Value();
        if (lista->Locate(QStringLiteral("ID_MedControle"), id)) {
            if (!bReexibe)
                continue;
            lista->Edit();
            poe(lista, d.bAbaSaude ? "SO" : "ST", 0);
            lista->Post();
        } else {
            pNovaMedida(lista, escolhidas, d);
        }
        ++n;
    }
    return n;
}

} // namespace vemo::riskmaps
