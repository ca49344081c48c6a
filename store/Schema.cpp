#include "store/Schema.h"

#include "core/Failure.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/Record.h"
#include "store/RegisterConf.h"
#include "store/RegisterFile.h"
#include "store/Search.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using core::Failure;
namespace err = core::err;

namespace store {

QString StoredMoment(const QDateTime& moment) {
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime MomentFromStore(const QString& text) {
    return text.isEmpty() ? QDateTime()
                          : QDateTime::fromString(text, Qt::ISODateWithMs).toLocalTime();
}

const QStringList& DogColumnNames() {
    static const QStringList names{
        QStringLiteral("file_num"),   QStringLiteral("dog_name"),   QStringLiteral("height"),
        QStringLiteral("weight"),     QStringLiteral("buy_cost"),   QStringLiteral("description"),
        QStringLiteral("picture"),    QStringLiteral("size_class"), QStringLiteral("age"),
        QStringLiteral("breed"),      QStringLiteral("kind"),       QStringLiteral("country"),
        QStringLiteral("entry_date"), QStringLiteral("entry_time"), QStringLiteral("sale_price")};
    return names;
}

QString QuotedName(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// The columns after the file number, each holding text, as a definition lists them.
QStringList textColumns(const QStringList& dogColumns) {
    QStringList columns;
    for (qsizetype i = FileNumberColumn + 1; i < dogColumns.size(); ++i) {
        columns << QuotedName(dogColumns[i]) + QStringLiteral(" TEXT");
    }
    return columns;
}

} // namespace

QString DogdataDefinition(const Engine& engine) {
    const QStringList& names = DogColumnNames();
    const QStringList columns =
        QStringList{engine.identityKeyDefinition(QuotedName(names[FileNumberColumn]))} +
        textColumns(names);
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QString::fromLatin1(DogdataTable), columns.join(QLatin1Char(',')));
}

QString DeletedDogsDefinition(const Engine& engine, const QStringList& dogColumns) {
    QStringList columns{QuotedName(dogColumns.value(FileNumberColumn)) + QLatin1Char(' ') +
                        engine.fileNumberType()};
    columns << textColumns(dogColumns);
    columns << QuotedName(QString::fromLatin1(DeletedAtColumn)) + QStringLiteral(" TEXT NOT NULL");
    const QString archiveKey = engine.archiveKeyDefinition();
    if (!archiveKey.isEmpty()) {
        columns << archiveKey;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
        .arg(QuotedName(QString::fromLatin1(DeletedDogsTable)), columns.join(QLatin1Char(',')));
}

QString NameIndexDefinition(const QString& quotedColumn) {
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(QString::fromLatin1(NameIndex), QString::fromLatin1(DogdataTable), quotedColumn);
}

namespace {

// A column as a definition declares it.
QString declaration(const Engine& engine, const TableColumn& column) {
    const QString name = QString::fromLatin1(column.name);
    switch (column.type) {
    case ColumnType::Counter:
        return engine.identityKeyDefinition(name);
    case ColumnType::FileNumberKey:
        return QStringLiteral("%1 %2 PRIMARY KEY").arg(name, engine.fileNumberType());
    case ColumnType::FileNumber:
        return QStringLiteral("%1 %2 NOT NULL").arg(name, engine.fileNumberType());
    case ColumnType::OptionalFileNumber:
        return QStringLiteral("%1 %2").arg(name, engine.fileNumberType());
    case ColumnType::Text:
        return name + QStringLiteral(" TEXT NOT NULL");
    case ColumnType::TextOrEmpty:
        return name + QStringLiteral(" TEXT NOT NULL DEFAULT ''");
    case ColumnType::OptionalText:
        return name + QStringLiteral(" TEXT");
    case ColumnType::TextKey:
        return name + QStringLiteral(" TEXT PRIMARY KEY");
    case ColumnType::Integer:
        return name + QStringLiteral(" INTEGER NOT NULL");
    case ColumnType::OnlyRow:
        return QStringLiteral("%1 INTEGER PRIMARY KEY CHECK (%1 = 1)").arg(name);
    case ColumnType::Bytes:
        return QStringLiteral("%1 %2 NOT NULL").arg(name, engine.bytesType());
    case ColumnType::OptionalReal:
        break;
    }
    return name + QStringLiteral(" DOUBLE PRECISION");
}

// A table's definition at a version: its columns of that version, then the constraints on them,
// separated as the version that made the table wrote them.
QString tableDefinition(const Engine& engine, const char* table, Columns columns, int version,
                        const QString& separator, const QStringList& constraints = {}) {
    QStringList parts;
    for (const TableColumn& column : columns) {
        if (column.since <= version) {
            parts << declaration(engine, column);
        }
    }
    parts << constraints;
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QString::fromLatin1(table), parts.join(separator));
}

QString name(const TableColumn& column) {
    return QString::fromLatin1(column.name);
}

// Those of the register's own tables whose definitions write their columns separated by a comma
// alone; the others by a comma and a blank.
const QString Comma = QStringLiteral(",");
const QString CommaBlank = QStringLiteral(", ");

} // namespace

QStringList ColumnNames(Columns columns, int first, int version) {
    QStringList names;
    for (std::size_t i = std::size_t(first); i < columns.size(); ++i) {
        if (columns[i].since <= version) {
            names << name(columns[i]);
        }
    }
    return names;
}

QString ColumnList(Columns columns, int first, int version) {
    return ColumnNames(columns, first, version).join(QLatin1Char(','));
}

QString QualifiedColumn(const QString& alias, Columns columns, int column) {
    const QString columnName = name(columns[std::size_t(column)]);
    return alias.isEmpty() ? columnName : alias + QLatin1Char('.') + columnName;
}

QStringList InsertedColumns(Columns columns, int version) {
    QStringList names;
    for (const TableColumn& column : columns) {
        if (column.type != ColumnType::Counter && column.since <= version) {
            names << name(column);
        }
    }
    return names;
}

QStringList EventsDefinition(const Engine& engine) {
    return {tableDefinition(engine, EventsTable, EventColumns, SchemaVersion, CommaBlank),
            QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(QString::fromLatin1(EventsIndex), QString::fromLatin1(EventsTable),
                     name(EventColumns[EventColumn::FileNumber]))};
}

QStringList DetailsDefinition(const Engine& engine, int version) {
    const TableColumn& microchip = IdentityColumns[IdentityColumn::Microchip];
    return {
        tableDefinition(engine, IdentityTable, IdentityColumns, version, Comma),
        // A microchip names one dog: the empty text is no number.
        QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3) WHERE %3 <> ''")
            .arg(QString::fromLatin1(MicrochipIndex), QString::fromLatin1(IdentityTable),
                 name(microchip)),
        tableDefinition(engine, OriginTable, OriginColumns, version, Comma),
        tableDefinition(engine, HealthTable, HealthColumns, version, Comma),
        QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
            .arg(QString::fromLatin1(HealthIndex), QString::fromLatin1(HealthTable),
                 name(HealthColumns[HealthColumn::FileNumber])),
        tableDefinition(engine, BuyerTable, BuyerColumns, version, Comma),
    };
}

