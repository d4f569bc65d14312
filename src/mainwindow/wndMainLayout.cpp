/*
 * Builds the project window around a content widget and keeps that widget's size right. Layout
 * creates the content widget and the edge locks, so it has to run before CreateControls. That
 * method builds the frame first, because the editor pages live in the frame's stacked widget, and
 * then fills the pages. Each control goes through place, which registers it in the list that
 * CreateControls and openControls later walk. The first showing enlarges the window by what the
 * menu bar and toolbar take, and an event filter paints the divider on the content widget.
 */
#include "mainwindow/wndMain.h"

#include "controls/SegmentedControl.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/EdgeLocks.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/SystemFonts.h"
#include "foundation/TabIndexes.h"
#include "mainwindow/ProjectWindowToolbar.h"
#include "mainwindow/SlideListBox.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarFlexibleSpace.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QEvent>
#include <QMenuBar>
#include <QPainter>
#include <QStackedWidget>

namespace {

using Edge = EdgeLocks::Edge;

constexpr EdgeLocks::Edges kAllEdges = Edge::Left | Edge::Top | Edge::Right | Edge::Bottom;

// Where the page panel stands in the design.
constexpr QRect kPanelDesignPlace(251, 79, 349, 421);

// The drawn toolbar's items are 54 high along its top.
constexpr int kToolbarItemHeight = 54;

// The line between the list column and the editor column.
const QColor kDividerColor(184, 184, 184);

} // namespace

// ---- Construction ----

void wndMain::Layout()
{
    // Without a current builder the window gets no menu bar; MenuItem then finds nothing, and
    // binding and enabling skip their items.
    if (MenuBarBuilder* builder = MenuBarBuilder::current()) {
        setMenuBar(builder->BuildMenuBar(this));
    }

    // Sizes are the content area's. The window is laid out around it when it is first
    // shown, after the toolbars were set up; until then the content keeps the design
    // size, which the toolbar set-up already works with.
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    setCentralWidget(content_);
    // The limits come before the resize because Qt holds a new size within the limits that are in
    // force.
    content_->setMinimumSize(kMinimumContentSize);
    content_->setMaximumSize(kMaximumContentSize);
    content_->resize(kDesignContentSize);
    // The window itself gets the content's size for now; setVisible adds the room for the menu bar
    // and toolbar later.
    resize(kDesignContentSize);
    // The content is a plain QWidget without a paint method of its own, so its painting is caught
    // in eventFilter.
    content_->installEventFilter(this);
    locks_ = new EdgeLocks(content_);

    setDocumentTitle(QStringLiteral("untitled project"));
}

// Creates the controls, then applies the tab order in one go. This has to come last, because the
// order of creation differs from the tab order: the title size box is created last of all but has
// tab index 8 on its page.
void wndMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();

    QList<QWidget*> created;
    for (qint32 i = 0; i < ControlCount(); ++i) {
        created.append(Control(i));
    }
    GlobalMethods::ApplyTabIndexes(content_, created);
}

// createFrame has to come first: it makes the stacked widget from which page() fetches the parents
// of the other controls.
void wndMain::_CreateControls0()
{
    createFrame();
    createGeneralPage();
    createTitlePageStart();
}

void wndMain::_CreateControls1()
{
    createTitlePageEnd();
    createEffectPage();
    createTitleSize();
}

// Runs the open event of the drawn toolbar and its items; other controls are passed over. place
// registers the controller before its items, so it is opened before them.
void wndMain::openControls()
{
    for (qint32 i = 0; i < ControlCount(); ++i) {
        QWidget* control = Control(i);
        if (auto* controller = qobject_cast<VLToolbarController*>(control)) {
            controller->Event_Open();
        } else if (auto* item = qobject_cast<VLToolbarItem*>(control)) {
            item->Event_Open();
        }
    }
}

