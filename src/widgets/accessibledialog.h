#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQmlIntegration>

// Names a popup for screen readers. The toolkit shows them the popup's own
// page item, as a dialog without a name, and takes no Accessible settings
// on a popup (it is not an item). Put one inside the popup:
//     AccessibleDialog { popup: thePopup; name: title.text }
class AccessibleDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *popup READ popup WRITE setPopup NOTIFY popupChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
public:
    using QObject::QObject;

    QObject *popup() const { return m_popup; }
    void setPopup(QObject *popup);
    QString name() const { return m_name; }
    void setName(const QString &name);

signals:
    void popupChanged();
    void nameChanged();

private slots:
    void apply();

private:
    QPointer<QObject> m_popup;
    QString m_name;
};
