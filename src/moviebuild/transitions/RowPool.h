#pragma once

#include "moviebuild/WorkerPool.h"

#include <functional>
#include <memory>

namespace transitions {

// Shares out the rows of one picture among the threads of a worker pool and the
// caller's thread. The threads stay alive between calls, so composing a transition
// picture costs no thread start-up. The caller takes rows too and run() returns when
// every row is done, so the result never depends on how the rows were shared, and a
// helper the machine has not scheduled yet holds nothing up.
class RowPool {
public:
    // threadCount 0 takes one thread per core; 1 runs everything on the caller.
    explicit RowPool(int threadCount = 0);
    ~RowPool();
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

    [[nodiscard]] int threadCount() const { return helpers_ ? helpers_->threadCount() + 1 : 1; }

    // Calls work(firstRow, endRow) for bands covering [0, rowCount). The work must not
    // throw; bands may run at the same time on different threads. Several callers may
    // share one pool.
    void run(int rowCount, const std::function<void(int, int)>& work);

private:
    std::unique_ptr<WorkerPool> helpers_;
};

} // namespace transitions
