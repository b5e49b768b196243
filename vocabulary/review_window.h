#pragma once
// The review window: a dictation of the words of a lesson or an initial letter. The learner hears
// a word, sees its meaning, types it and confirms. The rules are Dictation's; this class shows
// them.

#include "vocabulary/dictation.h"
#include "vocabulary/word_list_window.h"

class QCheckBox;
class QLabel;
class QToolButton;

namespace quorvella {

class TForm4 final : public WordListWindow {
    Q_OBJECT

public:
    TForm4(const SpeechEngineFactory& makeEngine, DataFolder folder, QWidget* parent = nullptr);
    ~TForm4() override;

    const Dictation& dictation() const { return m_dictation; }
    // Where the answers are kept, and what the button 错词本 does (it shows once given).
    void setBookSource(BookSource source);
    void setBookOpener(std::function<void()> open);

protected:
    void render() override;
    std::optional<ReadAfterMePanel::WordToSay> wordToReadAfter() const override;

private:
    // Handlers.
    void Button2Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void Image1Click();
    void Button10Click();
    void reviewBookClick(); // "复习错词"

    QWidget* buildSidePanel();
    QWidget* buildMainArea();
    QWidget* buildAnswerPanel(QWidget* parent);

    Dictation m_dictation;
    // The word last written right, for 跟读; none after a wrong answer.
    std::optional<ReadAfterMePanel::WordToSay> m_rightWord;

    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLabel* StaticText5 = nullptr;
    QLabel* StaticText4 = nullptr;
    QLabel* scoreLabel = nullptr;            // "本次：对 12 错 3"
    QPushButton* bookButton = nullptr;       // "错词本"
    QPushButton* reviewBookButton = nullptr; // "复习错词"
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button10 = nullptr;
    QToolButton* Image1 = nullptr;
    QLineEdit* Edit3 = nullptr; // the current word, never shown
    QLineEdit* Edit4 = nullptr; // its phonetic, never shown
};

} // namespace quorvella
