/*
 * Builds the mock-test window and keeps it in step with the MockTest and QuestionBank it owns. The
 * window is the test's observer: row changes go to the list model, and each display change
 * re-renders the pane, the option buttons, the status line and the list's selection from the
 * test's state. The learner's actions go the other way, each handler calling one method of the
 * test or the bank. While rendering, m_rendering is set, so that the signals the rendering itself
 * causes are not taken for the learner's actions.
 */
#include "mocktest/mock_test_window.h"

#include "core/gbk_codec.h"
#include "core/message_port.h"
#include "core/push_button.h"
#include "core/report_table.h"
#include "core/scrolling_display.h"
#include "core/selectable_label.h"
#include "core/wrapping_radio_button.h"
#include "mocktest/question_list_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace quorvella {

namespace {

// The generation pane starts this wide; the learner can drag the splitter.
constexpr int kGenerationPaneWidth = 500;
// Starting widths, in pixels, of the number column and the question column.
constexpr int kNumberColumnWidth = 50;
constexpr int kQuestionColumnWidth = 400;

// A label that shows a text of the test as it stands (never as rich text); a screen reader reads
// its text, and its description says what it is.
QLabel* makeDisplay(const QString& name, const QString& description, QWidget* parent) {
    // The text starts empty; renderDisplay fills it from the test's pane.
    auto* label = new SelectableLabel(QString(), parent);
    label->setObjectName(name);
    label->setAccessibleDescription(description);
    return label;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    // WindowText is the role a label paints its text with, so only the text colour changes.
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QFont sizedFont(const QFont& base, int pixelSize, bool bold) {
    // A copy of the window's font with only its size and weight changed.
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A caption for a button: an "&" of the text is shown, not taken for a shortcut mark.
QString buttonCaption(const QString& text) {
    // Example: an option "A&B" becomes "A&&B", which the button shows as "A&B".
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

TForm7::TForm7(DataFolder folder, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(folder)), m_test(applicationMessages()),
      m_bank(m_folder, applicationMessages()) {
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Tamsora（模拟练习）"));
    resize(800, 600);
    // The model must exist before buildLayout, which hands it to the list view.
    m_model = new QuestionListModel(m_test, this);
    buildLayout();
    // The observer is set only once the widgets exist, since its callbacks render into them.
    m_test.setObserver(this);
    // The bank's size and group can change from its side; the combo boxes then follow.
    m_bank.setChangeHandler([this] { renderChoices(); });
    // The first rendering shows the initial state, before any change has been reported.
    renderChoices();
    renderDisplay();
}

TForm7::~TForm7() {
    // From here on, the test's changes reach no window.
    m_test.setObserver(nullptr);
}

void TForm7::FormCreate() {}

void TForm7::buildLayout() {
    // statusBar() creates the bar at the bottom of the window, which stays empty.
    statusBar(); // nothing writes to it

    Splitter1 = new PaneSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addPane(buildGenerationPane());
    Splitter1->addPane(buildAnswerPane());
    Splitter1->setSidePane(0, kGenerationPaneWidth);
    setCentralWidget(Splitter1);

    // Connected only once both panes are built, because every sender is made by one of them.
    connectHandler(ComboBox2, &QComboBox::currentIndexChanged, this, &TForm7::ComboBox2Change);
    connectHandler(ComboBox3, &QComboBox::currentIndexChanged, this, &TForm7::ComboBox3Change);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm7::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm7::Button2Click);
    connectHandler(Button9, &QPushButton::clicked, this, &TForm7::Button9Click);
    // The selection model exists only after setModel in buildGenerationPane.
    connectHandler(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &TForm7::ListView1SelectItem);
    // Button i answers letter i: m_options[0] is A and m_options[3] is D.
    connectHandler(m_options[0], &QRadioButton::toggled, this, &TForm7::RadioButton1Click);
    connectHandler(m_options[1], &QRadioButton::toggled, this, &TForm7::RadioButton2Click);
    connectHandler(m_options[2], &QRadioButton::toggled, this, &TForm7::RadioButton3Click);
    connectHandler(m_options[3], &QRadioButton::toggled, this, &TForm7::RadioButton4Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm7::Button3Click);
    connectHandler(Button4, &QPushButton::clicked, this, &TForm7::Button4Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm7::Button5Click);
    connectHandler(Button6, &QPushButton::clicked, this, &TForm7::Button6Click);
    connectHandler(CheckBox1, &QCheckBox::toggled, this, &TForm7::CheckBox1Click);
    connectHandler(Button7, &QPushButton::clicked, this, &TForm7::Button7Click);
    connectHandler(redoButton, &QPushButton::clicked, this, &TForm7::redoClick);
    connectHandler(Button8, &QPushButton::clicked, this, &TForm7::Button8Click);
}

QWidget* TForm7::buildGenerationPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 2, 4);

    auto* generate = new QGroupBox(QStringLiteral("生成试题"), pane);
    generate->setObjectName(QStringLiteral("GroupBox1"));
    auto* rows = new QGridLayout(generate);
    auto* bankSize = new QLabel(QStringLiteral("题库中共有150题可供选择"), generate);
    bankSize->setObjectName(QStringLiteral("Label1"));
    // Spans all three columns, above the combo boxes and their buttons.
    rows->addWidget(bankSize, 0, 0, 1, 3);

    auto* sizeCaption = new QLabel(QStringLiteral("生成试题数量："), generate);
    ComboBox2 = new QComboBox(generate);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setAccessibleName(QStringLiteral("生成试题数量"));
    // The items follow QuestionBank's order, so an index here is the position sizeChanged and
    // sizePosition use.
    ComboBox2->addItems(QuestionBank::sizeItems());
    sizeCaption->setBuddy(ComboBox2);
    rows->addWidget(sizeCaption, 1, 0);
    rows->addWidget(ComboBox2, 1, 1);

    auto* groupCaption = new QLabel(QStringLiteral("请选择试题组："), generate);
    ComboBox3 = new QComboBox(generate);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setAccessibleName(QStringLiteral("请选择试题组"));
    ComboBox3->addItems(QuestionBank::groupItems());
    groupCaption->setBuddy(ComboBox3);
    rows->addWidget(groupCaption, 2, 0);
    rows->addWidget(ComboBox3, 2, 1);

    Button1 = makeButton(QStringLiteral("Button1"), QStringLiteral("生成试题"), generate);
    Button2 = makeButton(QStringLiteral("Button2"), QStringLiteral("清除试题"), generate);
    rows->addWidget(Button1, 1, 2);
    rows->addWidget(Button2, 2, 2);
    // Only the combo boxes' column grows with the pane.
    rows->setColumnStretch(1, 1);
    layout->addWidget(generate);

    auto* drawn = new QGroupBox(QStringLiteral("本次测试试题"), pane);
    drawn->setObjectName(QStringLiteral("GroupBox2"));
    ListView1 = new QTableView(drawn);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setAccessibleName(QStringLiteral("本次测试试题"));
    // The model reads the test's rows, so the list follows MockTest through rowsAboutToChange and
    // rowsChanged.
    ListView1->setModel(m_model);
    setUpReportTable(*ListView1);
    ListView1->setColumnWidth(QuestionListModel::NumberColumn, kNumberColumnWidth);
    // The questions take the rest of the list's width.
    fillWidthWithLastColumn(*ListView1, kQuestionColumnWidth);
    (new QVBoxLayout(drawn))->addWidget(ListView1);
    // Stretch 1: the list takes the height the generation group leaves.
    layout->addWidget(drawn, 1);
    return pane;
}

QWidget* TForm7::buildAnswerPane() {
    auto* pane = new QWidget(this);
    pane->setObjectName(QStringLiteral("Panel2"));
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 4, 4, 4);

