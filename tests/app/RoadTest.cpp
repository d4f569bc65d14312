// The whole road of a new user on a real window system: the program starts, a folder of
// pictures is dropped on the slide list, the slides are edited through the editor panel,
// the project is saved, closed and opened again, the movie is built through the toolbar
// and checked, and quitting with unsaved changes asks first.
#include "ModalScript.h"
#include "ProgramFixture.h"

#include "app/AppMenuHandlers.h"
#include "app/menuMain.h"
#include "app/wndAgreementConfirm.h"
#include "app/wndInitialSetup.h"
#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/ListBoxStriped.h"
#include "controls/SegmentedControl.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/myFileTypes.h"
#include "mainwindow/MouseDownPopupMenu.h"
#include "mainwindow/SlideListBox.h"
#include "model/QRLSlide.h"
#include "moviebuild/wndBuildSettings.h"
#include "moviebuild/wndErrors.h"
#include "moviebuild/wndProgress.h"
#include "platform/media/AudioFixtures.h"
#include "platform/media/MovieProbe.h"
#include "platform/picture/MarkedPicture.h"
#include "platform/picture/OrientedJpeg.h"
#include "support/DesktopRecorder.h"
#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QWindow>

#include <map>

namespace {

using namespace WindowSystemInput;

// Strong magenta can be told from the lantern's green by simple limits on each channel, so
// checkTheMovie finds the title's backdrop by counting pixels.
const QColor kBackdrop(255, 0, 255);
const QString kTitle = QStringLiteral("Harbour at dusk");
// The two frequencies lie far apart, so the slide's sound and the music can still be measured
// separately once they share one sound track.
constexpr double kToneHz = 440.0;
constexpr double kMusicHz = 1250.0;

// windowHandle is null until the native window has been created, so a widget that was not shown
// yet counts as not exposed. Clicks and keys go through the window system here, which is why the
// steps wait for this before using a new window.
bool exposed(const QWidget* widget)
{
    const QWindow* window = widget->window()->windowHandle();
    return window != nullptr && window->isExposed();
}

// Answers the dialogs that run their own event loop (exec) through their own buttons, as
// a person would once they are on the screen, and notes every dialog shown.
class DialogAnswers final : public QObject {
public:
    // The filter sits on the application object, so it also sees dialogs that are created long
    // after this object.
    DialogAnswers() { qApp->installEventFilter(this); }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Dialog class name to the button that answers it.
    std::map<QString, QDialogButtonBox::StandardButton> answers;
    QStringList shown;

protected:
    // Picks out the Show event of a QDialog that is a window of its own. It returns false on every
    // path, so the dialog receives its event as usual and the filter changes nothing about how it
    // opens.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || event->type() != QEvent::Show || !dialog->isWindow()) {
            return false;
        }
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        shown << name;
        const auto answer = answers.find(name);
        if (answer != answers.end()) {
            const QDialogButtonBox::StandardButton which = answer->second;
            // The click is put off because the dialog is not on the screen yet while its Show
            // event is being filtered. The timer fires from the event loop that exec runs. With
            // the dialog as context object, the call is dropped if the dialog is destroyed first.
            QTimer::singleShot(0, dialog, [dialog, which] {
                ASSERT_TRUE(waitFor([dialog] { return exposed(dialog); }));
                const auto* box = dialog->findChild<QDialogButtonBox*>();
                ASSERT_NE(box, nullptr);
                QPushButton* button = box->button(which);
                ASSERT_NE(button, nullptr);
                click(button, button->rect().center());
            });
        }
        return false;
    }
};

// The program's menu bar in every window, as the program's main() installs it.
class ProgramMenus {
public:
    ProgramMenus()
        : previous_(MenuBarBuilder::install(&menus_))
    { }
    // install returns the builder it replaces, so putting that one back leaves later tests with
    // the menu bars they had before.
    ~ProgramMenus() { MenuBarBuilder::install(previous_); }
    ProgramMenus(const ProgramMenus&) = delete;
    ProgramMenus& operator=(const ProgramMenus&) = delete;

private:
    // Declared before previous_ because members are built in this order: install is handed the
    // address of a finished menuMain.
    menuMain menus_;
    MenuBarBuilder* previous_;
};

