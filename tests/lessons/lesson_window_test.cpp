/*
 * Tests the lesson window over a temporary data folder with a fake speech engine. It covers
 * loading a lesson from the catalogue with its counts and translation, reading aloud with the
 * button states and the word marks, searching, fonts and colours, importing a file, and how the
 * panes are laid out. Before the window is built, the fixture writes a catalogue, a lesson encoded
 * with the lesson key and a GBK translation encoded with the translation key. Every test therefore
 * starts with lesson 1 present and lesson 2 missing. Dialogs are replaced through setDialogs and
 * messages are read back from the recording port, so only the real-dialog test opens anything
 * modal. A last test, skipped when the sample course is absent, runs the real local engine on a
 * counting audio output.
 */
#include "lessons/lesson_window.h"

#include "core/gbk_codec.h"
#include "lessons/lesson_study.h"
#include "lessons/tedstr.h"
#include "speech/local_speech_engine.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/item_view_checks.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"
#include "tests/support/splitter_drag.h"
#include "tools/lesson_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

namespace quorvella {
namespace {

class LessonWindow : public testing::Test {
protected:
    void SetUp() override {
        // Two catalogue entries with CR LF line ends. Only text/0.txt is written, so row 1 has no
        // lesson file.
        write("textindex.txt", "Lesson 1  The Dog\r\nLesson 2  Empty\r\n");
        // The result keeps the encoded bytes for the file, plus the plain text and its padding
        // blank count that the checks compare against.
        lesson = makeLessonFile({"    The Dog", "    It is a dog. It is my dog."},
                                LessonStudy::kLessonKey);
        write("text/0.txt", lesson.bytes);
        // The translation is GBK-encoded first and then encoded with the translation key.
        write("cn/0.txt", tedstr::encode(encodeGbk(u"    狗\r\n    这是一只狗。"),
                                         LessonStudy::kTranslationKey));
        makeWindow();
    }
    // Makes, fills and shows the window on the files written so far.
    void makeWindow() {
        // fake is left pointing at the engine the window makes; the window owns that engine.
        // makeWindow can be called again after files are rewritten.
        window = std::make_unique<TForm2>(fakeEngineMaker(fake), DataFolder(dir.path()));
        window->FormCreate();
        window->resize(1000, 700);
        window->show();
        // Calls made while creating and showing the window are dropped, so tests see only the
        // calls they cause.
        fake->calls.clear();
    }
    void write(const QString& name, const std::string& bytes) {
        // Creates the text/ and cn/ subfolders that the files go into.
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        // A failed open returns only from this helper; the test goes on without the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), qint64(bytes.size()));
    }
    template <typename Widget>
    Widget* child(const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT: a missing child is reported by name and null is returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    void openLesson(int row) {
        auto* list = child<QListWidget>("ListBox1");
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
    }
    QString text(const char* field) { return child<QLineEdit>(field)->text(); }
    QStringList enabledButtons() {
        QStringList enabled;
        // The five reading buttons in this fixed order; tests compare the enabled subset with an
        // expected list.
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
            if (child<QPushButton>(name)->isEnabled()) {
                enabled << name;
            }
        }
        return enabled;
    }

    // The lesson as the pane shows it: the file's padding blanks stand at line ends.
    QString shownLesson() const {
        // The lesson's plain text has CR LF line ends, while the pane shows LF.
        return QString::fromLatin1(lesson.plain.c_str()).replace("\r\n", "\n");
    }

