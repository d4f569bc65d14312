/*
 * Drives the first-run assistant through its four steps: introduction, release notes, licence and
 * options. The fixture loads pictures and preferences, make() creates the window, and forward()
 * presses Continue under a time limit because the licence step can block in a modal sheet. A
 * ModalScript set up beforehand presses that sheet's buttons, while AskingUi answers the questions
 * about quitting from a queue. expectStep() compares the whole window with the state that belongs
 * to one step. The window can delete itself on closing, so tests hold it through a QPointer.
 */
#include "app/wndInitialSetup.h"
#include "ModalScript.h"
#include "ScratchApp.h"
#include "app/wndAgreementConfirm.h"
#include "controls/BackdropCanvas.h"
#include "controls/EditFieldUndo.h"
#include "foundation/ConfigFolderScope.h"
#include "foundation/GlobalImages.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/appPreferences.h"
#include "services/HTMLViewerTVQ.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TempFolderScope.h"
#include "support/TimeLimit.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

using namespace std::chrono_literals;

// Two levels above the test data; the scratch copy, the fixture's application and the icon
// comparison all start from here.
QString sourceRoot()
{
    return QDir::cleanPath(QStringLiteral(QUILLREEL_TEST_DATA_DIR "/../.."));
}

// A program folder with a copy of the program's resources, less the named ones.
class ScratchProgram {
public:
    // Entries of leftOut are paths below resources, such as "QuillreelHelp/pgs2/productinfo.html";
    // a bare file name matches a file at the top level.
    explicit ScratchProgram(const QStringList& leftOut)
    {
        const QDir source(QDir(sourceRoot()).filePath(QStringLiteral("resources")));
        const QDir target(folder.file(QStringLiteral("resources")));
        QDirIterator it(source.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString relative = source.relativeFilePath(from);
            if (!leftOut.contains(relative)) {
                const QString to = target.filePath(relative);
                // The folder has to exist before the copy, and && keeps that order. A failure is
                // reported and the remaining files are still copied.
                EXPECT_TRUE(QDir().mkpath(QFileInfo(to).path()) && QFile::copy(from, to));
            }
        }
    }
    TempDir folder;
};

// Answers each question with the next answer, after running `whileAsked` once.
class AskingUi final : public MessagePresenter {
public:
    // install() hands back the presenter that was active until now, and the destructor puts it
    // back, so objects of this kind have to end in the reverse order of their creation.
    AskingUi()
        : previous_(MessagePresenter::install(this))
    { }
    ~AskingUi() override { MessagePresenter::install(previous_); }
    // A copy would put the earlier presenter back a second time when it was destroyed, perhaps
    // while the first object is still in use.
    AskingUi(const AskingUi&) = delete;
    AskingUi& operator=(const AskingUi&) = delete;

    void showMessage(const QString& text) override { messages.append(text); }
    MessageButton askQuestion(const MessageQuestion& question, QWidget* window) override
    {
        // Noted before whileAsked runs, so code in there already finds the question counted.
        questions.append(question);
        windows.append(window);
        if (whileAsked) {
            whileAsked();
        }
        // Without a prepared answer the reply is Action, which is "Resume Setup" in this
        // assistant. An unplanned question therefore keeps the window open and shows up in the
        // count of questions.
        if (answers.empty()) {
            return MessageButton::Action;
        }
        const MessageButton next = answers.front();
        answers.pop_front();
        return next;
    }

    QStringList messages;
    QList<MessageQuestion> questions;
    QList<QWidget*> windows;
    std::deque<MessageButton> answers;
    std::function<void()> whileAsked;

private:
    MessagePresenter* previous_;
};

