/*
 * Wraps a HarfBuzz font for shaping text and tracing glyphs. The constructor sets the font's scale
 * to its units per em, so advances, offsets and outlines all share one unit. Tracing works through
 * callbacks: HarfBuzz reports each contour step to the functions below, which pass it to a path
 * builder handed along as user data.
 */
#include "pagegen/shapingfont.h"

#include "hotspot_path/hitpathbuilder.h"
#include "pagegen/pagegenerror.h"

#include <QFile>

#include <hb.h>

namespace {

// What the callbacks need for one glyph. The builder is borrowed and must outlive the drawing
// call.
struct DrawTarget
{
    HitPathBuilder *outline;
    double tolerance;
};

// The pointer comes back untyped from HarfBuzz, so drawFuncs() must be used only with a DrawTarget
// as its data.
DrawTarget &targetOf(void *data)
{
    return *static_cast<DrawTarget *>(data);
}

void moveTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *)
{
    targetOf(data).outline->moveTo({x, y});
}

void lineTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float x, float y, void *)
{
    targetOf(data).outline->lineTo({x, y});
}

void quadraticTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float cx, float cy, float x, float y, void *)
{
    targetOf(data).outline->quadTo({cx, cy}, {x, y});
}

// The one callback that uses the tolerance: cubics are approximated, while the other steps are
// passed on as they are.
void cubicTo(hb_draw_funcs_t *, void *data, hb_draw_state_t *, float c1x, float c1y, float c2x, float c2y, float x,
             float y, void *)
{
    DrawTarget &target = targetOf(data);
    target.outline->cubicTo({c1x, c1y}, {c2x, c2y}, {x, y}, target.tolerance);
}

void closePath(hb_draw_funcs_t *, void *data, hb_draw_state_t *, void *)
{
    targetOf(data).outline->close();
}

// The static is initialised once, even with several threads, and is kept until the program ends.
hb_draw_funcs_t *drawFuncs()
{
    // Made once and made immutable, as HarfBuzz allows sharing them.
    static hb_draw_funcs_t *funcs = [] {
        hb_draw_funcs_t *f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, moveTo, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, lineTo, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, quadraticTo, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, cubicTo, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, closePath, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

} // namespace

void ShapingFont::FontDeleter::operator()(hb_font_t *font) const
{
    hb_font_destroy(font);
}

// Blob, face and font are reference counted, and each holds on to the one before it. The local
// references can therefore be dropped as soon as the next object exists, leaving m_font as the
// only owner.
ShapingFont::ShapingFont(const QString &file)
{
    hb_blob_t *blob = hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData());
    if (!blob)
        throw PageGenError(QStringLiteral("\"font\": cannot read %1").arg(file));
    // Index 0 picks the first face when the file is a collection.
    hb_face_t *face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    // HarfBuzz gives an empty face, not an error, for a file that is no font.
    if (hb_face_get_glyph_count(face) == 0) {
        // m_font doesn't hold the face yet, so it must be released by hand before the throw.
        hb_face_destroy(face);
        throw PageGenError(QStringLiteral("\"font\": %1 is not a font file HarfBuzz can read").arg(file));
    }
    m_unitsPerEm = int(hb_face_get_upem(face));
    m_font.reset(hb_font_create(face));
    hb_face_destroy(face);
    // Font units throughout: positions and outlines come out exact, and the
    // caller scales them once, in doubles.
    hb_font_set_scale(m_font.get(), m_unitsPerEm, m_unitsPerEm);
}

ShapingFont::~ShapingFont() = default;

// In font units, because of the scale set in the constructor.
double ShapingFont::ascender() const
{
    hb_font_extents_t extents{};
    hb_font_get_h_extents(m_font.get(), &extents);
    return extents.ascender;
}

QList<ShapedGlyph> ShapingFont::shapeArabic(const QString &text) const
{
    hb_buffer_t *buffer = hb_buffer_create();
    // Added as UTF-16, so cluster numbers are indexes into the QString itself and can be compared
    // with positions in it. UTF-8 input would shift them for Arabic letters.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0,
                        int(text.size()));
    // Direction, script and language are set explicitly, so the result doesn't depend on guessing
    // from the text or on the system's locale.
    hb_buffer_set_direction(buffer, HB_DIRECTION_RTL);
    hb_buffer_set_script(buffer, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buffer, hb_language_from_string("ar", -1));
    hb_shape(m_font.get(), buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
    QList<ShapedGlyph> glyphs;
    glyphs.reserve(count);
    // After shaping, codepoint holds a glyph index and no longer a character. The arrays belong to
    // the buffer, so their values are copied before it is destroyed.
    for (unsigned i = 0; i < count; ++i)
        glyphs.append({infos[i].codepoint, infos[i].cluster, double(positions[i].x_advance),
                       double(positions[i].x_offset), double(positions[i].y_offset)});
    hb_buffer_destroy(buffer);
    return glyphs;
}

// The callbacks run during the call, so a local target is enough. A glyph without contours, such
// as a space, adds nothing to the builder.
HitPath ShapingFont::glyphOutline(unsigned glyph, double tolerance) const
{
    HitPathBuilder outline;
    DrawTarget target{&outline, tolerance};
    hb_font_get_glyph_shape(m_font.get(), glyph, drawFuncs(), &target);
    return outline.path();
}
