/*
 * Checks that Runtime::Dispatch turns an exception thrown by a bool-returning handler into a false
 * answer and exactly one log entry naming the exception's type and message.
 */
#include "framework/Exceptions.h"
#include "framework/Runtime.h"
#include "framework/UnhandledException.h"
#include "tests/fixture/TestEnvironment.h"

#include <QtTest>

// A failure ends the run, so this has a program of its own.
class HandlerFailureTest : public QObject {
    Q_OBJECT
private slots:
    void aHandlerWithAResultAnswersFalseAfterAFailure() {
        const TestEnvironment::CapturedLog log;
        // Arranged before Dispatch, because anything it affects would appear during that call.
        TestEnvironment::CloseNextModal();
        const bool handled = Runtime::Dispatch([]() -> bool { throw IOException("disk full"); });
        QVERIFY(!handled);
        QCOMPARE(log.Entries().size(), 1);
        QVERIFY(log.Entries().first().contains("IOException"));
        QVERIFY(log.Entries().first().contains("disk full"));
    }
};

LIRAMOND_TEST_MAIN(HandlerFailureTest)
#include "tst_handlerfailure.moc"
