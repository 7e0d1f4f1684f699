#include "tarvelaappstate.h"

#include "assetbundle.h"
#include "bundleassets.h"
#include "catalog.h"
#include "coursecatalog.h"
#include "learningprogress.h"
#include "startuplog.h"

#include <optional>

namespace {

TarvelaAppState::CatalogLoader &catalogLoader()
{
    static TarvelaAppState::CatalogLoader loader = [] {
        const auto bundle = BundleAssets::bundle();
        if (!bundle)
            throw AssetError("No asset bundle");
        return std::make_shared<const Catalog>(Catalog::load(*bundle));
    };
    return loader;
}

TarvelaAppState::ProgressLoader &progressLoader()
{
    static TarvelaAppState::ProgressLoader loader = [] { return LearningProgress::load(); };
    return loader;
}

} // namespace

struct TarvelaAppState::Attempt
{
    int pending = 2;
    bool failed = false;
    std::shared_ptr<const Catalog> catalog;
    std::unique_ptr<LearningProgress> progress;
};

TarvelaAppState::TarvelaAppState(QObject *parent) : QObject(parent) {}

TarvelaAppState::~TarvelaAppState() = default;

void TarvelaAppState::setDefaultLoaders(CatalogLoader catalog, ProgressLoader progress)
{
    catalogLoader() = std::move(catalog);
    progressLoader() = std::move(progress);
}

void TarvelaAppState::componentComplete()
{
    if (!m_started) {
        m_started = true;
        load();
    }
}

void TarvelaAppState::retry()
{
    if (m_status != Status::Failed)
        return;
    m_status = Status::Retrying;
    emit statusChanged();
    load();
}

void TarvelaAppState::load()
{
    auto attempt = std::make_shared<Attempt>();
    m_current = attempt;
    ++m_attempts;
    emit attemptsChanged();

    // Both phases are queued before either runs, so they run side by side on
    // the event loop and a quick failure of one does not cut the other short.
    QMetaObject::invokeMethod(this, [this, attempt] {
        try {
            attempt->catalog = catalogLoader()();
        } catch (const std::exception &error) {
            StartupLog::write(QStringLiteral("catalog"), error);
            attempt->failed = true;
        }
        finishIfDone(attempt);
    }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, [this, attempt] {
        try {
            attempt->progress = progressLoader()();
        } catch (const std::exception &error) {
            StartupLog::write(QStringLiteral("preferences"), error);
            attempt->failed = true;
        }
        finishIfDone(attempt);
    }, Qt::QueuedConnection);
}

void TarvelaAppState::finishIfDone(const std::shared_ptr<Attempt> &attempt)
{
    if (--attempt->pending > 0 || attempt != m_current)
        return;
    if (attempt->failed) {
        m_status = Status::Failed;
    } else {
        m_catalog = new CourseCatalog(std::move(attempt->catalog), this);
        m_progress = attempt->progress.release();
        m_progress->setParent(this);
        m_status = Status::Ready;
    }
    m_current.reset();
    emit statusChanged();
}
