#pragma once

#include <QTimer>
#include <QWidget>

// The desktop's small busy indicator: spokes that turn for as long as it is shown.
class ProgressWheel : public QWidget {
    Q_OBJECT

public:
    explicit ProgressWheel(QWidget* parent = nullptr);
    ~ProgressWheel() override;

    // Whether the wheel is turning (it turns exactly while shown).
    [[nodiscard]] bool isTurning() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer_;
    int step_ = 0;
};
