#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The release notes of an update as the update window shows them. They come from the
// network as HTML, so only their text is kept: what they would show becomes lines of
// escaped plain text in a page of our own, and nothing in them can link, load or run.
namespace ReleaseNotesPage {

// Replaces the character references of the text ("&lt;", "&#233;", "&#xE9;") with their
// characters; an unknown or unterminated one stays as it stands.
[[nodiscard]] QString decodeCharacterReferences(const QString& text);

// The text that the HTML shows, as lines: tags are dropped, paragraphs, line breaks,
// list items and the like start a new line, the contents of scripts, style sheets and
// comments are left out, character references are decoded and runs of white space
// become one space. Empty lines are left out.
[[nodiscard]] QStringList textLines(const QString& html);

// The page for the notes as the reply holds them: taken as UTF-8, their references
// decoded into HTML, whose text lines stand escaped in the body, one per line.
[[nodiscard]] QString page(const QByteArray& releaseNotes);

} // namespace ReleaseNotesPage
