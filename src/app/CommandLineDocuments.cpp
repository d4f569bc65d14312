/*
 * Turns the non-empty command-line arguments into file references, keeping their order and any
 * duplicates.
 */
#include "app/CommandLineDocuments.h"

#include "foundation/FileReferences.h"

#include <QDir>

QList<QFileInfo> CommandLineDocuments(const QStringList& arguments, const QString& workingFolder)
{
    QList<QFileInfo> documents;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) {
            continue;
        }
        // An address would count as a relative path and be joined to the folder, as "a.txt" in
        // "/home" becomes "/home/a.txt".
        const bool isAddress = argument.startsWith(QLatin1String("file://"), Qt::CaseInsensitive);
        const QString reference = !isAddress && QDir::isRelativePath(argument)
            ? QDir(workingFolder).absoluteFilePath(argument)
            : argument;
        documents.append(GlobalMethods::GetRelFolderItemTVQ(reference));
    }
    return documents;
}
