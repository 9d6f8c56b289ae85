#pragma once

#include <QString>
#include <stdexcept>

// A failure with a number and a sentence the user can act on. Guarded procedures report it
// with the step that raised it.
class AppError : public std::runtime_error {
public:
    AppError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number),
          m_description(description) {}

    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error numbers, as the error report shows them and callers test for them.
namespace ErrorNumber {
constexpr int General = 5;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int DialogBufferTooSmall = 20476;
} // namespace ErrorNumber
