#pragma once

#include "foundation/WindowTVQ.h"
#include "model/ProjectModel.h"
#include "moviebuild/wndBuildSettings.h"
#include "moviebuild/wndProgress.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class ComboBoxUndo;
class EdgeLocks;
class EditFieldUndo;
class HIToolbar;
class HIToolbarItem;
class MouseDownPopupMenu;
class ProjectWindowToolbar;
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QPainter;
class QPushButton;
class QStackedWidget;
class RotateCanvas;
class SegmentedControl;
class SlideListBox;
class SoundTestConversion;
class ThreadBuildSlideshow;
class ThreadTVQ;
class ThreadTransitionPreview;
class TimeField;
class UtilityButton;
class UtilityButtonBar;
class VLToolbarButton;
class VLToolbarController;
class VLToolbarEndcap;
class VLToolbarFlexibleSpace;
class VLToolbarItem;
class VLToolbarSeparator;

namespace media {
class AudioExporterRegistry;
class AudioSettingsPrompt;
} // namespace media

// The project window: one per open project. It owns the project (settings,
// slides, slide order and ID counter), reached through project(); saving and
// loading hand over to the project document; a build works on a copy of it.
//
// Its layout is built at construction (Layout, CreateControls, AddMenuHandlers, then
// the controls open in creation order), hidden; the application then sets it up
// (ToolbarInitialize, setupControls, LoadDataFromFileString) and shows it. Places are
// those of the content area (the central widget), whatever menu bar or toolbar the
// window also carries.
class wndMain : public WindowTVQ,
                public wndProgress::JobHost,
                public wndBuildSettings::ProjectHost {
    Q_OBJECT

public:
    // The content area at the design size, and its limits.
    static constexpr QSize kDesignContentSize { 600, 500 };
    static constexpr QSize kMinimumContentSize { 525, 500 };
    static constexpr QSize kMaximumContentSize { 32000, 32000 };

    explicit wndMain(QWidget* parent = nullptr);
    ~wndMain() override;

    [[nodiscard]] ProjectModel& project() override { return project_; }
    [[nodiscard]] const ProjectModel& project() const { return project_; }

    // ---- Construction (wndMainLayout.cpp) ----

    // The menu bar and the window's own properties.
    void Layout();
    void CreateControls();
    void AddMenuHandlers();

    // The content area: the parent of the frame's controls.
    [[nodiscard]] QWidget* Content() const { return content_; }

    // ---- Controls by name, in creation order ----

    [[nodiscard]] HIToolbar* macToolbarMainRevision3() const;
    [[nodiscard]] VLToolbarController* ToolbarControl() const { return c_.ToolbarControl; }
    [[nodiscard]] VLToolbarButton* cvsToolbarAdd() const { return c_.cvsToolbarAdd; }
    [[nodiscard]] VLToolbarButton* cvsToolbarDuplicate() const { return c_.cvsToolbarDuplicate; }
    [[nodiscard]] VLToolbarSeparator* cvsToolbarSepA() const { return c_.cvsToolbarSepA; }
    [[nodiscard]] VLToolbarButton* cvsToolbarRotateCCW() const { return c_.cvsToolbarRotateCCW; }
    [[nodiscard]] VLToolbarButton* cvsToolbarRotateCW() const { return c_.cvsToolbarRotateCW; }
    [[nodiscard]] VLToolbarSeparator* cvsToolbarSepB() const { return c_.cvsToolbarSepB; }
    [[nodiscard]] VLToolbarButton* cvsToolbarDelete() const { return c_.cvsToolbarDelete; }
    [[nodiscard]] VLToolbarFlexibleSpace* cvsToolbarFlex() const { return c_.cvsToolbarFlex; }
    [[nodiscard]] VLToolbarButton* cvsToolbarBuild() const { return c_.cvsToolbarBuild; }
    [[nodiscard]] VLToolbarSeparator* cvsToolbarSepC() const { return c_.cvsToolbarSepC; }
    [[nodiscard]] VLToolbarButton* cvsToolbarPreferences() const
    {
        return c_.cvsToolbarPreferences;
    }
    [[nodiscard]] VLToolbarEndcap* EndToolbar() const { return c_.EndToolbar; }
    [[nodiscard]] SlideListBox* lstSlides() const { return c_.lstSlides; }
    [[nodiscard]] UtilityButton* cvsBarAdd() const { return c_.cvsBarAdd; }
    [[nodiscard]] UtilityButton* cvsBarRemove() const { return c_.cvsBarRemove; }
    [[nodiscard]] UtilityButton* cvsBarAction() const { return c_.cvsBarAction; }
    [[nodiscard]] UtilityButtonBar* cvsBarStatus() const { return c_.cvsBarStatus; }
    [[nodiscard]] SegmentedControl* cvsPanels() const { return c_.cvsPanels; }
    [[nodiscard]] QStackedWidget* panControls() const { return c_.panControls; }
    [[nodiscard]] QLabel* cvsIcon() const { return c_.cvsIcon; }
    [[nodiscard]] QLabel* lblFileName() const { return c_.lblFileName; }
    [[nodiscard]] EditFieldUndo* txtFilePath() const { return c_.txtFilePath; }
    [[nodiscard]] QLabel* lblFileSize() const { return c_.lblFileSize; }
    [[nodiscard]] QLabel* lblMediaKind() const { return c_.lblMediaKind; }
    [[nodiscard]] QLabel* lblMediaDimensions() const { return c_.lblMediaDimensions; }
    [[nodiscard]] RotateCanvas* cvsSlideRotateCCW() const { return c_.cvsSlideRotateCCW; }
    [[nodiscard]] QLabel* cvsSlidePreview() const { return c_.cvsSlidePreview; }
    [[nodiscard]] RotateCanvas* cvsSlideRotateCW() const { return c_.cvsSlideRotateCW; }
    [[nodiscard]] TimeField* txtSlideDuration() const { return c_.txtSlideDuration; }
    [[nodiscard]] QPushButton* btnSlideBackColor() const { return c_.btnSlideBackColor; }
    [[nodiscard]] QLabel* lblFrameName() const { return c_.lblFrameName; }
    [[nodiscard]] EditFieldUndo* txtSlideTitle() const { return c_.txtSlideTitle; }
    [[nodiscard]] QCheckBox* chkSlideTitleShow() const { return c_.chkSlideTitleShow; }
    [[nodiscard]] QPushButton* btnSlideTitleTextColor() const { return c_.btnSlideTitleTextColor; }
    [[nodiscard]] QComboBox* popSlideTitlePosition() const { return c_.popSlideTitlePosition; }
    [[nodiscard]] QComboBox* popSlideTitleFont() const { return c_.popSlideTitleFont; }
    [[nodiscard]] QCheckBox* chkSlideTitleBold() const { return c_.chkSlideTitleBold; }
    [[nodiscard]] QCheckBox* chkSlideTitleItalic() const { return c_.chkSlideTitleItalic; }
    [[nodiscard]] QCheckBox* chkSlideTitleUnderline() const { return c_.chkSlideTitleUnderline; }
    [[nodiscard]] QCheckBox* chkSlideTitleBackdrop() const { return c_.chkSlideTitleBackdrop; }
    [[nodiscard]] QPushButton* btnSlideTitleBackdropColor() const
    {
        return c_.btnSlideTitleBackdropColor;
    }
    [[nodiscard]] QCheckBox* chkSlideTitleBackdropRounded() const
    {
        return c_.chkSlideTitleBackdropRounded;
    }
    [[nodiscard]] QCheckBox* chkSlideTitleShadow() const { return c_.chkSlideTitleShadow; }
    [[nodiscard]] QPushButton* btnSlideTitleShadowColor() const
    {
        return c_.btnSlideTitleShadowColor;
    }
    [[nodiscard]] MouseDownPopupMenu* popSlideTransition() const { return c_.popSlideTransition; }
    [[nodiscard]] QPushButton* btnSlideTransitionPreview() const
    {
        return c_.btnSlideTransitionPreview;
    }
    [[nodiscard]] EditFieldUndo* txtSlideTransitionDuration() const
    {
        return c_.txtSlideTransitionDuration;
    }
    [[nodiscard]] UtilityButtonBar* cvsSlideSoundBar() const { return c_.cvsSlideSoundBar; }
    [[nodiscard]] UtilityButton* cvsSlideSoundAdd() const { return c_.cvsSlideSoundAdd; }
    [[nodiscard]] UtilityButton* cvsSlideSoundRemove() const { return c_.cvsSlideSoundRemove; }
    [[nodiscard]] QCheckBox* chkSlideSoundLoop() const { return c_.chkSlideSoundLoop; }
    [[nodiscard]] ComboBoxUndo* cmbSlideTitleSize() const { return c_.cmbSlideTitleSize; }
    // The two control arrays; nullptr for a member that does not exist.
    [[nodiscard]] QFrame* sepSlide(qint32 index) const;
    [[nodiscard]] QLabel* lblInfo(qint32 index) const;

    // True while code loads values into the editors; their change handlers
    // return at once while it is set.
    bool assigningValues = false;
    // The number of a new untitled project (1 for the first of the run); 0 for a
    // window opened from a document.
    std::int32_t iThisNewDocCount = 0;

    // Writes the project to `f`. On success, unless noWindowUpdate, `f` becomes
    // the window's document file and title, goes to Open Recent, and the modified
    // mark is cleared. Every failure has been shown to the user when this returns
    // false, and the window is then unchanged.
    [[nodiscard]] bool SaveDocument(const QFileInfo& f, bool noWindowUpdate);

    // Fills this new window from a document's text (the empty text for a new
    // project), titles it and shows it. Problems are shown and the load goes on.
    // The flag has no effect.
    void LoadDataFromFileString(const QString& text, bool flag);

    // ---- Slide rows (wndMainSlides.cpp) ----
    //
    // The list's rows mirror the project's rows one to one: row n of the list carries the
    // unique ID of the project's row n. Only the operations below change them, each on
    // both sides together.

    [[nodiscard]] std::int32_t generatenewSlideUID();
    // The row of a slide of the project: a known slide's row is repainted, a slide the
    // list does not show yet gets its row at the end (with every other row the project
    // gained since) and the slide count caption follows. Selects nothing, marks nothing.
    // -1 for an ID no slide carries.
    std::int32_t addUpdateFrameRow(std::int32_t uid);
    [[nodiscard]] std::int32_t returnSlideArrayPosFromUID(std::int32_t uid) const;
    // Moves the rows together, in their order, to stand where row `before` stands among
    // the others (ListCount() for the end), in the list and the project at once; the
    // moved rows end up selected and the list reports one selection change. Rows that
    // would not move change nothing.
    void moveSlideRows(QList<qint32> rows, qint32 before);
    // Removes the slides of the selected rows together with their rows, rewrites the
    // slide count caption and then loads the selection once; the list's selection
    // changes meanwhile are held back, so nothing sees the list and the project
    // disagree. Returns the number removed.
    qint32 removeSelectedSlides();

    // ---- Editor panel (wndMainEditors.cpp) ----

    // Once per window, before a document is read into it: the list's drops and row
    // height, the page switch, the font popup, the two placeholders and the first load.
    void setupControls();
    // Brings the commands and the editor panel into line with the list's selection; the
    // panel shows the slide of the current row while exactly one row is selected.
    void PerformSelectionChange();
    // After a change of slides shown in those rows: repaints the list and marks the
    // project modified; unless the editors made the change themselves, reloads them when
    // the current row is one of the rows. An empty list of rows does nothing.
    void HandleArrayChanged(const QList<qint32>& rows, bool fromEditors);
    // A new 45 x 20 picture filled with the colour: the colour buttons' icon.
    [[nodiscard]] QImage GetColorButtonImage(const QColor& color) const;

    // The title as the user reads it, without the modified-mark placeholder.
    [[nodiscard]] QString documentTitle() const;

    // The window's running jobs: the import and the build. While either is set, a
    // command that would start another job only beeps.
    QPointer<ThreadTVQ> myAddThread;
    QPointer<ThreadBuildSlideshow> myBuildThread;

    // Sets the unsaved-changes mark after a stored value of the project changed.
    void MarkProjectModified() override;

    // ---- Commands, menus, Save (wndMainCommands.cpp) ----

    // The command dispatcher: runs the command whose full identifier (see
    // ProjectCommandIdentifiers) equals `identifier` ignoring letter case; any other
    // text beeps and says so.
    void ToolbarHandleClick(const QString& identifier);

    // The window's item of the menu bar with that name; nullptr when it has none.
    [[nodiscard]] QAction* MenuItem(const QString& name) const;

    // The menu commands; each reports the command as handled.
    bool _ViewHideShowToolbar_Action();
    bool _ViewCustomizeToolbar_Action();
    bool _FileAddFiles_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();

    // ---- Slide actions menu (wndMainSlideActions.cpp) ----

    // Builds the slide actions menu for the current selection, pops it up with its
    // top-left corner at the global point and runs the chosen item.
    virtual void ShowSlideActionsMenu(qint32 x, qint32 y);
    // Runs a command of that menu: its tag's first field, the value of its second, and
    // the chosen item's caption (which tells apart the items that share a tag).
    void RunSlideAction(const QString& command, const QString& value, const QString& caption);

    // ---- Slide commands (wndMainSlideOperations.cpp) ----

    // Each acts on the selected rows and does nothing while none is selected. Delete
    // asks first (wMsg is set while it asks); duplicate appends copies with new IDs at
    // the end; rotate turns each slide a quarter turn from its own angle.
    void PerformDeleteSelected();
    void PerformDuplicateSelected();
    void PerformRotateCCW();
    void PerformRotateCW();

    // The frame of the slide with that unique ID at that size; none when it cannot be
    // rendered or no slide has the ID.
    [[nodiscard]] std::optional<QImage> PrepareFrame(
        std::int32_t uid, std::int32_t width, std::int32_t height) const;

    // The progress sheet's finish step lets go of the finished job (1 the build).
    void ReleaseJob(qint32 iThreadType) override;

    // The delete confirmation while it is shown.
    QPointer<QWidget> wMsg;

    // The pictures the icon and preview canvases show while no slide is selected; null
    // until the controls are set up.
    QImage pPreviewLargeNone;
    QImage pSlideIconNone;

    // ---- Toolbars (wndMainToolbars.cpp) ----

    // Sets up the window's toolbars before it is first shown: the native toolbar, shown
    // unless the user hid it last, then the drawn fallback toolbar, loaded and hidden at
    // once, moving the content up into its place.
    void ToolbarInitialize();
    // The View menu's toolbar items, from the native toolbar's state.
    void ToolbarMenuBarEnabler();

    void macToolbarMainRevision3_Error(std::int32_t code);
    void macToolbarMainRevision3_DefaultItems(QStringList& identifiers);
    [[nodiscard]] bool macToolbarMainRevision3_ItemCreated(HIToolbarItem& item);
    void macToolbarMainRevision3_ItemClicked(const QString& identifier);
    void ToolbarControl_ViewChanged(qint32 view);
    void ToolbarControl_ToolbarHidden(bool hidden, qint32 height);
    void cvsToolbarAdd_Action();
    void cvsToolbarAdd_Open();
    void cvsToolbarDuplicate_Action();
    void cvsToolbarDuplicate_Open();
    void cvsToolbarSepA_Open();
    void cvsToolbarRotateCCW_Action();
    void cvsToolbarRotateCCW_Open();
    void cvsToolbarRotateCW_Action();
    void cvsToolbarRotateCW_Open();
    void cvsToolbarSepB_Open();
    void cvsToolbarDelete_Action();
    void cvsToolbarDelete_Open();
    void cvsToolbarFlex_Open();
    void cvsToolbarFlex_CalcSubWidth(
        VLToolbarItem*& first, VLToolbarItem*& second, VLToolbarItem*& third);
    void cvsToolbarBuild_Open();
    void cvsToolbarBuild_Action();
    void cvsToolbarSepC_Open();
    void cvsToolbarPreferences_Open();
    void cvsToolbarPreferences_Action();

    // ---- Slide list (wndMainSlides.cpp) ----

    void lstSlides_DropObject(const QMimeData& data, qint32 action);
    void lstSlides_CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column);
    [[nodiscard]] bool lstSlides_CellTextPaint(
        QPainter& g, QSize cell, qint32 row, qint32 column, qint32 x, qint32 y);
    [[nodiscard]] bool lstSlides_KeyDown(const QString& key);
    void lstSlides_Change();
    [[nodiscard]] bool lstSlides_ConstructContextualMenu(QMenu* base, qint32 x, qint32 y);
    void cvsBarAdd_Action(qint32 x, qint32 y);
    void cvsBarRemove_Action(qint32 x, qint32 y);
    void cvsBarAction_Action(qint32 x, qint32 y);
    void cvsPanels_PanelChanged(qint32 index, qint32 newIndex);
    void cvsSlideRotateCCW_Action(qint32 x, qint32 y);
    void cvsSlideRotateCW_Action(qint32 x, qint32 y);

    // ---- Editors ----
    //
    // Each writes one property of the slide of the list's current row, found through
    // the row's unique ID, and reports it through HandleArrayChanged; with no current
    // row, or while assigningValues is set (the colour buttons and the transition popup
    // react only to clicks and have no guard), none writes.

    // Slide properties (wndMainSlideProperties.cpp).
    void txtSlideDuration_TextChange();
    void btnSlideBackColor_Action();
    void txtSlideTitle_TextChange();
    void chkSlideTitleShow_Action();
    void btnSlideTitleTextColor_Action();
    void popSlideTitlePosition_Change();
    void popSlideTitleFont_Change();
    void chkSlideTitleBold_Action();
    void chkSlideTitleItalic_Action();
    void chkSlideTitleUnderline_Action();
    void chkSlideTitleBackdrop_Action();
    void btnSlideTitleBackdropColor_Action();
    void chkSlideTitleBackdropRounded_Action();
    void chkSlideTitleShadow_Action();
    void btnSlideTitleShadowColor_Action();
    void chkSlideSoundLoop_Action();
    void cmbSlideTitleSize_TextChanged();
    // The transition menu and length (wndMainTransitionEditors.cpp).
    [[nodiscard]] bool popSlideTransition_MouseDown(qint32 x, qint32 y);
    void txtSlideTransitionDuration_TextChange();
    // Writes the current slide's transition into a movie on a worker and opens it; the
    // button stays disabled until the movie has opened or failed
    // (wndMainTransitionPreview.cpp).
    void btnSlideTransitionPreview_Action();
    // Chooses a sound, tests it with the project's audio export component on a worker and
    // attaches it to the slide chosen at the click once it passes (wndMainSlideSound.cpp).
    void cvsSlideSoundAdd_Action(qint32 x, qint32 y);
    void cvsSlideSoundRemove_Action(qint32 x, qint32 y);
    // Where a sound's test finds its exporters, and who answers its settings question in
    // place of the export component's dialog: null for the standard ones (tests set them).
    const media::AudioExporterRegistry* SoundExporters = nullptr;
    media::AudioSettingsPrompt* SoundSettingsPromptOnUi = nullptr;

    void setVisible(bool visible) override;

    // ---- Import (wndMainImport.cpp) ----

    // Starts importing the files and folders (a job); beeps and drops them while a job
    // runs.
    void AddFiles(const QList<QFileInfo>& files);
    // Makes one picture file a slide of the project on this thread and returns its
    // unique ID; -1, with one text appended to sErrors, when the file gives none. The
    // caller gives the slide its row and marks the project modified.
    [[nodiscard]] std::int32_t ProcessFile(const QFileInfo& f, QStringList& sErrors);
    // Takes a slide made off this thread into xSlides with a new unique ID; returns it.
    std::int32_t AdoptImportedSlide(const std::shared_ptr<QRLSlide>& slide);

