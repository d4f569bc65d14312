/*
 * Opens the build settings sheet over a small project window and checks which edits reach the
 * project model, and when. The shared fixture loads the model with known values, queues the
 * answers for the file and settings questions, and calls the sheet's actions directly, as its
 * buttons would. A test then compares the model fields and the count of modified marks with the
 * starting values. Width, height, codec, loop flag and background sound reach the model only
 * through Done, while settings answered during a test conversion are stored at once. Each sheet is
 * deleted later through the event loop, so a test that opens a second one first waits for the
 * first to be gone.
 */
#include "moviebuild/wndBuildSettings.h"

#include "EngineTestDoubles.h"
#include "controls/ListBoxStriped.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/SystemFonts.h"
#include "model/ProjectModel.h"
#include "moviebuild/wndErrors.h"
#include "platform/media/AudioExportSettings.h"
#include "platform/media/AudioFixtures.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QValidator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Kept in serialized form because the model stores bytes. The prompt's answer is parsed back from
// these same bytes, so a test that finds them in the model also relies on the round trip being
// exact.
const QByteArray kAiffSettings
    = media::AudioExportSettings { QStringLiteral("twos"), 44100, 2, 16, 0 }.toBytes();
// Compared byte for byte to see whether an action left the project's stored settings alone.
const QByteArray kStoredSettings = QByteArrayLiteral("stored settings");

// The project window as the sheet sees it.
class ProjectWindow : public QWidget, public wndBuildSettings::ProjectHost {
public:
    ProjectModel model;
    // Zero after Done means that nothing was reported as changed; one means that several edits
    // were reported together.
    int timesMarked = 0;

    ProjectModel& project() override { return model; }
    void MarkProjectModified() override { ++timesMarked; }
};

// Answers the export settings question on the user-interface thread, after running
// what the test wants done while the conversion is in flight.
class SettingsAnswer : public media::AudioSettingsPrompt {
public:
    // Left empty, it stands for a cancelled settings dialog.
    std::optional<media::AudioExportSettings> answer;
    // Runs inside ask(), so the conversion is still waiting for its answer and the sheet counts as
    // converting.
    std::function<void()> meanwhile;
    int timesAsked = 0;

    std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter&, const media::AudioStreamFormat&) override
    {
        ++timesAsked;
        if (meanwhile) {
            meanwhile();
        }
        // Read only after the callback has run, so the conversion goes on with this answer even if
        // the callback closed the sheet.
        return answer;
    }
};

// Looks an exporter up by its two codes in the standard registry. Callers use the result without
// testing it, so the codes must name an exporter that is registered there.
std::shared_ptr<const media::AudioExporter> standardExporter(const char* type, const char* vend)
{
    return media::AudioExporterRegistry::standard().find(
        QString::fromLatin1(type), QString::fromLatin1(vend));
}

// The sheet is given plain pointers to the window, the prompt and the registry, which are members
// here. TearDown therefore has to see the sheet deleted before the fixture's members are
// destroyed.
class BuildSettingsSheet : public testing::Test {
protected:
    TempDir dir;
    RecordingUi ui;
    std::unique_ptr<ProjectWindow> window = std::make_unique<ProjectWindow>();
    // Turns null by itself when the sheet is deleted, which is how gone() and isOpen() notice it.
    QPointer<wndBuildSettings> sheet;
    SettingsAnswer prompt;
    // The registry the sheet lists; the standard one unless a test sets another.
    std::unique_ptr<media::AudioExporterRegistry> registry;

    // Sets the values that the tests expect to find unchanged. The rate 120.25 has an exact binary
    // form, so it can be compared with plain equality. One test calls this again for each of its
    // cases, so it must restore every field that a case may alter.
    void SetUp() override
    {
        ProjectModel& p = window->model;
        p.myMovieWidth = 1280;
        p.myMovieHeight = 720;
        p.myFrameRate = 120.25;
        p.mySoundType = QStringLiteral("mpg4");
        p.mySoundVend = QStringLiteral("appl");
        p.mySoundBinSettings = kStoredSettings;
        p.BackTrackLoops = true;
        window->resize(600, 500);
        window->show();
    }

