#include "assetbundle.h"
#include "hotspotlayer.h"
#include "hotspottarget.h"
#include "interactivelessonviewstate.h"
#include "mediaengine.h"
#include "outlines.h"
#include "pagetransform.h"
#include "qmlassets.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QPointingDevice>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

Q_IMPORT_QML_PLUGIN(Tarvela_InteractiveLessonPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_CatalogPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tarvela_StringsPlugin)

using namespace Outlines;
using namespace Qt::StringLiterals;
using Rule = HitPath::FillRule;

namespace {

const QString kCouldNotPlay = u"Could not play the recording. Please try again."_s;

SoundHotspot sound(const QString &id, QRectF rect, std::optional<QList<HitPath>> hitPaths = std::nullopt,
                   const QString &audio = u"assets/sounds/tone.ogg"_s)
{
    SoundHotspot hotspot;
    hotspot.id = id;
    hotspot.x = rect.x();
    hotspot.y = rect.y();
    hotspot.width = rect.width();
    hotspot.height = rect.height();
    hotspot.audio = audio;
    hotspot.hitPaths = std::move(hitPaths);
    return hotspot;
}

// A 600 × 300 page shown at scale 1: page units are pixels of the page box.
LessonPage testPage(const QString &image = u"assets/pages/page.png"_s)
{
    LessonPage page;
    page.id = u"p1"_s;
    page.width = 600;
    page.height = 300;
    page.image = image;
    page.hotspots = {
        sound(u"plain"_s, {20, 20, 60, 40}),
        sound(u"empty"_s, {100, 20, 60, 40}, QList<HitPath>{}),
        sound(u"ring"_s, {180, 20, 60, 60},
              QList<HitPath>{contours(Rule::EvenOdd, {square(180, 20, 60, true), square(195, 35, 30, true)})}),
        sound(u"filled"_s, {260, 20, 60, 60},
              QList<HitPath>{contours(Rule::NonZero, {square(260, 20, 60, true), square(275, 35, 30, true)})}),
        sound(u"union"_s, {340, 20, 80, 40},
              QList<HitPath>{contours(Rule::NonZero, {square(340, 20, 40, true)}),
                             contours(Rule::NonZero, {square(380, 20, 40, true)})}),
        sound(u"overhang"_s, {440, 20, 40, 40}, QList<HitPath>{contours(Rule::NonZero, {square(460, 20, 40, true)})}),
        sound(u"over-nav"_s, {40, 140, 40, 40}),
        sound(u"ring-over-nav"_s, {120, 140, 60, 60},
              QList<HitPath>{contours(Rule::EvenOdd, {square(120, 140, 60, true), square(135, 155, 30, true)})}),
        sound(u"early"_s, {300, 150, 60, 60}),
        sound(u"late"_s, {330, 150, 60, 60}),
        sound(u"missing"_s, {300, 240, 40, 40}, std::nullopt, u"assets/sounds/missing.ogg"_s),
        sound(u"empty-file"_s, {360, 240, 40, 40}, std::nullopt, u"assets/sounds/empty.ogg"_s),
        sound(u"corrupt"_s, {420, 240, 40, 40}, std::nullopt, u"assets/sounds/corrupt.ogg"_s),
        sound(u"not-audio"_s, {480, 240, 40, 40}, std::nullopt, u"assets/sounds/picture.ogg"_s),
    };
    page.hotspots[0].label = u"ب"_s;
    NavigationHotspot link;
    link.x = 20;
    link.y = 120;
    link.width = 200;
    link.height = 100;
    link.targetPageId = u"p3"_s;
    page.navigationHotspots = {link};
    return page;
}

} // namespace