QStringList ShopDefinition(const Engine& engine, int version) {
    return {
        tableDefinition(engine, ShopTable, ShopColumns, version, Comma),
        // A number names one sale, the dog's file number with the moment of its "sold" event,
        // and is never given again, not even when the dog is deleted.
        tableDefinition(engine, SaleDocumentsTable, SaleDocumentColumns, version, Comma,
                        {QStringLiteral("UNIQUE (%1, %2)")
                             .arg(name(SaleDocumentColumns[SaleDocumentColumn::FileNumber]),
                                  name(SaleDocumentColumns[SaleDocumentColumn::SoldAt]))}),
    };
}

QString SaleMarksDefinition(const Engine& engine) {
    return tableDefinition(engine, SaleMarksTable, SaleMarkColumns, SchemaVersion, Comma,
                           {QStringLiteral("PRIMARY KEY (%1, %2)")
                                .arg(name(SaleMarkColumns[SaleMarkColumn::FileNumber]),
                                     name(SaleMarkColumns[SaleMarkColumn::SoldAt]))});
}

QString PhotosDefinition(const Engine& engine) {
    return tableDefinition(engine, PhotosTable, PhotoColumns, SchemaVersion, Comma,
                           {QStringLiteral("PRIMARY KEY (%1, %2)")
                                .arg(name(PhotoColumns[PhotoColumn::FileNumber]),
                                     name(PhotoColumns[PhotoColumn::Position]))});
}

