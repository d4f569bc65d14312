#include "toolbar/ToolbarTestWindow.h"

#include "toolbar/HIToolbarModule.h"

#include "foundation/ConfigFolderScope.h"
#include "foundation/DebugLogRecorder.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"

#include "osbind/NilObjectException.h"

#include "platform/cf/CallFailures.h"
#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/Window.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kSep = toolbox::kToolbarSeparatorIdentifier;
const QString kFlex = toolbox::kToolbarFlexibleSpaceIdentifier;

class HIToolbarTest : public ::testing::Test {
protected:
    ~HIToolbarTest() override { cf::clearCallFailures(); }

    ConfigFolderScope config;
    RecordingUi ui;
    std::unique_ptr<ToolbarTestWindow> window = std::make_unique<ToolbarTestWindow>();
};

TEST_F(HIToolbarTest, TheShownWindowHoldsItsDefaultItemsAndClicksArriveAsIdentifiers)
{
    ASSERT_TRUE(window->setUpToolbar());
    EXPECT_TRUE(window->toolbar.events.isEmpty());
    EXPECT_TRUE(window->IsMacTBToolbarVisibleTVQ());

    window->show();
    EXPECT_EQ(window->shown(),
        QStringList({ QStringLiteral("Add Files"), QStringLiteral("|"), QStringLiteral("Delete"),
            QStringLiteral("_"), QStringLiteral("Build") }));
    QAction* add = window->action(QStringLiteral("Add Files"));
    QAction* remove = window->action(QStringLiteral("Delete"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(add->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(window->toolbar.Items().size(), 5);
    EXPECT_TRUE(window->toolbar.errors.isEmpty());

    add->trigger();
    EXPECT_EQ(window->toolbar.clicks, QStringList({ window->toolbar.id(QStringLiteral("add")) }));

    // The window changes its items through Item.
    auto item = window->toolbar.Item(window->toolbar.id(QStringLiteral("delete")));
    ASSERT_TRUE(item.has_value());
    item->SetEnabled(true);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(window->toolbar.Item(QStringLiteral("nothing")).has_value());

    window->toolbar.Destroy();
    add->trigger();
    EXPECT_EQ(window->toolbar.clicks.size(), 1);
}

TEST_F(HIToolbarTest, HideAndShow)
{
    ASSERT_TRUE(window->setUpToolbar(false));
    window->show();
    EXPECT_FALSE(window->toolbar.Visible());
    EXPECT_FALSE(window->IsMacTBToolbarVisibleTVQ());
    EXPECT_TRUE(window->toolbar.events.isEmpty());
    window->toolbar.SetVisible(true);
    EXPECT_TRUE(window->IsMacTBToolbarVisibleTVQ());
    ASSERT_TRUE(waitFor([this] { return window->bar()->actions().size() == 5; }));
    window->toolbar.SetVisible(false);
    EXPECT_FALSE(window->toolbar.Visible());
    EXPECT_TRUE(window->toolbar.errors.isEmpty());
}

TEST_F(HIToolbarTest, ACustomisedLayoutIsTheNextWindowsLayout)
{
    ASSERT_TRUE(window->setUpToolbar());
    window->show();
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == window.get(); }));
    window->toolbar.ShowCustomizationSheet();
    auto* sheet = window->findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    auto* current = sheet->findChild<QListWidget*>(QStringLiteral("currentItems"));
    current->setCurrentRow(2);
    window->toolbar.events.clear();
    sheet->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    EXPECT_EQ(window->toolbar.events,
        QStringList({ QStringLiteral("ItemRemoved"), QStringLiteral("LayoutChanged") }));
    sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
    window->close();
    window.reset();

    auto next = std::make_unique<ToolbarTestWindow>();
    ASSERT_TRUE(next->setUpToolbar());
    next->show();
    EXPECT_EQ(next->shown(),
        QStringList({ QStringLiteral("Add Files"), QStringLiteral("|"), QStringLiteral("_"),
            QStringLiteral("Build") }));
    EXPECT_FALSE(next->toolbar.Item(next->toolbar.id(QStringLiteral("delete"))).has_value());
    EXPECT_TRUE(next->toolbar.Item(next->toolbar.id(QStringLiteral("build"))).has_value());
}

TEST_F(HIToolbarTest, AFailedCreateIsReportedOnceAndLeavesNothing)
{
    cf::failCall(QStringLiteral("toolbarCreate"), -108);
    const std::int64_t misuses = cf::misuseCount();
    {
        ToolbarTestWindow failed;
        EXPECT_FALSE(failed.setUpToolbar());
        EXPECT_EQ(failed.toolbar.errors, QList<std::int32_t>({ -108 }));
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(failed.toolbar.IsCustomizable());
        }
        failed.toolbar.SetVisible(true);
        EXPECT_FALSE(failed.toolbar.Visible());
        EXPECT_TRUE(failed.toolbar.Identifier().isEmpty());
        failed.toolbar.ShowCustomizationSheet();
        failed.toolbar.AppendItem(failed.toolbar.id(QStringLiteral("add")));
        EXPECT_EQ(failed.toolbar.errors.size(), 1);
        EXPECT_EQ(failed.bar(), nullptr);
    }
    EXPECT_EQ(cf::misuseCount(), misuses);
}

