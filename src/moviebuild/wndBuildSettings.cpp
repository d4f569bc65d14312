/*
 * Builds the three-tab sheet, loads it from a project and writes it back on Done. setupControls
 * reads the project through host(); the user then edits the widgets and FTempBackTrack, and
 * btnDone_Action compares each value with the project's before storing it. Choosing a sound starts
 * a SoundTestConversion, whose stopped signal leads to testConversionStopped, where its result is
 * taken or dropped. While conversion_ is set, the Add, Remove, Cancel and Done handlers return at
 * once and CancelClose refuses an ordinary close. CloseWithoutApplying gets past that refusal by
 * raising closingWithoutApplying_ first, and the sheet object then lives on until the conversion
 * has stopped.
 */
#include "moviebuild/wndBuildSettings.h"

#include "controls/ListBoxStriped.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileDialogs.h"
#include "foundation/MenuHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/SystemFonts.h"
#include "foundation/TagValueCodec.h"
#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"
#include "moviebuild/Engine.h"
#include "moviebuild/SoundTestConversion.h"
#include "moviebuild/SoundTrackBuilder.h"
#include "moviebuild/wndErrors.h"
#include "platform/media/AudioExporterRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <algorithm>
#include <cmath>

namespace {

// The constructor's positions are worked out against this fixed size: btnDone ends at 297 + 80 =
// 377 across and 220 + 20 = 240 down, which leaves 16 on both sides of that corner.
constexpr int kSheetWidth = 393;
constexpr int kSheetHeight = 256;
// Used both as the list's row height and in the vertical centring of lstSoundCodecs_CellTextPaint,
// so the two stay in step.
constexpr int kCodecRowHeight = 36;
// Room for every rate a project holds, "1000.00" at the most.
constexpr int kRateCharacters = 7;
// Room for every movie side a project holds, up to 2147483647.
constexpr int kSideCharacters = 10;
// Wide enough to show a four-digit side such as 1920 whole.
constexpr int kSideFieldWidth = 44;

// The texts each codec row carries, by position.
enum CodecText { kName = 0, kVersion = 1, kSubType = 2, kManufacturer = 3, kInfo = 4 };

// Raises changed when the value differs and never lowers it, so one flag can gather a whole run of
// calls. T is deduced from both arguments, so they must have exactly the same type.
template <typename T> void store(T& field, const T& value, bool& changed)
{
    if (field != value) {
        field = value;
        changed = true;
    }
}

// An exporter from another manufacturer gets no row in fillCodecList, so it cannot be chosen in
// the sheet even if the project already names it.
bool isListedManufacturer(const QString& manufacturer)
{
    return manufacturer.compare(QLatin1String("soun"), Qt::CaseInsensitive) == 0
        || manufacturer.compare(QLatin1String("appl"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The component list: its rows are drawn by the sheet.
class wndBuildSettings::CodecList : public ListBoxStriped {
public:
    CodecList(const wndBuildSettings& sheet, QWidget* parent)
        : ListBoxStriped(parent)
        , sheet_(sheet)
    { }

protected:
    bool CellTextPaint(
        QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const override
    {
        return sheet_.lstSoundCodecs_CellTextPaint(g, cell, row, column, x, y);
    }

private:
    // A plain reference is enough, because the list is in the sheet's own widget tree and goes
    // when the sheet does.
    const wndBuildSettings& sheet_;
};

// Only creates and places the controls; their values come later from setupControls. The window
// flags ask for a title without the default title bar buttons.
wndBuildSettings::wndBuildSettings(QWidget* parent)
    : WindowTVQ(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Build Settings"));
    // Sheets are not listed in the Window menu.
    IncludeInWindowMenu = false;
    // The origin for all positions in the sheet. It has to be the central widget before any
    // control is placed, because placePage maps each page's offset to centralWidget().
    auto* content = new QWidget(this);
    content->setFont(GlobalMethods::SystemFont());
    setCentralWidget(content);
    setFixedSize(kSheetWidth, kSheetHeight);

    panControls = new QTabWidget(content);
    panControls->setObjectName(QStringLiteral("panControls"));
    // 401 is the sheet's 393 plus 4 on either side, so the panel's left and right edges fall just
    // outside the sheet and are cut off.
    panControls->setGeometry(-4, 8, 401, 200);
    // The order of these calls fixes the tab indexes 0, 1 and 2; panControls_Change relies on
    // Sound Codec being 2.
    QWidget* general = addPage(QStringLiteral("General"));
    QWidget* soundTrack = addPage(QStringLiteral("Sound Track"));
    QWidget* soundCodec = addPage(QStringLiteral("Sound Codec"));

    addLabel(1, general, QRect(12, 51, 49, 16), QStringLiteral("Rate:"), Qt::AlignRight, false);
    // Has no validator, unlike the size fields: btnDone_Action brings whatever was typed within
    // the project's rate bounds.
    txtRate = new QLineEdit(general);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtRate->setMaxLength(kRateCharacters);
    placeOnPage(txtRate, QRect(69, 48, 50, 22));
    addLabel(4, general, QRect(127, 51, 24, 16), QStringLiteral("fps"), Qt::AlignLeft, false);
    QLabel* hint = addLabel(6, general, QRect(69, 74, 312, 26),
        QStringLiteral("The frame rate used to render transitions or import video slides with."),
        Qt::AlignLeft | Qt::AlignTop, true);
    hint->setWordWrap(true);
    addLabel(2, general, QRect(12, 112, 49, 16), QStringLiteral("Size:"), Qt::AlignRight, false);
    // Digits only, as many as the largest movie side a project can hold.
    const QRegularExpression digits(QStringLiteral("[0-9]{0,%1}").arg(kSideCharacters));
    txtWidth = new QLineEdit(general);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtWidth->setMaxLength(kSideCharacters);
    // The pattern limits the number of digits, not the value: 9999999999 can still be typed, which
    // is why btnDone_Action reads the side as a double before narrowing it. The field owns its
    // validator.
    txtWidth->setValidator(new QRegularExpressionValidator(digits, txtWidth));
    placeOnPage(txtWidth, QRect(69, 109, kSideFieldWidth, 22));
    // With a field width of 44 the "x" runs from 117 to 132 and the height field starts at 69 + 44
    // + 23 = 136, which leaves 4 on either side of the "x".
    addLabel(5, general, QRect(69 + kSideFieldWidth + 4, 112, 15, 16), QStringLiteral("x"),
        Qt::AlignHCenter, false);
    txtHeight = new QLineEdit(general);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    txtHeight->setMaxLength(kSideCharacters);
    txtHeight->setValidator(new QRegularExpressionValidator(digits, txtHeight));
    placeOnPage(txtHeight, QRect(69 + kSideFieldWidth + 23, 109, kSideFieldWidth, 22));

    addLabel(
        13, soundTrack, QRect(12, 52, 49, 16), QStringLiteral("Sound:"), Qt::AlignRight, false);
    // The bar and its two buttons touch: 73 + 178 = 251, where Add starts, and 251 + 33 = 284,
    // where Remove starts. A new width for one means moving those after it.
    cvsSlideSoundBar = new UtilityButtonBar(soundTrack);
    cvsSlideSoundBar->setObjectName(QStringLiteral("cvsSlideSoundBar"));
    cvsSlideSoundBar->TextFont = GlobalMethods::kSmallSystemFontName;
    cvsSlideSoundBar->CaptionAlignment = 1;
    cvsSlideSoundBar->HasTopBorder = true;
    cvsSlideSoundBar->HasBottomBorder = true;
    cvsSlideSoundBar->HasLeftBorder = true;
    cvsSlideSoundBar->SetCaption(QStringLiteral("None"));
    placeOnPage(cvsSlideSoundBar, QRect(73, 48, 178, 24));
    cvsSlideSoundAdd = new UtilityButton(soundTrack);
    cvsSlideSoundAdd->setObjectName(QStringLiteral("cvsSlideSoundAdd"));
    cvsSlideSoundAdd->Type = 0;
    cvsSlideSoundAdd->HasTopBorder = true;
    cvsSlideSoundAdd->HasBorder = true;
    placeOnPage(cvsSlideSoundAdd, QRect(251, 48, 33, 24));
    connect(
        cvsSlideSoundAdd, &UtilityButton::Action, this, &wndBuildSettings::cvsSlideSoundAdd_Action);
    cvsSlideSoundRemove = new UtilityButton(soundTrack);
    cvsSlideSoundRemove->setObjectName(QStringLiteral("cvsSlideSoundRemove"));
    cvsSlideSoundRemove->Type = 1;
    cvsSlideSoundRemove->HasTopBorder = true;
    cvsSlideSoundRemove->HasBorder = true;
    // Matches the "None" caption above; from here on showBackTrack changes the caption and this
    // state together.
    cvsSlideSoundRemove->SetEnabled(false);
    placeOnPage(cvsSlideSoundRemove, QRect(284, 48, 32, 24));
    connect(cvsSlideSoundRemove, &UtilityButton::Action, this,
        &wndBuildSettings::cvsSlideSoundRemove_Action);
    chkMovieSoundLoop = new QCheckBox(QStringLiteral("Loop until end of movie"), soundTrack);
    chkMovieSoundLoop->setObjectName(QStringLiteral("chkMovieSoundLoop"));
    placeOnPage(chkMovieSoundLoop, QRect(71, 80, 243, 18));

    auto* codecs = new CodecList(*this, soundCodec);
    lstSoundCodecs = codecs;
    lstSoundCodecs->setObjectName(QStringLiteral("lstSoundCodecs"));
    lstSoundCodecs->setFont(GlobalMethods::SmallSystemFont());
    lstSoundCodecs->SetDefaultRowHeight(kCodecRowHeight);
    lstSoundCodecs->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Nothing is lost without sideways scrolling, since the row painter shortens both lines to the
    // cell's width.
    lstSoundCodecs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeOnPage(lstSoundCodecs, QRect(12, 48, 369, 148));

    // The buttons belong to the content widget and not to a page, so they show on every tab and
    // take sheet positions directly, without placeOnPage.
    btnCancel = new QPushButton(QStringLiteral("Cancel"), content);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(205, 220, 80, 20);
    connect(btnCancel, &QPushButton::clicked, this, &wndBuildSettings::btnCancel_Action);
    btnDone = new QPushButton(QStringLiteral("Done"), content);
    btnDone->setObjectName(QStringLiteral("btnDone"));
    btnDone->setGeometry(297, 220, 80, 20);
    btnDone->setDefault(true);
    connect(btnDone, &QPushButton::clicked, this, &wndBuildSettings::btnDone_Action);

    // Not a dialog, so the default and cancel buttons are the sheet's own keys, wherever
    // the focus is.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Qt reports the main Return key and the keypad's Enter as different keys, so each needs a
        // shortcut. They run the same slot as the button and so meet the same check for a running
        // conversion.
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this,
            &wndBuildSettings::btnDone_Action);
    }
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
        &wndBuildSettings::btnCancel_Action);

    // Connected only now because adding the first page already changes the current tab, at a time
    // when lstSoundCodecs does not exist yet.
    connect(panControls, &QTabWidget::currentChanged, this, &wndBuildSettings::panControls_Change);
    panControls->setCurrentIndex(0);
}

wndBuildSettings::~wndBuildSettings() = default;

// The page is created without a parent and addTab gives it to the tab panel, which then owns it.
// Its entry in pagePlacements_ is what makes eventFilter act on it.
QWidget* wndBuildSettings::addPage(const QString& title)
{
    auto* page = new QWidget();
    panControls->addTab(page, title);
    pagePlacements_.insert(page, {});
    page->installEventFilter(this);
    return page;
}

// The index is the key in lblInfo as well as part of the object name, so it must be unique: a
// second label with the same index would replace the first in the map while both stay on the page.
QLabel* wndBuildSettings::addLabel(qint32 index, QWidget* page, const QRect& inSheet,
    const QString& text, Qt::Alignment alignment, bool small)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QStringLiteral("lblInfo%1").arg(index));
    label->setTextFormat(Qt::PlainText);
    // Text is centred vertically unless the caller asks for the top, as the wrapping hint does, so
    // a 16-high label at 51 lines up with a 22-high field at 48: both have their middle at 59.
    label->setAlignment(
        alignment.testAnyFlag(Qt::AlignTop) ? alignment : alignment | Qt::AlignVCenter);
    if (small) {
        label->setFont(GlobalMethods::SmallSystemFont());
    }
    placeOnPage(label, inSheet);
    lblInfo.insert(index, label);
    return label;
}

