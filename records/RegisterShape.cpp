/*
 * Checks an SQLite register file against the layout the program makes, and reads and raises its
 * counter of file numbers. CheckRegisterShape lays out a reference register in memory from the
 * program's statements, plus the former search index for versions up to 5, then compares dogdata
 * strictly, other tables by column names, indexes by table and columns and triggers word for word,
 * returning each difference as a sentence. HighestFileNumberGiven takes the largest of the dogdata
 * rowids, the AUTOINCREMENT counter and the deleted dogs' file numbers; RaiseFileNumberCounter
 * writes such a number into the counter. Every query goes through eachRow on the SQLite C API.
 */
#include "records/RegisterShape.h"

#include "core/Failure.h"
#include "records/DogList.h"
#include "records/DogTable.h"
#include "records/Engine.h"
#include "records/Schema.h"

#include <QScopeGuard>
#include <functional>
#include <memory>
#include <sqlite3.h>

using core::Failure;
namespace err = core::err;

namespace records {

namespace {

const char* const CounterTable = "sqlite_sequence";

// Steps a statement, handing each row to visit; false with the engine's message on an error.
bool eachRow(sqlite3* db, const QString& sql, const std::function<void(sqlite3_stmt*)>& visit,
             QString* error) {
    // Kept in a variable because prepare reads from its buffer, which must outlive the call.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    // Finalizes on every way out; sqlite3_finalize accepts a null statement, so a failed prepare
    // is covered too.
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            visit(statement);
        }
    }
    // rc holds prepare's code when prepare failed, else the last step's; only SQLITE_DONE counts
    // as success, so a query with no rows is true without any visit.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

QString textOf(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length from sqlite3_column_bytes is taken after the text, as UTF-8 bytes; a NULL column
    // comes back as an empty string.
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

struct TableColumn {
    QString name;
    QString type;
    int key = 0; // the column's place in the primary key, 0 when not in it
};

bool columnsOf(sqlite3* db, const QString& table, std::vector<TableColumn>* columns,
               QString* error) {
    // A table that does not exist gives no rows and still true, so callers see an empty list
    // rather than an error.
    return eachRow(
        db, QStringLiteral("SELECT name, type, pk FROM pragma_table_info('%1')").arg(table),
        [columns](sqlite3_stmt* row) {
            columns->push_back({textOf(row, 0), textOf(row, 1), sqlite3_column_int(row, 2)});
        },
        error);
}

// A register laid out in memory from statements: by default the program's own register of the
// newest version, from the one definition of its tables (records/Schema.h), what a register
// brought back must look like.
class Reference {
public:
    // Uses the statements of the SQLite engine, so the reference is laid out in SQLite's own
    // dialect.
    Reference() : Reference(NewRegisterStatements(*SqliteEngineFor(QString()))) {}
    explicit Reference(const QStringList& statements) {
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) {
            throw Failure(err::Internal, QStringLiteral("The register's shape cannot be laid out"));
        }
        for (const QString& statement : statements) {
            char* message = nullptr;
            if (sqlite3_exec(m_db, statement.toUtf8().constData(), nullptr, nullptr, &message) !=
                SQLITE_OK) {
                // The destructor never runs when the constructor throws, so the database is closed
                // here before throwing.
                const QString why = QString::fromUtf8(message ? message : "");
                sqlite3_free(message);
                sqlite3_close(m_db);
                throw Failure(
                    err::Internal,
                    QStringLiteral("The register's shape cannot be laid out: %1").arg(why));
            }
        }
    }
    ~Reference() { sqlite3_close(m_db); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    sqlite3* db() const { return m_db; }

    // The table an object of that type and name is on; empty when the program makes none.
    QString tableOf(const QString& type, const QString& name) const {
        QString table;
        QString error;
        // A failed query leaves the result empty too, the same as an object the program does not
        // make.
        eachRow(
            m_db,
            QStringLiteral("SELECT tbl_name FROM sqlite_schema WHERE type = '%1' AND name = '%2'")
                .arg(type, name),
            [&table](sqlite3_stmt* row) { table = textOf(row, 0); }, &error);
        return table;
    }

    // The statement an object of that type and name was made by; empty when the program makes
    // none.
    QString definitionOf(const QString& type, const QString& name) const {
        QString sql;
        QString error;
        eachRow(
            m_db,
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = '%1' AND name = '%2'")
                .arg(type, name),
            [&sql](sqlite3_stmt* row) { sql = textOf(row, 0); }, &error);
        return sql;
    }

private:
    sqlite3* m_db = nullptr;
};

// The dog list's search index as versions 4 and 5 laid it out, one FTS5 table holding the
// texts and the figures, which the step to version 6 replaces: what a register of those versions
// holds besides what the program makes now.
const QStringList& FormerSearchIndex() {
    static const QStringList statements{
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(body, name UNINDEXED, cost UNINDEXED, "
                       "price UNINDEXED, entered UNINDEXED, tokenize = 'trigram')")
            .arg(QString::fromLatin1(SearchTable))};
    return statements;
}
// Registers of schema versions up to this one may still hold the index above.
constexpr int FormerSearchIndexUntil = 5;

void checkDogData(sqlite3* db, const Reference& reference, QStringList* differences) {
    std::vector<TableColumn> columns;
    std::vector<TableColumn> expected;
    QString error;
    // Only the file's read failing is reported; the reference is built by the program itself.
    columnsOf(reference.db(), QString::fromLatin1(DogdataTable), &expected, &error);
    if (!columnsOf(db, QString::fromLatin1(DogdataTable), &columns, &error)) {
        *differences << QStringLiteral("its register cannot be read (%1)").arg(error);
        return;
    }
    // columnsOf gives no columns for an absent table, which is how a missing dogdata is told
    // apart.
    if (columns.empty()) {
        *differences << QStringLiteral("its register holds no table dogdata");
        return;
    }
    // A different count is reported, yet the columns both have are still compared one by one.
    if (columns.size() != expected.size()) {
        *differences << QStringLiteral("its table dogdata has %1 columns instead of %2")
                            .arg(columns.size())
                            .arg(expected.size());
    }
    for (std::size_t i = 0; i < std::min(columns.size(), expected.size()); ++i) {
        const QString& name = expected[i].name;
        const QString& type = expected[i].type;
        // The type is compared only when the name matches, case-insensitively, so one wrong column
        // gives one difference about it.
        if (columns[i].name != name) {
            *differences << QStringLiteral("the column %1 of dogdata is %2 instead of %3")
                                .arg(i + 1)
                                .arg(columns[i].name, name);
        } else if (columns[i].type.compare(type, Qt::CaseInsensitive) != 0) {
            *differences << QStringLiteral("the column %1 of dogdata is of the type %2 instead "
                                           "of %3")
                                .arg(name,
                                     columns[i].type.isEmpty() ? QStringLiteral("(none)")
                                                               : columns[i].type,
                                     type);
        }
        const int key = expected[i].key;
        // The message follows the expected key: expected key 1 against 0 in the file reads "is not
        // its primary key", expected 0 against 1 reads "is part of its primary key".
        if (columns[i].key != key) {
            *differences << (key ? QStringLiteral("the column %1 of dogdata is not its primary key")
                                 : QStringLiteral("the column %1 of dogdata is part of its "
                                                  "primary key"))
                                .arg(columns[i].name);
        }
    }
}

// Another table of the program's: the same column names, in the same order.
void checkTable(sqlite3* db, const Reference& reference, const QString& table,
                QStringList* differences) {
    std::vector<TableColumn> columns;
    std::vector<TableColumn> expectedColumns;
    QString error;
    columnsOf(reference.db(), table, &expectedColumns, &error);
    // Only names and their order are compared here; types and keys are checked for dogdata alone.
    if (!columnsOf(db, table, &columns, &error)) {
        *differences << QStringLiteral("its register cannot be read (%1)").arg(error);
        return;
    }
    QStringList names;
    for (const TableColumn& column : columns) {
        names << column.name;
    }
    QStringList expected;
    for (const TableColumn& column : expectedColumns) {
        expected << column.name;
    }
    if (names != expected) {
        *differences << QStringLiteral("its table %1 has the columns %2 instead of %3")
                            .arg(table, names.join(QStringLiteral(", ")),
                                 expected.join(QStringLiteral(", ")));
    }
}

// Columns in the index's own order; an unknown index gives an empty list.
QStringList indexColumns(sqlite3* db, const QString& index) {
    QStringList columns;
    QString error;
    eachRow(
        db, QStringLiteral("SELECT name FROM pragma_index_info('%1')").arg(index),
        [&columns](sqlite3_stmt* row) { columns << textOf(row, 0); }, &error);
    return columns;
}

// An index of the program's: on the same table and columns.
void checkIndex(sqlite3* db, const Reference& reference, const QString& index, const QString& table,
                QStringList* differences) {
    const QString expectedTable = reference.tableOf(QStringLiteral("index"), index);
    const QStringList expected = indexColumns(reference.db(), index);
    // table is where the file says the index lies, compared with where the reference puts it.
    if (table != expectedTable || indexColumns(db, index) != expected) {
        *differences << QStringLiteral("its index %1 is not on %2 (%3)")
                            .arg(index, expectedTable, expected.join(QStringLiteral(", ")));
    }
}

} // namespace

QStringList CheckRegisterShape(sqlite3* db) {
    QStringList differences;
    int version = 0;
    QString error;
    // A failed read leaves version 0, which the checks below treat as an old register.
    eachRow(
        db, QStringLiteral("PRAGMA user_version"),
        [&version](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); }, &error);
    // A newer register is reported on its own, since its layout cannot be judged against this
    // schema.
    if (version > SchemaVersion) {
        return {QStringLiteral("its register was made by a newer Ziduvo (schema version %1; this "
                               "one knows up to %2)")
                    .arg(version)
                    .arg(SchemaVersion)};
    }
    const Reference newest;
    checkDogData(db, newest, &differences);
    // A wrong dogdata is reported alone; the rest is not compared.
    if (!differences.isEmpty()) {
        return differences;
    }
    std::unique_ptr<Reference> former;
    if (version <= FormerSearchIndexUntil) {
        former = std::make_unique<Reference>(FormerSearchIndex());
    }
    struct Object {
        QString type;
        QString name;
        QString table;
        QString sql;
    };
    std::vector<Object> objects;
    // Every object of the file, read first in the order it was made, so no lookup below runs while
    // this statement is open.
    if (!eachRow(
            db,
            QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid"),
            [&objects](sqlite3_stmt* row) {
                objects.push_back({textOf(row, 0), textOf(row, 1), textOf(row, 2), textOf(row, 3)});
            },
            &error)) {
        return {QStringLiteral("its register cannot be read (%1)").arg(error)};
    }
    // A register of an older version lacks what later versions add (a migration brings it); it
    // holds nothing the program does not make, or made at its version.
    bool counter = false;
    for (const Object& object : objects) {
        // SQLite reserves names beginning with sqlite_ for objects of its own, such as
        // sqlite_sequence and the automatic indexes.
        const bool engines = object.name.startsWith(QStringLiteral("sqlite_"));
        // The former reference is used only for objects it defines; all others are judged against
        // the newest layout.
        const Reference& reference =
            former && !former->tableOf(object.type, object.name).isEmpty() ? *former : newest;
        const bool programs = !reference.tableOf(object.type, object.name).isEmpty();
        if (object.type == QStringLiteral("table")) {
            // The counter table is not compared, only noted; its presence shows that dogdata uses
            // AUTOINCREMENT.
            if (object.name == QString::fromLatin1(CounterTable)) {
                counter = true;
            } else if (programs && object.name != QString::fromLatin1(DogdataTable)) {
                checkTable(db, reference, object.name, &differences);
            } else if (!programs && !engines) {
                differences << QStringLiteral(
                                   "its register holds a table %1 that is not the program's")
                                   .arg(object.name);
            }
        } else if (object.type == QStringLiteral("index")) {
            if (programs) {
                checkIndex(db, reference, object.name, object.table, &differences);
            } else if (!engines) {
                differences << QStringLiteral(
                                   "its register holds an index %1 on %2 that is not the "
                                   "program's")
                                   .arg(object.name, object.table);
            }
        } else if (object.type == QStringLiteral("trigger") && programs &&
                   reference.tableOf(object.type, object.name) == object.table &&
                   reference.definitionOf(object.type, object.name) == object.sql) {
            // One of the triggers that keep the search index's full-text part, word for word
            // as the program makes it.
        } else {
            // Any other trigger runs with every write of the program, a view is read as a
            // table: the program makes neither.
            differences << (object.type == QStringLiteral("trigger")
                                ? QStringLiteral("its register holds a trigger %1 on %2")
                                      .arg(object.name, object.table)
                                : QStringLiteral("its register holds a %1 %2")
                                      .arg(object.type, object.name));
        }
    }
    // SQLite makes sqlite_sequence only for a table declared AUTOINCREMENT, so its absence means
    // file numbers of deleted dogs could be given again.
    if (!counter) {
        differences << QStringLiteral("its table dogdata does not give file numbers from a "
                                      "counter (AUTOINCREMENT)");
    }
    return differences;
}

