/*
 * Turns the JSON text of a page into a PageDescription, checking each member as it is read and
 * throwing PageGenError at the first problem. An ObjectReader wraps one JSON object together with
 * its place, so the page, its title, its margins and each item share the same type checks and the
 * same error wording. readPageDescription reads the page size first and the font size next,
 * because later defaults and limits are computed from them, then the links, then the lines item by
 * item. Ids are compared across the whole page, while link targets go through rules shared by
 * items and by the next and previous links.
 */
#include "pagegen/pagedescription.h"

#include "pagegen/pagegenerror.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <utility>

namespace {

// A new page member must be added here as well as read below, since the reader rejects a key that
// isn't listed.
const QStringList pageMembers = {"id", "title", "width", "height", "background", "ink", "markColor",
                                 "font", "fontSize", "lineHeight", "wordSpacing", "margins", "align",
                                 "hotspotMargin", "markSize", "lines", "next", "previous"};
const QStringList itemMembers = {"id", "text", "label", "speak", "recording", "target", "join"};

// Reads the members of one object, naming its place in every error.
class ObjectReader
{
public:
    // Unknown keys fail at construction, before a value is read, so a misspelt optional member
    // such as "fontsise" is reported instead of quietly falling back to its default.
    ObjectReader(const QJsonObject &object, QString place, const QStringList &known)
        : m_object(object), m_place(std::move(place))
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!known.contains(it.key()))
                fail(QStringLiteral("unknown member \"%1\"").arg(it.key()));
        }
    }

    [[noreturn]] void fail(const QString &message, const QString &member = {}) const
    {
        QString where = m_place;
        if (!member.isEmpty())
            where += (where.isEmpty() ? QString() : QStringLiteral(", ")) + u'"' + member + u'"';
        throw PageGenError(where.isEmpty() ? message : where + QStringLiteral(": ") + message);
    }

    bool has(const QString &member) const { return m_object.contains(member); }
    QJsonValue value(const QString &member) const { return m_object.value(member); }

    // The fallback replaces only an absent member. A written null is not undefined, so it fails as
    // not being a string. Without a fallback the member is required.
    QString string(const QString &member, std::optional<QString> fallback = std::nullopt) const
    {
        const QJsonValue v = m_object.value(member);
        if (v.isUndefined() && fallback)
            return *fallback;
        if (v.isUndefined())
            fail(QStringLiteral("missing"), member);
        if (!v.isString())
            fail(QStringLiteral("must be a string"), member);
        return v.toString();
    }

    // The range applies to written values; a fallback is returned as it is, so callers must pass a
    // sensible one.
    double number(const QString &member, std::optional<double> fallback, double min, double max) const
    {
        const QJsonValue v = m_object.value(member);
        if (v.isUndefined() && fallback)
            return *fallback;
        if (v.isUndefined())
            fail(QStringLiteral("missing"), member);
        if (!v.isDouble())
            fail(QStringLiteral("must be a number"), member);
        const double d = v.toDouble();
        // Written as a negated conjunction so that a NaN would fail too; the limits themselves are
        // allowed.
        if (!(d >= min && d <= max))
            fail(QStringLiteral("must be between %1 and %2").arg(min).arg(max), member);
        return d;
    }

    QColor colour(const QString &member, const QString &fallback) const
    {
        const QString name = string(member, fallback);
        // QColor::fromString also takes colour names and other lengths of hex, so the pattern
        // narrows the input to six digits first. The fallback passes through the same check.
        static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
        if (!hex.match(name).hasMatch())
            fail(QStringLiteral("must be a colour written #rrggbb"), member);
        return QColor::fromString(name);
    }

    // A path as written, made absolute against baseDir; must name a file.
    QString file(const QString &member, const QString &baseDir, const char *what) const
    {
        const QString written = string(member);
        if (written.isEmpty())
            fail(QStringLiteral("must not be empty"), member);
        // No file system names such a file; Qt would only warn and miss it.
        if (written.contains(QChar(u'\0')))
            fail(QStringLiteral("must not contain a NUL character"), member);
        // An absolute path ignores baseDir; a relative one is joined to it and its ".." steps are
        // folded: "../a.ttf" under /b/pages becomes /b/a.ttf. The check that follows also turns
        // down directories.
        const QString path = QDir::cleanPath(QDir(baseDir).absoluteFilePath(written));
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable())
            fail(QStringLiteral("cannot read %1 %2").arg(QLatin1String(what), path), member);
        return path;
    }

