#include "mainwindow/ProjectWindowFixture.h"

#include "controls/SegmentedControl.h"
#include "mainwindow/SlideListBox.h"
#include "model/QRLSlide.h"
#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxTypes.h"
#include "toolbar/HIToolbar.h"
#include "toolbar/HIToolbarItem.h"
#include "toolbar/VLToolbarController.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

namespace {

const QString kDefaultSet[] = { QStringLiteral("Add Files"), QStringLiteral("Duplicate"),
    QStringLiteral("|"), QStringLiteral("Rotate 90° CCW"), QStringLiteral("Rotate 90° CW"),
    QStringLiteral("|"), QStringLiteral("Delete"), QStringLiteral("_"), QStringLiteral("Build"),
    QStringLiteral("|"), QStringLiteral("Preferences") };

// An item the system asks the window for; released when it goes.
class AskedItem {
public:
    explicit AskedItem(const QString& identifier)
        : item(identifier)
    { }
    ~AskedItem()
    {
        if (item.Handle() != 0) {
            cf::release(item.Handle());
        }
    }
    AskedItem(const AskedItem&) = delete;
    AskedItem& operator=(const AskedItem&) = delete;

    HIToolbarItem item;
};

class wndMainToolbarsTest : public ProjectWindowFixture {
protected:
    [[nodiscard]] static QString viewItemText(const wndMain& window)
    {
        return window.MenuItem(QStringLiteral("ViewHideShowToolbar"))->text();
    }

    // A slide with its row in the list.
    static void addSlideRow(wndMain& window)
    {
        auto slide = std::make_shared<QRLSlide>();
        slide->UniqueID = window.generatenewSlideUID();
        slide->mFile = QFileInfo(QStringLiteral("/nowhere/picture.png"));
        window.project().addSlide(slide);
        window.addUpdateFrameRow(slide->UniqueID);
    }
};

} // namespace

