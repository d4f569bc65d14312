/*
 * Shows the user that an update exists and carries out the choice made. The constructor lays the
 * window out and opens it at once, so the labels and the box for checking at launch have their
 * values before the update check adds its own. Open() fills in the product's name and this copy's
 * version. The two check boxes write to the preferences as soon as they are toggled, not when the
 * window closes. Downloading hands a checked address to the browser and closes the window;
 * ignoring only closes it.
 */
#include "services/wndUpdateAvailable.h"

#include "controls/ApplicationIconCanvas.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/EdgeLocks.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/SystemFonts.h"
#include "foundation/WindowPaintedContent.h"
#include "platform/system/DesktopBrowser.h"
#include "services/HTMLViewerTVQ.h"
#include "services/SoftwareUpdatePane.h"
#include "services/VendorAddresses.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include <utility>

namespace {

// The least width equals the starting one, so the window can grow wider but never narrower. In
// height it can lose 57 pixels, from 425 to 368.
constexpr QSize kWindowSize(500, 425);
constexpr QSize kMinimumSize(500, 368);
constexpr QSize kMaximumSize(32000, 32000);

using Edge = EdgeLocks::Edge;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& at,
    const QFont& font, bool multiLine)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // The labels end up holding the server's version text: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(multiLine);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFont(font);
    label->setGeometry(at);
    return label;
}

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

QString paidUpdateNote()
{
    // The site's name is empty when the server base is not a usable address; the general wording
    // keeps the sentence whole.
    QString site = VendorAddresses::siteName();
    if (site.isEmpty()) {
        site = QStringLiteral("our web site");
    }
    return QStringLiteral("Depending on the version you own, this update may be a paid upgrade. "
                          "Please visit %1 for pricing and upgrade details before downloading.")
        .arg(site);
}

// Only a web address of a host goes to the browser from the server's reply; anything
// else (an empty text, a local file, another scheme) gives the vendor's home page.
QUrl downloadAddress(const QString& downloadURL)
{
    const QUrl address(downloadURL, QUrl::StrictMode);
    const QString scheme = address.scheme();
    // An http text without a host still has to be refused here, hence the separate host test. QUrl
    // gives the scheme in lower case, so "HTTPS" passes as well.
    if (address.isValid() && (scheme == u"http" || scheme == u"https")
        && !address.host().isEmpty()) {
        return address;
    }
    return VendorAddresses::homePage();
}

} // namespace

wndUpdateAvailable::wndUpdateAvailable(QWidget* parent)
    : WindowTVQ(parent)
{
    Layout();
    // The update check fills the window's opened controls before it shows it.
    ensureOpen();
}

wndUpdateAvailable::~wndUpdateAvailable() = default;