    void TearDown() override
    {
        // Many tests have already closed the sheet, and it may be deleted by now.
        if (sheet) {
            sheet->CloseWithoutApplying();
        }
        // The logs are looked up through the window, so this has to happen while the window still
        // exists.
        for (wndErrors* log : wndErrors::LogsFor(window.get())) {
            delete log;
        }
        ASSERT_TRUE(waitFor([this] { return gone(); }));
    }

    // Hands the sheet its project, prompt and exporters before setupControls(), which fills the
    // controls from them. Tests that need other model values or another registry must set them
    // before calling this.
    void open()
    {
        sheet = new wndBuildSettings(window.get());
        sheet->wParent = window.get();
        // The sheet works on its own copy of the background sound, so adding or removing one
        // leaves the model alone until Done.
        sheet->FTempBackTrack = window->model.BackTrackFile;
        // Null when the test has set no registry.
        sheet->Exporters = registry.get();
        sheet->SettingsPromptOnUi = &prompt;
        sheet->setupControls();
        sheet->ShowWithinTVQ(window.get(), true);
    }

    // The project converts through the AIFF exporter and has no settings stored yet;
    // the settings question is answered with AIFF settings.
    void projectWithoutSettings()
    {
        window->model.mySoundType = QStringLiteral("AIFF");
        window->model.mySoundVend = QStringLiteral("soun");
        window->model.mySoundBinSettings.clear();
        prompt.answer = media::AudioExportSettings::fromBytes(kAiffSettings);
    }

    // A sheet that is hidden but not yet deleted already counts as closed, so this can turn false
    // before gone() turns true.
    [[nodiscard]] bool isOpen() const { return sheet && sheet->isVisible(); }

    // The sheet has been deleted, once the deletions asked for have run.
    [[nodiscard]] bool gone() const
    {
        // Deferred deletions may not run in ordinary event processing at this loop level, so they
        // are asked for by type. The null receiver means that this covers all objects with a
        // pending deletion, not just the sheet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return sheet.isNull();
    }

    // Joins the codes in columns 2 and 3 of the selected row, as in "mpg4/appl". With no selection
    // the index is -1, topLevelItem() returns null and the result is an empty string.
    [[nodiscard]] QString selectedCode() const
    {
        const QTreeWidgetItem* item
            = sheet->lstSoundCodecs->topLevelItem(sheet->lstSoundCodecs->ListIndex());
        return item == nullptr ? QString() : item->text(2) + QLatin1Char('/') + item->text(3);
    }

    // Chooses the file with the add button and waits for its test conversion.
    void add(const QString& path)
    {
        // Queued first, because the file question is answered from this list once the add button's
        // action runs.
        ui.fileAnswers.push_back(QFileInfo(path));
        bool ended = false;
        QObject::connect(
            sheet, &wndBuildSettings::testConversionEnded, sheet, [&ended] { ended = true; });
        sheet->cvsSlideSoundAdd_Action(0, 0);
        // A failed wait leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(waitFor([&] { return ended; }, 20000));
    }

    // Writes the file anew under the same name on each call. The check is an EXPECT because the
    // ASSERT macros can't be used in a function that returns a value.
    [[nodiscard]] QString tone()
    {
        const QString path = dir.file(QStringLiteral("tone.wav"));
        EXPECT_TRUE(audiofixtures::writeTone(path, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.5));
        return path;
    }

    // Gathers the first column of every log belonging to the window, so the result is empty both
    // when there is no log and when the logs have no rows.
    [[nodiscard]] QStringList errorLogRows() const
    {
        QStringList rows;
        for (const wndErrors* log : wndErrors::LogsFor(window.get())) {
            for (int row = 0; row < log->lstErrors->ListCount(); ++row) {
                rows << log->lstErrors->topLevelItem(row)->text(0);
            }
        }
        return rows;
    }
};

} // namespace

