// The transition preview of the project window: a movie of the current slide's
// transition, written by a worker into the temporary folder and handed to the desktop.
#include "mainwindow/SlideWindowFixture.h"

#include "platform/media/MovieProbe.h"
#include "support/DesktopRecorder.h"
#include "support/TempFolderScope.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

class TransitionPreview : public SlideWindow {
protected:
    void SetUp() override
    {
        SlideWindow::SetUp();
        ProjectModel& project = window->project();
        project.myFrameRate = 30.0;
        project.myCodec = QStringLiteral("png ");
        project.myQuality = 768;
        project.myDepth = 0;
    }

    // A slide whose picture is a solid colour.
    std::shared_ptr<QRLSlide> addPictureSlide(const QString& name, const QColor& colour)
    {
        auto slide = makeSlide(name);
        QImage picture(96, 64, QImage::Format_RGB32);
        picture.fill(colour);
        EXPECT_TRUE(picture.save(slide->mFile.filePath(), "PNG"));
        slide->TitleShow = false;
        slide->BackColor = Qt::black;
        addSlide(slide);
        return slide;
    }

    // Clicks Preview and waits until the button is enabled again.
    void preview()
    {
        window->btnSlideTransitionPreview()->click();
        ASSERT_TRUE(
            waitFor([&] { return window->btnSlideTransitionPreview()->isEnabled(); }, 60000));
    }

    TempFolderScope temporary;
};

QColor centreOf(const QImage& picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// No transition, or a code no effect answers to: the message and no file.
TEST_F(TransitionPreview, WithoutAnEffectItSaysSoAndWritesNothing)
{
    const auto slide = addPictureSlide(QStringLiteral("a.png"), Qt::red);
    list()->SetListIndex(0);
    DesktopRecorder desktop(true);
    for (const std::int32_t code : { 0, 12345 }) {
        slide->Transition = code;
        ui.messages.clear();
        window->btnSlideTransitionPreview()->click();
        EXPECT_EQ(ui.messages,
            QList<QString> { QStringLiteral(
                "Cannot create a transition preview.\n\nA transition was not selected.") });
        EXPECT_TRUE(window->btnSlideTransitionPreview()->isEnabled());
    }
    EXPECT_TRUE(temporary.files().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// A 2-second cross-fade at 30 frames a second, from the last row into black: a .mov file
// of the temporary folder with 61 square samples, handed to the desktop. The button waits
// for it; the project is not marked.
TEST_F(TransitionPreview, TheLastRowFadesIntoBlackInAMovieHandedToTheDesktop)
{
    addPictureSlide(QStringLiteral("b.png"), Qt::blue);
    const auto slide = addPictureSlide(QStringLiteral("a.png"), Qt::red);
    slide->Transition = -1;
    slide->TransitionDuration = 2.0;
    list()->SetListIndex(1);
    DesktopRecorder desktop(true);
    bool disabledWhileRunning = false;
    window->btnSlideTransitionPreview()->click();
    disabledWhileRunning = !window->btnSlideTransitionPreview()->isEnabled();
    ASSERT_TRUE(waitFor([&] { return window->btnSlideTransitionPreview()->isEnabled(); }, 60000));
    EXPECT_TRUE(disabledWhileRunning);

    ASSERT_EQ(desktop.opened.size(), 1);
    const QString path = desktop.opened.front().toLocalFile();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".mov")));
    EXPECT_EQ(temporary.files(), QStringList { QFileInfo(path).fileName() });
    const media::testing::ProbedMovie movie = media::testing::probeMovie(path);
    const media::testing::ProbedStream* video = movie.firstOfType(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->codecTag, QStringLiteral("png "));
    EXPECT_EQ(video->widthPixels, 192);
    EXPECT_EQ(video->heightPixels, 192);
    ASSERT_EQ(video->samples.size(), 61U);
    EXPECT_NEAR(video->samples.back().durationSeconds, 1.0 / 30.0, 0.001);
    const std::vector<QImage> frames = media::testing::decodePictures(path);
    ASSERT_EQ(frames.size(), 61U);
    EXPECT_EQ(centreOf(frames.front()), QColor(Qt::red));
    EXPECT_EQ(centreOf(frames.back()), QColor(Qt::black));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// A length of 0 gives one picture; a slide whose picture was deleted previews against
// black; every click leaves a file of its own.
TEST_F(TransitionPreview, ZeroLengthMissingPictureAndTwoClicks)
{
    const auto slide = addPictureSlide(QStringLiteral("a.png"), Qt::red);
    addPictureSlide(QStringLiteral("b.png"), Qt::green);
    slide->Transition = 1;
    slide->TransitionDuration = 0.0;
    list()->SetListIndex(0);
    DesktopRecorder desktop(true);
    preview();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(media::testing::decodePictures(desktop.opened[0].toLocalFile()).size(), 1U);

    ASSERT_TRUE(QFile::remove(slide->mFile.filePath()));
    slide->TransitionDuration = 1.0;
    preview();
    ASSERT_EQ(desktop.opened.size(), 2);
    const std::vector<QImage> frames
        = media::testing::decodePictures(desktop.opened[1].toLocalFile());
    ASSERT_EQ(frames.size(), 31U);
    EXPECT_EQ(centreOf(frames.front()), QColor(Qt::black));
    EXPECT_EQ(centreOf(frames.back()), QColor(Qt::green));
    EXPECT_EQ(temporary.files().size(), 2);
}

// The desktop cannot open it: the message with the code, and the file stays. A codec
// that cannot write: the track message, and no file.
TEST_F(TransitionPreview, FailuresAreShownAndOnlyAFinishedMovieStays)
{
    const auto slide = addPictureSlide(QStringLiteral("a.png"), Qt::red);
    slide->Transition = -1;
    slide->TransitionDuration = 0.1;
    list()->SetListIndex(0);
    {
        DesktopRecorder desktop(false);
        preview();
        ASSERT_EQ(ui.messages.size(), 1);
        EXPECT_TRUE(ui.messages[0].startsWith(
            QStringLiteral("Could not launch movie at destination.\n\nError Code: ")));
        EXPECT_EQ(temporary.files().size(), 1);
    }
    QDir(temporary.path()).removeRecursively();
    QDir().mkpath(temporary.path());
    ui.messages.clear();
    window->project().myCodec = QStringLiteral("????");
    DesktopRecorder desktop(true);
    preview();
    EXPECT_EQ(ui.messages,
        QList<QString> {
            QStringLiteral("Could not create video track for transition preview movie.") });
    EXPECT_TRUE(temporary.files().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Closing the window stops a running preview and removes its unfinished file.
TEST_F(TransitionPreview, ClosingTheWindowStopsThePreviewAndRemovesItsFile)
{
    const auto slide = addPictureSlide(QStringLiteral("a.png"), Qt::red);
    slide->Transition = -1;
    slide->TransitionDuration = 999.9;
    list()->SetListIndex(0);
    DesktopRecorder desktop(true);
    window->ShowTVQ();
    window->btnSlideTransitionPreview()->click();
    ASSERT_TRUE(waitFor([&] { return !temporary.files().isEmpty(); }, 20000));
    window->close();
    EXPECT_TRUE(temporary.files().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
