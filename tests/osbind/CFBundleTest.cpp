/*
 * Builds a small bundle folder on disk and reads it through the wrapper: resource lookup, the
 * facts in Info.plist, localized strings, the main bundle and names exported by the framework
 * bundle. Lookups must stay within the Resources folder, so the fixture also places a file outside
 * it and a link leading there. Bundles are opened from a URL, a file reference or an identifier,
 * and failures appear as exceptions whose method and class names are compared. The boolean
 * wrappers are tested at the end against the same constants that the framework bundle exports.
 */
#include "LiveObjects.h"

#include "osbind/CFArray.h"
#include "osbind/CFBoolean.h"
#include "osbind/CFBundle.h"
#include "osbind/CFString.h"
#include "osbind/CFURL.h"
#include "osbind/CoreFoundation.h"
#include "osbind/FSRefException.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Boolean.h"
#include "platform/cf/Bundle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>

namespace {

// Creates the parent folders first, which lets callers name nested files such as sub/c.png. A
// failed assertion leaves only this helper, so the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The version is inserted as it stands, so it must be text that is valid inside XML. There is no
// creator entry, which the package test relies on.
QByteArray infoPlist(const QByteArray& version)
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>net.example.sample</string>"
           "<key>CFBundleDevelopmentRegion</key><string>English</string>"
           "<key>CFBundlePackageType</key><string>APPL</string>"
           "<key>CFBundleVersion</key><string>"
        + version + "</string></dict></plist>";
}

// A bundle folder with resources, a file beside them and a link that leads to it.
class CFBundleTest : public LiveObjects {
protected:
    // The base class is set up first, then the tree is written anew for each test, so tests may
    // rewrite or delete Info.plist freely.
    void SetUp() override
    {
        LiveObjects::SetUp();
        ASSERT_TRUE(folder.isValid());
        root = folder.filePath(QStringLiteral("Sample.bundle"));
        writeFile(root + "/Info.plist", infoPlist("1.2.3b4"));
        for (const char* name : { "a.png", "b.png", "notes.txt", "sub/c.png" }) {
            writeFile(root + "/Resources/" + name, "x");
        }
        writeFile(root + "/secret.png", "x");
        // The link itself lies in Resources but its target does not, so checking the name alone
        // would let it through.
        QFile::link(root + "/secret.png", root + "/Resources/link.png");
    }

    // The URL ends with this call, while the returned bundle goes on being used.
    [[nodiscard]] CFBundle open(const QString& path) const
    {
        const CFURL url(path, 0, true);
        return CFBundle(&url);
    }

    QTemporaryDir folder;
    QString root;
};

// Turns a lookup into a local path, or nullopt when nothing is found. A missing resource shows up
// as the nil check in CFObject's constructor, raised while the URL is being wrapped; the names are
// compared so that another nil error is not taken for a miss. A null sub passes no subfolder,
// which differs from passing an empty string.
std::optional<QString> resource(
    const CFBundle& bundle, const QString& name, const QString& type, const QString& sub)
{
    const CFString n(name);
    const CFString t(type);
    const CFString s(sub);
    try {
        const std::unique_ptr<CFURL> url
            = bundle.GetNamedResource(&n, &t, sub.isNull() ? nullptr : &s);
        return QUrl(url->GetString()->Value()).toLocalFile();
    } catch (const CFNilObjectException& e) {
        EXPECT_EQ(Names(e.MethodName, e.ClassName),
            Names(QStringLiteral("Constructor"), QStringLiteral("CFObject")));
        return std::nullopt;
    }
}

