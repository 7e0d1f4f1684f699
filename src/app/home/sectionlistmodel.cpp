/*
 * Joins the catalog's sections with completion counts from the progress store. Texts, styles and
 * totals are worked out on each data() call, while the done counts are cached in m_done, one entry
 * per section in catalog order. That cache also defines count(), so it must be refilled whenever
 * the catalog changes. The catalog and the store may be set in either order: each setter
 * recalculates with whatever the other has supplied so far.
 */
#include "app/home/sectionlistmodel.h"

#include "progress/learningprogress.h"
#include "app/home/sectionstyle.h"

SectionListModel::SectionListModel(QObject *parent) : QAbstractListModel(parent) {}

void SectionListModel::setCatalog(const Catalog *catalog)
{
    if (catalog == m_catalog)
        return;
    // Taken before m_done is cleared, since count() is the size of that list.
    const int before = count();
    beginResetModel();
    m_catalog = catalog;
    m_done.clear();
    if (catalog)
        for (const CourseSection &section : catalog->sections())
            m_done.append(doneIn(section));
    endResetModel();
    // Announced after the reset has ended, so that listeners find the new rows in place.
    if (count() != before)
        emit countChanged();
}

void SectionListModel::setProgress(LearningProgress *progress)
{
    if (!m_progress.reset(progress))
        return;
    m_progress.follow(&LearningProgress::completedChanged, this, &SectionListModel::refreshDone);
    m_progress.follow(&LearningProgress::languageChanged, this, &SectionListModel::refreshTexts);
    // The followed signals report later changes only, so the new store's current state is read
    // once here.
    refreshDone();
    refreshTexts();
}

const CourseSection *SectionListModel::sectionAt(int row) const
{
    // Rows are checked against m_done, which has one entry per catalog section. The pointer leads
    // into the catalog's own list and is not the caller's to delete.
    return m_catalog && row >= 0 && row < count() ? &m_catalog->sections()[row] : nullptr;
}

int SectionListModel::doneIn(const CourseSection &section) const
{
    // Without a store every section counts as untouched.
    if (!m_progress)
        return 0;
    int done = 0;
    for (const Lesson &lesson : section.lessons)
        done += m_progress->isCompleted(lesson.id) ? 1 : 0;
    return done;
}

void SectionListModel::refreshDone()
{
    // With no catalog m_done is empty, so the loop never reaches the null pointer.
    for (int row = 0; row < count(); ++row) {
        const int done = doneIn(m_catalog->sections()[row]);
        if (done == m_done[row])
            continue;
        // Stored before the signal, because views answer it by reading data(), which takes the
        // count from m_done.
        m_done[row] = done;
        emit dataChanged(index(row), index(row), {DoneRole, RatioRole});
    }
}

void SectionListModel::refreshTexts()
{
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {TitleRole, DescriptionRole});
}

// Built from roleNames(), so a role added there appears in the cards without a change here. A row
// out of range gives an empty map.
QVariantMap SectionListModel::card(int row) const
{
    QVariantMap values;
    if (!sectionAt(row))
        return values;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        values.insert(QString::fromLatin1(it.value()), data(index(row), it.key()));
    return values;
}

int SectionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SectionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int row = index.row();
    const CourseSection &section = m_catalog->sections()[row];
    const QString language = m_progress ? m_progress->language() : QStringLiteral("ar");
    const int total = int(section.lessons.size());
    switch (role) {
    case SectionIdRole:
        return section.id;
    case SectionIndexRole:
        return row;
    case TitleRole:
        return section.title.inLanguage(language);
    case DescriptionRole:
        return section.description.inLanguage(language);
    case TotalRole:
        return total;
    case DoneRole:
        return m_done[row];
    case RatioRole:
        // The cast avoids integer division: 3 of 4 lessons give 0.75, not 0. A section without
        // lessons gives 0.0 instead of dividing by zero.
        return total > 0 ? double(m_done[row]) / total : 0.0;
    case IconRole:
        return SectionStyle::iconFor(section.kind).name;
    case IconOutlinedRole:
        return SectionStyle::iconFor(section.kind).outlined;
    case AccentRole:
        return SectionStyle::accentFor(row);
    case NumberRole:
        return SectionStyle::numberLabel(row);
    default:
        return {};
    }
}

QHash<int, QByteArray> SectionListModel::roleNames() const
{
    return {
        {SectionIdRole, "sectionId"}, {SectionIndexRole, "sectionIndex"}, {TitleRole, "title"},
        {DescriptionRole, "description"}, {TotalRole, "total"}, {DoneRole, "done"},
        {RatioRole, "ratio"}, {IconRole, "icon"}, {IconOutlinedRole, "iconOutlined"},
        {AccentRole, "accent"}, {NumberRole, "number"},
    };
}
