// The slide property editors: each writes one property of the current row's slide.
#include "mainwindow/wndMain.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/TimeField.h"
#include "foundation/ColorPicker.h"
#include "mainwindow/EditorTextNumbers.h"
#include "mainwindow/SlideListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// Carries each edit from a slide property control to the slide of the list's current row. A
// handler reads its control and passes a small write function to writeCurrentSlide, which finds
// the slide through the row's UID tag, applies the write and reports the row to
// HandleArrayChanged. Checkboxes share writeSlideFlag and colour buttons share pickSlideColor,
// both of which take a pointer to the QRLSlide member to set. The text, combo and checkbox
// handlers do nothing while assigningValues is set, so a signal raised in that time does not write
// to the slide.
std::shared_ptr<QRLSlide> wndMain::slideOfListRow(qint32 row) const
{
    // The slide is found by the UID stored with the row, not by the row's position; a row without
    // a tag gives null.
    const std::optional<std::int32_t> uid = lstSlides()->RowTag(row);
    return uid ? project_.slideWithUID(*uid) : nullptr;
}

// With no current slide the function returns without calling write, so control updates placed
// inside the callback are skipped along with the property.
void wndMain::writeCurrentSlide(const std::function<void(QRLSlide&)>& write)
{
    const std::shared_ptr<QRLSlide> slide = slideOfListRow(lstSlides()->ListIndex());
    if (!slide) {
        return;
    }
    write(*slide);
    // Reported after the write, so the handler sees the new value. No comparison with the old
    // value is made: writing an equal one is reported too.
    HandleArrayChanged({ lstSlides()->ListIndex() }, true);
}

void wndMain::pickSlideColor(QPushButton* button, QColor QRLSlide::*property, const QString& prompt)
{
    const std::shared_ptr<QRLSlide> shown = slideOfListRow(lstSlides()->ListIndex());
    if (!shown) {
        return;
    }
    // The picker works on a copy, so a cancelled choice leaves the slide's colour as it was.
    QColor colour = (*shown).*property;
    // The picker runs an event loop of its own, in which the window may go.
    const QPointer<wndMain> self(this);
    // The order matters: self is tested after SelectColor has returned, because the window can go
    // during that call. Below this line members may be used again.
    if (!GlobalMethods::SelectColor(colour, prompt) || !self) {
        return;
    }
    // The current slide is looked up afresh after the picker. If there is none by now, neither the
    // property nor the swatch changes.
    writeCurrentSlide([&](QRLSlide& slide) {
        slide.*property = colour;
        showColorSwatch(button, colour);
    });
}

void wndMain::writeSlideFlag(const QCheckBox* box, bool QRLSlide::*property)
{
    if (assigningValues) {
        return;
    }
    const bool checked = box->isChecked();
    writeCurrentSlide([&](QRLSlide& slide) { slide.*property = checked; });
}

void wndMain::txtSlideDuration_TextChange()
{
    if (assigningValues) {
        return;
    }
    // Text that is still being typed passes through here as well, and the number durationSeconds
    // makes of it is stored at once.
    const double seconds = EditorTextNumbers::durationSeconds(txtSlideDuration()->Text());
    writeCurrentSlide([seconds](QRLSlide& slide) { slide.Duration = seconds; });
}

void wndMain::btnSlideBackColor_Action()
{
    pickSlideColor(
        btnSlideBackColor(), &QRLSlide::BackColor, QStringLiteral("Choose a Background Color"));
}

void wndMain::txtSlideTitle_TextChange()
{
    if (assigningValues) {
        return;
    }
    const QString title = txtSlideTitle()->Text();
    // The title can be captured by reference because writeCurrentSlide runs the callback before it
    // returns and does not keep it.
    writeCurrentSlide([&title](QRLSlide& slide) { slide.sName = title; });
}

void wndMain::chkSlideTitleShow_Action()
{
    writeSlideFlag(chkSlideTitleShow(), &QRLSlide::TitleShow);
}

void wndMain::btnSlideTitleTextColor_Action()
{
    pickSlideColor(btnSlideTitleTextColor(), &QRLSlide::TitleTextColor,
        QStringLiteral("Choose a Title Text Color"));
}

void wndMain::cmbSlideTitleSize_TextChanged()
{
    if (assigningValues) {
        return;
    }
    // The size is taken from the combo's text, not from the index of an entry.
    const std::int32_t size = EditorTextNumbers::titleSize(cmbSlideTitleSize()->currentText());
    writeCurrentSlide([size](QRLSlide& slide) { slide.TitleTextSize = size; });
}

void wndMain::popSlideTitlePosition_Change()
{
    if (assigningValues) {
        return;
    }
    // The entry's visible text is itself the stored value, so rewording an entry changes what
    // slides hold.
    const QString position = popSlideTitlePosition()->currentText();
    writeCurrentSlide([&position](QRLSlide& slide) { slide.TitlePosition = position; });
}

void wndMain::popSlideTitleFont_Change()
{
    if (assigningValues) {
        return;
    }
    const QString font = popSlideTitleFont()->currentText();
    writeCurrentSlide([&font](QRLSlide& slide) { slide.TitleFont = font; });
}

void wndMain::chkSlideTitleBold_Action()
{
    writeSlideFlag(chkSlideTitleBold(), &QRLSlide::TitleBold);
}

void wndMain::chkSlideTitleItalic_Action()
{
    writeSlideFlag(chkSlideTitleItalic(), &QRLSlide::TitleItalic);
}

void wndMain::chkSlideTitleUnderline_Action()
{
    writeSlideFlag(chkSlideTitleUnderline(), &QRLSlide::TitleUnderline);
}

void wndMain::chkSlideTitleBackdrop_Action()
{
    writeSlideFlag(chkSlideTitleBackdrop(), &QRLSlide::TitleBackdropShow);
}

void wndMain::btnSlideTitleBackdropColor_Action()
{
    pickSlideColor(btnSlideTitleBackdropColor(), &QRLSlide::TitleBackdropColor,
        QStringLiteral("Choose a Title Backdrop Color"));
}

void wndMain::chkSlideTitleBackdropRounded_Action()
{
    writeSlideFlag(chkSlideTitleBackdropRounded(), &QRLSlide::TitleBackdropRounded);
}

void wndMain::chkSlideTitleShadow_Action()
{
    writeSlideFlag(chkSlideTitleShadow(), &QRLSlide::TitleShadow);
}

void wndMain::btnSlideTitleShadowColor_Action()
{
    pickSlideColor(btnSlideTitleShadowColor(), &QRLSlide::TitleShadowColor,
        QStringLiteral("Choose a Title Text Shadow Color"));
}

// The flag is written whether or not the slide has a SoundFile.
void wndMain::chkSlideSoundLoop_Action()
{
    writeSlideFlag(chkSlideSoundLoop(), &QRLSlide::SoundLoop);
}
