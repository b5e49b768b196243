/*
 * Tests the word-bank window by driving it the way a user would, with clicks and keys sent through
 * its window handle so that focus and hit-testing behave as they do for real input. The fixture
 * writes two bank files into a WordFolder and builds TForm8 around a fake speech engine whose
 * calls the tests compare. SetUp moves the calls made during construction into created, so each
 * test sees only the speech its own steps cause. WatchingPort takes over the application's message
 * port for the fixture's lifetime and collects messages and errors. Its optional watch snapshots
 * the window at the moment a message appears, which lets a test prove what was written before the
 * message.
 */
#include "vocabulary/word_bank_window.h"

#include "core/gbk_codec.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/item_view_checks.h"
#include "tests/support/recording_message_port.h"
#include "tests/vocabulary/word_folder.h"
#include "vocabulary/word_widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorvella {
namespace {

// Bank 1 sorted by word, with a Chinese line that ends every letter range; bank 3 for searches.
void writeBanks(const WordFolder& data) {
    // Each line is word@meaning with the meaning in GBK. The line "cup" has no '@', so its meaning
    // column shows " ". The range A to C lists abandon, able, bank, cat and cup, which is five of
    // the eight lines.
    data.write("dat/zsks.txt",
               Lines{"abandon@" + encodeGbk(u"放弃"), "able@" + encodeGbk(u"能干的"),
                     "bank@" + encodeGbk(u"银行"), "cat@" + encodeGbk(u"猫"), "cup",
                     "dog@" + encodeGbk(u"狗"), encodeGbk(u"中文@x"), "zoo@z"});
    // This file belongs to the third bank choice, 四级英语. No file is written for the second choice,
    // so choosing it reports a missing file.
    data.write("dat/sj.dat",
               Lines{"bank@" + encodeGbk(u"银行；河岸"), "river@" + encodeGbk(u"河流")});
}

// The application's message port for these tests: records each message with what the window
// showed while its box was open.
class WatchingPort final : public MessagePort {
public:
    // Registers itself as the application's port and remembers the one it replaced, which the
    // destructor puts back. Copying is deleted so that only one object restores that pointer.
    WatchingPort() : m_previous(applicationMessagePort()) { setApplicationMessagePort(this); }
    ~WatchingPort() override { setApplicationMessagePort(m_previous); }
    WatchingPort(const WatchingPort&) = delete;
    WatchingPort& operator=(const WatchingPort&) = delete;

    // watch is read only for messages, and only when it is set, so seen gets one entry per message
    // shown under a watch.
    void showMessage(const QString& text) override {
        messages << text;
        if (watch) {
            seen << watch();
        }
    }
    // Errors and application errors go into the same list, and the watch is not consulted for
    // either.
    void showError(const QString& text) override { errors << text; }
    void showApplicationError(const QString& text) override { errors << text; }

    QStringList messages;
    QStringList errors;
    std::function<QString()> watch;
    QStringList seen;

private:
    MessagePort* m_previous;
};

class WordBankWindow : public testing::Test {
protected:
    void SetUp() override {
        writeBanks(m_data);
        // fakeEngineMaker leaves fake pointing at the engine it builds, and SetUp dereferences
        // fake a few lines below.
        window = std::make_unique<TForm8>(fakeEngineMaker(fake), m_data.folder());
        // FormCreate is called explicitly after construction, and it runs before the window is
        // sized or shown.
        window->FormCreate();
        window->resize(1100, 760);
        window->show();
        window->activateWindow();
        // Key clicks are sent to the window handle, so they only reach the focused control once
        // the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        created = fake->calls;
        fake->calls.clear();
    }

