/*
 * Runs the delete, duplicate and rotate commands on the rows selected in the slide list and checks
 * what they leave behind. A test adds slides, selects rows by number, queues the answer to the
 * delete question where it needs one, and calls the command. It then compares the list's IDs with
 * the project's rows, the status caption and the modified flag. An answer has to be queued before
 * the command, because the recording presenter replies at once; with none queued, the delete goes
 * ahead.
 */
#include "SlideWindowFixture.h"
#include "controls/UtilityButtonBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

#include <gtest/gtest.h>

namespace {

class SlideOperations : public SlideWindow {
protected:
    // Names count from 0 on each call, so addSlides(3) gives slide0.png to slide2.png, and a
    // second call in one test would repeat them.
    void addSlides(int count)
    {
        for (int i = 0; i < count; ++i) {
            slides.push_back(addSlide(QStringLiteral("slide%1.png").arg(i)));
        }
    }

    // Replaces the selection instead of adding to it. The numbers are current row positions, which
    // shift once rows have been deleted.
    void select(std::initializer_list<qint32> rows)
    {
        list()->clearSelection();
        for (const qint32 row : rows) {
            list()->SetSelected(row, true);
        }
    }

    // Turns positions in the order of adding into slide IDs, so an expected list order can be
    // written as { 0, 2, 4 } whatever IDs the project gave out.
    [[nodiscard]] std::vector<std::int32_t> ids(std::initializer_list<std::size_t> indexes) const
    {
        std::vector<std::int32_t> result;
        for (const std::size_t i : indexes) {
            result.push_back(slides[i]->UniqueID);
        }
        return result;
    }

    // Shared ownership keeps a deleted slide alive here, so its index and ID stay usable after the
    // project has dropped it.
    std::vector<std::shared_ptr<QRLSlide>> slides;
};

TEST_F(SlideOperations, DeleteAsksAboutTheOneSlideByItsTitle)
{
    addSlides(2);
    // Without a name of its own, the slide must appear in the question as "untitled slide".
    slides[1]->sName.clear();
    select({ 1 });
    ui.questionAnswers.push_back(MessageButton::Cancel);
    window->PerformDeleteSelected();
    // Stops the test here if no question came, since the next line takes a reference to the first
    // one.
    ASSERT_EQ(ui.questions.size(), 1);
    const MessageQuestion& q = ui.questions[0];
    EXPECT_EQ(q.icon, MessageIcon::Caution);
    EXPECT_EQ(q.title, QStringLiteral("Delete Slide?"));
    EXPECT_EQ(q.message,
        QStringLiteral(
            "Are you sure you want to remove the slide \"untitled slide\" from this project?"));
    EXPECT_EQ(q.explanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(q.actionCaption, QStringLiteral("OK"));
    EXPECT_TRUE(q.cancelVisible);
    EXPECT_EQ(ui.questionWindows[0], window.get());
    // Cancel changes nothing.
    EXPECT_EQ(listTags(), ids({ 0, 1 }));
    EXPECT_EQ(window->project().xSlides().size(), 2U);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_FALSE(window->wMsg);

    // With more than one row selected, the title turns plural and the message names no slide.
    select({ 0, 1 });
    ui.questionAnswers.push_back(MessageButton::Cancel);
    window->PerformDeleteSelected();
    ASSERT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(ui.questions[1].title, QStringLiteral("Delete Slides?"));
    EXPECT_EQ(ui.questions[1].message,
        QStringLiteral("Are you sure you want to remove the selected slides from this project?"));
    EXPECT_EQ(listTags(), ids({ 0, 1 }));
}

TEST_F(SlideOperations, TheWindowStaysOpenWhileTheQuestionIsAsked)
{
    addSlides(1);
    select({ 0 });
    // The recording presenter answers at once, so the question is looked at from inside.
    class Asking final : public MessagePresenter {
    public:
        wndMain* window = nullptr;
        bool flagged = false;
        void showMessage(const QString&) override { }
        MessageButton askQuestion(const MessageQuestion&, QWidget*) override
        {
            flagged = !window->wMsg.isNull();
            return MessageButton::Cancel;
        }
    } asking;
    // Must be set before the command runs, because askQuestion reads wMsg through this pointer.
    asking.window = window.get();
    MessagePresenter* previous = MessagePresenter::install(&asking);
    window->PerformDeleteSelected();
    // The earlier presenter goes back before any check, so the window is not left with one that
    // lives on this test's stack.
    MessagePresenter::install(previous);
    EXPECT_TRUE(asking.flagged);
    EXPECT_TRUE(window->wMsg.isNull());
}

TEST_F(SlideOperations, DeleteRemovesTheSelectedSlidesWithTheirRows)
{
    addSlides(5);
    window->show();
    select({ 1, 3 });
    window->PerformDeleteSelected();
    EXPECT_EQ(listTags(), ids({ 0, 2, 4 }));
    EXPECT_EQ(projectRows(), ids({ 0, 2, 4 }));
    ASSERT_EQ(window->project().xSlides().size(), 3U);
    // Compares the pointers: the project must still hold the same slide object, moved up from
    // index 2 to 1.
    EXPECT_EQ(window->project().xSlides()[1], slides[2]);
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("3 slides"));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(list()->SelCount(), 0);
    // The panel shows no slide once its slide has gone.
    EXPECT_FALSE(window->panControls()->isEnabled());

    // Rows 0 and 1 now hold the slides added first and third, so only the one added last remains
    // and the caption turns singular.
    select({ 0, 1 });
    window->PerformDeleteSelected();
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("1 slide"));
    select({ 0 });
    window->PerformDeleteSelected();
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("0 slides"));
    EXPECT_TRUE(window->project().xSlides().empty());
}

