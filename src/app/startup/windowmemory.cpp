/*
 * Restores a window's size and maximised state from an ini file and writes them back after
 * changes. Size and state signals restart a one-second timer that ends in save(); a pending save
 * is brought forward when the window hides or the application quits. restore() belongs before
 * show(), and save() writes nothing until show() has run.
 */
#include "windowmemory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <utility>

namespace {

const QString widthKey = QStringLiteral("window/width");
const QString heightKey = QStringLiteral("window/height");
const QString maximizedKey = QStringLiteral("window/maximized");

} // namespace

WindowMemory::WindowMemory(QWindow *window, QString filePath, QObject *parent)
    : QObject(parent), m_window(window), m_filePath(std::move(filePath))
{
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(1000);
    connect(&m_saveSoon, &QTimer::timeout, this, &WindowMemory::save);
    if (!window)
        return;
    // The size to fall back on when the first save finds the window maximised and restore() had no
    // stored size to give.
    m_normalSize = window->size();
    connect(window, &QWindow::widthChanged, this, &WindowMemory::noteChange);
    connect(window, &QWindow::heightChanged, this, &WindowMemory::noteChange);
    connect(window, &QWindow::windowStateChanged, this, &WindowMemory::noteChange);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (m_saveSoon.isActive())
            save();
    });
    // Closing hides the window before the application quits.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (!visible && m_saveSoon.isActive())
            save();
    });
}

QString WindowMemory::defaultPath(const QString &recordPath)
{
    return QFileInfo(recordPath).absolutePath() + QStringLiteral("/window.ini");
}

void WindowMemory::restore()
{
    if (!m_window)
        return;
    QSettings file(m_filePath, QSettings::IniFormat);
    const int width = file.value(widthKey).toInt();
    const int height = file.value(heightKey).toInt();
    // Read before the size check, so a file without a usable size can still open the window
    // maximised.
    m_maximized = file.value(maximizedKey).toBool();
    if (width <= 0 || height <= 0)
        return;
    QSize size(width, height);
    size = size.expandedTo(m_window->minimumSize());
    // The minimum is applied again last, so it wins over a smaller screen. With a minimum of
    // 800x600 and 1920x1040 available, a stored 3000x500 becomes 3000x600, then 1920x600.
    if (QScreen *screen = m_window->screen())
        size = size.boundedTo(screen->availableGeometry().size()).expandedTo(m_window->minimumSize());
    m_window->resize(size);
    m_normalSize = size;
    // Resizing is no change of the learner's.
    m_saveSoon.stop();
}

void WindowMemory::show()
{
    if (!m_window)
        return;
    m_shown = true;
    if (m_maximized)
        m_window->showMaximized();
    else
        m_window->show();
}

void WindowMemory::noteChange()
{
    // Read once the window has settled: a maximise may resize it before it
    // reports the new state.
    m_saveSoon.start();
}

void WindowMemory::save()
{
    m_saveSoon.stop();
    // Until shown, the window holds what restore() gave it.
    if (!m_window || !m_shown)
        return;
    const Qt::WindowStates states = m_window->windowStates();
    // Minimised and fullscreen (a video, a page) are passing states.
    if (states & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    m_maximized = states.testFlag(Qt::WindowMaximized);
    // A maximised window leaves the last normal size alone: 1200x800 maximised to 1920x1040 is
    // stored as 1200, 800 and true.
    if (!m_maximized)
        m_normalSize = m_window->size();
    if (!m_normalSize.isValid())
        return;
    QSettings file(m_filePath, QSettings::IniFormat);
    file.setValue(widthKey, m_normalSize.width());
    file.setValue(heightKey, m_normalSize.height());
    file.setValue(maximizedKey, m_maximized);
    file.sync();
}
