#pragma once

#include "app/App.h"

#include <QString>

#include <utility>

// The application object of a program that lives in `folder`: its support files are
// looked up there, and no preferences file beside the real test program is ever looked
// at.
class ScratchApp : public App {
public:
    explicit ScratchApp(QString folder)
        : folder_(std::move(folder))
    { }
    [[nodiscard]] QString ProgramFolder() const override { return folder_; }

private:
    QString folder_;
};
