#include "foundation/TagValueCodec.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Works on QByteArray and QString alike: both have indexOf/mid/size with the same
// meaning, and the tags are found by exact comparison either way.
template <typename Text>
Text valueBetweenTags(const Text& source, const Text& open, const Text& close)
{
    const auto openAt = source.indexOf(open);
    if (openAt < 0) {
        return {};
    }
    const auto valueStart = openAt + open.size();
    const auto closeAt = source.indexOf(close);
    if (closeAt >= 0) {
        // Both searches start at the beginning, so a stray closing tag ahead of the
        // opening one is found first; that text holds no value rather than a run that
        // starts before its own opening tag.
        if (closeAt < valueStart) {
            return {};
        }
        return source.mid(valueStart, closeAt - valueStart);
    }
    const auto nextOpen = source.indexOf(open, valueStart);
    return nextOpen < 0 ? source.mid(valueStart) : source.mid(valueStart, nextOpen - valueStart);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The longest start of `text` (from `from`) that has the number form: optional sign,
// digits, optional point and digits (not both runs empty), optional exponent.
// Returns the end index, or `from` when there is no number there.
struct NumberScan {
    qsizetype end = 0;
    int significantIntegerDigits = 0;
    int leadingFractionZeros = 0;
    bool sawNonZeroDigit = false;
    long long exponent = 0;
};

NumberScan scanNumber(const QString& text, qsizetype from)
{
    NumberScan scan;
    scan.end = from;
    qsizetype i = from;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        ++i;
    }
    int intDigits = 0;
    while (i < n && isAsciiDigit(text[i])) {
        if (text[i] != QLatin1Char('0') || scan.significantIntegerDigits > 0) {
            ++scan.significantIntegerDigits;
            scan.sawNonZeroDigit = true;
        }
        ++intDigits;
        ++i;
    }
    int fracDigits = 0;
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        bool leading = true;
        while (j < n && isAsciiDigit(text[j])) {
            if (text[j] != QLatin1Char('0')) {
                leading = false;
                scan.sawNonZeroDigit = true;
            } else if (leading) {
                ++scan.leadingFractionZeros;
            }
            ++fracDigits;
            ++j;
        }
        if (intDigits + fracDigits > 0) {
            i = j;
        }
    }
    if (intDigits + fracDigits == 0) {
        return scan;
    }
    scan.end = i;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool negative = false;
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            negative = text[j] == QLatin1Char('-');
            ++j;
        }
        const qsizetype digitsStart = j;
        long long exponent = 0;
        while (j < n && isAsciiDigit(text[j])) {
            exponent = std::min(exponent * 10 + (text[j].unicode() - u'0'), 1'000'000'000LL);
            ++j;
        }
        if (j > digitsStart) {
            scan.exponent = negative ? -exponent : exponent;
            scan.end = j;
        }
    }
    return scan;
}

bool isWholeNumber(const QString& text)
{
    return !text.isEmpty() && scanNumber(text, 0).end == text.size();
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return 0;
}

} // namespace

namespace GlobalPreferences {

QByteArray GetXMLValue(const QByteArray& source, const QByteArray& tag)
{
    return valueBetweenTags(source, "<" + tag + ">", "</" + tag + ">");
}

QString GetXMLValue(const QString& source, const QString& tag)
{
    return valueBetweenTags(source, QLatin1Char('<') + tag + QLatin1Char('>'),
        QLatin1String("</") + tag + QLatin1Char('>'));
}

QString SetStringWithDefault(const QString& stored, const QString& def)
{
    return stored.isEmpty() ? def : GlobalMethods::DecodingFromURLTVQ(stored);
}

bool SetBooleanWithDefault(const QString& stored, bool def)
{
    return stored.isEmpty() ? def : GlobalMethods::CBool(stored);
}

std::int32_t SetIntegerWithDefault(const QString& stored, std::int32_t def)
{
    return stored.isEmpty() ? def
                            : GlobalMethods::DoubleToInt32(GlobalMethods::ReadStoredNumber(stored));
}

double SetFloatWithDefault(const QString& stored, double def)
{
    return stored.isEmpty() ? def : GlobalMethods::ReadStoredNumber(stored);
}

QColor SetColorWithDefault(const QString& stored, const QColor& def)
{
    return stored.isEmpty() ? def : GlobalMethods::IntegerToColor(SetIntegerWithDefault(stored, 0));
}

} // namespace GlobalPreferences

namespace GlobalMethods {

bool CBool(const QString& value)
{
    if (value.isEmpty()) {
        return false;
    }
    for (const char* word : { "false", "no", "off" }) {
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    if (isWholeNumber(value)) {
        return ReadStoredNumber(value) != 0.0;
    }
    return true;
}

bool CBool(double value)
{
    return value != 0.0;
}

QString DecodingFromURLTVQ(const QString& escaped)
{
    return QString::fromUtf8(DecodingFromURL(escaped.toUtf8()));
}

QByteArray EncodingToURL(const QByteArray& bytes)
{
    // The stored form keeps "!*+@" plain beside letters, digits and "-._"; "~" is escaped.
    return bytes.toPercentEncoding("!*+@", "~");
}

QString EncodingToURL(const QString& text)
{
    return QString::fromLatin1(EncodingToURL(text.toUtf8()));
}

QByteArray DecodingFromURL(const QByteArray& escaped)
{
    QByteArray out;
    out.reserve(escaped.size());
    const qsizetype n = escaped.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = escaped[i];
        if (c == '%' && i + 2 < n) {
            out.append(static_cast<char>(
                hexDigitValue(escaped[i + 1]) * 16 + hexDigitValue(escaped[i + 2])));
            i += 2;
        } else {
            out.append(c);
        }
    }
    return out;
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString FormatStoredNumber(double value, int maxFractionDigits)
{
    if (!std::isfinite(value)) {
        return QStringLiteral("0");
    }
    QString text = QString::number(value, 'f', std::max(0, maxFractionDigits));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

std::int32_t ColorToInteger(const QColor& color)
{
    const QRgb rgb = color.rgb();
    return static_cast<std::int32_t>((qRed(rgb) << 16) | (qGreen(rgb) << 8) | qBlue(rgb));
}

QColor IntegerToColor(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>((bits >> 16) & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
        static_cast<int>(bits & 0xFF));
}

double ReadStoredNumber(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()
        && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t'))) {
        ++start;
    }
    const NumberScan scan = scanNumber(text, start);
    if (scan.end == start) {
        return 0.0;
    }
    // from_chars takes no leading "+", and the scanned run is plain ASCII.
    std::string ascii = text.mid(start, scan.end - start).toStdString();
    const bool negative = ascii.front() == '-';
    if (ascii.front() == '+' || negative) {
        ascii.erase(0, 1);
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Only huge or tiny magnitudes get here: tell which by the decimal exponent.
        const long long magnitude = scan.significantIntegerDigits > 0
            ? scan.significantIntegerDigits - 1 + scan.exponent
            : -scan.leadingFractionZeros - 1 + scan.exponent;
        value = (scan.sawNonZeroDigit && magnitude >= 0) ? std::numeric_limits<double>::infinity()
                                                         : 0.0;
    } else if (ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

std::int32_t DoubleToInt32(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

} // namespace GlobalMethods