    QTemporaryDir dir;
    LessonFile lesson;
    RecordingMessagePort port;
    FakeSpeechEngine* fake = nullptr;
    // Declared last, so the window is destroyed first, before the port, the lesson and the
    // temporary folder it read from.
    std::unique_ptr<TForm2> window;
};

TEST_F(LessonWindow, ADoubleClickLoadsTheLessonItsCountsAndItsTranslation) {
    auto* pane = child<QTextEdit>("RichEdit2");
    // Before any lesson is loaded, the pane shows the greeting and the byte count is 0.
    EXPECT_EQ(pane->toPlainText(), "welcome to here!");
    EXPECT_EQ(text("Edit3"), "0");
    openLesson(0);
    // Loading stops any speech first, and makes no other engine call.
    EXPECT_EQ(fake->calls, QStringList{"StopSpeech"});
    EXPECT_EQ(text("Edit1"), "Lesson 1  The Dog");
    EXPECT_EQ(pane->toPlainText(), shownLesson());
    // Two pane lines at this width: 13 + 32 bytes and the padding; 2 lines + 4 + 11 blanks - 1
    // words (the blanks of the first t bytes of each line, the leading ones included; padding
    // blanks stand past t and count as bytes only); 2 - 1 paragraphs.
    EXPECT_EQ(text("Edit3").toLongLong(), 13 + 32 + qsizetype(lesson.blanks));
    EXPECT_EQ(text("Edit4"), "16");
    EXPECT_EQ(text("Edit5"), "1");
    EXPECT_EQ(child<QTextEdit>("richedit1")->toPlainText(),
              QStringLiteral(u"    狗\n    这是一只狗。"));
    // The translation is loaded but stays hidden until Button11 is pressed.
    EXPECT_FALSE(child<QTextEdit>("richedit1")->isVisible());
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();
}

TEST_F(LessonWindow, AMissingLessonFileKeepsTheCountsAndReportsTheFile) {
    openLesson(0);
    const QString bytes = text("Edit3");
    openLesson(1);
    EXPECT_EQ(text("Edit1"), "Lesson 2  Empty");
    EXPECT_EQ(child<QTextEdit>("RichEdit2")->toPlainText(), "");
    // The failed load empties the pane and changes the title, but the counts stay those of lesson
    // 1.
    EXPECT_EQ(text("Edit3"), bytes);
    EXPECT_EQ(port.errors,
              QStringList{QStringLiteral("Cannot open file \"%1\". No such file or directory.")
                              .arg(dir.filePath("text/1.txt"))});
}

TEST_F(LessonWindow, TheTranslationButtonShowsAndHidesThePane) {
    auto* button = child<QPushButton>("Button11");
    auto* pane = child<QTextEdit>("richedit1");
    EXPECT_EQ(button->text(), "中文翻译");
    click("Button11");
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(button->text(), "隐藏翻译");
    click("Button11");
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(button->text(), "中文翻译");
    // Pressed while the window is hidden (by an assistive tool), the button still hides the
    // shown pane.
    click("Button11");
    window->hide();
    // click() works while the window is hidden, where a mouse click would not. The pane must still
    // be hidden after the window shows again.
    button->click();
    window->show();
    EXPECT_FALSE(pane->isVisible());
    EXPECT_EQ(button->text(), "中文翻译");
}

TEST_F(LessonWindow, LoadingALessonStopsTheSpeechAndKeepsTheReadingButtons) {
    openLesson(0);
    click("BitBtn1");
    fake->calls.clear();
    openLesson(0);
    EXPECT_EQ(fake->calls, QStringList{"StopSpeech"});
    // Loading during a reading stops the speech, but Pause and Stop stay enabled until the engine
    // reports the text done.
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn3", "BitBtn5"}));
    fake->fireTextDataDone();
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn1", "BitBtn2"}));
}

TEST_F(LessonWindow, TheSplittersStartAtTheirWidthsAndTheLearnerCanDragThem) {
    auto* column = child<QWidget>("Panel2");
    auto* splitter = child<QSplitter>("Splitter1");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QApplication::processEvents(); // the layout requests posted by showing
    // 216 pixels, or as wide as the column's controls need (the voice box shows its longest
    // voice).
    const int starting = std::max(216, column->minimumSizeHint().width());
    EXPECT_EQ(column->width(), starting);
    // Dragging handle 1 60 pixels left widens the column by 60, so the column lies right of that
    // handle.
    dragSplitterHandle(*splitter, 1, QPoint(-60, 0));
    EXPECT_EQ(column->width(), starting + 60);
    // The column keeps its width when the window grows.
    window->resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(column->width(), starting + 60);
}

TEST_F(LessonWindow, AtEitherScreenSizeTheLessonListTakesTheFreeHeightAndShowsCutTitlesWhole) {
    std::string catalogue;
    for (int n = 1; n <= 12; ++n) {
        // Twelve short titles; the long one added next is row 12, the one that must be cut.
        catalogue += "Lesson " + std::to_string(n) + "  A Short Title\r\n";
    }
    const QString title = "Lesson 13  A Letter from Home That Took Three Weeks to Arrive";
    catalogue += title.toStdString() + "\r\n";
    write("textindex.txt", catalogue);
    makeWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* list = child<QListWidget>("ListBox1");
    auto* column = child<QWidget>("Panel2");
    auto* settings = child<QWidget>("ComboBox1")->parentWidget();
    const int rowHeight = list->visualItemRect(list->item(0)).height();
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_TRUE(runUntil([&] { return window->size() == size; }));
        QApplication::processEvents();
        // Nothing is left empty below the reading settings; the list has the height.
        EXPECT_GE(settings->geometry().bottom(), column->height() - 12);
        // At both sizes the list is at least eight rows tall.
        EXPECT_GE(list->viewport()->height(), 8 * rowHeight);
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        EXPECT_LE(list->visualItemRect(list->item(12)).right(), list->viewport()->width());
        auto* voices = child<QComboBox>("ComboBox1");
        // The voice box shows its current voice whole.
        EXPECT_LE(voices->fontMetrics().horizontalAdvance(voices->currentText()),
                  voices->lineEdit()->width());
    }
    EXPECT_EQ(list->count(), 13);
    // Row 12 is scrolled into view so the pointer can rest on it.
    list->scrollToBottom();
    restMouse(list->viewport(), list->visualItemRect(list->item(12)).center());
    EXPECT_TRUE(toolTipComesUp(title));
}

TEST_F(LessonWindow, ReadingAllFollowsTheEngineBackToIdle) {
    openLesson(0);
    fake->calls.clear();
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn1", "BitBtn2"}));
    click("BitBtn1");
    // Read all first stops the engine, then speaks the text, starting with the title.
    EXPECT_EQ(fake->calls.size(), 2);
    EXPECT_EQ(fake->calls.value(0), "StopSpeech");
    EXPECT_TRUE(fake->calls.value(1).startsWith("SpeakText(    The Dog"));
    // While reading, only Pause and Stop are enabled; Pause then gives Continue and Stop, and
    // Continue gives them back.
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn3", "BitBtn5"}));
    click("BitBtn3");
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn4", "BitBtn5"}));
    click("BitBtn4");
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn3", "BitBtn5"}));
    fake->fireTextDataDone();
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn1", "BitBtn2"}));
    // The final StopSpeech follows the end of the text, not a press of Stop.
    EXPECT_EQ(fake->calls.mid(2), (QStringList{"PauseSpeech", "ResumeSpeech", "StopSpeech"}));
}

// The word marked in the lesson pane, as the text it covers and its position; empty when none.
std::pair<QString, int> markedWord(const QTextEdit& pane) {
    // The mark is an extra selection, so it changes neither the text nor the cursor.
    const QList<QTextEdit::ExtraSelection> marks = pane.extraSelections();
    if (marks.isEmpty()) {
        // An empty pair holds an empty string and 0, which tests compare against for "no mark".
        return {};
    }
    // More than one mark fails the test, but the first is still returned.
    EXPECT_EQ(marks.size(), 1);
    return {marks.first().cursor.selectedText(), marks.first().cursor.selectionStart()};
}

TEST_F(LessonWindow, TheWordBeingReadIsMarkedUntilTheReadingStopsOrEnds) {
    openLesson(0);
    auto* pane = child<QTextEdit>("RichEdit2");
    const QString shown = pane->toPlainText();
    const QString html = pane->toHtml();
    fake->calls.clear();
    click("BitBtn1");
    ASSERT_EQ(fake->calls.size(), 2);
    // mid(10) drops the ten characters of "SpeakText(" and chopped(1) drops the closing bracket,
    // leaving the text sent.
    const QString spoken = fake->calls.at(1).mid(10).chopped(1); // SpeakText(...)
    ASSERT_TRUE(spoken.contains("\r\n")); // the engine's offsets count CR LF; the pane's do not
    const int my = int(spoken.indexOf("my"));
    // Offsets are in the spoken text, so the window must map them to pane positions; after the
    // title's CR LF, the two differ by one per line.
    fake->fireWordReached(my, 2);
    EXPECT_EQ(markedWord(*pane), std::pair(QString("my"), int(shown.indexOf("my"))));
    click("BitBtn3"); // paused: the mark stays
    EXPECT_EQ(markedWord(*pane).first, "my");
    click("BitBtn4");
    // In "my dog" the word dog starts three characters after my and is three long.
    fake->fireWordReached(my + 3, 3);
    EXPECT_EQ(markedWord(*pane), std::pair(QString("dog"), int(shown.lastIndexOf("dog"))));
    EXPECT_EQ(pane->toHtml(), html) << "the mark is not part of the text";
    // The mark leaves the learner's cursor without a selection.
    EXPECT_FALSE(pane->textCursor().hasSelection());
    click("BitBtn5");
    // Stop removes the mark.
    EXPECT_EQ(markedWord(*pane), std::pair(QString(), 0));
    fake->fireWordReached(my, 2); // a late word of the stopped text
    // After Stop, a word event from the stopped text marks nothing.
    EXPECT_EQ(markedWord(*pane), std::pair(QString(), 0));

    click("BitBtn1");
    fake->fireWordReached(my, 2);
    EXPECT_EQ(markedWord(*pane).first, "my");
    fake->fireTextDataDone();
    // The end of the text also removes the mark.
    EXPECT_EQ(markedWord(*pane), std::pair(QString(), 0));
}

TEST_F(LessonWindow, ASelectionReadAloudIsMarkedWhereItStandsAndTheMarkIsKeptInView) {
    auto* pane = child<QTextEdit>("RichEdit2");
    QString text;
    for (int line = 1; line <= 200; ++line) {
        text += QStringLiteral("Line %1 of a long text.\n").arg(line);
    }
    pane->setPlainText(text);
    const int from = int(text.indexOf("Line 190"));
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(int(text.indexOf("Line 195")), QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    pane->verticalScrollBar()->setValue(0);
    click("BitBtn2");
    ASSERT_EQ(fake->calls.size(), 2);
    const QString spoken = fake->calls.at(1).mid(10).chopped(1);
    const int word = int(spoken.indexOf("Line 193"));
    // Five characters past "Line " is the number 193, three long.
    fake->fireWordReached(word + 5, 3);
    // The mark stands where the word is in the whole pane, not at its offset within the selection.
    EXPECT_EQ(markedWord(*pane), std::pair(QString("193"), int(text.indexOf("193"))));
    QTextCursor marked(pane->document());
    marked.setPosition(int(text.indexOf("193")));
    // The pane has scrolled from the top so that the marked word is in view.
    EXPECT_TRUE(pane->viewport()->rect().contains(pane->cursorRect(marked)))
        << "the marked word is in view";
    EXPECT_EQ(pane->textCursor().selectedText(), cursor.selectedText()) << "the selection stays";
}

// The right press goes through the window as the learner's does, so the context-menu event that
// Qt sends after it reaches the pane too.
TEST_F(LessonWindow, ARightClickReadsTheSelectionOpensNoMenuAndHidingStops) {
    openLesson(0);
    auto* pane = child<QTextEdit>("RichEdit2");
    // The first "is " in the pane, which is selected and must be read on its own.
    const int is = pane->toPlainText().indexOf("is ");
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(is);
    cursor.setPosition(is + 3, QTextCursor::KeepAnchor);
    pane->setTextCursor(cursor);
    fake->calls.clear();
    // The point is mapped to window coordinates because the click is sent to the window handle.
    const QPoint inPane = pane->viewport()->mapTo(window.get(), QPoint(20, 20));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, inPane);
    // Waits up to 5000 ms for the stop and the speak call.
    runUntil([&] { return fake->calls.size() >= 2; }, 5000);
    EXPECT_EQ(fake->calls, (QStringList{"StopSpeech", "SpeakText(is )"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a context menu opened";
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A menu shown but not active as a popup still fails the test.
        EXPECT_FALSE(qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible())
            << "a context menu opened";
    }
    window->hide();
    // Hiding the window stops the speech.
    EXPECT_EQ(fake->calls.last(), "StopSpeech");
    window->show();
    // After that stop, the buttons are back to Read all and Read selection.
    EXPECT_EQ(enabledButtons(), (QStringList{"BitBtn1", "BitBtn2"}));
}

TEST_F(LessonWindow, SearchSelectsEachMatchThenSaysTheEndIsReached) {
    openLesson(0);
    child<QLineEdit>("edit2")->setText("dog");
    auto* pane = child<QTextEdit>("RichEdit2");
    QStringList selections;
    for (int press = 0; press < 3; ++press) {
        // Each press's selection is recorded as start+length; a third press finds no further
        // match.
        click("Button2");
        selections << QStringLiteral("%1+%2")
                          .arg(pane->textCursor().selectionStart())
                          .arg(pane->textCursor().selectedText().size());
    }
    const QString shown = shownLesson();
    const int first = shown.indexOf("dog");
    // The search is case-sensitive: "Dog" in the title is skipped, and both matches are in "a dog"
    // and "my dog".
    const int second = shown.indexOf("dog", first + 1);
    EXPECT_EQ(selections, (QStringList{QStringLiteral("%1+3").arg(first),
                                       QStringLiteral("%1+3").arg(second), "0+0"}));
    // The end message comes once, and the third press leaves the selection empty at 0.
    EXPECT_EQ(port.messages, QStringList{"已经到文章最后了!"});
}

TEST_F(LessonWindow, FontColourAndRestoreDefault) {
    openLesson(0);
    auto* pane = child<QTextEdit>("RichEdit2");
    int colourDialogs = 0;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(30);
    // The three callbacks stand for the font, the colour and the file dialogs; an empty one is not
    // expected to be used.
    window->setDialogs({[&](const FontAndColour&) -> std::optional<FontAndColour> {
                            return FontAndColour{chosen, QColor(Qt::darkGreen)};
                        },
                        [&](const QColor&) -> std::optional<QColor> {
                            ++colourDialogs;
                            return QColor(Qt::red);
                        },
                        {}});
    // Selection settings with nothing selected: the message, and no dialog.
    click("Button8");
    // With nothing selected, Button8 shows the message and never opens the colour dialog.
    EXPECT_EQ(port.messages, QStringList{"请先选取想要设置的单词或句子"});
    EXPECT_EQ(colourDialogs, 0);

    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor); // "The"
    pane->setTextCursor(cursor);
    click("Button8");
    EXPECT_EQ(colourDialogs, 1);
    QTextCursor probe(pane->document());
    // A cursor's charFormat is that of the character before it, so position 5 reads a letter of
    // "The".
    probe.setPosition(5);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::red));
    // The font carries its colour: the whole pane takes both.
    click("Button1");
    // Positions 1, 5 and 20 cover the leading blanks, the title and the body.
    for (const int position : {1, 5, 20}) {
        probe.setPosition(position);
        EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::darkGreen)) << position;
        EXPECT_EQ(probe.charFormat().font().pointSize(), 30) << position;
    }

    click("Button10");
    const QColor windowText = pane->palette().color(QPalette::WindowText);
    // Restoring gives the pane the tooltip background.
    EXPECT_EQ(pane->palette().color(QPalette::Base), pane->palette().color(QPalette::ToolTipBase));
    // Restoring selects the whole text.
    EXPECT_EQ(pane->textCursor().selectedText().size(), pane->toPlainText().size());
    for (const int position : {1, 5, 20}) {
        probe.setPosition(position);
        EXPECT_EQ(probe.charFormat().foreground().color(), windowText) << position;
        // The height the pane started with, in pixels, whatever the screen's resolution.
        EXPECT_EQ(probe.charFormat().font().pixelSize(), 24) << position;
        // Restoring resets the colour and the size but keeps the chosen family.
        EXPECT_EQ(probe.charFormat().font().family(), chosen.family()) << position;
    }
}

