/*
 * Presents the rows of a MockTest as a two-column Qt table model that holds no rows of its own:
 * rowCount and data read the test afresh on every call. Because of this, the window must bracket a
 * change of rows with rowsAboutToChange and rowsChanged, which form a model reset. It must also
 * call marksChanged when a grading's marks come or go. Questions are shown decoded from the
 * course's GBK bytes, and numbers gain a mark and a colour once the test has a verdict for their
 * row.
 */
#include "mocktest/question_list_model.h"

#include "core/gbk_codec.h"

#include <QColor>

namespace quorvella {

QuestionListModel::QuestionListModel(const MockTest& test, QObject* parent)
    : QAbstractTableModel(parent), m_test(test) {}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent asks for the children of a cell, and a flat table has none, so only the root
    // reports the test's rows.
    return parent.isValid() ? 0 : m_test.rowCount();
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    // The row check keeps the lookup below inside rows() when an index is out of step with the
    // test.
    if (!index.isValid() || index.row() >= m_test.rowCount() || index.column() >= 2) {
        return {};
    }
    const QuestionRecord& record = m_test.rows()[std::size_t(index.row())];
    if (index.column() == QuestionColumn) {
        return role == Qt::DisplayRole || role == Qt::AccessibleTextRole
                   ? QVariant(decodeGbk(record.question))
                   : QVariant();
    }
    // After a grading the number carries a mark: right or wrong.
    const std::optional<bool> right = m_test.gradedRight(index.row());
    // An empty optional means no verdict and shows the plain number; for record 7 answered wrong
    // the display reads "7 ✗", and the accessible text uses the spoken mark instead.
    const auto numbered = [&](const char16_t* rightMark, const char16_t* wrongMark) {
        return right ? QStringLiteral("%1 %2")
                           .arg(record.number)
                           .arg(QString::fromUtf16(*right ? rightMark : wrongMark))
                     : QString::number(record.number);
    };
    switch (role) {
    case Qt::DisplayRole:
        return numbered(u"✓", u"✗");
    case Qt::AccessibleTextRole:
        return numbered(u"答对", u"答错");
    case Qt::ForegroundRole:
        // Rows without a verdict return an empty QVariant, so the view keeps its default colour.
        return right ? QVariant(*right ? QColor(0, 128, 0) : QColor(Qt::red)) : QVariant();
    default:
        return {};
    }
}

void QuestionListModel::marksChanged() {
    // Only the number column carries marks, so only it is announced; with no rows, index(-1, …)
    // would be invalid, hence the guard.
    if (rowCount() > 0) {
        emit dataChanged(index(0, NumberColumn), index(rowCount() - 1, NumberColumn));
    }
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case NumberColumn:
            return QStringLiteral("序号");
        case QuestionColumn:
            return QStringLiteral("试题");
        default:
            break;
        }
    }
    // Vertical headers and every other role go to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvella
