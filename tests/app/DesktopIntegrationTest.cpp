/*
 * Checks the desktop integration with the real tools: the shipped entry is validated, then the
 * install script runs and its results are read back from disk and through xdg-mime. The tools get
 * a temporary folder as home, data and configuration folder, so the tests know where the installed
 * files land. Each run yields an exit code and the combined output, which doubles as the failure
 * message.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    // Stays -1 unless the tool ended normally, so a check for 0 also fails after a timeout or a
    // crash.
    int exitCode = -1;
    QString output;
};

// Runs a tool with a scratch home, data and configuration folder and no desktop of its own.
Outcome runTool(const TempDir& home, const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    // xdg-mime chooses desktop-specific behaviour from these variables; without them it does not
    // depend on the session running the tests.
    environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    environment.remove(QStringLiteral("DESKTOP_SESSION"));
    process.setProcessEnvironment(environment);
    // Error text joins the normal output, so one string covers both streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // The wait also fails when the program could not be started. Whatever was printed so far is
    // still returned.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return { -1, QString::fromLocal8Bit(process.readAll()) };
    }
    return { process.exitCode(), QString::fromLocal8Bit(process.readAll()) };
}

QString sourceFile(const QString& relative)
{
    return QDir(QStringLiteral(QUILLREEL_SOURCE_DIR)).filePath(relative);
}

} // namespace

TEST(DesktopIntegration, TheDesktopEntryIsValid)
{
    TempDir home;
    const Outcome validated = runTool(home, QStringLiteral("desktop-file-validate"),
        { sourceFile(QStringLiteral("resources/quillreel.desktop")) });
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    // The validator can print warnings and still exit with 0, so the output has to be empty too.
    EXPECT_TRUE(validated.output.isEmpty()) << validated.output.toStdString();
}

TEST(DesktopIntegration, ProjectDocumentsOpenInTheProgramOnceInstalled)
{
    TempDir home;
    // A program whose path needs quoting in the entry.
    const QString folder = home.file(QStringLiteral("odd $place \"of\" 100%"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = QDir(folder).filePath(QStringLiteral("quillreel"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // An empty file with the execute bit is enough, as the test never starts it.
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    const Outcome installed
        = runTool(home, sourceFile(QStringLiteral("scripts/install-desktop.sh")), { program });
    ASSERT_EQ(installed.exitCode, 0) << installed.output.toStdString();

    QFile globs(home.file(QStringLiteral("data/mime/globs2")));
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
    // A globs2 line starts with a weight, which the search text leaves out.
    EXPECT_TRUE(globs.readAll().contains("application/x-quillreel:*.qrl\n"));

    const Outcome query = runTool(home, QStringLiteral("xdg-mime"),
        { QStringLiteral("query"), QStringLiteral("default"),
            QStringLiteral("application/x-quillreel") });
    EXPECT_EQ(query.exitCode, 0);
    EXPECT_EQ(query.output.trimmed(), QStringLiteral("quillreel.desktop"));

    const QString entry = home.file(QStringLiteral("data/applications/quillreel.desktop"));
    const Outcome validated = runTool(home, QStringLiteral("desktop-file-validate"), { entry });
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    QFile entryFile(entry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    // The C++ literal doubles each backslash: the file holds two before the dollar sign and before
    // each inner quote, because the entry format unescapes once as a string and once as a quoted
    // argument. A percent sign is doubled since a single one starts a field code such as %F, which
    // stays outside the quotes.
    EXPECT_TRUE(entryFile.readAll().contains("Exec=\""
        + QFile::encodeName(
            QDir(home.path())
                .filePath(QStringLiteral("odd \\\\$place \\\\\"of\\\\\" 100%%/quillreel")))
        + "\" %F\n"));
    EXPECT_TRUE(
        QFile::exists(home.file(QStringLiteral("data/icons/hicolor/256x256/apps/quillreel.png"))));

    // Installing again changes nothing that matters.
    EXPECT_EQ(runTool(home, sourceFile(QStringLiteral("scripts/install-desktop.sh")), { program })
                  .exitCode,
        0);
}