// The page viewer as a learner meets it: real pointer, touch and key events
// into a window, the real recordings player on recordings made here.
class TestPageViewer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tapGoesToTheTopmostShape_data();
    void tapGoesToTheTopmostShape();
    void pinchPlaysNothingAndTheNextTapPlays();
    void dragPansInsteadOfTapping();
    void playsARealRecording();
    void stopKeepsTheHighlight();
    void badRecordingShowsTheMessage_data();
    void badRecordingShowsTheMessage();
    void keyboardReachesHotspotsInReadingOrder();
    void keysZoomAndFit();
    void wheelZoomsAboutThePointer();
    void sizeChangeFitsAfterTheFrame();
    void widthBeyond980ChangesNothing();
    void languageChangeKeepsZoomAndRelabels();
    void screenReaderPressPlays();
    void brokenPageImageShowsTextAndKeepsHotspots_data();
    void brokenPageImageShowsTextAndKeepsHotspots();
    void outlineToggleReachesEveryHotspot();
    void anotherPageForTheSameViewerStartsAfresh();
    void disposalMidPlaybackIsQuiet();

private:
    void generate(const QString &assetPath, const QStringList &arguments);
    void show(const LessonPage &page, qreal width = 600);
    QPoint onScreen(QPointF pagePoint) const;
    QString tapResult(QPointF pagePoint);
    QQuickItem *child(const char *name) const;

    QTemporaryDir m_dir;
    std::unique_ptr<QQuickView> m_window;
    QQuickItem *m_view = nullptr;
    InteractiveLessonViewState *m_state = nullptr;
    HotspotLayer *m_layer = nullptr;
    QQuickItem *m_area = nullptr;
};

void TestPageViewer::generate(const QString &assetPath, const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + arguments
                                   + QStringList{m_dir.filePath(assetPath)});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
}

