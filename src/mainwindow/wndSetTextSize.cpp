#include "mainwindow/wndSetTextSize.h"

#include "controls/ComboBoxUndo.h"
#include "foundation/TagValueCodec.h"

#include <QLineEdit>

wndSetTextSize::wndSetTextSize(QWidget* parent)
    : BulkEditSheet(QSize(212, 96), QStringLiteral("Set Text Size"), parent)
{
    addCaption(QRect(20, 17, 63, 16), QStringLiteral("Text Size:"));
    cmbSlideTitleSize = new ComboBoxUndo(content());
    cmbSlideTitleSize->setObjectName(QStringLiteral("cmbSlideTitleSize"));
    cmbSlideTitleSize->addItems({ QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("18"),
        QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("56"),
        QStringLiteral("72") });
    // A size is typed in full: "1" stays 1 and is never completed to 10.
    cmbSlideTitleSize->setCompleter(nullptr);
    cmbSlideTitleSize->setCurrentIndex(6);
    cmbSlideTitleSize->setGeometry(89, 14, 51, 22);
    addButtons(QRect(20, 56, 80, 20), QRect(112, 56, 80, 20));
}

wndSetTextSize::~wndSetTextSize() = default;

void wndSetTextSize::btnSet_Action()
{
    const QString text = cmbSlideTitleSize->currentText();
    iNewSize
        = text.isEmpty() ? -1 : GlobalMethods::DoubleToInt32(GlobalMethods::ReadStoredNumber(text));
    close();
}

void wndSetTextSize::btnCancel_Action()
{
    iNewSize = -1;
    close();
}
