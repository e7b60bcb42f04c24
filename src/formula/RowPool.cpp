#include "formula/RowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace numexa {

namespace {

// One call of run: its jobs are handed out under the pool's lock.
struct Batch {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    int next = 0;
    int finished = 0;
};

// A worker that ran out of jobs watches for the next batch this long before
// it sleeps: the columns of one recalculation follow each other closely.
constexpr auto WatchTime = std::chrono::microseconds(300);

} // namespace

struct RowPool::State {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    Batch* current = nullptr;
    std::atomic<unsigned> batches{0}; // moves with every new batch
    std::mutex running;               // held by the call that uses the workers
    std::vector<std::thread> workers;

    // Takes and does jobs of the current batch; called and left with the lock held.
    void work(std::unique_lock<std::mutex>& held)
    {
        while (current && current->next < current->count) {
            Batch* b = current;
            const int i = b->next++;
            held.unlock();
            (*b->job)(i);
            held.lock();
            if (++b->finished == b->count)
                done.notify_all();
        }
    }

    void loop()
    {
        std::unique_lock<std::mutex> held(lock);
        for (;;) {
            work(held);
            const unsigned seen = batches.load(std::memory_order_relaxed);
            held.unlock();
            const auto until = std::chrono::steady_clock::now() + WatchTime;
            while (batches.load(std::memory_order_acquire) == seen && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            held.lock();
            wake.wait(held, [this] { return current && current->next < current->count; });
        }
    }
};

RowPool& RowPool::Shared()
{
    // Made once and kept to the end of the program (its threads sleep then).
    static RowPool* pool = new RowPool();
    return *pool;
}

RowPool::RowPool() : state_(new State)
{
    const unsigned cores = std::thread::hardware_concurrency();
    const int workers = cores > 1 ? static_cast<int>(std::min(cores, 64u)) - 1 : 0;
    for (int i = 0; i < workers; ++i)
        state_->workers.emplace_back([s = state_] { s->loop(); });
}

RowPool::~RowPool() = default;

int RowPool::threads() const
{
    return static_cast<int>(state_->workers.size()) + 1;
}

void RowPool::run(int count, const std::function<void(int)>& job)
{
    if (count <= 0)
        return;
    std::unique_lock<std::mutex> mine(state_->running, std::try_to_lock);
    if (!mine.owns_lock() || count == 1 || state_->workers.empty()) {
        for (int i = 0; i < count; ++i)
            job(i);
        return;
    }
    Batch b;
    b.job = &job;
    b.count = count;
    std::unique_lock<std::mutex> held(state_->lock);
    state_->current = &b;
    state_->batches.fetch_add(1, std::memory_order_release);
    state_->wake.notify_all();
    state_->work(held);
    state_->done.wait(held, [&b] { return b.finished == b.count; });
    state_->current = nullptr;
}

} // namespace numexa
