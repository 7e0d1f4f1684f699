#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWindow>

// The window's size and maximised state, kept between runs in a small
// file of its own beside the progress record. The size kept is the
// normal one: a window closed maximised opens maximised, and un-maximises
// to the size it had before.
class WindowMemory : public QObject
{
    Q_OBJECT
public:
    WindowMemory(QWindow *window, QString filePath, QObject *parent = nullptr);

    // Sizes the (hidden) window as it was last time, within its minimum
    // size and its screen.
    void restore();
    // Shows it, maximised if it was.
    void show();
    // Writes the current state now (also done shortly after each change
    // and when the application quits).
    void save();

    static QString defaultPath(const QString &recordPath);

private:
    void noteChange();

    QPointer<QWindow> m_window;
    QString m_filePath;
    QSize m_normalSize;
    bool m_maximized = false;
    bool m_shown = false;
    QTimer m_saveSoon;
};