// The control's parent must be a page from addPage; for another parent this would make an entry
// that no event filter keeps up to date. The rectangle is kept in sheet coordinates because the
// page's offset can still change, and placePage then works it out afresh.
void wndBuildSettings::placeOnPage(QWidget* control, const QRect& inSheet)
{
    QWidget* page = control->parentWidget();
    pagePlacements_[page].append({ control, inSheet });
    placePage(page);
}

void wndBuildSettings::placePage(QWidget* page)
{
    // A page sits inside the tab panel's frame, so the sheet's positions are moved by
    // the page's own offset in the sheet.
    const QPoint origin = page->mapTo(centralWidget(), QPoint(0, 0));
    // For example, with the page's corner at (4, 40) in the sheet, a control recorded at (69, 48)
    // is put at (65, 8) on the page. A page without an entry yields an empty list.
    for (const auto& [control, inSheet] : pagePlacements_.value(page)) {
        // The QPointer turns null if a control has been deleted, and its record is then passed
        // over.
        if (control) {
            control->setGeometry(inSheet.translated(-origin));
        }
    }
}

// Places a page's controls again whenever its offset may have changed, including when a tab is
// first shown. The event is not consumed, so the page still handles it itself.
bool wndBuildSettings::eventFilter(QObject* watched, QEvent* event)
{
    auto* page = qobject_cast<QWidget*>(watched);
    if (page != nullptr && pagePlacements_.contains(page)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Show)) {
        placePage(page);
    }
    return WindowTVQ::eventFilter(watched, event);
}

