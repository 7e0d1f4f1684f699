/*
 * Checks the list of cuts both as numbers and as an item model. Each row starts from cuts at 1, 2
 * and 3 seconds, applies its edit and names the cuts that must be left; a last test follows the
 * signal sent as a reading comes and goes.
 */
#include "readingcuts.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using Edit = std::function<void(ReadingCuts &)>;
Q_DECLARE_METATYPE(Edit)

// The cut list of a page read aloud: whatever the teacher types, the cuts
// stay rising and apart, so the pieces stay in order and none is empty.
class TestReadingCuts : public QObject
{
    Q_OBJECT

private slots:
    void cutsStayInOrder_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<std::vector<double>>("after");
        QTest::newRow("moved within its neighbours") << Edit([](ReadingCuts &c) { c.setCut(1, 2.5); })
                                                     << std::vector<double>{1, 2.5, 3};
        // A cut keeps 0.05 s clear of its neighbours: aimed at 0.2 it stops at 1 + 0.05, and aimed
        // at 9 it stops at 3 - 0.05.
        QTest::newRow("moved before the one before") << Edit([](ReadingCuts &c) { c.setCut(1, 0.2); })
                                                     << std::vector<double>{1, 1.05, 3};
        QTest::newRow("moved past the one after") << Edit([](ReadingCuts &c) { c.setCut(1, 9); })
                                                  << std::vector<double>{1, 2.95, 3};
        // The start of the reading holds the same distance as a neighbour would, while the last
        // cut has no upper limit, as load() is told no length.
        QTest::newRow("the first to zero") << Edit([](ReadingCuts &c) { c.setCut(0, 0); })
                                           << std::vector<double>{0.05, 2, 3};
        QTest::newRow("the last far on") << Edit([](ReadingCuts &c) { c.setCut(2, 40); })
                                         << std::vector<double>{1, 2, 40};
        // A new cut halves its piece, 0 to 1 giving 0.5. The last piece has no known end, so its
        // cut goes one second after the last, at 4.
        QTest::newRow("a cut in the first piece") << Edit([](ReadingCuts &c) { c.addCut(0); })
                                                  << std::vector<double>{0.5, 1, 2, 3};
        QTest::newRow("a cut in the last piece") << Edit([](ReadingCuts &c) { c.addCut(3); })
                                                 << std::vector<double>{1, 2, 3, 4};
        QTest::newRow("a cut removed") << Edit([](ReadingCuts &c) { c.removeCut(1); }) << std::vector<double>{1, 3};
        // Three cuts have indexes 0 to 2 and make pieces 0 to 3, so each call here misses.
        QTest::newRow("out of range, nothing") << Edit([](ReadingCuts &c) {
            c.setCut(3, 1);
            c.setCut(-1, 1);
            c.addCut(5);
            c.removeCut(3);
        }) << std::vector<double>{1, 2, 3};
    }
    void cutsStayInOrder()
    {
        QFETCH(Edit, edit);
        QFETCH(std::vector<double>, after);
        ReadingCuts cuts;
        cuts.load(QStringLiteral("reading.ogg"), {1, 2, 3});
        edit(cuts);
        // The sizes are compared first, since a shorter list would be read past its end by the
        // loop.
        QCOMPARE(cuts.cuts().size(), after.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            QVERIFY2(qAbs(cuts.cuts()[i] - after[i]) < 1e-9, qPrintable(QString::number(cuts.cuts()[i])));
        QCOMPARE(cuts.rowCount(), int(after.size()));
        QCOMPARE(cuts.index(0, 0).data(ReadingCuts::SecondsRole).toDouble(), after.front());
    }

    void clearedHasNoReading()
    {
        ReadingCuts cuts;
        QSignalSpy reading(&cuts, &ReadingCuts::readingChanged);
        cuts.load(QStringLiteral("reading.ogg"), {1});
        QVERIFY(cuts.hasReading());
        cuts.clear();
        QVERIFY(!cuts.hasReading());
        QCOMPARE(cuts.rowCount(), 0);
        // Once for the load and once for the clear.
        QCOMPARE(reading.size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestReadingCuts)
#include "tst_readingcuts.moc"