    template <typename Widget>
    Widget* child(const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        // A missing child records a failure that names the object, and the null result is still
        // returned to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    WordTableView* table() { return child<WordTableView>("ListView1"); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QString field(const char* name) { return child<QLineEdit>(name)->text(); }

    // A press of the left button at point of widget, through the window as a real one arrives.
    void pressAt(QWidget* widget, QPoint point) {
        // Maps the point into window coordinates and clicks the window itself, so the click lands
        // on whichever widget lies on top there, not necessarily on widget.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(window.get(), point));
    }
    void press(const char* button) {
        auto* widget = child<QWidget>(button);
        pressAt(widget, widget->rect().center());
    }
    void pressRow(int row) {
        // Aims at the centre of the row's word column.
        pressAt(table()->viewport(), table()->visualRect(table()->model()->index(row, 1)).center());
    }
    // Keys typed into control, which has the focus, through the window.
    void type(QWidget* control, Qt::Key key, int times = 1) {
        // Focus is set first because keyClick on the window handle is delivered to the focused
        // control. On a non-editable box, a letter key selects the first item that starts with it.
        control->setFocus();
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(window->windowHandle(), key);
        }
    }
    // Bank 1, A to C, "设置" pressed.
    void listAToC() {
        // ComboBox2 stays at "A", so the range is A to C.
        type(child<QComboBox>("ComboBox3"), Qt::Key_C);
        press("Button2");
        ASSERT_EQ(table()->model()->rowCount(), 5);
        // The speech caused by the press is dropped, so later expectations start empty.
        fake->calls.clear();
    }
    QStringList column(int column) {
        QStringList texts;
        for (int row = 0; row < table()->model()->rowCount(); ++row) {
            texts << table()->model()->index(row, column).data().toString();
        }
        return texts;
    }

    WordFolder m_data;
    // window is declared after port and is therefore destroyed before it, so anything the window
    // reports while being torn down still reaches this port.
    WatchingPort port;
    FakeSpeechEngine* fake = nullptr;
    QStringList created;
    std::unique_ptr<TForm8> window;
};

TEST_F(WordBankWindow, IsLaidOutAsTheLearnerExpects) {
    EXPECT_EQ(window->windowTitle(), u"英语词库");
    // Construction selects a voice exactly once and speaks nothing.
    EXPECT_EQ(created, QStringList{"SelectVoice(1)"});
    EXPECT_EQ(window->engine().objectName(), "spe1");

    // The list's three columns, their captions within them.
    auto* header = table()->horizontalHeader();
    const QStringList captions = {"序号", "单词", "词义"};
    ASSERT_EQ(table()->model()->columnCount(), 3);
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(table()->model()->headerData(column, Qt::Horizontal).toString(),
                  captions[column]);
        // A caption must fit within its section with at least 8 pixels to spare.
        EXPECT_LE(header->fontMetrics().horizontalAdvance(captions[column]) + 8,
                  header->sectionSize(column));
    }
    EXPECT_EQ(header->sectionSize(1), 150);
    EXPECT_TRUE(lastColumnFills(*table(), 250));

    // The boxes and their first choices; the banks and letters can only be picked.
    QStringList banks;
    for (const char* name : {"ComboBox1", "ComboBox4"}) {
        auto* box = child<QComboBox>(name);
        EXPECT_FALSE(box->isEditable()) << name;
        EXPECT_EQ(box->currentText(), "Tamsora") << name;
        EXPECT_EQ(box->currentIndex(), 0) << name;
        // Cleared for each box, so after the loop banks holds only ComboBox4's items. Both boxes
        // are still checked for editability and first choice.
        banks.clear();
        for (int item = 0; item < box->count(); ++item) {
            banks << box->itemText(item);
        }
    }
    EXPECT_EQ(banks, (QStringList{"Tamsora", "高中英语", "四级英语", "六级英语", "IELTS", "TOEFL",
                                  "GRE", "GMAT"}));
    for (const char* name : {"ComboBox2", "ComboBox3"}) {
        auto* box = child<QComboBox>(name);
        EXPECT_FALSE(box->isEditable()) << name;
        EXPECT_EQ(box->count(), 26) << name;
        EXPECT_EQ(box->currentText(), "A") << name;
        EXPECT_EQ(box->itemText(25), "Z") << name;
    }
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(field("Edit1"), "");
    EXPECT_EQ(field("Edit2"), "0");
    EXPECT_EQ(field("SpinEdit1"), "2");
    EXPECT_EQ(label("StaticText1"), " ");
    EXPECT_EQ(label("StaticText2"), " ");

