#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

// Given the picture's size as it is shown (its stored orientation applied), answers the size
// to decode it at; an invalid size, or one larger than the picture, decodes it whole.
using DecodeSizeChooser = std::function<QSize(QSize shownSize)>;

// Opens a picture file as every current picture viewer shows it: the orientation stored in the
// file (EXIF) is applied. When chooseSize asks for a smaller size, the picture is decoded
// straight at that size (JPEG decodes fewer pixels; other formats are scaled smoothly after
// decoding), so a large photo never costs more memory than the caller needs. The result is a
// 32-bit ARGB picture; none when the file is not a regular file (a FIFO, a device, a folder)
// or does not open as a picture.
//
// scratch, when given, is an image of the caller's own (not shared) whose pixels the decode
// may use while it works: a large photo decoded before it is scaled down is written there
// when it fits, instead of into memory of its own. Its pixels are left undefined, never its
// size or format, and the picture handed back never shares them, so a caller that is about
// to paint over a large image anyway lends that one.
[[nodiscard]] std::optional<QImage> readPictureFile(
    const QString& path, const DecodeSizeChooser& chooseSize = {}, QImage* scratch = nullptr);

// The picture-file test: a picture format reader recognises the file's content, whatever its
// name says. False for anything but a regular file (a FIFO, a device or a folder is never
// opened) and for a file that cannot be opened.
[[nodiscard]] bool isPictureFile(const QString& path);

// A picture file opened for import: the test above and the decode, on one opening.
struct PictureFileOpening {
    enum class Outcome {
        NotAPicture, // not a regular file, not openable, or no reader recognises it
        Unreadable, // recognised, but no picture could be decoded from it
        Opened,
    };
    Outcome outcome = Outcome::NotAPicture;
    // The full size as shown (stored orientation applied), whatever size was decoded.
    QSize shownSize;
    // Decoded at the size chooseSize asked for, upright, 32-bit ARGB.
    QImage picture;
};

[[nodiscard]] PictureFileOpening openPictureFile(
    const QString& path, const DecodeSizeChooser& chooseSize = {});
