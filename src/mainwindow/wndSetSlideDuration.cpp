#include "mainwindow/wndSetSlideDuration.h"

#include "controls/TimeField.h"
#include "foundation/TagValueCodec.h"

#include <QStringList>

wndSetSlideDuration::wndSetSlideDuration(QWidget* parent)
    : BulkEditSheet(QSize(209, 85), QStringLiteral("Set Duration"), parent)
{
    addCaption(QRect(17, 14, 66, 16), QStringLiteral("Duration:"));
    txtDuration = new TimeField(content());
    txtDuration->setObjectName(QStringLiteral("txtDuration"));
    txtDuration->SetText(QStringLiteral("00:00:00.00"));
    txtDuration->ResetHistory();
    txtDuration->setGeometry(91, 11, 86, 22);
    addButtons(QRect(17, 45, 80, 20), QRect(109, 45, 80, 20));
}

wndSetSlideDuration::~wndSetSlideDuration() = default;

double wndSetSlideDuration::SecondsOf(const QString& timeText)
{
    const QStringList pieces = timeText.split(u'.');
    const QString clock = pieces.value(0);
    const QString fraction = pieces.value(1);
    const QStringList parts = clock.split(u':');
    const double hours = GlobalMethods::ReadStoredNumber(parts.value(0));
    const double minutes = GlobalMethods::ReadStoredNumber(parts.value(1));
    const double seconds = GlobalMethods::ReadStoredNumber(parts.value(2));
    const double hundredths = GlobalMethods::ReadStoredNumber(QStringLiteral("0.") + fraction);
    return hours * 3600 + minutes * 60 + seconds + hundredths;
}

void wndSetSlideDuration::btnSet_Action()
{
    const double seconds = SecondsOf(txtDuration->Text());
    // Written as "not above 0" so that a text that gives no number gives no value.
    dNewDuration = seconds > 0 ? seconds : -1.0;
    close();
}

void wndSetSlideDuration::btnCancel_Action()
{
    dNewDuration = -1.0;
    close();
}
