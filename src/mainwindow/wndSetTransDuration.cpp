#include "mainwindow/wndSetTransDuration.h"

#include "controls/EditFieldUndo.h"
#include "foundation/TagValueCodec.h"

#include <QLabel>

wndSetTransDuration::wndSetTransDuration(QWidget* parent)
    : BulkEditSheet(QSize(221, 85), QStringLiteral("Set Duration"), parent)
{
    addCaption(QRect(17, 14, 66, 16), QStringLiteral("Duration:"));
    txtSlideTransitionDuration = new EditFieldUndo(content());
    txtSlideTransitionDuration->setObjectName(QStringLiteral("txtSlideTransitionDuration"));
    txtSlideTransitionDuration->SetMask(QStringLiteral("999.#"));
    txtSlideTransitionDuration->SetLimitText(5);
    txtSlideTransitionDuration->SetText(QStringLiteral("2.0"));
    txtSlideTransitionDuration->ResetHistory();
    txtSlideTransitionDuration->setGeometry(91, 11, 46, 22);
    StaticText1 = new QLabel(QStringLiteral("seconds"), content());
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StaticText1->setGeometry(145, 14, 56, 16);
    addButtons(QRect(29, 45, 80, 20), QRect(121, 45, 80, 20));
}

wndSetTransDuration::~wndSetTransDuration() = default;

void wndSetTransDuration::btnSet_Action()
{
    const QString text = txtSlideTransitionDuration->Text();
    const double seconds = GlobalMethods::ReadStoredNumber(text);
    dNewDuration = text.isEmpty() || seconds == 0 ? -1.0 : seconds;
    close();
}

void wndSetTransDuration::btnCancel_Action()
{
    dNewDuration = -1.0;
    close();
}