// Names, positions and registers a control. The rectangle is given in the coordinates of the whole
// content area, also for controls on an editor page. The control needs its parent before the call,
// because the parent decides whether the rectangle is shifted.
void wndMain::place(QWidget* control, const char* name, QRect designPlace, int tabIndex)
{
    control->setObjectName(QString::fromLatin1(name));
    // The editor pages lie where the page panel stands in the design.
    const QWidget* parent = control->parentWidget();
    // Until createFrame has stored the stack, no control can lie on a page. The stack itself is a
    // child of the content widget, so its own rectangle is not shifted.
    if (c_.panControls != nullptr && parent != nullptr
        && c_.panControls->indexOf(const_cast<QWidget*>(parent)) >= 0) {
        // From content coordinates to page coordinates: the icon canvas at (263, 91) moves by
        // (-251, -79) and lands at (12, 12) on its page.
        designPlace.translate(-kPanelDesignPlace.topLeft());
    }
    control->setGeometry(designPlace);
    GlobalMethods::SetTabIndex(control, tabIndex);
    AddControl(control);
}

// Pages are numbered from 1, the stack's widgets from 0, so page(1) is widget(0). A number without
// a page gives null.
QWidget* wndMain::page(int tabPanelIndex) const
{
    return panControls()->widget(tabPanelIndex - 1);
}

// ---- The frame: drawn toolbar, slide list, its bar, page switch, page panel ----

void wndMain::createFrame()
{
    nativeToolbar_ = std::make_unique<ProjectWindowToolbar>(*this);

    auto* toolbar = new VLToolbarController(content_);
    c_.ToolbarControl = toolbar;
    place(toolbar, "ToolbarControl", QRect(0, 0, 600, 57), 0);
    locks_->Lock(toolbar, Edge::Left | Edge::Top | Edge::Right);
    toolbar->setFocusPolicy(Qt::NoFocus);
    connect(toolbar, &VLToolbarController::ViewChanged, this, &wndMain::ToolbarControl_ViewChanged);
    connect(
        toolbar, &VLToolbarController::ToolbarHidden, this, &wndMain::ToolbarControl_ToolbarHidden);

    // Needs c_.ToolbarControl to be set, because the items take the controller as their parent.
    createDrawnToolbarItems();

    auto* list = new SlideListBox(*this, content_);
    c_.lstSlides = list;
    place(list, "lstSlides", QRect(0, 57, 250, 420), 1);
    locks_->Lock(list, kAllEdges);
    GlobalMethods::SetLayoutFont(list, GlobalMethods::kSystemFontPixels);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Rows are reordered by dragging; files come in from outside.
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    // DragDrop also admits files from other programs, which InternalMove would refuse.
    list->setDragDropMode(QAbstractItemView::DragDrop);
    // In this mode Qt would otherwise prefer copying, and a reordered row would be offered as a
    // copy.
    list->setDefaultDropAction(Qt::MoveAction);
    list->BackgroundMode = 0;
    list->specialFontSize = 0;
    list->HasHeaders = false;
    list->DoNotUseGradient = false;
    list->KeydownSearch = true;
    list->DefaultSearchColumn = 0;
    list->HasFocus = false;
    list->RequiresSelection = false;

    // Fills the field it is given. The three buttons stand at 0, 32 and 64, each 32 wide, so the
    // status bar begins at 96 and its 154 pixels end at 250, level with the list's right edge.
    const auto barButton = [&](UtilityButton*& member, const char* name, int left, qint32 type,
                               int tabIndex, void (wndMain::*action)(qint32, qint32)) {
        member = new UtilityButton(content_);
        member->Type = type;
        member->HasBorder = false;
        member->HasTopBorder = true;
        place(member, name, QRect(left, 477, 32, 23), tabIndex);
        locks_->Lock(member, Edge::Left | Edge::Bottom);
        connect(member, &UtilityButton::Action, this, action);
    };
    barButton(c_.cvsBarAdd, "cvsBarAdd", 0, 0, 2, &wndMain::cvsBarAdd_Action);
    barButton(c_.cvsBarRemove, "cvsBarRemove", 32, 1, 3, &wndMain::cvsBarRemove_Action);
    // Stays off until PerformSelectionChange finds a selected slide.
    c_.cvsBarRemove->SetEnabled(false);
    barButton(c_.cvsBarAction, "cvsBarAction", 64, 2, 4, &wndMain::cvsBarAction_Action);

    auto* status = new UtilityButtonBar(content_);
    c_.cvsBarStatus = status;
    status->SetCaption(QStringLiteral("0 slides"));
    status->TextFont = GlobalMethods::kSmallSystemFontName;
    status->TextSize = 0;
    status->IsButton = false;
    status->IsPopupButton = false;
    status->HasLeftBorder = false;
    status->HasBottomBorder = false;
    status->HasRightBorder = false;
    status->HasTopBorder = true;
    status->CaptionAlignment = 0;
    place(status, "cvsBarStatus", QRect(96, 477, 154, 23), 5);
    locks_->Lock(status, Edge::Left | Edge::Right | Edge::Bottom);

    auto* panels = new SegmentedControl(content_);
    c_.cvsPanels = panels;
    place(panels, "cvsPanels", QRect(251, 57, 349, 22), 6);
    // Not locked on the left: the editor column keeps to the right edge, and the list, locked on
    // all four sides, takes up the change in width.
    locks_->Lock(panels, Edge::Top | Edge::Right);
    panels->PanelIndex = 0;
    panels->ShowSides = false;
    panels->ShowTop = false;
    connect(panels, &SegmentedControl::PanelChanged, this, &wndMain::cvsPanels_PanelChanged);

    auto* pages = new QStackedWidget(content_);
    c_.panControls = pages;
    // One page for each segment that setupControls gives to cvsPanels. They have to be in the
    // stack before page() is called, and place recognises them by their index in it.
    for (int i = 0; i < 3; ++i) {
        pages->addWidget(new QWidget(pages));
    }
    place(pages, "panControls", kPanelDesignPlace, 6);
    locks_->Lock(pages, Edge::Top | Edge::Right | Edge::Bottom);
    pages->setCurrentIndex(0);
}

