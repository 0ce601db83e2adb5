// A small file of the user's settings, read and replaced whole: the one reader and the one
// writer of every platform's settings. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The file's bytes when it is a regular file of at most `limit` bytes; none for anything else
// (missing, unreadable, a folder, a named pipe or a device, larger). Never waits: a named pipe
// in the file's place is seen for what it is without opening it for good.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

// Replaces the file's contents whole: writes them into a fresh file of a name of its own in the
// same folder, flushes it to the disk and renames it over the file. A reader sees the old or
// the new contents, never a part; of two writers at once, one's contents stand whole. A
// symbolic link stays a link: the file it points to is replaced (a link to nothing is refused).
// False, after one line on standard error, when the contents could not be put in place.
bool replaceFile(const std::string& path, std::string_view contents);

// `text` for a one-line message: at most `limit` bytes, cut at a character's start, its end
// kept (a path's end names the file) behind "…".
std::string shortenedForMessage(std::string_view text, std::size_t limit = 120);
