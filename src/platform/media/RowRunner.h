#pragma once

#include <functional>

namespace media {

// Shares out rows of a picture: calls work(firstRow, endRow) for bands that together
// cover [0, rowCount), possibly at the same time on several threads, and returns when
// every band is done. The media layer owns no threads; whoever owns a pool hands one in.
using RowRunner = std::function<void(int rowCount, const std::function<void(int, int)>& work)>;

// Runs every row on the calling thread, for callers that have no pool.
inline void runRowsHere(int rowCount, const std::function<void(int, int)>& work)
{
    if (rowCount > 0) {
        work(0, rowCount);
    }
}

} // namespace media
