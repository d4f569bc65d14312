/*
 * Implements dictionaries as a vector of entries, which keeps the order, beside a hash index from
 * key hash to place in that vector. Both must change together, and the places in the index are
 * only good until an entry is erased. Keys and values enter and leave through the callback records
 * copied at creation, so ownership follows those records. The public functions resolve a handle,
 * then work on the shared object; changes also pass the mutable test in findMutableDictionary.
 */
#include "platform/cf/Dictionary.h"

#include "platform/cf/Array.h"
#include "platform/cf/String.h"

#include <QMultiHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cf {

namespace {

struct Entry {
    Ref key = 0;
    Ref value = 0;
    // Kept from the time of insertion, so that reindex and the index lookup need not call the hash
    // callback for stored keys.
    std::uint32_t keyHash = 0;
};

class DictionaryObject final : public Object {
public:
    DictionaryObject(const DictionaryKeyCallBacks* keyRecord,
        const DictionaryValueCallBacks* valueRecord, bool isMutable)
        : Object(dictionaryTypeId())
        , keyCallbacks(keyRecord == nullptr ? std::nullopt : std::optional(*keyRecord))
        , valueCallbacks(valueRecord == nullptr ? std::nullopt : std::optional(*valueRecord))
        , mutableEntries(isMutable)
    { }
    // Gives up the references the entries hold. The table drops its last pointer to an object
    // outside its lock, so release callbacks run from here can use the table again.
    ~DictionaryObject() override { removeAll(); }

    // Keys that the equality callback calls equal must also hash alike, or find won't compare
    // them. Without a hash callback the number itself is the hash.
    [[nodiscard]] std::uint32_t hashOf(Ref key) const
    {
        return keyCallbacks && keyCallbacks->hash != nullptr ? keyCallbacks->hash(key)
                                                             : static_cast<std::uint32_t>(key);
    }
    // Identical numbers match without asking the callback, so it is only called for two different
    // refs.
    [[nodiscard]] bool sameKey(Ref a, Ref b) const
    {
        return a == b
            || (keyCallbacks && keyCallbacks->equal != nullptr && keyCallbacks->equal(a, b));
    }
    [[nodiscard]] bool sameValue(Ref a, Ref b) const
    {
        return a == b
            || (valueCallbacks && valueCallbacks->equal != nullptr && valueCallbacks->equal(a, b));
    }
    // What the retain callback returns is what gets stored, and it may differ from the ref passed
    // in.
    Ref enterKey(Ref key) const
    {
        return keyCallbacks && keyCallbacks->retain != nullptr ? keyCallbacks->retain(key) : key;
    }
    void leaveKey(Ref key) const
    {
        if (keyCallbacks && keyCallbacks->release != nullptr) {
            keyCallbacks->release(key);
        }
    }
    Ref enterValue(Ref value) const
    {
        return valueCallbacks && valueCallbacks->retain != nullptr ? valueCallbacks->retain(value)
                                                                   : value;
    }
    void leaveValue(Ref value) const
    {
        if (valueCallbacks && valueCallbacks->release != nullptr) {
            valueCallbacks->release(value);
        }
    }

    // The entry's place; -1 when the key is absent.
    [[nodiscard]] qsizetype find(Ref key) const
    {
        const std::uint32_t h = hashOf(key);
        // QMultiHash keeps entries of one hash next to each other, so the walk can stop at the
        // first other hash. Different keys may share a hash, hence the sameKey test on each
        // candidate.
        for (auto it = index.constFind(h); it != index.cend() && it.key() == h; ++it) {
            if (sameKey(entries[*it].key, key)) {
                return *it;
            }
        }
        return -1;
    }

    void set(Ref key, Ref value)
    {
        const qsizetype at = find(key);
        // The new value is retained before the old one is released. If both are the same object
        // with a count of 1, it goes to 2 and back to 1; the other order would free it while still
        // in use.
        const Ref entering = enterValue(value);
        if (at >= 0) {
            // An existing entry keeps its first key and its place in the order. The key passed in
            // is not retained.
            leaveValue(std::exchange(entries[at].value, entering));
            return;
        }
        const Entry entry { enterKey(key), entering, hashOf(key) };
        // The size before push_back is the place the new entry will take: with 3 entries stored,
        // the index gets 3.
        index.insert(entry.keyHash, entries.size());
        entries.push_back(entry);
    }

