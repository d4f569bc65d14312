#pragma once

#include "foundation/WindowTVQ.h"

#include <QString>

class ApplicationIconCanvas;
class EdgeLocks;
class HTMLViewerTVQ;
class QCheckBox;
class QLabel;
class QPainter;
class QPushButton;

// "Update Available": announces a newer version that the update check found, with its
// release notes, and lets the user download it, ignore it, stop being reminded of it, or
// switch the check at launch off. The update check creates it (built and opened, still
// hidden), fills it and shows it; each announcement is a window of its own, which goes
// when it is closed.
class wndUpdateAvailable : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndUpdateAvailable(QWidget* parent = nullptr);
    ~wndUpdateAvailable() override;

    // The new version's download address as the server gave it; may be empty.
    QString downloadURL;
    // The new version's text as the server gave it.
    QString foundVersion;
    // Set while the window's own code sets the check boxes: their handlers then write
    // no preference.
    bool assigningValues = false;

    [[nodiscard]] ApplicationIconCanvas* cvsAppIcon() const { return cvsAppIcon_; }
    [[nodiscard]] QLabel* lblMessage() const { return lblMessage_; }
    [[nodiscard]] QLabel* lblDetails() const { return lblDetails_; }
    [[nodiscard]] QLabel* lblThixVersionName() const { return lblThixVersionName_; }
    [[nodiscard]] QLabel* lblCurrentVersion() const { return lblCurrentVersion_; }
    [[nodiscard]] QCheckBox* chkUpdates() const { return chkUpdates_; }
    [[nodiscard]] QCheckBox* chkDoNotRemind() const { return chkDoNotRemind_; }
    [[nodiscard]] QPushButton* btnIgnore() const { return btnIgnore_; }
    [[nodiscard]] QPushButton* btnClose() const { return btnClose_; }
    [[nodiscard]] HTMLViewerTVQ* htmlReleaseNotes() const { return htmlReleaseNotes_; }
    // The area the controls lie in; positions are its coordinates.
    [[nodiscard]] QWidget* content() const { return content_; }

    void lblCurrentVersion_Open();
    void chkUpdates_Open();
    // Sets the check at launch, in every open preferences window too.
    void chkUpdates_Action();
    // Remembers the shown version as the one not to remind of, or forgets any.
    void chkDoNotRemind_Action();
    // Closes the window.
    void btnIgnore_Action();
    // Opens the download address (only a web address; else the vendor's home page) in
    // the browser, and closes the window.
    void btnClose_Action();

    // Draws the frame around the release notes.
    void Event_Paint(QPainter& g);

protected:
    void Open() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();

    QWidget* content_ = nullptr;
    EdgeLocks* locks_ = nullptr;
    ApplicationIconCanvas* cvsAppIcon_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QLabel* lblDetails_ = nullptr;
    QLabel* lblThixVersionName_ = nullptr;
    QLabel* lblCurrentVersion_ = nullptr;
    QCheckBox* chkUpdates_ = nullptr;
    QCheckBox* chkDoNotRemind_ = nullptr;
    QPushButton* btnIgnore_ = nullptr;
    QPushButton* btnClose_ = nullptr;
    HTMLViewerTVQ* htmlReleaseNotes_ = nullptr;
};
