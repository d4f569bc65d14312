/*
 * Shows local HTML pages in a text browser that restricts what a page may load. A page comes
 * either as a file or as HTML text, which is first written to a temporary file and then loaded the
 * same way. While a page loads, two members tell loadResource which address is expected and
 * whether the page is a temporary one, so both must be set before Qt starts reading. Further
 * resources are served only to non-temporary pages and only from the support folders. Clicked
 * links never navigate the view; web links go to the desktop browser. Temporary files stay until
 * the viewer is destroyed.
 */
#include "services/HTMLViewerTVQ.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/MessageBox.h"
#include "foundation/SupportFiles.h"
#include "platform/system/DebugLog.h"
#include "platform/system/DesktopBrowser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QTextDocument>

#include <cerrno>

#include <unistd.h>

namespace {

const QString kItemCopy = QStringLiteral("EditCopy");
const QString kItemSelectAll = QStringLiteral("EditSelectAll");

void showFailure(const QString& first, const QString& second)
{
    GlobalMethods::MsgBoxUTF8(first + QStringLiteral("\n\n") + second, false);
}

// Writes all of data to the open descriptor; 0, or the errno of the write that failed.
int writeAll(int descriptor, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        // May write less than asked. If 4 of 10 bytes go out, next moves on by 4 and the loop runs
        // again for the remaining 6.
        const ssize_t written = ::write(descriptor, next, static_cast<size_t>(left));
        if (written < 0) {
            // Interrupted by a signal before anything was written, so the same bytes are tried
            // again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // No progress and no errno to report; returning EIO keeps the loop from spinning forever.
        if (written == 0) {
            return EIO;
        }
        next += written;
        left -= written;
    }
    return 0;
}

// The regular file that url names, resolved through links, when it lies inside one of
// the program's support folders; empty otherwise.
QString supportFileAt(const QUrl& url)
{
    if (!url.isLocalFile()) {
        return {};
    }
    const QFileInfo info(url.toLocalFile());
    // Resolves links and dot segments, so a link inside a support folder that leads elsewhere is
    // judged by its destination. Empty when the file does not exist.
    const QString path = info.canonicalFilePath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        return {};
    }
    for (const QString& folder : GlobalMethods::SupportFolders()) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        // Both sides are canonical, and the added slash keeps a sibling folder out: a root of
        // /a/help matches /a/help/x.png but not /a/helper/x.png.
        if (!root.isEmpty() && path.startsWith(root + QLatin1Char('/'))) {
            return path;
        }
    }
    return {};
}

} // namespace

HTMLViewerTVQ::HTMLViewerTVQ(QWidget* parent)
    : QTextBrowser(parent)
{
    // With both off, a click only emits anchorClicked, and linkClicked decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HTMLViewerTVQ::linkClicked);
}

HTMLViewerTVQ::~HTMLViewerTVQ()
{
    for (auto it = xLoadTempPages.crbegin(); it != xLoadTempPages.crend(); ++it) {
        const QString path = it->absoluteFilePath();
        // Files that are already gone are skipped, so only a real failure to delete is logged.
        if (it->filePath().isEmpty() || !QFileInfo::exists(path)) {
            continue;
        }
        if (!QFile::remove(path)) {
            System::DebugLog(QStringLiteral("Failed to delete temporary HTML file at: ") + path);
        }
    }
    xLoadTempPages.clear();
}

void HTMLViewerTVQ::LoadPage(const QFileInfo& file)
{
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    // Temporary pages are recognised by their entry in xLoadTempPages, so a page must be listed
    // there before it is loaded.
    showingTemporaryPage_ = xLoadTempPages.contains(file);
    // Allows loadResource to read exactly this address as a page. It is cleared after the load,
    // and later requests have to pass the support folder check.
    pageBeingLoaded_ = url;
    if (source() == url) {
        // Shown again means read again.
        reload();
    } else {
        setSource(url, QTextDocument::HtmlResource);
    }
    pageBeingLoaded_.clear();
    // No way back to an earlier page: the view only ever shows what it was given.
    clearHistory();
}

