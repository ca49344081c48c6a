#pragma once

// The shape of a register, written once for every engine: its tables and indexes, the schema
// version it carries, and the migrations that bring a register of an older version up to the
// program's own. Engine differences (key columns, byte columns, where the version is kept) go
// through store/Engine.h.
//
// A schema version is a whole number kept in the register itself: SQLite's user_version in
// Rivodi.mdb, the one row of the table ziduvo_schema on a server. Version 1 is the register as
// it was before versions were kept (dogdata with its fifteen columns, the name index,
// deleted_dogs, and on a server dogpictures): a register without a version is read as version
// 1 once it is seen to have dogdata's fifteen columns. Version 2 adds dog_events; version 3 the
// dog's full record beside dogdata (records/DogRecord.h): dog_identity, dog_origin, dog_health and
// dog_buyer; version 4 the dog list's search index, dog_search (records/DogListQuery.h); version 5
// the shop's details and the numbers given to sale documents (records/Shop.h); version 6 the
// search index laid out again with each dog's sale state; version 7 what became of a sale after
// it: corrected, returned or replaced by a later sale (records/Shop.h); version 8 the dog's
// further photographs (dog_photos), its asking price (dog_origin.asking_price) and the shop's
// currency symbol (shop_details.currency).

#include "core/Failure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace store {

class Engine;

// The newest schema version this program knows, and writes.
inline constexpr int SchemaVersion = 8;

inline const char* const DogdataTable = "dogdata";
// The index on the name column that "Find" reads through.
inline const char* const NameIndex = "dogdata_dog_name";
inline const char* const PicturesTable = "dogpictures";
inline const char* const SchemaTable = "ziduvo_schema";
// A dog's further photographs after its picture, in the order shown (position 1 first): the
// name of each in the picture folder, or on a server in dogpictures, by the picture's rules.
inline const char* const PhotosTable = "dog_photos";

// What happened to which dog and when, one row per Save, ReS, sale, deletion and recovery,
// written in the same transaction as the change itself: the file number, the moment as ISO
// 8601 text in UTC with milliseconds (as deleted_dogs keeps it), the kind, and a text (the
// price of a sale). Never shown in the window.
inline const char* const EventsTable = "dog_events";
inline const char* const EventsIndex = "dog_events_file_num";
namespace event {
inline const char* const Saved = "saved";
inline const char* const Resaved = "resaved";
inline const char* const Sold = "sold";
inline const char* const Deleted = "deleted";
inline const char* const Recovered = "recovered";
inline const char* const Details = "details";
// A sale's price put right (the detail holds the old and the new price) and a dog taken back
// (the detail holds the amount refunded).
inline const char* const Corrected = "corrected";
inline const char* const Returned = "returned";
// The dog's further photographs changed (the detail says which were added, removed or moved).
inline const char* const Photos = "photos";
} // namespace event

// A dog's full record beyond dogdata's columns: its identity, origin, health entries and
// buyer, one table each, keyed by the file number (records/DogRecord.h).
inline const char* const IdentityTable = "dog_identity";
inline const char* const MicrochipIndex = "dog_identity_microchip";
inline const char* const OriginTable = "dog_origin";
inline const char* const HealthTable = "dog_health";
inline const char* const HealthIndex = "dog_health_file_num";
inline const char* const BuyerTable = "dog_buyer";

// The shop's details, the sale documents given, and what became of a sale after it
// (records/Shop.h).
inline const char* const ShopTable = "shop_details";
inline const char* const SaleDocumentsTable = "sale_documents";
// What became of a sale after it (schema version 7): the moment of its last correction, of its
// return, and the number of the document of the later sale that replaced its document.
inline const char* const SaleMarksTable = "sale_marks";

// The dog list's search table (records/DogListQuery.h).
inline const char* const SearchTable = "dog_search";

// The table that keeps deleted dogs: dogdata's columns, then the moment of deletion as ISO 8601
// text in UTC with milliseconds ("2026-03-14T08:26:53.000Z"), so the text sorts by time. A kept
// copy is named by a number of its own there (SQLite's rowid, a column archive_id on a server),
// not by its file number: a register put together from a backup may hold the same file number
// in dogdata and among the kept copies, and deleting that row keeps a second copy of the number.
inline const char* const DeletedDogsTable = "deleted_dogs";
inline const char* const DeletedAtColumn = "deleted_at";

