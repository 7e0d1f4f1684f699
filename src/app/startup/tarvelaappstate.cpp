#include "app/startup/tarvelaappstate.h"

#include "catalog/assetbundle.h"
#include "catalog/qmlassets.h"
#include "catalog/catalog.h"
#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"
#include "json/jsonerror.h"
#include "app/startup/startuplog.h"
#include "threads/ownedthreadpool.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QPromise>
#include <QTimer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// Empty for the catalog of the state's own bundle.
TarvelaAppState::CatalogLoader &catalogLoader()
{
    static TarvelaAppState::CatalogLoader loader;
    return loader;
}

TarvelaAppState::CatalogLoader bundleCatalog(std::shared_ptr<AssetBundle> bundle)
{
    return [bundle = std::move(bundle)](std::stop_token stop) {
        if (!bundle)
            throw AssetError("No asset bundle");
        return std::make_shared<const Catalog>(Catalog::load(*bundle, std::move(stop)));
    };
}

TarvelaAppState::ProgressLoader &progressLoader()
{
    static TarvelaAppState::ProgressLoader loader = [] { return LearningProgress::load(); };
    return loader;
}

} // namespace

struct TarvelaAppState::Attempt
{
    std::stop_source stop;
    int pending = 2;
    bool failed = false;
    std::shared_ptr<const Catalog> catalog;
    std::unique_ptr<LearningProgress> progress;
};

namespace {

// What the catalog phase hands back to the UI thread.
struct CatalogOutcome
{
    std::shared_ptr<const Catalog> catalog;
    std::exception_ptr error;
};

// Catalog parses run one at a time on one thread of their own: a superseded
// parse stops and frees what it built before the next begins, and the next
// reuses the same heap (each thread allocates from an arena of its own), so
// quick retries never pile up in memory.
OwnedThreadPool &catalogThread()
{
    static OwnedThreadPool pool(1);
    return pool;
}

void logFailure(const QString &phase, const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const JsonReadStopped &) {
        // Superseded by a newer attempt: not a failure of the start-up.
    } catch (const std::exception &e) {
        StartupLog::write(phase, e);
    } catch (...) {
        StartupLog::write(phase, std::runtime_error("Unknown error"));
    }
}

} // namespace

TarvelaAppState::TarvelaAppState(QObject *parent) : QObject(parent) {}

TarvelaAppState::~TarvelaAppState()
{
    // A parse still running has nobody to report to.
    if (m_current)
        m_current->stop.request_stop();
}

void TarvelaAppState::setAssets(QmlAssets *assets)
{
    if (assets == m_assets)
        return;
    m_assets = assets;
    emit assetsChanged();
}

void TarvelaAppState::waitForCatalogLoads()
{
    catalogThread().waitForDone();
}

void TarvelaAppState::setDefaultLoaders(CatalogLoader catalog, ProgressLoader progress)
{
    catalogLoader() = std::move(catalog);
    progressLoader() = std::move(progress);
}

void TarvelaAppState::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    load();
    QTimer::singleShot(loadingScreenGraceMs, this, [this] {
        if (m_status != Status::Loading)
            return;
        m_loadingScreenDue = true;
        emit loadingScreenDueChanged();
    });
}

void TarvelaAppState::retry()
{
    // Pressed again while a retry runs, it starts afresh; the older attempt's
    // outcome is then dropped.
    if (m_status != Status::Failed && m_status != Status::Retrying)
        return;
    if (m_status != Status::Retrying) {
        m_status = Status::Retrying;
        emit statusChanged();
    }
    load();
}

void TarvelaAppState::load()
{
    if (m_current)
        m_current->stop.request_stop();
    auto attempt = std::make_shared<Attempt>();
    m_current = attempt;
    ++m_attempts;
    emit attemptsChanged();

    // The catalog, the large one, is read and parsed on a worker thread so
    // that the loading screen keeps drawing; the store is opened on the UI
    // thread, to which it belongs. A quick failure of one phase does not cut
    // the other short: the outcome waits for both.
    auto promise = std::make_shared<QPromise<CatalogOutcome>>();
    QFuture<CatalogOutcome> future = promise->future();
    promise->start();
    // The bundle is taken here, on the UI thread; the worker gets its own
    // reference.
    const CatalogLoader loader = catalogLoader() ? catalogLoader() : bundleCatalog(m_assets ? m_assets->bundle() : nullptr);
    catalogThread().start([promise, loader, stop = attempt->stop.get_token()] {
        CatalogOutcome outcome;
        try {
            if (stop.stop_requested())
                throw JsonReadStopped();
            outcome.catalog = loader(stop);
        } catch (...) {
            outcome.error = std::current_exception();
        }
        promise->addResult(std::move(outcome));
        promise->finish();
    });
    // The watcher belongs to this state: if it goes first (the window closed
    // during start-up), the late outcome reaches nothing.
    auto *watcher = new QFutureWatcher<CatalogOutcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, attempt] {
        CatalogOutcome outcome = watcher->result();
        watcher->deleteLater();
        if (outcome.error) {
            logFailure(QStringLiteral("catalog"), outcome.error);
            attempt->failed = true;
        } else {
            attempt->catalog = std::move(outcome.catalog);
        }
        finishIfDone(attempt);
    });
    watcher->setFuture(future);

    QMetaObject::invokeMethod(this, [this, attempt] {
        try {
            attempt->progress = progressLoader()();
        } catch (...) {
            logFailure(QStringLiteral("preferences"), std::current_exception());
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
        m_catalog = new QmlCatalog(std::move(attempt->catalog), this);
        m_progress = attempt->progress.release();
        m_progress->setParent(this);
        m_status = Status::Ready;
    }
    m_current.reset();
    emit statusChanged();
}
