#include "foundation/ThreadTVQ.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class Behaviour { Succeed, Fail, Throw };

// A worker that records its steps and the thread each ran on.
class RecordingWorker : public ThreadTVQ {
public:
    Behaviour initialize = Behaviour::Succeed;
    Behaviour tasks = Behaviour::Succeed;
    std::function<bool(RecordingWorker&)> work;

    ~RecordingWorker() override { cancelAndWait(); }

    std::vector<std::string> steps() const
    {
        const std::lock_guard lock(mutex_);
        return steps_;
    }
    bool ranOffUiThread() const
    {
        const std::lock_guard lock(mutex_);
        return offUiThread_;
    }

    using ThreadTVQ::callOnUiThread;

protected:
    bool Thread_Initialize() override { return step("initialize", initialize); }
    bool Thread_DoTasks() override
    {
        if (work) {
            record("tasks");
            return work(*this);
        }
        return step("tasks", tasks);
    }
    void Thread_Finish(bool result) override { record(result ? "finish(true)" : "finish(false)"); }

private:
    bool step(const std::string& name, Behaviour behaviour)
    {
        record(name);
        if (behaviour == Behaviour::Throw) {
            throw std::runtime_error("step failed");
        }
        return behaviour == Behaviour::Succeed;
    }
    void record(const std::string& name)
    {
        const std::lock_guard lock(mutex_);
        steps_.push_back(name);
        offUiThread_ = offUiThread_ && QThread::currentThread() != qApp->thread();
    }

    mutable std::mutex mutex_;
    std::vector<std::string> steps_;
    bool offUiThread_ = true;
};

struct StepCase {
    const char* name;
    Behaviour initialize;
    Behaviour tasks;
    std::vector<std::string> steps;
};

class ThreadTVQSteps : public testing::TestWithParam<StepCase> { };

TEST_P(ThreadTVQSteps, RunsItsStepsInTurnOnItsOwnThreadAndReportsTheStop)
{
    const StepCase& c = GetParam();
    RecordingWorker worker;
    worker.initialize = c.initialize;
    worker.tasks = c.tasks;
    int stops = 0;
    QObject::connect(&worker, &ThreadTVQ::stopped, [&] {
        EXPECT_FALSE(worker.isRunning());
        ++stops;
    });

    ASSERT_TRUE(worker.Run());
    ASSERT_TRUE(waitFor([&] { return stops > 0; }));

    EXPECT_EQ(worker.steps(), c.steps);
    EXPECT_TRUE(worker.ranOffUiThread());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(worker.Run()) << "a worker runs once";
}

INSTANTIATE_TEST_SUITE_P(Cases, ThreadTVQSteps,
    testing::Values(StepCase { "AllSucceed", Behaviour::Succeed, Behaviour::Succeed,
                        { "initialize", "tasks", "finish(true)" } },
        StepCase { "InitializeFails", Behaviour::Fail, Behaviour::Succeed,
            { "initialize", "finish(false)" } },
        StepCase { "TasksFail", Behaviour::Succeed, Behaviour::Fail,
            { "initialize", "tasks", "finish(false)" } },
        StepCase { "InitializeThrows", Behaviour::Throw, Behaviour::Succeed,
            { "initialize", "finish(false)" } },
        StepCase { "TasksThrow", Behaviour::Succeed, Behaviour::Throw,
            { "initialize", "tasks", "finish(false)" } }),
    [](const testing::TestParamInfo<StepCase>& c) { return std::string(c.param.name); });

TEST(ThreadTVQ, HandsAValueToTheUiThreadAndGetsItsAnswer)
{
    RecordingWorker worker;
    std::optional<int> answer;
    bool jobOnUiThread = false;
    worker.work = [&](RecordingWorker& self) {
        const int value = 21;
        answer = self.callOnUiThread([value, &jobOnUiThread] {
            jobOnUiThread = QThread::currentThread() == qApp->thread();
            return value * 2;
        });
        return answer.has_value();
    };
    bool stopped = false;
    QObject::connect(&worker, &ThreadTVQ::stopped, [&] { stopped = true; });

    ASSERT_TRUE(worker.Run());
    ASSERT_TRUE(waitFor([&] { return stopped; }));

    EXPECT_TRUE(jobOnUiThread);
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(worker.steps().back(), "finish(true)");
}

// A job that throws on the user-interface thread gives the worker no answer; nothing
// escapes into the event loop or across the thread.
TEST(ThreadTVQ, AJobThatThrowsGivesNoAnswer)
{
    RecordingWorker worker;
    std::optional<int> answer = 1;
    bool ranOn = false;
    worker.work = [&](RecordingWorker& self) {
        answer = self.callOnUiThread([]() -> int { throw std::runtime_error("refused"); });
        ranOn = self.callOnUiThread([] { throw std::runtime_error("refused"); });
        return true;
    };
    bool stopped = false;
    QObject::connect(&worker, &ThreadTVQ::stopped, [&] { stopped = true; });
    ASSERT_TRUE(worker.Run());
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    EXPECT_FALSE(answer.has_value());
    EXPECT_FALSE(ranOn);
    EXPECT_EQ(worker.steps().back(), "finish(true)");
}

TEST(ThreadTVQ, StopsWhenCancelled)
{
    RecordingWorker worker;
    std::atomic<bool> working = false;
    worker.work = [&](RecordingWorker& self) {
        working = true;
        while (!self.isCancelled()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    bool stopped = false;
    QObject::connect(&worker, &ThreadTVQ::stopped, [&] { stopped = true; });

    ASSERT_TRUE(worker.Run());
    ASSERT_TRUE(waitFor([&] { return working.load(); }));
    EXPECT_TRUE(worker.isRunning());
    worker.cancel();
    ASSERT_TRUE(waitFor([&] { return stopped; }));

    EXPECT_EQ(worker.steps().back(), "finish(false)");
}

TEST(ThreadTVQ, TearingDownReleasesAWorkerWaitingForTheUiThread)
{
    // The user-interface thread waits for the worker while the worker waits for the
    // user-interface thread: the hand-off must give way, not hang both.
    RecordingWorker worker;
    std::atomic<bool> asking = false;
    std::atomic<bool> jobRan = false;
    std::optional<int> answer = 1;
    worker.work = [&](RecordingWorker& self) {
        asking = true;
        answer = self.callOnUiThread([&jobRan] {
            jobRan = true;
            return 7;
        });
        return answer.has_value();
    };

    ASSERT_TRUE(worker.Run());
    while (!asking) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.cancelAndWait();

    EXPECT_FALSE(worker.isRunning());
    EXPECT_FALSE(answer.has_value());
    EXPECT_EQ(worker.steps().back(), "finish(false)");
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(jobRan) << "a job dropped at teardown never runs later";
}

} // namespace
