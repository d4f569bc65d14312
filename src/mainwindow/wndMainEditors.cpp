// The editor panel: its set-up, loading the selection into it, and the editors'
// handlers.
#include "mainwindow/wndMain.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/SegmentedControl.h"
#include "controls/TimeField.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/FileReferences.h"
#include "foundation/IconTVQ.h"
#include "foundation/MenuHelpers.h"
#include "foundation/SystemHelpers.h"
#include "mainwindow/MouseDownPopupMenu.h"
#include "mainwindow/SlideListBox.h"
#include "platform/picture/PictureRotation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kSlideRowHeight = 68;
// Used both for the swatch image and for the buttons' icon size, so a swatch is drawn at its own
// size without scaling.
constexpr QSize kSwatchSize(45, 20);
constexpr int kIconPixels = 32;
// Side of the preview frame and of its placeholder. It has to equal the size of cvsSlidePreview,
// which createGeneralPage places at 192 x 192.
constexpr int kPreviewPixels = 192;
const QColor kPictureOutline(150, 150, 150);

const QString kSystemFontRow = QStringLiteral("System");
// Has to be spelled like a row that createTitlePageStart puts into the position popup, because
// rows are looked up by their text.
const QString kNeutralPosition = QStringLiteral("Bottom-Center");
// The rows a slide's position or font falls back to when no row has its text.
constexpr qint32 kPositionFallbackRow = 1;
// Row 0 is the System row, which setupControls adds before the font families.
constexpr qint32 kFontFallbackRow = 0;

// The command words whose toolbar items need a selected slide.
const QString kSelectionCommands[] = { QStringLiteral("delete"), QStringLiteral("rotateccw"),
    QStringLiteral("rotatecw"), QStringLiteral("duplicate") };

// A picture that only outlines its edge, white inside as a new picture of the old
// desktop was.
QImage placeholderPicture(int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter g(&picture);
    g.setPen(kPictureOutline);
    // A 1-pixel outline of a w x h rectangle spans w + 1 x h + 1 pixels.
    g.drawRect(0, 0, side - 1, side - 1);
    return picture;
}

// The editor's preview: the slide's 192-pixel preview, turned, centred on a transparent
// frame of the canvas's size, with a grey outline on its own edge.
QImage previewFrame(const QImage& preview, std::int32_t angleDegrees, QSize canvas)
{
    const QImage turned = rotatePicture(preview, angleDegrees, Qt::white);
    // Without a usable picture the result is a null image, which loadSlideIntoEditors replaces by
    // the placeholder.
    if (turned.isNull()) {
        return {};
    }
    QImage frame(kPreviewPixels, kPreviewPixels, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    // Half of the free space goes to either side, and the cast cuts a half pixel off. A 192 x 107
    // picture on the 192 x 192 canvas gets x = 0 and y = 85 / 2.0 = 42.5, so 42.
    const int x = static_cast<int>((canvas.width() - turned.width()) / 2.0);
    const int y = static_cast<int>((canvas.height() - turned.height()) / 2.0);
    QPainter g(&frame);
    g.drawImage(x, y, turned);
    g.setPen(kPictureOutline);
    g.setBrush(Qt::NoBrush);
    // For a 192 x 108 picture at (0, 42) the rectangle of 191 x 107 covers columns 0 to 191 and
    // rows 42 to 149, which are the picture's own outermost pixels.
    g.drawRect(x, y, turned.width() - 1, turned.height() - 1);
    return frame;
}

// The number with the pattern "#.0": one decimal, halves rounded away from zero, and no
// digit in front of the point for a number below 1 (".5").
QString formatOneDecimal(double value)
{
    // Scaling by ten lets std::round decide the halves: 0.25 becomes 2.5, then 3, then 0.3, and
    // the text is ".3".
    const double rounded = std::round(value * 10.0) / 10.0;
    // Infinity and not-a-number give an empty text.
    if (!std::isfinite(rounded)) {
        return {};
    }
    // The sign is left off here so that a leading zero is the first character, and it is put back
    // at the end: -0.5 gives "0.5", then ".5", then "-.5". A value such as -0.04 rounds to zero
    // and gives ".0" without a sign.
    QString text = QString::number(std::fabs(rounded), 'f', 1);
    if (text.startsWith(u'0')) {
        text.remove(0, 1);
    }
    return rounded < 0 ? u'-' + text : text;
}

// The file's size as the file system reports it now: QFileInfo keeps what it read first.
double freshSizeBytes(const QFileInfo& file)
{
    // The refresh works on a copy, since the slide's own file reference is const here. A file that
    // no longer exists has size 0.
    QFileInfo fresh(file);
    fresh.refresh();
    return static_cast<double>(fresh.size());
}

void showPicture(QLabel* canvas, const QImage& picture)
{
    if (picture.isNull()) {
        canvas->clear();
    } else {
        canvas->setPixmap(QPixmap::fromImage(picture));
    }
}

// Replaces the rows by a single one, so the popup shows a text and offers no choice.
void showOneRow(QComboBox* popup, const QString& text)
{
    popup->clear();
    popup->addItem(text);
    popup->setCurrentIndex(0);
}

} // namespace

