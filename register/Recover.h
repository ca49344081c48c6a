#pragma once

#include <QDateTime>
#include <QString>

class Form1;

namespace reg {

// "Recover Deleted Dog...": lists the deleted dogs kept in the register, the newest deletion
// first, and puts the one the assistant chooses back with its own file number.
void onRecoverChosen(Form1& form);

// How the list shows a moment of deletion (local time).
QString DeletionMomentText(const QDateTime& moment);

} // namespace reg
