/*
 * Drives the toolbox layer through its own calls and checks what comes out in Qt widgets, delegate
 * events and returned status codes. The window tests first fill the delegate's lists, where
 * `defaults` is the starting set, `allowed` is what the sheet offers and `own` is what the
 * delegate can make, and then call makeToolbar. Filling waits until the toolbar is shown or its
 * items are changed, so the order of setup, show and checks matters in each test. itemIdentifiers
 * tells what the toolbar holds, shown what its bar displays, and delegate.kinds which events were
 * sent and in what order.
 */
#include "platform/toolbox/ToolboxFixture.h"

#include "platform/cf/Preferences.h"

#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace {

using toolbox::kEventNotHandledErr;
using toolbox::kNoErr;

const QString kSep = toolbox::kToolbarSeparatorIdentifier;
const QString kFlex = toolbox::kToolbarFlexibleSpaceIdentifier;
const QString kCustomize = toolbox::kToolbarCustomizeIdentifier;

// Answers with a fixed status and counts its calls.
template <toolbox::OSStatus Answer> struct CountingHandler {
    static inline int calls = 0;
    static toolbox::OSStatus handle(toolbox::EventRef, std::int32_t userData) noexcept
    {
        // Adds userData as a new last digit, so the number tells which installed handlers ran and
        // in what order: user data 1 and then 2 would give 12. This works for user data from 1 to
        // 9. The number belongs to the template instance, so all handlers with the same Answer
        // write into one.
        calls = calls * 10 + userData;
        return Answer;
    }
};

TEST(ToolboxEvent, HandlersRunLatestFirstUntilOneAnswers)
{
    const cf::Ref name = cf::stringCreateWithCharacters(u"events");
    cf::Ref toolbar = 0;
    ASSERT_EQ(toolbox::toolbarCreate(name, 0, &toolbar), kNoErr);
    const toolbox::EventTypeSpec kind { toolbox::kEventClassToolbar, 9 };
    const toolbox::EventTypeSpec other { toolbox::kEventClassToolbar, 4 };
    using Pass = CountingHandler<kEventNotHandledErr>;
    using Take = CountingHandler<7>;
    // Take is installed twice, with user data 1 for kind 9 and 3 for kind 4, and Pass comes
    // between them with 2 for kind 9. The event of kind 9 reaches Pass first, which declines, and
    // then Take with 1, whose 7 becomes the result of the send.
    ASSERT_EQ(toolbox::installEventHandler(toolbar, &Take::handle, { &kind, 1 }, 1), kNoErr);
    ASSERT_EQ(toolbox::installEventHandler(toolbar, &Pass::handle, { &kind, 1 }, 2), kNoErr);
    ASSERT_EQ(toolbox::installEventHandler(toolbar, &Take::handle, { &other, 1 }, 3), kNoErr);

    toolbox::Event event(toolbox::kEventClassToolbar, 9);
    EXPECT_EQ(toolbox::sendEventToEventTarget(&event, toolbar), 7);
    EXPECT_EQ(Pass::calls, 2);
    // A plain 1 also shows that the handler for kind 4 was left alone; had it run too, the digit 3
    // would appear in this number.
    EXPECT_EQ(Take::calls, 1);
    // No handler was installed for kind 10, so the send itself reports that nothing handled the
    // event.
    toolbox::Event unknown(toolbox::kEventClassToolbar, 10);
    EXPECT_EQ(toolbox::sendEventToEventTarget(&unknown, toolbar), kEventNotHandledErr);

    std::int32_t value = 0;
    // A parameter is found only under both numbers it was set with: the value stored under 1 and 2
    // is not found under 1 and 3.
    EXPECT_EQ(toolbox::setEventParameter(&event, 1, 2, 42), kNoErr);
    EXPECT_EQ(
        toolbox::getEventParameter(&event, 1, 3, &value), toolbox::kEventParameterNotFoundErr);
    EXPECT_EQ(toolbox::getEventParameter(&event, 1, 2, &value), kNoErr);
    EXPECT_EQ(value, 42);
    // Makes the named call return -108 from here on. The failure must be cleared again below, or
    // later calls would go on failing.
    cf::failCall(QStringLiteral("setEventParameter"), -108);
    EXPECT_EQ(toolbox::setEventParameter(&event, 1, 2, 43), -108);
    cf::clearCallFailures();
    cf::release(name);
    cf::release(toolbar);
}

