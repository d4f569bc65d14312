/*
 * Turns the bytes of an XML property list into a tree of table objects by recursive descent over a
 * pull parser. A value reader starts with the value's start element current and, on success,
 * leaves its end element current; the container loops depend on this to recognise their own end. A
 * result of 0 means failure and travels up unchanged, while the first error text stays in the
 * reader. Containers hold their finished children in a scope that releases them on success and on
 * failure alike, so a broken document leaves no partly built tree behind.
 */
#include "platform/cf/PropertyList.h"

#include "platform/cf/Array.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Data.h"
#include "platform/cf/Date.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace cf {

namespace {

// Objects made while reading, released unless handed to the caller.
class OwnedRefs {
public:
    OwnedRefs() = default;
    // A copy would release the same references a second time.
    OwnedRefs(const OwnedRefs&) = delete;
    OwnedRefs& operator=(const OwnedRefs&) = delete;
    ~OwnedRefs()
    {
        for (const Ref ref : refs_) {
            release(ref);
        }
    }
    void add(Ref ref) { refs_.push_back(ref); }
    [[nodiscard]] const std::vector<Ref>& refs() const { return refs_; }

private:
    std::vector<Ref> refs_;
};

// The reference instant of dates, 1 January 2001 00:00:00 UTC, in Unix seconds.
constexpr qint64 kReferenceUnixSeconds = 978307200;

// Reads one document in one pass: the parser's position and the first error are kept between
// calls, so a reader serves for a single read.
class Reader {
public:
    explicit Reader(QByteArrayView xml)
        : xml_(xml.toByteArray())
    { }

    Ref read(QString& errorText)
    {
        const Ref root = readDocument();
        // The caller's text is written only on failure; the fallback covers a failure that left no
        // message of its own.
        if (root == 0) {
            errorText = error_.isEmpty() ? QStringLiteral("No property list") : error_;
        }
        return root;
    }

private:
    Ref readDocument()
    {
        if (!nextElement() || xml_.tokenType() != QXmlStreamReader::StartElement) {
            return failUnlessSet(QStringLiteral("No property list"));
        }
        // The plist element is optional around the root value.
        const bool wrapped = xml_.name() == u"plist";
        // With a wrapper, the root value is the next start element. An end element here means the
        // plist element was empty.
        if (wrapped && (!nextElement() || xml_.tokenType() != QXmlStreamReader::StartElement)) {
            return failUnlessSet(QStringLiteral("An empty plist element"));
        }
        const Ref root = readValue(0);
        if (root == 0) {
            return 0;
        }
        // After the root, the next element event must be the end of the wrapper; a start element
        // would be a second value.
        if (wrapped && (!nextElement() || xml_.tokenType() != QXmlStreamReader::EndElement)) {
            // No OwnedRefs holds the root, so a failure after it was read has to release it by
            // hand.
            release(root);
            return failUnlessSet(QStringLiteral("More than one value in the plist element"));
        }
        if (!atEnd()) {
            release(root);
            return 0;
        }
        return root;
    }

    // Reads what follows the root; true when the document ends there cleanly.
    bool atEnd()
    {
        // At a clean end the parser reports the end of the document, which is no element, so false
        // is the good answer here. The checks below tell it from a false caused by an error.
        if (nextElement()) {
            fail(QStringLiteral("Content after the end of the property list"));
            return false;
        }
        return !xml_.hasError() && error_.isEmpty();
    }

