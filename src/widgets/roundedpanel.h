#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

// A panel whose top and bottom corners round differently, filled with a
// colour or with a diagonal gradient from the start side's top corner to
// the bottom end corner (mirrored in right-to-left layouts).
class RoundedPanel : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal topRadius MEMBER m_topRadius WRITE setTopRadius NOTIFY appearanceChanged)
    Q_PROPERTY(qreal bottomRadius MEMBER m_bottomRadius WRITE setBottomRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color MEMBER m_color WRITE setColor NOTIFY appearanceChanged)
    // When valid, the fill is a gradient from color to gradientEnd.
    Q_PROPERTY(QColor gradientEnd MEMBER m_gradientEnd WRITE setGradientEnd NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal borderWidth MEMBER m_borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    Q_PROPERTY(bool mirrored MEMBER m_mirrored WRITE setMirrored NOTIFY appearanceChanged)
public:
    explicit RoundedPanel(QQuickItem *parent = nullptr);

    void setTopRadius(qreal v) { set(m_topRadius, v); }
    void setBottomRadius(qreal v) { set(m_bottomRadius, v); }
    void setColor(const QColor &v) { set(m_color, v); }
    void setGradientEnd(const QColor &v) { set(m_gradientEnd, v); }
    void setBorderColor(const QColor &v) { set(m_borderColor, v); }
    void setBorderWidth(qreal v) { set(m_borderWidth, v); }
    void setMirrored(bool v) { set(m_mirrored, v); }

    void paint(QPainter *painter) override;

signals:
    void appearanceChanged();

private:
    template<typename T>
    void set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit appearanceChanged();
        update();
    }

    qreal m_topRadius = 0;
    qreal m_bottomRadius = 0;
    QColor m_color = Qt::white;
    QColor m_gradientEnd;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    bool m_mirrored = false;
};
