/*
 * Keeps a drawn test's state and turns the view's actions into changes of it. questionRecord and
 * bankLine convert between a bank line's seven "@"-separated fields and a row. MockTest holds the
 * rows, the current row index, the pane's texts and a graded flag, and passes each change to the
 * observer when one is set. Row changes are wrapped in RowChange, whose depth counter lets nested
 * runs reach the observer as one run. Selecting a row copies it into the pane and choose writes
 * back into the current row, so a row must be current before an answer is taken; grading compares
 * each choice with its answer and hands the results to the book.
 */
#include "mocktest/mock_test.h"

#include "core/byte_text.h"
#include "core/splite.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quorvella {

namespace {

// The fields of a bank line, in order: question, four options, answer, explanation; the split line
// is padded or cut to this many.
constexpr std::size_t kFields = 7;
// Option letters by index, as a row's choice stores them; show compares the choice with these, so
// the blank " " matches none.
constexpr const char* kLetters[] = {"A", "B", "C", "D"};

} // namespace

QuestionRecord questionRecord(std::string_view line, int number) {
    std::vector<std::string> fields = quorvella::splite(line);
    // Example: "Q@a@b" gives three fields, padded with four " ", so options C and D, the answer
    // and the explanation are blanks; a line of nine fields loses its last two.
    fields.resize(kFields, " ");
    QuestionRecord record;
    record.number = number;
    record.question = std::move(fields[0]);
    for (std::size_t i = 0; i < 4; ++i) {
        record.options[i] = std::move(fields[1 + i]);
    }
    record.answer = std::move(fields[5]);
    record.explanation = std::move(fields[6]);
    return record;
}

std::string bankLine(const QuestionRecord& record) {
    // Fields are joined in the order questionRecord reads them back; the number and the choice are
    // not part of the line.
    std::string line = record.question;
    for (const std::string& field : record.options) {
        line += '@' + field;
    }
    return line + '@' + record.answer + '@' + record.explanation;
}

MockTest::RowChange::RowChange(MockTest& test) : m_test(test) {
    // Only the outermost RowChange tells the observer; nested ones just count. In drawFromBook the
    // depth goes 0→1, clearRows and each splite go 1→2→1, and only the last destructor's 1→0 sends
    // rowsChanged.
    if (m_test.m_changeDepth++ == 0 && m_test.m_observer != nullptr) {
        m_test.m_observer->rowsAboutToChange();
    }
}

MockTest::RowChange::~RowChange() {
    // A destructor also runs when an exception ends the run, so the observer is never left between
    // rowsAboutToChange and rowsChanged.
    if (--m_test.m_changeDepth == 0 && m_test.m_observer != nullptr) {
        m_test.m_observer->rowsChanged();
        m_test.m_observer->displayChanged(); // the current row may be another
    }
}

MockTest::MockTest(MessagePort& messages) : m_messages(messages) {}

void MockTest::clearRows() {
    const RowChange change(*this);
    m_rows.clear();
    // Neither the current index nor the grading refers to rows any more, so both are reset; the
    // pane is not touched.
    m_current = -1;
    m_graded = false;
}

void MockTest::splite(std::string_view line, int number) {
    const RowChange change(*this);
    m_rows.push_back(questionRecord(line, number));
}

void MockTest::testDrawn() {
    setStatus(QStringLiteral("测试正在进行中...... "));
    first();
}

void MockTest::select(int row) {
    // Any index outside -1..rowCount()-1 is taken as no selection.
    if (row < -1 || row >= rowCount()) {
        row = -1;
    }
    // Selecting the current row again neither refills the pane nor tells the observer.
    if (row == m_current) {
        return;
    }
    m_current = row;
    // With -1 the pane keeps the last row shown; only answerable() changes.
    if (row >= 0) {
        show(row);
    }
    displayChanged();
}

void MockTest::show(int row) {
    const QuestionRecord& record = m_rows[std::size_t(row)];
    m_pane.numberLine = QStringLiteral("第%1道目").arg(record.number);
    m_pane.question = record.question;
    for (std::size_t i = 0; i < 4; ++i) {
        m_pane.optionCaptions[i] = std::string(kLetters[i]) + "." + record.options[i];
    }
    m_pane.answer = record.answer;
    m_pane.explanation = record.explanation;
    // Stays -1 unless the choice is one of the four letters, as for the blank " " of an unanswered
    // row.
    m_pane.checked = -1;
    for (int i = 0; i < 4; ++i) {
        if (record.choice == kLetters[i]) {
            m_pane.checked = i;
        }
    }
}

