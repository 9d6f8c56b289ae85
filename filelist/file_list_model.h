#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QStringList>

// The ordered list of input files. Positions are 1-based, as every command counts them.
// Lookups by text are kept in a count table so that they stay instant on huge lists.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject* parent = nullptr);

    // Appends at the end; duplicates are allowed.
    void add(const QString& text);
    void addMany(const QStringList& texts);
    int count() const { return static_cast<int>(m_entries.size()); }
    // The text at a position; throws AppError outside 1..count.
    QString text(int position) const;
    void setText(int position, const QString& text);
    void removeAt(int position);
    void clear();
    // True when an entry has exactly this text (case-sensitive).
    bool IsInList(const QString& text) const { return m_counts.contains(text); }
    const QStringList& entries() const { return m_entries; }
    // Changes with every change of the entries, so that what is derived from them can tell
    // when to derive it again.
    quint64 revision() const { return m_revision; }

    // The header of the single column, once start-up has added it.
    void addColumn(const QString& header);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void checkPosition(int position) const;
    void countIn(const QString& text);
    void countOut(const QString& text);

    QStringList m_entries;
    QHash<QString, int> m_counts;
    quint64 m_revision = 0;
    QStringList m_headers;
};
