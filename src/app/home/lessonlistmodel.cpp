/*
 * Keeps the rows of a lesson list in step with two sources: the lessons handed to setLessons, and
 * the flags and language of the store. setLessons compares the new list with the current rows and
 * emits the removals and insertions between them, or a reset when the order conflicts. Store
 * signals lead to refreshFlags or refreshTexts, which emit dataChanged for the roles concerned.
 * Flags are cached in the rows, while titles and details are worked out in data() at each request.
 */
#include "app/home/lessonlistmodel.h"

#include "progress/learningprogress.h"
#include "app/home/lessontext.h"

#include <QHash>
#include <QSet>

LessonListModel::LessonListModel(QObject *parent) : QAbstractListModel(parent) {}

void LessonListModel::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_progress.follow(&LearningProgress::completedChanged, this, &LessonListModel::refreshFlags);
    m_progress.follow(&LearningProgress::favoritesChanged, this, &LessonListModel::refreshFlags);
    m_progress.follow(&LearningProgress::languageChanged, this, &LessonListModel::refreshTexts);
    // The new store's present state may differ from what the rows show, and no signal announces
    // that difference.
    refreshFlags();
    refreshTexts();
}

LessonListModel::Row LessonListModel::rowFor(const Lesson *lesson) const
{
    // Without a store both flags stay false, so setting a null store clears them through
    // refreshFlags.
    Row row{lesson};
    if (m_progress) {
        row.completed = m_progress->isCompleted(lesson->id);
        row.favorite = m_progress->isFavorite(lesson->id);
    }
    return row;
}

bool LessonListModel::keepsOrder(const QList<const Lesson *> &lessons) const
{
    // Maps each lesson, by address, to its place in the new list; places of the surviving rows
    // must rise strictly. Rows A B C against a new list C A give 1, skipped, 0, so the order is
    // broken; against A D C they give 0, skipped, 2, so it holds.
    QHash<const Lesson *, qsizetype> position;
    position.reserve(lessons.size());
    for (qsizetype i = 0; i < lessons.size(); ++i)
        position.insert(lessons[i], i);
    qsizetype last = -1;
    for (const Row &row : m_rows) {
        const auto found = position.constFind(row.lesson);
        if (found == position.cend())
            continue;
        if (*found <= last)
            return false;
        last = *found;
    }
    return true;
}

void LessonListModel::setLessons(const QList<const Lesson *> &lessons)
{
    const qsizetype before = m_rows.size();
    if (!keepsOrder(lessons)) {
        beginResetModel();
        m_rows.clear();
        for (const Lesson *lesson : lessons)
            m_rows.append(rowFor(lesson));
        endResetModel();
        if (m_rows.size() != before)
            emit countChanged();
        return;
    }

    // Rows that go, in runs from the end so indexes stay valid.
    const QSet<const Lesson *> kept(lessons.cbegin(), lessons.cend());
    for (qsizetype i = m_rows.size() - 1; i >= 0;) {
        if (kept.contains(m_rows[i].lesson)) {
            --i;
            continue;
        }
        // With rows A B C D and only A kept, last is 3 and i stops at 0, so rows 1 to 3 go in one
        // removal.
        const qsizetype last = i;
        while (i >= 0 && !kept.contains(m_rows[i].lesson))
            --i;
        beginRemoveRows({}, int(i + 1), int(last));
        m_rows.remove(i + 1, last - i);
        endRemoveRows();
    }

    // What is left is in the new order; the new lessons go in between.
    qsizetype row = 0;
    for (qsizetype n = 0; n < lessons.size();) {
        if (row < m_rows.size() && m_rows[row].lesson == lessons[n]) {
            ++row;
            ++n;
            continue;
        }
        // Gathers new lessons up to the one the current row shows. With rows A D and a new list A
        // B C D, n runs from 1 to 3, B and C become rows 1 and 2, and row moves on to 3, where D
        // now is.
        const qsizetype first = n;
        while (n < lessons.size() && !(row < m_rows.size() && m_rows[row].lesson == lessons[n]))
            ++n;
        beginInsertRows({}, int(row), int(row + (n - first) - 1));
        QList<Row> added;
        added.reserve(n - first);
        for (qsizetype k = first; k < n; ++k)
            added.append(rowFor(lessons[k]));
        // Opening the whole gap at once moves the rows behind it a single time.
        m_rows.insert(row, added.size(), Row{});
        std::copy(added.cbegin(), added.cend(), m_rows.begin() + row);
        endInsertRows();
        row += n - first;
    }
    // As many insertions as removals leave the count unchanged, so nothing is emitted then.
    if (m_rows.size() != before)
        emit countChanged();
}

const Lesson *LessonListModel::lessonAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].lesson : nullptr;
}

int LessonListModel::rowOf(const QString &lessonId) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].lesson->id == lessonId)
            return int(i);
    return -1;
}

void LessonListModel::refreshFlags()
{
    QList<bool> completedChanged(m_rows.size(), false);
    QList<bool> favoriteChanged(m_rows.size(), false);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const Row fresh = rowFor(m_rows[i].lesson);
        completedChanged[i] = fresh.completed != m_rows[i].completed;
        favoriteChanged[i] = fresh.favorite != m_rows[i].favorite;
        m_rows[i] = fresh;
    }
    // Emitted after the loop, so that a view reading data() in response finds all rows up to date.
    // Separate lists keep a change of one flag from being reported for the other.
    emitChangedRuns(completedChanged, {CompletedRole});
    emitChangedRuns(favoriteChanged, {FavoriteRole});
}

void LessonListModel::refreshTexts()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size() - 1)), {TitleRole, DetailRole});
}

void LessonListModel::emitChangedRuns(const QList<bool> &changed, const QList<int> &roles)
{
    for (qsizetype i = 0; i < changed.size();) {
        if (!changed[i]) {
            ++i;
            continue;
        }
        // Flags 0 1 1 0 1 give two signals, one for rows 1 to 2 and one for row 4.
        const qsizetype first = i;
        while (i < changed.size() && changed[i])
            ++i;
        emit dataChanged(index(int(first)), index(int(i - 1)), roles);
    }
}

int LessonListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LessonListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const QString language = m_progress ? m_progress->language() : QStringLiteral("ar");
    switch (role) {
    case LessonIdRole:
        return row.lesson->id;
    case LessonRole:
        return QVariant::fromValue(*row.lesson);
    case TitleRole:
        return row.lesson->title.inLanguage(language);
    case DetailRole:
        return LessonText::detailLine(*row.lesson, language);
    case CompletedRole:
        return row.completed;
    case FavoriteRole:
        return row.favorite;
    default:
        return {};
    }
}

QHash<int, QByteArray> LessonListModel::roleNames() const
{
    return {
        {LessonIdRole, "lessonId"},   {LessonRole, "lesson"},       {TitleRole, "title"},
        {DetailRole, "detail"},       {CompletedRole, "completed"}, {FavoriteRole, "favorite"},
    };
}