private:
    // Held by value, so a reader may be built from a temporary such as value.toObject().
    QJsonObject m_object;
    QString m_place;
};

// The known list is held by reference, so the optional passed in must outlive the rules. An unset
// optional turns the membership check off; a set but empty list makes each link fail.
struct LinkRules
{
    QString pageId;
    const std::optional<QStringList> &known;
};

// The id's form is checked first, then the link to the page itself, then membership, so the author
// sees the most basic mistake. It serves an item's "target" as well as the page's "next" and
// "previous".
QString readTarget(const ObjectReader &reader, const QString &member, const LinkRules &rules)
{
    const QString target = reader.string(member);
    if (!isSafeId(target))
        reader.fail(QStringLiteral("\"%1\" is not a page id").arg(target), member);
    if (target == rules.pageId)
        reader.fail(QStringLiteral("links the page to itself"), member);
    if (rules.known && !rules.known->contains(target))
        reader.fail(QStringLiteral("no page \"%1\" among the lesson's pages (%2)")
                        .arg(target, rules.known->join(QStringLiteral(", "))),
                    member);
    return target;
}

PageItem readItem(const QJsonValue &value, qsizetype line, qsizetype index, const QString &baseDir,
                  const LinkRules &rules)
{
    const QString place = itemPlace(line, index);
    if (!value.isObject())
        throw PageGenError(place + QStringLiteral(": must be an object"));
    const ObjectReader reader(value.toObject(), place, itemMembers);
    PageItem item;
    item.text = reader.string(QStringLiteral("text"));
    // Comes before the whitespace check so that a text of spaces alone is reported as empty rather
    // than as holding spaces.
    if (item.text.trimmed().isEmpty())
        reader.fail(QStringLiteral("must not be empty"), QStringLiteral("text"));
    if (item.text.contains(QRegularExpression(QStringLiteral("\\s"))))
        reader.fail(QStringLiteral("must be one word or letter group, without spaces"), QStringLiteral("text"));
    // The default id follows the 1-based place: the second item of the third line gets "3-2". A
    // written id may equal another item's default, which the caller's duplicate check catches.
    item.id = reader.string(QStringLiteral("id"), QStringLiteral("%1-%2").arg(line + 1).arg(index + 1));
    if (!isSafeId(item.id))
        reader.fail(QStringLiteral("may hold only letters, digits, '-' and '_'"), QStringLiteral("id"));
    item.label = reader.string(QStringLiteral("label"), item.text);

    // Counts presence, not value, so "speak": null still counts as a kind and then fails for its
    // type. Exactly one kind must be there, which lets the final else below assume "target".
    const int kinds = int(reader.has(QStringLiteral("speak"))) + int(reader.has(QStringLiteral("recording")))
        + int(reader.has(QStringLiteral("target")));
    if (kinds != 1)
        reader.fail(QStringLiteral("needs exactly one of \"speak\", \"recording\" and \"target\""));
    if (reader.has(QStringLiteral("speak"))) {
        item.speak = reader.string(QStringLiteral("speak"));
        if (item.speak.trimmed().isEmpty())
            reader.fail(QStringLiteral("must not be empty"), QStringLiteral("speak"));
    } else if (reader.has(QStringLiteral("recording"))) {
        item.recording = reader.file(QStringLiteral("recording"), baseDir, "recording");
        static const QStringList suffixes = {"ogg", "opus", "oga", "mp3", "m4a", "wav"};
        // Compares the part after the last dot in lower case, so "a.MP3" is accepted. The file's
        // existence has already been checked by then.
        if (!suffixes.contains(QFileInfo(item.recording).suffix().toLower()))
            reader.fail(QStringLiteral("must end in one of .%1").arg(suffixes.join(QStringLiteral(", ."))),
                        QStringLiteral("recording"));
    } else {
        item.targetPageId = readTarget(reader, QStringLiteral("target"), rules);
    }
    const QJsonValue join = reader.value(QStringLiteral("join"));
    if (!join.isUndefined() && !join.isBool())
        reader.fail(QStringLiteral("must be true or false"), QStringLiteral("join"));
    // An absent "join" is undefined here and becomes false; other non-boolean values were rejected
    // above.
    item.joinNext = join.toBool(false);
    return item;
}

