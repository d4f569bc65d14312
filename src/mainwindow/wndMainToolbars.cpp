// The project window's toolbars: the native one that carries the commands, and the
// drawn fallback that is set up hidden and stays so.
#include "mainwindow/wndMain.h"

#include "controls/SegmentedControl.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/EdgeLocks.h"
#include "foundation/LocalImages.h"
#include "foundation/MessageBox.h"
#include "foundation/appPreferences.h"
#include "mainwindow/ProjectCommandIdentifiers.h"
#include "mainwindow/ProjectWindowToolbar.h"
#include "mainwindow/SlideListBox.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "toolbar/HIToolbarItem.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarFlexibleSpace.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QAction>
#include <QStackedWidget>

#include <array>

namespace {

using ProjectCommandIdentifiers::forWord;

// The window's own items, in the order their identifiers are tried.
struct OwnItem {
    // Command word that forWord turns into the item's toolbar identifier. The default item list,
    // the drawn buttons and SetToolbarCommandEnabled build their identifiers from such words too,
    // so a renamed word must change in all of them.
    const char* word;
    QString caption;
    // Points at the picture in LocalImages and does not own it. It is dereferenced when an item is
    // created, not when the table is built.
    const QImage* picture;
    // Enabled only while rows are selected.
    bool needsSelection;
};

// One table serves both registration and item creation, so an entry added here is registered and
// also gets its caption and picture. It is built at the first call. Its order does not set the
// toolbar's layout; the default items do that.
const std::array<OwnItem, 7>& ownItems()
{
    static const std::array<OwnItem, 7> items { {
        { "add", QStringLiteral("Add Files"), &LocalImages::pToolbarAddSlide, false },
        { "duplicate", QStringLiteral("Duplicate"), &LocalImages::pToolbarDuplicateSlide, true },
        { "rotateccw", QStringLiteral("Rotate 90° CCW"), &LocalImages::pToolbarRotateCCW, true },
        { "rotatecw", QStringLiteral("Rotate 90° CW"), &LocalImages::pToolbarRotateCW, true },
        { "delete", QStringLiteral("Delete"), &LocalImages::pToolbarDelete, true },
        { "build", QStringLiteral("Build"), &LocalImages::pToolbarBuild, false },
        { "preferences", QStringLiteral("Preferences"), &LocalImages::pToolbarGeneral, false },
    } };
    return items;
}

QString ownIdentifier(const OwnItem& item)
{
    return forWord(QLatin1String(item.word));
}

} // namespace

void wndMain::ToolbarInitialize()
{
    // The preference says hidden while the argument takes the opposite: winMainToolbarHidden true
    // passes false. The result is kept because ToolbarMenuBarEnabler must know later whether there
    // is a toolbar to ask.
    toolbarCreated_
        = macToolbarMainRevision3()->Create(this, ProjectCommandIdentifiers::toolbarIdentifier(),
            ApplicationIdentity::bundleIdentifier(), !appPreferences::winMainToolbarHidden, true);
    if (toolbarCreated_) {
        HIToolbar* toolbar = macToolbarMainRevision3();
        toolbar->SetIsCustomizable(true);
        for (const OwnItem& item : ownItems()) {
            toolbar->RegisterToolbarItem(ownIdentifier(item));
        }
        // The default layout uses just the flexible space and the separator of these four; the
        // customize item and the plain space are registered in addition.
        for (const QString& standard :
            { toolbox::kToolbarCustomizeIdentifier, toolbox::kToolbarFlexibleSpaceIdentifier,
                toolbox::kToolbarSeparatorIdentifier, toolbox::kToolbarSpaceIdentifier }) {
            toolbar->RegisterToolbarItem(standard);
        }
    }
    // Whatever became of the native toolbar: the commands stay reachable through the
    // menus and the slide actions menu.
    ToolbarControl()->InitWithView(appPreferences::winMainToolbarView);
    // Reached whether or not Create succeeded, so a failed native toolbar does not bring up the
    // drawn one.
    ToolbarControl()->Hide(true);
}

void wndMain::macToolbarMainRevision3_Error(std::int32_t code)
{
    showMessageBox(QStringLiteral("macToolbarMainRevision3 error: ") + QString::number(code));
}

