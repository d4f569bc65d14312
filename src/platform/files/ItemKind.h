#pragma once

#include <QString>

// What kind of item a file or folder is, in the words a file manager uses for the kinds
// that are programs or their parts rather than documents: "Application", "Bundle",
// "Plug-in", "Widget" and "Installer package". Any other item (a document, a picture, a
// plain folder, anything that is not a regular file) has no such kind: the empty text.
namespace PosixFiles {

// A folder's kind, from its name: "*.app" is an application, "*.bundle" and
// "*.framework" bundles, "*.plugin" a plug-in, "*.wdgt" a widget, "*.pkg" and "*.mpkg"
// installer packages (letter case ignored).
[[nodiscard]] QString folderKind(const QString& name);

// A regular file's kind, from its content type: an executable program or an AppImage is
// an application, a shared library a plug-in, a deb, rpm, snap or flatpak an installer
// package. The file is opened only when it is a regular file (never a FIFO or a
// device), and only its start is read.
[[nodiscard]] QString fileKind(const QString& path);

} // namespace PosixFiles
