// Every include runs down: a room includes its own headers and those of rooms below it, so a
// reader of one room knows what it may touch. Read from the #include lines of the sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/layering/Layering.h"

namespace {

// Checks the include rules at three levels: the real sources under OPTIK_SOURCE_DIR, the decision
// of includeAllowed on bare paths, and the reader upwardIncludes on a small tree written to the
// temp folder. The first test turns each entry the reader returns into its own failure. The other
// two pin the table and the reader down, so that an empty result in the first means the sources
// obey and not that nothing was read.
TEST(Layering, NoIncludeRunsUp)
{
    auto found = upwardIncludes(OPTIK_SOURCE_DIR);
    for (const UpwardInclude& include : found) {
        // An entry without a header stands for a whole file in an unknown folder. Its lines were
        // not read and its line is 0, so no line number is printed.
        if (include.included.empty())
            ADD_FAILURE() << include.path << ": a folder no room of the table holds";
        else
            ADD_FAILURE() << include.path << ':' << include.line << " includes "
                          << include.included << ": up, sideways, or past the program's doors from "
                          << roomOf(include.path);
    }
    EXPECT_TRUE(found.empty());
}

// Both paths are plain text relative to the source root; no file is opened, so a row may name one
// that does not exist.
struct Direction {
    const char* path;
    const char* included;
    bool allowed;
};

// The direction at each floor's edge, both ways, and the backends beside each other.
constexpr Direction directions[] = {
    {"surface/Text.cpp", "surface/Font8x16.h", true},
    {"surface/Text.cpp", "records/BenchState.h", false},
    {"records/BenchState.cpp", "surface/Surface.h", true},
    {"records/BenchState.h", "furniture/Stamps.h", false},
    {"furniture/Stamps.cpp", "records/PageRoles.h", true},
    {"furniture/Stamps.cpp", "bench/Rounding.h", false},
    {"bench/Annotations.cpp", "furniture/Stamps.h", true},
    {"bench/Annotations.cpp", "app/Frame.h", false},
    {"app/Frame.cpp", "bench/ImageAndRays.h", true},
    {"app/BenchStatus.cpp", "platform/common/KeyTable.h", false},
    {"platform/common/KeyTable.cpp", "surface/CodePage437.h", true},
    {"platform/common/KeyTable.cpp", "platform/web/WebBackend.h", false},
    {"platform/sdl/SdlBackend.cpp", "platform/common/PollPacer.h", true},
    {"platform/sdl/main.cpp", "app/Frame.h", true},
    {"platform/web/WebBackend.cpp", "platform/sdl/SdlBackend.h", false},
    {"platform/web/AccessibleLayer.cpp", "app/AccessibleModel.h", true},
    {"platform/web/AccessibleLayer.cpp", "furniture/PanelFocus.h", false},
    {"platform/web/AccessibleLayer.cpp", "app/KeyboardRoute.h", false},
    {"platform/windows/WindowsBackend.cpp", "records/BenchState.h", false},
    {"platform/common/KeyTable.cpp", "bench/Rounding.h", false},
    {"platform/headless/HeadlessBackend.cpp", "platform/web/WebBackend.h", false},
    {"platform/windows/WinMain.cpp", "platform/windows/WindowsBackend.h", true},
    {"tests/app/FrameTest.cpp", "platform/headless/HeadlessBackend.h", true},
    {"benchmarks/frame_benchmark.cpp", "app/Frame.h", true},
    {"surface/Text.cpp", "tests/support/SharpRule.h", false},
    {"app/Frame.cpp", "generated/Version.h", false},
    {"gadgets/Widget.cpp", "surface/Surface.h", false},
};

TEST(Layering, TableGivesEachDirection)
{
    // "platform/web/AccessibleLayer.cpp" is on floor 6 and "app/KeyboardRoute.h" on floor 4:
    // downward, yet refused, since floors 1 to 4 open to platforms only through programDoors.
    for (const Direction& direction : directions)
        EXPECT_EQ(includeAllowed(direction.path, direction.included), direction.allowed)
            << direction.path << " -> " << direction.included;
}

// A scratch tree: the reader must find an upward include however the line is spaced, and
// only that one.
TEST(Layering, FindsTheUpwardIncludeInASourceTree)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's tree.
    fs::path root = fs::temp_directory_path() / ("optik-layering-" + std::to_string(getpid()));
    fs::remove_all(root);
    auto write = [&root](const std::string& path, const std::string& text) {
        // An ofstream creates no folders, so they must exist first.
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    };
    write("surface/Pixels.h", "#pragma once\n#include <vector>\n#include \"surface/Surface.h\"\n");
    write("surface/Pixels.cpp", "#include \"Pixels.h\"\n\n  #  include \"app/Frame.h\"\n");
    write("bench/Lens.cpp", "#include \"records/BenchState.h\"\n// #include \"app/Frame.h\" in prose\n");
    write("bench/Lens.txt", "#include \"app/Frame.h\"\n");
    write("tests/bench/LensTest.cpp", "#include \"platform/sdl/SdlBackend.h\"\n");
    // The folder's name starts with "build", so the walk never enters it.
    write("build-x/surface/Gen.cpp", "#include \"app/Frame.h\"\n");
    write("extras/Tool.cpp", "int main() {}\n");

    auto found = upwardIncludes(root);
    // Removed before the assertions, because a failing ASSERT_EQ leaves the test at once and the
    // tree would stay behind.
    fs::remove_all(root);
    ASSERT_EQ(found.size(), 2u);
    // The reader sorts by path, so "extras" comes before "surface" whatever order the disk lists
    // them in.
    EXPECT_EQ(found[0].path, "extras/Tool.cpp");
    EXPECT_EQ(found[0].included, "");
    EXPECT_EQ(found[1].path, "surface/Pixels.cpp");
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[1].included, "app/Frame.h");
}

}  // namespace
