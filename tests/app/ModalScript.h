#pragma once

#include "foundation/WindowTVQ.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

// The visible window of that kind that has not been closed, when there is one.
template <typename Window> Window* visibleWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<Window*>(widget);
        if (window != nullptr && window->isVisible() && !window->bClosedForSure) {
            return window;
        }
    }
    return nullptr;
}

// What a person does at modal windows, one step after another: each step waits until
// it is ready, then acts from the event loop, where the modal windows run. An action
// never runs inside another, so one that blocks in a window of its own leaves the next
// steps free to answer that window.
class ModalScript {
public:
    ModalScript()
    {
        poll_.callOnTimeout([this] {
            if (next_ < steps_.size() && steps_[next_].ready()) {
                const std::function<void()> act = steps_[next_].act;
                ++next_;
                QTimer::singleShot(0, qApp, act);
            }
        });
        poll_.start(5);
    }

    // Adds a step: when ready holds, act runs.
    ModalScript& then(std::function<bool()> ready, std::function<void()> act)
    {
        steps_.push_back({ std::move(ready), std::move(act) });
        return *this;
    }

    // Adds a step that acts on the visible window of that kind once there is one.
    template <typename Window> ModalScript& at(std::function<void(Window*)> act)
    {
        return then([] { return visibleWindow<Window>() != nullptr; },
            [act = std::move(act)] {
                if (Window* window = visibleWindow<Window>()) {
                    act(window);
                }
            });
    }

    [[nodiscard]] bool finished() const { return next_ == steps_.size(); }
    [[nodiscard]] std::size_t stepsTaken() const { return next_; }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer poll_;
};