// On a server, the marks of the writes whose commit's answer can be lost on the way
// (Engine::writeMarkStatement): one token per write, kept a week, so that a till can ask
// afterwards whether its write was stored. A local register has none.
inline const char* const WriteMarksTable = "till_writes";

// --- The columns of the register's tables, each named once ------------------------------------
//
// Each table below is one list of its columns, in the order the table declares them, with an
// index per column beside it (checked to end where the list ends): the table's definition, the
// statements that read it (by those indexes), the inserts and the copy to a server are all made
// from it. dogdata's columns are
// DogColumnNames (core/Columns.h numbers them).

// How a column is declared; the types that differ between engines come from records/Engine.h.
enum class ColumnType {
    Counter,            // numbered by the table's own counter (Engine::identityKeyDefinition)
    FileNumberKey,      // a dog's file number as the table's primary key
    FileNumber,         // a dog's file number, never NULL
    OptionalFileNumber, // a dog's file number, or NULL
    Text,               // TEXT NOT NULL
    TextOrEmpty,        // TEXT NOT NULL DEFAULT '': a column added to a table that holds rows
    OptionalText,       // TEXT, or NULL
    TextKey,            // TEXT as the table's primary key
    Integer,            // INTEGER NOT NULL
    OnlyRow,            // INTEGER PRIMARY KEY that is always 1: the table holds one row at most
    Bytes,              // the engine's type for bytes, never NULL
    OptionalReal,       // a floating-point number, or NULL
};

struct TableColumn {
    const char* name;
    ColumnType type;
    // The schema version that added the column to its table (at its end).
    int since = 1;
};
using Columns = std::span<const TableColumn>;

// A dog's identity (records/DogRecord.h), one row a dog.
struct IdentityColumn {
    enum : int { FileNumber, Sex, Born, Colour, Microchip, Registration };
};
inline constexpr TableColumn IdentityColumns[] = {{"file_num", ColumnType::FileNumberKey},
                                                  {"sex", ColumnType::Text},
                                                  {"born", ColumnType::Text},
                                                  {"colour", ColumnType::Text},
                                                  {"microchip", ColumnType::Text},
                                                  {"registration", ColumnType::Text}};
static_assert(std::size(IdentityColumns) == IdentityColumn::Registration + 1);

// Where a dog came from, one row a dog.
struct OriginColumn {
    enum : int {
        FileNumber,
        Supplier,
        SupplierAddress,
        SupplierPhone,
        SupplierLicence,
        Acquired,
        AskingPrice
    };
};
inline constexpr TableColumn OriginColumns[] = {
    {"file_num", ColumnType::FileNumberKey},     {"supplier", ColumnType::Text},
    {"supplier_address", ColumnType::Text},      {"supplier_phone", ColumnType::Text},
    {"supplier_licence", ColumnType::Text},      {"acquired", ColumnType::Text},
    {"asking_price", ColumnType::TextOrEmpty, 8}};
static_assert(std::size(OriginColumns) == OriginColumn::AskingPrice + 1);

// A dog's health entries, in the order entered (the entry's number).
struct HealthColumn {
    enum : int { Entry, FileNumber, GivenOn, Kind, Product, GivenBy, NextDue, Note };
};
inline constexpr TableColumn HealthColumns[] = {
    {"entry_id", ColumnType::Counter}, {"file_num", ColumnType::FileNumber},
    {"given_on", ColumnType::Text},    {"kind", ColumnType::Text},
    {"product", ColumnType::Text},     {"given_by", ColumnType::Text},
    {"next_due", ColumnType::Text},    {"note", ColumnType::Text}};
static_assert(std::size(HealthColumns) == HealthColumn::Note + 1);

// Who bought a dog, one row a dog.
struct BuyerColumn {
    enum : int { FileNumber, Name, Address, Phone, Email };
};
inline constexpr TableColumn BuyerColumns[] = {{"file_num", ColumnType::FileNumberKey},
                                               {"name", ColumnType::Text},
                                               {"address", ColumnType::Text},
                                               {"phone", ColumnType::Text},
                                               {"email", ColumnType::Text}};
