#pragma once
// Checks of how tables and lists use their room: the last column filling the table, and the
// tooltip that a resting mouse brings up over a cell.

#include "tests/support/event_loop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

namespace quorvella {

// The last column of table reaches the table's right edge, and is never narrower than minimum.
inline testing::AssertionResult lastColumnFills(const QTableView& table, int minimum) {
    const QHeaderView* header = table.horizontalHeader();
    const int last = header->logicalIndex(header->count() - 1);
    const int others = header->length() - header->sectionSize(last);
    const int wanted = std::max(minimum, table.viewport()->width() - others);
    if (header->sectionSize(last) == wanted) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "last column " << header->sectionSize(last) << " px, the others " << others
           << " px, the table " << table.viewport()->width() << " px, minimum " << minimum;
}

// Rests the mouse on point of widget, moving it there through the top-level window as the
// learner's mouse does; the application brings up the tooltip after its delay.
inline void restMouse(QWidget* widget, QPoint point) {
    QWidget* top = widget->window();
    // A move to where the mouse already is would be no move at all.
    QTest::mouseMove(top->windowHandle(), widget->mapTo(top, point + QPoint(3, 3)));
    QTest::mouseMove(top->windowHandle(), widget->mapTo(top, point));
}

// Waits for the tooltip that shows text.
inline testing::AssertionResult toolTipComesUp(const QString& text) {
    if (runUntil([&] { return QToolTip::isVisible() && QToolTip::text() == text; }, 5000)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the tooltip shown: \"" << QToolTip::text().toStdString()
                                       << "\" (visible " << QToolTip::isVisible() << ")";
}

// The tooltip over a cell of view, asked for at once (no waiting): "" when none comes up.
inline QString toolTipAsked(QAbstractItemView& view, const QModelIndex& index) {
    QToolTip::hideText();
    const QPoint at = view.visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace quorvella
