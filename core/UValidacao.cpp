#include "UValidacao.h"

#include "UConversoes.h"
#include "UFuncoes.h"

#include "platform/data/Field.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLabel>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace vemo {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// The digits of a number text of exactly `length` characters; nullopt when
// the text is shorter or longer or holds anything but 0-9.
std::optional<std::vector<int>> digitsOf(const QString& text, qsizetype length)
{
    if (text.size() != length)
        return std::nullopt;
    std::vector<int> digits;
    digits.reserve(size_t(length));
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return std::nullopt;
        digits.push_back(c.unicode() - u'0');
    }
    return digits;
}

// Sum of the digits times their weights, digit by digit from the first.
int weightedSum(const std::vector<int>& digits, std::span<const int> weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += digits[i] * weights[i];
    return sum;
}

// The modulus-11 check digit of CPF and CNPJ: 11 - (sum mod 11), 0 from 10 on.
int mod11Digit(int sum)
{
    const int r = 11 - sum % 11;
    return r >= 10 ? 0 : r;
}

// Both check digits of a number whose last two digits are the check digits:
// the first is computed over the leading digits with `first`, the second
// over the same digits with `second` plus 2 times the first check digit.
bool checkDigitsMatch(const std::vector<int>& digits, std::span<const int> first, std::span<const int> second)
{
    const size_t n = first.size();
    const int r = mod11Digit(weightedSum(digits, first));
    const int q = mod11Digit(weightedSum(digits, second) + 2 * r);
    return r == digits[n] && q == digits[n + 1];
}

