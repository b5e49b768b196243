/*
 * Builds the word bank window and passes each control's event to WordBankBrowser, which owns the
 * list, the displays, the count and the timer rules. The left pane holds bank, range, search and
 * automatic-reading settings; the right pane holds the list, the move buttons and the word and
 * meaning displays. Each connection names render alongside its handler, and render copies the
 * browser's count, displays and selected row into the widgets. Messages from the browser pass
 * through Messages, which renders first so that the widgets already show the state reached when
 * the message appears.
 */
#include "vocabulary/word_bank_window.h"

#include "core/gbk_codec.h"
#include "core/push_button.h"
#include "core/scrolling_display.h"
#include "core/selectable_label.h"
#include "vocabulary/word_widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace quorvella {

namespace {

// The three list columns, built once on the first call; the reference returned stays valid for the
// program's life.
const std::vector<WordColumn>& bankColumns() {
    static const std::vector<WordColumn> columns = {
        {QStringLiteral("序号"), 0, 0, Qt::AlignLeft},
        {QStringLiteral("单词"), 1, 150, Qt::AlignHCenter},
        {QStringLiteral("词义"), 2, 250, Qt::AlignLeft},
    };
    return columns;
}

// A pick-only box: the learner chooses one of its items and types nothing.
QComboBox* makeChoice(const QString& name, const QString& caption, const QStringList& items,
                      QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    box->setEditable(false);
    box->addItems(items);
    // Every box starts with its first item, so "设置" with untouched boxes lists the first bank from
    // "A" to "A".
    box->setCurrentIndex(0);
    return box;
}

// Names in the order of wordBanks(), so a box's currentIndex is the 0-based bank index that list()
// and search() take.
QStringList bankNames() {
    QStringList names;
    for (const WordBank& bank : wordBanks()) {
        names << bank.name;
    }
    return names;
}

// The 26 capitals 'A' to 'Z' for the range boxes; the browser lowers them before comparing.
QStringList letters() {
    QStringList letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        letters << QString(QLatin1Char(letter));
    }
    return letters;
}

// The buddy lets the caption's mnemonic move the focus to the box it names.
QLabel* makeCaption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

QLabel* makeDisplay(const QString& name, const QString& role, const QFont& font, QWidget* parent) {
    // Starts as " ", the same blank the browser's displays hold before any word is shown.
    auto* label = new SelectableLabel(QStringLiteral(" "), parent);
    label->setObjectName(name);
    label->setAccessibleDescription(role); // a screen reader reads the shown text itself
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}

} // namespace

// Without this render, the message would appear over widgets that still show the state from before
// the handler began.
void TForm8::Messages::showMessage(const QString& text) {
    m_window.render();
    applicationMessages().showMessage(text);
}

// Errors are passed on without rendering first.
void TForm8::Messages::showError(const QString& text) {
    applicationMessages().showError(text);
}

void TForm8::Messages::showApplicationError(const QString& text) {
    applicationMessages().showApplicationError(text);
}

// m_browser is declared after spe1, m_timer and m_messages, so it is built after them; the engine
// it receives must already exist.
TForm8::TForm8(const SpeechEngineFactory& makeEngine, DataFolder folder, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(folder)), spe1(makeEngine()),
      m_browser(m_folder, *spe1, m_messages, m_timer) {
    setObjectName(QStringLiteral("TForm8"));
    setWindowTitle(QStringLiteral("英语词库"));
    resize(800, 600);
    spe1->setObjectName(QStringLiteral("spe1"));
    // A child of the window, found by its name as the controls are.
    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // The layout must come first: render writes to widgets that buildLayout creates, and those
    // pointers are null until then.
    buildLayout();
    render();
}

TForm8::~TForm8() = default;

