#pragma once

#include "foundation/WindowTVQ.h"

#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>

class ListBoxStriped;
class ProjectModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTabWidget;
class SoundTestConversion;
class UtilityButton;
class UtilityButtonBar;

namespace media {
class AudioExporterRegistry;
class AudioSettingsPrompt;
} // namespace media

// The build settings sheet of a project window: the frame rate of transitions, the
// movie size, the background sound with its loop flag, and the audio export component
// every sound of the build goes through. Done writes the sheet's values into the
// project at once and closes it; Cancel, Escape, or the project window closing, closes
// it without writing. The one change that reaches the project earlier is the export
// settings that a test conversion of a newly chosen background sound answered.
//
// The test conversion runs on a worker; until it has ended the sheet's buttons do
// nothing. A sheet closed meanwhile drops its result and its temporary file.
class wndBuildSettings : public WindowTVQ {
    Q_OBJECT

public:
    // What the sheet needs of its project window: the project it edits, and the mark
    // of its unsaved changes.
    class ProjectHost {
    public:
        virtual ~ProjectHost() = default;
        [[nodiscard]] virtual ProjectModel& project() = 0;
        virtual void MarkProjectModified() = 0;
    };

    explicit wndBuildSettings(QWidget* parent = nullptr);
    ~wndBuildSettings() override;

    // The project window whose settings the sheet edits; it implements ProjectHost.
    QPointer<QWidget> wParent;
    // The background sound as chosen in the sheet; an empty path is none.
    QFileInfo FTempBackTrack;
    // Where the component list comes from: null for the standard exporters.
    const media::AudioExporterRegistry* Exporters = nullptr;
    // Answers the export settings question in place of the component's dialog (tests).
    media::AudioSettingsPrompt* SettingsPromptOnUi = nullptr;

    QTabWidget* panControls = nullptr;
    // The static labels, by their index: 1, 2, 4, 5, 6 and 13.
    QMap<qint32, QLabel*> lblInfo;
    QLineEdit* txtRate = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    UtilityButtonBar* cvsSlideSoundBar = nullptr;
    UtilityButton* cvsSlideSoundAdd = nullptr;
    UtilityButton* cvsSlideSoundRemove = nullptr;
    QCheckBox* chkMovieSoundLoop = nullptr;
    ListBoxStriped* lstSoundCodecs = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnDone = nullptr;

    // Fills the controls from wParent's project and FTempBackTrack and lists the
    // export components. Called once, after both are set and before the sheet shows.
    void setupControls();

    void panControls_Change();
    void cvsSlideSoundAdd_Action(qint32 x, qint32 y);
    void cvsSlideSoundRemove_Action(qint32 x, qint32 y);
    // Draws a component row: "name (version, sub-type/manufacturer)" in bold over the
    // information text.
    [[nodiscard]] bool lstSoundCodecs_CellTextPaint(
        QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y) const;
    void btnCancel_Action();
    void btnDone_Action();

    // A test conversion is running.
    [[nodiscard]] bool IsConverting() const;

    // Closes the sheet without writing anything, even while a test conversion runs
    // (whose result is then dropped).
    void CloseWithoutApplying();

    // The open sheets of that window.
    [[nodiscard]] static QList<wndBuildSettings*> SheetsFor(const QWidget* window);
    // Closes every open sheet of that window without applying it; the project window
    // does this as it closes.
    static void CloseAllFor(const QWidget* window);

signals:
    // A test conversion has ended and the sheet has taken (or dropped) its result.
    void testConversionEnded();

protected:
    bool CancelClose() override;
    void Close() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CodecList;

    [[nodiscard]] ProjectHost* host() const;
    [[nodiscard]] QWidget* addPage(const QString& title);
    // Places a control of a tab page at its position in the sheet.
    void placeOnPage(QWidget* control, const QRect& inSheet);
    void placePage(QWidget* page);
    QLabel* addLabel(qint32 index, QWidget* page, const QRect& inSheet, const QString& text,
        Qt::Alignment alignment, bool small);
    void showBackTrack();
    void fillCodecList(const ProjectModel& project);
    void testConversionStopped();

    QMap<QWidget*, QList<QPair<QPointer<QWidget>, QRect>>> pagePlacements_;
    QPointer<SoundTestConversion> conversion_;
    bool closingWithoutApplying_ = false;
};
