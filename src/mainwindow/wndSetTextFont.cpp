#include "mainwindow/wndSetTextFont.h"

#include "mainwindow/TitleFontNames.h"

#include <QComboBox>

wndSetTextFont::wndSetTextFont(QWidget* parent)
    : BulkEditSheet(QSize(322, 96), QStringLiteral("Set Text Font"), parent)
{
    addCaption(QRect(17, 17, 66, 16), QStringLiteral("Text Font:"));
    popSlideTitleFont = new QComboBox(content());
    popSlideTitleFont->setObjectName(QStringLiteral("popSlideTitleFont"));
    popSlideTitleFont->setGeometry(91, 14, 211, 20);
    addButtons(QRect(130, 56, 80, 20), QRect(222, 56, 80, 20));
}

wndSetTextFont::~wndSetTextFont() = default;

void wndSetTextFont::setupControls()
{
    popSlideTitleFont->clear();
    popSlideTitleFont->addItems(TitleFontNames());
    popSlideTitleFont->setCurrentIndex(0);
}

void wndSetTextFont::btnSet_Action()
{
    sNewFont = popSlideTitleFont->currentIndex() < 0 ? QString() : popSlideTitleFont->currentText();
    close();
}

void wndSetTextFont::btnCancel_Action()
{
    sNewFont.clear();
    close();
}
