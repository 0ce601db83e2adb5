#include "platform/common/SettingsFile.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#endif

namespace {

// The one line a write that failed leaves: which file, and why, in the system's words.
void reportUnsaved(const std::string& path, const std::string& reason)
{
    const std::string shown = shortenedForMessage(path);
    const std::string why = shortenedForMessage(reason);
    std::string line = "optikbank: \u201e";
    for (std::string_view part : {std::string_view(shown), std::string_view("\u201c nicht gespeichert / '"),
                                  std::string_view(shown), std::string_view("' not saved: "),
                                  std::string_view(why)})
        line.append(part);
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

#ifdef _WIN32

std::wstring wideOf(const std::string& text)
{
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// Decimal digits, without the C runtime's formatting (which the program's size cannot afford).
template <typename Text>
Text decimal(unsigned long long value)
{
    Text digits;
    do {
        digits.insert(digits.begin(), static_cast<typename Text::value_type>('0' + value % 10));
        value /= 10;
    } while (value);
    return digits;
}

std::string systemReason(DWORD error) { return "Windows error " + decimal<std::string>(error); }

// Where the bytes go: the file itself, or the file a link points to (none for a link to nothing).
std::optional<std::wstring> finalPath(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length + 1);
        length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= target.size()) return std::nullopt;
    target.resize(length);
    return target;
}

#else

// The folder part of a path, without its last separator; "." for a bare name.
std::string folderOf(const std::string& path)
{
    const std::size_t end = path.rfind('/');
    if (end == std::string::npos) return ".";
    return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

#endif

}  // namespace

std::string shortenedForMessage(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit) return std::string(text);
    std::size_t start = text.size() - limit;
    // Never from the middle of a character: continuation bytes are 10xxxxxx.
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) ++start;
    return "\u2026" + std::string(text.substr(start));
}

#ifdef _WIN32

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit)
{
    const HANDLE file = CreateFileW(wideOf(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> contents;
    LARGE_INTEGER size{};
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) && size.QuadPart >= 0 &&
        static_cast<unsigned long long>(size.QuadPart) <= limit) {
        std::string bytes(limit + 1, '\0');
        DWORD read = 0;
        if (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) && read <= limit) {
            bytes.resize(read);
            contents = std::move(bytes);
        }
    }
    CloseHandle(file);
    return contents;
}

bool replaceFile(const std::string& path, std::string_view contents)
{
    const std::optional<std::wstring> target = finalPath(wideOf(path));
    if (!target) {
        reportUnsaved(path, "link to nothing");
        return false;
    }
    // A name of its own: the process and a counter, created only when it did not exist.
    static unsigned counter = 0;
    std::wstring fresh;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 64 && file == INVALID_HANDLE_VALUE; ++attempt) {
        fresh = *target + L".new-" + decimal<std::wstring>(GetCurrentProcessId()) + L"-" +
                decimal<std::wstring>(GetTickCount64() % 100000) + L"-" + decimal<std::wstring>(++counter);
        file = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        reportUnsaved(path, systemReason(GetLastError()));
        return false;
    }
    DWORD written = 0;
    bool done = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                written == contents.size() && FlushFileBuffers(file);
    DWORD error = done ? 0 : GetLastError();
    if (!CloseHandle(file) && done) {
        done = false;
        error = GetLastError();
    }
    if (done && !MoveFileExW(fresh.c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        done = false;
        error = GetLastError();
    }
    if (!done) {
        DeleteFileW(fresh.c_str());
        reportUnsaved(path, systemReason(error));
    }
    return done;
}

#else

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer for ever. The link itself is
    // followed, as the writer writes through it.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::optional<std::string> contents;
    struct stat facts {};
    if (::fstat(file, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size >= 0 &&
        static_cast<unsigned long long>(facts.st_size) <= limit) {
        // One more than the limit: a file that grew since fstat is as large as any other.
        std::string bytes(limit + 1, '\0');
        std::size_t read = 0;
        for (;;) {
            const ssize_t got = ::read(file, bytes.data() + read, bytes.size() - read);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                if (got == 0 && read <= limit) {
                    bytes.resize(read);
                    contents = std::move(bytes);
                }
                break;
            }
            read += static_cast<std::size_t>(got);
            if (read == bytes.size()) break;
        }
    }
    ::close(file);
    return contents;
}

bool replaceFile(const std::string& path, std::string_view contents)
{
    std::string target = path;
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(path.c_str(), resolved)) {
            reportUnsaved(path, "link to nothing");
            return false;
        }
        target = resolved;
    }
    // The replaced file keeps its permissions; a new one is the user's to read and write.
    const mode_t mode = ::stat(target.c_str(), &facts) == 0 ? (facts.st_mode & 07777) : 0600;
    std::string fresh = target + ".new-XXXXXX";
    const int file = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (file < 0) {
        reportUnsaved(path, std::strerror(errno));
        return false;
    }
    int error = 0;
    for (std::size_t done = 0; done < contents.size() && !error;) {
        const ssize_t put = ::write(file, contents.data() + done, contents.size() - done);
        if (put < 0 && errno != EINTR) error = errno;
        if (put > 0) done += static_cast<std::size_t>(put);
    }
    if (!error && (::fchmod(file, mode) != 0 || ::fsync(file) != 0)) error = errno;
    if (::close(file) != 0 && !error) error = errno;
    if (!error && ::rename(fresh.c_str(), target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(fresh.c_str());
        reportUnsaved(path, std::strerror(error));
        return false;
    }
    // The rename itself reaches the disk with its folder; a folder that cannot be synced costs
    // only that.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

#endif
