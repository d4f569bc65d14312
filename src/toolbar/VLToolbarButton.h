#pragma once

#include "toolbar/VLToolbarItem.h"

// A button of the drawn toolbar. It never reports a click: the visible toolbar is the
// native one, and this one stays hidden.
class VLToolbarButton : public VLToolbarItem {
    Q_OBJECT

public:
    using VLToolbarItem::VLToolbarItem;

    void Enable(bool enabled, bool redraw);
    void SendAction();
    void Visibility(bool visible);

signals:
    // Declared for the window's handler; never raised.
    void Action();
};
