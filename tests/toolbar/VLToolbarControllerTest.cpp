#include "DrawnToolbarWindow.h"

#include "support/RecordingUi.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarFlexibleSpace.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

enum class Kind { Button, Separator, Flexible, Endcap, OtherControllersButton };

struct ItemSpec {
    Kind kind;
    qint32 index;
};

struct LoadCase {
    const char* name;
    std::vector<ItemSpec> items;
    // Per slot, the position in items of the item it holds; -1 for an empty slot.
    std::vector<int> held;
    bool endcapError;
};

VLToolbarItem* addItem(DrawnToolbarWindow& w, const ItemSpec& spec, QWidget* other)
{
    switch (spec.kind) {
    case Kind::Button:
        return w.item<VLToolbarButton>(spec.index);
    case Kind::Separator:
        return w.item<VLToolbarSeparator>(spec.index);
    case Kind::Flexible:
        return w.item<VLToolbarFlexibleSpace>(spec.index);
    case Kind::Endcap:
        return w.item<VLToolbarEndcap>(spec.index);
    case Kind::OtherControllersButton:
        return w.item<VLToolbarButton>(spec.index, other);
    }
    return nullptr;
}

} // namespace

TEST(VLToolbarController, LoadsItemsIntoSlotsByIndexWithTheEndcapLast)
{
    constexpr Kind B = Kind::Button;
    constexpr Kind S = Kind::Separator;
    constexpr Kind F = Kind::Flexible;
    constexpr Kind E = Kind::Endcap;
    constexpr Kind O = Kind::OtherControllersButton;
    const LoadCase cases[] = {
        { "numbered 1 to n", { { B, 1 }, { S, 2 }, { F, 3 }, { E, 0 } }, { -1, 0, 1, 2, 3 },
            false },
        // The project window's toolbar: four numbered items, so five is the end cap's
        // slot; 6, 8 and 10 find no slot and the last unnumbered button keeps slot 0.
        { "project window",
            { { B, 0 }, { B, 0 }, { S, 3 }, { B, 0 }, { B, 0 }, { S, 6 }, { B, 0 }, { F, 8 },
                { B, 0 }, { S, 10 }, { B, 0 }, { E, 0 } },
            { 10, -1, -1, 2, -1, 11 }, false },
        { "no end cap", { { B, 1 }, { B, 2 } }, { -1, 0, 1, -1 }, true },
        { "item in the last slot after the end cap", { { B, 1 }, { E, 0 }, { B, 3 } },
            { -1, 0, -1, 2 }, true },
        { "two end caps", { { B, 1 }, { E, 0 }, { E, 0 } }, { -1, 0, 2 }, false },
        { "numbered end cap counts", { { B, 1 }, { E, 5 } }, { -1, 0, -1, 1 }, false },
        { "negative index", { { B, 1 }, { S, -2 }, { E, 0 } }, { -1, 0, 2 }, false },
        { "another controller's item", { { B, 1 }, { O, 2 }, { E, 0 } }, { -1, 0, 2 }, false },
    };

    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        DrawnToolbarWindow w;
        auto* other = w.add<VLToolbarController>(w.content);
        std::vector<VLToolbarItem*> items;
        for (const ItemSpec& spec : c.items) {
            items.push_back(addItem(w, spec, other));
        }

        w.controller->InitWithView(0);

        ASSERT_EQ(w.controller->ButtonArray.size(), static_cast<qsizetype>(c.held.size()));
        ASSERT_EQ(w.controller->lastButtonState.size(), w.controller->ButtonArray.size());
        for (std::size_t slot = 0; slot < c.held.size(); ++slot) {
            const VLToolbarItem* expected = c.held[slot] < 0 ? nullptr : items[c.held[slot]];
            EXPECT_EQ(w.controller->ButtonArray[static_cast<qsizetype>(slot)].data(), expected)
                << "slot " << slot;
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            // End caps always, other items of this controller when their index has a slot.
            const bool reachable = c.items[i].kind == Kind::Endcap
                || (c.items[i].kind != Kind::OtherControllersButton && c.items[i].index >= 0
                    && c.items[i].index < static_cast<int>(c.held.size()));
            EXPECT_EQ(items[i]->parentController.data(), reachable ? w.controller : nullptr)
                << "item " << i;
        }
        EXPECT_TRUE(w.controller->blnInitial);
        if (c.endcapError) {
            EXPECT_EQ(ui.messages, QList<QString> { VLToolbarController::kEndcapError });
            EXPECT_EQ(ui.quitRequests, 1);
        } else {
            EXPECT_TRUE(ui.messages.isEmpty());
            EXPECT_EQ(ui.quitRequests, 0);
        }
    }
}

TEST(VLToolbarController, KeepsEachSlotsEnabledStateAndCutsBackOnReload)
{
    DrawnToolbarWindow w;
    auto* first = w.item<VLToolbarButton>(1);
    auto* second = w.item<VLToolbarButton>(2);
    w.item<VLToolbarEndcap>(0);
    second->setEnabled(false);

    w.controller->LoadToolbar();
    EXPECT_EQ(w.controller->lastButtonState, (QList<bool> { false, true, false, true }));

    first->itemIndex = 0;
    second->itemIndex = 0;
    w.controller->LoadToolbar();
    EXPECT_EQ(w.controller->ButtonArray.size(), 2);
    EXPECT_EQ(w.controller->ButtonArray[0].data(), second);
}

