#pragma once
// What the bank classes share to write and read fixed-width CNAB records:
// a record built field by field at stated positions (so a layout reads as
// its bank's table and a gap or an overlap is caught at once), the readers
// of dates, amounts and numbers of a return record, and the messages every
// bank gives in the same words.

#include "bankcollection/cobranca/bkBancos.h"
#include "bankcollection/cobranca/bkCobranca.h"

#include <QHash>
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

// The last day of a title's discount: its own discount date when it has
// one, else its due date.
QDate fDataLimiteDesconto(const TbkTitulo& titulo);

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

// While a bank reads a return: the lines a conversion error counts its line
// number in. Readers nest; the outermost one ends the reading.
class TbkLeituraRetorno {
public:
    explicit TbkLeituraRetorno(const QStringList& retorno);
    ~TbkLeituraRetorno();
    TbkLeituraRetorno(const TbkLeituraRetorno&) = delete;
    TbkLeituraRetorno& operator=(const TbkLeituraRetorno&) = delete;

private:
    const QStringList* m_anterior;
};

// The conversion error of a return field names, in Portuguese, the line of
// the return being read (TbkLeituraRetorno) the last field came from, the
// field's positions when the text is the last one fPosicoes took, the text
// and what was expected
// ("Linha 3 do arquivo retorno, posições 153 a 165: "12A" não é um valor
// ...").

// A whole number of a return field, blanks around it allowed; anything else
// raises the conversion error.
int fLerInteiro(const QString& texto);
// An amount of a return field in cents (two implied decimals); a blank field
// is 0; anything else than digits raises the conversion error.
Currency fLerValor(const QString& texto);
// A "ddmmyy" date of a return field: years above 69 are 19yy, the others
// 20yy; a field of zeros or blanks is no date; a field that is not a date
// raises the conversion error.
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

// The nosso número of a title the beneficiary numbers, as a whole number up
// to maximo, the last the bank gives the account (none: 0). A number past it
// would go out cut, repeating another title's, or be refused by the bank:
// the slip, its barcode and the remittance are refused, naming the title and
// saying what the bank does when its numbers run out (regra).
qint64 fNossoNumeroNaFaixa(const TbkTitulo& titulo, qint64 maximo, const QString& banco, const QString& regra);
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
// 215-227, rebate 228-240, discount 241-253, amount paid 254-266 (as
// ValorPago, and as ValorLancamento), interest 267-279, other credits
// 280-292, credit date 296-301 (or the six characters from inicioCredito).
void pLerDatasEValoresRetorno400(TbkTitulo& titulo, const QString& detalhe, int inicioCredito = 296);

// What a return detail of banks that read no table of occurrences gives: the
// bank's answer (109-110) kept as read, with toRetornoOutrasOcorrencias (the
// title is no longer a remittance), its date (111-116), the value (153-165),
// IOF, rebate and discount (215-253), the amount paid (254-266, the place
// the banks' CNAB400 layouts share), interest (267-279), other credits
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
// "02RETORNO01COBRANCA" (the cedilla of "COBRANÇA" or not, as the
// collection's detection reads it) or of another bank (77-79) is refused (the
// file's name and " não é um arquivo de retorno de cobrança", with " com
// layout CNAB400" when comLayout).
void pConfereHeaderRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                              const QString& nome, int minimoLinhas, bool comLayout = true);

// "A geração de arquivo de remessa para o <nome> não está está disponível
// para o layout laCNAB240" and the reader's "A leitura de arquivo de
// retorno ..." of a bank that writes or reads no CNAB240 file.
QString fMsgRemessaCNAB240Indisponivel(const QString& nome);
QString fMsgRetornoCNAB240Indisponivel(const QString& nome);
// A slip issue (EmissaoBoleto) a layout has no code for.
QString fMsgEmissaoInvalida(const TbkTitulo& titulo);

// The text of a reason code (read as a number) from a bank's table; the
// characters read and " - Outros motivos" for a code without one.
QString fMotivoRejeicao(const QHash<int, const char*>& tabela, const QString& codigo);
// The reasons of a refused command banks 041 and 237 give in the same words
// ("00 - Ocorrencia aceita", "17 - Data de vencimento anterior a data de
// emissão", ...); a bank adds its own codes to the copy.
QHash<int, const char*> fMotivosRejeicaoCobranca400();

// GerarRemessa of a bank that writes CNAB400 alone: laCNAB400 goes to
// gerarCNAB400; laCNAB240 raises the bank's CNAB240 refusal
// (fMsgRemessaCNAB240Indisponivel); any other layout raises "Layout de
// arquivo inválido. Diferente de laCNAB400".
bool pGerarRemessaSomente400(TbkCobranca& cobranca, QStringList& remessa, const QString& nome,
                             bool (*gerarCNAB400)(TbkCobranca&, QStringList&));

