// The worksheet of classroom tasks, printed once under the panel on the static page.
#pragma once

void printWorksheet();
