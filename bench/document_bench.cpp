// Times reading and writing project documents of many slides, to show that both grow
// in proportion to the number of slides: every look-up of a slide by its ID is
// constant in time.
//
// Usage: bench_document_bench [largest slide count, 40000 by default]
// Prints, for a quarter, a half and all of the count: the document's size, the processor
// time to read it into a project and to write the project back as text, each also per
// slide. Processor time, as other programs sharing the machine stretch wall time.
#include "foundation/MessageBox.h"
#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <memory>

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
    for (int i = 0; i < slides; ++i) {
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->mFile = QFileInfo(picture);
        slide->sName = QStringLiteral("Slide %1").arg(i + 1);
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

    std::printf("%8s %10s %10s %12s %10s %12s\n", "slides", "MiB", "read cpu s", "us/slide",
        "write cpu s", "us/slide");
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
        std::printf("%8d %10.1f %10.2f %12.1f %10.2f %12.1f\n", slides,
            static_cast<double>(written.toUtf8().size()) / (1024.0 * 1024.0), readSeconds,
            readSeconds * 1e6 / slides, writeSeconds, writeSeconds * 1e6 / slides);
    }
    MessagePresenter::install(nullptr);
    return 0;
}
