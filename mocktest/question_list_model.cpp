#include "mocktest/question_list_model.h"

#include "core/gbk_codec.h"

#include <QColor>

namespace quorvella {

QuestionListModel::QuestionListModel(const MockTest& test, QObject* parent)
    : QAbstractTableModel(parent), m_test(test) {}

int QuestionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_test.rowCount();
}

int QuestionListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_test.rowCount() || index.column() >= 2) {
        return {};
    }
    const QuestionRecord& record = m_test.rows()[std::size_t(index.row())];
    // After a grading the number carries a mark: right or wrong.
    const std::optional<bool> right =
        index.column() == NumberColumn ? m_test.gradedRight(index.row()) : std::nullopt;
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == QuestionColumn) {
            return decodeGbk(record.question);
        }
        return right ? QStringLiteral("%1 %2")
                           .arg(record.number)
                           .arg(*right ? QStringLiteral("✓") : QStringLiteral("✗"))
                     : QString::number(record.number);
    case Qt::AccessibleTextRole:
        if (index.column() == QuestionColumn) {
            return decodeGbk(record.question);
        }
        return right ? QStringLiteral("%1 %2")
                           .arg(record.number)
                           .arg(*right ? QStringLiteral("答对") : QStringLiteral("答错"))
                     : QString::number(record.number);
    case Qt::ForegroundRole:
        if (right) {
            return QColor(*right ? QColor(0, 128, 0) : QColor(Qt::red));
        }
        return {};
    default:
        return {};
    }
}

void QuestionListModel::marksChanged() {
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
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvella
