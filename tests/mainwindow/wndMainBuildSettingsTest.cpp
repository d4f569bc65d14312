/*
 * Checks the build settings sheet as the project window's toolbar command opens it. Each test
 * starts from known project values, opens the sheet through openSheet(), and then ends it with
 * Done or by closing the window. Done must write changed values to the project and mark it
 * modified, while closing the window must drop them.
 */
#include "mainwindow/wndMain.h"

#include "mainwindow/ProjectCommandIdentifiers.h"

#include "controls/ListBoxStriped.h"
#include "moviebuild/wndBuildSettings.h"
#include "support/RecordingUi.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

class wndMainBuildSettingsTest : public ::testing::Test {
protected:
    RecordingUi ui;
    std::unique_ptr<wndMain> window;

    void SetUp() override
    {
        window = std::make_unique<wndMain>();
        // The unique_ptr owns the window, so Qt must not delete it on close as well. This also
        // lets a test read the project after the window has closed.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->iThisNewDocCount = 1;
        window->LoadDataFromFileString(QString(), false);
        ProjectModel& project = window->project();
        project.myMovieWidth = 1280;
        project.myMovieHeight = 720;
        project.myFrameRate = 120.25;
        project.mySoundType = QStringLiteral("mpg4");
        project.mySoundVend = QStringLiteral("appl");
    }

    // The sheets are closed and their waiting deletions delivered before their window is
    // destroyed.
    void TearDown() override
    {
        wndBuildSettings::CloseAllFor(window.get());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }

    // Goes through the toolbar command and expects exactly one sheet for the window. The guarded
    // pointer turns null when the sheet is deleted, which the closing test relies on.
    [[nodiscard]] QPointer<wndBuildSettings> openSheet()
    {
        window->ToolbarHandleClick(
            ProjectCommandIdentifiers::forWord(QStringLiteral("buildsettings")));
        const QList<wndBuildSettings*> sheets = wndBuildSettings::SheetsFor(window.get());
        EXPECT_EQ(sheets.size(), 1);
        return sheets.isEmpty() ? nullptr : sheets.front();
    }
};

} // namespace

TEST_F(wndMainBuildSettingsTest, TheCommandOpensTheSheetOverTheWindowAndDoneMarksAChange)
{
    const QPointer<wndBuildSettings> sheet = openSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->parentWidget(), window.get());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->txtWidth->text(), QStringLiteral("1280"));
    EXPECT_EQ(sheet->txtRate->text(), QStringLiteral("120.25"));
    // Without a selected row the index would name no item and this would be null.
    const QTreeWidgetItem* row
        = sheet->lstSoundCodecs->topLevelItem(sheet->lstSoundCodecs->ListIndex());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(2), QStringLiteral("mpg4"));

    // Done with nothing edited must not mark the project as modified.
    sheet->btnDone_Action();
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    // openSheet() expects a single sheet, so the first one must have left the list by now.
    const QPointer<wndBuildSettings> second = openSheet();
    ASSERT_TRUE(second);
    second->txtWidth->setText(QStringLiteral("640"));
    second->btnDone_Action();
    EXPECT_EQ(window->project().myMovieWidth, 640);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

TEST_F(wndMainBuildSettingsTest, ClosingTheWindowClosesTheSheetWithoutApplyingIt)
{
    const QPointer<wndBuildSettings> sheet = openSheet();
    ASSERT_TRUE(sheet);
    sheet->txtWidth->setText(QStringLiteral("640"));
    EXPECT_TRUE(window->close());
    // Delivers the sheet's deferred deletion now, so the guarded pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    // The 640 typed into the sheet never reached the project.
    EXPECT_EQ(window->project().myMovieWidth, 1280);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}
