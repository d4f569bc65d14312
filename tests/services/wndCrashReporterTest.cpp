#include "services/wndCrashReporter.h"
#include "controls/ProgressWheel.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/MenuBarBuilder.h"
#include "services/HTTPSocketTVQ.h"
#include "services/LocalHttpServer.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include <gtest/gtest.h>

// Qt's own entry for a key from the window system.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

const VendorRequestFacts kFacts { QStringLiteral("5.0.0"), QStringLiteral("Linux"),
    QStringLiteral("Debian GNU/Linux 12 (bookworm) 6.1.0+1") };

const QByteArray kFixedPairs = "appname=Quillreel%205&appversion=5.0.0"
                               "&sysversion=Linux%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%206."
                               "1.0%2B1";

// Records what each message box showed, and what the window looked like meanwhile.
struct MessageWatch final : MessagePresenter {
    MessageWatch()
        : previous_(MessagePresenter::install(this))
    { }
    ~MessageWatch() override { MessagePresenter::install(previous_); }

    std::function<void()> whileShown;
    QStringList messages;
    QList<MessageQuestion> questions;
    std::deque<MessageButton> answers;

    void showMessage(const QString& text) override
    {
        messages.append(text);
        if (whileShown) {
            whileShown();
        }
    }
    MessageButton askQuestion(const MessageQuestion& question, QWidget*) override
    {
        questions.append(question);
        if (answers.empty()) {
            return MessageButton::Action;
        }
        const MessageButton next = answers.front();
        answers.pop_front();
        return next;
    }

private:
    MessagePresenter* previous_;
};

class CrashReporterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ApplicationIdentity::setVendorServerBase(server.base());
        window = new wndCrashReporter();
        window->requestFacts = kFacts;
        window->txtCrashReport->setPlainText(
            QStringLiteral("Error Type: std::runtime_error\nboom"));
    }
    void TearDown() override
    {
        delete window.data();
        ApplicationIdentity::setVendorServerBase(QString());
    }

    void fill(const QString& name, const QString& email, const QString& activity)
    {
        window->txtName->setText(name);
        window->txtEMail->setText(email);
        window->txtActivity->setPlainText(activity);
    }
    bool sent()
    {
        return waitFor([this] { return !server.requests.isEmpty(); });
    }
    bool busy() const
    {
        return !window->arwBusy->isHidden() && !window->btnSubmitReport->isEnabled();
    }

    LocalHttpServer server;
    MessageWatch ui;
    QPointer<wndCrashReporter> window;
};

TEST_F(CrashReporterTest, TheWindowIsFixedModalWithoutWindowButtons)
{
    EXPECT_EQ(window->windowTitle(), "Crash Reporter");
    EXPECT_EQ(window->size(), QSize(458, 417));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags
        & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
            | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(window->CancelButton(), window->btnQuit);
    EXPECT_EQ(window->DefaultButton(), nullptr);

    ASSERT_EQ(window->tabCrashReporter->count(), 2);
    EXPECT_EQ(window->tabCrashReporter->tabText(0), "Your Details");
    EXPECT_EQ(window->tabCrashReporter->tabText(1), "Crash Report");
    EXPECT_EQ(window->tabCrashReporter->currentIndex(), 0);
    ASSERT_EQ(window->lblSmallBoldInfo.size(), 3);
    EXPECT_EQ(window->lblSmallBoldInfo[2]->text(), "What were you doing when this error occurred?");
    EXPECT_TRUE(window->txtCrashReport->isReadOnly());
    EXPECT_TRUE(window->arwBusy->isHidden());
    EXPECT_EQ(window->arwBusy->geometry(), QRect(291, 380, 16, 16));
    EXPECT_EQ(window->btnSubmitReport->geometry(), QRect(315, 377, 123, 20));

    window->show();
    ASSERT_TRUE(waitFor([this] { return window->isVisible(); }));
    const QWidget* content = window->centralWidget();
    const auto inWindow = [content](const QWidget* control) {
        return QRect(control->mapTo(content, QPoint(0, 0)), control->size());
    };
    EXPECT_EQ(inWindow(window->txtName), QRect(108, 150, 318, 22));
    EXPECT_EQ(inWindow(window->txtActivity), QRect(108, 236, 318, 70));
    EXPECT_EQ(inWindow(window->lblSmallBlueInfo1), QRect(132, 314, 294, 39));
}

