/*
 * Builds the windows that list a job's errors, and finds or closes those belonging to one project
 * window. ShowErrors makes a log, notes its project window in wParent, adds a row per entry, then
 * places and shows it. Because the logs have no Qt parent, wParent is what ties them to a project
 * window, and LogsFor recovers them by scanning the application's top-level widgets. Both the
 * cascade offset and CloseAllFor rest on that scan.
 */
#include "moviebuild/wndErrors.h"

#include "controls/ListBoxStriped.h"
#include "foundation/MenuHelpers.h"
#include "foundation/SystemFonts.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <algorithm>

namespace {

constexpr int kContentWidth = 423;
constexpr int kContentHeight = 249;
constexpr int kMinimumSide = 64;
constexpr int kRowHeightPixels = 18;
// How far each further log of the same project window stands from the one before.
constexpr int kCascadePixels = 22;

// Over the middle of its project window, where the user is looking, a step down and to
// the right of that window's logs already open, and kept on the window's screen.
void placeOver(wndErrors& log, const QWidget& window)
{
    const QWidget& project = *window.window();
    // LogsFor already finds the log being placed, so one is taken off. A third log gets 2 here and
    // stands 44 pixels right of and below the centre position.
    const auto earlier = static_cast<int>(wndErrors::LogsFor(&window).size()) - 1;
    QRect place(QPoint(), log.size());
    place.moveCenter(project.geometry().center());
    place.translate(kCascadePixels * earlier, kCascadePixels * earlier);
    if (const QScreen* screen = project.screen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1: on an area 1440 wide starting at
        // 0, a log 423 wide may start at 1017 at most. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp forbids, when the log is larger than the
        // screen.
        place.moveLeft(std::clamp(
            place.left(), area.left(), std::max(area.left(), area.right() + 1 - place.width())));
        place.moveTop(std::clamp(
            place.top(), area.top(), std::max(area.top(), area.bottom() + 1 - place.height())));
    }
    log.move(place.topLeft());
}

} // namespace

wndErrors::wndErrors(QWidget* parent)
    : WindowTVQ(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Error Log"));
    auto* content = new QWidget(this);
    setCentralWidget(content);

    lstErrors = new ListBoxStriped(content);
    lstErrors->setObjectName(QStringLiteral("lstErrors"));
    GlobalMethods::SetLayoutFont(lstErrors, GlobalMethods::kSmallSystemFontPixels);
    lstErrors->SetDefaultRowHeight(kRowHeightPixels);
    lstErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstErrors->setDragEnabled(false);

    // The list covers the content area with its border just outside it, and follows
    // the window's size.
    content->installEventFilter(this);
    resize(kContentWidth, kContentHeight);
    setMinimumSize(kMinimumSide, kMinimumSide);
    content->resize(kContentWidth, kContentHeight);
    // A window not yet shown gets its resize event only when it appears, so the filter cannot be
    // relied on here and the first placement is made directly.
    placeList();
}

wndErrors::~wndErrors() = default;

void wndErrors::placeList()
{
    const QWidget* content = centralWidget();
    lstErrors->setGeometry(-1, -1, content->width() + 2, content->height() + 2);
}

bool wndErrors::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        placeList();
    }
    return WindowTVQ::eventFilter(watched, event);
}

QList<wndErrors*> wndErrors::LogsFor(const QWidget* window)
{
    QList<wndErrors*> logs;
    // wParent turns null once its window is destroyed, so a null argument would otherwise match
    // the logs of windows that are gone.
    if (window == nullptr) {
        return logs;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* log = qobject_cast<wndErrors*>(widget);
        if (log != nullptr && log->wParent == window && !log->bClosedForSure) {
            logs.append(log);
        }
    }
    return logs;
}

void wndErrors::CloseAllFor(const QWidget* window)
{
    const QList<wndErrors*> logs = LogsFor(window);
    for (auto it = logs.crbegin(); it != logs.crend(); ++it) {
        (*it)->close();
    }
}

namespace Engine {

void ShowErrors(QWidget* window, const QStringList& list)
{
    auto* log = new wndErrors();
    // Has to be set before placeOver, which counts this log through LogsFor.
    log->wParent = window;
    const qsizetype count = list.size();
    log->setWindowTitle(count == 1
            ? QStringLiteral("Error Log: 1 error")
            : QStringLiteral("Error Log: ") + QString::number(count) + QStringLiteral(" errors"));
    for (const QString& entry : list) {
        GlobalMethods::AddRowTVQ(log->lstErrors, QStringList { entry });
    }
    if (window != nullptr) {
        placeOver(*log, *window);
    }
    log->ShowTVQ();
}

} // namespace Engine
