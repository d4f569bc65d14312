/*
 * Lays out the crash-report window, sends the report and reacts to the answer. The constructor
 * builds everything, the socket included, so the handlers can count on the controls being there.
 * Submitting turns the window busy and posts the fields; the socket then calls either the page
 * handler or the error handler, and both end the busy state. An accepted report closes the window,
 * while a failed one leaves it ready for another try. Message boxes are followed by a check that
 * the window still exists wherever its members are used afterwards.
 */
#include "services/wndCrashReporter.h"

#include "controls/AlertCanvas.h"
#include "controls/ApplicationIconCanvas.h"
#include "controls/ProgressWheel.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/MessageBox.h"
#include "foundation/SystemFonts.h"
#include "services/HTTPSocketTVQ.h"
#include "services/MacOSXProxySettings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

namespace {

// The size is fixed, and the positions given to the controls below are measured in this area.
constexpr QSize kWindowSize(458, 417);
// The most of a refused reply that the failure message quotes.
constexpr qsizetype kQuotedReplyCharacters = 768;

const QString kLineEnd = QStringLiteral("\n");

// Whether the server said the report arrived: the word "success" in any letter case,
// not at the end of a longer word ("unsuccessful" is a refusal).
bool saysSuccess(const QString& content)
{
    // The search steps over a hit inside a longer word and goes on from the next character. In
    // "unsuccessful" the hit at 2 follows the letter "n", so it does not count, and no other is
    // found. Only the character before the hit is tested, so "successfully" does count. A hit at 0
    // has no character before it and is accepted without looking.
    static const QString word = QStringLiteral("success");
    for (qsizetype at = content.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = content.indexOf(word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !content[at - 1].isLetter()) {
            return true;
        }
    }
    return false;
}

// The first characters of a text, never half of one.
QString firstCharacters(const QString& text, qsizetype count)
{
    QString start = text.left(count);
    // A character outside the basic plane takes two units. If the cut at 768 falls between them,
    // the first half is dropped and 767 units remain. A text that was not cut is left as it is,
    // whatever it ends with.
    if (!start.isEmpty() && start.back().isHighSurrogate() && start.size() < text.size()) {
        start.chop(1);
    }
    return start;
}

QLabel* makeLabel(const QString& text, QWidget* parent, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    // QLabel would otherwise guess from the text whether it is markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QFont boldened(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

// CustomizeWindowHint turns off the default title bar hints, so the title has to be asked for by
// itself and no buttons come with it.
wndCrashReporter::wndCrashReporter(QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Layout();
}

wndCrashReporter::~wndCrashReporter() = default;

void wndCrashReporter::Layout()
{
    setWindowTitle(QStringLiteral("Crash Reporter"));
    setWindowModality(Qt::ApplicationModal);
    // A modal window is not one of the documents the Window menu lists.
    IncludeInWindowMenu = false;
    AddMenuHandlers();
    // The content widget must exist before CreateControls(), which makes the controls its children
    // and measures the tab pages against it.
    content_ = new QWidget(this);
    content_->setFont(GlobalMethods::SystemFont());
    setCentralWidget(content_);
    setFixedSize(kWindowSize);
    CreateControls();

    // The window is centred on its parent's screen, or on the primary one without a parent, within
    // the area that panels and docks leave free. With no screen at all it stays where the system
    // puts it.
    const QScreen* screen
        = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(0, 0), kWindowSize);
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void wndCrashReporter::CreateControls()
{
    _CreateControls0();
}

// Creates the controls in an order that matters in places: the tab pages come before the controls
// on them, since placeOnPage() finds the page through the control's parent. Controls directly on
// the content widget take their geometry as given, while those on a page go through placeOnPage().
void wndCrashReporter::_CreateControls0()
{
    const QFont system = GlobalMethods::SystemFont();
    const QFont small = GlobalMethods::SmallSystemFont();

    cvsAppIcon = new ApplicationIconCanvas(content_);
    cvsAppIcon->setObjectName(QStringLiteral("cvsAppIcon"));
    cvsAppIcon->setFocusPolicy(Qt::NoFocus);
    cvsAppIcon->setGeometry(20, 14, 64, 64);
    AddControl(cvsAppIcon);

    sktReport = new HTTPSocketTVQ(this);
    sktReport->setObjectName(QStringLiteral("sktReport"));
    // The outcome of a Post comes back through one of these two handlers. They hold a plain
    // pointer to the window, which is why Close() shuts the socket.
    sktReport->handlers.PageReceived
        = [this](const QString& url, std::int32_t status, const InternetHeaders& headers,
              const QByteArray& content) { sktReport_PageReceived(url, status, headers, content); };
    sktReport->handlers.Error = [this](std::int32_t code) { sktReport_Error(code); };

    lblBigBoldInfo = makeLabel(QStringLiteral("This application has crashed and must be shut "
                                              "down. Please submit a crash report."),
        content_, boldened(system));
    lblBigBoldInfo->setObjectName(QStringLiteral("lblBigBoldInfo"));
    lblBigBoldInfo->setWordWrap(true);
    lblBigBoldInfo->setGeometry(96, 14, 342, 32);
    AddControl(lblBigBoldInfo);

    lblSmallInfo = makeLabel(
        QStringLiteral("Submitting crash reports helps us locate and fix bugs more effectively "
                       "than submitting a support request on our web site."),
        content_, small);
    lblSmallInfo->setObjectName(QStringLiteral("lblSmallInfo"));
    lblSmallInfo->setWordWrap(true);
    lblSmallInfo->setGeometry(96, 54, 342, 26);
    AddControl(lblSmallInfo);

    tabCrashReporter = new QTabWidget(content_);
    tabCrashReporter->setObjectName(QStringLiteral("tabCrashReporter"));
    tabCrashReporter->setGeometry(96, 92, 342, 273);
    // Both pages are added before anything is put on them, so that each has its entry in
    // pagePlacements_ and its event filter.
    QWidget* details = addPage(QStringLiteral("Your Details"));
    QWidget* report = addPage(QStringLiteral("Crash Report"));
    tabCrashReporter->setCurrentIndex(0);
    AddControl(tabCrashReporter);

    const auto addBoldLabel = [&](const QString& text, const QRect& at) {
        QLabel* label = makeLabel(text, details, boldened(small));
        // The list's size before the append is the new label's index, so the names end in 0, 1 and
        // 2, matching the places in the list.
        label->setObjectName(QStringLiteral("lblSmallBoldInfo%1").arg(lblSmallBoldInfo.size()));
        placeOnPage(label, at);
        lblSmallBoldInfo.append(label);
        AddControl(label);
    };
    const auto addLineField = [&](const char* name, const QRect& at) {
        auto* field = new QLineEdit(details);
        field->setObjectName(QString::fromLatin1(name));
        field->setFont(system);
        placeOnPage(field, at);
        AddControl(field);
        return field;
    };

    // These rectangles are in window coordinates, not the page's: x 108 lies 12 pixels inside the
    // tab panel, which starts at 96.
    addBoldLabel(QStringLiteral("Name"), QRect(108, 133, 318, 13));
    txtName = addLineField("txtName", QRect(108, 150, 318, 22));
    addBoldLabel(QStringLiteral("E-Mail Address"), QRect(108, 176, 318, 13));
    txtEMail = addLineField("txtEMail", QRect(108, 193, 318, 22));
    addBoldLabel(
        QStringLiteral("What were you doing when this error occurred?"), QRect(108, 219, 318, 13));

    txtActivity = new QPlainTextEdit(details);
    txtActivity->setObjectName(QStringLiteral("txtActivity"));
    txtActivity->setFont(system);
    txtActivity->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtActivity->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in the other fields.
    txtActivity->setTabChangesFocus(true);
    placeOnPage(txtActivity, QRect(108, 236, 318, 70));
    AddControl(txtActivity);

    txtCrashReport = new QPlainTextEdit(report);
    txtCrashReport->setObjectName(QStringLiteral("txtCrashReport"));
    // Submitting reads the log back from this field, so what is sent is the text shown here, and
    // the user can read it but not change it.
    txtCrashReport->setReadOnly(true);
    txtCrashReport->setFont(small);
    // Lines of the log stay whole, so long ones are reached with the horizontal scroll bar.
    txtCrashReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtCrashReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCrashReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    placeOnPage(txtCrashReport, QRect(108, 133, 318, 220));
    AddControl(txtCrashReport);

    cvsAlert = new AlertCanvas(details);
    cvsAlert->setObjectName(QStringLiteral("cvsAlert"));
    cvsAlert->setFocusPolicy(Qt::NoFocus);
    placeOnPage(cvsAlert, QRect(108, 315, 16, 16));
    AddControl(cvsAlert);

    lblSmallBlueInfo1 = makeLabel(
        QStringLiteral("Without your name, e-mail address, and steps to reproduce this error we "
                       "may not be able to resolve it and contact you when it is fixed."),
        details, small);
    lblSmallBlueInfo1->setObjectName(QStringLiteral("lblSmallBlueInfo1"));
    lblSmallBlueInfo1->setWordWrap(true);
    lblSmallBlueInfo1->setStyleSheet(QStringLiteral("color: #FF0000;"));
    placeOnPage(lblSmallBlueInfo1, QRect(132, 314, 294, 39));
    AddControl(lblSmallBlueInfo1);

    btnQuit = new QPushButton(QStringLiteral("Quit"), content_);
    btnQuit->setObjectName(QStringLiteral("btnQuit"));
    btnQuit->setAutoDefault(false);
    btnQuit->setGeometry(96, 377, 69, 20);
    connect(btnQuit, &QPushButton::clicked, this, [this] { btnQuit_Action(); });
    SetCancelButton(btnQuit);
    AddControl(btnQuit);

    arwBusy = new ProgressWheel(content_);
    arwBusy->setObjectName(QStringLiteral("arwBusy"));
    arwBusy->setGeometry(291, 380, 16, 16);
    // Hidden until a report is on its way; the socket's handlers hide it again.
    arwBusy->hide();
    AddControl(arwBusy);

    btnSubmitReport = new QPushButton(QStringLiteral("Submit Report"), content_);
    btnSubmitReport->setObjectName(QStringLiteral("btnSubmitReport"));
    btnSubmitReport->setAutoDefault(false);
    btnSubmitReport->setGeometry(315, 377, 123, 20);
    connect(btnSubmitReport, &QPushButton::clicked, this, [this] { btnSubmitReport_Action(); });
    AddControl(btnSubmitReport);
}

void wndCrashReporter::AddMenuHandlers()
{
    // The window's own menu bar; the base class serves its Minimize, Zoom and Close
    // items, which stay disabled since the window has none of those buttons.
    if (MenuBarBuilder* builder = MenuBarBuilder::current()) {
        setMenuBar(builder->BuildMenuBar(this));
    }
}

QWidget* wndCrashReporter::addPage(const QString& title)
{
    // The page starts without a parent; addTab() gives it to the tab widget, which then owns it.
    auto* page = new QWidget();
    tabCrashReporter->addTab(page, title);
    pagePlacements_.insert(page, {});
    page->installEventFilter(this);
    return page;
}

// The control's parent must be a page from addPage(). Any other parent would get an entry but no
// event filter, so the control would be placed once and never follow a later move.
void wndCrashReporter::placeOnPage(QWidget* control, const QRect& inWindow)
{
    QWidget* page = control->parentWidget();
    pagePlacements_[page].append({ control, inWindow });
    // Placed at once with the page's present offset; eventFilter() repeats this when the tab
    // widget lays the page out.
    placePage(page);
}

void wndCrashReporter::placePage(QWidget* page)
{
    // A page sits inside the tab panel's frame, so the window's positions are moved by
    // the page's own offset in the window.
    const QPoint origin = page->mapTo(content_, QPoint(0, 0));
    for (const auto& [control, inWindow] : pagePlacements_.value(page)) {
        // The guarded pointer is null once a control has been deleted, and its entry is then
        // passed over.
        if (control) {
            control->setGeometry(inWindow.translated(-origin));
        }
    }
}

// Keeps the controls at their window positions when a page's offset changes, which depends on the
// style's tab bar and frame. The event is only observed: the base class decides whether it is
// consumed. Placing the controls does not move the page itself, so this cannot set off a loop.
bool wndCrashReporter::eventFilter(QObject* watched, QEvent* event)
{
    auto* page = qobject_cast<QWidget*>(watched);
    if (page != nullptr && pagePlacements_.contains(page)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Show)) {
        placePage(page);
    }
    return WindowTVQ::eventFilter(watched, event);
}

void wndCrashReporter::btnSubmitReport_Action()
{
    // Only an empty field brings up the question; the form of the address is not examined.
    if (txtEMail->text().isEmpty()) {
        MessageQuestion question;
        question.message
            = QStringLiteral("You have not specified an e-mail address. Are you sure you wish to "
                             "still submit this bug report?")
            + kLineEnd + kLineEnd
            + QStringLiteral("If we cannot reproduce this error from the details in the crash "
                             "log, we may need to contact you for more information. "
                             "Additionally, without specifying an e-mail address, we will not be "
                             "able to contact you when this bug has been resolved.");
        question.icon = MessageIcon::Stop;
        question.actionCaption = QStringLiteral("Yes");
        question.alternateVisible = true;
        question.alternateCaption = QStringLiteral("No");
        const QPointer<wndCrashReporter> self(this);
        const MessageButton answer = askMessageDialog(question, nullptr);
        // The window's survival is tested first, as it may have gone while the question was open.
        // Any answer but "Yes" ends here, before the busy state is set, so there is nothing to
        // undo.
        if (!self || answer != MessageButton::Action) {
            return;
        }
    }
    // The busy state is set before Post(), so a handler that runs during that call is not
    // overruled afterwards. The disabled button keeps a second report from being started
    // meanwhile.
    arwBusy->show();
    btnSubmitReport->setEnabled(false);

    // The report holds the user's name, address and words: it goes in the body of a
    // request to the vendor's server (https unless the server base says otherwise),
    // never in an address that proxies and server logs keep.
    const QUrl address = VendorAddresses::crashReportPage();
    // The proxy is chosen for this very address and has to be in place before the request starts.
    MacOSXProxySettings().ApplyTo(*sktReport, address);
    sktReport->Post(address, QByteArrayLiteral("application/x-www-form-urlencoded"),
        VendorAddresses::crashReportBody(
            { txtName->text(), txtEMail->text(), txtActivity->toPlainText(),
                txtCrashReport->toPlainText() },
            requestFacts));
}

void wndCrashReporter::sktReport_PageReceived(
    const QString&, std::int32_t httpStatus, const InternetHeaders&, const QByteArray& content)
{
    // The busy state ends before any message is shown, so nothing of the window is needed after
    // the failure message.
    arwBusy->hide();
    btnSubmitReport->setEnabled(true);
    const QString text = QString::fromUtf8(content);
    const QPointer<wndCrashReporter> self(this);
    // Both signs are needed: a status of 200 with "unsuccessful" in the page is a failure, and so
    // is a 500 whose page says "success".
    if (httpStatus >= 200 && httpStatus <= 299 && saysSuccess(text)) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Report submitted successfully!") + kLineEnd
                + kLineEnd + QStringLiteral("The program will now exit."),
            false);
        if (self) {
            close();
        }
        return;
    }
    // The dots follow the quoted reply even when it was short enough to be quoted whole.
    GlobalMethods::MsgBoxUTF8(QStringLiteral("Report failed to be submitted!") + kLineEnd + kLineEnd
            + QStringLiteral("Error Code: ") + QString::number(httpStatus) + kLineEnd
            + QStringLiteral("Result: ") + firstCharacters(text, kQuotedReplyCharacters)
            + QStringLiteral("..."),
        false);
}

void wndCrashReporter::sktReport_Error(std::int32_t code)
{
    // Here the message comes first, so the wheel and the disabled button stay as they are until it
    // is dismissed. The window may be gone by then, and its controls must not be touched.
    const QPointer<wndCrashReporter> self(this);
    GlobalMethods::MsgBoxUTF8(QStringLiteral("Report failed to be submitted!") + kLineEnd + kLineEnd
            + QStringLiteral("Error Code: ") + QString::number(code),
        false);
    if (!self) {
        return;
    }
    arwBusy->hide();
    btnSubmitReport->setEnabled(true);
}

void wndCrashReporter::btnQuit_Action()
{
    // This is QWidget's close(), not the Close() below, which deals with the socket alone.
    close();
}

void wndCrashReporter::Close()
{
    sktReport->CloseTVQ();
}
