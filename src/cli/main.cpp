/*
 * Builds the application object first, since arguments() relies on it, then passes the arguments
 * and standard streams to vm::cli::run.
 */
#include "cli/CliMain.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int status = vm::cli::run(args, out, err);
    out.flush();
    err.flush();
    return status;
}
