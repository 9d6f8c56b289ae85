/*
 * Builds the Application Error message from a failure, a location and a line number, and shows it
 * through the prompts. The failure is rethrown to learn its type, since an exception_ptr offers no
 * other way to inspect it.
 */
#include "common/error_report.h"

QString LocationText(const QString& project, const QString& module, const QString& procedure) {
    // The second argument is fixed text joined straight onto the project; the trailing space runs
    // into the "at line" that follows in the report.
    return QStringLiteral("in %1%2.%3.%4 ")
        .arg(project, QStringLiteral("2021/08/31"), module, procedure);
}

QString FormLocation(const QString& procedure) {
    return LocationText(QStringLiteral("Reelkit"), QStringLiteral("Form1"), procedure);
}

QString ErrorReportText(const QString& description, const QString& location, int line) {
    // Description, a line break, location and line, then two carriage returns before the support
    // line.
    return description + QStringLiteral("\r\n") + location + QStringLiteral("at line ") +
           QString::number(line) + QStringLiteral("\r\r") +
           QStringLiteral("Please email screenshot of this message to ") +
           QLatin1String(SupportAddress);
}

QString DescribeFailure(const std::exception_ptr& failure) {
    try {
        // An AppError gives its own description, another standard exception its what() read as
        // local 8-bit text.
        std::rethrow_exception(failure);
    } catch (const AppError& error) {
        return error.description();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unexpected failure.");
    }
}

int FailureNumber(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppError& error) {
        return error.number();
    } catch (...) {
        return ErrorNumber::General;
    }
}

void GuardedProcedure::report(const std::exception_ptr& failure) {
    // Reports at whatever line the last step or test set.
    m_prompts.showMessage(QStringLiteral("Application Error"),
                          ErrorReportText(DescribeFailure(failure), m_location, m_line),
                          Prompts::Icon::Exclamation);
}
