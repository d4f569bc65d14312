#pragma once

#include <QByteArray>
#include <QString>

// The text encodings that the program's texts are converted to and from.
enum class TextEncoding {
    ASCII, // 7-bit; other characters become '?'
    Latin1, // ISO 8859-1; other characters become '?'
    UTF8,
    UTF16, // the host's byte order, no byte-order mark
    MacRoman, // the classic Mac character set; other characters become '?'
};

[[nodiscard]] QByteArray encodeText(const QString& text, TextEncoding encoding);
[[nodiscard]] QString decodeText(const QByteArray& bytes, TextEncoding encoding);
