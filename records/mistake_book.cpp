/*
 * Keeps the mistake book in one SQLite file guarded by a lock file. The constructor opens the
 * file, checks it, replaces a damaged file with a fresh one kept aside, turns on write-ahead
 * logging with full sync and brings the layout up to date through migrate; any failure closes it
 * again. Record methods then run their statements on m_db, the multi-statement ones in an explicit
 * IMMEDIATE transaction, and turn a failure into a message through fail, read later by problem()
 * and takeNewProblem(). Statement wraps one prepared statement and carries an ok flag through
 * chained bind calls, so a single check after run covers every step.
 */
#include "records/mistake_book.h"

#include "core/gbk_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <sqlite3.h>

namespace quorvella {

namespace {

// The layouts, oldest first: layout n is reached from n - 1 by kMigrations[n - 1].
const char* const kMigrations[] = {
    // 1: words and questions with their misses.
    "CREATE TABLE words (word BLOB PRIMARY KEY, phonetic BLOB NOT NULL, meaning BLOB NOT NULL,"
    " source TEXT NOT NULL, misses INTEGER NOT NULL, last_missed INTEGER NOT NULL);"
    "CREATE TABLE questions (line BLOB PRIMARY KEY, misses INTEGER NOT NULL,"
    " last_missed INTEGER NOT NULL);",
    // 2: a word leaves the book after it is answered right three times in a row.
    "ALTER TABLE words ADD COLUMN right_in_a_row INTEGER NOT NULL DEFAULT 0;",
};
// Adding a migration without raising kSchemaVersion, or the reverse, stops the build here, so the
// two cannot drift apart.
static_assert(std::size(kMigrations) == MistakeBook::kSchemaVersion);

// A prepared statement, finalised when it goes.
class Statement {
public:
    // A failed prepare leaves m_ok false, and every later bind, run and next then does nothing and
    // reports failure.
    Statement(sqlite3* db, const char* sql) {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) == SQLITE_OK;
    }
    // sqlite3_finalize accepts a null statement, so a statement whose prepare failed is finalised
    // without harm.
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int at, const QByteArray& bytes) {
        // Parameters are numbered from 1, matching ?1, ?2 in the SQL; SQLITE_TRANSIENT has SQLite
        // copy the bytes now.
        m_ok = m_ok && sqlite3_bind_blob(m_statement, at, bytes.constData(), int(bytes.size()),
                                         SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int at, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // The copy is needed here: utf8 is destroyed when this call returns, before the statement
        // runs.
        m_ok = m_ok && sqlite3_bind_text(m_statement, at, utf8.constData(), int(utf8.size()),
                                         SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int at, qint64 number) {
        m_ok = m_ok && sqlite3_bind_int64(m_statement, at, number) == SQLITE_OK;
        return *this;
    }
    // Runs a statement that returns no rows.
    bool run() {
        if (!m_ok) {
            return false;
        }
        // Only SQLITE_DONE counts as success, so a statement that returns a row is treated as
        // failed.
        m_ok = sqlite3_step(m_statement) == SQLITE_DONE;
        // The reset lets the same statement run again with new bindings, as recordGrading does
        // once per question; bindings survive the reset, and each caller rebinds every parameter
        // it uses.
        sqlite3_reset(m_statement);
        return m_ok;
    }
    // Steps to the next row; false at the end or on an error.
    bool next() { return m_ok && sqlite3_step(m_statement) == SQLITE_ROW; }
    QByteArray bytes(int column) const {
        // For a NULL column the blob pointer is null and the size 0, which yields an empty array.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    }
    QString text(int column) const {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
            sqlite3_column_bytes(m_statement, column));
    }
    qint64 number(int column) const { return sqlite3_column_int64(m_statement, column); }

private:
    sqlite3_stmt* m_statement = nullptr;
    bool m_ok = false;
};

QDateTime fromSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds);
}

// A CSV field: quoted when it holds a comma, a quote or a line break, its quotes doubled.
QByteArray csvField(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // Both CR and LF are checked, since either would break the line; the text a,"b becomes
    // "a,""b".
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r')) {
        utf8.replace("\"", "\"\"");
        return '"' + utf8 + '"';
    }
    return utf8;
}

