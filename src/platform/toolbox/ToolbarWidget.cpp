#include "platform/toolbox/ToolbarWidget.h"

#include "platform/toolbox/ToolboxObjects.h"

#include <QShowEvent>
#include <QTimer>

namespace toolbox {

ToolbarWidget::ToolbarWidget(cf::Ref toolbar, const QString& identifier)
    : toolbar_(toolbar)
{
    setObjectName(identifier);
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ToolbarWidget::showEvent(QShowEvent* event)
{
    QToolBar::showEvent(event);
    const auto toolbar = detail::toolbarObject(toolbar_);
    if (toolbar == nullptr || toolbar->populated) {
        return;
    }
    if (toolbar->callDepth == 0) {
        detail::ensurePopulated(*toolbar);
        return;
    }
    // Shown while the toolbar is being attached or shown: the window may not have told
    // the toolbar its items yet, so they are asked for once the call has returned.
    QTimer::singleShot(0, this, [ref = toolbar_] {
        if (const auto later = detail::toolbarObject(ref)) {
            detail::ensurePopulated(*later);
        }
    });
}

} // namespace toolbox
