/*
 * Hands the command line to runVellumark and returns its result as the exit code.
 */
#include "app/shell/Startup.h"

int main(int argc, char *argv[])
{
    return vm::app::runVellumark(argc, argv);
}
