#pragma once
#include <string>

namespace numexa::test {

// Points HOME at a fresh temporary folder for the whole test run, so that
// nothing a test saves lands in the developer's own data folders.
// Returns the folder.
const std::string& PrepareTestHome();

// Fresh, empty folder below the test home (for one test's files).
std::string MakeTempDir(const std::string& name);

// Windows are tried on a desktop screen of 1920 x 1080: when the offscreen
// platform is asked for, it is given that one screen (its default is a small
// square no desktop has).
void UseDesktopScreen();

} // namespace numexa::test
