#pragma once
// The 跟读 row of a word window: the button, what is going on or what was heard, a bar that shows
// the microphone's level while recording and then how sure the answer is, 取消, and buttons to
// hear the voice and the learner's own attempt. The window says which word is read after, and
// which words the learner might say instead.

#include "listening/read_after_me.h"

#include <QFrame>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace quorvella {

class ClipPlayer;

class ReadAfterMePanel final : public QFrame {
    Q_OBJECT

public:
    struct WordToSay {
        QString word;
        QStringList competitors; // nearest first
    };
    // The word 跟读 would ask for now; empty when there is none.
    using WordSource = std::function<std::optional<WordToSay>()>;

    // The default input and output through the audio module, unless a test gives others.
    static ReadAfterMe::MicrophoneFactory systemMicrophone();

    ReadAfterMePanel(SpeechEngine& engine, WordSource words,
                     ReadAfterMe::MicrophoneFactory microphone = systemMicrophone(),
                     QWidget* parent = nullptr);
    ~ReadAfterMePanel() override;

    // Follows the window: 跟读 is offered while there is a word; a new word ends what was going
    // on for the old one.
    void wordChanged();

    // What the row says while there is no word to read after.
    void setHintWithoutWord(const QString& hint);

    ReadAfterMe& session() { return m_session; }
    // The buttons in their Tab order.
    QPushButton* readButton() const { return m_read; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* voiceButton() const { return m_hearVoice; }
    QPushButton* attemptButton() const { return m_hearMine; }

private:
    void readClicked();
    void render();

    ReadAfterMe m_session;
    WordSource m_words;
    SpeechEngine& m_engine;
    std::unique_ptr<ClipPlayer> m_player;
    QString m_shownWord;
    bool m_hasWord = false;
    QString m_hintWithoutWord = QStringLiteral("请先选择一个单词");

    QPushButton* m_read = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_hearVoice = nullptr;
    QPushButton* m_hearMine = nullptr;
};

} // namespace quorvella
