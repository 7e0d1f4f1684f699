#pragma once

#include <QQuickItem>
#include <QtQmlIntegration>

// The value part of a progress bar drawn in QML: what screen readers read
// (see AccessibleFaces). Draws nothing itself.
class ProgressValue : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(qreal minimumValue READ minimumValue CONSTANT)
    Q_PROPERTY(qreal maximumValue READ maximumValue CONSTANT)
public:
    explicit ProgressValue(QQuickItem *parent = nullptr);

    qreal value() const { return m_value; }
    void setValue(qreal value);
    qreal minimumValue() const { return 0; }
    qreal maximumValue() const { return 1; }

signals:
    void valueChanged();

private:
    qreal m_value = 0;
};
