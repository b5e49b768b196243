// 跟读 in the word windows, with the microphone a PulseAudio null sink's monitor (the default
// source of the test servers) into which the test plays the learner's word.

#include "vocabulary/new_word_window.h"
#include "vocabulary/review_window.h"

#include "core/gbk_codec.h"
#include "speech/flite_backend.h"
#include "tests/support/fake_speech_engine.h"
#include "tests/support/monitor_recording.h"
#include "tests/vocabulary/word_folder.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProcessEnvironment>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace quorvella {
namespace {

// A lesson of words that sound nothing alike.
const char16_t* const kWords[] = {u"library", u"weather",  u"station",
                                  u"kitchen", u"mountain", u"yesterday"};

void writeCourse(const WordFolder& data) {
    data.write("ti.txt", Lines{"Lesson 1"});
    data.write("ai.txt", Lines{"L"});
    Lines lesson;
    for (const char16_t* word : kWords) {
        lesson.push_back(encodeGbk(word) + "@[]@" + encodeGbk(u"词义") + "@0");
    }
    data.write("dat/kwdc1.txt", lesson);
    data.write("dat/kwdc2.txt", Lines{"library@p@m"});
    data.write("dat/bookw.txt", Lines{});
}

// Presses the mouse on a point of a widget through its window, as a real press arrives.
void pressAt(QWidget* widget, QPoint point, bool twice = false) {
    QWidget* top = widget->window();
    const QPoint at = widget->mapTo(top, point);
    if (twice) {
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
    } else {
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    }
}

void pressButton(QWidget* button) {
    pressAt(button, button->rect().center());
}

// Types text through the window, key by key, as the keyboard does.
void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(widget->window()->windowHandle(), c.toLatin1());
    }
}

// The word as flite's rms voice says it, 16 kHz mono, with a little quiet before it.
QByteArray spoken(const QString& word) {
    static const std::unique_ptr<FliteBackend> flite = FliteBackend::load();
    QByteArray pcm(16000 / 5 * 2, '\0');
    if (!flite) {
        return {};
    }
    flite->synthesize(
        0, word, {},
        [&pcm](const std::int16_t* samples, std::size_t count, int rate) {
            EXPECT_EQ(rate, 16000);
            pcm.append(reinterpret_cast<const char*>(samples), qsizetype(count * 2));
            return true;
        },
        [](WordSpan) {});
    return pcm;
}

// Plays pcm into the microphone sink, as a learner speaking.
void sayIntoMicrophone(const QByteArray& pcm) {
    QProcess player;
    player.start(QStringLiteral("pacat"),
                 {QStringLiteral("--playback"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=16000"),
                  QStringLiteral("--channels=1"), QStringLiteral("--device=quorvella_mic")});
    ASSERT_TRUE(player.waitForStarted(5000));
    player.write(pcm);
    player.closeWriteChannel();
    ASSERT_TRUE(player.waitForFinished(10000));
    EXPECT_EQ(player.exitCode(), 0) << player.readAllStandardError().toStdString();
}

template <typename Window>
class ReadAfterMeWindow : public testing::Test {
protected:
    void SetUp() override {
        writeCourse(m_data);
        window = std::make_unique<Window>(fakeEngineMaker(fake), m_data.folder());
        window->FormCreate();
        window->resize(1100, 760);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        read = child<QPushButton>("ReadAfterMeButton");
        status = child<QLabel>("ReadAfterMeStatus");
        ASSERT_NE(read, nullptr);
        ASSERT_NE(status, nullptr);
    }

    template <typename Widget>
    Widget* child(const char* name) const {
        return window->template findChild<Widget*>(QString::fromLatin1(name));
    }
    // Opens the lesson and chooses its first word, through the window.
    void openLesson() {
        auto* groups = child<QListWidget>("ListBox2");
        ASSERT_NE(groups, nullptr);
        pressAt(groups->viewport(), groups->visualItemRect(groups->item(0)).center(), true);
        auto* table = child<QAbstractItemView>("ListView1");
        ASSERT_NE(table, nullptr);
        pressAt(table->viewport(), table->visualRect(table->model()->index(0, 1)).center());
        fake->calls.clear();
    }
    // Presses 跟读, lets the voice finish, and says word into the microphone; returns what the
    // window then shows.
    QString readAfter(const QString& word) {
        pressButton(read);
        if (fake->calls.isEmpty() ||
            fake->calls.last() != QStringLiteral("SpeakText(%1)").arg(word)) {
            ADD_FAILURE() << "the voice did not say " << word.toStdString() << ": "
                          << fake->calls.join(QLatin1Char(' ')).toStdString();
            return {};
        }
        fake->fireTextDataDone();
        if (!QTest::qWaitFor([this] { return status->text().startsWith(QStringLiteral("请说")); },
                             5000)) {
            return status->text();
        }
        sayIntoMicrophone(spoken(
            word == QStringLiteral("library") && saysAnother ? QStringLiteral("mountain") : word));
        EXPECT_TRUE(QTest::qWaitFor([this] { return read->isEnabled(); }, 10000));
        return status->text();
    }

    WordFolder m_data;
    std::unique_ptr<Window> window;
    FakeSpeechEngine* fake = nullptr;
    QPushButton* read = nullptr;
    QLabel* status = nullptr;
    bool saysAnother = false;
};

// The suites whose name begins "DeviceAudio" play on the test sound servers one at a time.
using DeviceAudioNewWordReadAfterMe = ReadAfterMeWindow<TForm3>;
using DeviceAudioReviewReadAfterMe = ReadAfterMeWindow<TForm4>;

bool soundServerGiven() {
    return qEnvironmentVariableIsSet("PULSE_SERVER") && FliteBackend::load() != nullptr;
}

TEST_F(DeviceAudioNewWordReadAfterMe, TheRightWordIsGoodAndAnotherIsToBeTriedAgain) {
    if (!soundServerGiven()) {
        GTEST_SKIP() << "no test sound server, or flite is missing";
    }
    EXPECT_FALSE(read->isEnabled()) << "no word is chosen yet";
    openLesson();
    ASSERT_TRUE(QTest::qWaitFor([this] { return read->isEnabled(); }, 2000));

    EXPECT_EQ(readAfter(QStringLiteral("library")), QStringLiteral("读得好"));
    auto* bar = child<QProgressBar>("ReadAfterMeBar");
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->value(), 50);
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("把握 %1%").arg(bar->value()));
    auto* attempt = child<QPushButton>("ReadAfterMeMine");
    EXPECT_TRUE(attempt->isEnabled());
    EXPECT_TRUE(child<QPushButton>("ReadAfterMeVoice")->isEnabled());
    fake->calls.clear();
    pressButton(child<QPushButton>("ReadAfterMeVoice"));
    EXPECT_EQ(fake->calls.last(), QStringLiteral("SpeakText(library)"));

    // The learner's own attempt is played on the output.
    QElapsedTimer clock;
    clock.start();
    MonitorRecording output(clock);
    ASSERT_EQ(output.start(), QString());
    const double pressed = double(clock.nsecsElapsed()) / 1e6;
    pressButton(attempt);
    EXPECT_TRUE(runEventsUntil(
        clock, [&] { return output.peak(pressed, double(clock.nsecsElapsed()) / 1e6) > kSpeech; },
        5000))
        << "the attempt is not heard";

    saysAnother = true; // "mountain" instead
    EXPECT_EQ(readAfter(QStringLiteral("library")), QStringLiteral("再试一次"));
    EXPECT_LT(bar->value(), 50);
}