wndBuildSettings::ProjectHost* wndBuildSettings::host() const
{
    // A cast across to another base: the window is known as a QWidget and implements ProjectHost
    // beside it. The result is null when wParent is unset, already destroyed or not a ProjectHost,
    // so callers check it each time.
    return dynamic_cast<ProjectHost*>(wParent.data());
}

void wndBuildSettings::setupControls()
{
    ProjectHost* projectHost = host();
    if (projectHost == nullptr) {
        return;
    }
    const ProjectModel& project = projectHost->project();
    // The shortest text that reads back as the same number, so that Done on an
    // unedited sheet writes back what was there; a rate longer than the usual room
    // (only a hand-edited document holds one) widens the room rather than being cut.
    const QString rate = QString::number(project.myFrameRate, 'g', QLocale::FloatingPointShortest);
    // The room must be set before the text, or the text would be cut. 29.97 keeps the usual 7
    // characters, while 23.976023976023978 widens the field to 18.
    txtRate->setMaxLength(std::max<int>(kRateCharacters, static_cast<int>(rate.size())));
    txtRate->setText(rate);
    txtWidth->setText(QString::number(project.myMovieWidth));
    txtHeight->setText(QString::number(project.myMovieHeight));

    fillCodecList(project);
    // Shows FTempBackTrack and not the project's BackTrackFile. If the opener leaves it empty for
    // a project that has a sound, Done will clear that sound.
    showBackTrack();
    chkMovieSoundLoop->setChecked(project.BackTrackLoops);
}