void TForm8::buildLayout() {
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildLeftPane());
    layout->addWidget(buildRightPane(), 1);
    setCentralWidget(central);
    statusBar(); // never written

    // "Button1" first, then the controls as they stand from top to bottom, left to right.
    QWidget* const order[] = {Button1,   ComboBox1, ComboBox2, ComboBox3, CheckBox1,
                              Button2,   ComboBox4, Edit1,     Button3,   Edit2,
                              SpinEdit1, Button8,   Button9,   Button10,  ListView1,
                              Button4,   Button5,   Button6,   Button7};
    // Chains each pair of neighbours: 19 widgets give 18 calls, from Button1→ComboBox1 to
    // Button6→Button7.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    // Each button and timer signal runs its handler with render named beside it.
    connectRendered(Button2, &QPushButton::clicked, this, &TForm8::Button2Click, &TForm8::render);
    connectRendered(Button3, &QPushButton::clicked, this, &TForm8::Button3Click, &TForm8::render);
    connectRendered(ListView1, &WordTableView::rowSelected, this, &TForm8::ListView1SelectItem,
                    &TForm8::render);
    connectRendered(ListView1, &WordTableView::rowClicked, this, &TForm8::ListView1Click,
                    &TForm8::render);
    // Enter in the search text searches as "查找" does.
    connectRendered(Edit1, &QLineEdit::returnPressed, this, &TForm8::Button3Click, &TForm8::render);
    connectRendered(Button4, &QPushButton::clicked, this, &TForm8::Button4Click, &TForm8::render);
    connectRendered(Button5, &QPushButton::clicked, this, &TForm8::Button5Click, &TForm8::render);
    connectRendered(Button6, &QPushButton::clicked, this, &TForm8::Button6Click, &TForm8::render);
    connectRendered(Button7, &QPushButton::clicked, this, &TForm8::Button7Click, &TForm8::render);
    connectRendered(Button8, &QPushButton::clicked, this, &TForm8::Button8Click, &TForm8::render);
    connectRendered(&Timer1, &QTimer::timeout, this, &TForm8::Timer1Timer, &TForm8::render);
    connectRendered(Button9, &QPushButton::clicked, this, &TForm8::Button9Click, &TForm8::render);
    connectRendered(Button10, &QPushButton::clicked, this, &TForm8::Button10Click, &TForm8::render);
    connectRendered(Button1, &QPushButton::clicked, this, &TForm8::Button1Click, &TForm8::render);
    // Not rendered: setSpeaks changes nothing that the widgets show.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool ticked) { m_browser.setSpeaks(ticked); });
}

