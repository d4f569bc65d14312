#include "mainwindow/wndMain.h"

#include "controls/ListBoxStriped.h"
#include "controls/UtilityButtonBar.h"
#include "mainwindow/SlideListBox.h"
#include "mainwindow/ThreadAddFiles.h"
#include "model/QRLSlide.h"
#include "moviebuild/ThreadBuildSlideshow.h"
#include "moviebuild/wndErrors.h"
#include "moviebuild/wndProgress.h"
#include "platform/picture/MarkedPicture.h"
#include "platform/picture/OrientedJpeg.h"
#include "support/HostileFiles.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

void writePicture(const QString& path, int width = 32, int height = 24)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(markedPicture(width, height).save(path, "PNG"));
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// A worker that is never started: a job the window holds.
class IdleJob : public ThreadTVQ {
protected:
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override { return true; }
    void Thread_Finish(bool) override { }
};

// Watches the progress sheets of the program: runs onShow while a sheet is being shown
// (the job waits for it then), and notes what the sheet and the project showed as the
// sheet closed.
class SheetWatcher : public QObject {
public:
    explicit SheetWatcher(const wndMain& window)
        : window_(window)
    {
        qApp->installEventFilter(this);
    }
    ~SheetWatcher() override { qApp->removeEventFilter(this); }
    SheetWatcher(const SheetWatcher&) = delete;
    SheetWatcher& operator=(const SheetWatcher&) = delete;

    std::function<void(wndProgress&)> onShow;
    int sheetsShown = 0;
    QString counterAtClose;
    QString messageAtClose;
    int rowsAtClose = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* sheet = qobject_cast<wndProgress*>(watched);
        if (sheet == nullptr) {
            return false;
        }
        if (event->type() == QEvent::Show) {
            ++sheetsShown;
            if (onShow) {
                onShow(*sheet);
            }
        } else if (event->type() == QEvent::Close && rowsAtClose < 0) {
            counterAtClose = sheet->lblStatus->text();
            messageAtClose = sheet->lblMessage->text();
            rowsAtClose = window_.project().rowCount();
        }
        return false;
    }

private:
    const wndMain& window_;
};

QStringList rowsOf(const wndErrors& log)
{
    QStringList rows;
    for (int i = 0; i < log.lstErrors->topLevelItemCount(); ++i) {
        rows << log.lstErrors->topLevelItem(i)->text(0);
    }
    return rows;
}

class wndMainImportTest : public ::testing::Test {
protected:
    RecordingUi ui;
    TempDir files;
    std::unique_ptr<wndMain> window;

    void SetUp() override
    {
        window = std::make_unique<wndMain>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->iThisNewDocCount = 1;
        window->LoadDataFromFileString(QString(), false);
    }

    void TearDown() override
    {
        for (wndErrors* log : wndErrors::LogsFor(window.get())) {
            delete log;
        }
        window.reset();
    }

    QString file(const QString& name) const { return files.file(name); }

    // Imports the items and runs the event loop until the window has let go of the job.
    void import(const QList<QFileInfo>& items)
    {
        window->AddFiles(items);
        ASSERT_FALSE(window->myAddThread.isNull());
        ASSERT_TRUE(waitFor([this] { return window->myAddThread.isNull(); }, 30000));
    }