// The header of a CNAB400 collection return: one that does not start
// "02RETORNO01COBRANCA" raises the file's name and " não é um arquivo de
// retorno de cobrança"; one of another bank (77-79) the other-bank message.
void pConfereHeaderCobranca400(const TbkCobranca& cobranca, const QString& header, const QString& codigo,
                               const QString& nome);

// A return occurrence of a bank: its text ("02-Entrada Confirmada"; empty
// when the bank names it not) and what it means to the title, by its code.
struct TbkOcorrenciaRetorno {
    QString texto;
    TTipoOcorrencia tipo;
};
using TbkTabelaOcorrencias = QHash<int, TbkOcorrenciaRetorno>;
// The text of a two-character code in a table of texts: two blanks give an
// empty text, a code outside the table too; a code that is not a number
// raises the conversion error.
QString fTextoCodigoRetorno(const QHash<int, const char*>& tabela, const QString& codigo);
QString fTextoOcorrenciaRetorno(const TbkTabelaOcorrencias& tabela, const QString& codigo);
// What an occurrence code means by the bank's table; a blank code or one
// outside the table is toRetornoOutrasOcorrencias.
TTipoOcorrencia fTipoOcorrenciaRetorno(const TbkTabelaOcorrencias& tabela, const QString& codigo);

// Reads every detail of a CNAB400 return (fLinhasDetalhe, "1") into a fresh
// title through leDetalhe and appends it; a detail that fails to convert
// leaves no half-read title behind, the titles before it stay.
void pLerDetalhesRetorno400(TbkCobranca& cobranca, const QStringList& retorno,
                            const std::function<void(TbkTitulo&, const QString&)>& leDetalhe);

// The same with the fields every bank's detail shares set first: the bank's
// code, the beneficiary's name of the header, its kind (2-3) and tax number
// (4-17); then the bank's own fields through ler.
void pLerDetalhesRetorno400(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                            const QString& nomeCedente, const std::function<void(TbkTitulo&, const QString&)>& ler);

// The header fields of a CNAB400 return: the file date (95-100, none for
// zeros) and number (positions inicioNumero..fimNumero, 0 for blanks) go
// to the collection; the answer is the cedente's name (47-76, trimmed).
QString fLerHeaderRetorno400(TbkCobranca& cobranca, const QString& header, int inicioNumero, int fimNumero);

// The fields of a CNAB400 return detail that banks 409 and 422 share after
// those pLerDetalhesRetorno400 sets: SeuNumero (38-62), wallet (108), the
// occurrence (109-110) with its text and kind from the bank's table, its date
// (111-116, also the credit date), NumeroDocumento (117-126) and the amounts
// of the document (153), collection fee (176), rebate (228), discount (241),
// amount paid (254, as ValorPago and ValorLancamento) and interest (267).
void pLerDetalheRetorno400Tabela(TbkTitulo& titulo, const QString& detalhe, const TbkTabelaOcorrencias& ocorrencias);

// The remittance command most banks' layouts share: "01" register, "02"
// write off, "04"/"05" grant or cancel a rebate, "06" due date, "09"
// protest; any other is refused ("Ocorrência inválida em remessa - ...")
// rather than sent as something else.
QString fComandoRemessa(const TbkTitulo& titulo);

// The double check digit of a 23-digit key of the interbank barcode
// (ASBACE): the modulo 10 digit of the key, then the modulo 11 (weights 2 to
// 7) of the key and that digit; a remainder of 1 raises the first digit by
// one (9 becomes 0) and computes again. The first digit as finally raised,
// followed by the second.
QString fDigitosASBACE(const QString& chave);
// The second digit alone of the key followed by its first digit; valor's
// last character takes the raised first digit.
QString fDigito2ASBACE(QString& valor);

// The nosso número of a layout that writes it aligned left in a field of
// largura digits filled with zeros ("123" as "12300000"): the number read
// (largura digits) against the stored one; the number alone is taken too.
bool fNossoNumeroEsquerdaConfere(qint64 lido, qint64 armazenado, int largura);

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
    if constexpr (requires { &Banco::NossoNumeroConfere; })
        c.NossoNumeroConfere = &Banco::NossoNumeroConfere;
    RegistraClasseBanco(c);
}

// Writes a CNAB400 remittance: no title raises "Não há títulos para gerar
// remessa"; the header of the first title; one detail per title (records 2,
// 3, ...) once its bank (else "Titulo não pertence ao banco %s - %s") and
// its due date are checked; the trailer, numbered after the last detail ("9",
// blanks and the number when the bank gives none). The remittance's lines
// are replaced only when all are written.
bool pGerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa, const QString& codigo, const QString& nome,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& header,
                          const std::function<QString(const TbkTitulo&, int sequencia)>& detalhe,
                          const std::function<QString(const TbkTitulo& primeiro, int sequencia)>& trailer = {});

// The lines of a return from the second to the last but one (the header and
// the trailer are never details) whose first character is tipo.
QList<int> fLinhasDetalhe(const QStringList& retorno, QChar tipo);

} // namespace vemo::cobranca
