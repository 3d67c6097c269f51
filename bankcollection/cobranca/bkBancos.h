#pragma once
// Bank classes: everything that differs from bank to bank.
//
// A bank class is registered under its class name, "TbkBanco" + the 3-digit
// code ("TbkBanco001"), with the operations it publishes; an operation it
// lacks stays empty. The core finds the class of a title by the code of the
// beneficiary's account, then the operation by its name, and reports the
// caller's message when either is missing (class first, then operation).
// Bank classes keep no state. Each bank unit has one registration function,
// called at start (registraBancos() of the banks' library); the registry is
// read-only afterwards.

#include "bkCobranca.h"

#include <functional>

namespace vemo::cobranca {

struct TbkClasseBanco {
    QString NomeClasse; // "TbkBanco" + code

    std::function<QString()> GetNomeBanco;
    std::function<QString(const TbkTitulo&)> CalcularDigitoNossoNumero;
    // The 25 characters of positions 20-44 of the barcode.
    std::function<QString(const TbkTitulo&)> GetCampoLivreCodigoBarra;
    // On entry: agency/beneficiary code and kind empty, nosso número
    // NossoNumero + "-" + digit, carteira Carteira; sets the slip's texts.
    std::function<void(const TbkTitulo&, QString& agenciaCodigoCedente, QString& nossoNumero, QString& carteira,
                       QString& especieDocumento)>
        FormatarBoleto;
    // Fills the empty list with the remittance lines of cobranca.Titulos in
    // cobranca.LayoutArquivo; true when they are to be saved.
    std::function<bool(TbkCobranca& cobranca, QStringList& remessa)> GerarRemessa;
    // Adds one title per detail record (TbkTituloList::Add); the result is
    // what TbkCobranca::LerRetorno returns.
    std::function<bool(TbkCobranca& cobranca, const QStringList& retorno)> LerRetorno;
    // Whether the nosso número a return gives (as its reader read it, as a
    // number) is the one stored for the title: the bank's own shape of it
    // (a year and byte before it, its check digits after it, the number
    // aligned left). Optional: a bank without it gives the number alone.
    std::function<bool(qint64 lido, qint64 armazenado)> NossoNumeroConfere;

    // Whether the class publishes the operation of that exact name.
    bool Publica(const QString& operacao) const;
};

// Registers (or replaces) a bank class.
void RegistraClasseBanco(const TbkClasseBanco& classe);
// The class registered under that name, or null.
const TbkClasseBanco* fClasseBanco(const QString& nomeClasse);
// The names of the registered classes, sorted.
QStringList fClassesBancoRegistradas();

// The class of a bank code for an operation: the code fitted to 3 digits,
// the class "TbkBanco" + code, then the operation by name; a missing class or
// operation raises that operation's message with the fitted code. The
// operations: GetNomeBanco, CalcularDigitoNossoNumero,
// GetCampoLivreCodigoBarra, GerarRemessa, LerRetorno. (FormatarBoleto is
// optional and looked up with fClasseBanco.)
const TbkClasseBanco& fBancoComOperacao(const QString& codigoBanco, const QString& operacao);

// Whether the nosso número a return of the bank gives is the stored one: the
// bank class's NossoNumeroConfere; a bank without it (or a code without a
// class) compares the numbers alone. Looked up once for the many numbers of
// a return.
std::function<bool(qint64 lido, qint64 armazenado)> fConfereNossoNumero(const QString& codigoBanco);

// The code as the registry looks it up: AjustarCampo width 3, right, "0".
QString fCodigoBanco3(const QString& codigo);

} // namespace vemo::cobranca