TEST_F(CrashReporterTest, AReportIsPostedAtOnceWithEveryFieldEncodedInOrder)
{
    server.silent = true;
    fill(QStringLiteral("Zoë"), QStringLiteral(" "), QStringLiteral("a\nb"));
    window->btnSubmitReport->click();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(busy());
    ASSERT_TRUE(sent());
    EXPECT_EQ(
        server.requests[0].requestLine, "POST /support/autocrashreporter.php?method=get HTTP/1.1");
    EXPECT_TRUE(
        server.requests[0].head.contains("Content-Type: application/x-www-form-urlencoded"));
    EXPECT_EQ(server.requests[0].body,
        kFixedPairs
            + "&name=Zo%C3%AB&email=%20&message=a%0Ab"
              "&crashlog=Error%20Type%3A%20std%3A%3Aruntime_error%0Aboom");
}

TEST_F(CrashReporterTest, AnEmptyAddressAsksFirstAndNoSendsNothing)
{
    const QString question
        = "You have not specified an e-mail address. Are you sure you wish to still submit this "
          "bug report?\n\nIf we cannot reproduce this error from the details in the crash log, "
          "we may need to contact you for more information. Additionally, without specifying an "
          "e-mail address, we will not be able to contact you when this bug has been resolved.";
    ui.answers = { MessageButton::Alternate };
    window->btnSubmitReport->click();
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions[0].message, question);
    EXPECT_EQ(ui.questions[0].icon, MessageIcon::Stop);
    EXPECT_EQ(ui.questions[0].actionCaption, "Yes");
    EXPECT_EQ(ui.questions[0].alternateCaption, "No");
    EXPECT_FALSE(window->sktReport->IsConnected());
    EXPECT_TRUE(window->arwBusy->isHidden());
    EXPECT_TRUE(window->btnSubmitReport->isEnabled());
    EXPECT_TRUE(ui.messages.isEmpty());

    // Yes sends the report with an empty address.
    server.silent = true;
    window->btnSubmitReport->click();
    ASSERT_TRUE(sent());
    EXPECT_TRUE(server.requests[0].body.contains("&email=&message="));
}

TEST_F(CrashReporterTest, OnlyASuccessfulStatusWithTheWordAcceptsTheReport)
{
    struct Case {
        int status;
        QByteArray body;
        bool accepted;
    };
    for (const Case& c : { Case { 200, "SUCCESS", true }, Case { 201, "Report: Success.", true },
             Case { 200, "successful", true }, Case { 200, "Submission unsuccessful", false },
             Case { 500, "success", false }, Case { 302, "success", false },
             Case { 200, "", false } }) {
        LocalHttpServer each;
        ApplicationIdentity::setVendorServerBase(each.base());
        MessageWatch watch;
        QPointer<wndCrashReporter> reporter = new wndCrashReporter();
        reporter->txtEMail->setText(QStringLiteral("a@b.example"));
        each.response = LocalHttpServer::reply(c.status, c.body);
        reporter->btnSubmitReport->click();
        ASSERT_TRUE(waitFor([&] { return !watch.messages.isEmpty(); })) << c.body.data();
        if (c.accepted) {
            EXPECT_EQ(
                watch.messages[0], "Report submitted successfully!\n\nThe program will now exit.");
            EXPECT_TRUE(waitFor([&] { return reporter.isNull(); })) << c.body.data();
        } else {
            EXPECT_EQ(watch.messages[0],
                QStringLiteral("Report failed to be submitted!\n\nError Code: %1\nResult: %2...")
                    .arg(c.status)
                    .arg(QString::fromLatin1(c.body)));
            ASSERT_FALSE(reporter.isNull());
            EXPECT_TRUE(reporter->arwBusy->isHidden());
            EXPECT_TRUE(reporter->btnSubmitReport->isEnabled());
            delete reporter.data();
        }
    }
}