static_assert(std::size(BuyerColumns) == BuyerColumn::Email + 1);

// The tables of the full record with their columns, in the order a dog's rows of them are
// written (records/DogRecord.h's DetailsRows).
inline const std::pair<const char*, Columns> FullRecordTables[] = {{IdentityTable, IdentityColumns},
                                                                   {OriginTable, OriginColumns},
                                                                   {HealthTable, HealthColumns},
                                                                   {BuyerTable, BuyerColumns}};

// A dog's history (EventsTable).
struct EventColumn {
    enum : int { Event, FileNumber, HappenedAt, Kind, Detail };
};
inline constexpr TableColumn EventColumns[] = {{"event_id", ColumnType::Counter},
                                               {"file_num", ColumnType::FileNumber},
                                               {"happened_at", ColumnType::Text},
                                               {"kind", ColumnType::Text},
                                               {"detail", ColumnType::OptionalText}};
static_assert(std::size(EventColumns) == EventColumn::Detail + 1);

// The shop's details (records/Shop.h): one row.
struct ShopColumn {
    enum : int { Id, Name, Address, Phone, Licence, Footer, Currency };
};
inline constexpr TableColumn ShopColumns[] = {{"id", ColumnType::OnlyRow},
                                              {"name", ColumnType::Text},
                                              {"address", ColumnType::Text},
                                              {"phone", ColumnType::Text},
                                              {"licence", ColumnType::Text},
                                              {"footer", ColumnType::Text},
                                              {"currency", ColumnType::TextOrEmpty, 8}};
static_assert(std::size(ShopColumns) == ShopColumn::Currency + 1);

// The numbers given to sale documents, each with its sale.
struct SaleDocumentColumn {
    enum : int { Number, FileNumber, SoldAt, PrintedAt };
};
inline constexpr TableColumn SaleDocumentColumns[] = {{"document_no", ColumnType::Counter},
                                                      {"file_num", ColumnType::FileNumber},
                                                      {"sold_at", ColumnType::Text},
                                                      {"printed_at", ColumnType::Text}};
static_assert(std::size(SaleDocumentColumns) == SaleDocumentColumn::PrintedAt + 1);

// What became of a sale after it, by the sale (the file number and the moment it was made).
struct SaleMarkColumn {
    enum : int { FileNumber, SoldAt, CorrectedAt, ReturnedAt, ReplacedBy };
};
inline constexpr TableColumn SaleMarkColumns[] = {{"file_num", ColumnType::FileNumber},
                                                  {"sold_at", ColumnType::Text},
                                                  {"corrected_at", ColumnType::TextOrEmpty},
                                                  {"returned_at", ColumnType::TextOrEmpty},
                                                  {"replaced_by", ColumnType::OptionalFileNumber}};
static_assert(std::size(SaleMarkColumns) == SaleMarkColumn::ReplacedBy + 1);

// A dog's further photographs, by their place.
struct PhotoColumn {
    enum : int { FileNumber, Position, Picture };
};
inline constexpr TableColumn PhotoColumns[] = {{"file_num", ColumnType::FileNumber},
                                               {"position", ColumnType::Integer},
                                               {"picture", ColumnType::Text}};
static_assert(std::size(PhotoColumns) == PhotoColumn::Picture + 1);

// The pictures of a register on a server, by name.
struct StoredPictureColumn {
    enum : int { Name, Bytes, Hash };
};
inline constexpr TableColumn StoredPictureColumns[] = {
    {"name", ColumnType::TextKey}, {"bytes", ColumnType::Bytes}, {"hash", ColumnType::Text}};
static_assert(std::size(StoredPictureColumns) == StoredPictureColumn::Hash + 1);

