/*
 * Calls App's handlers for new, opened and activated documents directly and checks the project
 * windows, recent files, messages and held-back documents that result. The fixture starts with
 * loading switched off, so documents open at once; the start-up test switches it on again for its
 * first half. Answers to file dialogs are queued in ui before the action that asks, and messages
 * are collected as texts, so no test waits for a person.
 */
#include "ProgramFixture.h"

#include "foundation/myFileTypes.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// The program after a successful start-up, without running the start-up itself.
class OpenDocument : public ProgramFixture {
protected:
    void SetUp() override
    {
        // The base set-up turns bStillLoading on, so it has to run before the flag is cleared
        // below; in the other order documents would be held back.
        ProgramFixture::SetUp();
        myFileTypes::Initialize();
        GlobalMethods::bStillLoading = false;
    }
};

const QString kNotFound
    = QStringLiteral("Quillreel could not find the specified database on the disk to open.\n\n"
                     "The project may have been been moved, deleted, or renamed.");

} // namespace

TEST_F(OpenDocument, UntitledProjectsAreNumberedForTheWholeRun)
{
    app._FileNew_Action();
    app._FileNew_Action();
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project", "untitled project 2" }));
    closeAllWindows();
    EXPECT_TRUE(App::ProjectWindows().isEmpty());

    // Opening documents uses up no number.
    app.Event_OpenDocument(document(QStringLiteral("a.qrl")));
    closeAllWindows();
    // Numbers 1 and 2 were used above, and closing their windows gives neither back, so this
    // project is number 3.
    EXPECT_TRUE(app._FileNew_Action());
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project 3" }));
    EXPECT_EQ(app.NewDocCount, 3);
    EXPECT_TRUE(app.RecentFiles().size() == 1);
}

TEST_F(OpenDocument, MissingDocumentsAreReportedWithTheirFullPath)
{
    // Inside the home folder, where a shortened path would start with "~".
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(files.path()));
    const QString gone = files.file(QStringLiteral("projects/gone.qrl"));
    app.Event_OpenDocument(QFileInfo(gone));
    // An empty QFileInfo has no path to name, so the expected message is the bare text without a
    // path after it.
    app.Event_OpenDocument(QFileInfo());
    qputenv("HOME", home);

    EXPECT_EQ(messages.texts, QStringList({ kNotFound + "\n\n" + gone, kNotFound }));
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    EXPECT_TRUE(app.RecentFiles().isEmpty());
}

TEST_F(OpenDocument, AnUnreadableDocumentIsNamedWithItsErrorCode)
{
    // A folder is unreadable as a document even to root; a FIFO would block the reader.
    ASSERT_TRUE(QDir().mkpath(files.file(QStringLiteral("x.qrl"))));
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(files.file(QStringLiteral("pipe.qrl"))).constData(), 0600), 0);
    const QFileInfo listed = document(QStringLiteral("listed.qrl"));
    app.AddFileToRecent(listed);
    int recentChanges = 0;
    // Connected after listed.qrl has been added, so that addition is not counted; the later zero
    // speaks of the two failed opens alone.
    QObject::connect(&app, &App::recentMenuChanged, [&] { ++recentChanges; });

    app.Event_OpenDocument(QFileInfo(files.file(QStringLiteral("x.qrl"))));
    app.Event_OpenDocument(QFileInfo(files.file(QStringLiteral("pipe.qrl"))));

    const QString reason
        = QStringLiteral(" could not be opened for reading.\n\n"
                         "Please ensure you have adequate permissions.\n\nError: ");
    EXPECT_EQ(messages.texts,
        QStringList({ "The project \"x.qrl\"" + reason + "-21",
            "The project \"pipe.qrl\"" + reason + QString::number(-ENODEV) }));
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    EXPECT_EQ(recentChanges, 0);
    EXPECT_EQ(app.RecentFiles().size(), 1);
}

TEST_F(OpenDocument, AnOpenProjectComesToTheFrontInsteadOfASecondWindow)
{
    const QFileInfo trip = document(QStringLiteral("trip.qrl"));
    const QFileInfo other = document(QStringLiteral("other.qrl"));
    app.Event_OpenDocument(trip);
    app.Event_OpenDocument(other);
    // projectTitles sorts its result, so this order says nothing about the order of opening. The
    // front of the recent list does: other.qrl was opened last.
    ASSERT_EQ(projectTitles(), QStringList({ "other.qrl", "trip.qrl" }));
    ASSERT_EQ(app.RecentFiles().front().fileName(), "other.qrl");
    int recentChanges = 0;
    QObject::connect(&app, &App::recentMenuChanged, [&] { ++recentChanges; });

    // The same file by another path.
    ASSERT_TRUE(QDir().mkpath(files.file(QStringLiteral("sub"))));
    // The folder has to exist for this path to resolve. It leads back to trip.qrl, which must be
    // recognised as open although the text of the path differs.
    app.Event_OpenDocument(QFileInfo(files.file(QStringLiteral("sub/../trip.qrl"))));

    EXPECT_EQ(projectTitles(), QStringList({ "other.qrl", "trip.qrl" }));
    EXPECT_EQ(app.RecentFiles().front().fileName(), "other.qrl");
    EXPECT_EQ(recentChanges, 0);
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(OpenDocument, DocumentsAreHeldBackUntilStartUpEnds)
{
    GlobalMethods::bStillLoading = true;
    const QFileInfo trip = document(QStringLiteral("trip.qrl"));
    app.Event_OpenDocument(trip);
    app.Event_OpenDocument(trip);
    app.Event_Activate();
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    EXPECT_EQ(GlobalMethods::HaltedDocuments, QList<QFileInfo>({ trip, trip }));

    GlobalMethods::bStillLoading = false;
    app.EventLoadedPrefs();
    // Both requests were held, the repeated one included, yet one window results: by the time the
    // second is handled the project is already open.
    EXPECT_EQ(projectTitles(), QStringList({ "trip.qrl" }));
    EXPECT_TRUE(GlobalMethods::HaltedDocuments.isEmpty());
}

TEST_F(OpenDocument, ActivationOpensAnUntitledProjectOnlyWhenNoProjectIsOpen)
{
    app.Event_Activate();
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project" }));
    app.Event_Activate();
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project" }));

    // Another start of the program with nothing to open is an activation.
    closeAllWindows();
    app.HandleHandover({});
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project 2" }));
}

TEST_F(OpenDocument, FileOpenAsksForAnyFileAndOpensTheChoice)
{
    // With no answer queued the action still returns true, opens no project and shows no message.
    EXPECT_TRUE(app._FileOpen_Action());
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    EXPECT_EQ(ui.fileDialogs[0].kind, RecordingUi::FileDialogRequest::Kind::Open);
    EXPECT_EQ(ui.fileDialogs[0].title, "Open Project");
    EXPECT_EQ(ui.fileDialogs[0].prompt, "");
    EXPECT_EQ(ui.fileDialogs[0].filter, "All Files");
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    EXPECT_TRUE(messages.texts.isEmpty());

    ui.fileAnswers.push_back(document(QStringLiteral("chosen.qrl")));
    EXPECT_TRUE(app._FileOpen_Action());
    EXPECT_EQ(projectTitles(), QStringList({ "chosen.qrl" }));
}
