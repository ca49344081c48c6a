/*
 * Compares the layout of an open SQLite register with the layout the program makes for the
 * register's schema version, and reports each mismatch as a ShapeDifference. The program's layout
 * is built by running its own statements in an in-memory database, once per version. Both sides
 * are read from sqlite_schema, and each definition is reduced to a list of words, so spacing,
 * comments and quoting make no difference. RegisterShapeDifferences checks the version, then
 * dogdata's columns, then each other object, then what the register lacks and whether a counter
 * exists. The functions after it read the highest numbers given and raise sqlite_sequence to them.
 */
#include "store/RegisterShape.h"

#include "core/Failure.h"
#include "store/Engine.h"
#include "store/Schema.h"
#include "store/Search.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>

using core::Failure;
namespace err = core::err;

namespace store {

namespace {

// SQLite keeps this table once any table is made with AUTOINCREMENT. The comparison takes its
// presence as a sign of a counter, and the number functions read seq from it.
const QString CounterTable = QStringLiteral("sqlite_sequence");
// The values these hold are the words sqlite_schema's type column uses, compared case-sensitively
// against that column.
const QString Table = QStringLiteral("table");
const QString Index = QStringLiteral("index");
const QString Trigger = QStringLiteral("trigger");

// Prepares a statement of the program's, binds values to its parameters in their order (a
// number as a number, anything else as text) and steps it, handing each row to visit; false
// with the engine's message on an error.
bool eachRow(sqlite3* db, const QString& sql, const QVariantList& values,
             const std::function<void(sqlite3_stmt*)>& visit, QString* error) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    // rc is carried through prepare, binding and stepping; each stage runs only while rc is
    // SQLITE_OK, so a failure at any stage ends at the single SQLITE_DONE check below.
    int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    // Finalizes on every return path, including a failed prepare where statement stays null, which
    // sqlite3_finalize accepts as a no-op.
    const auto finalize = qScopeGuard([&] { sqlite3_finalize(statement); });
    for (int i = 0; rc == SQLITE_OK && i < int(values.size()); ++i) {
        const QVariant& value = values[i];
        // Only Int and LongLong are bound as integers; a double or a bool is bound as its
        // toString() text.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            // SQLite parameters count from 1, so values[0] fills ?1.
            rc = sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes. This is needed because bytes is
            // destroyed at the end of this iteration, before the statement is stepped.
            rc = sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()),
                                   SQLITE_TRANSIENT);
        }
    }
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            visit(statement);
        }
    }
    // A statement that ran to its end returns SQLITE_DONE. A prepare or bind error leaves its own
    // code in rc, so it also lands here and reports sqlite3_errmsg.
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

QString textOf(sqlite3_stmt* statement, int column) {
    // Reads the text before its byte count, the order SQLite requires for the count to match. A
    // NULL column gives a null pointer and 0 bytes, which yields an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// --- Definitions compared word for word -------------------------------------------------------

bool isWordCharacter(QChar c) {
    // Any character above ASCII counts as part of a word, so a name in another script stays a
    // single word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') ||
           c.unicode() > 127;
}

// A name that needs no quotes: the engine reads it the same with or without them.
bool isPlainName(const QString& name) {
    // An empty name or one starting with a digit needs quotes. Otherwise only ASCII letters,
    // digits and '_' qualify: "Dog_1" is plain, while "my dog" and "1st" are not.
    if (name.isEmpty() || name[0].isDigit()) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    });
}

// The engine folds the letter case of ASCII letters only.
QString foldedCase(const QString& word) {
    // Example: "DÖG" becomes "dÖg"; the non-ASCII letter keeps its case, as the engine does.
    QString folded = word;
    for (QChar& c : folded) {
        if (c.unicode() < 128) {
            c = c.toLower();
        }
    }
    return folded;
}

