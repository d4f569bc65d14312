/*
 * Turns release notes that arrive as HTML bytes into a small page that holds only their text.
 * page() reads the bytes as UTF-8, undoes one layer of character references to get the markup,
 * hands that to textLines() and escapes the lines it returns. textLines() walks from one "<" to
 * the next, gives the text between to a LineCollector and steps over the tags with tagEnd() and
 * tagName(). A second decoding happens there, once the tags have been found, so a "<" that comes
 * out of a reference in the text is not taken for markup.
 */
#include "services/ReleaseNotesPage.h"

#include <QHash>

#include <array>
#include <optional>

namespace {

// The names of the characters U+00A0 to U+00FF, in order.
constexpr std::array<const char*, 96> kLatin1Names = { "nbsp", "iexcl", "cent", "pound", "curren",
    "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo", "not", "shy", "reg", "macr", "deg",
    "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot", "cedil", "sup1", "ordm", "raquo",
    "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml", "Aring",
    "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute", "Icirc", "Iuml",
    "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash", "Ugrave",
    "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
    "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute",
    "icirc", "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide",
    "oslash", "ugrave", "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml" };

struct NamedCharacter {
    const char* name;
    char32_t code;
};

// The other names that release notes use: markup, typography, arrows.
constexpr std::array<NamedCharacter, 46> kOtherNames = { { { "quot", 0x22 }, { "amp", 0x26 },
    { "apos", 0x27 }, { "lt", 0x3C }, { "gt", 0x3E }, { "OElig", 0x152 }, { "oelig", 0x153 },
    { "Scaron", 0x160 }, { "scaron", 0x161 }, { "Yuml", 0x178 }, { "fnof", 0x192 },
    { "circ", 0x2C6 }, { "tilde", 0x2DC }, { "ensp", 0x2002 }, { "emsp", 0x2003 },
    { "thinsp", 0x2009 }, { "zwnj", 0x200C }, { "zwj", 0x200D }, { "lrm", 0x200E },
    { "rlm", 0x200F }, { "ndash", 0x2013 }, { "mdash", 0x2014 }, { "lsquo", 0x2018 },
    { "rsquo", 0x2019 }, { "sbquo", 0x201A }, { "ldquo", 0x201C }, { "rdquo", 0x201D },
    { "bdquo", 0x201E }, { "dagger", 0x2020 }, { "Dagger", 0x2021 }, { "bull", 0x2022 },
    { "hellip", 0x2026 }, { "permil", 0x2030 }, { "prime", 0x2032 }, { "Prime", 0x2033 },
    { "lsaquo", 0x2039 }, { "rsaquo", 0x203A }, { "oline", 0x203E }, { "frasl", 0x2044 },
    { "euro", 0x20AC }, { "trade", 0x2122 }, { "larr", 0x2190 }, { "uarr", 0x2191 },
    { "rarr", 0x2192 }, { "darr", 0x2193 }, { "harr", 0x2194 } } };

const QHash<QString, char32_t>& namedCharacters()
{
    // Built on the first call and kept for the whole run, so the returned reference and iterators
    // into it stay valid.
    static const QHash<QString, char32_t> table = [] {
        QHash<QString, char32_t> names;
        for (std::size_t i = 0; i < kLatin1Names.size(); ++i) {
            // The position alone gives the code: "copy" stands at index 9, so it becomes 0xA0 + 9
            // = U+00A9. A name added or left out in the middle would shift every one after it.
            names.insert(QString::fromLatin1(kLatin1Names[i]), static_cast<char32_t>(0xA0 + i));
        }
        for (const NamedCharacter& named : kOtherNames) {
            names.insert(QString::fromLatin1(named.name), named.code);
        }
        return names;
    }();
    return table;
}

// The longest reference name or number looked at; anything longer is not a reference.
constexpr qsizetype kMaxReferenceLength = 10;

// The character of a reference's inside ("amp", "#38", "#x26"); nothing when it is none.
std::optional<char32_t> referencedCharacter(QStringView inside)
{
    if (inside.startsWith(u'#')) {
        // The size is tested first because a lone "#" has no second character to look at. "#x26"
        // leaves "26" read in base 16 and "#38" leaves "38" read in base 10; both give 38, the
        // "&".
        const bool hex = inside.size() > 1 && (inside.at(1) == u'x' || inside.at(1) == u'X');
        const QStringView digits = inside.mid(hex ? 2 : 1);
        if (digits.isEmpty()) {
            return std::nullopt;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, hex ? 16 : 10);
        if (!ok) {
            return std::nullopt;
        }
        // What no character is stands as the replacement character.
        const bool valid = code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        // Codes such as 0 or 0xD800 still count as a reference, so the caller replaces the whole
        // of it instead of leaving its text in place.
        return valid ? static_cast<char32_t>(code) : char32_t(0xFFFD);
    }
    // The lookup minds case, as it must: "Auml" and "auml" are different characters.
    const auto found = namedCharacters().constFind(inside.toString());
    if (found == namedCharacters().constEnd()) {
        return std::nullopt;
    }
    return *found;
}

// The no-break space is not among these, so a decoded "&nbsp;" is kept as a visible character, is
// not merged with its neighbours and makes a line count as non-empty.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Elements whose start or end begins a new line of text.
bool breaksLine(const QString& tag)
{
    // In lower case, as tagName() returns names; the comparison minds case.
    static const QStringList tags = { "address", "article", "aside", "blockquote", "br", "dd",
        "div", "dl", "dt", "footer", "h1", "h2", "h3", "h4", "h5", "h6", "header", "hr", "li", "ol",
        "p", "pre", "section", "table", "tr", "ul" };
    return tags.contains(tag);
}

// Elements whose content is not text that the page shows.
bool hidesContent(const QString& tag)
{
    return tag == u"script" || tag == u"style" || tag == u"title" || tag == u"head";
}

// Collects text into lines, one space for each run of white space.
class LineCollector {
public:
    // The line and the pending space carry over from call to call, since inline tags cut text into
    // pieces: "one " then "two" gives "one two", while "on" then "e" stays the single word "one".
    void text(QStringView piece)
    {
        for (const QChar c : piece) {
            if (isSpace(c)) {
                // A space is only noted here and written before the next visible character. White
                // space at the start of a line is therefore dropped, and at its end it is never
                // written.
                pendingSpace_ = !line_.isEmpty();
            } else {
                if (pendingSpace_) {
                    line_ += u' ';
                    pendingSpace_ = false;
                }
                line_ += c;
            }
        }
    }
    void endLine()
    {
        // Breaks that follow each other, as in "</p><p>", find an empty line here and add nothing.
        if (!line_.isEmpty()) {
            lines_.append(line_);
        }
        line_.clear();
        // Otherwise a space left over from the end of this line would open the next one.
        pendingSpace_ = false;
    }
    QStringList finish()
    {
        // Text after the last break is still in line_ and would be lost without this.
        endLine();
        return lines_;
    }

private:
    QStringList lines_;
    QString line_;
    bool pendingSpace_ = false;
};

// The end of the tag that starts at `open` (its ">"), reading quoted attribute values
// whole; -1 when the text ends first.
qsizetype tagEnd(const QString& html, qsizetype open)
{
    // A null character means that the scan is outside quotes; otherwise it holds the quote that
    // must come again to close the value. In <a title="x>y"> the first ">" is passed over for that
    // reason.
    QChar quote;
    for (qsizetype i = open + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            }
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

// Takes what stands between "<" and ">": "/P" gives "p", "br/" gives "br" and "h2 class='x'" gives
// "h2". A declaration such as "!DOCTYPE html" gives an empty name, which matches none of the
// element lists.
QString tagName(QStringView tag)
{
    qsizetype i = tag.startsWith(u'/') ? 1 : 0;
    const qsizetype start = i;
    while (i < tag.size() && tag.at(i).isLetterOrNumber() && tag.at(i).unicode() < 128) {
        ++i;
    }
    return tag.mid(start, i - start).toString().toLower();
}

} // namespace

namespace ReleaseNotesPage {

// Makes a single pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// not "<". page() relies on each call removing exactly one layer.
QString decodeCharacterReferences(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'&') {
            // Only a short stretch is searched, so that text full of "&" stays quick.
            const qsizetype length
                = QStringView(text).mid(i + 1, kMaxReferenceLength + 1).indexOf(u';');
            // -1 means no ";" close enough and 0 means "&;". Both fall through, as does an unknown
            // name, and the "&" is copied as ordinary text.
            if (length > 0) {
                if (const auto code = referencedCharacter(QStringView(text).mid(i + 1, length))) {
                    const char32_t character = *code;
                    // Goes through UCS-4 because a character above U+FFFF needs two QChars.
                    out += QString::fromUcs4(&character, 1);
                    // Steps over the "&", the inside and the ";": for "&amp;" the length is 3 and
                    // the step is 5.
                    i += length + 2;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QStringList textLines(const QString& html)
{
    LineCollector lines;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype open = html.indexOf(u'<', i);
        const qsizetype textEnd = open < 0 ? html.size() : open;
        // Without a further "<" this is all the remaining text. Between two adjacent tags it is
        // empty and changes nothing.
        lines.text(decodeCharacterReferences(html.mid(i, textEnd - i)));
        if (open < 0) {
            break;
        }
        const QChar next = open + 1 < html.size() ? html.at(open + 1) : QChar();
        // Comments are handled before tags because only "-->" ends them; tagEnd() would stop at a
        // ">" inside or take an apostrophe for an opening quote. One that is not closed hides the
        // rest.
        if (QStringView(html).mid(open, 4) == u"<!--") {
            const qsizetype close = html.indexOf(QStringLiteral("-->"), open + 4);
            i = close < 0 ? html.size() : close + 3;
            continue;
        }
        // A "<" that starts no tag is text, as it would show.
        if (!(next.isLetter() || next == u'/' || next == u'!' || next == u'?')) {
            // Only the "<" itself is consumed, so in "a < b" the scan goes on with " b" and the
            // line reads as written.
            lines.text(QStringLiteral("<"));
            i = open + 1;
            continue;
        }
        const qsizetype close = tagEnd(html, open);
        // A tag cut off by the end of the text is dropped; the lines collected before it are still
        // returned.
        if (close < 0) {
            break;
        }
        const QStringView tag = QStringView(html).mid(open + 1, close - open - 1);
        const QString name = tagName(tag);
        i = close + 1;
        // Start and end tags both get here, so "<li>One</li>Two" gives two lines.
        if (breaksLine(name)) {
            lines.endLine();
        }
        if (!tag.startsWith(u'/') && hidesContent(name)) {
            // The content is skipped unparsed, so a "<" in a script does not count as a tag. The
            // name is in lower case by now, hence the search that ignores case to find "</SCRIPT>"
            // too.
            const qsizetype end = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
            if (end < 0) {
                break;
            }
            const qsizetype endClose = tagEnd(html, end);
            i = endClose < 0 ? html.size() : endClose + 1;
        }
    }
    return lines.finish();
}

QString page(const QByteArray& releaseNotes)
{
    // The notes carry their markup as references: "&lt;p&gt;A &amp;amp; B&lt;/p&gt;" becomes "<p>A
    // &amp; B</p>" here, the line "A & B" in textLines() and "A &amp; B" in the page.
    const QString html = decodeCharacterReferences(QString::fromUtf8(releaseNotes));
    QStringList escaped;
    for (const QString& line : textLines(html)) {
        // Escaping comes after all decoding, which can bring back "<" and "&", and before the
        // join, so that the "<br>" between lines stays markup.
        escaped.append(line.toHtmlEscaped());
    }
    return QStringLiteral("<html><head><title>Update Available</title>")
        + QStringLiteral("<style type='text/css'>body {font-family:Verdana;font-size:11px;"
                         "padding:0px;margin:10px;}</style>")
        + QStringLiteral("</head><body bgcolor='#FFFFFF'>") + escaped.join(QStringLiteral("<br>"))
        + QStringLiteral("</body></html>");
}

} // namespace ReleaseNotesPage
