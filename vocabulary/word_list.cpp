/*
 * Keeps the word list's records and selection, and works out the selection moves and the rows
 * around a word. Every change to the records runs inside a Change guard. The guard counts nesting
 * depth on the list, so the observer hears wordsAboutToChange once on the outermost entry and
 * wordsChanged once on the outermost exit, also while an error unwinds.
 */
#include "vocabulary/word_list.h"

#include <cassert>
#include <utility>

namespace quorvella {

// Any n outside 1..size, including 0, gets a reference to a function-local static blank, which
// stays valid after the record is gone.
const std::string& WordRecord::field(std::size_t n) const {
    static const std::string blank = " ";
    return n >= 1 && n <= fields.size() ? fields[n - 1] : blank;
}

WordList::Change::Change(WordList& list) : m_list(list) {
    if (m_list.m_changeDepth++ == 0 && m_list.m_observer) {
        m_list.m_observer->wordsAboutToChange();
    }
}

WordList::Change::~Change() {
    if (--m_list.m_changeDepth == 0 && m_list.m_observer) {
        m_list.m_observer->wordsChanged();
    }
}

WordList::~WordList() {
    if (m_observer) {
        m_observer->wordListDestroyed();
    }
}

void WordList::clear() {
    Change change(*this);
    m_records.clear();
    m_selected = -1;
}

void WordList::append(WordRecord record) {
    Change change(*this);
    m_records.push_back(std::move(record));
}

void WordList::setSelected(int row) {
    assert(row >= -1 && row < size());
    m_selected = row;
}

MoveOutcome moveSelection(Move move, int count, int selected) {
    if (count <= 0) {
        return {selected, false};
    }
    const int last = count - 1;
    switch (move) {
    case Move::First:
        return {0, true};
    case Move::Previous:
        return {selected > 0 ? selected - 1 : -1, true};
    case Move::Next:
        if (selected < 0) {
            return {0, true};
        }
        // Next from the last row wraps to the first row without focus: with count 3 and selected 2
        // the outcome is {0, false}.
        return selected == last ? MoveOutcome{0, false} : MoveOutcome{selected + 1, true};
    case Move::Last:
        return selected == last ? MoveOutcome{selected, false} : MoveOutcome{last, true};
    }
    return {selected, false};
}

std::vector<int> rowsAround(int count, int row, int most) {
    std::vector<int> rows;
    // Each distance adds the row after before the row before, skipping rows outside the list:
    // count 5, row 0, most 3 gives 1, 2, 3.
    for (int distance = 1; int(rows.size()) < most; ++distance) {
        const bool after = row + distance < count;
        const bool before = row - distance >= 0;
        if (!after && !before) {
            break;
        }
        if (after) {
            rows.push_back(row + distance);
        }
        if (before && int(rows.size()) < most) {
            rows.push_back(row - distance);
        }
    }
    return rows;
}

} // namespace quorvella
