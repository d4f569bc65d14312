// The three editor pages of the project window: General, Title and Effect.
#include "mainwindow/wndMain.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/RotateCanvas.h"
#include "controls/TimeField.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/SystemFonts.h"
#include "mainwindow/MouseDownPopupMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using GlobalMethods::kSmallSystemFontPixels;
using GlobalMethods::kSystemFontPixels;

// Counted from 1, as page() expects.
constexpr int kGeneralPage = 1;
constexpr int kTitlePage = 2;
constexpr int kEffectPage = 3;

// Plain text keeps Qt from reading a file name that contains tags as rich text. The text colour is
// fixed to black, whatever the desktop's palette says. The page becomes the label's parent and so
// its owner.
QLabel* makeLabel(QWidget* page, const QString& text, Qt::Alignment horizontal, int fontPixels)
{
    auto* label = new QLabel(text, page);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    GlobalMethods::SetLayoutFont(label, fontPixels);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    label->setPalette(palette);
    return label;
}

// Works on a copy of the font that makeLabel has set, so the pixel size stays and just the weight
// changes.
QLabel* makeBoldLabel(QWidget* page, const QString& text, int fontPixels)
{
    QLabel* label = makeLabel(page, text, Qt::AlignLeft, fontPixels);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A canvas that shows a picture at its top-left corner.
QLabel* makeCanvas(QWidget* page)
{
    // The top-left alignment matters for the preview: previewFrame has already centred the picture
    // inside its frame, and the label must not move it again.
    auto* canvas = new QLabel(page);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return canvas;
}

// The sunken line needs two pixels of height, which is what the callers give it.
QFrame* makeSeparator(QWidget* page)
{
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QCheckBox* makeCheckBox(QWidget* page, const QString& caption)
{
    auto* box = new QCheckBox(caption, page);
    GlobalMethods::SetLayoutFont(box, kSystemFontPixels);
    return box;
}

// Makes a popup of the wanted class with its rows but no selection. An empty list is allowed; such
// a popup is filled later.
template <typename Popup = QComboBox> Popup* makePopup(QWidget* page, const QStringList& items)
{
    auto* popup = new Popup(page);
    GlobalMethods::SetLayoutFont(popup, kSystemFontPixels);
    popup->addItems(items);
    // Adding rows to an empty combo box makes Qt select the first one; this takes that selection
    // back. No handler is connected yet, so neither change reaches the window.
    popup->setCurrentIndex(-1);
    return popup;
}

// The field class is a parameter so that a time field and an ordinary field get their font in the
// same way.
template <typename Field = EditFieldUndo> Field* makeField(QWidget* page, int fontPixels)
{
    auto* field = new Field(page);
    GlobalMethods::SetLayoutFont(field, fontPixels);
    return field;
}

// A colour swatch button; it takes no keyboard focus.
QPushButton* makeColourButton(QWidget* page)
{
    auto* button = new QPushButton(page);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Fills the first page with the file's details, the preview and the slide's duration and
// background. createFrame must have run, since the page is the parent of everything here, and
// place shifts the rectangles because of that parent.
void wndMain::createGeneralPage()
{
    QWidget* general = page(kGeneralPage);

    c_.cvsIcon = makeCanvas(general);
    // The 32 x 32 canvas matches the icon and the placeholder that the editors load into it, both
    // 32 pixels wide.
    place(c_.cvsIcon, "cvsIcon", QRect(263, 91, 32, 32), 0);
    c_.lblFileName = makeBoldLabel(general, QStringLiteral("--"), kSystemFontPixels);
    place(c_.lblFileName, "lblFileName", QRect(303, 91, 285, 16), 1);
    c_.txtFilePath = makeField(general, kSmallSystemFontPixels);
    c_.txtFilePath->SetReadOnly(true);
    place(c_.txtFilePath, "txtFilePath", QRect(303, 111, 285, 19), 2);
    c_.lblFileSize = makeLabel(
        general, QStringLiteral("File Size: --"), Qt::AlignLeft, kSmallSystemFontPixels);
    place(c_.lblFileSize, "lblFileSize", QRect(303, 136, 285, 13), 3);
    c_.lblMediaKind = makeLabel(
        general, QStringLiteral("Media Type: --"), Qt::AlignLeft, kSmallSystemFontPixels);
    place(c_.lblMediaKind, "lblMediaKind", QRect(303, 153, 285, 13), 4);
    c_.lblMediaDimensions = makeLabel(
        general, QStringLiteral("Dimensions: --"), Qt::AlignLeft, kSmallSystemFontPixels);
    place(c_.lblMediaDimensions, "lblMediaDimensions", QRect(303, 170, 285, 13), 5);
    // The slots do not follow the order on screen: this page uses 0 and 3, the Title page 2 and 1.
    // The separators share one object name, so a search by name cannot tell them apart;
    // sepSlide(index) can.
    c_.sepSlide[0] = makeSeparator(general);
    place(c_.sepSlide[0], "sepSlide", QRect(263, 195, 325, 2), 6);
    // Makes one of the two buttons beside the preview. At y = 289 and 32 high, a button has its
    // middle at 305, the same as the preview's, 209 + 96.
    const auto rotate = [&](RotateCanvas*& member, const char* name, qint32 type, QRect at,
                            int tabIndex, void (wndMain::*action)(qint32, qint32)) {
        member = new RotateCanvas(general);
        member->Type = type;
        place(member, name, at, tabIndex);
        connect(member, &RotateCanvas::Action, this, action);
    };
    rotate(c_.cvsSlideRotateCCW, "cvsSlideRotateCCW", 0, QRect(286, 289, 32, 32), 7,
        &wndMain::cvsSlideRotateCCW_Action);
    c_.cvsSlidePreview = makeCanvas(general);
    // Has to stay as large as the frame that previewFrame makes, 192 x 192. That function centres
    // on this canvas's size but draws into a frame of fixed size, so a larger canvas would push
    // the picture towards the frame's edge and cut it off.
    place(c_.cvsSlidePreview, "cvsSlidePreview", QRect(330, 209, 192, 192), 8);
    rotate(c_.cvsSlideRotateCW, "cvsSlideRotateCW", 1, QRect(534, 289, 32, 32), 9,
        &wndMain::cvsSlideRotateCW_Action);
    c_.sepSlide[3] = makeSeparator(general);
    place(c_.sepSlide[3], "sepSlide", QRect(264, 413, 325, 2), 10);
    c_.lblInfo[0]
        = makeLabel(general, QStringLiteral("Duration:"), Qt::AlignRight, kSystemFontPixels);
    c_.lblInfo[0]->setWordWrap(true);
    place(c_.lblInfo[0], "lblInfo", QRect(339, 430, 82, 16), 11);
    c_.txtSlideDuration = makeField<TimeField>(general, kSystemFontPixels);
    place(c_.txtSlideDuration, "txtSlideDuration", QRect(429, 427, 86, 22), 12);
    // The time field inherits this signal from EditFieldUndo, so it is connected through the base
    // class like the signals of the other fields.
    connect(c_.txtSlideDuration, &EditFieldUndo::TextChange, this,
        &wndMain::txtSlideDuration_TextChange);
    // Slot 9 although it is the second label of this page: the slot is the label's fixed number,
    // not its place in the tab order, which is 13.
    c_.lblInfo[9]
        = makeLabel(general, QStringLiteral("Background:"), Qt::AlignRight, kSystemFontPixels);
    place(c_.lblInfo[9], "lblInfo", QRect(339, 462, 82, 16), 13);
    c_.btnSlideBackColor = makeColourButton(general);
    place(c_.btnSlideBackColor, "btnSlideBackColor", QRect(429, 456, 53, 28), 14);
    connect(c_.btnSlideBackColor, &QPushButton::clicked, this, &wndMain::btnSlideBackColor_Action);
}

// First of three steps that fill the Title page; createTitlePageEnd and createTitleSize add the
// rest. Tab index 8 is left free here for the size box, which createTitleSize makes last.
void wndMain::createTitlePageStart()
{
    QWidget* title = page(kTitlePage);
    // Makes a right-aligned caption and stores it under its number in lblInfo. The slot and the
    // tab index are separate: "Text Size:" has slot 7 and, by chance, tab index 7, while
    // "Position:" has slot 3 and tab index 9.
    const auto info = [&](int index, const char* text, QRect at, int tabIndex) {
        c_.lblInfo[static_cast<std::size_t>(index)]
            = makeLabel(title, QString::fromUtf8(text), Qt::AlignRight, kSystemFontPixels);
        place(c_.lblInfo[static_cast<std::size_t>(index)], "lblInfo", at, tabIndex);
    };

    c_.lblFrameName = makeBoldLabel(title, QStringLiteral("Slide Title"), kSmallSystemFontPixels);
    place(c_.lblFrameName, "lblFrameName", QRect(263, 91, 325, 13), 0);
    c_.txtSlideTitle = makeField(title, kSystemFontPixels);
    place(c_.txtSlideTitle, "txtSlideTitle", QRect(263, 108, 325, 22), 1);
    connect(c_.txtSlideTitle, &EditFieldUndo::TextChange, this, &wndMain::txtSlideTitle_TextChange);
    c_.sepSlide[2] = makeSeparator(title);
    place(c_.sepSlide[2], "sepSlide", QRect(263, 142, 325, 2), 2);
    info(1, "Show Title:", QRect(264, 157, 106, 16), 3);
    c_.chkSlideTitleShow = makeCheckBox(title, QStringLiteral("Yes"));
    place(c_.chkSlideTitleShow, "chkSlideTitleShow", QRect(378, 156, 66, 18), 4);
    // toggled is also emitted when the program itself changes the box with setChecked, unlike
    // clicked. That is why the selection is loaded with assigningValues raised.
    connect(c_.chkSlideTitleShow, &QCheckBox::toggled, this, &wndMain::chkSlideTitleShow_Action);
    info(2, "Text Color:", QRect(264, 188, 106, 16), 5);
    c_.btnSlideTitleTextColor = makeColourButton(title);
    place(c_.btnSlideTitleTextColor, "btnSlideTitleTextColor", QRect(378, 182, 53, 28), 6);
    connect(c_.btnSlideTitleTextColor, &QPushButton::clicked, this,
        &wndMain::btnSlideTitleTextColor_Action);
    info(7, "Text Size:", QRect(447, 188, 63, 16), 7);
    info(3, "Position:", QRect(264, 220, 106, 16), 9);
    // Both wording and order count. Slides are matched to a row by text, the neutral editors look
    // for "Bottom-Center", and the fallback for an unknown text is row 1, here "Top-Center".
    // Putting a row in front would change that fallback.
    c_.popSlideTitlePosition = makePopup(title,
        { QStringLiteral("Top-Left"), QStringLiteral("Top-Center"), QStringLiteral("Top-Right"),
            QStringLiteral("Middle-Left"), QStringLiteral("Middle-Center"),
            QStringLiteral("Middle-Right"), QStringLiteral("Bottom-Left"),
            QStringLiteral("Bottom-Center"), QStringLiteral("Bottom-Right") });
    place(c_.popSlideTitlePosition, "popSlideTitlePosition", QRect(378, 218, 135, 20), 10);
    // Connected after the rows are in and the selection is cleared, so the set-up itself does not
    // call the handler.
    connect(c_.popSlideTitlePosition, &QComboBox::currentIndexChanged, this,
        &wndMain::popSlideTitlePosition_Change);
    info(4, "Font:", QRect(263, 248, 106, 16), 11);
    // Empty for now: setupControls adds the System row and the installed families. By then the
    // handler below is connected, so the filling is done with assigningValues raised.
    c_.popSlideTitleFont = makePopup(title, {});
    place(c_.popSlideTitleFont, "popSlideTitleFont", QRect(378, 246, 211, 20), 12);
    connect(c_.popSlideTitleFont, &QComboBox::currentIndexChanged, this,
        &wndMain::popSlideTitleFont_Change);
    info(5, "Style:", QRect(264, 275, 106, 16), 13);
    c_.chkSlideTitleBold = makeCheckBox(title, QStringLiteral("Bold"));
    // The caption is drawn in the style it stands for. Taking the font from the box keeps the
    // pixel size that makeCheckBox has set.
    QFont bold = c_.chkSlideTitleBold->font();
    bold.setBold(true);
    c_.chkSlideTitleBold->setFont(bold);
    place(c_.chkSlideTitleBold, "chkSlideTitleBold", QRect(378, 274, 53, 18), 14);
    connect(c_.chkSlideTitleBold, &QCheckBox::toggled, this, &wndMain::chkSlideTitleBold_Action);
}

// Second step of the Title page, going on at tab index 15 where createTitlePageStart stopped at
// 14. It fetches the same page again, so its controls become siblings of the earlier ones.
void wndMain::createTitlePageEnd()
{
    QWidget* title = page(kTitlePage);
    // Makes, places and connects a check box in one step. The handlers take no argument, so the
    // new state that toggled carries is dropped and a handler has to ask the box itself.
    const auto check = [&](QCheckBox*& member, const char* name, const char* caption, QRect at,
                           int tabIndex, void (wndMain::*action)()) {
        member = makeCheckBox(title, QString::fromUtf8(caption));
        place(member, name, at, tabIndex);
        connect(member, &QCheckBox::toggled, this, action);
    };
    // The same for a swatch button. Its colour is not set here; showColorSwatch puts it on when
    // the editors are loaded.
    const auto colour = [&](QPushButton*& member, const char* name, QRect at, int tabIndex,
                            void (wndMain::*action)()) {
        member = makeColourButton(title);
        place(member, name, at, tabIndex);
        connect(member, &QPushButton::clicked, this, action);
    };
    const auto info = [&](int index, const char* text, QRect at, int tabIndex) {
        c_.lblInfo[static_cast<std::size_t>(index)]
            = makeLabel(title, QString::fromUtf8(text), Qt::AlignRight, kSystemFontPixels);
        place(c_.lblInfo[static_cast<std::size_t>(index)], "lblInfo", at, tabIndex);
    };

    check(c_.chkSlideTitleItalic, "chkSlideTitleItalic", "Italic", QRect(435, 274, 53, 18), 15,
        &wndMain::chkSlideTitleItalic_Action);
    // As with Bold, a copy is changed and set again, because font() gives read access only.
    QFont italic = c_.chkSlideTitleItalic->font();
    italic.setItalic(true);
    c_.chkSlideTitleItalic->setFont(italic);
    check(c_.chkSlideTitleUnderline, "chkSlideTitleUnderline", "Underline", QRect(492, 274, 88, 18),
        16, &wndMain::chkSlideTitleUnderline_Action);
    QFont underline = c_.chkSlideTitleUnderline->font();
    underline.setUnderline(true);
    c_.chkSlideTitleUnderline->setFont(underline);
    c_.sepSlide[1] = makeSeparator(title);
    place(c_.sepSlide[1], "sepSlide", QRect(378, 304, 210, 2), 17);
    // The parts of a row share one middle line although their heights differ: the label has 324 +
    // 8, the check box 323 + 9 and the swatch button 318 + 14, which is 332 for each. The shadow
    // row below keeps to 390 in the same way. Move the parts of a row together.
    info(6, "Color Backdrop:", QRect(264, 324, 106, 16), 18);
    check(c_.chkSlideTitleBackdrop, "chkSlideTitleBackdrop",
        "Enable, color:", QRect(378, 323, 110, 18), 19, &wndMain::chkSlideTitleBackdrop_Action);
    colour(c_.btnSlideTitleBackdropColor, "btnSlideTitleBackdropColor", QRect(492, 318, 53, 28), 20,
        &wndMain::btnSlideTitleBackdropColor_Action);
    check(c_.chkSlideTitleBackdropRounded, "chkSlideTitleBackdropRounded", "Rounded rectangle",
        QRect(378, 350, 167, 18), 21, &wndMain::chkSlideTitleBackdropRounded_Action);
    info(8, "Text Shadow:", QRect(264, 382, 106, 16), 22);
    check(c_.chkSlideTitleShadow, "chkSlideTitleShadow", "Enable, color:", QRect(378, 381, 110, 18),
        23, &wndMain::chkSlideTitleShadow_Action);
    colour(c_.btnSlideTitleShadowColor, "btnSlideTitleShadowColor", QRect(492, 376, 53, 28), 24,
        &wndMain::btnSlideTitleShadowColor_Action);
}

// Fills the third page with the transition, its duration and preview button, and the slide's
// sound. Some controls are created out of tab order, such as the preview button with index 5
// before the field with index 3; the indexes decide, not the order of these lines.
void wndMain::createEffectPage()
{
    QWidget* effect = page(kEffectPage);
    // Captions stand right-aligned before their control unless the caller says otherwise, as it
    // does for the unit behind the duration field.
    const auto info = [&](int index, const char* text, QRect at, int tabIndex,
                          Qt::Alignment horizontal = Qt::AlignRight) {
        c_.lblInfo[static_cast<std::size_t>(index)]
            = makeLabel(effect, QString::fromUtf8(text), horizontal, kSystemFontPixels);
        place(c_.lblInfo[static_cast<std::size_t>(index)], "lblInfo", at, tabIndex);
    };

    info(11, "Transition:", QRect(263, 93, 74, 16), 0);
    c_.popSlideTransition = makePopup<MouseDownPopupMenu>(effect, {});
    place(c_.popSlideTransition, "popSlideTransition", QRect(345, 91, 243, 20), 1);
    // The popup does not offer its rows for choosing: showOneRow gives it the current transition's
    // name as its single row, and a mouse press goes to popSlideTransition_MouseDown.
    c_.popSlideTransition->SetDisplayOnly(true);
    c_.popSlideTransition->SetMouseDownHandler(
        [this](qint32 x, qint32 y) { return popSlideTransition_MouseDown(x, y); });
    info(12, "Duration:", QRect(263, 125, 74, 16), 2);
    c_.btnSlideTransitionPreview = new QPushButton(QStringLiteral("Preview"), effect);
    GlobalMethods::SetLayoutFont(c_.btnSlideTransitionPreview, kSystemFontPixels);
    c_.btnSlideTransitionPreview->setAutoDefault(false);
    c_.btnSlideTransitionPreview->setDefault(false);
    place(c_.btnSlideTransitionPreview, "btnSlideTransitionPreview", QRect(508, 123, 80, 20), 5);
    connect(c_.btnSlideTransitionPreview, &QPushButton::clicked, this,
        &wndMain::btnSlideTransitionPreview_Action);
    c_.txtSlideTransitionDuration = makeField(effect, kSystemFontPixels);
    c_.txtSlideTransitionDuration->SetMask(QStringLiteral("999.#"));
    // Equals the length of the mask, so a text such as 123.4 just fits.
    c_.txtSlideTransitionDuration->SetLimitText(5);
    place(c_.txtSlideTransitionDuration, "txtSlideTransitionDuration", QRect(345, 122, 46, 22), 3);
    connect(c_.txtSlideTransitionDuration, &EditFieldUndo::TextChange, this,
        &wndMain::txtSlideTransitionDuration_TextChange);
    // Left-aligned because it follows its field, which ends at 345 + 46 = 391, eight pixels before
    // this label.
    info(10, "seconds", QRect(399, 125, 56, 16), 4, Qt::AlignLeft);
    info(13, "Sound:", QRect(263, 157, 74, 16), 6);
    auto* sound = new UtilityButtonBar(effect);
    c_.cvsSlideSoundBar = sound;
    sound->SetCaption(QStringLiteral("None"));
    sound->TextFont = GlobalMethods::kSmallSystemFontName;
    sound->TextSize = 0;
    sound->IsButton = false;
    sound->IsPopupButton = false;
    sound->HasLeftBorder = true;
    sound->HasBottomBorder = true;
    // The add button adjoins here and draws a border of its own, so a right border would double
    // the line. The bar ends at 345 + 178 = 523, the add button runs to 556 and the remove button
    // to 588, without gaps.
    sound->HasRightBorder = false;
    sound->HasTopBorder = true;
    sound->CaptionAlignment = 1;
    place(sound, "cvsSlideSoundBar", QRect(345, 153, 178, 24), 7);
    // Like the buttons under the slide list, with type 0 for adding and 1 for removing, but with a
    // full border, since these stand in the middle of a page.
    const auto soundButton = [&](UtilityButton*& member, const char* name, qint32 type, QRect at,
                                 int tabIndex, void (wndMain::*action)(qint32, qint32)) {
        member = new UtilityButton(effect);
        member->Type = type;
        member->HasBorder = true;
        member->HasTopBorder = true;
        place(member, name, at, tabIndex);
        connect(member, &UtilityButton::Action, this, action);
    };
    soundButton(c_.cvsSlideSoundAdd, "cvsSlideSoundAdd", 0, QRect(523, 153, 33, 24), 8,
        &wndMain::cvsSlideSoundAdd_Action);
    soundButton(c_.cvsSlideSoundRemove, "cvsSlideSoundRemove", 1, QRect(556, 153, 32, 24), 9,
        &wndMain::cvsSlideSoundRemove_Action);
    // No slide is loaded yet. loadSlideIntoEditors turns it on for a slide that has a sound, and
    // the neutral state turns it off again.
    c_.cvsSlideSoundRemove->SetEnabled(false);
    c_.chkSlideSoundLoop = makeCheckBox(effect, QStringLiteral("Loop until end of frame"));
    place(c_.chkSlideSoundLoop, "chkSlideSoundLoop", QRect(345, 185, 243, 18), 10);
    connect(c_.chkSlideSoundLoop, &QCheckBox::toggled, this, &wndMain::chkSlideSoundLoop_Action);
}

// Last step of the Title page: it makes the size box, which takes the tab index 8 left free by
// createTitlePageStart and so comes right after its caption, "Text Size:". The entries are
// suggestions, as other sizes can be typed.
void wndMain::createTitleSize()
{
    auto* size = makePopup<ComboBoxUndo>(page(kTitlePage),
        { QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
            QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
            QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("56"),
            QStringLiteral("72") });
    c_.cmbSlideTitleSize = size;
    // Sizes are typed in full; a list entry is never completed from the first digits.
    size->setCompleter(nullptr);
    size->pHasFocus = false;
    place(size, "cmbSlideTitleSize", QRect(518, 185, 51, 22), 8);
    // Connected to the text, not to the row, because a typed size need not have a row in the list.
    // The signal comes from the base class ComboBoxBugFix.
    connect(size, &ComboBoxBugFix::TextChanged, this, &wndMain::cmbSlideTitleSize_TextChanged);
}
