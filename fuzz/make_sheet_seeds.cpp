// Writes the seed month files of the month-file fuzz targets into each
// folder named on the command line.

#include "SheetSeeds.h"

#include "platform/FileSystem.h"

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string folder = argv[i];
        if (!numexa::MakeDirectories(folder)) {
            std::fprintf(stderr, "cannot make %s\n", folder.c_str());
            return 1;
        }
        for (const auto& [name, image] : numexa::fuzz::SheetSeedFiles()) {
            const numexa::FileStatus w = numexa::WriteWholeFile(folder + "/" + name + ".nmx", image);
            if (!w) {
                std::fprintf(stderr, "%s\n", w.reason.c_str());
                return 1;
            }
        }
    }
    return 0;
}