QWidget* TForm8::buildLeftPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* settings = new QGroupBox(QStringLiteral("单词设置"), pane);
    settings->setObjectName(QStringLiteral("GroupBox1"));
    auto* settingsGrid = new QGridLayout(settings);
    ComboBox1 =
        makeChoice(QStringLiteral("ComboBox1"), QStringLiteral("单词库"), bankNames(), settings);
    ComboBox2 = makeChoice(QStringLiteral("ComboBox2"), QStringLiteral("从"), letters(), settings);
    ComboBox3 = makeChoice(QStringLiteral("ComboBox3"), QStringLiteral("到"), letters(), settings);
    // Both range boxes share the description, so a screen reader gives "从" or "到" as the name and
    // "范围" as the role.
    ComboBox2->setAccessibleDescription(QStringLiteral("范围"));
    ComboBox3->setAccessibleDescription(QStringLiteral("范围"));
    CheckBox1 = new QCheckBox(QStringLiteral("是否发音"), settings);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    CheckBox1->setChecked(true);
    Button2 = makeButton(QStringLiteral("Button2"), QStringLiteral("设置"), settings);
    settingsGrid->addWidget(makeCaption(QStringLiteral("单词库："), ComboBox1, settings), 0, 0);
    settingsGrid->addWidget(ComboBox1, 0, 1, 1, 4);
    settingsGrid->addWidget(makeCaption(QStringLiteral("范 围："), ComboBox2, settings), 1, 0);
    settingsGrid->addWidget(makeCaption(QStringLiteral("从"), ComboBox2, settings), 1, 1);
    settingsGrid->addWidget(ComboBox2, 1, 2);
    settingsGrid->addWidget(makeCaption(QStringLiteral("到"), ComboBox3, settings), 1, 3);
    settingsGrid->addWidget(ComboBox3, 1, 4);
    settingsGrid->addWidget(CheckBox1, 2, 0, 1, 3);
    settingsGrid->addWidget(Button2, 2, 3, 1, 2);
    layout->addWidget(settings);

    auto* find = new QGroupBox(QStringLiteral("查找单词"), pane);
    find->setObjectName(QStringLiteral("GroupBox2"));
    auto* findGrid = new QGridLayout(find);
    ComboBox4 =
        makeChoice(QStringLiteral("ComboBox4"), QStringLiteral("单词库"), bankNames(), find);
    Edit1 = new QLineEdit(find);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("内容"));
    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("查找"), find);
    findGrid->addWidget(makeCaption(QStringLiteral("单词库："), ComboBox4, find), 0, 0);
    findGrid->addWidget(ComboBox4, 0, 1);
    findGrid->addWidget(makeCaption(QStringLiteral("内容："), Edit1, find), 1, 0);
    findGrid->addWidget(Edit1, 1, 1);
    findGrid->addWidget(Button3, 2, 1, Qt::AlignRight);
    layout->addWidget(find);

    auto* automatic = new QGroupBox(QStringLiteral("自动设置"), pane);
    automatic->setObjectName(QStringLiteral("GroupBox3"));
    auto* autoGrid = new QGridLayout(automatic);
    Edit2 = makeCountField(QStringLiteral("Edit2"), automatic);
    Edit2->setReadOnly(true); // written by the listings, never read
    // Bounded by the same constants that the browser clamps the delay to, so the box cannot offer
    // a value that gets clamped.
    SpinEdit1 = new SpinEdit(WordBankBrowser::kMinimumDelay, WordBankBrowser::kMaximumDelay,
                             WordBankBrowser::kInitialDelay, automatic);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setCaption(QStringLiteral("朗读延时"));
    SpinEdit1->setFixedWidth(60);
    Button8 = makeButton(QStringLiteral("Button8"), QStringLiteral("自动朗读"), automatic);
    Button9 = makeButton(QStringLiteral("Button9"), QStringLiteral("停止朗读"), automatic);
    autoGrid->addWidget(makeCaption(QStringLiteral("单词数："), Edit2, automatic), 0, 0);
    autoGrid->addWidget(Edit2, 0, 1, Qt::AlignLeft);
    autoGrid->addWidget(makeCaption(QStringLiteral("朗读延时："), SpinEdit1, automatic), 1, 0);
    autoGrid->addWidget(SpinEdit1, 1, 1, Qt::AlignLeft);
    autoGrid->addWidget(Button8, 2, 0);
    autoGrid->addWidget(Button9, 2, 1);
    layout->addWidget(automatic);

    layout->addStretch(1);
    Button10 = makeButton(QStringLiteral("Button10"), QStringLiteral("退出关闭"), pane);
    layout->addWidget(Button10);

    // As wide as its captions and boxes need, and no wider.
    pane->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return pane;
}

QWidget* TForm8::buildRightPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("Panel2"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);

    m_listBox = new QGroupBox(QStringLiteral("单词列表"), pane);
    m_listBox->setObjectName(QStringLiteral("GroupBox4"));
    // Made before the list, so that the list lies over it.
    Button1 = makeButton(QStringLiteral("Button1"), QStringLiteral("Button1"), m_listBox);
    // The model is built over the browser's own list, so the rows it shows change as the browser
    // fills or empties that list.
    m_model = new WordListModel(m_browser.words(), bankColumns(), this);
    ListView1 = new WordTableView(m_model, m_listBox);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("单词列表"));
    // Lets eventFilter move Button1 whenever the list is resized or moved.
    ListView1->installEventFilter(this);
    (new QVBoxLayout(m_listBox))->addWidget(ListView1);
    // Lowered again after the layout has added the list, so the list stays above it in stacking
    // order.
    Button1->lower();
    layout->addWidget(m_listBox, 3);

    auto* moves = new QHBoxLayout;
    Button4 = makeButton(QStringLiteral("Button4"), QStringLiteral("第一个"), pane);
    Button5 = makeButton(QStringLiteral("Button5"), QStringLiteral("上一个"), pane);
    Button6 = makeButton(QStringLiteral("Button6"), QStringLiteral("下一个"), pane);
    Button7 = makeButton(QStringLiteral("Button7"), QStringLiteral("最后一个"), pane);
    for (QPushButton* button : {Button4, Button5, Button6, Button7}) {
        moves->addWidget(button);
    }
    moves->addStretch();
    layout->addLayout(moves);

    auto* shown = new QFrame(pane);
    shown->setObjectName(QStringLiteral("Panel3"));
    shown->setFrameShape(QFrame::Panel);
    shown->setFrameShadow(QFrame::Sunken);
    auto* shownLayout = new QVBoxLayout(shown);
    StaticText1 = makeDisplay(QStringLiteral("StaticText1"), QStringLiteral("单词"),
                              wordDisplayFont(56), shown);
    // Only the word display is red; the meaning keeps the palette's default colour.
    QPalette red = StaticText1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    StaticText1->setPalette(red);
    QFont larger = font();
    larger.setPixelSize(24);
    StaticText2 = makeDisplay(QStringLiteral("StaticText2"), QStringLiteral("词义"), larger, shown);
    shownLayout->addWidget(StaticText1, 3);
    // A long meaning wraps and scrolls within its place.
    shownLayout->addWidget(new ScrollingDisplay(StaticText2, shown), 2);
    layout->addWidget(shown, 2);
    return pane;
}

