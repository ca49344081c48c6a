#pragma once

// What the report windows share: their report's printout printed through the print dialog (which
// also offers a PDF file), and its CSV rows exported to a file through the save chooser.

#include "reporting/Printout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Form1;
class QDialog;
class QDialogButtonBox;
class QPrinter;
class QWidget;

namespace reports {

// Prints the report on printer; a failed print is thrown as core::Failure.
void PrintReport(const QString& html, QPrinter& printer);

// "Print...": asks the print dialog over owner, then prints the printout. Returns false when the
// assistant cancels.
bool PrintChosen(Form1& form, QWidget* owner, const reporting::Printout& printout);

// "Export CSV...": asks the save chooser over owner for a file (suggested: name.csv in the data
// folder), then writes the rows there. Returns false when the assistant cancels.
bool ExportChosen(Form1& form, QWidget* owner, const QString& title, const QString& name,
                  const QList<QStringList>& rows);

// A report window's buttons: "Print..." and "Export CSV..." run print and exportCsv the way the
// window runs every action (a failure reported with its number), and "Close" closes it.
QDialogButtonBox* OutputButtons(Form1& form, QDialog* window, const std::function<void()>& print,
                                const std::function<void()>& exportCsv);

} // namespace reports