    Panel3 = makeDisplay(QStringLiteral("Panel3"), QStringLiteral("题号"), pane);
    Panel3->setFrameShape(QFrame::Panel);
    Panel3->setFrameShadow(QFrame::Raised);
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setFont(sizedFont(font(), 22, true));
    Panel3->setMinimumHeight(44);
    setTextColour(Panel3, QColor(0xFF, 0x00, 0xFF)); // fuchsia
    layout->addWidget(Panel3);

    auto* content = new QGroupBox(QStringLiteral("试题内容"), pane);
    Label2 = makeDisplay(QStringLiteral("Label2"), QStringLiteral("试题内容"), content);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(sizedFont(font(), 20, true));
    // The question takes the palette's highlight colour, so it follows the style in use.
    setTextColour(Label2, palette().color(QPalette::Highlight));
    // A long question or explanation wraps and scrolls within its box.
    (new QVBoxLayout(content))->addWidget(new ScrollingDisplay(Label2, content));
    // The question box gets twice the spare height of the explanation box (stretches 2 and 1).
    layout->addWidget(content, 2);

    auto* options = new QGroupBox(QStringLiteral("试题选项"), pane);
    auto* optionRows = new QVBoxLayout(options);
    const QString letters[] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                               QStringLiteral("D")};
    for (int i = 0; i < 4; ++i) {
        // The letters are only the first captions; renderDisplay replaces them with the pane's
        // captions.
        auto* option = new WrappingRadioButton(letters[i], options);
        option->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        option->setAccessibleName(letters[i]);
        option->setFont(sizedFont(font(), 17, false));
        // A long option wraps onto further lines rather than widening the pane.
        optionRows->addWidget(option);
        m_options[std::size_t(i)] = option;
    }
    layout->addWidget(options);

    auto* moves = new QHBoxLayout;
    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("第一道"), pane);
    Button4 = makeButton(QStringLiteral("Button4"), QStringLiteral("上一道"), pane);
    Button5 = makeButton(QStringLiteral("Button5"), QStringLiteral("下一道"), pane);
    Button6 = makeButton(QStringLiteral("Button6"), QStringLiteral("最后一道"), pane);
    CheckBox1 = new QCheckBox(QStringLiteral("显示解释与答案"), pane);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    // The moves and the check box share one row, kept to the left by the stretch after them.
    for (QWidget* control : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4),
                             static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button6),
                             static_cast<QWidget*>(CheckBox1)}) {
        moves->addWidget(control);
    }
    moves->addStretch();
    layout->addLayout(moves);

    auto* explanation = new QGroupBox(QStringLiteral("试题解释"), pane);
    Label5 = makeDisplay(QStringLiteral("Label5"), QStringLiteral("试题解释"), explanation);
    Label5->setWordWrap(true);
    Label5->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label5->setFont(sizedFont(font(), 16, false));
    setTextColour(Label5, Qt::red);
    (new QVBoxLayout(explanation))->addWidget(new ScrollingDisplay(Label5, explanation));
    layout->addWidget(explanation, 1);

    auto* answer = new QGroupBox(QStringLiteral("正确答案"), pane);
    Label6 = makeDisplay(QStringLiteral("Label6"), QStringLiteral("正确答案"), answer);
    Label6->setFont(sizedFont(font(), 32, true));
    setTextColour(Label6, Qt::red);
    (new QVBoxLayout(answer))->addWidget(Label6);
    layout->addWidget(answer);
    // The two labels keep their room while hidden, so that the pane does not jump.
    for (QLabel* label : {Label5, Label6}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }

    StaticText1 = makeDisplay(QStringLiteral("StaticText1"), QStringLiteral("测试状态"), pane);
    StaticText1->setFrameShape(QFrame::Panel);
    StaticText1->setFrameShadow(QFrame::Sunken);
    StaticText1->setFont(sizedFont(font(), 16, true));
    StaticText1->setMinimumHeight(30);
    setTextColour(StaticText1, Qt::red);
    layout->addWidget(StaticText1);

    auto* bottom = new QHBoxLayout;
    // The learner's book, where a book is kept.
    bookButton = makeButton(QStringLiteral("bookButton"), QStringLiteral("错词本"), pane);
    // Hidden until setBookOpener gives it something to open; redoButton waits for setBookSource in
    // the same way.
    bookButton->hide();
    bottom->addWidget(bookButton);
    redoButton = makeButton(QStringLiteral("redoButton"), QStringLiteral("重做错题"), pane);
    redoButton->hide();
    bottom->addWidget(redoButton);
    Button7 = makeButton(QStringLiteral("Button7"), QStringLiteral("已做完试题"), pane);
    Button8 = makeButton(QStringLiteral("Button8"), QStringLiteral("清除本次结果"), pane);
    Button9 = makeButton(QStringLiteral("Button9"), QStringLiteral("退出关闭"), pane);
    // The stretch pushes Button7, Button8 and Button9 to the right, away from the book buttons.
    bottom->addStretch();
    for (QPushButton* button : {Button7, Button8, Button9}) {
        bottom->addWidget(button);
    }
    layout->addLayout(bottom);
    return pane;
}