// A dog's row of the dog list's search index (records/DogListQuery.h): its texts as one searched
// text, its name, its cost and price read as amounts (NULL when they are none), the day it was
// entered ("2026-03-14", empty when it cannot be read) and whether it is sold (1) or not (0).
// Its definition is the engine's (Engine::searchTableStatements), which also keeps a full-text
// index of body.
struct SearchColumn {
    enum : int { FileNumber, Body, Name, Cost, Price, Entered, Sold };
};
inline constexpr TableColumn SearchColumns[] = {{"file_num", ColumnType::FileNumberKey},
                                                {"body", ColumnType::Text},
                                                {"name", ColumnType::Text},
                                                {"cost", ColumnType::OptionalReal},
                                                {"price", ColumnType::OptionalReal},
                                                {"entered", ColumnType::Text},
                                                {"sold", ColumnType::Integer}};
static_assert(std::size(SearchColumns) == SearchColumn::Sold + 1);

// The names of the columns from first on that a register of the version has, as a statement
// lists them ("sex,born,colour"); and as a list.
QString ColumnList(Columns columns, int first = 0, int version = SchemaVersion);
QStringList ColumnNames(Columns columns, int first = 0, int version = SchemaVersion);
// The columns an insert gives: every one but the table's counter.
QStringList InsertedColumns(Columns columns, int version = SchemaVersion);

// A column of one of the register's own tables as a statement names it: qualified by the alias
// given to its table ("i.colour"), or by itself when the alias is empty.
QString QualifiedColumn(const QString& alias, Columns columns, int column);

// The expressions a statement selects, each added with the place the statement's rows give it
// at, so that a row is read by the names of those places and never by a number.
class SelectList {
public:
    int add(const QString& expression) {
        m_expressions << expression;
        return int(m_expressions.size() - 1);
    }
    QString text() const { return m_expressions.join(QStringLiteral(", ")); }
    // The place the next expression added is given.
    int size() const { return int(m_expressions.size()); }

private:
    QStringList m_expressions;
};

// A table's name, as the statements name it.
inline QString TableName(const char* name) {
    return QString::fromLatin1(name);
}

// A moment as the register keeps it: ISO 8601 text in UTC with milliseconds
// ("2026-03-14T08:26:53.000Z"), so that the text sorts by time.
QString StoredMoment(const QDateTime& moment);
// A moment as StoredMoment keeps it, in local time; null for a text that is none (the empty
// text of a sale made before events were kept).
QDateTime MomentFromStore(const QString& text);

// dogdata's fifteen column names as a new register declares them, by ordinal.
const QStringList& DogColumnNames();
// An identifier quoted for a statement.
QString QuotedName(const QString& identifier);

// The definitions. deleted_dogs takes dogdata's column names as the register declares them
// and is made only when missing, as is the name index.
QString DogdataDefinition(const Engine& engine);
QString DeletedDogsDefinition(const Engine& engine, const QStringList& dogColumns);
QString NameIndexDefinition(const QString& quotedColumn);
QString PicturesDefinition(const Engine& engine);
QStringList EventsDefinition(const Engine& engine);
// The tables of the dog's full record, keyed by the file number, with their indexes.
// Each as the register of the version laid it out: version 8 added a column to dog_origin and
// to shop_details, at the end, as its migration adds it.
QStringList DetailsDefinition(const Engine& engine, int version = SchemaVersion);
// The shop's details (one row) and the sale documents' numbers.
QStringList ShopDefinition(const Engine& engine, int version = SchemaVersion);
QString PhotosDefinition(const Engine& engine);
// What became of a sale after it, by the sale's name (the file number with the moment of its
// "sold" event): corrected, returned, replaced by a later sale's document.
QString SaleMarksDefinition(const Engine& engine);
QString SchemaTableDefinition();
QString WriteMarksDefinition();

// Every statement that lays out a new, empty register at the newest version, its version
// included; to be run in one transaction.
QStringList NewRegisterStatements(const Engine& engine);

// The program's own definition of a version (1 to SchemaVersion): the statements that lay out an
// empty register of that version, as a new register or the migrations up to it lay it out, every
// table and index of it. The one exception is the search index of versions 4 and 5, which version
// 6 laid out anew (on SQLite its former layout is kept with the check of a register file's shape,
// store/RegisterShape.h). A register of version 1 laid out before deleted_dogs or the name index
// existed lacks those two (VersionOneMayLack).
QStringList VersionDefinition(const Engine& engine, int version);
bool VersionOneMayLack(const QString& objectName);

