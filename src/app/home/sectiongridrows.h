#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration>

class SectionListModel;

// The section cards grouped into the rows of the grid, so that a list view
// can create only the rows on screen. A change of one section touches only
// its row; a change of the column count regroups everything.
class SectionGridRows : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SectionListModel *sections READ sections WRITE setSections NOTIFY sectionsChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY columnsChanged)
public:
    // Apart from the lesson rows' roles: one view may show either.
    enum Role { CardsRole = Qt::UserRole + 100, FirstRole };

    explicit SectionGridRows(QObject *parent = nullptr);

    SectionListModel *sections() const { return m_sections; }
    void setSections(SectionListModel *sections);
    int columns() const { return m_columns; }
    void setColumns(int columns);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void sectionsChanged();
    void columnsChanged();

private:
    int sectionCount() const;
    void regroup();

    QPointer<SectionListModel> m_sections;
    int m_columns = 1;
    QList<QMetaObject::Connection> m_connections;
};