// The font dialog opens on its own font, not the pane's: first "MS Sans Serif", 8 points, in
// the window text colour, then on the last choice; a cancel changes nothing.
TEST_F(LessonWindow, TheFontDialogOpensOnItsFirstFontThenOnTheLastChoice) {
    openLesson(0);
    auto* pane = child<QTextEdit>("RichEdit2");
    QList<FontAndColour> openedOn;
    std::optional<FontAndColour> answer;
    window->setDialogs({[&](const FontAndColour& initial) {
                            openedOn << initial;
                            return answer;
                        },
                        {},
                        {}});
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSize(20);
    serif.setItalic(true);
    // The first press accepts this font and colour.
    answer = FontAndColour{serif, QColor(0x12, 0x34, 0x56)};
    click("Button1");
    answer.reset();
    // The first character's format before the cancelled press, to show that a cancel changes
    // nothing.
    const QTextCharFormat before = pane->document()->begin().begin().fragment().charFormat();
    click("Button1"); // cancelled
    ASSERT_EQ(openedOn.size(), 2);
    // The first opening uses the dialog's own starting font, not the pane's 24-pixel font.
    EXPECT_EQ(openedOn[0].font.family(), "MS Sans Serif");
    EXPECT_EQ(openedOn[0].font.pointSize(), 8);
    EXPECT_EQ(openedOn[0].colour, pane->palette().color(QPalette::WindowText));
    EXPECT_EQ(openedOn[1].font.family(), "DejaVu Serif");
    EXPECT_EQ(openedOn[1].font.pointSize(), 20);
    EXPECT_TRUE(openedOn[1].font.italic());
    EXPECT_EQ(openedOn[1].colour, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(pane->document()->begin().begin().fragment().charFormat(), before);
}

// The real dialog: Qt's font choice with a colour choice of ours.
TEST_F(LessonWindow, TheRealFontDialogCarriesAColour) {
    openLesson(0);
    auto* pane = child<QTextEdit>("RichEdit2");
    window->setDialogs({[this](const FontAndColour& initial) {
                            return FontColourDialog::ask(initial, window.get());
                        },
                        {},
                        {}});
    QColor openedOn;
    // The timer fires while the modal dialog runs inside the click below; an ASSERT here returns
    // only from the lambda.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<FontColourDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->findChild<QPushButton*>("colourButton"), nullptr);
        openedOn = dialog->chosen().colour;
        dialog->setColour(QColor(Qt::blue));
        // Accepting with blue must colour the pane, so the colour choice reaches the window.
        dialog->accept();
    });
    click("Button1");
    EXPECT_EQ(openedOn, pane->palette().color(QPalette::WindowText));
    QTextCursor probe(pane->document());
    probe.setPosition(5);
    EXPECT_EQ(probe.charFormat().foreground().color(), QColor(Qt::blue));
}

