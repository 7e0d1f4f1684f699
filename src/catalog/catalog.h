#pragma once

#include "catalog/coursemodel.h"

#include <QByteArray>

#include <optional>
#include <stop_token>
#include <stdexcept>

class AssetBundle;

// A failure to read the catalog. Type errors name the member and the
// expected type; format errors carry fixed messages. path() tells where in
// the file the failure happened, e.g. "sections[0].lessons[2].pages[0].width".
class CatalogError : public std::runtime_error
{
public:
    enum class Kind { Type, Format, Read };
    CatalogError(Kind kind, const std::string &message, std::string path = {})
        : std::runtime_error(message), m_kind(kind), m_path(std::move(path)) {}
    Kind kind() const { return m_kind; }
    const std::string &path() const { return m_path; }

private:
    Kind m_kind;
    std::string m_path;
};

class Catalog
{
public:
    // All lessons, section by section, walked anew on each use.
    class LessonRange
    {
    public:
        class iterator
        {
        public:
            using value_type = Lesson;
            using difference_type = std::ptrdiff_t;
            using reference = const Lesson &;
            using pointer = const Lesson *;
            using iterator_category = std::forward_iterator_tag;
            iterator() = default;
            iterator(const QList<CourseSection> *sections, qsizetype section, qsizetype lesson)
                : m_sections(sections), m_section(section), m_lesson(lesson) { settle(); }
            reference operator*() const { return (*m_sections)[m_section].lessons[m_lesson]; }
            pointer operator->() const { return &**this; }
            iterator &operator++() { ++m_lesson; settle(); return *this; }
            iterator operator++(int) { auto copy = *this; ++*this; return copy; }
            bool operator==(const iterator &other) const
            { return m_section == other.m_section && m_lesson == other.m_lesson; }

        private:
            void settle()
            {
                while (m_sections && m_section < m_sections->size()
                       && m_lesson >= (*m_sections)[m_section].lessons.size()) {
                    ++m_section;
                    m_lesson = 0;
                }
            }
            const QList<CourseSection> *m_sections = nullptr;
            qsizetype m_section = 0;
            qsizetype m_lesson = 0;
        };
        explicit LessonRange(const QList<CourseSection> &sections) : m_sections(&sections) {}
        iterator begin() const { return iterator(m_sections, 0, 0); }
        iterator end() const { return iterator(m_sections, m_sections->size(), 0); }

    private:
        const QList<CourseSection> *m_sections;
    };

    Catalog() = default;
    explicit Catalog(QList<CourseSection> sections) : m_sections(std::move(sections)) {}
    Catalog(const Catalog &) = default;
    Catalog(Catalog &&) = default;
    Catalog &operator=(const Catalog &) = default;
    Catalog &operator=(Catalog &&) = default;
    // Hidden from the dynamic symbol table: Poppler (Studio's PDF import)
    // has a class of this name, and where a program exported this
    // destructor, Poppler's own code would call it on its catalog.
    Q_DECL_HIDDEN ~Catalog() = default;

    const QList<CourseSection> &sections() const { return m_sections; }
    LessonRange lessons() const { return LessonRange(m_sections); }
    // First lesson with that id in catalog order; nullptr when id is absent
    // or unknown.
    const Lesson *lessonById(const std::optional<QString> &id) const;

    // Parses a whole catalog file. Throws CatalogError; never returns a
    // partial catalog. A stop requested through stop ends the parse early
    // with JsonReadStopped, freeing what was built.
    static Catalog fromJsonText(const QByteArray &utf8, std::stop_token stop = {});
    // The bundle's catalog: parses "assets/catalog.json" from the bundle's
    // text cache until a parse succeeds, then returns that catalog again.
    static Catalog load(AssetBundle &bundle, std::stop_token stop = {});

private:
    QList<CourseSection> m_sections;
};
