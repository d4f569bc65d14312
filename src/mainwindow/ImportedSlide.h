#pragma once

#include "model/QRLSlide.h"

#include <QFileInfo>
#include <QString>

#include <memory>

// One picture file made into a slide, the half of an import that needs no window and
// runs on any thread: the file is tested, opened and decoded only as large as the
// slide's pictures need. The slide is complete but for its unique ID, which the project
// gives it when it takes it on the user-interface thread.
struct ImportedSlide {
    std::shared_ptr<QRLSlide> slide; // null when the file gave none
    QString error; // why not, as the error log words it; empty with a slide

    // The three problems a file can give, each followed by its display name in quotes.
    [[nodiscard]] static QString previewFailed(const QString& displayName);
    [[nodiscard]] static QString readFailed(const QString& displayName);
    [[nodiscard]] static QString sizeMissing(const QString& displayName);
};

// The slide of one picture file: its shown size (stored orientation applied) as Width
// and Height, 5 seconds, a picture slide of that file named after it, and its picture
// fitted into 64 x 64 and 192 x 192 (never enlarged). Anything but a regular file gets
// the preview-failure message without being opened.
[[nodiscard]] ImportedSlide importPictureFile(const QFileInfo& file);
