/*
 * Builds the preferences window control by control, opens it in a fixed sequence and keeps its
 * height fitted to the pane on show. Clicks on the native toolbar and on the drawn one meet in
 * ToolbarHandleClick, which has ChangeTitle switch the pane. Check box handlers write straight to
 * GlobalPreferences unless assigningValues says that the values are just being loaded.
 * ShowPreferencesWindow has to create the toolbar before it calls ChangeTitle, because that
 * selects registered items by index and measures controls from where panMain_ then stands.
 */
#include "app/wndPreferences.h"

#include "foundation/ApplicationIdentity.h"
#include "foundation/Beep.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/LocalImages.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/MessageBox.h"
#include "foundation/SystemFonts.h"
#include "services/ShowCheckForUpdates.h"
#include "toolbar/HIToolbar.h"
#include "toolbar/HIToolbarItem.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarEndcap.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kContentWidth = 481;
constexpr int kDesignContentHeight = 385;
// Pages 0 and 1 are the panes and page 2 stays empty. ChangeTitle reaches the empty page as
// kPageCount - 1, and ShowPreferencesWindow takes kPageCount - 2 as the last real pane, so a new
// pane must go in before the empty page.
constexpr int kPageCount = 3;
// The space left below a pane's lowest control.
constexpr int kBottomMargin = 20;

// The window's native toolbar: its events go to the window's handlers.
class PreferencesToolbar final : public HIToolbar {
public:
    explicit PreferencesToolbar(wndPreferences& window)
        : window_(window)
    { }

protected:
    void DefaultItems(QStringList& ids) override
    {
        window_.macToolbarPreferences_DefaultItems(ids);
    }
    bool ItemCreated(HIToolbarItem& item) override
    {
        return window_.macToolbarPreferences_ItemCreated(item);
    }
    void Error(std::int32_t code) override { window_.macToolbarPreferences_Error(code); }
    void ItemClicked(const QString& identifier) override
    {
        window_.macToolbarPreferences_ItemClicked(identifier);
    }

private:
    // The window owns this toolbar through toolbar_, so the reference stays valid for as long as
    // the toolbar exists.
    wndPreferences& window_;
};

// The closing dot keeps the match to items below this toolbar: "….macToolbarPreferences.general"
// begins with the prefix, while "….macToolbarPreferencesX" does not.
QString itemPrefix()
{
    return wndPreferences::toolbarIdentifier() + u'.';
}

} // namespace

// The toolbar is made while the window is still under construction, which works because
// PreferencesToolbar merely stores the reference. The native toolbar itself is created later, in
// ToolbarInitialize.
wndPreferences::wndPreferences(QWidget* parent)
    : WindowTVQ(parent)
    , toolbar_(std::make_unique<PreferencesToolbar>(*this))
{
    setObjectName(QStringLiteral("wndPreferences"));
    Frame = 0;
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and the close
    // button named here.
    setWindowFlags(
        Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    // The menu bar has to be in place before MenuItem looks for ViewHideShowToolbar at the end of
    // the constructor. Without a builder the lookup gives nullptr and the connection is left out.
    if (MenuBarBuilder* builder = MenuBarBuilder::current()) {
        setMenuBar(builder->BuildMenuBar(this));
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFixedSize(kContentWidth, kDesignContentHeight);
    setCentralWidget(content_);
    // The window follows its content: the menu bar and a shown toolbar add their
    // heights, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    createControls();

    if (QAction* item = MenuItem(QStringLiteral("ViewHideShowToolbar"))) {
        connect(item, &QAction::triggered, this, [this] { (void)_ViewHideShowToolbar_Action(); });
    }
}

// Defined here and not in the header, where HIToolbar is only forward declared: unique_ptr needs
// the complete type to delete it.
wndPreferences::~wndPreferences() = default;

QString wndPreferences::toolbarIdentifier()
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".macToolbarPreferences");
}

QString wndPreferences::generalIdentifier()
{
    return toolbarIdentifier() + QStringLiteral(".general");
}

QString wndPreferences::softwareUpdateIdentifier()
{
    return toolbarIdentifier() + QStringLiteral(".softwareupdate");
}

