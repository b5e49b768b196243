/*
 * Keeps the new-word window's state on top of WordGroupStudy. show copies a record's fields into
 * the three displays and speaks the word. The other methods act on the speech engine, timer and
 * message port the constructor was given.
 */
#include "vocabulary/new_word_study.h"

#include "core/gbk_codec.h"

#include <algorithm>
#include <utility>

namespace quorvella {

NewWordStudy::NewWordStudy(DataFolder folder, SpeechEngine& engine, MessagePort& messages,
                           IntervalTimer& timer, OpenLines openLines)
    : WordGroupStudy(std::move(folder), std::move(openLines)), m_engine(engine),
      m_messages(messages), m_timer(timer) {}

void NewWordStudy::show(const WordRecord& record) {
    m_word = record.field(1);
    m_phonetic = record.field(2);
    m_meaning = record.field(3);
    if (m_readsWords) {
        m_engine.SpeakText(decodeGbk(m_word));
    }
    groups().splite2(m_word);
}

void NewWordStudy::rereadWord() {
    m_engine.SpeakText(decodeGbk(m_word));
}

void NewWordStudy::clickRow(int row, int selectedAtPress) {
    // Row -1 never speaks. If row 4 was selected at the press and still is, the word is spoken
    // again; a press on row 4 while row 2 was selected says nothing here.
    if (row >= 0 && row == selectedAtPress && row == words().selected() && m_readsWords) {
        m_engine.SpeakText(decodeGbk(m_word));
    }
}

void NewWordStudy::startAutoReading() {
    if (!m_timer.isActive()) {
        m_timer.start(m_intervalMs);
    }
}

void NewWordStudy::stopAutoReading() {
    m_timer.stop();
}

void NewWordStudy::setInterval(int seconds) {
    // The clamp comes before the multiplication: a typed 45 gives 30000 ms, and 0 or a negative
    // number gives 1000 ms.
    m_intervalMs = std::clamp(seconds, kMinimumInterval, kMaximumInterval) * 1000;
    if (m_timer.isActive()) {
        m_timer.stop();
        m_timer.start(m_intervalMs);
    }
}

void NewWordStudy::search(std::string_view text) {
    // The message shows only when the search returns zero.
    if (groups().searchLessonWords(text) == 0) {
        m_messages.showMessage(QStringLiteral("在本教材单词表中，找不到你的内容"));
    }
}

} // namespace quorvella
