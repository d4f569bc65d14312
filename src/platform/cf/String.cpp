/*
 * Implements strings as table objects that hold a QString and a fixed flag saying whether the text
 * may change. Calls resolve their handles first; a mutating call goes through a lookup that also
 * refuses immutable strings, then edits the text in place, so holders of the same handle see the
 * change. Creating calls return a new object that the caller owns. Positions and lengths count
 * UTF-16 units, as QString does.
 */
#include "platform/cf/String.h"

#include <QHash>

#include <memory>

namespace cf {

namespace {

class StringObject final : public Object {
public:
    StringObject(QString value, bool isMutable)
        : Object(stringTypeId())
        , text(std::move(value))
        , mutableText(isMutable)
    { }

    bool equals(const Object& other) const override
    {
        // The cast is unchecked, so `other` must already be known to be a string. Mutability plays
        // no part in equality.
        return text == static_cast<const StringObject&>(other).text;
    }
    // The hash follows the current text, so changing a mutable string changes its hash too.
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(qHash(text)); }
    QString description() const override { return text; }

    QString text;
    const bool mutableText;
};

std::shared_ptr<StringObject> findString(Ref ref)
{
    return lookupAs<StringObject>(ref);
}

// A string that may be changed; nullptr, and a misuse, for anything else.
std::shared_ptr<StringObject> findMutableString(Ref ref)
{
    std::shared_ptr<StringObject> string = findString(ref);
    if (string != nullptr && !string->mutableText) {
        noteMisuse();
        return nullptr;
    }
    return string;
}

Ref makeString(QString text, bool isMutable)
{
    return create(std::make_shared<StringObject>(std::move(text), isMutable));
}

bool rangeFits(Range range, qsizetype size)
{
    // The sum is made in 64 bits, so a location and a length of 2000000000 each give 4000000000
    // and fail, where 32 bits would overflow. An empty range at the very end fits.
    return range.location >= 0 && range.length >= 0
        && static_cast<qint64>(range.location) + range.length <= size;
}

} // namespace

TypeId stringTypeId()
{
    // Registered on first use and only once, even when several threads arrive together.
    static const TypeId type = registerType(QStringLiteral("String"));
    return type;
}

Ref stringCreateWithCharacters(QStringView characters)
{
    return makeString(characters.toString(), false);
}

Ref stringCreateCopy(Ref string)
{
    const std::shared_ptr<StringObject> source = findString(string);
    // The copy is a new object even when the source is immutable, and later changes to the source
    // do not reach it.
    return source == nullptr ? 0 : makeString(source->text, false);
}

Ref stringCreateWithSubstring(Ref string, Range range)
{
    const std::shared_ptr<StringObject> source = findString(string);
    if (source == nullptr) {
        return 0;
    }
    // QString would shorten a range that runs past the end; checking first makes it a counted
    // misuse instead.
    if (!rangeFits(range, source->text.size())) {
        noteMisuse();
        return 0;
    }
    return makeString(source->text.mid(range.location, range.length), false);
}

Ref stringCreateMutable()
{
    return makeString(QString(), true);
}

Ref stringCreateMutableCopy(Ref string)
{
    const std::shared_ptr<StringObject> source = findString(string);
    return source == nullptr ? 0 : makeString(source->text, true);
}

std::int32_t stringLength(Ref string)
{
    const std::shared_ptr<StringObject> source = findString(string);
    return source == nullptr ? 0 : static_cast<std::int32_t>(source->text.size());
}

std::optional<QString> stringText(Ref string)
{
    const std::shared_ptr<StringObject> source = findString(string);
    // An empty optional sets a bad handle apart from a string that is empty.
    if (source == nullptr) {
        return std::nullopt;
    }
    return source->text;
}

std::int32_t stringCompare(Ref first, Ref second, std::uint32_t options)
{
    const std::shared_ptr<StringObject> a = findString(first);
    const std::shared_ptr<StringObject> b = findString(second);
    // Both handles were looked up first, so two bad ones count two misuses. The answer 0 is the
    // same as for equal strings.
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    const Qt::CaseSensitivity sensitivity
        = (options & kCompareCaseInsensitive) != 0 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int order = a->text.compare(b->text, sensitivity);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void stringAppend(Ref mutableString, Ref appended)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    const std::shared_ptr<StringObject> source = findString(appended);
    if (target != nullptr && source != nullptr) {
        target->text.append(source->text);
    }
}