void TestPageViewer::initTestCase()
{
    QVERIFY(MediaEngine::initialize().isEmpty());
    QVERIFY(QDir(m_dir.path()).mkpath(u"assets/pages"_s));
    QVERIFY(QDir(m_dir.path()).mkpath(u"assets/sounds"_s));
    QImage image(600, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QVERIFY(image.save(m_dir.filePath(u"assets/pages/page.png"_s)));
    const auto write = [&](const QString &path, const QByteArray &bytes) {
        QFile file(m_dir.filePath(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(u"assets/pages/broken.png"_s, "this is not a picture");
    generate(u"assets/sounds/tone.ogg"_s, {"-f", "lavfi", "-i", "sine=frequency=440:duration=4", "-c:a", "libvorbis"});
    write(u"assets/sounds/empty.ogg"_s, {});
    QFile tone(m_dir.filePath(u"assets/sounds/tone.ogg"_s));
    QVERIFY(tone.open(QIODevice::ReadOnly));
    // The container's first page and then noise: it opens and cannot decode.
    write(u"assets/sounds/corrupt.ogg"_s, tone.read(200) + QByteArray(4000, '\x5a'));
    QFile picture(m_dir.filePath(u"assets/pages/page.png"_s));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    write(u"assets/sounds/picture.ogg"_s, picture.readAll());
    QmlAssets::setBundle(std::make_shared<AssetBundle>(m_dir.path()));
}

void TestPageViewer::show(const LessonPage &page, qreal width)
{
    m_window = std::make_unique<QQuickView>();
    m_window->resize(int(width) + 40, 700);
    m_window->engine()->addImportPath(u"qrc:/"_s);
    QQmlComponent component(m_window->engine());
    component.setData(R"(
import QtQuick
import Tarvela.InteractiveLesson
InteractiveLessonView { language: "en" }
)",
                      QUrl());
    m_view = qobject_cast<QQuickItem *>(component.create());
    QVERIFY2(m_view, qPrintable(component.errorString()));
    m_view->setParentItem(m_window->contentItem());
    m_view->setWidth(width);
    m_view->setProperty("page", QVariant::fromValue(page));
    m_state = m_view->property("viewState").value<InteractiveLessonViewState *>();
    m_layer = m_view->findChild<HotspotLayer *>();
    m_area = child("interactive-page-viewport");
    QVERIFY(m_state && m_layer && m_area);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestPageViewer::init()
{
    show(testPage());
}

void TestPageViewer::cleanup()
{
    delete m_view;
    m_view = nullptr;
    m_window.reset();
}

QQuickItem *TestPageViewer::child(const char *name) const
{
    return m_view->findChild<QQuickItem *>(QString::fromLatin1(name));
}

QPoint TestPageViewer::onScreen(QPointF pagePoint) const
{
    // Worked out from the transform, not from the item tree under test.
    const PageTransform *transform = m_state->pageTransform();
    const QQuickItem *pageBox = child("interactive-page-box");
    const QPointF inArea = transform->offset() + transform->zoom() * (pageBox->position() + pagePoint);
    return m_area->mapToScene(inArea).toPoint();
}

QString TestPageViewer::tapResult(QPointF pagePoint)
{
    QSignalSpy sounds(m_layer, &HotspotLayer::soundTapped);
    QSignalSpy navigations(m_state, &InteractiveLessonViewState::navigate);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, onScreen(pagePoint));
    if (sounds.count() + navigations.count() > 1)
        return u"several"_s;
    if (sounds.count() == 1)
        return u"sound:"_s + m_state->page().hotspots[sounds.at(0).at(0).toInt()].id;
    if (navigations.count() == 1)
        return u"nav:"_s + navigations.at(0).at(0).toString();
    return {};
}

void TestPageViewer::tapGoesToTheTopmostShape_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<QString>("result");

    QTest::newRow("no outline: the whole rectangle") << QPointF(50, 40) << false << u"sound:plain"_s;
    QTest::newRow("no outline: outside the rectangle") << QPointF(90, 40) << false << QString();
    QTest::newRow("empty outline list: nothing") << QPointF(130, 40) << false << QString();
    QTest::newRow("even-odd: the ring") << QPointF(185, 25) << false << u"sound:ring"_s;
    QTest::newRow("even-odd: the hole") << QPointF(210, 50) << false << QString();
    QTest::newRow("non-zero: same contours filled") << QPointF(290, 50) << false << u"sound:filled"_s;
    QTest::newRow("union: first outline") << QPointF(350, 30) << false << u"sound:union"_s;
    QTest::newRow("union: second outline") << QPointF(400, 40) << false << u"sound:union"_s;
    QTest::newRow("outline inside the rectangle") << QPointF(470, 40) << false << u"sound:overhang"_s;
    QTest::newRow("outline beyond the rectangle") << QPointF(490, 40) << false << QString();
    QTest::newRow("sound over navigation") << QPointF(60, 160) << false << u"sound:over-nav"_s;
    QTest::newRow("hole of a sound lets navigation through") << QPointF(150, 170) << false << u"nav:p3"_s;
    QTest::newRow("ring of that sound") << QPointF(125, 145) << false << u"sound:ring-over-nav"_s;
    QTest::newRow("navigation alone") << QPointF(200, 210) << false << u"nav:p3"_s;
    QTest::newRow("later sound over earlier") << QPointF(340, 180) << false << u"sound:late"_s;
    QTest::newRow("earlier sound where alone") << QPointF(310, 180) << false << u"sound:early"_s;
    // Zoom 3 and a pan: the visible page runs from (100, 50) to (300, 150).
    QTest::newRow("zoomed: a hole") << QPointF(210, 60) << true << QString();
    QTest::newRow("zoomed: a ring") << QPointF(185, 75) << true << u"sound:ring"_s;
    QTest::newRow("zoomed: filled") << QPointF(290, 70) << true << u"sound:filled"_s;
    QTest::newRow("zoomed: navigation") << QPointF(200, 140) << true << u"nav:p3"_s;
    QTest::newRow("zoomed: nothing") << QPointF(250, 120) << true << QString();
}

void TestPageViewer::tapGoesToTheTopmostShape()
{
    QFETCH(QPointF, at);
    QFETCH(bool, zoomed);
    QFETCH(QString, result);
    if (zoomed) {
        m_state->pageTransform()->zoomAbout(QPointF(0, 0), 3);
        m_state->pageTransform()->panBy(QPointF(-300, -150));
        QCOMPARE(m_state->pageTransform()->offset(), QPointF(-300, -150));
    }
    QCOMPARE(tapResult(at), result);
}

void TestPageViewer::pinchPlaysNothingAndTheNextTapPlays()
{
    QPointingDevice *touch = QTest::createTouchDevice();
    const QPoint plain = onScreen({50, 40});
    const QPoint a = onScreen({200, 150}), b = onScreen({300, 150});
    QSignalSpy sounds(m_layer, &HotspotLayer::soundTapped);
    QTest::touchEvent(m_window.get(), touch).press(0, a).press(1, b);
    QTest::touchEvent(m_window.get(), touch).move(0, a - QPoint(40, 0)).move(1, b + QPoint(40, 0));
    QTest::touchEvent(m_window.get(), touch).release(0, a - QPoint(40, 0)).stationary(1);
    // The last finger lifts over a sound hotspot.
    QTest::touchEvent(m_window.get(), touch).move(1, plain);
    QTest::touchEvent(m_window.get(), touch).release(1, plain);
    QVERIFY(m_state->pageTransform()->zoom() > 1);
    QCOMPARE(sounds.count(), 0);
    QCOMPARE(m_state->activeHotspotId(), QString());

    m_state->pageTransform()->reset();
    QTRY_VERIFY(!m_state->gestures()->isMultiTouch());
    QTest::touchEvent(m_window.get(), touch).press(0, plain);
    QTest::touchEvent(m_window.get(), touch).release(0, plain);
    QCOMPARE(sounds.count(), 1);
    QCOMPARE(m_state->activeHotspotId(), u"plain"_s);
}

void TestPageViewer::dragPansInsteadOfTapping()
{
    m_state->pageTransform()->zoomAbout(QPointF(0, 0), 2);
    QSignalSpy sounds(m_layer, &HotspotLayer::soundTapped);
    const QPoint from = onScreen({50, 40});
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(m_window.get(), from + QPoint(-10 * step, -5 * step));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, from + QPoint(-50, -25));
    QCOMPARE(sounds.count(), 0);
    // The page followed the pointer, within its edges.
    QVERIFY(m_state->pageTransform()->offset().x() < 0);
    QVERIFY(m_state->pageTransform()->offset().y() < 0);
}

void TestPageViewer::playsARealRecording()
{
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_state->isAudioPlaying());
    QCOMPARE(m_state->audioError(), QString());
    QVERIFY(m_layer->soundTarget(0)->isHighlighted());
    // Only the played hotspot is highlighted.
    QVERIFY(!m_layer->soundTarget(3)->isHighlighted());
}

