/*
 * Holds a ring's value, stroke width and colours for QML, where each setter stores, signals and
 * schedules a repaint. Reads go straight to the members, writes through the setters, so the
 * value's clamping also applies to QML.
 */
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

// A circular progress ring with round caps, starting at the top.
class ProgressRing : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal value MEMBER m_value WRITE setValue NOTIFY appearanceChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER m_strokeWidth WRITE setStrokeWidth NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    // What screen readers read the value against.
    Q_PROPERTY(qreal minimumValue READ minimumValue CONSTANT)
    Q_PROPERTY(qreal maximumValue READ maximumValue CONSTANT)
public:
    explicit ProgressRing(QQuickItem *parent = nullptr);

    void setValue(qreal v);
    // Unlike a setter that compares first, this one and the colour setters signal and repaint even
    // when nothing changed.
    void setStrokeWidth(qreal v) { m_strokeWidth = v; emit appearanceChanged(); update(); }
    void setColor(const QColor &v) { m_color = v; emit appearanceChanged(); update(); }
    void setTrackColor(const QColor &v) { m_trackColor = v; emit appearanceChanged(); update(); }

    // These bounds must match the clamp in setValue.
    qreal minimumValue() const { return 0; }
    qreal maximumValue() const { return 1; }

    void paint(QPainter *painter) override;

signals:
    // Shared by the four writable properties, so changing one re-evaluates bindings on the others
    // too.
    void appearanceChanged();

private:
    qreal m_value = 0;
    qreal m_strokeWidth = 8;
    QColor m_color = Qt::black;
    QColor m_trackColor = Qt::lightGray;
};
