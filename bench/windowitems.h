#pragma once

// Finding the real window's items by objectName, for the benchmarks that
// drive it.

#include <QQuickItem>
#include <QQuickWindow>

#include <functional>

namespace Bench {

// Popups and menus live in the overlay, beside the content item.
inline QQuickItem *topItem(QQuickWindow *window)
{
    QQuickItem *item = window->contentItem();
    while (item->parentItem())
        item = item->parentItem();
    return item;
}

inline QList<QQuickItem *> findItems(QQuickWindow *window, const std::function<bool(const QString &)> &matches)
{
    QList<QQuickItem *> out;
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (matches(item->objectName()))
            out.append(item);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(topItem(window));
    return out;
}

} // namespace Bench
