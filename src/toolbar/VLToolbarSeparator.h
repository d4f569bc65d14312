#pragma once

#include "toolbar/VLToolbarItem.h"

// A separator between the drawn toolbar's buttons.
class VLToolbarSeparator : public VLToolbarItem {
    Q_OBJECT

public:
    using VLToolbarItem::VLToolbarItem;

    void Enable(bool /*enabled*/) { }
};
