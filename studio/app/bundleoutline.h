#pragma once

#include "catalog/coursemodel.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

// The bundle's sections, lessons and pages as one list, each row indented
// by its depth: a tree that the keyboard and a screen reader walk like any
// list.
class BundleOutline : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The outline belongs to the document")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum class Kind { Section, Lesson, Page };
    Q_ENUM(Kind)
    enum Role { KindRole = Qt::UserRole + 1, DepthRole, TitleRole };

    struct Row
    {
        Kind kind;
        int section;
        int lesson = -1;
        int page = -1;
        bool operator==(const Row &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    void reset(const QList<CourseSection> &sections, const QString &language);
    const Row *rowAt(int row) const;
    // The row of a section, lesson or page; -1 when there is none.
    int rowOf(const Row &row) const { return int(m_rows.indexOf(row)); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
    QStringList m_titles;
};
