/*
 * Shows a running job's progress and takes the job through one finish step. Reports arrive as
 * signals of the shared ProgressReporter, which set the labels and the bar, while the Cancel
 * button only raises a flag there for the worker to notice. FollowThread ties ThreadFinished to
 * the thread's stopped signal. Until that step sets finishing_, CancelClose keeps the sheet open,
 * so wParent and iThreadType must be filled in before the thread can stop.
 */
#include "moviebuild/wndProgress.h"

#include "foundation/SystemFonts.h"
#include "foundation/ThreadTVQ.h"
#include "moviebuild/ProgressReporter.h"
#include "moviebuild/wndErrors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kSheetWidth = 432;
constexpr int kSheetHeight = 104;
using GlobalMethods::kSmallSystemFontPixels;
using GlobalMethods::kSystemFontPixels;

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& geometry, int fontPixels)
{
    auto* label = new QLabel(text, parent);
    // Job texts carry file names, which are never markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    GlobalMethods::SetLayoutFont(label, fontPixels);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(palette);
    label->setGeometry(geometry);
    return label;
}

} // namespace

// CustomizeWindowHint drops the default window decorations and WindowTitleHint brings back the
// title bar alone, so the sheet offers no close button.
wndProgress::wndProgress(QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , reporter_(std::make_shared<ProgressReporter>())
{
    setWindowTitle(QString());
    // Sheets are not listed in the Window menu.
    IncludeInWindowMenu = false;
    auto* content = new QWidget(this);
    setCentralWidget(content);
    setFixedSize(kSheetWidth, kSheetHeight);

    lblMessage = makeLabel(
        content, QStringLiteral("My Message"), QRect(20, 14, 392, 16), kSystemFontPixels);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));

    progStatus = new QProgressBar(content);
    progStatus->setObjectName(QStringLiteral("progStatus"));
    progStatus->setGeometry(20, 34, 300, 20);
    progStatus->setRange(0, 100);
    progStatus->setValue(0);
    progStatus->setTextVisible(false);

    btnCancel = new QPushButton(QStringLiteral("Cancel"), content);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(332, 34, 80, 20);
    GlobalMethods::SetLayoutFont(btnCancel, kSystemFontPixels);
    // Neither Return nor Escape may press it.
    btnCancel->setAutoDefault(false);
    btnCancel->setDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &wndProgress::btnCancel_Action);

    lblStatus = makeLabel(content, QStringLiteral("My Status Message"), QRect(20, 58, 392, 13),
        kSmallSystemFontPixels);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblMiniStatus = makeLabel(content, QStringLiteral("My Alternative Status Message"),
        QRect(20, 75, 392, 13), kSmallSystemFontPixels);
    lblMiniStatus->setObjectName(QStringLiteral("lblMiniStatus"));

    // The receivers live in the GUI thread, so with Qt's default connection type a signal emitted
    // from a worker thread is queued and the widgets are touched only in their own thread. Value
    // and maximum go through the sheet's own slots because they depend on each other.
    const ProgressReporter* reporter = reporter_.get();
    connect(reporter, &ProgressReporter::messageChanged, lblMessage, &QLabel::setText);
    connect(reporter, &ProgressReporter::statusChanged, lblStatus, &QLabel::setText);
    connect(reporter, &ProgressReporter::miniStatusChanged, lblMiniStatus, &QLabel::setText);
    connect(reporter, &ProgressReporter::valueChanged, this, &wndProgress::setProgressValue);
    connect(reporter, &ProgressReporter::maximumChanged, this, &wndProgress::setProgressMaximum);
}

wndProgress::~wndProgress() = default;

bool wndProgress::bCancel() const
{
    return reporter_->isCancelled();
}

void wndProgress::setProgressValue(int value)
{
    // Kept unclamped, and even while the bar is indeterminate, so that a later maximum can still
    // use it.
    requestedValue_ = value;
    if (progStatus->maximum() > 0) {
        // QProgressBar ignores a value outside its range, so without the clamp an overshoot would
        // leave the bar where it was.
        progStatus->setValue(std::clamp(value, 0, progStatus->maximum()));
    }
}

void wndProgress::setProgressMaximum(int maximum)
{
    // A maximum of 0 makes the bar an indeterminate one.
    progStatus->setRange(0, std::max(maximum, 0));
    // Applies the remembered value to the new range. A value of 150 under a maximum of 100 shows
    // as 100; when the maximum becomes 200, the bar moves to 150 without a new report.
    setProgressValue(requestedValue_);
}

void wndProgress::btnCancel_Action()
{
    reporter_->bCancel = true;
    btnCancel->setEnabled(false);
}

void wndProgress::ThreadFinished(const QStringList& sErrors)
{
    // An unknown iThreadType returns before finished_ is set, so the sheet stays open and a later
    // call with a valid type can still finish it.
    if (finished_ || (iThreadType != 0 && iThreadType != 1)) {
        return;
    }
    finished_ = true;
    reporter_->bCancel = false;
    if (!sErrors.isEmpty()) {
        Engine::ShowErrors(wParent, sErrors);
    }
    // JobHost is not related to QWidget, so only a dynamic_cast can cross from one to the other.
    // If the project window is gone, wParent is null, the cast gives null and the release is
    // skipped; the sheet still closes.
    if (auto* host = dynamic_cast<JobHost*>(wParent.data())) {
        host->ReleaseJob(iThreadType);
    }
    // Must precede close(), which CancelClose would otherwise refuse. It is separate from
    // finished_, which is raised at the start to stop a second run.
    finishing_ = true;
    close();
}

void wndProgress::FollowThread(ThreadTVQ* thread, std::function<QStringList()> sErrors)
{
    if (thread == nullptr) {
        return;
    }
    // The error list is fetched when the signal is handled, not when the connection is made, so it
    // includes what the job collected meanwhile. An empty function counts as no errors. With the
    // sheet as context, the connection ends when the sheet is destroyed.
    connect(thread, &ThreadTVQ::stopped, this,
        [this, errors = std::move(sErrors)] { ThreadFinished(errors ? errors() : QStringList()); });
}

bool wndProgress::IsOpenFor(const QWidget* window)
{
    if (window == nullptr) {
        return false;
    }
    // The sheet is among these even when it has a Qt parent, because its Qt::Dialog flag makes it
    // a window.
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [window](const QWidget* widget) {
        const auto* sheet = qobject_cast<const wndProgress*>(widget);
        return sheet != nullptr && sheet->wParent == window && !sheet->bClosedForSure;
    });
}

bool wndProgress::CancelClose()
{
    // Only the finish step closes the sheet: the job is still using it until then.
    return !finishing_;
}

void wndProgress::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepted and dropped here, so the base class does not get to act on these keys.
        event->accept();
        return;
    default:
        WindowTVQ::keyPressEvent(event);
    }
}
