// The rooms of the house and which way their includes may run: every include runs down, to
// the own room or one below, never up and never sideways between two backends; and the
// platforms reach the program only through its entry (app/Frame.h) and the accessible model.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The room a source path (relative to the source root, with '/') belongs to: "surface",
// "records", "furniture", "bench", "app", "platform/common", "platform/<backend>"; "" for the
// folders no rule binds (tests, benchmarks, tools); "?" for a folder the table does not know.
std::string roomOf(std::string_view path);

// Whether the file at `path` may include the header `included` (both relative to the source
// root). A header of a folder the table does not know is never allowed from a room.
bool includeAllowed(std::string_view path, std::string_view included);

struct UpwardInclude {
    std::string path;      // the including file
    int line = 0;
    std::string included;  // as written between the quotes
};

// Every #include "..." line of every .h, .hpp, .cpp, .cc and .mm file under `root` (build
// folders, node_modules and hidden folders left out) that the table forbids; also the files
// of folders the table does not know, with an empty `included`.
std::vector<UpwardInclude> upwardIncludes(const std::filesystem::path& root);
