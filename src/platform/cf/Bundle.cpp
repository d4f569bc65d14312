#include "platform/cf/Bundle.h"

#include "platform/cf/Array.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/PropertyList.h"
#include "platform/cf/String.h"
#include "platform/cf/Url.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace cf {

namespace {

enum class Kind { Folder, Main, BuiltIn };

// What a bundle's Info.plist says, as far as the calls of this layer ask.
struct Info {
    std::optional<QString> identifier;
    std::optional<QString> developmentRegion;
    PackageInfo package;
    std::uint32_t version = 0;
};

class BundleObject final : public Object {
public:
    BundleObject(Kind k, QString folderPath, QString resourcesPath, Info facts)
        : Object(bundleTypeId())
        , kind(k)
        , folder(std::move(folderPath))
        , resources(std::move(resourcesPath))
        , info(std::move(facts))
    { }

    bool equals(const Object& other) const override
    {
        const auto& that = static_cast<const BundleObject&>(other);
        return kind == that.kind && folder == that.folder;
    }
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(qHash(folder)); }
    QString description() const override { return QStringLiteral("<Bundle %1>").arg(folder); }

    const Kind kind;
    const QString folder;
    // Empty for the built-in bundle, which has no resources.
    const QString resources;
    const Info info;
};

struct MainIdentifier {
    std::mutex mutex;
    QString identifier;
};

MainIdentifier& mainIdentifier()
{
    static MainIdentifier state;
    return state;
}

QString currentMainIdentifier()
{
    MainIdentifier& state = mainIdentifier();
    const std::lock_guard lock(state.mutex);
    return state.identifier;
}

QString programFolder()
{
    if (QCoreApplication::instance() != nullptr) {
        return QCoreApplication::applicationDirPath();
    }
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// A four-character code from text of exactly four characters below 256; 0 otherwise.
std::uint32_t codeOf(const std::optional<QString>& text)
{
    if (!text || text->size() != 4) {
        return 0;
    }
    std::uint32_t code = 0;
    for (const QChar c : *text) {
        if (c.unicode() > 0xff) {
            return 0;
        }
        code = (code << 8) | c.unicode();
    }
    return code;
}

// The packed version of a text such as "1.2.3b4": major (up to 99) in two BCD digits,
// minor and bug fix in a digit each, the stage (development, alpha, beta or final) and
// its revision (up to 255). 0 for any other text.
std::uint32_t packedVersionOf(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,2})(?:\\.([0-9]))?(?:\\.([0-9]))?(?:([dabf])([0-9]{1,3}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch()) {
        return 0;
    }
    const std::uint32_t major = m.captured(1).toUInt();
    const std::uint32_t minor = m.captured(2).toUInt();
    const std::uint32_t bugFix = m.captured(3).toUInt();
    const std::uint32_t revision = m.captured(5).toUInt();
    if (revision > 255) {
        return 0;
    }
    std::uint32_t stage = 0x80;
    const QString letter = m.captured(4);
    if (letter == u"d") {
        stage = 0x20;
    } else if (letter == u"a") {
        stage = 0x40;
    } else if (letter == u"b") {
        stage = 0x60;
    }
    const std::uint32_t majorDigits = ((major / 10) << 4) | (major % 10);
    return (majorDigits << 24) | (minor << 20) | (bugFix << 16) | (stage << 8) | revision;
}

// Property lists larger than this are no Info.plist.
constexpr qint64 kMaxInfoBytes = 4 * 1024 * 1024;

