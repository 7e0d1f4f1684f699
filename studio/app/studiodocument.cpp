/*
 * Keeps the opened bundle's sections, lessons and pages in one nested list and carries out every
 * edit on it. Callers name things by outline row: a method looks the row up, edits m_sections by
 * the indices found, and calls changed(), which rebuilds the outline and sends the signals. Row
 * numbers and row pointers are therefore good only until the next change. An import leaves this
 * thread to prepare its images and comes back through addPrepared, with ids in place of rows. A
 * save first lets the editors write back, then checks for missing recordings, then hands the
 * catalog to the workspace.
 */
#include "studiodocument.h"

#include "pagepreparing.h"
#include "studiotexts.h"
#include "threads/ownedthreadpool.h"

#include "catalog/qmlassets.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>

using namespace Qt::StringLiterals;
using Kind = BundleOutline::Kind;

namespace {

// The title of a row, for a const or a changeable list alike.
template <typename Sections>
auto &titleOf(Sections &sections, const BundleOutline::Row &row)
{
    // The returned reference is const or not as the list is: titleAt reads through a const list,
    // setTitle writes through a changeable one.
    auto &section = sections[row.section];
    if (row.kind == Kind::Section)
        return section.title;
    if (row.kind == Kind::Lesson)
        return section.lessons[row.lesson].title;
    return section.lessons[row.lesson].pages[row.page].title;
}

} // namespace

StudioDocument::StudioDocument(QObject *parent) : QObject(parent) {}

StudioDocument::~StudioDocument() = default;

QString StudioDocument::root() const
{
    return m_workspace ? m_workspace->root() : QString();
}

QString StudioDocument::text(QStringView key) const
{
    return StudioTexts::text(m_language, key);
}

void StudioDocument::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    // The outline is built for one language, so it is built again here. The bundle itself has not
    // changed and is not marked modified.
    m_outline.reset(m_sections, m_language);
    emit languageChanged();
}

void StudioDocument::setMessage(const QString &message)
{
    // Sent even when the text is the same, so a repeated failure is announced again.
    m_message = message;
    emit messageChanged();
}

bool StudioDocument::open(const QUrl &folder)
{
    // The pages being prepared belong to this bundle.
    if (m_importing) {
        setMessage(text(u"couldNotOpen").arg(text(u"importing")));
        return false;
    }
    QString problem;
    // Opened into a local first: if it fails, the bundle already open stays as it was, unsaved
    // changes included.
    auto workspace = BundleWorkspace::open(folder.isLocalFile() ? folder.toLocalFile() : folder.toString(), &problem);
    if (!workspace) {
        setMessage(text(u"couldNotOpen").arg(problem));
        return false;
    }
    m_workspace = std::move(workspace);
    // The preview's viewer reads the page, its image and recordings from here.
    if (QQmlEngine *engine = qmlEngine(this))
        QmlAssets::provide(*engine, m_workspace->bundle());
    m_sections = m_workspace->openedCatalog().sections();
    m_outline.reset(m_sections, m_language);
    m_modified = false;
    setMessage({});
    emit openedChanged();
    emit modifiedChanged();
    emit pagesChanged();
    return true;
}

QString StudioDocument::missingRecording() const
{
    // Stops at the first gap in book order. The third hotspot of a lesson's second page, if that
    // has no title, is reported in English as “Hotspot 3 of “Page 2” has no recording yet.”
    for (const CourseSection &section : m_sections) {
        for (const Lesson &lesson : section.lessons) {
            for (int p = 0; p < lesson.pages.size(); ++p) {
                const LessonPage &page = lesson.pages[p];
                for (int h = 0; h < page.soundHotspots.size(); ++h) {
                    if (page.soundHotspots[h].audio.isEmpty()) {
                        const QString title = page.title.inLanguage(m_language);
                        return text(u"noRecordingFor")
                            .arg(h + 1)
                            .arg(title.isEmpty() ? text(u"pageNumber").arg(p + 1) : title);
                    }
                }
            }
        }
    }
    return {};
}

