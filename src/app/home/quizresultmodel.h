#pragma once

#include "catalog/catalog.h"

#include <QAbstractListModel>
#include <QHash>
#include <QtQmlIntegration>

#include "progress/storelink.h"

// The latest quiz score of each page the catalog has, in the store's
// order, with the title of the lesson holding the page (two lessons may
// have pages of the same title). A new score for a page already listed changes that row in place;
// a first score for another page adds a row.
class QuizResultModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Practice results belong to the progress summary")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { PageIdRole = Qt::UserRole + 1, TitleRole, LessonTitleRole, CorrectRole, TotalRole };

    explicit QuizResultModel(QObject *parent = nullptr);

    // The catalog outlives the model.
    void setCatalog(const Catalog *catalog);
    void setProgress(LearningProgress *progress);

    int count() const { return int(m_rows.size()); }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Place
    {
        const Lesson *lesson = nullptr;
        const LessonPage *page = nullptr;
    };
    struct Row
    {
        Place place;
        qint64 correct = 0;
        qint64 total = 0;
    };
    void refresh();
    void refreshTexts();

    // Later pages stand for an id that several pages share.
    QHash<QString, Place> m_pages;
    StoreLink m_progress;
    QList<Row> m_rows;
};
