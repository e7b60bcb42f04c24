#include "formula/RowPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace numexa {

namespace {

// One call of run. Thread t of n owns jobs t * count / n up to the next
// thread's, so that a column's rows go to the same threads (and their caches)
// call after call; a thread done with its own takes those left of the others.
struct Batch {
    const std::function<void(int)>* job = nullptr;
    int count = 0;
    int threads = 1;
    std::unique_ptr<std::atomic<bool>[]> claimed;
    std::atomic<int> finished{0};

    void serve(int t)
    {
        for (int k = 0; k < threads; ++k) {
            const int owner = (t + k) % threads;
            const int end = (owner + 1) * count / threads;
            for (int i = owner * count / threads; i < end; ++i) {
                if (!claimed[static_cast<std::size_t>(i)].exchange(true, std::memory_order_acq_rel)) {
                    (*job)(i);
                    finished.fetch_add(1, std::memory_order_release);
                }
            }
        }
    }
};

// A worker that ran out of jobs watches for the next batch this long before
// it sleeps: the columns of one recalculation follow each other closely.
constexpr auto WatchTime = std::chrono::microseconds(300);

} // namespace

struct RowPool::State {
    std::mutex lock;
    std::condition_variable wake;
    Batch* current = nullptr;        // under lock
    unsigned generation = 0;         // under lock: moves with every batch
    std::atomic<unsigned> signal{0}; // the generation, for the watching workers
    std::atomic<int> inside{0};      // workers holding the current batch
    std::mutex running;              // held by the call that uses the workers
    std::vector<std::thread> workers;

    void loop(int t)
    {
        unsigned served = 0;
        for (;;) {
            const auto until = std::chrono::steady_clock::now() + WatchTime;
            while (signal.load(std::memory_order_acquire) == served && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            std::unique_lock<std::mutex> held(lock);
            wake.wait(held, [&] { return current && generation != served; });
            Batch* b = current;
            served = generation;
            inside.fetch_add(1, std::memory_order_acq_rel);
            held.unlock();
            b->serve(t);
            inside.fetch_sub(1, std::memory_order_release);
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
        state_->workers.emplace_back([s = state_, t = i + 1] { s->loop(t); });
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
    b.threads = threads();
    b.claimed = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        b.claimed[static_cast<std::size_t>(i)].store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->current = &b;
        state_->signal.store(++state_->generation, std::memory_order_release);
    }
    state_->wake.notify_all();
    b.serve(0);
    while (b.finished.load(std::memory_order_acquire) < count)
        std::this_thread::yield();
    {
        std::lock_guard<std::mutex> held(state_->lock);
        state_->current = nullptr;
    }
    while (state_->inside.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

} // namespace numexa