    void remove(Ref key)
    {
        const qsizetype at = find(key);
        if (at < 0) {
            return;
        }
        // Copied out so that the callbacks run last, when the entries and the index already agree;
        // a release callback may free objects and lead back into this dictionary.
        const Entry leaving = entries[at];
        entries.erase(entries.begin() + at);
        // Erasing moves the later entries down by one. With 4 entries, removing place 1 turns
        // places 2 and 3 into 1 and 2, so the old index would point at the wrong entries. This
        // makes a removal linear in the number of entries.
        reindex();
        leaveKey(leaving.key);
        leaveValue(leaving.value);
    }

    void removeAll()
    {
        // Empties the dictionary before any release callback runs, so a callback that looks at it
        // finds no entry that is being let go.
        const std::vector<Entry> leaving = std::exchange(entries, {});
        index.clear();
        for (const Entry& entry : leaving) {
            leaveKey(entry.key);
            leaveValue(entry.value);
        }
    }

    void reindex()
    {
        index.clear();
        for (qsizetype i = 0; i < static_cast<qsizetype>(entries.size()); ++i) {
            index.insert(entries[i].keyHash, i);
        }
    }

    // Order doesn't matter. Keys within a dictionary are distinct, so equal sizes and a match for
    // each entry here are enough. Keys are looked up by the other dictionary's record, while
    // values are compared by this one's.
    bool equals(const Object& other) const override
    {
        const auto& that = static_cast<const DictionaryObject&>(other);
        if (entries.size() != that.entries.size()) {
            return false;
        }
        for (const Entry& entry : entries) {
            const qsizetype at = that.find(entry.key);
            if (at < 0 || !sameValue(entry.value, that.entries[at].value)) {
                return false;
            }
        }
        return true;
    }
    // The count alone is used because equal dictionaries must hash alike whatever their order, and
    // equals demands equal counts. A mutable dictionary's hash therefore changes as entries come
    // and go.
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(entries.size()); }
    QString description() const override
    {
        QStringList lines;
        for (const Entry& entry : entries) {
            lines.append(
                QStringLiteral("    %1 = %2").arg(describe(entry.key), describe(entry.value)));
        }
        return QStringLiteral("{\n%1\n}").arg(lines.join(QStringLiteral(";\n")));
    }

    std::vector<Entry> entries;
    QMultiHash<std::uint32_t, qsizetype> index;
    const std::optional<DictionaryKeyCallBacks> keyCallbacks;
    const std::optional<DictionaryValueCallBacks> valueCallbacks;
    const bool mutableEntries;

private:
    // Entries may be plain numbers, so isLive is asked first: unlike lookup, it doesn't count a
    // misuse for a number that names no object. The description string is owned here and must be
    // released after its text is read.
    static QString describe(Ref value)
    {
        if (!isLive(value)) {
            return QString::number(value);
        }
        const Ref text = copyDescription(value);
        QString described = stringText(text).value_or(QString::number(value));
        release(text);
        return described;
    }
};

std::shared_ptr<DictionaryObject> findDictionary(Ref ref)
{
    return lookupAs<DictionaryObject>(ref);
}

std::shared_ptr<DictionaryObject> findMutableDictionary(Ref ref)
{
    std::shared_ptr<DictionaryObject> dictionary = findDictionary(ref);
    if (dictionary != nullptr && !dictionary->mutableEntries) {
        noteMisuse();
        return nullptr;
    }
    return dictionary;
}

} // namespace

const DictionaryKeyCallBacks& typeDictionaryKeyCallBacks()
{
    const ArrayCallBacks& objects = typeArrayCallBacks();
    // Reuses the array record's callbacks, adding only a hash. The test for 0 is needed because
    // cf::hash would look 0 up and count a misuse.
    static const DictionaryKeyCallBacks record { 0, objects.retain, objects.release,
        objects.copyDescription, objects.equal,
        [](Ref value) { return value == 0 ? 0U : hash(value); } };
    return record;
}

const DictionaryValueCallBacks& typeDictionaryValueCallBacks()
{
    const ArrayCallBacks& objects = typeArrayCallBacks();
    static const DictionaryValueCallBacks record { 0, objects.retain, objects.release,
        objects.copyDescription, objects.equal };
    return record;
}

