/*
 * Sends rows to a SQL table as multi-row INSERT statements. add collects bound values until
 * rowsPerStatement rows are held, then flush executes them. A final flush sends any shorter
 * remainder through a statement prepared for exactly that count. The full-size statement is
 * prepared once and reused, and SQL errors are thrown as exceptions through the FailureOf
 * callback.
 */
#include "store/BatchInsert.h"

#include <algorithm>

namespace store {

QString MultiRowInsert(const QString& table, const QStringList& columns, qsizetype rows,
                       const QString& clause) {
    // For columns {a,b}, 3 rows and an empty clause this gives "INSERT INTO t (a,b) VALUES
    // (?,?),(?,?),(?,?)". A rows value below 1 is treated as 1.
    const QString row = QLatin1Char('(') +
                        QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                        QLatin1Char(')');
    return QStringLiteral("INSERT INTO %1 (%2)%3 VALUES %4")
        .arg(table, columns.join(QLatin1Char(',')), clause,
             QStringList(std::max<qsizetype>(rows, 1), row).join(QLatin1Char(',')));
}

BatchInsert::BatchInsert(QSqlDatabase db, QString table, QStringList columns,
                         qsizetype rowsPerStatement, FailureOf failure, QString clause)
    : m_db(std::move(db)), m_table(std::move(table)), m_columns(std::move(columns)),
      m_perStatement(std::max<qsizetype>(rowsPerStatement, 1)), m_failure(std::move(failure)),
      m_clause(std::move(clause)) {
    m_values.reserve(m_perStatement * m_columns.size());
}

void BatchInsert::prepare() {
    if (!m_full) {
        m_full = prepared(m_perStatement);
    }
}

void BatchInsert::add(const QVariantList& row) {
    m_values << row;
    if (++m_rows == m_perStatement) {
        flush();
    }
}

void BatchInsert::flush() {
    if (m_rows == 0) {
        return;
    }
    std::unique_ptr<QSqlQuery> rest;
    // A full batch reuses m_full. A partial batch gets a one-off statement, so m_full keeps its
    // full-size placeholders.
    if (m_rows == m_perStatement && !m_full) {
        m_full = prepared(m_rows);
    } else if (m_rows != m_perStatement) {
        rest = prepared(m_rows);
    }
    QSqlQuery& insert = rest ? *rest : *m_full;
    for (const QVariant& value : std::as_const(m_values)) {
        insert.addBindValue(value);
    }
    if (!insert.exec()) {
        throw m_failure(insert.lastError());
    }
    // finish releases the result, so the same prepared m_full can be executed again.
    insert.finish();
    m_written += m_rows;
    m_values.clear();
    m_rows = 0;
    // The callback receives the running total of rows written, not just this batch.
    if (m_sent) {
        m_sent(m_written);
    }
}

std::unique_ptr<QSqlQuery> BatchInsert::prepared(qsizetype rows) const {
    auto query = std::make_unique<QSqlQuery>(m_db);
    if (!query->prepare(MultiRowInsert(m_table, m_columns, rows, m_clause))) {
        throw m_failure(query->lastError());
    }
    return query;
}

} // namespace store
