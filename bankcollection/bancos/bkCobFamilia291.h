#pragma once
// What banks 291, 320, 394 and 745 share for their CNAB400 files: the
// dispatch of GerarRemessa and LerRetorno, the writer's frame and the part of
// the detail they lay out alike (positions 108-351), the frame of the return
// reader (header checks, the fields every detail gives) and the lookup of a
// return code in a bank's table. Each bank gives its own header, the rest of
// its detail, its tables and the fields only it reads.

#include "bkCNAB.h"

#include <QHash>

#include <functional>

namespace vemo::cobranca {

class TbkRegistro;

// The command and document-kind codes of a bank: anything outside its
// tables is written "00".
struct TbkCodigosRemessa {
    QHash<int, const char*> comandos; // TTipoOcorrencia -> code
    QHash<int, const char*> especies; // TEspecieDocumento -> code
};

// A remittance writer of the family.
struct TbkRemessaFamilia {
    QString codigo, nome;
    const TbkCodigosRemessa* codigos;
    std::function<QString(const TbkCobranca&, const TbkTitulo&)> header;
    // The detail's positions 1-107; the shared 108-351 follow.
    std::function<void(TbkRegistro&, const TbkTitulo&)> inicioDetalhe;
    // The detail's positions 352-394.
    QString fimDetalhe;
    // The trailer; none: "9", blanks and the sequence number.
    std::function<QString(const TbkCobranca&, int sequencia)> trailer;
};

// GerarRemessa of the family: CNAB400 writes through the writer, any other
// layout writes nothing and answers false.
bool pGerarRemessaFamilia(TbkCobranca& cobranca, QStringList& remessa,
                          bool (*gerarCNAB400)(TbkCobranca&, QStringList&));
// The writer's frame: the header from title 0, one detail per title of the
// bank (another bank's title stops the file), the trailer.
bool pGerarRemessaCNAB400Familia(TbkCobranca& cobranca, QStringList& remessa, const TbkRemessaFamilia& banco);

// The nosso número written left-aligned at inicio over largura characters,
// filled with zeros or blanks; a longer one is refused, naming the title
// (cut, it would name another title).
void pNossoNumeroEsquerda(TbkRegistro& r, int inicio, int largura, const TbkTitulo& t, bool zeros);

// A return reader of the family.
struct TbkRetornoFamilia {
    QString codigo, nome;
    const TbkTabelaOcorrencias* ocorrencias;
    // The file number's positions in the header; 0: not read.
    int inicioNumeroArquivo = 0, fimNumeroArquivo = 0;
    // A header of bank "000" named "REDFACTOR" (80-88) is the bank's too.
    bool aceitaRedFactor = false;
    // The fields only this bank reads.
    std::function<void(TbkTitulo&, const QString& linha)> lerDetalhe;
};

// LerRetorno of the family: empty, CNAB240 (which the family does not read)
// and another length are refused; a CNAB400 file goes to the reader.
bool pLerRetornoFamilia(TbkCobranca& cobranca, const QStringList& retorno,
                        bool (*lerCNAB400)(TbkCobranca&, const QStringList&), const QString& codigo,
                        const QString& nome);
// The reader's frame: header checks, file date and number, one title per
// detail with the fields every bank of the family reads.
bool pLerRetornoCNAB400Familia(TbkCobranca& cobranca, const QStringList& retorno, const TbkRetornoFamilia& banco);

} // namespace vemo::cobranca
