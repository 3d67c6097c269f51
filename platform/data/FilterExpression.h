#pragma once
// The filter expression of a client dataset: "ID_Pack = 81",
// "Selecao = 0 AND Status = 0", "Nome = 'Jo*'", "Obs IS NOT NULL".
//
// compile() parses the text once and binds every field name to its position
// in the row; evaluate() then runs on each row without parsing, name lookups
// or allocations (beyond what text functions such as UPPER need).
//
// Language
// - Operands: field names (letters, digits, '_'; [Bracketed Name] for names
//   with spaces or that are keywords), 'text' ('' inside is one quote),
//   numbers (123, 12.5), NULL, TRUE, FALSE. Keywords ignore case.
// - Operators, lowest precedence first: OR; AND; NOT; comparisons
//   (= <> != < > <= >=, IS [NOT] NULL, LIKE with % and _, IN (constants));
//   + and - (+ also joins two texts); * and /; unary minus; parentheses.
// - Functions: UPPER, LOWER, TRIM, SUBSTRING(x, start[, length]) (1-based),
//   YEAR, MONTH, DAY.
//
// Comparisons
// - Texts compare by character code, ignoring case with caseInsensitive.
// - A text literal met by a date, time or date-time operand is read as
//   dd/mm/yyyy, hh:mm[:ss] or dd/mm/yyyy hh:mm[:ss]. The field types are
//   known when compiling, so a literal that does not read as such raises the
//   syntax error there. A date compared with a date-time is midnight.
// - Numbers compare by value; a decimal literal met by a currency operand is
//   converted to currency, so Valor = 0.1 is exact.
// - A text compared with a number compares the text's numeric value; a text
//   that is not a number makes the comparison false.
// - Booleans compare with TRUE/FALSE or with 0/1.
// - Partial compare: = and <> between a text and a literal ending in '*' test
//   whether the text begins with what precedes the '*' (unless
//   noPartialCompare, where '*' is an ordinary character).
//
// NULL (two-valued logic)
// - X = NULL and X IS NULL are true exactly when X is null; X <> NULL and
//   X IS NOT NULL when it is not.
// - Any other comparison, LIKE or IN with a null operand is false, and NOT of
//   it is therefore true: NOT (Obs = 'x') accepts a row whose Obs is null.
// - Users do not tell an empty text from a missing one: Nome = '' is true for
//   a null text as well as for an empty one (and Nome <> '' is false for both).

#include "DataPacket.h"

#include <QList>
#include <QString>

#include <memory>

namespace vemo {

class FilterNode;

struct FilterField {
    QString name;
    FieldType type = FieldType::Unknown;
};

struct FilterOptions {
    bool caseInsensitive = false;
    bool noPartialCompare = false;
};

class FilterExpression {
public:
    // An empty expression: accepts every row.
    FilterExpression() = default;

    // Parses the text and binds its field names (ignoring case) to positions
    // in `fields`. Raises DatabaseError "Campo 'X' não encontrado" for an
    // unknown field and "Expressão de filtro inválida: <detail>" for any other
    // error. A blank text gives the empty expression.
    static FilterExpression compile(const QString& text, const QList<FilterField>& fields);

    // values[i] is the value of field i; a missing position reads as null.
    bool evaluate(const Row& values, const FilterOptions& options = {}) const;

    bool isEmpty() const { return !m_root; }

private:
    std::shared_ptr<const FilterNode> m_root;
};

} // namespace vemo
