#pragma once

// What the report windows share: their content as a printed document, printed through the print
// dialog (which also offers a PDF file), and their tables exported to a CSV file through the
// save chooser.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Form1;
class QDialog;
class QDialogButtonBox;
class QPrinter;
class QTableWidget;
class QWidget;

namespace reports {

// One table of a report: a heading over it (may be empty), its column headings and its rows.
struct ReportTable {
    QString heading;
    QStringList columns;
    QList<QStringList> rows;
};

// A table widget's content: the row headers (when shown) as the first column, under
// firstColumn.
ReportTable TableOf(const QTableWidget& table, const QString& heading,
                    const QString& firstColumn = QString());

// A report as rich text: the title, the lines under it, then the tables.
QString ReportHtml(const QString& title, const QStringList& lines,
                   const std::vector<ReportTable>& tables);

// Prints the report on printer; a failed print is thrown as core::Failure.
void PrintReport(const QString& html, QPrinter& printer);

// "Print...": asks the print dialog over owner, then prints the report (landscape for wide
// tables). Returns false when the assistant cancels.
bool PrintChosen(Form1& form, QWidget* owner, const QString& title, const QStringList& lines,
                 const std::vector<ReportTable>& tables, bool landscape);

// "Export CSV...": asks the save chooser over owner for a file (suggested: name.csv in the data
// folder), then writes the rows there. Returns false when the assistant cancels.
bool ExportChosen(Form1& form, QWidget* owner, const QString& title, const QString& name,
                  const QList<QStringList>& rows);

// A report window's buttons: "Print..." and "Export CSV..." run print and exportCsv the way the
// window runs every action (a failure reported with its number), and "Close" closes it.
QDialogButtonBox* OutputButtons(Form1& form, QDialog* window, const std::function<void()>& print,
                                const std::function<void()>& exportCsv);

} // namespace reports
