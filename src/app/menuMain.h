#pragma once

#include "foundation/MenuBarBuilder.h"

class QMenu;
class QMenuBar;
class QWidget;

// The program's menu bar: File, Edit, View, Window and Help. Every window that shows the
// menus gets its own copy with the same items; an item is found by its name (the
// action's object name), which also names the command that it runs. Items that do not
// enable themselves (the "autoEnable" property false) are enabled by the enabling pass
// of the window, its focused control or the application.
class menuMain final : public MenuBarBuilder {
public:
    [[nodiscard]] QMenuBar* BuildMenuBar(QWidget* window) override;

    // The five menus, each appended to the bar.
    static void Untitled0(QMenuBar* bar);
    static void Untitled1(QMenuBar* bar);
    static void Untitled2(QMenuBar* bar);
    static void Untitled3(QMenuBar* bar);
    static void Untitled4(QMenuBar* bar);
};