TEST_F(ToolboxWindowTest, ItemsAreMadeWhenTheToolbarFirstShows)
{
    // "unknown" is a default that the delegate cannot make, so it is left out of the toolbar. The
    // separator, flexible space and Customize items are not in `own` either, yet they appear,
    // because the layer makes them itself. That is why only "a" and "b" end up in
    // delegate.created.
    delegate.defaults = { QStringLiteral("a"), kSep, QStringLiteral("b"), kFlex,
        QStringLiteral("unknown"), kCustomize };
    delegate.own = { QStringLiteral("a"), QStringLiteral("b") };
    makeToolbar(QStringLiteral("test.fill"), 0);
    // Making the toolbar sends no event; the delegate is first asked for its items when the window
    // shows.
    EXPECT_TRUE(delegate.kinds.isEmpty());
    EXPECT_TRUE(toolbox::isWindowToolbarVisible(toolbox::windowRef(window)));

    // The bar is the window's first QToolBar, and stays where it is.
    auto* other = new QToolBar(window);
    window->addToolBar(other);
    EXPECT_EQ(
        window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly).first(), bar());
    EXPECT_FALSE(bar()->isMovable());
    EXPECT_FALSE(bar()->isFloatable());

    window->show();
    EXPECT_EQ(delegate.kinds.first(), toolbox::kEventToolbarGetDefaultIdentifiers);
    // shown() writes a separator as "|" and a flexible space as "_", so one list covers labels and
    // gaps alike.
    EXPECT_EQ(shown(),
        QStringList({ QStringLiteral("Label a"), QStringLiteral("|"), QStringLiteral("Label b"),
            QStringLiteral("_"), QStringLiteral("Customize") }));
    EXPECT_EQ(itemIdentifiers(),
        QStringList({ QStringLiteral("a"), kSep, QStringLiteral("b"), kFlex, kCustomize }));
    EXPECT_EQ(delegate.created, QStringList({ QStringLiteral("a"), QStringLiteral("b") }));

    // Hidden and shown again, it is not filled twice.
    ASSERT_EQ(toolbox::showHideWindowToolbar(toolbox::windowRef(window), false, true), kNoErr);
    EXPECT_FALSE(toolbox::isWindowToolbarVisible(toolbox::windowRef(window)));
    EXPECT_TRUE(bar()->isHidden());
    ASSERT_EQ(toolbox::showHideWindowToolbar(toolbox::windowRef(window), true, true), kNoErr);
    // Still the two items of the first showing; a second filling would have made "a" and "b" again
    // and given four.
    EXPECT_EQ(delegate.created.size(), 2);
}

TEST_F(ToolboxWindowTest, AToolbarShownWhileItIsShownThroughTheLayerIsFilledAfterwards)
{
    delegate.defaults = { QStringLiteral("a") };
    delegate.own = { QStringLiteral("a") };
    // With false as the last argument the toolbar stays out of sight when the window shows, so the
    // delegate is not asked for anything yet.
    makeToolbar(QStringLiteral("test.later"), 0, false);
    window->show();
    EXPECT_TRUE(delegate.kinds.isEmpty());
    // The call returns before the toolbar is filled, which the empty list of events right after it
    // proves. Filling happens once the event loop runs, so the test has to wait for it.
    ASSERT_EQ(toolbox::showHideWindowToolbar(toolbox::windowRef(window), true, false), kNoErr);
    EXPECT_TRUE(delegate.kinds.isEmpty());
    ASSERT_TRUE(waitFor([this] { return !delegate.created.isEmpty(); }));
    EXPECT_EQ(shown(), QStringList({ QStringLiteral("Label a") }));
}