// "Button1" lies under the middle of the list, where it is never seen.
void TForm8::placeButton1() {
    // The list and Button1 are both children of m_listBox, so the list's geometry and Button1's
    // position use the same coordinates.
    const QRect list = ListView1->geometry();
    // Never larger than the list: a 90×30 hint in a 400×300 list stays 90×30, and in a 60×20 list
    // it shrinks to 60×20.
    Button1->resize(Button1->sizeHint().boundedTo(list.size()));
    Button1->move(list.center() - Button1->rect().center());
    Button1->lower();
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    // Only resizes and moves of the list matter; other events and other objects pass straight
    // through.
    if (watched == ListView1 &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placeButton1();
    }
    // The base result is returned, so the list still receives the event.
    return QMainWindow::eventFilter(watched, event);
}

void TForm8::FormCreate() {
    m_browser.create();
}

void TForm8::closeEvent(QCloseEvent* event) {
    // Covers every way of closing, including the frame's close button, which runs no handler of
    // its own.
    m_browser.stopAutoReading();
    QMainWindow::closeEvent(event);
}

void TForm8::giveListFocus(bool give) {
    // A false result from the browser leaves the focus where it was, for example on the button
    // that was just clicked.
    if (give) {
        ListView1->setFocus();
    }
}

void TForm8::Button2Click() {
    // The bank index is the box position, and the letters are passed as GBK bytes because the
    // browser compares the lines it reads byte by byte.
    giveListFocus(m_browser.list(ComboBox1->currentIndex(), encodeGbk(ComboBox2->currentText()),
                                 encodeGbk(ComboBox3->currentText())));
}

void TForm8::Button3Click() {
    // The search text is passed as typed, with no trimming or change of case.
    giveListFocus(m_browser.search(ComboBox4->currentIndex(), encodeGbk(Edit1->text())));
}

void TForm8::ListView1SelectItem(int row) {
    m_browser.select(row);
}

void TForm8::ListView1Click(int row, int selectedAtPress) {
    m_browser.clickRow(row, selectedAtPress);
}

void TForm8::moveClick(Move move) {
    giveListFocus(m_browser.move(move));
}

void TForm8::Button4Click() {
    moveClick(Move::First);
}

void TForm8::Button5Click() {
    moveClick(Move::Previous);
}

void TForm8::Button6Click() {
    moveClick(Move::Next);
}

void TForm8::Button7Click() {
    moveClick(Move::Last);
}

void TForm8::Button8Click() {
    // The box value is passed unchanged; the browser also keeps it within 1 to 20 seconds.
    m_browser.startAutoReading(SpinEdit1->value());
}

void TForm8::Timer1Timer() {
    // A tick may move to the next word, so the list takes the focus whenever the browser asks for
    // it.
    giveListFocus(m_browser.tick());
}

void TForm8::Button9Click() {
    m_browser.stopAutoReading();
}

void TForm8::Button10Click() {
    m_browser.stopAutoReading();
    // close() leads to closeEvent, which stops the timer as well.
    close();
}

void TForm8::Button1Click() {
    close(); // closing stops automatic reading too
}

// Shows the state the browser is in.
void TForm8::render() {
    // The count box, both displays and the selected row all come from the browser; the view keeps
    // no copy of its own.
    Edit2->setText(QString::number(m_browser.count()));
    StaticText1->setText(decodeGbk(m_browser.wordDisplay()));
    StaticText2->setText(decodeGbk(m_browser.meaningDisplay()));
    ListView1->showSelectedRow(m_browser.words().selected());
}

} // namespace quorvella