TEST_F(SlideOperations, WithNothingSelectedTheCommandsDoNothing)
{
    addSlides(2);
    window->PerformDeleteSelected();
    window->PerformDuplicateSelected();
    window->PerformRotateCCW();
    window->PerformRotateCW();
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_EQ(listTags(), ids({ 0, 1 }));
    EXPECT_EQ(slides[0]->RotateAngle, 0);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

TEST_F(SlideOperations, DuplicatesLandAtTheEndBottomSourceFirst)
{
    addSlides(6);
    // A known colour in the source shows at the end whether painting the copy reaches back into
    // it.
    slides[4]->pPreview = filled(QSize(8, 8), Qt::green);
    select({ 1, 4 });
    const std::int32_t lastID = window->project().iTotalSlideCount();
    window->PerformDuplicateSelected();
    ASSERT_EQ(list()->ListCount(), 8);
    EXPECT_EQ(listTags(), projectRows());
    // The six originals fill rows 0 to 5, so the copies are rows 6 and 7. The lower source, row 4,
    // is copied first and gets the smaller new ID.
    const auto copyOf4 = window->project().slideOfRow(6);
    const auto copyOf1 = window->project().slideOfRow(7);
    ASSERT_TRUE(copyOf4 && copyOf1);
    EXPECT_EQ(copyOf4->UniqueID, lastID + 1);
    EXPECT_EQ(copyOf1->UniqueID, lastID + 2);
    EXPECT_EQ(copyOf4->sName, slides[4]->sName);
    EXPECT_EQ(copyOf1->mFile.filePath(), slides[1]->mFile.filePath());
    // The sources stay selected, not the new copies.
    EXPECT_EQ(list()->SelectedRows(), QList<qint32>({ 1, 4 }));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("8 slides"));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());

    // Each copy has pictures of its own.
    copyOf4->pPreview.fill(Qt::blue);
    EXPECT_EQ(slides[4]->pPreview.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(SlideOperations, RotationTurnsEachSlideFromItsOwnAngle)
{
    addSlides(3);
    select({ 0 });
    window->PerformRotateCCW();
    EXPECT_EQ(slides[0]->RotateAngle, 90);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    // Clockwise takes 90 off: 90 goes to 0, and 0 wraps round to 270 instead of becoming -90.
    window->PerformRotateCW();
    window->PerformRotateCW();
    EXPECT_EQ(slides[0]->RotateAngle, 270);
    // Four quarter turns make a full circle and must end on the starting angle.
    for (int i = 0; i < 4; ++i) {
        window->PerformRotateCCW();
    }
    EXPECT_EQ(slides[0]->RotateAngle, 270);

    // Expected angles lie in 0 to 359 whatever the start: -90 counts as 270, so a turn either way
    // gives 0 or 180. The two extremes of the 32-bit range would overflow if 90 were added or
    // taken off before reducing: 2147483647 leaves 127 after division by 360, hence 217 and 37.
    struct Case {
        std::int32_t before;
        std::int32_t ccw;
        std::int32_t cw;
    };
    for (const Case& c :
        { Case { 0, 90, 270 }, Case { 90, 180, 0 }, Case { 180, 270, 90 }, Case { 270, 0, 180 },
            Case { 45, 135, 315 }, Case { -90, 0, 180 }, Case { 720, 90, 270 },
            Case { 2147483647, 217, 37 }, Case { -2147483647 - 1, 322, 142 } }) {
        // Each direction has a slide of its own, since a turn overwrites the angle it started
        // from.
        slides[1]->RotateAngle = c.before;
        slides[2]->RotateAngle = c.before;
        select({ 1 });
        window->PerformRotateCCW();
        select({ 2 });
        window->PerformRotateCW();
        EXPECT_EQ(slides[1]->RotateAngle, c.ccw) << c.before;
        EXPECT_EQ(slides[2]->RotateAngle, c.cw) << c.before;
    }

    // Two slides at 0 and 270 turned together; an odd angle never takes another's.
    slides[0]->RotateAngle = 0;
    slides[1]->RotateAngle = 270;
    slides[2]->RotateAngle = 45;
    select({ 0, 1, 2 });
    window->PerformRotateCCW();
    EXPECT_EQ(slides[0]->RotateAngle, 90);
    EXPECT_EQ(slides[1]->RotateAngle, 0);
    EXPECT_EQ(slides[2]->RotateAngle, 135);
}

TEST_F(SlideOperations, BackspaceAndDeleteInTheListStartTheDelete)
{
    addSlides(3);
    window->show();
    select({ 0 });
    // One Cancel for each key press, so the slide survives Backspace and is still selected when
    // Delete arrives.
    ui.questionAnswers = { MessageButton::Cancel, MessageButton::Cancel };
    for (const Qt::Key key : { Qt::Key_Backspace, Qt::Key_Delete }) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list(), &press);
    }
    EXPECT_EQ(ui.questions.size(), 2);
    // Character 8 is backspace; handed straight to the handler, it asks a third question and
    // returns false.
    EXPECT_EQ(window->lstSlides_KeyDown(QString(QChar(8))), false);
    EXPECT_EQ(ui.questions.size(), 3);

    // Any other key goes on to the list's type-ahead.
    select({ 2 });
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(list(), &s);
    EXPECT_EQ(ui.questions.size(), 3);
    // The slide names all start with "s", so typing that letter lands on the first row.
    EXPECT_EQ(list()->SelectedRows(), QList<qint32>({ 0 }));
}

} // namespace
