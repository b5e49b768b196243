#pragma once
// A radio button whose caption wraps onto further lines at the button's width instead of being
// cut at its edge. Keys, focus, groups and what a screen reader hears are a radio button's; a
// click anywhere on the caption checks it. Where the button sits is its window's.

#include <QRadioButton>

namespace quorvella {

class WrappingRadioButton final : public QRadioButton {
public:
    explicit WrappingRadioButton(const QString& text, QWidget* parent = nullptr);

    // The hint is the caption on one line; the height at a given width holds every line.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // The room before the caption: the indicator and the spacing after it.
    int indicatorSpace() const;
    int captionFlags() const;
    // The caption's rectangle when the button is width pixels wide.
    QRect captionRect(int width) const;
};

} // namespace quorvella
