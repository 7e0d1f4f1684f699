#pragma once

#include "catalog/catalog.h"

#include <QAbstractListModel>
#include <QtQmlIntegration>

#include "progress/storelink.h"

// One row per catalog section: its texts in the interface language, its
// look, and how many of its lessons are complete. The chips, the section
// grid and the progress screen show it. A change of completion touches only
// the sections whose count moved; a change of language only the texts.
class SectionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Section lists belong to the home models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        SectionIdRole = Qt::UserRole + 1,
        SectionIndexRole,
        TitleRole,
        DescriptionRole,
        TotalRole,
        DoneRole,
        RatioRole,
        IconRole,
        IconOutlinedRole,
        AccentRole,
        NumberRole,
    };

    explicit SectionListModel(QObject *parent = nullptr);

    // The catalog outlives the model.
    void setCatalog(const Catalog *catalog);
    void setProgress(LearningProgress *progress);

    int count() const { return int(m_done.size()); }
    const CourseSection *sectionAt(int row) const;
    // The row's roles by name, for views that lay several rows out together.
    Q_INVOKABLE QVariantMap card(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    int doneIn(const CourseSection &section) const;
    void refreshDone();
    void refreshTexts();

    const Catalog *m_catalog = nullptr;
    StoreLink m_progress;
    QList<int> m_done;
};
