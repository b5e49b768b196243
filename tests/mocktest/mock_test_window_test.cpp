/*
 * Drives the mock-test window end to end with real mouse presses, key clicks and the accessibility
 * interface. Each test runs against a question bank written to a temporary folder before the
 * window is built. The fixture creates and shows the window from that folder. Small helpers read
 * back its named children: the table's columns, the four option buttons' captions, checks and
 * enabled states, and the choice the window's test keeps for each question. Tests read messages
 * from the fixture's recording port, or install a WatchingPort over it for one test. Most tests
 * first press Button1, which reads the bank, draws questions into the table and shows the first.
 */
#include "mocktest/mock_test_window.h"

#include "core/gbk_codec.h"
#include "tests/mocktest/bank_folder.h"
#include "tests/support/event_loop.h"
#include "tests/support/item_view_checks.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"
#include "tests/support/splitter_drag.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace quorvella {
namespace {

// A port that records each message with what the window showed when it appeared.
class WatchingPort final : public MessagePort {
public:
    // Installs itself as the application's port and keeps the port it replaced; the destructor
    // puts that one back, so the earlier port takes messages again once this one goes out of
    // scope.
    explicit WatchingPort(std::function<QString()> shown)
        : m_shown(std::move(shown)), m_previous(applicationMessagePort()) {
        setApplicationMessagePort(this);
    }
    ~WatchingPort() override { setApplicationMessagePort(m_previous); }
    // Copies are refused, since each copy would hand the port back on destruction while only one
    // object is registered.
    WatchingPort(const WatchingPort&) = delete;
    WatchingPort& operator=(const WatchingPort&) = delete;

    // The callback is read when the message arrives, so a test can tell whether the window changed
    // before or after it raised the message.
    void showMessage(const QString& text) override { messages << text + " | " + m_shown(); }
    // Both kinds of error go into one list, which the tests only check for emptiness.
    void showError(const QString& text) override { errors << text; }
    void showApplicationError(const QString& text) override { errors << text; }

    QStringList messages;
    QStringList errors;

private:
    // Called once per shown message; its result is joined after " | ".
    std::function<QString()> m_shown;
    MessagePort* m_previous;
};

// Presses the mouse on a point of a widget through its window, as a real press arrives.
void pressAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
    // The click goes to the top-level window's handle at the point mapped into window coordinates,
    // so Qt finds the target by hit-testing as it would for a real click; a point covered by
    // another widget reaches that widget instead.
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, modifiers, widget->mapTo(top, point));
}

// Twelve questions: two written out, with Chinese text and signs that rich text and button
// captions would take for marks, then Q3 ... Q12, each answered by A.
Lines fixtureBank() {
    // Each line is GBK-encoded and split on '@' into the question, four options, the answer letter
    // and an explanation; the second line has "&" as option A and B as its answer.
    Lines lines = {
        encodeGbk(u"The firemen soon _____ the fire.@put out@gave out@went out@broke out@A@"
                  u"put out 意为“扑灭”。"),
        encodeGbk(u"He likes <b>rock</b> _____ roll.@&@and@or@but@B@固定搭配。"),
    };
    for (int n = 3; n <= 12; ++n) {
        lines.push_back(bankLine(n));
    }
    return lines;
}

