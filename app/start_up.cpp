/*
 * Builds the program's windows in a fixed sequence, wires the launcher to the activity windows and
 * the book of mistakes, and runs the Qt event loop until the launcher closes. runQuorvella sets up
 * process-wide state first (memory reuse, synthesiser loading, the application, Chinese Qt texts,
 * the icon, the Enter-key filter, the message port), then builds a StartUp and hands it to
 * runStartUp. createWindows must succeed before run(), which dereferences m_form1; runStartUp
 * keeps that order and gives 1 without entering the event loop when a window cannot be built. An
 * exception escaping a window's constructor is caught in createWindows and turned into the
 * "Application Error" text by applicationErrorText.
 */
#include "app/start_up.h"

#include "app/enter_key.h"
#include "app/launcher_window.h"
#include "app/message_box_port.h"
#include "app/quorvella_application.h"
#include "core/app_error.h"
#include "core/freed_memory.h"
#include "core/message_port.h"
#include "core/qt_translations.h"
#include "lessons/lesson_window.h"
#include "mocktest/mock_test_window.h"
#include "records/mistake_book_window.h"
#include "speech/audio_output.h"
#include "speech/speech_engine_factory.h"
#include "viewers/answers_window.h"
#include "viewers/grammar_window.h"
#include "viewers/help_window.h"
#include "vocabulary/new_word_window.h"
#include "vocabulary/review_window.h"
#include "vocabulary/word_bank_window.h"

#include <QScreen>
#include <QTimer>
#include <cxxabi.h>
#include <typeinfo>

namespace quorvella {

namespace {

// AppError and any type derived from it are reported as "AppError"; any other exception by the
// demangled name of its dynamic type.
QString errorKind(const std::exception& error) {
    if (dynamic_cast<const AppError*>(&error) != nullptr) {
        return QStringLiteral("AppError");
    }
    int status = 0;
    // __cxa_demangle allocates the name with malloc and sets status to 0 on success; otherwise the
    // mangled typeid name is used as it is, and freeing the null result does nothing.
    char* name = abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status);
    const QString kind = QString::fromLatin1(status == 0 ? name : typeid(error).name());
    std::free(name);
    return kind;
}

} // namespace

// The address is printed as 16 hexadecimal digits padded with zeros, so 0x401000 becomes
// "0000000000401000"; an AppError gives its own text(), any other exception its what() read in the
// local 8-bit encoding.
QString applicationErrorText(const std::exception& error, const void* address) {
    const auto* appError = dynamic_cast<const AppError*>(&error);
    const QString message =
        appError != nullptr ? appError->text() : QString::fromLocal8Bit(error.what());
    return QStringLiteral("Exception %1 in module quorvella at %2.\n%3")
        .arg(errorKind(error))
        .arg(quintptr(address), 16, 16, QLatin1Char('0'))
        .arg(withFullStop(message));
}

// With no speech factory given, the default engine factory is used and the launcher readies the
// first voice as an activity opens; with a factory given, m_activityOpening stays empty and
// TForm1::showActivity calls nothing before showing a window.
StartUp::StartUp(StartUpOptions options) : m_options(std::move(options)) {
    if (!m_options.speech) {
        m_options.speech = [] { return createSpeechEngine(); };
        // The synthesisers' first voice is read as the learner opens a window, not at start-up.
        m_activityOpening = readyFirstVoice;
    }
}

StartUp::~StartUp() = default;

// Map assignment: a second call for the same name replaces the first handler.
void StartUp::replaceCreationHandler(const QString& name, std::function<void()> handler) {
    m_replaced[name] = std::move(handler);
}

// make runs outside runHandler, so an exception from a window's constructor reaches createWindows'
// catch; the window is stored and its name recorded before the handler runs, whether that handler
// is the replaced one or the window's own.
void StartUp::build(const QString& name, const std::function<QWidget*()>& make,
                    const std::function<void()>& create) {
    m_windows[name] = make();
    const auto replaced = m_replaced.find(name);
    // The reference binds either to the map entry or to create, and both outlive the runHandler
    // call.
    const std::function<void()>& handler = replaced != m_replaced.end() ? replaced->second : create;
    m_creationOrder << name;
    runHandler(handler);
}

