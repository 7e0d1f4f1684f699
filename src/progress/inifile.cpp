/*
 * Parses INI bytes into sections of raw entries, looks a key up in the General section, and builds
 * the file anew with one text replaced. parse() calls nextLine() until the data ends and leaves
 * the entries undecoded, so that value() decodes on demand and withText() can copy the others as
 * they were read. escapedText() and decodeValue() are two halves of one format and have to change
 * together.
 */
#include "progress/inifile.h"

#include <QStringList>

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The next logical line, split as QSettings splits them: leading blanks and
// comment lines (';' first) skipped, quoted text and escaped line breaks
// kept inside the line, an unquoted ';' ending it. equals is the first
// unquoted '='; open tells that a quote was still open at the end of the
// data. False at the end of the data.
bool nextLine(QByteArrayView data, qsizetype &pos, qsizetype &start, qsizetype &length, qsizetype &equals,
              bool &open)
{
    const qsizetype size = data.size();
    bool inQuotes = false;
    equals = -1;
    start = pos;
    while (start < size && isSpace(data[start]))
        ++start;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i++];
        if (!isSpecial(c))
            continue;
        if (c == '=') {
            if (!inQuotes && equals == -1)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size) {
                    const char next = data[i];
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            // A ';' as the first character starts a comment: the rest of its line and the blanks
            // after it are passed over, and the search starts again at the next text.
            if (i == start + 1) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && isSpace(data[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                // Leaves pos on the ';', so the next call takes the rest as a comment: "a=1;b=2"
                // gives the line "a=1", and b is not read.
                --i;
                break;
            }
        }
    }
    pos = i;
    length = i - start;
    open = inQuotes;
    return length > 0;
}

void chopTrailingBlanks(QString &text, qsizetype limit)
{
    qsizetype n = text.size();
    while (n > limit && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    text.truncate(n);
}

// A value as QSettings decodes it: escapes, quotes, and unquoted commas that
// make a list.
QVariant decodeValue(QByteArrayView value)
{
    QString text;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // The length of text that trimming must not touch. It moves up after each escape, so "a\t"
    // followed by two spaces keeps the tab and loses the spaces.
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const qsizetype size = value.size();
    const auto skipBlanks = [&] {
        while (i < size && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        chopLimit = text.size();
    };
    skipBlanks();
    while (i < size) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= size)
                break;
            const char escaped = value[i++];
            static constexpr char codes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                                {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                                {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool simple = false;
            for (const auto &code : codes) {
                if (escaped == code[0]) {
                    text += QLatin1Char(code[1]);
                    simple = true;
                    break;
                }
            }
            if (simple) {
                chopLimit = text.size();
                continue;
            }
            // Takes all the hex digits that follow, not just two, and keeps the low 16 bits: \x41b
            // is the single unit U+041B.
            if (escaped == 'x' && i < size && hexValue(value[i]) >= 0) {
                char16_t unit = 0;
                while (i < size && hexValue(value[i]) >= 0)
                    unit = char16_t((unit << 4) + hexValue(value[i++]));
                text += QChar(unit);
            } else if (escaped >= '0' && escaped <= '7') {
                char16_t unit = char16_t(escaped - '0');
                while (i < size && value[i] >= '0' && value[i] <= '7')
                    unit = char16_t((unit << 3) + (value[i++] - '0'));
                text += QChar(unit);
            } else if (escaped == '\n' || escaped == '\r') {
                if (i < size && (value[i] == '\n' || value[i] == '\r') && value[i] != escaped)
                    ++i;
            }
            chopLimit = text.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingBlanks(text, chopLimit);
            isList = true;
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // Starts past c, which may be a comma inside quotes; starting at i, the loop would not
            // advance. The run stops only at ASCII bytes, so no UTF-8 sequence is cut.
            qsizetype j = i + 1;
            while (j < size && value[j] != '\\' && value[j] != '"' && value[j] != ',')
                ++j;
            text += QString::fromUtf8(value.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopTrailingBlanks(text, chopLimit);
    // One comma is enough for a list: "a," reads as "a" and an empty text.
    if (isList) {
        list.append(text);
        return list;
    }
    // QSettings' own markers for values that are not plain text.
    if (text.startsWith(u'@') && text.endsWith(u')')) {
        if (text.startsWith(u"@ByteArray("))
            return text.sliced(11).chopped(1).toLatin1();
        if (text.startsWith(u"@String("))
            return text.sliced(8).chopped(1);
        if (text == u"@Invalid()")
            return QVariant();
        // These types are not decoded. The placeholder is a QByteArray, not a QString, so it is
        // not mistaken for text: LearningProgress::load() counts such a record as damaged.
        for (const char16_t *marker : {u"@Variant(", u"@DateTime(", u"@Rect(", u"@Size(", u"@Point("}) {
            if (text.startsWith(QStringView(marker)))
                return QVariant(QByteArray("<not text>"));
        }
    }
    // Undoes the '@' that escapedText() puts in front: "@home" is stored as "@@home".
    if (text.startsWith(u"@@"))
        return text.sliced(1);
    return text;
}

#ifdef Q_OS_WIN
constexpr QByteArrayView lineBreak = "\r\n";
#else
constexpr QByteArrayView lineBreak = "\n";
#endif

} // namespace

IniFile IniFile::parse(QByteArrayView bytes)
{
    IniFile file;
    // Left in place, a UTF-8 byte order mark would become part of the first key or hide the '[' of
    // the first header.
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes = bytes.sliced(3);
    // General takes index 0 even for empty input; value() and withText() rely on that.
    file.m_sections.append(Section{});
    qsizetype current = 0;
    qsizetype pos = 0, start = 0, length = 0, equals = -1;
    bool open = false;
    while (nextLine(bytes, pos, start, length, equals, open)) {
        const QByteArrayView line = bytes.sliced(start, length);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            if (close < 0) {
                // Its entries still read, into the section it names.
                file.m_damaged = true;
            }
            const QByteArrayView name = line.sliced(1, (close < 0 ? length : close) - 1).trimmed();
            // A General header leads back to section 0, so its entries gather there wherever they
            // stand in the file.
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                current = 0;
            } else {
                // A whole header keeps its bytes: what follows its ']' may
                // close a quote that its name opens, and the line must split
                // the same way when written back.
                const QByteArray header = close < 0 ? "[" + name.toByteArray() + "]" : line.toByteArray();
                file.m_sections.append(Section{header, {}});
                current = file.m_sections.size() - 1;
            }
            continue;
        }
        if (equals < 0) {
            file.m_damaged = true;
            continue;
        }
        Entry entry;
        entry.key = bytes.sliced(start, equals - start).trimmed().toByteArray();
        entry.line = line.toByteArray();
        // equals and start count from the beginning of the data, valueStart from that of the line:
        // for "key=v" at 10, equals is 13 and valueStart 4.
        entry.valueStart = equals + 1 - start;
        entry.open = open;
        file.m_sections[current].entries.append(std::move(entry));
    }
    return file;
}

QVariant IniFile::value(QByteArrayView key) const
{
    const QList<Entry> &entries = m_sections.first().entries;
    // Searches backwards, so the last of several equal keys wins. "key=" gives a valid empty text,
    // a missing key an invalid QVariant.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it) {
        if (it->key == key)
            return decodeValue(it->value());
    }
    return QVariant();
}

