#include "foundation/MessageBox.h"
#include "foundation/Beep.h"
#include "foundation/FileDialogs.h"
#include "foundation/myFileTypes.h"

#include "support/RecordingUi.h"

#include <gtest/gtest.h>

#include "foundation/ThreadTVQ.h"
#include "support/TimeLimit.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

using namespace GlobalMethods;

namespace {

TEST(MsgBoxUTF8, RemovesNulsAndSwapsQuotesOnlyWhenAsked)
{
    RecordingUi ui;
    const QString withNuls = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b's")
        + QChar(u'\0') + QChar(u'\0') + QStringLiteral(" <b>x</b>");
    MsgBoxUTF8(withNuls, false);
    MsgBoxUTF8(QStringLiteral("don't"), true);
    MsgBoxUTF8(QStringLiteral("don't"), false);
    ASSERT_EQ(ui.messages.size(), 3);
    EXPECT_EQ(ui.messages[0], QStringLiteral("ab's <b>x</b>"));
    EXPECT_EQ(ui.messages[1], QStringLiteral("don\"t"));
    EXPECT_EQ(ui.messages[2], QStringLiteral("don't"));
}

// A worker whose one step runs the given work.
class WorkerRunning : public ThreadTVQ {
public:
    explicit WorkerRunning(std::function<void()> work)
        : work_(std::move(work))
    { }
    ~WorkerRunning() override { cancelAndWait(); }

protected:
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override
    {
        work_();
        return true;
    }
    void Thread_Finish(bool) override { }

private:
    std::function<void()> work_;
};

// Records the box and the thread it was shown on; can hold the box open.
struct ThreadRecorder final : MessagePresenter {
    QThread* shownOn = nullptr;
    QString text;
    std::function<void()> whileShown = [] {};
    void showMessage(const QString& shown) override
    {
        shownOn = QThread::currentThread();
        text = shown;
        whileShown();
    }
    MessageButton askQuestion(const MessageQuestion&, QWidget*) override
    {
        return MessageButton::Action;
    }
};

TEST(MsgBoxUTF8, AWorkersBoxIsShownOnTheUserInterfaceThread)
{
    ThreadRecorder recorder;
    MessagePresenter* previous = MessagePresenter::install(&recorder);
    std::atomic<bool> returned = false;
    WorkerRunning worker([&returned] {
        MsgBoxUTF8(QStringLiteral("from a worker"), false);
        returned = true;
    });
    ASSERT_TRUE(worker.Run());
    EXPECT_TRUE(waitFor([&] { return returned.load(); }));
    MessagePresenter::install(previous);
    EXPECT_EQ(recorder.shownOn, QThread::currentThread());
    EXPECT_EQ(recorder.text, QStringLiteral("from a worker"));
}

// The interface waits for a worker that waits for its box: the teardown releases the
// worker instead of both waiting for ever, and the box is never shown late.
TEST(MsgBoxUTF8, AWorkerWaitingForItsBoxIsReleasedWhenTornDown)
{
    ThreadRecorder recorder;
    MessagePresenter* previous = MessagePresenter::install(&recorder);
    std::atomic<bool> asking = false;
    std::atomic<bool> returned = false;
    {
        WorkerRunning worker([&] {
            asking = true;
            MsgBoxUTF8(QStringLiteral("never shown"), false);
            QFileInfo chosen = GetOpenFolderItemTVQ(
                QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("QuickTime Document"));
            returned = chosen.filePath().isEmpty();
        });
        ASSERT_TRUE(worker.Run());
        while (!asking) {
            QThread::msleep(1);
        }
        runWithinTimeLimit("a worker's teardown while it waits for a box", std::chrono::seconds(30),
            [&worker] { worker.cancelAndWait(); });
    }
    QCoreApplication::sendPostedEvents();
    MessagePresenter::install(previous);
    EXPECT_TRUE(returned);
    EXPECT_EQ(recorder.shownOn, nullptr);
}

// Only workers may wait for the interface: any other thread's box is dropped, never
// waited for.
TEST(MsgBoxUTF8, AThreadThatIsNoWorkerDoesNotWait)
{
    ThreadRecorder recorder;
    MessagePresenter* previous = MessagePresenter::install(&recorder);
    std::thread other([] { MsgBoxUTF8(QStringLiteral("dropped"), false); });
    other.join();
    QCoreApplication::sendPostedEvents();
    MessagePresenter::install(previous);
    EXPECT_EQ(recorder.shownOn, nullptr);
}

TEST(Seams, RecorderAnswersQuestionsDialogsAndCountsBeeps)
{
    RecordingUi ui;
    ui.questionAnswers = { MessageButton::Cancel };
    MessageQuestion question;
    question.message = QStringLiteral("Delete Slide?");
    question.cancelVisible = true;
    EXPECT_EQ(askMessageDialog(question), MessageButton::Cancel);
    EXPECT_EQ(askMessageDialog(question), MessageButton::Action);
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(ui.questions[0].message, QStringLiteral("Delete Slide?"));

    systemBeep();
    systemBeep();
    EXPECT_EQ(ui.beeps, 2);

    ui.fileAnswers = { QFileInfo(QStringLiteral("/tmp/a.qrl")) };
    EXPECT_EQ(GetOpenFolderItemTVQ(QStringLiteral("Open Project"), {}, myFileTypes::EveryFile())
                  .filePath(),
        QStringLiteral("/tmp/a.qrl"));
    // Cancelled: no file.
    EXPECT_TRUE(
        GetOpenFolderItemTVQ(QStringLiteral("Choose an Audio File"), {}, {}).filePath().isEmpty());
    EXPECT_TRUE(selectFolderDialog(QStringLiteral("t"), QStringLiteral("p")).filePath().isEmpty());
    ASSERT_EQ(ui.fileDialogs.size(), 3);
    EXPECT_EQ(ui.fileDialogs[0].filter, QStringLiteral("All Files"));
    EXPECT_EQ(ui.fileDialogs[2].kind, RecordingUi::FileDialogRequest::Kind::Folder);
}

TEST(Seams, RecorderPutsThePreviousPresentersBack)
{
    RecordingUi outer;
    {
        RecordingUi inner;
        MsgBoxUTF8(QStringLiteral("inner"), false);
    }
    MsgBoxUTF8(QStringLiteral("outer"), false);
    systemBeep();
    ASSERT_EQ(outer.messages.size(), 1);
    EXPECT_EQ(outer.messages[0], QStringLiteral("outer"));
    EXPECT_EQ(outer.beeps, 1);
}

TEST(GetSaveFolderItemTVQ, BoundsTheSuggestedNameTo255Bytes)
{
    const QString e = QString(QChar(0xE9)); // two bytes in UTF-8
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // four bytes, two UTF-16 units
    const struct {
        QString suggested;
        QString offered;
    } cases[] = {
        { QStringLiteral("untitled project.qrl"), QStringLiteral("untitled project.qrl") },
        { QString(300, u'a'), QString(255, u'a') },
        { QString(300, u'a') + ".mov", QString(251, u'a') + ".mov" },
        { "version 1" + QString(300, u'x') + ".5 final",
            QStringLiteral("version 1") + QString(255 - 9 - 8, u'x') + ".5 final" },
        { QStringLiteral("name."), QStringLiteral("name.") },
        // Bytes, not characters: 200 two-byte letters are 400 bytes.
        { e.repeated(200) + ".mov", e.repeated(125) + ".mov" },
        // Never half a character: 251 bytes left for the stem, 1 + 62 * 4 = 249 fit.
        { "a" + emoji.repeated(100) + ".mov", "a" + emoji.repeated(62) + ".mov" },
        // An "extension" that cannot fit is cut like a name without one.
        { "a." + QString(300, u'b'), "a." + QString(253, u'b') },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suggested.toStdString());
        RecordingUi ui;
        ui.fileAnswers = { QFileInfo(QStringLiteral("/tmp/chosen.mov")) };
        const QFileInfo chosen = GetSaveFolderItemTVQ(QStringLiteral("Slideshow Destination"),
            QStringLiteral("Choose a location to save this slideshow movie"),
            myFileTypes::QuickTimeDocument(), c.suggested);
        EXPECT_EQ(chosen.filePath(), QStringLiteral("/tmp/chosen.mov"));
        ASSERT_EQ(ui.fileDialogs.size(), 1);
        EXPECT_EQ(ui.fileDialogs[0].suggestedName, c.offered);
        EXPECT_LE(ui.fileDialogs[0].suggestedName.toUtf8().size(), 255);
        EXPECT_EQ(ui.fileDialogs[0].filter, QStringLiteral("QuickTime Document"));
    }
}

TEST(GetSaveFolderItemTVQ, TheDesktopDialogGivesANameTypedWithoutExtensionTheTypes)
{
    myFileTypes::Initialize();
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString suffixOffered = QStringLiteral("(no dialog)");
    // Answers the dialog once it is up, as a person who types "trip" would.
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        answer.stop();
        suffixOffered = dialog->defaultSuffix();
        dialog->selectFile(folder.filePath(QStringLiteral("trip")));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    answer.start();
    QFileInfo chosen;
    runWithinTimeLimit("the save dialog", std::chrono::seconds(20), [&] {
        chosen = GetSaveFolderItemTVQ(QStringLiteral("Save Project"), QString(),
            myFileTypes::QRLDoc(), QStringLiteral("untitled project.qrl"));
    });
    EXPECT_EQ(suffixOffered, QStringLiteral("qrl"));
    EXPECT_EQ(chosen.filePath(), folder.filePath(QStringLiteral("trip.qrl")));
    EXPECT_TRUE(FileType::defaultSuffixFor(myFileTypes::EveryFile()).isEmpty());
    EXPECT_EQ(FileType::defaultSuffixFor(myFileTypes::QuickTimeDocument()), QStringLiteral("mov"));
}

} // namespace
