#pragma once

#include "foundation/WindowTVQ.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class ListBoxStriped;

// The error log: an ordinary window of a project window that lists, one per row, the
// problems a job collected without interrupting the user. Its title counts them.
class wndErrors : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndErrors(QWidget* parent = nullptr);
    ~wndErrors() override;

    // The project window the log belongs to.
    QPointer<QWidget> wParent;

    ListBoxStriped* lstErrors = nullptr;

    // The open logs of that window, in no particular order.
    [[nodiscard]] static QList<wndErrors*> LogsFor(const QWidget* window);
    // Closes every open log of that window; the project window does this as it closes.
    static void CloseAllFor(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeList();
};

namespace Engine {

// Opens a new error log for window, titled with the number of entries and showing them
// in order, one per row, and returns at once. Callers only call it with entries.
void ShowErrors(QWidget* window, const QStringList& list);

} // namespace Engine