void wndBuildSettings::fillCodecList(const ProjectModel& project)
{
    lstSoundCodecs->clear();
    const media::AudioExporterRegistry& registry
        = Exporters != nullptr ? *Exporters : media::AudioExporterRegistry::standard();
    for (const auto& exporter : registry.exporters()) {
        if (!exporter || !isListedManufacturer(exporter->manufacturer())) {
            continue;
        }
        // The texts must follow the order of CodecText, since the row painter and btnDone_Action
        // read them back by those positions.
        const qint32 row = GlobalMethods::AddRowTVQ(lstSoundCodecs,
            { exporter->name(), Engine::GetComponentVersionString(*exporter), exporter->subType(),
                exporter->manufacturer(), exporter->info() });
        // Of several rows with the project's codes, the last one stays selected.
        if (exporter->matches(project.mySoundType, project.mySoundVend)) {
            lstSoundCodecs->SetListIndex(row);
        }
    }
}

// To be called after every change of FTempBackTrack, so that the caption and the Remove button
// agree with it. Only the path is tested, so a file that has since been moved still shows its
// name.
void wndBuildSettings::showBackTrack()
{
    const bool chosen = !FTempBackTrack.filePath().isEmpty();
    cvsSlideSoundBar->SetCaption(chosen ? FTempBackTrack.fileName() : QStringLiteral("None"));
    cvsSlideSoundRemove->SetEnabled(chosen);
}