bool StudioDocument::save()
{
    if (!m_workspace)
        return false;
    // Must come before the check and before catalog(): a directly connected editor writes its page
    // back within this call, and later its edit would miss the save.
    emit aboutToSave();
    if (const QString missing = missingRecording(); !missing.isEmpty()) {
        setMessage(text(u"couldNotSave").arg(missing));
        return false;
    }
    if (const QString problem = m_workspace->save(catalog()); !problem.isEmpty()) {
        setMessage(text(u"couldNotSave").arg(problem));
        return false;
    }
    m_modified = false;
    emit modifiedChanged();
    setMessage(text(u"saved"));
    return true;
}

void StudioDocument::discard()
{
    // The bundle as last saved, read again.
    if (m_modified && m_workspace)
        open(QUrl::fromLocalFile(m_workspace->root()));
}

void StudioDocument::changed()
{
    // Rebuilt before the signals go out, so that a slot asking for a row finds the new state.
    m_outline.reset(m_sections, m_language);
    if (!m_modified) {
        m_modified = true;
        emit modifiedChanged();
    }
    emit pagesChanged();
}

QString StudioDocument::newId(const QString &prefix, const QList<LessonPage> &pending) const
{
    // Sections, lessons and pages share one set of ids. With page-1 and page-3 taken, the next
    // page gets page-2: gaps are filled, so a removed item's id can come back.
    QSet<QString> taken;
    for (const LessonPage &page : pending)
        taken.insert(page.id);
    for (const CourseSection &section : m_sections) {
        taken.insert(section.id);
        for (const Lesson &lesson : section.lessons) {
            taken.insert(lesson.id);
            for (const LessonPage &page : lesson.pages)
                taken.insert(page.id);
        }
    }
    for (int n = 1;; ++n) {
        const QString id = prefix + u'-' + QString::number(n);
        if (!taken.contains(id))
            return id;
    }
}

int StudioDocument::addSection()
{
    if (!m_workspace)
        return -1;
    CourseSection section;
    section.id = newId(u"section"_s);
    m_sections << section;
    changed();
    return m_outline.rowOf({Kind::Section, int(m_sections.size()) - 1});
}

int StudioDocument::addLesson(int row)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at)
        return -1;
    // Copied, because changed() resets the outline the pointer came from, and the section is still
    // needed after that.
    const BundleOutline::Row where = *at;
    Lesson lesson;
    lesson.id = newId(u"lesson"_s);
    lesson.markValid();
    QList<Lesson> &lessons = m_sections[where.section].lessons;
    // On a section row the lesson goes last; on a lesson or page row it goes right after that
    // lesson, so from lesson 1 it gets index 2.
    const int index = where.kind == Kind::Section ? int(lessons.size()) : where.lesson + 1;
    lessons.insert(index, lesson);
    changed();
    return m_outline.rowOf({Kind::Lesson, where.section, index});
}