class FirstRunAssistant : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test goes on without the pictures
        // that expectStep() compares.
        ASSERT_TRUE(GlobalImages::Initialize());
        appPreferences::Load();
    }
    void TearDown() override
    {
        // Null when the test has already closed the assistant and it has deleted itself. Otherwise
        // it is deleted here, while the application and the presenter, which are members of the
        // fixture, still exist.
        if (assistant) {
            assistant->setAttribute(Qt::WA_DeleteOnClose, false);
            delete assistant.data();
        }
    }

    // The window is created but not shown; tests that depend on real visibility, such as those
    // that close it, call show() themselves.
    wndInitialSetup* make()
    {
        assistant = new wndInitialSetup;
        assistant->ConfigureControls();
        return assistant;
    }

    // Presses Continue; on the licence step that may wait for the sheet, which the
    // script answers.
    void forward()
    {
        // On the licence step click() returns when the sheet has been answered. Without a limit, a
        // sheet that no script answers would block the test run for good.
        runWithinTimeLimit("Continue", 20s, [this] { assistant->btnForward->click(); });
    }

    [[nodiscard]] static QString imageKey(const QImage& image)
    {
        return QString::number(image.cacheKey());
    }

    // `where` is added to each failure message, as the same checks run many times within one test.
    void expectStep(int index, const char* where)
    {
        SCOPED_TRACE(where);
        // A fatal failure leaves this helper but not the test that called it.
        ASSERT_TRUE(assistant);
        EXPECT_EQ(assistant->CurrentIndex(), index);
        // isVisibleTo() tells whether the button would show if the assistant did, so the check
        // also works in tests that never show the window.
        EXPECT_EQ(assistant->btnBack->isVisibleTo(assistant), index != 0);
        EXPECT_EQ(assistant->btnForward->text(), index == 3 ? "Done" : "Continue");
        // The last step alone has a default button, and it is the one that then reads "Done".
        EXPECT_EQ(assistant->DefaultButton(), index == 3 ? assistant->btnForward : nullptr);
        EXPECT_EQ(assistant->btnForward->isDefault(), index == 3);
        const BackdropCanvas* marks[] = { assistant->cvsIntroduction, assistant->cvsReleaseNotes,
            assistant->cvsLicenseAgreement, assistant->cvsAdditional };
        const QLabel* captions[] = { assistant->lblIntroduction, assistant->lblReleaseNotes,
            assistant->lblLicenseAgreement, assistant->lblAdditional };
        for (int step = 0; step < 4; ++step) {
            // For index 2, marks 0 and 1 are finished, mark 2 is active and mark 3 is not
            // finished, while captions 0 to 2 are enabled. Equal cache keys mean the very same
            // image data, so no pixels need comparing.
            const QImage& expected = step < index ? GlobalImages::pSetupFinished
                : step == index                   ? GlobalImages::pSetupActive
                                                  : GlobalImages::pSetupFinishedNot;
            EXPECT_EQ(marks[step]->Backdrop().cacheKey(), expected.cacheKey()) << step;
            EXPECT_EQ(captions[step]->isEnabled(), step <= index) << step;
        }
        // The first two steps show an HTML page and the other two a pane of panMain. The page is
        // moved away and not hidden: the content area runs from (181, 37) to (598, 367), that is
        // 418 by 331 pixels, so a page filling it lies just outside the window at (-418, -331).
        const bool pageStep = index <= 1;
        EXPECT_EQ(assistant->panMain->isVisibleTo(assistant), !pageStep);
        EXPECT_EQ(assistant->htmlPage->pos(), pageStep ? QPoint(181, 37) : QPoint(-418, -331));
        if (!pageStep) {
            // The licence is pane 1 and the options are pane 2.
            EXPECT_EQ(assistant->panMain->currentIndex(), index == 2 ? 1 : 2);
        }
    }

    // Members are created in this order and destroyed in reverse, so both folder scopes are in
    // force before the application exists and until after it is gone.
    ConfigFolderScope config;
    TempFolderScope temporary;
    ScratchApp app { sourceRoot() };
    AskingUi ui;
    QPointer<wndInitialSetup> assistant;
};

