// Xlib reports a broken connection through its I/O error handler. Its own handler prints
// several lines and calls exit, whose exit handlers then close the window on the dead
// connection and may never return (the program went on invisibly at full load). Nothing of
// the window can be closed any more, so this handler says why in one line and ends at once.
#include "platform/sdl/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

namespace {

// Fixed storage, set before the handler can run: the handler must not allocate.
char programName[64] = "optikbank";

int displayLost(Display* display)
{
    const char* name = display ? DisplayString(display) : nullptr;
    std::fprintf(stderr, "%s: the display %s went away (the connection to the X server broke)\n",
                 programName, name && *name ? name : "(unknown)");
    std::fflush(stderr);
    _exit(1);
}

}  // namespace

void endOnDisplayLoss(const std::string& name)
{
    std::snprintf(programName, sizeof programName, "%s", name.c_str());
    XSetIOErrorHandler(displayLost);
}
