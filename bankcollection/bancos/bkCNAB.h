#pragma once
// What the bank classes share to write and read fixed-width CNAB records:
// a record built field by field at stated positions (so a layout reads as
// its bank's table and a gap or an overlap is caught at once), the readers
// of dates, amounts and numbers of a return record, and the messages every
// bank gives in the same words.

#include "bankcollection/cobranca/bkBancos.h"
#include "bankcollection/cobranca/bkCobranca.h"

#include <QStringList>

#include <functional>

namespace vemo::cobranca {

// One fixed-width record. Each field names its first position (1-based);
// it must start right after the previous one, else the layout itself is
// wrong and the writing stops. Fim checks the record's width.
//
// A number or an amount is never cut to its field: one with more digits
// than the field holds (leading zeros aside), or a negative one, stops the
// writing with a message that gives the value, the field's position and
// width and, for a title's record, names the title.
class TbkRegistro {
public:
    explicit TbkRegistro(int tamanho = 400);
    // A record of the title (its messages name it).
    explicit TbkRegistro(const TbkTitulo& titulo, int tamanho = 400);

    // AjustarCampo right-aligned, fill "0".
    TbkRegistro& N(int inicio, int tamanho, const QString& valor);
    TbkRegistro& N(int inicio, int tamanho, qint64 valor);
    // AjustarCampo left-aligned, blank fill (a longer value is cut on the right).
    TbkRegistro& A(int inicio, int tamanho, const QString& valor);
    // AjustarCampo right-aligned, blank fill.
    TbkRegistro& R(int inicio, int tamanho, const QString& valor);
    // AjustarCampo left-aligned, filled with "0" on the right.
    TbkRegistro& A0(int inicio, int tamanho, const QString& valor);
    // A constant, written as it is.
    TbkRegistro& L(int inicio, const QString& texto);
    TbkRegistro& L(int inicio, const char* texto);
    // Blanks or zeros over a width.
    TbkRegistro& Brancos(int inicio, int tamanho);
    TbkRegistro& Zeros(int inicio, int tamanho);
    // A date as "ddmmyy"; no date: "000000".
    TbkRegistro& D6(int inicio, const QDate& data);
    // A date as "ddmmyyyy"; no date: "00000000".
    TbkRegistro& D8(int inicio, const QDate& data);
    // A time as "hhmmss"; no time: "000000".
    TbkRegistro& H6(int inicio, const QTime& hora);
    // An amount in cents (times 100, half away from zero), zero-filled.
    TbkRegistro& V(int inicio, int tamanho, Currency valor);

