// The program's entry: the real window as the surface's backend, the executable's name for
// the window's title, then the program itself. The command line is otherwise ignored.
#include "app/Frame.h"
#include "platform/sdl/SdlBackend.h"
#include "surface/Surface.h"

int main(int, char** argv)
{
    static SdlBackend window;
    attachBackend(&window);
    setProgramName(argv[0] ? argv[0] : "optikbank");
    runProgram();
}