    // The left pane: the three group boxes and the exit button; the right pane: the list, the
    // moves under it and the displays under them.
    auto* left = child<QWidget>("Panel1");
    auto* right = child<QWidget>("Panel2");
    QStringList boxes;
    for (const auto* box : left->findChildren<QGroupBox*>()) {
        boxes << box->title();
    }
    EXPECT_EQ(boxes, (QStringList{"单词设置", "查找单词", "自动设置"}));
    EXPECT_TRUE(left->isAncestorOf(child<QWidget>("Button10")));
    EXPECT_LT(left->geometry().right(), right->geometry().left());
    const auto top = [&](const char* name) {
        auto* widget = child<QWidget>(name);
        return widget->mapTo(right, QPoint(0, 0)).y();
    };
    EXPECT_LT(top("ListView1"), top("Button4"));
    EXPECT_LT(top("Button4"), top("StaticText1"));
    EXPECT_LT(top("StaticText1"), top("StaticText2"));
    for (const char* name : {"Button4", "Button5", "Button6", "Button7"}) {
        EXPECT_EQ(top(name), top("Button4")) << name;
    }

    // The very large red word and the larger meaning.
    auto* word = child<QLabel>("StaticText1");
    auto* meaning = child<QLabel>("StaticText2");
    EXPECT_EQ(word->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The word's pixel size must be at least twice the meaning's; for example, a meaning of 20 px
    // requires a word of 40 px or more.
    EXPECT_GT(QFontInfo(word->font()).pixelSize(), 2 * QFontInfo(meaning->font()).pixelSize() - 1);
    EXPECT_GT(QFontInfo(meaning->font()).pixelSize(), QFontInfo(window->font()).pixelSize());

    // Every caption fits its control.
    for (auto* caption : window->findChildren<QLabel*>()) {
        // The two displays are skipped because their text is the shown word, not a fixed caption.
        if (caption != word && caption != meaning && !caption->text().isEmpty()) {
            EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width())
                << caption->text().toStdString();
        }
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
    for (auto* box : window->findChildren<QComboBox*>()) {
        EXPECT_LE(box->minimumSizeHint().width(), box->width()) << box->objectName().toStdString();
    }
}

TEST_F(WordBankWindow, Button1LiesUnderTheListAndIsTheFirstStopOfTheTabOrder) {
    auto* button1 = child<QPushButton>("Button1");
    EXPECT_EQ(button1->text(), "Button1");
    EXPECT_TRUE(button1->isVisible());
    // Button1 sits inside the list's rectangle, and the hit test below shows that the list covers
    // it.
    EXPECT_TRUE(table()->geometry().contains(button1->geometry()));
    // What lies at its middle is the list's.
    QWidget* seen = window->childAt(button1->mapTo(window.get(), button1->rect().center()));
    EXPECT_TRUE(seen == table() || table()->isAncestorOf(seen));

    // The window opens with Button1 in focus; Tab goes on to the bank box.
    EXPECT_EQ(QApplication::focusWidget(), button1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("ComboBox1"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), button1);

    // Pressed from the keyboard it closes the window, and automatic reading stops with it.
    listAToC();
    press("Button8");
    ASSERT_TRUE(window->browser().autoReading());
    // Button1 takes focus even though it is covered, and Space activates it.
    type(button1, Qt::Key_Space);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->browser().autoReading());
}