QString PicturesDefinition(const Engine& engine) {
    return tableDefinition(engine, PicturesTable, StoredPictureColumns, SchemaVersion, CommaBlank);
}

QString SchemaTableDefinition() {
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (version INTEGER NOT NULL)")
        .arg(QString::fromLatin1(SchemaTable));
}

QString WriteMarksDefinition() {
    return QStringLiteral("CREATE TABLE %1 (token TEXT PRIMARY KEY, written_at TIMESTAMPTZ NOT "
                          "NULL DEFAULT now())")
        .arg(QString::fromLatin1(WriteMarksTable));
}

namespace {

// True when the engine marks its writes, and so keeps their marks in a table.
bool marksWrites(const Engine& engine) {
    return !engine.writeMarkStatement().isEmpty();
}

} // namespace

QStringList VersionDefinition(const Engine& engine, int version) {
    // Each step as its migration (Migrations below) adds it.
    QStringList statements{DogdataDefinition(engine),
                           NameIndexDefinition(QuotedName(DogColumnNames()[NameColumn])),
                           DeletedDogsDefinition(engine, DogColumnNames())};
    if (engine.keepsPictures()) {
        statements << PicturesDefinition(engine);
    }
    if (version >= 2) {
        statements << EventsDefinition(engine);
        if (marksWrites(engine)) {
            statements << WriteMarksDefinition();
        }
    }
    if (version >= 3) {
        statements << DetailsDefinition(engine, version);
    }
    if (version >= 6) {
        statements << SearchDefinition(engine);
    }
    if (version >= 5) {
        statements << ShopDefinition(engine, version);
    }
    if (version >= 7) {
        statements << SaleMarksDefinition(engine);
    }
    if (version >= 8) {
        statements << PhotosDefinition(engine);
    }
    return statements;
}

bool VersionOneMayLack(const QString& objectName) {
    return objectName == QString::fromLatin1(DeletedDogsTable) ||
           objectName == QString::fromLatin1(NameIndex);
}

const std::vector<GivenNumber>& GivenNumbers() {
    static const std::vector<GivenNumber> numbers{
        {QString::fromLatin1(DogdataTable),
         DogColumnNames()[FileNumberColumn],
         {QString::fromLatin1(DeletedDogsTable)}},
        {QString::fromLatin1(SaleDocumentsTable),
         name(SaleDocumentColumns[SaleDocumentColumn::Number]),
         {}},
    };
    return numbers;
}

QStringList NewRegisterStatements(const Engine& engine) {
    return VersionDefinition(engine, SchemaVersion) + engine.schemaVersionStatements(SchemaVersion);
}

SchemaWork::SchemaWork(const Engine& engine, QString connection)
    : m_engine(engine), m_connection(std::move(connection)) {}

void SchemaWork::exec(const QString& sql) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(sql)) {
        throw m_engine.failure(
            query.lastError(),
            QStringLiteral(QT_TRANSLATE_NOOP("records", "Bringing the register up to date")));
    }
}

bool SchemaWork::hasTable(const QString& name) const {
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(m_engine.tableExistsStatement())) {
        throw m_engine.failure(query.lastError(), QStringLiteral(QT_TRANSLATE_NOOP(
                                                      "records", "Reading the register's tables")));
    }
    query.addBindValue(name);
    if (!query.exec()) {
        throw m_engine.failure(query.lastError(), QStringLiteral(QT_TRANSLATE_NOOP(
                                                      "records", "Reading the register's tables")));
    }
    return query.next();
}

