// The learner's book of mistakes through the windows as the program builds them on the sample
// course: a word written wrong in 单词复习 and a mock test graded are in the book after the
// program has ended; a book another quorvella keeps is said once and the windows go on.

#include "app/enter_key.h"
#include "app/launcher_window.h"
#include "app/start_up.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvella {
namespace {

class LearnerBook : public testing::Test {
protected:
    void SetUp() override {
        if (!QFile::exists(DataFolder::application().path(u"textindex.txt"))) {
            GTEST_SKIP() << "the sample course is not beside the tests";
        }
        qApp->installEventFilter(&enterKey);
    }
    void TearDown() override { qApp->removeEventFilter(&enterKey); }

    std::unique_ptr<StartUp> start() {
        auto startUp = std::make_unique<StartUp>(
            StartUpOptions{DataFolder::application(),
                           [] { return std::make_unique<FakeSpeechEngine>(); }, bookPath()});
        EXPECT_TRUE(startUp->createWindows());
        return startUp;
    }
    QString bookPath() const { return folder.filePath(QStringLiteral("data/mistakes.db")); }

    static QWidget* open(StartUp& startUp, const char* name) {
        QWidget* window = startUp.window(QString::fromLatin1(name));
        showActivityWindow(*window);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name;
        return window;
    }
    static void press(QWidget* window, Qt::Key key) {
        QTest::keyClick(window->windowHandle(), key);
    }
    template <typename T>
    static T* child(QWidget* window, const char* name) {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // In 单词复习: opens the second lesson's group (Down from the first), chooses a word and
    // writes answer.
    static void writeInReview(QWidget* review, const QString& answer) {
        child<QListWidget>(review, "ListBox2")->setFocus(Qt::TabFocusReason);
        press(review, Qt::Key_Down);
        press(review, Qt::Key_Return);
        child<QWidget>(review, "ListView1")->setFocus(Qt::TabFocusReason);
        press(review, Qt::Key_Down);
        auto* field = child<QLineEdit>(review, "Edit1");
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, answer);
        press(review, Qt::Key_Return);
    }

    // In 模拟测试: draws a test of ten and answers A to every question, then grades it.
    static void gradeAllA(QWidget* test) {
        QTest::mouseClick(child<QPushButton>(test, "Button1"), Qt::LeftButton);
        auto* optionA = child<QRadioButton>(test, "RadioButton1");
        for (int question = 0; question < 10; ++question) {
            QTest::mouseClick(optionA, Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(test, "Button5"), Qt::LeftButton); // 下一道
        }
        QTest::mouseClick(child<QPushButton>(test, "Button7"), Qt::LeftButton); // 已做完试题
    }

    QTemporaryDir folder;
    EnterKey enterKey;
    RecordingMessagePort port;
};

TEST_F(LearnerBook, WhatWasMissedIsInTheBookAfterTheProgramEnds) {
    QString word;
    {
        std::unique_ptr<StartUp> startUp = start();
        QWidget* review = open(*startUp, "TForm4");
        writeInReview(review, QStringLiteral("not the word"));
        word = child<QLineEdit>(review, "Edit3")->text();
        gradeAllA(open(*startUp, "TForm7"));
    }
    {
        MistakeBook book(bookPath());
        ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
        ASSERT_EQ(book.words().size(), 1U);
        EXPECT_EQ(QString::fromLatin1(book.words()[0].word), word);
        EXPECT_EQ(book.words()[0].source, QStringLiteral("第2课 A Letter from Home"));
        EXPECT_FALSE(book.questions().empty()) << "no question of the graded test was missed";
    }
    // Started again, 错词本 from the review window shows them.
    std::unique_ptr<StartUp> startUp = start();
    QWidget* review = open(*startUp, "TForm4");
    auto* button = child<QPushButton>(review, "bookButton");
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(review->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(review, button->rect().center()));
    QWidget* bookWindow = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("MistakeBookWindow")) {
            bookWindow = widget;
        }
    }
    ASSERT_NE(bookWindow, nullptr);
    EXPECT_TRUE(bookWindow->isVisible());
    EXPECT_EQ(child<QTableView>(bookWindow, "words")->model()->index(0, 0).data().toString(), word);
    EXPECT_GT(child<QTableView>(bookWindow, "questions")->model()->rowCount(), 0);

    // 复习错词 makes the book's words the dictation list; 重做错题 draws the book's questions.
    auto* review2 = child<QPushButton>(review, "reviewBookButton");
    QTest::mouseClick(review->windowHandle(), Qt::LeftButton, {},
                      review2->mapTo(review, review2->rect().center()));
    EXPECT_EQ(child<QTableView>(review, "ListView1")->model()->rowCount(), 1);
    EXPECT_EQ(child<QLineEdit>(review, "Edit2")->text(), QStringLiteral("1"));
    QWidget* test = open(*startUp, "TForm7");
    auto* redo = child<QPushButton>(test, "redoButton");
    QTest::mouseClick(test->windowHandle(), Qt::LeftButton, {},
                      redo->mapTo(test, redo->rect().center()));
    EXPECT_EQ(child<QTableView>(test, "ListView1")->model()->rowCount(),
              child<QTableView>(bookWindow, "questions")->model()->rowCount());
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();
}

TEST_F(LearnerBook, ABookAnotherQuorvellaKeepsIsSaidOnceAndTheWindowsGoOn) {
    MistakeBook other(bookPath());
    ASSERT_TRUE(other.isOpen());
    std::unique_ptr<StartUp> startUp = start();
    QWidget* review = open(*startUp, "TForm4");
    writeInReview(review, QStringLiteral("wrong"));
    writeInReview(review, QStringLiteral("wrong again"));
    const QString said = QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。");
    EXPECT_EQ(port.messages.count(said), 1) << port.messages.join('\n').toStdString();
    EXPECT_EQ(child<QLabel>(review, "StaticText4")->text(),
              QStringLiteral("输入错误，请重新输入："));
    gradeAllA(open(*startUp, "TForm7"));
    EXPECT_EQ(port.messages.count(said), 1);
    EXPECT_TRUE(other.words().empty());
}

} // namespace
} // namespace quorvella
