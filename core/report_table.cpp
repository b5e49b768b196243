/*
 * Makes a QTableView into a read-only, single-row report and keeps its last column filling the
 * width the other columns leave. The filler is parented to the table, so it lives as long as the
 * table. It reacts to viewport resizes and to header changes by resizing the last column directly,
 * then queues one more check, because the viewport can change width without an event of its own.
 * The row helpers read and set the single selection through the table's selection model.
 */
#include "core/report_table.h"

#include "core/item_text.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace quorvella {

namespace {

// Sizes the last column whenever the table's visible width or another column's width changes.
class LastColumnFiller final : public QObject {
public:
    LastColumnFiller(QTableView& table, int minimumWidth)
        : QObject(&table), m_table(table), m_minimumWidth(minimumWidth) {
        QHeaderView* header = m_table.horizontalHeader();
        m_table.viewport()->installEventFilter(this);
        connect(header, &QHeaderView::sectionResized, this, [this](int column) {
            // Resizes of the last column itself are ignored: fill() makes them, and reacting to
            // them would call fill() again.
            if (column != lastColumn()) {
                fill();
                fillOnceSettled();
            }
        });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { fill(); });
        fill();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_table.viewport() && event->type() == QEvent::Resize) {
            fill();
            fillOnceSettled();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    int lastColumn() const {
        const QHeaderView* header = m_table.horizontalHeader();
        // Uses the logical index at the last visual position, so a column dragged to the end is
        // the one that fills. It is -1 when the table has no columns.
        return header->count() == 0 ? -1 : header->logicalIndex(header->count() - 1);
    }

    // The view sizes its viewport again once a scroll bar comes or goes, not always with an
    // event of its own: the width is checked once more when the view has settled.
    void fillOnceSettled() {
        // At most one queued check is outstanding, so many resizes within one pass of the event
        // loop share it.
        if (m_fillPending) {
            return;
        }
        m_fillPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_fillPending = false;
                fill();
            },
            Qt::QueuedConnection);
    }

    void fill() {
        const int last = lastColumn();
        if (last < 0) {
            return;
        }
        QHeaderView* header = m_table.horizontalHeader();
        // header->length() is the total of all sections. For example, with a 600-pixel viewport,
        // others of 350 and a minimum of 200, the last column gets 250. At a 500-pixel viewport it
        // would be 150, so it stays at 200 and the table scrolls.
        const int others = header->length() - header->sectionSize(last);
        const int width = std::max(m_minimumWidth, m_table.viewport()->width() - others);
        if (header->sectionSize(last) != width) {
            header->resizeSection(last, width);
        }
    }

    QTableView& m_table;
    int m_minimumWidth;
    bool m_fillPending = false;
};

} // namespace

void setUpReportTable(QTableView& table) {
    table.setShowGrid(true);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as from every other list, not from cell to cell.
    table.setTabKeyNavigation(false);
    table.setWordWrap(false);
    table.verticalHeader()->hide();
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's height plus 6 pixels, fixed so rows never change with their
    // content.
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.horizontalHeader()->setHighlightSections(false);
    table.horizontalHeader()->setStretchLastSection(false);
    showCutTextAsToolTip(table);
}

void fillWidthWithLastColumn(QTableView& table, int minimumWidth) {
    // Needs a model already set on table, since its column count is read here. The last column
    // starts at the minimum before the filler adjusts it.
    table.setColumnWidth(table.model()->columnCount() - 1, minimumWidth);
    // Not lost: the filler's QObject parent is table, which deletes it.
    new LastColumnFiller(table, minimumWidth);
}

int selectedRow(const QTableView& table) {
    const QModelIndexList rows = table.selectionModel()->selectedRows();
    // With SingleSelection there is at most one selected row; otherwise the first one listed is
    // taken.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void showSelectedRow(QTableView& table, int row) {
    // Returning here means a row already selected is neither selected again nor scrolled to.
    if (row == selectedRow(table)) {
        return;
    }
    QItemSelectionModel* selection = table.selectionModel();
    if (row < 0) {
        selection->clearSelection();
        return;
    }
    const QModelIndex index = table.model()->index(row, 0);
    // Also makes column 0 of the row the current index, so keyboard moves continue from the shown
    // row.
    selection->setCurrentIndex(index,
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.scrollTo(index);
}

} // namespace quorvella
