#pragma once

#include "toolbar/VLToolbarItem.h"

// The stretching space of the drawn toolbar.
class VLToolbarFlexibleSpace : public VLToolbarItem {
    Q_OBJECT

public:
    using VLToolbarItem::VLToolbarItem;

signals:
    // Declared for the window's handler, which names the items that follow the space;
    // never raised.
    void CalcSubWidth(VLToolbarItem*& first, VLToolbarItem*& second, VLToolbarItem*& third);
};
