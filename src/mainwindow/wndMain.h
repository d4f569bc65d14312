#pragma once

#include "foundation/WindowTVQ.h"
#include "model/ProjectModel.h"
#include "moviebuild/wndBuildSettings.h"
#include "moviebuild/wndProgress.h"

#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

class ThreadBuildSlideshow;
class ThreadTVQ;

// The project window: one per open project. It owns the project (settings,
// slides, slide order and ID counter), reached through project(); saving and
// loading hand over to the project document; a build works on a copy of it.
class wndMain : public WindowTVQ,
                public wndProgress::JobHost,
                public wndBuildSettings::ProjectHost {
    Q_OBJECT

public:
    explicit wndMain(QWidget* parent = nullptr);
    ~wndMain() override;

    [[nodiscard]] ProjectModel& project() override { return project_; }
    [[nodiscard]] const ProjectModel& project() const { return project_; }

    // True while code loads values into the editors; their change handlers
    // return at once while it is set.
    bool assigningValues = false;
    // The number of a new untitled project (1 for the first of the run); 0 for a
    // window opened from a document.
    std::int32_t iThisNewDocCount = 0;

    // Writes the project to `f`. On success, unless noWindowUpdate, `f` becomes
    // the window's document file and title, goes to Open Recent, and the modified
    // mark is cleared. Every failure has been shown to the user when this returns
    // false, and the window is then unchanged.
    [[nodiscard]] bool SaveDocument(const QFileInfo& f, bool noWindowUpdate);

    // Fills this new window from a document's text (the empty text for a new
    // project), titles it and shows it. Problems are shown and the load goes on.
    // The flag has no effect.
    void LoadDataFromFileString(const QString& text, bool flag);

    [[nodiscard]] std::int32_t generatenewSlideUID();
    std::int32_t addUpdateFrameRow(std::int32_t uid);
    [[nodiscard]] std::int32_t returnSlideArrayPosFromUID(std::int32_t uid) const;

    // The title as the user reads it, without the modified-mark placeholder.
    [[nodiscard]] QString documentTitle() const;

    // The window's running jobs: the import and the build. While either is set, a
    // command that would start another job only beeps.
    QPointer<ThreadTVQ> myAddThread;
    QPointer<ThreadBuildSlideshow> myBuildThread;

    // Sets the unsaved-changes mark after a stored value of the project changed.
    void MarkProjectModified() override;

    // The command dispatcher; "build" starts a movie build, "buildsettings" opens the
    // build settings sheet.
    void ToolbarHandleClick(const QString& identifier);

    // The frame of the slide with that unique ID at that size; none when it cannot be
    // rendered or no slide has the ID.
    [[nodiscard]] std::optional<QImage> PrepareFrame(
        std::int32_t uid, std::int32_t width, std::int32_t height) const;

    // The progress sheet's finish step lets go of the finished job (1 the build).
    void ReleaseJob(qint32 iThreadType) override;

protected:
    // A window whose job's progress sheet is open refuses to close; otherwise its error
    // logs close with it.
    bool CancelClose() override;

private:
    // Asks for the compression and the destination and starts the build thread.
    void BuildSlideshow();
    // Opens a build settings sheet over the window and returns at once.
    void ShowBuildSettings();

    void setDocumentTitle(const QString& title);

    ProjectModel project_;
};
