#include "catalog/qmlassets.h"

namespace {
std::shared_ptr<AssetBundle> &current()
{
    static std::shared_ptr<AssetBundle> bundle;
    return bundle;
}
} // namespace

void QmlAssets::setBundle(std::shared_ptr<AssetBundle> bundle)
{
    current() = std::move(bundle);
}

std::shared_ptr<AssetBundle> QmlAssets::bundle()
{
    return current();
}

QUrl QmlAssets::url(const QString &assetPath) const
{
    if (!current())
        return {};
    const auto path = current()->resolve(assetPath);
    return path ? QUrl::fromLocalFile(*path) : QUrl();
}