TEST_F(LessonWindow, AnImportReplacesTheTextAndKeepsTheCounts) {
    openLesson(0);
    const QStringList counts = {text("Edit3"), text("Edit4"), text("Edit5")};
    // A GBK file with a CR LF line end, shown decoded and with an LF.
    write("article.txt", encodeGbk(u"An article\r\n文章"));
    // The third callback is the file dialog; it returns the path to open.
    window->setDialogs({{}, {}, [this](const QString&) -> std::optional<QString> {
                            return dir.filePath("article.txt");
                        }});
    click("Button3");
    EXPECT_EQ(child<QTextEdit>("RichEdit2")->toPlainText(), QStringLiteral(u"An article\n文章"));
    // An import replaces the text but leaves the lesson's counts as they were.
    EXPECT_EQ((QStringList{text("Edit3"), text("Edit4"), text("Edit5")}), counts);
    // A file that cannot be opened leaves the pane as it was.
    window->setDialogs({{}, {}, [this](const QString&) -> std::optional<QString> {
                            return dir.filePath("none.txt");
                        }});
    click("Button3");
    EXPECT_EQ(child<QTextEdit>("RichEdit2")->toPlainText(), QStringLiteral(u"An article\n文章"));
    // The missing file is reported as a single error.
    EXPECT_EQ(port.errors.size(), 1);
}

} // namespace
} // namespace quorvella

