/*
 * Checks how release notes become a page: character references are decoded, the HTML is reduced to
 * lines of text, and the lines are escaped again between fixed pieces of markup. Two table tests
 * cover the first two steps alone, and the last test covers the complete path.
 */
#include "services/ReleaseNotesPage.h"

#include <gtest/gtest.h>

namespace {

struct DecodeCase {
    // Holds UTF-8 bytes, which the test converts with fromUtf8 before the call.
    const char* text;
    QString decoded;
};

TEST(ReleaseNotesPage, CharacterReferencesAreDecodedAndNothingElse)
{
    // In the case with replacement characters, D800 is a surrogate and 1114112 is 0x110000, one
    // past the last Unicode code point.
    const DecodeCase cases[] = {
        { "&lt;b&gt;New&lt;/b&gt; &amp; &quot;x&quot; &apos;", "<b>New</b> & \"x\" '" },
        { "caf&eacute; &#233;&#xE9;&#XE9; &copy; &hellip;", QStringLiteral("café ééé © …") },
        { "&#x1F600;", QString::fromUcs4(U"\U0001F600") },
        // No character: the replacement character.
        { "&#0;&#xD800;&#1114112;", QStringLiteral("\uFFFD\uFFFD\uFFFD") },
        // Not references: unknown, unterminated, empty, too long.
        { "&bogus; &amp &; &#; &#xZ; &verylongnamehere;",
            "&bogus; &amp &; &#; &#xZ; &verylongnamehere;" },
        { "AT&T; a & b", "AT&T; a & b" },
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(ReleaseNotesPage::decodeCharacterReferences(QString::fromUtf8(c.text)), c.decoded)
            << c.text;
    }
}

struct LinesCase {
    const char* html;
    QStringList lines;
};

TEST(ReleaseNotesPage, HtmlBecomesTheLinesOfTextItShows)
{
    // A lone "<" as in "1 < 2" stays text, while an unfinished tag or script swallows everything
    // after it. Images, empty paragraphs and breaks alone give no lines at all.
    const LinesCase cases[] = {
        { "<b>New</b> & <a href=\"file:///etc/passwd\">more</a>", { "New & more" } },
        { "<p>One</p><p>Two <i>words</i></p><ul><li>A</li><li>B<br>C</li></ul>",
            { "One", "Two words", "A", "B", "C" } },
        { "<H2>Fixed</H2>\n  several   \t spaces\r\nand lines",
            { "Fixed", "several spaces and lines" } },
        { "<script>alert('x')</script><style>p{}</style><!-- <p>hidden</p> -->shown", { "shown" } },
        { "<a title=\"a > b\" href='x'>link</a> 1 < 2 &lt; 3", { "link 1 < 2 < 3" } },
        { "<img src=\"http://example.org/x.png\"><p></p><br><br>", {} },
        { "before<p unterminated", { "before" } },
        { "<script>never closed", {} },
    };
    for (const LinesCase& c : cases) {
        EXPECT_EQ(ReleaseNotesPage::textLines(QString::fromUtf8(c.html)), c.lines) << c.html;
    }
}

TEST(ReleaseNotesPage, ThePageHoldsTheEscapedTextBetweenItsOwnPieces)
{
    // The input is escaped once as a whole. "&amp;lt;y&amp;gt;" decodes to "&lt;y&gt;", which
    // shows as "<y>" and is escaped again for the page, so it cannot turn into a tag. The script
    // disappears with its content.
    const QString page = ReleaseNotesPage::page(
        "&lt;p&gt;New &amp;amp; &lt;b&gt;better&lt;/b&gt;&lt;/p&gt;&lt;p&gt;x &amp;lt;y&amp;gt; "
        "\xC3\xA9&lt;/p&gt;&lt;script&gt;evil()&lt;/script&gt;");
    EXPECT_EQ(page,
        QStringLiteral("<html><head><title>Update Available</title>"
                       "<style type='text/css'>body {font-family:Verdana;font-size:11px;"
                       "padding:0px;margin:10px;}</style></head><body bgcolor='#FFFFFF'>"
                       "New &amp; better<br>x &lt;y&gt; é</body></html>"));
}

} // namespace
