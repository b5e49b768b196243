/*
 * Shows the mistake book in a window with two tables, missed words and missed questions, each with
 * removal buttons, plus CSV export of the words. The book is asked of the BookSource whenever the
 * window refreshes, removes or exports. refresh reads both lists into BookTableModel rows, each
 * paired with the key the book uses, so a selected row leads back to the word bytes or question
 * line to remove. Every removal goes through changeAfterAsking, which asks through m_dialogs,
 * changes the book, tells any new problem and refreshes.
 */
#include "records/mistake_book_window.h"

#include "core/gbk_codec.h"
#include "core/message_port.h"
#include "core/push_button.h"
#include "core/report_table.h"
#include "mocktest/mock_test.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvella {

// The rows of one of the book's lists as the learner reads them, with the key of each row.
class BookTableModel final : public QAbstractTableModel {
public:
    // The headers fix the column count; a row shorter than the headers shows empty cells, since
    // QStringList::value gives an empty string past the end.
    BookTableModel(QStringList headers, QObject* parent)
        : QAbstractTableModel(parent), m_headers(std::move(headers)) {}

    // Rows and keys are taken together and must match in length, row i having key i; the reset
    // makes views reread everything.
    void setRows(std::vector<QStringList> rows, std::vector<QByteArray> keys) {
        beginResetModel();
        m_rows = std::move(rows);
        m_keys = std::move(keys);
        endResetModel();
    }
    // at() throws for a row without a key rather than reading past the end.
    const QByteArray& key(int row) const { return m_keys.at(std::size_t(row)); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
            return {};
        }
        // The display and accessible text are the same string, so a screen reader reads what is
        // shown.
        return m_rows.at(std::size_t(index.row())).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // A section past the headers gets an empty string, and vertical headers get nothing.
            return m_headers.value(section);
        }
        return {};
    }

private:
    QStringList m_headers;
    std::vector<QStringList> m_rows;
    std::vector<QByteArray> m_keys;
};

