#pragma once

#include "osbind/RuntimeException.h"

#include <QString>

#include <utility>

// An operation of a core-object wrapper failed its check: it names the operation and the
// class that declares it. It carries no message of its own.
class CFException : public RuntimeException {
public:
    CFException(QString methodName, QString className)
        : ClassName(std::move(className))
        , MethodName(std::move(methodName))
    { }

    QString ClassName;
    QString MethodName;
};
