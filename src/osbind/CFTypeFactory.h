#pragma once

#include "osbind/CFObject.h"

#include <cstdint>
#include <memory>

// Makes the wrapper of one class for references of one core-object type.
class iCFConstructor {
public:
    virtual ~iCFConstructor() = default;
    // A new wrapper that takes over the one reference it is handed.
    [[nodiscard]] virtual std::unique_ptr<CFObject> CreateObject(std::int32_t ref) = 0;
    [[nodiscard]] virtual std::int32_t TypeID() = 0;

protected:
    iCFConstructor() = default;
    iCFConstructor(const iCFConstructor&) = default;
    iCFConstructor& operator=(const iCFConstructor&) = default;
};