// Done has to compare before it writes: fields that still hold the shown values must not mark the
// project, and an unchanged codec must not touch the stored settings.
TEST_F(BuildSettingsSheet, ShowsTheProjectAndDoneWithoutEditsChangesNothing)
{
    open();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Build Settings"));
    EXPECT_EQ(sheet->size(), QSize(393, 256));
    EXPECT_EQ(sheet->txtWidth->text(), QStringLiteral("1280"));
    EXPECT_EQ(sheet->txtHeight->text(), QStringLiteral("720"));
    EXPECT_EQ(sheet->txtRate->text(), QStringLiteral("120.25"));
    EXPECT_EQ(selectedCode(), QStringLiteral("mpg4/appl"));
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(sheet->cvsSlideSoundRemove->isEnabled());
    EXPECT_TRUE(sheet->chkMovieSoundLoop->isChecked());

    sheet->btnDone_Action();
    EXPECT_FALSE(isOpen());
    const ProjectModel& p = window->model;
    EXPECT_EQ(p.myMovieWidth, 1280);
    EXPECT_EQ(p.myMovieHeight, 720);
    EXPECT_EQ(p.myFrameRate, 120.25);
    EXPECT_EQ(p.mySoundBinSettings, kStoredSettings);
    EXPECT_EQ(window->timesMarked, 0);
}

// The expected names are filtered from the standard registry rather than written out, so the test
// follows the registry when exporters are added to it.
TEST_F(BuildSettingsSheet, ListsTheSoundAndAppleExportersInRegistryOrder)
{
    open();
    QStringList expected;
    for (const auto& exporter : media::AudioExporterRegistry::standard().exporters()) {
        if (exporter->manufacturer() == QLatin1String("soun")
            || exporter->manufacturer() == QLatin1String("appl")) {
            expected << exporter->name();
        }
    }
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    QStringList listed;
    for (int row = 0; row < sheet->lstSoundCodecs->ListCount(); ++row) {
        listed << sheet->lstSoundCodecs->topLevelItem(row)->text(0);
    }
    EXPECT_EQ(listed, expected);
}

