#pragma once
// A display for a text that may be long (a meaning, a question, an explanation): its content
// wraps at the display's width and scrolls when it is taller, so that however long the text, the
// display keeps the place its window gives it and the controls around it keep theirs. What the
// content shows is the window's.

#include <QScrollArea>

namespace quorvella {

class ScrollingDisplay final : public QScrollArea {
public:
    // Shows content (a word-wrapping label, or a widget of such labels) on the parent's
    // background, without a frame of its own.
    ScrollingDisplay(QWidget* content, QWidget* parent);

    // Two lines of the content's font, whatever the content holds: the window's layout decides
    // how much room the display has.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace quorvella
