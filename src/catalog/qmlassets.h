#pragma once

#include "catalog/assetbundle.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration>

#include <memory>

class QJSEngine;
class QQmlEngine;

// QML's access to the run's AssetBundle (the singleton "Assets"): one per
// engine, holding the bundle the start-up gave that engine. Views are given
// it as a property (assets: Assets) and take the bundle from it.
class QmlAssets : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Assets)
    QML_SINGLETON
public:
    explicit QmlAssets(std::shared_ptr<AssetBundle> bundle, QObject *parent = nullptr);

    // Gives the engine its bundle; before the engine makes any view.
    static void provide(QQmlEngine &engine, std::shared_ptr<AssetBundle> bundle);
    // The engine's instance (one without a bundle when none was provided).
    static QmlAssets *create(QQmlEngine *engine, QJSEngine *);

    std::shared_ptr<AssetBundle> bundle() const { return m_bundle; }

    // An empty URL when the path is refused, is no regular file, or there
    // is no bundle.
    Q_INVOKABLE QUrl url(const QString &assetPath) const;

private:
    std::shared_ptr<AssetBundle> m_bundle;
};