TEST_F(BuildSettingsSheet, DoneReadsTheFieldsWithinTheDocumentBounds)
{
    // Each case edits one field; the other two expected values are those from SetUp.
    struct Case {
        const char* field;
        const char* text;
        std::int32_t width;
        std::int32_t height;
        double rate;
    };
    // Text that gives no usable number ends at the lower bound: an empty width becomes 1 and the
    // rate "abc" becomes 0.01. The largest 32-bit width passes unchanged. "1e999" is too large for
    // a double and, like 1000.01, ends at the upper bound of 1000.
    const Case cases[] = {
        { "width", "", 1, 720, 120.25 },
        { "width", "640", 640, 720, 120.25 },
        { "width", "2147483647", 2147483647, 720, 120.25 },
        { "height", "0", 1280, 1, 120.25 },
        { "rate", "abc", 1280, 720, 0.01 },
        { "rate", "0", 1280, 720, 0.01 },
        { "rate", "-3", 1280, 720, 0.01 },
        { "rate", "29.97", 1280, 720, 29.97 },
        { "rate", "1e999", 1280, 720, 1000 },
        { "rate", "1000.01", 1280, 720, 1000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        // The previous case's Done wrote to the model. Without the reset, the height case would
        // find the width 2147483647 instead of 1280.
        SetUp();
        window->timesMarked = 0;
        open();
        QLineEdit* field = QString::fromLatin1(c.field) == QLatin1String("width") ? sheet->txtWidth
            : QString::fromLatin1(c.field) == QLatin1String("height")             ? sheet->txtHeight
                                                                                  : sheet->txtRate;
        field->setText(QString::fromLatin1(c.text));
        // setText() skips the validator but still cuts at the field's maximum length, so this
        // proves that the whole text reached Done.
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << "the field cut the text";
        sheet->btnDone_Action();
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(window->model.myMovieWidth, c.width);
        EXPECT_EQ(window->model.myMovieHeight, c.height);
        EXPECT_DOUBLE_EQ(window->model.myFrameRate, c.rate);
        EXPECT_EQ(window->timesMarked, 1);
        // The pointer follows one sheet at a time, so the old one must be gone before open()
        // stores the next.
        ASSERT_TRUE(waitFor([this] { return gone(); }));
    }
}

// Asks the validators directly, since setText() would bypass them. Invalid, unlike Intermediate,
// means that a typed character is refused at once. The refused "12345678901" has eleven digits,
// one more than the largest 32-bit value.
TEST_F(BuildSettingsSheet, SizeFieldsTakeDigitsOnly)
{
    open();
    for (QLineEdit* field : { sheet->txtWidth, sheet->txtHeight }) {
        QString text;
        // validate() takes the text and the position by non-const reference, so both have to be
        // variables.
        int position = 0;
        for (const char* refused : { "12a", "-5", "1.5", "1 2", "12345678901" }) {
            text = QString::fromLatin1(refused);
            EXPECT_EQ(field->validator()->validate(text, position), QValidator::Invalid) << refused;
        }
        text = QStringLiteral("1920");
        EXPECT_EQ(field->validator()->validate(text, position), QValidator::Acceptable);
    }
}

// No row matches the type "zzzz", so nothing is selected. The width edit shows that Done checks
// the codec before it writes anything: the 640 stays in the field and the model keeps 1280.
TEST_F(BuildSettingsSheet, WithTheProjectsComponentNotListedDoneRefusesAndWritesNothing)
{
    window->model.mySoundType = QStringLiteral("zzzz");
    open();
    EXPECT_EQ(sheet->lstSoundCodecs->ListIndex(), -1);
    sheet->txtWidth->setText(QStringLiteral("640"));
    sheet->btnDone_Action();
    EXPECT_EQ(ui.messages,
        QList<QString> { QStringLiteral("Specification of a sound codec is required.\n\n"
                                        "Please choose one from the list and try again.") });
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(window->model.myMovieWidth, 1280);
    EXPECT_EQ(window->model.mySoundType, QStringLiteral("zzzz"));
    EXPECT_EQ(window->timesMarked, 0);
}

TEST_F(BuildSettingsSheet, TheLaterRowWithTheProjectsCodesIsSelectedAndOnlyAnotherRowDropsSettings)
{
    const auto mpeg4 = standardExporter("mpg4", "appl");
    const auto aiff = standardExporter("AIFF", "soun");
    // Has the same type code as the MPEG-4 exporter but another maker code, so it can only be left
    // out because of its maker.
    const auto foreign = std::make_shared<const media::AudioExporter>(QStringLiteral("mpg4"),
        QStringLiteral("xxxx"), QStringLiteral("Foreign"), QString(), 1, mpeg4->muxerName(),
        mpeg4->fileExtension(), mpeg4->codecChoices(), mpeg4->defaultSettings());
    // Leaving out the foreign exporter gives the rows MPEG-4, AIFF, MPEG-4. Rows 0 and 2 both
    // match the project's codes, and the later one, 2, is expected to be selected.
    registry = std::make_unique<media::AudioExporterRegistry>(
        std::vector<std::shared_ptr<const media::AudioExporter>> { mpeg4, aiff, foreign, mpeg4 });

    open();
    ASSERT_EQ(sheet->lstSoundCodecs->ListCount(), 3) << "other makers' exporters are left out";
    EXPECT_EQ(sheet->lstSoundCodecs->ListIndex(), 2);

    // The same codes (the first row): the stored settings stay.
    sheet->lstSoundCodecs->SetListIndex(0);
    sheet->btnDone_Action();
    EXPECT_EQ(window->model.mySoundBinSettings, kStoredSettings);
    EXPECT_EQ(window->timesMarked, 0);
    ASSERT_TRUE(waitFor([this] { return gone(); }));

    open();
    sheet->lstSoundCodecs->SetListIndex(1);
    sheet->btnDone_Action();
    EXPECT_EQ(window->model.mySoundType, QStringLiteral("AIFF"));
    EXPECT_EQ(window->model.mySoundVend, QStringLiteral("soun"));
    // The stored bytes belonged to the exporter chosen before, so a change of codes has to clear
    // them.
    EXPECT_TRUE(window->model.mySoundBinSettings.isEmpty());
    EXPECT_EQ(window->timesMarked, 1);
}

TEST_F(BuildSettingsSheet, AddedSoundIsShownAndItsAnsweredSettingsAreStoredAtOnce)
{
    TestExporters aiff("AIFF", "soun");
    // Only the registry moves into the fixture; the local object stays in use below, where its
    // exporter tells which files were written.
    registry = std::move(aiff.registry);
    projectWithoutSettings();
    open();

    add(tone());
    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("tone.wav"));
    EXPECT_TRUE(sheet->cvsSlideSoundRemove->isEnabled());
    // Checked before the sheet is closed, which shows that the settings do not wait for Done.
    EXPECT_EQ(window->model.mySoundBinSettings, kAiffSettings);
    EXPECT_EQ(window->timesMarked, 1);
    EXPECT_TRUE(errorLogRows().isEmpty());
    // Makes sure that the conversion did write a file, so that the check for its removal means
    // something.
    ASSERT_EQ(aiff.exporter->written.size(), 1);
    EXPECT_FALSE(QFile::exists(aiff.exporter->written.front())) << "temporary file left behind";
    ASSERT_EQ(ui.fileDialogs.size(), 1);
    EXPECT_EQ(ui.fileDialogs.front().title, QStringLiteral("Choose an Audio File"));
    EXPECT_TRUE(ui.fileDialogs.front().filter.isEmpty());

    // Cancel keeps the settings, but the sound was only the sheet's.
    sheet->btnCancel_Action();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(window->model.mySoundBinSettings, kAiffSettings);
    EXPECT_TRUE(window->model.BackTrackFile.filePath().isEmpty());
}

