/*
 * Keeps the run's bundle in one static pointer shared by all BundleAssets objects, and turns the
 * asset paths it resolves into local file URLs.
 */
#include "bundleassets.h"

namespace {
std::shared_ptr<AssetBundle> &current()
{
    static std::shared_ptr<AssetBundle> bundle;
    return bundle;
}
} // namespace

void BundleAssets::setBundle(std::shared_ptr<AssetBundle> bundle)
{
    current() = std::move(bundle);
}

std::shared_ptr<AssetBundle> BundleAssets::bundle()
{
    return current();
}

QUrl BundleAssets::url(const QString &assetPath) const
{
    if (!current())
        return {};
    const auto path = current()->resolve(assetPath);
    return path ? QUrl::fromLocalFile(*path) : QUrl();
}
