#pragma once

#include <QColor>
#include <QString>

#include <optional>

// Every colour the user picks goes through the installed presenter, so a test can
// answer the picker without a person.
class ColorPickerPresenter {
public:
    virtual ~ColorPickerPresenter() = default;

    // A modal colour picker that starts at `start` and shows the prompt; the chosen
    // colour, or nothing when the user cancelled.
    [[nodiscard]] virtual std::optional<QColor> pickColor(
        const QColor& start, const QString& prompt)
        = 0;

    // The installed presenter, else the desktop's own colour dialog.
    [[nodiscard]] static ColorPickerPresenter& current();
    // Installs a presenter (not owned; nullptr restores the desktop's own) and returns
    // the one installed before (nullptr for the desktop's own).
    static ColorPickerPresenter* install(ColorPickerPresenter* presenter);
};

namespace GlobalMethods {

// The framework's colour picker, starting at `colour`, titled with the prompt. True
// when the user confirmed, with the chosen colour (fully opaque: a project colour has
// no alpha) in `colour`; false, and `colour` untouched, when cancelled.
[[nodiscard]] bool SelectColor(QColor& colour, const QString& prompt);

} // namespace GlobalMethods
