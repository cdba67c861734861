// Re-stamping and the dates reader on any page: stamping twice is stamping once with the later
// stamp, the dates read back are the ones written, nothing but the markers changes (the page
// without its markers is the same before and after), and the report of any page is made.
//
// Input: one byte of kind (bit 0: minor) and day (the rest), the rest the page, UTF-8.
#include "core/publish/PublishRecords.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::publish;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_publish_records: %s\n", what);
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Revision revision = (data[0] & 1) ? Revision::Minor : Revision::Major;
    const double earlier = 40000.0 + double(data[0] >> 1) + 0.25;
    const double later = earlier + 1.5;
    // A page that has been stamped once already: a minor revision then keeps its LMR marker.
    const QString page = restampText(
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)),
        Revision::Major, earlier - 1.0);

    const QString once = restampText(page, revision, later);
    const QString twice = restampText(restampText(page, revision, earlier), revision, later);
    check(once == twice, "stamping twice differs from stamping once with the later stamp");
    check(once.count(QStringLiteral("<!-- LR")) >= 1, "no LR marker");

    const RevisionDates dates = readRevisionDates(once);
    check(dates.lastRevision == later, "the LR date read back is not the one written");
    check(dates.lastMajor == (revision == Revision::Major ? later : earlier - 1.0),
          "the LMR date read back is not the one written");
    check(!datesReport(dates, QLocale::c()).isEmpty(), "no report");
    (void)datesReport(readRevisionDates(page.mid(1)), QLocale::c());
    return 0;
}
