#pragma once

#include "platform/system/app_error.h"
#include "platform/system/prompts.h"

#include <QString>
#include <exception>
#include <utility>

// Where a guarded procedure lives, as its error report names it.
QString LocationText(const QString& project, const QString& module, const QString& procedure);
QString FormLocation(const QString& procedure);

// The full text of the "Application Error" message.
QString ErrorReportText(const QString& description, const QString& location, int line);
// The description of any failure that reached a guarded procedure.
QString DescribeFailure(const std::exception_ptr& failure);
// The error number of a failure: its own for an AppError, General for anything else.
int FailureNumber(const std::exception_ptr& failure);

inline constexpr const char* SupportAddress = "support@brindleco.com";

// A procedure whose every step is numbered: a failing step is reported with its number and the
// procedure goes on with the next step.
class GuardedProcedure {
public:
    GuardedProcedure(Prompts& prompts, QString location)
        : m_prompts(prompts), m_location(std::move(location)) {}

    // Runs one statement. A failed assignment inside it leaves its target unchanged.
    template <class Step> void step(int line, Step&& statement) {
        m_line = line;
        try {
            std::forward<Step>(statement)();
        } catch (...) {
            report(std::current_exception());
        }
    }

    // Runs the test of a condition; a test that fails lets the guarded statements run.
    template <class Test> bool test(int line, Test&& condition) {
        m_line = line;
        try {
            return std::forward<Test>(condition)();
        } catch (...) {
            report(std::current_exception());
            return true;
        }
    }

    int line() const { return m_line; }
    const QString& location() const { return m_location; }
    void report(const std::exception_ptr& failure);

private:
    Prompts& m_prompts;
    QString m_location;
    int m_line = 0;
};
