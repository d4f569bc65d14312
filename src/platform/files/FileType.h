#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>

// A document type as the framework knew it: a name, the extensions (".qrl", several
// separated by ";"), and the classic Mac type and creator codes. Its text is its name,
// and turning it into text registers it, so that a dialog or drop target handed that
// name finds the type.
class FileType {
public:
    friend bool operator==(const FileType&, const FileType&) = default;

    FileType() = default;
    FileType(QString name, QString extensions, QString macType, QString macCreator);

    [[nodiscard]] const QString& Name() const { return name_; }
    [[nodiscard]] const QString& Extensions() const { return extensions_; }
    [[nodiscard]] const QString& MacType() const { return macType_; }
    [[nodiscard]] const QString& MacCreator() const { return macCreator_; }

    // The name; registers the type (a later type of the same name takes its place).
    // Any thread: the register is kept under a lock, and a type keeps no state of its own
    // about it.
    [[nodiscard]] QString toString() const;
    operator QString() const { return toString(); } // NOLINT: the framework's conversion
    // Whether the register holds this very type under its name.
    [[nodiscard]] bool isRegistered() const;

    // The extensions without their points, lower case: ".qrl;.QRX" gives qrl, qrx.
    [[nodiscard]] QStringList extensionList() const;
    // Whether a file is of this type: by extension, ignoring letter case; a type with
    // no extension takes every file.
    [[nodiscard]] bool matches(const QFileInfo& file) const;
    // The type as a dialog filter: "Quillreel Document (*.qrl)", "All Files (*)".
    [[nodiscard]] QString nameFilter() const;

    // The dialog filters for a filter text: the registered types named in it
    // (separated by ";"); empty for an empty text. A name that no registered type
    // carries gives no filter of its own.
    [[nodiscard]] static QStringList nameFiltersFor(const QString& filterText);
    // Whether `file` passes a filter text: always for an empty text, else when one of
    // the registered types named in it matches.
    [[nodiscard]] static bool filterAccepts(const QString& filterText, const QFileInfo& file);
    // The extension a save dialog adds to a name typed without one: the first extension
    // (without its point) of the first registered type named in the filter text that has
    // one; empty when none has.
    [[nodiscard]] static QString defaultSuffixFor(const QString& filterText);

private:
    QString name_;
    QString extensions_;
    QString macType_;
    QString macCreator_;
};
