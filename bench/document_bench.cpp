// Times reading, writing and building project documents of many slides, to show that
// all three grow in proportion to the number of slides: every look-up of a slide by its
// ID is constant in time.
//
// Usage: bench_document_bench [largest slide count, 40000 by default]
// Prints, for a quarter, a half and all of the count: the document's size, the processor
// time to read it into a project, to write the project back as text and to build it into
// a movie, each also per slide. Processor time, as other programs sharing the machine
// stretch wall time. The movie is small (64 x 48, one cross-faded picture between
// slides) so that the engine's own bookkeeping, not the encoder, is what grows.
#include "foundation/MessageBox.h"
#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"
#include "moviebuild/SlideshowBuild.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

namespace {

// A message box nobody sees: a slide discarded here would be a fault of the bench.
class Silent : public MessagePresenter {
public:
    void showMessage(const QString& text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    MessageButton askQuestion(const MessageQuestion&, QWidget*) override
    {
        return MessageButton::Cancel;
    }
};

QString documentOf(int slides, const QString& picture)
{
    ProjectModel project;
    ProjectDocument::load(project, QString());
    project.myMovieWidth = 64;
    project.myMovieHeight = 48;
    project.myFrameRate = 10.0;
    project.myCodec = QStringLiteral("mp4v");
    project.myQuality = 512;
    for (int i = 0; i < slides; ++i) {
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->mFile = QFileInfo(picture);
        slide->sName = QStringLiteral("Slide %1").arg(i + 1);
        slide->Duration = 1.0;
        slide->TransitionDuration = 0.1;
        project.addSlide(slide);
    }
    return ProjectDocument::documentText(project);
}

double processorSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Builds the project as the program does, on a worker thread while this thread's event
// loop serves anything the build hands to it. False, with the reason on the error output,
// when no finished movie came of it.
bool build(const ProjectModel& project, const QString& destination)
{
    SlideshowBuild movie(project.deepCopy());
    if (movie.prepareDestination(QFileInfo(destination)) != 0 || !movie.createTrack()) {
        std::fprintf(stderr, "cannot start a build into %s\n", qPrintable(destination));
        return false;
    }
    bool built = false;
    QEventLoop loop;
    std::jthread worker([&] {
        built = movie.run(nullptr);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    for (const QString& error : movie.errors()) {
        std::fprintf(stderr, "build error: %s\n", qPrintable(error));
    }
    return built && movie.errors().isEmpty() && movie.deleteTemporaryMovie() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Silent silent;
    MessagePresenter::install(&silent);
    bool countOk = true;
    const int largest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&countOk) : 40000;
    if (!countOk || largest < 4 || largest > 1000000) {
        std::fprintf(stderr, "usage: %s [largest slide count, 4 to 1000000]\n", argv[0]);
        return 2;
    }
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("slide.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::gray);
    if (!folder.isValid() || !image.save(picture)) {
        std::fprintf(stderr, "cannot make the picture the slides name\n");
        return 1;
    }

    std::printf("%8s %8s %11s %9s %11s %9s %11s %9s\n", "slides", "MiB", "read cpu s", "us/slide",
        "write cpu s", "us/slide", "build cpu s", "us/slide");
    for (const int slides : { largest / 4, largest / 2, largest }) {
        const QString text = documentOf(slides, picture);
        double start = processorSeconds();
        ProjectModel project;
        ProjectDocument::load(project, text);
        const double readSeconds = processorSeconds() - start;
        if (project.rowCount() != slides) {
            std::fprintf(stderr, "read %d slides of %d\n", project.rowCount(), slides);
            return 1;
        }
        start = processorSeconds();
        const QString written = ProjectDocument::documentText(project);
        const double writeSeconds = processorSeconds() - start;
        start = processorSeconds();
        if (!build(project, folder.filePath(QStringLiteral("movie.mov")))) {
            return 1;
        }
        const double buildSeconds = processorSeconds() - start;
        std::printf("%8d %8.1f %11.2f %9.1f %11.2f %9.1f %11.2f %9.1f\n", slides,
            static_cast<double>(written.toUtf8().size()) / (1024.0 * 1024.0), readSeconds,
            readSeconds * 1e6 / slides, writeSeconds, writeSeconds * 1e6 / slides, buildSeconds,
            buildSeconds * 1e6 / slides);
    }
    MessagePresenter::install(nullptr);
    return 0;
}
