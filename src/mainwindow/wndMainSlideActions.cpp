// The slide actions menu: the slide commands, and the edits that give every selected
// slide one value.
#include "mainwindow/wndMain.h"

#include "controls/UtilityButton.h"
#include "foundation/ColorPicker.h"
#include "foundation/MenuHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/PopupMenu.h"
#include "foundation/TagValueCodec.h"
#include "mainwindow/ProjectCommandIdentifiers.h"
#include "mainwindow/SlideListBox.h"
#include "mainwindow/wndSetSlideDuration.h"
#include "mainwindow/wndSetTextFont.h"
#include "mainwindow/wndSetTextSize.h"
#include "mainwindow/wndSetTransDuration.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace {

// Menu commands and captions are matched through this helper, so letter case never decides which
// branch runs, but the whole string has to agree.
[[nodiscard]] bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The tag is what ShowSlideActionsMenu later reads back from the chosen action's data, so it has
// to start with a command that RunSlideAction knows.
void appendItem(QMenu* menu, const QString& caption, const QString& tag)
{
    GlobalMethods::AppendTVQ(menu, caption, tag, true, QImage(), false, QString(), true);
}

// Two items that share one tag and are told apart by their captions.
void appendPair(QMenu* menu, const QString& first, const QString& second, const QString& tag)
{
    appendItem(menu, first, tag);
    appendItem(menu, second, tag);
}

// EditTitleOfSelected compares the caption with "Yes" to get the flag's value, so rewording these
// captions changes what is written to the slides and not just what the menu shows.
void appendYesNo(QMenu* parent, const QString& caption, const QString& tag)
{
    appendPair(parent->addMenu(caption), QStringLiteral("Yes"), QStringLiteral("No"), tag);
}

// Each tag in this submenu starts with SETTITLE, the prefix by which RunSlideAction hands a
// command to EditTitleOfSelected. The part after the underscore is empty, because the value comes
// from the caption, the colour picker or a sheet.
void appendTitleMenu(QMenu* base)
{
    QMenu* title = base->addMenu(QStringLiteral("Slide Title"));
    appendYesNo(title, QStringLiteral("Show Title"), QStringLiteral("SETTITLESHOW_"));

    QMenu* style = title->addMenu(QStringLiteral("Text Style"));
    appendYesNo(style, QStringLiteral("Bold"), QStringLiteral("SETTITLEBOLD_"));
    appendYesNo(style, QStringLiteral("Italic"), QStringLiteral("SETTITLEITALIC_"));
    appendYesNo(style, QStringLiteral("Underline"), QStringLiteral("SETTITLEUNDERLINE_"));
    QMenu* shadow = style->addMenu(QStringLiteral("Text Shadow"));
    // "Enable" is the caption that switches the flag on; the other item of the pair works by not
    // matching it.
    appendPair(shadow, QStringLiteral("Enable"), QStringLiteral("Disable"),
        QStringLiteral("SETTITLESHOWTEXTSHADOW_"));
    GlobalMethods::AddSeparatorTVQ(shadow);
    appendItem(shadow, QStringLiteral("Set Color..."), QStringLiteral("SETTITLETEXTSHADOWCOLOR_"));
    GlobalMethods::AddSeparatorTVQ(style);
    appendItem(style, QStringLiteral("Set Text Color..."), QStringLiteral("SETTITLETEXTCOLOR_"));
    appendItem(style, QStringLiteral("Set Text Size..."), QStringLiteral("SETTITLETEXTSIZE_"));
    appendItem(style, QStringLiteral("Set Text Font..."), QStringLiteral("SETTITLETEXTFONT_"));

    QMenu* backdrop = title->addMenu(QStringLiteral("Color Backdrop"));
    appendPair(backdrop, QStringLiteral("Enable"), QStringLiteral("Disable"),
        QStringLiteral("SETTITLESHOWBACKDROP_"));
    GlobalMethods::AddSeparatorTVQ(backdrop);
    // The caption is compared in full, so "Enable" alone would not switch the round edges on.
    appendPair(backdrop, QStringLiteral("Enable Round Edges"),
        QStringLiteral("Disable Round Edges"), QStringLiteral("SETTITLEROUNDEDGES_"));
    GlobalMethods::AddSeparatorTVQ(backdrop);
    appendItem(backdrop, QStringLiteral("Set Color..."), QStringLiteral("SETTITLECOLORBACKDROP_"));

    QMenu* position = title->addMenu(QStringLiteral("Position"));
    // The caption doubles as the value: the text shown here is stored unchanged as the slide's
    // TitlePosition.
    for (const QString& place : QRLSlide::TitlePositions()) {
        appendItem(position, place, QStringLiteral("SETTITLESPOSITION_"));
    }
}

