// The slide list: its rows and their slides, row painting, selection, moving and
// removing rows.
#include "mainwindow/wndMain.h"

#include "controls/UtilityButtonBar.h"
#include "foundation/SystemFonts.h"
#include "mainwindow/ProjectCommandIdentifiers.h"
#include "mainwindow/SlideListBox.h"
#include "mainwindow/SlideRowTexts.h"
#include "platform/picture/PictureRotation.h"
#include "toolbar/HIToolbar.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScopedValueRollback>

#include <algorithm>
#include <vector>

namespace {

constexpr int kTitlePixels = 12;
constexpr int kLinePixels = 10;
// The thumbnail box is this much narrower than the row is high, and starts this far in.
constexpr int kThumbnailBoxInset = 4;
constexpr int kThumbnailLeft = 2;
// The text starts this far right of the thumbnail box and keeps this far from the
// cell's right edge.
constexpr int kTextGap = 6;
constexpr int kTextRightMargin = 2;
// The outline of a picture that is missing, as the editor's placeholders draw it.
const QColor kMissingPictureOutline(150, 150, 150);

// Draws the card of one slide over the row's background: the thumbnail, turned as the
// slide is, centred in its box, and the four lines beside it.
void paintSlideCard(
    QPainter& g, QSize cell, const QRLSlide& slide, bool selected, const QFont& font)
{
    const int rowHeight = cell.height();
    const int box = rowHeight - kThumbnailBoxInset;
    const QImage thumbnail = rotatePicture(slide.pPreview, slide.RotateAngle, Qt::white);
    if (thumbnail.isNull()) {
        // A document may fail to restore a thumbnail; the row keeps its shape.
        g.save();
        g.setPen(kMissingPictureOutline);
        g.setBrush(Qt::NoBrush);
        g.drawRect(kThumbnailLeft, (rowHeight - box) / 2, box - 1, box - 1);
        g.restore();
    } else {
        g.drawImage((box - thumbnail.width()) / 2 + kThumbnailLeft,
            (rowHeight - thumbnail.height()) / 2, thumbnail);
    }

    if (selected) {
        g.setPen(Qt::white);
    }
    QFont titleFont = GlobalMethods::FontWithPixelSize(font, kTitlePixels);
    titleFont.setBold(true);
    QFont titleRegular = titleFont;
    titleRegular.setBold(false);
    QFont lineFont = GlobalMethods::FontWithPixelSize(font, kLinePixels);
    lineFont.setBold(false);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics lineMetrics(lineFont);

    const int x = box + kTextGap;
    const int room = cell.width() - x - kTextRightMargin;
    const int blockHeight = titleMetrics.height() + 3 * lineMetrics.height();
    int y = (rowHeight - blockHeight) / 2;

    const SlideRowTexts texts = slideRowTexts(slide);
    g.setFont(titleFont);
    g.drawText(
        x, y + titleMetrics.ascent(), titleMetrics.elidedText(texts.title, Qt::ElideRight, room));
    // The step below the title is that of the title's size in regular weight.
    y += QFontMetrics(titleRegular).height();
    g.setFont(lineFont);
    for (const QString* line : { &texts.kind, &texts.size, &texts.transition }) {
        g.drawText(
            x, y + lineMetrics.ascent(), lineMetrics.elidedText(*line, Qt::ElideRight, room));
        y += lineMetrics.height();
    }
}

} // namespace

// ---- Rows and identity ----

std::int32_t wndMain::generatenewSlideUID()
{
    return project_.generatenewSlideUID();
}

std::int32_t wndMain::returnSlideArrayPosFromUID(std::int32_t uid) const
{
    return project_.returnSlideArrayPosFromUID(uid);
}

