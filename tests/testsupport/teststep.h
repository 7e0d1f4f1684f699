#pragma once

#include <QTest>

// Runs a helper that checks with QVERIFY/QCOMPARE; its failed check ends
// the calling test function too.
#define STEP(call)                                                                                                     \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)
