/*
 * Report windows print and export through these helpers and get their shared button row from here.
 * PrintChosen sets up a high-resolution printer from the printout's title and orientation and lets
 * the print dialog pick the device. PrintReport then lays out the HTML in a QTextDocument and
 * prints it. ExportChosen asks the save chooser for a path and writes the CSV rows there.
 * OutputButtons routes Print and Export through Form1::Run, so a core::Failure thrown by either
 * reaches Run rather than the Qt signal.
 */
#include "reports/ReportOutput.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "vault/Export.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>

using core::Failure;
namespace err = core::err;

namespace reports {

void PrintReport(const QString& html, QPrinter& printer) {
    QTextDocument text;
    text.setHtml(html);
    text.print(&printer);
    // QTextDocument::print returns nothing, so an error is seen only in the printer state
    // afterwards. The message names the output file when printing to a file, such as a PDF, and
    // otherwise the printer.
    if (printer.printerState() == QPrinter::Error) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("reports", "The report could not be printed on %1")
                .arg(printer.outputFileName().isEmpty()
                         ? printer.printerName()
                         : QDir::toNativeSeparators(printer.outputFileName())));
    }
}

bool PrintChosen(Form1& form, QWidget* owner, const reporting::Printout& printout) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(printout.title);
    printer.setPageOrientation(printout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // A cancelled dialog returns before any HTML is made, so nothing is printed.
    if (!form.services().printDialog->Print(owner, printer)) {
        return false;
    }
    PrintReport(reporting::PrintedHtml(printout), printer);
    return true;
}

bool ExportChosen(Form1& form, QWidget* owner, const QString& title, const QString& name,
                  const QList<QStringList>& rows) {
    // With a name of "sales", the suggestion is the data folder, the platform's separator, then
    // "sales.csv".
    const QString suggested =
        form.App.DataFolder + QDir::separator() + name + QStringLiteral(".csv");
    QString fileName;
    if (!form.services().saveChooser->ChooseSaveFile(
            owner, title, QCoreApplication::translate("reports", "CSV files|*.csv|All files|*"),
            suggested, &fileName)) {
        return false;
    }
    vault::ExportCsvTable(fileName, rows);
    return true;
}

QDialogButtonBox* OutputButtons(Form1& form, QDialog* window, const std::function<void()>& print,
                                const std::function<void()>& exportCsv) {
    auto* buttons = new QDialogButtonBox(window);
    auto* printButton = buttons->addButton(QCoreApplication::translate("reports", "Print..."),
                                           QDialogButtonBox::ActionRole);
    auto* exportButton = buttons->addButton(QCoreApplication::translate("reports", "Export CSV..."),
                                            QDialogButtonBox::ActionRole);
    auto* close = buttons->addButton(QCoreApplication::translate("reports", "Close"),
                                     QDialogButtonBox::RejectRole);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
    // The lambdas hold form by reference and copy print and exportCsv, so form must outlive the
    // window while the callers' function objects may go.
    QObject::connect(printButton, &QPushButton::clicked, window,
                     [&form, print] { form.Run(print); });
    QObject::connect(exportButton, &QPushButton::clicked, window,
                     [&form, exportCsv] { form.Run(exportCsv); });
    return buttons;
}

} // namespace reports
