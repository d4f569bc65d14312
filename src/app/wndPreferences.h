#pragma once

#include "foundation/WindowTVQ.h"
#include "services/SoftwareUpdatePane.h"

#include <QPointer>
#include <QString>

#include <memory>

class HIToolbar;
class HIToolbarItem;
class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class VLToolbarButton;
class VLToolbarController;
class VLToolbarEndcap;

// The application's preferences in two panes, General and Software Update, chosen with
// the two items of the window's native toolbar. There is at most one; the update check
// keeps the Software Update pane's controls current in every open one. The window
// changes the preferences held in memory; they reach the disk at quit.
class wndPreferences : public WindowTVQ, public SoftwareUpdatePane {
    Q_OBJECT

public:
    explicit wndPreferences(QWidget* parent = nullptr);
    ~wndPreferences() override;

    // Brings the open preferences window to the front (its controls as they are), or
    // makes, sets up and shows a new one on the pane shown last.
    static void ShowPreferencesWindow();
    // The open preferences window, or nullptr.
    [[nodiscard]] static wndPreferences* openWindow();

    // The toolbar and item identifiers, formed from the bundle identifier.
    [[nodiscard]] static QString toolbarIdentifier();
    [[nodiscard]] static QString generalIdentifier();
    [[nodiscard]] static QString softwareUpdateIdentifier();

    // True while ConfigureControls loads the preferences into the controls.
    bool assigningValues = false;

    // Shows pane 0 (General) or 1 (Software Update): title, toolbar selection, stored
    // pane and the content height fitted to the pane.
    void ChangeTitle(qint32 pane, bool animate);
    void ToolbarInitialize();
    void SetupControls();
    void ConfigureControls();

    // The native toolbar's events.
    void macToolbarPreferences_Error(std::int32_t code);
    void macToolbarPreferences_DefaultItems(QStringList& ids);
    [[nodiscard]] bool macToolbarPreferences_ItemCreated(HIToolbarItem& item);
    void macToolbarPreferences_ItemClicked(const QString& identifier);

    void chkSCR_Action();
    void chkSUCheckAtStartup_Action();
    void btnUpdateCheck_Action();
    void ToolbarControl_ViewChanged(qint32 view);
    void ToolbarControl_ToolbarHidden(bool hidden, qint32 height);
    void cvsGeneral_Open();
    void cvsGeneral_Action();
    void cvsSoftwareUpdate_Open();
    void cvsSoftwareUpdate_Action();
    bool _ViewHideShowToolbar_Action();

    // The controls, also set by the update check.
    [[nodiscard]] HIToolbar* macToolbarPreferences() const { return toolbar_.get(); }
    [[nodiscard]] VLToolbarController* ToolbarControl() const { return ToolbarControl_; }
    [[nodiscard]] QStackedWidget* panMain() const { return panMain_; }
    [[nodiscard]] QCheckBox* chkSCR() const { return chkSCR_; }
    [[nodiscard]] QCheckBox* chkSUCheckAtStartup() const override { return chkSUCheckAtStartup_; }
    [[nodiscard]] QPushButton* btnUpdateCheck() const override { return btnUpdateCheck_; }
    [[nodiscard]] QLabel* lblLastThisCheck() const override { return lblLastThisCheck_; }
    [[nodiscard]] QLabel* lblLastChecked() const override { return lblLastChecked_; }
    [[nodiscard]] QProgressBar* progUpdates() const override { return progUpdates_; }
    // The area below the toolbar.
    [[nodiscard]] QWidget* content() const { return content_; }

protected:
    void Open() override;
    void EnableMenuItems() override;
    void Close() override;
    void Resized() override { }
    void Resizing() override { }

private:
    void createControls();
    void ToolbarMenuBarEnabler();
    void ToolbarHandleClick(const QString& identifier);
    [[nodiscard]] QAction* MenuItem(const QString& name) const;
    // The top of a control of panMain's pages in the content area.
    [[nodiscard]] int contentTop(const QWidget* control) const;

    std::unique_ptr<HIToolbar> toolbar_;
    bool toolbarCreated_ = false;
    QWidget* content_ = nullptr;
    VLToolbarController* ToolbarControl_ = nullptr;
    VLToolbarButton* cvsGeneral_ = nullptr;
    VLToolbarButton* cvsSoftwareUpdate_ = nullptr;
    VLToolbarEndcap* EndToolbar_ = nullptr;
    QStackedWidget* panMain_ = nullptr;
    QCheckBox* chkSCR_ = nullptr;
    QLabel* lblInfo4_ = nullptr;
    QCheckBox* chkSUCheckAtStartup_ = nullptr;
    QPushButton* btnUpdateCheck_ = nullptr;
    QFrame* sepMain0_ = nullptr;
    QLabel* lblInfo8_ = nullptr;
    QLabel* lblLastThisCheck_ = nullptr;
    QProgressBar* progUpdates_ = nullptr;
    QLabel* lblLastChecked_ = nullptr;
};
