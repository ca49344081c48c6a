/*
 * Builds the text of an unexpected failure and shows it. A core::Failure keeps its own number and
 * description, and any other exception becomes an internal failure with its what() message.
 * ShowFailure adds an optional outcome line and shows the text in an Ok box.
 */
#include "toolkit/Failures.h"

#include "core/Failure.h"
#include "toolkit/Services.h"

#include <QCoreApplication>

namespace toolkit {

QString FailureText(int number, const QString& description) {
    return QCoreApplication::translate("toolkit", "Unexpected error %1:\n%2")
        .arg(number)
        .arg(description);
}

QString FailureText(const std::exception& e) {
    if (const auto* failure = dynamic_cast<const core::Failure*>(&e)) {
        return FailureText(failure->number(), failure->description());
    }
    return FailureText(core::err::Internal, QString::fromLocal8Bit(e.what()));
}

void ShowFailure(MessageBoxes& boxes, QWidget* owner, const std::exception& e,
                 const QString& outcome) {
    QString text = FailureText(e);
    if (!outcome.isEmpty()) {
        text += QLatin1Char('\n') + outcome;
    }
    boxes.Show(owner, text, Buttons::Ok);
}

} // namespace toolkit
