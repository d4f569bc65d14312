#include "SlideWindowFixture.h"

#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "model/ProjectDocument.h"
#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

namespace {

class SlideRows : public SlideWindow {
protected:
    // What the row painter draws over a background of that colour, with the drawing
    // colour the striped list hands over.
    QImage paintRow(qint32 row, QColor background = Qt::white, QSize cell = { 250, 68 })
    {
        QImage image(cell, QImage::Format_ARGB32);
        image.fill(background);
        QPainter g(&image);
        g.setPen(Qt::black);
        window->lstSlides_CellBackgroundPaint(g, cell, row, 0);
        return image;
    }

    // Whether any pixel of the area differs from the colour.
    static bool inked(const QImage& image, QRect area, QColor background)
    {
        area &= image.rect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixelColor(x, y) != background) {
                    return true;
                }
            }
        }
        return false;
    }

    static int brightest(const QImage& image, QRect area)
    {
        int best = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                best = std::max(best, qGray(image.pixel(x, y)));
            }
        }
        return best;
    }

    static int darkest(const QImage& image, QRect area)
    {
        int best = 255;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                best = std::min(best, qGray(image.pixel(x, y)));
            }
        }
        return best;
    }

    // The picture occupies exactly the rectangle: its corners are its colour and the
    // pixels just outside them are not.
    static void expectPictureAt(const QImage& image, QRect at, QColor color)
    {
        EXPECT_EQ(image.pixelColor(at.topLeft()), color);
        EXPECT_EQ(image.pixelColor(at.bottomRight()), color);
        EXPECT_NE(image.pixelColor(at.topLeft() - QPoint(1, 0)), color);
        EXPECT_NE(image.pixelColor(at.topLeft() - QPoint(0, 1)), color);
        EXPECT_NE(image.pixelColor(at.bottomRight() + QPoint(1, 0)), color);
        EXPECT_NE(image.pixelColor(at.bottomRight() + QPoint(0, 1)), color);
    }

    const QRect textArea { 70, 0, 178, 68 };
};

} // namespace

TEST_F(SlideRows, AddingGivesIdsRowsAndTheCountCaption)
{
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("0 slides"));

    const auto first = makeSlide(QStringLiteral("a.png"));
    EXPECT_EQ(addSlide(first), 0);
    EXPECT_EQ(first->UniqueID, 1);
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("1 slide"));
    const auto second = makeSlide(QStringLiteral("b.png"));
    second->sName.clear();
    EXPECT_EQ(addSlide(second), 1);
    EXPECT_EQ(second->UniqueID, 2);
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("2 slides"));

    EXPECT_EQ(listTags(), (std::vector<std::int32_t> { 1, 2 }));
    EXPECT_EQ(list()->topLevelItem(1)->text(0), QStringLiteral("untitled slide"));
    EXPECT_EQ(list()->SelCount(), 0);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    // A known ID only gives its row back; the row keeps the text it was made with, so
    // type-ahead still finds the slide by it.
    first->sName = QStringLiteral("Renamed");
    window->cvsBarStatus()->SetCaption(QStringLiteral("untouched"));
    EXPECT_EQ(window->addUpdateFrameRow(1), 0);
    EXPECT_EQ(list()->ListCount(), 2);
    EXPECT_EQ(list()->topLevelItem(0)->text(0), QStringLiteral("a.png"));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("untouched"));
    EXPECT_EQ(window->addUpdateFrameRow(99), -1);
    EXPECT_EQ(list()->ListCount(), 2);
}

TEST_F(SlideRows, ALoadedDocumentShowsItsRowsInOrderWithNoneSelected)
{
    ProjectModel source;
    for (const char* name : { "one.png", "two.png", "three.png" }) {
        auto slide = makeSlide(QString::fromLatin1(name));
        slide->UniqueID = source.generatenewSlideUID();
        source.addSlide(slide);
    }
    ASSERT_EQ(source.moveRows({ 2 }, 0), 0);

    wndMain loaded;
    loaded.setAttribute(Qt::WA_DeleteOnClose, false);
    loaded.setupControls();
    loaded.LoadDataFromFileString(ProjectDocument::documentText(source), false);
    const SlideListBox* rows = loaded.lstSlides();
    ASSERT_EQ(rows->ListCount(), 3);
    for (qint32 row = 0; row < 3; ++row) {
        EXPECT_EQ(
            rows->RowTag(row), loaded.project().rows()[static_cast<std::size_t>(row)].uniqueID);
    }
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("three.png"));
    EXPECT_EQ(loaded.cvsBarStatus()->Caption(), QStringLiteral("3 slides"));
    EXPECT_EQ(rows->SelCount(), 0);
    EXPECT_FALSE(loaded.panControls()->isEnabled());
    EXPECT_FALSE(loaded.GetWindowModifiedTVQ());
}