// A definition as words: names and keywords in lower case, a plain name without its quotes, a
// literal text as it is, every other character a word of its own; blanks and comments left out.
// Two definitions the engine reads alike (but for the letter case of a literal) give the same
// words.
QStringList wordsOf(const QString& sql) {
    QStringList words;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // Blanks only separate words and never become words themselves.
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // A "--" comment runs up to the newline; the newline itself is skipped as a blank on
            // the next pass.
            while (i < n && sql[i] != QLatin1Char('\n')) {
                ++i;
            }
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            // A literal keeps its quotes and its doubled quotes, so 'it''s' is one word. When
            // unclosed, j reaches n, mid stops at the end and i passes n, which ends the loop.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            words << sql.mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // Handles names quoted with "", `` or []. Doubling escapes the closing character only
            // for " and `, since a ']' cannot be doubled inside brackets.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString name;
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == close) {
                    if (close != QLatin1Char(']') && j + 1 < n && sql[j + 1] == close) {
                        name += close;
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += sql[j++];
            }
            i = j + 1;
            // "Dogs", [dogs], `DOGS` and dogs all give the word dogs. Any other name is rewritten
            // in double quotes with inner quotes doubled, so [a"b] and "a""b" give the same word.
            words << (isPlainName(name)
                          ? foldedCase(name)
                          : QLatin1Char('"') +
                                QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                QLatin1Char('"'));
        } else if (isWordCharacter(c)) {
            // A run of word characters, which covers keywords, bare names and numbers. A number
            // with a point splits, e.g. 12.5 gives 12, '.' and 5.
            qsizetype j = i;
            while (j < n && isWordCharacter(sql[j])) {
                ++j;
            }
            words << foldedCase(sql.mid(i, j - i));
            i = j;
        } else {
            // Each other character stands alone, so "<>" becomes "<" and ">"; isOperator and shown
            // rejoin such pairs.
            words << QString(c);
            ++i;
        }
    }
    return words;
}

bool isOperator(const QString& word) {
    // These are the single characters that can pair into two-character operators such as "<=",
    // "!=" or "||".
    return word.size() == 1 && QStringLiteral("<>=!|&*/+-%~").contains(word[0]);
}

// Words from..to of a definition as a person reads them.
QString shown(const QStringList& words, qsizetype from, qsizetype to) {
    // Rebuilds text with a space between words, except after "(" or ".", before ")", ",", "." or
    // ";", and between two operator characters. Example: max ( a ) < > 1 reads "max(a) <> 1".
    QString text;
    for (qsizetype k = from; k < to; ++k) {
        if (k > from) {
            const QString& before = words[k - 1];
            const QString& word = words[k];
            const bool joined = before == QStringLiteral("(") || before == QStringLiteral(".") ||
                                word == QStringLiteral(")") || word == QStringLiteral(",") ||
                                word == QStringLiteral(".") || word == QStringLiteral(";") ||
                                (isOperator(before) && isOperator(word));
            if (!joined) {
                text += QLatin1Char(' ');
            }
        }
        text += words[k];
    }
    return text;
}

// Where a definition differs from the program's, with a word on either side.
QString definitionDiffers(const QString& what, const QStringList& have, const QStringList& want) {
    // prefix counts the equal leading words; suffix counts the equal trailing words without
    // reaching into the prefix. Example: have a b c d, want a x d gives prefix 1 and suffix 1.
    const qsizetype n = have.size();
    const qsizetype m = want.size();
    qsizetype prefix = 0;
    while (prefix < n && prefix < m && have[prefix] == want[prefix]) {
        ++prefix;
    }
    qsizetype suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix &&
           have[n - 1 - suffix] == want[m - 1 - suffix]) {
        ++suffix;
    }
    // A word before, two for an operator of two characters ("<>").
    qsizetype from = std::max<qsizetype>(0, prefix - 1);
    // When the word before the difference is the second half of a two-character operator, the
    // start steps back so the whole operator shows.
    if (from > 0 && isOperator(have.value(from)) && isOperator(have.value(from - 1))) {
        --from;
    }
    // The end n - suffix + 1 keeps one equal trailing word; min holds it inside the list when
    // suffix is 0. In the example, from is 0, so "a b c d" is shown against "a x d".
    return QCoreApplication::translate(
               "records", "its %1 is defined with \"%2\" where the program's has \"%3\"")
        .arg(what, shown(have, from, std::min(n, n - suffix + 1)),
             shown(want, from, std::min(m, m - suffix + 1)));
}

// --- A register's objects ----------------------------------------------------------------------

struct Column {
    QString name;
    QString type;
    bool notNull = false;
    bool hasDefault = false;
    QStringList defaultValue;
    int key = 0;    // the column's place in the primary key, 0 when not in it
    int hidden = 0; // 2 or 3 for a generated column
};

