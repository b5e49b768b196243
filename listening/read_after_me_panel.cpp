/*
 * Shows a 跟读 row: a start button, a status line, a bar, a cancel button and buttons to hear the
 * voice or the learner's attempt again. The panel owns a ReadAfterMe session and redraws the whole
 * row from the session's stage each time it emits changed(). The word and its competitors come
 * from the WordSource callback when 跟读 is pressed. wordChanged() cancels the session when the
 * shown word differs.
 */
#include "listening/read_after_me_panel.h"

#include "core/push_button.h"
#include "speech/audio_module_loader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace quorvella {

namespace {

// The level meter's scale: from this level (empty) to full scale.
constexpr double kQuietestShownDbfs = -60.0;

// The Answered text depends on answer().right. The empty return after the switch covers values
// outside the listed stages.
QString statusText(const ReadAfterMe& session) {
    switch (session.stage()) {
    case ReadAfterMe::Stage::Idle:
        return QStringLiteral("点“跟读”，听完后说出这个单词");
    case ReadAfterMe::Stage::Speaking:
        return QStringLiteral("请听……");
    case ReadAfterMe::Stage::Listening:
        return QStringLiteral("请说：%1").arg(session.word());
    case ReadAfterMe::Stage::Deciding:
        return QStringLiteral("正在判断……");
    case ReadAfterMe::Stage::Answered:
        return session.answer().right ? QStringLiteral("读得好") : QStringLiteral("再试一次");
    case ReadAfterMe::Stage::NothingHeard:
        return QStringLiteral("没有听到声音");
    case ReadAfterMe::Stage::NoMicrophone:
        return QStringLiteral("没有找到可用的麦克风（或不允许使用麦克风），无法跟读");
    case ReadAfterMe::Stage::CannotCheck:
        return QStringLiteral("无法判断这个单词的读音");
    }
    return {};
}

} // namespace

// A null from openMicrophone() becomes an empty pointer, which the session shows as NoMicrophone.
ReadAfterMe::MicrophoneFactory ReadAfterMePanel::systemMicrophone() {
    return [] { return std::unique_ptr<Microphone>(openMicrophone()); };
}