namespace quorvella {
namespace {

// The real engine on an output that plays at real-time pace like the null output and counts what
// it plays, on the first lesson of the sample course that the build writes beside the tests.
TEST(LessonWindowSpeaking, ReadsASampleLessonWithPauseContinueAndStop) {
    // The data folder beside the executable, where the build writes the sample course.
    const DataFolder sample = DataFolder::application();
    if (!QFile::exists(sample.path(u"textindex.txt"))) {
        GTEST_SKIP() << "the sample course is not beside the tests";
    }
    RecordingMessagePort port;
    CaptureAudioOutput* output = nullptr;
    // The maker keeps a raw pointer to the output before handing its ownership to the engine, so
    // the test can read frame counts.
    TForm2 window(
        [&output] {
            auto played = std::make_unique<CaptureAudioOutput>(1.0);
            output = played.get();
            return std::make_unique<LocalSpeechEngine>(std::move(played));
        },
        sample);
    window.FormCreate();
    window.show();
    auto* list = window.findChild<QListWidget*>("ListBox1");
    ASSERT_GE(list->count(), 1);
    list->setCurrentRow(0);
    emit list->itemDoubleClicked(list->item(0));
    ASSERT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();

    // The cast holds because the maker above always makes a LocalSpeechEngine.
    auto& engine = static_cast<LocalSpeechEngine&>(window.engine());
    auto button = [&](const char* name) { return window.findChild<QPushButton*>(name); };
    auto enabled = [&] {
        QStringList names;
        for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
            if (button(name)->isEnabled()) {
                names << name;
            }
        }
        return names;
    };
    // The output plays only while its clock runs; a stopped clock takes no more frames.
    auto* clock = output->findChild<QTimer*>("playClock");
    ASSERT_NE(clock, nullptr);