void wndPreferences::createControls()
{
    // Geometry is relative to the control's parent, so the caller converts design coordinates
    // first where the parent is a page. AddControl also matters for opening: ShowPreferencesWindow
    // finds the toolbar parts by walking the window's controls.
    const auto place = [this](QWidget* control, const char* name, QRect designPlace) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(designPlace);
        GlobalMethods::SetLayoutFont(control, GlobalMethods::kSystemFontPixels);
        AddControl(control);
    };

    ToolbarControl_ = new VLToolbarController(content_);
    place(ToolbarControl_, "ToolbarControl", QRect(0, 0, kContentWidth, 57));
    ToolbarControl_->setFocusPolicy(Qt::NoFocus);
    connect(ToolbarControl_, &VLToolbarController::ViewChanged, this,
        &wndPreferences::ToolbarControl_ViewChanged);
    connect(ToolbarControl_, &VLToolbarController::ToolbarHidden, this,
        &wndPreferences::ToolbarControl_ToolbarHidden);
    // Connects each button's Open and Action before any event is raised, so the Open pass in
    // ShowPreferencesWindow reaches the handlers that set up the caption and image.
    const auto button = [&](VLToolbarButton*& member, const char* name, int left,
                            void (wndPreferences::*open)(), void (wndPreferences::*action)()) {
        member = new VLToolbarButton(ToolbarControl_);
        place(member, name, QRect(left, 0, 56, 54));
        member->setFocusPolicy(Qt::NoFocus);
        connect(member, &VLToolbarItem::Open, this, open);
        connect(member, &VLToolbarButton::Action, this, action);
    };
    button(cvsGeneral_, "cvsGeneral", 0, &wndPreferences::cvsGeneral_Open,
        &wndPreferences::cvsGeneral_Action);
    button(cvsSoftwareUpdate_, "cvsSoftwareUpdate", 56, &wndPreferences::cvsSoftwareUpdate_Open,
        &wndPreferences::cvsSoftwareUpdate_Action);
    EndToolbar_ = new VLToolbarEndcap(ToolbarControl_);
    place(EndToolbar_, "EndToolbar", QRect(112, 0, 19, 54));
    EndToolbar_->setFocusPolicy(Qt::NoFocus);

    panMain_ = new QStackedWidget(content_);
    place(panMain_, "panMain", QRect(0, 57, kContentWidth, 329));
    // The pages must exist before controls are created on them, and their order fixes the pane
    // numbers used by ChangeTitle and the stored last pane.
    for (int i = 0; i < kPageCount; ++i) {
        panMain_->addWidget(new QWidget(panMain_));
    }
    // Controls of a page stand where the layout puts them in the content area.
    const auto onPage = [&](QWidget* control, const char* name, QRect designPlace) {
        // The design places count from the top of the content area, but a page begins 57 pixels
        // lower. A control designed at 71 therefore gets y = 14 on its page.
        place(control, name, designPlace.translated(0, -57));
    };
    QWidget* general = panMain_->widget(0);
    QWidget* update = panMain_->widget(1);

    chkSCR_
        = new QCheckBox(QStringLiteral("Enable Smart Crash Reports support (Mac OS X)"), general);
    onPage(chkSCR_, "chkSCR", QRect(20, 71, 349, 18));
    chkSCR_->setToolTip(QStringLiteral(
        "Attempts to install and/or upgrade Smart Crash Reports on launch if necessary."));
    // toggled also fires when code calls setChecked, not just on a click, which is why the handler
    // has to look at assigningValues.
    connect(chkSCR_, &QCheckBox::toggled, this, &wndPreferences::chkSCR_Action);

    lblInfo4_ = new QLabel(QStringLiteral("Software Update checks for new and updated versions of "
                                          "Quillreel by requesting information from our website."),
        update);
    onPage(lblInfo4_, "lblInfo", QRect(20, 71, 441, 32));
    lblInfo4_->setWordWrap(true);
    lblInfo4_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblInfo4_->setTextFormat(Qt::PlainText);

    chkSUCheckAtStartup_ = new QCheckBox(QStringLiteral("Check for updates on launch"), update);
    onPage(chkSUCheckAtStartup_, "chkSUCheckAtStartup", QRect(20, 123, 208, 18));
    connect(chkSUCheckAtStartup_, &QCheckBox::toggled, this,
        &wndPreferences::chkSUCheckAtStartup_Action);

    btnUpdateCheck_ = new QPushButton(QStringLiteral("Check Now"), update);
    onPage(btnUpdateCheck_, "btnUpdateCheck", QRect(197, 160, 110, 20));
    btnUpdateCheck_->setAutoDefault(false);
    connect(btnUpdateCheck_, &QPushButton::clicked, this, &wndPreferences::btnUpdateCheck_Action);

    sepMain0_ = new QFrame(update);
    sepMain0_->setFrameShape(QFrame::HLine);
    sepMain0_->setFrameShadow(QFrame::Sunken);
    onPage(sepMain0_, "sepMain", QRect(20, 199, 441, 2));

    lblInfo8_ = new QLabel(QStringLiteral("Last check:"), update);
    onPage(lblInfo8_, "lblInfo", QRect(20, 210, 74, 16));
    lblInfo8_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Both lines show stored text that came from the network: never rich text.
    lblLastThisCheck_ = new QLabel(QStringLiteral("Not checked."), update);
    onPage(lblLastThisCheck_, "lblLastThisCheck", QRect(102, 210, 359, 16));
    lblLastThisCheck_->setTextFormat(Qt::PlainText);

    // The bar and lblLastChecked_ share the same top, 232, so the bar starts hidden to leave the
    // date readable.
    progUpdates_ = new QProgressBar(update);
    onPage(progUpdates_, "progUpdates", QRect(103, 232, 250, 20));
    progUpdates_->setRange(0, 100);
    progUpdates_->setValue(0);
    progUpdates_->setTextVisible(false);
    progUpdates_->hide();

    lblLastChecked_ = new QLabel(QStringLiteral("Never"), update);
    onPage(lblLastChecked_, "lblLastChecked", QRect(102, 232, 359, 13));
    // Has to follow onPage, which gives every control the normal system font size.
    GlobalMethods::SetLayoutFont(lblLastChecked_, GlobalMethods::kSmallSystemFontPixels);
    lblLastChecked_->setTextFormat(Qt::PlainText);

    panMain_->setCurrentIndex(0);
}

