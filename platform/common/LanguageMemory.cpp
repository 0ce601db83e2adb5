#include "platform/common/LanguageMemory.h"

#include <fstream>
#include <iomanip>
#include <system_error>

std::string rememberedLanguage(const std::filesystem::path& folder)
{
    if (folder.empty()) return {};
    std::ifstream in(folder / "language");
    std::string code;
    // A longer word than a code is no code: never read a large file whole.
    if (!(in >> std::setw(8) >> code)) return {};
    return code;
}

void rememberLanguage(const std::filesystem::path& folder, std::string_view code)
{
    if (folder.empty()) return;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path fresh = folder / "language.new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << code << '\n';
        if (!out.flush()) return;
    }
    // Replaced whole, so a second program starting at the same moment reads the old or the new.
    std::filesystem::rename(fresh, folder / "language", ignored);
}
