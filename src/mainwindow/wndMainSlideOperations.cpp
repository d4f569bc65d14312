// Delete, duplicate and rotate: the slide commands on the selected rows. With no row
// selected each of them does nothing.
#include "mainwindow/wndMain.h"

#include "foundation/MessageBox.h"
#include "mainwindow/SlideListBox.h"

#include <QChar>

#include <memory>

namespace {

// A quarter turn from the slide's own angle, in 0 to 359 whatever angle a document
// gave it.
[[nodiscard]] std::int32_t turned(std::int32_t angle, std::int32_t degrees)
{
    const std::int64_t sum = static_cast<std::int64_t>(angle) + degrees;
    return static_cast<std::int32_t>(((sum % 360) + 360) % 360);
}

} // namespace

void wndMain::PerformDeleteSelected()
{
    const SlideListBox* list = lstSlides();
    const qint32 selected = list->SelCount();
    if (selected == 0) {
        return;
    }

    MessageQuestion question;
    question.icon = MessageIcon::Caution;
    question.cancelVisible = true;
    if (selected == 1) {
        const std::shared_ptr<QRLSlide> slide = project_.slideOfRow(list->ListIndex());
        question.title = QStringLiteral("Delete Slide?");
        question.message = QStringLiteral("Are you sure you want to remove the slide ") + u'"'
            + (slide ? slide->FormattedTitle() : QString()) + u'"'
            + QStringLiteral(" from this project?");
    } else {
        question.title = QStringLiteral("Delete Slides?");
        question.message = QStringLiteral(
            "Are you sure you want to remove the selected slides from this project?");
    }
    question.explanation = QStringLiteral("This action cannot be undone.");

    // wMsg names the confirmation while it is asked, so the window refuses to close
    // meanwhile; the token goes, and wMsg clears itself, on every road out.
    const auto token = std::make_unique<QWidget>();
    wMsg = token.get();
    const QPointer<wndMain> window(this);
    const MessageButton answer = askMessageDialog(question, this);
    if (!window) {
        return;
    }
    wMsg = nullptr;
    if (answer != MessageButton::Action) {
        return;
    }
    // One selection change, once the last row has gone, so the panel never shows a
    // removed slide.
    removeSelectedSlides();
    MarkProjectModified();
}

void wndMain::PerformDuplicateSelected()
{
    const SlideListBox* list = lstSlides();
    const QList<qint32> rows = list->SelectedRows();
    if (rows.isEmpty()) {
        return;
    }
    // From the bottom row up: the copies land at the end in reverse order of their
    // sources.
    QList<std::int32_t> newIDs;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        const std::optional<std::int32_t> uid = list->RowTag(*row);
        const std::shared_ptr<QRLSlide> source = uid ? project_.slideWithUID(*uid) : nullptr;
        if (!source) {
            continue;
        }
        auto copy = std::make_shared<QRLSlide>(source->duplicateMe());
        copy->UniqueID = generatenewSlideUID();
        newIDs.append(copy->UniqueID);
        project_.addSlide(std::move(copy));
    }
    QList<qint32> newRows;
    for (const std::int32_t uid : newIDs) {
        newRows.append(addUpdateFrameRow(uid));
    }
    // The selection stays on the sources, so the editors are reloaded only should the
    // current row be a copy.
    if (newRows.contains(list->ListIndex())) {
        PerformSelectionChange();
    }
    MarkProjectModified();
}

void wndMain::PerformRotateCCW()
{
    rotateSelected(90);
}

void wndMain::PerformRotateCW()
{
    rotateSelected(-90);
}

void wndMain::rotateSelected(std::int32_t degrees)
{
    const SlideListBox* list = lstSlides();
    const QList<qint32> rows = list->SelectedRows();
    QList<qint32> touched;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        const std::optional<std::int32_t> uid = list->RowTag(*row);
        if (const std::shared_ptr<QRLSlide> slide = uid ? project_.slideWithUID(*uid) : nullptr) {
            slide->RotateAngle = turned(slide->RotateAngle, degrees);
            touched.append(*row);
        }
    }
    // Repaints the rows, reloads the preview of the current row and marks the project
    // modified; no row touched does nothing.
    HandleArrayChanged(touched, false);
}

bool wndMain::lstSlides_KeyDown(const QString& key)
{
    if (!key.isEmpty() && (key.front() == QChar(8) || key.front() == QChar(127))) {
        PerformDeleteSelected();
    }
    return false;
}
