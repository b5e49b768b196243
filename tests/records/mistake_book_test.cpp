// The learner's record of mistakes in its database: what is kept across a restart, when a word
// leaves the book, the CSV a flashcard program reads, the database's layout brought up to date,
// a database that cannot be used, and answers recorded while the program is killed.

#include "records/mistake_book.h"

#include "core/gbk_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvella {
namespace {

QByteArray gbk(const char* utf8) {
    const std::string bytes = encodeGbk(QString::fromUtf8(utf8));
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

MissedWord word(const char* spelling, const char* meaning = "n. 图书馆",
                const char* source = "第1课 The Library") {
    return {spelling, "['laibreri]", gbk(meaning), QString::fromUtf8(source), 0, 0, {}};
}

const QDateTime kMonday(QDate(2026, 12, 7), QTime(9, 30));
const QDateTime kTuesday(QDate(2026, 12, 8), QTime(20, 15));

class MistakeBookTest : public testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("books/mistakes.db")); }

    QTemporaryDir folder;
};

QStringList spellings(const std::vector<MissedWord>& words) {
    QStringList result;
    for (const MissedWord& w : words) {
        result << QString::fromLatin1(w.word) + QStringLiteral(":%1").arg(w.misses);
    }
    return result;
}

// Two words missed (one of them twice) and a test graded: all there after the book is closed and
// opened again, the most recently missed first; a question answered right leaves the book.
TEST_F(MistakeBookTest, KeepsWhatWasMissedAcrossARestart) {
    {
        MistakeBook book(path());
        ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
        EXPECT_TRUE(book.problem().isEmpty());
        EXPECT_TRUE(book.recordWordMissed(word("library"), kMonday));
        EXPECT_TRUE(book.recordWordMissed(word("canal", "n. 运河", "字母 C"), kMonday));
        EXPECT_TRUE(book.recordWordMissed(word("library"), kTuesday));
        EXPECT_TRUE(
            book.recordGrading({{"q1@A", false}, {"q2@B", true}, {"q3@C", false}}, kMonday));
        EXPECT_TRUE(book.recordGrading({{"q1@A", true}, {"q3@C", false}}, kTuesday));
    }
    MistakeBook book(path());
    ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
    const std::vector<MissedWord> words = book.words();
    EXPECT_EQ(spellings(words), (QStringList{"library:2", "canal:1"}));
    ASSERT_EQ(words.size(), 2U);
    EXPECT_EQ(words[0].lastMissed, kTuesday);
    EXPECT_EQ(words[1].meaning, gbk("n. 运河"));
    EXPECT_EQ(words[1].source, QStringLiteral("字母 C"));
    const std::vector<MissedQuestion> questions = book.questions();
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0].line, QByteArray("q3@C"));
    EXPECT_EQ(questions[0].misses, 2);
    EXPECT_EQ(questions[0].lastMissed, kTuesday);
}

// A word leaves the book when it is answered right three times in a row; a miss between starts
// the count again. A word not in the book is left alone.
TEST_F(MistakeBookTest, AWordLeavesAfterThreeRightAnswersInARow) {
    MistakeBook book(path());
    ASSERT_TRUE(book.isOpen());
    using Right = MistakeBook::RightAnswer;
    book.recordWordMissed(word("canal"), kMonday);
    EXPECT_EQ(book.recordWordRight("canal"), Right::Counted);
    EXPECT_EQ(book.recordWordRight("canal"), Right::Counted);
    book.recordWordMissed(word("canal"), kTuesday);
    EXPECT_EQ(book.recordWordRight("canal"), Right::Counted);
    EXPECT_EQ(book.recordWordRight("canal"), Right::Counted);
    ASSERT_EQ(book.words().size(), 1U);
    EXPECT_EQ(book.words()[0].rightInARow, 2);
    EXPECT_EQ(book.recordWordRight("canal"), Right::Learned);
    EXPECT_TRUE(book.words().empty());
    EXPECT_EQ(book.recordWordRight("never missed"), Right::Counted);
}

TEST_F(MistakeBookTest, RemovesOneOrAll) {
    MistakeBook book(path());
    for (const char* w : {"a", "b", "c"}) {
        book.recordWordMissed(word(w), kMonday);
    }
    book.recordGrading({{"q1", false}, {"q2", false}}, kMonday);
    EXPECT_TRUE(book.removeWord("b"));
    EXPECT_EQ(book.words().size(), 2U);
    EXPECT_TRUE(book.removeQuestion("q1"));
    EXPECT_EQ(book.questions().size(), 1U);
    EXPECT_TRUE(book.removeAllWords());
    EXPECT_TRUE(book.words().empty());
    EXPECT_EQ(book.questions().size(), 1U);
    EXPECT_TRUE(book.removeAllQuestions());
    EXPECT_TRUE(book.questions().empty());
}

