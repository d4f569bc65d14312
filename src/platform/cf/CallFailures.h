#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A test seam of the platform layers: makes a named call of theirs fail with a given
// status, so that a test can walk the paths that a working desktop never takes. The
// calls that honour it name themselves in their headers. Nothing is failed unless a
// test asks.
namespace cf {

// Every later call of that name fails with `status` until the failures are cleared.
void failCall(const QString& call, std::int32_t status);
void clearCallFailures();

// The status a call of that name must fail with; nothing when it may run.
[[nodiscard]] std::optional<std::int32_t> injectedFailure(const char* call);

} // namespace cf
