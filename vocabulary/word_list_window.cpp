/*
 * Builds the controls that the new-word and review windows share and routes their signals to
 * handlers that act on the window's WordGroupStudy, rendering after each one. The constructor
 * makes the speech engine, chooser and reading settings. buildWordList must come next, because the
 * handlers, render and the read-after-me callback all dereference m_study, which it sets. render
 * copies the count into Edit2 only when the count-write counter has moved, then shows the
 * selection and tells the read-after-me panel.
 */
#include "vocabulary/word_list_window.h"

#include "core/gbk_codec.h"
#include "core/pane_splitter.h"
#include "core/push_button.h"
#include "vocabulary/word_widgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvella {

// spe is made from the factory in the initialiser list, before the body, because the body and
// ReadingSettingsGroup use it by reference.
WordListWindow::WordListWindow(const SpeechEngineFactory& makeEngine, DataFolder folder,
                               WindowKind kind, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(folder)), spe(makeEngine()) {
    resize(800, 600);
    spe->setObjectName(QStringLiteral("spe"));
    m_chooser = new GroupChooser(this);
    m_readingSettings = new ReadingSettingsGroup(*spe, kind, this);
}

WordListWindow::~WordListWindow() = default;

void WordListWindow::buildWordList(WordGroupStudy& study, std::vector<WordColumn> columns) {
    m_study = &study;
    m_listBox = new QGroupBox(QStringLiteral("单词列表"), this);
    // WordList cannot be copied, so the model works on the study's own list and follows its
    // observer calls.
    m_model = new WordListModel(study.groups().words(), std::move(columns), this);
    ListView1 = new WordTableView(m_model, m_listBox);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("单词列表"));
    (new QVBoxLayout(m_listBox))->addWidget(ListView1);

    Button1 = makeButton(QStringLiteral("Button1"), QStringLiteral("第一个"), this);
    Button7 = makeButton(QStringLiteral("Button7"), QStringLiteral("上一个"), this);
    Button8 = makeButton(QStringLiteral("Button8"), QStringLiteral("下一个"), this);
    Button9 = makeButton(QStringLiteral("Button9"), QStringLiteral("最后一个"), this);
    Edit2 = makeCountField(QStringLiteral("Edit2"), this);
    m_wordPanel = new WordPanel(this);
    // The callback asks for the word when 跟读 needs it, so it follows later moves; wordToReadAfter
    // is virtual, so a window can offer another word.
    m_readAfterMe = new ReadAfterMePanel(
        *spe, [this] { return wordToReadAfter(); }, ReadAfterMePanel::systemMicrophone(), this);

    connectShown(m_chooser, &GroupChooser::groupDoubleClicked, &WordListWindow::ListBox2DblClick);
    connectShown(Button1, &QPushButton::clicked, &WordListWindow::Button1Click);
    connectShown(Button7, &QPushButton::clicked, &WordListWindow::Button7Click);
    connectShown(Button8, &QPushButton::clicked, &WordListWindow::Button8Click);
    connectShown(Button9, &QPushButton::clicked, &WordListWindow::Button9Click);
    // The combo box and the table pass their signal's argument to the handler, so they use
    // connectRendered directly rather than connectShown.
    connectRendered(m_chooser->ComboBox2, &QComboBox::currentIndexChanged, this,
                    &WordListWindow::ComboBox2Change, &WordListWindow::render);
    connectRendered(ListView1, &WordTableView::rowSelected, this,
                    &WordListWindow::ListView1SelectItem, &WordListWindow::render);
}

std::optional<ReadAfterMePanel::WordToSay> WordListWindow::wordToReadAfter() const {
    return wordToSayAt(m_study->words().selected());
}