// Lays the items side by side: buttons are 56 wide and separators 20, so the first two buttons end
// at 112, the separator at 132, and so on up to the flexible space at 320. The items are children
// of the toolbar, which stands at (0, 0), so content coordinates fit them unchanged.
void wndMain::createDrawnToolbarItems()
{
    VLToolbarController* toolbar = ToolbarControl();
    const auto item = [&](auto* control, const char* name, int left, int width, int tabIndex) {
        place(control, name, QRect(left, 0, width, kToolbarItemHeight), tabIndex);
        control->setFocusPolicy(Qt::NoFocus);
        return control;
    };
    const auto button = [&](VLToolbarButton*& member, const char* name, int left, int tabIndex,
                            void (wndMain::*action)(), void (wndMain::*open)()) {
        member = item(new VLToolbarButton(toolbar), name, left, 56, tabIndex);
        connect(member, &VLToolbarButton::Action, this, action);
        // The open handlers have to be connected before openControls runs the items' open events.
        connect(member, &VLToolbarItem::Open, this, open);
    };
    const auto separator = [&](VLToolbarSeparator*& member, const char* name, int left,
                               int tabIndex, void (wndMain::*open)()) {
        member = item(new VLToolbarSeparator(toolbar), name, left, 20, tabIndex);
        connect(member, &VLToolbarItem::Open, this, open);
    };

    button(c_.cvsToolbarAdd, "cvsToolbarAdd", 0, 0, &wndMain::cvsToolbarAdd_Action,
        &wndMain::cvsToolbarAdd_Open);
    button(c_.cvsToolbarDuplicate, "cvsToolbarDuplicate", 56, 1,
        &wndMain::cvsToolbarDuplicate_Action, &wndMain::cvsToolbarDuplicate_Open);
    separator(c_.cvsToolbarSepA, "cvsToolbarSepA", 112, 2, &wndMain::cvsToolbarSepA_Open);
    button(c_.cvsToolbarRotateCCW, "cvsToolbarRotateCCW", 132, 3,
        &wndMain::cvsToolbarRotateCCW_Action, &wndMain::cvsToolbarRotateCCW_Open);
    button(c_.cvsToolbarRotateCW, "cvsToolbarRotateCW", 188, 4, &wndMain::cvsToolbarRotateCW_Action,
        &wndMain::cvsToolbarRotateCW_Open);
    separator(c_.cvsToolbarSepB, "cvsToolbarSepB", 244, 5, &wndMain::cvsToolbarSepB_Open);
    button(c_.cvsToolbarDelete, "cvsToolbarDelete", 264, 6, &wndMain::cvsToolbarDelete_Action,
        &wndMain::cvsToolbarDelete_Open);
    c_.cvsToolbarDelete->setEnabled(false);

    // The 19 pixels are just a starting width, since the next item begins at 449; the handler of
    // CalcSubWidth takes part in working out the real one.
    c_.cvsToolbarFlex = item(new VLToolbarFlexibleSpace(toolbar), "cvsToolbarFlex", 320, 19, 7);
    connect(c_.cvsToolbarFlex, &VLToolbarItem::Open, this, &wndMain::cvsToolbarFlex_Open);
    connect(c_.cvsToolbarFlex, &VLToolbarFlexibleSpace::CalcSubWidth, this,
        &wndMain::cvsToolbarFlex_CalcSubWidth);

    button(c_.cvsToolbarBuild, "cvsToolbarBuild", 449, 8, &wndMain::cvsToolbarBuild_Action,
        &wndMain::cvsToolbarBuild_Open);
    separator(c_.cvsToolbarSepC, "cvsToolbarSepC", 505, 9, &wndMain::cvsToolbarSepC_Open);
    button(c_.cvsToolbarPreferences, "cvsToolbarPreferences", 525, 10,
        &wndMain::cvsToolbarPreferences_Action, &wndMain::cvsToolbarPreferences_Open);
    c_.EndToolbar = item(new VLToolbarEndcap(toolbar), "EndToolbar", 581, 19, 11);
}