// Adds the stack's present position to the control's place on its page, so the result follows
// panMain_ when the drawn toolbar changes. With panMain_ at 57 and chkSCR_ at 14 the result is 71.
int wndPreferences::contentTop(const QWidget* control) const
{
    return panMain_->y() + control->y();
}

// Gives nullptr when the window has no menu bar or the bar holds no action of that name; callers
// must test for it.
QAction* wndPreferences::MenuItem(const QString& name) const
{
    const auto* bar = qobject_cast<const QMenuBar*>(menuWidget());
    return bar != nullptr ? bar->findChild<QAction*>(name) : nullptr;
}

// ---- Opening ----

wndPreferences* wndPreferences::openWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A window that is already closed can still be listed among the top-level widgets.
        // Skipping it makes ShowPreferencesWindow build a new one instead of raising one that is
        // going away.
        auto* window = qobject_cast<wndPreferences*>(widget);
        if (window != nullptr && !window->bClosedForSure) {
            return window;
        }
    }
    return nullptr;
}

void wndPreferences::ShowPreferencesWindow()
{
    if (wndPreferences* open = openWindow()) {
        open->ShowTVQ();
        return;
    }
    auto* window = new wndPreferences();
    // The controls' and the window's Open run while the window is built.
    for (qint32 i = 0; i < window->ControlCount(); ++i) {
        if (auto* item = qobject_cast<VLToolbarItem*>(window->Control(i))) {
            item->Event_Open();
        } else if (auto* controller = qobject_cast<VLToolbarController*>(window->Control(i))) {
            controller->Event_Open();
        }
    }
    window->ensureOpen();
    window->ToolbarInitialize();
    window->SetupControls();
    window->ConfigureControls();
    // Holds the stored number to a real pane: 7 becomes 1 and -3 becomes 0. The empty page can
    // thus never be opened as a pane.
    const qint32 pane = std::max(
        std::min(GlobalPreferences::winPrefsToolbarLastPanel, qint32 { kPageCount - 2 }), 0);
    // Fits the height before the window is centred and shown, so it is placed by its final size
    // and does not jump.
    window->ChangeTitle(pane, false);
    window->CentreOnScreenOfParent();
    window->ShowTVQ();
    window->panMain()->update();
}

void wndPreferences::Open()
{
    IncludeInWindowMenu = false;
}

// The stored preference says "hidden" while Create is given "visible", hence the negation; Close
// stores it the same way round. The result of Create is kept because ToolbarMenuBarEnabler must
// not query a toolbar that was not made.
void wndPreferences::ToolbarInitialize()
{
    toolbarCreated_ = toolbar_->Create(this, toolbarIdentifier(),
        ApplicationIdentity::bundleIdentifier(), !GlobalPreferences::winPrefsToolbarHidden, true);
    if (toolbarCreated_) {
        toolbar_->SetIsCustomizable(false);
        // ChangeTitle selects the item registered at the pane's index.
        toolbar_->RegisterToolbarItem(generalIdentifier());
        toolbar_->RegisterToolbarItem(softwareUpdateIdentifier());
    }
    ToolbarControl_->InitWithView(GlobalPreferences::winPrefsToolbarView);
    ToolbarControl_->Hide(true);
}

