/*
 * Checks that a page draft can be edited, undone and redone without losing anything, using
 * hotspots that are small squares set far apart. The table-driven test takes each kind of edit
 * down one path: build three hotspots, edit, check, undo, redo, with whole hotspot lists compared
 * along the way. The remaining tests look at what that path doesn't reach: a rectangle given with
 * the page, links among the sounds, and edits that are refused.
 */
#include "edit/pagedraft.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Each M or L takes the next x,y pair and Z takes none, so the four pairs must match the four
// letters before Z. square(100, 10, 20) runs (100,10), (120,10), (120,30), (100,30).
HitPath square(double x, double y, double side)
{
    return HitPath(HitPath::FillRule::NonZero, "MLLLZ", {x, y, x + side, y, x + side, y + side, x, y + side});
}

// At x 0, 100 and 200 these never touch, and the expected rectangles below follow from the fixed y
// of 10 and side of 20. The sound comes from the id: "b" gets assets/sounds/b.ogg.
DraftHotspot hotspot(const QString &id, double x)
{
    return {id, {square(x, 10, 20)}, {}, u"assets/sounds/%1.ogg"_s.arg(id), {}};
}

QStringList ids(const PageDraft &draft)
{
    QStringList out;
    for (const DraftHotspot &h : draft.hotspots())
        out << h.id;
    return out;
}

using Edit = std::function<bool(PageDraft &)>;
using Check = std::function<void(const PageDraft &)>;

} // namespace

// QtTest carries column values as QVariant, so both function types must be known to the metatype
// system. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Check)