// Holds the input files, the recorders and the steps of one long test. The steps share a single
// run of the program, and each begins in the state the one before has left, so road() cannot call
// them in another order.
class Road : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        myFileTypes::Initialize();
        // The application's menu commands, as main() adds them.
        _ApplicationAddMenuHandlers();
    }

    // Saves what the X server shows when QUILLREEL_ROAD_SCREENS names a folder.
    static void snap(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUILLREEL_ROAD_SCREENS");
        // Without the variable the method ends before its 300 ms wait, so an ordinary run spends
        // no time on pictures.
        if (folder.isEmpty()) {
            return;
        }
        QDir().mkpath(folder);
        // The X server shows what the program has painted: let the last changes paint.
        static_cast<void>(waitFor([] { return false; }, 300));
        // Window 0 stands for the whole screen, so menus, sheets and dialogs above the project
        // window are in the picture too.
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QDir(folder).filePath(name + QStringLiteral(".png")));
    }

    // Null when no open project has that title. The waits in closeAndReopen depend on this: they
    // ask again until the window has appeared.
    static wndMain* projectWindow(const QString& title)
    {
        for (wndMain* window : App::ProjectWindows()) {
            if (window->documentTitle() == title) {
                return window;
            }
        }
        return nullptr;
    }

    // Brings the window to the front and waits until it has the keyboard: what the
    // desktop's window manager does when a dialog or a drag over the window ends, and
    // the test's X server has none.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        window->raise();
        ASSERT_TRUE(waitFor([window] { return window->isActiveWindow(); }));
    }

    // Types a new text into a line edit: a click into it, Select All, the characters.
    static void retype(QLineEdit* field, const QString& text)
    {
        click(field, field->rect().center());
        typeKey(field, Qt::Key_A, Qt::ControlModifier);
        // The first character replaces the selection, so the old text needs no deleting. The
        // characters arrive as key events, which lets the field's own handlers update the slide;
        // callers read the slide straight afterwards.
        typeText(field, text);
    }

    static void clickRow(wndMain* window, int row)
    {
        SlideListBox* list = window->lstSlides();
        // visualRect is given in the viewport's coordinates, so the click has to go to the
        // viewport and not to the list around it.
        click(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
    }

    // Clicks the editor page's segment and waits for its page.
    static void showPage(wndMain* window, int page)
    {
        SegmentedControl* panels = window->cvsPanels();
        // The control is taken as three equal parts, and page runs from 0 to 2. With a width of
        // 300, page 1 gives 100 * 1 + 50 = 150, the middle of the second part.
        const int width = panels->width() / 3;
        click(panels, QPoint(width * page + width / 2, panels->height() / 2));
        ASSERT_EQ(window->panControls()->currentIndex(), page);
    }

    // Chooses the items of the path (submenu captions, then the item) in the pop-up
    // menu that the next click opens, by clicking them.
    static void chooseInNextMenu(const QStringList& path)
    {
        // Call this before the click that opens the menu. The menu may run its own event loop
        // inside that click, and the timer then fires there. The path is copied because the
        // caller's list may be gone by that time.
        QTimer::singleShot(0, qApp, [path] {
            for (const QString& caption : path) {
                QMenu* menu = nullptr;
                ASSERT_TRUE(waitFor([&] {
                    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    return menu != nullptr && exposed(menu)
                        && menu->title() != caption; // a submenu opened already moves on
                })) << caption.toStdString();
                QAction* item = nullptr;
                // The whole text is compared, so a caption is passed exactly as the action carries
                // it, for instance with the three dots of "Build Settings...".
                for (QAction* action : menu->actions()) {
                    if (action->text() == caption) {
                        item = action;
                    }
                }
                ASSERT_NE(item, nullptr) << caption.toStdString();
                click(menu, menu->actionGeometry(item).center());
                if (item->menu() != nullptr) {
                    QMenu* submenu = item->menu();
                    // The next caption is looked up in whichever pop-up is active, so the submenu
                    // has to be open first. For "Wipe" and then "Slide horizontal", going on too
                    // early would search the outer menu for the second caption.
                    ASSERT_TRUE(waitFor([submenu] {
                        return QApplication::activePopupWidget() == submenu && exposed(submenu);
                    })) << caption.toStdString();
                }
            }
        });
    }

    // Drags the folder from a file manager's window onto the slide list and drops it.
    static void dropFolder(wndMain* window, const QString& folder)
    {
        QWidget files;
        files.setWindowTitle(QStringLiteral("Files"));
        const QRect frame = window->frameGeometry();
        // The window stands 40 pixels to the right of the project window, so it does not cover the
        // slide list on which the drop has to land.
        files.setGeometry(frame.right() + 40, frame.top() + 40, 160, 120);
        files.show();
        ASSERT_TRUE(waitFor([&] { return exposed(&files); }));

        QWidget* viewport = window->lstSlides()->viewport();
        const QPoint target = viewport->rect().center();
        // The button goes down before the drag starts, because releasing it is what ends the drag
        // as a drop.
        press(&files, QPoint(40, 40));
        auto* dragged = new QMimeData();
        dragged->setUrls({ QUrl::fromLocalFile(folder) });
        // The drag is a child of the local files window and owns the mime data set on it, so both
        // are gone at the latest when that window is destroyed on return.
        auto* dragging = new QDrag(&files);
        dragging->setMimeData(dragged);
        // The drag runs its own loop; the moves and the drop arrive inside it.
        QTimer::singleShot(100, viewport, [=] { drag(viewport, target - QPoint(0, 30)); });
        QTimer::singleShot(200, viewport, [=] { drag(viewport, target); });
        QTimer::singleShot(300, viewport, [=] { drag(viewport, target + QPoint(1, 0)); });
        // The release comes at the point of the last move, 100 ms later, so the list has had time
        // to answer for that position. Everything is captured by value, as these timers fire while
        // exec is still running.
        QTimer::singleShot(400, viewport, [=] { release(viewport, target + QPoint(1, 0)); });
        // exec returns after the drop and reports what the target made of it: CopyAction means the
        // list accepted the folder.
        EXPECT_EQ(dragging->exec(Qt::CopyAction), Qt::CopyAction);
    }

    static QStringList rowNames(const wndMain* window)
    {
        QStringList names;
        const ProjectModel& project = window->project();
        for (std::int32_t row = 0; row < project.rowCount(); ++row) {
            // Goes by row and not by the order of xSlides, so the result shows the order after
            // rows have been moved.
            names << project.slideOfRow(row)->mFile.fileName();
        }
        return names;
    }

    // Takes the first slide whose file has that name, or null when there is none. The shared
    // pointer keeps the slide alive while a step compares it with what the widgets show.
    static std::shared_ptr<QRLSlide> slideOfFile(const wndMain* window, const QString& name)
    {
        for (const auto& slide : window->project().xSlides()) {
            if (slide->mFile.fileName() == name) {
                return slide;
            }
        }
        return nullptr;
    }

    void makeInputs()
    {
        // The photo is stored 320 by 240 with orientation 6, a quarter turn, so the import is
        // expected to report it as 240 by 320.
        folder = trip.file(QStringLiteral("Harbour trip"));
        ASSERT_TRUE(QDir().mkpath(folder));
        // A camera's photo, stored on its side with the turn in its orientation tag.
        ASSERT_TRUE(
            writeOrientedJpeg(folder + QStringLiteral("/1 quay.jpg"), markedPicture(320, 240), 6));
        // A picture with a transparent band across its lower part.
        QImage lantern(320, 180, QImage::Format_ARGB32);
        // Rows 150 to 179 become transparent below; the 150 rows above stay opaque green, the
        // colour counted in the middle of the lantern's picture in the movie.
        lantern.fill(QColor(0, 200, 0));
        for (int y = 150; y < 180; ++y) {
            for (int x = 0; x < 320; ++x) {
                lantern.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
        ASSERT_TRUE(lantern.save(folder + QStringLiteral("/2 lantern.png"), "PNG"));
        // This file is no picture. The import has to leave it out of the rows and name it in the
        // error log, which startAndImport checks.
        QFile notes(folder + QStringLiteral("/notes.txt"));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Ferry at nine.\n");
        notes.close();
        tone = trip.file(QStringLiteral("gull.wav"));
        ASSERT_TRUE(
            audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0, kToneHz));
        music = trip.file(QStringLiteral("accordion.wav"));
        ASSERT_TRUE(
            audiofixtures::writeTone(music, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 3.0, kMusicHz));
        // This path and the next only name places in the scratch folder; the files appear when the
        // project is saved and the movie is built.
        document = trip.file(QStringLiteral("trip.qrl"));
        movie = trip.file(QStringLiteral("trip.mov"));
    }

    void road();
    // The window is passed by reference because this step finds it; closeAndReopen replaces it in
    // the same way. The steps in between take a plain pointer to the window they are given.
    void startAndImport(wndMain*& window);
    void editTheSecondSlide(wndMain* window);
    void giveTheFirstSlideASoundAndMoveTheLastRowUp(wndMain* window);
    void undoAndSave(wndMain* window);
    void closeAndReopen(wndMain*& window);
    void buildSettings(wndMain* window);
    void build(wndMain* window);
    void checkTheMovie();
    void quitWithUnsavedChanges(wndMain* window);

    // As a member of the derived class this is built after the fixture's app and destroyed before
    // it, so the menus are in place for each project window of the run.
    ProgramMenus menus;
    TempDir trip;
    QString folder;
    QString tone;
    QString music;
    // Inside Road this name hides the fixture's function document(), so that helper cannot be
    // called here without qualifying it.
    QString document;
    QString movie;
    DesktopRecorder desktop { true };
    DialogAnswers dialogs;
};

void Road::startAndImport(wndMain*& window)
{
    // The run is given no document, so becoming active has opened an untitled project, and the
    // road begins with that one.
    ASSERT_EQ(projectTitles(), QStringList({ "untitled project" }));
    window = App::ProjectWindows().front();
    ASSERT_TRUE(waitFor([window] { return window->isActiveWindow() && exposed(window); }));
    snap(QStringLiteral("01-started"));

    dropFolder(window, folder);
    // Both must hold before the rows and the log are read: the adding thread has ended and its
    // progress window is closed.
    ASSERT_TRUE(waitFor(
        [window] { return window->myAddThread.isNull() && !wndProgress::IsOpenFor(window); },
        30000));
    EXPECT_EQ(rowNames(window), QStringList({ "1 quay.jpg", "2 lantern.png" }));
    const auto quay = slideOfFile(window, QStringLiteral("1 quay.jpg"));
    ASSERT_TRUE(quay);
    // Upright, as the camera meant it.
    EXPECT_EQ(QSize(quay->Width, quay->Height), QSize(240, 320));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("2 slides"));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());

    const QList<wndErrors*> logs = wndErrors::LogsFor(window);
    ASSERT_EQ(logs.size(), 1);
    ASSERT_EQ(logs.front()->lstErrors->topLevelItemCount(), 1);
    EXPECT_TRUE(
        logs.front()->lstErrors->topLevelItem(0)->text(0).contains(QStringLiteral("notes.txt")));
    // Over its project window, not wherever a new window lands.
    EXPECT_TRUE(window->frameGeometry().contains(logs.front()->geometry().center()));
    snap(QStringLiteral("02-imported"));
    logs.front()->close();
    // Closing the log leaves no window with the keyboard, and the next step sends clicks and keys
    // to this one.
    activate(window);
}

