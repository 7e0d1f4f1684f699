#pragma once

// Small helpers shared by the home view-model tests: catalogs from JSON
// text, a progress store on its own settings file, lesson ids of a list.

#include "qmlcatalog.h"
#include "learningprogress.h"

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

inline QStringList lessonIds(const QVariantList &lessons)
{
    QStringList ids;
    for (const QVariant &value : lessons)
        ids << value.value<Lesson>().id;
    return ids;
}

// Test classes living in the other source files of this program.
std::unique_ptr<QObject> makeSummaryTests();
std::unique_ptr<QObject> makeLinkOpenerTests();

} // namespace HomeModelTesting
