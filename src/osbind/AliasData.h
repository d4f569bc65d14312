#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>

class FSRef;

// One alias record, held in a handle that this object owns and disposes when it goes.
// Made for a target reference, optionally relative to a second one; resolved back to a
// reference, reporting whether the record was brought up to date on the way; its bytes
// can be taken out and put into a new object.
//
// Failures are reported through LastError and nothing returned, except the constructor
// from references, which raises NilObjectException.
class AliasData {
public:
    // Adopts a handle (0: none); it is disposed with this object.
    explicit AliasData(std::int32_t handle);
    // An alias of `target`, relative to `relativeTo` when that is given. No target, a
    // reference without a record, or one the alias cannot be made for, raises
    // NilObjectException (the layer's code as its ErrorNumber).
    AliasData(const FSRef* target, const FSRef* relativeTo);
    // A new handle holding the bytes.
    explicit AliasData(const QByteArray& bytes);
    ~AliasData();
    AliasData(AliasData&& other) noexcept;
    AliasData& operator=(AliasData&& other) noexcept;
    AliasData(const AliasData&) = delete;
    AliasData& operator=(const AliasData&) = delete;

    [[nodiscard]] std::int32_t Handle() const { return pAliasHandle; }
    [[nodiscard]] std::int32_t LastError() const { return pLastError; }

    // The target's reference, or nothing (2: no handle; 3: no working memory; else the
    // layer's code). `wasChanged` is written only on success.
    [[nodiscard]] std::unique_ptr<FSRef> Resolve(bool& wasChanged);
    [[nodiscard]] std::unique_ptr<FSRef> Resolve(const FSRef* relativeTo, bool& wasChanged);

    // The record's bytes; empty when the object holds no handle.
    [[nodiscard]] QByteArray GetData() const;

    // Disposes the handle now; the object then holds none.
    void Destructor();

    // The handle. Writing it replaces the held one without disposing it; the object
    // owns the new one.
    std::int32_t pAliasHandle = 0;

private:
    [[nodiscard]] std::unique_ptr<FSRef> resolve(const QByteArray* relativeTo, bool& wasChanged);
    static void DisposeHandle(std::int32_t handle);

    std::int32_t pLastError = 0;
};
