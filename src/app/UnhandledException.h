#pragma once

#include <QString>
#include <QStringList>

// What is known of an exception that escaped an event handler. C++ exceptions carry no
// stack, so the stack is that of the place where it was caught.
struct UnhandledException {
    // The exception's dynamic type, demangled ("std::runtime_error").
    QString typeName;
    // Its what() text; empty for an exception that is not a std::exception.
    QString message;
    // The frames of the place that caught it, innermost first.
    QStringList stack;

    // The exception being handled. Call it inside a catch block only.
    [[nodiscard]] static UnhandledException current();

    // The crash report: "Error Type: " and the type, then the message and the frames,
    // one per line.
    [[nodiscard]] QString reportText() const;
};
