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
#include <QTableWidget>
#include <QTextDocument>

using core::Failure;
namespace err = core::err;

namespace reports {

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

ReportTable TableOf(const QTableWidget& table, const QString& heading, const QString& firstColumn) {
    ReportTable report;
    report.heading = heading;
    const bool rowHeaders = !firstColumn.isEmpty();
    if (rowHeaders) {
        report.columns << firstColumn;
    }
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* header = table.horizontalHeaderItem(c);
        report.columns << (header ? header->text() : QString());
    }
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        if (rowHeaders) {
            const QTableWidgetItem* header = table.verticalHeaderItem(r);
            cells << (header ? header->text() : QString());
        }
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            cells << (item ? item->text() : QString());
        }
        report.rows << cells;
    }
    return report;
}

QString ReportHtml(const QString& title, const QStringList& lines,
                   const std::vector<ReportTable>& tables) {
    QString html = QStringLiteral("<html><body><h1>%1</h1>").arg(escaped(title));
    for (const QString& line : lines) {
        html += QStringLiteral("<p>%1</p>").arg(escaped(line));
    }
    for (const ReportTable& table : tables) {
        if (!table.heading.isEmpty()) {
            html += QStringLiteral("<h2>%1</h2>").arg(escaped(table.heading));
        }
        html += QStringLiteral(
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>");
        for (const QString& column : table.columns) {
            html += QStringLiteral("<th>%1</th>").arg(escaped(column));
        }
        html += QStringLiteral("</tr>");
        for (const QStringList& row : table.rows) {
            html += QStringLiteral("<tr>");
            for (const QString& cell : row) {
                html += QStringLiteral("<td>%1</td>").arg(escaped(cell));
            }
            html += QStringLiteral("</tr>");
        }
        html += QStringLiteral("</table>");
        if (table.rows.isEmpty()) {
            html += QCoreApplication::translate("reports", "<p>None.</p>");
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

void PrintReport(const QString& html, QPrinter& printer) {
    QTextDocument text;
    text.setHtml(html);
    text.print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        throw Failure(
            err::PathFileAccess,
            QCoreApplication::translate("reports", "The report could not be printed on %1")
                .arg(printer.outputFileName().isEmpty()
                         ? printer.printerName()
                         : QDir::toNativeSeparators(printer.outputFileName())));
    }
}

bool PrintChosen(Form1& form, QWidget* owner, const QString& title, const QStringList& lines,
                 const std::vector<ReportTable>& tables, bool landscape) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!form.services().printDialog->Print(owner, printer)) {
        return false;
    }
    PrintReport(ReportHtml(title, lines, tables), printer);
    return true;
}

bool ExportChosen(Form1& form, QWidget* owner, const QString& title, const QString& name,
                  const QList<QStringList>& rows) {
    const QString suggested = form.App.Path + QDir::separator() + name + QStringLiteral(".csv");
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
    QObject::connect(printButton, &QPushButton::clicked, window,
                     [&form, print] { form.Run(print); });
    QObject::connect(exportButton, &QPushButton::clicked, window,
                     [&form, exportCsv] { form.Run(exportCsv); });
    return buttons;
}

} // namespace reports
