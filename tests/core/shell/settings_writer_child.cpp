// Writes settings for the store's crash tests, then dies without any clean-up.
//   once: writes two values and kills itself right after the writes returned.
//   loop: writes a counter to two values over and over, printing each acknowledged value.
//   lists: stores a numbered list of five entries, all naming the counter, over and over,
//          printing each acknowledged counter.
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/NumberedList.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    vm::settings::FileSettingsBackend backend;
    if (argc > 1 && std::strcmp(argv[1], "once") == 0) {
        vm::settings::write(vm::keys::SplashScreen, QStringLiteral("0"), backend);
        vm::settings::write(vm::keys::FormWidth, 4242, backend);
        std::raise(SIGKILL);
    }
    if (argc > 1 && std::strcmp(argv[1], "lists") == 0) {
        for (int i = 1;; ++i) {
            QStringList entries;
            for (int k = 1; k <= 5; ++k)
                entries.append(QStringLiteral("%1-%2").arg(i).arg(k));
            vm::workspace::writeNumberedList(vm::keys::MruItemsKey, 1, entries, backend);
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    vm::settings::Registry reg(backend);
    reg.openKey(QString::fromUtf8(vm::keys::FormStateKey), true);
    for (int i = 1;; ++i) {
        // Both values in one key: each write rewrites the whole file, so a torn file would
        // show as a height that does not match the width.
        reg.writeInteger(QStringLiteral("Width"), i);
        reg.writeInteger(QStringLiteral("Height"), i);
        std::printf("%d\n", i);
        std::fflush(stdout);
    }
}