void Road::editTheSecondSlide(wndMain* window)
{
    clickRow(window, 1);
    ASSERT_EQ(window->lstSlides()->SelectedRows(), QList<qint32> { 1 });
    ASSERT_EQ(window->lblFileName()->text(), QStringLiteral("2 lantern.png"));
    // The slide object is fetched once and read after each edit, so every check shows that the
    // widget's change reached the model and not merely the field.
    const auto lantern = slideOfFile(window, QStringLiteral("2 lantern.png"));
    ASSERT_TRUE(lantern);

    showPage(window, 1);
    retype(window->txtSlideTitle()->lineEdit(), kTitle);
    EXPECT_EQ(lantern->sName, kTitle);
    retype(window->cmbSlideTitleSize()->lineEdit(), QStringLiteral("36"));
    EXPECT_EQ(lantern->TitleTextSize, 36);

    // The position list pops up on the click and takes the keys.
    QComboBox* position = window->popSlideTitlePosition();
    click(position, position->rect().center());
    QWidget* popup = nullptr;
    ASSERT_TRUE(waitFor([&] {
        popup = QApplication::activePopupWidget();
        return popup != nullptr && exposed(popup);
    }));
    // Home goes to the first entry and Return takes it, so the outcome is the top of the list
    // whatever was chosen before.
    typeKey(popup, Qt::Key_Home);
    typeKey(popup, Qt::Key_Return);
    // Until the pop-up has gone, it would take the next click in place of the page below it.
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(lantern->TitlePosition, QStringLiteral("Top-Left"));

    QCheckBox* show = window->chkSlideTitleShow();
    EXPECT_TRUE(show->isChecked());
    QCheckBox* backdrop = window->chkSlideTitleBackdrop();
    // A click toggles the box, so it is sent only when the box is off; clicking one that is
    // already on would remove the backdrop.
    if (!backdrop->isChecked()) {
        click(backdrop, backdrop->rect().center());
    }
    EXPECT_TRUE(lantern->TitleBackdropShow);
    // Queued ahead of the click because the colour is asked for while the click is handled: the
    // slide is checked right after it.
    ui.colorAnswers.push_back(kBackdrop);
    QPushButton* colour = window->btnSlideTitleBackdropColor();
    click(colour, colour->rect().center());
    EXPECT_EQ(lantern->TitleBackdropColor, kBackdrop);
    snap(QStringLiteral("03-title-page"));

    showPage(window, 2);
    // Set up first: the two choices wait for the menu that the click on the pop-up button below
    // opens.
    chooseInNextMenu({ QStringLiteral("Wipe"), QStringLiteral("Slide horizontal") });
    MouseDownPopupMenu* transition = window->popSlideTransition();
    click(transition, transition->rect().center());
    EXPECT_EQ(lantern->Transition, 1);
    EXPECT_EQ(transition->currentText(), QStringLiteral("Wipe - Slide horizontal"));
    retype(window->txtSlideTransitionDuration()->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(lantern->TransitionDuration, 1.0);
    snap(QStringLiteral("04-effect-page"));
}

void Road::giveTheFirstSlideASoundAndMoveTheLastRowUp(wndMain* window)
{
    clickRow(window, 0);
    ASSERT_EQ(window->lblFileName()->text(), QStringLiteral("1 quay.jpg"));
    const auto quay = slideOfFile(window, QStringLiteral("1 quay.jpg"));
    ASSERT_TRUE(quay);
    // The previous step left the third page showing, and selecting another slide does not change
    // the page.
    ASSERT_EQ(window->panControls()->currentIndex(), 2);

    // A new project has no sound settings yet: the first sound asks for them.
    dialogs.answers[QStringLiteral("media::AudioExportDialog")] = QDialogButtonBox::Ok;
    ui.fileAnswers.push_back(QFileInfo(tone));
    UtilityButton* add = window->cvsSlideSoundAdd();
    click(add, add->rect().center());
    // Waits for the button as well as the path, so the bar's caption and the loop box are read
    // once adding the sound has come to its end.
    ASSERT_TRUE(
        waitFor([&] { return add->isEnabled() && quay->SoundFile.filePath() == tone; }, 30000));
    EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("media::AudioExportDialog")));
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("gull.wav"));
    // Nothing has ticked this box: a newly added sound is set to loop, and the sound check of the
    // movie builds on that.
    EXPECT_TRUE(window->chkSlideSoundLoop()->isChecked());
    EXPECT_TRUE(quay->SoundLoop);
    EXPECT_TRUE(wndErrors::LogsFor(window).isEmpty());

    // The last row is dragged to the top.
    SlideListBox* list = window->lstSlides();
    QWidget* viewport = list->viewport();
    // Both rectangles are taken before the press, while each row still lies in its old place.
    const QRect last = list->visualRect(list->model()->index(1, 0));
    const QRect first = list->visualRect(list->model()->index(0, 0));
    press(viewport, last.center());
    // The target is 8 pixels above the middle of the first row, so the drop falls in its upper
    // half and means "before this row". With a top of 0 and a height of 40 it is 0 + 20 - 8 = 12.
    const QPoint aboveMiddleOfFirst(first.center().x(), first.top() + first.height() / 2 - 8);
    QTimer::singleShot(100, viewport, [=] { drag(viewport, aboveMiddleOfFirst + QPoint(0, 4)); });
    QTimer::singleShot(200, viewport, [=] { drag(viewport, aboveMiddleOfFirst); });
    QTimer::singleShot(300, viewport, [=] { drag(viewport, aboveMiddleOfFirst + QPoint(1, 0)); });
    QTimer::singleShot(
        400, viewport, [=] { release(viewport, aboveMiddleOfFirst + QPoint(1, 0)); });
    // This move, 30 pixels away from the press, starts the drag. From here the drag runs its own
    // loop, so the timers that send the other moves and the release had to be set beforehand.
    drag(viewport, last.center() - QPoint(0, 30));
    ASSERT_TRUE(waitFor([&] {
        return rowNames(window) == QStringList({ "2 lantern.png", "1 quay.jpg" });
    })) << rowNames(window).join(u',').toStdString();
    // The selection goes with the moved slide: it is row 0 now, and the editor panel shows the
    // lantern.
    EXPECT_EQ(list->SelectedRows(), QList<qint32> { 0 });
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("2 lantern.png"));
    snap(QStringLiteral("05-rows-moved"));
    activate(window);
}