TEST_F(FirstRunAssistant, AFirstStartTicksTheOptionsWritesNothingAndShowsTheIntroduction)
{
    // The test needs a configuration in which setup was never completed, or the ticks below would
    // prove nothing about a first start.
    ASSERT_FALSE(GlobalPreferences::CompletedInitialSetup);
    make();

    EXPECT_TRUE(assistant->chkSUCheckAtStartup->isChecked());
    EXPECT_TRUE(assistant->chkSCR->isChecked());
    EXPECT_TRUE(assistant->chkSCR->isEnabled());
    EXPECT_TRUE(assistant->chkUnsupportedAlert->isChecked());
    // Ticking the options while the window is being set up must not count as the user's choice, so
    // no preferences file may exist yet.
    EXPECT_FALSE(QFile::exists(config.file(GlobalPreferences::preferencesFileName())));
    // "[*]" is Qt's placeholder for the modified mark. It is removed from a copy of the title, not
    // from the window.
    EXPECT_EQ(assistant->windowTitle().remove(QStringLiteral("[*]")), "Quillreel 5 Setup");
    EXPECT_TRUE(assistant->GetWindowModifiedTVQ());
    expectStep(0, "first shown");
    EXPECT_TRUE(assistant->htmlPage->toPlainText().contains("Welcome to Quillreel"));
    EXPECT_TRUE(temporary.files().isEmpty());
    EXPECT_TRUE(assistant->txtSLA->ReadOnly());
    EXPECT_TRUE(assistant->txtSLA->Text().contains(QStringLiteral("1. ")));
    EXPECT_TRUE(ui.questions.isEmpty());

    // Clicked afterwards, an option is written at once.
    assistant->chkUnsupportedAlert->click();
    EXPECT_FALSE(GlobalPreferences::showUnsupportedWarning);
    assistant->chkSUCheckAtStartup->click();
    EXPECT_FALSE(GlobalPreferences::CheckUpdatesAtStartup);
    assistant->chkSCR->click();
    EXPECT_FALSE(GlobalPreferences::SCRInstallOnLaunch);
}

TEST_F(FirstRunAssistant, StepsGoForwardThroughTheAgreementAndBackWithoutLosingIt)
{
    make();
    int sheets = 0;
    ModalScript script;
    // Registered before any step is taken, because forward() does not return while the sheet is
    // open.
    script.at<wndAgreementConfirm>([&](wndAgreementConfirm* sheet) {
        ++sheets;
        sheet->btnAgree->click();
    });

    forward();
    expectStep(1, "release notes");
    EXPECT_TRUE(assistant->htmlPage->toPlainText().contains("Release"));
    forward();
    expectStep(2, "licence");
    EXPECT_FALSE(assistant->HasAgreed);
    // HasAgreed is still false, so Continue opens the sheet first; agreeing there also moves on to
    // step 3 without a second press.
    forward();
    EXPECT_EQ(sheets, 1);
    EXPECT_TRUE(assistant->HasAgreed);
    expectStep(3, "options");

    assistant->btnBack->click();
    expectStep(2, "back to the licence");
    // HasAgreed outlasts going back, so this press passes the licence without a sheet and the
    // count stays at 1.
    forward();
    EXPECT_EQ(sheets, 1) << "agreed once is agreed";
    expectStep(3, "options again");
    for (int step : { 2, 1, 0 }) {
        assistant->btnBack->click();
        expectStep(step, "back");
    }
    EXPECT_TRUE(assistant->htmlPage->toPlainText().contains("Welcome to Quillreel"));

    // Out of range: only the index changes.
    assistant->ChangePane(7);
    EXPECT_EQ(assistant->CurrentIndex(), 7);
    // The captions stay as step 0 left them. Had the rule for a step been applied to index 7, the
    // release notes caption would be enabled as well.
    EXPECT_EQ(assistant->lblIntroduction->isEnabled(), true);
    EXPECT_EQ(assistant->lblReleaseNotes->isEnabled(), false);
}

