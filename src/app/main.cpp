#include "app/mainform/uProgram.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    // The embedded browser's views share one GL context, which Qt makes with the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return RunProgram(argc, argv);
}
