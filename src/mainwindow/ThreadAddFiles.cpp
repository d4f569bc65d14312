#include "mainwindow/ThreadAddFiles.h"

#include "foundation/FileReferences.h"
#include "mainwindow/AddFilesQueue.h"
#include "mainwindow/ImportedSlide.h"
#include "mainwindow/OrderedDecodes.h"
#include "mainwindow/wndMain.h"
#include "model/QRLSlide.h"
#include "moviebuild/ProgressReporter.h"
#include "moviebuild/wndProgress.h"
#include "platform/files/ItemKind.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

#include <array>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// The counter and the detail line change with every item; the sheet shows the latest
// values at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(33);
// Slides go to the window when this many are ready, or when the oldest has waited this
// long, so rows appear steadily without a call per slide.
constexpr std::size_t kSlidesPerDelivery = 32;
constexpr auto kDeliveryInterval = std::chrono::milliseconds(50);

// Kinds that are programs or their parts, never entered nor imported.
const std::array<QString, 6> kSkippedKinds {
    QStringLiteral("Application"),
    QStringLiteral("package"),
    QStringLiteral("Installer package"),
    QStringLiteral("Widget"),
    QStringLiteral("Bundle"),
    QStringLiteral("Plug-in"),
};

bool isSkippedKind(const QString& kind)
{
    if (kind.isEmpty()) {
        return false;
    }
    for (const QString& skipped : kSkippedKinds) {
        if (kind.compare(skipped, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QByteArray lastComponent(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A path that survives the trip through text: only such a file can be found again by
// the slide that names it.
bool isTextPath(const QByteArray& path)
{
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

} // namespace

// The sheet's counter and detail line, coalesced to the latest values.
class ThreadAddFiles::ScanProgress {
public:
    explicit ScanProgress(ProgressReporter* reporter)
        : reporter_(reporter)
    { }

    void taken(qint64 count, const QByteArray& path)
    {
        count_ = count;
        path_ = path;
        dirty_ = true;
        if (Clock::now() - lastShown_ >= kProgressInterval) {
            show();
        }
    }

    // The final values, whenever they were last shown.
    void finish()
    {
        if (dirty_) {
            show();
        }
    }

private:
    void show()
    {
        dirty_ = false;
        lastShown_ = Clock::now();
        if (reporter_ == nullptr) {
            return;
        }
        reporter_->setStatus(QStringLiteral("Files Scanned: ") + QString::number(count_));
        reporter_->setMiniStatus(
            GlobalMethods::UnixPathTVQ(QFileInfo(QFile::decodeName(path_)), true));
    }

    ProgressReporter* reporter_;
    qint64 count_ = 0;
    QByteArray path_;
    bool dirty_ = false;
    Clock::time_point lastShown_ {};
};

ThreadAddFiles::ThreadAddFiles(QObject* parent)
    : ThreadTVQ(parent)
{ }

ThreadAddFiles::~ThreadAddFiles()
{
    // The thread must end before the members it uses go.
    cancelAndWait();
}

bool ThreadAddFiles::cancelRequested() const
{
    return isCancelled() || (reporter_ && reporter_->isCancelled());
}

bool ThreadAddFiles::Thread_Initialize()
{
    auto reporter = callOnUiThread([this]() -> std::shared_ptr<ProgressReporter> {
        if (!wParent) {
            return nullptr;
        }
        auto* sheet = new wndProgress(wParent.data());
        sheet->wParent = wParent.data();
        sheet->lblMessage->setText(QStringLiteral("Adding slides to slideshow..."));
        // A maximum of 0: the walk does not count the files in advance.
        sheet->progStatus->setRange(0, 0);
        sheet->progStatus->setValue(0);
        sheet->lblStatus->setText(QStringLiteral("Files Scanned: 0"));
        sheet->lblMiniStatus->setText(QString());
        sheet->iThreadType = 0;
        // Registered before the thread can end: the finish step needs the stop.
        sheet->FollowThread(this, [this] { return sErrors; });
        wProg = sheet;
        sheet->ShowWithinTVQ(wParent.data(), true);
        return sheet->Reporter();
    });
    if (!reporter || !*reporter) {
        return false; // the window is being torn down
    }
    reporter_ = *reporter;
    return true;
}

bool ThreadAddFiles::Thread_DoTasks()
{
    const auto cancelled = [this] { return cancelRequested(); };
    AddFilesQueue queue(xFiles);
    OrderedDecodes decodes;
    ScanProgress progress(reporter_.get());
    std::vector<std::shared_ptr<QRLSlide>> ready;
    Clock::time_point oldestReady {};

    const auto collect = [&](ImportedSlide result) {
        if (!result.slide) {
            sErrors << result.error;
            return;
        }
        if (ready.empty()) {
            oldestReady = Clock::now();
        }
        ready.push_back(std::move(result.slide));
    };
    const auto deliverWhenDue = [&] {
        while (std::optional<ImportedSlide> result = decodes.takeReady()) {
            collect(std::move(*result));
        }
        if (ready.size() >= kSlidesPerDelivery
            || (!ready.empty() && Clock::now() - oldestReady >= kDeliveryInterval)) {
            deliver(ready);
        }
    };

    qint64 scanned = 0;
    bool stopped = false;
    while (std::optional<AddFilesQueue::Item> item = queue.take(cancelled)) {
        progress.taken(++scanned, item->path);
        const QByteArray name = lastComponent(item->path);
        const bool hidden = name.startsWith('.');
        if (!hidden) {
            const QString kind = item->isFolder
                ? PosixFiles::folderKind(QFile::decodeName(name))
                : PosixFiles::fileKind(QFile::decodeName(item->path));
            if (isSkippedKind(kind)) {
                // Packages are never entered.
            } else if (item->isFolder) {
                queue.enter(*item);
            } else {
                const QFileInfo file(QFile::decodeName(item->path));
                if (!isTextPath(item->path)) {
                    decodes.addResult({ nullptr, ImportedSlide::previewFailed(file.fileName()) });
                } else {
                    while (decodes.full()) {
                        collect(decodes.takeNext());
                    }
                    decodes.add(file);
                }
            }
        }
        deliverWhenDue();
        if (cancelRequested()) {
            stopped = true;
            break;
        }
    }
    stopped = stopped || cancelRequested();

    // Every file taken before the end or the cancel gives its slide or its message.
    while (!decodes.empty()) {
        collect(decodes.takeNext());
    }
    deliver(ready);
    progress.finish();
    return !stopped;
}

void ThreadAddFiles::deliver(std::vector<std::shared_ptr<QRLSlide>>& slides)
{
    if (slides.empty()) {
        return;
    }
    const auto rows = callOnUiThread([window = wParent, slides]() -> std::vector<std::int32_t> {
        std::vector<std::int32_t> added;
        if (!window) {
            return added;
        }
        added.reserve(slides.size());
        for (const std::shared_ptr<QRLSlide>& slide : slides) {
            added.push_back(window->addUpdateFrameRow(window->AdoptImportedSlide(slide)));
        }
        return added;
    });
    slides.clear();
    if (rows) {
        iUpdateRows.insert(iUpdateRows.end(), rows->begin(), rows->end());
    }
}

void ThreadAddFiles::Thread_Finish(bool /*result*/)
{
    // Also after Cancel: the slides that arrived are changes of the project.
    if (!iUpdateRows.empty()) {
        (void)callOnUiThread([window = wParent] {
            if (window) {
                window->SetWindowModifiedTVQ(true);
            }
        });
    }
    WantsToCloseWindow = true;
}