void TForm7::setBookSource(BookSource source) {
    m_test.setBookSource(std::move(source));
    // Redoing missed questions needs a book, so the button appears only once a source is set.
    redoButton->show();
}

void TForm7::setBookOpener(std::function<void()> open) {
    // Each call adds another connection, so a click runs every opener given.
    connect(bookButton, &QPushButton::clicked, this, std::move(open));
    bookButton->show();
}

// Showing the logic's state.

void TForm7::renderChoices() {
    // setCurrentIndex emits currentIndexChanged; while m_rendering is set, ComboBox2Change and
    // ComboBox3Change leave the bank alone, and the rollback restores the old value on return.
    const QScopedValueRollback rendering(m_rendering, true);
    ComboBox2->setCurrentIndex(m_bank.sizePosition());
    ComboBox3->setCurrentIndex(m_bank.groupPosition());
}

void TForm7::renderDisplay() {
    const QScopedValueRollback rendering(m_rendering, true);
    const TestPane& pane = m_test.pane();
    Panel3->setText(pane.numberLine);
    // The test keeps GBK bytes; only the labels see decoded text.
    Label2->setText(decodeGbk(pane.question));
    for (std::size_t i = 0; i < 4; ++i) {
        QRadioButton* option = m_options[i];
        const QString caption = decodeGbk(pane.optionCaptions[i]);
        option->setText(buttonCaption(caption));
        // The accessible name is the caption without the doubled "&".
        option->setAccessibleName(caption);
        // An exclusive button cannot be unchecked by itself; the checks are set one by one.
        option->setAutoExclusive(false);
        // With checked at -1, all four buttons end up unchecked.
        option->setChecked(pane.checked == int(i));
        // With no question current there is nothing to answer.
        option->setEnabled(m_test.answerable());
    }
    // Exclusive again, so a learner's click still unchecks the other three.
    for (QRadioButton* option : m_options) {
        option->setAutoExclusive(true);
    }
    Label6->setText(decodeGbk(pane.answer));
    Label5->setText(decodeGbk(pane.explanation));
    // Setting the box emits toggled, which CheckBox1Click ignores while rendering.
    CheckBox1->setChecked(pane.answerShown);
    Label5->setVisible(pane.answerShown);
    Label6->setVisible(pane.answerShown);
    StaticText1->setText(m_test.status());

    // Selecting the current row emits selectionChanged; ListView1SelectItem ignores it while
    // m_rendering is set, so select is not called back.
    showSelectedRow(*ListView1, m_test.current());
}

