/*
 * Checks the shared pane widgets on real, shown windows: a splitter that sizes its panes only once
 * shown and can keep a side pane at a fixed width, a label whose text the mouse can select, a
 * report table whose last column fills the width left, a list that cuts long entries, and a radio
 * button whose caption wraps. Each test builds a small window, shows it, and waits until it is
 * exposed or active before checking anything. The sizes, tooltips and mouse handling under test
 * exist only on a shown window. The later waits (runUntil, toolTipComesUp) are there because
 * layouts and tips arrive through events.
 */
#include "core/item_text.h"
#include "core/pane_splitter.h"
#include "core/report_table.h"
#include "core/selectable_label.h"
#include "core/wrapping_radio_button.h"
#include "tests/support/item_view_checks.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace quorvella {
namespace {

// A pane that counts how often it is measured.
class MeasuredPane final : public QWidget {
public:
    // Both size hints add to the count, so a total of zero shows that nothing measured the pane.
    QSize sizeHint() const override {
        ++measured;
        return {80, 60};
    }
    QSize minimumSizeHint() const override {
        ++measured;
        return {40, 30};
    }
    // Mutable so that the const size hints can add to it.
    mutable int measured = 0;
};

// A 600 by 400 main window whose central widget is a horizontal splitter holding the two measured
// panes; nothing is shown until a test shows it.
struct SplitWindow {
    SplitWindow() {
        window.resize(600, 400);
        splitter = new PaneSplitter(Qt::Horizontal, &window);
        splitter->addPane(left);
        splitter->addPane(right);
        window.setCentralWidget(splitter);
    }
    QMainWindow window;
    PaneSplitter* splitter = nullptr;
    // The field initialisers run before the constructor body, so both panes exist when addPane is
    // called on them.
    MeasuredPane* left = new MeasuredPane;
    MeasuredPane* right = new MeasuredPane;
};

TEST(PaneSplitter, MeasuresNothingUntilShownThenShowsItsPanesAtTheirStartingSizes) {
    SplitWindow split;
    // -1 until the starting-sizes function has been called.
    int lengthGiven = -1;
    split.splitter->setStartingSizes([&](int length) {
        lengthGiven = length;
        // The right pane gets 150 and the left pane gets the rest less the handle; with a splitter
        // 600 wide and a 5-pixel handle, that is 445 and 150.
        return QList<int>{length - 150 - split.splitter->handleWidth(), 150};
    });
    // Setting the starting sizes measures nothing; the function is kept and used only at show.
    EXPECT_EQ(split.left->measured + split.right->measured, 0);
    EXPECT_EQ(split.splitter->count(), 2);

    split.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split.window));
    EXPECT_TRUE(split.left->isVisible());
    EXPECT_TRUE(split.right->isVisible());
    // The function was called with the splitter's own width once it was shown.
    EXPECT_EQ(lengthGiven, split.splitter->width());
    EXPECT_EQ(split.splitter->sizes().at(1), 150);
    EXPECT_EQ(split.right->width(), 150);

    // The learner's own sizes are kept when the window is shown again.
    split.splitter->setSizes({200, split.splitter->width() - 200 - split.splitter->handleWidth()});
    split.window.hide();
    split.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split.window));
    EXPECT_EQ(split.left->width(), 200);
}

TEST(PaneSplitter, APaneAddedOnceShownIsShownAtOnce) {
    SplitWindow split;
    split.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&split.window));
    auto* late = new QWidget;
    // Added after the first show, the pane must become visible now rather than wait for a later
    // show.
    split.splitter->addPane(late);
    EXPECT_TRUE(late->isVisible());
    EXPECT_EQ(split.splitter->count(), 3);
}

TEST(PaneSplitter, ASidePaneStartsAtItsWidthOnEitherSideAndKeepsItWhenTheWindowGrows) {
    // Both indexes are run, so the side pane works on the left and on the right.
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side);
        SplitWindow split;
        split.splitter->setSidePane(side, 150);
        split.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&split.window));
        MeasuredPane* sidePane = side == 0 ? split.left : split.right;
        MeasuredPane* mainPane = side == 0 ? split.right : split.left;
        EXPECT_EQ(sidePane->width(), 150);
        EXPECT_EQ(mainPane->width(), split.splitter->width() - 150 - split.splitter->handleWidth());

        const int widthBefore = split.splitter->width();
        // The 200 extra pixels must all go to the main pane; the side pane stays at 150.
        split.window.resize(800, 400);
        QApplication::processEvents();
        ASSERT_EQ(split.splitter->width(), widthBefore + 200);
        EXPECT_EQ(sidePane->width(), 150);
        EXPECT_EQ(mainPane->width(), split.splitter->width() - 150 - split.splitter->handleWidth());
        // Neither pane can be collapsed by dragging a handle.
        EXPECT_FALSE(split.splitter->isCollapsible(0));
        EXPECT_FALSE(split.splitter->isCollapsible(1));
    }
}

TEST(SelectableLabel, TheLearnerSelectsItsTextWithTheMouseOnceShown) {
    QWidget window;
    auto* label = new SelectableLabel(QStringLiteral("<b>abandon</b> 放弃"), &window);
    (new QVBoxLayout(&window))->addWidget(label);
    // The text is changed before showing; the later check shows that the new text is also taken as
    // plain text.
    label->setText(QStringLiteral("<b>abandon</b> 放弃, 遗弃"));
    window.resize(400, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(label->textFormat(), Qt::PlainText); // shown as it stands, tags and all

    // The press is 150 pixels left of the label's centre. The drag goes 300 pixels right in
    // 10-pixel steps and passes through the window handle, as the learner's mouse does.
    const QPoint left =
        label->mapTo(&window, QPoint(label->width() / 2 - 150, label->height() / 2));
    const QPoint right = left + QPoint(300, 0);
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, left);
    for (int x = 10; x <= 300; x += 10) {
        QTest::mouseMove(handle, left + QPoint(x, 0));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, right);
    EXPECT_FALSE(label->selectedText().isEmpty());
    // The selection must be a real part of the label's text, not some other string.
    EXPECT_TRUE(label->text().contains(label->selectedText()));
}

