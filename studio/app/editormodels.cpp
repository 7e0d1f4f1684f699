/*
 * Holds page hotspots, ink proposals and tap targets as flat lists that QML views read by role
 * name. Each reset swaps the whole list between beginResetModel() and endResetModel(), and
 * announces a new count afterwards, only when the size differs. Outlines become SVG path text here
 * too, so a view can draw them directly.
 */
#include "editormodels.h"

using namespace Qt::StringLiterals;

// Joins all the outlines into one string, with a space before each letter and operand: an M at
// 1.5, 2 followed by a Z gives "M 1.5 2 Z". Operands keep at most eight significant digits.
QString svgPathOf(const QList<HitPath> &outlines)
{
    QString out;
    for (const HitPath &outline : outlines) {
        for (const HitPath::Command command : outline) {
            if (!out.isEmpty())
                out += u' ';
            out += QLatin1Char(command.letter);
            for (const double operand : command.operands)
                out += u' ' + QString::number(operand, 'g', 8);
        }
    }
    return out;
}

void HotspotListModel::reset(const QList<DraftHotspot> &hotspots)
{
    const qsizetype before = m_hotspots.size();
    beginResetModel();
    m_hotspots = hotspots;
    // Kept parallel to m_hotspots: data() uses the same row for both lists, so they must change
    // together inside the reset. Building the text here spares data() from doing it on each read.
    m_paths.clear();
    for (const DraftHotspot &hotspot : hotspots)
        m_paths << svgPathOf(hotspot.outlines);
    endResetModel();
    if (before != m_hotspots.size())
        emit countChanged();
}

int HotspotListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_hotspots.size());
}

QVariant HotspotListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_hotspots.size())
        return {};
    const DraftHotspot &hotspot = m_hotspots[index.row()];
    switch (role) {
    case LabelRole:
        return hotspot.label;
    case AudioRole:
        return hotspot.audio;
    case TargetRole:
        return hotspot.targetPageId;
    case PathRole:
        return m_paths[index.row()];
    case RectRole:
        return hotspot.rect();
    }
    return {};
}

QHash<int, QByteArray> HotspotListModel::roleNames() const
{
    return {{LabelRole, "label"}, {AudioRole, "audio"}, {TargetRole, "target"}, {PathRole, "path"}, {RectRole, "rect"}};
}

void ProposalListModel::reset(QList<Row> rows)
{
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (before != m_rows.size())
        emit countChanged();
}

int ProposalListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ProposalListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which rowAt() returns null, so this one test covers both
    // ends of the range.
    const Row *row = rowAt(index.row());
    if (!row)
        return {};
    switch (role) {
    case PathRole:
        return row->path;
    case RectRole:
        return row->rect;
    case TakenRole:
        return row->taken;
    }
    return {};
}

QHash<int, QByteArray> ProposalListModel::roleNames() const
{
    return {{PathRole, "path"}, {RectRole, "rect"}, {TakenRole, "taken"}};
}

void TargetListModel::reset(QList<Row> rows)
{
    // The editor refreshes targets after many changes that leave them as they were. Stopping here
    // spares the views a reset, which would rebuild their items and lose the current one.
    if (rows == m_rows)
        return;
    const qsizetype before = m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (before != m_rows.size())
        emit countChanged();
}

int TargetListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TargetListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case IdRole:
        return row.id;
    case TitleRole:
    case Qt::DisplayRole:
        return row.title;
    }
    return {};
}

QHash<int, QByteArray> TargetListModel::roleNames() const
{
    return {{IdRole, "id"}, {TitleRole, "title"}};
}