// ---- Set-up ----

void wndMain::setupControls()
{
    // The old value is put back at the end instead of false, so that a caller that had already
    // raised the flag keeps it raised. Filling the popups emits change signals that the pages have
    // already connected to handlers, and the flag marks that time.
    const bool wasAssigning = assigningValues;
    assigningValues = true;

    lstSlides()->setAcceptDrops(true);
    lstSlides()->SetDefaultRowHeight(kSlideRowHeight);
    cvsPanels()->Initialize(
        0, { QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Effect") });

    QStringList families = QFontDatabase::families();
    // Ignores case first and lets case decide between names that differ in nothing else, so the
    // order does not depend on the input: "Arial" comes before "arial". std::sort needs such a
    // strict order; answering true for equal names would break it.
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    popSlideTitleFont()->addItem(kSystemFontRow);
    popSlideTitleFont()->addItems(families);

    // The style would draw icons at its own small size.
    for (QPushButton* button : { btnSlideBackColor(), btnSlideTitleTextColor(),
             btnSlideTitleBackdropColor(), btnSlideTitleShadowColor() }) {
        button->setIconSize(kSwatchSize);
    }

    // Both placeholders have to exist before PerformSelectionChange below, which shows them when
    // no slide is selected; a null picture would leave the canvases blank.
    pSlideIconNone = placeholderPicture(kIconPixels);
    pPreviewLargeNone = placeholderPicture(kPreviewPixels);

    PerformSelectionChange();
    assigningValues = wasAssigning;
}

// Segments and pages share one order, General, Title, Effect, both counted from 0 here, while
// page() counts from 1. An index without a page leaves the shown page as it is.
void wndMain::cvsPanels_PanelChanged(qint32 /*index*/, qint32 newIndex)
{
    if (newIndex >= 0 && newIndex < panControls()->count()) {
        panControls()->setCurrentIndex(newIndex);
    }
}

QImage wndMain::GetColorButtonImage(const QColor& color) const
{
    QImage swatch(kSwatchSize, QImage::Format_ARGB32_Premultiplied);
    swatch.fill(color);
    return swatch;
}

void wndMain::showColorSwatch(QPushButton* button, const QColor& color) const
{
    button->setIcon(QIcon(QPixmap::fromImage(GetColorButtonImage(color))));
}

// ---- Loading the selection ----

void wndMain::PerformSelectionChange()
{
    // Also called from setupControls with the flag already raised, hence the saved value. Both
    // branches below put it back.
    const bool wasAssigning = assigningValues;
    assigningValues = true;

    const SlideListBox* list = lstSlides();
    // The commands need at least one selected slide, the editors exactly one. With three rows
    // selected, Delete and Rotate stay enabled while the editors show their neutral values and are
    // disabled.
    const qint32 selected = list->SelCount();
    for (const QString& word : kSelectionCommands) {
        SetToolbarCommandEnabled(word, selected > 0);
    }
    cvsBarRemove()->SetEnabled(selected > 0);

    // The current row is the first selected one, whatever row Qt last made current.
    const std::shared_ptr<QRLSlide> slide
        = selected == 1 ? project_.slideOfRow(list->ListIndex()) : nullptr;
    // A row without a slide is treated like no selection.
    if (slide) {
        panControls()->setEnabled(true);
        loadSlideIntoEditors(*slide);
        ResetUndo();
        assigningValues = wasAssigning;
    } else {
        loadNeutralEditors();
        panControls()->setEnabled(false);
        assigningValues = wasAssigning;
        ResetUndo();
    }
}

// The caller has to raise assigningValues first: setChecked and the popup selections emit the same
// signals as a user's change, and those are connected to the editors' handlers.
void wndMain::loadSlideIntoEditors(const QRLSlide& slide)
{
    showPicture(cvsIcon(), GlobalMethods::IconTVQ(slide.mFile, kIconPixels, false));
    lblFileName()->setText(slide.mFile.fileName());
    txtFilePath()->SetText(GlobalMethods::UnixPathTVQ(slide.mFile, true));
    lblFileSize()->setText(
        QStringLiteral("File Size: ") + GlobalMethods::FormatFileSize(freshSizeBytes(slide.mFile)));
    if (slide.Kind == 0) {
        lblMediaKind()->setText(QStringLiteral("Media Type: Picture"));
    }
    lblMediaDimensions()->setText(QStringLiteral("Dimensions: ") + QString::number(slide.Width)
        + u'x' + QString::number(slide.Height));
    // A document may fail to restore the preview; the placeholder stands in for it.
    const QImage frame
        = previewFrame(slide.pPreviewLarge, slide.RotateAngle, cvsSlidePreview()->size());
    showPicture(cvsSlidePreview(), frame.isNull() ? pPreviewLargeNone : frame);
    txtSlideDuration()->SetText(slide.FormattedDuration());
    showColorSwatch(btnSlideBackColor(), slide.BackColor);

    txtSlideTitle()->SetText(slide.sName);
    chkSlideTitleShow()->setChecked(slide.TitleShow);
    showColorSwatch(btnSlideTitleTextColor(), slide.TitleTextColor);
    // Set as text, so a size that the list lacks, such as 20, is shown too.
    cmbSlideTitleSize()->setCurrentText(QString::number(slide.TitleTextSize));
    // A position text that no row has falls back to row 1, Top-Center.
    GlobalMethods::SetPopupSelection(
        popSlideTitlePosition(), slide.TitlePosition, false, kPositionFallbackRow);
    GlobalMethods::SetPopupSelection(popSlideTitleFont(), slide.TitleFont, false, kFontFallbackRow);
    chkSlideTitleBold()->setChecked(slide.TitleBold);
    chkSlideTitleItalic()->setChecked(slide.TitleItalic);
    chkSlideTitleUnderline()->setChecked(slide.TitleUnderline);
    chkSlideTitleBackdrop()->setChecked(slide.TitleBackdropShow);
    showColorSwatch(btnSlideTitleBackdropColor(), slide.TitleBackdropColor);
    chkSlideTitleBackdropRounded()->setChecked(slide.TitleBackdropRounded);
    chkSlideTitleShadow()->setChecked(slide.TitleShadow);
    showColorSwatch(btnSlideTitleShadowColor(), slide.TitleShadowColor);

    // The popup never holds the list of transitions, just the name of the slide's own.
    showOneRow(popSlideTransition(), QRLSlide::TransitionName(slide.Transition));
    txtSlideTransitionDuration()->SetText(formatOneDecimal(slide.TransitionDuration));
    // An empty path stands for no sound; the caption and the remove button both follow from it.
    const bool hasSound = !slide.SoundFile.filePath().isEmpty();
    cvsSlideSoundBar()->SetCaption(hasSound ? slide.SoundFile.fileName() : QStringLiteral("None"));
    cvsSlideSoundRemove()->SetEnabled(hasSound);
    chkSlideSoundLoop()->setChecked(slide.SoundLoop);
}

// Shown when no slide or several slides are selected. As with a slide, the caller raises
// assigningValues first; it disables the panel afterwards.
void wndMain::loadNeutralEditors()
{
    showPicture(cvsIcon(), pSlideIconNone);
    lblFileName()->setText(QStringLiteral("--"));
    txtFilePath()->SetText(QString());
    lblFileSize()->setText(QStringLiteral("File Size: --"));
    lblMediaKind()->setText(QStringLiteral("Media Type: --"));
    lblMediaDimensions()->setText(QStringLiteral("Dimensions: --"));
    showPicture(cvsSlidePreview(), pPreviewLargeNone);
    txtSlideDuration()->SetText(QStringLiteral("00:00:00.00"));
    showColorSwatch(btnSlideBackColor(), QColor(0, 0, 0));

    txtSlideTitle()->SetText(QString());
    chkSlideTitleShow()->setChecked(false);
    showColorSwatch(btnSlideTitleTextColor(), QColor(255, 255, 255));
    cmbSlideTitleSize()->setCurrentText(QString());
    // Both texts are rows of their popups, Bottom-Center being row 7 and System row 0, so they are
    // found by text and the fallback argument plays no part.
    GlobalMethods::SetPopupSelection(popSlideTitlePosition(), kNeutralPosition, false, -2);
    GlobalMethods::SetPopupSelection(popSlideTitleFont(), kSystemFontRow, false, -2);
    chkSlideTitleBold()->setChecked(false);
    chkSlideTitleItalic()->setChecked(false);
    chkSlideTitleUnderline()->setChecked(false);
    chkSlideTitleBackdrop()->setChecked(false);
    showColorSwatch(btnSlideTitleBackdropColor(), QColor(102, 102, 102));
    chkSlideTitleBackdropRounded()->setChecked(false);
    chkSlideTitleShadow()->setChecked(false);
    showColorSwatch(btnSlideTitleShadowColor(), QColor(76, 76, 76));

    showOneRow(popSlideTransition(), QStringLiteral("None"));
    txtSlideTransitionDuration()->SetText(QString());
    cvsSlideSoundBar()->SetCaption(QStringLiteral("None"));
    // Nothing can be removed while no single slide is shown.
    cvsSlideSoundRemove()->SetEnabled(false);
    chkSlideSoundLoop()->setChecked(false);
}

// Called after slides have changed, with their rows. An empty list means that nothing changed, so
// the project is not marked as modified.
void wndMain::HandleArrayChanged(const QList<qint32>& rows, bool fromEditors)
{
    if (rows.isEmpty()) {
        return;
    }
    lstSlides()->InvalidateRow(-1);
    // The editors are reloaded when the slide they may be showing is among the changed rows. A
    // change that came from the editors is left out, since reloading would overwrite the field the
    // user is still typing in.
    if (!fromEditors && rows.contains(lstSlides()->ListIndex())) {
        PerformSelectionChange();
    }
    MarkProjectModified();
}
