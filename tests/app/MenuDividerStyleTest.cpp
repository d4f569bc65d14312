/*
 * Paints menu items through MenuDividerStyle into off-screen images and compares the pictures and
 * the measured sizes. The two options in each comparison differ only in their text, so a
 * difference in the result comes from the text alone.
 */
#include "app/MenuDividerStyle.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

namespace {

QImage drawn(const QStyle& style, const QStyleOptionMenuItem& item)
{
    QImage picture(item.rect.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; without the fill two equal drawings could compare
    // unequal.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    style.drawControl(QStyle::CE_MenuItem, &item, &painter);
    return picture;
}

} // namespace

// A divider carrying the menus' "-" looks and measures as one without a text; items keep
// their captions.
TEST(MenuDividerStyle, DrawsADividerAsALineAlone)
{
    MenuDividerStyle style;
    QMenu menu;
    QAction* divider = menu.addSeparator();
    divider->setText(QStringLiteral("-"));

    QStyleOptionMenuItem item;
    item.initFrom(&menu);
    item.rect = QRect(0, 0, 160, 12);
    item.menuItemType = QStyleOptionMenuItem::Separator;
    item.text = QStringLiteral("-");
    QStyleOptionMenuItem plain(item);
    plain.text.clear();
    EXPECT_EQ(drawn(style, item), drawn(style, plain));
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, QSize(10, 10)),
        style.sizeFromContents(QStyle::CT_MenuItem, &plain, QSize(10, 10)));

    QStyleOptionMenuItem caption(item);
    caption.menuItemType = QStyleOptionMenuItem::Normal;
    caption.text = QStringLiteral("Rotate 90° CW");
    QStyleOptionMenuItem empty(caption);
    empty.text.clear();
    // Pictures that differ show that the caption is painted. A style that left out the text of
    // every item would pass the divider checks above and fail here.
    EXPECT_NE(drawn(style, caption), drawn(style, empty));
}
