#pragma once

// How a window reports a failure it cannot deal with itself: as an unexpected error with its
// number and description, in a message box captioned with the program's title.

#include <QString>
#include <exception>

class QWidget;

namespace toolkit {

class MessageBoxes;

// "Unexpected error 75:\n<description>".
QString FailureText(int number, const QString& description);
// The text of the failure e: a core::Failure with its own number and description, any other
// exception as an internal failure (core::err::Internal) with its message.
QString FailureText(const std::exception& e);

// Shows the failure e over owner; outcome, when given, says on a line of its own what became of
// the action ("Nothing was imported.").
void ShowFailure(MessageBoxes& boxes, QWidget* owner, const std::exception& e,
                 const QString& outcome = QString());

} // namespace toolkit
