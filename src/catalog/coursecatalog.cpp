/*
 * Hands the shared catalog to QML by value: each section or lesson is copied into a QVariant, and
 * an unknown id gives a default Lesson, not a null.
 */
#include "coursecatalog.h"

CourseCatalog::CourseCatalog(std::shared_ptr<const Catalog> catalog, QObject *parent)
    : QObject(parent), m_catalog(std::move(catalog))
{
}

QVariantList CourseCatalog::sections() const
{
    QVariantList list;
    list.reserve(m_catalog->sections().size());
    for (const CourseSection &section : m_catalog->sections())
        list.append(QVariant::fromValue(section));
    return list;
}

QVariant CourseCatalog::lessonById(const QString &id) const
{
    const Lesson *lesson = m_catalog->lessonById(id);
    return QVariant::fromValue(lesson ? *lesson : Lesson{});
}
