#pragma once

#include "foundation/WindowTVQ.h"

class ApplicationIconCanvas;
class QLabel;

// The About box: the application icon, the product's name, its version, what it does
// and the copyright notice. A small fixed window with a close box only, centred on the
// screen of the window that was in front; never listed in the Window menu.
class wndAbout : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndAbout(QWidget* parent = nullptr);
    ~wndAbout() override;

    ApplicationIconCanvas* cvsAppIcon = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* lblAppVersion = nullptr;
    QLabel* lblAppInfo = nullptr;
    QLabel* lblCopyright = nullptr;

protected:
    void Open() override;

private:
    [[nodiscard]] QLabel* addLabel(
        const char* name, const QString& text, int top, int height, int pixels, bool bold);
};
