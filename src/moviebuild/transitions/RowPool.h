#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace transitions {

// A small set of threads that share out the rows of one picture. The threads stay
// alive between calls, so composing a transition picture costs no thread start-up.
// The caller's thread works too, and run() returns only when every row is done, so
// the result never depends on how the rows were shared.
class RowPool {
public:
    // threadCount 0 takes one thread per core; 1 runs everything on the caller.
    explicit RowPool(int threadCount = 0);
    ~RowPool();
    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

    [[nodiscard]] int threadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls work(firstRow, endRow) for bands covering [0, rowCount). The work must not
    // throw; bands may run at the same time on different threads.
    void run(int rowCount, const std::function<void(int, int)>& work);

private:
    void workerLoop();
    void takeBands();

    std::vector<std::thread> workers_;
    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int, int)>* work_ = nullptr;
    int rowCount_ = 0;
    int bandRows_ = 1;
    int nextRow_ = 0;
    int rowsDone_ = 0;
    unsigned generation_ = 0;
    bool stopping_ = false;
};

} // namespace transitions
