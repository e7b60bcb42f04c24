#pragma once
// The run-time clock: milliseconds since start-up, and the waits built on it.
#include <cstdint>
#include <optional>

namespace numexa {

// Milliseconds since the program started (64-bit, monotonic).
std::int64_t RunClockMs();
// Tests only: holds RunClockMs at a set reading; nullopt gives the real clock back.
void SetRunClockForTests(std::optional<std::int64_t> ms);

// Lets pending window messages run, without user input, so no handler starts
// in the middle of a computation.
void ProcessPendingMessages();
// Lets every pending message run, user input included (press-and-hold loops).
void ProcessAllMessages();
// A fixed pause.
void SleepMs(int ms);

} // namespace numexa
