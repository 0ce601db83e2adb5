// The table of remembered language files (language-file-cases.txt beside this) as the tests of
// every platform read it.
#pragma once

#include <string>
#include <vector>

struct LanguageFileCase {
    std::string code;      // the language a start then has: "de" for none
    std::string contents;  // the file's bytes
    std::string about;
};

// Read from the source tree; empty when the table cannot be read.
std::vector<LanguageFileCase> languageFileCases();
