#include "framework/Runtime.h"
#include "shell/Startup.h"

#include <QCoreApplication>

// Names the application once the runtime has started; Runtime::Finish supplies the exit code.
int main(int argc, char** argv) {
    Runtime::Start(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Liramond"));
    Main();
    return Runtime::Finish();
}