void wndPreferences::SetupControls() { }

void wndPreferences::ConfigureControls()
{
    // The earlier value is restored rather than plain false, so a call made while an outer one is
    // loading does not end the outer one's guard.
    const bool wasAssigning = assigningValues;
    assigningValues = true;
    chkSCR_->setChecked(GlobalPreferences::SCRInstallOnLaunch);
    chkSCR_->setEnabled(true);
    lblLastThisCheck_->setText(GlobalPreferences::softwareUpdateLastMsg);
    lblLastChecked_->setText(LastCheckedText(GlobalPreferences::softwareUpdateLastCheck));
    chkSUCheckAtStartup_->setChecked(GlobalPreferences::CheckUpdatesAtStartup);
    assigningValues = wasAssigning;
}

// ---- Panes ----

void wndPreferences::ChangeTitle(qint32 pane, bool animate)
{
    int target = 0;
    if (pane == 0) {
        target = contentTop(chkSCR_) + chkSCR_->height() + kBottomMargin;
        setWindowTitle(QStringLiteral("General"));
    } else {
        // The progress bar counts whether it shows or not.
        target = contentTop(progUpdates_) + progUpdates_->height() + kBottomMargin;
        setWindowTitle(QStringLiteral("Software Update"));
    }
    const int currentHeight = content_->height();
    if (animate && pane != panMain_->currentIndex() && target != currentHeight) {
        // The empty page shows while the height changes.
        panMain_->setCurrentIndex(kPageCount - 1);
        update();
    }
    // Item is used twice: the inner call turns the index into an identifier, the outer one looks
    // up the item. Selection compares the index with the pane, so it depends on General being
    // registered first and Software Update second.
    const std::int32_t count = toolbar_->Count();
    for (std::int32_t i = 0; i < count; ++i) {
        if (std::optional<HIToolbarItem> item = toolbar_->Item(toolbar_->Item(i))) {
            item->SetSelected(i == pane);
        }
    }
    // A mere refit leaves the stored pane alone. That matters during opening, when a toolbar
    // signal may refit page 0 before the stored pane has been read. After an animated switch the
    // empty page is current, so the new pane still counts as a change.
    if (pane != panMain_->currentIndex()) {
        GlobalPreferences::winPrefsToolbarLastPanel = pane;
    }
    if (target != currentHeight) {
        // The window's frame follows the content (see the constructor); the window
        // manager animates the change where it wants to.
        content_->setFixedHeight(target);
    }
    // Comes after the height change, so the pane's controls replace the empty page only once the
    // content has its new height.
    if (panMain_->currentIndex() != pane) {
        panMain_->setCurrentIndex(pane);
    }
}

// Meeting point of both toolbars. The comparison ignores case, and an identifier that matches
// neither pane leaves the window as it was and is reported to the user.
void wndPreferences::ToolbarHandleClick(const QString& identifier)
{
    if (identifier.compare(generalIdentifier(), Qt::CaseInsensitive) == 0) {
        ChangeTitle(0, true);
    } else if (identifier.compare(softwareUpdateIdentifier(), Qt::CaseInsensitive) == 0) {
        ChangeTitle(1, true);
    } else {
        systemBeep();
        GlobalMethods::MsgBoxUTF8(
            QStringLiteral("Event was not handled for this toolbar item. Please contact Tavrel "
                           "Software."),
            false);
    }
}

// ---- Native toolbar ----

void wndPreferences::macToolbarPreferences_Error(std::int32_t code)
{
    GlobalMethods::MsgBoxUTF8(
        QStringLiteral("macToolbarPreferences error: ") + QString::number(code), false);
}

void wndPreferences::macToolbarPreferences_DefaultItems(QStringList& ids)
{
    ids << generalIdentifier() << softwareUpdateIdentifier();
}

bool wndPreferences::macToolbarPreferences_ItemCreated(HIToolbarItem& item)
{
    const QString identifier = item.Identifier();
    if (identifier == generalIdentifier()) {
        item.SetCaption(QStringLiteral("General"));
        item.SetHelpTag(QString());
        item.SetEnabled(true);
        item.SetImage(LocalImages::pToolbarGeneral);
    } else if (identifier == softwareUpdateIdentifier()) {
        item.SetCaption(QStringLiteral("Software Update"));
        item.SetHelpTag(QString());
        item.SetEnabled(true);
        item.SetImage(LocalImages::pToolbarSoftwareUpdate);
    }
    // Answers by prefix, not by whether a branch above applied: an unknown item under this
    // toolbar's identifier also gives true, though it gets no caption or image.
    return identifier.startsWith(itemPrefix(), Qt::CaseInsensitive);
}