// A number the register gives once and never again: the table that numbers its rows with it from
// a counter of its own (identityKeyDefinition), the column that holds it, and the tables that keep
// a number given after its row has left the table. A restore raises the counter of each to the
// highest number either register ever gave (store/RegisterShape.h), so that a number added here
// is never given twice without any other code.
struct GivenNumber {
    QString table;
    QString column;
    QStringList keptIn;
};
// File numbers, the numbers of the sale documents.
const std::vector<GivenNumber>& GivenNumbers();

// A migration's work, inside the migration's one transaction.
class SchemaWork {
public:
    SchemaWork(const Engine& engine, QString connection);
    const Engine& engine() const { return m_engine; }
    void exec(const QString& sql) const;
    bool hasTable(const QString& name) const;
    // Adds to the table the columns of the list that the version added, at its end.
    void addColumns(const char* table, Columns columns, int version) const;
    // dogdata's column names as this register declares them, by ordinal.
    QStringList dogColumns() const;
    // The dog list's search index, made anew (whatever an older version had removed first) and
    // filled with every dog.
    void replaceSearchIndex() const;

private:
    const Engine& m_engine;
    QString m_connection;
};

// One step from version to - 1 to version to, written once for every engine.
struct Migration {
    int to;
    std::function<void(SchemaWork&)> apply;
};
// The program's migrations, in order: the one to version 2 first, then 3, and so on.
const std::vector<Migration>& Migrations();

// The schema version of the register on the connection: its stored version, or 1 for a
// register without one that has version 1's shape. A database that is no register
// (err::NotARegister) or a failure reading it is thrown.
int ReadSchemaVersion(const Engine& engine, const QString& connection);

// Inside a write's transaction: throws err::SchemaVersion, naming both versions, unless the
// register is of the version this program writes. A register made by a newer Ziduvo is never
// written, nor one that was not brought up to date.
void RequireCurrentSchema(const Engine& engine, const QString& connection);
// The failure err::SchemaVersion of a write refused on a register of another schema version.
core::Failure SchemaVersionFailure(const QString& where, int version);

// The text of the refusal of a register made by a newer Ziduvo.
QString NewerRegisterText(const QString& where, int version);

// The steps of MigrateSchema inside a transaction the caller holds (the copy to a server
// brings a register laid out by an older Ziduvo up to date with the copy).
int ApplyMigrations(const Engine& engine, const QString& connection,
                    const std::vector<Migration>& migrations = Migrations());

// Brings the register on the connection from its version up to the last migration's, in one
// transaction: all of the steps and the new version, or, on a failure (thrown), nothing.
// A register already there is left untouched; one of a newer version is refused
// (err::SchemaVersion). Returns the version the register had.
int MigrateSchema(const Engine& engine, const QString& connection,
                  const std::vector<Migration>& migrations = Migrations());

// The same on the register of a data folder, with a connection of its own.
int RegisterSchemaVersion(const QString& dataFolder);
int MigrateRegister(const QString& dataFolder);

// A table or index of the program's version that a register lacks ("table dog_identity"), and
// whether it is part of the dog list's search index, which RemakeSearchIndex makes anew.
struct MissingObject {
    QString named;
    bool remakable = false;
};
// Those the data folder's register lacks, asked in one statement; for a register on a server
// (Engine::missingRelationsStatement; a register file's shape is checked whole instead).
std::vector<MissingObject> RegisterMissingObjects(const QString& dataFolder);

// What the start needs to know of the data folder's register: its schema version and, for a
// register on a server of the program's version, what RegisterMissingObjects gives (none
// where that was not asked). On a server both are asked in one statement, with the connection
// the start takes; a register file's version is read as RegisterSchemaVersion reads it.
struct RegisterState {
    int version = 0;
    std::optional<std::vector<MissingObject>> missing;
};
RegisterState ReadRegisterState(const QString& dataFolder);

// Makes the dog list's search index of the data folder's register anew from its dogs (its table,
// index and whatever keeps it), in one transaction: all of it, or on a failure (thrown) nothing.
void RemakeSearchIndex(const QString& dataFolder);

} // namespace store
