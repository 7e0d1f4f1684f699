/*
 * Joins the store's quiz results with the catalog's pages. setCatalog indexes the pages by id;
 * refresh looks up each result there and drops those whose page is unknown. It then compares the
 * outcome with the current rows and emits changes to single rows, an appended run or a reset. Rows
 * point into the catalog, so setCatalog empties them before it builds the new index.
 */
#include "app/home/quizresultmodel.h"

#include "progress/learningprogress.h"

QuizResultModel::QuizResultModel(QObject *parent) : QAbstractListModel(parent) {}

void QuizResultModel::setCatalog(const Catalog *catalog)
{
    beginResetModel();
    m_rows.clear();
    m_pages.clear();
    if (catalog)
        for (const Lesson &lesson : catalog->lessons())
            for (const LessonPage &page : lesson.pages)
                m_pages.insert(page.id, Place{&lesson, &page});
    endResetModel();
    emit countChanged();
    // Runs once the index is complete. Empty rows are a prefix of anything, so the results arrive
    // as one insertion, not a second reset.
    refresh();
}

void QuizResultModel::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_progress.follow(&LearningProgress::quizResultsChanged, this, &QuizResultModel::refresh);
    m_progress.follow(&LearningProgress::languageChanged, this, &QuizResultModel::refreshTexts);
    refresh();
}

void QuizResultModel::refresh()
{
    QList<Row> fresh;
    // Without a store fresh stays empty, so any rows left fail the prefix test and a reset clears
    // them.
    if (m_progress) {
        for (const QuizResult &result : m_progress->quizResultList())
            if (const Place place = m_pages.value(result.pageId); place.page)
                fresh.append(Row{place, result.correct, result.total});
    }
    // The store only replaces scores in place or appends pages, so the old
    // rows are normally a prefix of the new ones.
    const bool prefix = fresh.size() >= m_rows.size()
        && std::equal(m_rows.cbegin(), m_rows.cend(), fresh.cbegin(),
                      [](const Row &a, const Row &b) { return a.place.page == b.place.page; });
    // For rows A B, fresh pages A B C pass the test, while B A or A alone lead here.
    if (!prefix) {
        beginResetModel();
        m_rows = fresh;
        endResetModel();
        emit countChanged();
        return;
    }
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].correct == fresh[i].correct && m_rows[i].total == fresh[i].total)
            continue;
        // Stored before the signal, because views read data() in response.
        m_rows[i] = fresh[i];
        emit dataChanged(index(int(i)), index(int(i)), {CorrectRole, TotalRole});
    }
    // The loop above replaced scores without changing the number of rows, so the old size is still
    // the first new index: 2 old and 5 fresh rows insert rows 2 to 4.
    if (fresh.size() > m_rows.size()) {
        beginInsertRows({}, int(m_rows.size()), int(fresh.size() - 1));
        m_rows.append(fresh.mid(m_rows.size()));
        endInsertRows();
        emit countChanged();
    }
}

void QuizResultModel::refreshTexts()
{
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {TitleRole, LessonTitleRole});
}

int QuizResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant QuizResultModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows[index.row()];
    const QString language = m_progress ? m_progress->language() : QStringLiteral("ar");
    switch (role) {
    case PageIdRole:
        return row.place.page->id;
    case TitleRole:
        return row.place.page->title.inLanguage(language);
    case LessonTitleRole:
        return row.place.lesson->title.inLanguage(language);
    case CorrectRole:
        return row.correct;
    case TotalRole:
        return row.total;
    default:
        return {};
    }
}

QHash<int, QByteArray> QuizResultModel::roleNames() const
{
    return {{PageIdRole, "pageId"}, {TitleRole, "title"}, {LessonTitleRole, "lessonTitle"}, {CorrectRole, "correct"}, {TotalRole, "total"}};
}
