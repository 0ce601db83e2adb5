// Where the running program's own .exe lies, for starting it again and for naming it.
#pragma once

#include <string>

// The full path, wide, however long; empty when the system cannot say.
std::wstring programFile();
// The same in UTF-8; "optikbank" when the system cannot say.
std::string programPath();