void Road::undoAndSave(wndMain* window)
{
    const auto lantern = slideOfFile(window, QStringLiteral("2 lantern.png"));
    showPage(window, 1);
    QLineEdit* title = window->txtSlideTitle()->lineEdit();
    click(title, title->rect().center());
    // The click has set the cursor somewhere inside the text; End makes sure the character is
    // added behind it.
    typeKey(title, Qt::Key_End);
    typeText(title, QStringLiteral("!"));
    EXPECT_EQ(lantern->sName, kTitle + QStringLiteral("!"));
    // One undo takes back the typed "!" and nothing of the title before it. Field and slide are
    // both checked, since undoing in the field alone would leave the wrong name to be saved.
    typeKey(title, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(title->text(), kTitle);
    EXPECT_EQ(lantern->sName, kTitle);

    ui.fileAnswers.push_back(QFileInfo(document));
    // The project has no file yet, so Save has to ask for one; the queued answer gives the place,
    // and the window takes its title from it.
    typeKey(window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(document));
    EXPECT_EQ(window->documentTitle(), QStringLiteral("trip.qrl"));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    ASSERT_FALSE(ui.fileDialogs.isEmpty());
    // The last request is looked at because the sound chosen earlier was asked for through the
    // same recorder.
    EXPECT_EQ(ui.fileDialogs.back().kind, RecordingUi::FileDialogRequest::Kind::Save);
}

void Road::closeAndReopen(wndMain*& window)
{
    // A second window keeps the program running while the project is closed.
    activate(window);
    typeKey(window, Qt::Key_N, Qt::ControlModifier);
    wndMain* untitled = nullptr;
    ASSERT_TRUE(waitFor([&] {
        // The run's first project took number 1 even though it is called trip.qrl by now, so this
        // one is number 2.
        untitled = projectWindow(QStringLiteral("untitled project 2"));
        return untitled != nullptr && exposed(untitled);
    })) << projectTitles().join(u',').toStdString();
    activate(window);
    // A closed window may be deleted or merely hidden. The QPointer turns null in the first case,
    // so the wait can ask about either without touching a deleted window.
    const QPointer<wndMain> closing(window);
    typeKey(window, Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return closing.isNull() || !closing->isVisible(); }));
    // This clears the caller's pointer too, so no later step can use the closed window if the
    // reopening fails.
    window = nullptr;
    EXPECT_EQ(projectTitles(), QStringList({ "untitled project 2" }));

    // File > Open Recent > trip.qrl, clicked in the menu bar of the window left open.
    activate(untitled);
    QMenuBar* bar = untitled->menuBar();
    ASSERT_NE(bar, nullptr);
    QAction* fileMenu = nullptr;
    for (QAction* action : bar->actions()) {
        // The name may be set on the action in the bar or on its menu, so both are tried. The test
        // for a null menu comes first because an action need not have one.
        if (action->objectName() == QStringLiteral("FileMenu")
            || (action->menu() != nullptr
                && action->menu()->objectName() == QStringLiteral("FileMenu"))) {
            fileMenu = action;
        }
    }
    ASSERT_NE(fileMenu, nullptr);
    chooseInNextMenu({ QStringLiteral("Open Recent"), QStringLiteral("trip.qrl") });
    click(bar, bar->actionGeometry(fileMenu).center());
    ASSERT_TRUE(waitFor([&] {
        window = projectWindow(QStringLiteral("trip.qrl"));
        return window != nullptr && exposed(window);
    })) << projectTitles().join(u',').toStdString();
    activate(window);

    // Everything as edited and saved.
    EXPECT_EQ(rowNames(window), QStringList({ "2 lantern.png", "1 quay.jpg" }));
    // The slides are looked up anew, so the values below come from the project as loaded from the
    // file and not from the objects edited before.
    const auto lantern = slideOfFile(window, QStringLiteral("2 lantern.png"));
    ASSERT_TRUE(lantern);
    EXPECT_EQ(lantern->sName, kTitle);
    EXPECT_TRUE(lantern->TitleShow);
    EXPECT_EQ(lantern->TitleTextSize, 36);
    EXPECT_EQ(lantern->TitlePosition, QStringLiteral("Top-Left"));
    EXPECT_TRUE(lantern->TitleBackdropShow);
    EXPECT_EQ(lantern->TitleBackdropColor, kBackdrop);
    EXPECT_EQ(lantern->Transition, 1);
    EXPECT_EQ(lantern->TransitionDuration, 1.0);
    EXPECT_EQ(QSize(lantern->Width, lantern->Height), QSize(320, 180));
    const auto quay = slideOfFile(window, QStringLiteral("1 quay.jpg"));
    ASSERT_TRUE(quay);
    EXPECT_EQ(QSize(quay->Width, quay->Height), QSize(240, 320));
    EXPECT_EQ(quay->SoundFile.filePath(), tone);
    EXPECT_TRUE(quay->SoundLoop);
    // The backdrop colour was chosen for the lantern alone; a value stored for the project as a
    // whole would show up here as well.
    EXPECT_NE(quay->TitleBackdropColor, kBackdrop);
    EXPECT_FALSE(window->project().mySoundBinSettings.isEmpty());
    // Loading fills in every value above, yet that must not count as a change by the user.
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    // The panel shows them too.
    clickRow(window, 0);
    ASSERT_EQ(window->lblFileName()->text(), QStringLiteral("2 lantern.png"));
    showPage(window, 1);
    EXPECT_EQ(window->txtSlideTitle()->lineEdit()->text(), kTitle);
    EXPECT_EQ(window->cmbSlideTitleSize()->lineEdit()->text(), QStringLiteral("36"));
    EXPECT_EQ(window->popSlideTitlePosition()->currentText(), QStringLiteral("Top-Left"));
    EXPECT_TRUE(window->chkSlideTitleBackdrop()->isChecked());
    snap(QStringLiteral("06-reopened"));
    showPage(window, 2);
    EXPECT_EQ(
        window->popSlideTransition()->currentText(), QStringLiteral("Wipe - Slide horizontal"));
    // The field was given "1" and now shows "1.0": the text is made from the stored number, not
    // kept as it was typed.
    EXPECT_EQ(window->txtSlideTransitionDuration()->lineEdit()->text(), QStringLiteral("1.0"));
    clickRow(window, 1);
    ASSERT_EQ(window->lblFileName()->text(), QStringLiteral("1 quay.jpg"));
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("gull.wav"));
    EXPECT_TRUE(window->chkSlideSoundLoop()->isChecked());
    // Selecting rows and turning pages fills the widgets again, which must not mark the project as
    // changed either.
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

