#pragma once

#include <QProxyStyle>

// The program's widget style: the desktop's own, except that a menu divider is drawn as a
// line alone. The menus' dividers carry the text "-", as every menu item has a caption,
// and styles draw a divider's text beside its line as a section heading.
class MenuDividerStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Over a new copy of the style the application would use.
    MenuDividerStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    [[nodiscard]] QSize sizeFromContents(ContentsType type, const QStyleOption* option,
        const QSize& contentsSize, const QWidget* widget = nullptr) const override;
};