QByteArray IniFile::escapedText(const QString &text)
{
    // A text that begins with '@' would read as one of QSettings' markers.
    const QString value = text.startsWith(u'@') ? u'@' + text : text;
    QByteArray out;
    out.reserve(value.size() * 3 / 2 + 2);
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    qsizetype runStart = -1; // of characters written as UTF-8
    // Converts a run in one go, so both halves of a surrogate pair reach toUtf8() together; a half
    // on its own would be replaced.
    const auto flushRun = [&](qsizetype end) {
        if (runStart >= 0)
            out += QStringView(value).sliced(runStart, end - runStart).toUtf8();
        runStart = -1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // decodeValue() reads on through all digits after \x or \0, so a digit right behind one is
        // escaped too: NUL followed by "1b" becomes \0\x31\x62. The flag stays set here, as the
        // new escape would take in the next digit just the same.
        if (escapeNextIfDigit && isHexDigit(c)) {
            flushRun(i);
            out += "\\x" + QByteArray::number(c, 16);
            continue;
        }
        escapeNextIfDigit = false;
        const char *escape = nullptr;
        switch (c) {
        case '\0': escape = "\\0"; escapeNextIfDigit = true; break;
        case '\a': escape = "\\a"; break;
        case '\b': escape = "\\b"; break;
        case '\f': escape = "\\f"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        case '\t': escape = "\\t"; break;
        case '\v': escape = "\\v"; break;
        case '"': escape = "\\\""; break;
        case '\\': escape = "\\\\"; break;
        default:
            break;
        }
        if (escape) {
            flushRun(i);
            out += escape;
        } else if (c <= 0x1f) {
            flushRun(i);
            out += "\\x" + QByteArray::number(c, 16);
            escapeNextIfDigit = true;
        } else if (c < 0x80) {
            flushRun(i);
            out += char(c);
        } else if (runStart < 0) {
            runStart = i;
        }
    }
    flushRun(value.size());
    // Unquoted, ';' would end the line, ',' would make a list and outer spaces would be trimmed.
    // Tabs are already escaped by now.
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' ')) {
        out.prepend('"');
        out.append('"');
    }
    return out;
}

QByteArray IniFile::withText(QByteArrayView key, const QString &text) const
{
    QByteArray out;
    out += "[General]";
    out += lineBreak;
    out += key;
    out += '=';
    out += escapedText(text);
    out += lineBreak;
    // An entry whose quote runs to the end of the file must stay last, or
    // it takes in the sections written after it; no line break follows it,
    // which would join its text.
    const Entry *openEntry = nullptr;
    bool openInGeneral = false;
    bool sectionsWritten = false;
    for (qsizetype s = 0; s < m_sections.size(); ++s) {
        const Section &section = m_sections[s];
        if (s > 0) {
            if (section.entries.isEmpty())
                continue;
            out += lineBreak;
            out += section.header;
            out += lineBreak;
            sectionsWritten = true;
        }
        for (const Entry &entry : section.entries) {
            // Drops all old entries of the key: a later line wins on reading, so one left over
            // would hide the new text. The same key in another section stays.
            if (s == 0 && entry.key == key)
                continue;
            if (entry.open) {
                // One pointer is enough: an open quote runs to the end of the data, so only the
                // last entry can be open.
                openEntry = &entry;
                openInGeneral = s == 0;
                continue;
            }
            out += entry.line;
            out += lineBreak;
        }
    }
    if (openEntry) {
        // Other headers now stand between this entry and its section, so General is opened again;
        // parse() puts both parts into section 0. An open entry of another section needs no new
        // header, as its own was the last one written.
        if (openInGeneral && sectionsWritten) {
            out += lineBreak;
            out += "[General]";
            out += lineBreak;
        }
        out += openEntry->line;
    }
    return out;
}
