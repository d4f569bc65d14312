/*
 * Maps integer handles to reference-counted objects, and registers type names. One process-wide
 * table holds the slots, the free list and the names under a single mutex; the free functions wrap
 * it and count a misuse when a handle names nothing. Objects' own code, such as equals, hash and
 * destructors, runs after the mutex is given up, because it may call back into the table.
 */
#include "platform/cf/ObjectTable.h"

#include <atomic>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

namespace cf {

namespace {

// A handle is the slot index in its low bits and the slot's generation above them,
// always positive. Slot 0 is never used, and generations start at 1, so neither 0 nor a
// small number ever names an object.
constexpr int kIndexBits = 20;
// Also the highest slot index, 1048575.
constexpr std::uint32_t kIndexMask = (1U << kIndexBits) - 1;
// 11 bits, so at most 2047, which leaves the sign bit clear. Slot 5 in generation 3 gives 3 *
// 1048576 + 5 = 3145733.
constexpr std::uint32_t kMaxGeneration = (1U << (31 - kIndexBits)) - 1;

// A null body marks a slot that is free or retired. The generation outlives the body and tells old
// handles from new ones.
struct Slot {
    std::shared_ptr<Object> body;
    std::uint32_t generation = 1;
    std::int32_t retainCount = 0;
    // Constants that retains and releases leave as they are, never freed.
    bool immortal = false;
};

class Table {
public:
    Ref create(std::shared_ptr<Object> body, bool immortal = false)
    {
        const std::lock_guard lock(mutex_);
        std::uint32_t index = 0;
        if (!freeSlots_.empty()) {
            index = freeSlots_.back();
            freeSlots_.pop_back();
        } else if (slots_.size() <= kIndexMask) {
            // The index is taken before the vector grows, so it is the place of the slot about to
            // be added.
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.emplace_back();
        } else {
            // The table is full. The body passed in is destroyed with the parameter, after the
            // lock guard is gone, so its destructor can use the table.
            return 0;
        }
        Slot& slot = slots_[index];
        slot.body = std::move(body);
        slot.retainCount = 1;
        slot.immortal = immortal;
        if (!immortal) {
            ++live_;
        }
        return static_cast<Ref>((slot.generation << kIndexBits) | index);
    }

    // Returns a shared pointer copied under the lock, so the body stays alive for the caller even
    // if another thread releases the last count meanwhile.
    std::shared_ptr<Object> lookup(Ref ref)
    {
        const std::lock_guard lock(mutex_);
        const Slot* slot = find(ref);
        return slot == nullptr ? nullptr : slot->body;
    }

