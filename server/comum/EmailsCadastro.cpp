/*
 * Looks a person up by tax number or by id on the reader connection and folds the three address
 * columns of each row found into one lower-cased set, so that a repeated address counts once.
 */
#include "EmailsCadastro.h"

#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"

#include "platform/mail/MailMessage.h"

namespace vemo::server {

std::optional<QSet<QString>> fEmailsCadastro(Session& s, bool bPorDocumento, const QVariant& chave)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT PJ.Email, P.Email, CO.Email_Financeiro FROM Pessoas P"
                                             " LEFT JOIN Pess_Juridica PJ ON PJ.ID_Pessoa = P.ID_Pessoa"
                                             " LEFT JOIN Cli_Obs CO ON CO.ID_Cliente = P.ID_Pessoa WHERE ")
                                  + (bPorDocumento ? QStringLiteral("P.Nro_Docto = $1") : QStringLiteral("P.ID_Pessoa = $1")),
                              {chave});
    // No row means that no person has the key. A person without an address still gives a row
    // through the left joins, and the result is then an empty set.
    if (r.rowCount() == 0)
        return std::nullopt;
    QSet<QString> emails;
    for (int row = 0; row < r.rowCount(); ++row) {
        for (int col = 0; col < 3; ++col) {
            for (const mail::Address& a : mail::ParseAddressList(r.text(row, col)))
                emails.insert(a.address.toLower());
        }
    }
    return emails;
}

} // namespace vemo::server
