#pragma once

#include "progress/learningprogress.h"

#include <QList>
#include <QObject>
#include <QPointer>

// A model's hold on the progress store: the store, if any, and the
// connections the model made to it, dropped together when the store is
// replaced.
class StoreLink
{
public:
    LearningProgress *get() const { return m_store; }
    LearningProgress *operator->() const { return m_store; }
    explicit operator bool() const { return !m_store.isNull(); }

    // False when progress is the store already; otherwise forgets the old
    // store and its connections.
    bool reset(LearningProgress *progress)
    {
        if (progress == m_store)
            return false;
        for (const auto &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
        m_store = progress;
        return true;
    }

    // Connects a signal of the store, while there is one.
    template <typename Signal, typename Receiver, typename Slot>
    void follow(Signal signal, const Receiver *receiver, Slot slot)
    {
        if (m_store)
            m_connections.append(QObject::connect(m_store.data(), signal, receiver, slot));
    }

private:
    QPointer<LearningProgress> m_store;
    QList<QMetaObject::Connection> m_connections;
};
