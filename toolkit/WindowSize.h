#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace toolkit {

class WindowPlaces;

// The width a table needs to show each of its columns whole: as wide as its heading and its
// cells need (the rows it holds, else the typical text given for the column), a column of
// long texts at most forty characters, with the table's frame, row headings and scroll bar.
int WidthShowingColumns(const QTableView* table, const QStringList& typical = {});

// The size at which window shows its content: what its layout asks, widened so that table
// (when given) shows its columns whole, at least least, and never larger than the room its
// screen leaves for windows.
QSize SizeShowing(QWidget* window, QSize least, const QTableView* table = nullptr,
                  const QStringList& typical = {});

// Keeps window's size under name: the window is given the size it had when it was last
// closed (a dialog still opens over its owner; a window of its own where it was left), and
// each time it closes its size is kept again. Nothing is kept when places is null.
void KeepSize(QWidget* window, WindowPlaces* places, const QString& name);

} // namespace toolkit