TEST_F(SlideRows, ACardShowsTheTurnedThumbnailCentredInItsBox)
{
    const auto slide = addSlide(QStringLiteral("b.png")); // 64 x 48 thumbnail
    expectPictureAt(paintRow(0), QRect(2, 10, 64, 48), kThumbnail);
    slide->RotateAngle = 90;
    expectPictureAt(paintRow(0), QRect(10, 2, 48, 64), kThumbnail);
    slide->RotateAngle = 270;
    expectPictureAt(paintRow(0), QRect(10, 2, 48, 64), kThumbnail);

    // No thumbnail: the texts and an empty box.
    slide->pPreview = QImage();
    const QImage missing = paintRow(0);
    EXPECT_EQ(missing.pixelColor(2, 2), QColor(150, 150, 150));
    EXPECT_EQ(missing.pixelColor(65, 65), QColor(150, 150, 150));
    EXPECT_EQ(missing.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_TRUE(inked(missing, textArea, Qt::white));
}

TEST_F(SlideRows, CardTextStartsBesideTheBoxAndIsWhiteOnSelectedRows)
{
    addSlide(QStringLiteral("b.png"));
    const QImage plain = paintRow(0);
    // Smoothing may tint the column in front of the text's first one.
    EXPECT_FALSE(inked(plain, QRect(66, 0, 3, 68), Qt::white));
    EXPECT_TRUE(inked(plain, QRect(70, 0, 10, 68), Qt::white));
    EXPECT_LT(darkest(plain, textArea), 60);

    list()->SetSelected(0, true);
    const QImage selected = paintRow(0, Qt::black);
    EXPECT_GT(brightest(selected, textArea), 240);

    // Nothing below the last row, nothing for a column that is not there.
    EXPECT_FALSE(inked(paintRow(1), QRect(0, 0, 250, 68), Qt::white));
    QImage other(250, 68, QImage::Format_ARGB32);
    other.fill(Qt::white);
    QPainter g(&other);
    window->lstSlides_CellBackgroundPaint(g, other.size(), 0, 1);
    EXPECT_FALSE(inked(other, other.rect(), Qt::white));
    EXPECT_TRUE(window->lstSlides_CellTextPaint(g, other.size(), 0, 0, 3, 20));
}

TEST_F(SlideRows, ALongTitleIsCutOnItsOwnLine)
{
    const auto slide = addSlide(QStringLiteral("b.png"));
    const QImage shortTitle = paintRow(0);
    slide->sName = QStringLiteral("A title far too long for the narrow list to show in full");
    const QImage longTitle = paintRow(0);

    EXPECT_FALSE(inked(longTitle, QRect(248, 0, 2, 68), Qt::white));
    EXPECT_TRUE(inked(longTitle, QRect(220, 0, 28, 24), Qt::white));
    // The three lines under the title stay where they were.
    EXPECT_EQ(longTitle.copy(0, 26, 250, 42), shortTitle.copy(0, 26, 250, 42));

    // A wider list leaves the thumbnail and the text's start where they were.
    const QImage wide = paintRow(0, Qt::white, { 400, 68 });
    EXPECT_EQ(wide.copy(0, 0, 80, 68), longTitle.copy(0, 0, 80, 68));
}

// Dragging the last row to the top moves it in the list and in the project's row order,
// which the document writer follows; the slides keep the order they were added in.
TEST_F(SlideRows, MovingRowsKeepsListAndProjectTogether)
{
    for (const char* name : { "one.png", "two.png", "three.png" }) {
        addSlide(QString::fromLatin1(name));
    }
    list()->SetListIndex(2);
    window->moveSlideRows({ 2 }, 0);

    EXPECT_EQ(projectRows(), (std::vector<std::int32_t> { 3, 1, 2 }));
    EXPECT_EQ(listTags(), projectRows());
    EXPECT_EQ(window->project().xSlides()[0]->UniqueID, 1);
    EXPECT_EQ(window->project().xSlides()[2]->UniqueID, 3);
    const QString document = ProjectDocument::documentText(window->project());
    EXPECT_LT(
        document.indexOf(QStringLiteral("three.png")), document.indexOf(QStringLiteral("one.png")));
    for (qint32 row = 0; row < list()->ListCount(); ++row) {
        EXPECT_EQ(list()->topLevelItem(row)->childCount(), 0);
    }
    EXPECT_EQ(list()->SelectedRows(), QList<qint32> { 0 });
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("three.png"));

    // Two rows at once keep their order; rows dropped where they stand change nothing.
    list()->SelectRows(0, 1);
    window->moveSlideRows({ 1, 0 }, 3);
    EXPECT_EQ(projectRows(), (std::vector<std::int32_t> { 2, 3, 1 }));
    EXPECT_EQ(listTags(), projectRows());
    EXPECT_EQ(list()->SelectedRows(), (QList<qint32> { 1, 2 }));
    window->moveSlideRows({ 1, 2 }, 1);
    window->moveSlideRows({ 1, 2 }, 2);
    window->moveSlideRows({ 1 }, 7);
    EXPECT_EQ(listTags(), (std::vector<std::int32_t> { 2, 3, 1 }));
    EXPECT_EQ(listTags(), projectRows());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// The delete command's removal: slides and rows go together, and the panel is loaded
// once, afterwards, from what is left.
TEST_F(SlideRows, RemovingSelectedRowsTakesTheirSlidesAlong)
{
    for (int i = 1; i <= 5; ++i) {
        addSlide(QStringLiteral("%1.png").arg(i));
    }
    list()->SetSelected(1, true);
    list()->SetSelected(3, true);
    EXPECT_EQ(window->removeSelectedSlides(), 2);
    EXPECT_EQ(listTags(), (std::vector<std::int32_t> { 1, 3, 5 }));
    EXPECT_EQ(listTags(), projectRows());
    EXPECT_EQ(window->project().xSlides().size(), 3U);
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("3 slides"));
    EXPECT_FALSE(window->panControls()->isEnabled());
    EXPECT_FALSE(window->cvsBarRemove()->isEnabled());

    // One selected row: the panel showed it and lets go of it.
    list()->SetListIndex(2);
    ASSERT_EQ(window->lblFileName()->text(), QStringLiteral("5.png"));
    EXPECT_EQ(window->removeSelectedSlides(), 1);
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("--"));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("2 slides"));

    list()->SelectRows(0, 1);
    EXPECT_EQ(window->removeSelectedSlides(), 2);
    EXPECT_EQ(list()->ListCount(), 0);
    EXPECT_TRUE(window->project().xSlides().empty());
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("0 slides"));
    list()->SetSelected(0, true);
    EXPECT_EQ(window->removeSelectedSlides(), 0);
}

