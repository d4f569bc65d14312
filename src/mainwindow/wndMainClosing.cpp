// Closing a project window: what may stop it, the question about unsaved changes, and
// what the window stores and lets go of when it goes.
#include "mainwindow/wndMain.h"

#include "foundation/Beep.h"
#include "foundation/MessageBox.h"
#include "foundation/appPreferences.h"
#include "mainwindow/BulkEditSheet.h"
#include "moviebuild/wndBuildSettings.h"
#include "moviebuild/wndErrors.h"
#include "moviebuild/wndProgress.h"
#include "toolbar/HIToolbar.h"
#include "toolbar/VLToolbarController.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// Refuses the application's quit while it lives. Asking about unsaved changes runs an
// event loop, in which the user can still ask to quit; Qt's quit would pass over the
// window that is closing and end the program with its question unanswered.
class QuitRefusal final : public QObject {
public:
    QuitRefusal() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

bool wndMain::CancelClose()
{
    // Everything that can keep the window is decided before anything is closed, so a
    // refused close leaves the window's auxiliary windows (its error log) as they were.
    // While the window asks, Qt sends it no second close and a quit is refused, so the
    // first question decides.
    if (wMsg) {
        ShowTVQ();
        systemBeep();
        return true;
    }
    if (wndProgress::IsOpenFor(this)) {
        systemBeep();
        return true;
    }
    if (GetWindowModifiedTVQ() && !confirmDiscardOrSave()) {
        return true;
    }
    wndErrors::CloseAllFor(this);
    wndBuildSettings::CloseAllFor(this);
    BulkEditSheet::CloseAllFor(this);
    return false;
}

bool wndMain::confirmDiscardOrSave()
{
    const QuitRefusal noQuitMeanwhile;
    ShowTVQ();
    MessageQuestion question;
    question.icon = MessageIcon::Caution;
    question.message = QStringLiteral("Do you want to save the changes you made in the project \"")
        + documentTitle() + QStringLiteral("\"?");
    question.explanation = QStringLiteral("Your changes will be lost if you don't save them.");
    question.actionCaption = QStringLiteral("Save");
    question.alternateVisible = true;
    question.alternateCaption = QStringLiteral("Don't Save");
    question.cancelVisible = true;
    question.cancelCaption = QStringLiteral("Cancel");
    switch (askMessageDialog(question, this)) {
    case MessageButton::Action:
        // A cancelled dialog or a failed save keeps the window and its changes.
        return saveProject();
    case MessageButton::Alternate:
        return true;
    case MessageButton::Cancel:
        break;
    }
    return false;
}

void wndMain::Close()
{
    // The editors' workers end with the window; an unfinished preview's file goes.
    stopTransitionPreview();
    stopSlideSoundTest();
    ToolbarControl()->Event_Close();
    // Only a toolbar made for this window says anything about what the user chose; a
    // window without one leaves the stored choice to the others.
    if (toolbarCreated_) {
        appPreferences::winMainToolbarHidden = !IsMacTBToolbarVisibleTVQ();
        macToolbarMainRevision3()->Destroy();
    }
}
