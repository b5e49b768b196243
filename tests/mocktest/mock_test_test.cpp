/*
 * Exercises the mock test in three parts: reading a bank line into a seven-field QuestionRecord
 * and back, moving through and answering the drawn rows, and grading. A drawn test is built with
 * clearRows, one splite per bank line numbered from 1, then testDrawn. select and choose act on
 * the current row, and grade either reports a score or the first unanswered question. Messages go
 * to a RecordingMessagePort, a MistakeBook can be attached through setBookSource, and an observer
 * sees display changes. The tests check the order in which those changes happen.
 */
#include "mocktest/mock_test.h"

#include "core/gbk_codec.h"
#include "tests/mocktest/bank_folder.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvella {
namespace {

// A line is split on "@" into at most seven fields. Missing or empty fields become " ", and the
// record's choice always starts as " ".
TEST(QuestionRecordOfALine, HoldsSevenFieldsAndABlankChoice) {
    struct Case {
        const char* what;
        std::string line;
        QuestionRecord record;
    };
    // The character's GBK bytes, used to show that multibyte text passes through the split intact.
    const std::string hanzi = encodeGbk(u"题");
    // 0x81 0x40 is one character whose second byte is "@": it splits nothing.
    const std::string atTrail = "\x81\x40";
    // Each expected record reads as count 7, question, four options, answer, explanation and
    // choice.
    const std::vector<Case> cases = {
        {"a well-formed line", "Q@a@b@c@d@B@why", {7, "Q", {"a", "b", "c", "d"}, "B", "why", " "}},
        {"an empty option A", "Q@@b@c@d@A@why", {7, "Q", {" ", "b", "c", "d"}, "A", "why", " "}},
        {"a trailing @ adds no field",
         "Q@a@b@c@d@A@why@",
         {7, "Q", {"a", "b", "c", "d"}, "A", "why", " "}},
        {"blanks belong to their fields",
         " Q @a@b@c@d@ A@why ",
         {7, " Q ", {"a", "b", "c", "d"}, " A", "why ", " "}},
        {"fewer than seven fields are padded with blanks",
         "Q@a@b",
         {7, "Q", {"a", "b", " ", " "}, " ", " ", " "}},
        {"an empty line", "", {7, " ", {" ", " ", " ", " "}, " ", " ", " "}},
        {"more than seven fields keep the first seven",
         "Q@a@b@c@d@A@why@extra@more",
         {7, "Q", {"a", "b", "c", "d"}, "A", "why", " "}},
        {"Chinese text and an @ inside a character",
         hanzi + "@a" + atTrail + "b@b@c@d@C@" + hanzi,
         {7, hanzi, {"a" + atTrail + "b", "b", "c", "d"}, "C", hanzi, " "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(questionRecord(c.line, 7), c.record) << c.what;
        // Round trip: writing the record with bankLine and parsing it again must give the same
        // record, blanks included.
        EXPECT_EQ(questionRecord(quorvella::bankLine(c.record), 7), c.record)
            << c.what << ": its bank line does not make it again";
    }
}

// A test of count questions "Q1" ... with answer "A", drawn: the first row is current.
class TakingATest : public testing::Test {
protected:
    // clearRows comes first so a second draw replaces the rows rather than adding to them.
    // testDrawn is called only once all rows are in.
    void draw(int count) {
        test.clearRows();
        for (int n = 1; n <= count; ++n) {
            test.splite(bankLine(n), n);
        }
        test.testDrawn();
    }
    // choose acts on the current row, so the row is selected first.
    void answer(int row, MockTest::Option option) {
        test.select(row);
        test.choose(option);
    }
    // One entry per row in order, with " " for a row not answered.
    std::vector<std::string> choices() const {
        std::vector<std::string> all;
        for (const QuestionRecord& row : test.rows()) {
            all.push_back(row.choice);
        }
        return all;
    }

    RecordingMessagePort port;
    // Declared after port so the port exists when the test is built around it.
    MockTest test{port};
};

TEST_F(TakingATest, ShowingARowFillsThePaneAndChecksItsStoredChoice) {
    test.clearRows();
    test.splite("Q1@a1@b1@c1@d1@A@why 1", 1);
    test.splite(encodeGbk(u"第二题@甲@乙@丙@丁@D@解释"), 2);
    test.splite("Q3@a3@b3@c3@d3@C@why 3", 3);
    test.testDrawn();
    TestPane expected;
    expected.numberLine = QStringLiteral("第1道目");
    expected.question = "Q1";
    expected.optionCaptions = {"A.a1", "B.b1", "C.c1", "D.d1"};
    expected.answer = "A";
    expected.explanation = "why 1";
    EXPECT_EQ(test.pane(), expected);

    // The choice lands on row 1, the row that next() made current.
    test.next();
    test.choose(MockTest::B);
    EXPECT_EQ(test.rows()[1].choice, "B");
    EXPECT_EQ(test.pane().numberLine, u"第2道目");
    EXPECT_EQ(test.pane().question, encodeGbk(u"第二题"));
    EXPECT_EQ(test.pane().optionCaptions[0], encodeGbk(u"A.甲"));
    EXPECT_EQ(test.pane().optionCaptions[3], encodeGbk(u"D.丁"));
    EXPECT_EQ(test.pane().explanation, encodeGbk(u"解释"));

    test.next(); // never answered: nothing checked, though the previous question had a check
    EXPECT_EQ(test.pane().checked, -1);
    EXPECT_EQ(test.pane().numberLine, u"第3道目");
    test.previous();
    EXPECT_EQ(test.pane().checked, int(MockTest::B));
    // Only row 1 was answered. Moving between rows recorded nothing.
    EXPECT_EQ(choices(), (std::vector<std::string>{" ", "B", " "}));
    // Showing rows and choosing never produce a message.
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(TakingATest, AChoiceReplacesTheLastAndNeedsACurrentRow) {
    draw(3);
    test.choose(MockTest::A);
    test.choose(MockTest::D);
    test.choose(MockTest::D); // the checked button again: nothing
    EXPECT_EQ(choices(), (std::vector<std::string>{"D", " ", " "}));
    EXPECT_TRUE(test.answerable());
    // The list lost its selection: the pane keeps what it shows, and a check neither records
    // nor shows anything.
    test.select(-1);
    EXPECT_FALSE(test.answerable());
    EXPECT_EQ(test.pane().numberLine, u"第1道目");
    // With no current row, this choice neither records nor changes the checked button.
    test.choose(MockTest::B);
    EXPECT_EQ(test.pane().checked, int(MockTest::D));
    EXPECT_EQ(choices(), (std::vector<std::string>{"D", " ", " "}));
    // Selecting the row shows its own answer again.
    test.select(0);
    EXPECT_EQ(test.pane().checked, int(MockTest::D));
}

TEST_F(TakingATest, TheFourMovesAndTheirMessage) {
    enum Move { First, Previous, Next, Last };
    struct Case {
        const char* what;
        int count;
        int currentBefore; // -1: no current row
        Move move;
        int currentAfter;
        bool message;
    };
    const std::vector<Case> cases = {
        {"first", 5, 3, First, 0, false},
        {"previous", 5, 3, Previous, 2, false},
        {"previous on the first row", 5, 0, Previous, 0, false},
        {"next", 5, 3, Next, 4, false},
        {"next on the last row", 5, 4, Next, 4, true},
        {"last", 5, 1, Last, 4, false},
        {"previous with no current row", 5, -1, Previous, -1, false},
        {"next with no current row takes the first", 5, -1, Next, 0, false},
        {"one question: first", 1, 0, First, 0, false},
        {"one question: previous", 1, 0, Previous, 0, false},
        {"one question: next", 1, 0, Next, 0, true},
        {"one question: last", 1, 0, Last, 0, false},
        {"an empty test: first", 0, -1, First, -1, false},
        {"an empty test: previous", 0, -1, Previous, -1, false},
        {"an empty test: next", 0, -1, Next, -1, true},
        {"an empty test: last", 0, -1, Last, -1, false},
    };
    for (const Case& c : cases) {
        draw(c.count);
        // -1 selects no row, for the cases that start without one.
        test.select(c.currentBefore);
        // Cleared after draw and select so only the move's own message is compared.
        port.messages.clear();
        switch (c.move) {
        case First:
            test.first();
            break;
        case Previous:
            test.previous();
            break;
        case Next:
            test.next();
            break;
        case Last:
            test.last();
            break;
        }
        EXPECT_EQ(test.current(), c.currentAfter) << c.what;
        // Only next() speaks: at the last row, or in a test with no rows.
        EXPECT_EQ(port.messages, c.message ? QStringList{"已经是最后一道了"} : QStringList{})
            << c.what;
    }
}

TEST_F(TakingATest, GradingReportsTheScoreOrTheFirstUnansweredQuestion) {
    using Choices = std::vector<std::string>;
    struct Case {
        const char* what;
        Lines bank;
        Choices choices;
        QString status; // empty: kept as it was
        QStringList messages;
        int currentAfter;
    };
    Lines ten;
    for (int n = 1; n <= 10; ++n) {
        // bankLine's second argument sets the correct answer: questions 1 to 7 are A and 8 to 10
        // are B. All-A choices therefore score 7, and the last row, 9, is current afterwards.
        ten.push_back(bankLine(n, n <= 7 ? "A" : "B"));
    }
    const Choices allA(10, "A");
    Choices fourMissing = allA;
    // Index 3 is question 4 counted from 1, so the message names 4 and row 3 becomes current.
    fourMissing[3] = " ";
    Choices fourAndSevenMissing = fourMissing;
    fourAndSevenMissing[6] = " ";
    const std::vector<Case> cases = {
        {"7 of 10 right", ten, allA, "本次测试共:10题;共做对:7题", {"共做对7道题"}, 9},
        {"question 4 unanswered", ten, fourMissing, "", {"对不起，第4道题还没有做!"}, 3},
        {"only the first unanswered is reported",
         ten,
         fourAndSevenMissing,
         "",
         {"对不起，第4道题还没有做!"},
         3},
        {"an answer that is not exactly A-D is always wrong",
         {bankLine(1, "a"), bankLine(2, " A"), bankLine(3, "A "), bankLine(4, "AB"),
          bankLine(5, "")},
         Choices(5, "A"),
         "本次测试共:5题;共做对:0题",
         {"共做对0道题"},
         4},
        {"no questions", {}, {}, "", {"还没有选试题进行测试！"}, -1},
    };
    for (const Case& c : cases) {
        test.clearRows();
        for (std::size_t i = 0; i < c.bank.size(); ++i) {
            test.splite(c.bank[i], int(i) + 1);
        }
        test.testDrawn();
        for (std::size_t i = 0; i < c.choices.size(); ++i) {
            if (c.choices[i] != " ") {
                // The letter's offset from 'A' gives the option. For example, "C" - 'A' = 2.
                answer(int(i), MockTest::Option(c.choices[i][0] - 'A'));
            }
        }
        // Taken before grading so a case with an empty status can check that grading left it
        // unchanged.
        const QString before = test.status();
        port.messages.clear();
        test.grade();
        EXPECT_EQ(test.status(), c.status.isEmpty() ? before : c.status) << c.what;
        EXPECT_EQ(port.messages, c.messages) << c.what;
        EXPECT_EQ(test.current(), c.currentAfter) << c.what;
        // Grading never alters the recorded choices.
        EXPECT_EQ(choices(), c.choices) << c.what;
    }
}

// A graded test goes into the learner's book: the questions answered wrong are kept with their
// bank lines, a question answered right leaves; a test not graded (a question unanswered) records
// nothing; a book another quorvella keeps is said once, not at every grading.
TEST_F(TakingATest, AGradedTestGoesIntoTheBook) {
    QTemporaryDir folder;
    MistakeBook book(folder.filePath(QStringLiteral("mistakes.db")));
    test.setBookSource([&book] { return &book; });
    const auto lines = [&] {
        QStringList kept;
        for (const MissedQuestion& question : book.questions()) {
            // The first three bytes tell the lines apart, such as "Q8@" and "Q10". They are sorted
            // because the book's order is not compared.
            kept << QString::fromLatin1(question.line.left(3));
        }
        kept.sort();
        return kept;
    };
    test.clearRows();
    for (int n = 1; n <= 10; ++n) {
        test.splite(bankLine(n, n <= 7 ? "A" : "B"), n);
    }
    test.testDrawn();
    for (int row = 0; row < 9; ++row) {
        answer(row, MockTest::A);
    }
    // With one question unanswered there is no score, and nothing reaches the book.
    test.grade(); // question 10 unanswered
    EXPECT_TRUE(lines().isEmpty());
    answer(9, MockTest::A);
    test.grade();
    // All answered A: questions 8 to 10 expect B, so those three are kept as missed.
    EXPECT_EQ(lines(), (QStringList{"Q10", "Q8@", "Q9@"}));
    // Question 8 is now right and leaves the book. Questions 9 and 10 stay, both with answer B.
    answer(7, MockTest::B);
    test.grade();
    EXPECT_EQ(lines(), (QStringList{"Q10", "Q9@"}));
    EXPECT_EQ(questionRecord(book.questions()[0].line.toStdString(), 1).answer, "B");

    // A second book on the same file while the first still holds it. Recording fails, and the
    // notice appears only on the first of the next two gradings. The score is 8: questions 1 to 8
    // right, 9 and 10 wrong.
    MistakeBook kept(folder.filePath(QStringLiteral("mistakes.db"))); // the first keeps it
    test.setBookSource([&kept] { return &kept; });
    port.messages.clear();
    test.grade();
    test.grade();
    EXPECT_EQ(port.messages,
              (QStringList{"共做对8道题", "错词本正由另一个 quorvella 使用，本次不记录错题。",
                           "共做对8道题"}));
}

// After a grading each row tells whether it was answered right, until an answer changes, the
// answers are cleared or another test is drawn.
TEST_F(TakingATest, TheMarksOfAGradingLastUntilTheAnswersChange) {
    const auto marks = [this] {
        QStringList all;
        for (int row = 0; row < test.rowCount(); ++row) {
            const std::optional<bool> right = test.gradedRight(row);
            // An empty result means ungraded, shown as "-".
            all << (right ? (*right ? "right" : "wrong") : "-");
        }
        return all;
    };
    // Each step here must wipe the marks of the grading before it.
    const std::vector<std::function<void()>> undoing = {
        [this] { answer(0, MockTest::C); },
        [this] { test.resetAnswers(); },
        [this] { draw(2); },
    };
    for (const auto& undo : undoing) {
        draw(2);
        EXPECT_EQ(marks(), (QStringList{"-", "-"}));
        // Every question's answer is A, so row 0 is marked right and row 1 wrong.
        answer(0, MockTest::A);
        answer(1, MockTest::B);
        test.grade();
        EXPECT_EQ(marks(), (QStringList{"right", "wrong"}));
        undo();
        EXPECT_EQ(marks(), (QStringList{"-", "-"}));
    }
}

// "重做错题": a test of the book's questions, up to 150, taken and graded as any other; a
// question answered right leaves the book. An empty book is said.
TEST_F(TakingATest, RedoingTheBooksQuestions) {
    QTemporaryDir folder;
    MistakeBook book(folder.filePath(QStringLiteral("mistakes.db")));
    test.setBookSource([&book] { return &book; });
    test.drawFromBook();
    // An empty book draws no rows and says so.
    EXPECT_EQ(port.messages, QStringList{"错词本中没有试题"});
    EXPECT_TRUE(test.rows().empty());

    std::vector<GradedQuestion> missed;
    // 151 missed questions, one more than a drawn test may hold.
    for (int n = 1; n <= 151; ++n) {
        missed.push_back({QByteArray::fromStdString(bankLine(n)), false});
    }
    book.recordGrading(missed, QDateTime::currentDateTime());
    test.drawFromBook();
    EXPECT_EQ(test.rows().size(), std::size_t(MockTest::kLargestTest));
    EXPECT_EQ(test.current(), 0);
    EXPECT_EQ(test.status(), u"测试正在进行中...... ");

    book.removeAllQuestions();
    // Question 1 expects A and question 2 expects B. Answering both A removes question 1 and
    // leaves question 2 with a second miss, so misses becomes 2.
    book.recordGrading({{QByteArray::fromStdString(bankLine(1)), false},
                        {QByteArray::fromStdString(bankLine(2, "B")), false}},
                       QDateTime::currentDateTime());
    test.drawFromBook();
    ASSERT_EQ(test.rows().size(), 2U);
    answer(0, MockTest::A);
    answer(1, MockTest::A);
    test.grade();
    ASSERT_EQ(book.questions().size(), 1U);
    EXPECT_EQ(book.questions()[0].line.toStdString(), bankLine(2, "B"));
    EXPECT_EQ(book.questions()[0].misses, 2);
}

// The status line is written before the score is reported, and the unanswered question is made
// current only after it has been reported.
TEST_F(TakingATest, GradingChangesTheDisplayInTheOrderTheLearnerSeesIt) {
    // At each displayChanged it notes how many messages were sent so far, the status, and the
    // current row. This shows whether the display moved before or after a message.
    class Watcher final : public MockTestObserver {
    public:
        Watcher(const MockTest& test, const RecordingMessagePort& port)
            : m_test(test), m_port(port) {}
        void rowsAboutToChange() override {}
        void rowsChanged() override {}
        void displayChanged() override {
            seen << QStringLiteral("%1 | %2 | row %3")
                        .arg(m_port.messages.size())
                        .arg(m_test.status())
                        .arg(m_test.current());
        }
        QStringList seen;

    private:
        const MockTest& m_test;
        const RecordingMessagePort& m_port;
    };
    draw(2);
    test.choose(MockTest::A);
    Watcher watcher(test, port);
    test.setObserver(&watcher);
    test.grade();
    // One display change, seen after the message was sent: the status is unchanged and row 1
    // became current only after the report.
    EXPECT_EQ(watcher.seen, (QStringList{"1 | 测试正在进行中......  | row 1"}));
    EXPECT_EQ(port.messages, (QStringList{"对不起，第2道题还没有做!"}));
    test.choose(MockTest::B);
    watcher.seen.clear();
    test.grade();
    // The count is still 1 from the first grading, so the new score status was shown before the
    // score message was added.
    EXPECT_EQ(watcher.seen, (QStringList{"1 | 本次测试共:2题;共做对:1题 | row 1"}));
    EXPECT_EQ(port.messages.last(), u"共做对1道题");
    // Detached before watcher goes out of scope at the end of the test.
    test.setObserver(nullptr);
}

TEST_F(TakingATest, ResettingClearsEveryAnswerButLeavesTheButtonsAndTheStatus) {
    draw(3);
    answer(0, MockTest::A);
    answer(1, MockTest::C);
    answer(2, MockTest::B);
    // Every answer is A, so A, C, B scores 1 of 3.
    test.grade();
    const QString score = test.status();
    ASSERT_EQ(score, u"本次测试共:3题;共做对:1题");
    port.messages.clear();
    test.resetAnswers();
    EXPECT_EQ(port.messages, QStringList{"清除完毕"});
    EXPECT_EQ(choices(), (std::vector<std::string>{" ", " ", " "}));
    EXPECT_EQ(test.status(), score);
    // The button still checked on the shown question records nothing when pressed.
    EXPECT_EQ(test.pane().checked, int(MockTest::B));
    test.choose(MockTest::B);
    // Pressing the already-checked button records nothing, so the row stays blank after the reset.
    EXPECT_EQ(test.rows()[2].choice, " ");
    test.grade();
    // Grading now finds row 0 unanswered, makes it current, and that row shows no check.
    EXPECT_EQ(port.messages.last(), u"对不起，第1道题还没有做!");
    EXPECT_EQ(test.current(), 0);
    EXPECT_EQ(test.pane().checked, -1);

    // On an empty test the message is shown too.
    draw(0);
    port.messages.clear();
    test.resetAnswers();
    EXPECT_EQ(port.messages, QStringList{"清除完毕"});
}

TEST_F(TakingATest, ClearingEmptiesTheListAndResetsThePaneAndStatus) {
    draw(4);
    answer(2, MockTest::C);
    // Shows the answer before clear() to check that clear() resets the pane anyway.
    test.setAnswerShown(true);
    test.clear();
    EXPECT_TRUE(test.rows().empty());
    EXPECT_EQ(test.current(), -1);
    TestPane cleared;
    // The cleared pane's text fields hold " " rather than empty strings. The options keep their
    // default.
    cleared.numberLine = QStringLiteral(" ");
    cleared.question = " ";
    cleared.explanation = " ";
    EXPECT_EQ(test.pane(), cleared);
    EXPECT_EQ(test.status(), u"没有测题 ");
    EXPECT_TRUE(port.messages.isEmpty());
    // An option checked now has no row to go to, and stays unchecked.
    EXPECT_FALSE(test.answerable());
    test.choose(MockTest::A);
    EXPECT_TRUE(test.rows().empty());
    EXPECT_EQ(test.pane().checked, -1);
}

} // namespace
} // namespace quorvella
