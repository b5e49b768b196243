/*
 * Tests a lesson-window reading settings group through its widgets: clicks, keys and focus changes
 * on the voice box, the speed, pitch and volume fields and the restore buttons are checked against
 * the calls the fake engine records and the errors the recording port collects. The fixture fills
 * and shows a fresh group before each test, so widgets are found by object name in a laid-out,
 * active window.
 */
#include "speech/reading_settings_group.h"

#include "speech/spin_field_widget.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/qt_printers.h"
#include "tests/support/recording_message_port.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace quorvella {
namespace {

using Calls = QStringList;

// A filled lesson-window group, shown offscreen, its engine's calls so far forgotten.
class ReadingSettingsGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        group.fill();
        group.show();
        // Making the group the active window lets setFocus and the simulated key clicks reach its
        // widgets.
        QApplication::setActiveWindow(&group);
        // Cleared last, so the calls made while filling and showing are left out and each test's
        // expected list holds only what the test itself caused.
        engine.calls.clear();
    }

    template <class Widget>
    Widget* child(const char* name) {
        // A missing name fails the test with that name, and the null pointer is still returned.
        auto* widget = group.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Declared before the group, which takes it by reference, since members are built in
    // declaration order.
    FakeSpeechEngine engine;
    ReadingSettingsGroup group{engine, WindowKind::Lesson};
};

TEST_F(ReadingSettingsGroupTest, PickingTheThirdVoiceSelectsVoice3) {
    auto* voices = child<QComboBox>("ComboBox1");
    ASSERT_EQ(voices->count(), 3);
    EXPECT_EQ(voices->currentText(), "第1种声音");

    // The popup must be open for its view to have row geometry to click on.
    voices->showPopup();
    QAbstractItemView* view = voices->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 0)).center());

    // Row 2 is the third voice: rows count from 0 and the engine's voices from 1.
    EXPECT_EQ(engine.calls, Calls({"SelectVoice(3)"}));
    EXPECT_EQ(voices->currentText(), "第3种声音");
}

// The box shows whichever voice is chosen whole, as its drop-down shows each item, and each item
// says which voice it is.
TEST_F(ReadingSettingsGroupTest, TheBoxAndItsDropDownShowEachItemWholeWithTheVoiceItNames) {
    auto* voices = child<QComboBox>("ComboBox1");
    EXPECT_EQ(voices->toolTip(), "fake voice 1");
    for (int position = 0; position < voices->count(); ++position) {
        const QString item = voices->itemText(position);
        EXPECT_LE(voices->fontMetrics().horizontalAdvance(item), voices->lineEdit()->width())
            << item.toStdString();
    }
    voices->showPopup();
    QAbstractItemView* view = voices->view();
    for (int position = 0; position < voices->count(); ++position) {
        const QModelIndex item = view->model()->index(position, 0);
        EXPECT_EQ(item.data(Qt::ToolTipRole).toString(),
                  QStringLiteral("fake voice %1").arg(position + 1));
        // A viewport at least as wide as each item's size hint shows every item whole.
        EXPECT_GE(view->viewport()->width(), view->sizeHintForIndex(item).width()) << position;
    }
    voices->hidePopup();
}

TEST_F(ReadingSettingsGroupTest, ProgramSelectionsTellTheEngineNothing) {
    auto* voices = child<QComboBox>("ComboBox1");
    voices->setFocus();
    QTest::keyClicks(voices, "x");
    EXPECT_EQ(engine.calls, Calls({"SelectVoice(0)"}));

    QTest::mouseClick(child<QPushButton>("restoreVoice"), Qt::LeftButton);
    // Only the button's own call: selecting the first item again runs no handler.
    EXPECT_EQ(engine.calls, Calls({"SelectVoice(0)", "SelectVoice(1)"}));
    EXPECT_EQ(voices->currentIndex(), 0);
    EXPECT_EQ(voices->currentText(), "第1种声音");

    // Only the voice box is checked here; turning the list off disables it.
    group.setVoiceListEnabled(false);
    EXPECT_FALSE(voices->isEnabled());
}

TEST_F(ReadingSettingsGroupTest, TheSpeedFieldTakesDigitsArrowsAndFocusLoss) {
    auto* speed = child<SpinFieldWidget>("speedField");
    speed->setFocus();
    speed->selectAll();
    // Each accepted digit sends the value typed so far: 5, 50, 500. Going by the calls expected,
    // the up arrow then brings 500 back to 450 and the down button steps it to 445.
    QTest::keyClicks(speed, "5a0x0"); // letters refused
    QTest::keyClick(speed, Qt::Key_Up);
    QTest::mouseClick(speed->findChild<QToolButton*>("downArrow"), Qt::LeftButton);
    EXPECT_EQ(engine.calls, Calls({"Speed=5", "Speed=50", "Speed=500", "Speed=450", "Speed=445"}));
    EXPECT_EQ(speed->text(), "445");

    speed->selectAll();
    QTest::keyClicks(speed, "9999");
    child<SpinFieldWidget>("pitchField")->setFocus();
    EXPECT_EQ(speed->text(), "450");
    // The first five calls belong to the first part; focus moving to the pitch field turns 9999
    // into 450.
    EXPECT_EQ(engine.calls.mid(5),
              Calls({"Speed=9", "Speed=99", "Speed=999", "Speed=9999", "Speed=450"}));
}

TEST_F(ReadingSettingsGroupTest, AnEngineErrorGoesToTheErrorBoxAndTheFieldKeepsTheText) {
    RecordingMessagePort port;
    engine.failing = {"VolumeRight"};

    auto* volume = child<SpinFieldWidget>("volumeField");
    volume->setFocus();
    QTest::keyClick(volume, Qt::Key_Backspace);
    QTest::mouseClick(child<QPushButton>("restoreVolume"), Qt::LeftButton);

    // The backspace and the restore button each reach the failing VolumeRight call and each give
    // one error; a failed call is not recorded, and the field keeps its edited text.
    EXPECT_EQ(port.errors, QStringList({"VolumeRight failed.", "VolumeRight failed."}));
    EXPECT_EQ(volume->text(), "6553");
    EXPECT_TRUE(engine.calls.isEmpty());
}

} // namespace
} // namespace quorvella
