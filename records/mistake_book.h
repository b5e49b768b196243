#pragma once
// The learner's own record of mistakes, kept across sessions until learned: the words written
// wrong in dictation and the mock test questions missed, in one SQLite database, each record
// committed as it is made. Asking the learner and showing the book are left to the windows.

#include "core/message_port.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
class QLockFile;

namespace quorvella {

// A word written wrong. Text fields hold the course's bytes (GBK) as they stand.
struct MissedWord {
    QByteArray word;
    QByteArray phonetic;
    QByteArray meaning;
    // Where it was asked: a lesson or a letter group, as the list names it; a record without one
    // keeps the one the book has.
    QString source;
    int misses = 0;
    int rightInARow = 0; // answered right since it was last missed
    QDateTime lastMissed;
};

// A mock test question answered wrong or left unanswered when the test was graded.
struct MissedQuestion {
    QByteArray line; // its line in the question bank, as it stands
    int misses = 0;
    QDateTime lastMissed;
};

// A question of a graded test and how it was answered.
struct GradedQuestion {
    QByteArray line;
    bool right = false; // a question left unanswered is not right
};

class MistakeBook final {
public:
    // A word answered right this many times in a row leaves the book.
    static constexpr int kRightToLearn = 3;
    // The newest layout of the database (PRAGMA user_version); older ones are brought up to it.
    static constexpr int kSchemaVersion = 2;

    // Opens the book at path, creating it and its folder when there is none. Never throws: a
    // book that cannot be used leaves isOpen() false, and problem() says why, in Chinese, for
    // the learner; a damaged file is kept aside under a new name and a fresh book started.
    explicit MistakeBook(const QString& path);
    ~MistakeBook();
    MistakeBook(const MistakeBook&) = delete;
    MistakeBook& operator=(const MistakeBook&) = delete;

    // The default place: mistakes.db in the user's data folder for quorvella.
    static QString defaultPath();

    bool isOpen() const { return m_db != nullptr; }
    // What went wrong in opening or in the last record, for the learner; empty when nothing did.
    const QString& problem() const { return m_problem; }
    // The problem when it has not been taken before, so that the learner is told each trouble
    // once, not at every record it spoils; empty otherwise.
    QString takeNewProblem();

    // Each of these is one transaction, committed before it returns; false (problem() says why)
    // when it could not be recorded or the book is not open. The book keeps what was recorded
    // before. A graded question answered right leaves the book; one missed is recorded.
    bool recordWordMissed(const MissedWord& word, const QDateTime& when);
    // A word answered right: counted towards kRightToLearn, after which it leaves the book. A
    // word not in the book is left alone.
    enum class RightAnswer { Failed, Counted, Learned };
    RightAnswer recordWordRight(const QByteArray& word);
    bool recordGrading(const std::vector<GradedQuestion>& questions, const QDateTime& when);
    bool removeWord(const QByteArray& word);
    bool removeQuestion(const QByteArray& line);
    bool removeAllWords();
    bool removeAllQuestions();

    // The recorded words and questions, the most recently missed first.
    std::vector<MissedWord> words() const;
    std::vector<MissedQuestion> questions() const;

    // The words as CSV for a flashcard program: UTF-8, a header line "word,phonetic,meaning,
    // misses,last missed", fields quoted where they must be, lines ending CR LF.
    QByteArray wordsCsv() const;
    // Saves wordsCsv() to path, whole or not at all; the reason it could not, or empty.
    QString saveWordsCsv(const QString& path) const;

private:
    bool open(const QString& path);
    bool migrate();
    bool execute(const char* sql);
    bool change(const char* sql, const QByteArray* bytes, const QString& failure);
    bool fail(const QString& what);
    void close();

    sqlite3* m_db = nullptr;
    QString m_problem;
    QString m_problemTaken;
    std::unique_ptr<QLockFile> m_lock;
};

// The learner's book as the study windows reach it: opened when it is first needed; nullptr where
// no book is kept (tests of other things).
using BookSource = std::function<MistakeBook*()>;

// Tells the learner the book's trouble through messages, once (MistakeBook::takeNewProblem).
void tellNewProblem(MistakeBook& book, MessagePort& messages);

// What a review takes from the book of source (read: its words or its questions), the book's
// trouble told once and the learner told none when it holds nothing; empty without a book.
template <typename Entry>
std::vector<Entry> entriesToReview(const BookSource& source, MessagePort& messages,
                                   std::vector<Entry> (MistakeBook::*read)() const,
                                   const QString& none) {
    MistakeBook* book = source ? source() : nullptr;
    if (book == nullptr) {
        return {};
    }
    std::vector<Entry> entries = (book->*read)();
    tellNewProblem(*book, messages);
    if (entries.empty() && book->isOpen()) {
        messages.showMessage(none);
    }
    return entries;
}

} // namespace quorvella