TEST_F(CrashReporterTest, AFailedReplyIsQuotedUpTo768Characters)
{
    window->txtEMail->setText(QStringLiteral("a@b.example"));
    const QByteArray longBody(1000, 'x');
    server.response = LocalHttpServer::reply(200, longBody);
    window->btnSubmitReport->click();
    ASSERT_TRUE(waitFor([this] { return !ui.messages.isEmpty(); }));
    EXPECT_EQ(ui.messages[0],
        "Report failed to be submitted!\n\nError Code: 200\nResult: " + QString(768, u'x') + "...");

    // A new attempt sends the fields' texts as they are now.
    window->txtName->setText(QStringLiteral("Second"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(waitFor([this] { return ui.messages.size() == 2; }));
    ASSERT_EQ(server.requests.size(), 2);
    EXPECT_TRUE(server.requests[1].body.contains("&name=Second&"));
}

TEST_F(CrashReporterTest, ASocketErrorKeepsTheWheelUntilTheBoxIsDismissed)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    ApplicationIdentity::setVendorServerBase(QStringLiteral("http://127.0.0.1:%1").arg(closedPort));
    bool busyWhileShown = false;
    ui.whileShown = [&] { busyWhileShown = busy(); };
    window->txtEMail->setText(QStringLiteral("a@b.example"));
    window->btnSubmitReport->click();
    ASSERT_TRUE(waitFor([this] { return !ui.messages.isEmpty(); }));
    EXPECT_EQ(ui.messages[0], "Report failed to be submitted!\n\nError Code: 102");
    EXPECT_TRUE(busyWhileShown);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(window->btnSubmitReport->isEnabled());
}

TEST_F(CrashReporterTest, QuitWhileSendingClosesTheWindowAndTheLateReplyReachesNothing)
{
    server.silent = true;
    window->txtEMail->setText(QStringLiteral("a@b.example"));
    window->show();
    window->btnSubmitReport->click();
    ASSERT_TRUE(sent());
    HTTPSocketTVQ* socket = window->sktReport;
    window->btnQuit->click();
    EXPECT_FALSE(socket->IsConnected());
    // Deleted once control is back in the event loop that the click came from.
    ASSERT_TRUE(window.isNull() || window->bClosedForSure);
    EXPECT_TRUE(window.isNull() || window->isHidden());
    for (const auto& connection : server.connections) {
        if (connection) {
            connection->write(LocalHttpServer::reply(200, "success"));
        }
    }
    QEventLoop settle;
    QTimer::singleShot(100, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(CrashReporterTest, EscapePressesQuit)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return window->windowHandle() && window->isVisible(); }));
    window->txtName->setFocus();
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(waitFor([this] { return window.isNull(); }));
}

// The program's menus, as far as the window commands go.
struct WindowMenus final : MenuBarBuilder {
    QMenuBar* BuildMenuBar(QWidget* window) override
    {
        auto* bar = new QMenuBar(window);
        QMenu* menu = bar->addMenu(QStringLiteral("Window"));
        for (const char* name : { "WindowMinimize", "WindowZoom", "FileClose" }) {
            QAction* item = menu->addAction(QString::fromLatin1(name));
            item->setObjectName(QString::fromLatin1(name));
            item->setEnabled(true);
        }
        return bar;
    }
};

TEST(CrashReporterMenus, TheWindowCommandsStayDisabled)
{
    WindowMenus menus;
    MenuBarBuilder* previous = MenuBarBuilder::install(&menus);
    auto* window = new wndCrashReporter();
    window->show();
    window->runMenuEnabling();
    ASSERT_NE(window->menuBar(), nullptr);
    const QList<QAction*> items = window->menuBar()->findChildren<QAction*>();
    int checked = 0;
    for (QAction* item : items) {
        if (!item->objectName().isEmpty()) {
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 3);
    delete window;
    MenuBarBuilder::install(previous);
}

} // namespace
