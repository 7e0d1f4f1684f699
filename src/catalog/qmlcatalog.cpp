/*
 * Hands QML a copy of the lesson found, or a default one whose valid flag is false.
 */
#include "catalog/qmlcatalog.h"

QmlCatalog::QmlCatalog(std::shared_ptr<const Catalog> catalog, QObject *parent)
    : QObject(parent), m_catalog(std::move(catalog))
{
}

QVariant QmlCatalog::lessonById(const QString &id) const
{
    const Lesson *lesson = m_catalog->lessonById(id);
    return QVariant::fromValue(lesson ? *lesson : Lesson{});
}
