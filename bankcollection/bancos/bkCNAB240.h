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
// The kind of a one-digit code: "1" person, "2" company, anything else other.
TTipoInscricao fTipoInscricaoDe1(const QString& codigo);

// The movement code of segments P and Q by TipoOcorrencia; an occurrence the
// layout cannot say is refused ("Ocorrência inválida em remessa - ...").
QString fCodigoMovimento240(const TbkTitulo& titulo);

// The document kind code of segment P ("99" for a kind without a code);
// bank 104 has one for insurance policies ("20"), bank 001 does not.
QString fCodigoEspecie240(TEspecieDocumento especie, bool comApolice);

// Positions 221-223 of segment P: "1" and the days from the due date to the
// protest date when that date comes after the due date, else "3" and "00".
void pProtesto240(TbkRegistro& r, const TbkTitulo& titulo);

// Positions 224-227 of segment P: "1" and the days from the due date to the
// write-off date when that date comes after the due date, else "2" and "000".
void pBaixa240(TbkRegistro& r, const TbkTitulo& titulo);

// Segment Q of the title: sequencia is its number in the batch; the 3
// characters at 210-212 are "000" (bank 001) or blanks (bank 104). With
// comCedente the title's beneficiary fills 154-209 (kind "1"/"2"/"9", CPF or
// CNPJ, name) where the others leave zeros and blanks.
QString fSegmentoQ240(const QString& banco, const TbkTitulo& titulo, int sequencia, const char* pos210,
                      bool comCedente = false);

// The batch trailer (record count of the batch) and the file trailer (one
// batch; linhas counts every line of the file, this one too; the account
// count at 30-35 blank, or "000000" when contasZeros).
// The batch trailer may carry the count and the total in cents of the
// titles (24-29, 30-46), zeros when not given; the "descontada" count and
// total (70-92) are zeros, the "caucionada" ones (47-69) blanks unless
// caucionadaZeros (bank 104's layout has zeros there).
QString fTrailerLote240(const QString& banco, int registros, int titulos = 0, qint64 centavos = 0,
                        bool caucionadaZeros = false);
QString fTrailerArquivo240(const QString& banco, int linhas, bool contasZeros = false);

// The return occurrence of segment T's code (16-17), the same table for both
// banks.
TTipoOcorrencia fTipoOcorrenciaRetorno240(int codigo);

// What a bank adds to the shared remittance writer: its code and name, the
// two headers, segment P and the three characters of segment Q at 210-212.
struct TbkRemessa240 {
    QString Codigo; // "001"
    QString Nome;   // "Banco do Brasil"
    std::function<QString(const TbkCobranca&, const TbkTitulo&)> HeaderArquivo;
    std::function<QString(const TbkCobranca&, const TbkTitulo&)> HeaderLote;
    std::function<QString(const TbkTitulo&, int sequencia)> SegmentoP;
    // Segment Q from 210 on: these characters, blanks to the end.
    const char* Q210 = "000";
    // The message of a later title of another bank (the first title's, and
    // every title's when not set, is "O título (Nosso Número: %s) não
    // pertence ao banco %s (%s)").
    std::function<QString(const TbkTitulo&)> MsgTituloDeOutroBanco;
    // A bank that writes more segments than P and Q: every segment of the
    // title from its first sequence number on (P and Q when not set).
    std::function<QStringList(const TbkTitulo&, int sequencia)> Segmentos;
    // A bank's own trailers: the batch's with its record count, title count
    // and the titles' total in cents; the file's with every line of the file.
    std::function<QString(int registros, int titulos, qint64 centavos)> TrailerLote;
    std::function<QString(int linhas)> TrailerArquivo;
};

// The remittance of a bank that writes segments P and Q: its code and name,
// the two headers, segment P and segment Q's characters from 210 on; the
// other hooks stay unset for the bank to add.
TbkRemessa240 fRemessa240(const QString& codigo, const QString& nome,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& headerArquivo,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& headerLote,
                          const std::function<QString(const TbkTitulo&, int sequencia)>& segmentoP, const char* q210);

// A batch trailer of the count alone: code, "0001", "5", 9 blanks, the
// count in 6 digits and blanks to 240.
QString fTrailerLote240Contagem(const QString& banco, int registros);

// Writes a CNAB240 remittance of one batch: no title raises "Não há títulos
// para gerar remessa"; the first title must be of the bank; then the file
// header, the batch header, P and Q of each title (each checked for its bank
// and due date), the batch trailer and the file trailer. Lines of the
// remittance are replaced only when all are written.
bool pGerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa, const TbkRemessa240& banco);

// What a bank adds to the shared return reader.
struct TbkRetorno240 {
    QString Codigo; // "001"
    QString Nome;   // "Banco do Brasil"
    // The fewest lines a return may have before the empty-return message.
    int MinimoLinhas = 1;
    // The last position of the file number that starts at 184 in the batch
    // header.
    int FimNumeroArquivo = 191;
    // The beneficiary's code from the file header (and any field of the
    // beneficiary the bank's header keeps at other places than the shared
    // ones: it runs after them).
    std::function<void(TbkTitulo&, const QString& header)> CodigoCedente;
    // The file's date and number when the bank reads them elsewhere than the
    // batch header's 192-199 and 184.
    std::function<void(TbkCobranca&, const QString& header, const QString& lote)> Arquivo;
    // False when the bank's segment T (U) keeps its fields at other places:
    // only the occurrence code (T 16-17) is then read by the shared reader.
    bool CamposT = true;
    bool CamposU = true;
    // The bank's own fields of segment T and U.
    std::function<void(TbkTitulo&, const QString& linha)> SegmentoT;
    std::function<void(TbkTitulo&, const QString& linha)> SegmentoU;
};

// Reads a CNAB240 return into cobranca.Titulos: clears them; checks the
// lines' count, the header's width (240), kind (143 "2"), bank (1-3) and
// record type (8 "0"), and the batch header's "T01" (9-11), whose date
// (192-199) and number (from 184) become the file's. From the third line up
// to the batch trailer each T segment starts a fresh title, the U segment
// right after it completes it, and the title is added; a line that is
// neither T nor U is passed over. The last two lines are the trailers.
bool pLerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno, const TbkRetorno240& banco);

// GerarRemessa of a bank that writes both layouts: CNAB240 or CNAB400 by the
// collection's layout; any other writes nothing and answers false.
bool pGerarRemessa240Ou400(TbkCobranca& cobranca, QStringList& remessa,
                           bool (*gerarCNAB240)(TbkCobranca&, QStringList&),
                           bool (*gerarCNAB400)(TbkCobranca&, QStringList&));

// LerRetorno of a bank that reads both layouts: a first line of 240
// characters is read by lerCNAB240; any other goes through the CNAB400
// checks (pConfereRetorno400) and lerCNAB400.
bool pLerRetorno240Ou400(TbkCobranca& cobranca, const QStringList& retorno,
                         bool (*lerCNAB240)(TbkCobranca&, const QStringList&),
                         bool (*lerCNAB400)(TbkCobranca&, const QStringList&));

} // namespace vemo::cobranca
