#pragma once

// A report as it is printed: its title, the lines under it and its tables, as rich text.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace reporting {

// One table of a report: a heading over it (may be empty), its column headings and its rows.
struct Table {
    QString heading;
    QStringList columns;
    QList<QStringList> rows;
};

struct Printout {
    QString title;
    QStringList lines;
    std::vector<Table> tables;
    bool landscape = false; // for wide tables
};

// The printout as rich text: the title, the lines under it, then the tables ("None." under an
// empty one).
QString PrintedHtml(const Printout& printout);

} // namespace reporting
