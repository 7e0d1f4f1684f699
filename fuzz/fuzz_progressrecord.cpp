// A stored progress record, whatever its bytes, loads into a sound record:
// applying it never throws, and the record it gives writes out and reads
// back as itself.

#include "fuzz/fuzzcheck.h"
#include "progress/progressrecord.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void checkIds(const IdSet &ids)
{
    const QStringList &items = ids.items();
    fuzzRequire(QSet<QString>(items.begin(), items.end()).size() == items.size(), "a lesson id is kept once");
    for (const QString &id : items)
        fuzzRequire(ids.contains(id), "every listed id is a member");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        ProgressRecord record;
        record.applyJson(text);
        fuzzRequire(ProgressRecord::isLanguage(record.language), "the language is one the interface has");
        checkIds(record.completed);
        checkIds(record.favorites);

        // What the writer stores is what the next start reads.
        ProgressRecord reread;
        reread.applyJson(record.toJson());
        fuzzRequire(reread == record, "a written record reads back unchanged");

        // Applying onto a record that already holds data keeps its ids.
        ProgressRecord again = record;
        again.applyJson(text);
        fuzzRequire(again.completed == record.completed && again.favorites == record.favorites,
                    "applying the same text twice adds nothing");
    } catch (...) {
        fuzzRequire(false, "loading a record never throws");
    }
    return 0;
}
