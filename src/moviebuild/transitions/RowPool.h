#pragma once

#include <functional>
#include <memory>

namespace transitions {

// Shares out the rows of one picture among a few helper threads and the caller's thread.
// The threads stay alive between calls, so composing a transition picture costs no thread
// start-up, and after a picture they watch for the next one for a short while before they
// sleep: the pictures of a transition come one right after another, and waking a sleeping
// thread can cost as much as composing a picture. The caller takes rows too and run()
// returns when every row is done, so the result never depends on how the rows were shared,
// and a helper the machine has not scheduled yet holds nothing up.
class RowPool {
public:
    // threadCount 0 takes one thread per core; 1 runs everything on the caller.
    explicit RowPool(int threadCount = 0);
    ~RowPool();
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

    [[nodiscard]] int threadCount() const;

    // Calls work(firstRow, endRow) for bands covering [0, rowCount). The work must not
    // throw; bands may run at the same time on different threads. Several callers may
    // share one pool: the helpers take one picture at a time, and a caller that finds
    // them busy does its rows alone rather than wait.
    void run(int rowCount, const std::function<void(int, int)>& work);

private:
    struct Helpers;
    std::unique_ptr<Helpers> helpers_;
};

} // namespace transitions
