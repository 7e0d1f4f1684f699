#include "catalog/qmlassets.h"

#include <QFileInfo>
#include <QQmlEngine>

QmlAssets::QmlAssets(std::shared_ptr<AssetBundle> bundle, QObject *parent)
    : QObject(parent), m_bundle(std::move(bundle))
{
}

void QmlAssets::provide(QQmlEngine &engine, std::shared_ptr<AssetBundle> bundle)
{
    if (QmlAssets *given = engine.findChild<QmlAssets *>(QString(), Qt::FindDirectChildrenOnly)) {
        given->m_bundle = std::move(bundle);
        return;
    }
    new QmlAssets(std::move(bundle), &engine);
}

QmlAssets *QmlAssets::create(QQmlEngine *engine, QJSEngine *)
{
    QmlAssets *assets = engine->findChild<QmlAssets *>(QString(), Qt::FindDirectChildrenOnly);
    if (!assets)
        assets = new QmlAssets(nullptr, engine);
    // The engine's child: it goes with the engine, not with QML's singletons.
    QQmlEngine::setObjectOwnership(assets, QQmlEngine::CppOwnership);
    return assets;
}

QUrl QmlAssets::url(const QString &assetPath) const
{
    if (!m_bundle)
        return {};
    const auto path = m_bundle->resolve(assetPath);
    // Whatever loads the address opens it by name: a FIFO there would wait
    // for a writer, a device would never end.
    return path && QFileInfo(*path).isFile() ? QUrl::fromLocalFile(*path) : QUrl();
}
