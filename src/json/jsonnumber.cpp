/*
 * Checks JSON number tokens, converts them to doubles and writes them as text. Tokens go through
 * isJsonNumber() first, because jsonNumberValue() and its helper isOverflow() rely on the grammar
 * and do not check it again. The text form starts from the token for integers and from the double
 * for other numbers.
 */
#include "json/jsonnumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>


namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether a valid number token that does not fit a double is too large (as
// opposed to too small): the decimal exponent of its first significant digit.
bool isOverflow(std::string_view token)
{
    // Reads characters without looking for the end where the grammar promises one, so the token
    // must be valid and not empty.
    const char *p = token.data();
    const char *const end = p + token.size();
    if (*p == '-')
        ++p;
    long long leading = 0; // exponent of the first nonzero digit, before "e"
    bool found = false;
    long long integerDigits = 0;
    while (p != end && isDigit(*p)) {
        if (!found && *p != '0') {
            found = true;
            // Counting restarts at the first nonzero digit: 1234 gives 4 digits and a leading
            // exponent of 3.
            integerDigits = 0;
        }
        ++integerDigits;
        ++p;
    }
    if (found)
        leading = integerDigits - 1;
    if (p != end && *p == '.') {
        ++p;
        long long position = 0;
        while (p != end && isDigit(*p)) {
            ++position;
            if (!found && *p != '0') {
                found = true;
                // Zeros after the point lower the exponent: 0.001 gives -3.
                leading = -position;
            }
            ++p;
        }
    }
    long long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        // The cap keeps a very long exponent from overflowing the integer.
        for (; p != end; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000LL);
        if (negative)
            exponent = -exponent;
    }
    // Comparing with zero is enough, as only tokens outside the double range come here: 1e400
    // gives 400, 0.001e-400 gives -403.
    return leading + exponent > 0;
}

// The text form of a number with a fraction or an exponent.
QString decimalText(double value)
{
    // Infinity comes from tokens too large for a double.
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    char buffer[64];
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21);
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    const std::string_view digits(buffer, size_t(result.ptr - buffer));
    const std::size_t e = digits.find('e');
    std::string_view mantissa = digits.substr(0, e);
    QString text = QString::fromLatin1(mantissa.data(), qsizetype(mantissa.size()));
    if (mantissa.find('.') == std::string_view::npos)
        text += QLatin1String(".0");
    if (e != std::string_view::npos) {
        std::string_view exponent = digits.substr(e + 1);
        const char sign = exponent.front();
        exponent.remove_prefix(1);
        // to_chars writes at least two exponent digits, so e-07 is cut to e-7; the last digit
        // stays.
        while (exponent.size() > 1 && exponent.front() == '0')
            exponent.remove_prefix(1);
        text += QLatin1Char('e');
        text += QLatin1Char(sign);
        text += QLatin1String(exponent.data(), qsizetype(exponent.size()));
    }
    return text;
}

} // namespace

bool isJsonNumber(std::string_view token)
{
    const char *p = token.data();
    const char *const end = p + token.size();
    if (p != end && *p == '-')
        ++p;
    if (p == end)
        return false;
    // A leading zero stands alone: in 01 the scan stops at the 1, and the final test for the end
    // fails.
    if (*p == '0') {
        ++p;
    } else if (isDigit(*p)) {
        while (p != end && isDigit(*p))
            ++p;
    } else {
        return false;
    }
    if (p != end && *p == '.') {
        ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p != end && isDigit(*p))
            ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p != end && isDigit(*p))
            ++p;
    }
    return p == end;
}

double jsonNumberValue(std::string_view token)
{
    double value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const double magnitude = isOverflow(token) ? std::numeric_limits<double>::infinity() : 0.0;
        // The sign is kept for zero too: -1e-400 becomes -0.0.
        return token.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

QString jsonNumberText(std::string_view token, double value)
{
    // Integers bypass the double, which would round them: 9007199254740993 keeps its last digit,
    // though its nearest double ends in 2.
    if (token.find_first_of(".eE") == std::string_view::npos)
        return QString::fromLatin1(token.data(), qsizetype(token.size()));
    return decimalText(value);
}
