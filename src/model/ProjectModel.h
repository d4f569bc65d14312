#pragma once

#include "model/QRLSlide.h"

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// The data of one project: its movie and audio settings, its slides, their order
// and the slide unique-ID counter. The project window owns one; the document
// writer and reader, the build and the slide commands work on it.
//
// Slides live in xSlides() in the order they were added and are shared by pointer,
// so a slide looked up by ID is the project's own object. The slideshow order is
// the row order: each row names its slide by unique ID.
//
// What everyone relies on, kept by the operations below: every row names one slide
// of xSlides(), no two slides share an ID, and a slide has at most one row. An
// index keeps every look-up by ID constant in time, so loading, saving and building
// take time in proportion to the number of slides. A slide's UniqueID is its key:
// it is never changed while the slide is in a project.
//
// Not copyable by accident: a build takes deepCopy(), whose slides are its own.
class ProjectModel {
public:
    // One row of the slide list.
    struct SlideRow {
        std::int32_t uniqueID = 0;
        // The slide's title when the row was made; the list's type-ahead matches it
        // and it is never rewritten.
        QString text;
    };

    ProjectModel() = default;
    ProjectModel(ProjectModel&&) = default;
    ProjectModel& operator=(ProjectModel&&) = default;
    ProjectModel(const ProjectModel&) = delete;
    ProjectModel& operator=(const ProjectModel&) = delete;
    ~ProjectModel() = default;

    [[nodiscard]] ProjectModel deepCopy() const;

    std::int32_t myMovieWidth = 0; // pixels
    std::int32_t myMovieHeight = 0;
    QString myCodec; // four-character code of the video codec
    std::int32_t myQuality = 0;
    std::int32_t myDepth = 0;
    double myFrameRate = 0; // frames per second of the transition frames
    QString mySoundType; // audio export component: sub-type and manufacturer codes
    QString mySoundVend;
    QByteArray mySoundBinSettings; // that component's saved settings; empty = not asked yet
    QFileInfo BackTrackFile; // background audio; empty path = none
    bool BackTrackLoops = false;

    // The project's slides, in the order they were added.
    [[nodiscard]] const std::vector<std::shared_ptr<QRLSlide>>& xSlides() const { return slides_; }
    // The last unique ID issued.
    [[nodiscard]] std::int32_t iTotalSlideCount() const { return iTotalSlideCount_; }
    // What a document stores as the counter; the next ID issued is one above it.
    void setTotalSlideCount(std::int32_t count) { iTotalSlideCount_ = count; }

    // A new unique ID: the counter plus one. At the top of the 32-bit range the
    // counter stays there and the smallest positive ID no slide carries is issued,
    // so the arithmetic never overflows and IDs stay distinct.
    [[nodiscard]] std::int32_t generatenewSlideUID();

    // Adds a slide at the end of xSlides and gives it a row at the end of the
    // slideshow; returns that row. A slide whose ID another slide carries first gets
    // a fresh ID (generatenewSlideUID). Null adds nothing and gives -1.
    std::int32_t addSlide(std::shared_ptr<QRLSlide> slide);
    // Removes the slide with this ID and its row; false when no slide has it.
    bool removeSlide(std::int32_t uid);
    // Moves the row at `from` so that it ends up at `to`, the rows between closing
    // up; false, and nothing moved, when either is not a row.
    bool moveRow(std::int32_t from, std::int32_t to);
    // Moves the rows (any order, each once) together, keeping their order, to stand
    // where the row `before` stands among the rows that stay (rowCount() for the end).
    // Returns the new index of the first moved row; -1, and nothing moved, when a row is
    // repeated or not a row, or `before` lies outside 0 to rowCount().
    std::int32_t moveRows(std::vector<std::int32_t> rows, std::int32_t before);

    // Index in xSlides of the slide with this ID, -1 when none has it.
    [[nodiscard]] std::int32_t returnSlideArrayPosFromUID(std::int32_t uid) const;
    // The slide with this ID, or nullptr.
    [[nodiscard]] std::shared_ptr<QRLSlide> slideWithUID(std::int32_t uid) const;

    // The row of the slide with this ID: its index when a row already names it,
    // else a new row at the end. -1, and no row, for an ID no slide carries.
    std::int32_t addUpdateFrameRow(std::int32_t uid);

    [[nodiscard]] std::int32_t rowCount() const { return static_cast<std::int32_t>(rows_.size()); }
    [[nodiscard]] const std::vector<SlideRow>& rows() const { return rows_; }
    // The slide of a row; every row has one. Null only for an index that is not a row.
    [[nodiscard]] std::shared_ptr<QRLSlide> slideOfRow(std::int32_t row) const;
    // The row naming this ID, -1 when none does.
    [[nodiscard]] std::int32_t rowOfUID(std::int32_t uid) const;

    // "1 slide", else the row count followed by " slides".
    [[nodiscard]] QString slideCountCaption() const;

private:
    // Where a slide is: its index in slides_ and its row, -1 when it has none.
    struct Place {
        std::size_t slide = 0;
        std::int32_t row = -1;
    };

    // Brings the places of slides_[first..] and rows_[first..] up to date after
    // elements moved.
    void reindexSlidesFrom(std::size_t first);
    void reindexRows(std::size_t first, std::size_t end);

    std::vector<std::shared_ptr<QRLSlide>> slides_;
    std::vector<SlideRow> rows_;
    std::unordered_map<std::int32_t, Place> index_;
    std::int32_t iTotalSlideCount_ = 0;
};