void TestPageViewer::stopKeepsTheHighlight()
{
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_state->isAudioPlaying());
    QQuickItem *stop = child("interactive-stop-audio");
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, stop->mapToScene(QPointF(stop->width() / 2, stop->height() / 2)).toPoint());
    QTRY_VERIFY(!m_state->isAudioPlaying());
    QCOMPARE(m_state->activeHotspotId(), u"plain"_s);
    QVERIFY(m_layer->soundTarget(0)->isHighlighted());
}

void TestPageViewer::badRecordingShowsTheMessage_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QString>("id");
    QTest::newRow("missing") << QPointF(320, 260) << u"missing"_s;
    QTest::newRow("empty") << QPointF(380, 260) << u"empty-file"_s;
    QTest::newRow("corrupt") << QPointF(440, 260) << u"corrupt"_s;
    QTest::newRow("not audio") << QPointF(500, 260) << u"not-audio"_s;
}

void TestPageViewer::badRecordingShowsTheMessage()
{
    QFETCH(QPointF, at);
    QFETCH(QString, id);
    QCOMPARE(tapResult(at), u"sound:"_s + id);
    QTRY_COMPARE_WITH_TIMEOUT(m_state->audioError(), kCouldNotPlay, 10000);
    QQuickItem *message = child("interactive-audio-error");
    QVERIFY(message->isVisible());
    QCOMPARE(message->property("text").toString(), kCouldNotPlay);
    QCOMPARE(m_state->activeHotspotId(), id);
    // The learner taps again: the next playback clears the message and plays.
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
    QCOMPARE(m_state->audioError(), QString());
    QTRY_VERIFY(m_state->isAudioPlaying());
    QVERIFY(!message->isVisible());
}