TEST_F(wndMainToolbarsTest, TheNativeToolbarShowsTheDefaultSetAndAllowsTheOwnAndStandardItems)
{
    appPreferences::winMainToolbarHidden = false;
    wndMain* window = newWindow();
    ASSERT_TRUE(waitFor([&] { return toolbarShown(*window).size() == 11; }));
    EXPECT_EQ(toolbarShown(*window), QStringList(std::begin(kDefaultSet), std::end(kDefaultSet)));
    for (const char* caption : { "Duplicate", "Rotate 90° CCW", "Rotate 90° CW", "Delete" }) {
        EXPECT_FALSE(toolbarAction(*window, QString::fromUtf8(caption))->isEnabled()) << caption;
    }
    for (const char* caption : { "Add Files", "Build", "Preferences" }) {
        const QAction* action = toolbarAction(*window, QString::fromUtf8(caption));
        EXPECT_TRUE(action->isEnabled()) << caption;
        EXPECT_FALSE(action->icon().isNull()) << caption;
    }

    const HIToolbar* toolbar = window->macToolbarMainRevision3();
    EXPECT_TRUE(toolbar->Visible());
    QStringList allowed;
    for (std::int32_t i = 0; i < toolbar->Count(); ++i) {
        allowed << toolbar->Item(i);
    }
    EXPECT_EQ(allowed,
        QStringList({ id("add"), id("duplicate"), id("rotateccw"), id("rotatecw"), id("delete"),
            id("build"), id("preferences"), toolbox::kToolbarCustomizeIdentifier,
            toolbox::kToolbarFlexibleSpaceIdentifier, toolbox::kToolbarSeparatorIdentifier,
            toolbox::kToolbarSpaceIdentifier }));

    // A click on an item reaches the dispatcher.
    toolbarAction(*window, QStringLiteral("Build"))->trigger();
    EXPECT_EQ(ui.messages,
        QStringList({ QStringLiteral("Could not build this slideshow as there are no slides "
                                     "available.\n\nAdd slides to this slideshow before "
                                     "building.") }));

    window->runMenuEnabling();
    EXPECT_EQ(viewItemText(*window), QStringLiteral("Hide Toolbar"));
    EXPECT_TRUE(window->MenuItem(QStringLiteral("ViewHideShowToolbar"))->isEnabled());
    EXPECT_TRUE(window->MenuItem(QStringLiteral("ViewCustomizeToolbar"))->isEnabled());
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(wndMainToolbarsTest, ItemsAreMadeFromTheSelectionOfTheirMoment)
{
    wndMain* window = newWindow();
    addSlideRow(*window);

    const auto make = [&](const QString& identifier, bool& own) {
        AskedItem asked(identifier);
        own = window->macToolbarMainRevision3_ItemCreated(asked.item);
        return std::make_tuple(asked.item.Caption(), asked.item.Enabled(), asked.item.HelpTag());
    };
    bool own = false;
    for (const bool selected : { false, true }) {
        SCOPED_TRACE(selected);
        window->lstSlides()->SetListIndex(selected ? 0 : -1);
        for (const char* word : { "duplicate", "rotateccw", "rotatecw", "delete" }) {
            EXPECT_EQ(std::get<1>(make(id(word), own)), selected) << word;
            EXPECT_TRUE(own);
        }
        EXPECT_TRUE(std::get<1>(make(id("add"), own)));
    }
    // Ignoring letter case; the help is empty.
    const auto [caption, enabled, help] = make(id("rotateccw").toUpper(), own);
    EXPECT_EQ(caption, QStringLiteral("Rotate 90° CCW"));
    EXPECT_TRUE(own);
    EXPECT_TRUE(help.isEmpty());

    // The system makes its own items; an unknown word under the prefix is accepted blank.
    for (const QString& standard :
        { toolbox::kToolbarSeparatorIdentifier, toolbox::kToolbarSpaceIdentifier,
            toolbox::kToolbarFlexibleSpaceIdentifier, toolbox::kToolbarCustomizeIdentifier }) {
        make(standard, own);
        EXPECT_FALSE(own) << standard.toStdString();
    }
    EXPECT_TRUE(std::get<0>(make(id("nothing"), own)).isEmpty());
    EXPECT_TRUE(own);
    make(QStringLiteral("build"), own);
    EXPECT_FALSE(own);
}

TEST_F(wndMainToolbarsTest, AFailingCallIsShownWithItsCode)
{
    cf::failCall(QStringLiteral("toolbarChangeAttributes"), -50);
    wndMain* window = newWindow();
    EXPECT_EQ(ui.messages, QStringList({ QStringLiteral("macToolbarMainRevision3 error: -50") }));
    window->runMenuEnabling();
    EXPECT_FALSE(window->MenuItem(QStringLiteral("ViewCustomizeToolbar"))->isEnabled())
        << "the toolbar did not become customizable";
}

// A toolbar that could not be made is reported once; the menus never ask it again, and
// its window leaves the stored choice alone.
TEST_F(wndMainToolbarsTest, AToolbarThatWasNotMadeIsReportedOnceAndStoresNothing)
{
    appPreferences::winMainToolbarHidden = false;
    cf::failCall(QStringLiteral("toolbarCreate"), -108);
    QPointer<wndMain> window = newWindow();
    EXPECT_EQ(ui.messages, QStringList({ QStringLiteral("macToolbarMainRevision3 error: -108") }));
    cf::clearCallFailures();
    cf::failCall(QStringLiteral("toolbarGetAttributes"), -7);
    for (int i = 0; i < 3; ++i) {
        window->runMenuEnabling();
    }
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(viewItemText(*window), QStringLiteral("Show Toolbar"));
    EXPECT_FALSE(window->MenuItem(QStringLiteral("ViewCustomizeToolbar"))->isEnabled());
    EXPECT_EQ(window->lstSlides()->geometry(), QRect(0, 0, 250, 477));

    ASSERT_TRUE(closeWindow(window));
    EXPECT_FALSE(appPreferences::winMainToolbarHidden);
}

TEST_F(wndMainToolbarsTest, TheStoredChoiceHidesTheToolbarAndTheLastWindowClosedDecides)
{
    appPreferences::winMainToolbarHidden = true;
    QPointer<wndMain> first = newWindow(1);
    EXPECT_FALSE(first->IsMacTBToolbarVisibleTVQ());
    first->runMenuEnabling();
    EXPECT_EQ(viewItemText(*first), QStringLiteral("Show Toolbar"));

    // Twice returns to the first state.
    first->MenuItem(QStringLiteral("ViewHideShowToolbar"))->trigger();
    EXPECT_TRUE(first->IsMacTBToolbarVisibleTVQ());
    first->runMenuEnabling();
    EXPECT_EQ(viewItemText(*first), QStringLiteral("Hide Toolbar"));
    first->MenuItem(QStringLiteral("ViewHideShowToolbar"))->trigger();
    EXPECT_FALSE(first->IsMacTBToolbarVisibleTVQ());
    first->MenuItem(QStringLiteral("ViewHideShowToolbar"))->trigger();

    QPointer<wndMain> second = newWindow(2);
    EXPECT_FALSE(second->IsMacTBToolbarVisibleTVQ()) << "nothing stored before a close";
    ASSERT_TRUE(closeWindow(first));
    EXPECT_FALSE(appPreferences::winMainToolbarHidden);
    ASSERT_TRUE(closeWindow(second));
    EXPECT_TRUE(appPreferences::winMainToolbarHidden);

    QPointer<wndMain> third = newWindow(3);
    EXPECT_FALSE(third->IsMacTBToolbarVisibleTVQ());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(wndMainToolbarsTest, TheContentKeepsItsPlacesWithTheToolbarShownOrHidden)
{
    for (const bool hidden : { false, true }) {
        SCOPED_TRACE(hidden);
        appPreferences::winMainToolbarHidden = hidden;
        QPointer<wndMain> window = newWindow();
        ASSERT_TRUE(waitFor([&] { return window->Content()->size() == QSize(600, 500); }));
        EXPECT_EQ(window->IsMacTBToolbarVisibleTVQ(), !hidden);
        EXPECT_EQ(window->lstSlides()->geometry(), QRect(0, 0, 250, 477));
        EXPECT_EQ(window->cvsPanels()->geometry().topLeft(), QPoint(251, 0));
        EXPECT_EQ(window->ToolbarControl()->y(), -57);

        // Each editor page shows its own captions and lines only.
        const struct {
            QStringList captions;
            int lines;
        } pages[] = {
            { { QStringLiteral("Duration:"), QStringLiteral("Background:") }, 2 },
            { { QStringLiteral("Show Title:"), QStringLiteral("Text Color:"),
                  QStringLiteral("Position:"), QStringLiteral("Font:"), QStringLiteral("Style:"),
                  QStringLiteral("Color Backdrop:"), QStringLiteral("Text Size:"),
                  QStringLiteral("Text Shadow:") },
                2 },
            { { QStringLiteral("Transition:"), QStringLiteral("Duration:"),
                  QStringLiteral("seconds"), QStringLiteral("Sound:") },
                0 },
        };
        for (int page = 0; page < 3; ++page) {
            window->panControls()->setCurrentIndex(page);
            QStringList captions;
            for (int i = 0; i < 14; ++i) {
                if (window->lblInfo(i)->isVisibleTo(window)) {
                    captions << window->lblInfo(i)->text();
                }
            }
            int lines = 0;
            for (int i = 0; i < 4; ++i) {
                lines += window->sepSlide(i)->isVisibleTo(window) ? 1 : 0;
            }
            captions.sort();
            QStringList expected = pages[page].captions;
            expected.sort();
            EXPECT_EQ(captions, expected) << page;
            EXPECT_EQ(lines, pages[page].lines) << page;
        }
        ASSERT_TRUE(closeWindow(window));
    }
}
