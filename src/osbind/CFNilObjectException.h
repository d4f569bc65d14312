#pragma once

#include "osbind/CFException.h"

// A wrapper held no object (it was never given one or has released it), or a value that
// an array needs was missing.
class CFNilObjectException : public CFException {
public:
    using CFException::CFException;
};