TEST_F(WordBankWindow, SettingARangeListsItsWordsAndShowsTheFirst) {
    type(child<QComboBox>("ComboBox3"), Qt::Key_C);
    EXPECT_EQ(child<QComboBox>("ComboBox3")->currentText(), "C");
    press("Button2");
    EXPECT_EQ(column(0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(1), (QStringList{"abandon", "able", "bank", "cat", "cup"}));
    EXPECT_EQ(column(2), (QStringList{"放弃", "能干的", "银行", "猫", " "}));
    EXPECT_EQ(field("Edit2"), "5");
    EXPECT_EQ(table()->selectedRow(), 0);
    EXPECT_TRUE(table()->hasFocus());
    EXPECT_EQ(label("StaticText1"), "abandon");
    EXPECT_EQ(label("StaticText2"), u"放弃");
    // Showing a word stops any speech first and then speaks that word.
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(abandon)"}));
    EXPECT_TRUE(port.messages.isEmpty());

    // A range that lists nothing: the count first, then the message.
    port.watch = [this] { return field("Edit2"); };
    // The range becomes M to C, which contains no words.
    type(child<QComboBox>("ComboBox2"), Qt::Key_M);
    press("Button2");
    EXPECT_EQ(table()->model()->rowCount(), 0);
    EXPECT_EQ(port.messages, QStringList{"单词列表中还没有任何单词"});
    // The count already read "0" when the message appeared.
    EXPECT_EQ(port.seen, QStringList{"0"});
    EXPECT_EQ(label("StaticText1"), "abandon"); // the displays stay
}

TEST_F(WordBankWindow, ClicksAndKeysShowAndSpeakTheWordAndAnEmptyClickRepeatsIt) {
    listAToC();
    pressRow(4);
    EXPECT_EQ(label("StaticText1"), "cup");
    EXPECT_EQ(label("StaticText2"), " "); // a line without a meaning
    // The key goes to the list, which took the focus from the row click.
    QTest::keyClick(window->windowHandle(), Qt::Key_Up);
    EXPECT_EQ(label("StaticText1"), "cat");
    EXPECT_EQ(fake->calls,
              (QStringList{"StopSpeech", "SpeakText(cup)", "StopSpeech", "SpeakText(cat)"}));

    // A click below the rows takes the selection away and says the word once more.
    fake->calls.clear();
    // This point is five pixels above the viewport's bottom edge, below the five rows.
    pressAt(table()->viewport(), QPoint(20, table()->viewport()->height() - 5));
    EXPECT_EQ(table()->selectedRow(), -1);
    EXPECT_EQ(label("StaticText1"), "cat");
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(cat)"}));

    // Unticked: shown, not spoken.
    child<QCheckBox>("CheckBox1")->click();
    fake->calls.clear();
    pressRow(1);
    EXPECT_EQ(label("StaticText1"), "able");
    EXPECT_TRUE(fake->calls.isEmpty());
}

TEST_F(WordBankWindow, TheMoveButtonsSayWhenThereIsNothingFurther) {
    // Button5 on an empty list reports the empty list instead of moving.
    press("Button5"); // an empty list
    EXPECT_EQ(port.messages, QStringList{"单词列表中还没有任何单词"});
    listAToC();
    port.messages.clear();
    press("Button5");
    // From the first row, Button5 only says it is first, and the list does not take the focus.
    EXPECT_EQ(port.messages, QStringList{"已经是第一个了"});
    EXPECT_FALSE(table()->hasFocus());
    press("Button7");
    EXPECT_EQ(table()->selectedRow(), 4);
    EXPECT_TRUE(table()->hasFocus());
    press("Button6");
    // At the last row Button6 says it is last and speaks nothing.
    EXPECT_EQ(port.messages, (QStringList{"已经是第一个了", "已经是最后一个了"}));
    EXPECT_EQ(table()->selectedRow(), 4);
    press("Button5");
    press("Button4");
    EXPECT_EQ(table()->selectedRow(), 0);
    // Button7 spoke cup, Button5 stepped back to cat, and Button4 went to abandon. The refused
    // moves added no speech.
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(cup)", "StopSpeech",
                                        "SpeakText(cat)", "StopSpeech", "SpeakText(abandon)"}));
}