TEST_F(FirstRunAssistant, TheSheetTakesNoKeysAndReadLicenseLeavesTheStepUnagreed)
{
    make();
    assistant->show();
    assistant->ChangePane(2);
    QSize size;
    QList<QWidget*> tabOrder;
    bool openAfterKeysAndClose = false;
    ModalScript script;
    script.at<wndAgreementConfirm>([&](wndAgreementConfirm* sheet) {
        // Facts about the sheet are stored here and checked after forward(), when the sheet is no
        // longer there to ask.
        size = sheet->size();
        QWidget* w = sheet->btnReadLicense;
        for (int i = 0; i < 3; ++i) {
            tabOrder.append(w);
            // The focus chain is a ring that also holds widgets that Tab skips and may hold those
            // of other windows, so both kinds are stepped over. Starting from btnReadLicense,
            // three rounds record that button, Agree and Disagree.
            do {
                w = w->nextInFocusChain();
            } while (!(w->focusPolicy() & Qt::TabFocus) || w->window() != sheet);
        }
        sheet->btnAgree->setFocus();
        // Sent to the Agree button while it has the focus, where Return or Enter would normally
        // press a dialog's button and Escape would dismiss the dialog.
        for (const int key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape }) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(sheet->btnAgree, &press);
        }
        // Closing has to be refused too, so the sheet must still be visible and nothing agreed on
        // the next line.
        sheet->close();
        openAfterKeysAndClose = sheet->isVisible() && !assistant->HasAgreed;
        // This ends the sheet; without it forward() would run into its time limit.
        sheet->btnReadLicense->click();
    });
    forward();

    EXPECT_EQ(size, QSize(505, 180));
    ASSERT_EQ(tabOrder.size(), 3);
    EXPECT_EQ(tabOrder[1]->objectName(), "btnAgree");
    EXPECT_EQ(tabOrder[2]->objectName(), "btnDisagree");
    EXPECT_TRUE(openAfterKeysAndClose);
    EXPECT_FALSE(assistant->HasAgreed);
    expectStep(2, "after Read License");
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(FirstRunAssistant, DisagreeAsksToQuitResumeKeepsTheStepAndQuitClosesTheAssistant)
{
    make();
    assistant->show();
    assistant->ChangePane(2);
    // Set to true on purpose, so that finding it false later shows that disagreeing clears it.
    GlobalPreferences::CompletedInitialSetup = true;
    ModalScript script;
    script.at<wndAgreementConfirm>([](wndAgreementConfirm* sheet) { sheet->btnDisagree->click(); });
    // Action carries the caption "Resume Setup" and Cancel carries "Quit", so this first answer
    // keeps the assistant open.
    ui.answers = { MessageButton::Action };
    forward();

    ASSERT_EQ(ui.questions.size(), 1);
    const MessageQuestion& q = ui.questions.front();
    EXPECT_EQ(q.message, "If you cancel setup this software will exit.");
    EXPECT_EQ(q.explanation, "Setup will resume next time this software is launched.");
    EXPECT_EQ(q.icon, MessageIcon::Stop);
    EXPECT_TRUE(q.cancelVisible);
    EXPECT_EQ(q.cancelCaption, "Quit");
    EXPECT_EQ(q.actionCaption, "Resume Setup");
    EXPECT_EQ(ui.windows.front(), assistant.data()) << "asked as a sheet of the assistant";
    EXPECT_FALSE(visibleWindow<wndAgreementConfirm>()) << "the agreement sheet went first";
    ASSERT_TRUE(assistant);
    EXPECT_TRUE(assistant->isVisible());
    EXPECT_FALSE(assistant->HasAgreed);
    EXPECT_FALSE(GlobalPreferences::CompletedInitialSetup);
    expectStep(2, "resumed");

    // The second refusal gets a script of its own, and this time the answer is to quit.
    ModalScript again;
    again.at<wndAgreementConfirm>([](wndAgreementConfirm* sheet) { sheet->btnDisagree->click(); });
    ui.answers = { MessageButton::Cancel };
    forward();
    EXPECT_EQ(ui.questions.size(), 2);
    EXPECT_FALSE(GlobalPreferences::CompletedInitialSetup);
    // Deferred deletions wait for an event loop, and none is running here, so they are delivered
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(assistant.isNull()) << "closed and deleted after its handler had returned";
}

