/*
 * Lists the words of one group from the word files in the data folder: a list of groups is read
 * for the current mode, by lesson or by initial letter, and opening a group scans the matching
 * words file. Lines are read through scanLines, whose judge decides for each line whether to take
 * it, skip it or stop. Each line taken is trimmed, split into fields, and appended as a WordRecord
 * numbered from 1. Every fill also writes a count and bumps a write counter. Searches, lists of
 * missed words and a six-field detail lookup for one word use the same list and counter.
 */
#include "vocabulary/word_groups.h"

#include "core/app_error.h"
#include "core/byte_text.h"
#include "core/line_readers.h"
#include "core/splite.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace quorvella {

namespace {

// ASCII digits only; any other byte, including bytes of multibyte characters, is not a digit.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// A tag that would begin inside a character never equals the key, and neither does one with a
// digit before it: that line ends in another group's longer number (key "1" against "11"), so an
// empty group lists nothing rather than group 11's words.
bool groupNumberMatches(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) {
        return line == key;
    }
    // The key is compared with the end of the line: "dog 12" against key "12" gives start 4, and
    // the byte before it is a space, so the line matches.
    const std::size_t start = line.size() - key.size();
    if (!isCharacterBoundary(line, start) || line.substr(start) != key) {
        return false;
    }
    return start == 0 || !isDigit(key.front()) || !isDigit(line[start - 1]) ||
           !isCharacterBoundary(line, start - 1);
}

// A blank line matches only an empty key; otherwise the line's first character must be one byte
// long and equal the key, so a key longer than one byte never matches.
bool initialMatches(std::string_view line, std::string_view key) {
    if (line.empty()) {
        return key.empty();
    }
    return characterLength(line, 0) == 1 && line.substr(0, 1) == key;
}

LineSource openLineReader(const QString& path) {
    // Shared so that the returned function, and any copy of it, keeps the reader open and reads
    // from the same position.
    auto reader = std::make_shared<LineReader>(path);
    return [reader](std::string& line) { return reader->readLine(line); };
}

// judge sees how many lines have been taken so far; Take numbers the line from 1 and passes it to
// take, Skip passes over it, and Stop ends the scan without taking the line.
int scanLines(const LineSource& nextLine,
              const std::function<LineVerdict(std::string_view line, int taken)>& judge,
              const std::function<void(std::string_view line, int number)>& take) {
    int n = 0;
    std::string line;
    // The end of the file yields no line: an empty file takes nothing.
    while (nextLine(line)) {
        const LineVerdict verdict = judge(line, n);
        if (verdict == LineVerdict::Stop) {
            break;
        }
        if (verdict == LineVerdict::Take) {
            ++n;
            take(line, n);
        }
    }
    return n;
}

WordGroups::WordGroups(DataFolder folder, OpenLines openLines)
    : m_folder(std::move(folder)), m_openLines(std::move(openLines)) {}

void WordGroups::loadGroupList() {
    // The mode picks which group list file is read; setMode reloads it, so the list always follows
    // the current mode.
    const QString& file = m_mode == GroupingMode::ByLesson ? kLessonGroups : kLetterGroups;
    m_groupList = readFileLines(m_folder.path(file));
}

void WordGroups::setMode(GroupingMode mode) {
    m_mode = mode;
    loadGroupList();
}

void WordGroups::openGroup(int position) {
    WordList::Change change(m_words);
    // The list is emptied before the bounds check, so a bad position leaves an empty list behind
    // as the error is thrown.
    m_words.clear();
    if (position < 0 || std::size_t(position) >= m_groupList.size()) {
        throw AppError(QStringLiteral("List index out of bounds (%1)").arg(position));
    }
    m_listSource = m_groupList[std::size_t(position)];
    if (m_mode == GroupingMode::ByLesson) {
        // In lesson mode the key is the position as decimal text, so position 3 looks for lines
        // that end in "3"; in letter mode it is the group's entry lowered.
        loaddata1(std::to_string(position));
    } else {
        loaddata2(lowerAscii(m_groupList[std::size_t(position)]));
    }
}

void WordGroups::splite(std::string_view line, int number) {
    m_words.append(WordRecord{number, quorvella::splite(line)});
}

void WordGroups::loaddata1(std::string_view key) {
    scan(kLessonWords, Tag::GroupNumber, key);
}

void WordGroups::loaddata2(std::string_view key) {
    scan(kLetterWords, Tag::Initial, key);
}

int WordGroups::listBookWords(const std::vector<MissedWord>& words) {
    {
        WordList::Change change(m_words);
        m_words.clear();
        m_listSource.clear();
        int number = 0;
        for (const MissedWord& word : words) {
            m_words.append(WordRecord{++number,
                                      {word.word.toStdString(), word.phonetic.toStdString(),
                                       word.meaning.toStdString()}});
        }
    }
    writeCount(int(words.size()));
    return int(words.size());
}

int WordGroups::searchLessonWords(std::string_view text) {
    WordList::Change change(m_words);
    m_words.clear();
    m_listSource = text;
    // Takes every line that holds the text anywhere; with Skip never becoming Stop, the whole file
    // is read.
    return appendLines(kLessonWords, [text](std::string_view line, int) {
        return containsText(line, text) ? LineVerdict::Take : LineVerdict::Skip;
    });
}

void WordGroups::scan(const QString& relativePath, Tag tag, std::string_view key) {
    appendLines(relativePath, [tag, key](std::string_view line, int taken) {
        // The tag decides the test: a group number at the end of the line, or the line's initial.
        const bool matches =
            tag == Tag::GroupNumber ? groupNumberMatches(line, key) : initialMatches(line, key);
        if (matches) {
            return LineVerdict::Take;
        }
        return taken > 0 ? LineVerdict::Stop : LineVerdict::Skip; // the group's block has ended
    });
}

int WordGroups::appendLines(const QString& relativePath,
                            const std::function<LineVerdict(std::string_view, int)>& judge) {
    WordList::Change change(m_words);
    LineSource nextLine = m_openLines(m_folder.path(relativePath));
    // n follows each line as it is appended, so a throw while reading or splitting still writes
    // the count of rows already listed before the error is passed on.
    int n = 0;
    try {
        n = scanLines(
            nextLine,
            [&judge](std::string_view line, int taken) { return judge(trimmed(line), taken); },
            [this, &n](std::string_view line, int number) {
                n = number;
                splite(trimmed(line), number);
            });
    } catch (...) {
        writeCount(n);
        throw;
    }
    writeCount(n);
    return n;
}

void WordGroups::writeCount(int count) {
    m_count = count;
    // Bumped on every write, even when the count is unchanged, so a repeated fill of the same size
    // is still seen as a new write.
    ++m_countWrites;
}

void WordGroups::splite2(std::string_view word) {
    LineSource nextLine = m_openLines(m_folder.path(kWordDetails));
    std::string found = "@@@@@";
    std::string line;
    // The first line holding word anywhere in it is taken; when no line holds it, "@@@@@" is split
    // instead.
    while (nextLine(line)) {
        if (containsText(line, word)) {
            found = line;
            break;
        }
    }
    std::vector<std::string> fields = quorvella::splite(found);
    // Padded with " " to six fields; any fields past the sixth are dropped.
    while (fields.size() < 6) {
        fields.emplace_back(" ");
    }
    for (std::size_t i = 0; i < 6; ++i) {
        m_details.fields[i] = std::move(fields[i]);
    }
}

} // namespace quorvella