struct IndexKey {
    QString name;
    int column = 0;
    bool descending = false;
    QString collation;
    bool key = false;
    bool operator==(const IndexKey&) const = default;
};

// One row of sqlite_schema. table is its tbl_name, which equals name for a table itself. columns,
// unique and keys stay empty until readDetails fills them.
struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QStringList words; // the definition
    // A table's columns; an index's uniqueness and columns (read only for the program's).
    std::vector<Column> columns;
    bool unique = false;
    std::vector<IndexKey> keys;

    // A CREATE VIRTUAL TABLE definition has "virtual" as its second word. An object with no
    // definition has no words and is never virtual.
    bool isVirtual() const { return words.size() > 1 && words[1] == QStringLiteral("virtual"); }
    // Gives "index x" for an index x, which is the form used in messages.
    QString named() const { return type + QLatin1Char(' ') + name; }
};

struct Shape {
    std::shared_ptr<sqlite3> db; // the program's own register, kept open to read its details
    std::vector<SchemaObject> objects;
    // A linear search that returns the first match. The pointer stays valid only while objects is
    // not resized.
    const SchemaObject* find(const QString& type, const QString& name) const {
        for (const SchemaObject& object : objects) {
            if (object.type == type && object.name == name) {
                return &object;
            }
        }
        return nullptr;
    }
};

// What the engine keeps itself: its tables (the counter, the statistics), and the indexes it
// makes for a table's UNIQUE and PRIMARY KEY constraints, which have no definition of their own.
// A trigger or a view is never the engine's, whatever its name.
bool isEnginesOwn(const SchemaObject& object) {
    // The prefix is matched without regard to case, so both sqlite_sequence and sqlite_stat1
    // count. An autoindex has a NULL definition, which wordsOf turns into no words.
    if (object.type == Table) {
        return object.name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
    }
    return object.type == Index &&
           object.name.startsWith(QStringLiteral("sqlite_autoindex_"), Qt::CaseInsensitive) &&
           object.words.isEmpty();
}

bool readObjects(sqlite3* db, Shape* shape, QString* error) {
    // Objects are appended in rowid order, the order rows entered sqlite_schema. On an error the
    // objects already read stay in the shape.
    return eachRow(
        db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY rowid"),
        {},
        [shape](sqlite3_stmt* row) {
            SchemaObject object;
            object.type = textOf(row, 0);
            object.name = textOf(row, 1);
            object.table = textOf(row, 2);
            object.words = wordsOf(textOf(row, 3));
            shape->objects.push_back(std::move(object));
        },
        error);
}

// What the engine says of a table's columns or an index's, every name bound.
bool readDetails(sqlite3* db, SchemaObject* object, QString* error) {
    // Columns are read only for ordinary tables, because a virtual table's columns come from its
    // module. Views and triggers fall through to the final true with nothing read.
    if (object->type == Table && !object->isVirtual()) {
        // Clearing first keeps a second read of the same object from doubling its columns.
        object->columns.clear();
        return eachRow(
            db,
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM "
                           "pragma_table_xinfo(?)"),
            {object->name},
            [object](sqlite3_stmt* row) {
                Column column;
                column.name = textOf(row, 0);
                column.type = textOf(row, 1);
                column.notNull = sqlite3_column_int(row, 2) != 0;
                // NULL-ness is tested separately because textOf gives an empty string both for
                // NULL and for an empty text.
                column.hasDefault = sqlite3_column_type(row, 3) != SQLITE_NULL;
                column.defaultValue = wordsOf(textOf(row, 3));
                column.key = sqlite3_column_int(row, 4);
                column.hidden = sqlite3_column_int(row, 5);
                object->columns.push_back(std::move(column));
            },
            error);
    }
    if (object->type == Index) {
        object->keys.clear();
        return eachRow(
                   db, QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"),
                   {object->table, object->name},
                   [object](sqlite3_stmt* row) { object->unique = sqlite3_column_int(row, 0); },
                   error) &&
               eachRow(
                   db,
                   QStringLiteral("SELECT name, cid, \"desc\", coll, key FROM "
                                  "pragma_index_xinfo(?) ORDER BY seqno"),
                   {object->name},
                   [object](sqlite3_stmt* row) {
                       // Rows come in seqno order, so keys hold the index's column order; the
                       // collation is folded so BINARY and binary compare equal.
                       object->keys.push_back({textOf(row, 0), sqlite3_column_int(row, 1),
                                               sqlite3_column_int(row, 2) != 0,
                                               foldedCase(textOf(row, 3)),
                                               sqlite3_column_int(row, 4) != 0});
                   },
                   error);
    }
    // Any other type has no details to read and counts as a success.
    return true;
}

