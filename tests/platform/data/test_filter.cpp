/*
 * Runs the filter language through two tables, one of filters with the result wanted for a sample
 * row and one of malformed filters with the start of their error text. A valid case builds a new
 * row, applies its changes, compiles the text against the shared field list and evaluates the
 * result with the case's options. An error case stops at compilation, because syntax and type
 * errors are raised there and need no row. The field list, the row and the enum of positions must
 * keep the same order, since they are matched by index alone. Separate tests at the end cover
 * blank filters, short rows, untyped fields and copies.
 */
#include "platform/data/Errors.h"
#include "platform/data/FilterExpression.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

using namespace vemo;

namespace {

// Positions in both the field list and the row, so Nome is 1 in each. The enum is unscoped because
// the values are used directly as int, in the changes of a case and in row[index]. A new field
// needs an entry at the same place here, in fields() and in baseRow().
enum F { ID, Nome, Obs, Valor, Preco, Ativo, Data, Hora, Momento, Tipo, NomeSocial, Grande };

// Hands out one list, built on the first call and shared by all the tests, so callers get it by
// const reference.
const QList<FilterField>& fields()
{
    // The declared type decides how a quoted literal is read: next to Data, '1/3/2024' means 1
    // March 2024, while next to Nome a quoted literal stays text. "Nome Social" contains a space,
    // so a filter can name it only in brackets.
    static const QList<FilterField> list = {
        {"ID", FieldType::Integer},        {"Nome", FieldType::String},      {"Obs", FieldType::Memo},
        {"Valor", FieldType::Currency},    {"Preco", FieldType::Float},      {"Ativo", FieldType::Boolean},
        {"Data", FieldType::Date},         {"Hora", FieldType::Time},        {"Momento", FieldType::DateTime},
        {"Tipo", FieldType::SmallInt},     {"Nome Social", FieldType::String}, {"Grande", FieldType::LargeInt},
    };
    return list;
}

// Builds the row anew on each call, which lets a test overwrite positions without affecting the
// next one.
Row baseRow()
{
    // Values are in enum order. Raw currency counts ten-thousandths, so 1000 is 0.1, a number a
    // double can't hold exactly. Grande is above 4294967296, so a comparison that cut it to 32
    // bits would give the wrong answer. Momento falls on the same day as Data but at 10:30, which
    // separates comparisons by day from comparisons by instant.
    return {
        81,
        QString("João da Silva"),
        QVariant(), // Obs is NULL
        QVariant::fromValue(Currency::fromRaw(1000)), // 0,1
        2.5,
        true,
        QDate(2024, 3, 15),
        QTime(8, 0),
        QDateTime(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC),
        2,
        QString("O'Brien"),
        qint64(5000000000),
    };
}

// One filter with its expected result. The last two members have defaults, so a plain case lists
// three values; a case that changes the row but not the options has to write {} for the options
// first.
struct EvalCase {
    const char* name;
    const char* filter;
    bool expected;
    FilterOptions options = {};
    // Pairs of position and new value. An empty QVariant turns the field into NULL, which differs
    // from an empty QString: the first satisfies IS NULL and the second doesn't.
    QList<std::pair<int, QVariant>> changes = {}; // applied to the base row
};

// GoogleTest finds this overload through the argument's namespace and prints the filter text in
// reports; without it a case would be shown as raw bytes.
void PrintTo(const EvalCase& c, std::ostream* os)
{
    *os << '"' << c.filter << '"';
}

// Shorthands for the table. Options are given to evaluate() and not to compile(), so the same text
// can match or fail by option: Nome = 'jo*' is false by default and true with ci.
constexpr FilterOptions ci{.caseInsensitive = true};
constexpr FilterOptions noPartial{.noPartialCompare = true};

// A comparison with a NULL operand is plain false, even with <>, and NOT then makes it true; there
// is no third state. Text is the exception: NULL equals '' under =, yet IN ('', 'x') still rejects
// it. AND binds before OR: with Tipo 2 and ID 81, "Tipo = 2 OR ID = 1 AND Tipo = 3" is true OR
// (false AND false), so true, while parentheses around the OR give true AND false, so false.
// Currency sums are exact: 0.1 + 0.2 equals 0.3, which fails in doubles.
const EvalCase evalCases[] = {
    // comparison operators
    {"int_equal", "ID = 81", true},
    {"int_not_equal", "ID <> 81", false},
    {"int_bang_equal", "ID != 80", true},
    {"int_less", "ID < 100", true},
    {"int_less_equal_boundary", "ID <= 81", true},
    {"int_greater", "ID > 81", false},
    {"int_greater_equal", "ID >= 82", false},
    {"literal_on_the_left", "100 > ID", true},
    {"largeint_beyond_32_bits", "Grande > 4294967296", true},
    {"float_field", "Preco = 2.5 AND Preco > 2", true},
    {"field_against_field", "Tipo < ID", true},

    // logic and precedence
    {"and_all_true", "ID = 81 AND Tipo = 2 AND Ativo = TRUE", true},
    {"and_one_false", "ID = 81 AND Tipo = 3", false},
    {"and_binds_tighter_than_or", "Tipo = 2 OR ID = 1 AND Tipo = 3", true},
    {"parentheses_override_precedence", "(Tipo = 2 OR ID = 1) AND Tipo = 3", false},
    {"not_of_parenthesised_or", "NOT (Tipo = 2 OR Tipo = 3)", false},
    {"not_of_parenthesised_or_other_row", "NOT (Tipo = 2 OR Tipo = 3)", true, {}, {{Tipo, 4}}},
    {"not_binds_tighter_than_and", "NOT Tipo = 3 AND ID = 81", true},
    {"double_not", "NOT NOT ID = 81", true},
    {"keywords_and_names_ignore_case", "id = 81 aNd NoT tipo = 3 Or nome = 'x'", true},

    // operands
    {"bracketed_name_and_doubled_quote", "[Nome Social] = 'O''Brien'", true},
    {"bracketed_plain_name", "[ID] = 81", true},
    {"boolean_true", "Ativo = TRUE", true},
    {"boolean_false", "Ativo = FALSE", false},
    {"boolean_against_one", "Ativo = 1", true},
    {"boolean_against_zero", "Ativo = 0", false},
    {"boolean_field_as_condition", "Ativo AND NOT Ativo = FALSE", true},

    // arithmetic
    {"addition", "ID + 1 = 82", true},
    {"multiplication_before_subtraction", "ID - 1 * 2 = 79", true},
    {"parenthesised_arithmetic", "(ID - 1) * 2 = 160", true},
    {"division_is_not_integer", "ID / 2 = 40.5", true},
    {"unary_minus", "-ID = -81 AND -(ID - 80) < 0", true},
    {"string_concatenation", "Nome + '!' = 'João da Silva!'", true},

    // currency is exact
    {"currency_equals_decimal_literal", "Valor = 0.1", true},
    {"currency_equals_literal_with_zeros", "Valor = 0.1000", true},
    {"currency_sum_is_exact", "Valor + 0.2 = 0.3", true},
    {"currency_product_is_exact", "Valor * 3 = 0.3", true},
    {"currency_against_finer_literal", "Valor = 0.1000001", false},
    {"currency_order", "Valor > 0.09 AND Valor < 1", true},

    // text against number
    {"numeric_text_equals_number", "Nome = 123", true, {}, {{Nome, QString("123")}}},
    {"numeric_text_orders_by_value", "Nome > 99", true, {}, {{Nome, QString("123")}}},
    {"decimal_text_against_number", "Nome = 1.5", true, {}, {{Nome, QString("1.50")}}},
    {"non_numeric_text_equal_is_false", "Nome = 0", false},
    {"non_numeric_text_not_equal_is_false", "Nome <> 0", false},
    {"text_literal_against_integer", "ID = '81'", true},

    // dates and times (Brazilian formats)
    {"date_equals_literal", "Data = '15/03/2024'", true},
    {"date_single_digit_literal", "Data > '1/3/2024'", true},
    {"date_before_literal_with_time", "Data < '15/03/2024 10:00'", true},
    {"datetime_equals_literal", "Momento = '15/03/2024 10:30'", true},
    {"datetime_with_seconds", "Momento < '15/03/2024 10:30:01'", true},
    {"datetime_against_date_literal", "Momento >= '15/03/2024' AND Momento < '16/03/2024'", true},
    {"date_field_against_datetime_field", "Data < Momento", true},
    {"time_not_after_literal", "Hora <= '08:00' AND Tipo < 3", true},
    {"time_before_literal", "Hora < '08:00'", false},
    {"time_with_seconds", "Hora > '07:59:59'", true},

    // NULL
    {"equals_null_on_null", "Obs = NULL", true},
    {"is_null_on_null", "Obs IS NULL", true},
    {"not_equal_null_on_null", "Obs <> NULL", false},
    {"is_not_null_on_null", "Obs IS NOT NULL", false},
    {"equals_null_on_value", "ID = NULL", false},
    {"is_not_null_on_value", "ID IS NOT NULL", true},
    {"null_literal_on_the_left", "NULL = Obs", true},
    {"ordering_against_null_literal", "ID < NULL", false},
    {"null_text_equal_to_value_is_false", "Obs = 'x'", false},
    {"null_text_not_equal_to_value_is_false", "Obs <> 'x'", false},
    {"not_of_null_comparison_is_true", "NOT (Obs = 'x')", true},
    {"null_number_in_order_is_false", "ID > 0 OR ID <= 0", false, {}, {{ID, QVariant()}}},
    {"null_text_equals_empty", "Obs = ''", true},
    {"null_text_not_different_from_empty", "Obs <> ''", false},
    {"empty_text_equals_empty", "Obs = ''", true, {}, {{Obs, QString("")}}},
    {"empty_text_is_not_null", "Obs IS NULL", false, {}, {{Obs, QString("")}}},
    {"null_date_is_null", "Data IS NULL AND NOT Data > '01/01/2000'", true, {}, {{Data, QVariant()}}},

    // partial compare
    {"partial_prefix_matches", "Nome = 'Jo*'", true},
    {"partial_prefix_differs", "Nome = 'Ma*'", false},
    {"partial_not_equal", "Nome <> 'Jo*'", false},
    {"partial_honours_case", "Nome = 'jo*'", false},
    {"partial_case_insensitive", "Nome = 'jo*'", true, ci},
    {"partial_off_star_is_literal", "Nome = 'Jo*'", false, noPartial},
    {"partial_off_matches_star_text", "Nome = 'Jo*'", true, noPartial, {{Nome, QString("Jo*")}}},

    // case sensitivity
    {"case_sensitive_equal", "Nome = 'JOÃO DA SILVA'", false},
    {"case_insensitive_equal", "Nome = 'JOÃO DA SILVA'", true, ci},
    {"case_insensitive_order", "Nome > 'joão'", true, ci},
    {"case_sensitive_order", "Nome > 'joão'", false},

    // IN
    {"in_numbers", "Tipo IN (1, 2, 3)", true},
    {"in_numbers_missing", "Tipo IN (4, 5)", false},
    {"in_negative_constant", "Tipo IN (-2, 2)", true},
    {"in_texts_case_insensitive", "Nome IN ('x', 'joão da silva')", true, ci},
    {"in_texts_case_sensitive", "Nome IN ('x', 'joão da silva')", false},
    {"in_dates", "Data IN ('14/03/2024', '15/03/2024')", true},
    {"in_with_null_operand", "Obs IN ('', 'x')", false},

    // LIKE
    {"like_prefix", "Nome LIKE 'Jo%'", true},
    {"like_suffix", "Nome LIKE '%Silva'", true},
    {"like_single_char", "Nome LIKE 'Jo_o da Silv_'", true},
    {"like_needs_backtracking", "Nome LIKE '%a%a'", true},
    {"like_whole_text_only", "Nome LIKE 'João'", false},
    {"like_case_sensitive", "Nome LIKE '%silva'", false},
    {"like_case_insensitive", "Nome LIKE '%silva'", true, ci},
    {"like_percent_matches_empty", "Obs LIKE '%'", true, {}, {{Obs, QString("")}}},
    {"like_on_null", "Obs LIKE '%'", false},

    // functions
    {"upper", "UPPER(Nome) = 'JOÃO DA SILVA'", true},
    {"lower_with_like", "LOWER(Nome) LIKE 'joão%'", true},
    {"trim", "TRIM(Nome) = 'Ana'", true, {}, {{Nome, QString("  Ana  ")}}},
    {"substring_with_length", "SUBSTRING(Nome, 1, 4) = 'João'", true},
    {"substring_to_end", "SUBSTRING(Nome, 9) = 'Silva'", true},
    {"substring_past_end", "SUBSTRING(Nome, 20) = ''", true},
    {"date_parts", "YEAR(Data) = 2024 AND MONTH(Data) = 3 AND DAY(Data) = 15", true},
    {"date_parts_of_datetime", "YEAR(Momento) = 2024 AND DAY(Momento) = 15", true},
    {"function_names_ignore_case", "upper(nome) = 'JOÃO DA SILVA'", true},
    {"function_of_null", "UPPER(Obs) = 'X'", false},
};

// Holds no state of its own; it only ties the table's case type to the parameterised test.
class FilterEvaluation : public ::testing::TestWithParam<EvalCase> {};

TEST_P(FilterEvaluation, MatchesExpected)
{
    // GetParam() returns a reference to the stored case, so the changes go into a local row and
    // the case stays as it was.
    const EvalCase& c = GetParam();
    Row row = baseRow();
    // Must run before evaluate(). With {{Tipo, 4}}, position 9 goes from 2 to 4 and NOT (Tipo = 2
    // OR Tipo = 3) turns from false to true.
    for (const auto& [index, value] : c.changes)
        row[index] = value;
    // The filters contain accented letters, so the bytes are decoded explicitly as UTF-8 before
    // they are compared with the row's text.
    const FilterExpression e = FilterExpression::compile(QString::fromUtf8(c.filter), fields());
    // An empty expression accepts every row, so without this check a filter wrongly taken as blank
    // would still pass all the cases that expect true.
    EXPECT_FALSE(e.isEmpty());
    EXPECT_EQ(e.evaluate(row, c.options), c.expected) << c.filter;
}

// The generator turns the name member into the test name. GoogleTest accepts only letters, digits
// and underscores there and needs each name to be unique within the suite, so a new case must
// follow that.
INSTANTIATE_TEST_SUITE_P(Cases, FilterEvaluation, ::testing::ValuesIn(evalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One filter that must not compile. No row or options are needed, since the error comes before any
// evaluation.
struct ErrorCase {
    const char* name;
    const char* filter;
    const char* message; // the message begins with this text
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << '"' << c.filter << '"';
}

// Type mismatches are reported as early as syntax errors, from the declared field types: UPPER(ID)
// fails because ID is an integer, and '31/02/2024' fails because Data makes it a date. In "ID = 81
// Tipo = 2" a full condition ends at 81, so the next word is the one reported. A bare ID is
// refused as a condition, although the boolean Ativo is accepted as one.
const ErrorCase errorCases[] = {
    {"unknown_field", "Codigo = 1", "Campo 'Codigo' não encontrado"},
    {"unknown_bracketed_field", "[Nome Completo] = 'x'", "Campo 'Nome Completo' não encontrado"},
    {"missing_right_operand", "ID =", "Expressão de filtro inválida: fim inesperado"},
    {"dangling_and", "ID = 81 AND", "Expressão de filtro inválida: fim inesperado"},
    {"unclosed_parenthesis", "(ID = 81", "Expressão de filtro inválida: ')' esperado"},
    {"extra_closing_parenthesis", "ID = 81)", "Expressão de filtro inválida: ')' inesperado"},
    {"unterminated_text", "Nome = 'abc", "Expressão de filtro inválida: texto sem aspas"},
    {"unterminated_bracket", "[Nome = 'x'", "Expressão de filtro inválida: '[' sem ']'"},
    {"missing_connective", "ID = 81 Tipo = 2", "Expressão de filtro inválida: 'Tipo' inesperado"},
    {"chained_comparison", "ID = 81 = 1", "Expressão de filtro inválida: '=' inesperado"},
    {"stray_character", "ID = 81 # 2", "Expressão de filtro inválida: caractere inesperado '#'"},
    {"keyword_as_operand", "AND = 1", "Expressão de filtro inválida: 'AND' inesperado"},
    {"bad_number", "ID = 12abc", "Expressão de filtro inválida: número inválido"},
    {"is_without_null", "Obs IS 1", "Expressão de filtro inválida: NULL esperado"},
    {"value_is_not_a_condition", "ID", "Expressão de filtro inválida: condição esperada"},
    {"value_in_or", "ID = 1 OR Nome", "Expressão de filtro inválida: condição esperada"},
    {"unknown_function", "FOO(ID) = 1", "Expressão de filtro inválida: função desconhecida 'FOO'"},
    {"function_argument_count", "SUBSTRING(Nome) = 'x'", "Expressão de filtro inválida: número de argumentos"},
    {"text_function_on_number", "UPPER(ID) = '1'", "Expressão de filtro inválida: UPPER espera um texto"},
    {"invalid_date_literal", "Data = '31/02/2024'", "Expressão de filtro inválida: data inválida '31/02/2024'"},
    {"invalid_time_literal", "Hora = '25:00'", "Expressão de filtro inválida: hora inválida"},
    {"date_against_number", "Data = 5", "Expressão de filtro inválida: não é possível comparar"},
    {"subtracting_from_text", "Nome - 1 = 0", "Expressão de filtro inválida: operação '-' inválida"},
    {"in_with_field", "ID IN (Tipo)", "Expressão de filtro inválida: a lista de IN aceita apenas constantes"},
    {"like_on_number", "ID LIKE '8%'", "Expressão de filtro inválida: LIKE compara textos"},
};

class FilterErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(FilterErrors, RaisesDatabaseError)
{
    const ErrorCase& c = GetParam();
    const QString text = QString::fromUtf8(c.filter);
    // Proves that compilation throws the right type. The try block below can't do this alone: if
    // nothing were thrown, its catch would be skipped and the test would pass.
    EXPECT_THROW(FilterExpression::compile(text, fields()), DatabaseError);
    try {
        // Compiles a second time because EXPECT_THROW discards the exception, and the message is
        // needed here.
        FilterExpression::compile(text, fields());
    } catch (const DatabaseError& e) {
        // Only the beginning is compared, so a case can leave out the tail of a message; "número
        // de argumentos" is enough for the wrong argument count.
        EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.message))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FilterErrors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterExpression, BlankTextAcceptsEveryRow)
{
    // Covers both a null string and one made only of blanks; each compiles without error to an
    // expression that counts as empty.
    for (const QString& text : {QString(), QString("   ")}) {
        const FilterExpression e = FilterExpression::compile(text, fields());
        EXPECT_TRUE(e.isEmpty());
        EXPECT_TRUE(e.evaluate(baseRow()));
    }
    // A default-constructed expression behaves like a blank filter and reads no field, so even a
    // row with no values is accepted.
    EXPECT_TRUE(FilterExpression().evaluate(Row{}));
}

TEST(FilterExpression, MissingPositionsReadAsNull)
{
    // Grande is at position 11 but the row below has only position 0. The missing value must read
    // as NULL, without an access past the end, while ID is still found.
    const FilterExpression e = FilterExpression::compile("Grande IS NULL AND ID = 81", fields());
    EXPECT_TRUE(e.evaluate(Row{81}));
}

TEST(FilterExpression, UntypedFieldComparesByTheValueItHolds)
{
    // With an Unknown type there is nothing to convert the literal to at compile time, so the
    // choice waits for the value in the row. The same X is compared as a date, a number, a
    // currency or text.
    const QList<FilterField> untyped = {{"X", FieldType::Unknown}};
    const struct {
        const char* filter;
        QVariant value;
        bool expected;
    } cases[] = {
        {"X = '15/03/2024'", QDate(2024, 3, 15), true},
        {"X > 4", 5, true},
        {"X = 0.1", QVariant::fromValue(Currency::fromRaw(1000)), true},
        {"X LIKE 'a%'", QString("abc"), true},
        {"X LIKE 'a%'", 7, false},
    };
    // LIKE on the number 7 is just false here, whereas LIKE on a field declared as a number is a
    // compile error.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(FilterExpression::compile(c.filter, untyped).evaluate(Row{c.value}), c.expected);
    }
}

TEST(FilterExpression, CopyOutlivesTheOriginal)
{
    // Declared outside the block so that it is still alive after the original has been destroyed
    // at the closing brace. Both evaluations below then depend only on what the copy holds or
    // shares.
    FilterExpression copy;
    {
        const FilterExpression original = FilterExpression::compile("Nome = 'Jo*' AND Valor = 0.1", fields());
        copy = original;
    }
    EXPECT_TRUE(copy.evaluate(baseRow()));
    Row other = baseRow();
    // Raw 1001 is 0.1001, one step of the currency scale away from 0.1. The copy must reject it,
    // which shows that it still carries the second condition and not only the name pattern.
    other[Valor] = QVariant::fromValue(Currency::fromRaw(1001));
    EXPECT_FALSE(copy.evaluate(other));
}

} // namespace
