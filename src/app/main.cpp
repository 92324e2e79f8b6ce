/*
 * Hands the command line to RunProgram and returns its result as the exit code.
 */
#include "app/mainform/uProgram.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv);
}