// The order here is the layout from left to right. It matches the slot numbers of the drawn
// toolbar below: add 1, duplicate 2, separator 3, the rotations 4 and 5, separator 6, delete 7,
// flexible space 8, build 9, separator 10, preferences 11. A change to one order needs the same
// change in the other.
void wndMain::macToolbarMainRevision3_DefaultItems(QStringList& identifiers)
{
    identifiers << forWord(QStringLiteral("add")) << forWord(QStringLiteral("duplicate"))
                << toolbox::kToolbarSeparatorIdentifier << forWord(QStringLiteral("rotateccw"))
                << forWord(QStringLiteral("rotatecw")) << toolbox::kToolbarSeparatorIdentifier
                << forWord(QStringLiteral("delete")) << toolbox::kToolbarFlexibleSpaceIdentifier
                << forWord(QStringLiteral("build")) << toolbox::kToolbarSeparatorIdentifier
                << forWord(QStringLiteral("preferences"));
}

// Fills in an item whose identifier is in the table. The result depends on the prefix alone: an
// identifier under this toolbar's prefix gives true even if no table entry matched, and a standard
// item gives false.
bool wndMain::macToolbarMainRevision3_ItemCreated(HIToolbarItem& item)
{
    const QString identifier = item.Identifier();
    for (const OwnItem& own : ownItems()) {
        // Case is ignored here as in the prefix test at the end, so both treat an identifier
        // alike.
        if (identifier.compare(ownIdentifier(own), Qt::CaseInsensitive) != 0) {
            continue;
        }
        item.SetCaption(own.caption);
        item.SetHelpTag(QString());
        // An item can be created at a time when rows are already selected, so its state comes from
        // the present selection. With no row selected "duplicate" starts disabled while "add"
        // starts enabled; with one row selected both start enabled.
        item.SetEnabled(!own.needsSelection || lstSlides()->SelCount() > 0);
        item.SetImage(*own.picture);
        break;
    }
    // The system makes its own standard items.
    return identifier.startsWith(
        ProjectCommandIdentifiers::toolbarIdentifier() + u'.', Qt::CaseInsensitive);
}

void wndMain::macToolbarMainRevision3_ItemClicked(const QString& identifier)
{
    ToolbarHandleClick(identifier);
}

void wndMain::ToolbarMenuBarEnabler()
{
    if (QAction* hideShow = MenuItem(QStringLiteral("ViewHideShowToolbar"))) {
        // The text names what the command will do next, so a visible toolbar gives "Hide Toolbar".
        hideShow->setText(IsMacTBToolbarVisibleTVQ() ? QStringLiteral("Hide Toolbar")
                                                     : QStringLiteral("Show Toolbar"));
        hideShow->setEnabled(true);
    }
    // A toolbar that was never made has nothing to read, and asking would report a
    // failure at every menu update.
    if (!toolbarCreated_ || !macToolbarMainRevision3()->IsCustomizable()) {
        // The customize item keeps the state it had; the hide and show item has already been
        // updated above.
        return;
    }
    if (QAction* customize = MenuItem(QStringLiteral("ViewCustomizeToolbar"))) {
        customize->setVisible(true);
        customize->setEnabled(true);
    }
}

void wndMain::ToolbarControl_ViewChanged(qint32 /*view*/)
{
    // Under the controller as it stands, whatever the view.
    const int below = ToolbarControl()->y() + ToolbarControl()->height();
    // The new positions are computed from the controller's lower edge, not from the old positions,
    // so a repeated call changes nothing. With the controller at y 0 and 50 high, the list and
    // panels go to 50; with panels 30 high, panControls goes to 80.
    lstSlides()->move(lstSlides()->x(), below);
    cvsPanels()->move(cvsPanels()->x(), below);
    panControls()->move(panControls()->x(), below + cvsPanels()->height());
    // Must follow the moves, since the heights are worked out from the new y positions.
    refitContentHeights();
}
// Shifts the controls relative to where they stand, unlike ToolbarControl_ViewChanged. Each call
// must therefore stand for one real change: reporting the same hiding twice would move them up
// twice.
void wndMain::ToolbarControl_ToolbarHidden(bool hidden, qint32 height)
{
    // The content's own size changes are applied first, so the heights below are the
    // final ones.
    locks_->Apply();
    // Hiding a toolbar 50 high gives -50 and moves the controls up; showing it gives 50 and moves
    // them down again.
    const int shift = hidden ? -height : height;
    for (QWidget* control : { static_cast<QWidget*>(lstSlides()),
             static_cast<QWidget*>(cvsPanels()), static_cast<QWidget*>(panControls()) }) {
        control->move(control->x(), control->y() + shift);
    }
    refitContentHeights();
}