void wndPreferences::macToolbarPreferences_ItemClicked(const QString& identifier)
{
    ToolbarHandleClick(identifier);
}

// ---- Controls ----

void wndPreferences::chkSCR_Action()
{
    // While ConfigureControls sets the box, the value comes from the preference itself and is not
    // written back.
    if (!assigningValues) {
        GlobalPreferences::SCRInstallOnLaunch = chkSCR_->isChecked();
    }
}

void wndPreferences::chkSUCheckAtStartup_Action()
{
    if (!assigningValues) {
        GlobalPreferences::CheckUpdatesAtStartup = chkSUCheckAtStartup_->isChecked();
    }
}

void wndPreferences::btnUpdateCheck_Action()
{
    GlobalMethods::ShowCheckForUpdates(true);
}

// ---- Drawn fallback toolbar ----

void wndPreferences::ToolbarControl_ViewChanged(qint32 /*view*/)
{
    // The stack overlaps the drawn toolbar by one pixel: a toolbar at 0 with height 57 puts it at
    // 56. The move must come before ChangeTitle, which derives the content height from the stack's
    // position.
    panMain_->move(panMain_->x(), ToolbarControl_->y() + ToolbarControl_->height() - 1);
    ChangeTitle(panMain_->currentIndex(), false);
    GlobalPreferences::winPrefsToolbarView = ToolbarControl_->view;
}

void wndPreferences::ToolbarControl_ToolbarHidden(bool hidden, qint32 height)
{
    // Hiding and showing move the stack by equal and opposite amounts, again allowing for the
    // one-pixel overlap. A height of 57 gives -56 when hidden and +56 when shown, so a pair of
    // changes returns it to where it was.
    const int shift = hidden ? -height + 1 : height - 1;
    panMain_->move(panMain_->x(), panMain_->y() + shift);
    ChangeTitle(panMain_->currentIndex(), false);
}

void wndPreferences::cvsGeneral_Open()
{
    cvsGeneral_->SetupButton(1, LocalImages::pToolbarGeneral, QStringLiteral("General"), QString());
}

void wndPreferences::cvsGeneral_Action()
{
    // Passes the native item's identifier, so a drawn button takes exactly the same path as a
    // click on the native toolbar.
    ToolbarHandleClick(generalIdentifier());
}

void wndPreferences::cvsSoftwareUpdate_Open()
{
    cvsSoftwareUpdate_->SetupButton(
        2, LocalImages::pToolbarSoftwareUpdate, QStringLiteral("Software Update"), QString());
}

void wndPreferences::cvsSoftwareUpdate_Action()
{
    ToolbarHandleClick(softwareUpdateIdentifier());
}

// ---- Menus and window events ----

void wndPreferences::EnableMenuItems()
{
    ToolbarMenuBarEnabler();
}

void wndPreferences::ToolbarMenuBarEnabler()
{
    // The caption names what the command would do next, so it is worked out from the toolbar's
    // present visibility each time the menus are enabled.
    if (QAction* hideShow = MenuItem(QStringLiteral("ViewHideShowToolbar"))) {
        hideShow->setText(IsMacTBToolbarVisibleTVQ() ? QStringLiteral("Hide Toolbar")
                                                     : QStringLiteral("Show Toolbar"));
        hideShow->setEnabled(true);
    }
    // A toolbar that was never made has nothing to read.
    if (!toolbarCreated_ || !toolbar_->IsCustomizable()) {
        return;
    }
    if (QAction* customize = MenuItem(QStringLiteral("ViewCustomizeToolbar"))) {
        customize->setVisible(true);
        customize->setEnabled(true);
    }
}

bool wndPreferences::_ViewHideShowToolbar_Action()
{
    toolbar_->SetVisible(!toolbar_->Visible());
    return false;
}

void wndPreferences::Close()
{
    // Visibility has to be read before Destroy, while the toolbar still exists. ToolbarInitialize
    // uses the stored value the next time the window is opened.
    GlobalPreferences::winPrefsToolbarHidden = !IsMacTBToolbarVisibleTVQ();
    toolbar_->Destroy();
}
