#include "qmlcatalog.h"

QmlCatalog::QmlCatalog(std::shared_ptr<const Catalog> catalog, QObject *parent)
    : QObject(parent), m_catalog(std::move(catalog))
{
}

QVariantList QmlCatalog::sections() const
{
    QVariantList list;
    list.reserve(m_catalog->sections().size());
    for (const CourseSection &section : m_catalog->sections())
        list.append(QVariant::fromValue(section));
    return list;
}

QVariant QmlCatalog::lessonById(const QString &id) const
{
    const Lesson *lesson = m_catalog->lessonById(id);
    return QVariant::fromValue(lesson ? *lesson : Lesson{});
}