class TestPageDraft : public QObject
{
    Q_OBJECT

private slots:
    // Every kind of edit: done, undone to the page before, redone to the
    // page after, each time telling the views.
    void everyEditUndoesAndRedoes_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<Check>("check");
        QTest::newRow("take a proposal") << Edit([](PageDraft &d) { return d.take(hotspot(u"d"_s, 300), 1); })
                                         << Check([](const PageDraft &d) { QCOMPARE(ids(d), QStringList({"a", "d", "b", "c"})); });
        QTest::newRow("delete") << Edit([](PageDraft &d) { return d.remove(0); })
                                << Check([](const PageDraft &d) { QCOMPARE(ids(d), QStringList({"b", "c"})); });
        QTest::newRow("move") << Edit([](PageDraft &d) { return d.moveBy(1, {5, -3}); })
                              << Check([](const PageDraft &d) { QCOMPARE(d.hotspots()[1].rect(), QRectF(105, 7, 20, 20)); });
        QTest::newRow("reorder") << Edit([](PageDraft &d) { return d.reorder(2, 0); })
                                 << Check([](const PageDraft &d) { QCOMPARE(ids(d), QStringList({"c", "a", "b"})); });
        // The merged hotspot keeps the place and id of "a", the lower index, though 2 is named
        // first. Its rectangle spans x 0 to 20 and 200 to 220, hence the width of 220.
        QTest::newRow("merge") << Edit([](PageDraft &d) { return d.merge({2, 0}); })
                               << Check([](const PageDraft &d) {
                                      QCOMPARE(ids(d), QStringList({"a", "b"}));
                                      QCOMPARE(d.hotspots()[0].outlines.size(), 2);
                                      QCOMPARE(d.hotspots()[0].rect(), QRectF(0, 10, 220, 20));
                                  });
        // Each inner list holds the outlines of one piece. The first piece stays as "b" and the
        // second comes right after it under a new id made from the old one.
        QTest::newRow("split") << Edit([](PageDraft &d) {
            return d.split(1, {{square(100, 10, 8)}, {square(112, 10, 8)}});
        }) << Check([](const PageDraft &d) {
            QCOMPARE(ids(d), QStringList({"a", "b", "b-2", "c"}));
            QCOMPARE(d.hotspots()[1].audio, u"assets/sounds/b.ogg"_s); // the first piece keeps the sound
            QVERIFY(d.hotspots()[2].audio.isEmpty());
        });
        QTest::newRow("label") << Edit([](PageDraft &d) { return d.setLabel(0, u"بَ"_s); })
                               << Check([](const PageDraft &d) { QCOMPARE(d.hotspots()[0].label, u"بَ"_s); });
        QTest::newRow("recording") << Edit([](PageDraft &d) { return d.setAudio(2, u"assets/sounds/x.ogg"_s); })
                                   << Check([](const PageDraft &d) { QCOMPARE(d.hotspots()[2].audio, u"assets/sounds/x.ogg"_s); });
        QTest::newRow("target page") << Edit([](PageDraft &d) { return d.setTargetPage(1, u"page-2"_s); })
                                     << Check([](const PageDraft &d) {
                                            QCOMPARE(d.hotspots()[1].targetPageId, u"page-2"_s);
                                            QVERIFY(d.hotspots()[1].audio.isEmpty()); // a link plays nothing
                                        });
        QTest::newRow("recordings of a reading")
            << Edit([](PageDraft &d) { return d.giveRecordings({u"r1.ogg"_s, u"r2.ogg"_s}); })
            << Check([](const PageDraft &d) {
                   QCOMPARE(d.hotspots()[0].audio, u"r1.ogg"_s);
                   QCOMPARE(d.hotspots()[1].audio, u"r2.ogg"_s);
                   QCOMPARE(d.hotspots()[2].audio, u"assets/sounds/c.ogg"_s); // no piece left for it
               });
    }
    void everyEditUndoesAndRedoes()
    {
        QFETCH(Edit, edit);
        QFETCH(Check, check);
        PageDraft draft;
        for (const DraftHotspot &h : {hotspot(u"a"_s, 0), hotspot(u"b"_s, 100), hotspot(u"c"_s, 200)})
            QVERIFY(draft.take(h));
        const QList<DraftHotspot> before = draft.hotspots();
        const int steps = draft.undoStack()->count();
        // The spy starts after the three hotspots are in, so it counts just the edit, the undo and
        // the redo.
        QSignalSpy changes(&draft, &PageDraft::changed);

        QVERIFY(edit(draft));
        check(draft);
        const QList<DraftHotspot> after = draft.hotspots();
        QCOMPARE(draft.undoStack()->count(), steps + 1);
        draft.undoStack()->undo();
        QCOMPARE(draft.hotspots(), before);
        draft.undoStack()->redo();
        QCOMPARE(draft.hotspots(), after);
        QCOMPARE(changes.size(), 3);
    }

    // A hotspot's rectangle as the page came with it stays while its
    // outlines do, moves with them, and gives way to their bounds once
    // they are merged or split.
    void givenRectangleLastsWhileTheOutlinesDo()
    {
        PageDraft draft;
        DraftHotspot given = hotspot(u"a"_s, 0);
        // Four units wider than the outline on each side, so it can be told from the outline's own
        // bounds of (0,10) to (20,30).
        given.area = QRectF(-4, 6, 28, 28);
        draft.load({given, hotspot(u"b"_s, 100)});
        QCOMPARE(draft.hotspots()[0].rect(), QRectF(-4, 6, 28, 28));
        QVERIFY(draft.moveBy(0, {10, 0}));
        QCOMPARE(draft.hotspots()[0].rect(), QRectF(6, 6, 28, 28));
        QVERIFY(draft.split(0, {{square(10, 10, 8)}, {square(22, 10, 8)}}));
        QCOMPARE(draft.hotspots()[0].rect(), QRectF(10, 10, 8, 8));
        // Undo brings back the moved hotspot at x 10 with its given rectangle at 6. The merged one
        // starts at 10 and ends at b's far edge, 120, so the given rectangle no longer counts.
        draft.undoStack()->undo();
        QVERIFY(draft.merge({0, 1}));
        QCOMPARE(draft.hotspots()[0].rect(), QRectF(10, 10, 110, 20));
    }

    // A reading's pieces go to the sounds in order, passing over links.
    void readingPassesOverLinks()
    {
        PageDraft draft;
        draft.load({hotspot(u"a"_s, 0), hotspot(u"b"_s, 100), hotspot(u"c"_s, 200)});
        // Loading a page is no edit, unlike taking a hotspot, so undo cannot empty the page.
        QCOMPARE(draft.undoStack()->count(), 0);
        QVERIFY(draft.setTargetPage(1, u"page-2"_s));
        // Three files for two sounds still succeed: r2 goes to "c" and r3 finds no taker.
        QVERIFY(draft.giveRecordings({u"r1.ogg"_s, u"r2.ogg"_s, u"r3.ogg"_s}));
        QCOMPARE(draft.hotspots()[0].audio, u"r1.ogg"_s);
        QVERIFY(draft.hotspots()[1].audio.isEmpty());
        QCOMPARE(draft.hotspots()[2].audio, u"r2.ogg"_s);
    }

    // Edits that would change nothing leave no step to undo.
    void emptyEditsLeaveNoStep()
    {
        PageDraft draft;
        QVERIFY(draft.take(hotspot(u"a"_s, 0)));
        const int steps = draft.undoStack()->count();
        // With one hotspot in the draft, index 3 doesn't exist, a merge needs two and a split
        // needs at least two pieces, each with an outline. The label, place and recordings asked
        // for below are those it already has.
        QVERIFY(!draft.remove(3));
        QVERIFY(!draft.moveBy(0, {}));
        QVERIFY(!draft.reorder(0, 0));
        QVERIFY(!draft.merge({0}));
        QVERIFY(!draft.split(0, {{square(0, 0, 1)}}));
        QVERIFY(!draft.split(0, {{square(0, 0, 1)}, {}}));
        QVERIFY(!draft.setLabel(0, QString()));
        QVERIFY(!draft.take(DraftHotspot{u"empty"_s, {}, {}, {}, {}}));
        QVERIFY(!draft.giveRecordings({}));
        QVERIFY(!draft.giveRecordings({draft.hotspots()[0].audio}));
        QCOMPARE(draft.undoStack()->count(), steps);
    }
};

QTEST_GUILESS_MAIN(TestPageDraft)
#include "tst_pagedraft.moc"