TEST_F(CFBundleTest, FindsResourcesOnlyInsideItsResourcesFolder)
{
    const CFBundle bundle = open(root);
    struct Case {
        QString name;
        QString type;
        QString sub;
        QString found;
    };
    // A null last field means the lookup must fail. Several rows would reach secret.png if the
    // parts were simply joined: sub/../.. climbs from Resources/sub to the bundle root, and type
    // png/../../secret.png with name a makes a.png/../../secret.png, which leads to the same
    // place. A leading dot in the type and a trailing slash in the subfolder make no difference.
    const Case cases[] = {
        { "a", "png", QString(), "a.png" },
        { "a", ".png", QString(), "a.png" },
        { "notes.txt", "", QString(), "notes.txt" },
        { "c", "png", "sub", "sub/c.png" },
        { "c", "png", "sub/", "sub/c.png" },
        { "missing", "png", QString(), QString() },
        { "../secret", "png", QString(), QString() },
        { "secret", "png", "..", QString() },
        { "secret", "png", "sub/../..", QString() },
        { "c", "png", "/", QString() },
        { "..", "", QString(), QString() },
        { "link", "png", QString(), QString() },
        { "a", "png/../../secret.png", QString(), QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.name + " " + c.type + " " + c.sub).toStdString());
        const std::optional<QString> found = resource(bundle, c.name, c.type, c.sub);
        if (c.found.isNull()) {
            EXPECT_EQ(found, std::nullopt);
        } else {
            EXPECT_EQ(found, root + "/Resources/" + c.found);
        }
    }

    // Lists the file names found for a type. A null array becomes the marker <nil>, so that a
    // refused subfolder can be told from one with no matches.
    const auto names = [&](const QString& type, const QString& sub) {
        const CFString t(type);
        const CFString s(sub);
        const std::unique_ptr<CFArray> urls
            = bundle.GetResourcesOfType(&t, sub.isNull() ? nullptr : &s);
        if (urls == nullptr) {
            return QStringList({ "<nil>" });
        }
        QStringList list;
        // Elements come back as the base type. The cast to a reference throws if one of them is
        // not a URL, which fails the test.
        for (const std::shared_ptr<CFObject>& url : urls->Values(0, urls->Count())) {
            list.append(
                QFileInfo(QUrl(dynamic_cast<CFURL&>(*url).GetString()->Value()).toLocalFile())
                    .fileName());
        }
        return list;
    };
    EXPECT_EQ(names("png", QString()), QStringList({ "a.png", "b.png" }));
    EXPECT_EQ(names("png", "sub"), QStringList({ "c.png" }));
    // A subfolder that does not exist gives an empty list, whereas one that leaves Resources gives
    // no list at all.
    EXPECT_EQ(names("png", "nowhere"), QStringList());
    EXPECT_EQ(names("png", ".."), QStringList({ "<nil>" }));
}

