/*
 * Takes the text off menu separators before the base style measures or paints them. Both overrides
 * use the same helper, so a divider's size and its drawing agree; everything else reaches the base
 * style unchanged.
 */
#include "app/MenuDividerStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <optional>

namespace {

// The option of a divider that carries a text, without it; nothing for any other.
std::optional<QStyleOptionMenuItem> withoutDividerText(const QStyleOption* option)
{
    // The cast gives null for a null option or one of another type, so the callers need no check
    // of their own.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr || item->menuItemType != QStyleOptionMenuItem::Separator
        || item->text.isEmpty()) {
        return std::nullopt;
    }
    QStyleOptionMenuItem plain(*item);
    plain.text.clear();
    return plain;
}

} // namespace

// QProxyStyle takes ownership of the style it is given, so a fresh one is created by name instead
// of wrapping the application's own object.
MenuDividerStyle::MenuDividerStyle()
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
{ }

void MenuDividerStyle::drawControl(ControlElement element, const QStyleOption* option,
    QPainter* painter, const QWidget* widget) const
{
    if (element == CE_MenuItem) {
        if (const auto plain = withoutDividerText(option)) {
            QProxyStyle::drawControl(element, &*plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuDividerStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
    const QSize& contentsSize, const QWidget* widget) const
{
    if (type == CT_MenuItem) {
        if (const auto plain = withoutDividerText(option)) {
            return QProxyStyle::sizeFromContents(type, &*plain, contentsSize, widget);
        }
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}
