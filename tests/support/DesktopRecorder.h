#pragma once

#include "platform/system/DesktopBrowser.h"

#include <QList>
#include <QUrl>

#include <functional>

// Stands in for the desktop: records the addresses handed to it and what the window
// showed at that moment.
class DesktopRecorder {
public:
    explicit DesktopRecorder(bool answer)
        : previous_(DesktopBrowser::setUrlOpener([this, answer](const QUrl& url) {
            opened << url;
            onOpen();
            return answer;
        }))
    { }
    ~DesktopRecorder() { DesktopBrowser::setUrlOpener(std::move(previous_)); }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    QList<QUrl> opened;
    std::function<void()> onOpen = [] {};

private:
    DesktopBrowser::UrlOpener previous_;
};