void wndBuildSettings::panControls_Change()
{
    if (panControls->currentIndex() == 2 && isActiveWindow()) {
        lstSoundCodecs->setFocus();
    }
}

bool wndBuildSettings::IsConverting() const
{
    // Covers the time from just before the job is started until testConversionStopped clears the
    // pointer, so a job that has finished but is not yet handled still counts as running.
    return !conversion_.isNull();
}

void wndBuildSettings::cvsSlideSoundAdd_Action(qint32, qint32)
{
    if (IsConverting()) {
        return;
    }
    // The file dialog lets other events run, so the sheet may be closed or even deleted before it
    // returns. The guard is tested first below because reading bClosedForSure needs a living
    // sheet.
    const QPointer<wndBuildSettings> self(this);
    const QFileInfo file = GlobalMethods::GetOpenFolderItemTVQ(
        QStringLiteral("Choose an Audio File"), QString(), QString());
    if (!self || file.filePath().isEmpty() || bClosedForSure) {
        return;
    }
    ProjectHost* projectHost = host();
    if (projectHost == nullptr) {
        return;
    }
    const ProjectModel& project = projectHost->project();
    SoundTestConversion::Request request;
    request.file = file;
    // The test uses the component stored in the project, not the row selected in the list, which
    // reaches the project only through Done.
    request.soundType = project.mySoundType;
    request.soundVend = project.mySoundVend;
    // The conversion answers into a copy: only a conversion that works stores it.
    request.settings = project.mySoundBinSettings;
    request.exporters = Exporters;
    request.dialogParent = this;
    request.answerer = SettingsPromptOnUi;

    auto* job = new SoundTestConversion(std::move(request), this);
    connect(job, &ThreadTVQ::stopped, this, &wndBuildSettings::testConversionStopped);
    // Set before Run, so that the stopped handler finds the job and the sheet's buttons are
    // already held back when the worker starts.
    conversion_ = job;
    // A job that does not start is deleted here, and FTempBackTrack keeps the sound it had.
    if (!job->Run()) {
        conversion_ = nullptr;
        delete job;
    }
}

void wndBuildSettings::testConversionStopped()
{
    SoundTestConversion* job = conversion_.data();
    // Cleared before anything else so that the sheet counts as idle for the rest of this method. A
    // repeated stopped signal finds null and does nothing.
    conversion_ = nullptr;
    if (job == nullptr) {
        return;
    }
    // Deferred because this slot runs from the job's own signal; the job can still be read below.
    job->deleteLater();

    ProjectHost* projectHost = host();
    // The result is dropped if the sheet was closed in the meantime or its project window is gone.
    // The temporary file is deleted in either case.
    if (closingWithoutApplying_ || bClosedForSure || projectHost == nullptr) {
        (void)SoundTrackBuilder::deleteConvertedFile(job->tempFile());
        // Its closing left the sheet alive for the conversion's sake.
        if (!testAttribute(Qt::WA_DeleteOnClose)) {
            deleteLater();
        }
        // The deletion above is only scheduled, so receivers of this signal still find a living
        // sheet.
        emit testConversionEnded();
        return;
    }

    QStringList errors = job->errors();
    if (job->sound()) {
        const QFileInfo& tempFile = job->tempFile();
        // The converted file served only as a test, so it is removed after success too. Failing to
        // remove it adds a message but does not reject the sound.
        if (const std::int32_t code = SoundTrackBuilder::deleteConvertedFile(tempFile); code != 0) {
            errors << QStringLiteral("Could not delete temporary audio file for ")
                    + QLatin1Char('"') + tempFile.fileName() + QLatin1Char('"')
                    + QStringLiteral(" (Error Code: ") + QString::number(code) + QLatin1Char(')');
        }
        ProjectModel& project = projectHost->project();
        bool changed = false;
        store(project.mySoundBinSettings, job->settings(), changed);
        if (changed) {
            projectHost->MarkProjectModified();
        }
        // Unlike the settings just stored, the chosen file stays in the sheet until Done, so
        // Cancel discards it.
        FTempBackTrack = job->file();
        showBackTrack();
    }
    if (!errors.isEmpty()) {
        Engine::ShowErrors(wParent.data(), errors);
    }
    emit testConversionEnded();
}