QStringList keyNames(const SchemaObject& index) {
    // Only key columns are kept, in index order, and an expression key gives an empty name.
    QStringList names;
    for (const IndexKey& key : index.keys) {
        if (key.key) {
            names << key.name;
        }
    }
    return names;
}

// --- The program's own registers ---------------------------------------------------------------

// The dog list's search index as versions 4 and 5 laid it out, one FTS5 table holding the
// texts and the figures, which the step to version 6 replaces.
const QStringList& FormerSearchIndex() {
    // The %1 in the statement is filled with SearchTable. programsRegister appends this statement
    // to the definitions of the versions in the range below.
    static const QStringList statements{
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(body, name UNINDEXED, cost UNINDEXED, "
                       "price UNINDEXED, entered UNINDEXED, tokenize = 'trigram')")
            .arg(QString::fromLatin1(SearchTable))};
    return statements;
}
// Both bounds are inclusive.
constexpr int FormerSearchIndexFrom = 4;
constexpr int FormerSearchIndexUntil = 5;

// A register laid out in memory from statements in one transaction, kept open; its objects'
// details are read when a comparison needs them.
Shape laidOut(const QStringList& statements) {
    // The shared_ptr takes the handle before rc is tested, because sqlite3_open can hand back a
    // handle even when it fails, and that handle must still be closed.
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open(":memory:", &opened);
    const std::shared_ptr<sqlite3> db(opened, sqlite3_close);
    if (rc != SQLITE_OK) {
        throw Failure(err::Internal, QCoreApplication::translate(
                                         "records", "The register's shape cannot be laid out"));
    }
    // The statements run between BEGIN and COMMIT. On a throw, db's last owner goes and the
    // in-memory database is closed with any open transaction.
    for (const QString& statement : QStringList{QStringLiteral("BEGIN")} + statements +
                                        QStringList{QStringLiteral("COMMIT")}) {
        char* message = nullptr;
        if (sqlite3_exec(db.get(), statement.toUtf8().constData(), nullptr, nullptr, &message) !=
            SQLITE_OK) {
            // sqlite3_exec can fail without setting a message, so a null message is read as empty
            // text.
            const QString why = QString::fromUtf8(message ? message : "");
            sqlite3_free(message);
            throw Failure(err::Internal,
                          QCoreApplication::translate("records",
                                                      "The register's shape cannot be laid out: %1")
                              .arg(why));
        }
    }
    Shape shape;
    shape.db = db;
    QString error;
    if (!readObjects(db.get(), &shape, &error)) {
        throw Failure(err::Internal, QCoreApplication::translate(
                                         "records", "The register's shape cannot be read: %1")
                                         .arg(error));
    }
    return shape;
}

// The program's own register of a version, laid out once.
const Shape& programsRegister(int version) {
    // The mutex guards the map across threads. std::map nodes do not move, so a returned reference
    // stays valid after later versions are added.
    static std::mutex mutex;
    static std::map<int, Shape> shapes;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = shapes.find(version);
    if (found == shapes.end()) {
        // These are the statements the program itself runs for this version. If laidOut throws,
        // nothing is added and the lock_guard releases the mutex.
        QStringList statements = VersionDefinition(*SqliteEngineFor(QString()), version);
        if (version >= FormerSearchIndexFrom && version <= FormerSearchIndexUntil) {
            statements << FormerSearchIndex();
        }
        found = shapes.emplace(version, laidOut(statements)).first;
    }
    return found->second;
}

// The names of the objects of the dog list's search index of the program's version.
const QStringList& searchIndexNames() {
    // Built on the first call; C++ static initialisation runs it only once, even across threads.
    // The temporary shape closes its database after the loop.
    static const QStringList names = [] {
        QStringList list;
        for (const SchemaObject& object :
             laidOut(SearchDefinition(*SqliteEngineFor(QString()))).objects) {
            list << object.name;
        }
        return list;
    }();
    return names;
}

// --- The comparison ----------------------------------------------------------------------------

