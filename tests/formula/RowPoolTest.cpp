// The row pool: every job once, from the pool or, when a run is already
// going on, on the calling thread.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "formula/RowPool.h"

using namespace numexa;

namespace {

TEST(RowPool, EveryJobRunsOnce)
{
    RowPool& pool = RowPool::Shared();
    ASSERT_GE(pool.threads(), 1);
    for (int count : {0, 1, 2, 3, pool.threads(), pool.threads() + 1, 100}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> calls(static_cast<std::size_t>(count));
        pool.run(count, [&calls](int i) { calls[static_cast<std::size_t>(i)].fetch_add(1); });
        for (const auto& c : calls)
            EXPECT_EQ(c.load(), 1);
    }
}

TEST(RowPool, ARunInsideARunOrBesideItRunsOnItsOwnThread)
{
    RowPool& pool = RowPool::Shared();
    std::atomic<int> inner{0};
    std::atomic<int> outer{0};
    pool.run(8, [&](int) {
        const std::thread::id self = std::this_thread::get_id();
        std::atomic<bool> onSelf{true};
        pool.run(4, [&](int) {
            if (std::this_thread::get_id() != self)
                onSelf = false;
            inner.fetch_add(1);
        });
        EXPECT_TRUE(onSelf.load());
        outer.fetch_add(1);
    });
    EXPECT_EQ(outer.load(), 8);
    EXPECT_EQ(inner.load(), 32);

    // Two callers at once: both get all their jobs done.
    std::atomic<int> a{0}, b{0};
    std::thread other([&] {
        for (int k = 0; k < 50; ++k)
            pool.run(16, [&](int) { b.fetch_add(1); });
    });
    for (int k = 0; k < 50; ++k)
        pool.run(16, [&](int) { a.fetch_add(1); });
    other.join();
    EXPECT_EQ(a.load(), 800);
    EXPECT_EQ(b.load(), 800);
}

} // namespace