void wndBuildSettings::cvsSlideSoundRemove_Action(qint32, qint32)
{
    if (IsConverting()) {
        return;
    }
    // An empty path stands for no sound; the project keeps its own until Done sees that the paths
    // differ.
    FTempBackTrack = QFileInfo();
    showBackTrack();
}

bool wndBuildSettings::lstSoundCodecs_CellTextPaint(
    QPainter& g, QSize cell, qint32 row, qint32 column, qint32, qint32) const
{
    if (column != 0) {
        return false;
    }
    const QTreeWidgetItem* item = lstSoundCodecs->topLevelItem(row);
    if (item == nullptr) {
        return false;
    }
    const QFont regular = g.font();
    const QFontMetrics metrics(regular);
    // Centres two lines of text in the row: with a line height of 14, (36 - 28) / 2 = 4 is left
    // above the first line, and the second starts at 18.
    const int top = static_cast<int>((kCodecRowHeight - 2 * metrics.height()) / 2.0);
    // Takes off a margin of 4 on either side; a cell narrower than 8 gives 0 rather than a
    // negative width.
    const int room = std::max(cell.width() - 8, 0);

    QFont bold = regular;
    bold.setBold(true);
    g.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    const QString heading = item->text(kName) + QStringLiteral(" (") + item->text(kVersion)
        + QStringLiteral(", ") + item->text(kSubType) + QLatin1Char('/') + item->text(kManufacturer)
        + QLatin1Char(')');
    // drawText takes the baseline, hence the added ascent. The heading is measured with the bold
    // metrics, because bold text can be wider than the regular font would suggest.
    g.drawText(
        4, top + boldMetrics.ascent(), boldMetrics.elidedText(heading, Qt::ElideRight, room));

    // Also leaves the painter with the font it came with.
    g.setFont(regular);
    g.drawText(4, top + metrics.height() + metrics.ascent(),
        metrics.elidedText(item->text(kInfo), Qt::ElideRight, room));
    return true;
}

void wndBuildSettings::btnCancel_Action()
{
    if (IsConverting()) {
        return;
    }
    // Nothing has to be undone, as the edits live only in the controls and FTempBackTrack.
    close();
}

