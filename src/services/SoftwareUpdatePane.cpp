/*
 * Finds the open windows that carry the update controls and words the time of the last check for
 * them.
 */
#include "services/SoftwareUpdatePane.h"

#include "foundation/DateTotalSeconds.h"
#include "foundation/WindowTVQ.h"

#include <QDateTime>
#include <QLocale>

QList<SoftwareUpdatePane*> SoftwareUpdatePane::OpenPanes()
{
    QList<SoftwareUpdatePane*> panes;
    for (WindowTVQ* window : WindowTVQ::WindowList()) {
        // Most windows are no such pane and give null here, which leaves them out.
        if (auto* pane = dynamic_cast<SoftwareUpdatePane*>(window)) {
            panes.append(pane);
        }
    }
    return panes;
}

QString SoftwareUpdatePane::LastCheckedText(double totalSeconds)
{
    // Zero stands for no check so far and must not be formatted as a date.
    if (totalSeconds == 0) {
        return QStringLiteral("Not checked.");
    }
    const QDateTime when = DateTotalSeconds::toDateTime(totalSeconds);
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + u' '
        + locale.toString(when.time(), QLocale::ShortFormat);
}
