#include "DrawnToolbarWindow.h"

#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarFlexibleSpace.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

TEST(VLToolbarItem, OpeningResetsTheItemBeforeTheWindowHearsOfIt)
{
    DrawnToolbarWindow w;
    struct Seen {
        int opens = 0;
        qint32 state = -1;
        qint32 view = -1;
        bool erase = true;
    };
    const auto watch = [](VLToolbarItem* item, Seen& seen) {
        item->state = 4;
        item->view = 2;
        item->SetEraseBackground(true);
        QObject::connect(item, &VLToolbarItem::Open, [item, &seen] {
            ++seen.opens;
            seen.state = item->state;
            seen.view = item->view;
            seen.erase = item->EraseBackground();
        });
        item->Event_Open();
    };

    Seen button;
    Seen separator;
    Seen flexible;
    Seen endcap;
    watch(w.item<VLToolbarButton>(0), button);
    watch(w.item<VLToolbarSeparator>(0), separator);
    watch(w.item<VLToolbarFlexibleSpace>(0), flexible);
    auto* cap = w.item<VLToolbarEndcap>(0);
    watch(cap, endcap);

    for (const Seen* seen : { &button, &separator, &flexible }) {
        EXPECT_EQ(seen->opens, 1);
        EXPECT_EQ(seen->state, 0);
        EXPECT_EQ(seen->view, 0);
        EXPECT_FALSE(seen->erase);
    }
    EXPECT_EQ(endcap.opens, 0);
    EXPECT_EQ(cap->state, 0);
    EXPECT_FALSE(cap->EraseBackground());
}

TEST(VLToolbarItem, SetupButtonKeepsTheItemAsItIs)
{
    VLToolbarButton button;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    button.SetupButton(4, picture, QStringLiteral("Rotate 90° CCW"), QString());
    EXPECT_EQ(button.itemIndex, 0);
    EXPECT_TRUE(button.icon.isNull());
    EXPECT_TRUE(button.caption.isEmpty());
}

TEST(VLToolbarItem, EveryKindAsksForNoExtraWidth)
{
    std::unique_ptr<VLToolbarItem> items[] = { std::make_unique<VLToolbarItem>(),
        std::make_unique<VLToolbarButton>(), std::make_unique<VLToolbarSeparator>(),
        std::make_unique<VLToolbarFlexibleSpace>(), std::make_unique<VLToolbarEndcap>() };
    for (const auto& item : items) {
        EXPECT_EQ(item->GetSWidth(), 0) << item->metaObject()->className();
    }
}

TEST(VLToolbarItem, PressesAreDeclinedAndNoActionFollows)
{
    VLToolbarButton button;
    VLToolbarEndcap endcap;
    int actions = 0;
    QObject::connect(&button, &VLToolbarButton::Action, [&] { ++actions; });
    for (QWidget* item : { static_cast<QWidget*>(&button), static_cast<QWidget*>(&endcap) }) {
        for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(item, &event);
            if (type == QEvent::MouseButtonPress) {
                EXPECT_FALSE(event.isAccepted());
            }
        }
    }
    EXPECT_EQ(actions, 0);
}

TEST(VLToolbarItem, ClearGraphicsClearsExactlyTheItemsRectangle)
{
    VLToolbarButton button;
    button.resize(56, 54);
    QImage canvas(60, 60, QImage::Format_ARGB32);
    canvas.fill(Qt::red);
    {
        QPainter g(&canvas);
        button.ClearGraphics(g);
    }
    EXPECT_EQ(canvas.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(55, 53).alpha(), 0);
    EXPECT_EQ(canvas.pixelColor(56, 0), QColor(Qt::red));
    EXPECT_EQ(canvas.pixelColor(0, 54), QColor(Qt::red));
}

TEST(VLToolbarItem, PaintsNothing)
{
    DrawnToolbarWindow w;
    auto* button = w.item<VLToolbarButton>(0);
    QImage grab(56, 54, QImage::Format_ARGB32);
    grab.fill(Qt::transparent);
    button->Event_Open();
    button->render(&grab, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(grab.pixelColor(20, 20).alpha(), 0);
}
