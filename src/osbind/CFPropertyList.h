#pragma once

// Marks the wrappers whose values are property-list values.
class CFPropertyList {
public:
    virtual ~CFPropertyList() = default;

protected:
    CFPropertyList() = default;
    CFPropertyList(const CFPropertyList&) = default;
    CFPropertyList& operator=(const CFPropertyList&) = default;
};