void stringInsert(Ref mutableString, std::int32_t index, Ref inserted)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    const std::shared_ptr<StringObject> source = findString(inserted);
    if (target == nullptr || source == nullptr) {
        return;
    }
    // An index equal to the length is allowed and inserts at the end.
    if (index < 0 || index > target->text.size()) {
        noteMisuse();
        return;
    }
    target->text.insert(index, source->text);
}

void stringDelete(Ref mutableString, Range range)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    if (target == nullptr) {
        return;
    }
    if (!rangeFits(range, target->text.size())) {
        noteMisuse();
        return;
    }
    target->text.remove(range.location, range.length);
}

void stringCapitalize(Ref mutableString)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    if (target == nullptr) {
        return;
    }
    QString& text = target->text;
    bool wordStart = true;
    for (QChar& c : text) {
        // Anything but a letter or digit ends a word, an apostrophe included: "it's 2ND" becomes
        // "It'S 2nd". A digit counts as the first character of its word, so the letters after it
        // are lowered.
        const bool inWord = c.isLetterOrNumber();
        if (inWord) {
            c = wordStart ? c.toUpper() : c.toLower();
        }
        wordStart = !inWord;
    }
}

void stringLowercase(Ref mutableString)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    if (target != nullptr) {
        target->text = target->text.toLower();
    }
}

void stringUppercase(Ref mutableString)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    // The whole string is converted at once because the length may change: "ß" becomes "SS".
    if (target != nullptr) {
        target->text = target->text.toUpper();
    }
}

void stringPad(Ref mutableString, Ref pad, std::int32_t length, std::int32_t indexIntoPad)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    if (target == nullptr || length < 0) {
        // A missing or immutable target was already counted by the lookup, so only a negative
        // length is counted here.
        if (target != nullptr) {
            noteMisuse();
        }
        return;
    }
    QString& text = target->text;
    // Cutting needs no pad, so the pad's handle is not looked up and may be 0 without a misuse.
    if (length <= text.size()) {
        text.truncate(length);
        return;
    }
    const std::shared_ptr<StringObject> padding = findString(pad);
    if (padding == nullptr) {
        return;
    }
    const QString& units = padding->text;
    // An empty pad has no unit to give and would make the remainder below divide by zero.
    if (units.isEmpty() || indexIntoPad < 0 || indexIntoPad >= units.size()) {
        noteMisuse();
        return;
    }
    text.reserve(length);
    qsizetype next = indexIntoPad;
    // The pad repeats from the given index: "ab" padded to 7 with "xyz" from index 1 gains y, z,
    // x, y, z and becomes "abyzxyz".
    while (text.size() < length) {
        text.append(units.at(next));
        next = (next + 1) % units.size();
    }
}

void stringTrim(Ref mutableString, Ref trimmed)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    const std::shared_ptr<StringObject> source = findString(trimmed);
    // An empty string to trim would match for ever without moving either end, so it leaves the
    // text as it is.
    if (target == nullptr || source == nullptr || source->text.isEmpty()) {
        return;
    }
    QString& text = target->text;
    const QString& cut = source->text;
    qsizetype start = 0;
    qsizetype end = text.size();
    // Whole copies are cut from the front, then from the back of what is left: trimming "xy" from
    // "xyxyaxy" moves start to 4 and end to 5, leaving "a". The length test keeps the slice in
    // bounds and stops the two ends crossing, so "aaa" trimmed by "aa" leaves "a".
    while (end - start >= cut.size() && QStringView(text).sliced(start, cut.size()) == cut) {
        start += cut.size();
    }
    while (end - start >= cut.size()
        && QStringView(text).sliced(end - cut.size(), cut.size()) == cut) {
        end -= cut.size();
    }
    text = text.sliced(start, end - start);
}

void stringTrimWhitespace(Ref mutableString)
{
    const std::shared_ptr<StringObject> target = findMutableString(mutableString);
    if (target != nullptr) {
        target->text = target->text.trimmed();
    }
}

Ref copyDescription(Ref object)
{
    // The lookup takes an object of any kind, and the kind's own description supplies the text;
    // for a string that is its contents.
    const std::shared_ptr<Object> body = lookup(object);
    return body == nullptr ? 0 : makeString(body->description(), false);
}

} // namespace cf
