#pragma once

// The immutable course model read from "assets/catalog.json".
// Every class is a value: lists are implicitly shared, so copies are cheap
// and QML receives them as value types.

#include <QList>
#include <QString>
#include <QtQmlIntegration>

#include <array>
#include <optional>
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

// One outline command: the letter and its 0, 2 or 4 operands.
struct PathCommand
{
    char letter = 'M';
    std::array<double, 4> operands{};

    int operandCount() const { return operandCountOf(letter); }
    // -1 for a letter that is not a command.
    static int operandCountOf(char letter)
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
    friend bool operator==(const PathCommand &, const PathCommand &) = default;
};

struct HitPath
{
    QString fillRule; // "evenOdd" or "nonZero"
    QList<PathCommand> commands;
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
    QList<SoundHotspot> hotspots;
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
