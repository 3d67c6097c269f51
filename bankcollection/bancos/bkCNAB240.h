#pragma once
// What banks 001 and 104 share in the CNAB240 layout: the codes of the
// segments (inscription kinds, movement, document kind, protest), the
// payer's segment Q, the two trailers, and the whole return reader with the
// segment T and U fields both banks keep at the same places. A bank adds its
// own fields through the reader's hooks.

#include "bkCNAB.h"

#include <functional>

namespace vemo::cobranca {

// Inscription kind in one digit: "1" person, "2" company; anything else "3"
// for the beneficiary of the headers and "9" for the payer of segment Q.
QString fTipoInscricao1(TTipoInscricao tipo, bool sacado);

// The movement code of segments P and Q by TipoOcorrencia; an occurrence the
// layout cannot say is refused ("Ocorrência inválida em remessa - ...").
QString fCodigoMovimento240(const TbkTitulo& titulo);

// The document kind code of segment P ("99" for a kind without a code);
// bank 104 has one for insurance policies ("20"), bank 001 does not.
QString fCodigoEspecie240(TEspecieDocumento especie, bool comApolice);

// Positions 221-223 of segment P: "1" and the days from the due date to the
// protest date when that date comes after the due date, else "3" and "00".
void pProtesto240(TbkRegistro& r, const TbkTitulo& titulo);

// Segment Q of the title: sequencia is its number in the batch; the 3
// characters at 210-212 are "000" (bank 001) or blanks (bank 104).
QString fSegmentoQ240(const QString& banco, const TbkTitulo& titulo, int sequencia, const char* pos210);

// The batch trailer (record count of the batch) and the file trailer (one
// batch; linhas counts every line of the file, this one too).
QString fTrailerLote240(const QString& banco, int registros);
QString fTrailerArquivo240(const QString& banco, int linhas);

// The return occurrence of segment T's code (16-17), the same table for both
// banks.
TTipoOcorrencia fTipoOcorrenciaRetorno240(int codigo);

// What a bank adds to the shared return reader.
struct TbkRetorno240 {
    QString Codigo; // "001"
    QString Nome;   // "Banco do Brasil"
    // The fewest lines a return may have before the empty-return message.
    int MinimoLinhas = 1;
    // The file number and date of the batch header (line 2).
    std::function<void(TbkCobranca&, const QString& lote)> Lote;
    // The beneficiary of each title from the file header.
    std::function<void(TbkTitulo&, const QString& header)> Cedente;
    // The bank's own fields of segment T and U.
    std::function<void(TbkTitulo&, const QString& linha)> SegmentoT;
    std::function<void(TbkTitulo&, const QString& linha)> SegmentoU;
};

// Reads a CNAB240 return into cobranca.Titulos: clears them; checks the
// lines' count, the header's width (240), kind (143 "2"), bank (1-3) and
// record type (8 "0"), and the batch header's "T01" (9-11). From the third
// line up to the batch trailer each T segment starts a fresh title, the U
// segment right after it completes it, and the title is added; a line that
// is neither T nor U is passed over. The last two lines are the trailers.
bool pLerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno, const TbkRetorno240& banco);

} // namespace vemo::cobranca
