/*
 * Turns a Printout into a single HTML string. The title becomes an h1 and each line a paragraph.
 * Each table gets its optional h2, a header row of its columns and one row per entry, with every
 * text HTML-escaped. The landscape flag is not read here.
 */
#include "reporting/Printout.h"

#include <QCoreApplication>

namespace reporting {

namespace {

QString escaped(const QString& text) {
    // Text is escaped first and newlines become <br> afterwards. That way a text's own <, > and &
    // stay literal while its line breaks survive.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

} // namespace

QString PrintedHtml(const Printout& printout) {
    QString html = QStringLiteral("<html><body><h1>%1</h1>").arg(escaped(printout.title));
    for (const QString& line : printout.lines) {
        html += QStringLiteral("<p>%1</p>").arg(escaped(line));
    }
    for (const Table& table : printout.tables) {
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
        // The table with its header row is still written before the "None." under it.
        if (table.rows.isEmpty()) {
            // The paragraph markup is part of the translated string itself.
            html += QCoreApplication::translate("reports", "<p>None.</p>");
        }
    }
    html += QStringLiteral("</body></html>");
    return html;
}

} // namespace reporting