TEST_F(CFBundleTest, ReadsItsInfoPlist)
{
    const CFBundle bundle = open(root);
    EXPECT_EQ(bundle.GetIdentifier(), QStringLiteral("net.example.sample"));
    EXPECT_EQ(bundle.GetDevelopmentRegion(), QStringLiteral("English"));
    QByteArray type;
    QByteArray creator;
    bundle.GetPackageInfo(type, creator);
    EXPECT_EQ(type, QByteArray("APPL"));
    // With no creator entry in the file, the result is four zero bytes and not an empty array.
    EXPECT_EQ(creator, QByteArray(4, '\0'));
    // Version 1.2.3b4 is packed as 01 for the major number, one hex digit each for 2 and 3, 60 for
    // the letter b and 04 for the number after it.
    EXPECT_EQ(bundle.GetVersionNumber(), 0x01236004);

    struct Case {
        QByteArray version;
        std::uint32_t packed;
    };
    // Decimal digits are stored as hex digits, so 80.1 begins with 0x80. A version without a
    // letter gets 80 in the third byte, and d gives 20. In 10.4.11 the last part does not fit one
    // digit, and in 1.0b256 the last number does not fit one byte, so both give 0.
    const Case cases[] = {
        { "5", 0x05008000 },
        { "10.4.11", 0 },
        { "2.0d7", 0x02002007 },
        { "80.1", 0x80108000 },
        { "1.0b256", 0 },
        { "one", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        writeFile(root + "/Info.plist", infoPlist(c.version));
        // The cast to unsigned is needed for 80.1, whose top bit is set and which would be
        // negative as a signed number. A new bundle is opened each time to read the file just
        // written.
        EXPECT_EQ(static_cast<std::uint32_t>(open(root).GetVersionNumber()), c.packed);
    }
    // A broken Info.plist, or none, leaves every fact empty.
    writeFile(root + "/Info.plist", "<plist><dict>");
    EXPECT_EQ(open(root).GetIdentifier(), QString());
    QFile::remove(root + "/Info.plist");
    EXPECT_EQ(open(root).GetVersionNumber(), 0);

    // A pipe in place of the file is not read: reading it would wait for a writer.
    const QString pipe = root + "/Info.plist";
    // Creating a pipe fails if the path exists, so the removal of Info.plist above has to come
    // first.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening runs on another thread, so a read that blocks becomes a timeout here and does not
    // hang the whole test run.
    std::future<QString> opened
        = std::async(std::launch::async, [this] { return open(root).GetIdentifier(); });
    if (opened.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
        // Opening the pipe for writing and closing it again lets a waiting reader reach the end of
        // its input. Without this the get below would wait forever.
        QFile writer(pipe);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
        writer.close();
        ADD_FAILURE() << "opening the bundle waited on the pipe";
    }
    EXPECT_EQ(opened.get(), QString());
}

TEST_F(CFBundleTest, AFolderIsReachedThroughItsFileReference)
{
    // The braces matter: with parentheses this line would declare a function taking a QFileInfo
    // named root.
    const CFBundle bundle { QFileInfo(root) };
    EXPECT_EQ(bundle.GetIdentifier(), QStringLiteral("net.example.sample"));
    try {
        const CFBundle missing { QFileInfo(root + "/nothing") };
        // Reached only when the constructor does not throw.
        ADD_FAILURE() << "a missing folder made a bundle";
    } catch (const FSRefException& e) {
        EXPECT_NE(e.Error(), 0);
    }
}

TEST_F(CFBundleTest, StringsAreTheDefaultValueElseTheKey)
{
    const CFBundle bundle = open(root);
    const CFString key(QStringLiteral("Greeting"));
    const CFString value(QStringLiteral("Hello"));
    // An empty default counts as no default, so the lookup made with it gives the key.
    const CFString empty;
    const CFString table(QStringLiteral("Localizable"));
    EXPECT_EQ(bundle.GetLocalizedString(&key, &value, &table)->Value(), QStringLiteral("Hello"));
    // The form with two arguments takes the key and the table, with no default value.
    EXPECT_EQ(bundle.GetLocalizedString(&key, &table)->Value(), QStringLiteral("Greeting"));
    EXPECT_EQ(bundle.GetLocalizedString(&key, &empty, &table)->Value(), QStringLiteral("Greeting"));
    EXPECT_EQ(bundle.GetLocalizedString(nullptr, &table), nullptr);
    EXPECT_EQ(bundle.GetLocalizedString(&key, nullptr), nullptr);
}

TEST_F(CFBundleTest, BundlesThatCannotBeFoundAreRefused)
{
    const Names refused(QStringLiteral("Constructor"), QStringLiteral("CFBundle"));
    // Info.plist exists but is a file, so it is refused in the same way as a path that does not
    // exist.
    EXPECT_EQ(nilCheckOf([&] { (void)open(root + "/Info.plist"); }), refused);
    EXPECT_EQ(nilCheckOf([&] { (void)open(root + "/nothing"); }), refused);
    const CFString unknown(QStringLiteral("net.example.unknown"));
    EXPECT_EQ(nilCheckOf([&] { CFBundle bundle(&unknown); }), refused);
    // The cast selects the constructor that takes a string, since a bare nullptr would fit more
    // than one. A null string is reported by the bundle's own nil check, a null URL by
    // NilObjectException.
    EXPECT_EQ(nilCheckOf([&] { CFBundle bundle(static_cast<const CFString*>(nullptr)); }), refused);
    EXPECT_THROW(CFBundle(static_cast<const CFURL*>(nullptr)), NilObjectException);
    const CFBundle bundle = open(root);
    EXPECT_EQ(nilCheckOf([&] { (void)bundle.GetResourcesOfType(nullptr); }),
        Names(QStringLiteral("GetResourcesOfType"), QStringLiteral("CFBundle")));
}

TEST_F(CFBundleTest, TheMainBundleHasTheIdentifierHandedIn)
{
    // This setting lasts beyond the test body, so it is put back to a null string below. The
    // wrapper made here then reports an empty identifier, which shows that it does not keep the
    // earlier one.
    cf::bundleSetMainIdentifier(QStringLiteral("net.example.main"));
    const CFBundle main;
    EXPECT_EQ(main.GetIdentifier(), QStringLiteral("net.example.main"));
    const CFString identifier(QStringLiteral("net.example.main"));
    const std::int32_t count = main.GetRetainCount();
    {
        // Looking up the identifier yields the same object as the main bundle. The inner scope
        // ends the second wrapper, so the retain count can be compared with the one taken before.
        const CFBundle found(&identifier);
        EXPECT_EQ(found.Handle(), main.Handle());
    }
    EXPECT_EQ(main.GetRetainCount(), count);
    const CFString name(QStringLiteral("kCFBooleanTrue"));
    // The main bundle does not export this name, although the framework bundle does.
    EXPECT_TRUE(main.GetDataPointerForName(&name).isEmpty());
    EXPECT_EQ(main.GetDataPointerForNameAsInteger(&name), 0);
    cf::bundleSetMainIdentifier(QString());
    EXPECT_EQ(main.GetIdentifier(), QString());

    // The class of the wrapper is chosen from the object behind the reference, so a bundle comes
    // back as CFBundle.
    const std::unique_ptr<CFObject> wrapped
        = CoreFoundation::CreateObjectFromReference(main.Handle(), true);
    EXPECT_NE(dynamic_cast<CFBundle*>(wrapped.get()), nullptr);
}

TEST_F(CFBundleTest, TheFrameworkBundleExportsTheBooleansByName)
{
    const CFBundle framework = open(QString::fromUtf16(cf::kCoreObjectsFrameworkPath));
    struct Case {
        QString name;
        std::optional<std::int32_t> exported;
    };
    // The middle rows of truth are the constants' own handles; a name without an export must give
    // both an empty block and a zero token.
    const Case cases[] = {
        { "kCFBooleanTrue", cf::booleanTrue() },
        { "kCFBooleanFalse", cf::booleanFalse() },
        { "kCFBooleanMaybe", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CFString name(c.name);
        const QByteArray block = framework.GetDataPointerForName(&name);
        const std::int32_t token = framework.GetDataPointerForNameAsInteger(&name);
        if (c.exported) {
            ASSERT_EQ(block.size(), 4);
            // The block holds the constant's reference as four raw bytes, which are copied out
            // before comparing. The integer form is checked only for being nonzero.
            std::int32_t held = 0;
            std::memcpy(&held, block.constData(), 4);
            EXPECT_EQ(held, *c.exported);
            EXPECT_NE(token, 0);
        } else {
            EXPECT_TRUE(block.isEmpty());
            EXPECT_EQ(token, 0);
        }
    }
    EXPECT_THROW((void)framework.GetDataPointerForName(nullptr), NilObjectException);
    const CFString name(QStringLiteral("a"));
    const CFString type(QStringLiteral("png"));
    // The framework bundle has no such resource, so the miss appears as CFObject's nil check, as
    // it does for an ordinary bundle.
    EXPECT_EQ(nilCheckOf([&] { (void)framework.GetNamedResource(&name, &type); }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFObject")));
}

using CFBooleanTest = LiveObjects;

TEST_F(CFBooleanTest, HoldsThePlatformsTwoConstants)
{
    CFBoolean yes(true);
    const CFBoolean no(false);
    const CFBoolean alsoYes(true);
    EXPECT_TRUE(yes.Value());
    EXPECT_FALSE(static_cast<bool>(no));
    // Wrappers of equal value share one platform constant, so handles can be compared directly.
    EXPECT_EQ(yes.Handle(), cf::booleanTrue());
    EXPECT_EQ(no.Handle(), cf::booleanFalse());
    EXPECT_TRUE(yes.Equals(alsoYes));
    EXPECT_FALSE(yes.Equals(no));
    // Assigning a bool makes the wrapper hold the other constant.
    yes = false;
    EXPECT_EQ(yes.Handle(), cf::booleanFalse());

    const std::unique_ptr<CFObject> wrapped
        = CoreFoundation::CreateObjectFromReference(cf::booleanTrue(), true);
    ASSERT_NE(dynamic_cast<CFBoolean*>(wrapped.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<CFBoolean&>(*wrapped).Value());
    // After Destructor the wrapper is empty, and reading it raises an error instead of returning
    // false.
    yes.Destructor();
    EXPECT_EQ(nilCheckOf([&] { (void)yes.Value(); }),
        Names(QStringLiteral("Value"), QStringLiteral("CFBoolean")));
}

} // namespace
