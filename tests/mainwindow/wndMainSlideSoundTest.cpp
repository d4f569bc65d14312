// The slide sound editor: a sound is tested with the project's audio export component on
// a worker and attached to the slide chosen at the click once it passes.
#include "mainwindow/SlideWindowFixture.h"

#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "moviebuild/EngineTestDoubles.h"
#include "moviebuild/wndErrors.h"
#include "platform/media/AudioFixtures.h"
#include "support/WaitFor.h"

#include <QCheckBox>

#include <functional>

namespace {

const QByteArray kAiffSettings
    = media::AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 }.toBytes();

// The settings dialog's answer, with something a person could do while it is open.
class Prompt : public ScriptedSettingsPrompt {
public:
    std::function<void()> meanwhile;

    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter& exporter, const media::AudioStreamFormat& source) override
    {
        if (meanwhile) {
            meanwhile();
        }
        return ScriptedSettingsPrompt::ask(exporter, source);
    }
};

class SlideSound : public SlideWindow {
protected:
    void SetUp() override
    {
        SlideWindow::SetUp();
        ProjectModel& project = window->project();
        project.mySoundType = QStringLiteral("AIFF");
        project.mySoundVend = QStringLiteral("soun");
        project.mySoundBinSettings = kAiffSettings;
        window->SoundSettingsPromptOnUi = &prompt;
        prompt.answer = media::AudioExportSettings::fromBytes(kAiffSettings);
        first = addSlide(QStringLiteral("a.png"));
        second = addSlide(QStringLiteral("b.png"));
        list()->SetListIndex(1);
        // The settings question is asked only over a window that is shown.
        window->ShowTVQ();
        window->SetWindowModifiedTVQ(false);
    }

    void TearDown() override
    {
        // The error logs are windows of their own; they go with the test.
        for (wndErrors* log : wndErrors::LogsFor(window.get())) {
            delete log;
        }
        SlideWindow::TearDown();
    }

    [[nodiscard]] QString tone(const QString& name = QStringLiteral("tone.wav")) const
    {
        const QString path = dir.file(name);
        EXPECT_TRUE(audiofixtures::writeTone(path, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.2));
        return path;
    }

    // Chooses the file in the open dialog and waits for its test to end.
    void add(const QString& path)
    {
        ui.fileAnswers.push_back(QFileInfo(path));
        window->cvsSlideSoundAdd()->Action(0, 0);
        ASSERT_TRUE(waitFor([&] { return window->cvsSlideSoundAdd()->isEnabled(); }, 30000));
    }

    [[nodiscard]] QStringList logTitles() const
    {
        QStringList titles;
        for (const wndErrors* log : wndErrors::LogsFor(window.get())) {
            titles << log->windowTitle();
        }
        return titles;
    }

    Prompt prompt;
    std::shared_ptr<QRLSlide> first;
    std::shared_ptr<QRLSlide> second;
};

// A good sound is attached to the shown slide: its name in the bar, remove enabled, the
// project marked. Remove takes it off again and leaves the loop box alone.
TEST_F(SlideSound, AGoodSoundIsAttachedAndRemoved)
{
    const QString sound = tone();
    add(sound);
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    EXPECT_EQ(ui.fileDialogs[0].title, QStringLiteral("Choose an Audio File"));
    EXPECT_TRUE(ui.fileDialogs[0].prompt.isEmpty());
    EXPECT_TRUE(ui.fileDialogs[0].filter.isEmpty());
    EXPECT_EQ(second->SoundFile.filePath(), sound);
    EXPECT_TRUE(first->SoundFile.filePath().isEmpty());
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("tone.wav"));
    EXPECT_TRUE(window->cvsSlideSoundRemove()->isEnabled());
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(prompt.timesAsked, 0);
    EXPECT_TRUE(logTitles().isEmpty());

    window->chkSlideSoundLoop()->click();
    const bool loop = second->SoundLoop;
    ASSERT_EQ(window->chkSlideSoundLoop()->isChecked(), loop);
    window->SetWindowModifiedTVQ(false);
    window->cvsSlideSoundRemove()->Action(0, 0);
    EXPECT_TRUE(second->SoundFile.filePath().isEmpty());
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(window->cvsSlideSoundRemove()->isEnabled());
    EXPECT_EQ(second->SoundLoop, loop);
    EXPECT_EQ(window->chkSlideSoundLoop()->isChecked(), loop);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

// A picture is no sound: nothing attached, the earlier sound kept, one error in the log.
TEST_F(SlideSound, APictureIsNotAttachedAndOpensTheErrorLog)
{
    const QString sound = tone();
    add(sound);
    window->SetWindowModifiedTVQ(false);
    const QString picture = dir.file(QStringLiteral("picture.png"));
    ASSERT_TRUE(audiofixtures::writePicture(picture));
    add(picture);
    EXPECT_EQ(second->SoundFile.filePath(), sound);
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("tone.wav"));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(logTitles(), QStringList { QStringLiteral("Error Log: 1 error") });
}

// With no export settings the first sound asks once. Its conversion then fails: nothing
// is attached, yet the confirmed settings are the project's and the project is marked, so
// they can be saved; the next sound does not ask.
TEST_F(SlideSound, ConfirmedSettingsStayAndMarkTheProjectWhenTheConversionFails)
{
    TestExporters failing("AIFF", "soun", TestExporter::Fault::ExportFails);
    window->SoundExporters = failing.registry.get();
    window->project().mySoundBinSettings.clear();
    const QString sound = tone();
    add(sound);
    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_TRUE(second->SoundFile.filePath().isEmpty());
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
    EXPECT_EQ(window->project().mySoundBinSettings, kAiffSettings);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(logTitles().size(), 1);

    TestExporters working("AIFF", "soun");
    window->SoundExporters = working.registry.get();
    add(sound);
    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_EQ(second->SoundFile.filePath(), sound);

    // A cancelled settings dialog attaches and stores nothing, and says nothing.
    window->project().mySoundBinSettings.clear();
    window->SetWindowModifiedTVQ(false);
    prompt.answer.reset();
    add(tone(QStringLiteral("other.wav")));
    EXPECT_EQ(second->SoundFile.filePath(), sound);
    EXPECT_TRUE(window->project().mySoundBinSettings.isEmpty());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(logTitles().size(), 1);
}

// The sound goes to the slide chosen at the click; the bar follows only while that slide
// is still the one shown.
TEST_F(SlideSound, TheSoundGoesToTheSlideOfTheClick)
{
    const QString sound = tone();
    prompt.meanwhile = [this] { list()->SetListIndex(0); };
    window->project().mySoundBinSettings.clear();
    add(sound);
    EXPECT_EQ(second->SoundFile.filePath(), sound);
    EXPECT_TRUE(first->SoundFile.filePath().isEmpty());
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(window->cvsSlideSoundRemove()->isEnabled());
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

} // namespace