ReadAfterMePanel::ReadAfterMePanel(SpeechEngine& engine, WordSource words,
                                   ReadAfterMe::MicrophoneFactory microphone, QWidget* parent)
    : QFrame(parent), m_session(engine, std::move(microphone)), m_words(std::move(words)),
      m_engine(engine) {
    setObjectName(QStringLiteral("ReadAfterMe"));
    setAccessibleName(QStringLiteral("跟读"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_read = makeButton(QStringLiteral("ReadAfterMeButton"), QStringLiteral("跟读"), this);
    m_read->setToolTip(QStringLiteral("听这个单词，然后跟着说，看读得对不对"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ReadAfterMeStatus"));
    // Wide enough for about four times the "请说：" prefix, leaving room for the word after it.
    m_status->setMinimumWidth(m_status->fontMetrics().horizontalAdvance(QStringLiteral("请说：")) *
                              4);
    m_status->setWordWrap(true);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ReadAfterMeBar"));
    m_bar->setRange(0, 100);
    m_bar->setFixedWidth(120);
    m_cancel = makeButton(QStringLiteral("ReadAfterMeCancel"), QStringLiteral("取消"), this);
    m_hearVoice = makeButton(QStringLiteral("ReadAfterMeVoice"), QStringLiteral("听原声"), this);
    m_hearMine = makeButton(QStringLiteral("ReadAfterMeMine"), QStringLiteral("听我读的"), this);
    row->addWidget(m_read);
    row->addWidget(m_status, 1);
    row->addWidget(m_bar);
    row->addWidget(m_cancel);
    row->addWidget(m_hearVoice);
    row->addWidget(m_hearMine);

    connect(m_read, &QPushButton::clicked, this, &ReadAfterMePanel::readClicked);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_session.cancel(); });
    // The stage is not Speaking when this is enabled, so the engine finishing this replay does not
    // start listening.
    connect(m_hearVoice, &QPushButton::clicked, this, [this] {
        m_engine.StopSpeech();
        m_engine.SpeakText(m_session.word());
    });
    // The player is opened on the first press and kept. If it cannot be opened, nothing plays and
    // the next press tries again. Speech is stopped first so the two don't overlap.
    connect(m_hearMine, &QPushButton::clicked, this, [this] {
        if (!m_player) {
            m_player.reset(openClipPlayer());
        }
        if (m_player) {
            m_engine.StopSpeech();
            m_player->play(m_session.attempt(), Microphone::kRate);
        }
    });
    connect(&m_session, &ReadAfterMe::changed, this, &ReadAfterMePanel::render);
    render();
}

ReadAfterMePanel::~ReadAfterMePanel() = default;

// A change of word cancels the attempt, except that NoMicrophone is kept so its message stays
// shown. The same word asked again changes nothing.
void ReadAfterMePanel::wordChanged() {
    const std::optional<WordToSay> word = m_words ? m_words() : std::nullopt;
    const QString now = word ? word->word : QString();
    m_hasWord = word.has_value();
    if (now != m_shownWord) {
        m_shownWord = now;
        if (m_session.stage() != ReadAfterMe::Stage::NoMicrophone) {
            m_session.cancel();
        }
    }
    render();
}

void ReadAfterMePanel::setHintWithoutWord(const QString& hint) {
    m_hintWithoutWord = hint;
    render();
}

// Recording m_shownWord here means a wordChanged() for this same word does not cancel the attempt
// just started.
void ReadAfterMePanel::readClicked() {
    const std::optional<WordToSay> word = m_words ? m_words() : std::nullopt;
    if (!word) {
        return;
    }
    if (m_player) {
        m_player->stop();
    }
    m_shownWord = word->word;
    m_session.start(word->word, word->competitors);
}

void ReadAfterMePanel::render() {
    using Stage = ReadAfterMe::Stage;
    const Stage stage = m_session.stage();
    const bool busy =
        stage == Stage::Speaking || stage == Stage::Listening || stage == Stage::Deciding;
    m_read->setEnabled(!busy && m_hasWord);
    m_cancel->setEnabled(busy);
    const bool answered = stage == Stage::Answered;
    m_hearVoice->setEnabled(answered);
    m_hearMine->setEnabled(answered && !m_session.attempt().empty());

    // The hint stands in for the idle text only when there is no word to say.
    const QString status =
        stage == Stage::Idle && !m_hasWord ? m_hintWithoutWord : statusText(m_session);
    m_status->setText(status);
    m_status->setAccessibleName(status);
    QPalette palette = m_status->palette();
    // Green for a right answer and red for a wrong one; otherwise the panel's own text colour.
    palette.setColor(QPalette::WindowText,
                     answered ? (m_session.answer().right ? QColor(0, 128, 0) : Qt::red)
                              : this->palette().color(QPalette::WindowText));
    m_status->setPalette(palette);

    if (stage == Stage::Listening) {
        // Maps −60..0 dBFS onto 0..100: −30 dBFS shows 50, and silence at −100 is clamped to 0.
        const double level = std::clamp(m_session.level(), kQuietestShownDbfs, 0.0);
        m_bar->setValue(int(std::lround((level - kQuietestShownDbfs) / -kQuietestShownDbfs * 100)));
        m_bar->setFormat(QStringLiteral("音量"));
        m_bar->setAccessibleName(QStringLiteral("音量"));
        m_bar->setVisible(true);
    } else if (answered) {
        // The confidence is shown as a percentage, so 0.73 gives 73. With the range 0 to 100, %p%
        // shows that same number.
        m_bar->setValue(int(std::lround(m_session.answer().confidence * 100)));
        m_bar->setFormat(QStringLiteral("把握 %p%"));
        m_bar->setAccessibleName(QStringLiteral("把握 %1%").arg(m_bar->value()));
        m_bar->setVisible(true);
    } else {
        // The bar is hidden in every stage except Listening and Answered.
        m_bar->setValue(0);
        m_bar->setVisible(false);
    }
}

} // namespace quorvella
