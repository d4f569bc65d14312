#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// Points the system's temporary folder (TMPDIR) at a scratch folder while it lives, so
// a test sees exactly the files the program leaves there and never touches others'.
// The folder is open to every user, like the real one, for tests that act as another.
class TempFolderScope {
public:
    TempFolderScope()
        : hadValue_(qEnvironmentVariableIsSet("TMPDIR"))
        , previous_(qgetenv("TMPDIR"))
    {
        (void)::chmod(QFile::encodeName(dir_.path()).constData(), 01777);
        qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    }
    ~TempFolderScope()
    {
        if (hadValue_) {
            qputenv("TMPDIR", previous_);
        } else {
            qunsetenv("TMPDIR");
        }
    }
    TempFolderScope(const TempFolderScope&) = delete;
    TempFolderScope& operator=(const TempFolderScope&) = delete;

    [[nodiscard]] QString path() const { return dir_.path(); }
    [[nodiscard]] QStringList files() const
    {
        return QDir(dir_.path())
            .entryList(
                QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    TempDir dir_;
    bool hadValue_;
    QByteArray previous_;
};