class Comparison {
public:
    // differences accumulate over every call. m_program must outlive the comparison, which
    // programsRegister's cache ensures.
    Comparison(sqlite3* db, const Shape& program) : m_db(db), m_program(program) {}
    std::vector<ShapeDifference> differences;

    void differ(const SchemaObject& object, const QString& text) {
        // The third value is true only when both the object's name and its table are among the
        // search index's names, as for a search table itself.
        const QStringList& search = searchIndexNames();
        differences.push_back(
            {object.name, text, search.contains(object.name) && search.contains(object.table)});
    }

    // A table's columns; false when they differ.
    bool compareColumns(const SchemaObject& have, const SchemaObject& want) {
        // The count from before this call lets the result tell whether this call added any
        // difference.
        const std::size_t before = differences.size();
        const QString& table = have.name;
        // A count mismatch is reported, yet the columns both sides have are still compared in
        // place.
        if (have.columns.size() != want.columns.size()) {
            differ(have, QCoreApplication::translate("records",
                                                     "its table %1 has %2 columns instead of %3")
                             .arg(table)
                             .arg(have.columns.size())
                             .arg(want.columns.size()));
        }
        for (std::size_t i = 0; i < std::min(have.columns.size(), want.columns.size()); ++i) {
            const Column& column = have.columns[i];
            const Column& expected = want.columns[i];
            // When the names differ, the two columns are not the same column, so the other checks
            // are skipped for that place.
            if (column.name != expected.name) {
                differ(have, QCoreApplication::translate("records",
                                                         "the column %1 of %2 is %3 instead of %4")
                                 .arg(i + 1)
                                 .arg(table, column.name, expected.name));
                continue;
            }
            // Types compare without case, so INTEGER matches integer; an empty type shows as
            // "(none)".
            if (column.type.compare(expected.type, Qt::CaseInsensitive) != 0) {
                differ(
                    have,
                    QCoreApplication::translate(
                        "records", "the column %1 of %2 is of the type %3 instead of %4")
                        .arg(column.name, table,
                             column.type.isEmpty() ? QStringLiteral("(none)") : column.type,
                             expected.type.isEmpty() ? QStringLiteral("(none)") : expected.type));
            }
            // The message depends only on whether the program's column is in the key, even when
            // both are in the key at different places.
            if (column.key != expected.key) {
                differ(have,
                       (expected.key ? QCoreApplication::translate(
                                           "records", "the column %1 of %2 is not its primary key")
                                     : QCoreApplication::translate(
                                           "records", "the column %1 of %2 is part of its primary "
                                                      "key"))
                           .arg(column.name, table));
            }
            if (column.notNull != expected.notNull) {
                differ(have, (expected.notNull
                                  ? QCoreApplication::translate(
                                        "records", "the column %1 of %2 may be left empty (NULL)")
                                  : QCoreApplication::translate(
                                        "records", "the column %1 of %2 may not be left empty "
                                                   "(NOT NULL)"))
                                 .arg(column.name, table));
            }
            // Defaults compare as words: DEFAULT  0 and DEFAULT 0 match, while 'A' and 'a' do not.
            if (column.hasDefault != expected.hasDefault ||
                column.defaultValue != expected.defaultValue) {
                const auto value = [](const Column& c) {
                    return c.hasDefault ? shown(c.defaultValue, 0, c.defaultValue.size())
                                        : QStringLiteral("none");
                };
                differ(have, QCoreApplication::translate(
                                 "records", "the column %1 of %2 has the default %3 instead of %4")
                                 .arg(column.name, table, value(column), value(expected)));
            }
            // Only generated against not generated counts here; the value 1 used for a virtual
            // table's hidden column falls on the "not generated" side.
            if ((column.hidden >= 2) != (expected.hidden >= 2)) {
                differ(have, (column.hidden >= 2
                                  ? QCoreApplication::translate("records",
                                                                "the column %1 of %2 is generated")
                                  : QCoreApplication::translate(
                                        "records", "the column %1 of %2 is not generated"))
                                 .arg(column.name, table));
            }
        }
        return differences.size() == before;
    }

