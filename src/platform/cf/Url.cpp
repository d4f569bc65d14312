/*
 * Turns local paths into file URL objects in the object table and later answers their text and
 * path. Both ways of creating one end in urlCreateWithPath, which builds the absolute URL, then a
 * string object of its encoded text, and gives both to one UrlObject. That object owns the string
 * and releases it when destroyed, so urlGetString can lend the same handle on repeated calls.
 */
#include "platform/cf/Url.h"

#include "platform/cf/String.h"

#include <QDir>
#include <QHash>
#include <QUrl>

#include <memory>
#include <utility>

namespace cf {

namespace {

class UrlObject final : public Object {
public:
    UrlObject(QUrl address, Ref text)
        : Object(urlTypeId())
        , url(std::move(address))
        , string(text)
    { }
    ~UrlObject() override { release(string); }

    bool equals(const Object& other) const override
    {
        // The cast is unchecked: it is valid only when the other object is a URL too, so types
        // must be compared before this is called.
        return url == static_cast<const UrlObject&>(other).url;
    }
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(qHash(url)); }
    QString description() const override { return url.toString(QUrl::FullyEncoded); }

    const QUrl url;
    // The URL's text, made once so that callers can borrow it.
    const Ref string;
};

} // namespace

TypeId urlTypeId()
{
    static const TypeId type = registerType(QStringLiteral("URL"));
    return type;
}

Ref urlCreateWithPath(const QString& path, bool isDirectory)
{
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        return 0;
    }
    QString absolute = QDir::current().absoluteFilePath(path);
    if (isDirectory && !absolute.endsWith(u'/')) {
        absolute += u'/';
    }
    QUrl url = QUrl::fromLocalFile(absolute);
    if (!url.isValid()) {
        return 0;
    }
    const Ref text = stringCreateWithCharacters(url.toString(QUrl::FullyEncoded));
    if (text == 0) {
        return 0;
    }
    // Should the table refuse the URL, its end releases the text.
    return create(std::make_shared<UrlObject>(std::move(url), text));
}

Ref urlCreateWithFileSystemPath(Ref path, std::int32_t pathStyle, bool isDirectory)
{
    const std::optional<QString> text = stringText(path);
    if (!text || pathStyle != kUrlPosixPathStyle) {
        return 0;
    }
    return urlCreateWithPath(*text, isDirectory);
}

Ref urlGetString(Ref url)
{
    const std::shared_ptr<UrlObject> u = lookupAs<UrlObject>(url);
    return u == nullptr ? 0 : u->string;
}

std::optional<QString> urlLocalPath(Ref url)
{
    const std::shared_ptr<UrlObject> u = lookupAs<UrlObject>(url);
    if (u == nullptr) {
        return std::nullopt;
    }
    return u->url.toLocalFile();
}

} // namespace cf
