/*
 * Builds one child target per hotspot of the current page and keeps the targets' geometry, looks,
 * labels and visibility in step with the layer's properties. setPage() retires the old targets and
 * makes new ones; the other setters update what depends on their value and then emit their signal.
 * Entry i of m_navigations and m_sounds belongs to entry i of the matching hotspot list in m_page,
 * and labels and highlighting index by that, so targets and page must change together. Pointer
 * input enters through tapAt() and hoverAt(), which both ask targetAt(); taps leave as
 * soundTapped() or navigationTapped().
 */
#include "interactive_lesson/hotspotlayer.h"

#include "interactive_lesson/hotspottarget.h"
#include "interactive_lesson/pagegeometry.h"
#include "interactive_lesson/readingorder.h"
#include "interactive_lesson/viewertexts.h"

#include <utility>

namespace {

QRectF pageRectOf(const auto &hotspot)
{
    return {hotspot.x, hotspot.y, hotspot.width, hotspot.height};
}

} // namespace

HotspotLayer::HotspotLayer(QQuickItem *parent) : QQuickItem(parent)
{
    // With contains() false, delivery stops here instead of visiting every
    // target; the page box ends at the layer's edges anyway.
    setClip(true);
}

void HotspotLayer::setPage(const LessonPage &page)
{
    // The page is stored first because the rebuild reads its hotspots from m_page, and the signal
    // comes last so that listeners find the new targets and soundCount in place.
    m_page = page;
    rebuildTargets();
    emit pageChanged();
}

void HotspotLayer::rebuildTargets()
{
    retireTargets();

    // Stacking follows catalog order with sound hotspots above; z keeps it
    // while the children themselves stand in reading order for the Tab key.
    QList<QRectF> rects;
    // Filled in step with rects, so an index into one is valid for the other; the reading order
    // below relies on it.
    std::vector<HotspotTarget *> all;
    const auto make = [&](const QRectF &rect, const auto &hitPaths, qreal z) {
        // Owned (and found by name) as a QObject child; placed in the item
        // tree below, in reading order.
        auto *target = new HotspotTarget;
        target->setParent(this);
        target->setAcceptedMouseButtons(Qt::NoButton);
        target->setAcceptHoverEvents(false);
        target->setPageRect(rect);
        target->setHitPaths(hitPaths);
        target->setZ(z);
        connect(target, &HotspotTarget::hoveredChanged, this, &HotspotLayer::updateTooltipTarget);
        connect(target, &QQuickItem::activeFocusChanged, this, &HotspotLayer::updateTooltipTarget);
        rects.append(rect);
        all.push_back(target);
        return target;
    };
    for (qsizetype i = 0; i < m_page.navigationHotspots.size(); ++i) {
        const NavigationHotspot &hotspot = m_page.navigationHotspots[i];
        HotspotTarget *target = make(pageRectOf(hotspot), hotspot.hitPaths, qreal(i));
        target->setObjectName(QStringLiteral("navigation-hotspot-%1").arg(i));
        // The handler keeps its own copy of the id, so it does not depend on m_page, which a tap
        // may replace.
        const QString targetPageId = hotspot.targetPageId;
        connect(target, &HotspotTarget::tapped, this, [this, targetPageId] { emit navigationTapped(targetPageId); });
        m_navigations.push_back(target);
    }
    // Sounds start where the navigation z values end: with three navigation hotspots (z 0, 1, 2),
    // two sound hotspots get z 3 and 4.
    const qreal soundBase = qreal(m_page.navigationHotspots.size());
    for (qsizetype i = 0; i < m_page.soundHotspots.size(); ++i) {
        const SoundHotspot &hotspot = m_page.soundHotspots[i];
        HotspotTarget *target = make(pageRectOf(hotspot), hotspot.hitPaths, soundBase + qreal(i));
        target->setObjectName(QStringLiteral("hotspot-") + hotspot.id);
        connect(target, &HotspotTarget::tapped, this, [this, i] { emit soundTapped(int(i)); });
        m_sounds.push_back(target);
    }
    // The order comes back as indices into rects. Parenting the items in this sequence sets the
    // sibling order that Tab follows, while z still decides what lies on top.
    for (int index : arabicReadingOrder(rects)) {
        HotspotTarget *target = all[size_t(index)];
        target->setParentItem(this);
        m_readingOrder.push_back(target);
    }
    // These steps walk the lists filled above, so they must follow the loop. They also give new
    // targets the current scale, colours and language, as the setters return early while their
    // value stays the same.
    placeTargets();
    applyAppearance();
    applyLabels();
    for (HotspotTarget *target : m_navigations)
        target->setVisible(m_showNavigation);
}

