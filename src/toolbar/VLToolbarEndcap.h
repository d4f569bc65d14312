#pragma once

#include "toolbar/VLToolbarItem.h"

#include <QMenu>

#include <memory>

// The end of the drawn toolbar: its controller keeps it in the last slot and reports a
// toolbar without one. It tells the window nothing when it opens.
class VLToolbarEndcap : public VLToolbarItem {
    Q_OBJECT

public:
    using VLToolbarItem::VLToolbarItem;

    std::unique_ptr<QMenu> menu;

    void Enable(bool /*enabled*/) { }

protected:
    void RaiseOpen() override { }
};