std::int32_t wndMain::addUpdateFrameRow(std::int32_t uid)
{
    const std::int32_t row = project_.addUpdateFrameRow(uid);
    if (row < 0) {
        return -1;
    }
    SlideListBox* list = lstSlides();
    if (row < list->ListCount()) {
        Q_ASSERT(list->RowTag(row) == uid);
        list->InvalidateRow(row);
        return row;
    }
    // The project gives a slide its row when the slide is added; the list takes every
    // row it does not show yet, in the project's order.
    while (list->ListCount() < project_.rowCount()) {
        const ProjectModel::SlideRow& next
            = project_.rows()[static_cast<std::size_t>(list->ListCount())];
        list->AddSlideRow(next.text, next.uniqueID);
    }
    cvsBarStatus()->SetCaption(project_.slideCountCaption());
    return row;
}

void wndMain::moveSlideRows(QList<qint32> rows, qint32 before)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty()) {
        return;
    }
    const std::int32_t first
        = project_.moveRows(std::vector<std::int32_t>(rows.begin(), rows.end()), before);
    const bool stayed = first == rows.front() && rows.back() - rows.front() == rows.size() - 1;
    if (first < 0 || stayed) {
        return;
    }

    SlideListBox* list = lstSlides();
    {
        const QScopedValueRollback<bool> hold(listChangeHeld_, true);
        std::vector<QTreeWidgetItem*> taken;
        taken.reserve(static_cast<std::size_t>(rows.size()));
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            taken.push_back(list->takeTopLevelItem(*row));
        }
        std::reverse(taken.begin(), taken.end());
        list->insertTopLevelItems(first, QList<QTreeWidgetItem*>(taken.begin(), taken.end()));
        list->SelectRows(first, first + static_cast<qint32>(rows.size()) - 1);
    }
    lstSlides_Change();
}

qint32 wndMain::removeSelectedSlides()
{
    SlideListBox* list = lstSlides();
    const QList<qint32> rows = list->SelectedRows();
    {
        const QScopedValueRollback<bool> hold(listChangeHeld_, true);
        // From the bottom up, so the rows still to go keep their numbers.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            if (const std::optional<std::int32_t> uid = list->RowTag(*row)) {
                (void)project_.removeSlide(*uid);
            }
            delete list->takeTopLevelItem(*row);
        }
        cvsBarStatus()->SetCaption(project_.slideCountCaption());
    }
    PerformSelectionChange();
    return static_cast<qint32>(rows.size());
}

// ---- The list's events ----

void wndMain::lstSlides_CellBackgroundPaint(QPainter& g, QSize cell, qint32 row, qint32 column)
{
    const SlideListBox* list = lstSlides();
    if (row < 0 || row >= list->ListCount() || column < 0 || column >= list->columnCount()) {
        return;
    }
    const std::optional<std::int32_t> uid = list->RowTag(row);
    if (!uid) {
        return;
    }
    if (const std::shared_ptr<QRLSlide> slide = project_.slideWithUID(*uid)) {
        paintSlideCard(g, cell, *slide, list->Selected(row), list->font());
    }
}

// The card painted over the background is all a row shows.
bool wndMain::lstSlides_CellTextPaint(
    QPainter& /*g*/, QSize /*cell*/, qint32 /*row*/, qint32 /*column*/, qint32 /*x*/, qint32 /*y*/)
{
    return true;
}

void wndMain::lstSlides_Change()
{
    if (listChangeHeld_) {
        return;
    }
    PerformSelectionChange();
}

// The rotate buttons beside the preview act exactly as the toolbar items of the same name.
void wndMain::cvsSlideRotateCCW_Action(qint32 /*x*/, qint32 /*y*/)
{
    ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("rotateccw")));
}

void wndMain::cvsSlideRotateCW_Action(qint32 /*x*/, qint32 /*y*/)
{
    ToolbarHandleClick(ProjectCommandIdentifiers::forWord(QStringLiteral("rotatecw")));
}

// The user may have taken the item off the toolbar; the hidden drawn toolbar is left
// as it is.
void wndMain::SetToolbarCommandEnabled(const QString& commandWord, bool enabled)
{
    HIToolbar* toolbar = macToolbarMainRevision3();
    if (toolbar == nullptr) {
        return;
    }
    if (std::optional<HIToolbarItem> item
        = toolbar->Item(ProjectCommandIdentifiers::forWord(commandWord))) {
        item->SetEnabled(enabled);
    }
}
