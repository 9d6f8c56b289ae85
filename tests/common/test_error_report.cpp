/*
 * Checks the text of error reports and how GuardedProcedure runs numbered steps. Each step or test
 * runs a callable. A throw is caught and shown through the prompts as an "Application Error"
 * naming the form location and the step number given. The procedure then goes on with the next
 * step. FailureNumber reads the error number back out of a caught exception.
 */
#include "common/error_report.h"
#include "support/scripted_prompts.h"

#include <QTest>
#include <stdexcept>

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void messageTextIsExact() {
        // The report is the message, then CR LF, the location and line, then CR CR and the request
        // to send a screenshot to SupportAddress.
        const QString text = ErrorReportText("Disk full.", FormLocation("PushButton2_Click"), 138);
        QCOMPARE(text, QString("Disk full.\r\nin Reelkit2021/08/31.Form1.PushButton2_Click at "
                               "line 138\r\rPlease email screenshot of this message to ") +
                           SupportAddress);
        // LocationText joins its three parts with dots after a fixed prefix and ends with a space.
        QCOMPARE(LocationText("Kestrelmoor", "AddFolder", "GetSubDirectories2016"),
                 QString("in Kestrelmoor2021/08/31.AddFolder.GetSubDirectories2016 "));
    }

    // A small guarded procedure: steps 100..108, two of which fail, one of them a test.
    void failuresAreReportedInOrderAndTheProcedureGoesOn() {
        ScriptedPrompts prompts;
        GuardedProcedure guard(prompts, FormLocation("PushButton9_Click"));
        QStringList ran;
        int target = 1;

        guard.step(100, [&] { ran << "100"; });
        // The throw comes before the assignment, so target keeps its 1.
        guard.step(102, [&] { target = []() -> int { throw AppError(53, "File not found."); }(); });
        // A test that throws is reported and still counts as true, so its guarded line runs. A
        // test that returns false skips its line.
        if (guard.test(104, []() -> bool { throw std::runtime_error("Type mismatch."); }))
            ran << "guarded by 104";
        if (guard.test(106, [] { return false; }))
            ran << "guarded by 106";
        guard.step(108, [&] { ran << "108"; });

        QCOMPARE(ran, QStringList({"100", "guarded by 104", "108"}));
        QCOMPARE(target, 1);
        // line() keeps the number of the last step reached, here 108.
        QCOMPARE(guard.line(), 108);
        QCOMPARE(prompts.shown.size(), 2);
        for (const auto& shown : prompts.shown) {
            QCOMPARE(shown.caption, QString("Application Error"));
            QCOMPARE(shown.icon, Prompts::Icon::Exclamation);
        }
        QCOMPARE(prompts.shown[0].text,
                 ErrorReportText("File not found.", FormLocation("PushButton9_Click"), 102));
        QCOMPARE(prompts.shown[1].text,
                 ErrorReportText("Type mismatch.", FormLocation("PushButton9_Click"), 104));
    }

    void failureInsideACalledProcedureCarriesTheCallersStep() {
        ScriptedPrompts prompts;
        GuardedProcedure guard(prompts, FormLocation("PushButton2_Click"));
        const auto callee = [] { throw AppError(6, "Overflow."); };
        bool after = false;
        // A throw from a called function is reported with the caller's step number, 138, and the
        // rest of the step is skipped.
        guard.step(138, [&] {
            callee();
            after = true;
        });
        QVERIFY(!after);
        QVERIFY(prompts.shown.size() == 1);
        QVERIFY(prompts.shown[0].text.contains("at line 138\r\r"));
        QVERIFY(prompts.shown[0].text.startsWith("Overflow.\r\n"));
    }

    void failureNumbers() {
        // An AppError gives its own number; any other exception gives ErrorNumber::General.
        QCOMPARE(FailureNumber(std::make_exception_ptr(AppError(70, "x"))), 70);
        QCOMPARE(FailureNumber(std::make_exception_ptr(std::runtime_error("x"))),
                 ErrorNumber::General);
    }
};

QTEST_APPLESS_MAIN(TestErrorReport)
#include "test_error_report.moc"