void MockTest::choose(Option option) {
    if (!answerable()) {
        displayChanged(); // a check that reached the view is taken back
        return;
    }
    // Checking the option already checked changes nothing and keeps the grading.
    if (m_pane.checked == int(option)) {
        return;
    }
    m_pane.checked = int(option);
    // m_current is at least 0 here, by answerable().
    m_rows[std::size_t(m_current)].choice = kLetters[int(option)];
    m_graded = false; // the marks no longer tell the answers given
    displayChanged();
}

void MockTest::first() {
    if (!m_rows.empty()) {
        select(0);
    }
}

void MockTest::previous() {
    if (m_current > 0) {
        select(m_current - 1);
    }
}

void MockTest::next() {
    // Also true with no rows and no current row (-1 + 1 == 0), so the message is shown then too.
    if (m_current + 1 == rowCount()) {
        m_messages.showMessage(QStringLiteral("已经是最后一道了"));
        return;
    }
    select(m_current + 1);
}

void MockTest::last() {
    if (!m_rows.empty()) {
        select(rowCount() - 1);
    }
}

void MockTest::setAnswerShown(bool shown) {
    if (m_pane.answerShown != shown) {
        m_pane.answerShown = shown;
        displayChanged();
    }
}

void MockTest::grade() {
    const int n = rowCount();
    if (n == 0) {
        m_messages.showMessage(QStringLiteral("还没有选试题进行测试！"));
        return;
    }
    int correct = 0;
    for (int i = 0; i < n; ++i) {
        const QuestionRecord& record = m_rows[std::size_t(i)];
        // Stops at the first row with a blank choice, makes it current and records nothing;
        // m_graded keeps its value.
        if (trimmed(record.choice).empty()) {
            m_messages.showMessage(QStringLiteral("对不起，第%1道题还没有做!").arg(i + 1));
            select(i);
            return;
        }
        // A choice counts only when it equals the answer's text exactly as the bank has it.
        if (record.answer == record.choice) {
            ++correct;
        }
    }
    m_graded = true;
    setStatus(QStringLiteral("本次测试共:%1题;共做对:%2题").arg(n).arg(correct));
    m_messages.showMessage(QStringLiteral("共做对%1道题").arg(correct));
    // Recording follows the message, so the score is reported even when no book is set.
    record();
}

std::optional<bool> MockTest::gradedRight(int row) const {
    if (!m_graded || row < 0 || row >= rowCount()) {
        return std::nullopt;
    }
    const QuestionRecord& record = m_rows[std::size_t(row)];
    return record.answer == record.choice;
}

void MockTest::drawFromBook() {
    const std::vector<MissedQuestion> questions = entriesToReview(
        m_book, m_messages, &MistakeBook::questions, QStringLiteral("错词本中没有试题"));
    if (questions.empty()) {
        return;
    }
    {
        // One run for the observer, though clearRows and each splite open their own.
        const RowChange change(*this);
        clearRows();
        // At most kLargestTest rows, numbered 1, 2, ... in the order the book gives them.
        const auto count = std::min<std::size_t>(questions.size(), kLargestTest);
        for (std::size_t i = 0; i < count; ++i) {
            splite(questions[i].line.toStdString(), int(i) + 1);
        }
    }
    // Outside the run, so the observer has the new rows before the first one is selected.
    testDrawn();
}

void MockTest::record() {
    // An empty book source, or one that yields no book, records nothing.
    MistakeBook* book = m_book ? m_book() : nullptr;
    if (book == nullptr) {
        return;
    }
    std::vector<GradedQuestion> graded;
    for (const QuestionRecord& row : m_rows) {
        graded.push_back({QByteArray::fromStdString(bankLine(row)), row.answer == row.choice});
    }
    book->recordGrading(graded, QDateTime::currentDateTime());
    tellNewProblem(*book, m_messages);
}

void MockTest::resetAnswers() {
    for (QuestionRecord& record : m_rows) {
        // Blank, as for an unanswered row; the pane's checked option is left alone, so the buttons
        // keep their checks until show runs again.
        record.choice = " ";
    }
    m_graded = false;
    displayChanged();
    m_messages.showMessage(QStringLiteral("清除完毕"));
}

void MockTest::clear() {
    // clearRows tells the observer of the row change; the pane texts reset below reach it through
    // the displayChanged at the end.
    clearRows();
    m_pane.numberLine = QStringLiteral(" ");
    m_pane.question = " ";
    m_pane.checked = -1;
    m_pane.optionCaptions = {"A", "B", "C", "D"};
    m_pane.answer = " ";
    m_pane.explanation = " ";
    m_status = QStringLiteral("没有测题 ");
    m_pane.answerShown = false;
    displayChanged();
}

void MockTest::setStatus(const QString& status) {
    m_status = status;
    displayChanged();
}

void MockTest::displayChanged() {
    if (m_observer != nullptr) {
        m_observer->displayChanged();
    }
}

} // namespace quorvella