TEST_F(WordBankWindow, SearchFindsTheTextInTheChosenBank) {
    // Two steps down from index 0 reach index 2, the bank written to dat/sj.dat.
    type(child<QComboBox>("ComboBox4"), Qt::Key_Down, 2);
    EXPECT_EQ(child<QComboBox>("ComboBox4")->currentText(), u"四级英语");
    auto* text = child<QLineEdit>("Edit1");
    text->setFocus();
    QInputMethodEvent typed; // Chinese arrives from the input method
    typed.setCommitString(QStringLiteral("河"));
    // Key clicks cannot type Chinese, so the text arrives as a committed input-method string.
    QApplication::sendEvent(text, &typed);
    press("Button3");
    // "河" occurs in both meanings, 银行；河岸 and 河流.
    EXPECT_EQ(column(1), (QStringList{"bank", "river"}));
    EXPECT_EQ(field("Edit2"), "2");
    EXPECT_EQ(label("StaticText1"), "bank");
    EXPECT_TRUE(port.messages.isEmpty());

    // Nothing found: two messages, the count set between them.
    port.watch = [this] { return field("Edit2"); };
    text->clear();
    press("Button3");
    EXPECT_EQ(port.messages,
              (QStringList{"在该词库中找不到你要的内容", "单词列表中还没有任何单词"}));
    // The first message appears while the count still shows the previous search's 2, and the
    // second appears after it has been set to 0.
    EXPECT_EQ(port.seen, (QStringList{"2", "0"}));
    EXPECT_EQ(table()->model()->rowCount(), 0);
}

TEST_F(WordBankWindow, EnterInTheSearchTextSearchesAsTheButtonDoes) {
    auto* text = child<QLineEdit>("Edit1");
    pressAt(text, text->rect().center());
    // ComboBox4 is still on its first bank, where "an" matches abandon and bank.
    QTest::keyClicks(text, "an");
    QTest::keyClick(text, Qt::Key_Return);
    EXPECT_EQ(column(1), (QStringList{"abandon", "bank"}));
    EXPECT_EQ(field("Edit2"), "2");
    EXPECT_EQ(label("StaticText1"), "abandon");
    EXPECT_TRUE(table()->hasFocus());
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(abandon)"}));
    EXPECT_TRUE(port.messages.isEmpty());

    // Nothing found, by the keypad's Enter: the button's two messages.
    pressAt(text, text->rect().center());
    // Ctrl+A selects the old text, so the typing replaces it.
    QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(text, "xyz");
    QTest::keyClick(text, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(port.messages,
              (QStringList{"在该词库中找不到你要的内容", "单词列表中还没有任何单词"}));
    EXPECT_EQ(field("Edit2"), "0");
    EXPECT_EQ(table()->model()->rowCount(), 0);
}

// A click on the current row says its word again, as showing it does; a click on another row
// says that one once.
TEST_F(WordBankWindow, AClickOnTheCurrentRowSaysTheWordAgain) {
    listAToC(); // the first row current
    pressRow(0);
    pressRow(0);
    // Clicking row 0 twice speaks abandon twice, and the click on row 3 speaks cat once.
    pressRow(3);
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(abandon)", "StopSpeech",
                                        "SpeakText(abandon)", "StopSpeech", "SpeakText(cat)"}));
    child<QCheckBox>("CheckBox1")->click();
    fake->calls.clear();
    pressRow(3);
    // With speech unticked, the word is still shown but nothing is spoken.
    EXPECT_TRUE(fake->calls.isEmpty());
    EXPECT_EQ(label("StaticText1"), "cat");
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(WordBankWindow, AMissingBankIsReportedAndLeavesTheCount) {
    listAToC();
    // Index 1 is the bank whose file, dat/gz.dat, was never written.
    type(child<QComboBox>("ComboBox1"), Qt::Key_Down);
    press("Button2");
    EXPECT_EQ(port.errors,
              QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                              .arg(m_data.folder().path(u"dat/gz.dat"))});
    EXPECT_EQ(table()->model()->rowCount(), 0);
    // The count keeps the earlier 5 even though the list is emptied, and the displays keep
    // abandon.
    EXPECT_EQ(field("Edit2"), "5");
    EXPECT_EQ(label("StaticText1"), "abandon");
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(WordBankWindow, AutomaticReadingStepsToTheLastWordAndStops) {
    // A range from C to C lists only cat and cup.
    type(child<QComboBox>("ComboBox2"), Qt::Key_C);
    type(child<QComboBox>("ComboBox3"), Qt::Key_C);
    press("Button2"); // cat, cup
    ASSERT_EQ(column(1), (QStringList{"cat", "cup"}));
    auto* delay = child<SpinEdit>("SpinEdit1");
    delay->selectAll();
    // The delay is replaced with 1 so the steps come quickly.
    QTest::keyClicks(delay, "1");
    fake->calls.clear();
    press("Button8");
    EXPECT_TRUE(fake->calls.isEmpty()); // the first step comes one delay later
    ASSERT_TRUE(runUntil([&] { return !window->browser().autoReading(); }, 5000));
    // Reading starts at cat, which setting the range had already shown, so only the single step to
    // cup is spoken before reading stops at the last row.
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(cup)"}));
    EXPECT_EQ(table()->selectedRow(), 1);
    EXPECT_TRUE(port.messages.isEmpty());

    // "停止朗读", and closing by the frame, stop it before its first step.
    press("Button4");
    press("Button8");
    press("Button9");
    EXPECT_FALSE(window->browser().autoReading());
    press("Button8");
    auto* timer = child<QTimer>("Timer1");
    EXPECT_TRUE(timer->isActive());
    window->close();
    EXPECT_FALSE(window->browser().autoReading());
    EXPECT_FALSE(timer->isActive()) << "a step is still due";
    // Any step already queued gets to run here, and the selection must stay on row 0.
    QApplication::processEvents();
    EXPECT_EQ(table()->selectedRow(), 0);

    // "退出关闭" hides it too.
    window->show();
    press("Button8");
    press("Button10");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->browser().autoReading());
}