bool cpfValido(const QString& text)
{
    static constexpr std::array first{10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array second{11, 10, 9, 8, 7, 6, 5, 4, 3};
    if (text == QLatin1String("00000000000"))
        return false;
    const auto digits = digitsOf(text, 11);
    return digits && checkDigitsMatch(*digits, first, second);
}

bool cnpjValido(const QString& text)
{
    static constexpr std::array first{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array second{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    if (text == QLatin1String("00000000000000"))
        return false;
    const auto digits = digitsOf(text, 14);
    return digits && checkDigitsMatch(*digits, first, second);
}

bool pisValido(const QString& text)
{
    static constexpr std::array weights{3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto digits = digitsOf(text.trimmed(), 11);
    if (!digits)
        return false;
    const int r = weightedSum(*digits, weights) % 11;
    const int dv = r > 1 ? 11 - r : 0;
    return dv == (*digits)[10];
}

void setCaption(QLabel* label, const QString& caption)
{
    label->setText(caption);
    label->adjustSize();
}

} // namespace

bool fValidaCPF(const QString& sCPF)
{
    if (!cpfValido(sCPF))
        MsgBoxAbort(QStringLiteral("Número do CPF inválido!"));
    return true;
}

bool fValidaCNPJ(const QString& sCNPJ)
{
    if (!cnpjValido(sCNPJ))
        MsgBoxAbort(QStringLiteral("Número do CNPJ inválido!"));
    return true;
}

bool fValidaPIS(const QString& sPIS)
{
    if (!pisValido(sPIS))
        MsgBoxAbort(QStringLiteral("Número do PIS inválido!"));
    return true;
}

bool fCaracteresValidos(const QString& sTexto)
{
    for (QChar c : sTexto) {
        if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != u'-' && c != u'.' && c != u'_')
            return false;
    }
    return true;
}

bool fValidaEmail(const QString& sEmail)
{
    const qsizetype at = sEmail.indexOf(u'@');
    if (at < 0)
        return false;
    const QString nome = sEmail.left(at);
    const QString dominio = sEmail.mid(at + 1);
    if (nome.isEmpty() || dominio.size() < 5)
        return false;
    // The first '.' of the domain needs at least two characters after it.
    const qsizetype ponto = dominio.indexOf(u'.');
    if (ponto < 0 || ponto > dominio.size() - 3)
        return false;
    return fCaracteresValidos(nome) && fCaracteresValidos(dominio);
}

quint16 fDocumentoDuplicado(const QString& sNroDocto, qint16 iTipo)
{
    QString descricao;
    switch (iTipo) {
    case 0:
        fValidaCPF(sNroDocto);
        descricao = QStringLiteral("Número de CPF ") + sNroDocto;
        break;
    case 1:
        fValidaCNPJ(sNroDocto);
        descricao = QStringLiteral("Número de CNPJ ") + sNroDocto;
        break;
    case 2:
        descricao = QStringLiteral("Número de CAEPF ") + sNroDocto;
        break;
    case 3:
        descricao = QStringLiteral("Número CNO ") + sNroDocto;
        break;
    default:
        break;
    }

    const QString sql = QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = ") + QuotedStr(sNroDocto)
                        + QStringLiteral(" AND NroDocto_Obrig = 0");
    if (fExisteServer(sql, QStringLiteral("ID_Pessoa"), QString()).isEmpty())
        return 0;

    const bool continuar = Confirma(QStringLiteral("Este ") + descricao
                                    + QStringLiteral(" já existe no seu cadastro. Caso decida continuar com a "
                                                     "alteração, o sistema irá duplicar o registro, deixando o "
                                                     "cadastro já existente como principal. Deseja continuar?"));
    return continuar ? 1 : 2;
}

void pMasktpInsc(Field* tpInsc, Field* nrInsc, QLabel* lbCaption, QWidget* proximo)
{
    struct Insc {
        QString caption;
        QString mask;
    };
    std::optional<Insc> insc;
    switch (tpInsc->AsInteger()) {
    case 0:
        insc = Insc{QStringLiteral("Número CPF"), QStringLiteral("999.999.999-99;0; ")};
        break;
    case 1:
        insc = Insc{QStringLiteral("Número CNPJ"), QStringLiteral("99.999.999/9999-99;0; ")};
        break;
    case 2:
        insc = Insc{QStringLiteral("Número CAEPF"), QStringLiteral("999.999.999/999-99;0; ")};
        break;
    case 3:
        insc = Insc{QStringLiteral("Número CNO"), QString()};
        break;
    default:
        break;
    }
    if (insc) {
        setCaption(lbCaption, insc->caption);
        nrInsc->SetEditMask(insc->mask);
    }
    proximo->move(lbCaption->x() + lbCaption->width() + 5, proximo->y());
}

void pMaskTipoPessoa(Field* tipoPessoa, Field* nroDocto, Field* ieRG, Field* terceiro, QLabel* lbNroDocto,
                     QLabel* lbIeRG, QLabel* lbTerceiro, QComboBox* cbx1, QComboBox* cbx2)
{
    struct Tipo {
        QString docto;
        QString registro;
        QString terceiro;
        QString maskDocto;
        QString maskTerceiro;
    };
    const int tipo = tipoPessoa->AsInteger();
    std::optional<Tipo> t;
    switch (tipo) {
    case 0:
        t = Tipo{QStringLiteral("Nº CPF"), QStringLiteral("Nº do RG"), QStringLiteral("Nº NIT"),
                 QStringLiteral("999.999.999-99;0; "), QStringLiteral("999.99999.99-9;0; ")};
        break;
    case 1:
        t = Tipo{QStringLiteral("Nº CNPJ"), QStringLiteral("Nº Insc. Estadual"), QStringLiteral("Nº CCM"),
                 QStringLiteral("99.999.999/9999-99;0; "), QString()};
        break;
    case 2:
        t = Tipo{QStringLiteral("Nº CAEPF"), QStringLiteral("Nº Insc. Estadual"), QStringLiteral("Nº CCM"),
                 QStringLiteral("999.999.999/999-99;0; "), QString()};
        break;
    default:
        break;
    }
    if (t) {
        setCaption(lbNroDocto, t->docto);
        nroDocto->SetDisplayLabel(t->docto);
        setCaption(lbIeRG, t->registro);
        ieRG->SetDisplayLabel(t->registro);
        setCaption(lbTerceiro, t->terceiro);
        nroDocto->SetEditMask(t->maskDocto);
        terceiro->SetEditMask(t->maskTerceiro);
    }
    cbx1->setEnabled(tipo > 0);
    cbx2->setEnabled(tipo > 0);
}

QString fMaskTelefone(const QString& sFone)
{
    if (sFone.isEmpty())
        return {};
    if (sFone.at(0) == u'0')
        return QStringLiteral("9999 999 9999;0; ");
    return sFone.size() < 11 ? QStringLiteral("(99)9999-9999;0; ") : QStringLiteral("(99)99999-9999;0; ");
}

void pPontoDecimal(QChar& Key)
{
    if (Key == u'\b')
        return;
    if (Key == u'.')
        Key = u',';
    else if (!isAsciiDigit(Key) && Key != u',')
        Key = QChar();
}

QString fRemoveAcentos(const QString& sTexto)
{
    // These letters and no others: "ñ", "è" or "ä" stay as they are.
    static const QString acentuadas = QStringLiteral("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString semAcento = QStringLiteral("aaeouaoaeioucuAAEOUAOAEIOUCU");
    QString result = sTexto;
    for (QChar& c : result) {
        const qsizetype i = acentuadas.indexOf(c);
        if (i >= 0)
            c = semAcento.at(i);
    }
    return result;
}

} // namespace vemo