QString fromCourse(const QByteArray& bytes) {
    return decodeGbk(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

MistakeBook::MistakeBook(const QString& path) {
    // A failed open may leave the lock held or a handle half made; close releases both, so
    // isOpen() is false.
    if (!open(path)) {
        close();
    }
}

MistakeBook::~MistakeBook() {
    close();
}

QString MistakeBook::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/mistakes.db");
}

void MistakeBook::close() {
    // sqlite3_close accepts a null handle, so close can run twice, as the failure path and then
    // the destructor do.
    sqlite3_close(m_db);
    m_db = nullptr;
    // The lock is dropped only after the database is closed, so another instance cannot open the
    // file while this one still has it.
    m_lock.reset();
}

void tellNewProblem(MistakeBook& book, MessagePort& messages) {
    // Nothing is shown when there is no problem or this one was already told.
    if (const QString problem = book.takeNewProblem(); !problem.isEmpty()) {
        messages.showMessage(problem);
    }
}

QString MistakeBook::takeNewProblem() {
    // The method compares with the last problem taken rather than clearing it, so problem() keeps
    // reporting it. Two words failing with the same text give one message, while a different text
    // is told again.
    if (m_problem.isEmpty() || m_problem == m_problemTaken) {
        return {};
    }
    m_problemTaken = m_problem;
    return m_problem;
}

bool MistakeBook::fail(const QString& what) {
    // It always returns false, so callers can write return fail(...).
    m_problem = what;
    return false;
}

bool MistakeBook::execute(const char* sql) {
    // The error text is not read here; callers turn false into their own message through fail.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool MistakeBook::open(const QString& path) {
    const QFileInfo file(path);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // ends the open.
    if (!QDir().mkpath(file.absolutePath())) {
        return fail(QStringLiteral("无法建立错词本所在的文件夹 %1，本次不记录错题。")
                        .arg(QDir::toNativeSeparators(file.absolutePath())));
    }
    // One quorvella at a time keeps the book; a lock left by a program that was killed is
    // taken over.
    m_lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting, so a book held elsewhere ends the open
    // without delay.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return fail(QStringLiteral("错词本正由另一个 quorvella 使用，本次不记录错题。"));
    }
    // There are at most two passes. The first may find the file damaged and move it aside. The
    // second opens the fresh file that SQLITE_OPEN_CREATE makes in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return fail(QStringLiteral("无法打开错词本 %1，本次不记录错题。")
                            .arg(QDir::toNativeSeparators(path)));
        }
        // A locked database makes statements wait up to 250 ms before they fail with SQLITE_BUSY.
        sqlite3_busy_timeout(m_db, 250); // another program writing it: a moment, no more
        // What a damaged file shows first: a header that is not SQLite's, or pages that do not
        // hold together.
        Statement check(m_db, "PRAGMA quick_check");
        // quick_check gives a single row "ok" for a sound file; any other first row, or no row at
        // all, counts as unsound.
        const bool sound = check.next() && check.text(0) == QStringLiteral("ok");
        if (sound) {
            break;
        }
        const int code = sqlite3_errcode(m_db);
        // Codes that mark a damaged or non-SQLite file, or a check that ran and reported problems,
        // lead to moving the file aside. Any other error ends the open and leaves the file where
        // it is.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT && code != SQLITE_ROW &&
            code != SQLITE_OK && code != SQLITE_DONE) {
            return fail(QStringLiteral("无法读取错词本 %1，本次不记录错题。")
                            .arg(QDir::toNativeSeparators(path)));
        }
        // The handle is closed before the file is renamed, so the file is not held open while it
        // moves.
        sqlite3_close(m_db);
        m_db = nullptr;
        // On the second pass the file just created has failed the check too, so there is nothing
        // more to try.
        if (attempt > 0) {
            return fail(QStringLiteral("错词本 %1 已损坏，本次不记录错题。")
                            .arg(QDir::toNativeSeparators(path)));
        }
        // Kept aside, never deleted: the learner (or someone who can mend it) may want it.
        const QString aside =
            path + QStringLiteral(".damaged-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // The damaged file is renamed to path.damaged-yyyyMMdd-HHmmss; a failed rename ends the
        // open rather than touching the file further.
        if (!QFile::rename(path, aside)) {
            return fail(QStringLiteral("错词本 %1 已损坏，且无法移到一旁，本次不记录错题。")
                            .arg(QDir::toNativeSeparators(path)));
        }
        // The write-ahead log and shared-memory files move with the damaged file under the same
        // suffix, so they stay with the database they belong to.
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString companion = path + QLatin1String(suffix);
            if (QFile::exists(companion)) {
                // A companion that cannot be moved is left in place, and the open goes on.
                QFile::rename(companion, aside + QLatin1String(suffix));
            }
        }
        // The message is set directly rather than through fail, because the open goes on and
        // succeeds; the learner is still told once through takeNewProblem.
        m_problem = QStringLiteral("错词本已损坏，已另存为 %1，并新建了一个空的错词本。")
                        .arg(QDir::toNativeSeparators(aside));
    }
    // Every record is committed to the file as it is made: a kill or a loss of power after a
    // record loses nothing of it. (SQLite opens a file it may not write read-only.)
    if (sqlite3_db_readonly(m_db, "main") != 0 || !execute("PRAGMA journal_mode=WAL") ||
        !execute("PRAGMA synchronous=FULL")) {
        return fail(QStringLiteral("无法写入错词本 %1，本次不记录错题。")
                        .arg(QDir::toNativeSeparators(path)));
    }
    // migrate runs only once the file is known to be writable and in WAL mode.
    if (!migrate()) {
        return fail(QStringLiteral("无法写入错词本 %1，本次不记录错题。")
                        .arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

// Brings the book's layout up to kSchemaVersion, each step in its own transaction. A book of a
// newer layout than this program knows is used as it is.
bool MistakeBook::migrate() {
    // user_version is 0 in a new file, so a fresh book runs every migration from the first.
    Statement version(m_db, "PRAGMA user_version");
    if (!version.next()) {
        return false;
    }
    // A book at layout 1 runs only kMigrations[1] and ends at 2; a book at layout 2 or newer skips
    // the loop.
    for (auto at = int(version.number(0)); at < kSchemaVersion; ++at) {
        // BEGIN IMMEDIATE takes the write lock at once. Setting user_version in the same
        // transaction commits a step and its number together or not at all.
        const QByteArray step = QByteArray("BEGIN IMMEDIATE;") + kMigrations[at] +
                                QByteArray("PRAGMA user_version = ") + QByteArray::number(at + 1) +
                                "; COMMIT;";
        if (!execute(step.constData())) {
            // sqlite3_exec stops at the first failing statement and leaves the transaction open;
            // the rollback returns the book to its last complete layout.
            execute("ROLLBACK");
            return false;
        }
    }
    return true;
}

bool MistakeBook::recordWordMissed(const MissedWord& word, const QDateTime& when) {
    if (!isOpen()) {
        return false;
    }
    // A new word starts with one miss and a streak of 0. A stored word has its misses raised, its
    // streak reset and its phonetic and meaning replaced, while an empty source keeps the stored
    // one. A word at 2 misses and 2 right in a row becomes 3 misses, 0 right.
    Statement upsert(m_db,
                     "INSERT INTO words (word, phonetic, meaning, source, misses, last_missed,"
                     " right_in_a_row) VALUES (?1, ?2, ?3, ?4, 1, ?5, 0)"
                     " ON CONFLICT (word) DO UPDATE SET phonetic = ?2, meaning = ?3,"
                     " source = CASE WHEN ?4 = '' THEN source ELSE ?4 END,"
                     " misses = misses + 1, last_missed = ?5, right_in_a_row = 0");
    if (!upsert.bind(1, word.word)
             .bind(2, word.phonetic)
             .bind(3, word.meaning)
             .bind(4, word.source)
             .bind(5, when.toSecsSinceEpoch())
             .run()) {
        return fail(QStringLiteral("这个错词没能记入错词本。"));
    }
    return true;
}

MistakeBook::RightAnswer MistakeBook::recordWordRight(const QByteArray& word) {
    if (!isOpen()) {
        return RightAnswer::Failed;
    }
    // The count and the possible removal share one transaction, so a word is never counted without
    // the check that may remove it.
    if (!execute("BEGIN IMMEDIATE")) {
        fail(QStringLiteral("这次答对没能记入错词本。"));
        return RightAnswer::Failed;
    }
    Statement count(m_db, "UPDATE words SET right_in_a_row = right_in_a_row + 1 WHERE word = ?1");
    // With kRightToLearn 3, the first two right answers only count; the third makes the count 3
    // and the delete removes the word. A word not in the book changes no rows, so the result is
    // Counted.
    Statement learned(m_db, "DELETE FROM words WHERE word = ?1 AND right_in_a_row >= ?2");
    const bool counted = count.bind(1, word).run();
    const bool removed = counted && learned.bind(1, word).bind(2, qint64(kRightToLearn)).run();
    // sqlite3_changes reports the rows of the last statement, the DELETE, so gone is true only
    // when the word reached the threshold.
    const bool gone = removed && sqlite3_changes(m_db) > 0;
    if (!removed || !execute("COMMIT")) {
        execute("ROLLBACK");
        fail(QStringLiteral("这次答对没能记入错词本。"));
        return RightAnswer::Failed;
    }
    return gone ? RightAnswer::Learned : RightAnswer::Counted;
}

bool MistakeBook::recordGrading(const std::vector<GradedQuestion>& questions,
                                const QDateTime& when) {
    if (!isOpen()) {
        return false;
    }
    if (!execute("BEGIN IMMEDIATE")) {
        return fail(QStringLiteral("这次测试的错题没能记入错词本。"));
    }
    // A right answer deletes the question whether or not it was stored. A missed one is inserted
    // with one miss, or has its count raised.
    Statement missed(m_db, "INSERT INTO questions (line, misses, last_missed) VALUES (?1, 1, ?2)"
                           " ON CONFLICT (line) DO UPDATE SET misses = misses + 1,"
                           " last_missed = ?2");
    Statement right(m_db, "DELETE FROM questions WHERE line = ?1");
    bool ok = true;
    for (const GradedQuestion& question : questions) {
        // Once a statement fails, ok stays false and the rest of the loop runs nothing; the
        // rollback then makes a grading recorded whole or not at all.
        ok = ok && (question.right
                        ? right.bind(1, question.line).run()
                        : missed.bind(1, question.line).bind(2, when.toSecsSinceEpoch()).run());
    }
    if (!ok || !execute("COMMIT")) {
        execute("ROLLBACK");
        return fail(QStringLiteral("这次测试的错题没能记入错词本。"));
    }
    return true;
}

// Runs one statement that changes the book, with the bytes given, as its own transaction.
bool MistakeBook::change(const char* sql, const QByteArray* bytes, const QString& failure) {
    if (!isOpen()) {
        return false;
    }
    Statement statement(m_db, sql);
    if (bytes != nullptr) {
        // A failed bind is kept in the statement, so run below reports it.
        statement.bind(1, *bytes);
    }
    // With no explicit BEGIN, SQLite commits the single statement by itself; when run fails,
    // fail's false becomes the result.
    return statement.run() || fail(failure);
}

bool MistakeBook::removeWord(const QByteArray& word) {
    return change("DELETE FROM words WHERE word = ?1", &word,
                  QStringLiteral("没能从错词本删去这个单词。"));
}

bool MistakeBook::removeQuestion(const QByteArray& line) {
    return change("DELETE FROM questions WHERE line = ?1", &line,
                  QStringLiteral("没能从错词本删去这道题。"));
}

bool MistakeBook::removeAllWords() {
    return change("DELETE FROM words", nullptr, QStringLiteral("没能清空错词本的单词。"));
}

bool MistakeBook::removeAllQuestions() {
    return change("DELETE FROM questions", nullptr, QStringLiteral("没能清空错词本的试题。"));
}

std::vector<MissedWord> MistakeBook::words() const {
    std::vector<MissedWord> words;
    if (!isOpen()) {
        return words;
    }
    // rowid DESC orders records missed in the same second, putting the one inserted later first.
    Statement rows(m_db, "SELECT word, phonetic, meaning, source, misses, right_in_a_row,"
                         " last_missed FROM words ORDER BY last_missed DESC, rowid DESC");
    // A failing step ends the loop like the end of the rows, so a read error yields the rows read
    // so far.
    while (rows.next()) {
        words.push_back({rows.bytes(0), rows.bytes(1), rows.bytes(2), rows.text(3),
                         int(rows.number(4)), int(rows.number(5)), fromSeconds(rows.number(6))});
    }
    return words;
}

std::vector<MissedQuestion> MistakeBook::questions() const {
    std::vector<MissedQuestion> questions;
    if (!isOpen()) {
        return questions;
    }
    Statement rows(m_db, "SELECT line, misses, last_missed FROM questions"
                         " ORDER BY last_missed DESC, rowid DESC");
    while (rows.next()) {
        questions.push_back({rows.bytes(0), int(rows.number(1)), fromSeconds(rows.number(2))});
    }
    return questions;
}

QString MistakeBook::saveWordsCsv(const QString& path) const {
    QSaveFile file(path);
    const QByteArray csv = wordsCsv();
    // QSaveFile writes to a temporary file and replaces path only on commit; the size check
    // catches a short write.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit()) {
        return QStringLiteral("无法保存文件 %1：%2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    return {};
}

QByteArray MistakeBook::wordsCsv() const {
    QByteArray csv = "word,phonetic,meaning,misses,last missed\r\n";
    for (const MissedWord& word : words()) {
        // Text fields are decoded from the course's GBK and written as UTF-8 by csvField; source
        // and the right-in-a-row count are not exported.
        csv += csvField(fromCourse(word.word)) + ',' + csvField(fromCourse(word.phonetic)) + ',' +
               csvField(fromCourse(word.meaning)) + ',' + QByteArray::number(word.misses) + ',' +
               word.lastMissed.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8() + "\r\n";
    }
    return csv;
}

} // namespace quorvella
