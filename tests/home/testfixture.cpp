/*
 * Backs tests with real catalogs and progress stores built from text, both handed to the fixture
 * as their owner, and takes the place of the current UrlLauncher with one that records each
 * address and answers as the chosen mode says. In "defer" mode the callback is kept until answer()
 * is called.
 */
#include "testfixture.h"

#include "widgets/urllauncher.h"

#include <QSettings>

#include <stdexcept>

class FixtureLauncher : public UrlLauncher
{
public:
    explicit FixtureLauncher(TestFixture *fixture) : m_fixture(fixture) {}
    void open(const QUrl &url, std::function<void(bool)> done) override
    {
        // Counted before the mode is looked at, so a launch that throws still shows in launches
        // and lastUrl.
        ++m_fixture->m_launches;
        m_fixture->m_lastUrl = url.toString();
        emit m_fixture->launchesChanged();
        if (m_fixture->m_mode == u"throw")
            throw std::runtime_error("launcher failed");
        if (m_fixture->m_mode == u"defer")
            m_fixture->m_pending = std::move(done);
        else
            done(m_fixture->m_mode == u"succeed");
    }

private:
    TestFixture *m_fixture;
};

TestFixture::TestFixture(QObject *parent) : QObject(parent)
{
    UrlLauncher::setCurrent(std::make_unique<FixtureLauncher>(this));
}

TestFixture::~TestFixture()
{
    UrlLauncher::setCurrent(nullptr);
}

QmlCatalog *TestFixture::catalog(const QString &json)
{
    auto catalog = std::make_shared<const Catalog>(Catalog::fromJsonText(json.toUtf8()));
    return new QmlCatalog(std::move(catalog), this);
}

QVariantList TestFixture::quizResults(LearningProgress *progress) const
{
    QVariantList results;
    for (const QuizResult &result : progress->quizResultList())
        results.append(QVariantMap{{QStringLiteral("pageId"), result.pageId}, {QStringLiteral("correct"), result.correct}, {QStringLiteral("total"), result.total}});
    return results;
}

LearningProgress *TestFixture::progress(const QString &record)
{
    m_dirs.push_back(std::make_unique<QTemporaryDir>());
    const QString path = m_dirs.back()->filePath(QStringLiteral("Tarvela.ini"));
    if (!record.isEmpty()) {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(LearningProgress::recordKey, record);
        // The record has to be on disk before load() opens the same path.
        settings.sync();
    }
    LearningProgress *store = LearningProgress::load(path).release();
    store->setParent(this);
    return store;
}

void TestFixture::setLauncher(const QString &mode)
{
    m_mode = mode;
    m_launches = 0;
    m_lastUrl.clear();
    m_pending = nullptr;
    emit launchesChanged();
}

void TestFixture::answer(bool opened)
{
    // The callback is taken out before it runs, so a second answer() does nothing, and a callback
    // that opens another link can leave a new one pending.
    if (auto done = std::exchange(m_pending, nullptr))
        done(opened);
}
