#include "mainwindow/wndMain.h"

#include "controls/UtilityButtonBar.h"
#include "foundation/ApplicationHost.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProjectWindowToolbar.h"
#include "mainwindow/SlideListBox.h"
#include "model/ProjectDocument.h"
#include "toolbar/VLToolbarController.h"

#include <QTreeWidgetItem>

namespace {

// Qt puts the modified mark where "[*]" stands; a literal "[*]" is written twice.
const QString kMarkPlaceholder = QStringLiteral("[*]");

} // namespace

wndMain::wndMain(QWidget* parent)
    : WindowTVQ(parent)
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    openControls();
}

wndMain::~wndMain() = default;

void wndMain::Close()
{
    ToolbarControl()->Event_Close();
}

bool wndMain::SaveDocument(const QFileInfo& f, bool noWindowUpdate)
{
    if (!ProjectDocument::save(project_, f)) {
        return false;
    }
    if (!noWindowUpdate) {
        SetWindowFileTVQ(f);
        if (ApplicationHost* host = ApplicationHost::instance()) {
            host->AddFileToRecent(f);
        }
        setDocumentTitle(f.fileName());
        SetWindowModifiedTVQ(false);
    }
    return true;
}

void wndMain::LoadDataFromFileString(const QString& text, bool /*flag*/)
{
    const bool wasAssigning = assigningValues;
    assigningValues = true;
    SetWindowModifiedTVQ(false);

    const QFileInfo file = GetWindowFileTVQ();
    const bool hasFile = !file.filePath().isEmpty();
    if (hasFile && !file.exists()) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not properly load this project as the "
                                                 "source file could no longer be found!"),
            false);
    }
    if (hasFile && file.exists()) {
        setDocumentTitle(file.fileName());
    } else if (iThisNewDocCount == 1) {
        setDocumentTitle(QStringLiteral("untitled project"));
    } else if (iThisNewDocCount != -1) {
        setDocumentTitle(QStringLiteral("untitled project ") + QString::number(iThisNewDocCount));
    }

    ProjectDocument::load(project_, text);

    ShowTVQ();
    assigningValues = wasAssigning;
}

void wndMain::MarkProjectModified()
{
    SetWindowModifiedTVQ(true);
}

std::int32_t wndMain::generatenewSlideUID()
{
    return project_.generatenewSlideUID();
}

std::int32_t wndMain::addUpdateFrameRow(std::int32_t uid)
{
    const std::int32_t row = project_.addUpdateFrameRow(uid);
    SlideListBox* list = lstSlides();
    if (row < 0 || list == nullptr) {
        return row;
    }
    // The list follows the project's rows: a row the project added joins it at the end,
    // with the slide's unique ID as its column-0 tag.
    bool added = false;
    while (list->topLevelItemCount() < project_.rowCount()) {
        const ProjectModel::SlideRow& next
            = project_.rows()[static_cast<std::size_t>(list->topLevelItemCount())];
        auto* item = new QTreeWidgetItem(QStringList(next.text));
        item->setData(0, Qt::UserRole, next.uniqueID);
        list->addTopLevelItem(item);
        added = true;
    }
    if (added) {
        cvsBarStatus()->SetCaption(project_.slideCountCaption());
    }
    if (QTreeWidgetItem* item = list->topLevelItem(row)) {
        list->viewport()->update(list->visualItemRect(item));
    }
    return row;
}

std::int32_t wndMain::returnSlideArrayPosFromUID(std::int32_t uid) const
{
    return project_.returnSlideArrayPosFromUID(uid);
}

QString wndMain::documentTitle() const
{
    const QString raw = windowTitle();
    const QString doubled = kMarkPlaceholder + kMarkPlaceholder;
    QString title;
    for (qsizetype i = 0; i < raw.size();) {
        if (QStringView(raw).mid(i).startsWith(doubled)) {
            title += kMarkPlaceholder;
            i += doubled.size();
        } else if (QStringView(raw).mid(i).startsWith(kMarkPlaceholder)) {
            i += kMarkPlaceholder.size();
        } else {
            title += raw[i++];
        }
    }
    return title;
}

void wndMain::setDocumentTitle(const QString& title)
{
    QString escaped = title;
    escaped.replace(kMarkPlaceholder, kMarkPlaceholder + kMarkPlaceholder);
    setWindowTitle(escaped + kMarkPlaceholder);
}
