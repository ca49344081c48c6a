/*
 * Moves and grows a panel's registered controls as the panel grows. The constructor filters the
 * panel's resize events, add keeps each control's current geometry as its design, and apply shifts
 * each design by the control's shares of the extra room.
 */
#include "app/Stretch.h"

#include <QEvent>
#include <QtGlobal>
#include <algorithm>

namespace app {

Stretch::Stretch(QWidget* panel) : QObject(panel) {
    panel->installEventFilter(this);
}

bool Stretch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        apply(static_cast<QWidget*>(watched)->size() - PanelDesignSize);
    }
    // Returning false lets the panel handle the resize as usual.
    return false;
}

void Stretch::add(QWidget* widget, Share share) {
    m_entries.push_back({widget, widget->geometry(), share});
}

void Stretch::apply(QSize extra) const {
    // A panel smaller than designed gets no negative extra, so its controls keep their designed
    // geometry.
    const int dx = std::max(0, extra.width());
    const int dy = std::max(0, extra.height());
    for (const Entry& e : m_entries) {
        if (!e.widget) {
            continue;
        }
        // The edges are rounded, not the sizes, so that controls side by side stay side by side.
        const int left = e.designed.left() + qRound(e.share.left * dx);
        const int top = e.designed.top() + qRound(e.share.top * dy);
        const int right =
            e.designed.left() + e.designed.width() + qRound((e.share.left + e.share.width) * dx);
        const int bottom =
            e.designed.top() + e.designed.height() + qRound((e.share.top + e.share.height) * dy);
        e.widget->setGeometry(left, top, right - left, bottom - top);
    }
}

} // namespace app