Info readInfo(const QString& folder)
{
    Info info;
    const QFileInfo item(QDir(folder).filePath(QStringLiteral("Info.plist")));
    // Only a regular file: opening a pipe of that name would wait for a writer.
    QFile file(item.filePath());
    if (!item.isFile() || item.size() > kMaxInfoBytes || !file.open(QIODevice::ReadOnly)) {
        return info;
    }
    QString error;
    const Ref root = propertyListCreateFromXml(file.read(kMaxInfoBytes), error);
    if (root == 0) {
        return info;
    }
    if (typeOf(root) == dictionaryTypeId()) {
        const auto text = [root](const QString& key) -> std::optional<QString> {
            const Ref k = stringCreateWithCharacters(key);
            const Ref value = dictionaryGetValue(root, k);
            release(k);
            if (value == 0 || typeOf(value) != stringTypeId()) {
                return std::nullopt;
            }
            return stringText(value);
        };
        info.identifier = text(QStringLiteral("CFBundleIdentifier"));
        info.developmentRegion = text(QStringLiteral("CFBundleDevelopmentRegion"));
        info.package.type = codeOf(text(QStringLiteral("CFBundlePackageType")));
        info.package.creator = codeOf(text(QStringLiteral("CFBundleSignature")));
        if (const std::optional<QString> version = text(QStringLiteral("CFBundleVersion"))) {
            info.version = packedVersionOf(*version);
        }
    }
    release(root);
    return info;
}

std::shared_ptr<BundleObject> findBundle(Ref bundle)
{
    return lookupAs<BundleObject>(bundle);
}

// The text of an optional string argument: empty for 0, nothing for a handle that names
// no string.
std::optional<QString> optionalText(Ref string)
{
    return string == 0 ? std::optional<QString>(QString()) : stringText(string);
}

// Whether a name or type can stand as one part of a path inside the folder.
bool isPlainName(const QString& part)
{
    return !part.contains(u'/') && !part.contains(QChar(u'\0')) && part != u"." && part != u"..";
}

// The folder of the resources, or the subfolder in it; nothing when the subfolder would
// lead out of it.
std::optional<QString> folderFor(const BundleObject& bundle, const QString& subfolder)
{
    if (bundle.resources.isEmpty() || subfolder.startsWith(u'/')) {
        return std::nullopt;
    }
    QString path = bundle.resources;
    for (const QString& part : subfolder.split(u'/', Qt::SkipEmptyParts)) {
        if (!isPlainName(part)) {
            return std::nullopt;
        }
        path += u'/' + part;
    }
    return path;
}

// Whether the item, once its links are followed, still lies in the bundle's resources.
bool staysInside(const BundleObject& bundle, const QFileInfo& item)
{
    const QString root = QFileInfo(bundle.resources).canonicalFilePath();
    const QString target = item.canonicalFilePath();
    return !root.isEmpty() && target.startsWith(root + u'/');
}

Ref urlOf(const QFileInfo& item)
{
    return urlCreateWithPath(item.absoluteFilePath(), item.isDir());
}

struct ExportedConstant {
    const char16_t* name;
    Ref (*value)();
};

// What the built-in bundle exports; a name's token is its place in the list from 1.
constexpr ExportedConstant kExports[] = {
    { u"kCFBooleanTrue", &booleanTrue },
    { u"kCFBooleanFalse", &booleanFalse },
};

} // namespace

TypeId bundleTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Bundle"));
    return type;
}

void bundleSetMainIdentifier(const QString& identifier)
{
    MainIdentifier& state = mainIdentifier();
    const std::lock_guard lock(state.mutex);
    state.identifier = identifier;
}

Ref bundleGetMainBundle()
{
    static const Ref main = [] {
        const QString folder = programFolder();
        return createImmortal(std::make_shared<BundleObject>(
            Kind::Main, folder, QDir(folder).filePath(QStringLiteral("resources")), Info {}));
    }();
    return main;
}

Ref bundleGetBundleWithIdentifier(Ref identifier)
{
    const std::optional<QString> wanted = stringText(identifier);
    if (!wanted || wanted->isEmpty() || *wanted != currentMainIdentifier()) {
        return 0;
    }
    return bundleGetMainBundle();
}

Ref bundleCreate(Ref url)
{
    const std::optional<QString> path = urlLocalPath(url);
    if (!path) {
        return 0;
    }
    QString folder = *path;
    while (folder.size() > 1 && folder.endsWith(u'/')) {
        folder.chop(1);
    }
    if (folder == QStringView(kCoreObjectsFrameworkPath)) {
        return create(std::make_shared<BundleObject>(Kind::BuiltIn, folder, QString(), Info {}));
    }
    if (!QFileInfo(folder).isDir()) {
        return 0;
    }
    Info info = readInfo(folder);
    return create(std::make_shared<BundleObject>(
        Kind::Folder, folder, QDir(folder).filePath(QStringLiteral("Resources")), std::move(info)));
}