void SchemaWork::addColumns(const char* table, Columns columns, int version) const {
    for (const TableColumn& column : columns) {
        if (column.since == version) {
            exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                     .arg(QString::fromLatin1(table), declaration(m_engine, column)));
        }
    }
}

void SchemaWork::replaceSearchIndex() const {
    for (const QString& statement :
         m_engine.dropSearchTableStatements(QString::fromLatin1(SearchTable))) {
        exec(statement);
    }
    AddSearchIndex(m_engine, m_connection);
}

QStringList SchemaWork::dogColumns() const {
    const QSqlRecord record =
        QSqlDatabase::database(m_connection, false).record(QString::fromLatin1(DogdataTable));
    QStringList names;
    for (int i = 0; i < record.count(); ++i) {
        names << record.fieldName(i);
    }
    return names;
}

// Each step makes of a register of the version before it one of the version that
// VersionDefinition lists: a step added here is added there too.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations{
        // Version 2: the history of every dog, dog_events. A register of version 1 laid out
        // before deleted_dogs or the name index existed gets them here too, so that every
        // register of version 2 has them; so does a server register without the table of
        // write marks, which version 1 made at the first write that needed it.
        {2,
         [](SchemaWork& work) {
             const QStringList columns = work.dogColumns();
             work.exec(DeletedDogsDefinition(work.engine(), columns));
             work.exec(NameIndexDefinition(QuotedName(columns.value(NameColumn))));
             for (const QString& statement : EventsDefinition(work.engine())) {
                 work.exec(statement);
             }
             if (marksWrites(work.engine()) &&
                 !work.hasTable(QString::fromLatin1(WriteMarksTable))) {
                 work.exec(WriteMarksDefinition());
             }
         }},
        // Version 3: the dog's full record, in tables of its own keyed by the file number.
        {3,
         [](SchemaWork& work) {
             for (const QString& statement : DetailsDefinition(work.engine(), 3)) {
                 work.exec(statement);
             }
         }},
        // Version 4: the dog list's search index, with a row for every dog. Laid out as version
        // 6 keeps it by that step, which every register of version 3 goes through as well.
        {4, [](SchemaWork&) {}},
        // Version 5: the shop's details and the numbers of the sale documents.
        {5,
         [](SchemaWork& work) {
             for (const QString& statement : ShopDefinition(work.engine(), 5)) {
                 work.exec(statement);
             }
         }},
        // Version 6: the search index laid out again, with whether each dog is sold, so that
        // the list's count and stock value read it alone; on SQLite a plain table beside its
        // full-text index.
        {6, [](SchemaWork& work) { work.replaceSearchIndex(); }},
        // Version 7: what became of a sale after it (corrected, returned, replaced).
        {7, [](SchemaWork& work) { work.exec(SaleMarksDefinition(work.engine())); }},
        // Version 8: the dog's further photographs, its asking price and the shop's currency.
        {8,
         [](SchemaWork& work) {
             work.addColumns(OriginTable, OriginColumns, 8);
             work.addColumns(ShopTable, ShopColumns, 8);
             work.exec(PhotosDefinition(work.engine()));
         }},
    };
    return migrations;
}

int ReadSchemaVersion(const Engine& engine, const QString& connection) {
    const int stored = engine.storedSchemaVersion(connection);
    if (stored > 0) {
        return stored;
    }
    // No version: a register as it was before versions were kept, when it has that shape.
    const SchemaWork work(engine, connection);
    const QStringList columns = work.dogColumns();
    QString lacking;
    if (columns.isEmpty()) {
        lacking = QCoreApplication::translate("records", "it holds no table dogdata");
    } else if (columns.size() != ColumnCount) {
        lacking =
            QCoreApplication::translate("records", "its table dogdata has %1 columns instead of %2")
                .arg(columns.size())
                .arg(ColumnCount);
    } else if (engine.keepsPictures() && !work.hasTable(QString::fromLatin1(PicturesTable))) {
        lacking = QCoreApplication::translate("records", "it holds no table dogpictures");
    }
    if (!lacking.isEmpty()) {
        throw Failure(err::NotARegister,
                      QCoreApplication::translate("records", "%1 is not a Ziduvo register: %2")
                          .arg(engine.where(), lacking));
    }
    return 1;
}

