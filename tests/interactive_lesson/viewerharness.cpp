/*
 * Generates a small media bundle in a temporary folder, then shows lesson pages from it in a real
 * window and turns simulated clicks into short result strings. The bundle is handed over through
 * one shared static pointer, so make() has to succeed before show() creates a view. show() also
 * fills the pointers that onScreen(), tapResult() and click() use, and dispose() clears them.
 */
#include "viewerharness.h"

#include "catalog/assetbundle.h"
#include "interactive_lesson/hotspotlayer.h"
#include "interactive_lesson/interactivelessonviewstate.h"
#include "media/mediaengine.h"
#include "interactive_lesson/pagetransform.h"
#include "catalog/qmlassets.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins are dropped by the linker unless something refers to them, and the
// import in show() would then not resolve.
Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)

using namespace Qt::StringLiterals;

namespace {

// The bundle the test made last, which every viewer window is given.
std::shared_ptr<AssetBundle> &madeBundle()
{
    // Null until the first make(). It can outlive the TestBundle that filled it, whose temporary
    // folder goes with it, so keep that object alive while viewers are in use.
    static std::shared_ptr<AssetBundle> bundle;
    return bundle;
}

} // namespace

QString TestBundle::make()
{
    if (const QString problem = MediaEngine::initialize(); !problem.isEmpty())
        return u"media engine: "_s + problem;
    const QDir root(m_dir.path());
    if (!root.mkpath(u"assets/pages"_s) || !root.mkpath(u"assets/sounds"_s))
        return u"cannot make the bundle's folders"_s;
    QImage image(600, 300, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill is what makes the page white.
    image.fill(Qt::white);
    if (!image.save(m_dir.filePath(u"assets/pages/page.png"_s)))
        return u"cannot write the page image"_s;
    // The same page drawn four times finer, as a generator draws for zooming.
    QImage large(2400, 1200, QImage::Format_RGB32);
    large.fill(Qt::white);
    if (!large.save(m_dir.filePath(u"assets/pages/large.png"_s)))
        return u"cannot write the large page image"_s;
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(m_dir.filePath(path));
        // An empty array passes too: 0 bytes written equals size 0, which leaves a zero-length
        // file.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    for (const auto &[name, frequency] : {std::pair{u"tone.ogg"_s, 440}, std::pair{u"low.ogg"_s, 220}}) {
        QProcess ffmpeg;
        ffmpeg.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-hide_banner"_s, u"-loglevel"_s, u"error"_s, u"-y"_s, u"-f"_s,
                                   u"lavfi"_s, u"-i"_s, u"sine=frequency=%1:duration=4"_s.arg(frequency), u"-c:a"_s,
                                   u"libvorbis"_s, m_dir.filePath(u"assets/sounds/"_s + name)});
        // Also fails when ffmpeg cannot be started or runs past 60 seconds, and the text after the
        // prefix may then be empty.
        if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
            return u"ffmpeg: "_s + QString::fromLocal8Bit(ffmpeg.readAllStandardError());
    }
    QFile tone(m_dir.filePath(u"assets/sounds/tone.ogg"_s));
    QFile picture(m_dir.filePath(u"assets/pages/page.png"_s));
    if (!tone.open(QIODevice::ReadOnly) || !picture.open(QIODevice::ReadOnly))
        return u"cannot read back the media"_s;
    if (!write(u"assets/pages/broken.png"_s, "this is not a picture") || !write(u"assets/sounds/empty.ogg"_s, {})
        // The container's first page and then noise: it opens and cannot decode.
        || !write(u"assets/sounds/corrupt.ogg"_s, tone.read(200) + QByteArray(4000, '\x5a'))
        || !write(u"assets/sounds/picture.ogg"_s, picture.readAll()))
        return u"cannot write the broken media"_s;
    // Reached only when every file was written, so a failed make() leaves the previous bundle in
    // place.
    madeBundle() = std::make_shared<AssetBundle>(m_dir.path());
    return {};
}

bool ViewerHarness::show(const LessonPage &page, qreal width)
{
    dispose();
    m_window = std::make_unique<QQuickView>();
    m_window->resize(int(width) + 40, 700);
    // The engine needs its import path and assets before the component is compiled and created.
    m_window->engine()->addImportPath(u"qrc:/"_s);
    QmlAssets::provide(*m_window->engine(), madeBundle());
    QQmlComponent component(m_window->engine());
    component.setData(R"(
import QtQuick
import Tarvela.InteractiveLesson
InteractiveLessonView { language: "en" }
)",
                      QUrl());
    m_view = qobject_cast<QQuickItem *>(component.create());
    if (!m_view) {
        qWarning("%s", qPrintable(component.errorString()));
        return false;
    }
    // This sets only the visual parent, not the owner, which is why dispose() deletes the view
    // itself.
    m_view->setParentItem(m_window->contentItem());
    m_view->setWidth(width);
    m_view->setProperty("page", QVariant::fromValue(page));
    m_state = m_view->property("viewState").value<InteractiveLessonViewState *>();
    m_layer = m_view->findChild<HotspotLayer *>();
    m_area = child("interactive-page-viewport");
    m_window->show();
    // The wait for exposure runs only if all three lookups succeeded.
    return m_state && m_layer && m_area && QTest::qWaitForWindowExposed(m_window.get());
}

void ViewerHarness::dispose()
{
    // The view runs on the engine that the window owns, so it must go first.
    delete m_view;
    m_view = nullptr;
    m_state = nullptr;
    m_layer = nullptr;
    m_area = nullptr;
    m_window.reset();
}

QQuickItem *ViewerHarness::child(const char *objectName) const
{
    return m_view ? m_view->findChild<QQuickItem *>(QString::fromLatin1(objectName)) : nullptr;
}

QPoint ViewerHarness::onScreen(QPointF pagePoint) const
{
    // Needs a successful show(), since the state and area are used unchecked.
    const PageTransform *transform = m_state->pageTransform();
    const QQuickItem *pageBox = child("interactive-page-box");
    // With offset (10, 20), zoom 2, box at (0, 50) and page point (100, 30), this gives (210, 180)
    // within the area.
    const QPointF inArea = transform->offset() + transform->zoom() * (pageBox->position() + pagePoint);
    return m_area->mapToScene(inArea).toPoint();
}

QString ViewerHarness::tapResult(QPointF pagePoint)
{
    // Both spies must be connected before the click, and they are read right after it, so a signal
    // emitted later is not counted.
    QSignalSpy sounds(m_layer, &HotspotLayer::soundTapped);
    QSignalSpy navigations(m_state, &InteractiveLessonViewState::navigate);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, onScreen(pagePoint));
    if (sounds.count() + navigations.count() > 1)
        return u"several"_s;
    // The signal carries an index into the page's sound hotspots, which is turned into that
    // hotspot's id.
    if (sounds.count() == 1)
        return u"sound:"_s + m_state->page().soundHotspots[sounds.at(0).at(0).toInt()].id;
    if (navigations.count() == 1)
        return u"nav:"_s + navigations.at(0).at(0).toString();
    return {};
}

void ViewerHarness::click(QQuickItem *item)
{
    // Rows lay out at the next polish: a button that just appeared has its
    // place only then.
    QQuickTest::qWaitForPolish(m_window.get());
    // The centre is taken in the item's own coordinates, so an 80 × 40 item gives (40, 20) before
    // mapping to the window.
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}
