#pragma once
// Item views whose cells and rows show their text in the room they are given: a text too long
// for its cell is cut with "…", and its whole text comes up as the cell's tooltip. What the
// items hold and how wide the columns are stays the view's.

class QAbstractItemView;
class QListView;

namespace quorvella {

// A cell of view whose text is cut shows its whole text as its tooltip; a cell shown whole
// keeps what it had (its own tooltip, or the view's).
void showCutTextAsToolTip(QAbstractItemView& view);

// Each row of list is as wide as the list: a long entry is cut with "…" at its end instead of
// widening the rows behind a horizontal scroll bar, and shows its whole text as its tooltip.
void elideListRows(QListView& list);

} // namespace quorvella