TypeId dictionaryTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Dictionary"));
    return type;
}

Ref dictionaryCreate(std::span<const Ref> keys, std::span<const Ref> values,
    const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks)
{
    if (keys.size() != values.size()) {
        noteMisuse();
        return 0;
    }
    // Marked immutable from the start; set can still fill it because the flag is tested in
    // findMutableDictionary, not in the object. The handle is made only after the last entry is
    // in.
    auto dictionary = std::make_shared<DictionaryObject>(keyCallbacks, valueCallbacks, false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        dictionary->set(keys[i], values[i]);
    }
    return create(std::move(dictionary));
}

Ref dictionaryCreateMutable(
    const DictionaryKeyCallBacks* keyCallbacks, const DictionaryValueCallBacks* valueCallbacks)
{
    return create(std::make_shared<DictionaryObject>(keyCallbacks, valueCallbacks, true));
}

Ref dictionaryCreateMutableCopy(Ref dictionary)
{
    const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary);
    if (source == nullptr) {
        return 0;
    }
    // The constructor copies the records, so pointers into the source are enough. Each entry then
    // goes through set and is retained for the copy as well.
    auto copy = std::make_shared<DictionaryObject>(
        source->keyCallbacks ? &*source->keyCallbacks : nullptr,
        source->valueCallbacks ? &*source->valueCallbacks : nullptr, true);
    for (const Entry& entry : source->entries) {
        copy->set(entry.key, entry.value);
    }
    return create(std::move(copy));
}

std::int32_t dictionaryCount(Ref dictionary)
{
    const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary);
    return source == nullptr ? 0 : static_cast<std::int32_t>(source->entries.size());
}

Ref dictionaryGetValue(Ref dictionary, Ref key)
{
    const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary);
    if (source == nullptr) {
        return 0;
    }
    const qsizetype at = source->find(key);
    // A 0 may also be a stored value; dictionaryContainsKey tells the two cases apart.
    return at < 0 ? 0 : source->entries[at].value;
}

bool dictionaryContainsKey(Ref dictionary, Ref key)
{
    const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary);
    return source != nullptr && source->find(key) >= 0;
}

QList<Ref> dictionaryKeys(Ref dictionary)
{
    QList<Ref> keys;
    if (const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary)) {
        for (const Entry& entry : source->entries) {
            keys.append(entry.key);
        }
    }
    return keys;
}

QList<Ref> dictionaryValues(Ref dictionary)
{
    QList<Ref> values;
    if (const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary)) {
        for (const Entry& entry : source->entries) {
            values.append(entry.value);
        }
    }
    return values;
}

void dictionaryApplyFunction(Ref dictionary, DictionaryApplier applier, std::int32_t context)
{
    const std::shared_ptr<DictionaryObject> source = findDictionary(dictionary);
    if (source == nullptr || applier == nullptr) {
        return;
    }
    // Each entry is held through the dictionary's own records until the walk is over.
    const std::vector<Entry> walked = source->entries;
    // The whole snapshot is retained before the first applier call. Retaining entry by entry would
    // let an applier remove and free one that the walk has yet to reach.
    for (const Entry& entry : walked) {
        source->enterKey(entry.key);
        source->enterValue(entry.value);
    }
    // Works on the snapshot: an entry the applier removes is still visited, a replaced value is
    // seen as it was, and added entries are not visited.
    for (const Entry& entry : walked) {
        applier(entry.key, entry.value, context);
    }
    for (const Entry& entry : walked) {
        source->leaveKey(entry.key);
        source->leaveValue(entry.value);
    }
}

void dictionarySetValue(Ref mutableDictionary, Ref key, Ref value)
{
    if (const std::shared_ptr<DictionaryObject> target = findMutableDictionary(mutableDictionary)) {
        target->set(key, value);
    }
}

void dictionaryRemoveValue(Ref mutableDictionary, Ref key)
{
    if (const std::shared_ptr<DictionaryObject> target = findMutableDictionary(mutableDictionary)) {
        target->remove(key);
    }
}

void dictionaryRemoveAllValues(Ref mutableDictionary)
{
    if (const std::shared_ptr<DictionaryObject> target = findMutableDictionary(mutableDictionary)) {
        target->removeAll();
    }
}

} // namespace cf