// ---- Accessors ----

HIToolbar* wndMain::macToolbarMainRevision3() const
{
    // The window keeps ownership, so callers must not delete the toolbar. The pointer is null
    // until createFrame has run.
    return nativeToolbar_.get();
}

QFrame* wndMain::sepSlide(qint32 index) const
{
    // The negative test has to come before the cast: as a std::size_t, -1 would be a huge index.
    if (index < 0 || index >= static_cast<qint32>(c_.sepSlide.size())) {
        return nullptr;
    }
    return c_.sepSlide[static_cast<std::size_t>(index)];
}

// The numbers do not follow the order of creation: the General page uses 0 and 9, the Title page 1
// to 8, the Effect page 10 to 13. A number out of range gives null.
QLabel* wndMain::lblInfo(qint32 index) const
{
    if (index < 0 || index >= static_cast<qint32>(c_.lblInfo.size())) {
        return nullptr;
    }
    return c_.lblInfo[static_cast<std::size_t>(index)];
}

// ---- Showing, painting ----

void wndMain::setVisible(bool visible)
{
    const bool firstShow = visible && !shownOnce_;
    // Has to be read before the base class shows the window, because showing lays it out and may
    // shrink the content.
    const QSize content = content_->size();
    WindowTVQ::setVisible(visible);
    if (!firstShow) {
        return;
    }
    shownOnce_ = true;
    // The menu bar and a shown toolbar lie inside the window: it grows by what they
    // take, so the content keeps the size it was given.
    const QSize missing = content - content_->size();
    if (!missing.isNull()) {
        resize(size() + missing);
    }
}

void wndMain::Open()
{
    UseGreyBackdrop = true;
}

// The list starts at x = 0, so its width is also the x of the first column to its right: 250 in
// the design, the one free column before the page panel at 251. The line runs from 57 to 57 + 420
// + 23 = 500.
void wndMain::Event_Paint(QPainter& g)
{
    const SlideListBox* list = lstSlides();
    const int x = list->width();
    const int bottom = list->y() + list->height() + cvsBarStatus()->height();
    g.setPen(kDividerColor);
    g.drawLine(x, list->y(), x, bottom);
}

bool wndMain::eventFilter(QObject* watched, QEvent* event)
{
    // A filter sees the event before the widget does. Painting on the content is allowed here
    // because its paint event is being delivered, and the painter is gone again before the event
    // is passed on.
    if (watched == content_ && event->type() == QEvent::Paint) {
        QPainter g(content_);
        Event_Paint(g);
    }
    return WindowTVQ::eventFilter(watched, event);
}
