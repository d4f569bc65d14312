#include "model/ProjectModel.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Adds a slide the way every command does: a fresh ID, then the slide with its row.
std::int32_t addSlide(ProjectModel& project, const QString& name = {})
{
    auto slide = std::make_shared<QRLSlide>();
    slide->UniqueID = project.generatenewSlideUID();
    slide->sName = name;
    project.addSlide(slide);
    return slide->UniqueID;
}

std::vector<std::int32_t> rowIds(const ProjectModel& project)
{
    std::vector<std::int32_t> ids;
    for (const auto& row : project.rows()) {
        ids.push_back(row.uniqueID);
    }
    return ids;
}

// Every row names a slide that knows the row back, every slide is found at its own
// index, and no slide has two rows.
void expectConsistent(const ProjectModel& project)
{
    for (std::int32_t row = 0; row < project.rowCount(); ++row) {
        const std::int32_t uid = project.rows()[static_cast<std::size_t>(row)].uniqueID;
        ASSERT_NE(project.slideWithUID(uid), nullptr) << "row " << row;
        EXPECT_EQ(project.slideOfRow(row), project.slideWithUID(uid));
        EXPECT_EQ(project.rowOfUID(uid), row);
    }
    for (std::size_t i = 0; i < project.xSlides().size(); ++i) {
        const std::int32_t uid = project.xSlides()[i]->UniqueID;
        EXPECT_EQ(project.returnSlideArrayPosFromUID(uid), static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(static_cast<std::size_t>(project.rowCount()), project.xSlides().size());
}

} // namespace

TEST(ProjectModel, IdsRowsAndCaption)
{
    ProjectModel project;
    EXPECT_EQ(project.slideCountCaption(), QStringLiteral("0 slides"));
    EXPECT_EQ(addSlide(project, QStringLiteral("First")), 1);
    EXPECT_EQ(project.slideCountCaption(), QStringLiteral("1 slide"));
    EXPECT_EQ(addSlide(project), 2);
    EXPECT_EQ(project.slideCountCaption(), QStringLiteral("2 slides"));

    EXPECT_EQ(project.returnSlideArrayPosFromUID(2), 1);
    EXPECT_EQ(project.returnSlideArrayPosFromUID(9), -1);
    EXPECT_EQ(project.slideWithUID(9), nullptr);
    EXPECT_EQ(project.rows()[0].text, QStringLiteral("First"));
    EXPECT_EQ(project.rows()[1].text, QStringLiteral("untitled slide"));

    // A known ID keeps its row; renaming the slide leaves the row's text.
    project.xSlides()[0]->sName = QStringLiteral("Renamed");
    EXPECT_EQ(project.addUpdateFrameRow(1), 0);
    EXPECT_EQ(project.rowCount(), 2);
    EXPECT_EQ(project.rows()[0].text, QStringLiteral("First"));

    // An ID that names no slide gets no row.
    EXPECT_EQ(project.addUpdateFrameRow(42), -1);
    EXPECT_EQ(project.rowCount(), 2);
    EXPECT_EQ(project.addSlide(nullptr), -1);
    expectConsistent(project);
}

// Removing and moving keep every row on its slide and every look-up right, whatever
// the order of slides and rows.
TEST(ProjectModel, RemoveAndMoveKeepRowsAndSlidesTogether)
{
    ProjectModel project;
    for (int i = 0; i < 5; ++i) {
        addSlide(project, QString::number(i + 1));
    }
    EXPECT_TRUE(project.moveRow(0, 4));
    EXPECT_EQ(rowIds(project), (std::vector<std::int32_t> { 2, 3, 4, 5, 1 }));
    expectConsistent(project);
    EXPECT_TRUE(project.moveRow(3, 1));
    EXPECT_EQ(rowIds(project), (std::vector<std::int32_t> { 2, 5, 3, 4, 1 }));
    expectConsistent(project);
    EXPECT_TRUE(project.moveRow(2, 2));
    EXPECT_FALSE(project.moveRow(-1, 0));
    EXPECT_FALSE(project.moveRow(0, 5));
    EXPECT_EQ(rowIds(project), (std::vector<std::int32_t> { 2, 5, 3, 4, 1 }));

    EXPECT_TRUE(project.removeSlide(3));
    EXPECT_FALSE(project.removeSlide(3));
    EXPECT_EQ(rowIds(project), (std::vector<std::int32_t> { 2, 5, 4, 1 }));
    EXPECT_EQ(project.returnSlideArrayPosFromUID(4), 2); // xSlides closed up: 1, 2, 4, 5
    EXPECT_EQ(project.rowOfUID(3), -1);
    expectConsistent(project);

    // A copy has the same rows and finds its own slides.
    const ProjectModel copy = project.deepCopy();
    EXPECT_EQ(rowIds(copy), rowIds(project));
    expectConsistent(copy);
    EXPECT_NE(copy.slideWithUID(4), project.slideWithUID(4));
}

// Dragged rows move as one block that keeps its order, placed among the rows that stay.
TEST(ProjectModel, MovingSeveralRowsKeepsTheirOrder)
{
    const struct {
        std::vector<std::int32_t> rows;
        std::int32_t before;
        std::int32_t first;
        std::vector<std::int32_t> order;
    } cases[] = {
        { { 4 }, 0, 0, { 5, 1, 2, 3, 4 } },
        { { 0 }, 5, 4, { 2, 3, 4, 5, 1 } },
        { { 3, 1 }, 0, 0, { 2, 4, 1, 3, 5 } },
        { { 0, 4 }, 2, 1, { 2, 1, 5, 3, 4 } },
        { { 1, 2 }, 2, 1, { 1, 2, 3, 4, 5 } }, // in front of one of its own: stays
        { { 1, 2 }, 3, 1, { 1, 2, 3, 4, 5 } },
        { {}, 3, 3, { 1, 2, 3, 4, 5 } },
        { { 1, 1 }, 0, -1, { 1, 2, 3, 4, 5 } },
        { { 5 }, 0, -1, { 1, 2, 3, 4, 5 } },
        { { -1 }, 0, -1, { 1, 2, 3, 4, 5 } },
        { { 0 }, 6, -1, { 1, 2, 3, 4, 5 } },
        { { 0 }, -1, -1, { 1, 2, 3, 4, 5 } },
    };
    for (const auto& c : cases) {
        ProjectModel project;
        for (int i = 0; i < 5; ++i) {
            addSlide(project);
        }
        EXPECT_EQ(project.moveRows(c.rows, c.before), c.first) << "before " << c.before;
        EXPECT_EQ(rowIds(project), c.order) << "before " << c.before;
        expectConsistent(project);
        EXPECT_EQ(project.returnSlideArrayPosFromUID(5), 4); // xSlides keeps its order
    }
}

// Two slides never share an ID: a slide that comes with one already in use is given
// a fresh one, so every row still names exactly one slide.
TEST(ProjectModel, ASlideWithAnIdInUseGetsAFreshOne)
{
    ProjectModel project;
    addSlide(project);
    auto twin = std::make_shared<QRLSlide>();
    twin->UniqueID = 1;
    EXPECT_EQ(project.addSlide(twin), 1);
    EXPECT_EQ(twin->UniqueID, 2);
    EXPECT_EQ(project.slideWithUID(2), twin);
    expectConsistent(project);
}

TEST(ProjectModel, IdsNeverReusedAfterTheHighestIsDeleted)
{
    ProjectModel project;
    addSlide(project);
    addSlide(project);
    ASSERT_TRUE(project.removeSlide(2));
    EXPECT_EQ(addSlide(project), 3);
}

TEST(ProjectModel, CounterAtTheLimitStillIssuesUnusedIds)
{
    ProjectModel project;
    project.setTotalSlideCount(std::numeric_limits<std::int32_t>::max() - 1);
    EXPECT_EQ(addSlide(project), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(addSlide(project), 1);
    EXPECT_EQ(addSlide(project), 2);
    EXPECT_EQ(project.iTotalSlideCount(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(project.rowCount(), 3);
}

TEST(ProjectModel, DeepCopyOwnsItsSlides)
{
    ProjectModel project;
    project.myMovieWidth = 640;
    addSlide(project, QStringLiteral("Original"));
    ProjectModel copy = project.deepCopy();
    copy.xSlides()[0]->sName = QStringLiteral("Changed");
    EXPECT_EQ(project.xSlides()[0]->sName, QStringLiteral("Original"));
    EXPECT_EQ(copy.myMovieWidth, 640);
    EXPECT_EQ(copy.rowCount(), 1);
}
