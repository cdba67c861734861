// What start-up pays for its settings: every read opens and parses the tree file afresh, so
// two processes always agree. This measures one read from a tree the size of a long-used
// installation's (a few hundred values in dozens of keys).
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Fixture {
    QTemporaryDir dir;
    vm::settings::FileSettingsBackend backend{dir.path()};

    Fixture()
    {
        vm::settings::SettingsTree tree(QString::fromUtf8(vm::keys::MainKey));
        for (int k = 0; k < 40; ++k) {
            auto &key = tree.ensureKey(QString::fromUtf8(vm::keys::MainKey) +
                                       QStringLiteral("\\Key%1").arg(k));
            for (int v = 0; v < 10; ++v)
                key.values.append(
                    {QStringLiteral("Value%1").arg(v),
                     vm::settings::Value::string(QStringLiteral("some text %1").arg(v))});
        }
        QDir().mkpath(dir.path() + QStringLiteral("/Orlwick"));
        QFile f(dir.path() + QStringLiteral("/Orlwick/Vellumark.conf"));
        f.open(QIODevice::WriteOnly);
        f.write(tree.serialise());
    }
};

void readOneValue(benchmark::State &state)
{
    static Fixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(vm::settings::read(vm::keys::SplashScreen, fixture.backend));
}
BENCHMARK(readOneValue);

void writeOneValue(benchmark::State &state)
{
    static Fixture fixture;
    int i = 0;
    for (auto _ : state)
        vm::settings::write(vm::keys::FormWidth, ++i, fixture.backend);
}
BENCHMARK(writeOneValue);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