void HotspotLayer::retireTargets()
{
    // A tap on one of them may be what changed the page, its handler still
    // on the stack: they leave the scene and the lists now and are deleted
    // once back in the event loop. Out of the lists first, as taking an
    // item out of the scene may move the focus and call back in here.
    const std::vector<HotspotTarget *> old = std::exchange(m_readingOrder, {});
    m_navigations.clear();
    m_sounds.clear();
    m_hovered = nullptr;
    for (HotspotTarget *target : old) {
        // Cut off before the item leaves the scene, so that a loss of focus there no longer
        // reaches updateTooltipTarget().
        disconnect(target, nullptr, this, nullptr);
        // Until its deferred deletion the old target is still a QObject child of the layer;
        // without a name it cannot be found in place of its successor.
        target->setObjectName(QString());
        target->setParentItem(nullptr);
        target->deleteLater();
    }
    // With the old targets disconnected, none of them can report the end of its hover, so the
    // tooltip is withdrawn and announced here.
    if (m_tooltipTarget) {
        m_tooltipTarget = nullptr;
        emit tooltipTargetChanged();
    }
}

void HotspotLayer::placeTargets()
{
    for (HotspotTarget *target : m_readingOrder) {
        // Computed afresh from the page rectangle, not from the last position, so repeated scale
        // changes do not add up rounding errors.
        const QRectF onScreen = PageGeometry::onScreen(target->pageRect(), m_scale);
        target->setPosition(onScreen.topLeft());
        target->setSize(onScreen.size());
        target->setPageScale(m_scale);
    }
}

void HotspotLayer::applyAppearance()
{
    for (HotspotTarget *target : m_readingOrder) {
        target->setShowOutline(m_showHotspots);
        target->setColor(m_color);
        target->setFocusColor(m_focusColor);
    }
    // An empty m_highlightedId means no highlight, even for a hotspot whose own id is empty. Sound
    // hotspots that share the id all light up.
    for (size_t i = 0; i < m_sounds.size(); ++i)
        m_sounds[i]->setHighlighted(!m_highlightedId.isEmpty() && m_page.soundHotspots[qsizetype(i)].id == m_highlightedId);
}

void HotspotLayer::applyLabels()
{
    for (size_t i = 0; i < m_navigations.size(); ++i) {
        // An id that is not in m_pageNames yields an empty name, which selects the wording without
        // a page.
        const QString name = m_pageNames.value(m_page.navigationHotspots[qsizetype(i)].targetPageId);
        m_navigations[i]->setLabel(name.isEmpty() ? ViewerTexts::goToPage(m_language)
                                                  : ViewerTexts::goToNamedPage(m_language, name));
    }
    const QString action = m_answering ? ViewerTexts::chooseAnswer(m_language) : ViewerTexts::playRecording(m_language);
    for (size_t i = 0; i < m_sounds.size(); ++i) {
        const SoundHotspot &hotspot = m_page.soundHotspots[qsizetype(i)];
        // The id stands in only for an absent label; a label that is present but empty is used as
        // it is.
        m_sounds[i]->setLabel(action + u' ' + hotspot.label.value_or(hotspot.id));
    }
}

void HotspotLayer::setAnswering(bool answering)
{
    if (answering == m_answering)
        return;
    m_answering = answering;
    applyLabels();
    emit answeringChanged();
}

void HotspotLayer::setPageList(QAbstractItemModel *pages)
{
    if (pages == m_pageList)
        return;
    // m_pageList is a QPointer and turns null when the model is destroyed, so a model that is gone
    // is not touched here.
    if (m_pageList)
        disconnect(m_pageList, nullptr, this, nullptr);
    m_pageList = pages;
    if (pages) {
        // Titles follow the interface language by rows.
        connect(pages, &QAbstractItemModel::dataChanged, this, &HotspotLayer::readPageNames);
        connect(pages, &QAbstractItemModel::modelReset, this, &HotspotLayer::readPageNames);
        connect(pages, &QAbstractItemModel::rowsInserted, this, &HotspotLayer::readPageNames);
        connect(pages, &QAbstractItemModel::rowsRemoved, this, &HotspotLayer::readPageNames);
    }
    // Runs for a null model too: the names are then cleared and the links go back to their plain
    // label.
    readPageNames();
    emit pageListChanged();
}

void HotspotLayer::readPageNames()
{
    m_pageNames.clear();
    if (m_pageList) {
        const QHash<int, QByteArray> roles = m_pageList->roleNames();
        // A missing role gives -1, and then the loop below does not run and the names stay empty.
        const int idRole = roles.key("itemId", -1);
        const int titleRole = roles.key("title", -1);
        for (int row = 0; idRole >= 0 && titleRole >= 0 && row < m_pageList->rowCount(); ++row) {
            const QModelIndex at = m_pageList->index(row, 0);
            const QString id = at.data(idRole).toString();
            // The first row of an id wins: for the ids a, b, a the names start with "1: " and "2:
            // ", and the third row is ignored. Both arguments go into one arg() call, so a title
            // that contains "%1" is not substituted again.
            if (!m_pageNames.contains(id))
                m_pageNames.insert(id, QStringLiteral("%1: %2").arg(QString::number(row + 1), at.data(titleRole).toString()));
        }
    }
    applyLabels();
}

