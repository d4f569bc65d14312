#pragma once

#include <QFileInfo>
#include <QString>

// Reads a whole project document as UTF-8 text into `text`. 0, or the errno of the
// failing call (EISDIR for a folder), with `text` left alone.
[[nodiscard]] int readDocumentText(const QFileInfo& file, QString& text);