// What a screen reader and outside tools find: every control by a name, the list's cells, and
// the shown word.
TEST_F(WordBankWindow, EveryControlHasAnAccessibleName) {
    listAToC();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Controls that take no focus, hidden controls and scroll bars are skipped.
        if (control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(window.get()) ||
            control->inherits("QScrollBar")) {
            continue;
        }
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
            << control->metaObject()->className() << " " << control->objectName().toStdString();
    }
    const std::pair<const char*, const char16_t*> names[] = {
        {"Edit1", u"内容"},         {"Edit2", u"单词数"},        {"SpinEdit1", u"朗读延时"},
        {"CheckBox1", u"是否发音"}, {"Button1", u"Button1"},     {"Button10", u"退出关闭"},
        {"ListView1", u"单词列表"}, {"StaticText1", u"abandon"}, {"StaticText2", u"放弃"}};
    for (const auto& [name, text] : names) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(child<QWidget>(name));
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf16(text)) << name;
    }
    // A box is named by the choice it shows, as Qt names boxes here; its captions and its
    // group box label it.
    const std::pair<const char*, QStringList> boxes[] = {
        {"ComboBox1", {"单词库：", "单词设置"}},
        {"ComboBox2", {"范 围：", "从", "单词设置"}},
        {"ComboBox3", {"到", "单词设置"}},
        {"ComboBox4", {"单词库：", "查找单词"}}};
    for (const auto& [name, captions] : boxes) {
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(child<QWidget>(name));
        QStringList labels;
        // Collects the names of the labels Qt relates to the box, in the order Qt reports them.
        for (const auto& [label, relation] : box->relations(QAccessible::Label)) {
            labels << label->text(QAccessible::Name);
        }
        EXPECT_EQ(labels, captions) << name;
        EXPECT_EQ(box->text(QAccessible::Value), child<QComboBox>(name)->currentText()) << name;
    }
    QAccessibleTableInterface* cells =
        QAccessible::queryAccessibleInterface(table())->tableInterface();
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->rowCount(), 5);
    // Row 2 is bank, and column 2 holds its meaning.
    EXPECT_EQ(cells->cellAt(2, 2)->text(QAccessible::Name), u"银行");
}

} // namespace
} // namespace quorvella
