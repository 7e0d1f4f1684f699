#pragma once

#include "catalog/coursemodel.h"
#include "theme/theme.h"

#include <QColor>
#include <QPointer>
#include <QAbstractItemModel>
#include <QHash>
#include <QQuickItem>
#include <QtQmlIntegration>

#include <optional>
#include <vector>

class HotspotTarget;

// The targets of one page, laid over the page box: one per navigation
// hotspot, then one per sound hotspot, each in catalog order, so that the
// topmost target at a point is a sound hotspot before a navigation one and
// a later entry before an earlier one. The keyboard meets them in the
// page's reading order instead. Pointers are the viewport's: it resolves
// taps with tapAt() and hovering with hoverAt(). The layer and its targets
// take no pointer events themselves, so the toolkit's event delivery never
// walks a thousand targets (the layer clips, and contains nothing).
class HotspotLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LessonPage page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(qreal pageScale READ pageScale WRITE setPageScale NOTIFY pageScaleChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // Navigation hotspots are away during a listening quiz.
    Q_PROPERTY(bool showNavigation READ showsNavigation WRITE setShowNavigation NOTIFY showNavigationChanged)
    Q_PROPERTY(bool showHotspots READ showsHotspots WRITE setShowHotspots NOTIFY appearanceChanged)
    Q_PROPERTY(QString highlightedId READ highlightedId WRITE setHighlightedId NOTIFY appearanceChanged)
    // During a quiz question the letters are answers, and are named so.
    Q_PROPERTY(bool answering READ isAnswering WRITE setAnswering NOTIFY answeringChanged)
    // The lesson's pages, as rows with an "itemId" and a "title" role, for
    // the names of the links to them ("Go to page 2: With the vowels", by the
    // first row of the target's id); a link to a page not listed is just
    // "Go to page".
    Q_PROPERTY(QAbstractItemModel *pageList READ pageList WRITE setPageList NOTIFY pageListChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor NOTIFY appearanceChanged)
    // The sound hotspot under the pointer, for the one tooltip of the page.
    Q_PROPERTY(QQuickItem *tooltipTarget READ tooltipTarget NOTIFY tooltipTargetChanged)
    Q_PROPERTY(int soundCount READ soundCount NOTIFY pageChanged)
public:
    explicit HotspotLayer(QQuickItem *parent = nullptr);

    LessonPage page() const { return m_page; }
    void setPage(const LessonPage &page);
    qreal pageScale() const { return m_scale; }
    void setPageScale(qreal scale);
    QString language() const { return m_language; }
    void setLanguage(const QString &language);
    bool showsNavigation() const { return m_showNavigation; }
    void setShowNavigation(bool show);
    bool showsHotspots() const { return m_showHotspots; }
    void setShowHotspots(bool show);
    QString highlightedId() const { return m_highlightedId; }
    void setHighlightedId(const QString &id);
    bool isAnswering() const { return m_answering; }
    void setAnswering(bool answering);
    QAbstractItemModel *pageList() const { return m_pageList; }
    void setPageList(QAbstractItemModel *pages);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor focusColor() const { return m_focusColor; }
    void setFocusColor(const QColor &color);
    QQuickItem *tooltipTarget() const { return m_tooltipTarget; }
    int soundCount() const { return int(m_sounds.size()); }

    // The topmost shown target whose shape holds the point (in this item's
    // coordinates); failing that, the traced sound hotspot whose ink lies
    // nearest within `nearInk` (outside its holes); or none.
    HotspotTarget *targetAt(const QPointF &point, qreal nearInk = 0) const;
    // Taps that target, if any; true when one was tapped.
    bool tapAt(const QPointF &point, qreal nearInk = 0);
    // The pointer rests there (none: it left); the target under it, if any.
    HotspotTarget *hoverAt(std::optional<QPointF> point);
    bool contains(const QPointF &) const override { return false; }

    // The targets in catalog order, for tests and measurements.
    HotspotTarget *soundTarget(int index) const { return m_sounds.at(size_t(index)); }
    HotspotTarget *navigationTarget(int index) const { return m_navigations.at(size_t(index)); }
    // The first target in reading order, for a host that moves the focus in.
    Q_INVOKABLE QQuickItem *firstInReadingOrder() const;

signals:
    void pageChanged();
    void pageScaleChanged();
    void languageChanged();
    void showNavigationChanged();
    void appearanceChanged();
    void answeringChanged();
    void pageListChanged();
    void tooltipTargetChanged();
    void soundTapped(int index);
    void navigationTapped(const QString &targetPageId);

private:
    void rebuildTargets();
    void retireTargets();
    void placeTargets();
    void applyAppearance();
    void applyLabels();
    void readPageNames();
    void updateTooltipTarget();

    LessonPage m_page;
    qreal m_scale = 1;
    QString m_language = QStringLiteral("ar");
    bool m_showNavigation = true;
    bool m_showHotspots = false;
    QString m_highlightedId;
    bool m_answering = false;
    QPointer<QAbstractItemModel> m_pageList;
    // Each listed page id's "n: title", from its first row.
    QHash<QString, QString> m_pageNames;
    QColor m_color = QColor::fromRgba(Theme::brandPrimary());
    QColor m_focusColor = QColor::fromRgba(Theme::brandPrimary());
    std::vector<HotspotTarget *> m_navigations;
    std::vector<HotspotTarget *> m_sounds;
    std::vector<HotspotTarget *> m_readingOrder;
    QPointer<QQuickItem> m_tooltipTarget;
    QPointer<HotspotTarget> m_hovered;
};
