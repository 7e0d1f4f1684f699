#pragma once

#include "catalog/qmlcatalog.h"
#include "progress/learningprogress.h"

#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// What the QML tests build their screens from: catalogs from JSON text,
// progress stores on private settings files, and a link launcher whose
// answer the test decides.
class TestFixture : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int launches READ launches NOTIFY launchesChanged)
    Q_PROPERTY(QString lastUrl READ lastUrl NOTIFY launchesChanged)
public:
    explicit TestFixture(QObject *parent = nullptr);
    ~TestFixture() override;

    Q_INVOKABLE QmlCatalog *catalog(const QString &json);
    // A store loaded from the given record text ("" for none).
    Q_INVOKABLE LearningProgress *progress(const QString &record = {});
    // A store's quiz results as {pageId, correct, total} maps, in order.
    Q_INVOKABLE QVariantList quizResults(LearningProgress *progress) const;
    // "succeed", "fail", "throw" or "defer" (answered by answer()).
    Q_INVOKABLE void setLauncher(const QString &mode);
    Q_INVOKABLE void answer(bool opened);

    int launches() const { return m_launches; }
    QString lastUrl() const { return m_lastUrl; }

signals:
    void launchesChanged();

private:
    friend class FixtureLauncher;
    QString m_mode = QStringLiteral("succeed");
    int m_launches = 0;
    QString m_lastUrl;
    std::function<void(bool)> m_pending;
    std::vector<std::unique_ptr<QTemporaryDir>> m_dirs;
};