TEST_F(FirstRunAssistant, ACloseBeforeDoneAsksOnceAndDoneCompletesTheSetup)
{
    make();
    assistant->show();
    assistant->ChangePane(3);
    // Unticked before the interrupted close, to show that resuming keeps the choice and that Done
    // leaves it stored.
    assistant->chkSCR->click();
    bool stillOpenWhileAsked = false;
    // Runs inside the first question. If the nested close() asked as well, the count of questions
    // would go beyond 1; the window must simply stay open.
    ui.whileAsked = [&] {
        // A second request while the question is on screen asks nothing more.
        assistant->close();
        stillOpenWhileAsked = assistant->isVisible();
    };
    ui.answers = { MessageButton::Action };
    assistant->close();

    EXPECT_EQ(ui.questions.size(), 1);
    EXPECT_TRUE(stillOpenWhileAsked);
    ASSERT_TRUE(assistant);
    EXPECT_TRUE(assistant->isVisible());
    // The message is released once answered, so nothing of the first question is left over when
    // setup resumes.
    EXPECT_FALSE(assistant->wMsg.has_value());
    expectStep(3, "resumed");
    EXPECT_FALSE(assistant->chkSCR->isChecked());

    // From here on no close is attempted from within a question, so the count below depends on
    // Done alone.
    ui.whileAsked = nullptr;
    assistant->btnForward->click();
    EXPECT_EQ(ui.questions.size(), 1) << "Done asks nothing";
    EXPECT_TRUE(GlobalPreferences::CompletedInitialSetup);
    EXPECT_FALSE(GlobalPreferences::SCRInstallOnLaunch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(assistant.isNull());
}

// Does not use the fixture, whose application reads the complete resources; this one needs a
// program folder with two pages and the large icon left out.
TEST(FirstRunAssistantPages, MissingPagesShowTheirFallbackTexts)
{
    ConfigFolderScope config;
    TempFolderScope temporary;
    ScratchProgram program({ QStringLiteral("QuillreelHelp/pgs2/productinfo.html"),
        QStringLiteral("QuillreelHelp/pgs2/releasenotes.html"),
        QStringLiteral("picAppIcon_384x384.png") });
    ScratchApp app(program.folder.path());
    ASSERT_TRUE(GlobalImages::Initialize());
    RecordingUi ui;
    QPointer<wndInitialSetup> assistant = new wndInitialSetup;
    assistant->ConfigureControls();

    EXPECT_EQ(assistant->htmlPage->toPlainText(), "Product information is unavailable.");
    assistant->btnForward->click();
    EXPECT_EQ(assistant->htmlPage->toPlainText(), "Release notes are unavailable.");
    assistant->btnBack->click();
    EXPECT_EQ(assistant->htmlPage->toPlainText(), "Product information is unavailable.");
    // Introduction, release notes and introduction again make three temporary pages, so the
    // fallback text is written anew on each visit.
    EXPECT_EQ(assistant->htmlPage->TemporaryPages().size(), 3) << "read again on every entry";
    EXPECT_TRUE(ui.messages.isEmpty());
    // Without its icon the assistant simply has no backdrop; the user gets no message about it.
    EXPECT_TRUE(assistant->Backdrop().isNull());

    // Deleted by hand and before the last check, because the temporary pages have to be gone
    // together with the window.
    assistant->setAttribute(Qt::WA_DeleteOnClose, false);
    delete assistant.data();
    EXPECT_TRUE(temporary.files().filter(QStringLiteral("quillreel-page")).isEmpty());
}

TEST_F(FirstRunAssistant, PaintsItsGreysTheFrameAroundTheContentAndAFaintIcon)
{
    make();
    // Rebuilding the colour from its RGB value gives it the same form as the colours read from the
    // image, so == compares like with like.
    const QColor frame = QColor(assistant->palette().color(QPalette::Dark).rgb());
    // One column and one row larger than the area expected to be painted, and transparent at
    // first, so pixels left alone can be told by their alpha of 0.
    QImage painted(621, 418, QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    {
        // The braces end the painter before any pixel of the image is read.
        QPainter g(&painted);
        assistant->Event_Paint(g);
    }
    const auto rgb = [&painted](int x, int y) { return QColor(painted.pixel(x, y)); };

    // The four corners and one inner point of the content area. The frame runs one pixel outside
    // it, at columns 180 and 599 and rows 36 and 368.
    for (const QPoint p : { QPoint(181, 37), QPoint(598, 37), QPoint(181, 367), QPoint(598, 367),
             QPoint(400, 200) }) {
        EXPECT_EQ(rgb(p.x(), p.y()), QColor(245, 245, 245)) << p.x() << "," << p.y();
    }
    for (int y = 36; y <= 368; y += 4) {
        EXPECT_EQ(rgb(180, y), frame) << y;
        EXPECT_EQ(rgb(599, y), frame) << y;
    }
    // Starts at 300 to stay clear of the icon: 384 pixels wide and drawn from -114, it ends at
    // column 269.
    for (int x = 300; x <= 599; x += 3) {
        EXPECT_EQ(rgb(x, 36), frame) << x;
        EXPECT_EQ(rgb(x, 368), frame) << x;
    }
    // Points just right of, above and below the frame, and the last pixel that is painted at the
    // bottom right.
    for (const QPoint p :
        { QPoint(600, 200), QPoint(400, 35), QPoint(400, 369), QPoint(619, 416) }) {
        EXPECT_EQ(rgb(p.x(), p.y()), QColor(232, 232, 232)) << p.x() << "," << p.y();
    }
    // The last column and row are the window's own.
    EXPECT_EQ(qAlpha(painted.pixel(620, 200)), 0);
    EXPECT_EQ(qAlpha(painted.pixel(300, 417)), 0);

    // The icon's opaque pixels keep alpha 35, drawn 114 pixels out of the left edge and
    // centred vertically.
    const QImage original
        = QImage(sourceRoot() + QStringLiteral("/resources/picAppIcon_384x384.png"))
              .convertToFormat(QImage::Format_ARGB32);
    const QImage& faint = assistant->Backdrop();
    ASSERT_EQ(faint.size(), original.size());
    // For an icon 384 pixels high this is (418 - 384) / 2 = 17.
    const int top = (418 - faint.height()) / 2;
    int checked = 0;
    for (int y = 0; y < faint.height() && checked < 20; y += 7) {
        // Columns 114 to 283 of the icon land on window columns 0 to 169, left of the frame, where
        // the plain grey of 232 lies beneath. Sampling stops after 20 opaque pixels.
        for (int x = 114; x < 114 + 170 && checked < 20; x += 5) {
            const QRgb source = original.pixel(x, y);
            // Every alpha is lowered by 220 and stops at 0: 255 becomes 35, while 100 becomes 0.
            EXPECT_EQ(qAlpha(faint.pixel(x, y)), std::max(0, qAlpha(source) - 220));
            // The blend below assumes an alpha of exactly 35, which holds for pixels that were
            // fully opaque.
            if (qAlpha(source) != 255) {
                continue;
            }
            ++checked;
            const QColor shown = rgb(x - 114, top + y);
            // The usual mix at alpha 35 over grey 232: a black channel gives 51040 / 255 = 200 and
            // a white one 59965 / 255 = 235. The tolerance of 2 allows for rounding while
            // painting.
            const auto blend = [&](int icon) { return (icon * 35 + 232 * 220) / 255; };
            EXPECT_NEAR(shown.red(), blend(qRed(source)), 2);
            EXPECT_NEAR(shown.green(), blend(qGreen(source)), 2);
            EXPECT_NEAR(shown.blue(), blend(qBlue(source)), 2);
        }
    }
    // Without this the test would pass even if no opaque pixel had been found and no colour
    // compared.
    EXPECT_GT(checked, 0);
}

} // namespace
