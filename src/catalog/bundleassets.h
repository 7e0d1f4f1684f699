#pragma once

#include "assetbundle.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

#include <memory>

// Asset paths to file URLs for QML, resolved inside the run's bundle.
class BundleAssets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The bundle of this run; set once by the start-up before any view.
    static void setBundle(std::shared_ptr<AssetBundle> bundle);
    static std::shared_ptr<AssetBundle> bundle();

    // An empty URL when the path is refused or no bundle is set.
    Q_INVOKABLE QUrl url(const QString &assetPath) const;
};
