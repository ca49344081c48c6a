#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

namespace app {

// The size each panel of the window is designed for; the window is never made smaller.
inline constexpr QSize PanelDesignSize{760, 520};

// What part of the room a panel has beyond its design size a control takes: it moves right and
// down by its left and top shares of the extra width and height, and grows by its width and
// height shares. A control with no shares keeps its place and size.
struct Share {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// The controls of a panel laid out as designed, moved and grown to a larger panel by their
// shares. At the design size every control stands exactly where it was designed.
class Stretch : public QObject {
public:
    // Lays the controls out again whenever panel is resized.
    explicit Stretch(QWidget* panel);
    // Keeps widget's geometry as it is now as its designed one.
    void add(QWidget* widget, Share share);
    // Lays every control out for a panel extra larger than designed (no part below zero).
    void apply(QSize extra) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<QWidget> widget;
        QRect designed;
        Share share;
    };
    std::vector<Entry> m_entries;
};

} // namespace app