TEST(VLToolbarController, WidestCaptionIsKeptAcrossLoads)
{
    DrawnToolbarWindow w;
    auto* narrow = w.item<VLToolbarButton>(1);
    auto* wide = w.item<VLToolbarButton>(2);
    w.item<VLToolbarEndcap>(0);
    narrow->caption = QStringLiteral("Add");
    wide->caption = QStringLiteral("Rotate 90° CCW");
    const double wideWidth = QFontMetricsF(wide->font(), wide).horizontalAdvance(wide->caption);
    ASSERT_GT(wideWidth, QFontMetricsF(narrow->font(), narrow).horizontalAdvance(narrow->caption));

    w.controller->LoadToolbar();
    EXPECT_DOUBLE_EQ(w.controller->dblVerticalWidth, wideWidth);

    wide->caption = QStringLiteral("Go");
    w.controller->LoadToolbar();
    EXPECT_DOUBLE_EQ(w.controller->dblVerticalWidth, wideWidth);
}

TEST(VLToolbarController, HideMovesEveryDrawnControlOnceAndReportsTheHeight)
{
    DrawnToolbarWindow w;
    auto* button = w.item<VLToolbarButton>(0);
    auto* endcap = w.item<VLToolbarEndcap>(0);
    endcap->move(581, 0);
    // A drawn item outside the controller moves too; other controls stay.
    auto* stray = w.item<VLToolbarSeparator>(0, w.content);
    stray->move(10, 100);
    auto* label = w.add<QLabel>(w.content);
    label->move(0, 57);

    QList<std::pair<bool, qint32>> reports;
    QObject::connect(
        w.controller, &VLToolbarController::ToolbarHidden, [&](bool hidden, qint32 height) {
            reports.append({ hidden, height });
        });

    w.controller->Hide(true);
    EXPECT_TRUE(w.controller->IsHidden);
    EXPECT_EQ(w.topInContent(w.controller), -57);
    EXPECT_EQ(w.topInContent(button), -57);
    EXPECT_EQ(w.topInContent(endcap), -57);
    EXPECT_EQ(endcap->x(), 581);
    EXPECT_EQ(w.topInContent(stray), 43);
    EXPECT_EQ(label->y(), 57);

    w.controller->Hide(false);
    EXPECT_FALSE(w.controller->IsHidden);
    EXPECT_EQ(w.topInContent(w.controller), 0);
    EXPECT_EQ(w.topInContent(button), 0);
    EXPECT_EQ(w.topInContent(stray), 100);

    w.controller->Hide(true);
    w.controller->Hide(true);
    EXPECT_EQ(w.topInContent(w.controller), -114);
    EXPECT_EQ(w.topInContent(button), -114);
    EXPECT_TRUE(button->isVisibleTo(&w.window));

    EXPECT_EQ(reports,
        (QList<std::pair<bool, qint32>> {
            { true, 57 }, { false, 57 }, { true, 57 }, { true, 57 } }));
}

TEST(VLToolbarController, OpenAndCloseHandling)
{
    DrawnToolbarWindow w;
    auto* item = w.item<VLToolbarButton>(0);
    w.item<VLToolbarEndcap>(0);
    w.controller->view = 3;
    int opened = 0;
    int closed = 0;
    QObject::connect(w.controller, &VLToolbarController::Open, [&] { ++opened; });
    QObject::connect(w.controller, &VLToolbarController::Close, [&] { ++closed; });

    w.controller->Event_Open();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(w.controller->view, 0);
    EXPECT_TRUE(w.controller->showCM);
    EXPECT_EQ(w.controller->oldWidth, 600);
    ASSERT_NE(w.controller->CMMenu, nullptr);
    EXPECT_TRUE(w.controller->CMMenu->actions().isEmpty());

    w.controller->InitWithView(2);
    EXPECT_EQ(w.controller->view, 0);
    ASSERT_EQ(w.controller->ButtonArray.size(), 2);

    w.controller->Event_Close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.controller->ButtonArray.size(), 1);
    EXPECT_EQ(w.controller->ButtonArray[0].data(), item);
    EXPECT_EQ(w.controller->lastButtonState.size(), 1);
    EXPECT_EQ(w.controller->CMMenu, nullptr);
}

TEST(VLToolbarController, DeclinesPressesAndMenus)
{
    DrawnToolbarWindow w;
    EXPECT_FALSE(w.controller->Event_MouseDown(5, 5));
    EXPECT_FALSE(w.controller->Event_ConstructContextualMenu(nullptr, 5, 5));
    EXPECT_FALSE(w.controller->ShowViewCM(5, 5));

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.controller, &press);
    EXPECT_FALSE(press.isAccepted());
}

TEST(VLToolbarController, AFailingOpenIsReportedAndAsksToQuit)
{
    RecordingUi ui;
    DrawnToolbarWindow w;
    QObject::connect(w.controller, &VLToolbarController::Open,
        [] { throw std::runtime_error("missing resources"); });

    w.controller->Event_Open();

    EXPECT_EQ(ui.messages, QList<QString> { VLToolbarController::kOpenError });
    EXPECT_EQ(ui.quitRequests, 1);
    // The steps before the failure have run.
    EXPECT_TRUE(w.controller->showCM);
    EXPECT_EQ(w.controller->oldWidth, 600);
}