// The dispatcher's command words of the menu commands that it carries out.
struct DispatchedCommand {
    // Written without the underscore that ends most tags, because the tag is split there before
    // the lookup.
    const char* command;
    const char* word;
};
// RunSlideAction searches this table before its own branches, so a command listed here never
// reaches them. ADDFILES, for example, becomes the word "add", the same one that the utility bar's
// add button sends.
constexpr DispatchedCommand kDispatched[] = {
    { "ADDFILES", "add" },
    { "ADDSINGLE", "addsingle" },
    { "DELETE", "delete" },
    { "DUPLICATE", "duplicate" },
    { "ROTATECCW", "rotateccw" },
    { "ROTATECW", "rotatecw" },
    { "BUILDSLIDESHOW", "build" },
    { "BUILDSETTINGS", "buildsettings" },
};

} // namespace

// Without a selection the menu holds just the add and build items. The title, duration and
// transition submenus need at least one selected row, since their edits are written to the
// selected slides.
void wndMain::BuildSlideActionsMenu(QMenu& base) const
{
    appendItem(&base, QStringLiteral("Add Multiple Files"), QStringLiteral("ADDFILES_"));
    appendItem(&base, QStringLiteral("Add Single File"), QStringLiteral("ADDSINGLE_"));

    const SlideListBox* list = lstSlides();
    const qint32 selected = list->SelCount();
    if (selected > 0) {
        appendItem(&base, QStringLiteral("Duplicate"), QStringLiteral("DUPLICATE_"));
        GlobalMethods::AddSeparatorTVQ(&base);
        // A tag without an underscore works too: section 0 is then the whole text and section 1 is
        // empty.
        appendItem(&base, QStringLiteral("Rotate 90° CCW"), QStringLiteral("ROTATECCW"));
        appendItem(&base, QStringLiteral("Rotate 90° CW"), QStringLiteral("ROTATECW"));
        GlobalMethods::AddSeparatorTVQ(&base);
        appendItem(&base, QStringLiteral("Delete..."), QStringLiteral("DELETE_"));
        GlobalMethods::AddSeparatorTVQ(&base);

        appendTitleMenu(&base);

        // With one slide the builders check its values; with several, values that no
        // item has, so nothing is checked.
        double duration = -1.0;
        std::int32_t transition = -2;
        double transitionDuration = -1.0;
        // The values of the current row are used as those of the selected one, which makes sense
        // only while a single row is selected. If no slide is found for the row, the values that
        // match no item stay in place.
        if (selected == 1) {
            if (const std::shared_ptr<QRLSlide> slide = project_.slideOfRow(list->ListIndex())) {
                duration = slide->Duration;
                transition = slide->Transition;
                transitionDuration = slide->TransitionDuration;
            }
        }
        QMenu* slideDuration = base.addMenu(QStringLiteral("Slide Duration"));
        QRLSlide::ConstructDurationMenu(*slideDuration, duration);
        GlobalMethods::AddSeparatorTVQ(slideDuration);
        appendItem(slideDuration, QStringLiteral("Set Duration..."),
            QStringLiteral("SETMANUALSLIDEDURATION_"));
        QRLSlide::ConstructTransitionMenu(*base.addMenu(QStringLiteral("Transition")), transition);
        QMenu* transDuration = base.addMenu(QStringLiteral("Transition Duration"));
        QRLSlide::ConstructTransitionDurationMenu(*transDuration, transitionDuration);
        GlobalMethods::AddSeparatorTVQ(transDuration);
        appendItem(transDuration, QStringLiteral("Set Duration..."),
            QStringLiteral("SETMANUALTRANSDURATION_"));
    }

    GlobalMethods::AddSeparatorTVQ(&base);
    appendItem(&base, QStringLiteral("Build Settings..."), QStringLiteral("BUILDSETTINGS_"));
    appendItem(&base, QStringLiteral("Build Slideshow"), QStringLiteral("BUILDSLIDESHOW_"));
}

