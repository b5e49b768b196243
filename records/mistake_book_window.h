#pragma once
// 错词本: the learner's book of mistakes, opened from 单词复习 and 模拟测试. The words written
// wrong and the questions missed in two lists, with how often and when last; removing one or
// all, after asking; exporting the words as CSV. The rules are MistakeBook's; this window shows
// them.

#include "records/mistake_book.h"

#include <QMainWindow>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTableView;

namespace quorvella {

class BookTableModel;

class MistakeBookWindow final : public QMainWindow {
    Q_OBJECT

public:
    // What the window asks the learner: a yes-or-no question, and where to save the CSV.
    struct Dialogs {
        std::function<bool(const QString& question)> confirm;
        std::function<std::optional<QString>(const QString& suggested)> saveFile;
    };

    explicit MistakeBookWindow(BookSource book, QWidget* parent = nullptr);
    ~MistakeBookWindow() override;

    void setDialogs(Dialogs dialogs) { m_dialogs = std::move(dialogs); }

    // Shows the window in front with the book as it is now, also when it is shown already.
    void showBook();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void removeWord();
    void removeAllWords();
    void removeQuestion();
    void removeAllQuestions();
    void exportWords();
    void changeAfterAsking(const QString& question,
                           const std::function<void(MistakeBook&)>& change);

    BookSource m_book;
    Dialogs m_dialogs;
    BookTableModel* m_wordsModel = nullptr;
    BookTableModel* m_questionsModel = nullptr;
    QLabel* m_problem = nullptr;
    QTableView* m_words = nullptr;
    QTableView* m_questions = nullptr;
    QPushButton* m_removeWord = nullptr;
    QPushButton* m_removeAllWords = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_removeQuestion = nullptr;
    QPushButton* m_removeAllQuestions = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace quorvella
