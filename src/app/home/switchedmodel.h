#pragma once

#include <QIdentityProxyModel>
#include <QPointer>
#include <QtQmlIntegration>

// One model object for a view whose rows come from one of several models.
// Switching resets the rows; changes of the shown model pass through row by
// row. The view's model never changes, so it keeps its focus (a view given
// a new model hands the focus to its first row), and the role names are
// those of every model at once, since views read them only once. The
// models' role ids must differ.
class SwitchedModel : public QIdentityProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<QAbstractItemModel *> models READ models WRITE setModels NOTIFY modelsChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QList<QAbstractItemModel *> models() const;
    void setModels(const QList<QAbstractItemModel *> &models);
    int current() const { return m_current; }
    void setCurrent(int current);

    QHash<int, QByteArray> roleNames() const override;

signals:
    void modelsChanged();
    void currentChanged();

private:
    void show();

    QList<QPointer<QAbstractItemModel>> m_models;
    int m_current = 0;
};