// UTF-8 with a header, Chinese meanings decoded from the course's bytes, a field with a comma,
// quote or line break quoted with its quotes doubled, lines ending CR LF.
TEST_F(MistakeBookTest, ExportsTheWordsAsCsv) {
    MistakeBook book(path());
    book.recordWordMissed(word("canal", "n. 运河；水渠"), kMonday);
    book.recordWordMissed(word("quote", "say \"hi\", then\nleave"), kTuesday);
    book.recordWordMissed(word("quote", "say \"hi\", then\nleave"), kTuesday);
    EXPECT_EQ(
        QString::fromUtf8(book.wordsCsv()),
        QStringLiteral("word,phonetic,meaning,misses,last missed\r\n"
                       "quote,['laibreri],\"say \"\"hi\"\", then\nleave\",2,2026-12-08 20:15\r\n"
                       "canal,['laibreri],n. 运河；水渠,1,2026-12-07 09:30\r\n"));
}

// A book of the first layout (no count of right answers) is brought up to the newest, its
// records kept.
TEST_F(MistakeBookTest, ABookOfTheFirstLayoutIsBroughtUpToDate) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE words (word BLOB PRIMARY KEY, phonetic BLOB NOT NULL,"
                           " meaning BLOB NOT NULL, source TEXT NOT NULL, misses INTEGER NOT NULL,"
                           " last_missed INTEGER NOT NULL);"
                           "CREATE TABLE questions (line BLOB PRIMARY KEY, misses INTEGER NOT NULL,"
                           " last_missed INTEGER NOT NULL);"
                           "INSERT INTO words VALUES (x'63616E616C', x'', x'', '字母 C', 4, 0);"
                           "PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    MistakeBook book(path());
    ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
    EXPECT_EQ(spellings(book.words()), QStringList{"canal:4"});
    EXPECT_EQ(book.words()[0].rightInARow, 0);
    EXPECT_EQ(book.recordWordRight("canal"), MistakeBook::RightAnswer::Counted);
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* version = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &version, nullptr);
    ASSERT_EQ(sqlite3_step(version), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(version, 0), MistakeBook::kSchemaVersion);
    sqlite3_finalize(version);
    sqlite3_close(db);
}

// A damaged file (garbage, or a book cut short) is kept aside under a new name, unchanged, and a
// fresh book is started; the learner is told where the old one went.
TEST_F(MistakeBookTest, ADamagedBookIsKeptAsideAndAFreshOneStarted) {
    QByteArray whole;
    {
        MistakeBook book(path());
        for (int i = 0; i < 200; ++i) {
            book.recordWordMissed(word(QByteArray::number(i).constData()), kMonday);
        }
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    whole = file.readAll();
    file.close();
    ASSERT_GT(whole.size(), 8192);
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"garbage", QByteArray(5000, 'x')},
        {"cut short", whole.left(whole.size() / 2)},
        {"a header and nothing", whole.left(100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir books(QFileInfo(path()).absolutePath());
        for (const QString& name : books.entryList(QDir::Files)) {
            books.remove(name);
        }
        QFile damaged(path());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(c.content);
        damaged.close();

        MistakeBook book(path());
        ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
        EXPECT_TRUE(book.problem().startsWith(QStringLiteral("错词本已损坏，已另存为")))
            << book.problem().toStdString();
        const QStringList aside = books.entryList({QStringLiteral("mistakes.db.damaged-*")});
        ASSERT_EQ(aside.size(), 1);
        QFile kept(books.filePath(aside[0]));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content) << "the damaged file was changed";
        EXPECT_TRUE(book.problem().contains(aside[0]));
        EXPECT_TRUE(book.words().empty());
        EXPECT_TRUE(book.recordWordMissed(word("fresh"), kMonday));
    }
}

