#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// What a job's worker thread holds of its progress sheet: it never touches the sheet's
// widgets, it calls the setters here from its own thread and the sheet shows the values
// on the user-interface thread (queued signals, delivered in the order they were set).
// The Cancel flag is set by the sheet's Cancel button and polled by the worker.
//
// Shared (std::shared_ptr) by the sheet and the worker, so either may go first.
class ProgressReporter : public QObject {
    Q_OBJECT

public:
    explicit ProgressReporter(QObject* parent = nullptr);

    // True once the user has pressed Cancel; cleared by the sheet's finish step.
    std::atomic<bool> bCancel { false };

    [[nodiscard]] bool isCancelled() const { return bCancel.load(); }

    // Any thread.
    void setMessage(const QString& text);
    void setStatus(const QString& text);
    void setMiniStatus(const QString& text);
    void setValue(int value);
    // 0 shows a bar that only says "busy".
    void setMaximum(int maximum);

signals:
    void messageChanged(const QString& text);
    void statusChanged(const QString& text);
    void miniStatusChanged(const QString& text);
    void valueChanged(int value);
    void maximumChanged(int maximum);
};
