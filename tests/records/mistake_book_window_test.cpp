// 错词本 through its window: the lists as the book holds them, removing one or all after asking,
// the CSV export through the save dialog, and a book that cannot be used.

#include "records/mistake_book_window.h"

#include "core/gbk_codec.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace quorvella {
namespace {

// Meanings and some phonetics go into the book as GBK bytes, so fixtures are encoded here; the
// tables are expected to show them decoded again, as with "adj. 光秃秃的".
QByteArray gbk(const char* utf8) {
    const std::string bytes = encodeGbk(QString::fromUtf8(utf8));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// A fixed start time makes the table times exact: canal at 09:30, bare 60 s later at 09:31, and
// the question at 09:30.
const QDateTime kMonday(QDate(2026, 12, 7), QTime(9, 30));

class MistakeBookWindowTest : public testing::Test {
protected:
    // "bare" is recorded a minute after "canal", and the first test expects it in row 0, so the
    // words table lists the newer entry first.
    void SetUp() override {
        book.recordWordMissed(
            {"canal", "[kə'næl]", gbk("n. 运河"), QStringLiteral("第8课"), 0, 0, {}}, kMonday);
        book.recordWordMissed(
            {"bare", gbk("[beə]"), gbk("adj. 光秃秃的"), QStringLiteral("字母 B"), 0, 0, {}},
            kMonday.addSecs(60));
        // The question is one '@'-separated string; its row shows only the first field and the
        // answer "B".
        book.recordGrading({{gbk("它是哪一年建成的？@1990@1991@1992@1993@B@见第二段"), false}},
                           kMonday);
        // Both dialogs are replaced: the confirm logs each question and returns answerYes, and the
        // save dialog returns savePath, where an empty optional means a cancelled dialog.
        window.setDialogs({[this](const QString& question) {
                               asked << question;
                               return answerYes;
                           },
                           [this](const QString&) -> std::optional<QString> { return savePath; }});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QTableView* table(const char* name) { return window.findChild<QTableView*>(name); }
    // Collects the display text of every column in one row, so a whole row can be compared at
    // once.
    QStringList row(const char* name, int row) {
        QStringList texts;
        const QAbstractItemModel* model = table(name)->model();
        for (int column = 0; column < model->columnCount(); ++column) {
            texts << model->index(row, column).data().toString();
        }
        return texts;
    }
    // A click on a row, through the window as the learner gives it.
    void clickRow(const char* name, int row) {
        QTableView* view = table(name);
        // Aims at the centre of the row's first cell, mapped from viewport to window coordinates
        // because the click is sent to the window handle.
        const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          view->viewport()->mapTo(&window, at));
    }
    void press(const char* name) {
        auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          button->mapTo(&window, button->rect().center()));
    }

    // Declaration order matters: the book's file lies in folder, and the window's lambda returns
    // &book, so each must be built before the member that uses it.
    QTemporaryDir folder;
    RecordingMessagePort port;
    MistakeBook book{folder.filePath(QStringLiteral("mistakes.db"))};
    MistakeBookWindow window{[this] { return &book; }};
    QStringList asked;
    bool answerYes = true;
    std::optional<QString> savePath;
};

TEST_F(MistakeBookWindowTest, ShowsTheWordsAndQuestionsTheBookHolds) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("错词本"));
    ASSERT_EQ(table("words")->model()->rowCount(), 2);
    EXPECT_EQ(row("words", 0),
              (QStringList{"bare", "[beə]", "adj. 光秃秃的", "字母 B", "1", "2026-12-07 09:31"}));
    EXPECT_EQ(table("words")->model()->headerData(2, Qt::Horizontal).toString(), u"词义");
    ASSERT_EQ(table("questions")->model()->rowCount(), 1);
    EXPECT_EQ(row("questions", 0),
              (QStringList{"它是哪一年建成的？", "B", "1", "2026-12-07 09:30"}));
    // With a usable book the problem label stays hidden.
    EXPECT_FALSE(window.findChild<QLabel*>("problem")->isVisible());
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(MistakeBookWindowTest, RemovesAfterAskingAndOnlyWhenTheLearnerAgrees) {
    // With no row selected, a message is shown and no confirmation is asked; asked stays empty.
    press("removeWord"); // nothing chosen
    EXPECT_EQ(port.messages, QStringList{"请先在错词中选定要删除的单词"});
    // Row 1 is canal, the older word.
    clickRow("words", 1);
    // A declined confirmation leaves the book unchanged, checked below.
    answerYes = false;
    press("removeWord");
    EXPECT_EQ(asked, QStringList{"确定从错词本中删去“canal”吗？"});
    EXPECT_EQ(book.words().size(), 2U);
    answerYes = true;
    press("removeWord");
    ASSERT_EQ(book.words().size(), 1U);
    EXPECT_EQ(book.words()[0].word, "bare");
    EXPECT_EQ(table("words")->model()->rowCount(), 1);

    // Removing all questions also asks first; asked.last() reads the newest question.
    press("removeAllQuestions");
    EXPECT_EQ(asked.last(), u"确定删去错词本中的全部试题吗？");
    EXPECT_TRUE(book.questions().empty());
    EXPECT_EQ(table("questions")->model()->rowCount(), 0);
    press("removeAllWords");
    EXPECT_TRUE(book.words().empty());
}

TEST_F(MistakeBookWindowTest, ExportsTheWordsAsCsvWhereTheLearnerChooses) {
    // savePath is still empty here, so the save dialog counts as cancelled and nothing is
    // reported.
    press("exportWords"); // the dialog cancelled
    EXPECT_TRUE(port.messages.isEmpty());
    savePath = folder.filePath(QStringLiteral("错词本.csv"));
    press("exportWords");
    QFile file(folder.filePath(QStringLiteral("错词本.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must hold exactly book.wordsCsv(), byte for byte.
    EXPECT_EQ(file.readAll(), book.wordsCsv());
    EXPECT_EQ(port.messages.size(), 1);
    EXPECT_TRUE(port.messages.value(0).startsWith(u"已将 2 个错词导出到"))
        << port.messages.join(u'\n').toStdString();

    // The folder does not exist, so saving fails, and the failure goes to port.errors, not
    // messages.
    savePath = folder.filePath(QStringLiteral("no such folder/错词本.csv"));
    press("exportWords");
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].startsWith(u"无法保存文件"))
        << port.errors.join(u'\n').toStdString();
}

// A book another quorvella keeps: its trouble shown in the window and said once, the lists
// empty, nothing to remove or export.
TEST(MistakeBookWindowUnusable, SaysWhyAndOffersNothing) {
    QTemporaryDir folder;
    RecordingMessagePort port;
    // first keeps the database, so second, which the window is given, cannot use it.
    MistakeBook first(folder.filePath(QStringLiteral("mistakes.db")));
    MistakeBook second(folder.filePath(QStringLiteral("mistakes.db")));
    MistakeBookWindow window([&second] { return &second; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString problem = QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。");
    EXPECT_EQ(window.findChild<QLabel*>("problem")->text(), problem);
    EXPECT_TRUE(window.findChild<QLabel*>("problem")->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>("exportWords")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("removeAllWords")->isEnabled());
    // Showing the window again must not repeat the report: messages still holds one entry.
    window.hide();
    window.show();
    EXPECT_EQ(port.messages, QStringList{problem});
}

} // namespace
} // namespace quorvella
