#include "core/item_text.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListView>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace quorvella {

namespace {

class CutTextDelegate final : public QStyledItemDelegate {
public:
    CutTextDelegate(bool narrowRows, QObject* parent)
        : QStyledItemDelegate(parent), m_narrowRows(narrowRows) {}

    // A list makes its rows as wide as its widest entry wants; asking for no width at all
    // makes each row as wide as the list.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_narrowRows) {
            size.setWidth(1);
        }
        return size;
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            QStyleOptionViewItem item = option;
            initStyleOption(&item, index);
            if (isCut(item, view)) {
                QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    // The style draws the text inside its text rectangle, less a margin on either side.
    static bool isCut(const QStyleOptionViewItem& item, const QWidget* view) {
        if (item.text.isEmpty()) {
            return false;
        }
        const QStyle* style = view->style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        return item.fontMetrics.horizontalAdvance(item.text) > text.width() - 2 * margin;
    }

    bool m_narrowRows;
};

} // namespace

void showCutTextAsToolTip(QAbstractItemView& view) {
    view.setItemDelegate(new CutTextDelegate(false, &view));
}

void elideListRows(QListView& list) {
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.setTextElideMode(Qt::ElideRight);
    list.setItemDelegate(new CutTextDelegate(true, &list));
}

} // namespace quorvella
