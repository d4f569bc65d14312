/*
 * Builds a window whose five controls are real widgets and hands them out through the
 * SoftwareUpdatePane interface, so that code working on a pane can be tested without the full
 * preferences window.
 */
#pragma once

#include "foundation/WindowTVQ.h"
#include "services/SoftwareUpdatePane.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

// A window with the Software Update controls, as the preferences window has them when
// it opens: the date line shown, the progress bar hidden, "Check Now" enabled.
class PaneWindow : public WindowTVQ, public SoftwareUpdatePane {
public:
    PaneWindow()
    {
        // The controls are children of content, which is a child of the window, so Qt deletes them
        // with it and the member pointers are valid for the window's lifetime.
        auto* content = new QWidget(this);
        auto* layout = new QVBoxLayout(content);
        check_ = new QCheckBox(QStringLiteral("Check for updates on launch"), content);
        button_ = new QPushButton(QStringLiteral("Check Now"), content);
        status_ = new QLabel(QStringLiteral("Not checked."), content);
        date_ = new QLabel(QStringLiteral("Never"), content);
        progress_ = new QProgressBar(content);
        // The casts give the braced list a single element type, which the loop needs to deduce it.
        for (QWidget* control : { static_cast<QWidget*>(check_), static_cast<QWidget*>(button_),
                 static_cast<QWidget*>(status_), static_cast<QWidget*>(date_),
                 static_cast<QWidget*>(progress_) }) {
            layout->addWidget(control);
        }
        // An explicit hide lasts: showing the window later does not reveal the bar.
        progress_->hide();
        setCentralWidget(content);
    }

    [[nodiscard]] QCheckBox* chkSUCheckAtStartup() const override { return check_; }
    [[nodiscard]] QPushButton* btnUpdateCheck() const override { return button_; }
    [[nodiscard]] QLabel* lblLastThisCheck() const override { return status_; }
    [[nodiscard]] QLabel* lblLastChecked() const override { return date_; }
    [[nodiscard]] QProgressBar* progUpdates() const override { return progress_; }

private:
    QCheckBox* check_;
    QPushButton* button_;
    QLabel* status_;
    QLabel* date_;
    QProgressBar* progress_;
};