void TestPageViewer::keyboardReachesHotspotsInReadingOrder()
{
    m_area->forceActiveFocus(Qt::TabFocusReason);
    QVERIFY(m_area->hasActiveFocus());
    QStringList met;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(m_window.get(), Qt::Key_Tab);
        met.append(m_window->activeFocusItem()->objectName());
    }
    // The top line from the right: the overhang, the union, the filled one.
    QCOMPARE(met, (QStringList{u"hotspot-overhang"_s, u"hotspot-union"_s, u"hotspot-filled"_s}));
    QSignalSpy sounds(m_layer, &HotspotLayer::soundTapped);
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QTest::keyClick(m_window.get(), Qt::Key_Space);
    QCOMPARE(sounds.count(), 2);
    QCOMPARE(m_state->activeHotspotId(), u"filled"_s);
    QTRY_VERIFY(m_state->isAudioPlaying());
}

void TestPageViewer::keysZoomAndFit()
{
    m_layer->soundTarget(3)->forceActiveFocus(Qt::TabFocusReason);
    PageTransform *transform = m_state->pageTransform();
    const QPoint focused = onScreen({290, 50});
    QTest::keyClick(m_window.get(), Qt::Key_Plus);
    QCOMPARE(transform->zoom(), 1.25);
    // About the focused hotspot, which stays in place.
    QCOMPARE(onScreen({290, 50}), focused);
    QTest::keyClick(m_window.get(), Qt::Key_Plus);
    QTest::keyClick(m_window.get(), Qt::Key_Minus);
    QCOMPARE(transform->zoom(), 1.25);
    QTest::keyClick(m_window.get(), Qt::Key_Right);
    QVERIFY(transform->offset().x() < 0);
    QTest::keyClick(m_window.get(), Qt::Key_0);
    QVERIFY(transform->isIdentity());
    // The fit button does the same.
    transform->zoomBy(3);
    QQuickItem *fit = child("interactive-fit-page");
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, fit->mapToScene(QPointF(fit->width() / 2, fit->height() / 2)).toPoint());
    QVERIFY(transform->isIdentity());
}

void TestPageViewer::wheelZoomsAboutThePointer()
{
    PageTransform *transform = m_state->pageTransform();
    const QPoint at = onScreen({150, 100});
    QWheelEvent notch(QPointF(at), m_window->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m_window.get(), &notch);
    QVERIFY(transform->zoom() > 1);
    // The page point under the pointer stayed there.
    QCOMPARE(onScreen({150, 100}), at);
}

void TestPageViewer::sizeChangeFitsAfterTheFrame()
{
    PageTransform *transform = m_state->pageTransform();
    transform->zoomBy(3);
    QSignalSpy frames(m_window.get(), &QQuickWindow::frameSwapped);
    m_view->setWidth(500);
    // Not during layout: the zoom is still there until a frame has shown
    // the new size.
    QCOMPARE(transform->zoom(), 3.0);
    QTRY_VERIFY(transform->isIdentity());
    QVERIFY(frames.count() > 0);
    // Zooming again afterwards stays.
    transform->zoomBy(2);
    QTest::qWait(100);
    QCOMPARE(transform->zoom(), 2.0);
}

void TestPageViewer::widthBeyond980ChangesNothing()
{
    show(testPage(), 1200);
    PageTransform *transform = m_state->pageTransform();
    QCOMPARE(m_area->width(), 980.0);
    transform->zoomBy(3);
    m_view->setWidth(1300);
    QTest::qWait(100);
    QCOMPARE(transform->zoom(), 3.0);
}

void TestPageViewer::languageChangeKeepsZoomAndRelabels()
{
    QCOMPARE(m_layer->soundTarget(0)->label(), u"Play recording ب"_s);
    QCOMPARE(m_layer->soundTarget(1)->label(), u"Play recording empty"_s);
    QCOMPARE(m_layer->navigationTarget(0)->label(), u"Go to page"_s);
    QCOMPARE(tapResult({320, 260}), u"sound:missing"_s);
    QTRY_COMPARE_WITH_TIMEOUT(m_state->audioError(), kCouldNotPlay, 10000);
    m_state->pageTransform()->zoomBy(2);
    m_view->setProperty("language", u"fr"_s);
    QCOMPARE(m_layer->soundTarget(0)->label(), u"Lire le son ب"_s);
    QCOMPARE(m_state->audioError(), u"Impossible de lire le son. Réessayez."_s);
    QCOMPARE(child("interactive-listen-and-find")->property("text").toString(), u"Écouter et trouver"_s);
    QCOMPARE(m_state->pageTransform()->zoom(), 2.0);
    m_view->setProperty("language", u"ar"_s);
    QCOMPARE(m_layer->navigationTarget(0)->label(), u"الانتقال إلى صفحة أخرى"_s);
}