    // The names of the slides in row order, with their unique IDs; the list's rows must
    // name the same slides.
    QStringList slides() const
    {
        QStringList names;
        const ProjectModel& project = window->project();
        const SlideListBox* list = window->lstSlides();
        EXPECT_EQ(list->topLevelItemCount(), project.rowCount());
        for (std::int32_t row = 0; row < project.rowCount(); ++row) {
            const auto slide = project.slideOfRow(row);
            names << slide->sName + QLatin1Char('#') + QString::number(slide->UniqueID);
            if (const QTreeWidgetItem* item = list->topLevelItem(row)) {
                EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), slide->UniqueID);
            }
        }
        return names;
    }

    // Drops the items on the slide list as a drag from another program would, with a
    // text clip beside them when one is given.
    void drop(const QList<QUrl>& urls, const QString& text = QString())
    {
        QMimeData dragged;
        dragged.setUrls(urls);
        if (!text.isEmpty()) {
            dragged.setText(text);
        }
        QWidget* target = window->lstSlides()->viewport();
        // As with a real drag, the list is entered before the drop.
        QDragEnterEvent enter(
            QPoint(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    [[nodiscard]] wndErrors* onlyLog() const
    {
        const QList<wndErrors*> logs = wndErrors::LogsFor(window.get());
        return logs.size() == 1 ? logs.front() : nullptr;
    }
};

// A dropped folder: hidden files and packages are skipped silently, a text file is
// named in the error log, the folder's pictures come before those of its subfolder, and
// every item taken is counted.
TEST_F(wndMainImportTest, FolderGivesItsPicturesInWalkOrder)
{
    const QString folder = file(QStringLiteral("holiday"));
    writePicture(folder + QStringLiteral("/b.png"));
    writePicture(folder + QStringLiteral("/.x.png"));
    writeBytes(folder + QStringLiteral("/notes.txt"), "Holiday notes\n");
    writePicture(folder + QStringLiteral("/App.app/icon.png"));
    writePicture(folder + QStringLiteral("/sub/a.png"));

    SheetWatcher watcher(*window);
    import({ QFileInfo(folder) });

    EXPECT_EQ(slides(), QStringList({ "b.png#1", "a.png#2" }));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("2 slides"));
    EXPECT_EQ(watcher.sheetsShown, 1);
    EXPECT_EQ(watcher.counterAtClose, QStringLiteral("Files Scanned: 7"));
    EXPECT_EQ(watcher.messageAtClose, QStringLiteral("Adding slides to slideshow..."));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    wndErrors* log = onlyLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Error Log: 1 error"));
    EXPECT_EQ(rowsOf(*log), QStringList({ "Preview failed for \"notes.txt\"" }));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(wndProgress::IsOpenFor(window.get()));
}

// Only the files that still exist come in, in the drag's order; anything else in the drag
// is ignored without a word.
TEST_F(wndMainImportTest, DropTakesTheFilesThatExist)
{
    writePicture(file(QStringLiteral("kept.png")));
    writePicture(file(QStringLiteral("deleted.png")));
    writePicture(file(QStringLiteral("folder/inside.png")));
    const QUrl deleted = QUrl::fromLocalFile(file(QStringLiteral("deleted.png")));
    ASSERT_TRUE(QFile::remove(file(QStringLiteral("deleted.png"))));

    drop({ QUrl::fromLocalFile(file(QStringLiteral("folder"))),
             QUrl(QStringLiteral("https://example.com/picture.png")), deleted,
             QUrl::fromLocalFile(file(QStringLiteral("kept.png"))) },
        QStringLiteral("a text clip"));
    ASSERT_FALSE(window->myAddThread.isNull());
    ASSERT_TRUE(waitFor([this] { return window->myAddThread.isNull(); }, 30000));

    EXPECT_EQ(slides(), QStringList({ "kept.png#1", "inside.png#2" }));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("2 slides"));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(wndErrors::LogsFor(window.get()).isEmpty());

    // A drag with nothing that exists starts nothing.
    drop({ deleted, QUrl(QStringLiteral("https://example.com/")) }, QStringLiteral("clip"));
    EXPECT_TRUE(window->myAddThread.isNull());
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(wndMainImportTest, FolderItemsComeInNaturalOrder)
{
    for (const char* name : { "img10.jpg", "IMG2.jpg", "img1.jpg" }) {
        writePicture(file(QStringLiteral("set/") + QLatin1String(name)));
    }
    import({ QFileInfo(file(QStringLiteral("set"))) });
    EXPECT_EQ(slides(), QStringList({ "img1.jpg#1", "IMG2.jpg#2", "img10.jpg#3" }));
}

// The slide of one file: its full shown size, 5 seconds, and both pictures fitted
// without enlarging, upright.
TEST_F(wndMainImportTest, ProcessFileMakesACompleteSlide)
{
    writePicture(file(QStringLiteral("wide.png")), 640, 480);
    writePicture(file(QStringLiteral("small.png")), 40, 30);
    ASSERT_TRUE(writeOrientedJpeg(file(QStringLiteral("turned.jpg")), markedPicture(640, 480), 6));

    const struct {
        const char* name;
        QSize size;
        QSize thumbnail;
        QSize preview;
        QPoint blueInPreview;
    } cases[] = {
        { "wide.png", QSize(640, 480), QSize(64, 48), QSize(192, 144), QPoint(4, 4) },
        { "small.png", QSize(40, 30), QSize(40, 30), QSize(40, 30), QPoint(2, 2) },
        { "turned.jpg", QSize(480, 640), QSize(48, 64), QSize(144, 192), QPoint(140, 4) },
    };
    std::int32_t expectedID = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        const QFileInfo source(file(QString::fromUtf8(c.name)));
        const std::int32_t id = window->ProcessFile(source, errors);
        EXPECT_EQ(id, ++expectedID);
        EXPECT_TRUE(errors.isEmpty());
        const auto slide = window->project().slideWithUID(id);
        ASSERT_NE(slide, nullptr);
        EXPECT_EQ(slide->Width, c.size.width());
        EXPECT_EQ(slide->Height, c.size.height());
        EXPECT_EQ(slide->Duration, 5.0);
        EXPECT_EQ(slide->Kind, 0);
        EXPECT_EQ(slide->mFile.filePath(), source.filePath());
        EXPECT_EQ(slide->sName, QString::fromUtf8(c.name));
        EXPECT_EQ(slide->pPreview.size(), c.thumbnail);
        EXPECT_EQ(slide->pPreviewLarge.size(), c.preview);
        EXPECT_TRUE(isBlue(slide->pPreviewLarge.pixel(c.blueInPreview)));
        EXPECT_EQ(slide->Transition, QRLSlide::kDefaultTransition);
    }
    // ProcessFile neither marks the project nor gives a row beyond the model's own.
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

TEST_F(wndMainImportTest, ProcessFileNamesWhatGivesNoSlide)
{
    writeBytes(file(QStringLiteral("damaged.jpg")), QByteArray("\xff\xd8\xff\xe0", 4) + "junk");
    writeBytes(file(QStringLiteral("notes.txt")), "text");
    QStringList errors;
    EXPECT_EQ(window->ProcessFile(QFileInfo(file(QStringLiteral("damaged.jpg"))), errors), -1);
    EXPECT_EQ(window->ProcessFile(QFileInfo(file(QStringLiteral("notes.txt"))), errors), -1);
    EXPECT_EQ(errors,
        QStringList(
            { "Read picture failed for \"damaged.jpg\"", "Preview failed for \"notes.txt\"" }));
    EXPECT_TRUE(window->project().xSlides().empty());
}

// Nothing in the walk can block it: FIFOs and devices are never opened, links to folders
// are not followed, broken links are ignored, and a link to a picture imports it.
TEST_F(wndMainImportTest, HostileItemsNeitherBlockNorLoop)
{
    const QString folder = file(QStringLiteral("mixed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    HostileFiles hostile(folder);
    ASSERT_TRUE(hostile.isValid());
    writePicture(file(QStringLiteral("elsewhere/target.png")));
    ASSERT_TRUE(QFile::link(
        file(QStringLiteral("elsewhere/target.png")), folder + QStringLiteral("/link.png")));
    ASSERT_TRUE(QFile::link(folder, folder + QStringLiteral("/parent")));
    ASSERT_TRUE(
        QFile::link(file(QStringLiteral("gone.png")), folder + QStringLiteral("/broken.png")));
    writeBytes(folder + QStringLiteral("/damaged.jpg"), QByteArray("\xff\xd8\xff\xe0", 4) + "x");

    runWithinTimeLimit("import of hostile items", 60s, [&] {
        SheetWatcher watcher(*window);
        import({ QFileInfo(folder), QFileInfo(hostile.fifo()) });
        EXPECT_EQ(slides(), QStringList({ "target.png#1" }));
        // mixed, fifo.jpg (given), damaged.jpg, fifo.jpg, folder.jpg, link.png, terminal
        // (ptmx) and zero: parent and broken.png are not items.
        EXPECT_EQ(watcher.counterAtClose, QStringLiteral("Files Scanned: 8"));
        wndErrors* log = onlyLog();
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(rowsOf(*log),
            QStringList({ "Preview failed for \"fifo.jpg\"",
                "Read picture failed for \"damaged.jpg\"", "Preview failed for \"fifo.jpg\"",
                "Preview failed for \"ptmx\"", "Preview failed for \"zero\"" }));
    });
}

// A name that is not valid text cannot be found again from the slide: it gives a message.
TEST_F(wndMainImportTest, NamesThatAreNotTextGiveAMessage)
{
    const QByteArray folder = QFile::encodeName(file(QStringLiteral("odd")));
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(folder)));
    const QByteArray odd = folder + "/caf\xe9.png";
    {
        QBuffer encoded;
        encoded.open(QIODevice::WriteOnly);
        ASSERT_TRUE(markedPicture(8, 6).save(&encoded, "PNG"));
        const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(
            ::write(fd, encoded.data().constData(), encoded.data().size()), encoded.data().size());
        ::close(fd);
    }
    import({ QFileInfo(QFile::decodeName(folder)) });
    EXPECT_TRUE(slides().isEmpty());
    wndErrors* log = onlyLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(
        rowsOf(*log), QStringList({ QStringLiteral("Preview failed for \"caf\uFFFD.png\"") }));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// The kernel's own file systems are not walked: they count as unreadable folders.
TEST_F(wndMainImportTest, StaysOutOfKernelFileSystems)
{
    runWithinTimeLimit("import of /proc, /sys and /dev", 60s, [&] {
        SheetWatcher watcher(*window);
        import({ QFileInfo(QStringLiteral("/proc")), QFileInfo(QStringLiteral("/sys")),
            QFileInfo(QStringLiteral("/dev")) });
        EXPECT_EQ(watcher.counterAtClose, QStringLiteral("Files Scanned: 3"));
        EXPECT_TRUE(slides().isEmpty());
        EXPECT_TRUE(wndErrors::LogsFor(window.get()).isEmpty());
        EXPECT_FALSE(window->GetWindowModifiedTVQ());
    });
}

TEST_F(wndMainImportTest, RefusedWithABeepWhileAJobRuns)
{
    writePicture(file(QStringLiteral("a.png")));
    for (const bool importRuns : { true, false }) {
        SCOPED_TRACE(importRuns);
        auto* job = importRuns ? static_cast<ThreadTVQ*>(new IdleJob())
                               : new ThreadBuildSlideshow(window.get());
        if (importRuns) {
            window->myAddThread = job;
        } else {
            window->myBuildThread = static_cast<ThreadBuildSlideshow*>(job);
        }
        const int beeps = ui.beeps;
        SheetWatcher watcher(*window);
        window->AddFiles({ QFileInfo(file(QStringLiteral("a.png"))) });
        EXPECT_EQ(ui.beeps, beeps + 1);
        EXPECT_EQ(window->myAddThread.data(), importRuns ? job : nullptr);
        window->myAddThread = nullptr;
        window->myBuildThread = nullptr;
        delete job;
        EXPECT_FALSE(waitFor([&] { return watcher.sheetsShown > 0; }, 200));
    }
    EXPECT_TRUE(window->project().xSlides().empty());
}

// Cancel is looked at after every item, skipped ones included: the walk ends after the
// item it was on. The slides made so far stay and mark the project modified; none
// arrives after the sheet closed.
TEST_F(wndMainImportTest, CancelStopsAfterTheCurrentItem)
{
    writePicture(file(QStringLiteral("first.png")));
    writePicture(file(QStringLiteral("second.png")));
    writePicture(file(QStringLiteral(".hidden1.png")));
    writePicture(file(QStringLiteral(".hidden2.png")));
    const QFileInfo first(file(QStringLiteral("first.png")));
    const QFileInfo second(file(QStringLiteral("second.png")));
    const QFileInfo hidden1(file(QStringLiteral(".hidden1.png")));
    const QFileInfo hidden2(file(QStringLiteral(".hidden2.png")));

    const struct {
        const char* what;
        QList<QFileInfo> items;
        QStringList slides;
        bool modified;
    } cases[] = {
        { "after a picture", { first, hidden1, hidden2, second }, { "first.png#1" }, true },
        { "inside a run of hidden files", { hidden1, hidden2, second }, {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        SheetWatcher watcher(*window);
        // Pressed while the sheet appears, before the walk takes its first item.
        watcher.onShow = [](wndProgress& sheet) { sheet.btnCancel->click(); };
        import(c.items);
        EXPECT_EQ(slides(), c.slides);
        EXPECT_EQ(watcher.counterAtClose, QStringLiteral("Files Scanned: 1"));
        EXPECT_EQ(window->GetWindowModifiedTVQ(), c.modified);
        EXPECT_TRUE(wndErrors::LogsFor(window.get()).isEmpty());
        EXPECT_EQ(watcher.rowsAtClose, window->project().rowCount());
        waitFor([] { return false; }, 50);
        EXPECT_EQ(watcher.rowsAtClose, window->project().rowCount());
        EXPECT_FALSE(wndProgress::IsOpenFor(window.get()));
    }
}

// A window closed while its import runs takes the job down with it, waiting for nothing
// that the import might still hand it.
TEST_F(wndMainImportTest, WindowTornDownWhileImporting)
{
    for (int i = 0; i < 40; ++i) {
        writePicture(file(QStringLiteral("many/p%1.png").arg(i)), 400, 300);
    }
    runWithinTimeLimit("teardown during an import", 60s, [&] {
        window->AddFiles({ QFileInfo(file(QStringLiteral("many"))) });
        waitFor([this] { return window->project().rowCount() > 0; }, 10000);
        window.reset();
    });
}

} // namespace
