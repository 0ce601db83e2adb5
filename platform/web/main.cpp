// The program's entry in the browser: the page as the surface's backend, then the program.
#include "app/Frame.h"
#include "platform/web/WebBackend.h"
#include "surface/Surface.h"

int main()
{
    static WebBackend page;
    attachBackend(&page);
    setProgramName("optikbank");
    runProgram();
}