// The position is in screen coordinates; both callers pass global points. The chosen action
// belongs to the local menu, so its tag and caption have to be read before this function returns.
void wndMain::ShowSlideActionsMenu(qint32 x, qint32 y)
{
    // The menu has no parent, so a window that is destroyed while the menu is open does not also
    // delete this stack object.
    QMenu base;
    BuildSlideActionsMenu(base);
    // The menu runs an event loop of its own, in which the window may close and go.
    const QPointer<wndMain> window(this);
    const QAction* chosen = GlobalMethods::PopUpMenuTVQ(base, QPoint(x, y));
    // The window is tested before anything else uses it, because RunSlideAction works on its
    // members.
    if (!window || chosen == nullptr) {
        return;
    }
    const QString tag = chosen->data().toString();
    // The tag splits at its underscores into command and value: "SLIDEDUR_2.5" would give
    // "SLIDEDUR" and "2.5", and "SETTITLEBOLD_" gives "SETTITLEBOLD" and an empty value. Text
    // after a second underscore is dropped. The caption goes along because paired items share one
    // tag.
    RunSlideAction(tag.section(u'_', 0, 0), tag.section(u'_', 1, 1), chosen->text());
}

// Tries the dispatcher's commands first, then the edits that carry a number, then the sheets, and
// last the title edits by their prefix.
void wndMain::RunSlideAction(const QString& command, const QString& value, const QString& caption)
{
    // An item without a command is ignored quietly instead of ending in the message for unhandled
    // actions.
    if (command.isEmpty()) {
        return;
    }
    for (const DispatchedCommand& dispatched : kDispatched) {
        if (sameText(command, QLatin1String(dispatched.command))) {
            ToolbarHandleClick(
                ProjectCommandIdentifiers::forWord(QString::fromLatin1(dispatched.word)));
            return;
        }
    }
    // Values are written with a point whatever the locale.
    const double number = GlobalMethods::ReadStoredNumber(value);
    // Just the next three commands use the number; for the others the value part is not needed.
    if (sameText(command, QLatin1String("TRANSDUR"))) {
        BulkEditSelected([number](QRLSlide& s) { s.TransitionDuration = number; });
    } else if (sameText(command, QLatin1String("SLIDEDUR"))) {
        BulkEditSelected([number](QRLSlide& s) { s.Duration = number; });
    } else if (sameText(command, QLatin1String("EFFECT"))) {
        // Transition holds an integer code, so the number is converted once, ahead of the loop
        // over the slides.
        const std::int32_t code = GlobalMethods::DoubleToInt32(number);
        BulkEditSelected([code](QRLSlide& s) { s.Transition = code; });
    } else if (sameText(command, QLatin1String("SETMANUALSLIDEDURATION"))) {
        AskSlideDurationOfSelected();
    } else if (sameText(command, QLatin1String("SETMANUALTRANSDURATION"))) {
        AskTransitionDurationOfSelected();
    } else if (command.left(8).compare(QLatin1String("SETTITLE"), Qt::CaseInsensitive) == 0) {
        // The test looks at the first 8 characters, the length of "SETTITLE". An unknown command
        // with that prefix ends in EditTitleOfSelected without an edit, while other unknown
        // commands reach the message below.
        EditTitleOfSelected(command, caption);
    } else {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Action unhandled."), false);
    }
}