// Runs three conversions in one open sheet: a file with no sound, an export that fails after the
// question was answered, and a cancelled question. None of them may change the caption, the
// settings or the modified count.
TEST_F(BuildSettingsSheet, AFailedOrCancelledConversionStoresNothing)
{
    const QString picture = dir.file(QStringLiteral("x.png"));
    ASSERT_TRUE(audiofixtures::writePicture(picture));
    open();
    add(picture);
    EXPECT_EQ(errorLogRows(),
        QStringList { QStringLiteral("\"x.png\" does not contain any audio tracks.") });
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(sheet->cvsSlideSoundRemove->isEnabled());

    // The settings dialog answered, then the export failed: the answer is not kept.
    TestExporters failing("AIFF", "soun", TestExporter::Fault::ExportFails);
    // Replaced while the sheet is open. The prompt being asked once afterwards shows that the next
    // conversion takes up the new registry and the project's new codes.
    sheet->Exporters = failing.registry.get();
    projectWithoutSettings();
    const QString sound = tone();
    add(sound);
    EXPECT_EQ(prompt.timesAsked, 1);
    EXPECT_TRUE(window->model.mySoundBinSettings.isEmpty());
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("None"));

    // A cancelled settings dialog: nothing shown, nothing stored.
    for (wndErrors* log : wndErrors::LogsFor(window.get())) {
        // Rows from the failures above would hide whether a cancelled dialog adds one of its own.
        delete log;
    }
    prompt.answer.reset();
    add(sound);
    EXPECT_EQ(prompt.timesAsked, 2);
    EXPECT_TRUE(errorLogRows().isEmpty());
    EXPECT_TRUE(window->model.mySoundBinSettings.isEmpty());
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("None"));
    EXPECT_EQ(window->timesMarked, 0);
}

