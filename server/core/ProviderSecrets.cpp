/*
 * Hides a provider's secret columns in both directions: its SELECT yields a marker or an empty
 * text in place of the stored value, and a row rule seals what a client writes back. comSegredo
 * feeds both from the same secretFields list, so reading and writing cover the same columns.
 */
#include "ProviderSecrets.h"

#include "Secrets.h"
#include "ServerContext.h"

namespace vemo::server {

namespace {

BeforeUpdateRow selaSegredos(QStringList campos)
{
    return [campos](Session& s, const QVariant&, const Delta& delta, DeltaRow& row) {
        for (const QString& campo : campos) {
            const int i = delta.fieldIndex(campo);
            if (i < 0 || !row.changed(i))
                continue;
            const QVariant novo = row.newValues.value(i);
            const QString texto = novo.isNull() ? QString() : novo.toString();
            // A marker is never sealed as if it were a password: a modified row takes its old
            // value from the delta, a row in another state takes NULL.
            if (texto == kMarcaSegredo)
                row.newValues[i] = row.state == RowState::Modified ? row.oldValues.value(i) : QVariant();
            else if (!novo.isNull())
                row.newValues[i] = SelaSegredo(s.settings(), texto);
        }
    };
}

QString statementComSegredos(const QString& colunas, const QStringList& segredos, const QString& resto)
{
    QStringList lista{colunas};
    for (const QString& c : segredos)
        lista << fColunaSegredo(c, c);
    return QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + u' ' + resto;
}

} // namespace

QString fColunaSegredo(const QString& sExpressao, const QString& sNome)
{
    // A typed password is at most 30 characters.
    return QStringLiteral("CAST(CASE WHEN COALESCE(%1, '') = '' THEN '' ELSE '%2' END AS varchar(30)) AS %3")
        .arg(sExpressao, kMarcaSegredo, sNome);
}

ProviderDef comSegredo(ProviderDef p, const char* sSegredo, const char* sColunas, const char* sResto)
{
    p.secretFields = {QString::fromLatin1(sSegredo)};
    p.statement = statementComSegredos(QString::fromLatin1(sColunas), p.secretFields, QString::fromLatin1(sResto));
    // Replaces any row rule that p already carried.
    p.beforeUpdateRow = selaSegredos(p.secretFields);
    return p;
}

} // namespace vemo::server