// Keeps the lower edges in place after a vertical move; widths stay as they are. The list ends
// where a status bar at the bottom would begin, and panControls runs to the bottom of the content.
// With content 600 high, a status bar of 20 and the list at y 50, the list becomes 530 high.
void wndMain::refitContentHeights()
{
    const int windowHeight = content_->height();
    lstSlides()->resize(
        lstSlides()->width(), windowHeight - cvsBarStatus()->height() - lstSlides()->y());
    panControls()->resize(panControls()->width(), windowHeight - panControls()->y());
}

// The drawn buttons are numbered by the slots they would take; the drawn toolbar takes
// neither the pictures nor the labels.
void wndMain::cvsToolbarAdd_Open()
{
    cvsToolbarAdd()->SetupButton(
        1, LocalImages::pToolbarAddSlide, QStringLiteral("Add Files"), QString());
}

void wndMain::cvsToolbarDuplicate_Open()
{
    cvsToolbarDuplicate()->SetupButton(
        2, LocalImages::pToolbarDuplicateSlide, QStringLiteral("Duplicate"), QString());
}

void wndMain::cvsToolbarRotateCCW_Open()
{
    cvsToolbarRotateCCW()->SetupButton(
        4, LocalImages::pToolbarRotateCCW, QStringLiteral("Rotate 90° CCW"), QString());
}

void wndMain::cvsToolbarRotateCW_Open()
{
    cvsToolbarRotateCW()->SetupButton(
        5, LocalImages::pToolbarRotateCW, QStringLiteral("Rotate 90° CW"), QString());
}

void wndMain::cvsToolbarDelete_Open()
{
    cvsToolbarDelete()->SetupButton(
        7, LocalImages::pToolbarDelete, QStringLiteral("Delete"), QString());
}

void wndMain::cvsToolbarBuild_Open()
{
    cvsToolbarBuild()->SetupButton(
        9, LocalImages::pToolbarBuild, QStringLiteral("Build"), QString());
}

void wndMain::cvsToolbarPreferences_Open()
{
    cvsToolbarPreferences()->SetupButton(
        11, LocalImages::pToolbarGeneral, QStringLiteral("Preferences"), QString());
}

// Separators and the flexible space have no picture or caption to set up, so they take their slot
// number directly. This one fills slot 3, between Duplicate at 2 and the first rotate button at 4.
void wndMain::cvsToolbarSepA_Open()
{
    cvsToolbarSepA()->itemIndex = 3;
}

void wndMain::cvsToolbarSepB_Open()
{
    cvsToolbarSepB()->itemIndex = 6;
}

void wndMain::cvsToolbarFlex_Open()
{
    cvsToolbarFlex()->itemIndex = 8;
}

void wndMain::cvsToolbarSepC_Open()
{
    cvsToolbarSepC()->itemIndex = 10;
}

// The drawn toolbar never raises its buttons' Action or the flexible space's
// CalcSubWidth; were it to, they would act as the native toolbar's items.
void wndMain::cvsToolbarAdd_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("add")));
}

void wndMain::cvsToolbarDuplicate_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("duplicate")));
}

// The rotate button beside the preview sends the same identifier from cvsSlideRotateCCW_Action, so
// all three ways in end at one ToolbarHandleClick command.
void wndMain::cvsToolbarRotateCCW_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("rotateccw")));
}

void wndMain::cvsToolbarRotateCW_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("rotatecw")));
}

void wndMain::cvsToolbarDelete_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("delete")));
}

void wndMain::cvsToolbarBuild_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("build")));
}

void wndMain::cvsToolbarPreferences_Action()
{
    ToolbarHandleClick(forWord(QStringLiteral("preferences")));
}

// Hands back, through the reference parameters, the buttons on either side of the flexible space,
// Delete in slot 7 and Build in slot 9, followed by the toolbar's end item. If buttons are
// reordered around slot 8, these two must follow.
void wndMain::cvsToolbarFlex_CalcSubWidth(
    VLToolbarItem*& first, VLToolbarItem*& second, VLToolbarItem*& third)
{
    first = cvsToolbarDelete();
    second = cvsToolbarBuild();
    third = EndToolbar();
}
