#pragma once

#include "edit/pagedraft.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>


// An outline as SVG path text (M, L, Q, Z), for QML's PathSvg.
QString svgPathOf(const QList<HitPath> &outlines);

// The page's hotspots, a row each in reading order.
class HotspotListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the page editor")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { LabelRole = Qt::UserRole + 1, AudioRole, TargetRole, PathRole, RectRole };
    using QAbstractListModel::QAbstractListModel;
    void reset(const QList<DraftHotspot> &hotspots);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
signals:
    void countChanged();

private:
    QList<DraftHotspot> m_hotspots;
    QStringList m_paths;
};

// What Studio proposes at the chosen grain; a proposal already taken as a
// hotspot is marked so.
class ProposalListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the page editor")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { PathRole = Qt::UserRole + 1, RectRole, TakenRole };
    struct Row
    {
        HitPath outline;
        QRectF rect;
        QString path;
        bool taken = false;
    };
    using QAbstractListModel::QAbstractListModel;
    void reset(QList<Row> rows);
    const Row *rowAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr; }
    const QList<Row> &rows() const { return m_rows; }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
signals:
    void countChanged();

private:
    QList<Row> m_rows;
};

// What a hotspot can do when tapped, a row each: play its recording (id
// empty), or go to one of the lesson's other pages.
class TargetListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the page editor")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole };
    struct Row
    {
        QString id;
        QString title;
        bool operator==(const Row &) const = default;
    };
    using QAbstractListModel::QAbstractListModel;
    void reset(QList<Row> rows);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
signals:
    void countChanged();

private:
    QList<Row> m_rows;
};
