/*
 * Presents either the videos or the pages of a stored lesson through one set of roles, with the
 * kind fixed at construction. Each accessor picks its list by that kind, and count() gives that
 * list's length, so a row checked against it is valid only for that list. Setting a lesson resets
 * all rows, while setting a language only refreshes texts.
 */
#include "app/lesson/lessonitems.h"

LessonItems::LessonItems(Kind kind, QObject *parent) : QAbstractListModel(parent), m_kind(kind) {}

void LessonItems::setLesson(const Lesson &lesson)
{
    beginResetModel();
    m_lesson = lesson;
    endResetModel();
}

void LessonItems::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    // Stored before the signals, since listeners re-read titles through titleAt(), which uses it.
    m_language = language;
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {TitleRole, LabelRole});
    emit languageChanged();
}

int LessonItems::count() const
{
    return int(m_kind == Kind::Videos ? m_lesson.videos.size() : m_lesson.pages.size());
}

QString LessonItems::titleAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_kind == Kind::Videos ? m_lesson.videos[row].title.inLanguage(m_language)
                                  : m_lesson.pages[row].title.inLanguage(m_language);
}

QString LessonItems::assetAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    // For a page the asset is its image.
    return m_kind == Kind::Videos ? m_lesson.videos[row].asset : m_lesson.pages[row].image;
}

QString LessonItems::idAt(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_kind == Kind::Videos ? m_lesson.videos[row].id : m_lesson.pages[row].id;
}

LessonPage LessonItems::pageAt(int row) const
{
    // The kind must be checked as well: count() would otherwise measure the videos, and a row
    // valid there could lie beyond the end of the pages.
    if (m_kind != Kind::Pages || row < 0 || row >= count())
        return {};
    return m_lesson.pages[row];
}

LessonVideo LessonItems::videoAt(int row) const
{
    if (m_kind != Kind::Videos || row < 0 || row >= count())
        return {};
    return m_lesson.videos[row];
}

int LessonItems::indexOf(const QString &itemId) const
{
    for (int row = 0; row < count(); ++row) {
        // Both branches are strings inside m_lesson, so the reference binds without a copy.
        const QString &id = m_kind == Kind::Videos ? m_lesson.videos[row].id : m_lesson.pages[row].id;
        if (id == itemId)
            return row;
    }
    return -1;
}

int LessonItems::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant LessonItems::data(const QModelIndex &index, int role) const
{
    // This check also guards the direct list access under ItemIdRole, which has no range test of
    // its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    switch (role) {
    case ItemIdRole:
        return m_kind == Kind::Videos ? m_lesson.videos[row].id : m_lesson.pages[row].id;
    case TitleRole:
        return titleAt(row);
    case LabelRole:
        // Row 0 titled "Intro" becomes "1. Intro". The title goes in last, so a "%1" inside it is
        // not taken for a placeholder.
        return QStringLiteral("%1. %2").arg(row + 1).arg(titleAt(row));
    case AssetRole:
        return assetAt(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> LessonItems::roleNames() const
{
    return {{ItemIdRole, "itemId"}, {TitleRole, "title"}, {LabelRole, "label"}, {AssetRole, "asset"}};
}
