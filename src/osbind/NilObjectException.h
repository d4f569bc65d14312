#pragma once

#include "osbind/RuntimeException.h"

// A required object was missing: a null picture, an absent element of a list.
class NilObjectException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};