void Road::buildSettings(wndMain* window)
{
    activate(window);
    chooseInNextMenu({ QStringLiteral("Build Settings...") });
    UtilityButton* actions = window->cvsBarAction();
    click(actions, actions->rect().center());
    // The sheet is there as soon as the click returns, because the menu choice is carried out
    // while the click is handled.
    const QList<wndBuildSettings*> sheets = wndBuildSettings::SheetsFor(window);
    ASSERT_EQ(sheets.size(), 1);
    // Done may delete the sheet, so the wait for its closing needs a pointer that turns null by
    // itself.
    const QPointer<wndBuildSettings> sheet = sheets.front();
    ASSERT_TRUE(waitFor([&] { return sheet && exposed(sheet); }));
    // These three values return in checkTheMovie as the size of the picture and as 1/25 second for
    // each picture of the transition.
    retype(sheet->txtWidth, QStringLiteral("640"));
    retype(sheet->txtHeight, QStringLiteral("360"));
    retype(sheet->txtRate, QStringLiteral("25"));
    QTabBar* tabs = sheet->panControls->tabBar();
    click(tabs, tabs->tabRect(1).center());
    ASSERT_EQ(sheet->panControls->currentIndex(), 1);
    ui.fileAnswers.push_back(QFileInfo(music));
    UtilityButton* add = sheet->cvsSlideSoundAdd;
    click(add, add->rect().center());
    // The sheet keeps the chosen music in its own field at first. The project's BackTrackFile is
    // compared after Done has closed the sheet, when the settings have been taken over.
    ASSERT_TRUE(
        waitFor([&] { return !sheet->IsConverting() && sheet->FTempBackTrack.filePath() == music; },
            30000));
    snap(QStringLiteral("07-build-settings"));
    click(sheet->btnDone, sheet->btnDone->rect().center());
    ASSERT_TRUE(waitFor([&] { return sheet.isNull() || !sheet->isVisible(); }));

    const ProjectModel& project = window->project();
    EXPECT_EQ(project.myMovieWidth, 640);
    EXPECT_EQ(project.myMovieHeight, 360);
    EXPECT_EQ(project.myFrameRate, 25.0);
    EXPECT_EQ(project.BackTrackFile.filePath(), music);
    // No later step saves the project, so this change is also what makes quitting ask at the end
    // of the road.
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

void Road::build(wndMain* window)
{
    // Only direct children are searched, so a toolbar inside some panel of the window cannot be
    // taken for the window's own.
    QToolBar* toolbar = window->findChild<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(toolbar, nullptr);
    QAction* buildItem = nullptr;
    for (QAction* action : toolbar->actions()) {
        if (action->text() == QStringLiteral("Build")) {
            buildItem = action;
        }
    }
    ASSERT_NE(buildItem, nullptr);
    // An action has no place on the screen; the click needs the button that the toolbar made for
    // it.
    QWidget* button = toolbar->widgetForAction(buildItem);
    ASSERT_NE(button, nullptr);

    dialogs.answers[QStringLiteral("media::CompressionDialog")] = QDialogButtonBox::Ok;
    ui.fileAnswers.push_back(QFileInfo(movie));
    bool sheetShown = false;
    // Notes whether the progress sheet is still open at the moment the finished movie is handed to
    // the desktop. It is set before the click, so it is in place however soon the build ends.
    desktop.onOpen = [&] { sheetShown = wndProgress::IsOpenFor(window); };
    click(button, button->rect().center());
    // The dialog runs inside the click and is answered there, so by this line it has come and gone
    // and the build thread has started.
    EXPECT_TRUE(dialogs.shown.contains(QStringLiteral("media::CompressionDialog")));
    ASSERT_FALSE(window->myBuildThread.isNull());
    snap(QStringLiteral("08-building"));
    ASSERT_TRUE(waitFor([&] { return window->myBuildThread.isNull(); }, 90000));
    EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl::fromLocalFile(movie) });
    EXPECT_TRUE(sheetShown);
    EXPECT_TRUE(wndErrors::LogsFor(window).isEmpty());
    snap(QStringLiteral("09-built"));
}

