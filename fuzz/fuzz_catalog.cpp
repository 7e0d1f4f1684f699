// Catalog bytes end in a model or in one of the catalog's own errors, never
// in another exception, a crash or a hang.

#include "catalog/catalog.h"
#include "fuzz/fuzzcheck.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// What the viewer relies on in every outline it draws.
void checkOutline(const HitPath &path)
{
    // The emptiness test stands first so that front() is not reached for an empty path.
    fuzzRequire(!path.isEmpty() && path.letters().front() == 'M', "an outline starts with a move");
    qsizetype operands = 0;
    for (const char letter : path.letters()) {
        const int count = HitPath::operandCountOf(letter);
        // Testing the count before it is added keeps a negative one from offsetting another
        // command's operands in the sum.
        fuzzRequire(count >= 0, "every outline letter is a command");
        operands += count;
    }
    // If 'M' and 'L' each counted two operands, the letters "ML" would need exactly four numbers;
    // three or five end the run.
    fuzzRequire(operands == path.operands().size(), "an outline holds exactly its commands' operands");
    for (const double operand : path.operands())
        fuzzRequire(std::isfinite(operand), "outline operands are finite");
}

// One template serves both hotspot types, since each carries its paths in hitPaths; a hotspot
// without paths passes unchecked.
template <typename Hotspot>
void checkOutlines(const Hotspot &hotspot)
{
    if (hotspot.hitPaths) {
        for (const HitPath &path : *hotspot.hitPaths)
            checkOutline(path);
    }
}

void checkModel(const Catalog &catalog)
{
    qsizetype walked = 0;
    for (const Lesson &lesson : catalog.lessons()) {
        ++walked;
        fuzzRequire(lesson.isValid(), "a loaded lesson is valid");
        for (const LessonPage &page : lesson.pages) {
            for (const SoundHotspot &hotspot : page.soundHotspots)
                checkOutlines(hotspot);
            for (const NavigationHotspot &hotspot : page.navigationHotspots)
                checkOutlines(hotspot);
        }
    }
    // The same lessons are counted a second way, section by section: sections of 2, 0 and 3
    // lessons need a walk of 5, so the walk has to step over the empty one.
    qsizetype counted = 0;
    for (const CourseSection &section : catalog.sections())
        counted += section.lessons.size();
    fuzzRequire(walked == counted, "the lesson walk visits every lesson once");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        // The temporary catalog lives until checkModel returns, so the references taken there stay
        // valid.
        checkModel(Catalog::fromJsonText(text));
    } catch (const CatalogError &error) {
        fuzzRequire(error.what()[0] != '\0', "a catalog error says what failed");
        fuzzRequire(error.kind() != CatalogError::Kind::Read, "parsing text never fails to read a file");
    } catch (...) {
        // A broken contract inside checkModel doesn't arrive here: fuzzRequire aborts instead of
        // throwing.
        fuzzRequire(false, "only a catalog error leaves the reader");
    }
    return 0;
}