    // One of the program's objects, as the register holds it.
    void compare(SchemaObject& have, const SchemaObject& programs) {
        // The engine reads a table's columns and an index's from its definition alone: the same
        // definition on the same table is the same shape.
        if (have.table == programs.table && have.words == programs.words) {
            return;
        }
        QString error;
        // A copy is taken so the cached program shape is never changed; its details are read anew
        // on each call.
        SchemaObject want = programs;
        if (!readDetails(m_program.db.get(), &want, &error)) {
            throw Failure(err::Internal, QCoreApplication::translate(
                                             "records", "The register's shape cannot be read: %1")
                                             .arg(error));
        }
        // Columns are compared only for tables on the same tbl_name that agree on being virtual. A
        // virtual pair reads no columns, so the comparison goes on to the words.
        if (have.type == Table && have.table == want.table &&
            have.isVirtual() == want.isVirtual()) {
            if (!readDetails(m_db, &have, &error)) {
                differ(have,
                       QCoreApplication::translate("records", "its table %1 cannot be read (%2)")
                           .arg(have.name, error));
                return;
            }
            // When columns differ, the differing definition is left unreported, since it would
            // repeat the same fault.
            if (!compareColumns(have, want)) {
                return;
            }
        } else if (have.type == Index) {
            if (!readDetails(m_db, &have, &error)) {
                differ(have,
                       QCoreApplication::translate("records", "its index %1 cannot be read (%2)")
                           .arg(have.name, error));
                return;
            }
            // A wrong table or wrong key columns make the index another index, so no further check
            // is made.
            if (have.table != want.table || keyNames(have) != keyNames(want)) {
                differ(have,
                       QCoreApplication::translate("records", "its index %1 is not on %2 (%3)")
                           .arg(have.name, want.table, keyNames(want).join(QStringLiteral(", "))));
                return;
            }
            if (have.unique != want.unique) {
                differ(
                    have,
                    (want.unique
                         ? QCoreApplication::translate("records", "its index %1 is not unique, the "
                                                                  "program's is")
                         : QCoreApplication::translate("records", "its index %1 is unique, the "
                                                                  "program's is not"))
                        .arg(have.name));
                return;
            }
        } else if (have.table != want.table) {
            differ(have, QCoreApplication::translate("records", "its %1 is on %2 instead of %3")
                             .arg(have.named(), have.table, want.table));
            return;
        }
        // Reached by any object whose details agree: the words can still differ, e.g. in a
        // constraint or a trigger's body.
        if (have.words != want.words) {
            differ(have, definitionDiffers(have.named(), have.words, want.words));
        }
    }

    // An object the program does not make.
    void foreign(const SchemaObject& object) {
        // The type word from sqlite_schema is used as is in the last message, e.g. "view".
        if (object.type == Table) {
            differ(object, QCoreApplication::translate(
                               "records", "its register holds a table %1 that is not the program's")
                               .arg(object.name));
        } else if (object.type == Index) {
            differ(object, QCoreApplication::translate(
                               "records", "its register holds an index %1 on %2 that is not the "
                                          "program's")
                               .arg(object.name, object.table));
        } else if (object.type == Trigger) {
            // A trigger runs with every write of the program.
            differ(object,
                   QCoreApplication::translate("records", "its register holds a trigger %1 on %2")
                       .arg(object.name, object.table));
        } else {
            // A view is read as a table.
            differ(object, QCoreApplication::translate("records", "its register holds a %1 %2")
                               .arg(object.type, object.name));
        }
    }

    // The program's objects the register lacks; an index or trigger of a table it lacks, or a
    // table the engine keeps for a virtual table it lacks, goes with that table.
    void missing(const Shape& shape, int version) {
        // An object counts as lacking when the register has nothing of the same type and name.
        const auto lacks = [&shape](const SchemaObject& object) {
            return shape.find(object.type, object.name) == nullptr;
        };
        for (const SchemaObject& object : m_program.objects) {
            // VersionOneMayLack names the objects a version-1 register may be without, so they are
            // skipped here.
            if (isEnginesOwn(object) || !lacks(object) ||
                (version == 1 && VersionOneMayLack(object.name))) {
                continue;
            }
            // When the object belongs to a table the program makes but the register lacks, only
            // the table is reported. Example: a missing table t hides the missing index on t.
            if (object.table != object.name) {
                const SchemaObject* table = m_program.find(Table, object.table);
                if (table && lacks(*table)) {
                    continue;
                }
            }
            // The engine names a virtual table's own tables after it plus '_', like FTS5's shadow
            // tables; these go with their missing virtual table.
            const bool partOfLacking = std::any_of(
                m_program.objects.begin(), m_program.objects.end(), [&](const SchemaObject& owner) {
                    return owner.type == Table && owner.isVirtual() &&
                           object.name.startsWith(owner.name + QLatin1Char('_')) && lacks(owner);
                });
            if (partOfLacking) {
                continue;
            }
            differ(object, QCoreApplication::translate("records", "its register holds no %1")
                               .arg(object.named()));
        }
    }

private:
    sqlite3* m_db;
    const Shape& m_program;
};

