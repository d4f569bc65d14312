#include "foundation/ColorPicker.h"

#include <QApplication>
#include <QColorDialog>

#include <utility>

namespace {

class DesktopColorPicker final : public ColorPickerPresenter {
public:
    std::optional<QColor> pickColor(const QColor& start, const QString& prompt) override
    {
        const QColor chosen = QColorDialog::getColor(start, QApplication::activeWindow(), prompt);
        // A cancelled dialog gives an invalid colour.
        if (!chosen.isValid()) {
            return std::nullopt;
        }
        return chosen;
    }
};

ColorPickerPresenter*& installedPresenter()
{
    static ColorPickerPresenter* presenter = nullptr;
    return presenter;
}

} // namespace

ColorPickerPresenter& ColorPickerPresenter::current()
{
    static DesktopColorPicker desktop;
    ColorPickerPresenter* installed = installedPresenter();
    return installed != nullptr ? *installed : desktop;
}

ColorPickerPresenter* ColorPickerPresenter::install(ColorPickerPresenter* presenter)
{
    return std::exchange(installedPresenter(), presenter);
}

namespace GlobalMethods {

bool SelectColor(QColor& colour, const QString& prompt)
{
    const std::optional<QColor> chosen = ColorPickerPresenter::current().pickColor(colour, prompt);
    if (!chosen || !chosen->isValid()) {
        return false;
    }
    colour = QColor::fromRgb(chosen->red(), chosen->green(), chosen->blue());
    return true;
}

} // namespace GlobalMethods
