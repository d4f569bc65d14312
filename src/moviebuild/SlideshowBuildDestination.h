#pragma once

#include <QString>

#include <cstdint>

// The finished movie's way to its destination: a new file created exclusively in the
// destination's folder takes the flattened movie, and only a complete movie is renamed
// over the destination, which keeps its mode, owner and group. A destination that is a
// symbolic link stands for the file it finally leads to, and stays a link. Until then the
// old destination stays as it was, and a reservation that is dropped removes its file.
class SlideshowBuildDestination {
public:
    SlideshowBuildDestination() = default;
    ~SlideshowBuildDestination();
    SlideshowBuildDestination(const SlideshowBuildDestination&) = delete;
    SlideshowBuildDestination& operator=(const SlideshowBuildDestination&) = delete;

    // Creates the new file beside destinationPath. 0, or the file-system code of why
    // it cannot be made there (or why an existing destination cannot be replaced).
    [[nodiscard]] std::int32_t reserve(const QString& destinationPath);
    // The reserved file; empty when nothing is reserved.
    [[nodiscard]] const QString& reservedPath() const { return reservedPath_; }

    // Puts the reserved file in the destination's place. 0, or the file-system code of
    // the failure; the reserved file is gone afterwards either way.
    [[nodiscard]] std::int32_t commit();
    // Removes the reserved file.
    void discard();

private:
    QString destinationPath_;
    QString reservedPath_;
};
