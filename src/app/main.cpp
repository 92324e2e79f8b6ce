#include "shell/ui/mainform/uProgram.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv);
}
