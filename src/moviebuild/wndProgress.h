#pragma once

#include "foundation/WindowTVQ.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class ProgressReporter;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class ThreadTVQ;

// The progress sheet of a project window's job (the import or the build): a headline,
// a bar, a counter line, a detail line and a Cancel button, window-modal over the
// project window. The job's worker writes into it through Reporter() and polls its
// Cancel flag; the user cannot close it. Once the job's thread has stopped, the finish
// step shows the job's errors in an error log, releases the job from the project window
// and closes the sheet.
class wndProgress : public WindowTVQ {
    Q_OBJECT

public:
    // What the sheet needs of its project window: letting go of the finished job
    // (0 the import job, 1 the build job), so that the window accepts a new one.
    class JobHost {
    public:
        virtual ~JobHost() = default;
        virtual void ReleaseJob(qint32 iThreadType) = 0;
    };

    explicit wndProgress(QWidget* parent = nullptr);
    ~wndProgress() override;

    // The project window whose job the sheet follows; it implements JobHost.
    QPointer<QWidget> wParent;
    // 0 the import job, 1 the build job; the finish step does nothing for other values.
    qint32 iThreadType = 0;

    QLabel* lblMessage = nullptr;
    QProgressBar* progStatus = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblMiniStatus = nullptr;

    // The worker's handle on the sheet: its texts, its bar and the Cancel flag.
    [[nodiscard]] std::shared_ptr<ProgressReporter> Reporter() const { return reporter_; }
    [[nodiscard]] bool bCancel() const;

    // The Cancel button: raises the Cancel flag and disables itself, so Cancel is given
    // once.
    void btnCancel_Action();

    // The finish step, once the job's thread has stopped: clears the Cancel flag, shows
    // the errors in a new error log of wParent when there are any, releases the job from
    // wParent and closes the sheet, in that order. Runs once.
    void ThreadFinished(const QStringList& sErrors);

    // Runs the finish step when thread reports it has stopped, with the error list that
    // sErrors gives then. Call it before the thread can stop.
    void FollowThread(ThreadTVQ* thread, std::function<QStringList()> sErrors);

    // A progress sheet of that window is open.
    [[nodiscard]] static bool IsOpenFor(const QWidget* window);

protected:
    bool CancelClose() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setProgressValue(int value);
    void setProgressMaximum(int maximum);

    std::shared_ptr<ProgressReporter> reporter_;
    int requestedValue_ = 0;
    bool finishing_ = false;
    bool finished_ = false;
};
