#pragma once

#include "catalog.h"

#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>

#include <memory>

// The loaded catalog as QML sees it: shared, read-only, for the whole run.
class CourseCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The catalog is loaded at start-up")
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
public:
    explicit CourseCatalog(std::shared_ptr<const Catalog> catalog, QObject *parent = nullptr);

    const Catalog &catalog() const { return *m_catalog; }
    QVariantList sections() const;

    // A lesson value; its "valid" is false when no lesson has the id.
    Q_INVOKABLE QVariant lessonById(const QString &id) const;

private:
    std::shared_ptr<const Catalog> m_catalog;
};