// A real drag on a window system: the rows go between rows, never under one, and the
// window moves them in the list and the project together.
TEST_F(SlideWindow, DraggingTheLastRowToTheTopMovesItAlone)
{
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) {
        GTEST_SKIP() << "dragging needs a window system";
    }
    for (const char* name : { "one.png", "two.png", "three.png" }) {
        addSlide(QString::fromLatin1(name));
    }
    window->ShowTVQ();
    ASSERT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
    QWidget* viewport = list()->viewport();
    const QRect last = list()->visualRect(list()->model()->index(2, 0));
    const QRect first = list()->visualRect(list()->model()->index(0, 0));

    using namespace WindowSystemInput;
    press(viewport, last.center());
    ASSERT_EQ(list()->SelectedRows(), QList<qint32> { 2 });
    // The drag runs its own loop from the first move on; the rest arrives inside it.
    const QPoint aboveMiddleOfFirst(first.center().x(), first.top() + first.height() / 2 - 8);
    QTimer::singleShot(100, viewport, [=] { drag(viewport, QPoint(40, 120)); });
    QTimer::singleShot(200, viewport, [=] { drag(viewport, aboveMiddleOfFirst); });
    QTimer::singleShot(300, viewport, [=] { drag(viewport, aboveMiddleOfFirst + QPoint(1, 0)); });
    QTimer::singleShot(
        400, viewport, [=] { release(viewport, aboveMiddleOfFirst + QPoint(1, 0)); });
    drag(viewport, last.center() - QPoint(0, 30));

    ASSERT_TRUE(waitFor([&] {
        return projectRows() == std::vector<std::int32_t> { 3, 1, 2 };
    })) << projectRows()[0]
        << projectRows()[1] << projectRows()[2];
    EXPECT_EQ(listTags(), projectRows());
    ASSERT_EQ(list()->ListCount(), 3);
    for (qint32 row = 0; row < 3; ++row) {
        EXPECT_EQ(list()->topLevelItem(row)->childCount(), 0);
    }
    EXPECT_EQ(list()->SelectedRows(), QList<qint32> { 0 });
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("three.png"));
    EXPECT_EQ(window->project().xSlides()[2]->UniqueID, 3);
}
