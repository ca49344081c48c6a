/*
 * Maps encoded colours to QColor: system colours come from the application palette, and direct
 * colours are split from their low three bytes.
 */
#include "toolkit/Colors.h"

#include <QApplication>
#include <QPalette>

namespace toolkit {

QColor ToQColor(ColorCode colour) {
    if (colour & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (colour & 0xFFu) {
        case 5:
            return pal.color(QPalette::Base);
        case 8:
            return pal.color(QPalette::Text);
        case 15:
        default:
            return pal.color(QPalette::Button);
        }
    }
    // Red is the low byte, so Green, 0x0000FF00, gives red 0, green 255, blue 0.
    return QColor(int(colour & 0xFFu), int((colour >> 8) & 0xFFu), int((colour >> 16) & 0xFFu));
}

} // namespace toolkit
