/*
 * Keeps the entries in a QStringList with a hash from text to occurrence count beside it, so
 * IsInList needs no scan. Adding, replacing and removing go through countIn or countOut, which
 * also bump the revision; clear resets both directly. Every change is announced to views through
 * Qt's insert, remove, reset or dataChanged notifications. Public positions are 1-based and
 * checked, while model rows are 0-based, hence position - 1 throughout.
 */
#include "filelist/file_list_model.h"

#include "platform/system/app_error.h"

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::countIn(const QString& text) {
    ++m_revision;
    ++m_counts[text];
}

void FileListModel::countOut(const QString& text) {
    ++m_revision;
    const auto found = m_counts.find(text);
    // A count that falls to zero removes the key, so contains turns false once the last copy goes.
    // Two entries "x" count 2; removing one leaves 1, and removing the other erases "x".
    if (found != m_counts.end() && --found.value() == 0)
        m_counts.erase(found);
}

void FileListModel::add(const QString& text) {
    const int row = count();
    beginInsertRows(QModelIndex(), row, row);
    m_entries.append(text);
    countIn(text);
    endInsertRows();
}

void FileListModel::addMany(const QStringList& texts) {
    if (texts.isEmpty())
        return;
    const int first = count();
    // Three texts appended to a list of 5 insert rows 5 to 7; the last row is inclusive.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(texts.size()) - 1);
    m_entries.append(texts);
    for (const QString& text : texts)
        countIn(text);
    endInsertRows();
}

void FileListModel::checkPosition(int position) const {
    if (position < 1 || position > count())
        throw AppError(ErrorNumber::SubscriptOutOfRange,
                       QStringLiteral("The file list has no entry %1; it holds %2.")
                           .arg(position)
                           .arg(count()));
}

QString FileListModel::text(int position) const {
    checkPosition(position);
    return m_entries[position - 1];
}

void FileListModel::setText(int position, const QString& text) {
    checkPosition(position);
    QString& entry = m_entries[position - 1];
    // Setting the same text leaves the counts, the revision and the views untouched.
    if (entry == text)
        return;
    countOut(entry);
    entry = text;
    countIn(text);
    const QModelIndex changed = index(position - 1, 0);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void FileListModel::removeAt(int position) {
    checkPosition(position);
    beginRemoveRows(QModelIndex(), position - 1, position - 1);
    // The count is taken out while the text is still in the list, before the entry is erased.
    countOut(m_entries[position - 1]);
    m_entries.removeAt(position - 1);
    endRemoveRows();
}

void FileListModel::clear() {
    beginResetModel();
    m_entries.clear();
    // The counts are dropped all at once instead of one by one, and the revision is bumped once
    // for the whole reset.
    m_counts.clear();
    ++m_revision;
    endResetModel();
}

void FileListModel::addColumn(const QString& header) {
    const int column = static_cast<int>(m_headers.size());
    beginInsertColumns(QModelIndex(), column, column);
    m_headers.append(header);
    endInsertColumns();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Rows past the end and any column other than 0 give an empty value.
    if (!index.isValid() || index.column() != 0 || index.row() >= count())
        return {};
    if (role == Qt::DisplayRole)
        return m_entries[index.row()];
    return {};
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers[section];
    return {};
}

#include "moc_file_list_model.cpp"
