// Copies or moves one file with the program's file operations and exits: 0 when it worked.
//   file_transfer_child copy|move|movebycopy SOURCE DESTINATION
// It writes "started" to standard output once the transfer begins, so that a test can kill it
// during the transfer.
#include "core/common/FileOperations.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    vm::common::TransferOptions options;
    options.overwrite = true;
    options.byCopy = args[1] == QStringLiteral("movebycopy");
    bool told = false;
    options.progress = [&told](qint64, qint64) {
        if (!told) {
            std::fputs("started\n", stdout);
            std::fflush(stdout);
            told = true;
        }
        return true;
    };
    const vm::Status status = args[1] == QStringLiteral("copy")
                                  ? vm::common::copyFile(args[2], args[3], options)
                                  : vm::common::moveFile(args[2], args[3], options);
    if (!status) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(status.error().file),
                     qUtf8Printable(status.error().message));
        return 1;
    }
    return 0;
}
