#include "toolkit/WindowSize.h"

#include "toolkit/Services.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace toolkit {

namespace {

// Writes the window's size and place each time it is hidden by the program (closed, or taken
// down with its owner), not when the desktop minimises it.
class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget* window, WindowPlaces* places, QString name)
        : QObject(window), m_window(window), m_places(places), m_name(std::move(name)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
            m_places->Write(m_name, m_window->saveGeometry());
        }
        return false;
    }

private:
    QWidget* m_window;
    WindowPlaces* m_places;
    QString m_name;
};

QSize screenRoom(const QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

} // namespace

int WidthShowingColumns(const QTableView* table, const QStringList& typical) {
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemView* view = table; // the rows' widths, measured by the view itself
    const QFontMetrics metrics = table->fontMetrics();
    // What a cell adds to its text: the item's margins and the grid line.
    const int cellMargins =
        2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 1;
    const int longest = 40 * metrics.averageCharWidth();
    int width = 2 * table->frameWidth() +
                table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    if (!table->verticalHeader()->isHidden()) {
        width += table->verticalHeader()->sizeHint().width();
    }
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) {
            continue;
        }
        int column = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
        if (!typical.value(c).isEmpty()) {
            column = std::max(column, metrics.horizontalAdvance(typical.value(c)) + cellMargins);
        }
        width += std::min(column, std::max(longest, header->sectionSizeHint(c)));
    }
    return width;
}

QSize SizeShowing(QWidget* window, QSize least, const QTableView* table,
                  const QStringList& typical) {
    window->ensurePolished();
    if (window->layout()) {
        window->layout()->activate();
    }
    QSize size = window->sizeHint().expandedTo(least);
    if (table) {
        // The layout gives the table its own width hint; the rest of the window's width is
        // margins and whatever lies beside it.
        const int around = window->sizeHint().width() - table->sizeHint().width();
        size.setWidth(std::max(size.width(), around + WidthShowingColumns(table, typical)));
    }
    return size.boundedTo(screenRoom(window)).expandedTo(window->minimumSizeHint());
}

void KeepSize(QWidget* window, WindowPlaces* places, const QString& name) {
    if (!places) {
        return;
    }
    const QByteArray kept = places->Read(name);
    if (!kept.isEmpty() && window->restoreGeometry(kept) && qobject_cast<QDialog*>(window)) {
        // Only the size: a dialog opens centred over its owner, as it always has.
        window->setAttribute(Qt::WA_Moved, false);
    }
    window->installEventFilter(new SizeKeeper(window, places, name));
}

} // namespace toolkit