class MockTestWindow : public testing::Test {
protected:
    void SetUp() override {
        // The bank is written before the window is built from the folder; tests that rewrite it
        // later do so before pressing Button1, which is when the bank is read.
        data.writeBank(fixtureBank());
        window = std::make_unique<TForm7>(data.folder());
        // FormCreate runs before the window is shown, so every test starts from the state it sets
        // up.
        window->FormCreate();
        window->resize(1100, 760);
        window->show();
        window->activateWindow();
        // Presses are sent through the window handle, so the window must be active first; a failed
        // ASSERT here stops the test before its body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename Widget>
    Widget* child(const QString& name) {
        // Searches all descendants by object name; a missing name fails the test with that name
        // and returns null.
        auto* widget = window->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Column 0 holds the question's number, column 1 its text.
    QTableView* table() { return child<QTableView>("ListView1"); }
    QRadioButton* option(int i) {
        // Buttons 1 to 4 stand for options A to D.
        return child<QRadioButton>(QStringLiteral("RadioButton%1").arg(i));
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    void press(const char* button) {
        // Presses at the centre of the widget's own rect.
        QWidget* widget = child<QWidget>(button);
        pressAt(widget, widget->rect().center());
    }
    // A press on the option button's mark, at its left end.
    void pressOption(int i) { pressAt(option(i), QPoint(8, option(i)->height() / 2)); }
    void pressRow(int row, Qt::KeyboardModifiers modifiers = {}) {
        // Uses the centre of the cell in column 1; visualRect gives viewport coordinates, so the
        // press is sent to the viewport.
        const QRect cell = table()->visualRect(table()->model()->index(row, 1));
        pressAt(table()->viewport(), cell.center(), modifiers);
    }
    // Reads the display text of every row in the given column, in row order; the list is empty
    // when nothing has been drawn.
    QStringList column(int column) {
        QStringList texts;
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            texts << table()->model()->index(row, column).data().toString();
        }
        return texts;
    }
    // Once a question is shown, each caption is its letter, a dot and the option text, e.g. "A.put
    // out"; before that, only the letter.
    QStringList captions() {
        QStringList texts;
        for (int i = 1; i <= 4; ++i) {
            texts << option(i)->text();
        }
        return texts;
    }
    // The option buttons checked, by number.
    QList<int> checked() {
        QList<int> numbers;
        for (int i = 1; i <= 4; ++i) {
            if (option(i)->isChecked()) {
                numbers << i;
            }
        }
        return numbers;
    }
    // Counts 0 to 4; 0 means there is no current question to answer.
    int enabledOptions() {
        int enabled = 0;
        for (int i = 1; i <= 4; ++i) {
            enabled += option(i)->isEnabled() ? 1 : 0;
        }
        return enabled;
    }
    std::vector<std::string> choices() {
        std::vector<std::string> all;
        // One entry per drawn question, in row order; an unanswered question reads " ".
        for (const QuestionRecord& row : window->test().rows()) {
            all.push_back(row.choice);
        }
        return all;
    }

    // Members are destroyed in reverse order, so the window is torn down while the bank folder
    // still exists.
    BankFolder data;
    RecordingMessagePort port;
    std::unique_ptr<TForm7> window;
};

TEST_F(MockTestWindow, StartsReadyWithItsPanesAndControls) {
    EXPECT_EQ(window->windowTitle(), u"Tamsora（模拟练习）");
    EXPECT_EQ(text("Label1"), u"题库中共有150题可供选择");
    auto* sizes = child<QComboBox>("ComboBox2");
    auto* groups = child<QComboBox>("ComboBox3");
    // Fifteen sizes, ending at 150, and fifteen groups.
    EXPECT_EQ(sizes->count(), 15);
    EXPECT_EQ(sizes->currentText(), "10");
    EXPECT_EQ(sizes->itemText(14), "150");
    EXPECT_EQ(groups->count(), 15);
    EXPECT_EQ(groups->currentText(), u"第一组");
    EXPECT_FALSE(sizes->isEditable());
    EXPECT_FALSE(groups->isEditable());

    // Two columns, the number's and the question's, their captions fitting.
    auto* header = table()->horizontalHeader();
    ASSERT_EQ(table()->model()->columnCount(), 2);
    const QStringList headings = {"序号", "试题"};
    const int widths[] = {50, 400};
    for (int column = 0; column < 2; ++column) {
        EXPECT_EQ(table()->model()->headerData(column, Qt::Horizontal).toString(),
                  headings[column]);
        // Each heading fits its column with 12 pixels to spare, e.g. within 38 pixels for the
        // 50-pixel number column.
        EXPECT_LE(header->fontMetrics().horizontalAdvance(headings[column]), widths[column] - 12);
    }
    EXPECT_EQ(header->sectionSize(0), widths[0]);
    // The question column starts at 400 pixels and stretches to the view's right edge.
    EXPECT_TRUE(lastColumnFills(*table(), widths[1]));
    EXPECT_EQ(table()->model()->rowCount(), 0);

    EXPECT_EQ(text("Panel3"), u"第0道题目");
    EXPECT_EQ(text("Label2"), "");
    EXPECT_EQ(captions(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(enabledOptions(), 0); // no question to answer
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(text("Label5"), "Label5");
    EXPECT_EQ(text("Label6"), " ");
    EXPECT_FALSE(child<QLabel>("Label5")->isVisible());
    EXPECT_FALSE(child<QLabel>("Label6")->isVisible());
    EXPECT_EQ(text("StaticText1"), u"准备测试......");
    const QColor red(Qt::red);
    // The question number is drawn in magenta, while the status and answer labels are red.
    EXPECT_EQ(child<QLabel>("Panel3")->palette().color(QPalette::WindowText),
              QColor(0xFF, 0x00, 0xFF));
    for (const char* name : {"Label5", "Label6", "StaticText1"}) {
        EXPECT_EQ(child<QLabel>(name)->palette().color(QPalette::WindowText), red) << name;
    }
    const std::pair<const char*, const char16_t*> buttons[] = {
        {"Button1", u"生成试题"},   {"Button2", u"清除试题"},     {"Button3", u"第一道"},
        {"Button4", u"上一道"},     {"Button5", u"下一道"},       {"Button6", u"最后一道"},
        {"Button7", u"已做完试题"}, {"Button8", u"清除本次结果"}, {"Button9", u"退出关闭"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromUtf16(caption)) << name;
    }
    EXPECT_EQ(child<QCheckBox>("CheckBox1")->text(), u"显示解释与答案");

    // The learner can drag the splitter between the two panes.
    auto* splitter = child<QSplitter>("Splitter1");
    // The left pane starts 500 pixels wide; dragging handle 1 by 80 pixels to the left takes
    // exactly 80 from it, leaving 420.
    const int left = splitter->sizes().at(0);
    EXPECT_EQ(left, 500);
    dragSplitterHandle(*splitter, 1, QPoint(-80, 0));
    EXPECT_EQ(splitter->sizes().at(0), left - 80);
}

// The text of the label that labels a control for an assistive tool, or nothing.
QString labelledBy(QWidget* control) {
    // Uses the first Label relation's target name; a control with no related label gives an empty
    // string.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    const auto labels = node->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.front().first->text(QAccessible::Name);
}

// Every control is found from outside by its name: a button by its caption, the list by the
// caption of its group box. A drop-down box's name is its text on this platform; the caption
// beside it labels it.
TEST_F(MockTestWindow, AtEitherScreenSizeALongOptionWrapsAndALongQuestionShowsWholeInItsTip) {
    // Repeated twice so the question is too long for its cell and can only be read whole in its
    // tooltip.
    const QString question =
        QString("Which of these sentences says what the writer meant in the last part? ")
            .repeated(2);
    // Cut to 140 characters from two repeats, so option A wraps while options B to D stay on one
    // line.
    const QString longOption =
        QString("The writer means that a learner who reads every day will remember more words. ")
            .repeated(2)
            .left(140);
    ASSERT_EQ(longOption.size(), 140);
    // Rewritten after SetUp, before the next Button1 press reads it; its first line carries the
    // long question and option.
    data.writeBank({encodeGbk(question) + "@" + encodeGbk(longOption) + "@short@two@three@A@why",
                    bankLine(2), bankLine(3), bankLine(4), bankLine(5), bankLine(6), bankLine(7),
                    bankLine(8), bankLine(9), bankLine(10), bankLine(11), bankLine(12)});
    press("Button1");
    ASSERT_EQ(captions().value(0), "A." + longOption);
    auto* pane = child<QWidget>("Panel2");
    // Checked at two screen sizes, each time waiting until the window manager has applied the size
    // and the layout has run.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_TRUE(runUntil([&] { return window->size() == size; }))
            << window->size().width() << "x" << window->size().height() << " min "
            << window->minimumSizeHint().height();
        QApplication::processEvents();
        const QRect first = option(1)->geometry();
        // The wrapped option's right edge stays inside the pane instead of widening it.
        EXPECT_LE(option(1)->mapTo(pane, QPoint(first.width(), 0)).x(), pane->width());
        // A height of at least two text lines shows that option A wrapped; option 2, under two
        // lines, shows that a short option did not.
        EXPECT_GE(first.height(), 2 * option(1)->fontMetrics().height()) << first.height();
        EXPECT_LT(option(2)->height(), 2 * option(2)->fontMetrics().height());
        EXPECT_GE(option(2)->geometry().top(), first.bottom());
        EXPECT_TRUE(lastColumnFills(*table(), 400));
    }
    // A press on the option's last line chooses it.
    pressAt(option(1), QPoint(option(1)->width() / 2, option(1)->height() - 5));
    EXPECT_EQ(checked(), QList<int>{1});
    EXPECT_EQ(choices().front(), "A");

    // Row 1's question fits its cell, so no tooltip is offered for it.
    EXPECT_EQ(toolTipAsked(*table(), table()->model()->index(1, 1)), "");
    restMouse(table()->viewport(), table()->visualRect(table()->model()->index(0, 1)).center());
    // Resting the mouse on row 0's cell brings up the whole long question.
    EXPECT_TRUE(toolTipComesUp(question));
}

TEST_F(MockTestWindow, EveryControlHasAnAccessibleName) {
    QStringList unnamed;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // QAbstractButton covers the push, radio and check buttons; hidden widgets are skipped.
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QTableView*>(widget) != nullptr;
        if (!control || !widget->isVisible()) {
            continue;
        }
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        if (node == nullptr || node->text(QAccessible::Name).isEmpty()) {
            // Every unnamed control is listed by object and class name, so one failure names them
            // all.
            unnamed << widget->objectName() + " " + widget->metaObject()->className();
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(table())->text(QAccessible::Name),
              u"本次测试试题");
    // Combo boxes are checked through the label related to them.
    EXPECT_EQ(labelledBy(child<QComboBox>("ComboBox2")), u"生成试题数量：");
    EXPECT_EQ(labelledBy(child<QComboBox>("ComboBox3")), u"请选择试题组：");
}

TEST_F(MockTestWindow, DrawAnswerMoveShowTheAnswersAndGrade) {
    // Records the status line and the question number as they stood when each message appeared.
    WatchingPort watching([this] { return text("StaticText1") + " | " + text("Panel3"); });
    press("Button1");
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(column(1).mid(0, 3), (QStringList{"The firemen soon _____ the fire.",
                                                "He likes <b>rock</b> _____ roll.", "Q3"}));
    EXPECT_EQ(text("StaticText1"), u"测试正在进行中...... ");
    // The first row is selected, and its question is shown.
    EXPECT_EQ(table()->selectionModel()->selectedRows().value(0).row(), 0);
    EXPECT_EQ(text("Panel3"), u"第1道目");
    EXPECT_EQ(text("Label2"), "The firemen soon _____ the fire.");
    EXPECT_EQ(captions(), (QStringList{"A.put out", "B.gave out", "C.went out", "D.broke out"}));
    EXPECT_EQ(enabledOptions(), 4);

    pressOption(2);
    EXPECT_EQ(checked(), QList<int>{2});
    // Moving on clears the checks, since question 2 has no answer yet.
    press("Button5");
    EXPECT_EQ(text("Panel3"), u"第2道目");
    EXPECT_TRUE(checked().isEmpty());
    // Shown as written: no rich text, and "&" is not taken for a shortcut mark.
    EXPECT_EQ(text("Label2"), "He likes <b>rock</b> _____ roll.");
    EXPECT_EQ(option(1)->text(), "A.&&");
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(option(1));
    EXPECT_EQ(first->text(QAccessible::Name), "A.&");
    pressOption(2);
    // Back on question 1, its recorded B is checked again.
    press("Button4");
    EXPECT_EQ(checked(), QList<int>{2});
    press("Button6");
    EXPECT_EQ(text("Panel3"), u"第10道目");

    // The answer and explanation follow the question shown while the box is checked.
    pressAt(child<QCheckBox>("CheckBox1"), QPoint(8, child<QCheckBox>("CheckBox1")->height() / 2));
    EXPECT_TRUE(child<QLabel>("Label5")->isVisible());
    EXPECT_TRUE(child<QLabel>("Label6")->isVisible());
    // The explanation and answer of question 10, the question shown when the box was checked.
    EXPECT_EQ(text("Label5"), "why 10");
    EXPECT_EQ(text("Label6"), "A");
    press("Button3");
    EXPECT_EQ(text("Label5"), u"put out 意为“扑灭”。");
    EXPECT_EQ(text("Label6"), "A");

    // Questions 1 and 2 are answered B, of which 2 is right: question 3 is reported and shown.
    press("Button7");
    // The message was raised while question 1 was still shown; only afterwards does the pane move
    // to question 3.
    EXPECT_EQ(
        watching.messages,
        QStringList{QStringLiteral("对不起，第3道题还没有做! | 测试正在进行中......  | 第1道目")});
    EXPECT_EQ(text("Panel3"), u"第3道目");
    // Rows 2 to 9 are questions 3 to 10. With every answer A, the A picks on 3, 5, 7 and 9 plus
    // question 2's B make 5 right out of 10.
    for (int row = 2; row < 10; ++row) {
        pressRow(row);
        pressOption(row % 2 == 0 ? 1 : 3); // A on 3, 5, 7, 9; C on 4, 6, 8, 10
    }
    press("Button5");
    // "Next" on the last question is refused with a message, and the pane stays on question 10.
    EXPECT_EQ(watching.messages.last(), u"已经是最后一道了 | 测试正在进行中......  | 第10道目");
    press("Button7");
    // The status line shows the score before the message appears.
    EXPECT_EQ(watching.messages.last(), u"共做对5道题 | 本次测试共:10题;共做对:5题 | 第10道目");
    EXPECT_EQ(text("StaticText1"), u"本次测试共:10题;共做对:5题");
    EXPECT_EQ(choices(),
              (std::vector<std::string>{"B", "B", "A", "C", "A", "C", "A", "C", "A", "C"}));
    // Graded, each number carries its mark, green or red, read as 答对 or 答错; an answer changed
    // takes the marks away until the next grading.
    EXPECT_EQ(column(0),
              (QStringList{"1 ✗", "2 ✓", "3 ✓", "4 ✗", "5 ✓", "6 ✗", "7 ✓", "8 ✗", "9 ✓", "10 ✗"}));
    const QAbstractItemModel* model = table()->model();
    EXPECT_EQ(model->index(0, 0).data(Qt::AccessibleTextRole).toString(), u"1 答错");
    EXPECT_EQ(model->index(1, 0).data(Qt::AccessibleTextRole).toString(), u"2 答对");
    // A right answer is drawn in green (0, 128, 0), a wrong one in red.
    EXPECT_EQ(model->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Changing question 10's answer removes every mark.
    pressOption(2);
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_TRUE(watching.errors.isEmpty()) << watching.errors.join('\n').toStdString();
}

TEST_F(MockTestWindow, TheKeysMoveThroughTheListAndTheOptions) {
    press("Button1");
    pressRow(1);
    EXPECT_EQ(text("Panel3"), u"第2道目");
    // Down in the table moves the selection, and the pane follows to question 3.
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(text("Panel3"), u"第3道目");
    pressOption(1);
    QTest::keyClick(option(1), Qt::Key_Down); // the arrow keys check the next option
    EXPECT_EQ(checked(), QList<int>{2});
    // Row index 2 is question 3, now answered B.
    EXPECT_EQ(window->test().rows()[2].choice, "B");
}

TEST_F(MockTestWindow, TheBoxesRefuseAGroupTheSizeDoesNotHave) {
    // Records the group box's text at the moment of each message.
    WatchingPort watching([this] { return child<QComboBox>("ComboBox3")->currentText(); });
    auto* sizes = child<QComboBox>("ComboBox2");
    auto* groups = child<QComboBox>("ComboBox3");
    QTest::keyClick(groups, Qt::Key_End); // "第十五组" at size 10
    EXPECT_EQ(groups->currentText(), u"第十五组");
    QTest::keyClick(sizes, Qt::Key_End); // "150": back to the first group, without a message
    EXPECT_EQ(groups->currentText(), u"第一组");
    // At size 150 there is only one group, so moving to a second is refused with a message and the
    // box stays put.
    QTest::keyClick(groups, Qt::Key_Down);
    EXPECT_EQ(groups->currentText(), u"第一组");
    EXPECT_EQ(watching.messages, QStringList{QStringLiteral("对不起，总共只有1组试题 | 第一组")});

    // Size 10, the second group: the bank's last two lines, numbered from 1.
    QTest::keyClick(sizes, Qt::Key_Home);
    QTest::keyClick(groups, Qt::Key_Down);
    press("Button1");
    EXPECT_EQ(column(0), (QStringList{"1", "2"}));
    EXPECT_EQ(column(1), (QStringList{"Q11", "Q12"}));
    // Still the single message from before.
    EXPECT_EQ(watching.messages.size(), 1);
}

TEST_F(MockTestWindow, AListWithoutSelectionKeepsThePaneAndRecordsNoCheck) {
    press("Button1");
    pressRow(3);
    EXPECT_EQ(text("Panel3"), u"第4道目");
    pressOption(2);
    // Ctrl-click on the selected row removes the selection.
    pressRow(3, Qt::ControlModifier); // the learner removes the selection
    EXPECT_TRUE(table()->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(text("Panel3"), u"第4道目");
    EXPECT_EQ(checked(), QList<int>{2});
    // No question is current: the options take nothing.
    EXPECT_EQ(enabledOptions(), 0);
    // A press on a disabled option changes neither the check nor the recorded choices.
    pressOption(3);
    EXPECT_EQ(checked(), QList<int>{2});
    // Only question 4 has a choice: the B made before the selection was removed.
    std::vector<std::string> answered(10, " ");
    answered[3] = "B";
    EXPECT_EQ(choices(), answered);
    // "下一道" then takes the first question.
    press("Button5");
    EXPECT_EQ(text("Panel3"), u"第1道目");
    EXPECT_TRUE(checked().isEmpty());
}

TEST_F(MockTestWindow, ClearingTheResultKeepsTheChecksUntilAQuestionIsShownAgain) {
    press("Button1");
    pressOption(2);
    // Button8 clears the recorded answers but leaves the option shown as checked.
    press("Button8");
    EXPECT_EQ(port.messages, QStringList{"清除完毕"});
    EXPECT_EQ(checked(), QList<int>{2});
    pressOption(2); // still checked: records nothing
    EXPECT_EQ(window->test().rows()[0].choice, " ");
    press("Button7");
    // The cleared answer counts as not done.
    EXPECT_EQ(port.messages.last(), u"对不起，第1道题还没有做!");
    press("Button5");
    // Leaving question 1 and coming back shows its now empty answer, which clears the check.
    press("Button4");
    EXPECT_TRUE(checked().isEmpty());
}

TEST_F(MockTestWindow, ClearingAndLeavingEmptyTheTestAndResetThePane) {
    // Size 20 asks for more questions than the twelve lines the bank has.
    QTest::keyClick(child<QComboBox>("ComboBox2"), Qt::Key_Down); // "20"
    press("Button1");
    pressOption(4);
    child<QCheckBox>("CheckBox1")->click();
    // Button2 empties the list, the pane and the answer labels, and unchecks the show box.
    press("Button2");
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_EQ(text("Panel3"), " ");
    EXPECT_EQ(text("Label2"), " ");
    EXPECT_EQ(captions(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(enabledOptions(), 0);
    pressOption(1); // nothing to answer: nothing is checked
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_EQ(text("Label5"), " ");
    EXPECT_EQ(text("Label6"), " ");
    EXPECT_FALSE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(child<QLabel>("Label5")->isVisible());
    EXPECT_FALSE(child<QLabel>("Label6")->isVisible());
    EXPECT_EQ(text("StaticText1"), u"没有测题 ");
    // The chosen size survives the clearing.
    EXPECT_EQ(child<QComboBox>("ComboBox2")->currentText(), "20");
    press("Button7");
    EXPECT_EQ(port.messages.last(), u"还没有选试题进行测试！");

    // Closed by its frame the window keeps its test; "退出关闭" clears it and hides the window.
    press("Button1");
    // Closing keeps the drawn questions: showing the window again finds all twelve rows and
    // question 1.
    window->close();
    EXPECT_FALSE(window->isVisible());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(table()->model()->rowCount(), 12);
    EXPECT_EQ(text("Panel3"), u"第1道目");
    press("Button9");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_EQ(text("StaticText1"), u"没有测题 ");
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();
}

TEST_F(MockTestWindow, ABankThatCannotBeOpenedIsReportedAndLeavesTheListEmpty) {
    // The first draw succeeds; the bank is then removed, so the second draw cannot open it.
    press("Button1");
    QFile::remove(data.bankPath());
    press("Button1");
    EXPECT_EQ(port.errors,
              QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                              .arg(data.bankPath())});
    // The list is emptied, while the number and status lines keep what the first draw set.
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_EQ(text("Panel3"), u"第1道目");
    EXPECT_EQ(text("StaticText1"), u"测试正在进行中...... ");
}

// An assistive tool reads the list's cells and presses the options and the check box through
// the accessibility interface.
TEST_F(MockTestWindow, AScreenReaderReadsTheListAndAnswers) {
    press("Button1");
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(table());
    ASSERT_NE(list, nullptr);
    // The table interface exposes cells by row and column, matching the model's two columns.
    QAccessibleTableInterface* cells = list->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 10);
    EXPECT_EQ(cells->columnCount(), 2);
    EXPECT_EQ(cells->cellAt(2, 1)->text(QAccessible::Name), "Q3");
    EXPECT_EQ(cells->cellAt(2, 0)->text(QAccessible::Name), "3");

    QAccessibleInterface* optionC = QAccessible::queryAccessibleInterface(option(3));
    EXPECT_EQ(optionC->text(QAccessible::Name), "C.went out");
    // Presses option C of question 1 through its press action.
    optionC->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press is animated: the button is clicked a moment later.
    EXPECT_TRUE(runUntil([&] { return window->test().rows()[0].choice == "C"; }, 2000));
    QAccessibleInterface* show =
        QAccessible::queryAccessibleInterface(child<QCheckBox>("CheckBox1"));
    // Toggling the check box through its action shows the answer label at once, without waiting.
    show->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(child<QLabel>("Label6")->isVisible());
    QAccessibleInterface* answer = QAccessible::queryAccessibleInterface(child<QLabel>("Label6"));
    // Question 1's answer is A.
    EXPECT_EQ(answer->text(QAccessible::Name), "A");
    QAccessibleInterface* number = QAccessible::queryAccessibleInterface(child<QLabel>("Panel3"));
    EXPECT_EQ(number->text(QAccessible::Name), u"第1道目");
}

} // namespace
} // namespace quorvella