bool StudioDocument::importPages(int row, const QUrl &file, int dpi, const QString &pages)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    // A section row is refused as it names no lesson to put pages in. The m_importing test keeps
    // imports to one at a time, which the single flag relies on.
    if (!at || at->kind == Kind::Section || m_importing)
        return false;
    const QString path = file.isLocalFile() ? file.toLocalFile() : file.toString();
    const bool pdf = path.endsWith(u".pdf"_s, Qt::CaseInsensitive);
    // These values stay as they are for an image or an empty range, and then stand for all pages.
    int first = 0, count = -1;
    if (pdf && !pages.trimmed().isEmpty()) {
        const QStringList ends = pages.trimmed().split(u'-');
        // A single number needs no second end, so lastRead starts true for it and last takes the
        // value of first.
        bool firstRead = false, lastRead = ends.size() == 1;
        first = ends.first().trimmed().toInt(&firstRead) - 1;
        const int last = ends.size() == 2 ? ends.last().trimmed().toInt(&lastRead) - 1 : first;
        // “4-9” gives first 3, last 8 and count 6; “4” gives count 1. Refused are “0” (first
        // becomes -1), “9-4”, “1-2-3”, and “-3”, whose first part is empty.
        if (!firstRead || !lastRead || ends.size() > 2 || first < 0 || last < first) {
            setMessage(text(u"couldNotImport").arg(text(u"badPageRange").arg(pages)));
            return false;
        }
        count = last - first + 1;
    }
    // The pages go after the row's page, or at the end of its lesson; the
    // lesson is found again by its id, as rows may change meanwhile.
    const QString lessonId = m_sections[at->section].lessons[at->lesson].id;
    const QString afterPageId = at->kind == Kind::Page ? m_sections[at->section].lessons[at->lesson].pages[at->page].id
                                                       : QString();
    m_importing = true;
    emit importingChanged();
    // Static, so all documents share the pool and it outlives each of them.
    static OwnedThreadPool pool(1);
    // The document may be destroyed while the worker runs. The job uses copies of its inputs, and
    // the pointer is tested only back on the application's thread.
    QPointer<StudioDocument> self(this);
    pool.start([self, path, dpi, first, count, lessonId, afterPageId] {
        PreparedPages prepared = preparePages(path, dpi, first, count);
        // Posted to the application's thread, since m_sections and the outline are changed without
        // a lock.
        QMetaObject::invokeMethod(qApp, [self, prepared = std::move(prepared), lessonId, afterPageId] {
            if (self)
                self->addPrepared(prepared, lessonId, afterPageId);
        });
    });
    return true;
}

void StudioDocument::addPrepared(const PreparedPages &prepared, const QString &lessonId, const QString &afterPageId)
{
    // Cleared before any return, so that a failed import does not block the next one. As open()
    // refuses during an import, m_workspace is still the bundle the import was started for.
    m_importing = false;
    emit importingChanged();
    const auto fail = [this](const QString &problem) {
        setMessage(text(u"couldNotImport").arg(problem));
        emit pagesImported(-1);
    };
    if (!prepared.problem.isEmpty())
        return fail(prepared.problem);
    // No problem but no files either: no page was kept.
    if (prepared.files.isEmpty())
        return fail(text(u"emptyPage"));
    for (int s = 0; s < m_sections.size(); ++s) {
        for (int l = 0; l < m_sections[s].lessons.size(); ++l) {
            Lesson &lesson = m_sections[s].lessons[l];
            if (lesson.id != lessonId)
                continue;
            // The pages wait here until every file has been added, so a failure partway leaves the
            // lesson as it was. newId is given the list because it cannot find these pages in
            // m_sections yet; without it they would all get the same id.
            QList<LessonPage> added;
            for (int i = 0; i < prepared.files.size(); ++i) {
                LessonPage made;
                made.id = newId(u"page"_s, added);
                made.image = m_workspace->newPath(u"assets/pages"_s, lesson.id, u"png"_s);
                QString problem;
                if (!m_workspace->addFile(prepared.files[i], made.image, &problem))
                    return fail(problem);
                made.width = prepared.sizes[i].width();
                made.height = prepared.sizes[i].height();
                added << made;
            }
            // The end of the lesson is the default, and holds too if the page to follow was
            // removed meanwhile. After page index 1, two new pages take 2 and 3, and the old 2
            // becomes 4.
            int index = int(lesson.pages.size());
            for (int p = 0; p < lesson.pages.size(); ++p) {
                if (lesson.pages[p].id == afterPageId)
                    index = p + 1;
            }
            for (int i = 0; i < added.size(); ++i)
                lesson.pages.insert(index + i, added[i]);
            // Has to run before rowOf below, which can only find the new pages in a rebuilt
            // outline.
            changed();
            setMessage(prepared.emptyPages.isEmpty() ? QString()
                                                     : text(u"emptyPagesLeftOut").arg(prepared.emptyPages.join(u", "_s)));
            emit pagesImported(m_outline.rowOf({Kind::Page, s, l, index}));
            return;
        }
    }
    // The lesson went while its pages were being made.
    fail(text(u"lessonGone"));
}

