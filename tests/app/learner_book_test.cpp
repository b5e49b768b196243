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
#include <QDir>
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

    // In 单词复习: opens the group after the current one (Down in the group list), chooses its
    // word at row and writes answer.
    static void writeInReview(QWidget* review, const QString& answer, int row = 0) {
        child<QListWidget>(review, "ListBox2")->setFocus(Qt::TabFocusReason);
        press(review, Qt::Key_Down);
        press(review, Qt::Key_Return);
        child<QWidget>(review, "ListView1")->setFocus(Qt::TabFocusReason);
        for (int down = 0; down <= row; ++down) {
            press(review, Qt::Key_Down);
        }
        write(review, answer);
    }
    static void write(QWidget* review, const QString& answer) {
        auto* field = child<QLineEdit>(review, "Edit1");
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, answer);
        press(review, Qt::Key_Return);
    }
    static void click(QWidget* window, const char* button) {
        auto* pressed = child<QPushButton>(window, button);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          pressed->mapTo(window, pressed->rect().center()));
    }
    static QWidget* bookWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QStringLiteral("MistakeBookWindow")) {
                return widget;
            }
        }
        return nullptr;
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

// Two words missed and a test graded, the program ended and started again: 错词本 shows them;
// 复习错词 makes the two words the dictation list, each written right three times leaves the
// book; 重做错题 draws the missed questions.
TEST_F(LearnerBook, WhatWasMissedIsKeptAcrossARestartAndReviewedUntilLearned) {
    QStringList missed;
    {
        std::unique_ptr<StartUp> startUp = start();
        QWidget* review = open(*startUp, "TForm4");
        for (int row = 0; row < 2; ++row) {
            writeInReview(review, QStringLiteral("not the word"), row);
            missed << child<QLineEdit>(review, "Edit3")->text();
        }
        gradeAllA(open(*startUp, "TForm7"));
    }
    {
        MistakeBook book(bookPath());
        ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
        ASSERT_EQ(book.words().size(), 2U);
        // Each word from the group after the last (Down in the group list).
        EXPECT_EQ(book.words()[0].source, QStringLiteral("第3课 The Morning Market"));
        EXPECT_EQ(book.words()[1].source, QStringLiteral("第2课 A Letter from Home"));
        EXPECT_FALSE(book.questions().empty()) << "no question of the graded test was missed";
    }
    std::unique_ptr<StartUp> startUp = start();
    QWidget* review = open(*startUp, "TForm4");
    ASSERT_TRUE(child<QPushButton>(review, "bookButton")->isVisible());
    click(review, "bookButton");
    QWidget* book = bookWindow();
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->isVisible());
    const QAbstractItemModel* words = child<QTableView>(book, "words")->model();
    ASSERT_EQ(words->rowCount(), 2);
    EXPECT_EQ(
        (QStringList{words->index(1, 0).data().toString(), words->index(0, 0).data().toString()}),
        missed);
    const int questions = child<QTableView>(book, "questions")->model()->rowCount();
    EXPECT_GT(questions, 0);

    click(review, "reviewBookButton");
    EXPECT_EQ(child<QTableView>(review, "ListView1")->model()->rowCount(), 2);
    EXPECT_EQ(child<QLineEdit>(review, "Edit2")->text(), QStringLiteral("2"));
    child<QWidget>(review, "ListView1")->setFocus(Qt::TabFocusReason);
    press(review, Qt::Key_Down);
    for (int right = 0; right < 6; ++right) { // each right answer asks the next, round again
        write(review, child<QLineEdit>(review, "Edit3")->text());
    }
    EXPECT_EQ(child<QLabel>(review, "scoreLabel")->text(), QStringLiteral("本次：对 6 错 0"));
    click(review, "bookButton");
    EXPECT_EQ(words->rowCount(), 0) << "words written right three times stayed in the book";

    QWidget* test = open(*startUp, "TForm7");
    click(test, "redoButton");
    EXPECT_EQ(child<QTableView>(test, "ListView1")->model()->rowCount(), questions);
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();
}

// A book that cannot be used as it is, through the program: another quorvella keeps it (nothing
// is recorded), or the file is damaged (kept aside and a fresh book started). Either is said
// once, and the windows go on.
TEST_F(LearnerBook, ATroubledBookIsSaidOnceAndTheWindowsGoOn) {
    struct Case {
        const char* name;
        bool kept;    // another quorvella keeps the book
        QString said; // how the box begins
        int recorded; // the words in the book afterwards
    };
    const Case cases[] = {
        {"kept by another", true,
         QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。"), 0},
        {"damaged", false, QStringLiteral("错词本已损坏，已另存为"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.filePath(QStringLiteral("data"))).removeRecursively();
        port.messages.clear();
        std::unique_ptr<MistakeBook> other;
        if (c.kept) {
            other = std::make_unique<MistakeBook>(bookPath());
            ASSERT_TRUE(other->isOpen());
        } else {
            ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("data"))));
            QFile damaged(bookPath());
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(4096, '\x5a'));
        }
        {
            std::unique_ptr<StartUp> startUp = start();
            QWidget* review = open(*startUp, "TForm4");
            writeInReview(review, QStringLiteral("wrong"));
            writeInReview(review, QStringLiteral("wrong again"));
            EXPECT_EQ(child<QLabel>(review, "StaticText4")->text(),
                      QStringLiteral("输入错误，请重新输入："));
            gradeAllA(open(*startUp, "TForm7"));
            const auto said = std::count_if(port.messages.begin(), port.messages.end(),
                                            [&](const QString& m) { return m.startsWith(c.said); });
            EXPECT_EQ(said, 1) << port.messages.join('\n').toStdString();
            EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join('\n').toStdString();
        }
        other.reset();
        MistakeBook book(bookPath());
        EXPECT_EQ(int(book.words().size()), c.recorded);
    }
}

} // namespace
} // namespace quorvella