    // The record; raises when it is not of its width.
    QString Fim() const;

private:
    void confere(int inicio, int tamanho);
    // Raises the message of a value that does not fit the field at inicio.
    [[noreturn]] void naoCabe(int inicio, int tamanho, const QString& valor, bool negativo) const;
    // A whole number of 0 or more that fits, right-aligned and zero-filled.
    void numero(qint64 valor, int tamanho);
    QString m_linha;
    int m_tamanho;
    const TbkTitulo* m_titulo = nullptr;
};

// The record number of positions 395-400.
QString fSequencia6(int numero);

// A date as "ddmmyy", "000000" for no date.
QString fDataDDMMAA(const QDate& data);

// Beneficiary or payer kind as two digits: "01" person, "02" company, "03" other.
QString fTipoInscricao2(TTipoInscricao tipo);
// "01" person, "02" company, anything else other.
TTipoInscricao fTipoInscricaoDe(const QString& codigo);

// Characters inicio..fim (1-based, inclusive) of a record; short lines give
// what they have.
QString fPosicoes(const QString& linha, int inicio, int fim);

// A whole number of a return field, blanks around it allowed; anything else
// raises the conversion error ("'1A' is not a valid integer value").
int fLerInteiro(const QString& texto);
// An amount of a return field in cents (two implied decimals); a blank field
// is 0; anything else than digits raises the conversion error.
Currency fLerValor(const QString& texto);
// A "ddmmyy" date of a return field: years above 69 are 19yy, the others
// 20yy; a field of zeros or blanks is no date; a field that is not a date
// raises the conversion error ("'310299' is not a valid date").
QDate fLerDataDDMMAA(const QString& texto);

// The digits of a return field without their leading zeros ("0" for zeros);
// a blank field is empty; anything else than digits raises the conversion
// error.
QString fLerNumeroSemZeros(const QString& texto);
// A whole number of a return field; a field of blanks is 0.
int fLerInteiroOuZero(const QString& texto);

// A "ddmmyyyy" date of a return field; a field of zeros or blanks is no
// date; a field that is not a date raises the conversion error.
QDate fLerDataDDMMAAAA(const QString& texto);

// The messages the bank classes share.
QString fMsgTituloDeOutroBanco(const QString& codigo, const QString& nome);
QString fMsgOcorrenciaInvalida(const TbkTitulo& titulo);
// "Não há títulos para gerar remessa".
QString fMsgSemTitulos();
// "O título (Nosso Número: %s) não pertence ao banco %s (%s)".
QString fMsgTituloNaoPertence(const TbkTitulo& titulo, const QString& codigo, const QString& nome);
QString fMsgRetornoVazio();
QString fMsgTamanhoRegistroInvalido(int tamanho);
QString fMsgTamanhoDiferente400(int tamanho);
QString fMsgRetornoDeOutroBanco(const QString& codigo, const QString& nome);
// The refusals of a bank the system exchanges no files with: "Geração de
// arquivo remessa não está disponível para o banco %s - %s" and
// "Processamento de arquivo retorno não está disponível ...".
[[noreturn]] void pRecusaRemessa(const QString& codigo, const QString& nome);
[[noreturn]] void pRecusaRetorno(const QString& codigo, const QString& nome);

// The dates, document number and amounts a CNAB400 return detail keeps at
// the places most banks share: occurrence date 111-116, document number
// 117-126, due date 147-152, value 153-165, collection fee 176-188, IOF
// 215-227, rebate 228-240, discount 241-253, amount paid 254-266, interest
// 267-279, other credits 280-292, credit date 296-301 (or the six
// characters from inicioCredito).
void pLerDatasEValoresRetorno400(TbkTitulo& titulo, const QString& detalhe, int inicioCredito = 296);

// What a return detail of banks that read no table of occurrences gives: the
// bank's answer (109-110) kept as read, with toRetornoOutrasOcorrencias (the
// title is no longer a remittance), its date (111-116), the value (153-165),
// IOF, rebate and discount (215-253), interest (267-279), other credits
// (280-292) and the credit date (296-301).
void pLerOcorrenciaEValoresRetorno400(TbkTitulo& titulo, const QString& detalhe);

// The first checks of every bank's LerRetorno: clears the titles; no lines
// raise the empty-return message; a first line of 240 characters sets
// laCNAB240 and raises msgCNAB240 (the bank reads no CNAB240 return); any
// other length than 400 sets laOutro and raises "Tamanho de registro
// inválido: %d"; else the layout becomes laCNAB400.
void pConfereRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& msgCNAB240);

// The header checks of a CNAB400 return reader: clears the titles; fewer
// lines than minimoLinhas raise the empty-return message; a header of
// another width than 400 sets laOutro and raises "Tamanho de registro
// diferente de 400 bytes..."; else laCNAB400; a header that does not start
// "02RETORNO01COBRANCA" or of another bank (77-79) is refused (the file's
// name and " não é um arquivo de retorno de cobrança", with " com layout
// CNAB400" when comLayout).
void pConfereHeaderRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                              const QString& nome, int minimoLinhas, bool comLayout = true);

// One fresh title per detail line ("1") of a CNAB400 return, added to the
// collection: the bank's code, the beneficiary's name of the header, its kind
// (2-3) and tax number (4-17), then the bank's own fields through ler. A
// line that fails to convert leaves no half-read title behind.
void pLerDetalhesRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                            const QString& nomeCedente, const std::function<void(TbkTitulo&, const QString&)>& ler);

// Registers a bank class of static operations under "TbkBanco" + its code.
template <class Banco>
void pRegistraBanco(const char* codigo)
{
    TbkClasseBanco c;
    c.NomeClasse = QStringLiteral("TbkBanco") + QLatin1String(codigo);
    c.GetNomeBanco = &Banco::GetNomeBanco;
    c.CalcularDigitoNossoNumero = &Banco::CalcularDigitoNossoNumero;
    c.GetCampoLivreCodigoBarra = &Banco::GetCampoLivreCodigoBarra;
    c.FormatarBoleto = &Banco::FormatarBoleto;
    c.GerarRemessa = &Banco::GerarRemessa;
    c.LerRetorno = &Banco::LerRetorno;
    RegistraClasseBanco(c);
}

// The lines of a return from the second to the last but one (the header and
// the trailer are never details) whose first character is tipo.
QList<int> fLinhasDetalhe(const QStringList& retorno, QChar tipo);

} // namespace vemo::cobranca