    QTest::mouseClick(button("BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(enabled(), (QStringList{"BitBtn3", "BitBtn5"}));
    auto* pane = window.findChild<QTextEdit*>("RichEdit2");
    const auto marked = [pane] {
        const auto marks = pane->extraSelections();
        return marks.isEmpty() ? QString() : marks.first().cursor.selectedText();
    };
    // Waits up to 10 seconds for both sound and a marked word.
    runUntil([&] { return output->frameCount() > 0 && !marked().isEmpty(); }, 10000);
    EXPECT_GT(output->frameCount(), 0) << "the first sentence is being heard";
    EXPECT_FALSE(marked().isEmpty()) << "a word of the title is marked";
    QTest::mouseClick(button("BitBtn3"), Qt::LeftButton);
    EXPECT_TRUE(engine.output().isPaused());
    EXPECT_EQ(enabled(), (QStringList{"BitBtn4", "BitBtn5"}));
    const qint64 atPause = output->frameCount();
    // A paused output must stop its clock, so no more frames are taken.
    EXPECT_FALSE(clock->isActive()) << "the output still plays while paused";
    QApplication::processEvents();
    EXPECT_EQ(output->frameCount(), atPause) << "nothing is played while paused";
    const QString markedAtPause = marked();
    EXPECT_FALSE(markedAtPause.isEmpty());
    QTest::mouseClick(button("BitBtn4"), Qt::LeftButton);
    EXPECT_FALSE(engine.output().isPaused());
    EXPECT_EQ(enabled(), (QStringList{"BitBtn3", "BitBtn5"}));
    runUntil([&] { return output->frameCount() > atPause; }, 10000);
    EXPECT_GT(output->frameCount(), atPause) << "playing goes on";
    QTest::mouseClick(button("BitBtn5"), Qt::LeftButton);
    EXPECT_EQ(enabled(), (QStringList{"BitBtn1", "BitBtn2"}));
    // Stop clears the mark, as with the fake engine.
    EXPECT_EQ(marked(), QString());
    const qint64 atStop = output->frameCount();
    EXPECT_FALSE(clock->isActive()) << "the output still plays after stop";
    QApplication::processEvents();
    EXPECT_EQ(output->frameCount(), atStop) << "nothing is played after stop";
    // Stop also drops whatever audio was queued and not yet played.
    EXPECT_EQ(output->queuedSeconds(), 0.0);
}

} // namespace
} // namespace quorvella
