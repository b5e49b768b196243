// Recording an answer in the learner's book of mistakes, as the GUI thread does it: one
// transaction committed to the file, on a book that already holds 10,000 words and questions.

#include "records/mistake_book.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using quorvella::MissedWord;
using quorvella::MistakeBook;

// Sets up a book in a temporary folder with 5,000 missed words and 5,000 graded questions. The
// timed loops run on top of that content.
struct FullBook {
    FullBook() : book(folder.filePath(QStringLiteral("mistakes.db"))) {
        const QDateTime when = QDateTime::currentDateTime();
        for (int i = 0; i < 5000; ++i) {
            book.recordWordMissed({"word" + QByteArray::number(i),
                                   "['w3:d]",
                                   "n. meaning",
                                   QStringLiteral("第1课"),
                                   0,
                                   0,
                                   {}},
                                  when);
        }
        std::vector<quorvella::GradedQuestion> questions;
        for (int i = 0; i < 5000; ++i) {
            questions.push_back({"question " + QByteArray::number(i) + "@A@B@C@D@A", false});
        }
        book.recordGrading(questions, when);
    }
    // folder is declared before book, so it is built first. This matters because book's
    // initializer calls folder.filePath, and members are initialised in declaration order.
    QTemporaryDir folder;
    MistakeBook book;
};

void recordAWordMissed(benchmark::State& state) {
    FullBook full;
    int n = 0;
    const QDateTime when = QDateTime::currentDateTime();
    for (auto _ : state) {
        // The key n % 7000 reaches past the 5,000 words filled in at the start. On the first pass,
        // words 5000 to 6999 are ones the book did not hold beforehand.
        full.book.recordWordMissed(
            {"word" + QByteArray::number(n++ % 7000), "['w3:d]", "n. meaning", "第1课", 0, 0, {}},
            when);
    }
}

void recordAWordRight(benchmark::State& state) {
    FullBook full;
    int n = 0;
    for (auto _ : state) {
        // n % 5000 stays inside the words filled in at the start: the 5,001st call is "word0"
        // again.
        full.book.recordWordRight("word" + QByteArray::number(n++ % 5000));
    }
}

// Runs twelve repetitions and reports only the aggregates over them, in milliseconds.
BENCHMARK(recordAWordMissed)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(12)
    ->ReportAggregatesOnly();
BENCHMARK(recordAWordRight)->Unit(benchmark::kMillisecond)->Repetitions(12)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
