#include "controls/HelpButton.h"

#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace WindowSystemInput;

namespace {

class HelpButtonWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = new QWidget;
        guard = window;
        window->resize(100, 60);
        button = new HelpButton(window);
        button->setGeometry(10, 10, 40, 30);
        QObject::connect(button, &HelpButton::Action, [this] { ++actions; });
        window->show();
        ASSERT_TRUE(waitFor([this] { return button->isVisible(); }));
    }

    void TearDown() override { delete guard.data(); }

    QWidget* window = nullptr;
    QPointer<QWidget> guard;
    HelpButton* button = nullptr;
    int actions = 0;
};

TEST_F(HelpButtonWindow, IsAlways22By22)
{
    EXPECT_EQ(button->size(), QSize(22, 22));
    button->resize(50, 10);
    EXPECT_EQ(button->size(), QSize(22, 22));
}

TEST_F(HelpButtonWindow, TakesPressesWithinTenPixelsOfItsCentre)
{
    click(button, QPoint(21, 11));
    EXPECT_EQ(actions, 1) << "exactly 10 pixels from the centre";
    click(button, QPoint(0, 0));
    EXPECT_EQ(actions, 1) << "a corner is outside the circle";
    press(button, QPoint(11, 11));
    release(button, QPoint(1, 21));
    EXPECT_EQ(actions, 2) << "released inside the button, outside the circle";
    press(button, QPoint(11, 11));
    release(button, QPoint(23, 11));
    EXPECT_EQ(actions, 2) << "released outside the button";
}

} // namespace