protected:
    // ---- Closing (wndMainClosing.cpp) ----

    // Decides first: a window whose delete confirmation or progress sheet is open stays,
    // and a modified project is offered Save, Don't Save and Cancel. Only a close that
    // goes ahead closes the window's auxiliary windows.
    bool CancelClose() override;
    // Stores whether the native toolbar is hidden and lets go of it.
    void Close() override;
    // The window asks for the grey backdrop.
    void Open() override;
    // Add Files, Save and Save As, and the View menu's toolbar items.
    void EnableMenuItems() override;
    // The divider between the list column and the editor column.
    void Event_Paint(QPainter& g);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Slide actions menu and slide commands.
    void BuildSlideActionsMenu(QMenu& base) const;
    // Writes one property of every selected row's slide, then repaints the list, reloads
    // the editors when the current row was written, and marks the project modified.
    void BulkEditSelected(const std::function<void(QRLSlide&)>& write);
    // A value sheet over the window; the edit follows once it closes with a value.
    void AskSlideDurationOfSelected();
    void AskTransitionDurationOfSelected();
    void EditTitleOfSelected(const QString& command, const QString& caption);
    void rotateSelected(std::int32_t degrees);

    // Saves to the window's document file, or to a file asked for when it has none;
    // true when the project was written.
    bool saveProject();
    // The Save Project dialog; an empty QFileInfo when cancelled.
    [[nodiscard]] QFileInfo askProjectFile();
    // Asks Save, Don't Save or Cancel about the unsaved changes; true when the close may
    // go ahead.
    [[nodiscard]] bool confirmDiscardOrSave();

    // Asks for the compression and the destination and starts the build thread.
    void BuildSlideshow();
    // Opens a build settings sheet over the window and returns at once.
    void ShowBuildSettings();

    void setDocumentTitle(const QString& title);
    // Fits the heights of the list and the page panel to the content area below their
    // tops.
    void refitContentHeights();

    // Construction steps (wndMainLayout.cpp).
    void _CreateControls0();
    void _CreateControls1();
    void createFrame();
    void createDrawnToolbarItems();
    void createGeneralPage();
    void createTitlePageStart();
    void createTitlePageEnd();
    void createEffectPage();
    void createTitleSize();
    // Each control's open handling, in creation order.
    void openControls();
    // Registers a created control: its name, its design place in the content area (a
    // page control's place is turned into its page's coordinates) and its TabIndex.
    void place(QWidget* control, const char* name, QRect designPlace, int tabIndex);
    // The editor page of that TabPanelIndex (1 to 3).
    [[nodiscard]] QWidget* page(int tabPanelIndex) const;

    // Slide rows and the editor panel (wndMainSlides.cpp, wndMainEditors.cpp).
    // Enables or disables the native toolbar's item of a slide command, when there is one.
    void SetToolbarCommandEnabled(const QString& commandWord, bool enabled);
    void loadSlideIntoEditors(const QRLSlide& slide);
    void loadNeutralEditors();
    void showColorSwatch(QPushButton* button, const QColor& color) const;

    // The editors' write-back (wndMainSlideProperties.cpp).
    // The slide of a list row, through the row's unique ID; null for no row.
    [[nodiscard]] std::shared_ptr<QRLSlide> slideOfListRow(qint32 row) const;
    // Writes the current row's slide and reports the change; nothing without one.
    void writeCurrentSlide(const std::function<void(QRLSlide&)>& write);
    void writeSlideFlag(const QCheckBox* box, bool QRLSlide::*property);
    void pickSlideColor(QPushButton* button, QColor QRLSlide::*property, const QString& prompt);
    // The editors' workers: their ends, and stopping them when the window closes.
    void transitionPreviewStopped();
    void stopTransitionPreview();
    void slideSoundTestStopped();
    void stopSlideSoundTest();

    ProjectModel project_;
    // Set while the window changes rows and selection in several steps: the list's
    // selection changes are not passed on until it is done.
    bool listChangeHeld_ = false;
    // The running transition preview and sound test, with what the test was started for.
    QPointer<ThreadTransitionPreview> previewJob_;
    QPointer<SoundTestConversion> soundJob_;
    std::int32_t soundSlideUID_ = 0;
    QByteArray soundSettingsAtStart_;

    // The layout's controls.
    struct Controls {
        VLToolbarController* ToolbarControl = nullptr;
        VLToolbarButton* cvsToolbarAdd = nullptr;
        VLToolbarButton* cvsToolbarDuplicate = nullptr;
        VLToolbarSeparator* cvsToolbarSepA = nullptr;
        VLToolbarButton* cvsToolbarRotateCCW = nullptr;
        VLToolbarButton* cvsToolbarRotateCW = nullptr;
        VLToolbarSeparator* cvsToolbarSepB = nullptr;
        VLToolbarButton* cvsToolbarDelete = nullptr;
        VLToolbarFlexibleSpace* cvsToolbarFlex = nullptr;
        VLToolbarButton* cvsToolbarBuild = nullptr;
        VLToolbarSeparator* cvsToolbarSepC = nullptr;
        VLToolbarButton* cvsToolbarPreferences = nullptr;
        VLToolbarEndcap* EndToolbar = nullptr;
        SlideListBox* lstSlides = nullptr;
        UtilityButton* cvsBarAdd = nullptr;
        UtilityButton* cvsBarRemove = nullptr;
        UtilityButton* cvsBarAction = nullptr;
        UtilityButtonBar* cvsBarStatus = nullptr;
        SegmentedControl* cvsPanels = nullptr;
        QStackedWidget* panControls = nullptr;
        QLabel* cvsIcon = nullptr;
        QLabel* lblFileName = nullptr;
        EditFieldUndo* txtFilePath = nullptr;
        QLabel* lblFileSize = nullptr;
        QLabel* lblMediaKind = nullptr;
        QLabel* lblMediaDimensions = nullptr;
        RotateCanvas* cvsSlideRotateCCW = nullptr;
        QLabel* cvsSlidePreview = nullptr;
        RotateCanvas* cvsSlideRotateCW = nullptr;
        TimeField* txtSlideDuration = nullptr;
        QPushButton* btnSlideBackColor = nullptr;
        QLabel* lblFrameName = nullptr;
        EditFieldUndo* txtSlideTitle = nullptr;
        QCheckBox* chkSlideTitleShow = nullptr;
        QPushButton* btnSlideTitleTextColor = nullptr;
        QComboBox* popSlideTitlePosition = nullptr;
        QComboBox* popSlideTitleFont = nullptr;
        QCheckBox* chkSlideTitleBold = nullptr;
        QCheckBox* chkSlideTitleItalic = nullptr;
        QCheckBox* chkSlideTitleUnderline = nullptr;
        QCheckBox* chkSlideTitleBackdrop = nullptr;
        QPushButton* btnSlideTitleBackdropColor = nullptr;
        QCheckBox* chkSlideTitleBackdropRounded = nullptr;
        QCheckBox* chkSlideTitleShadow = nullptr;
        QPushButton* btnSlideTitleShadowColor = nullptr;
        MouseDownPopupMenu* popSlideTransition = nullptr;
        QPushButton* btnSlideTransitionPreview = nullptr;
        EditFieldUndo* txtSlideTransitionDuration = nullptr;
        UtilityButtonBar* cvsSlideSoundBar = nullptr;
        UtilityButton* cvsSlideSoundAdd = nullptr;
        UtilityButton* cvsSlideSoundRemove = nullptr;
        QCheckBox* chkSlideSoundLoop = nullptr;
        ComboBoxUndo* cmbSlideTitleSize = nullptr;
        std::array<QFrame*, 4> sepSlide {};
        std::array<QLabel*, 14> lblInfo {};
    };
    Controls c_;
    // The native toolbar: no widget of the layout, so it is not among the controls.
    std::unique_ptr<ProjectWindowToolbar> nativeToolbar_;
    // The native toolbar was made for the window: only then is it read or its state
    // stored.
    bool toolbarCreated_ = false;
    QWidget* content_ = nullptr;
    EdgeLocks* locks_ = nullptr;
    bool shownOnce_ = false;
};
