/*
 * Runs the review window's dictation on top of WordGroupStudy, whose moves call show for each
 * selected entry. show stores the entry's word, phonetic and meaning as GBK bytes, fills the
 * displays according to the three options and may speak the word. check compares the typed answer
 * with the stored word, counts it, advances on a right answer and writes the result to the mistake
 * book. The score belongs to the list filling recorded in m_scoreFilling, so it restarts at zero
 * whenever groups().countWrites() has moved on.
 */
#include "vocabulary/dictation.h"

#include "core/byte_text.h"
#include "core/gbk_codec.h"

#include <utility>

namespace quorvella {

namespace {

const std::string& hintCaption() {
    // Built from GBK once, on the first call, and shared by every later call.
    static const std::string caption = encodeGbk(u"首字母提示：");
    return caption;
}

// A single space is what each display holds while it is hidden.
const std::string kBlank = " ";

} // namespace

Dictation::Dictation(DataFolder folder, SpeechEngine& engine, MessagePort& messages,
                     OpenLines openLines)
    : WordGroupStudy(std::move(folder), std::move(openLines)), m_engine(engine),
      m_messages(messages), m_hint(hintCaption()) {}

void Dictation::setShowsWord(bool shows) {
    m_showsWord = shows;
    m_wordDisplay = shows ? m_currentWord : kBlank;
}

void Dictation::setShowsPhonetic(bool shows) {
    m_showsPhonetic = shows;
    m_phoneticDisplay = shows ? m_currentPhonetic : kBlank;
}

void Dictation::setShowsInitial(bool shows) {
    m_showsInitial = shows;
    // Ticked shows the caption followed by the word's first character; unticked leaves the caption
    // alone.
    m_hint = shows ? hintCaption() + initialOfCurrentWord() : hintCaption();
}

// The first letter of the current word: its first character, so that a word that begins with a
// Chinese character shows that character whole.
std::string Dictation::initialOfCurrentWord() const {
    if (m_currentWord.empty()) {
        return {};
    }
    return m_currentWord.substr(0, characterLength(m_currentWord, 0));
}

void Dictation::show(const WordRecord& record) {
    // The word display is blanked first so it stays blank while the word is hidden. The phonetic
    // display keeps whatever value its setter or initializer last gave it.
    m_wordDisplay = kBlank;
    m_currentWord = record.field(1);
    m_currentPhonetic = record.field(2);
    if (m_showsWord) {
        m_wordDisplay = m_currentWord;
    }
    if (m_showsInitial) {
        m_hint = initialOfCurrentWord(); // the bare letter, without the hint's caption
    }
    if (m_showsPhonetic) {
        m_phoneticDisplay = m_currentPhonetic;
    }
    m_meaningDisplay = record.field(3);
    m_currentMeaning = record.field(3);
    m_currentSource = groups().listSource();
    if (m_readsWords) {
        m_engine.SpeakText(decodeGbk(m_currentWord));
    }
}

void Dictation::rereadWord() {
    m_engine.SpeakText(decodeGbk(m_currentWord));
}

Dictation::Checked Dictation::check(const std::string& answer,
                                    const std::function<void()>& emptyAnswer) {
    if (m_currentWord.empty()) {
        m_messages.showMessage(QStringLiteral("请选定单词复习组"));
        return Checked::NoWord;
    }
    // A refilled list makes score() return zeros, and m_scoreFilling then catches up to it. For
    // example, a stored filling of 2 against a count of 3 restarts the score at right 0, wrong 0
    // before this answer is counted.
    m_score = score();
    m_scoreFilling = groups().countWrites();
    if (answer == m_currentWord) {
        ++m_score.right;
        m_prompt = QStringLiteral("输入正确，下一个：");
        const std::string word = m_currentWord; // the move shows the next
        emptyAnswer();
        move(Move::Next);
        // Records the copy saved above, because move has already replaced the current word with
        // the next entry.
        record(Checked::Right, word);
        return Checked::Right;
    }
    ++m_score.wrong;
    m_prompt = QStringLiteral("输入错误，请重新输入：");
    m_engine.SpeakText(QStringLiteral("sorry,you are not right!"));
    emptyAnswer();
    // No move has happened, so the current word is still the one that was asked.
    record(Checked::Wrong, m_currentWord);
    return Checked::Wrong;
}

void Dictation::reviewBook() {
    const std::vector<MissedWord> words = entriesToReview(m_book, m_messages, &MistakeBook::words,
                                                          QStringLiteral("错词本中没有单词"));
    if (!words.empty()) {
        groups().listBookWords(words);
    }
}

void Dictation::record(Checked checked, const std::string& word) {
    // Without a source, or when the source yields no book, nothing is recorded and nothing is
    // said.
    MistakeBook* book = m_book ? m_book() : nullptr;
    if (book == nullptr) {
        return;
    }
    const QByteArray bytes(word.data(), qsizetype(word.size()));
    if (checked == Checked::Right) {
        book->recordWordRight(bytes);
    } else {
        book->recordWordMissed({bytes,
                                QByteArray::fromStdString(m_currentPhonetic),
                                QByteArray::fromStdString(m_currentMeaning),
                                decodeGbk(m_currentSource),
                                0,
                                0,
                                {}},
                               QDateTime::currentDateTime());
    }
    tellNewProblem(*book, m_messages);
}

Dictation::Score Dictation::score() const {
    // The kept score counts only while the list has not been refilled since it was taken.
    return m_scoreFilling == groups().countWrites() ? m_score : Score{};
}

QString Dictation::scoreText() const {
    const Score now = score();
    return QStringLiteral("本次：对 %1 错 %2").arg(now.right).arg(now.wrong);
}

} // namespace quorvella