// Needs d.width and d.height already set, as the default and the limits come from them. An 800 by
// 1200 page gets round(800 * 0.08) = 64 on each side.
PageMargins readMargins(const ObjectReader &page, const PageDescription &d)
{
    const QJsonValue v = page.value(QStringLiteral("margins"));
    const double fallback = std::round(std::min(d.width, d.height) * 0.08);
    if (v.isUndefined())
        return {fallback, fallback, fallback, fallback};
    if (v.isDouble()) {
        // One number serves all four sides, so its limit is half the shorter dimension.
        const double m = page.number(QStringLiteral("margins"), std::nullopt, 0, std::min(d.width, d.height) / 2.0);
        return {m, m, m, m};
    }
    if (!v.isObject())
        page.fail(QStringLiteral("must be a number or an object of top, right, bottom, left"),
                  QStringLiteral("margins"));
    // A side left out of the object keeps the default instead of becoming 0. Each side may reach
    // half of its own dimension, so the caller still has to check opposite sides together.
    const ObjectReader reader(v.toObject(), QStringLiteral("\"margins\""), {"top", "right", "bottom", "left"});
    PageMargins m;
    m.top = reader.number(QStringLiteral("top"), fallback, 0, d.height / 2.0);
    m.right = reader.number(QStringLiteral("right"), fallback, 0, d.width / 2.0);
    m.bottom = reader.number(QStringLiteral("bottom"), fallback, 0, d.height / 2.0);
    m.left = reader.number(QStringLiteral("left"), fallback, 0, d.width / 2.0);
    return m;
}

// A plain string is taken as the Arabic title. An object yields its languages in the fixed order
// ar, fr, en, whatever order they were written in, and an empty object fails.
QList<std::pair<QString, QString>> readTitle(const ObjectReader &page)
{
    const QJsonValue v = page.value(QStringLiteral("title"));
    if (v.isUndefined())
        page.fail(QStringLiteral("missing"), QStringLiteral("title"));
    if (v.isString())
        return {{QStringLiteral("ar"), v.toString()}};
    if (!v.isObject())
        page.fail(QStringLiteral("must be a string or an object of \"ar\", \"fr\", \"en\""), QStringLiteral("title"));
    const ObjectReader reader(v.toObject(), QStringLiteral("\"title\""), {"ar", "fr", "en"});
    QList<std::pair<QString, QString>> title;
    for (const QString language : {QStringLiteral("ar"), QStringLiteral("fr"), QStringLiteral("en")}) {
        if (reader.has(language))
            title.append({language, reader.string(language)});
    }
    if (title.isEmpty())
        page.fail(QStringLiteral("needs at least one language"), QStringLiteral("title"));
    return title;
}

} // namespace

bool isSafeId(const QString &id)
{
    // ASCII letters only; the plus sign makes an empty id fail, and "../a" fails on its dots and
    // slash. The pattern is compiled once and kept.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return safe.match(id).hasMatch();
}

