/*
 * Edits the held core string in place, so its reference stays the same through every edit; only
 * assigning a text swaps in a new string. Positions are clamped against the current length just
 * before the core call, which therefore gets a range inside the string. Truncate is expressed
 * through Delete.
 */
#include "osbind/CFMutableString.h"

#include "platform/cf/String.h"

#include <algorithm>

namespace {

const QString kClass = QStringLiteral("CFMutableString");

} // namespace

CFMutableString::CFMutableString()
    : CFString(Made {}, cf::stringCreateMutable(), kClass)
{ }

// The delegated constructor has finished before the body runs, so if Append raises, the destructor
// still releases the new string.
CFMutableString::CFMutableString(const QString& text)
    : CFMutableString()
{
    if (!text.isEmpty()) {
        Append(CFString(text));
    }
}

CFMutableString::CFMutableString(std::int32_t reference, bool retain)
    : CFString(reference, retain)
{ }

CFMutableString& CFMutableString::operator=(const QString& text)
{
    // The old string goes first: should making the new one raise, the wrapper is left empty. The
    // temporary is then moved in, handing over its reference.
    Destructor();
    *this = CFMutableString(text);
    return *this;
}

void CFMutableString::Append(const CFString& string)
{
    AssertValidObject(QStringLiteral("Append"), kClass);
    cf::stringAppend(pCFObjectRef, string.GetReference());
}

void CFMutableString::Capitalize()
{
    AssertValidObject(QStringLiteral("Capitalize"), kClass);
    cf::stringCapitalize(pCFObjectRef);
}

void CFMutableString::Delete(std::int32_t start, std::int32_t length)
{
    AssertValidObject(QStringLiteral("Delete"), kClass);
    const std::int32_t size = cf::stringLength(pCFObjectRef);
    const std::int32_t from = std::clamp(start, 0, size);
    // With 5 units, start 3 and length 10 delete 2 units. Start -2 and length 3 delete the first
    // 3, because moving the start does not shorten the length. Subtracting from the size also
    // avoids an overflowing start + length.
    cf::stringDelete(pCFObjectRef, { from, std::clamp(length, 0, size - from) });
}

void CFMutableString::Insert(std::int32_t index, const CFString& string)
{
    AssertValidObject(QStringLiteral("Insert"), kClass);
    string.AssertValidObject(QStringLiteral("Insert"), kClass);
    const std::int32_t size = cf::stringLength(pCFObjectRef);
    cf::stringInsert(pCFObjectRef, std::clamp(index, 0, size), string.GetReference());
}

void CFMutableString::ToLowercase()
{
    AssertValidObject(QStringLiteral("ToLowercase"), kClass);
    cf::stringLowercase(pCFObjectRef);
}

void CFMutableString::ToUppercase()
{
    AssertValidObject(QStringLiteral("ToUppercase"), kClass);
    cf::stringUppercase(pCFObjectRef);
}

void CFMutableString::Pad(std::int32_t length, const CFString& pad, std::int32_t indexIntoPad)
{
    AssertValidObject(QStringLiteral("Pad"), kClass);
    pad.AssertValidObject(QStringLiteral("Pad"), kClass);
    const std::int32_t padLength = cf::stringLength(pad.GetReference());
    const std::int32_t target = std::max(length, 0);
    // Filling needs at least one pad unit, so an empty pad leaves a shorter string unchanged.
    // Cutting reads no pad and still goes ahead with an empty one.
    if (target > cf::stringLength(pCFObjectRef) && padLength == 0) {
        return;
    }
    cf::stringPad(pCFObjectRef, pad.GetReference(), target,
        std::clamp(indexIntoPad, 0, std::max(padLength - 1, 0)));
}

void CFMutableString::Trim(const CFString& string)
{
    AssertValidObject(QStringLiteral("Trim(CFString)"), kClass);
    string.AssertValidObject(QStringLiteral("Trim(CFString)"), kClass);
    cf::stringTrim(pCFObjectRef, string.GetReference());
}

void CFMutableString::Trim()
{
    AssertValidObject(QStringLiteral("Trim"), kClass);
    cf::stringTrimWhitespace(pCFObjectRef);
}

void CFMutableString::Truncate(std::int32_t length)
{
    // Length makes the first check, so an empty wrapper is reported as "Length" of "CFString". For
    // 5 units, a length of 2 deletes 3 units from position 2, and a length of 9 deletes none.
    const std::int32_t size = Length();
    const std::int32_t keep = std::clamp(length, 0, size);
    Delete(keep, size - keep);
}