void TestPageViewer::screenReaderPressPlays()
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(m_layer->soundTarget(3));
    QVERIFY(face);
    QCOMPARE(face->role(), QAccessible::Button);
    QCOMPARE(face->text(QAccessible::Name), u"Play recording filled"_s);
    QVERIFY(face->actionInterface());
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_state->activeHotspotId(), u"filled"_s);
    QTRY_VERIFY(m_state->isAudioPlaying());
}

void TestPageViewer::brokenPageImageShowsTextAndKeepsHotspots_data()
{
    QTest::addColumn<QString>("image");
    QTest::newRow("not an image") << u"assets/pages/broken.png"_s;
    QTest::newRow("missing") << u"assets/pages/none.png"_s;
    QTest::newRow("outside the bundle") << u"assets/../../etc/passwd"_s;
}

void TestPageViewer::brokenPageImageShowsTextAndKeepsHotspots()
{
    QFETCH(QString, image);
    // Nothing on the console: the page says it in place.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    show(testPage(image));
    QQuickItem *failure = child("page-failure");
    QTRY_VERIFY(failure->isVisible());
    QCOMPARE(failure->property("text").toString(), u"Could not load the page."_s);
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
}

void TestPageViewer::outlineToggleReachesEveryHotspot()
{
    QQuickItem *toggle = child("interactive-show-hotspots");
    QCOMPARE(toggle->property("checked").toBool(), false);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
    QVERIFY(m_state->showsHotspots());
    QCOMPARE(toggle->property("checked").toBool(), true);
    QVERIFY(m_layer->navigationTarget(0)->showsOutline());
    for (int i = 0; i < m_layer->soundCount(); ++i)
        QVERIFY(m_layer->soundTarget(i)->showsOutline());
    // A good page image shows no failure text.
    QVERIFY(!child("page-failure")->isVisible());
}

void TestPageViewer::anotherPageForTheSameViewerStartsAfresh()
{
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
    QTRY_VERIFY(m_state->isAudioPlaying());
    m_state->setShowHotspots(true);
    m_state->pageTransform()->zoomBy(2);
    m_state->fullscreenTransform()->zoomBy(3);
    LessonPage other = testPage();
    other.id = u"p2"_s;
    other.hotspots.resize(2);
    m_view->setProperty("page", QVariant::fromValue(other));
    QCOMPARE(m_state->activeHotspotId(), QString());
    QVERIFY(m_state->pageTransform()->isIdentity());
    QVERIFY(m_state->fullscreenTransform()->isIdentity());
    QVERIFY(m_state->showsHotspots());
    QCOMPARE(m_layer->soundCount(), 2);
    QVERIFY(m_layer->soundTarget(1)->showsOutline());
    QTRY_VERIFY(!m_state->isAudioPlaying());
    // The same page again changes nothing.
    m_state->pageTransform()->zoomBy(2);
    m_view->setProperty("page", QVariant::fromValue(other));
    QCOMPARE(m_state->pageTransform()->zoom(), 2.0);
}

void TestPageViewer::disposalMidPlaybackIsQuiet()
{
    // The view goes while its playback waits for the stop: the player is
    // released without waiting and nothing answers into the dead view.
    QCOMPARE(tapResult({50, 40}), u"sound:plain"_s);
    QCOMPARE(tapResult({290, 50}), u"sound:filled"_s);
    delete m_view;
    m_view = nullptr;
    QTest::qWait(500);
}

QTEST_MAIN(TestPageViewer)
#include "tst_pageviewer.moc"
