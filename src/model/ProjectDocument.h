#pragma once

#include <QFileInfo>
#include <QString>

class ProjectModel;

// The project document: an XML-like text (never parsed as XML) holding the
// project's settings and, in slideshow order, every slide's properties. Each value
// is found again by its opening and closing tag.
namespace ProjectDocument {

// The whole document of a project, every line ended by "\n". The slides follow
// the row order; a row whose unique ID names no slide is left out.
[[nodiscard]] QString documentText(const ProjectModel& project);

// Writes the document into a new file beside `destination` that then replaces it
// (through a symbolic link, the file it leads to), so a failure leaves an existing
// document as it was. Every failure is shown to the user, naming where the unsaved
// document was kept; false when the document was not written.
[[nodiscard]] bool save(const ProjectModel& project, const QFileInfo& destination);

// Fills an empty project from a document's text (the empty text for a new
// project): every setting, with its default when missing, then every slide whose
// picture file still exists, each with a unique ID of its own and a row, in
// document order. A dropped slide is named in a message; past the first few, the
// rest are counted in one message. Values that would break
// a build later (a movie side below 1, a frame rate that is not a positive
// number, a negative duration) are brought into range.
void load(ProjectModel& project, const QString& text);

// The defaults of a document that lacks a setting.
inline constexpr bool kDefaultBackTrackLoops = true;
inline constexpr int kDefaultMovieWidth = 320;
inline constexpr int kDefaultMovieHeight = 240;
inline constexpr int kDefaultQuality = 768;
inline constexpr int kDefaultDepth = 0;
inline constexpr double kDefaultFrameRate = 30.0;
inline const QString kDefaultCodec = QStringLiteral("mp4v");
inline const QString kDefaultSoundType = QStringLiteral("mpg4");
inline const QString kDefaultSoundVend = QStringLiteral("appl");

// The frame rates a document can give, as the build settings accept them, and a
// ceiling far above any real movie's that keeps a corrupt value from making a
// transition millions of frames long.
inline constexpr double kMinFrameRate = 0.01;
inline constexpr double kMaxFrameRate = 1000.0;

} // namespace ProjectDocument