bool StartUp::createWindows() {
    const DataFolder& folder = m_options.folder;
    const SpeechEngineFactory& speech = m_options.speech;
    try {
        // Each make lambda stores the window in its member before returning it, because the
        // creation lambda that runs right after dereferences that member.
        build(
            QStringLiteral("TForm1"), [&] { return (m_form1 = std::make_unique<TForm1>()).get(); },
            [&] { m_form1->FormCreate(); });
        build(
            QStringLiteral("TForm2"),
            [&] { return (m_form2 = std::make_unique<TForm2>(speech, folder)).get(); },
            [&] { m_form2->FormCreate(); });
        build(
            QStringLiteral("TForm3"),
            [&] { return (m_form3 = std::make_unique<TForm3>(speech, folder)).get(); },
            [&] { m_form3->FormCreate(); });
        build(
            QStringLiteral("TForm4"),
            [&] { return (m_form4 = std::make_unique<TForm4>(speech, folder)).get(); },
            [&] { m_form4->FormCreate(); });
        build(
            QStringLiteral("TForm5"),
            [&] { return (m_form5 = std::make_unique<TForm5>(folder)).get(); },
            [&] { m_form5->FormCreate(); });
        build(
            QStringLiteral("TForm6"),
            [&] { return (m_form6 = std::make_unique<TForm6>(folder)).get(); },
            [&] { m_form6->FormCreate(); });
        build(
            QStringLiteral("TForm7"),
            [&] { return (m_form7 = std::make_unique<TForm7>(folder)).get(); },
            [&] { m_form7->FormCreate(); });
        build(
            QStringLiteral("TForm8"),
            [&] { return (m_form8 = std::make_unique<TForm8>(speech, folder)).get(); },
            [&] { m_form8->FormCreate(); });
        build(
            QStringLiteral("TForm10"),
            [&] { return (m_form10 = std::make_unique<TForm10>(folder)).get(); },
            [&] { m_form10->FormCreate(); });
    } catch (const std::exception& error) {
        // Windows built before the failing one stay in their unique_ptrs and are destroyed with
        // StartUp.
        const QString text =
            applicationErrorText(error, reinterpret_cast<const void*>(&runQuorvella));
        applicationMessages().showApplicationError(text);
        return false;
    }
    // The order matches the launcher's buttons: index i of kButtons opens activity i, so TForm10
    // at index 7 is the eighth button, and the ninth button closes the launcher instead.
    m_form1->setActivities({m_form2.get(), m_form3.get(), m_form4.get(), m_form5.get(),
                            m_form6.get(), m_form7.get(), m_form8.get(), m_form10.get()});
    m_form1->setActivityOpening(m_activityOpening);
    // With an empty bookPath TForm4 and TForm7 get neither a book source nor an opener.
    if (!m_options.bookPath.isEmpty()) {
        // One lambda, copied into both windows, creates the MistakeBook on its first call and
        // returns the same one afterwards; it captures this, so it is valid only while StartUp
        // lives.
        const BookSource book = [this]() {
            if (!m_book) {
                m_book = std::make_unique<MistakeBook>(m_options.bookPath);
            }
            return m_book.get();
        };
        m_form4->setBookSource(book);
        m_form7->setBookSource(book);
        // The book window is made on the first open and reused by both TForm4 and TForm7.
        const auto openBook = [this, book] {
            if (!m_bookWindow) {
                m_bookWindow = std::make_unique<MistakeBookWindow>(book);
            }
            m_bookWindow->showBook();
        };
        m_form4->setBookOpener(openBook);
        m_form7->setBookOpener(openBook);
    }
    // TForm1 emits closed after QWidget::closeEvent, and quitting the event loop makes exec in run
    // return.
    QObject::connect(m_form1.get(), &TForm1::closed, qApp, &QCoreApplication::quit);
    return true;
}

QWidget* StartUp::window(const QString& name) const {
    const auto found = m_windows.find(name);
    return found != m_windows.end() ? found->second : nullptr;
}

int StartUp::run() {
    // Maximised; where no window manager maximises it, it still covers the screen.
    if (const QScreen* screen = m_form1->screen()) {
        m_form1->setGeometry(screen->availableGeometry());
    }
    m_form1->showMaximized();
    return QApplication::exec();
}

// Example: a constructor throwing in createWindows gives false, so the result is 1 and exec never
// runs.
int runStartUp(StartUp& startUp) {
    return startUp.createWindows() ? startUp.run() : 1;
}

int runQuorvella(int argc, char** argv, const std::function<void(StartUp&)>& started) {
    keepFreedMemoryForReuse();
    startLoadingSynthesisers(); // while the application and the launcher are made
    QuorvellaApplication application(argc, argv);
    installChineseQtTexts(); // before any window, so that every dialog follows
    QApplication::setWindowIcon(programIcon());
    EnterKey enterKey;
    application.installEventFilter(&enterKey);
    MessageBoxPort boxes;
    // The port is set before StartUp so that errors during window creation reach message boxes,
    // and is cleared only after the inner block has destroyed StartUp and the sound device, while
    // boxes still exists.
    setApplicationMessagePort(&boxes);
    int code = 1;
    {
        std::unique_ptr<AudioOutput> soundDevice;
        // A zero-time single shot runs once exec has started; soundDevice is captured by
        // reference, which holds because the block only ends after exec returns.
        QTimer::singleShot(0, [&] { soundDevice = holdSoundDevice(); }); // once the launcher shows
        StartUpOptions options;
        options.bookPath = MistakeBook::defaultPath();
        StartUp startUp(options);
        if (started) {
            // started runs only if createWindows succeeded, since otherwise exec never runs to
            // deliver the timer.
            QTimer::singleShot(0, [&] { started(startUp); });
        }
        code = runStartUp(startUp);
    }
    setApplicationMessagePort(nullptr);
    return code;
}

} // namespace quorvella
