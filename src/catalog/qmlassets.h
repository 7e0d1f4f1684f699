#pragma once

#include "catalog/assetbundle.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

#include <memory>

// QML's access to the run's AssetBundle (the singleton "Assets"): asset
// paths to file URLs, resolved inside the bundle.
class QmlAssets : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Assets)
    QML_SINGLETON
public:
    using QObject::QObject;

    // The bundle of this run; set once by the start-up before any view.
    static void setBundle(std::shared_ptr<AssetBundle> bundle);
    static std::shared_ptr<AssetBundle> bundle();

    // An empty URL when the path is refused or no bundle is set.
    Q_INVOKABLE QUrl url(const QString &assetPath) const;
};