// A window of one control, shown and active, so that the mouse can bring up tooltips.
void showAlone(QMainWindow& window, QWidget* control, QSize size) {
    // Being an ASSERT inside a void helper, a failure returns only from here; the calling test
    // goes on.
    window.setCentralWidget(control);
    window.resize(size);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Long enough to overflow any column or list used below; the table and list tests both expect it
// back whole as a tooltip.
const QString kLongText = QStringLiteral("n. 特征；特色；专题报道 v. 以……为特色；由……主演；"
                                         "a meaning long enough to be cut in any column");

TEST(ReportTable, TheLastColumnFillsTheWidthLeftAndACutCellShowsItsWholeTextAsItsToolTip) {
    QStandardItemModel model(0, 2);
    model.appendRow({new QStandardItem("1"), new QStandardItem("short")});
    model.appendRow({new QStandardItem("2"), new QStandardItem(kLongText)});
    QMainWindow window;
    auto* table = new QTableView;
    table->setModel(&model);
    setUpReportTable(*table);
    table->setColumnWidth(0, 60);
    // Column 0 is 60 wide; the last column takes what is left, but never less than 150.
    fillWidthWithLastColumn(*table, 150);
    showAlone(window, table, {700, 300});
    QApplication::processEvents();
    // At 700 wide, the 60-pixel first column leaves well over 500 for the last column.
    EXPECT_GT(table->columnWidth(1), 500);
    EXPECT_TRUE(lastColumnFills(*table, 150));
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());

    // Narrower than the columns' widths: the last keeps its minimum, and the table scrolls.
    window.resize(180, 300);
    // At 180 wide, 60 + 150 no longer fits, so the last column stops at its 150 minimum.
    EXPECT_TRUE(runUntil([&] { return table->columnWidth(1) == 150; }));
    EXPECT_TRUE(runUntil([&] { return table->horizontalScrollBar()->isVisible(); }));
    window.resize(500, 300);
    EXPECT_TRUE(runUntil([&] { return bool(lastColumnFills(*table, 150)); }));
    // A first column made wider takes its width from the last.
    const int before = table->columnWidth(1);
    table->setColumnWidth(0, 100);
    // Widening column 0 from 60 to 100 takes exactly those 40 pixels from the last column.
    EXPECT_EQ(table->columnWidth(1), before - 40);

    // The short cell is shown whole, so it asks for no tooltip.
    EXPECT_EQ(toolTipAsked(*table, model.index(0, 1)), "");
    restMouse(table->viewport(), table->visualRect(model.index(1, 1)).center());
    EXPECT_TRUE(toolTipComesUp(kLongText));
}

TEST(ElidedList, ALongEntryIsCutAtTheListsEdgeAndShownWholeAsItsToolTip) {
    QMainWindow window;
    auto* list = new QListWidget;
    // The list's own tooltip, which an entry shown whole must keep.
    list->setToolTip("请双击选择");
    list->addItems({"Lesson 1", kLongText});
    elideListRows(*list);
    showAlone(window, list, {160, 200});
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    // The cut row ends inside the viewport instead of widening the list.
    EXPECT_LE(list->visualItemRect(list->item(1)).right(), list->viewport()->width());

    restMouse(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(toolTipComesUp(kLongText));
    // An entry shown whole keeps the list's own tooltip.
    restMouse(list->viewport(), list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(toolTipComesUp("请双击选择"));
}

TEST(WrappingRadioButton, ALongCaptionWrapsWithinItsWidthAndTheButtonActsAsARadioButton) {
    QMainWindow window;
    auto* options = new QWidget;
    auto* rows = new QVBoxLayout(options);
    auto* shortOne = new WrappingRadioButton("A.short");
    const QString caption = "B." + QString("a long option & more ").repeated(7);
    // A single & in a button caption marks a shortcut, so each one is doubled to show it as typed.
    // The accessible name keeps the undoubled caption.
    auto* longOne = new WrappingRadioButton(QString(caption).replace("&", "&&"));
    longOne->setAccessibleName(caption);
    rows->addWidget(shortOne);
    rows->addWidget(longOne);
    rows->addStretch();
    showAlone(window, options, {300, 300});

    EXPECT_LE(longOne->geometry().right(), options->width());
    // Seven repeats at 300 pixels wrap to at least three lines.
    EXPECT_GE(longOne->height(), 3 * longOne->fontMetrics().height());
    // The short caption does not wrap, so the button keeps its hinted height.
    EXPECT_EQ(shortOne->height(), shortOne->sizeHint().height());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(longOne)->text(QAccessible::Name), caption);

    // A click on the caption's last line checks it; the arrow keys move the check.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      longOne->mapTo(&window, QPoint(60, longOne->height() - 6)));
    // The click lands 60 pixels in and 6 above the bottom, on the wrapped caption's last line,
    // away from the indicator.
    EXPECT_TRUE(longOne->isChecked());
    EXPECT_TRUE(longOne->hasFocus());
    // The arrow keys move the check between the two buttons of the same parent, as radio buttons
    // do.
    QTest::keyClick(longOne, Qt::Key_Up);
    EXPECT_TRUE(shortOne->isChecked());
    EXPECT_FALSE(longOne->isChecked());
    QTest::keyClick(shortOne, Qt::Key_Down);
    EXPECT_TRUE(longOne->isChecked());
}

} // namespace
} // namespace quorvella