std::optional<ReadAfterMePanel::WordToSay> WordListWindow::wordToSayAt(int row) const {
    const WordList& words = m_study->words();
    if (row < 0 || row >= words.size()) {
        return std::nullopt;
    }
    // Field 1 is decoded from GBK and trimmed; a record without fields gives the blank " ", which
    // trims to empty, so that row has no word to say.
    const auto wordAt = [&words](int at) { return decodeGbk(words.at(at).field(1)).trimmed(); };
    ReadAfterMePanel::WordToSay said{wordAt(row), {}};
    if (said.word.isEmpty()) {
        return std::nullopt;
    }
    // Competitors are the nearest other rows, up to the checker's limit: row 4 of 6 with a limit
    // of 3 gives rows 5, 3 and 2.
    for (const int other : rowsAround(words.size(), row, int(WordChecker::kMostCompetitors))) {
        said.competitors.append(wordAt(other));
    }
    return said;
}

QHBoxLayout* WordListWindow::makeMoveRow(QWidget* extra) const {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : {Button1, Button7, Button8, Button9}) {
        row->addWidget(button);
    }
    if (extra) {
        row->addWidget(extra);
    }
    row->addStretch();
    auto* countCaption = new QLabel(QStringLiteral("单词数："), Edit2->parentWidget());
    countCaption->setBuddy(Edit2);
    row->addWidget(countCaption);
    row->addWidget(Edit2);
    return row;
}

void WordListWindow::setPanels(QWidget* mainArea, QWidget* sidePanel) {
    auto* splitter = new PaneSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->addPane(mainArea);
    splitter->addPane(sidePanel);
    // The side panel starts 208 pixels wide and keeps its width when the window grows.
    splitter->setSidePane(1, kSidePanelWidth);
    setCentralWidget(splitter);
}

void WordListWindow::orderTabStops(std::initializer_list<QWidget*> controls) {
    std::vector<QWidget*> order = {
        m_chooser->ComboBox2, m_chooser->ListBox2, ListView1, Button1, Button7, Button8, Button9};
    order.insert(order.end(), controls);
    const std::vector<QWidget*> settings = m_readingSettings->tabStops();
    order.insert(order.end(), settings.begin(), settings.end());
    // Consecutive pairs are chained, so a window's controls sit between the move buttons and the
    // reading settings.
    for (std::size_t i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void WordListWindow::FormCreate() {
    // A group list that cannot be read ends the handler: the reading settings stay as they are.
    m_study->groups().loadGroupList();
    m_chooser->showGroups(m_study->groups().groupList());
    m_readingSettings->fill();
}

void WordListWindow::ComboBox2Change(int index) {
    // Index 0 is ByLesson; any other index, including -1, is ByLetter.
    m_study->groups().setMode(index == 0 ? GroupingMode::ByLesson : GroupingMode::ByLetter);
    m_chooser->showGroups(m_study->groups().groupList());
}

void WordListWindow::ListBox2DblClick() {
    // With no entry selected this is -1, and openGroup throws after clearing the word list; the
    // render that follows still shows the cleared list.
    m_study->groups().openGroup(m_chooser->selectedGroup());
}

void WordListWindow::ListView1SelectItem(int row) {
    m_study->select(row);
}

void WordListWindow::moveClick(Move move) {
    if (m_study->move(move)) {
        ListView1->setFocus();
    }
}

void WordListWindow::Button1Click() {
    moveClick(Move::First);
}

void WordListWindow::Button7Click() {
    moveClick(Move::Previous);
}

void WordListWindow::Button8Click() {
    moveClick(Move::Next);
}

void WordListWindow::Button9Click() {
    moveClick(Move::Last);
}

// The count field is the learner's to type in as well: it is written only when a scan or search
// has written the count since the last showing, and then whatever the field holds.
void WordListWindow::render() {
    const WordGroups& groups = m_study->groups();
    // m_shownCountWrites starts at 0, like the groups' write counter, so the field keeps its first
    // "0" until a scan or search writes the count.
    if (groups.countWrites() != m_shownCountWrites) {
        m_shownCountWrites = groups.countWrites();
        Edit2->setText(QString::number(groups.count()));
    }
    // showSelectedRow blocks the table's signals, so showing the selection here does not run
    // ListView1SelectItem again.
    ListView1->showSelectedRow(m_study->words().selected());
    m_readAfterMe->wordChanged();
}

void WordListWindow::hideEvent(QHideEvent* event) {
    // A closed window neither speaks nor listens.
    m_readAfterMe->session().cancel();
    QMainWindow::hideEvent(event);
}

} // namespace quorvella
