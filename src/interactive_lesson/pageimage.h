#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQmlIntegration>

#include <memory>

// A page image from the asset bundle, stretched over the item. It is read
// and decoded on a worker thread; a missing, refused or undecodable file
// ends in Error without a word on the console, and the host shows its own
// text instead. Large images are kept at most 4096 pixels on a side and
// drawn with mipmaps, so that the page stays sharp when zoomed in and
// smooth when fitted.
class PageImage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
public:
    enum class Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    static constexpr int maxSide = 4096;

    explicit PageImage(QQuickItem *parent = nullptr);
    ~PageImage() override;

    QString source() const { return m_source; }
    // An asset path, as the catalog gives it.
    void setSource(const QString &source);
    Status status() const { return m_status; }

    // Reads an image file as the worker does; a null image on failure.
    static QImage read(const QString &filePath);

signals:
    void sourceChanged();
    void statusChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void loaded(quint64 ticket, const QImage &image);
    void setStatus(Status status);

    QString m_source;
    Status m_status = Status::Null;
    quint64 m_ticket = 0;
    QImage m_image; // kept for a scene graph made anew
    bool m_textureDirty = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
