// A preferences file, whatever its bytes, opens as a store: the record it
// holds loads, and once the record is written into the file the file reads
// whole and gives that record back.

#include "fuzz/fuzzcheck.h"
#include "progress/inifile.h"
#include "progress/learningprogress.h"
#include "progress/progressrecord.h"

#include <QVariant>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QByteArray recordKey = LearningProgress::recordKey.toUtf8();
    try {
        const IniFile file = IniFile::parse(bytes);

        // As the start-up loads it: only a text is a record.
        ProgressRecord record;
        const QVariant stored = file.value(recordKey);
        if (stored.typeId() == QMetaType::QString)
            record.applyJson(stored.toString().toUtf8());

        // As the writer stores it.
        const QString json = QString::fromUtf8(record.toJson());
        const IniFile written = IniFile::parse(file.withText(recordKey, json));
        fuzzRequire(!written.isDamaged(), "a file the store wrote parses whole");
        const QVariant reread = written.value(recordKey);
        fuzzRequire(reread.typeId() == QMetaType::QString && reread.toString() == json,
                    "the record written is the record read back");
    } catch (...) {
        fuzzRequire(false, "opening a store never throws");
    }
    return 0;
}
