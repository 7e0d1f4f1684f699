/*
 * Forwards one model out of a list by making it the proxy's source. Changing the list or the
 * current index both end in show(), so they may be set in either order.
 */
#include "app/home/switchedmodel.h"

QList<QAbstractItemModel *> SwitchedModel::models() const
{
    QList<QAbstractItemModel *> models;
    for (const auto &model : m_models)
        models.append(model.data());
    return models;
}

void SwitchedModel::setModels(const QList<QAbstractItemModel *> &models)
{
    m_models.clear();
    for (QAbstractItemModel *model : models)
        m_models.append(model);
    show();
    emit modelsChanged();
}

void SwitchedModel::setCurrent(int current)
{
    if (current == m_current)
        return;
    m_current = current;
    show();
    emit currentChanged();
}

void SwitchedModel::show()
{
    // An index out of range or a deleted model gives null, which leaves the view empty.
    QAbstractItemModel *model = m_current >= 0 && m_current < m_models.size() ? m_models[m_current].data() : nullptr;
    // Setting a source resets the view, so an unchanged one is left alone.
    if (model != sourceModel())
        setSourceModel(model);
}

QHash<int, QByteArray> SwitchedModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (const auto &model : m_models)
        if (model)
            names.insert(model->roleNames());
    return names;
}
