/*
 * Wraps a core string and offers its text to Qt code. Conversions, joins and the operators fetch
 * the text through Value and work on that QString, while Compare and the copying calls hand
 * references to the core layer. New strings are stored first and then checked for 0, so a failed
 * create surfaces as an exception from the constructor.
 */
#include "osbind/CFString.h"

#include "osbind/CFMutableString.h"

#include "platform/cf/String.h"

#include <QList>

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CFString");

// QString::compare promises only the sign of its result, while callers such as operator== and
// operator<=> rely on exactly -1, 0 or 1.
std::int32_t sign(int order)
{
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace

CFString::CFString(Made, std::int32_t reference, const QString& className)
{
    pCFObjectRef = reference;
    // The class name comes from the caller, so a failed create in CFMutableString is reported
    // under that name.
    AssertValidObject(QStringLiteral("Constructor"), className);
}

CFString::CFString()
    : CFString(Made {}, cf::stringCreateWithCharacters({}), kClass)
{ }

CFString::CFString(const QString& text)
    : CFString(Made {}, cf::stringCreateWithCharacters(text), kClass)
{ }

CFString::CFString(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

CFString::CFString(const CFString& other)
    : CFString(Made {}, cf::stringCreateCopy(other.GetReference()), kClass)
{ }

CFString::CFString(const CFString& other, std::int32_t start, std::int32_t length)
{
    const std::int32_t size = cf::stringLength(other.GetReference());
    const std::int32_t from = std::clamp(start, 0, size);
    // The count is limited by what follows the clamped start: for 8 units, start 6 and length 5
    // give 2 units, and a start of 20 gives an empty string.
    const std::int32_t count = std::clamp(length, 0, size - from);
    pCFObjectRef = cf::stringCreateWithSubstring(other.GetReference(), { from, count });
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFString& CFString::operator=(const QString& text)
{
    // The text is a separate QString, so assigning something read from this same wrapper still
    // works after the release. If making the new string raises, the wrapper stays empty.
    Destructor();
    *this = CFString(text);
    return *this;
}

std::int32_t CFString::Length() const
{
    AssertValidObject(QStringLiteral("Length"), kClass);
    return cf::stringLength(pCFObjectRef);
}

QString CFString::Value() const
{
    // Length also checks the wrapper, which is why the readers built on this one raise under its
    // name. An empty string returns here without its text being fetched.
    if (Length() == 0) {
        return {};
    }
    return cf::stringText(pCFObjectRef).value_or(QString());
}

QByteArray CFString::Value(std::optional<TextEncoding> encoding) const
{
    return encodeText(Value(), encoding.value_or(TextEncoding::UTF16));
}

QByteArray CFString::ASCIIString() const
{
    return Value(TextEncoding::ASCII);
}

QByteArray CFString::UTF8String() const
{
    return Value(TextEncoding::UTF8);
}

QByteArray CFString::HOSTString(TextEncoding encoding) const
{
    return Value(encoding);
}

QString CFString::HOSTString() const
{
    return Value();
}

QString CFString::Characters(std::int32_t start, std::int32_t length) const
{
    // UTF-32 makes a surrogate pair count as one character. For "a", a character above U+FFFF and
    // "b", Length is 4, yet position 3 here is "b" and the pair is never split.
    const QList<uint> characters = Value().toUcs4();
    // A start below 1 counts as 1 and the length is not reduced for it. Raising it before
    // subtracting keeps the smallest integer from overflowing.
    const qsizetype from = std::max(start, 1) - 1;
    // A negative length has to stop here, since QList::mid can take it to mean everything up to
    // the end.
    if (length <= 0 || from >= characters.size()) {
        return {};
    }
    const QList<uint> part = characters.mid(from, length);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

QString CFString::Operator_Add(const QString& text) const
{
    return Value() + text;
}

QString CFString::Operator_AddRight(const QString& text) const
{
    return text + Value();
}

std::int32_t CFString::Operator_Compare(const QString& text) const
{
    return sign(Value().compare(text, Qt::CaseSensitive));
}

std::int32_t CFString::Operator_Compare(const CFString* other) const
{
    // Answered before the text is read, so even an empty wrapper gives -1 against a missing other
    // and does not raise.
    if (other == nullptr) {
        return -1;
    }
    return sign(Value().compare(other->Value(), Qt::CaseSensitive));
}

std::int32_t CFString::Compare(const CFString& other, std::int32_t options) const
{
    AssertValidObject(QStringLiteral("Compare"), kClass);
    other.AssertValidObject(QStringLiteral("Compare"), kClass);
    return cf::stringCompare(
        pCFObjectRef, other.GetReference(), static_cast<std::uint32_t>(options));
}

CFString CFString::Copy() const
{
    AssertValidObject(QStringLiteral("Copy"), kClass);
    // The copy arrives with a retain of its own, which the wrapper takes over; passing true would
    // leak one.
    return CFString(cf::stringCreateCopy(pCFObjectRef), false);
}

std::unique_ptr<CFMutableString> CFString::GetMutableCopy() const
{
    AssertValidObject(QStringLiteral("GetMutableCopy"), kClass);
    const std::int32_t copy = cf::stringCreateMutableCopy(pCFObjectRef);
    // Tested here because the wrapping constructor raises on 0, while this call reports failure by
    // returning nothing.
    if (copy == 0) {
        return nullptr;
    }
    return std::make_unique<CFMutableString>(copy, false);
}