void Road::checkTheMovie()
{
    using namespace media::testing;
    const ProbedMovie probed = probeMovie(movie);
    ASSERT_TRUE(probed.opened);
    ASSERT_EQ(probed.countOfType(AVMEDIA_TYPE_VIDEO), 1);
    EXPECT_EQ(probed.countOfType(AVMEDIA_TYPE_AUDIO), 1);
    const ProbedStream& video = *probed.firstOfType(AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(QSize(video.widthPixels, video.heightPixels), QSize(640, 360));

    const std::vector<QImage> pictures = decodePictures(movie);
    // From here on one index is used for both lists, the decoded picture and its sample with start
    // and length, so they have to match one to one.
    ASSERT_EQ(pictures.size(), video.samples.size());
    // Each slide's hold is one long sample; the transitions are frames at the frame rate.
    std::vector<std::size_t> holds;
    for (std::size_t i = 0; i < video.samples.size(); ++i) {
        // A hold lasts longer than a second, while a transition picture at 25 per second lasts
        // 0.04 seconds, so this limit separates the two clearly.
        if (video.samples[i].durationSeconds > 1.0) {
            holds.push_back(i);
        }
    }
    ASSERT_EQ(holds.size(), 2U);

    // The rows were swapped before saving, so the lantern is shown first and the quay second.
    const QImage& lantern = pictures[holds[0]];
    const QImage& quay = pictures[holds[1]];
    // The limits are wide because encoding shifts colours a little; pure values would hardly ever
    // be met exactly.
    const auto isGreen = [](QRgb p) { return qGreen(p) > 150 && qRed(p) < 80 && qBlue(p) < 80; };
    const auto isMagenta = [](QRgb p) { return qRed(p) > 180 && qBlue(p) > 180 && qGreen(p) < 90; };
    const auto count = [](const QImage& picture, QRect area, auto test) {
        int n = 0;
        // The right and bottom edges of a QRect belong to it, hence the "<=": an area at 0 with
        // width 320 covers the columns 0 to 319.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += test(picture.pixel(x, y)) ? 1 : 0;
            }
        }
        return n;
    };
    const QRect topLeft(0, 0, 320, 120);
    const QRect bottomRight(320, 240, 320, 120);
    // The title's backdrop at the top left of the lantern's hold, nowhere else.
    EXPECT_GT(count(lantern, topLeft, isMagenta), 500);
    EXPECT_EQ(count(lantern, bottomRight, isMagenta), 0);
    EXPECT_GT(count(lantern, QRect(200, 100, 240, 160), isGreen), 1000);
    EXPECT_EQ(count(quay, QRect(0, 0, 640, 360), isMagenta), 0);
    EXPECT_GT(count(quay, QRect(0, 0, 640, 360), [](QRgb p) { return isBlue(p); }), 1000);

    // Between the holds, the wipe's pictures at the frame rate: the quay left of an edge
    // that crosses the frame evenly, the lantern right of it.
    const std::size_t between = holds[1] - holds[0] - 1;
    // One second at 25 pictures per second gives 25, and one more or less is accepted. Holds at
    // samples 0 and 26 give 26 - 0 - 1 = 25. The lower bound also keeps the divisor between - 1
    // below away from zero.
    ASSERT_GE(between, 24U);
    ASSERT_LE(between, 26U);
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 48 && std::abs(qGreen(a) - qGreen(b)) < 48
            && std::abs(qBlue(a) - qBlue(b)) < 48;
    };
    for (std::size_t k = 1; k <= between; ++k) {
        const QImage& frame = pictures[holds[0] + k];
        EXPECT_NEAR(video.samples[holds[0] + k].durationSeconds, 1.0 / 25, 0.005) << k;
        // The edge runs from the left side in the first picture to the right side in the last.
        // With 25 pictures, k = 1 gives 0, k = 13 gives 640 * 12 / 24 = 320 and k = 25 gives 640.
        const double edge = 640.0 * static_cast<double>(k - 1) / static_cast<double>(between - 1);
        int wrong = 0;
        for (const int y : { 60, 200, 300 }) {
            for (int x = 0; x < 640; ++x) {
                // A strip of 30 pixels on each side of the edge is left out, where the pictures
                // may blend. At an edge of 320 the columns below 290 must show the quay and those
                // above 350 the lantern.
                if (x < edge - 30) {
                    // The comparison is with the pixel at the same place in the hold, not with a
                    // fixed colour, so the title and the margins have to match as well.
                    wrong += near(frame.pixel(x, y), quay.pixel(x, y)) ? 0 : 1;
                } else if (x > edge + 30) {
                    wrong += near(frame.pixel(x, y), lantern.pixel(x, y)) ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << k;
    }

    // One sound track: the slide sound while its slide shows, the music throughout.
    const auto sound = audiofixtures::decodeSound(movie);
    ASSERT_TRUE(sound);
    const double quayStart = video.samples[holds[1]].startSeconds;
    // The tone lasts one second, so a stretch from 0.5 to 1.5 seconds into the slide reaches past
    // its end; the second half holds the tone only if the sound loops.
    EXPECT_GT(sound->toneAmplitude(quayStart + 0.5, quayStart + 1.5, kToneHz), 0.05);
    // While the lantern shows, the quay's tone must be practically absent and the music already
    // there, which tells a slide's sound from the background track.
    EXPECT_LT(sound->toneAmplitude(0.2, 1.2, kToneHz), 0.01);
    EXPECT_GT(sound->toneAmplitude(0.2, 1.2, kMusicHz), 0.05);
}

void Road::quitWithUnsavedChanges(wndMain* window)
{
    activate(window);
    ASSERT_TRUE(window->GetWindowModifiedTVQ());
    // Questions recorded earlier in the run stay in the list, so the wait is for one more than
    // there are now.
    const qsizetype asked = ui.questions.size();
    ui.questionAnswers = { MessageButton::Cancel };
    typeKey(window, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return ui.questions.size() == asked + 1; }));
    // The quit was cancelled: the run goes on with the project (a project without
    // changes may have been closed on the way, as quitting closes windows).
    ASSERT_TRUE(waitFor([&] { return ui.questionAnswers.empty(); }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(projectTitles().contains(QStringLiteral("trip.qrl")));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    // The question must offer the third button, as the second quit below is answered with it.
    EXPECT_TRUE(ui.questions.back().alternateVisible);

    // Don't Save ends the run.
    ui.questionAnswers = { MessageButton::Alternate };
    // Nothing is checked after this key, because the window may be gone. The test itself looks at
    // the exit status and the remaining project windows once the run has returned.
    typeKey(window, Qt::Key_Q, Qt::ControlModifier);
}

void Road::road()
{
    makeInputs();
    if (HasFatalFailure()) {
        return;
    }
    // The steps capture this variable by reference: the first one sets it, and closeAndReopen
    // points it at the reopened window for all that follow.
    wndMain* window = nullptr;
    for (const auto& step : std::initializer_list<std::function<void()>> {
             [&] { startAndImport(window); },
             [&] { editTheSecondSlide(window); },
             [&] { giveTheFirstSlideASoundAndMoveTheLastRowUp(window); },
             [&] { undoAndSave(window); },
             [&] { closeAndReopen(window); },
             [&] { buildSettings(window); },
             [&] { build(window); },
             [&] { checkTheMovie(); },
             [&] { quitWithUnsavedChanges(window); },
         }) {
        step();
        // A failed ASSERT leaves only the step it stands in, so the failure has to be asked for
        // here. Going on would hand the next step a window that may still be null.
        if (HasFatalFailure()) {
            return;
        }
    }
}

TEST_F(Road, FromStartToTheMovieAndQuit)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "the road is taken on a window system";
    }
    // A new user: no preferences yet, so the first-run assistant comes first and is
    // walked to its end through its own buttons.
    const QString preferences = config.file(GlobalPreferences::preferencesFileName());
    // SetUp has written preferences that say the first-run setup is complete; with them in place
    // the assistant would not appear.
    ASSERT_TRUE(QFile::remove(preferences));
    QPointer<wndInitialSetup> assistant;
    // Builds the condition for one pane. The assistant is captured by reference because it is
    // still null when the steps are put together; the pane number is copied because it ends with
    // this call.
    const auto atPane = [&assistant](int pane) {
        return [&assistant, pane] {
            return assistant && assistant->CurrentIndex() == pane && exposed(assistant);
        };
    };
    const auto forward = [&assistant](const QString& screen) {
        return [&assistant, screen] {
            snap(screen);
            click(assistant->btnForward, assistant->btnForward->rect().center());
        };
    };
    // The steps are merely lined up here. The script's timer needs an event loop, so they begin
    // once run() starts the program below.
    ModalScript script;
    script.then(
        [&] {
            // The condition also stores the window it finds, so the conditions and clicks of the
            // later panes can use it.
            assistant = visibleWindow<wndInitialSetup>();
            return assistant && exposed(assistant);
        },
        [&] {
            // In the middle of the screen, whether or not a window manager places it.
            const QRect screen = assistant->screen()->availableGeometry();
            // The allowance of 40 pixels is for both directions together: 25 across and 15 down
            // still passes.
            EXPECT_LE((assistant->geometry().center() - screen.center()).manhattanLength(), 40);
            forward(QStringLiteral("00a-assistant-introduction"))();
        });
    script.then(atPane(1), forward(QStringLiteral("00b-assistant-release-notes")));
    script.then(atPane(2), forward(QStringLiteral("00c-assistant-agreement")));
    // The forward click on pane 2 brings up this sheet. The next pane is reached after the click
    // on its Agree button, so this step has to stand between the two.
    script.then(
        [] {
            auto* sheet = visibleWindow<wndAgreementConfirm>();
            return sheet != nullptr && exposed(sheet);
        },
        [&assistant] {
            snap(QStringLiteral("00d-agreement-sheet"));
            auto* sheet = visibleWindow<wndAgreementConfirm>();
            // Out from under the assistant's menu bar, centred on it.
            EXPECT_EQ(
                sheet->geometry().top(), assistant->centralWidget()->mapToGlobal(QPoint(0, 0)).y());
            // One pixel is allowed because the centre of an even width falls between two pixels
            // and is rounded.
            EXPECT_LE(
                std::abs(sheet->geometry().center().x() - assistant->geometry().center().x()), 1);
            click(sheet->btnAgree, sheet->btnAgree->rect().center());
        });
    script.then(atPane(3), forward(QStringLiteral("00e-assistant-additional")));

    bool finished = false;
    // The limit is ten times the usual one, since the whole road with a movie build runs inside
    // it; a run that exceeds it returns 99 and fails the status check.
    const int status = run(
        {},
        [&] {
            road();
            // road() returns in the same way whether it succeeded or stopped early, so the test's
            // failure state is what tells the two apart.
            finished = !HasFatalFailure();
            if (!finished) {
                // A road that stopped early never reaches its own quit, so the run is ended here
                // at once and not by the time limit.
                QCoreApplication::exit(1);
            }
        },
        100000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(status, 0);
    // Each step of the assistant has been taken, which also shows that the agreement sheet did
    // appear.
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(App::ProjectWindows().isEmpty());
    // The file removed at the beginning exists again, written by this run with the setup marked as
    // complete.
    EXPECT_TRUE(
        contents(preferences).contains("<CompletedInitialSetup>True</CompletedInitialSetup>"));
}

} // namespace