TEST_F(BuildSettingsSheet, ButtonsDoNothingWhileTheConversionRuns)
{
    TestExporters aiff("AIFF", "soun");
    registry = std::move(aiff.registry);
    projectWithoutSettings();
    // Only the name matters here, for the caption; no such file is written.
    window->model.BackTrackFile = QFileInfo(dir.file(QStringLiteral("old.wav")));
    // Runs while the conversion waits for its settings, and tries each way of ending the sheet as
    // well as removing the sound. The text field still accepts the 640, but Done must not carry it
    // to the model.
    prompt.meanwhile = [this] {
        EXPECT_TRUE(sheet->IsConverting());
        sheet->txtWidth->setText(QStringLiteral("640"));
        sheet->btnDone_Action();
        sheet->btnCancel_Action();
        sheet->close();
        sheet->cvsSlideSoundRemove_Action(0, 0);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("old.wav"));
    };
    open();
    add(tone());
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(window->model.myMovieWidth, 1280);
    // The old caption held during the conversion, and the new sound replaces it only once that has
    // succeeded.
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("tone.wav"));
}

TEST_F(BuildSettingsSheet, ClosedDuringTheConversionItDropsTheResultAndItsFile)
{
    TestExporters aiff("AIFF", "soun");
    registry = std::move(aiff.registry);
    projectWithoutSettings();
    // Closes the sheet from inside the settings question. The answer is still returned afterwards,
    // so the export goes on with no sheet left to take its result.
    prompt.meanwhile = [this] { wndBuildSettings::CloseAllFor(window.get()); };
    open();
    ui.fileAnswers.push_back(QFileInfo(tone()));
    sheet->cvsSlideSoundAdd_Action(0, 0);
    // Waits for the sheet's deletion rather than for the end signal that add() relies on.
    EXPECT_TRUE(waitFor([this] { return gone(); }, 20000));
    EXPECT_TRUE(window->model.mySoundBinSettings.isEmpty());
    EXPECT_EQ(window->timesMarked, 0);
    // The export did get as far as writing its file, so the file's absence means that it was
    // deleted.
    ASSERT_EQ(aiff.exporter->written.size(), 1);
    EXPECT_FALSE(QFile::exists(aiff.exporter->written.front()));
}

TEST_F(BuildSettingsSheet, RemoveThenDoneDropsTheBackgroundSoundAndWritesTheLoopFlag)
{
    window->model.BackTrackFile = QFileInfo(dir.file(QStringLiteral("back.m4a")));
    open();
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("back.m4a"));
    EXPECT_TRUE(sheet->cvsSlideSoundRemove->isEnabled());
    sheet->cvsSlideSoundRemove_Action(0, 0);
    EXPECT_EQ(sheet->cvsSlideSoundBar->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(sheet->cvsSlideSoundRemove->isEnabled());
    // Removing the sound has changed only the sheet's copy so far; the model gives up its file at
    // Done.
    EXPECT_TRUE(window->model.BackTrackFile.filePath().endsWith(QLatin1String("back.m4a")));

    sheet->chkMovieSoundLoop->setChecked(false);
    sheet->btnDone_Action();
    EXPECT_TRUE(window->model.BackTrackFile.filePath().isEmpty());
    EXPECT_FALSE(window->model.BackTrackLoops);
    // Two things changed, the sound and the loop flag, but Done marks the project once.
    EXPECT_EQ(window->timesMarked, 1);
}

TEST_F(BuildSettingsSheet, ReturnIsDoneAndEscapeIsCancelWhereverTheFocusIs)
{
    // Delivers both events straight to the widget and returns when they are handled. The press may
    // close the sheet, yet the release can still be sent to its child, because the deletion waits
    // for the event loop.
    const auto press = [](QWidget* target, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    };
    open();
    sheet->activateWindow();
    QApplication::setActiveWindow(sheet);
    // Activation may arrive later through the event loop, and a widget has keyboard focus only in
    // the active window.
    ASSERT_TRUE(waitFor([this] { return sheet->isActiveWindow(); }));

    sheet->txtWidth->setFocus();
    sheet->txtWidth->setText(QStringLiteral("640"));
    press(sheet->txtWidth, Qt::Key_Escape);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(window->model.myMovieWidth, 1280);
    ASSERT_TRUE(waitFor([this] { return gone(); }));

    open();
    sheet->activateWindow();
    QApplication::setActiveWindow(sheet);
    ASSERT_TRUE(waitFor([this] { return sheet->isActiveWindow(); }));
    // Switching to the codec page has to move the focus into its list, so that Return is tried
    // away from the text fields.
    sheet->panControls->setCurrentIndex(2);
    EXPECT_TRUE(sheet->lstSoundCodecs->hasFocus());
    sheet->txtHeight->setText(QStringLiteral("480"));
    press(sheet->lstSoundCodecs, Qt::Key_Return);
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(window->model.myMovieHeight, 480);
}

