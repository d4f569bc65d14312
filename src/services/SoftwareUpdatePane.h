#pragma once

#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The Software Update controls as the update check and the update window reach them in
// every open window that shows them. The preferences window is such a window; it lives
// above this layer, so the check finds it through this face and the window list.
class SoftwareUpdatePane {
public:
    [[nodiscard]] virtual QCheckBox* chkSUCheckAtStartup() const = 0;
    [[nodiscard]] virtual QPushButton* btnUpdateCheck() const = 0;
    [[nodiscard]] virtual QLabel* lblLastThisCheck() const = 0;
    [[nodiscard]] virtual QLabel* lblLastChecked() const = 0;
    [[nodiscard]] virtual QProgressBar* progUpdates() const = 0;

    // Every shown window with these controls, frontmost first.
    [[nodiscard]] static QList<SoftwareUpdatePane*> OpenPanes();

    // How a last-check time reads: "Not checked." for none, else the user's short date,
    // a space and the short time.
    [[nodiscard]] static QString LastCheckedText(double totalSeconds);

protected:
    SoftwareUpdatePane() = default;
    SoftwareUpdatePane(const SoftwareUpdatePane&) = default;
    SoftwareUpdatePane& operator=(const SoftwareUpdatePane&) = default;
    ~SoftwareUpdatePane() = default;
};