// Goes from selected row to the row's tag to the slide with that UID, and applies the write to the
// project's own slide object. Rows without a tag or a matching slide are skipped and left out of
// the changed list. The selection is read at the moment of the call.
void wndMain::BulkEditSelected(const std::function<void(QRLSlide&)>& write)
{
    const SlideListBox* list = lstSlides();
    QList<qint32> changed;
    for (const qint32 row : list->SelectedRows()) {
        if (const std::optional<std::int32_t> uid = list->RowTag(row)) {
            if (const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(*uid)) {
                write(*slide);
                changed.append(row);
            }
        }
    }
    // Repaints every row, reloads the editors when the current row was written and
    // marks the project modified, also where a slide already held the value.
    HandleArrayChanged(changed, false);
}

// The edit runs when the sheet reports that it has closed, so it applies to the rows selected at
// that time, not to those selected when the sheet was opened.
void wndMain::AskSlideDurationOfSelected()
{
    auto* sheet = new wndSetSlideDuration(this);
    sheet->wParent = this;
    const QPointer<wndMain> window(this);
    // Connected before the sheet is shown, so that its closing cannot be missed. With the window
    // as context object, Qt drops the connection when the window is destroyed.
    connect(sheet, &BulkEditSheet::closed, this, [window, sheet] {
        const double seconds = sheet->dNewDuration;
        // A duration of -1.0 means that there is nothing to apply, and the slides and the modified
        // mark stay as they are.
        if (window && seconds != -1.0) {
            window->BulkEditSelected([seconds](QRLSlide& s) { s.Duration = seconds; });
        }
    });
    sheet->ShowAsSheet(this);
}

// Works like AskSlideDurationOfSelected, with TransitionDuration as the field written.
void wndMain::AskTransitionDurationOfSelected()
{
    auto* sheet = new wndSetTransDuration(this);
    sheet->wParent = this;
    const QPointer<wndMain> window(this);
    connect(sheet, &BulkEditSheet::closed, this, [window, sheet] {
        const double seconds = sheet->dNewDuration;
        if (window && seconds != -1.0) {
            window->BulkEditSelected([seconds](QRLSlide& s) { s.TransitionDuration = seconds; });
        }
    });
    sheet->ShowAsSheet(this);
}

