#pragma once

#include "catalog/coursemodel.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration>

#include "progress/storelink.h"

// Lesson rows for the lists of the home screens, in catalog order. The set
// of lessons is given by the owner; completion, favourites and language come
// from the store, and each change of those touches only the rows it affects,
// so views keep their delegates (and the focus inside them).
class LessonListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lesson lists belong to the home models")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        LessonIdRole = Qt::UserRole + 1,
        LessonRole,
        TitleRole,
        DetailRole,
        CompletedRole,
        FavoriteRole,
    };

    explicit LessonListModel(QObject *parent = nullptr);

    void setProgress(LearningProgress *progress);
    // Lessons in catalog order, pointing into a catalog that outlives the
    // model. Rows that stay keep their place; others are removed or
    // inserted in runs. Only an order that contradicts the current rows
    // resets the model.
    void setLessons(const QList<const Lesson *> &lessons);

    int count() const { return int(m_rows.size()); }
    const Lesson *lessonAt(int row) const;
    // -1 when no row shows that lesson.
    Q_INVOKABLE int rowOf(const QString &lessonId) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Row
    {
        const Lesson *lesson = nullptr;
        bool completed = false;
        bool favorite = false;
    };
    Row rowFor(const Lesson *lesson) const;
    bool keepsOrder(const QList<const Lesson *> &lessons) const;
    void refreshFlags();
    void refreshTexts();
    // Emits dataChanged for each run of rows whose flag differs.
    void emitChangedRuns(const QList<bool> &changed, const QList<int> &roles);

    QList<Row> m_rows;
    StoreLink m_progress;
};