TEST_F(HIToolbarTest, CreateFailingLaterLeavesNothingAttachedOrRegistered)
{
    for (const QString& call :
        { QStringLiteral("installEventHandler"), QStringLiteral("setWindowToolbar"),
            QStringLiteral("setAutomaticControlDragTrackingEnabledForWindow") }) {
        SCOPED_TRACE(call.toStdString());
        cf::failCall(call, -50);
        ToolbarTestWindow failed;
        EXPECT_FALSE(failed.setUpToolbar());
        EXPECT_EQ(failed.toolbar.errors, QList<std::int32_t>({ -50 }));
        EXPECT_EQ(failed.toolbar.Handle(), 0);
        EXPECT_EQ(toolbox::getWindowToolbar(toolbox::windowRef(&failed)), 0);
        EXPECT_FALSE(failed.IsMacTBToolbarVisibleTVQ());
        cf::clearCallFailures();
    }
}

TEST_F(HIToolbarTest, AFailedSynchronisationDoesNotFailCreate)
{
    cf::failCall(QStringLiteral("preferencesAppSynchronize"), -1);
    EXPECT_TRUE(window->setUpToolbar());
    EXPECT_TRUE(window->toolbar.errors.isEmpty());
    EXPECT_EQ(HIToolbarModule::FindToolbar(window->toolbar.Handle()), &window->toolbar);
}

TEST_F(HIToolbarTest, CalloutsThatFailReportWithoutStopping)
{
    cf::failCall(QStringLiteral("showHideWindowToolbar"), -5);
    cf::failCall(QStringLiteral("changeWindowAttributes"), -6);
    EXPECT_TRUE(window->setUpToolbar());
    EXPECT_EQ(window->toolbar.errors, QList<std::int32_t>({ -5, -6 }));
    cf::clearCallFailures();
    cf::failCall(QStringLiteral("toolbarGetAttributes"), -7);
    EXPECT_FALSE(window->toolbar.IsCustomizable());
    EXPECT_EQ(window->toolbar.errors.last(), -7);
}

TEST_F(HIToolbarTest, DocumentWindowsGetTheToolbarButtonAndTheUnifiedLook)
{
    ASSERT_TRUE(window->setUpToolbar());
    const std::uint32_t both
        = toolbox::kWindowToolbarButtonAttribute | toolbox::kWindowUnifiedTitleAndToolbarAttribute;
    EXPECT_EQ(toolbox::getWindowAttributes(toolbox::windowRef(window.get())), both);
    HIToolbarModule::SetHasUnifiedLook(*window, false);
    EXPECT_EQ(toolbox::getWindowAttributes(toolbox::windowRef(window.get())),
        toolbox::kWindowToolbarButtonAttribute);

    ToolbarTestWindow floating;
    floating.Frame = 3;
    ASSERT_TRUE(floating.setUpToolbar());
    EXPECT_EQ(toolbox::getWindowAttributes(toolbox::windowRef(&floating)), 0U);
}

TEST_F(HIToolbarTest, AnItemThatCannotBeMadeIsNotShownBlank)
{
    window->toolbar.acceptEverything = true;
    ASSERT_TRUE(window->setUpToolbar());
    cf::failCall(QStringLiteral("itemCreate"), -108);
    window->show();
    // Only the layer's own separator and flexible space.
    EXPECT_EQ(window->shown(), QStringList({ QStringLiteral("|"), QStringLiteral("_") }));
    window->toolbar.AppendItem(window->toolbar.id(QStringLiteral("build")));
    EXPECT_EQ(window->shown().size(), 2);
    EXPECT_TRUE(window->toolbar.errors.isEmpty());
}

TEST_F(HIToolbarTest, AnItemWhoseCreationThrowsIsLeftOut)
{
    DebugLogRecorder log;
    window->toolbar.throwFor = QStringLiteral("delete");
    ASSERT_TRUE(window->setUpToolbar());
    const std::int64_t live = cf::liveObjectCount();
    window->show();
    EXPECT_EQ(window->shown(),
        QStringList({ QStringLiteral("Add Files"), QStringLiteral("|"), QStringLiteral("_"),
            QStringLiteral("Build") }));
    ASSERT_EQ(log.recorded().size(), 1);
    EXPECT_TRUE(log.recorded().first().contains(QStringLiteral("CreateToolbarItem")));
    // The four items shown; the refused one is gone.
    EXPECT_EQ(cf::liveObjectCount(), live + 4);

    // Raised to the window when the window itself adds the item.
    EXPECT_THROW(window->toolbar.AppendItem(window->toolbar.id(QStringLiteral("delete"))),
        NilObjectException);
    EXPECT_EQ(cf::liveObjectCount(), live + 4);
}