// Colours come from a picker, size and font from a sheet that is answered later, and the on/off
// flags and the position from the caption of the chosen item.
void wndMain::EditTitleOfSelected(const QString& command, const QString& caption)
{
    const auto is = [&command](const char* word) { return sameText(command, QLatin1String(word)); };
    const auto captionIs
        = [&caption](const char* text) { return sameText(caption, QLatin1String(text)); };

    if (is("SETTITLETEXTSHADOWCOLOR") || is("SETTITLETEXTCOLOR") || is("SETTITLECOLORBACKDROP")) {
        // The picker starts from black whatever the slides hold.
        QColor colour(0, 0, 0);
        const QPointer<wndMain> window(this);
        const bool chosen = GlobalMethods::SelectColor(colour, QString());
        // The window is checked first, since the edit below needs it; a picker that returns false
        // leaves the slides untouched.
        if (!window || !chosen) {
            return;
        }
        // The outer condition admits three commands, so the last alternative can only be
        // SETTITLECOLORBACKDROP. The pointer to member lets one write serve all three colours.
        QColor QRLSlide::*property = is("SETTITLETEXTSHADOWCOLOR") ? &QRLSlide::TitleShadowColor
            : is("SETTITLETEXTCOLOR")                              ? &QRLSlide::TitleTextColor
                                                                   : &QRLSlide::TitleBackdropColor;
        BulkEditSelected([property, colour](QRLSlide& s) { s.*property = colour; });
    } else if (is("SETTITLETEXTSIZE")) {
        auto* sheet = new wndSetTextSize(this);
        sheet->wParent = this;
        const QPointer<wndMain> window(this);
        connect(sheet, &BulkEditSheet::closed, this, [window, sheet] {
            const std::int32_t size = sheet->iNewSize;
            // Here -1 is the size that stands for no edit.
            if (window && size != -1) {
                window->BulkEditSelected([size](QRLSlide& s) { s.TitleTextSize = size; });
            }
        });
        sheet->ShowAsSheet(this);
    } else if (is("SETTITLETEXTFONT")) {
        auto* sheet = new wndSetTextFont(this);
        sheet->wParent = this;
        sheet->setupControls();
        const QPointer<wndMain> window(this);
        connect(sheet, &BulkEditSheet::closed, this, [window, sheet] {
            const QString font = sheet->sNewFont;
            // An empty font name means no edit, so a slide's font is never overwritten with an
            // empty one from here.
            if (window && !font.isEmpty()) {
                window->BulkEditSelected([font](QRLSlide& s) { s.TitleFont = font; });
            }
        });
        sheet->ShowAsSheet(this);
    } else {
        // The rest take their value from the chosen item's caption.
        bool QRLSlide::*flag = nullptr;
        // Stays false unless the caption matches the one tested in the branch, so "No", "Disable"
        // and any other caption switch the flag off.
        bool on = false;
        // The whole command is compared, so this branch does not catch SETTITLESHOWBACKDROP or
        // SETTITLESHOWTEXTSHADOW, which begin with the same letters.
        if (is("SETTITLESHOW")) {
            flag = &QRLSlide::TitleShow;
            on = captionIs("Yes");
        } else if (is("SETTITLEBOLD")) {
            flag = &QRLSlide::TitleBold;
            on = captionIs("Yes");
        } else if (is("SETTITLEITALIC")) {
            flag = &QRLSlide::TitleItalic;
            on = captionIs("Yes");
        } else if (is("SETTITLEUNDERLINE")) {
            flag = &QRLSlide::TitleUnderline;
            on = captionIs("Yes");
        } else if (is("SETTITLESHOWTEXTSHADOW")) {
            flag = &QRLSlide::TitleShadow;
            on = captionIs("Enable");
        } else if (is("SETTITLESHOWBACKDROP")) {
            flag = &QRLSlide::TitleBackdropShow;
            on = captionIs("Enable");
        } else if (is("SETTITLEROUNDEDGES")) {
            flag = &QRLSlide::TitleBackdropRounded;
            on = captionIs("Enable Round Edges");
        } else if (is("SETTITLESPOSITION")) {
            BulkEditSelected([caption](QRLSlide& s) { s.TitlePosition = caption; });
            return;
        }
        // The pointer is still null when no branch knew the command; using it on a slide would be
        // undefined behaviour.
        if (flag != nullptr) {
            BulkEditSelected([flag, on](QRLSlide& s) { s.*flag = on; });
        }
    }
}

// ---- The utility bar and the list's contextual menu ----

bool wndMain::lstSlides_ConstructContextualMenu(QMenu* /*base*/, qint32 /*x*/, qint32 /*y*/)
{
    // The list's own menu and coordinates are ignored in favour of the cursor's global position.
    // After the call no member is touched, as the window may have gone while the menu was open.
    const QPoint mouse = QCursor::pos();
    ShowSlideActionsMenu(mouse.x(), mouse.y());
    return false;
}

void wndMain::cvsBarAdd_Action(qint32 /*x*/, qint32 /*y*/)
{
    // Takes the same route as the menu's "Add Multiple Files" item, so both end in one command.
    ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("add")));
}

void wndMain::cvsBarRemove_Action(qint32 /*x*/, qint32 /*y*/)
{
    ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("delete")));
}

// The menu's top-left corner lies on the button's bottom-left pixel.
void wndMain::cvsBarAction_Action(qint32 /*x*/, qint32 /*y*/)
{
    // Pixel rows count from 0, so a button 24 pixels high has its last row at 23; mapToGlobal then
    // turns that point into the screen position the menu needs.
    const QPoint corner = cvsBarAction()->mapToGlobal(QPoint(0, cvsBarAction()->height() - 1));
    ShowSlideActionsMenu(corner.x(), corner.y());
}
