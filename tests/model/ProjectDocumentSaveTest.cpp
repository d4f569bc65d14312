#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"

#include "support/ActAsUnprivileged.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"
#include "support/TempFolderScope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool isLink(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

class ProjectDocumentSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        project.myMovieWidth = 640;
        project.BackTrackLoops = true;
    }

    TempDir dir;
    TempFolderScope temp;
    RecordingUi ui;
    ProjectModel project;
};

TEST_F(ProjectDocumentSave, IntoAReadOnlyFolderTheMessageNamesAFileHoldingTheProject)
{
    const QString folder = dir.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/show.qrl");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old document");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    bool saved = true;
    {
        const ActAsUnprivileged unprivileged;
        saved = ProjectDocument::save(project, QFileInfo(path));
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);

    EXPECT_FALSE(saved);
    EXPECT_EQ(contents(path), QByteArray("the old document"));
    ASSERT_EQ(ui.messages.size(), 1);
    const QString named = ui.messages[0].section(QLatin1Char('\n'), -1);
    EXPECT_TRUE(ui.messages[0].startsWith(
        QStringLiteral("Failed to copy temporary file to destination file.\n\n")));
    EXPECT_EQ(contents(named), ProjectDocument::documentText(project).toUtf8());
    EXPECT_EQ(QFileInfo(named).permissions() & (QFile::ReadGroup | QFile::ReadOther),
        QFileDevice::Permissions());
    EXPECT_EQ(temp.files(), QStringList { QFileInfo(named).fileName() });
}

TEST_F(ProjectDocumentSave, ThroughALinkTheLinkedDocumentIsWrittenAndTheLinkStays)
{
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("real"))));
    ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("links"))));
    const QString real = dir.file(QStringLiteral("real/a.qrl"));
    const QString link = dir.file(QStringLiteral("links/a.qrl"));
    {
        QFile old(real);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/a.qrl"), link));

    EXPECT_TRUE(ProjectDocument::save(project, QFileInfo(link)));
    EXPECT_EQ(contents(real), ProjectDocument::documentText(project).toUtf8());
    EXPECT_TRUE(isLink(link));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(temp.files().isEmpty());

    // A link that leads nowhere is refused; nothing appears where it points.
    const QString dangling = dir.file(QStringLiteral("links/b.qrl"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/b.qrl"), dangling));
    EXPECT_FALSE(ProjectDocument::save(project, QFileInfo(dangling)));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("real/b.qrl"))));
    EXPECT_TRUE(isLink(dangling));
    ASSERT_EQ(ui.messages.size(), 1);
    const QString named = ui.messages[0].section(QLatin1Char('\n'), -1);
    EXPECT_EQ(contents(named), ProjectDocument::documentText(project).toUtf8());
}

} // namespace