TEST_F(ToolboxWindowTest, ItemStateShowsInItsAction)
{
    delegate.defaults = { QStringLiteral("a") };
    delegate.own = { QStringLiteral("a") };
    makeToolbar(QStringLiteral("test.state"), 0);
    window->show();
    cf::Ref items = 0;
    ASSERT_EQ(toolbox::toolbarCopyItems(toolbar, &items), kNoErr);
    // The item is used only while `items` is held, and the test releases the array but not the
    // item.
    const cf::Ref item = cf::arrayValueAt(items, 0);
    EXPECT_EQ(toolbox::itemGetToolbar(item), toolbar);
    QAction* action = bar()->actions().first();

    const cf::Ref tip = cf::stringCreateWithCharacters(u"tip");
    ASSERT_EQ(toolbox::itemSetHelpText(item, tip, 0), kNoErr);
    ASSERT_EQ(toolbox::itemSetEnabled(item, false), kNoErr);
    QImage picture(8, 8, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so they are set before the picture is used.
    picture.fill(Qt::transparent);
    ASSERT_EQ(toolbox::itemSetImage(item, picture), kNoErr);
    // A null image is refused, and the refusal leaves the earlier picture in place: the action
    // still has an icon below.
    EXPECT_EQ(toolbox::itemSetImage(item, QImage()), toolbox::kParamErr);
    // The second argument holds the attributes to set and the third those to clear.
    ASSERT_EQ(toolbox::itemChangeAttributes(item, toolbox::kItemSelected, 0), kNoErr);
    EXPECT_EQ(action->toolTip(), QStringLiteral("tip"));
    EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(action->icon().isNull());
    EXPECT_TRUE(action->isChecked());

    // A click does not unselect it.
    ASSERT_EQ(toolbox::itemSetEnabled(item, true), kNoErr);
    // Triggering a checkable QAction normally flips its check mark, but here the mark follows the
    // item's selected attribute, so it must stay. The item is enabled first because a disabled
    // action ignores trigger().
    action->trigger();
    EXPECT_TRUE(action->isChecked());
    cf::release(tip);
    cf::release(items);
}

TEST_F(ToolboxWindowTest, AnUnhandledClickProcessesTheItemsCommand)
{
    delegate.defaults = { QStringLiteral("a"), kCustomize };
    delegate.allowed = delegate.defaults;
    delegate.own = { QStringLiteral("a") };
    makeToolbar(QStringLiteral("test.click"), toolbox::kToolbarIsConfigurable);
    window->show();
    // The delegate declines the click, which lets the item's own command run. Item "a" opens
    // nothing that way, while the Customize item opens the sheet.
    delegate.clickAnswer = kEventNotHandledErr;
    bar()->actions().first()->trigger();
    EXPECT_EQ(window->findChild<QDialog*>(), nullptr);
    bar()->actions().last()->trigger();
    auto* sheet = window->findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    // A second request brings the same sheet forward.
    bar()->actions().last()->trigger();
    EXPECT_EQ(window->findChildren<QDialog*>().size(), 1);

    // The toolbar is changed behind the open sheet, and the sheet's list must follow: two items
    // become one. The default set button then brings back both.
    ASSERT_EQ(toolbox::toolbarRemoveItemAtIndex(toolbar, 0), kNoErr);
    EXPECT_EQ(sheet->findChild<QListWidget*>(QStringLiteral("currentItems"))->count(), 1);
    sheet->findChild<QPushButton*>(QStringLiteral("defaultSetButton"))->click();
    EXPECT_EQ(itemIdentifiers(), QStringList({ QStringLiteral("a"), kCustomize }));
}

TEST_F(ToolboxWindowTest, TheSheetChangesTheToolbarAndItsLayoutIsKeptForTheNextOne)
{
    delegate.defaults = { QStringLiteral("a"), kSep, QStringLiteral("b") };
    delegate.allowed = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), kSep };
    delegate.own = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
    makeToolbar(QStringLiteral("test.layout"),
        toolbox::kToolbarIsConfigurable | toolbox::kToolbarAutoSavesConfig);
    window->show();
    window->activateWindow();
    // The command below carries nothing but its identifier, so this window has to be the active
    // one before it is sent.
    ASSERT_TRUE(waitFor([this] { return QApplication::activeWindow() == window; }));
    ASSERT_EQ(toolbox::processHICommand({ 0, toolbox::kCommandCustomizeToolbar, 0, 0 }), kNoErr);
    auto* sheet = window->findChild<QDialog*>();
    ASSERT_NE(sheet, nullptr);
    auto* current = sheet->findChild<QListWidget*>(QStringLiteral("currentItems"));
    auto* available = sheet->findChild<QListWidget*>(QStringLiteral("availableItems"));
    ASSERT_EQ(available->count(), 4);

    delegate.kinds.clear();
    // The list starts as separator-free "a" in row 0, then the separator and "b". Removing row 0
    // leaves the separator and "b", and sends the removal before the layout change.
    current->setCurrentRow(0);
    sheet->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    EXPECT_EQ(delegate.kinds,
        QList<std::uint32_t>(
            { toolbox::kEventToolbarItemRemoved, toolbox::kEventToolbarLayoutChanged }));
    // Row 2 of the available list is "c", since that list follows the order of `allowed`.
    available->setCurrentRow(2);
    sheet->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    // "b" is there already: it cannot be added twice.
    available->setCurrentRow(1);
    EXPECT_FALSE(sheet->findChild<QPushButton*>(QStringLiteral("addButton"))->isEnabled());
    // "c" was inserted after the separator and not at the end, so the list is now separator, "c",
    // "b". Row 2 is therefore "b", and moving it up gives the separator, "b", "c" expected below.
    current->setCurrentRow(2);
    sheet->findChild<QPushButton*>(QStringLiteral("moveUpButton"))->click();
    // Setting a combo box's index from code does not emit activated, so the signal is sent by
    // hand. Entry 2 is the text-only mode.
    sheet->findChild<QComboBox*>(QStringLiteral("displayModeBox"))->activated(2);
    sheet->findChild<QCheckBox*>(QStringLiteral("smallSizeBox"))->setChecked(true);
    EXPECT_EQ(itemIdentifiers(), QStringList({ kSep, QStringLiteral("b"), QStringLiteral("c") }));
    EXPECT_EQ(shown(),
        QStringList({ QStringLiteral("|"), QStringLiteral("Label b"), QStringLiteral("Label c") }));
    EXPECT_EQ(bar()->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(bar()->iconSize(), QSize(24, 24));
    sheet->findChild<QPushButton*>(QStringLiteral("doneButton"))->click();
    // The sheet is not destroyed within the click, so the test lets the event loop run until it is
    // gone.
    ASSERT_TRUE(waitFor([this] { return window->findChild<QDialog*>() == nullptr; }));

    // The next toolbar of that identifier starts from the kept layout, dropping what it
    // no longer allows.
    delete window;
    window = nullptr;
    cf::release(toolbar);
    toolbar = 0;
    // The kept layout is separator, "b", "c". With only "b" allowed, "c" is dropped, but the
    // separator stays although it is not in this list. The defaults still name "a", so its absence
    // shows that the kept layout was used and not the default set.
    delegate.allowed = { QStringLiteral("b") };
    delegate.created.clear();
    makeToolbar(QStringLiteral("test.layout"), toolbox::kToolbarAutoSavesConfig);
    window->show();
    EXPECT_EQ(itemIdentifiers(), QStringList({ kSep, QStringLiteral("b") }));
    EXPECT_EQ(bar()->toolButtonStyle(), Qt::ToolButtonTextOnly);
}

