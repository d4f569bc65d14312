#include "foundation/FileDialogs.h"

#include "foundation/FileReferences.h"
#include "foundation/UiThreadCall.h"
#include "platform/files/FileType.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <utility>

namespace {

// The desktop's dialogs, Qt's own rather than a native one: the same look on every
// desktop, and room for the prompt text above the buttons.
class DesktopFileDialogPresenter final : public FileDialogPresenter {
public:
    QFileInfo chooseFileToOpen(
        const QString& title, const QString& prompt, const QString& filter) override
    {
        QFileDialog dialog;
        prepare(dialog, title, prompt, filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return run(dialog);
    }

    QFileInfo chooseFileToSave(const QString& title, const QString& prompt, const QString& filter,
        const QString& suggestedName) override
    {
        QFileDialog dialog;
        prepare(dialog, title, prompt, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The dialog keeps a name typed without an extension as typed; the document
        // type's extension makes it a file the program recognises again.
        dialog.setDefaultSuffix(FileType::defaultSuffixFor(filter));
        dialog.selectFile(suggestedName);
        return run(dialog);
    }

    QFileInfo chooseFolder(const QString& title, const QString& prompt) override
    {
        QFileDialog dialog;
        prepare(dialog, title, prompt, QString());
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        return run(dialog);
    }

private:
    static void prepare(
        QFileDialog& dialog, const QString& title, const QString& prompt, const QString& filter)
    {
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        const QStringList filters = FileType::nameFiltersFor(filter);
        if (!filters.isEmpty()) {
            dialog.setNameFilters(filters);
        }
        if (!prompt.isEmpty()) {
            if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
                auto* label = new QLabel(&dialog);
                label->setTextFormat(Qt::PlainText);
                label->setWordWrap(true);
                label->setText(prompt);
                grid->addWidget(label, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        dialog.setWindowTitle(title);
    }

    static QFileInfo run(QFileDialog& dialog)
    {
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QFileInfo() : QFileInfo(chosen.front());
    }
};

FileDialogPresenter*& installedPresenter()
{
    static FileDialogPresenter* presenter = nullptr;
    return presenter;
}

} // namespace

FileDialogPresenter& FileDialogPresenter::current()
{
    static DesktopFileDialogPresenter desktop;
    FileDialogPresenter* installed = installedPresenter();
    return installed != nullptr ? *installed : desktop;
}

FileDialogPresenter* FileDialogPresenter::install(FileDialogPresenter* presenter)
{
    return std::exchange(installedPresenter(), presenter);
}

QFileInfo selectFolderDialog(const QString& title, const QString& prompt)
{
    return runOnUiThread([title, prompt] {
        return FileDialogPresenter::current().chooseFolder(title, prompt);
    }).value_or(QFileInfo());
}

namespace GlobalMethods {

QFileInfo GetOpenFolderItemTVQ(const QString& title, const QString& prompt, const QString& filter)
{
    return runOnUiThread([title, prompt, filter] {
        return FileDialogPresenter::current().chooseFileToOpen(title, prompt, filter);
    }).value_or(QFileInfo());
}

QFileInfo GetSaveFolderItemTVQ(const QString& title, const QString& prompt, const QString& filter,
    const QString& suggestedName)
{
    const QString bounded = SaveDialogSuggestedName(suggestedName);
    return runOnUiThread([title, prompt, filter, bounded] {
        return FileDialogPresenter::current().chooseFileToSave(title, prompt, filter, bounded);
    }).value_or(QFileInfo());
}

QString SaveDialogSuggestedName(const QString& suggestedName)
{
    const qsizetype lastPoint = suggestedName.lastIndexOf(QLatin1Char('.'));
    if (lastPoint < 0) {
        return TruncateToUtf8Bytes(suggestedName, kFileNameMaxBytes);
    }
    const QString extension = suggestedName.mid(lastPoint);
    const qsizetype extensionBytes = extension.toUtf8().size();
    if (extensionBytes > kFileNameMaxBytes) {
        return TruncateToUtf8Bytes(suggestedName, kFileNameMaxBytes);
    }
    return TruncateToUtf8Bytes(suggestedName.left(lastPoint), kFileNameMaxBytes - extensionBytes)
        + extension;
}

} // namespace GlobalMethods