TEST_F(DeviceAudioNewWordReadAfterMe, CancelStopsListeningAndSilenceIsNothingHeard) {
    if (!soundServerGiven()) {
        GTEST_SKIP() << "no test sound server, or flite is missing";
    }
    openLesson();
    ASSERT_TRUE(QTest::qWaitFor([this] { return read->isEnabled(); }, 2000));
    pressButton(read);
    fake->fireTextDataDone();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return status->text().startsWith(QStringLiteral("请说")); }, 5000));
    auto* cancel = child<QPushButton>("ReadAfterMeCancel");
    EXPECT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(read->isEnabled());
    pressButton(cancel);
    EXPECT_TRUE(read->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());

    // Nobody speaks: after the longest a word may take, the window says it heard nothing.
    pressButton(read);
    fake->fireTextDataDone();
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return status->text() == QStringLiteral("没有听到声音"); }, 8000))
        << status->text().toStdString();
    EXPECT_TRUE(read->isEnabled());
}

TEST_F(DeviceAudioReviewReadAfterMe, OffersTheWordLastWrittenRight) {
    if (!soundServerGiven()) {
        GTEST_SKIP() << "no test sound server, or flite is missing";
    }
    openLesson();
    auto* answer = child<QLineEdit>("Edit1");
    EXPECT_FALSE(read->isEnabled()) << "nothing has been written right yet";
    EXPECT_EQ(status->text(), QStringLiteral("写对一个单词后，可以跟读它"));
    answer->setFocus();
    typeInto(answer, QStringLiteral("wrong"));
    QTest::keyClick(answer->window()->windowHandle(), Qt::Key_Return);
    EXPECT_FALSE(read->isEnabled());
    typeInto(answer, QStringLiteral("library"));
    QTest::keyClick(answer->window()->windowHandle(), Qt::Key_Return);
    ASSERT_TRUE(read->isEnabled()) << "library was written right";
    // The list has gone on to the next word; 跟读 asks for the one written right.
    EXPECT_EQ(readAfter(QStringLiteral("library")), QStringLiteral("读得好"));
}

// Run by the test below in a process of its own whose sound server cannot be reached.
TEST_F(DeviceAudioNewWordReadAfterMe, WithoutASoundServerTheWindowSaysThereIsNoMicrophone) {
    if (!qEnvironmentVariableIsSet("QUORVELLA_TEST_NO_SOUND_SERVER")) {
        GTEST_SKIP() << "run by NoMicrophone.TheWindowSaysSoAndGoesOn";
    }
    openLesson();
    ASSERT_TRUE(QTest::qWaitFor([this] { return read->isEnabled(); }, 2000));
    pressButton(read);
    fake->fireTextDataDone();
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return status->text().contains(QStringLiteral("麦克风")); }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(status->accessibleName(), status->text());
    // The rest of the window goes on: the next word is shown, and 跟读 can be pressed again.
    pressButton(child<QPushButton>("Button8"));
    EXPECT_TRUE(read->isEnabled());
}

TEST(NoMicrophone, TheWindowSaysSoAndGoesOn) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVELLA_TEST_NO_SOUND_SERVER"), QStringLiteral("1"));
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/socket"));
    environment.insert(QStringLiteral("PIPEWIRE_REMOTE"), QStringLiteral("/nonexistent/socket"));
    child.setProcessEnvironment(environment);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=DeviceAudioNewWordReadAfterMe.WithoutASoundServer*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

} // namespace
} // namespace quorvella