namespace {

QString fromCourse(const QByteArray& bytes) {
    return decodeGbk(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

QString shortTime(const QDateTime& when) {
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A list of the book in its group box, with its buttons under it: the columns as wide as their
// texts, the long one (stretching) taking the rest of the width.
QTableView* addList(QBoxLayout& into, const QString& caption, BookTableModel* model, int stretching,
                    const std::vector<QPushButton*>& buttons, QWidget* parent) {
    // The table, its layout and the buttons moved in below all belong to box, which the layout
    // then places.
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    auto* table = new QTableView(box);
    table->setModel(model);
    table->setAccessibleName(caption);
    setUpReportTable(*table);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Set after the general mode, this overrides ResizeToContents for the one column that takes
    // the spare width.
    table->horizontalHeader()->setSectionResizeMode(stretching, QHeaderView::Stretch);
    layout->addWidget(table, 1);
    auto* row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right edge.
    row->addStretch(1);
    for (QPushButton* button : buttons) {
        button->setParent(box);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // Each box has stretch 1, so the two lists share the height equally.
    into.addWidget(box, 1);
    return table;
}

} // namespace

MistakeBookWindow::MistakeBookWindow(BookSource book, QWidget* parent)
    : QMainWindow(parent), m_book(std::move(book)) {
    setObjectName(QStringLiteral("MistakeBookWindow"));
    setWindowTitle(QStringLiteral("错词本"));
    setAccessibleName(windowTitle());
    resize(900, 640);
    // The dialogs sit behind m_dialogs, and the removal and export code calls only these. confirm
    // is true only for Yes. saveFile gives nullopt when the dialog is cancelled, since
    // getSaveFileName then returns an empty string.
    m_dialogs = {[this](const QString& question) {
                     return QMessageBox::question(this, QStringLiteral("quorvella"), question) ==
                            QMessageBox::Yes;
                 },
                 [this](const QString& suggested) -> std::optional<QString> {
                     const QString chosen =
                         QFileDialog::getSaveFileName(this, QStringLiteral("导出错词"), suggested,
                                                      QStringLiteral("CSV 文件 (*.csv)"));
                     return chosen.isEmpty() ? std::nullopt : std::optional(chosen);
                 }};

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_problem = new QLabel(central);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    // The label is red, and refresh hides it whenever its text is empty.
    m_problem->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(m_problem);

    m_wordsModel = new BookTableModel({QStringLiteral("单词"), QStringLiteral("音标"),
                                       QStringLiteral("词义"), QStringLiteral("出处"),
                                       QStringLiteral("错误次数"), QStringLiteral("最近出错")},
                                      this);
    m_questionsModel = new BookTableModel({QStringLiteral("试题"), QStringLiteral("正确答案"),
                                           QStringLiteral("错误次数"), QStringLiteral("最近出错")},
                                          this);
    m_removeWord = makeButton(QStringLiteral("removeWord"), QStringLiteral("删除"), central);
    m_removeAllWords =
        makeButton(QStringLiteral("removeAllWords"), QStringLiteral("全部删除"), central);
    m_export = makeButton(QStringLiteral("exportWords"), QStringLiteral("导出CSV"), central);
    m_removeQuestion =
        makeButton(QStringLiteral("removeQuestion"), QStringLiteral("删除"), central);
    m_removeAllQuestions =
        makeButton(QStringLiteral("removeAllQuestions"), QStringLiteral("全部删除"), central);
    // The words list stretches column 2, the meaning; the questions list stretches column 0, the
    // question.
    m_words = addList(*layout, QStringLiteral("错词"), m_wordsModel, 2,
                      {m_removeWord, m_removeAllWords, m_export}, central);
    m_words->setObjectName(QStringLiteral("words"));
    m_questions = addList(*layout, QStringLiteral("错题"), m_questionsModel, 0,
                          {m_removeQuestion, m_removeAllQuestions}, central);
    m_questions->setObjectName(QStringLiteral("questions"));
    // The removal buttons say what they remove to a screen reader.
    m_removeWord->setAccessibleName(QStringLiteral("删除错词"));
    m_removeAllWords->setAccessibleName(QStringLiteral("全部删除错词"));
    m_removeQuestion->setAccessibleName(QStringLiteral("删除错题"));
    m_removeAllQuestions->setAccessibleName(QStringLiteral("全部删除错题"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = makeButton(QStringLiteral("close"), QStringLiteral("关闭"), central);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    setCentralWidget(central);

    connect(m_removeWord, &QPushButton::clicked, this, &MistakeBookWindow::removeWord);
    connect(m_removeAllWords, &QPushButton::clicked, this, &MistakeBookWindow::removeAllWords);
    connect(m_export, &QPushButton::clicked, this, &MistakeBookWindow::exportWords);
    connect(m_removeQuestion, &QPushButton::clicked, this, &MistakeBookWindow::removeQuestion);
    connect(m_removeAllQuestions, &QPushButton::clicked, this,
            &MistakeBookWindow::removeAllQuestions);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

MistakeBookWindow::~MistakeBookWindow() = default;

void MistakeBookWindow::showBook() {
    // A window already visible gets no show event, so it is refreshed here. A hidden one is
    // refreshed by showEvent when show() runs, so the book is read once either way.
    if (isVisible()) {
        refresh();
    }
    show();
    raise();
    activateWindow();
}

void MistakeBookWindow::showEvent(QShowEvent* event) {
    // The lists are reread every time the window is shown, so changes made while it was hidden
    // appear.
    QMainWindow::showEvent(event);
    refresh();
}

// Asks question, and when the learner agrees changes the book and shows it again.
void MistakeBookWindow::changeAfterAsking(const QString& question,
                                          const std::function<void(MistakeBook&)>& change) {
    MistakeBook* book = m_book();
    if (m_dialogs.confirm(question)) {
        // The change's own result is not checked; tellNewProblem shows any failure it recorded,
        // and refresh shows the book as it now is.
        change(*book);
        tellNewProblem(*book, applicationMessages());
        refresh();
    }
}

// Reads the lists from the book again.
void MistakeBookWindow::refresh() {
    // Without a source or a book, both lists are emptied and the label reports there is no book.
    MistakeBook* book = m_book ? m_book() : nullptr;
    std::vector<QStringList> wordRows;
    std::vector<QByteArray> wordKeys;
    std::vector<QStringList> questionRows;
    std::vector<QByteArray> questionKeys;
    if (book != nullptr) {
        for (const MissedWord& word : book->words()) {
            wordRows.push_back({fromCourse(word.word), fromCourse(word.phonetic),
                                fromCourse(word.meaning), word.source, QString::number(word.misses),
                                shortTime(word.lastMissed)});
            wordKeys.push_back(word.word);
        }
        for (const MissedQuestion& question : book->questions()) {
            // The stored line is turned into a record to show its question and answer; the line
            // itself stays the row's key.
            const QuestionRecord record = questionRecord(question.line.toStdString(), 0);
            questionRows.push_back({decodeGbk(record.question), decodeGbk(record.answer),
                                    QString::number(question.misses),
                                    shortTime(question.lastMissed)});
            questionKeys.push_back(question.line);
        }
    }
    m_wordsModel->setRows(std::move(wordRows), std::move(wordKeys));
    m_questionsModel->setRows(std::move(questionRows), std::move(questionKeys));
    // A book that failed to open shows its problem in red and disables every button. An open book
    // shows nothing here; its troubles go through tellNewProblem.
    const bool open = book != nullptr && book->isOpen();
    m_problem->setText(book == nullptr ? QStringLiteral("没有错词本。")
                                       : (open ? QString() : book->problem()));
    m_problem->setVisible(!m_problem->text().isEmpty());
    for (QPushButton* button :
         {m_removeWord, m_removeAllWords, m_export, m_removeQuestion, m_removeAllQuestions}) {
        button->setEnabled(open);
    }
    if (book != nullptr) {
        // Problems are told once, so a repeated refresh repeats no message.
        tellNewProblem(*book, applicationMessages());
    }
}

void MistakeBookWindow::removeWord() {
    // A negative row is treated as no selection, and the learner is asked to pick one.
    const int row = selectedRow(*m_words);
    if (row < 0) {
        applicationMessages().showMessage(QStringLiteral("请先在错词中选定要删除的单词"));
        return;
    }
    // The key is read before asking, so the question names the selected word; the lambda's
    // reference to word is used before changeAfterAsking returns.
    const QByteArray word = m_wordsModel->key(row);
    changeAfterAsking(QStringLiteral("确定从错词本中删去“%1”吗？").arg(fromCourse(word)),
                      [&word](MistakeBook& book) { book.removeWord(word); });
}

void MistakeBookWindow::removeAllWords() {
    // An empty list has nothing to remove, so the learner is not asked.
    if (m_wordsModel->rowCount() > 0) {
        changeAfterAsking(QStringLiteral("确定删去错词本中的全部单词吗？"),
                          [](MistakeBook& book) { book.removeAllWords(); });
    }
}

void MistakeBookWindow::removeQuestion() {
    const int row = selectedRow(*m_questions);
    if (row < 0) {
        applicationMessages().showMessage(QStringLiteral("请先在错题中选定要删除的试题"));
        return;
    }
    // A question is removed by its stored line, its key in the book.
    const QByteArray line = m_questionsModel->key(row);
    changeAfterAsking(QStringLiteral("确定从错词本中删去这道题吗？"),
                      [&line](MistakeBook& book) { book.removeQuestion(line); });
}

void MistakeBookWindow::removeAllQuestions() {
    if (m_questionsModel->rowCount() > 0) {
        changeAfterAsking(QStringLiteral("确定删去错词本中的全部试题吗？"),
                          [](MistakeBook& book) { book.removeAllQuestions(); });
    }
}

// The words as CSV through the standard save dialog.
void MistakeBookWindow::exportWords() {
    MistakeBook* book = m_book();
    // The suggestion is 错词本.csv in the Documents folder; the learner may choose any path.
    const QString suggested = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              QStringLiteral("/错词本.csv");
    const std::optional<QString> path = m_dialogs.saveFile(suggested);
    // A cancelled dialog ends the export without a message.
    if (!path) {
        return;
    }
    // saveWordsCsv returns an empty string on success, or the reason, shown as an error.
    if (const QString failure = book->saveWordsCsv(*path); !failure.isEmpty()) {
        applicationMessages().showError(failure);
        return;
    }
    // The count comes from the table as the last refresh read it, not from the file just written.
    applicationMessages().showMessage(QStringLiteral("已将 %1 个错词导出到 %2")
                                          .arg(m_wordsModel->rowCount())
                                          .arg(QDir::toNativeSeparators(*path)));
}

} // namespace quorvella
