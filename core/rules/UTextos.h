#pragma once
// Rules on texts that need no screen: the e-mail format check, the phone
// number's edit mask, the decimal-comma key filter and the removal of
// accents.

#include <QChar>
#include <QString>
#include <QStringList>

namespace vemo {

// Format check of an e-mail address, without a message: a non-empty name
// before the first '@'; a domain of at least five characters holding a '.'
// whose first occurrence has at least two characters after it; both parts
// pass fCaracteresValidos (so a second '@' or a blank is refused).
bool fValidaEmail(const QString& sEmail);
// True when every character is a letter A-Z/a-z, a digit, '-', '.' or '_'
// (an empty text included).
bool fCaracteresValidos(const QString& sTexto);

// Edit mask of a phone number by its digits: "" for an empty text,
// "9999 999 9999;0; " when it begins with 0, else "(99)9999-9999;0; " under
// 11 digits and "(99)99999-9999;0; " from 11 on.
QString fMaskTelefone(const QString& sFone);
// Edit mask of a phone by its number of digits alone (the bank agencies'
// phones): "" for an empty text, "(99)99999-9999;0; " from 11 digits on,
// "(99)9999-9999;0; " for 10 and "(99)999-9999;0; " for 9 or fewer.
QString fMaskTelefoneDigitos(const QString& sFone);
// Every mask fMaskTelefone gives.
QStringList fMascarasTelefone();

// The one-line address of the documents: "Tipo Rua, Nº Numero - Complemento
// - Bairro - Municipio/UF - CEP: Cep" (the street alone without a type;
// every other part, with what goes before it, only when not empty). The
// texts as they are shown (the postal code with its mask).
QString fEnderecoTexto(const QString& sTipo, const QString& sRua, const QString& sNumero,
                       const QString& sComplemento, const QString& sBairro, const QString& sMunicipio,
                       const QString& sUF, const QString& sCEP);
// The contact line of the documents: "Tel.: Fone1 - Fone2" (or "Tel.: " and
// the one present), then " - E-mail: " and the e-mail and " - Site: " and the
// site, each only when present (so a line without phones begins " - ").
QString fContatoTexto(const QString& sFone1, const QString& sFone2, const QString& sEmail, const QString& sSite);

// Key filter for decimal entry: backspace and the digits pass, '.' becomes
// ',', ',' passes, any other key becomes the null character (dropped).
void pPontoDecimal(QChar& Key);

// The accented letters of Portuguese become their base letter: each of
// "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ" the letter at the same place of
// "aaeouaoaeioucuAAEOUAOAEIOUCU" ("Ação É" -> "Acao E"). Every other
// character, other accented letters included, stays as it is.
QString fRemoveAcentos(const QString& sTexto);

} // namespace vemo