// The difference has no object name and a false flag, and is the only one returned.
std::vector<ShapeDifference> unreadable(const QString& error) {
    return {{QString(),
             QCoreApplication::translate("records", "its register cannot be read (%1)").arg(error),
             false}};
}

} // namespace

std::vector<ShapeDifference> RegisterShapeDifferences(sqlite3* db) {
    int version = 0;
    QString error;
    if (!eachRow(
            db, QStringLiteral("PRAGMA user_version"), {},
            [&version](sqlite3_stmt* row) { version = sqlite3_column_int(row, 0); }, &error)) {
        return unreadable(error);
    }
    // A newer register is reported alone, and nothing else is compared, because this program has
    // no layout for that version.
    if (version > SchemaVersion) {
        return {{QString(),
                 QCoreApplication::translate(
                     "records", "its register was made by a newer Ziduvo (schema version %1; "
                                "this one knows up to %2)")
                     .arg(version)
                     .arg(SchemaVersion),
                 false}};
    }
    // A register without a version is one laid out before versions were kept.
    version = std::max(version, 1);
    Shape shape;
    if (!readObjects(db, &shape, &error)) {
        return unreadable(error);
    }
    // The program's layout for the version; this call throws Failure if the program's own
    // statements cannot be laid out.
    const Shape& program = programsRegister(version);
    Comparison comparison(db, program);
    const QString dogdataName = QString::fromLatin1(DogdataTable);
    // dogdata first: a register whose dogs are not where the program keeps them is no register of
    // the program's, whatever else it holds.
    const auto dogdata =
        std::find_if(shape.objects.begin(), shape.objects.end(), [&](const SchemaObject& object) {
            return object.type == Table && object.name == dogdataName;
        });
    // Without dogdata, that one difference is the whole result.
    if (dogdata == shape.objects.end()) {
        return {{dogdataName,
                 QCoreApplication::translate("records", "its register holds no table dogdata"),
                 false}};
    }
    // A copy again, so readDetails fills its columns without touching the cached shape.
    SchemaObject programsDogdata = *program.find(Table, dogdataName);
    if (!readDetails(program.db.get(), &programsDogdata, &error)) {
        throw Failure(err::Internal, QCoreApplication::translate(
                                         "records", "The register's shape cannot be read: %1")
                                         .arg(error));
    }
    // Reads the register's dogdata in place. Its later compare then finds the columns equal, so
    // only the definition words can still differ there.
    if (!readDetails(db, &*dogdata, &error)) {
        return unreadable(error);
    }
    // Column differences in dogdata end the comparison, so no other object is reported.
    if (!comparison.compareColumns(*dogdata, programsDogdata)) {
        return comparison.differences;
    }
    bool counter = false;
    for (SchemaObject& object : shape.objects) {
        if (isEnginesOwn(object)) {
            // The engine's own objects are never compared, but seeing sqlite_sequence among them
            // is noted.
            counter = counter || (object.type == Table && object.name == CounterTable);
            continue;
        }
        const SchemaObject* programs = program.find(object.type, object.name);
        if (programs) {
            comparison.compare(object, *programs);
        } else {
            comparison.foreign(object);
        }
    }
    // Lacking objects are checked only after every present object has been compared.
    comparison.missing(shape, version);
    // sqlite_sequence appears once any table is made with AUTOINCREMENT; its absence means dogdata
    // was made without one.
    if (!counter) {
        comparison.differences.push_back(
            {dogdataName,
             QStringLiteral("its table dogdata does not give file numbers from a counter "
                            "(AUTOINCREMENT)"),
             false});
    }
    return comparison.differences;
}

QStringList CheckRegisterShape(sqlite3* db) {
    QStringList texts;
    // Only the texts are kept, in order; an empty list means the shapes agree.
    for (const ShapeDifference& difference : RegisterShapeDifferences(db)) {
        texts << difference.text;
    }
    return texts;
}

