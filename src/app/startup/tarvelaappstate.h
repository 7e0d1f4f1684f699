#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQmlIntegration>

#include <functional>
#include <memory>
#include <stop_token>

class AssetBundle;
class Catalog;
#include "catalog/qmlassets.h"
#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"

// Start-up of the application: runs the "catalog" and "preferences" phases
// side by side, and keeps the pair once both succeeded.
class TarvelaAppState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The run's assets: the default catalog loader reads their bundle.
    Q_PROPERTY(QmlAssets *assets READ assets WRITE setAssets NOTIFY assetsChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QmlCatalog *catalog READ catalog NOTIFY statusChanged)
    Q_PROPERTY(LearningProgress *progress READ progress NOTIFY statusChanged)
    Q_PROPERTY(int attempts READ attempts NOTIFY attemptsChanged)
    // The first load has run longer than loadingScreenGraceMs: the loading
    // screen is due (until then the window waits unshown).
    Q_PROPERTY(bool loadingScreenDue READ loadingScreenDue NOTIFY loadingScreenDueChanged)

public:
    enum class Status { Loading, Failed, Retrying, Ready };
    Q_ENUM(Status)

    // Each loader either returns its result or throws. The catalog loader
    // runs on a worker thread and should end soon, with any exception, once
    // its stop is requested; the progress loader runs on the UI thread.
    using CatalogLoader = std::function<std::shared_ptr<const Catalog>(std::stop_token)>;
    using ProgressLoader = std::function<std::unique_ptr<LearningProgress>()>;

    // A first load that ends within this shows its own screen as the
    // window's first picture, and the loading screen is never built: the
    // first picture the toolkit draws holds the UI thread until it is on the
    // screen, so a loading screen that stands for a blink delays the home.
    static constexpr int loadingScreenGraceMs = 400;

    explicit TarvelaAppState(QObject *parent = nullptr);
    ~TarvelaAppState() override;

    // Replace the default loaders (the catalog of the assets' bundle and the
    // user's store); an empty catalog loader restores the default.
    static void setDefaultLoaders(CatalogLoader catalog, ProgressLoader progress);
    // Blocks until no catalog loader runs or waits to run.
    static void waitForCatalogLoads();

    QmlAssets *assets() const { return m_assets; }
    void setAssets(QmlAssets *assets);

    Status status() const { return m_status; }
    QmlCatalog *catalog() const { return m_catalog; }
    LearningProgress *progress() const { return m_progress; }
    int attempts() const { return m_attempts; }
    bool loadingScreenDue() const { return m_loadingScreenDue; }

    // Starts a new attempt after a failure, or while a retry runs; the error
    // screen stays meanwhile. A newer attempt stops the older one's catalog
    // parse, and only one parse runs at a time.
    Q_INVOKABLE void retry();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void assetsChanged();
    void statusChanged();
    void attemptsChanged();
    void loadingScreenDueChanged();

private:
    struct Attempt;
    void load();
    void finishIfDone(const std::shared_ptr<Attempt> &attempt);

    QPointer<QmlAssets> m_assets;
    Status m_status = Status::Loading;
    int m_attempts = 0;
    bool m_started = false;
    bool m_loadingScreenDue = false;
    std::shared_ptr<Attempt> m_current;
    QmlCatalog *m_catalog = nullptr;
    LearningProgress *m_progress = nullptr;
};
