/*
 * Attaches text handlers to the working-time fields of a dataset and takes them off again.
 * Attaching changes no stored value, only the text a field gives for display or for editing.
 */
#include "UFormatoJornada.h"

#include "UMRLotacoesRegras.h"

#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"

namespace vemo {

using namespace riskmaps;

namespace {

const char* const kCamposJornada[] = {"Jornada_Diaria", "RegRevezaX", "RegRevezaY"};

} // namespace

void pFormatoJornada(ClientDataSet* Linha)
{
    for (const char* c : kCamposJornada) {
        // A field the dataset lacks is skipped, so rows with only some of the three work too.
        if (Field* f = Linha->FindField(QString::fromLatin1(c))) {
            const bool diaria = QLatin1String(c) == QLatin1String("Jornada_Diaria");
            f->OnGetText = [diaria](Field& campo, QString& texto, bool bExibe) {
                const ClientDataSet* ds = campo.DataSet();
                // Read at each call, so the rotation fields follow the Tipo_Reveza of the row
                // being drawn.
                const bool horas = diaria || fInteiroCampo(ds, "Tipo_Reveza") == 0;
                texto = bExibe ? fTextoJornada(campo.IsNull() ? QVariant() : campo.Value(), horas)
                               : fEdicaoJornada(campo.IsNull() ? QVariant() : campo.Value(), horas);
            };
        }
    }
}

void pSemFormatoJornada(ClientDataSet* Linha)
{
    if (!Linha)
        return;
    for (const char* c : kCamposJornada)
        if (Field* f = Linha->FindField(QString::fromLatin1(c)))
            f->OnGetText = nullptr;
}

} // namespace vemo
