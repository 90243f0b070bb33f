#include "media/threads.h"

#include "media/clock_control.h"
#include "media/web/cooperative_workers.h"
#include "media/layer_state.h"

#include <emscripten/fiber.h>

#include <memory>
#include <vector>

namespace {
using SteadyClock = std::chrono::steady_clock;

// A worker's own C stack, and the space that holds its frames while it is parked (Asyncify).
constexpr std::size_t kStackSize = 64 * 1024;
constexpr std::size_t kParkedSize = 16 * 1024;
// The main code's frames while a worker runs: the deepest game stack that starts one.
constexpr std::size_t kMainParkedSize = 64 * 1024;

struct Worker {
    int32_t number = 0;
    ThreadProcedure procedure = nullptr;
    int32_t argument = 0;
    emscripten_fiber_t fiber{};
    std::unique_ptr<char[]> stack = std::make_unique<char[]>(kStackSize);
    std::unique_ptr<char[]> parked = std::make_unique<char[]>(kParkedSize);
    SteadyClock::time_point wake{};
    bool ended = false;
};

emscripten_fiber_t mainFiber{};
std::unique_ptr<char[]> mainParked;
std::vector<std::unique_ptr<Worker>> workers;
Worker* current = nullptr;
int32_t nextNumber = 1;

void WorkerEntry(void* argument)
{
    Worker& w = *static_cast<Worker*>(argument);
    w.procedure(w.argument);
    w.ended = true;
    ClockWorkerEnd();
    // A fiber's entry must not return: back to the main code, never to be resumed.
    emscripten_fiber_swap(&w.fiber, &mainFiber);
}

void Resume(Worker& w)
{
    if (!mainParked) {
        mainParked = std::make_unique<char[]>(kMainParkedSize);
        emscripten_fiber_init_from_current_context(&mainFiber, mainParked.get(), kMainParkedSize);
    }
    current = &w;
    emscripten_fiber_swap(&mainFiber, &w.fiber);
    current = nullptr;
}

// Ended workers' stacks are freed here, on the main code, never while one runs on them.
void DropEnded()
{
    std::erase_if(workers, [](const std::unique_ptr<Worker>& w) { return w->ended; });
}
}

bool InWorker()
{
    return current != nullptr;
}

void WorkerSleepUntil(SteadyClock::time_point deadline)
{
    Worker& w = *current;
    w.wake = deadline;
    emscripten_fiber_swap(&w.fiber, &mainFiber);
}

void RunDueWorkers()
{
    if (InWorker()) return;
    // By index: a worker may start another, which lands at the end of the list.
    for (std::size_t i = 0; i < workers.size(); ++i) {
        Worker& w = *workers[i];
        if (!w.ended && SteadyClock::now() >= w.wake) Resume(w);
    }
    DropEnded();
}

bool WorkersRunning()
{
    for (const auto& w : workers)
        if (!w->ended) return true;
    return false;
}

int32_t threadStart(ThreadProcedure procedure, int32_t argument)
{
    if (procedure == nullptr) return 0;
    DropEnded();
    auto worker = std::make_unique<Worker>();
    Worker& w = *worker;
    w.number = nextNumber++;
    w.procedure = procedure;
    w.argument = argument;
    emscripten_fiber_init(&w.fiber, WorkerEntry, &w, w.stack.get(), kStackSize, w.parked.get(), kParkedSize);
    workers.push_back(std::move(worker));
    ClockWorkerBegin();
    // As on a desktop under a driven clock: the new worker gets going before the caller does.
    if (!InWorker()) Resume(w);
    return w.number;
}

int32_t threadRunning(int32_t number)
{
    for (const auto& w : workers)
        if (w->number == number) return w->ended ? 0 : 1;
    return 0;
}

void ThreadsStop()
{
    // Workers still sleeping are let go with the list: the game ends while a timer may count.
    if (!InWorker()) workers.clear();
}