void wndBuildSettings::btnDone_Action()
{
    if (IsConverting() || bClosedForSure) {
        return;
    }
    // An index outside the list gives a null item. This check comes before any write, so a refused
    // Done leaves the project untouched and the sheet open.
    const QTreeWidgetItem* item = lstSoundCodecs->topLevelItem(lstSoundCodecs->ListIndex());
    if (item == nullptr) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Specification of a sound codec is required.")
                + ErrorCodeHandler::LineEnd().repeated(2)
                + QStringLiteral("Please choose one from the list and try again."),
            false);
        return;
    }
    ProjectHost* projectHost = host();
    if (projectHost == nullptr) {
        close();
        return;
    }
    ProjectModel& project = projectHost->project();
    bool changed = false;

    const QString subType = item->text(kSubType);
    const QString manufacturer = item->text(kManufacturer);
    // Stored settings belong to one component; another one asks for its own.
    if (subType.compare(project.mySoundType, Qt::CaseInsensitive) != 0
        || manufacturer.compare(project.mySoundVend, Qt::CaseInsensitive) != 0) {
        // Also drops settings that a test conversion answered for the previous component. Codes
        // that differ only in case, such as "appl" and "APPL", count as the same component, and
        // the project keeps its own spelling and settings.
        store(project.mySoundBinSettings, QByteArray(), changed);
        store(project.mySoundType, subType, changed);
        store(project.mySoundVend, manufacturer, changed);
    }

    // Raises a typed 0 to 1, so that a movie side does not become zero.
    const auto side = [](const QLineEdit* field) {
        return GlobalMethods::DoubleToInt32(
            std::max(GlobalMethods::ReadStoredNumber(field->text()), 1.0));
    };
    store(project.myMovieWidth, side(txtWidth), changed);
    store(project.myMovieHeight, side(txtHeight), changed);

    // The same bounds as a document's rate: an overflowing text reads as infinity.
    const double typedRate = GlobalMethods::ReadStoredNumber(txtRate->text());
    // NaN is handled apart because clamp would let it through: comparisons with NaN are false.
    // Infinity becomes kMaxFrameRate, and a number below the range becomes kMinFrameRate.
    const double rate = std::isnan(typedRate)
        ? ProjectDocument::kMinFrameRate
        : std::clamp(typedRate, ProjectDocument::kMinFrameRate, ProjectDocument::kMaxFrameRate);
    store(project.myFrameRate, rate, changed);

    // Compares the paths and does not use store(), since QFileInfo leaves the equality of two
    // empty objects undefined, and that is the case of no sound before and after.
    if (project.BackTrackFile.filePath() != FTempBackTrack.filePath()) {
        project.BackTrackFile = FTempBackTrack;
        changed = true;
    }
    store(project.BackTrackLoops, chkMovieSoundLoop->isChecked(), changed);

    // One mark covers all the stores above; when none of them found a difference, the project is
    // not marked.
    if (changed) {
        projectHost->MarkProjectModified();
    }
    close();
}

bool wndBuildSettings::CancelClose()
{
    // A close from the window manager acts as Cancel, which waits for the conversion.
    return IsConverting() && !closingWithoutApplying_;
}

void wndBuildSettings::Close()
{
    // The settings dialog of a running conversion goes with the sheet; the worker then
    // gets "cancelled" and ends.
    for (QDialog* dialog : findChildren<QDialog*>()) {
        // Rejecting ends a dialog as if the user had cancelled it; those not on screen are left
        // alone.
        if (dialog->isVisible()) {
            dialog->reject();
        }
    }
}

void wndBuildSettings::CloseWithoutApplying()
{
    // Must come before close(), because CancelClose would otherwise refuse while the conversion
    // runs. testConversionStopped reads the flag later to drop the result.
    closingWithoutApplying_ = true;
    if (!IsConverting()) {
        close();
        return;
    }
    // The sheet outlives its closing until the conversion has ended: the worker and a
    // settings dialog on the stack still use it. Away from its project window, it no
    // longer goes when that window goes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    close();
    // The flags are passed along because setParent without them would reset the window's own.
    setParent(nullptr, windowFlags());
}

QList<wndBuildSettings*> wndBuildSettings::SheetsFor(const QWidget* window)
{
    QList<wndBuildSettings*> sheets;
    // Without this check, a null window would match sheets whose wParent is unset or already gone.
    if (window == nullptr) {
        return sheets;
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<wndBuildSettings*>(widget);
        // Matches on wParent and not on the Qt parent. A closed sheet that is only waiting for its
        // conversion is left out, so it is not closed twice.
        if (sheet != nullptr && sheet->wParent == window && !sheet->bClosedForSure) {
            sheets.append(sheet);
        }
    }
    return sheets;
}

void wndBuildSettings::CloseAllFor(const QWidget* window)
{
    // The list is taken before the first close, since closing can change the set of top-level
    // widgets being searched.
    const QList<wndBuildSettings*> sheets = SheetsFor(window);
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        (*it)->CloseWithoutApplying();
    }
}
