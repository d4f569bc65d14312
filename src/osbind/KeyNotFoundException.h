#pragma once

#include "osbind/RuntimeException.h"

// A look-up of a key that a table does not hold.
class KeyNotFoundException : public RuntimeException {
public:
    using RuntimeException::RuntimeException;
};