TEST_F(ToolboxWindowTest, AnUnreadableLayoutMeansTheDefaultSet)
{
    // Three ways to be unreadable: text that is not JSON, an object whose items are not a list,
    // and JSON that is a list where an object is needed.
    for (const QString& stored : { QStringLiteral("{not json"), QStringLiteral("{\"items\": 5}"),
             QStringLiteral("[1, 2]") }) {
        SCOPED_TRACE(stored.toStdString());
        // The value is stored under the identifier of the toolbar to come, before that toolbar is
        // made and can read it.
        cf::setPreferencesValue(
            QStringLiteral("test.unreadable"), stored, cf::currentApplication());
        // Lets go of what the previous pass made. Deleting a null pointer does nothing, but a
        // toolbar reference of 0 has to be skipped.
        delete window;
        if (toolbar != 0) {
            cf::release(toolbar);
        }
        delegate.defaults = { QStringLiteral("a") };
        delegate.own = { QStringLiteral("a") };
        makeToolbar(QStringLiteral("test.unreadable"), toolbox::kToolbarAutoSavesConfig);
        window->show();
        EXPECT_EQ(itemIdentifiers(), QStringList({ QStringLiteral("a") }));
    }
}

TEST_F(ToolboxWindowTest, ItemsChangedThroughTheLayerAreAnnounced)
{
    delegate.defaults = { QStringLiteral("a") };
    delegate.own = { QStringLiteral("a"), QStringLiteral("b") };
    makeToolbar(QStringLiteral("test.api"), 0);
    const cf::Ref name = cf::stringCreateWithCharacters(u"b");
    cf::Ref item = 0;
    ASSERT_EQ(toolbox::itemCreate(name, 0, &item), kNoErr);
    ASSERT_EQ(toolbox::itemSetLabel(item, name), kNoErr);
    // Asking to change the items fills the toolbar first.
    ASSERT_EQ(toolbox::toolbarInsertItemAtIndex(toolbar, item, 0), kNoErr);
    // The same item cannot be in the toolbar twice. The refused call also sends no event.
    EXPECT_EQ(toolbox::toolbarAppendItem(toolbar, item), toolbox::kParamErr);
    EXPECT_EQ(itemIdentifiers(), QStringList({ QStringLiteral("b"), QStringLiteral("a") }));
    ASSERT_EQ(toolbox::toolbarRemoveItemAtIndex(toolbar, 1), kNoErr);
    // One item is left, so index 1 is just past the end.
    EXPECT_EQ(toolbox::toolbarRemoveItemAtIndex(toolbar, 1), toolbox::kParamErr);
    // The first two events come from filling the toolbar with "a" before the insertion. The
    // insertion and the removal then send a pair each, the change itself before the layout change.
    // "b" needs no creation event because the test made it.
    EXPECT_EQ(delegate.kinds,
        QList<std::uint32_t>({ toolbox::kEventToolbarGetDefaultIdentifiers,
            toolbox::kEventToolbarCreateItemWithIdentifier, toolbox::kEventToolbarItemAdded,
            toolbox::kEventToolbarLayoutChanged, toolbox::kEventToolbarItemRemoved,
            toolbox::kEventToolbarLayoutChanged }));
    window->show();
    EXPECT_EQ(shown(), QStringList({ QStringLiteral("b") }));
    cf::release(item);
    cf::release(name);
}