void wndUpdateAvailable::Layout()
{
    setWindowTitle(QStringLiteral("Update Available"));
    // The menu bar comes first because its height is added to the window's size further down.
    AddMenuHandlers();

    content_ = new WindowPaintedContent<wndUpdateAvailable>(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setFont(GlobalMethods::SystemFont());
    // The limits apply to the content rather than the window, so the menu bar takes nothing from
    // them.
    content_->setMinimumSize(kMinimumSize);
    content_->setMaximumSize(kMaximumSize);
    content_->resize(kWindowSize);
    setCentralWidget(content_);
    // The locks must exist before CreateControls(), which registers nearly every control with
    // them. The content already has its starting size by then, and the positions below are meant
    // for that size.
    locks_ = new EdgeLocks(content_);
    CreateControls();

    // With a menu bar 22 pixels high the window becomes 500 by 447, which leaves the content its
    // full 425. Without one nothing is added.
    const int menuHeight = menuWidget() != nullptr ? menuWidget()->sizeHint().height() : 0;
    resize(kWindowSize.width(), kWindowSize.height() + menuHeight);

    const QScreen* screen
        = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // Uses the real size, menu bar included, so that the whole window is centred.
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void wndUpdateAvailable::CreateControls()
{
    _CreateControls0();
}

void wndUpdateAvailable::_CreateControls0()
{
    const QFont system = GlobalMethods::SystemFont();
    const QFont small = GlobalMethods::SmallSystemFont();
    // Controls above the notes are tied to both sides, so they widen with the window; those below
    // are tied to the bottom, so that added height goes to the notes.
    const EdgeLocks::Edges widens = Edge::Left | Edge::Top | Edge::Right;
    const EdgeLocks::Edges bottomLeft = Edge::Left | Edge::Bottom;

    cvsAppIcon_ = new ApplicationIconCanvas(content_);
    cvsAppIcon_->setObjectName(QStringLiteral("cvsAppIcon"));
    cvsAppIcon_->setFocusPolicy(Qt::NoFocus);
    cvsAppIcon_->setGeometry(20, 15, 64, 64);
    AddControl(cvsAppIcon_);

    lblMessage_ = makeLabel(content_, "lblMessage",
        QStringLiteral("There is an update for ^1 available and ready for download!"),
        QRect(104, 15, 376, 32), bold(system), true);
    locks_->Lock(lblMessage_, widens);
    AddControl(lblMessage_);

    lblDetails_
        = makeLabel(content_, "lblDetails", paidUpdateNote(), QRect(104, 55, 376, 39), small, true);
    locks_->Lock(lblDetails_, widens);
    AddControl(lblDetails_);

    lblThixVersionName_ = makeLabel(content_, "lblThixVersionName",
        QStringLiteral("Installed Version: ^0"), QRect(104, 108, 376, 13), small, false);
    locks_->Lock(lblThixVersionName_, widens);
    AddControl(lblThixVersionName_);

    lblCurrentVersion_
        = makeLabel(content_, "lblCurrentVersion", QStringLiteral("What's new in ^1 ^0:"),
            QRect(104, 137, 376, 16), bold(GlobalMethods::FontWithPixelSize(system, 12)), false);
    locks_->Lock(lblCurrentVersion_, widens);
    AddControl(lblCurrentVersion_);

    chkUpdates_ = new QCheckBox(QStringLiteral("Check for updates on launch"), content_);
    chkUpdates_->setObjectName(QStringLiteral("chkUpdates"));
    chkUpdates_->setFont(small);
    chkUpdates_->setGeometry(104, 333, 376, 18);
    locks_->Lock(chkUpdates_, bottomLeft);
    AddControl(chkUpdates_);

    chkDoNotRemind_ = new QCheckBox(
        QStringLiteral("Do not automatically remind me again for this version"), content_);
    chkDoNotRemind_->setObjectName(QStringLiteral("chkDoNotRemind"));
    chkDoNotRemind_->setFont(small);
    chkDoNotRemind_->setGeometry(104, 355, 376, 18);
    locks_->Lock(chkDoNotRemind_, bottomLeft);
    AddControl(chkDoNotRemind_);

    btnIgnore_ = new QPushButton(QStringLiteral("Ignore"), content_);
    btnIgnore_->setObjectName(QStringLiteral("btnIgnore"));
    btnIgnore_->setAutoDefault(false);
    btnIgnore_->setGeometry(104, 385, 75, 20);
    locks_->Lock(btnIgnore_, bottomLeft);
    SetCancelButton(btnIgnore_);
    AddControl(btnIgnore_);

    // Despite the name, this is the button that downloads; closing the window is the second half
    // of its action.
    btnClose_ = new QPushButton(QStringLiteral("Download"), content_);
    btnClose_->setObjectName(QStringLiteral("btnClose"));
    btnClose_->setAutoDefault(false);
    btnClose_->setGeometry(376, 385, 104, 20);
    locks_->Lock(btnClose_, Edge::Right | Edge::Bottom);
    SetDefaultButton(btnClose_);
    AddControl(btnClose_);

    htmlReleaseNotes_ = new HTMLViewerTVQ(content_);
    htmlReleaseNotes_->setObjectName(QStringLiteral("htmlReleaseNotes"));
    // The window draws the notes' frame itself.
    htmlReleaseNotes_->setFrameShape(QFrame::NoFrame);
    htmlReleaseNotes_->setGeometry(104, 157, 376, 163);
    // Tied to all four edges, the notes take up the change in size. At the least height, 57 pixels
    // below the start, they go from 163 to 106 pixels high.
    locks_->Lock(htmlReleaseNotes_, Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);
    AddControl(htmlReleaseNotes_);

    // toggled fires for changes made by code as well as by the user, so the handlers look at
    // assigningValues first.
    connect(chkUpdates_, &QCheckBox::toggled, this, &wndUpdateAvailable::chkUpdates_Action);
    connect(chkDoNotRemind_, &QCheckBox::toggled, this, &wndUpdateAvailable::chkDoNotRemind_Action);
    connect(btnIgnore_, &QPushButton::clicked, this, &wndUpdateAvailable::btnIgnore_Action);
    connect(btnClose_, &QPushButton::clicked, this, &wndUpdateAvailable::btnClose_Action);
}

void wndUpdateAvailable::AddMenuHandlers()
{
    // The window's own menu bar; the base class serves its Minimize, Zoom and Close
    // items, and the notes answer the editing items while they have the focus.
    if (MenuBarBuilder* builder = MenuBarBuilder::current()) {
        setMenuBar(builder->BuildMenuBar(this));
    }
}

void wndUpdateAvailable::Open()
{
    lblThixVersionName_->setText(
        QStringLiteral("This Version: ") + ApplicationVersion::ShortVersion());
    const QString product = ApplicationVersion::ProductTitle();
    // The replacement works on the label's present text, so a second run finds no "^1" and changes
    // nothing.
    lblMessage_->setText(lblMessage_->text().replace(QStringLiteral("^1"), product));
    lblCurrentVersion_->setText(lblCurrentVersion_->text().replace(QStringLiteral("^1"), product));
    lblCurrentVersion_Open();
    chkUpdates_Open();
}

void wndUpdateAvailable::lblCurrentVersion_Open() { }

void wndUpdateAvailable::chkUpdates_Open()
{
    // Marks the change as the program's own, so that chkUpdates_Action() does not write it back.
    // The earlier value is restored instead of false, which keeps an outer assignment marked.
    const bool wasAssigning = std::exchange(assigningValues, true);
    chkUpdates_->setChecked(GlobalPreferences::CheckUpdatesAtStartup);
    assigningValues = wasAssigning;
}

void wndUpdateAvailable::chkUpdates_Action()
{
    if (assigningValues) {
        return;
    }
    const bool checkAtLaunch = chkUpdates_->isChecked();
    // Keeps the same box in every open settings pane in step with this one; a pane without the box
    // is passed over.
    for (SoftwareUpdatePane* pane : SoftwareUpdatePane::OpenPanes()) {
        if (QCheckBox* box = pane->chkSUCheckAtStartup()) {
            box->setChecked(checkAtLaunch);
        }
    }
    // Written after the panes, so this box's state is the one that stays.
    GlobalPreferences::CheckUpdatesAtStartup = checkAtLaunch;
}

void wndUpdateAvailable::chkDoNotRemind_Action()
{
    if (assigningValues) {
        return;
    }
    // Ticking stores the version found, and clearing the box empties the setting. foundVersion is
    // read at that moment, so it must be filled in before the user can reach the box.
    GlobalPreferences::softwareUpdateIgnoreVersion
        = chkDoNotRemind_->isChecked() ? foundVersion : QString();
}

void wndUpdateAvailable::btnIgnore_Action()
{
    close();
}

void wndUpdateAvailable::btnClose_Action()
{
    // The result is dropped on purpose: the window closes whether or not a browser opened.
    static_cast<void>(DesktopBrowser::openUrl(downloadAddress(downloadURL)));
    close();
}

void wndUpdateAvailable::Event_Paint(QPainter& g)
{
    const QRect notes = htmlReleaseNotes_->geometry();
    // The pen and brush are put back at the end, so later painting with the same painter is not
    // affected.
    const QPen previous = g.pen();
    const QBrush previousBrush = g.brush();
    // One pixel outside the notes on every side: a rectangle drawn with a one-pixel pen
    // covers one pixel more than its size each way.
    g.setPen(QPen(palette().color(QPalette::Dark), 0));
    g.setBrush(Qt::NoBrush);
    // At the starting size the notes cover x 104 to 479 and y 157 to 319. The rectangle (103, 156,
    // 377, 164) draws its lines at x 103 and 480 and y 156 and 320, just outside them.
    g.drawRect(QRect(notes.left() - 1, notes.top() - 1, notes.width() + 1, notes.height() + 1));
    g.setBrush(previousBrush);
    g.setPen(previous);
}
