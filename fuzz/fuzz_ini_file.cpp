// INI files: every section and key the file lists can be read, and the text the file would
// write (in the encoding it would write it) reads back to the same sections, keys and values.
#include "core/common/IniFile.h"
#include "core/common/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using vm::common::IniFile;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_ini_file: %s\n", what);
    __builtin_trap();
}

// Values never hold a line end, so this cannot be a value read from a file.
const QString absent = QStringLiteral("\n(absent)\n");

void checkReadable(const IniFile &ini)
{
    for (const QString &section : ini.sections()) {
        if (!ini.sectionExists(section))
            fail("a listed section does not exist");
        for (const QString &key : ini.keys(section)) {
            if (!ini.valueExists(section, key))
                fail("a listed key does not exist");
            if (ini.readString(section, key, absent) == absent)
                fail("a listed key has no value");
            // Any answer will do; these must only not go wrong on any text.
            (void)ini.readInteger(section, key, -1);
            (void)ini.readBool(section, key, true);
        }
    }
}

void checkSame(const IniFile &a, const IniFile &b)
{
    const QStringList sections = a.sections();
    if (b.sections() != sections)
        fail("the written text reads back different sections");
    for (const QString &section : sections) {
        const QStringList keys = a.keys(section);
        if (b.keys(section) != keys)
            fail("the written text reads back different keys");
        for (const QString &key : keys) {
            if (b.readString(section, key, absent) != a.readString(section, key, absent))
                fail("the written text reads back a different value");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const IniFile ini = IniFile::fromBytes(input);
    if (!ini.loadError().isEmpty())
        fail("bytes given directly reported a load error");
    checkReadable(ini);

    // What a write would put in the file: the text in the encoding the file was read in,
    // UTF-8 when that encoding cannot hold it.
    const QString text = ini.text();
    auto bytes = vm::common::encodeText(text, vm::common::decodeText(input).encoding);
    if (!bytes)
        bytes = vm::common::encodeText(text, vm::common::TextEncoding::Utf8);
    if (!bytes)
        fail("the text cannot be encoded at all");

    const IniFile again = IniFile::fromBytes(*bytes);
    checkReadable(again);
    checkSame(ini, again);
    if (again.text() != text)
        fail("the written text reads back to a different text");
    return 0;
}
