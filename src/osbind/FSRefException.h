#pragma once

#include "osbind/RuntimeException.h"

#include <cstdint>

// A file-manager wrapper could not do what it was asked: the code says why (a negative
// file-manager code, or the wrappers' own 2: missing input, 3: no working memory or
// another failure, 4: a record that should be there is missing). No message.
class FSRefException : public RuntimeException {
public:
    explicit FSRefException(std::int32_t code)
        : pError(code)
    { }

    [[nodiscard]] std::int32_t Error() const { return pError; }

private:
    std::int32_t pError;
};
