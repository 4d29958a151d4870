/*
 * Asks Qt afresh on each call and caches nothing, so a changed palette or primary screen shows in
 * the next answer.
 */
#include "Desktop.h"

#include <QApplication>
#include <QPalette>
#include <QScreen>

#include <cmath>
#include <cstdint>

namespace vcl::qt {

int ScreenPixelsPerInch() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Rounded, since a cast alone would turn 95.9 into 95.
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
}

QColor ColorOf(TColor color) {
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace: return palette.color(QPalette::Button);
    case clBtnText: return palette.color(QPalette::ButtonText);
    case clWindow: return palette.color(QPalette::Base);
    case clWindowText: return palette.color(QPalette::WindowText);
    default: break;
    }
    // Red is the lowest byte: $00FF8000 gives red 0, green 128, blue 255; the top byte is dropped.
    const auto rgb = static_cast<std::uint32_t>(color);  // $00BBGGRR
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                  static_cast<int>(rgb >> 16 & 0xFF));
}

}  // namespace vcl::qt
