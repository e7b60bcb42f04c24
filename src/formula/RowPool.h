#pragma once
// The threads that compute the rows of a calculated column side by side: one
// small pool for the program, made on first use with one thread fewer than
// the machine has cores (the calling thread takes a part too), none on a
// single core.
//
// run(count, job) calls job(0) .. job(count - 1), each once, spread over the
// pool and the calling thread, and returns when all have returned. A call
// made while another is running (from another thread, or from inside a job)
// runs its jobs on its own thread, one after the other.

#include <functional>

namespace numexa {

class RowPool {
public:
    static RowPool& Shared();

    // The threads a run can use, the caller's included (at least 1).
    int threads() const;

    void run(int count, const std::function<void(int)>& job);

    RowPool(const RowPool&) = delete;
    RowPool& operator=(const RowPool&) = delete;

private:
    RowPool();
    ~RowPool();
    struct State;
    State* state_;
};

} // namespace numexa
