/*
 * Gives the test program a private home folder, temporary folders below it and a desktop-sized
 * offscreen screen. The home is made once, on the first call that needs it, and the other
 * functions build their paths on it.
 */
#include "support/TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace numexa::test {

const std::string& PrepareTestHome()
{
    static const std::string home = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "numexa-test-XXXXXX").string();
        // mkdtemp writes the final folder name over the X's in tmpl itself, so it needs the
        // writable buffer.
        char* made = mkdtemp(tmpl.data());
        std::string dir = made ? std::string(made) : std::string("/tmp");
        setenv("HOME", dir.c_str(), 1);
        return dir;
    }();
    return home;
}

std::string MakeTempDir(const std::string& name)
{
    std::filesystem::path p = std::filesystem::path(PrepareTestHome()) / "tmp" / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

void UseDesktopScreen()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An unset variable counts as offscreen; any other platform name keeps its own screen.
    if (platform && std::string(platform) != "offscreen")
        return;
    const std::string config = PrepareTestHome() + "/offscreen-screen.json";
    std::ofstream(config) << R"({ "screens": [ { "name": "Desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1 } ] })";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

} // namespace numexa::test