std::optional<ExportedData> bundleGetDataForName(Ref bundle, Ref name)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    const std::optional<QString> wanted = stringText(name);
    if (b == nullptr || !wanted || b->kind != Kind::BuiltIn) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < std::size(kExports); ++i) {
        if (*wanted == QStringView(kExports[i].name)) {
            return ExportedData { kExports[i].value(), static_cast<std::int32_t>(i + 1) };
        }
    }
    return std::nullopt;
}

Ref bundleCopyResourceUrl(Ref bundle, Ref name, Ref type, Ref subfolder)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    const std::optional<QString> base = stringText(name);
    std::optional<QString> suffix = optionalText(type);
    const std::optional<QString> sub = optionalText(subfolder);
    if (b == nullptr || !base || !suffix || !sub) {
        return 0;
    }
    if (suffix->startsWith(u'.')) {
        suffix->remove(0, 1);
    }
    const std::optional<QString> folder = folderFor(*b, *sub);
    if (!folder || !isPlainName(*base) || base->isEmpty()
        || (!suffix->isEmpty() && !isPlainName(*suffix))) {
        return 0;
    }
    const QString fileName = suffix->isEmpty() ? *base : *base + u'.' + *suffix;
    const QFileInfo item(*folder + u'/' + fileName);
    if (!item.exists() || !staysInside(*b, item)) {
        return 0;
    }
    return urlOf(item);
}

Ref bundleCopyResourceUrlsOfType(Ref bundle, Ref type, Ref subfolder)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    std::optional<QString> suffix = optionalText(type);
    const std::optional<QString> sub = optionalText(subfolder);
    if (b == nullptr || !suffix || !sub) {
        return 0;
    }
    if (suffix->startsWith(u'.')) {
        suffix->remove(0, 1);
    }
    const std::optional<QString> folder
        = b->kind == Kind::BuiltIn ? std::optional<QString>(QString()) : folderFor(*b, *sub);
    if (!folder || (!suffix->isEmpty() && !isPlainName(*suffix))) {
        return 0;
    }
    std::vector<Ref> urls;
    if (!folder->isEmpty()) {
        const QFileInfoList items = QDir(*folder).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& item : items) {
            const QString fileName = item.fileName();
            const bool matches = suffix->isEmpty()
                || (fileName.size() > suffix->size() + 1 && fileName.endsWith(u'.' + *suffix));
            if (!matches || !staysInside(*b, item)) {
                continue;
            }
            if (const Ref url = urlOf(item)) {
                urls.push_back(url);
            }
        }
    }
    const Ref array = arrayCreate(urls, &typeArrayCallBacks());
    for (const Ref url : urls) {
        release(url);
    }
    return array;
}

Ref bundleCopyLocalizedString(Ref bundle, Ref key, Ref value, Ref table)
{
    Q_UNUSED(table);
    if (findBundle(bundle) == nullptr || key == 0) {
        return 0;
    }
    if (value != 0 && stringLength(value) > 0) {
        return stringCreateCopy(value);
    }
    return stringCreateCopy(key);
}

std::optional<QString> bundleGetDevelopmentRegion(Ref bundle)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    return b == nullptr ? std::nullopt : b->info.developmentRegion;
}

std::optional<QString> bundleGetIdentifier(Ref bundle)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    if (b == nullptr) {
        return std::nullopt;
    }
    if (b->kind == Kind::Main) {
        const QString identifier = currentMainIdentifier();
        return identifier.isEmpty() ? std::nullopt : std::optional(identifier);
    }
    return b->info.identifier;
}

PackageInfo bundleGetPackageInfo(Ref bundle)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    return b == nullptr ? PackageInfo {} : b->info.package;
}

std::uint32_t bundleGetVersionNumber(Ref bundle)
{
    const std::shared_ptr<BundleObject> b = findBundle(bundle);
    return b == nullptr ? 0 : b->info.version;
}

} // namespace cf