void HotspotLayer::setPageScale(qreal scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    placeTargets();
    emit pageScaleChanged();
}

void HotspotLayer::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    applyLabels();
    emit languageChanged();
}

void HotspotLayer::setShowNavigation(bool show)
{
    if (show == m_showNavigation)
        return;
    m_showNavigation = show;
    // Hidden targets stay in the lists; targetAt() and firstInReadingOrder() skip them by their
    // visibility.
    for (HotspotTarget *target : m_navigations)
        target->setVisible(show);
    emit showNavigationChanged();
}

void HotspotLayer::setShowHotspots(bool show)
{
    if (show == m_showHotspots)
        return;
    m_showHotspots = show;
    applyAppearance();
    emit appearanceChanged();
}

void HotspotLayer::setHighlightedId(const QString &id)
{
    if (id == m_highlightedId)
        return;
    m_highlightedId = id;
    applyAppearance();
    emit appearanceChanged();
}

void HotspotLayer::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    applyAppearance();
    emit appearanceChanged();
}

void HotspotLayer::setFocusColor(const QColor &color)
{
    if (color == m_focusColor)
        return;
    m_focusColor = color;
    applyAppearance();
    emit appearanceChanged();
}

HotspotTarget *HotspotLayer::targetAt(const QPointF &point, qreal nearInk) const
{
    const auto hit = [&](HotspotTarget *target) {
        return target->isVisible() && target->contains(point - target->position());
    };
    // Walked backwards because z grows with the index, so the first hit is the topmost one.
    for (auto it = m_sounds.rbegin(); it != m_sounds.rend(); ++it) {
        if (hit(*it))
            return *it;
    }
    for (auto it = m_navigations.rbegin(); it != m_navigations.rend(); ++it) {
        if (hit(*it))
            return *it;
    }
    // A finger that lands just beside a thin letter still means it: the
    // nearest traced sound hotspot within reach, later entries first on a
    // tie.
    HotspotTarget *nearest = nullptr;
    qreal nearestDistance = nearInk;
    for (auto it = m_sounds.rbegin(); it != m_sounds.rend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        const qreal distance = (*it)->distanceToInk(point - (*it)->position(), nearInk);
        // The second condition lets a first candidate lie exactly at the limit. With nearInk 8 and
        // distances 8, 5, 5 met in this order, the 8 is accepted, the first 5 replaces it, and the
        // second 5 is not smaller and loses.
        if (distance < nearestDistance || (!nearest && distance <= nearInk)) {
            nearest = *it;
            nearestDistance = distance;
        }
    }
    return nearest;
}

bool HotspotLayer::tapAt(const QPointF &point, qreal nearInk)
{
    HotspotTarget *target = targetAt(point, nearInk);
    if (!target)
        return false;
    // The target is not used after this call, as the tap may change the page and retire it.
    target->tap();
    return true;
}

HotspotTarget *HotspotLayer::hoverAt(std::optional<QPointF> point)
{
    // Hovering passes no reach, so unlike a finger's tap it needs no more than the default nearInk
    // of 0 allows.
    HotspotTarget *under = point ? targetAt(*point) : nullptr;
    if (under != m_hovered) {
        // The old target is released before the new one is marked, so that at no time are two of
        // them hovered by this call.
        if (m_hovered)
            m_hovered->setHovered(false);
        m_hovered = under;
        if (under)
            under->setHovered(true);
    }
    return under;
}

QQuickItem *HotspotLayer::firstInReadingOrder() const
{
    // Navigation targets may be hidden, so the first entry is not necessarily the answer; with
    // nothing visible the result is null.
    for (HotspotTarget *target : m_readingOrder) {
        if (target->isVisible())
            return target;
    }
    return nullptr;
}

void HotspotLayer::updateTooltipTarget()
{
    // Under the pointer only: with the keyboard the hotspot's name is read
    // out, and a tip would cover the letters around it.
    QQuickItem *shown = nullptr;
    // Navigation targets are left out, so hovering one of them clears the tip. The state is read
    // from the targets themselves, not from m_hovered.
    for (HotspotTarget *target : m_sounds) {
        if (target->isHovered()) {
            shown = target;
            break;
        }
    }
    if (shown == m_tooltipTarget)
        return;
    m_tooltipTarget = shown;
    emit tooltipTargetChanged();
}
