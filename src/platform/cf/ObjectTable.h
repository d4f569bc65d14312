#pragma once

#include <QString>

#include <cstdint>
#include <memory>

// The core object layer: reference-counted objects that callers name by 32-bit handles.
//
// Every object lives in one table. A handle is the object's slot with the slot's
// generation, never an address, so a freed object's handle never names a later object,
// and a number that was never handed out names nothing. A null, stale or forged handle
// given to a call has no effect and gives a null answer; the call also counts a misuse,
// which tests read to catch callers that use what they no longer own.
//
// Counting is thread-safe. An object is freed by the release that takes its count to
// zero, outside the table's lock, so that freeing may release further objects.
namespace cf {

// 0 is no object.
using Ref = std::int32_t;
// One per kind of object, handed out at run time; 0 is none.
using TypeId = std::int32_t;

// What a handle names. Subclasses hold the state of one kind of object.
class Object {
public:
    explicit Object(TypeId type)
        : type_(type)
    { }
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] TypeId typeId() const { return type_; }

    // Equality by value; an object of a kind without a value equals only itself.
    [[nodiscard]] virtual bool equals(const Object& other) const;
    // Equal objects have equal hashes.
    [[nodiscard]] virtual std::uint32_t hash() const;
    // Text that describes the object for people reading a log.
    [[nodiscard]] virtual QString description() const;

private:
    TypeId type_;
};

// A new kind of object, named for descriptions.
[[nodiscard]] TypeId registerType(const QString& name);
// The name a kind was registered with; empty for an unknown kind.
[[nodiscard]] QString typeName(TypeId type);

// Puts a new object into the table with a retain count of one, which the caller owns.
// 0 when the body is missing or the table is full.
[[nodiscard]] Ref create(std::shared_ptr<Object> body);
// Puts a constant into the table: retains and releases leave it alive for the rest of
// the run, its count reads as the largest count, and it is not counted as live.
[[nodiscard]] Ref createImmortal(std::shared_ptr<Object> body);

// The object a live handle names; nullptr, and a misuse, for any other handle.
[[nodiscard]] std::shared_ptr<Object> lookup(Ref ref);

// The object when it is of kind T; nullptr, and a misuse, otherwise.
template <typename T> [[nodiscard]] std::shared_ptr<T> lookupAs(Ref ref);

// Whether the handle names a live object; counts no misuse.
[[nodiscard]] bool isLive(Ref ref);

// Adds one to the object's count; returns the handle.
Ref retain(Ref ref);
// Takes one from the object's count and frees the object when it reaches zero.
void release(Ref ref);
// The object's count; 0 for a handle that names nothing.
[[nodiscard]] std::int32_t retainCount(Ref ref);
// The object's kind; 0 for a handle that names nothing.
[[nodiscard]] TypeId typeOf(Ref ref);
// Whether two objects are equal by value; false when either names nothing.
[[nodiscard]] bool equal(Ref first, Ref second);
// The object's hash; 0 for a handle that names nothing.
[[nodiscard]] std::uint32_t hash(Ref ref);

// Counts one misuse (a call of this layer's family that was given something unusable).
void noteMisuse();
// How many misuses were counted since the program started.
[[nodiscard]] std::int64_t misuseCount();
// How many objects are alive, constants left out.
[[nodiscard]] std::int64_t liveObjectCount();

template <typename T> std::shared_ptr<T> lookupAs(Ref ref)
{
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(lookup(ref));
    if (typed == nullptr && isLive(ref)) {
        noteMisuse();
    }
    return typed;
}

} // namespace cf
