#pragma once

#include <QApplication>

// The program's Qt application: an exception that escapes an event handler ends in the
// crash report instead of taking the process down unreported.
class QuillreelApplication : public QApplication {
    Q_OBJECT

public:
    QuillreelApplication(int& argc, char** argv);
    ~QuillreelApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
