#pragma once

#include "foundation/WindowTVQ.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarItem.h"

#include <QWidget>

// A window holding one drawn toolbar, its controls registered in creation order as a
// layout registers them.
struct DrawnToolbarWindow {
    DrawnToolbarWindow()
    {
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        content = new QWidget(&window);
        window.setCentralWidget(content);
        content->resize(600, 500);
        controller = add<VLToolbarController>(content);
        controller->setGeometry(0, 0, 600, 57);
    }

    template <typename T> T* add(QWidget* parent)
    {
        auto* control = new T(parent);
        window.AddControl(control);
        return control;
    }

    template <typename T> T* item(qint32 index, QWidget* parent = nullptr)
    {
        T* control = add<T>(parent != nullptr ? parent : controller);
        control->itemIndex = index;
        control->setGeometry(0, 0, 56, 54);
        return control;
    }

    [[nodiscard]] int topInContent(const QWidget* control) const
    {
        return control->mapTo(content, QPoint(0, 0)).y();
    }

    WindowTVQ window;
    QWidget* content = nullptr;
    VLToolbarController* controller = nullptr;
};
