/*
 * Paints a radio button itself so that its caption can wrap. One rectangle, laid out with word
 * wrap in the width left after the indicator, drives the height at a given width, the drawn text
 * and the focus frame. The Ignored horizontal policy lets layouts give the button less than its
 * one-line width, and heightForWidth then adds the lines the caption needs. Indicator, caption and
 * mnemonic handling follow the current style's metrics and hints.
 */
#include "core/wrapping_radio_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <climits>

namespace quorvella {

WrappingRadioButton::WrappingRadioButton(const QString& text, QWidget* parent)
    : QRadioButton(text, parent) {
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingRadioButton::indicatorSpace() const {
    return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
}

int WrappingRadioButton::captionFlags() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // The shortcut letter is underlined only when the style asks for it. With TextHideMnemonic the
    // ampersand is still left out of the drawn text.
    const bool underline = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this);
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap |
           (underline ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
}

QRect WrappingRadioButton::captionRect(int width) const {
    const int left = indicatorSpace();
    // The room is effectively unbounded in height so that boundingRect measures every wrapped
    // line. It is at least 1 pixel wide, so a button narrower than its indicator still has a width
    // to lay out in.
    const QRect room(left, 0, std::max(1, width - left), INT_MAX / 2);
    QRect caption = fontMetrics().boundingRect(room, captionFlags(), text());
    caption.moveTopLeft(room.topLeft());
    return caption;
}

int WrappingRadioButton::heightForWidth(int width) const {
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
    return std::max({indicator, fontMetrics().height(), captionRect(width).height()}) + 2;
}

QSize WrappingRadioButton::sizeHint() const {
    const int oneLine =
        indicatorSpace() + fontMetrics().horizontalAdvance(text()) + 4; // the focus frame's room
    return {oneLine, heightForWidth(oneLine)};
}

QSize WrappingRadioButton::minimumSizeHint() const {
    // One line high: the layouts ask for the height at the width they give.
    const int narrow = indicatorSpace() + fontMetrics().averageCharWidth() * 4;
    // sizeHint() measures at its one-line width, so this height is that of one line.
    return {narrow, sizeHint().height()};
}

bool WrappingRadioButton::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

void WrappingRadioButton::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The indicator stands beside the caption's first line.
    QStyleOptionButton indicator = option;
    // The indicator's area is as tall as the taller of a text line and the indicator, so
    // subElementRect places it against the first line rather than against the whole wrapped
    // height.
    indicator.rect.setHeight(
        std::max(fontMetrics().height(),
                 style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this)));
    indicator.rect = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &indicator, this);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    // Clipped to the button, so a caption measured taller than the space given draws, and frames,
    // only what fits.
    const QRect caption = captionRect(width()).intersected(rect());
    painter.drawItemText(caption, captionFlags(), option.palette, isEnabled(), text(),
                         QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame is one pixel wider than the caption on each side.
        focus.rect = caption.adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace quorvella
