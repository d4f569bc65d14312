#pragma once

#include "foundation/WindowTVQ.h"
#include "services/VendorAddresses.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>

class AlertCanvas;
class ApplicationIconCanvas;
class HTTPSocketTVQ;
class InternetHeaders;
class ProgressWheel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Crash Reporter": shown once, modally, after the first unhandled exception of a run.
// It tells the user that the program must shut down, asks for a name, an e-mail address
// and what the user was doing, shows the crash report, and sends all of it to the
// vendor, or quits. The window never ends the process itself: it closes after an
// accepted report and on Quit (or a close from the window manager), and its creator
// then ends the process. A report that fails leaves it open, so the user can try again.
class wndCrashReporter : public WindowTVQ {
    Q_OBJECT

public:
    explicit wndCrashReporter(QWidget* parent = nullptr);
    ~wndCrashReporter() override;

    // The controls, in the order the layout creates them.
    ApplicationIconCanvas* cvsAppIcon = nullptr;
    HTTPSocketTVQ* sktReport = nullptr;
    QLabel* lblBigBoldInfo = nullptr;
    QLabel* lblSmallInfo = nullptr;
    QTabWidget* tabCrashReporter = nullptr;
    // "Name", "E-Mail Address" and the activity question, by index.
    QList<QLabel*> lblSmallBoldInfo;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtEMail = nullptr;
    QPlainTextEdit* txtActivity = nullptr;
    QPlainTextEdit* txtCrashReport = nullptr;
    AlertCanvas* cvsAlert = nullptr;
    QLabel* lblSmallBlueInfo1 = nullptr;
    QPushButton* btnQuit = nullptr;
    ProgressWheel* arwBusy = nullptr;
    QPushButton* btnSubmitReport = nullptr;

    // What the report says of this copy and the system; a test gives its own.
    VendorRequestFacts requestFacts = VendorRequestFacts::current();

    void sktReport_PageReceived(const QString& url, std::int32_t httpStatus,
        const InternetHeaders& headers, const QByteArray& content);
    void sktReport_Error(std::int32_t code);
    void btnQuit_Action();
    void btnSubmitReport_Action();

protected:
    // Tears the socket down, so that a reply or an error that arrives later reaches
    // nothing.
    void Close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void AddMenuHandlers();

    QWidget* addPage(const QString& title);
    // Places a control of a tab page at its place in the window.
    void placeOnPage(QWidget* control, const QRect& inWindow);
    void placePage(QWidget* page);

    QWidget* content_ = nullptr;
    QHash<QWidget*, QList<QPair<QPointer<QWidget>, QRect>>> pagePlacements_;
};
