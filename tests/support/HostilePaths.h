#pragma once
// Things that are no plain file, put at a data file's path: a named pipe, a
// socket, a folder, symbolic links; and a guard for a road that might block
// on a named pipe.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace numexa::test {

inline bool MakeFifoAt(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0644) == 0;
}

// A socket file bound at path (the socket itself is closed; its file stays).
inline bool MakeSocketAt(const std::string& path)
{
    sockaddr_un addr {};
    if (path.size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return bound;
}

inline bool MakeFolderAt(const std::string& path)
{
    return ::mkdir(path.c_str(), 0755) == 0;
}

inline bool MakeLinkAt(const std::string& path, const std::string& target)
{
    return ::symlink(target.c_str(), path.c_str()) == 0;
}

// What stands at a path, without following a link: 0 for nothing.
inline mode_t TypeAt(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Guards a road against blocking for good in the open of a named pipe:
// when the road has not ended by the deadline, the guard opens the pipes
// for writing and closes them again, which lets a reader blocked in its open
// go on (it reads an empty pipe), and notes that it had to. A test timeout,
// not a measure of speed.
class PipeHangGuard {
public:
    PipeHangGuard(std::vector<std::string> fifos, std::chrono::seconds deadline = std::chrono::seconds(20))
        : fifos_(std::move(fifos))
    {
        thread_ = std::thread([this, deadline] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (cv_.wait_for(lock, deadline, [this] { return done_; }))
                return;
            fired_ = true;
            while (!done_) {
                for (const std::string& f : fifos_) {
                    const int fd = ::open(f.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd >= 0)
                        ::close(fd);
                }
                cv_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
            }
        });
    }
    ~PipeHangGuard() { stop(); }
    PipeHangGuard(const PipeHangGuard&) = delete;
    PipeHangGuard& operator=(const PipeHangGuard&) = delete;

    // Ends the guard; true when the road blocked past the deadline.
    bool stop()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return fired_;
    }

private:
    std::vector<std::string> fifos_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

} // namespace numexa::test
