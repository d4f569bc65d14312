#pragma once

// A small project made by the tests: solid-colour pictures written as PNG files,
// slides of a few tenths of a second, a 64 x 48 movie at a lossless codec, so that
// every picture of a built movie can be compared exactly.

#include "model/ProjectModel.h"
#include "model/QRLSlide.h"
#include "platform/media/AudioExportSettings.h"
#include "support/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <memory>
#include <utility>

namespace buildtest {

inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;

inline const QByteArray& aacSettings()
{
    static const QByteArray settings
        = media::AudioExportSettings { QStringLiteral("mp4a"), 44100, 2, 16, 128000 }.toBytes();
    return settings;
}

struct SlideSpec {
    SlideSpec(QString slideName, QColor pictureColour, double seconds = 1.0,
        std::int32_t transitionCode = 0, double transitionLength = 0.0, bool pictureMissing = false,
        QString sound = QString(), bool loop = false)
        : name(std::move(slideName))
        , colour(pictureColour)
        , durationSeconds(seconds)
        , transition(transitionCode)
        , transitionSeconds(transitionLength)
        , missingPicture(pictureMissing)
        , soundPath(std::move(sound))
        , soundLoop(loop)
    { }

    QString name;
    QColor colour;
    double durationSeconds;
    std::int32_t transition;
    double transitionSeconds;
    bool missingPicture;
    QString soundPath;
    bool soundLoop;
};

inline ProjectModel makeProject(const TempDir& dir, const std::vector<SlideSpec>& specs,
    double framesPerSecond = 30.0, const QString& codec = QStringLiteral("png "))
{
    ProjectModel project;
    project.myMovieWidth = kWidth;
    project.myMovieHeight = kHeight;
    project.myFrameRate = framesPerSecond;
    project.myCodec = codec;
    project.myQuality = 768;
    project.myDepth = 0;
    project.mySoundType = QStringLiteral("mpg4");
    project.mySoundVend = QStringLiteral("appl");
    project.mySoundBinSettings = aacSettings();
    for (const SlideSpec& spec : specs) {
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = project.generatenewSlideUID();
        slide->sName = spec.name;
        slide->TitleShow = false;
        slide->Duration = spec.durationSeconds;
        slide->Transition = spec.transition;
        slide->TransitionDuration = spec.transitionSeconds;
        slide->SoundLoop = spec.soundLoop;
        if (!spec.soundPath.isEmpty()) {
            slide->SoundFile = QFileInfo(spec.soundPath);
        }
        const QString picture = dir.file(QStringLiteral("slide-%1.png").arg(slide->UniqueID));
        if (!spec.missingPicture) {
            QImage image(kWidth, kHeight, QImage::Format_RGB32);
            image.fill(spec.colour);
            image.save(picture, "PNG");
        }
        slide->mFile = QFileInfo(picture);
        project.addSlide(slide);
    }
    return project;
}

// Points the system's temporary folder at a folder of the test while it lives, so a
// test can see every temporary file a build leaves behind.
class TemporaryFolderScope {
public:
    explicit TemporaryFolderScope(const QString& folder)
        : had_(qEnvironmentVariableIsSet("TMPDIR"))
        , previous_(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~TemporaryFolderScope()
    {
        if (had_) {
            qputenv("TMPDIR", previous_);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    TemporaryFolderScope(const TemporaryFolderScope&) = delete;
    TemporaryFolderScope& operator=(const TemporaryFolderScope&) = delete;

private:
    bool had_;
    QByteArray previous_;
};

// The files of a folder, hidden ones included.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The colour at the centre of a picture.
inline QColor centre(const QImage& picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

} // namespace buildtest
