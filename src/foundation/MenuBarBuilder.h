#pragma once

class QMenuBar;
class QWidget;

// Makes the program's menu bar for one window. A Qt menu bar belongs to one window, so
// each window that shows the menus gets its own copy. The application shell installs
// the builder at start-up; until then (and in tests that install none) windows have no
// menu bar.
class MenuBarBuilder {
public:
    virtual ~MenuBarBuilder() = default;

    // A new menu bar for the window, owned by it.
    [[nodiscard]] virtual QMenuBar* BuildMenuBar(QWidget* window) = 0;

    // The installed builder, or nullptr.
    [[nodiscard]] static MenuBarBuilder* current();
    // Installs a builder (not owned; nullptr removes it) and returns the one installed
    // before.
    static MenuBarBuilder* install(MenuBarBuilder* builder);
};