QString NewerRegisterText(const QString& where, int version) {
    return QCoreApplication::translate(
               "records", "The register %1 was made by a newer Ziduvo: it is of schema version "
                          "%2, and this Ziduvo knows schema version %3 at most. Use the newer "
                          "Ziduvo; the register was not changed.")
        .arg(where)
        .arg(version)
        .arg(SchemaVersion);
}

Failure SchemaVersionFailure(const QString& where, int version) {
    if (version > SchemaVersion) {
        return Failure(err::SchemaVersion, NewerRegisterText(where, version));
    }
    return Failure(err::SchemaVersion,
                   QCoreApplication::translate(
                       "records", "The register %1 is of schema version %2, and this Ziduvo "
                                  "writes schema version %3: start Ziduvo again to bring the "
                                  "register up to date. Nothing was written.")
                       .arg(where)
                       .arg(version)
                       .arg(SchemaVersion));
}

void RequireCurrentSchema(const Engine& engine, const QString& connection) {
    const int version = ReadSchemaVersion(engine, connection);
    if (version != SchemaVersion) {
        throw SchemaVersionFailure(engine.where(), version);
    }
}

int ApplyMigrations(const Engine& engine, const QString& connection,
                    const std::vector<Migration>& migrations) {
    const int newest = migrations.empty() ? SchemaVersion : migrations.back().to;
    const int from = ReadSchemaVersion(engine, connection);
    if (from > newest) {
        throw Failure(err::SchemaVersion, NewerRegisterText(engine.where(), from));
    }
    if (from == newest) {
        return from;
    }
    SchemaWork work(engine, connection);
    for (const Migration& migration : migrations) {
        if (migration.to > from) {
            migration.apply(work);
        }
    }
    for (const QString& statement : engine.schemaVersionStatements(newest)) {
        work.exec(statement);
    }
    return from;
}

