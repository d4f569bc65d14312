#pragma once

#include "toolbar/HIToolbar.h"

class wndMain;

// The project window's native toolbar: an HIToolbar whose events go to the window's
// macToolbarMainRevision3_ handlers. It does nothing until the window creates it.
class ProjectWindowToolbar : public HIToolbar {
public:
    explicit ProjectWindowToolbar(wndMain& window)
        : window_(window)
    { }

protected:
    void DefaultItems(QStringList& ids) override;
    bool ItemCreated(HIToolbarItem& item) override;
    void Error(std::int32_t code) override;
    void ItemClicked(const QString& identifier) override;

private:
    wndMain& window_;
};