PageDescription readPageDescription(const QByteArray &json, const QString &baseDir,
                                    const std::optional<QStringList> &knownPageIds)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Turns the byte offset into a 1-based row and column. At offset 4 in "{", newline, two
        // spaces, "x", one newline precedes, so the row is 2 and the column 4 - 2 + 1 = 3. With no
        // newline before it, lastIndexOf gives -1 and the column is offset + 1. Columns count
        // bytes, so Arabic text earlier in the row moves them further right than an editor shows.
        const QByteArray before = json.left(parseError.offset);
        const qsizetype row = before.count('\n') + 1;
        const qsizetype column = parseError.offset - (before.lastIndexOf('\n') + 1) + 1;
        throw PageGenError(QStringLiteral("malformed JSON at row %1, column %2: %3")
                               .arg(row)
                               .arg(column)
                               .arg(parseError.errorString()));
    }
    if (!document.isObject())
        throw PageGenError(QStringLiteral("the description must be a JSON object"));

    // The place is empty, so errors at page level name just the member.
    const ObjectReader page(document.object(), QString(), pageMembers);
    PageDescription d;
    d.id = page.string(QStringLiteral("id"));
    if (!isSafeId(d.id))
        page.fail(QStringLiteral("may hold only letters, digits, '-' and '_'"), QStringLiteral("id"));
    d.title = readTitle(page);
    // The cast drops any fraction; the loop below compares with the written number, so 100.5
    // becomes 100 and is refused. The range check comes before the cast and keeps the value well
    // inside int.
    d.width = int(page.number(QStringLiteral("width"), std::nullopt, 16, 8192));
    d.height = int(page.number(QStringLiteral("height"), std::nullopt, 16, 8192));
    // Named by its member, as every other error of the page is.
    for (const auto &[member, size] : {std::pair{QStringLiteral("width"), d.width},
                                       std::pair{QStringLiteral("height"), d.height}}) {
        if (size != page.value(member).toDouble())
            page.fail(QStringLiteral("must be a whole number of page units"), member);
    }
    d.background = page.colour(QStringLiteral("background"), QStringLiteral("#fffdf7"));
    d.ink = page.colour(QStringLiteral("ink"), QStringLiteral("#1c1b1a"));
    d.markColor = page.colour(QStringLiteral("markColor"), QStringLiteral("#177e79"));
    d.fontFile = page.file(QStringLiteral("font"), baseDir, "font file");
    // Must precede the members below, whose defaults and limits scale with it. A size of 40 gives
    // a line height of 80, a word spacing of 10 and a mark size of 36. Word spacing may be
    // negative, down to minus the font size.
    d.fontSize = page.number(QStringLiteral("fontSize"), std::nullopt, 4, d.height);
    d.lineHeight = page.number(QStringLiteral("lineHeight"), d.fontSize * 2, d.fontSize * 0.5, d.height);
    d.wordSpacing = page.number(QStringLiteral("wordSpacing"), d.fontSize * 0.25, -d.fontSize, d.width);
    d.hotspotMargin = page.number(QStringLiteral("hotspotMargin"), 4, 0, d.fontSize);
    d.markSize = page.number(QStringLiteral("markSize"), std::round(d.fontSize * 0.9), 8,
                             std::min(d.width, d.height) / 3.0);
    d.margins = readMargins(page, d);
    // Left and right of 50 each pass on a page 100 wide, but together they leave nothing, hence >=
    // rather than >.
    if (d.margins.left + d.margins.right >= d.width || d.margins.top + d.margins.bottom >= d.height)
        page.fail(QStringLiteral("leave no room for text"), QStringLiteral("margins"));

    const QString align = page.string(QStringLiteral("align"), QStringLiteral("center"));
    if (align == u"center")
        d.align = PageDescription::Align::Center;
    else if (align == u"right")
        d.align = PageDescription::Align::Right;
    else if (align == u"left")
        d.align = PageDescription::Align::Left;
    else
        page.fail(QStringLiteral("must be \"center\", \"right\" or \"left\""), QStringLiteral("align"));

    // Built once the page id is known, since the id is what exposes a link from the page to
    // itself.
    const LinkRules rules{d.id, knownPageIds};
    if (page.has(QStringLiteral("next")))
        d.nextPageId = readTarget(page, QStringLiteral("next"), rules);
    if (page.has(QStringLiteral("previous")))
        d.previousPageId = readTarget(page, QStringLiteral("previous"), rules);

    const QJsonValue lines = page.value(QStringLiteral("lines"));
    if (!lines.isArray())
        page.fail(lines.isUndefined() ? QStringLiteral("missing") : QStringLiteral("must be a list of lines"),
                  QStringLiteral("lines"));
    if (lines.toArray().isEmpty())
        page.fail(QStringLiteral("must hold at least one line"), QStringLiteral("lines"));
    // Spans all lines, because an id must be unique in the page and not just in its line.
    QSet<QString> ids;
    for (qsizetype l = 0; l < lines.toArray().size(); ++l) {
        const QJsonValue line = lines.toArray().at(l);
        if (!line.isArray())
            throw PageGenError(linePlace(l) + QStringLiteral(": must be a list of items"));
        // Refusing an empty line here is also what makes items.last() below valid.
        if (line.toArray().isEmpty())
            throw PageGenError(linePlace(l) + QStringLiteral(": is empty"));
        QList<PageItem> items;
        for (qsizetype i = 0; i < line.toArray().size(); ++i) {
            PageItem item = readItem(line.toArray().at(i), l, i, baseDir, rules);
            if (ids.contains(item.id))
                throw PageGenError(itemPlace(l, i) + QStringLiteral(": the id \"%1\" is already used").arg(item.id));
            // The id is stored before the item is moved into the list, after which it could no
            // longer be read from there.
            ids.insert(item.id);
            items.append(std::move(item));
        }
        // Joining reaches only to the next item of the same line, so the last one has nothing to
        // join. This runs after the whole line is read, so errors in its items are reported first.
        if (items.last().joinNext)
            throw PageGenError(itemPlace(l, items.size() - 1)
                               + QStringLiteral(": \"join\" needs a next item on the same line"));
        d.lines.append(std::move(items));
    }
    return d;
}