namespace {

[[noreturn]] void failCounters(sqlite3* db, const QString& what, const QString& error) {
    // The low 8 bits of an extended SQLite result code give the primary code, which is added to
    // DatabaseBase.
    throw Failure(err::DatabaseBase + (sqlite3_errcode(db) & 0xFF),
                  QStringLiteral("%1: %2").arg(what, error));
}

// *has is reset first and turns true only when a row is found.
bool hasTable(sqlite3* db, const QString& name, bool* has, QString* error) {
    *has = false;
    return eachRow(
        db, QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?"), {name},
        [has](sqlite3_stmt*) { *has = true; }, error);
}

} // namespace

// The entries follow GivenNumbers() by index. Each entry is the highest of the column in its table
// and in its keptIn tables, and of its seq in sqlite_sequence.
std::vector<qint64> HighestNumbersGiven(sqlite3* db) {
    const QString what =
        QCoreApplication::translate("records", "The numbers given by the register cannot be read");
    std::vector<qint64> highest;
    QString error;
    bool counters = false;
    // sqlite_sequence's presence is checked once for all numbers.
    if (!hasTable(db, CounterTable, &counters, &error)) {
        failCounters(db, what, error);
    }
    for (const GivenNumber& given : GivenNumbers()) {
        qint64 number = 0;
        const auto atLeast = [&number](sqlite3_stmt* row) {
            // max() over an empty table gives NULL, which reads as 0, so number never drops below
            // 0. Example: 40, 55 and seq 60 give 60.
            number = std::max(number, qint64(sqlite3_column_int64(row, 0)));
        };
        // The tables and columns are the program's own names, never the register's.
        for (const QString& table : QStringList{given.table} + given.keptIn) {
            bool has = false;
            // A table absent from the register is skipped, not treated as an error.
            if (!hasTable(db, table, &has, &error) ||
                (has && !eachRow(db,
                                 QStringLiteral("SELECT max(%1) FROM %2")
                                     .arg(QuotedName(given.column), QuotedName(table)),
                                 {}, atLeast, &error))) {
                failCounters(db, what, error);
            }
        }
        // seq is read only when the counter table exists.
        if (counters &&
            !eachRow(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                     {given.table}, atLeast, &error)) {
            failCounters(db, what, error);
        }
        highest.push_back(number);
    }
    return highest;
}

qint64 HighestFileNumberGiven(sqlite3* db) {
    // All numbers are computed; the one kept is the entry of the dogdata table, and 0 is returned
    // when no entry names it.
    const std::vector<qint64> highest = HighestNumbersGiven(db);
    const std::vector<GivenNumber>& given = GivenNumbers();
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (given[i].table == QString::fromLatin1(DogdataTable)) {
            return highest[i];
        }
    }
    return 0;
}

void RaiseCounters(sqlite3* db, const std::vector<qint64>& highest) {
    const std::vector<GivenNumber>& given = GivenNumbers();
    // highest pairs with GivenNumbers() by index; any extra entries on either side are ignored.
    for (std::size_t i = 0; i < std::min(given.size(), highest.size()); ++i) {
        // Zero or less means nothing was given yet, so that counter is left alone.
        if (highest[i] <= 0) {
            continue;
        }
        // The table is bound as ?1 and the number as ?2 in both statements.
        const QVariantList values{given[i].table, highest[i]};
        QString error;
        // The UPDATE only raises an existing seq and the INSERT only adds a missing row, so seq
        // ends as max(old, highest). Example: 50 becomes 60, 70 stays 70, and no row inserts 60.
        const bool raised =
            eachRow(
                db,
                QStringLiteral("UPDATE sqlite_sequence SET seq = ?2 WHERE name = ?1 AND "
                               "seq < ?2"),
                values, [](sqlite3_stmt*) {}, &error) &&
            eachRow(
                db,
                QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE "
                               "NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)"),
                values, [](sqlite3_stmt*) {}, &error);
        // The first failing statement stops here with its error; counters raised before it stay
        // raised.
        if (!raised) {
            failCounters(db,
                         QCoreApplication::translate("records",
                                                     "The counter of %1 could not be raised to %2")
                             .arg(given[i].table)
                             .arg(highest[i]),
                         error);
        }
    }
}

} // namespace store
