#pragma once

#include <QFileInfo>
#include <QString>

// Reads a whole project document as UTF-8 text into `text`. 0, or the errno of the
// failing call (EISDIR for a folder, ENODEV for anything else that is not a regular
// file), with `text` left alone.
[[nodiscard]] int readDocumentText(const QFileInfo& file, QString& text);
