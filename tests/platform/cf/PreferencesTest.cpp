/*
 * Checks preferences that are stored as one INI file per application identifier. Each test holds a
 * ConfigFolderScope, sets values, synchronises, and then looks at the result through the
 * preferences calls or directly on disk.
 */
#include "platform/cf/Preferences.h"
#include "platform/cf/CallFailures.h"

#include "foundation/ConfigFolderScope.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString kDomain = QStringLiteral("org.example.prefs");

TEST(CfPreferences, ADomainIsAnIniFileNamedAfterTheApplication)
{
    const ConfigFolderScope config;
    cf::setPreferencesValue(QStringLiteral("a/b"), QStringLiteral("one"), kDomain);
    EXPECT_TRUE(cf::preferencesAppSynchronize(kDomain));
    EXPECT_EQ(
        cf::preferencesValue(QStringLiteral("a/b"), kDomain).toString(), QStringLiteral("one"));

    const QString file = config.file(kDomain + QStringLiteral(".ini"));
    ASSERT_TRUE(QFile::exists(file));
    QSettings written(file, QSettings::IniFormat);
    // The slash did not open a group.
    EXPECT_EQ(written.childGroups(), QStringList());
    // The same key in another domain has no value: domains do not share entries.
    EXPECT_FALSE(cf::preferencesValue(QStringLiteral("a/b"), QStringLiteral("other")).isValid());
}

TEST(CfPreferences, IdentifiersThatAreNoPlainFileNameNameNoDomain)
{
    const ConfigFolderScope config;
    for (const QString& id :
        { QString(), QStringLiteral(".."), QStringLiteral("../x"), QStringLiteral("a/b") }) {
        SCOPED_TRACE(id.toStdString());
        // Setting returns nothing, so the refusal shows in the two calls after it: synchronising
        // fails and the value cannot be read back.
        cf::setPreferencesValue(QStringLiteral("k"), 1, id);
        EXPECT_FALSE(cf::preferencesAppSynchronize(id));
        EXPECT_FALSE(cf::preferencesValue(QStringLiteral("k"), id).isValid());
    }
    // An identifier joined unchecked to the folder path would have put this file outside the
    // folder.
    EXPECT_FALSE(QFile::exists(config.file(QStringLiteral("../x.ini"))));
}

TEST(CfPreferences, TheSeamFailsSynchronisation)
{
    const ConfigFolderScope config;
    cf::failCall(QStringLiteral("preferencesAppSynchronize"), -1);
    EXPECT_FALSE(cf::preferencesAppSynchronize(kDomain));
    cf::clearCallFailures();
    // The same domain synchronises once the failure is cleared, so the earlier false came from the
    // seam and not from the identifier.
    EXPECT_TRUE(cf::preferencesAppSynchronize(kDomain));
}

} // namespace
