/*
 * Slices a flat section model into grid rows of m_columns cards each, computing them on demand
 * instead of storing them. Row r starts at section r * m_columns, and data() collects the cards
 * from there through SectionListModel::card(). Signals from the source model are translated into
 * row changes or full resets, so the source must have changed before they arrive here.
 */
#include "app/home/sectiongridrows.h"

#include "app/home/sectionlistmodel.h"

SectionGridRows::SectionGridRows(QObject *parent) : QAbstractListModel(parent) {}

void SectionGridRows::setSections(SectionListModel *sections)
{
    if (sections == m_sections)
        return;
    // Without this the previous model would go on resetting and updating rows it no longer
    // supplies.
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    beginResetModel();
    m_sections = sections;
    if (sections) {
        m_connections = {
            connect(sections, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &from, const QModelIndex &to) {
                        // Integer division maps sections to rows: with 3 columns, sections 4 to 7
                        // refresh rows 1 to 2. FirstRole depends on position alone, so it is left
                        // out.
                        emit dataChanged(index(from.row() / m_columns), index(to.row() / m_columns), {CardsRole});
                    }),
            connect(sections, &QAbstractItemModel::modelReset, this, &SectionGridRows::regroup),
            connect(sections, &QAbstractItemModel::rowsInserted, this, &SectionGridRows::regroup),
            connect(sections, &QAbstractItemModel::rowsRemoved, this, &SectionGridRows::regroup),
        };
    }
    endResetModel();
    emit sectionsChanged();
}

void SectionGridRows::setColumns(int columns)
{
    // At least one column, because rowCount() and the lambda above divide by it.
    columns = qMax(1, columns);
    if (columns == m_columns)
        return;
    beginResetModel();
    m_columns = columns;
    endResetModel();
    emit columnsChanged();
}

// An empty reset is enough, as nothing is cached: views simply ask for rowCount() and data()
// again.
void SectionGridRows::regroup()
{
    beginResetModel();
    endResetModel();
}

int SectionGridRows::sectionCount() const
{
    return m_sections ? m_sections->count() : 0;
}

int SectionGridRows::rowCount(const QModelIndex &parent) const
{
    // Rounds up: 7 sections in 3 columns give (7 + 2) / 3 = 3 rows.
    return parent.isValid() ? 0 : (sectionCount() + m_columns - 1) / m_columns;
}

QVariant SectionGridRows::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int first = index.row() * m_columns;
    if (role == FirstRole)
        return first;
    if (role != CardsRole)
        return {};
    QVariantList cards;
    // The last row may be short: with 7 sections and 3 columns, row 2 starts at 6 and stops at 7,
    // giving one card.
    for (int i = first; i < qMin(first + m_columns, sectionCount()); ++i)
        cards.append(m_sections->card(i));
    return cards;
}

QHash<int, QByteArray> SectionGridRows::roleNames() const
{
    return {{CardsRole, "cards"}, {FirstRole, "first"}};
}
