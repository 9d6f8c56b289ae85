/*
 * Draws the focus ring over the button only while the button has focus, after the button's own
 * painting so that the style cannot cover it.
 */
#include "app/focus_ring_button.h"

#include <QPainter>

void FocusRingButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    // A button without a parent takes its own palette for the outer colour.
    const QWidget* surroundings = parentWidget() ? parentWidget() : this;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A pen's width lies half on each side of its line.
    const qreal half = RingWidth / 2.0;
    const QRectF outer = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setPen(QPen(surroundings->palette().color(QPalette::WindowText), RingWidth));
    painter.drawRoundedRect(outer, 4, 4);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), RingWidth));
    // With RingWidth 2, the outer stroke covers pixels 0 to 2 from the edge, and this one, centred
    // 3 pixels in, covers 2 to 4, so the rings touch without overlapping.
    painter.drawRoundedRect(outer.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth), 2, 2);
}
