#pragma once

// Many rows of one table written a few statements at a time: each statement inserts many rows,
// so that a thousand rows cost a few calls (and on a server a few round trips) instead of a
// thousand. How many go to one statement is set below, once for each purpose.

#include "core/Failure.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstddef>
#include <functional>
#include <memory>

namespace store {

// Rows copied from a register file to a server: a few hundred round trips for a register of
// 100,000 dogs instead of one per dog.
inline constexpr qsizetype CopiedRowsPerInsert = 500;
// Search rows once the full-text index is kept. On SQLite every statement that reaches the
// index makes it write out what it holds, so one row a statement would leave a small piece of
// the index per dog to be merged; many more make Qt's SQLite driver slow to bind (it looks up
// each value's place by name).
inline constexpr qsizetype KeptSearchRowsPerInsert = 100;
// File numbers written into one statement that picks the dogs they number (they are numbers,
// not texts a person typed): binding a value costs more than reading the row it picks.
inline constexpr std::size_t FileNumbersPerStatement = 500;
// Dogs an import sends to a server in one statement, with their full records, sales, events
// and search rows: one round trip for them all.
inline constexpr std::size_t ImportedDogsPerServerStatement = 1000;

// The statement that inserts rows rows into the columns of the table, each row's values bound
// in the columns' order; clause goes between the columns and VALUES.
QString MultiRowInsert(const QString& table, const QStringList& columns, qsizetype rows,
                       const QString& clause = QString());

// Rows of one table inserted up to rowsPerStatement to a statement, in the order they are
// added: a statement is run when it is full, and by flush for the rows left. The statement of
// a full batch is prepared once. A statement that fails throws failure(its error).
class BatchInsert {
public:
    using FailureOf = std::function<core::Failure(const QSqlError&)>;
    BatchInsert(QSqlDatabase db, QString table, QStringList columns, qsizetype rowsPerStatement,
                FailureOf failure, QString clause = QString());
    BatchInsert(const BatchInsert&) = delete;
    BatchInsert& operator=(const BatchInsert&) = delete;

    // Prepares the statement of a full batch now, so that a statement the register refuses is
    // told before any row is read.
    void prepare();
    // One row, its values in the columns' order.
    void add(const QVariantList& row);
    void flush();
    // The rows written so far, all statements run.
    qint64 written() const { return m_written; }
    // Told after each statement how many rows are written.
    void onSent(std::function<void(qint64 written)> sent) { m_sent = std::move(sent); }

private:
    std::unique_ptr<QSqlQuery> prepared(qsizetype rows) const;

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    qsizetype m_perStatement;
    FailureOf m_failure;
    QString m_clause;
    QVariantList m_values;
    qsizetype m_rows = 0;
    qint64 m_written = 0;
    std::unique_ptr<QSqlQuery> m_full;
    std::function<void(qint64)> m_sent;
};

} // namespace store