TEST_F(HIToolbarTest, ItemsAddedAndRemovedByTheWindow)
{
    ASSERT_TRUE(window->setUpToolbar());
    window->show();
    const std::int64_t live = cf::liveObjectCount();
    window->toolbar.InsertItem(0, window->toolbar.id(QStringLiteral("add")));
    EXPECT_EQ(window->shown().size(), 6);
    // An identifier the window refuses adds nothing.
    window->toolbar.AppendItem(kSep);
    EXPECT_EQ(window->shown().size(), 6);
    window->toolbar.RemoveItem(0);
    window->toolbar.RemoveItem(99);
    EXPECT_EQ(window->toolbar.errors, QList<std::int32_t>({ toolbox::kParamErr }));
    EXPECT_EQ(window->shown().first(), QStringLiteral("Add Files"));
    EXPECT_EQ(cf::liveObjectCount(), live);
}

TEST(HIToolbarModule, RegistryMatchesByToolbarReference)
{
    const ConfigFolderScope config;
    ToolbarTestWindow window;
    ASSERT_TRUE(window.setUpToolbar());
    HIToolbar& toolbar = window.toolbar;
    HIToolbarModule::Append(toolbar);
    EXPECT_EQ(HIToolbarModule::IndexOf(toolbar), HIToolbarModule::IndexOf(toolbar));
    EXPECT_EQ(HIToolbarModule::FindToolbar(toolbar.Handle()), &toolbar);
    toolbar.Destroy();
    toolbar.Destroy();
    EXPECT_EQ(HIToolbarModule::IndexOf(toolbar), -1);
    EXPECT_EQ(HIToolbarModule::FindToolbar(toolbar.Handle()), nullptr);
}

TEST(HIToolbarModule, FourCharacterCodes)
{
    RecordingUi ui;
    EXPECT_EQ(HIToolbarModule::OSTypeToUInt32("tbar"), 1952604530U);
    EXPECT_EQ(HIToolbarModule::OSTypeToUInt32("tbarXY"), 1952604530U);
    EXPECT_TRUE(ui.messages.isEmpty());
    (void)HIToolbarModule::OSTypeToUInt32("abc");
    EXPECT_EQ(ui.messages,
        QStringList({ QStringLiteral("Invalid length of OSType. Report this to "
                                     "Tavrel Software.\n\nIncorrect Value: abc") }));
    EXPECT_EQ(HIToolbarModule::SmartReverse(QStringLiteral("tbar")), QStringLiteral("rabt"));
}

TEST(HIToolbarItem, CommandsAndAttributes)
{
    HIToolbarItem item(QStringLiteral("org.example.item"));
    ASSERT_NE(item.Handle(), 0);
    EXPECT_EQ(item.Identifier(), QStringLiteral("org.example.item"));
    EXPECT_EQ(item.CommandID(), QString(4, QChar(0)));
    item.SetCommandID(QStringLiteral("tcfg"));
    EXPECT_EQ(item.CommandID(), QStringLiteral("tcfg"));
    item.SetCommandID(QStringLiteral("\u00c4bc\u00e9"));
    EXPECT_EQ(item.CommandID(), QStringLiteral("\u00c4bc\u00e9"));

    item.SetAllowDuplicates(true);
    item.SetSelected(true);
    EXPECT_TRUE(item.Selected());
    item.SetSelected(false);
    EXPECT_FALSE(item.Selected());
    EXPECT_TRUE(item.AllowDuplicates());
    EXPECT_FALSE(item.CantBeRemoved());
    EXPECT_EQ(item.Toolbar(), nullptr);
    EXPECT_THROW(item.SetImage(QImage()), NilObjectException);

    // A second wrapper of the same item starts with empty help texts.
    const HIToolbarItem borrowed(item.Handle());
    EXPECT_EQ(borrowed.Identifier(), item.Identifier());
    EXPECT_TRUE(borrowed.HelpTag().isEmpty());
    cf::release(item.Handle());
}

TEST(HIToolbarItem, AnItemThatCouldNotBeMadeDoesNothing)
{
    cf::failCall(QStringLiteral("itemCreate"), -108);
    const std::int64_t misuses = cf::misuseCount();
    HIToolbarItem item(QStringLiteral("org.example.refused"));
    cf::clearCallFailures();
    EXPECT_EQ(item.Handle(), 0);
    EXPECT_TRUE(item.Identifier().isEmpty());
    EXPECT_TRUE(item.Caption().isEmpty());
    EXPECT_FALSE(item.Enabled());
    EXPECT_FALSE(item.Selected());
    item.SetCaption(QStringLiteral("x"));
    item.SetHelpTag(QStringLiteral("x"));
    item.SetSelected(true);
    item.HandleError(-1);
    EXPECT_EQ(cf::misuseCount(), misuses);
}

} // namespace