void HTMLViewerTVQ::LoadTemporaryPageTVQ(const QString& html)
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        showFailure(QStringLiteral("Could not load temporary HTML page because a temporary item "
                                   "could not be allocated on the startup disk."),
            QStringLiteral("Please ensure you have permission to write to this disk."));
        return;
    }
    // Made exclusively, readable by the user alone: nobody else can have put a file or
    // a link at its name first.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("quillreel-page-XXXXXX")));
    if (!file.open()) {
        showFailure(QStringLiteral("Could not load temporary HTML page because a temporary item "
                                   "could not be created on the startup disk."),
            QStringLiteral("Please ensure you have permission to write to this disk."));
        return;
    }
    // Taken while the file is open, when fileName gives the real name in place of the XXXXXX
    // template.
    const QFileInfo page(file.fileName());
    // Written through the descriptor and not through QTemporaryFile, so that a failure yields an
    // errno for the message below.
    const int error = writeAll(file.handle(), html.toUtf8());
    file.close();
    if (error != 0) {
        // The half-written file goes with the QTemporaryFile.
        showFailure(
            QStringLiteral("Failed to save \"") + page.fileName() + QStringLiteral("\" to disk."),
            QStringLiteral("Error Code: ")
                + ErrorCodeHandler::RetrieveFolderItemErrMsg(
                    ErrorCodeHandler::FileErrorCodeFromErrno(error), true));
        return;
    }
    if (!QFileInfo::exists(page.absoluteFilePath())) {
        showFailure(
            QStringLiteral("Failed to find temporary HTML page after it was written to the disk."),
            QStringLiteral("The temporary file may have been deleted before it could be read, or "
                           "you may have not had permission to create this file in the "
                           "computer's temporary folder."));
        return;
    }
    // From here the file outlives this function, and the destructor deletes it through the list.
    // The earlier returns leave automatic removal on.
    file.setAutoRemove(false);
    xLoadTempPages.append(page);
    LoadPage(page);
}

// Decides on each resource the document asks for. The page being loaded is read from wherever it
// lies; a temporary page gets nothing more; other pages get files from the support folders.
QVariant HTMLViewerTVQ::loadResource(int type, const QUrl& name)
{
    // A refused resource is an empty one: given nothing at all, the document would go
    // and read the address itself.
    const QVariant refused = QByteArray();
    if (type == QTextDocument::HtmlResource && !pageBeingLoaded_.isEmpty()
        && name == pageBeingLoaded_) {
        // A page that has vanished or is a folder shows as empty.
        if (!QFileInfo(name.toLocalFile()).isFile()) {
            return refused;
        }
        return QTextBrowser::loadResource(type, name);
    }
    if (showingTemporaryPage_) {
        return refused;
    }
    // During a load source() may still name the previous page, so relative names are resolved
    // against the page being loaded.
    const QUrl page = pageBeingLoaded_.isEmpty() ? source() : pageBeingLoaded_;
    const QString path = supportFileAt(name.isRelative() ? page.resolved(name) : name);
    if (path.isEmpty()) {
        return refused;
    }
    // Reads the resolved path and not the requested name, so what is opened is the file that was
    // checked.
    const QVariant served = QTextBrowser::loadResource(type, QUrl::fromLocalFile(path));
    return served.isNull() ? refused : served;
}

void HTMLViewerTVQ::linkClicked(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Links with any other scheme, such as file or mailto, do nothing when clicked.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        static_cast<void>(DesktopBrowser::openUrl(url));
    }
}

void HTMLViewerTVQ::Event_EnableMenuItems(const MenuItemEnabler& setEnabled)
{
    setEnabled(kItemCopy, textCursor().hasSelection());
    setEnabled(kItemSelectAll, !document()->isEmpty());
}

// Returns true only for the two items handled here; any other name gives false and changes
// nothing.
bool HTMLViewerTVQ::MenuItemAction(const QString& itemName)
{
    if (itemName == kItemCopy) {
        copy();
        return true;
    }
    if (itemName == kItemSelectAll) {
        selectAll();
        return true;
    }
    return false;
}