TEST_F(BuildSettingsSheet, AWindowManagerCloseIsCancel)
{
    open();
    sheet->txtWidth->setText(QStringLiteral("640"));
    // A true result means that the close was accepted, which it is not while a conversion runs.
    EXPECT_TRUE(sheet->close());
    EXPECT_EQ(window->model.myMovieWidth, 1280);
    EXPECT_EQ(window->timesMarked, 0);
}

TEST_F(BuildSettingsSheet, CodecRowShowsItsHeadingInBoldOverItsInformation)
{
    const auto mpeg4 = standardExporter("mpg4", "appl");
    // Made by hand so that the name, information and version are known: 0x00070100 has to appear
    // as 7.0.1 in the heading.
    const auto exporter = std::make_shared<const media::AudioExporter>(QStringLiteral("mpg4"),
        QStringLiteral("appl"), QStringLiteral("MPEG-4 Movie"),
        QStringLiteral("Exports the sound of a movie as an MPEG-4 file with AAC sound"), 0x00070100,
        mpeg4->muxerName(), mpeg4->fileExtension(), mpeg4->codecChoices(),
        mpeg4->defaultSettings());
    registry = std::make_unique<media::AudioExporterRegistry>(
        std::vector<std::shared_ptr<const media::AudioExporter>> { exporter });
    open();

    const QSize cell(120, 36);
    const QFont font = GlobalMethods::SmallSystemFont();
    // Gives each painting the same white image, font and pen, so any difference between two
    // results comes from the painting itself.
    const auto draw = [&](const std::function<void(QPainter&)>& paint) {
        QImage image(cell, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter g(&image);
        g.setFont(font);
        g.setPen(Qt::black);
        paint(g);
        return image;
    };
    bool drew = false;
    const QImage drawn = draw(
        [&](QPainter& g) { drew = sheet->lstSoundCodecs_CellTextPaint(g, cell, 0, 0, 4, 20); });
    EXPECT_TRUE(drew);

    // Builds the same cell independently: the heading in bold, the information below it in the
    // regular font, and both shortened with an ellipsis where they do not fit.
    const QImage expected = draw([&](QPainter& g) {
        const QFontMetrics regular(font);
        QFont boldFont = font;
        boldFont.setBold(true);
        const QFontMetrics bold(boldFont);
        // Centres two lines of regular height in the 36-pixel cell; a height of 14, for example,
        // gives (36 - 28) / 2 = 4. The regular height also sets the distance to the second line,
        // although the first is bold.
        const int top = (36 - 2 * regular.height()) / 2;
        g.setFont(boldFont);
        // drawText() takes the baseline as y, hence the added ascent. The width allowed is 120 - 8
        // = 112, which leaves 4 pixels on either side.
        g.drawText(4, top + bold.ascent(),
            bold.elidedText(QStringLiteral("MPEG-4 Movie (7.0.1, mpg4/appl)"), Qt::ElideRight,
                cell.width() - 8));
        g.setFont(font);
        g.drawText(4, top + regular.height() + regular.ascent(),
            regular.elidedText(exporter->info(), Qt::ElideRight, cell.width() - 8));
    });
    // Compares the images pixel by pixel, so a shift of one pixel or a different place for the
    // ellipsis fails the test.
    EXPECT_EQ(drawn, expected);

    // Other columns are left to the list.
    QImage blank(cell, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&blank);
    EXPECT_FALSE(sheet->lstSoundCodecs_CellTextPaint(g, cell, 0, 1, 4, 20));
}
