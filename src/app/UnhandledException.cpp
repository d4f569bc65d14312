/*
 * Turns the exception being handled into a report: its demangled type, its message and the call
 * frames. The static current() gathers all three inside the catch block, and reportText() later
 * joins them from plain strings, when the exception itself may be gone.
 */
#include "app/UnhandledException.h"

#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <memory>
#include <typeinfo>

namespace {

constexpr int kMaxFrames = 64;

struct FreeDeleter {
    void operator()(void* memory) const { std::free(memory); }
};

QString demangledTypeName()
{
    // Null when the runtime has no C++ type to give, as for a foreign exception.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        return QStringLiteral("unknown");
    }
    int status = 0;
    const std::unique_ptr<char, FreeDeleter> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status));
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type->name());
}

QStringList callerFrames()
{
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    // The strings lie in the same malloc block as the array, so freeing the array frees them too.
    const std::unique_ptr<char*, FreeDeleter> symbols(::backtrace_symbols(frames, count));
    QStringList lines;
    if (!symbols) {
        return lines;
    }
    // The first frame is this function's own.
    for (int i = 1; i < count; ++i) {
        lines.append(QString::fromLocal8Bit(symbols.get()[i]));
    }
    return lines;
}

} // namespace

UnhandledException UnhandledException::current()
{
    UnhandledException error;
    error.typeName = demangledTypeName();
    try {
        // Rethrowing gives the current exception a static type to match, so that what() can be
        // read.
        throw;
    } catch (const std::exception& e) {
        error.message = QString::fromUtf8(e.what());
    } catch (...) { }
    error.stack = callerFrames();
    return error;
}

QString UnhandledException::reportText() const
{
    QStringList lines;
    if (!message.isEmpty()) {
        lines.append(message);
    }
    lines.append(stack);
    return QStringLiteral("Error Type: ") + typeName + QLatin1Char('\n')
        + lines.join(QLatin1Char('\n'));
}
