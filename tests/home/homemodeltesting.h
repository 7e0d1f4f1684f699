#pragma once

// Small helpers shared by the home view-model tests: catalogs from JSON
// text, a progress store on its own settings file, lesson ids of a list.

#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace HomeModelTesting {

inline std::unique_ptr<QmlCatalog> catalogFrom(const char *json)
{
    return std::make_unique<QmlCatalog>(std::make_shared<const Catalog>(Catalog::fromJsonText(QByteArray(json))));
}

// A store on a fresh settings file; the directory outlives the store, whose
// destructor still writes what is queued.
class Store
{
public:
    Store() : m_progress(LearningProgress::load(m_dir.filePath(QStringLiteral("Tarvela.ini")))) {}
    LearningProgress *get() const { return m_progress.get(); }
    LearningProgress *operator->() const { return m_progress.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<LearningProgress> m_progress;
};

// One row of a list model as {role name: value}.
inline QVariantMap rowOf(const QAbstractItemModel *model, int row)
{
    QVariantMap values;
    const QHash<int, QByteArray> names = model->roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        values.insert(QString::fromLatin1(it.value()), model->data(model->index(row, 0), it.key()));
    return values;
}

inline QVariantList rowsOf(const QAbstractItemModel *model)
{
    QVariantList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << rowOf(model, row);
    return rows;
}

inline QStringList lessonIds(const QAbstractItemModel *model)
{
    QStringList ids;
    for (const QVariant &row : rowsOf(model))
        ids << row.toMap().value(QStringLiteral("lessonId")).toString();
    return ids;
}

// Test classes living in the other source files of this program.
std::unique_ptr<QObject> makeSummaryTests();
std::unique_ptr<QObject> makeLinkOpenerTests();
std::unique_ptr<QObject> makeDesktopLauncherTests();
std::unique_ptr<QObject> makeRowChangeTests();

} // namespace HomeModelTesting
