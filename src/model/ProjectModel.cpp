#include "model/ProjectModel.h"

#include <algorithm>
#include <limits>

ProjectModel ProjectModel::deepCopy() const
{
    ProjectModel copy;
    copy.myMovieWidth = myMovieWidth;
    copy.myMovieHeight = myMovieHeight;
    copy.myCodec = myCodec;
    copy.myQuality = myQuality;
    copy.myDepth = myDepth;
    copy.myFrameRate = myFrameRate;
    copy.mySoundType = mySoundType;
    copy.mySoundVend = mySoundVend;
    copy.mySoundBinSettings = mySoundBinSettings;
    copy.BackTrackFile = BackTrackFile;
    copy.BackTrackLoops = BackTrackLoops;
    copy.slides_.reserve(slides_.size());
    for (const auto& slide : slides_) {
        copy.slides_.push_back(std::make_shared<QRLSlide>(slide->duplicateMe()));
    }
    copy.rows_ = rows_;
    copy.index_ = index_;
    copy.iTotalSlideCount_ = iTotalSlideCount_;
    return copy;
}

std::int32_t ProjectModel::generatenewSlideUID()
{
    if (iTotalSlideCount_ < std::numeric_limits<std::int32_t>::max()) {
        return ++iTotalSlideCount_;
    }
    // Fewer slides than positive IDs, so a free one is always found.
    std::int32_t candidate = 1;
    while (index_.count(candidate) != 0) {
        ++candidate;
    }
    return candidate;
}

std::int32_t ProjectModel::addSlide(std::shared_ptr<QRLSlide> slide)
{
    if (!slide) {
        return -1;
    }
    // Each call issues an ID above the last (or, at the 32-bit limit, one no slide
    // has), so this ends after at most one try per slide already here.
    while (index_.count(slide->UniqueID) != 0) {
        slide->UniqueID = generatenewSlideUID();
    }
    const auto row = static_cast<std::int32_t>(rows_.size());
    index_.emplace(slide->UniqueID, Place { slides_.size(), row });
    rows_.push_back({ slide->UniqueID, slide->FormattedTitle() });
    slides_.push_back(std::move(slide));
    return row;
}

bool ProjectModel::removeSlide(std::int32_t uid)
{
    const auto found = index_.find(uid);
    if (found == index_.end()) {
        return false;
    }
    const Place place = found->second;
    index_.erase(found);
    slides_.erase(slides_.begin() + static_cast<std::ptrdiff_t>(place.slide));
    reindexSlidesFrom(place.slide);
    if (place.row >= 0) {
        rows_.erase(rows_.begin() + place.row);
        reindexRows(static_cast<std::size_t>(place.row), rows_.size());
    }
    return true;
}

bool ProjectModel::moveRow(std::int32_t from, std::int32_t to)
{
    if (from < 0 || to < 0 || from >= rowCount() || to >= rowCount()) {
        return false;
    }
    const auto begin = rows_.begin();
    if (from < to) {
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    } else {
        std::rotate(begin + to, begin + from, begin + from + 1);
    }
    const auto [low, high] = std::minmax(from, to);
    reindexRows(static_cast<std::size_t>(low), static_cast<std::size_t>(high) + 1);
    return true;
}

std::int32_t ProjectModel::moveRows(std::vector<std::int32_t> rows, std::int32_t before)
{
    std::sort(rows.begin(), rows.end());
    const bool valid = before >= 0 && before <= rowCount()
        && std::adjacent_find(rows.begin(), rows.end()) == rows.end()
        && (rows.empty() || (rows.front() >= 0 && rows.back() < rowCount()));
    if (!valid) {
        return -1;
    }
    const auto movedBefore = std::lower_bound(rows.begin(), rows.end(), before) - rows.begin();
    const auto target = before - static_cast<std::int32_t>(movedBefore);
    if (rows.empty()) {
        return target;
    }

    std::vector<SlideRow> moved;
    std::vector<SlideRow> staying;
    moved.reserve(rows.size());
    staying.reserve(rows_.size() - rows.size());
    auto next = rows.begin();
    for (std::int32_t i = 0; i < rowCount(); ++i) {
        if (next != rows.end() && *next == i) {
            moved.push_back(std::move(rows_[static_cast<std::size_t>(i)]));
            ++next;
        } else {
            staying.push_back(std::move(rows_[static_cast<std::size_t>(i)]));
        }
    }
    staying.insert(staying.begin() + target, std::make_move_iterator(moved.begin()),
        std::make_move_iterator(moved.end()));
    rows_ = std::move(staying);
    reindexRows(0, rows_.size());
    return target;
}

std::int32_t ProjectModel::returnSlideArrayPosFromUID(std::int32_t uid) const
{
    const auto found = index_.find(uid);
    return found == index_.end() ? -1 : static_cast<std::int32_t>(found->second.slide);
}

std::shared_ptr<QRLSlide> ProjectModel::slideWithUID(std::int32_t uid) const
{
    const auto found = index_.find(uid);
    return found == index_.end() ? nullptr : slides_[found->second.slide];
}

std::int32_t ProjectModel::addUpdateFrameRow(std::int32_t uid)
{
    const auto found = index_.find(uid);
    if (found == index_.end()) {
        // A row must name a slide; the writer and the build rely on it.
        return -1;
    }
    Place& place = found->second;
    if (place.row < 0) {
        place.row = rowCount();
        rows_.push_back({ uid, slides_[place.slide]->FormattedTitle() });
    }
    return place.row;
}

std::shared_ptr<QRLSlide> ProjectModel::slideOfRow(std::int32_t row) const
{
    if (row < 0 || row >= rowCount()) {
        return nullptr;
    }
    return slideWithUID(rows_[static_cast<std::size_t>(row)].uniqueID);
}

std::int32_t ProjectModel::rowOfUID(std::int32_t uid) const
{
    const auto found = index_.find(uid);
    return found == index_.end() ? -1 : found->second.row;
}

QString ProjectModel::slideCountCaption() const
{
    return rowCount() == 1 ? QStringLiteral("1 slide")
                           : QString::number(rowCount()) + QStringLiteral(" slides");
}

void ProjectModel::reindexSlidesFrom(std::size_t first)
{
    for (std::size_t i = first; i < slides_.size(); ++i) {
        index_.at(slides_[i]->UniqueID).slide = i;
    }
}

void ProjectModel::reindexRows(std::size_t first, std::size_t end)
{
    for (std::size_t i = first; i < end; ++i) {
        index_.at(rows_[i].uniqueID).row = static_cast<std::int32_t>(i);
    }
}
