#pragma once

// The immutable course model read from "assets/catalog.json".
// Every class is a value: lists are implicitly shared, so copies are cheap
// and QML receives them as value types.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtQmlIntegration>

#include <iterator>
#include <optional>
#include <span>
#include <utility>

class LocalizedText
{
    Q_GADGET
    QML_VALUE_TYPE(localizedText)
public:
    using Entry = std::pair<QString, QString>;

    LocalizedText() = default;
    explicit LocalizedText(QList<Entry> texts) : m_texts(std::move(texts)) {}

    // Requested language, then "ar", then "en", then the first entry, else "".
    Q_INVOKABLE QString inLanguage(const QString &language) const;

    const QList<Entry> &texts() const { return m_texts; }
    bool isEmpty() const { return m_texts.isEmpty(); }

private:
    QList<Entry> m_texts;
};

// A hotspot's outline: a fill rule and commands, each a letter with 0, 2 or
// 4 operands. Outlines are most of a curriculum, so the letters are one byte
// each in one array and only the operands the commands have are kept, in
// another.
class HitPath
{
    Q_GADGET
public:
    enum class FillRule : quint8 { EvenOdd, NonZero };
    Q_ENUM(FillRule)

    // One command, viewed in place: valid while its outline lives.
    struct Command
    {
        char letter = 'M';
        std::span<const double> operands;
    };

    class const_iterator
    {
    public:
        using value_type = Command;
        using difference_type = std::ptrdiff_t;
        using reference = Command;
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::forward_iterator_tag;
        const_iterator() = default;
        const_iterator(const char *letter, const double *operand) : m_letter(letter), m_operand(operand) {}
        Command operator*() const { return {*m_letter, {m_operand, std::size_t(operandCountOf(*m_letter))}}; }
        const_iterator &operator++()
        {
            m_operand += operandCountOf(*m_letter++);
            return *this;
        }
        const_iterator operator++(int)
        {
            auto copy = *this;
            ++*this;
            return copy;
        }
        bool operator==(const const_iterator &other) const { return m_letter == other.m_letter; }

    private:
        const char *m_letter = nullptr;
        const double *m_operand = nullptr;
    };

    HitPath() = default;
    // Every letter must be a command, and operands exactly theirs in order.
    HitPath(FillRule fillRule, QByteArray letters, QList<double> operands);

    FillRule fillRule() const { return m_fillRule; }
    // One letter per command.
    const QByteArray &letters() const { return m_letters; }
    // The operands of all commands, one after the other.
    const QList<double> &operands() const { return m_operands; }
    qsizetype commandCount() const { return m_letters.size(); }
    bool isEmpty() const { return m_letters.isEmpty(); }

    const_iterator begin() const { return {m_letters.constData(), m_operands.constData()}; }
    const_iterator end() const { return {m_letters.constData() + m_letters.size(), nullptr}; }

    // 2 for M and L, 4 for Q, 0 for Z; -1 for a letter that is not a command.
    static constexpr int operandCountOf(char letter)
    {
        switch (letter) {
        case 'M':
        case 'L':
            return 2;
        case 'Q':
            return 4;
        case 'Z':
            return 0;
        default:
            return -1;
        }
    }

    friend bool operator==(const HitPath &, const HitPath &) = default;

private:
    QByteArray m_letters;
    QList<double> m_operands;
    FillRule m_fillRule = FillRule::EvenOdd;
};

struct SoundHotspot
{
    QString id;
    double x = 0, y = 0, width = 0, height = 0;
    QString audio;
    std::optional<QString> label;
    std::optional<QList<HitPath>> hitPaths;
};

struct NavigationHotspot
{
    double x = 0, y = 0, width = 0, height = 0;
    QString targetPageId;
    std::optional<QList<HitPath>> hitPaths;
};

class LessonPage
{
    Q_GADGET
    QML_VALUE_TYPE(lessonPage)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(double width MEMBER width CONSTANT)
    Q_PROPERTY(double height MEMBER height CONSTANT)
    Q_PROPERTY(QString image MEMBER image CONSTANT)
public:
    Q_INVOKABLE QString titleIn(const QString &language) const { return title.inLanguage(language); }

    QString id;
    LocalizedText title;
    double width = 0, height = 0;
    QString image;
    QList<SoundHotspot> soundHotspots; // "hotspots" in the catalog
    QList<NavigationHotspot> navigationHotspots;
};

class LessonVideo
{
    Q_GADGET
    QML_VALUE_TYPE(lessonVideo)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString asset MEMBER asset CONSTANT)
public:
    Q_INVOKABLE QString titleIn(const QString &language) const { return title.inLanguage(language); }

    QString id;
    LocalizedText title;
    QString asset;
};

class Lesson
{
    Q_GADGET
    QML_VALUE_TYPE(lesson)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString sourceUrl MEMBER sourceUrl CONSTANT)
    Q_PROPERTY(int videoCount READ videoCount CONSTANT)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)
public:
    Q_INVOKABLE QString titleIn(const QString &language) const { return title.inLanguage(language); }
    Q_INVOKABLE QString summaryIn(const QString &language) const { return summary.inLanguage(language); }
    int videoCount() const { return int(videos.size()); }
    int pageCount() const { return int(pages.size()); }
    // A default-constructed lesson stands for "no lesson" in QML.
    bool isValid() const { return m_valid; }
    void markValid() { m_valid = true; }

    QString id;
    LocalizedText title;
    LocalizedText summary;
    QString sourceUrl;
    QList<LessonVideo> videos;
    QList<LessonPage> pages;

private:
    bool m_valid = false;
};

class CourseSection
{
    Q_GADGET
    QML_VALUE_TYPE(courseSection)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(int lessonCount READ lessonCount CONSTANT)
public:
    Q_INVOKABLE QString titleIn(const QString &language) const { return title.inLanguage(language); }
    Q_INVOKABLE QString descriptionIn(const QString &language) const { return description.inLanguage(language); }
    int lessonCount() const { return int(lessons.size()); }

    QString id;
    LocalizedText title;
    LocalizedText description;
    QString kind = QStringLiteral("course");
    QList<Lesson> lessons;
};
