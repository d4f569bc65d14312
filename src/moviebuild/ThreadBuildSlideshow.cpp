#include "moviebuild/ThreadBuildSlideshow.h"

#include "moviebuild/BuildObserver.h"
#include "moviebuild/ProgressReporter.h"
#include "moviebuild/SlideshowBuild.h"
#include "moviebuild/wndProgress.h"
#include "foundation/ErrorCodeHandler.h"
#include "platform/media/AudioExporter.h"
#include "platform/media/AudioSettingsPrompt.h"
#include "platform/system/DesktopBrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

// Hands the sheet's texts to the reporter and reads Cancel from the sheet and from
// the thread itself (a window that is torn down cancels its job).
class ThreadBuildSlideshow::Observer : public BuildObserver {
public:
    explicit Observer(ThreadBuildSlideshow& thread)
        : thread_(thread)
    { }

    void buildMessage(const QString& text) override
    {
        if (thread_.reporter_) {
            thread_.reporter_->setMessage(text);
        }
    }
    void buildStatus(const QString& text) override
    {
        if (thread_.reporter_) {
            thread_.reporter_->setStatus(text);
        }
    }
    void buildMiniStatus(const QString& text) override
    {
        if (thread_.reporter_) {
            thread_.reporter_->setMiniStatus(text);
        }
    }
    void buildProgressValue(int value) override
    {
        if (thread_.reporter_) {
            thread_.reporter_->setValue(value);
        }
    }
    void buildProgressMaximum(int maximum) override
    {
        if (thread_.reporter_) {
            thread_.reporter_->setMaximum(maximum);
        }
    }
    bool buildCancelled() override { return thread_.cancelRequested(); }

    void soundSettingsChanged(const QByteArray& settings) override
    {
        (void)thread_.callOnUiThread([store = thread_.StoreSoundSettings, settings] {
            if (store) {
                store(settings);
            }
        });
    }

private:
    ThreadBuildSlideshow& thread_;
};

// The settings dialog of a conversion runs on the user-interface thread while the
// build waits; a window torn down meanwhile releases the wait with no answer.
class ThreadBuildSlideshow::UiSettingsPrompt : public media::AudioSettingsPrompt {
public:
    explicit UiSettingsPrompt(ThreadBuildSlideshow& thread)
        : thread_(thread)
    { }

    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter& exporter, const media::AudioStreamFormat& source) override
    {
        // The job may run after the build stopped waiting, so it owns what it shows.
        auto shown = std::make_shared<const media::AudioExporter>(exporter.subType(),
            exporter.manufacturer(), exporter.name(), exporter.info(), exporter.version(),
            exporter.muxerName(), exporter.fileExtension(), exporter.codecChoices(),
            exporter.defaultSettings());
        media::AudioSettingsPrompt* answerer = thread_.SettingsPromptOnUi;
        QPointer<QWidget> parent = thread_.wParent;
        auto answer = thread_.callOnUiThread(
            [shown, source, answerer, parent]() -> std::optional<media::AudioExportSettings> {
                if (answerer != nullptr) {
                    return answerer->ask(*shown, source);
                }
                media::DialogAudioSettingsPrompt dialog(parent.data());
                return dialog.ask(*shown, source);
            });
        return answer ? *answer : std::nullopt;
    }

private:
    ThreadBuildSlideshow& thread_;
};

ThreadBuildSlideshow::ThreadBuildSlideshow(QObject* parent)
    : ThreadTVQ(parent)
    , prompt_(std::make_unique<UiSettingsPrompt>(*this))
{ }

ThreadBuildSlideshow::~ThreadBuildSlideshow()
{
    // The thread must end before the build and the prompt it uses go.
    cancelAndWait();
}

media::AudioSettingsPrompt& ThreadBuildSlideshow::SettingsPrompt()
{
    return *prompt_;
}

bool ThreadBuildSlideshow::cancelRequested() const
{
    return isCancelled() || (reporter_ && reporter_->isCancelled());
}

bool ThreadBuildSlideshow::Thread_Initialize()
{
    auto reporter = callOnUiThread([this]() -> std::shared_ptr<ProgressReporter> {
        auto* sheet = new wndProgress(wParent.data());
        sheet->wParent = wParent;
        sheet->lblMessage->setText(QStringLiteral("Building slideshow..."));
        sheet->progStatus->setRange(0, 100);
        sheet->progStatus->setValue(0);
        sheet->lblStatus->setText(QStringLiteral("Slides built: 0"));
        sheet->lblMiniStatus->setText(QStringLiteral("Total frames compiled: 0"));
        sheet->iThreadType = 1;
        // Registered before the thread can end: the finish step needs the stop.
        sheet->FollowThread(this, [this] { return sErrors; });
        wProg = sheet;
        sheet->ShowWithinTVQ(wParent.data(), true);
        return sheet->Reporter();
    });
    if (!reporter) {
        return false; // the window is being torn down
    }
    reporter_ = *reporter;
    return true;
}

bool ThreadBuildSlideshow::Thread_DoTasks()
{
    if (!build) {
        return false;
    }
    Observer observer(*this);
    const bool written = build->run(&observer);
    sErrors << build->errors();
    return written;
}

std::int32_t ThreadBuildSlideshow::launchMovie()
{
    // A fresh look at the destination: the file of that name in its folder now.
    const QFileInfo destination = build->destination();
    const QString path = QDir(destination.absolutePath()).filePath(destination.fileName());
    struct stat found { };
    if (::stat(QFile::encodeName(path).constData(), &found) != 0) {
        return ErrorCodeHandler::FileErrorCodeFromErrno(errno);
    }
    const QUrl url = QUrl::fromLocalFile(path);
    const auto opened = callOnUiThread([url] { return DesktopBrowser::openUrl(url); });
    // The desktop found no application that opens it.
    return opened.value_or(false) ? 0 : ErrorCodeHandler::FileErrorCodeFromErrno(ENOEXEC);
}

void ThreadBuildSlideshow::Thread_Finish(bool result)
{
    if (result && build) {
        if (reporter_) {
            reporter_->setMessage(QStringLiteral("Launching slideshow movie..."));
        }
        if (const std::int32_t code = launchMovie(); code != 0) {
            sErrors << QStringLiteral("Could not launch movie at destination. (Error Code: ")
                    + QString::number(code) + QLatin1Char(')');
        }
    }
    if (build) {
        if (const std::int32_t code = build->deleteTemporaryMovie(); code != 0) {
            sErrors << QStringLiteral("Could not delete temporary movie file (Error Code: ")
                    + QString::number(code) + QLatin1Char(')');
        }
    }
    WantsToCloseWindow = true;
}
