#pragma once
// Conversions between texts, numbers, dates, colours and SQL literals; a few
// formatted texts (age, elapsed time, one-line address, bank-account
// condition); and who and where the user is (user name, computer name, IP
// address), sent to the application server at connection.
//
// Malformed input raises the platform's conversion error: a PlatformError of
// class "EConvertError" whose message is "'<text>' is not a valid integer
// value", "... floating point value" or "... time" (the application's
// exception handler recognises these phrases).

#include "core/rules/UValores.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

namespace vemo {

class ClientDataSet;

// --- Dates and times --------------------------------------------------------------

// Whole years and months from dDtaIni (earlier) to dDtaFim (later); a month
// counts only when the later day of month is not below the earlier one.
// Text mode: "1 Ano ", "34 Anos ", then "1 Mês" / "5 Meses" when the months
// are not 0 ("1 Ano 5 Meses", "11 Meses", "" for less than a month).
// Short mode: years "/" months with two digits ("34/02", "0/11", "1/00").
QString fIdadeAnoMes(bool bTexto, const QDate& dDtaIni, const QDate& dDtaFim);

// Time from start date + start time to end date + end time (milliseconds
// dropped) as hours:minutes:seconds: hours with at least two digits
// ("101:00:00"), minutes and seconds with two. Empty when the start is later
// than the end. A null date or time counts as the zero date 30/12/1899 or
// midnight.
QString fTempoDecorrido(const QDate& dDtaIni, const QDate& dDtaFim, const QTime& hHrIni, const QTime& hHrFim);

// Difference between two time texts ("08:00", "17:30:15") as a time text
// "hh:mm:ss". When sHora1 is greater than sHora2 as text (so both must use
// two-digit hours) the span runs past midnight: sHora2 + (23:59:59 - sHora1),
// one second short of the real span; else sHora2 - sHora1. The result is a
// time of day (wrapped into 00:00:00..23:59:59). A text that is not a time
// raises the conversion error.
QString fDiferencaHoras(const QString& sHora1, const QString& sHora2);

// --- Numbers ------------------------------------------------------------------------

// Rounding (fArredondar) and the body mass index (fCalculaIMC) are rules of
// the rules library (core/rules/UValores.h), reached through this header.

// An amount typed or shown with the workstation's number settings
// ("R$ 1.234,56"): thousands separators ('.'), the currency symbol ("R$")
// and blanks are removed; an empty result gives 0, else the text is read
// with the decimal comma. A text that is not a number raises the conversion
// error. For display amounts: money read for storage goes through
// Currency::parse.
double fStrToValor(const QString& sValor);

// --- SQL literals ----------------------------------------------------------------------
// The only ways values enter SQL text. Texts are quoted with inner single
// quotes doubled; with standard_conforming_strings (PostgreSQL's default) a
// backslash inside quotes is an ordinary character, and NUL characters,
// which no PostgreSQL text can hold, are dropped. Numbers are parsed and
// written again, so nothing but digits, a sign and a decimal point reaches
// the statement.

// The text as an SQL string literal: 'O''Brien'.
QString QuotedStr(const QString& sTexto);
// QuotedStr of the text, or NULL when the text is empty or "0".
QString fTextoSQLNull(const QString& sTexto);
// A decimal text ("1234,56", "1.234,56", "-0,5", "12.5") as an SQL number
// with a decimal point ("1234.56"); NULL when the text is empty (or blank)
// or "0". A text that is not a number raises the conversion error.
QString fValorSQLNull(const QString& sValor);
// As fValorSQLNull, but "0" for an empty (or blank) text.
QString fValorSQL(const QString& sValor);

// --- Texts ---------------------------------------------------------------------------------

// The text without any '/' or '\'.
QString fRemoveBarras(const QString& sTexto);

// --- Colours -------------------------------------------------------------------------------
// A colour as the system stores it (TColor): the Windows RGB value
// 0x00BBGGRR, i.e. red + green * 256 + blue * 65536. The high byte (system
// colour flags) is ignored by the conversions.
using TColor = quint32;

// Six upper-case hexadecimal digits, red, green, blue: pure red (0x0000FF)
// gives "FF0000".
QString TColorToHex(TColor cor);
// The colour of an "RRGGBB" text (characters 1-2 red, 3-4 green, 5-6 blue,
// either case): "0000FF" gives pure blue (0xFF0000). A pair that is not
// hexadecimal raises the conversion error.
TColor HexToTColor(const QString& sHex);
QColor TColorToQColor(TColor cor);
TColor QColorToTColor(const QColor& cor);

// --- Conditions and formatted texts -------------------------------------------------------

// Condition on the bank accounts (alias CB in the caller's query): active
// accounts whose holder is the given holder or shares the first ten
// characters of the holder's document number, or whose bank is not "000".
// The holder id must be an integer (else the conversion error).
QString fFiltroCta_Bancarias(const QString& sID_Correntista, const QString& sNroDocto);
// Why a bank account list filtered by fFiltroCta_Bancarias stays empty, when
// the user can mend it: the provider company without a CNPJ (the accounts
// listed are the ones of the company with that CNPJ), or no active account at
// all; empty when the list has rows.
QString fMotivoSemContas(bool bListaVazia, const QString& sCNPJ_Empresa);

// One-line address of the current person row: those of Tipo_End, Endereco and
// End_Nro that are not empty joined with ", ", then each of Complemento,
// Municipio and UF that is not empty and the phone Fone1 shown through its
// mask when it is not empty, all joined with " - " (a row without any of
// them: an empty text). Sets Fone1's edit mask to fMaskTelefone of its digits.
QString fEnderecoResumido(ClientDataSet* cds);

// --- Workstation identity --------------------------------------------------------------------

// The user logged on to this workstation (USER, else the account of the
// process), up to 255 characters.
QString fUsuarioLogado();
// The computer's host name, up to 256 characters; empty when unreadable.
QString fNomeComputador();
// The first IPv4 address of the computer that is not a loopback address, as
// "a.b.c.d", taken from its network interfaces that are up; empty when it has
// none. Not the address of the host name: on Linux the host name commonly
// resolves to 127.0.1.1, which tells the server nothing about the workstation.
QString fRetornaIP();

// --- Web pages on the release gateway ----------------------------------------------------------

// Access code appended to the addresses of the gateway's web pages: ten
// decimal digits derived from the first five characters of the account menu
// caption, the company menu caption and the day of the month of dData (the
// 32-bit FNV-1a hash of their UTF-8 texts joined by U+001F). The same inputs
// give the same code.
QString fCodigoAcessoWeb(const QString& sCaptionConta, const QString& sCaptionEmpresa, const QDate& dData);
// The code for the main window's captions (MinhaConta1, Empresa1) and today.
QString fCodigoAcessoWeb();

} // namespace vemo
