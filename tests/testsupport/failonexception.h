#pragma once

#include <QString>
#include <QTest>

#include <exception>
#include <source_location>

// Runs a test's body so that an exception it lets out fails the current row
// with the exception's text. Left to QtTest, such an exception ends the whole
// program and the remaining rows and functions never run.
template <typename Body>
void failOnException(Body &&body, const std::source_location where = std::source_location::current())
{
    try {
        body();
    } catch (const std::exception &exception) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected exception: ") + QString::fromUtf8(exception.what())),
                     where.file_name(), int(where.line()));
    } catch (...) {
        QTest::qFail("unexpected exception of an unknown type", where.file_name(), int(where.line()));
    }
}
