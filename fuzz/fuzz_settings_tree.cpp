// Settings files: whatever parse accepts must be written back by serialise so that it reads
// again to the same tree and the same bytes, and no key may lie outside the tree's root.
#include "core/shell/SettingsKeys.h"
#include "core/shell/SettingsTree.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using vm::settings::SettingsTree;
using vm::settings::StoredKey;

// The trap ends the process at once, so a fuzzer records the input as a crash. Since this never
// returns, the code after each call can rely on the condition that was tested.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_settings_tree: %s\n", what);
    __builtin_trap();
}

// Keys and values are compared position by position, so the same content in another order counts
// as different.
bool sameKeys(const SettingsTree &a, const SettingsTree &b)
{
    if (a.keys().size() != b.keys().size())
        return false;
    for (qsizetype i = 0; i < a.keys().size(); ++i) {
        const StoredKey &x = a.keys()[i];
        const StoredKey &y = b.keys()[i];
        // Equal value counts are settled here, before the loop below uses one index for both
        // lists.
        if (x.path != y.path || x.values.size() != y.values.size())
            return false;
        for (qsizetype j = 0; j < x.values.size(); ++j) {
            if (x.values[j].name != y.values[j].name || !(x.values[j].value == y.values[j].value))
                return false;
        }
    }
    return true;
}

void checkShape(const SettingsTree &tree, const QString &root)
{
    for (const StoredKey &k : tree.keys()) {
        if (!vm::settings::isSameOrBelow(k.path, root))
            fail("a key lies outside the root");
        if (vm::settings::normaliseKeyPath(k.path) != k.path)
            fail("a key path is not normalised");
        // Comparing addresses, not contents, also catches duplicates: one lookup by path cannot
        // return two different elements, so at least one of a pair fails here.
        if (tree.key(k.path) != &k)
            fail("a key is not found by its own path, or is stored twice");
        for (const vm::settings::StoredValue &v : k.values) {
            if (v.name.isEmpty())
                fail("a value has an empty name");
            // The sign test must come first, because a negative result would otherwise be used as
            // an index.
            if (k.indexOfValue(v.name) < 0 || &k.values[k.indexOfValue(v.name)] != &v)
                fail("a value is not found by its own name, or is stored twice");
        }
        for (const QString &sub : tree.subKeyNames(k.path)) {
            if (tree.key(k.path + u'\\' + sub) == nullptr)
                fail("a listed sub-key does not exist");
        }
    }
}

// Whatever the program stores reads back the same: a tree holding the input, as text, for a
// value text and a value name.
void checkStoredReadsBack(const QByteArray &input, const QString &root)
{
    SettingsTree stored(root);
    StoredKey &key = stored.ensureKey(root + QStringLiteral("\\Fuzz"));
    const QString text = QString::fromUtf8(input);
    key.values.append({QStringLiteral("Text"), vm::settings::Value::string(text)});
    // The input also serves as a value name, unless it is empty or already finds the value added
    // above. Input "abc" gives a second value named abc holding 3, its length in bytes; input
    // "Text" adds none.
    if (!text.isEmpty() && key.indexOfValue(text) < 0)
        key.values.append({text, vm::settings::Value::integer(static_cast<qint32>(input.size()))});

    const auto back = SettingsTree::parse(stored.serialise(), root);
    if (!back) {
        std::fprintf(stderr, "%s\n", qPrintable(back.error().message));
        fail("a stored tree does not parse");
    }
    if (!sameKeys(stored, *back))
        fail("a stored tree reads back different keys or values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString root = QString::fromLatin1(vm::keys::MainKey);
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // This runs before the input is parsed as a settings file, so inputs that parse rejects still
    // exercise the writer.
    checkStoredReadsBack(input, root);

    const auto first = SettingsTree::parse(input, root);
    // Refusing arbitrary bytes is a valid answer; only accepted input has to survive the round
    // trip.
    if (!first)
        return 0;
    checkShape(*first, root);

    const QByteArray text = first->serialise();
    const auto second = SettingsTree::parse(text, root);
    if (!second) {
        std::fprintf(stderr, "%s\n", qPrintable(second.error().message));
        fail("the serialised tree does not parse");
    }
    if (!sameKeys(*first, *second))
        fail("the serialised tree reads back different keys or values");
    // The comparison is with the first serialised text, not the input, whose own layout may
    // differ.
    if (second->serialise() != text)
        fail("the serialised tree does not serialise to the same bytes");
    return 0;
}