bool StudioDocument::removeRow(int row)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at)
        return false;
    switch (at->kind) {
    case Kind::Section:
        m_sections.removeAt(at->section);
        break;
    case Kind::Lesson:
        m_sections[at->section].lessons.removeAt(at->lesson);
        break;
    case Kind::Page:
        m_sections[at->section].lessons[at->lesson].pages.removeAt(at->page);
        break;
    }
    changed();
    return true;
}

int StudioDocument::moveRow(int row, int by)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at || by == 0)
        return row;
    BundleOutline::Row moved = *at;
    // Moves an item within its own list, never into another section or lesson. It also updates the
    // index inside moved, so rowOf at the end looks for the new place. A step past either end,
    // such as -1 from index 0, changes nothing, and the caller gets its old row back.
    const auto move = [&](auto &list, int &index) {
        const int to = index + by;
        if (to < 0 || to >= list.size())
            return false;
        list.move(index, to);
        index = to;
        return true;
    };
    bool done = false;
    switch (moved.kind) {
    case Kind::Section:
        done = move(m_sections, moved.section);
        break;
    case Kind::Lesson:
        done = move(m_sections[moved.section].lessons, moved.lesson);
        break;
    case Kind::Page:
        done = move(m_sections[moved.section].lessons[moved.lesson].pages, moved.page);
        break;
    }
    if (!done)
        return row;
    changed();
    return m_outline.rowOf(moved);
}


QString StudioDocument::titleAt(int row) const
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at)
        return {};
    // Only the interface language's own entry: another language's title
    // would be saved under this one when edited.
    const LocalizedText &text = titleOf(m_sections, *at);
    for (const auto &[language, title] : text.texts()) {
        if (language == m_language)
            return title;
    }
    return {};
}

void StudioDocument::setTitle(int row, const QString &title)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    // An unchanged title must not mark the bundle modified. Clearing a title that has no entry in
    // this language counts as unchanged too.
    if (!at || titleAt(row) == title)
        return;
    LocalizedText &text = titleOf(m_sections, *at);
    QList<LocalizedText::Entry> entries = text.texts();
    // The old entry is dropped first, so a language has one entry at most, and an empty title
    // leaves it with none. Titles in other languages are kept.
    entries.removeIf([&](const LocalizedText::Entry &entry) { return entry.first == m_language; });
    if (!title.isEmpty())
        entries << LocalizedText::Entry{m_language, title};
    text = LocalizedText(entries);
    changed();
}

bool StudioDocument::isPage(int row) const
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    return at && at->kind == Kind::Page;
}

const LessonPage *StudioDocument::pageAt(int row) const
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at || at->kind != Kind::Page)
        return nullptr;
    // Points into m_sections, so it must not be kept across a change to the sections, lessons or
    // pages.
    return &m_sections[at->section].lessons[at->lesson].pages[at->page];
}

QList<LessonPage> StudioDocument::lessonPagesAt(int row) const
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at || at->kind == Kind::Section)
        return {};
    return m_sections[at->section].lessons[at->lesson].pages;
}

void StudioDocument::setPage(int row, const LessonPage &page)
{
    const BundleOutline::Row *at = m_outline.rowAt(row);
    if (!at || at->kind != Kind::Page)
        return;
    // Does not go through changed(): the outline is not rebuilt and pagesChanged is not sent, so
    // an editor storing its own page is not told that it changed underneath.
    m_sections[at->section].lessons[at->lesson].pages[at->page] = page;
    if (!m_modified) {
        m_modified = true;
        emit modifiedChanged();
    }
}