    bool retain(Ref ref)
    {
        const std::lock_guard lock(mutex_);
        Slot* slot = find(ref);
        // A count at its maximum is refused rather than allowed to overflow.
        if (slot == nullptr || slot->retainCount == std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        if (!slot->immortal) {
            ++slot->retainCount;
        }
        return true;
    }

    // The body to free when this release took the count to zero; the caller lets it go
    // after the lock is given up.
    bool release(Ref ref, std::shared_ptr<Object>& freed)
    {
        const std::lock_guard lock(mutex_);
        Slot* slot = find(ref);
        if (slot == nullptr) {
            return false;
        }
        if (slot->immortal || --slot->retainCount > 0) {
            return true;
        }
        // Moved out instead of destroyed here: a dictionary's destructor releases its entries,
        // which would lock this non-recursive mutex a second time.
        freed = std::move(slot->body);
        slot->body.reset();
        --live_;
        // A slot whose generations are used up is retired rather than reused, so that
        // no handle ever comes back.
        if (slot->generation < kMaxGeneration) {
            // Makes the old handle stale before the slot is reused. Slot 1 first gives 1048577;
            // after it is freed, its next object gets 2097153, and the old number no longer
            // matches.
            ++slot->generation;
            freeSlots_.push_back(static_cast<std::uint32_t>(ref) & kIndexMask);
        }
        return true;
    }

    std::int32_t retainCount(Ref ref)
    {
        const std::lock_guard lock(mutex_);
        const Slot* slot = find(ref);
        if (slot == nullptr) {
            return 0;
        }
        // An immortal object reports the maximum, so a result of 0 means only that the handle
        // names nothing.
        return slot->immortal ? std::numeric_limits<std::int32_t>::max() : slot->retainCount;
    }

    std::int64_t live()
    {
        const std::lock_guard lock(mutex_);
        return live_;
    }

    TypeId registerType(const QString& name)
    {
        const std::lock_guard lock(mutex_);
        typeNames_.push_back(name);
        // The size after the push is the id, so ids start at 1 and 0 is left to mean no type.
        // typeName subtracts 1 to get back to the place.
        return static_cast<TypeId>(typeNames_.size());
    }

    QString typeName(TypeId type)
    {
        const std::lock_guard lock(mutex_);
        if (type < 1 || static_cast<std::size_t>(type) > typeNames_.size()) {
            return {};
        }
        return typeNames_[static_cast<std::size_t>(type) - 1];
    }

    std::atomic<std::int64_t> misuses { 0 };

private:
    // The caller must hold the mutex and must not keep the pointer past it, since adding a slot
    // may move the whole vector.
    Slot* find(Ref ref)
    {
        if (ref <= 0) {
            return nullptr;
        }
        const auto bits = static_cast<std::uint32_t>(ref);
        const std::uint32_t index = bits & kIndexMask;
        const std::uint32_t generation = bits >> kIndexBits;
        if (index == 0 || index >= slots_.size()) {
            return nullptr;
        }
        Slot& slot = slots_[index];
        // Both tests are needed: a retired slot keeps its last generation, so its final handle
        // still matches and only the null body rejects it.
        if (slot.body == nullptr || slot.generation != generation) {
            return nullptr;
        }
        return &slot;
    }

    std::mutex mutex_;
    // Starts with one unused slot, so the first object gets index 1.
    std::vector<Slot> slots_ = std::vector<Slot>(1);
    std::vector<std::uint32_t> freeSlots_;
    std::vector<QString> typeNames_;
    std::int64_t live_ = 0;
};

Table& table()
{
    static Table instance;
    return instance;
}

} // namespace

bool Object::equals(const Object& other) const
{
    return this == &other;
}

std::uint32_t Object::hash() const
{
    return static_cast<std::uint32_t>(std::hash<const Object*> {}(this));
}

QString Object::description() const
{
    return QStringLiteral("<%1>").arg(typeName(type_));
}

TypeId registerType(const QString& name)
{
    return table().registerType(name);
}

QString typeName(TypeId type)
{
    return table().typeName(type);
}

Ref create(std::shared_ptr<Object> body)
{
    // A null body would make the new slot look free to find, so it is refused before it takes a
    // slot.
    if (body == nullptr) {
        noteMisuse();
        return 0;
    }
    return table().create(std::move(body));
}

Ref createImmortal(std::shared_ptr<Object> body)
{
    if (body == nullptr) {
        noteMisuse();
        return 0;
    }
    return table().create(std::move(body), true);
}

std::shared_ptr<Object> lookup(Ref ref)
{
    std::shared_ptr<Object> body = table().lookup(ref);
    if (body == nullptr) {
        noteMisuse();
    }
    return body;
}

bool isLive(Ref ref)
{
    // Asks the table directly, because cf::lookup would count a misuse for a handle that names
    // nothing.
    return table().lookup(ref) != nullptr;
}

Ref retain(Ref ref)
{
    if (!table().retain(ref)) {
        noteMisuse();
    }
    // The same handle comes back even when the retain failed; the misuse count is the only sign.
    return ref;
}

void release(Ref ref)
{
    std::shared_ptr<Object> freed;
    if (!table().release(ref, freed)) {
        noteMisuse();
    }
    // `freed` goes here, outside the table's lock.
}

std::int32_t retainCount(Ref ref)
{
    const std::int32_t count = table().retainCount(ref);
    if (count == 0) {
        noteMisuse();
    }
    return count;
}

TypeId typeOf(Ref ref)
{
    const std::shared_ptr<Object> body = lookup(ref);
    return body == nullptr ? 0 : body->typeId();
}

bool equal(Ref first, Ref second)
{
    const std::shared_ptr<Object> a = lookup(first);
    const std::shared_ptr<Object> b = lookup(second);
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // Handles to the same body are equal without asking it. The type ids are compared before
    // equals is called, which is what lets the overrides cast `other` to their own class.
    return a == b || (a->typeId() == b->typeId() && a->equals(*b));
}

std::uint32_t hash(Ref ref)
{
    const std::shared_ptr<Object> body = lookup(ref);
    return body == nullptr ? 0 : body->hash();
}

void noteMisuse()
{
    // Relaxed order is enough for a plain tally that no other data depends on. It takes no lock.
    table().misuses.fetch_add(1, std::memory_order_relaxed);
}

std::int64_t misuseCount()
{
    return table().misuses.load(std::memory_order_relaxed);
}

std::int64_t liveObjectCount()
{
    return table().live();
}

} // namespace cf
