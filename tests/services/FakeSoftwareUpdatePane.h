/*
 * Puts five real Qt controls in one column and hands them out through the pane interface, so code
 * that looks for that interface can read and change them without the real preferences window.
 */
#pragma once

#include "foundation/WindowTVQ.h"
#include "services/SoftwareUpdatePane.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// A window that shows the Software Update controls, as the preferences window does,
// for the services that reach them through the window list.
class FakeSoftwareUpdatePane : public WindowTVQ, public SoftwareUpdatePane {
public:
    FakeSoftwareUpdatePane()
    {
        auto* content = new QWidget(this);
        auto* column = new QVBoxLayout(content);
        // The casts give the braced list a single element type, which the loop needs. Adopting
        // each control makes `content` its owner, so all five are deleted with the window.
        for (QWidget* control : { static_cast<QWidget*>(check_), static_cast<QWidget*>(button_),
                 static_cast<QWidget*>(status_), static_cast<QWidget*>(date_),
                 static_cast<QWidget*>(progress_) }) {
            control->setParent(content);
            column->addWidget(control);
        }
        setCentralWidget(content);
        IncludeInWindowMenu = false;
    }

    [[nodiscard]] QCheckBox* chkSUCheckAtStartup() const override { return check_; }
    [[nodiscard]] QPushButton* btnUpdateCheck() const override { return button_; }
    [[nodiscard]] QLabel* lblLastThisCheck() const override { return status_; }
    [[nodiscard]] QLabel* lblLastChecked() const override { return date_; }
    [[nodiscard]] QProgressBar* progUpdates() const override { return progress_; }

private:
    // The controls are made here without a parent, before the constructor's body runs, so the loop
    // there can already use them and the getters return usable controls on a finished pane.
    QCheckBox* check_ = new QCheckBox();
    QPushButton* button_ = new QPushButton(QStringLiteral("Check Now"));
    QLabel* status_ = new QLabel();
    QLabel* date_ = new QLabel();
    QProgressBar* progress_ = new QProgressBar();
};
