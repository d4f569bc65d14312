#pragma once

#include <cstdint>

class CFObject;

// Visits the entries of a dictionary: called once for each entry with its key and value
// (each a wrapper of its own, which the applier may keep) and the caller's context.
class iCFDictionaryApplier {
public:
    virtual ~iCFDictionaryApplier() = default;
    virtual void Apply(CFObject& key, CFObject& value, std::int32_t context) = 0;

protected:
    iCFDictionaryApplier() = default;
    iCFDictionaryApplier(const iCFDictionaryApplier&) = default;
    iCFDictionaryApplier& operator=(const iCFDictionaryApplier&) = default;
};
