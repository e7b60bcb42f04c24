#pragma once
// Another running copy of the program for tests that need two: the test
// binary is started again with --numexa-child=NAME and, in place of the
// tests, runs the role registered under NAME in the parent's home folder,
// its result the exit status. The test mains call RunChildRoleIfAsked.

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

#include "platform/FileSystem.h"

namespace numexa::test {

using ChildRoleFn = std::function<int()>;

inline std::map<std::string, ChildRoleFn>& ChildRoles()
{
    static std::map<std::string, ChildRoleFn> roles;
    return roles;
}

// Registers a role at static initialisation: a namespace-scope object.
struct ChildRole {
    ChildRole(const char* name, ChildRoleFn fn) { ChildRoles()[name] = std::move(fn); }
};

inline constexpr const char* kChildRoleFlag = "--numexa-child=";
inline constexpr const char* kChildHomeVariable = "NUMEXA_CHILD_HOME";

// The result (0 to 255) of the role argv asks for, -1 when it asks for none
// (97 for a role that is not registered).
inline int RunChildRoleIfAsked(int argc, char** argv)
{
    const std::string flag = kChildRoleFlag;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind(flag, 0) != 0)
            continue;
        if (const char* home = std::getenv(kChildHomeVariable))
            ::setenv("HOME", home, 1);
        auto it = ChildRoles().find(arg.substr(flag.size()));
        return it == ChildRoles().end() ? 97 : (it->second() & 0xFF);
    }
    return -1;
}

// Starts this test binary again running the role, in this home folder.
// Gives the child's pid (-1 when it could not start); wait for it with
// WaitChild.
inline pid_t StartChildRole(const std::string& name)
{
    ::setenv(kChildHomeVariable, HomeDirectory().c_str(), 1);
    const std::string exe = "/proc/self/exe";
    const std::string arg = std::string(kChildRoleFlag) + name;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(exe.c_str(), exe.c_str(), arg.c_str(), static_cast<char*>(nullptr));
        ::_exit(96);
    }
    return pid;
}

} // namespace numexa::test