qint64 HighestFileNumberGiven(sqlite3* db) {
    qint64 highest = 0;
    const auto atLeast = [&highest](sqlite3_stmt* row) {
        highest = std::max(highest, qint64(sqlite3_column_int64(row, 0)));
    };
    QString error;
    // max(rowid) of an empty table is NULL, which sqlite3_column_int64 reads as 0, so highest
    // stays 0.
    bool ok = eachRow(db, QStringLiteral("SELECT max(rowid) FROM dogdata"), atLeast, &error);
    bool counter = false;
    bool deleted = false;
    // One query finds which of the two tables exist; each row found sets counter or deleted.
    ok = ok &&
         eachRow(
             db,
             QStringLiteral("SELECT name FROM sqlite_schema WHERE type='table' AND name IN "
                            "('%1','%2')")
                 .arg(QString::fromLatin1(CounterTable), QString::fromLatin1(DeletedDogsTable)),
             [&](sqlite3_stmt* row) {
                 (textOf(row, 0) == QString::fromLatin1(CounterTable) ? counter : deleted) = true;
             },
             &error);
    if (ok && counter) {
        ok = eachRow(db,
                     QStringLiteral("SELECT seq FROM %1 WHERE name='dogdata'")
                         .arg(QString::fromLatin1(CounterTable)),
                     atLeast, &error);
    }
    if (ok && deleted) {
        // Deleted dogs keep their file numbers, so numbers they carried count as given. Example:
        // rowids up to 40, counter 45 and a deleted dog numbered 47 give 47.
        ok = eachRow(
            db,
            QStringLiteral("SELECT max(%1) FROM %2")
                .arg(DogColumnNames()[FileNumberColumn], QString::fromLatin1(DeletedDogsTable)),
            atLeast, &error);
    }
    if (!ok) {
        throw Failure(
            err::DatabaseBase + (sqlite3_errcode(db) & 0xFF),
            QStringLiteral("The file numbers given by the register cannot be read: %1").arg(error));
    }
    return highest;
}

void RaiseFileNumberCounter(sqlite3* db, qint64 highest) {
    // Zero or less means nothing was ever given, and the counter is left alone.
    if (highest <= 0) {
        return;
    }
    // The UPDATE only raises the counter, never lowers it, and the INSERT adds a row only when
    // none exists. Example: for 47, a counter at 40 becomes 47 and one at 50 stays 50.
    const QString sql =
        QStringLiteral("UPDATE %1 SET seq = %2 WHERE name = 'dogdata' AND seq < %2;"
                       "INSERT INTO %1 (name, seq) SELECT 'dogdata', %2 WHERE NOT EXISTS "
                       "(SELECT 1 FROM %1 WHERE name = 'dogdata')")
            .arg(QString::fromLatin1(CounterTable))
            .arg(highest);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // SQLite's own message when it gave one, otherwise the text for the result code.
        const QString why = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw Failure(err::DatabaseBase + (rc & 0xFF),
                      QStringLiteral("The counter of file numbers could not be raised to %1: %2")
                          .arg(highest)
                          .arg(why));
    }
}

} // namespace records
