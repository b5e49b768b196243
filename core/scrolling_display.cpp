/*
 * A frameless QScrollArea that sizes its content to its own width, never scrolls sideways and
 * takes no focus. The parent's background shows through both its viewport and its content.
 */
#include "core/scrolling_display.h"

namespace quorvella {

ScrollingDisplay::ScrollingDisplay(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content's width follows the viewport so wrapping labels reflow. Only the height that
    // goes beyond it scrolls.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

QSize ScrollingDisplay::sizeHint() const {
    const QFontMetrics metrics = widget()->fontMetrics();
    return {metrics.averageCharWidth() * 10, metrics.lineSpacing() * 2 + 2 * frameWidth()};
}

QSize ScrollingDisplay::minimumSizeHint() const {
    const QFontMetrics metrics = widget()->fontMetrics();
    return {metrics.averageCharWidth() * 4, metrics.lineSpacing() + 2 * frameWidth()};
}

} // namespace quorvella