// A book another quorvella keeps, a folder that cannot be made: not opened, said once, and every
// call after says nothing more and records nothing.
TEST_F(MistakeBookTest, ABookThatCannotBeUsedIsSaidAndLeftAlone) {
    {
        MistakeBook first(path());
        ASSERT_TRUE(first.isOpen());
        MistakeBook second(path());
        EXPECT_FALSE(second.isOpen());
        EXPECT_EQ(second.problem(),
                  QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。"));
        EXPECT_FALSE(second.recordWordMissed(word("canal"), kMonday));
        EXPECT_EQ(second.recordWordRight("canal"), MistakeBook::RightAnswer::Failed);
        EXPECT_FALSE(second.recordGrading({{"q", false}}, kMonday));
        EXPECT_TRUE(second.words().empty());
        EXPECT_EQ(second.problem(),
                  QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。"));
    }
    MistakeBook again(path()); // the first has let it go
    EXPECT_TRUE(again.isOpen()) << again.problem().toStdString();

    QFile blocker(folder.filePath(QStringLiteral("plain file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    MistakeBook nowhere(folder.filePath(QStringLiteral("plain file/books/mistakes.db")));
    EXPECT_FALSE(nowhere.isOpen());
    EXPECT_TRUE(nowhere.problem().startsWith(QStringLiteral("无法建立错词本所在的文件夹")))
        << nowhere.problem().toStdString();
}

// A book the learner may not write or read: said, and the file left as it was.
TEST_F(MistakeBookTest, AReadOnlyOrUnreadableBookIsSaidAndLeftAsItIs) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads and writes every file";
    }
    {
        MistakeBook book(path());
        book.recordWordMissed(word("canal"), kMonday);
    }
    struct Case {
        const char* name;
        QFile::Permissions permissions;
        const char* problem;
    };
    const Case cases[] = {
        {"read-only", QFile::ReadOwner, "无法写入错词本"},
        {"unreadable", QFile::Permissions(), "无法"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(path(), c.permissions));
        {
            MistakeBook book(path());
            EXPECT_FALSE(book.isOpen());
            EXPECT_TRUE(book.problem().startsWith(QString::fromUtf8(c.problem)))
                << book.problem().toStdString();
        }
        ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner));
        MistakeBook book(path());
        EXPECT_EQ(spellings(book.words()), QStringList{"canal:1"}) << "the book was changed";
    }
}

// What SQLite's full check of the database at path says: "ok" when it is sound.
std::string integrityOf(const QString& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
        result = sqlite3_step(check) == SQLITE_ROW
                     ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                     : sqlite3_errmsg(db);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return result;
}

// A program killed at random moments while it records 1,000 answers, each reported once
// recorded: every answer reported is in the book, and the book is sound, each time.
TEST_F(MistakeBookTest, AnswersRecordedBeforeAKillAreKept) {
    std::mt19937 random(20261212);
    int reported = 0; // answers reported over all runs
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE(run);
        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            MistakeBook book(path());
            for (int i = 0; i < 1000 && book.isOpen(); ++i) {
                const int n = run * 1000 + i;
                if (book.recordWordMissed(word(QByteArray::number(n).constData()), kMonday)) {
                    (void)!::write(pipe[1], &n, sizeof n);
                }
            }
            _exit(0);
        }
        ::close(pipe[1]);
        // Killed once it has reported a random number of answers: it goes on writing the next
        // meanwhile, so the kill lands wherever that one is.
        const int before = std::uniform_int_distribution<int>(1, 900)(random);
        int n = 0;
        int last = -1;
        const auto readReport = [&] {
            if (::read(pipe[0], &n, sizeof n) != sizeof n) {
                return false;
            }
            last = n;
            ++reported;
            return true;
        };
        for (int i = 0; i < before && readReport(); ++i) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (readReport()) {
        }
        ::close(pipe[0]);

        EXPECT_EQ(integrityOf(path()), "ok");
        MistakeBook book(path());
        ASSERT_TRUE(book.isOpen()) << book.problem().toStdString();
        EXPECT_TRUE(book.problem().isEmpty()) << book.problem().toStdString();
        const std::vector<MissedWord> words = book.words();
        EXPECT_GE(qsizetype(words.size()), reported);
        if (last >= 0) {
            EXPECT_TRUE(std::any_of(
                words.begin(), words.end(),
                [&](const MissedWord& w) { return w.word == QByteArray::number(last); }))
                << "the last answer reported, " << last << ", is lost";
        }
    }
    EXPECT_GT(reported, 0);
}

// A record that cannot be written (another program holds the database's write lock) is said,
// once however often it happens, and the book goes on: what was recorded before stays, and the
// next record is written.
TEST_F(MistakeBookTest, ARecordThatCannotBeWrittenIsSaidAndTheBookGoesOn) {
    MistakeBook book(path());
    ASSERT_TRUE(book.recordWordMissed(word("canal"), kMonday));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(book.recordWordMissed(word("library"), kMonday));
    EXPECT_EQ(book.problem(), QStringLiteral("这个错词没能记入错词本。"));
    EXPECT_EQ(book.takeNewProblem(), QStringLiteral("这个错词没能记入错词本。"));
    EXPECT_FALSE(book.recordWordMissed(word("library"), kMonday));
    EXPECT_EQ(book.takeNewProblem(), QString()) << "the same trouble is told twice";
    EXPECT_EQ(book.recordWordRight("canal"), MistakeBook::RightAnswer::Failed);
    EXPECT_FALSE(book.recordGrading({{"q", false}}, kMonday));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(book.recordWordMissed(word("library"), kTuesday));
    EXPECT_EQ(spellings(book.words()), (QStringList{"library:1", "canal:1"}));
    EXPECT_EQ(book.words()[1].rightInARow, 0) << "a right answer that failed was counted";
}

} // namespace
} // namespace quorvella
