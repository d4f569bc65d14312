#include "foundation/PopupMenu.h"

#include <QMenu>
#include <QPoint>

#include <utility>

namespace {

class DesktopPopupMenu final : public PopupMenuPresenter {
public:
    QAction* popUp(QMenu& menu, const QPoint& globalPosition) override
    {
        return menu.exec(globalPosition);
    }
};

PopupMenuPresenter*& installedPresenter()
{
    static PopupMenuPresenter* presenter = nullptr;
    return presenter;
}

} // namespace

PopupMenuPresenter& PopupMenuPresenter::current()
{
    static DesktopPopupMenu desktop;
    PopupMenuPresenter* installed = installedPresenter();
    return installed != nullptr ? *installed : desktop;
}

PopupMenuPresenter* PopupMenuPresenter::install(PopupMenuPresenter* presenter)
{
    return std::exchange(installedPresenter(), presenter);
}

namespace GlobalMethods {

QAction* PopUpMenuTVQ(QMenu& menu, const QPoint& globalPosition)
{
    return PopupMenuPresenter::current().popUp(menu, globalPosition);
}

} // namespace GlobalMethods
