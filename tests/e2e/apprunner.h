#pragma once

#include "stderrcapture.h"

// Brings the real application window up in this process, on a chosen bundle
// and a private settings folder, and finds its items by objectName.

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

class AppRunner
{
public:
    AppRunner(const QString &bundleRoot, const QString &configHome);
    ~AppRunner();

    QQuickWindow *window() const { return m_window; }
    QQuickItem *find(const QString &objectName) const;
    // The first visible item with that name, searching the whole scene.
    QQuickItem *findVisible(const QString &objectName) const;
    QObject *appState() const;
    QObject *progress() const;
    QString status() const;
    void click(QQuickItem *item);

private:
    QQuickItem *root() const;

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};

// Startup console lines seen since the last clear().
class StartupLines
{
public:
    QStringList lines() const;
    void clear();

private:
    std::unique_ptr<StderrCapture> m_capture = std::make_unique<StderrCapture>();
};