TEST(ToolboxWindow, TheWindowsReferenceLastsAsLongAsTheWindow)
{
    // Taken before anything is made, so that the same count at the end proves every reference was
    // given back.
    const std::int64_t live = cf::liveObjectCount();
    auto* window = new QMainWindow;
    const cf::Ref ref = toolbox::windowRef(window);
    EXPECT_EQ(toolbox::windowRef(window), ref);
    ASSERT_EQ(toolbox::changeWindowAttributes(ref, toolbox::kWindowToolbarButtonAttribute | 1, 0),
        kNoErr);
    // Sets the unified attribute and clears the 1 that the previous call had set along with the
    // button attribute, so exactly two attributes remain.
    ASSERT_EQ(
        toolbox::changeWindowAttributes(ref, toolbox::kWindowUnifiedTitleAndToolbarAttribute, 1),
        kNoErr);
    EXPECT_EQ(toolbox::getWindowAttributes(ref),
        toolbox::kWindowToolbarButtonAttribute | toolbox::kWindowUnifiedTitleAndToolbarAttribute);
    const cf::Ref name = cf::stringCreateWithCharacters(u"w");
    cf::Ref toolbar = 0;
    ASSERT_EQ(toolbox::toolbarCreate(name, 0, &toolbar), kNoErr);
    ASSERT_EQ(toolbox::setWindowToolbar(ref, toolbar), kNoErr);
    // One reference is the test's and one the window's. After the test releases its own, the
    // toolbar lives until the window is deleted.
    EXPECT_EQ(cf::retainCount(toolbar), 2);
    cf::release(toolbar);
    cf::release(name);
    delete window;
    EXPECT_FALSE(cf::isLive(ref));
    EXPECT_FALSE(cf::isLive(toolbar));
    EXPECT_EQ(cf::liveObjectCount(), live);
}

} // namespace
