#pragma once

#include "platform/cf/ObjectTable.h"

#include <QToolBar>

class QShowEvent;

namespace toolbox {

// The bar that shows a toolbar of the layer in its window. Its first real show fills
// the toolbar with its items.
class ToolbarWidget final : public QToolBar {
    Q_OBJECT

public:
    ToolbarWidget(cf::Ref toolbar, const QString& identifier);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The toolbar shown (not retained: the window holds it).
    cf::Ref toolbar_;
};

} // namespace toolbox
