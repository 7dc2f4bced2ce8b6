/*
 * Creates the application object and hands it to Startup::ProgramMain.
 */
#include "app/JuvaApplication.h"
#include "app/Startup.h"

int main(int argc, char* argv[])
{
    JuvaApplication app(argc, argv);
    return Startup::ProgramMain(app);
}
