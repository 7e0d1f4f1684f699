#pragma once

#include "catalog/catalog.h"

#include <QObject>
#include <QVariant>
#include <QtQmlIntegration>

#include <memory>

// QML's handle on the loaded Catalog (the type "Catalog" in QML): shared,
// read-only, for the whole run.
class QmlCatalog : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Catalog)
    QML_UNCREATABLE("The catalog is loaded at start-up")
public:
    explicit QmlCatalog(std::shared_ptr<const Catalog> catalog, QObject *parent = nullptr);

    const Catalog &catalog() const { return *m_catalog; }

    // A lesson value; its "valid" is false when no lesson has the id.
    Q_INVOKABLE QVariant lessonById(const QString &id) const;

private:
    std::shared_ptr<const Catalog> m_catalog;
};