    // Moves to the next start or end of an element, stepping over comments, processing
    // instructions, the document type and white space; false at the end of the
    // document or on an error.
    bool nextElement()
    {
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::Characters:
                // White space between elements is layout and is skipped; other text here belongs
                // to no value. Text inside a string or a number never comes this way, because
                // readText takes it.
                if (!xml_.isWhitespace()) {
                    fail(QStringLiteral("Text outside a value"));
                    return false;
                }
                break;
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("An entity that is not defined in the document"));
                return false;
            case QXmlStreamReader::DTD:
                // The reader would quietly drop an external entity's text: a document
                // that declares one is refused, so nothing outside its bytes shapes it.
                for (const QXmlStreamEntityDeclaration& entity : xml_.entityDeclarations()) {
                    if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty()) {
                        fail(QStringLiteral("An external entity, which is not read"));
                        return false;
                    }
                }
                break;
            case QXmlStreamReader::Invalid:
                failWithReaderError();
                return false;
            default:
                break;
            }
        }
        if (xml_.hasError()) {
            failWithReaderError();
        }
        return false;
    }

    // The text of the current element, which may hold nothing but text; nothing (with
    // the error set) otherwise.
    std::optional<QString> readText()
    {
        QString text;
        // Text can arrive in several pieces, for instance when a comment splits it, so the pieces
        // are joined: "1", a comment and "2" give "12". Since a nested start element is refused,
        // the first end element met is the current element's own.
        while (!xml_.atEnd()) {
            switch (xml_.readNext()) {
            case QXmlStreamReader::Characters:
                text += xml_.text();
                break;
            case QXmlStreamReader::EndElement:
                return text;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::StartElement:
                fail(QStringLiteral("An element inside <%1>").arg(currentName_));
                return std::nullopt;
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("An entity that is not defined in the document"));
                return std::nullopt;
            default:
                // What lands here is mostly the parser's invalid token, whose own message is used;
                // for another token the text is "Unexpected content".
                failWithReaderError();
                return std::nullopt;
            }
        }
        failWithReaderError();
        return std::nullopt;
    }

    // Reads the value whose start element is current; 0 (with the error set) when it is
    // no valid value.
    Ref readValue(int depth)
    {
        // The name is copied because the parser's view of it does not outlast the next token, and
        // it is still needed after the text is read.
        const QString name = xml_.name().toString();
        currentName_ = name;
        if (name == u"dict" || name == u"array") {
            // The root is at depth 0, so 256 nested containers take depths 0 to 255 and the next
            // one inside is refused. The limit also bounds the recursion, and with it the stack
            // that a document can use.
            if (depth >= kPropertyListMaxDepth) {
                return fail(QStringLiteral("Arrays and dictionaries nested deeper than %1")
                                .arg(kPropertyListMaxDepth));
            }
            return name == u"dict" ? readDictionary(depth + 1) : readArray(depth + 1);
        }
        const std::optional<QString> text = readText();
        if (!text) {
            return 0;
        }
        // A string keeps its white space. Numbers and dates are trimmed before they are parsed,
        // and data drops its white space itself.
        if (name == u"string") {
            return made(stringCreateWithCharacters(*text));
        }
        if (name == u"true" || name == u"false") {
            // White space between the tags is let through, so an element holding only a line break
            // still counts as a plain boolean.
            if (!text->trimmed().isEmpty()) {
                return fail(QStringLiteral("Text inside <%1>").arg(name));
            }
            return name == u"true" ? booleanTrue() : booleanFalse();
        }
        if (name == u"integer") {
            return readInteger(text->trimmed());
        }
        if (name == u"real") {
            return readReal(text->trimmed());
        }
        if (name == u"data") {
            return readData(*text);
        }
        if (name == u"date") {
            return readDate(text->trimmed());
        }
        return fail(QStringLiteral("An unknown element <%1>").arg(name));
    }

    Ref readArray(int depth)
    {
        OwnedRefs values;
        while (nextElement()) {
            // Each readValue consumed its own end element, so an end element seen here closes the
            // array.
            if (xml_.tokenType() == QXmlStreamReader::EndElement) {
                // The array is made before `values` goes out of scope and releases the reader's
                // own references to the elements.
                return made(arrayCreate(values.refs(), &typeArrayCallBacks()));
            }
            const Ref value = readValue(depth);
            if (value == 0) {
                return 0;
            }
            values.add(value);
        }
        return failUnlessSet(QStringLiteral("An array that does not end"));
    }

    Ref readDictionary(int depth)
    {
        // Keys and values are parallel lists: entry i of one belongs to entry i of the other. They
        // match in length only between rounds of the loop, which is where the dictionary is made.
        OwnedRefs keys;
        OwnedRefs values;
        while (nextElement()) {
            if (xml_.tokenType() == QXmlStreamReader::EndElement) {
                return made(dictionaryCreate(keys.refs(), values.refs(),
                    &typeDictionaryKeyCallBacks(), &typeDictionaryValueCallBacks()));
            }
            if (xml_.name() != u"key") {
                return fail(QStringLiteral("A dictionary value without a key"));
            }
            // The name is set by hand because a key does not go through readValue, and readText
            // uses it in its message.
            currentName_ = QStringLiteral("key");
            const std::optional<QString> key = readText();
            if (!key) {
                return 0;
            }
            const Ref keyRef = made(stringCreateWithCharacters(*key));
            if (keyRef == 0) {
                return 0;
            }
            // The key is handed over before its value is read, so a value that fails still gets
            // the key released.
            keys.add(keyRef);
            // A key followed by the end of the dictionary stops here, before the lists can differ
            // in length when the dictionary is made.
            if (!nextElement() || xml_.tokenType() != QXmlStreamReader::StartElement) {
                return failUnlessSet(QStringLiteral("A dictionary key without a value"));
            }
            const Ref value = readValue(depth);
            if (value == 0) {
                return 0;
            }
            values.add(value);
        }
        return failUnlessSet(QStringLiteral("A dictionary that does not end"));
    }

    Ref readInteger(const QString& text)
    {
        static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
        static const QRegularExpression hexadecimal(QStringLiteral("^([+-]?)0[xX]([0-9a-fA-F]+)$"));
        bool ok = false;
        qint64 value = 0;
        if (decimal.match(text).hasMatch()) {
            // A number beyond 64 bits clears `ok` and is refused below; it is not clamped.
            value = text.toLongLong(&ok, 10);
        } else if (const QRegularExpressionMatch hex = hexadecimal.match(text); hex.hasMatch()) {
            // The digits are read without their sign, as the lowest value has a magnitude one
            // above the highest. "-0x8000000000000000" has magnitude 2^63, which the negative
            // limit admits; the same digits without the minus exceed the positive limit and are
            // refused. So "0xFFFFFFFFFFFFFFFF" is an error and not -1.
            const quint64 magnitude = hex.captured(2).toULongLong(&ok, 16);
            const bool negative = hex.captured(1) == u"-";
            const quint64 limit = negative
                ? static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1
                : static_cast<quint64>(std::numeric_limits<qint64>::max());
            ok = ok && magnitude <= limit;
            if (ok) {
                // The subtraction is unsigned, where wrapping is defined: for magnitude 1 it gives
                // 2^64 - 1, which converts to -1. Negating after the conversion would overflow for
                // 2^63.
                value = negative ? static_cast<qint64>(0 - magnitude)
                                 : static_cast<qint64>(magnitude);
            }
        } else {
            return fail(
                QStringLiteral("An integer that is not a number: \"%1\"").arg(text.left(40)));
        }
        if (!ok) {
            return fail(QStringLiteral("An integer outside 64 bits: %1").arg(text.left(40)));
        }
        // The number is passed as the raw bytes of the variable, so the kind named here must match
        // the variable's type and width.
        return made(numberCreate(
            kNumberSInt64, QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value)));
    }

    Ref readReal(const QString& text)
    {
        const QString lower = text.toLower();
        double value = 0.0;
        // The special values are matched by name, in upper or lower case, which leaves the parser
        // below with finite numbers only.
        if (lower == u"nan") {
            value = std::numeric_limits<double>::quiet_NaN();
        } else if (lower == u"inf" || lower == u"+inf" || lower == u"infinity"
            || lower == u"+infinity") {
            value = std::numeric_limits<double>::infinity();
        } else if (lower == u"-inf" || lower == u"-infinity") {
            value = -std::numeric_limits<double>::infinity();
        } else {
            bool ok = false;
            // The C locale keeps the decimal point a point whatever the user's settings. A number
            // too large for a double, such as "1e999", is refused and does not become infinity.
            value = QLocale::c().toDouble(text, &ok);
            if (!ok || !std::isfinite(value)) {
                return fail(
                    QStringLiteral("A real that is not a number: \"%1\"").arg(text.left(40)));
            }
        }
        return made(numberCreate(
            kNumberFloat64, QByteArrayView(reinterpret_cast<const char*>(&value), sizeof value)));
    }

    Ref readData(const QString& text)
    {
        QByteArray base64;
        base64.reserve(text.size());
        for (const QChar c : text) {
            if (!c.isSpace()) {
                // The check comes before the narrowing to one byte: U+0141 would otherwise shrink
                // to 0x41 and pass as the letter A.
                if (c.unicode() > 0x7f) {
                    return fail(QStringLiteral("Data that is not base64"));
                }
                base64.append(static_cast<char>(c.unicode()));
            }
        }
        const QByteArray::FromBase64Result decoded
            = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        // The length must be a multiple of four once white space is gone, so padding is required:
        // "TQ==" decodes to one byte, "TQ" is refused. An empty element gives empty data.
        if (!decoded || base64.size() % 4 != 0) {
            return fail(QStringLiteral("Data that is not base64"));
        }
        if (decoded.decoded.size() > std::numeric_limits<std::int32_t>::max()) {
            return fail(QStringLiteral("Data too large"));
        }
        return made(dataCreate(decoded.decoded));
    }

    Ref readDate(const QString& text)
    {
        static const QRegularExpression form(
            QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})T([0-9]{2}):([0-9]{2}):([0-9]{2})Z$"));
        const QRegularExpressionMatch m = form.match(text);
        const auto part = [&m](int i) { return m.captured(i).toInt(); };
        // The pattern checks only the shape; QDate and QTime check the values.
        // "2023-02-30T00:00:00Z" fits the pattern but names no day, and a seconds field of 60 is
        // refused as well.
        const QDate day = m.hasMatch() ? QDate(part(1), part(2), part(3)) : QDate();
        const QTime time = m.hasMatch() ? QTime(part(4), part(5), part(6)) : QTime();
        if (!day.isValid() || !time.isValid()) {
            return fail(QStringLiteral("A date that is not valid: \"%1\"").arg(text.left(40)));
        }
        // Dates are kept as seconds from the reference instant: 2001-01-02T00:00:00Z gives 86400,
        // and one second before the reference instant gives -1.
        const qint64 unix = QDateTime(day, time, QTimeZone::utc()).toSecsSinceEpoch();
        return made(dateCreate(static_cast<double>(unix - kReferenceUnixSeconds)));
    }

    // Gives a failed creation an error text, so that a 0 from the object layer does not travel up
    // without a reason.
    Ref made(Ref ref) { return ref != 0 ? ref : fail(QStringLiteral("Out of memory")); }

    Ref failUnlessSet(const QString& text)
    {
        // The parser's own error comes before the general text, so a document cut off inside an
        // array reports the parser's message. An error already set outlives both.
        if (error_.isEmpty() && xml_.hasError()) {
            failWithReaderError();
        }
        return fail(text);
    }

    void failWithReaderError()
    {
        fail(xml_.hasError() ? xml_.errorString() : QStringLiteral("Unexpected content"));
    }

    // Keeps the first error, with where it was found.
    Ref fail(const QString& text)
    {
        // Callers further out may fail again while 0 travels up; keeping the first text keeps the
        // cause and the position where it was met.
        if (error_.isEmpty()) {
            error_ = QStringLiteral("%1 at line %2, column %3")
                         .arg(text)
                         .arg(xml_.lineNumber())
                         .arg(xml_.columnNumber());
        }
        return 0;
    }

    QXmlStreamReader xml_;
    QString currentName_;
    QString error_;
};

} // namespace

Ref propertyListCreateFromXml(QByteArrayView xml, QString& errorText)
{
    Reader reader(xml);
    return reader.read(errorText);
}

} // namespace cf
