#pragma once

#include "vault/Backups.h"

#include <QDateTime>

class Form1;

namespace reg {

// The window's clock as one moment.
QDateTime Now(Form1& form);

// The start-up step, before the window takes input: BackUpIfDue on the window's data folder
// with its clock; a failure is reported in the program's message box and the program goes on.
void BackUpAtStart(Form1& form);

// True, after saying so in the program's message box, when the window's register is on a
// PostgreSQL server: backups and restores of it are the server's own (pg_dump), and the
// program changes nothing.
bool SaidServerBacksUp(Form1& form);

// "Back Up Now": makes a backup at once and says "Backup made: <folder>".
void onBackUpChosen(Form1& form);

// Wires "Back Up Now" and "Restore Backup..." into the window.
void ConnectBackups(Form1& form);

} // namespace reg