int MigrateSchema(const Engine& engine, const QString& connection,
                  const std::vector<Migration>& migrations) {
    Transaction transaction(
        engine, connection,
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Bringing the register up to date")));
    const int from = ApplyMigrations(engine, connection, migrations);
    transaction.commit();
    return from;
}

namespace {

template <typename Work> auto onRegister(const QString& dataFolder, Work&& work) {
    const std::unique_ptr<Engine> engine = EngineFor(dataFolder);
    const QString connection = engine->acquire();
    const auto release = qScopeGuard([&] { engine->release(connection); });
    return work(*engine, connection);
}

} // namespace

int RegisterSchemaVersion(const QString& dataFolder) {
    // A register file's version is read by the engine alone: the start asks for it before the
    // window is on screen, and loading Qt's driver for it can wait until the window is built.
    // A file without a version (or one that cannot be read so) is asked the full way, which
    // tells version 1 from a file that is no register and reports a failure with its number.
    if (!store::RegisterOnServer(dataFolder)) {
        const int version = RegisterFileSchemaVersion(store::RegisterPath(dataFolder));
        if (version > 0) {
            return version;
        }
    }
    return onRegister(dataFolder, [](const Engine& engine, const QString& connection) {
        return ReadSchemaVersion(engine, connection);
    });
}

int MigrateRegister(const QString& dataFolder) {
    return onRegister(dataFolder, [](const Engine& engine, const QString& connection) {
        return MigrateSchema(engine, connection);
    });
}

namespace {

// A table or index the program's own statements make: "table dog_events", and the table an
// index is on.
struct Made {
    QString named;
    QString name;
    QString table;
};

std::vector<Made> madeBy(const QStringList& statements) {
    static const QRegularExpression made(
        QStringLiteral(
            "^CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX)\\s+(?:IF NOT EXISTS\\s+)?\"?(\\w+)\"?"
            "(?:\\s+ON\\s+\"?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<Made> objects;
    for (const QString& statement : statements) {
        const QRegularExpressionMatch match = made.match(statement);
        if (match.hasMatch()) {
            const QString name = match.captured(2);
            objects.push_back({match.captured(1).toLower() + QLatin1Char(' ') + name, name,
                               match.captured(3).isEmpty() ? name : match.captured(3)});
        }
    }
    return objects;
}

} // namespace

namespace {

// The names of the tables and indexes the program's version makes, as missingRelationsStatement
// takes them (separated by commas).
QString madeNames(const Engine& engine) {
    QStringList names;
    for (const Made& object : madeBy(VersionDefinition(engine, SchemaVersion))) {
        names << object.name;
    }
    return names.join(QLatin1Char(','));
}

// The objects of the program's version among the names lacking, an index only when its table
// is there.
std::vector<MissingObject> missingObjects(const Engine& engine, const QStringList& lacking) {
    std::vector<MissingObject> missing;
    QStringList search;
    for (const Made& object : madeBy(SearchDefinition(engine))) {
        search << object.name;
    }
    for (const Made& object : madeBy(VersionDefinition(engine, SchemaVersion))) {
        // An index goes with the table it is on.
        const bool withItsTable = object.table != object.name && lacking.contains(object.table);
        if (lacking.contains(object.name) && !withItsTable) {
            missing.push_back({object.named, search.contains(object.name)});
        }
    }
    return missing;
}

} // namespace

std::vector<MissingObject> RegisterMissingObjects(const QString& dataFolder) {
    return onRegister(dataFolder, [](const Engine& engine, const QString& connection) {
        const QString statement = engine.missingRelationsStatement();
        if (statement.isEmpty()) {
            return std::vector<MissingObject>();
        }
        QSqlQuery query(QSqlDatabase::database(connection, false));
        query.setForwardOnly(true);
        engine.execute(
            query, statement, {madeNames(engine)},
            QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the register's tables")));
        QStringList lacking;
        while (query.next()) {
            lacking << query.value(0).toString();
        }
        return missingObjects(engine, lacking);
    });
}

RegisterState ReadRegisterState(const QString& dataFolder) {
    if (!store::RegisterOnServer(dataFolder)) {
        return {RegisterSchemaVersion(dataFolder), std::nullopt};
    }
    return onRegister(dataFolder, [](const Engine& engine, const QString& connection) {
        RegisterState state;
        const QString missing = engine.missingRelationsStatement();
        if (!missing.isEmpty()) {
            // The version and what the register lacks, in one statement. A register without
            // the version's table (one from before versions were kept, or no register at all)
            // fails it, and is then asked the full way, which tells the two apart.
            QSqlQuery query(QSqlDatabase::database(connection, false));
            query.setForwardOnly(true);
            try {
                engine.execute(
                    query,
                    QStringLiteral("SELECT (SELECT max(version) FROM %1), (SELECT "
                                   "string_agg(name, ',') FROM (%2) AS lacking(name))")
                        .arg(QString::fromLatin1(SchemaTable), missing),
                    {madeNames(engine)},
                    QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the schema version")));
                if (query.next() && query.value(0).toInt() > 0) {
                    state.version = query.value(0).toInt();
                    const QString lacking = query.value(1).toString();
                    if (state.version == SchemaVersion) {
                        state.missing = missingObjects(
                            engine,
                            lacking.isEmpty() ? QStringList() : lacking.split(QLatin1Char(',')));
                    }
                    return state;
                }
            } catch (const Failure&) {
                // asked the full way below, which reports a failure of its own
            }
        }
        state.version = ReadSchemaVersion(engine, connection);
        return state;
    });
}

void RemakeSearchIndex(const QString& dataFolder) {
    onRegister(dataFolder, [](const Engine& engine, const QString& connection) {
        Transaction transaction(engine, connection,
                                QStringLiteral(QT_TRANSLATE_NOOP(
                                    "records", "Making the dog list's search index anew")));
        SchemaWork(engine, connection).replaceSearchIndex();
        transaction.commit();
    });
}

} // namespace store