void TForm7::rowsAboutToChange() {
    m_model->rowsAboutToChange();
}

void TForm7::rowsChanged() {
    m_model->rowsChanged();
}

void TForm7::displayChanged() {
    // Grading marks can change with any display change, such as after grade or choose, so the
    // list's marks are refreshed before the pane is rendered.
    m_model->marksChanged();
    renderDisplay();
}

// Drawing and clearing.

void TForm7::ComboBox2Change() {
    // Only an index the learner chose reaches the bank, not one set by renderChoices.
    if (!m_rendering) {
        m_bank.sizeChanged(ComboBox2->currentIndex());
    }
}

void TForm7::ComboBox3Change() {
    if (!m_rendering) {
        m_bank.groupChanged(ComboBox3->currentIndex());
    }
}

void TForm7::Button1Click() {
    // The bank fills the test's rows; the window sees them through its observer calls.
    m_bank.draw(m_test);
}

void TForm7::redoClick() {
    m_test.drawFromBook();
}

void TForm7::Button2Click() {
    m_test.clear();
}

void TForm7::Button9Click() {
    // Cleared before closing, so the window holds no test if it is shown again.
    m_test.clear();
    close();
}

// Taking the test.

void TForm7::ListView1SelectItem() {
    if (m_rendering) {
        return;
    }
    // select takes any index out of range, -1 included, as no current row.
    m_test.select(selectedRow(*ListView1));
}

void TForm7::RadioButton1Click() {
    // toggled fires both for the button losing its check and for the one taking it; only the one
    // now checked makes a choice.
    if (m_options[0]->isChecked() && !m_rendering) {
        m_test.choose(MockTest::A);
    }
}

void TForm7::RadioButton2Click() {
    if (m_options[1]->isChecked() && !m_rendering) {
        m_test.choose(MockTest::B);
    }
}

void TForm7::RadioButton3Click() {
    if (m_options[2]->isChecked() && !m_rendering) {
        m_test.choose(MockTest::C);
    }
}

void TForm7::RadioButton4Click() {
    if (m_options[3]->isChecked() && !m_rendering) {
        m_test.choose(MockTest::D);
    }
}

void TForm7::Button3Click() {
    m_test.first();
}

void TForm7::Button4Click() {
    m_test.previous();
}

void TForm7::Button5Click() {
    m_test.next();
}

void TForm7::Button6Click() {
    m_test.last();
}

void TForm7::CheckBox1Click() {
    // renderDisplay sets the box too; only the learner's toggle changes the test.
    if (!m_rendering) {
        m_test.setAnswerShown(CheckBox1->isChecked());
    }
}

void TForm7::Button7Click() {
    // grade reports by message and, when an answer is missing, makes that row current, which the
    // observer shows.
    m_test.grade();
}

void TForm7::Button8Click() {
    // The buttons keep their checks after this; the blanks show once a row is selected again.
    m_test.resetAnswers();
}

} // namespace quorvella
