#pragma once
// The texts of a printed bank slip, worked out from a title without a
// screen: the slip form (bankcollection/boleto) lays them into its fields.

#include "bkCobranca.h"

#include <QHash>

namespace vemo::cobranca {

struct TbkTextosBoleto {
    // Field name of the slip form -> its text; memo fields hold their lines
    // joined by "\n".
    QHash<QString, QString> Campos;
    QString CodigoBanco; // fitted to 3 digits
    QString Titulo;      // "Cobrança - <bank> - Sacado: <payer>"
    TbkCobCodBar CodigoBarras;
};

// The instruction lines: discount, abatement, fine, interest, protest, then
// the title's own Instrucoes.
QStringList fInstrucoesBoleto(const TbkTitulo& titulo);
// The receipt's discount box: the discount and the abatement given in reais.
Currency fDescontoBoleto(const TbkTitulo& titulo);
// The kind printed on the slip ("DM", "DS", ...); empty for bank 399.
QString fEspecieBoleto(const QString& codigoBanco, TEspecieDocumento especie);

// Every text of the slip of the title (the bank class's FormatarBoleto
// applied when it has one). Raises the bank classes' messages.
TbkTextosBoleto fTextosBoleto(const TbkTitulo& titulo);

} // namespace vemo::cobranca
