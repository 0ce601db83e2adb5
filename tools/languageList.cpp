// Writes the languages the program speaks, one a line in catalogue order: the code, a tab, and
// the language's name in itself (UTF-8). The build makes the desktop entry's actions and the
// metadata's language list from it, so that they name exactly what --lang accepts.
//   optik_language_list > languages.txt
#include <iostream>

#include "texts/Language.h"

int main()
{
    for (const LanguageFacts& facts : languages) std::cout << facts.code << '\t' << facts.ownName << '\n';
}
