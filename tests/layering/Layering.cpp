#include "tests/layering/Layering.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <tuple>

namespace {

struct Room {
    std::string_view folder;
    int floor;  // a room may include its own folder and every room on a lower floor
};

// Bench labels are stamped with the furniture's text stamps, so furniture sits below bench.
// The backends share one floor: none of them may include another.
constexpr std::array<Room, 11> rooms = {{
    {"surface", 0},
    {"records", 1},
    {"texts", 1},
    {"furniture", 2},
    {"bench", 3},
    {"app", 4},
    {"platform/common", 5},
    {"platform/headless", 6},
    {"platform/sdl", 6},
    {"platform/web", 6},
    {"platform/windows", 6},
}};

// The platforms reach the program only through these headers (beside the surface's backend
// seam): its entry, its command line and language, the rule for values its messages quote, and
// what assistive technology reads and asks.
constexpr int programFloors[] = {1, 4};  // records .. app
constexpr std::array<std::string_view, 5> programDoors = {"app/Frame.h", "app/AccessibleModel.h",
                                                          "app/CommandLine.h", "app/QuotedValue.h",
                                                          "texts/Language.h"};

// Folders with sources that no rule binds: they may include anything.
constexpr std::array<std::string_view, 3> freeFolders = {"tests", "benchmarks", "tools"};

bool under(std::string_view path, std::string_view folder)
{
    return path.size() > folder.size() && path.substr(0, folder.size()) == folder &&
           path[folder.size()] == '/';
}

const Room* findRoom(std::string_view path)
{
    for (const Room& room : rooms)
        if (under(path, room.folder)) return &room;
    return nullptr;
}

bool isSource(const std::filesystem::path& file)
{
    static const std::array<std::string_view, 5> endings = {".h", ".hpp", ".cpp", ".cc", ".mm"};
    std::string ext = file.extension().string();
    return std::find(endings.begin(), endings.end(), ext) != endings.end();
}

bool skippedFolder(const std::string& name)
{
    return name.starts_with("build") || name.starts_with(".") || name == "node_modules";
}

}  // namespace

std::string roomOf(std::string_view path)
{
    if (const Room* room = findRoom(path)) return std::string(room->folder);
    for (std::string_view folder : freeFolders)
        if (under(path, folder)) return "";
    return "?";
}

bool includeAllowed(std::string_view path, std::string_view included)
{
    std::string from = roomOf(path);
    if (from.empty()) return true;
    const Room* source = findRoom(path);
    const Room* target = findRoom(included);
    if (!source || !target) return false;
    if (target == source) return true;
    if (target->floor >= source->floor) return false;
    const bool platform = source->folder.starts_with("platform/");
    const bool program = target->floor >= programFloors[0] && target->floor <= programFloors[1];
    if (platform && program)
        return std::find(programDoors.begin(), programDoors.end(), included) != programDoors.end();
    return true;
}

std::vector<UpwardInclude> upwardIncludes(const std::filesystem::path& root)
{
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<UpwardInclude> found;
    namespace fs = std::filesystem;
    for (auto entry = fs::recursive_directory_iterator(root); entry != fs::end(entry); ++entry) {
        if (entry->is_directory() && skippedFolder(entry->path().filename().string())) {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file() || !isSource(entry->path())) continue;
        std::string path = entry->path().lexically_relative(root).generic_string();
        std::string room = roomOf(path);
        if (room.empty()) continue;
        if (room == "?" && path.find('/') != std::string::npos) {
            found.push_back({path, 0, ""});
            continue;
        }
        if (room == "?") continue;  // sources at the top, beside CMakeLists.txt: none today
        std::ifstream in(entry->path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            std::smatch match;
            if (!std::regex_search(text, match, includeLine)) continue;
            std::string included = match[1];
            // A bare name is a header beside the file: the file's own room.
            if (included.find('/') == std::string::npos) continue;
            if (!includeAllowed(path, included)) found.push_back({path, line, included});
        }
    }
    std::sort(found.begin(), found.end(),
              [](const UpwardInclude& a, const UpwardInclude& b) {
                  return std::tie(a.path, a.line) < std::tie(b.path, b.line);
              });
    return found;
}
