#include "media/threads.h"

#include "media/clock_control.h"
#include "media/layer_state.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {
struct Worker {
    int32_t number = 0;
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> ended;

    Worker(int32_t n, std::thread t, std::shared_ptr<std::atomic<bool>> e)
        : number(n), thread(std::move(t)), ended(std::move(e)) {}
    Worker(Worker&&) = default;
    Worker& operator=(Worker&&) = default;
    // A worker still listed at program end is let go, not waited for.
    ~Worker()
    {
        if (thread.joinable()) thread.detach();
    }
};

std::mutex listMutex;
std::vector<Worker> workers;
int32_t nextNumber = 1;

// Joins the workers that have ended; their join returns at once.
void DropEndedLocked()
{
    std::erase_if(workers, [](Worker& w) {
        if (!w.ended->load()) return false;
        w.thread.join();
        return true;
    });
}
}

int32_t threadStart(ThreadProcedure procedure, int32_t argument)
{
    if (procedure == nullptr) return 0;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    ClockWorkerBegin();
    std::thread thread;
    try {
        thread = std::thread([procedure, argument, ended] {
            procedure(argument);
            ended->store(true);
            ClockWorkerEnd();
        });
    } catch (const std::system_error&) {
        ClockWorkerEnd();
        return 0;
    }
    std::unique_lock lock(listMutex);
    DropEndedLocked();
    const int32_t number = nextNumber++;
    workers.emplace_back(number, std::move(thread), std::move(ended));
    lock.unlock();
    // A driven clock keeps runs repeatable: the new thread gets going before the caller does.
    ClockSettle();
    return number;
}

int32_t threadRunning(int32_t number)
{
    std::lock_guard lock(listMutex);
    for (const Worker& w : workers)
        if (w.number == number) return w.ended->load() ? 0 : 1;
    return 0;
}

void ThreadsStop()
{
    // Running workers are let go: the game ends while a fire-lock timer may still count.
    std::lock_guard lock(listMutex);
    for (Worker& w : workers) {
        if (w.ended->load()) w.thread.join();
        else w.thread.detach();
    }
    workers.clear();
}
