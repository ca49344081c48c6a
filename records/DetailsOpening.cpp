#include "records/DetailsOpening.h"

#include "core/Dates.h"
#include "core/Names.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/PictureStore.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace records {

using namespace store;

namespace {

const QString Reading = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's details"));

// The parts of the one statement, each a row kind told by its first column: every row carries
// a number (an order or a file number) and up to six texts.
enum Part : int {
    Dog,         // name, entry date, sale, picture
    Identity,    // sex, born, colour, microchip, registration
    Origin,      // supplier, address, phone, licence, acquired, asking price
    Health,      // entry_id; given on, kind, product, given by, next due, note
    Buyer,       // name, address, phone, email
    LastSale,    // the moment of the last "sold" event (NULL when none)
    Photo,       // position; picture
    History,     // event_id; happened at, kind, detail
    PictureName, // each picture name of dogdata once (only when others can share the dog's)
    SharingName, // file number; name, how many dogs have the picture: the first dogs of it
    StoredHash,  // name, content hash of the dog's picture and photographs kept on the server
    FirstAlso,   // the caller's further reads (AlsoRead), one part each from here on
};

constexpr int Texts = 6;

// What the statement asks for besides the record.
struct Asked {
    bool history = false;
    bool pictures = false; // the picture names and the dogs of the dog's picture's name
    bool hashes = false;   // the content hashes of the pictures shown, on a server
};

// One row of a part: its number and its texts.
struct Row {
    qint64 number = 0;
    QStringList texts;
};

// One branch of the statement: "SELECT part, number, texts... FROM ...", the texts padded with
// NULLs. The first branch names the columns' types, which the others follow.
QString branch(Part part, const QString& number, QStringList texts, const QString& from,
               bool first) {
    while (texts.size() < Texts) {
        texts << QStringLiteral("NULL");
    }
    if (first) {
        for (QString& text : texts) {
            text = QStringLiteral("CAST(%1 AS TEXT)").arg(text);
        }
    }
    const QString numberColumn = first ? QStringLiteral("CAST(%1 AS BIGINT)").arg(number) : number;
    return QStringLiteral("SELECT %1, %2, %3 FROM %4")
        .arg(int(part))
        .arg(numberColumn, texts.join(QStringLiteral(", ")), from);
}

// Reads the dog's record, and what asked adds, in one statement on t's connection. The rows of
// each part come in the order their part reads them.
// The parts of the rows of the statement partsStatement made, each in its own order.
// Only the texts a part has are read: a register whose dogs share one picture gives a row for
// each of them.
std::map<int, std::vector<Row>> partsFrom(RowReader& rows, const std::vector<AlsoRead>& also) {
    // The texts of each part, in the order of Part.
    constexpr int known[FirstAlso] = {4, 5, 6, 6, 4, 1, 1, 3, 1, 2, 2};
    std::map<int, std::vector<Row>> parts;
    rows.readRest();
    while (rows.next()) {
        const int part = rows.value(0).toInt();
        const int texts = part < FirstAlso
                              ? known[part]
                              : int(also.at(std::size_t(part - FirstAlso)).texts.size());
        Row row;
        row.number = rows.value(1).toLongLong();
        row.texts.reserve(texts);
        for (int i = 0; i < texts; ++i) {
            row.texts << rows.value(2 + i).toString();
        }
        parts[part].push_back(std::move(row));
    }
    // Each part in its own order: the union keeps none.
    for (const Part ordered : {Health, Photo, SharingName}) {
        std::stable_sort(parts[ordered].begin(), parts[ordered].end(),
                         [](const Row& a, const Row& b) { return a.number < b.number; });
    }
    std::stable_sort(parts[History].begin(), parts[History].end(), [](const Row& a, const Row& b) {
        return std::tie(a.texts[0], a.number) < std::tie(b.texts[0], b.number);
    });
    return parts;
}

// The one statement that reads the dog's record, and what asked and also add, for t's
// connection.
Engine::Statement partsStatement(const DogTable& t, qint64 fileNumber, const Asked& asked,
                                 bool* detailsKept, const std::vector<AlsoRead>& also) {
    const Engine& engine = t.engine();
    const QStringList& columns = t.ColumnNames();
    const QString key = engine.keyColumn();
    const QString dogs = TableName(DogdataTable);
    const QString picture = QuotedName(columns.value(PictureColumn));
    // A register laid out by the program has every table; a register file of an older version,
    // only read, may lack the full record's tables, the photographs' and (before version 2) the
    // history's. Asked one by one there, where a statement is a call.
    const bool laidOut = engine.dogColumnsAsLaidOut();
    const auto has = [&](const char* name) {
        if (laidOut) {
            return true;
        }
        QSqlQuery query = t.Run(engine.tableExistsStatement(), {TableName(name)}, Reading);
        return query.next();
    };
    const bool details = has(IdentityTable);
    const bool photos = details && has(PhotosTable);
    const bool events = details || (asked.history && has(EventsTable));
    *detailsKept = details;

    QStringList branches;
    QVariantList values;
    const auto ofDog = [&](Part part, const QString& number, const QStringList& texts,
                           const char* from) {
        branches << branch(part, number, texts,
                           QStringLiteral("%1 WHERE file_num = ?").arg(TableName(from)), false);
        values << fileNumber;
    };
    branches << branch(Dog, QStringLiteral("NULL"),
                       {QuotedName(columns.value(NameColumn)),
                        QuotedName(columns.value(EntryDateColumn)),
                        QuotedName(columns.value(SaleColumn)), picture},
                       QStringLiteral("%1 WHERE %2 = ?").arg(dogs, key), true);
    values << fileNumber;
    if (details) {
        ofDog(Identity, QStringLiteral("NULL"), ColumnNames(IdentityColumns, IdentityColumn::Sex),
              IdentityTable);
        ofDog(Origin, QStringLiteral("NULL"), ColumnNames(OriginColumns, OriginColumn::Supplier),
              OriginTable);
        ofDog(Health, ColumnNames(HealthColumns)[HealthColumn::Entry],
              ColumnNames(HealthColumns, HealthColumn::GivenOn), HealthTable);
        ofDog(Buyer, QStringLiteral("NULL"), ColumnNames(BuyerColumns, BuyerColumn::Name),
              BuyerTable);
        branches << branch(
            LastSale, QStringLiteral("NULL"), {QStringLiteral("max(happened_at)")},
            QStringLiteral("%1 WHERE file_num = ? AND kind = ?").arg(TableName(EventsTable)),
            false);
        values << fileNumber << QString::fromLatin1(event::Sold);
    }
    if (photos) {
        ofDog(Photo, QualifiedColumn(QString(), PhotoColumns, PhotoColumn::Position),
              {QualifiedColumn(QString(), PhotoColumns, PhotoColumn::Picture)}, PhotosTable);
    }
    if (asked.history && events) {
        ofDog(History, QStringLiteral("event_id"),
              {QStringLiteral("happened_at"), QStringLiteral("kind"), QStringLiteral("detail")},
              EventsTable);
    }
    if (asked.pictures) {
        // Only when the dog's picture can be another dog's too (not the default picture, not
        // empty): every picture name of the register, each once, and the first dogs of the dog's
        // picture by file number, as many as the check can name besides the dog itself, each
        // with how many dogs have the picture. The dog's own row leads each (CROSS JOIN keeps it
        // first on SQLite), so that dogdata is read once a part, and not at all for a picture
        // nobody else can have.
        const QString ownRow =
            QStringLiteral("%1 o CROSS JOIN %1 d WHERE o.%2 = ? AND o.%3 <> '' AND o.%3 <> ?")
                .arg(dogs, key, picture);
        const QString defaultPicture = QString::fromLatin1(core::name::DefaultPicture);
        // DISTINCT in a subquery of its own: SQLite then keeps each name once as it reads them,
        // where a GROUP BY would sort every dog's.
        branches << branch(
            PictureName, QStringLiteral("NULL"), {QStringLiteral("p")},
            QStringLiteral("(SELECT DISTINCT d.%1 AS p FROM %2) n").arg(picture, ownRow), false);
        values << fileNumber << defaultPicture;
        // The count in a subquery of its own, read once, so that the dogs are read by file
        // number only until enough are found.
        branches << branch(
            SharingName, QStringLiteral("s.k"),
            {QStringLiteral("s.n"),
             QStringLiteral("(SELECT CAST(count(*) AS TEXT) FROM %1 AND d.%2 = o.%2)")
                 .arg(ownRow, picture)},
            QStringLiteral("(SELECT d.%1 AS k, d.%2 AS n FROM %3 AND d.%4 = o.%4 ORDER BY d.%1 "
                           "LIMIT %5) s")
                .arg(key, QuotedName(columns.value(NameColumn)), ownRow, picture)
                .arg(NamedSharing + 1),
            false);
        values << fileNumber << defaultPicture << fileNumber << defaultPicture;
        if (asked.hashes && engine.keepsPictures()) {
            // The content hashes of the pictures the dialog shows.
            branches << branch(
                StoredHash, QStringLiteral("NULL"),
                {QStringLiteral("name"), QStringLiteral("hash")},
                QStringLiteral("%1 WHERE name IN (SELECT %2 FROM %3 WHERE %4 = ? UNION SELECT "
                               "picture FROM %5 WHERE file_num = ?)")
                    .arg(TableName(PicturesTable), picture, dogs, key, TableName(PhotosTable)),
                false);
            values << fileNumber << fileNumber;
        }
    }
    for (std::size_t i = 0; i < also.size(); ++i) {
        branches << branch(Part(FirstAlso + int(i)), also[i].number, also[i].texts, also[i].from,
                           false);
        values << also[i].values;
    }
    return {branches.join(QStringLiteral(" UNION ALL ")), values};
}

// Reads the dog's record, and what asked and also add, in one statement on t's connection. The
// rows of each part come in the order their part reads them.
std::map<int, std::vector<Row>> readParts(const DogTable& t, qint64 fileNumber, const Asked& asked,
                                          bool* detailsKept,
                                          const std::vector<AlsoRead>& also = {}) {
    const Engine::Statement statement = partsStatement(t, fileNumber, asked, detailsKept, also);
    const std::unique_ptr<RowReader> rows = t.engine().readQuery(
        t.database().connectionName(), statement.sql, statement.values, Reading);
    return partsFrom(*rows, also);
}

// The record of the dog from the parts read; nullopt when the dog's row was not among them.
std::optional<DogRecord> recordOf(std::map<int, std::vector<Row>>& parts, qint64 fileNumber,
                                  bool detailsKept) {
    if (parts[Dog].empty()) {
        return std::nullopt;
    }
    DogRecord record;
    record.fileNumber = fileNumber;
    const QStringList& dog = parts[Dog].front().texts;
    record.name = dog[0];
    record.entryDate = dog[1];
    record.salePrice = dog[2];
    record.picture = dog[3];
    if (!detailsKept) {
        return record;
    }
    DogDetails& d = record.details;
    // Each part's texts are its table's columns from the first after the file number (the
    // health entry's after its number and file number).
    const auto at = [](const QStringList& texts, int first) {
        return [&texts, first](int column) { return texts[column - first]; };
    };
    if (!parts[Identity].empty()) {
        IdentityFromRow(at(parts[Identity].front().texts, IdentityColumn::Sex), d);
    }
    record.originKept = !parts[Origin].empty();
    if (record.originKept) {
        OriginFromRow(at(parts[Origin].front().texts, OriginColumn::Supplier), d);
    }
    for (const Row& row : parts[Health]) {
        d.health.push_back(HealthFromRow(at(row.texts, HealthColumn::GivenOn)));
    }
    if (!parts[Buyer].empty()) {
        BuyerFromRow(at(parts[Buyer].front().texts, BuyerColumn::Name), d);
    }
    if (!parts[LastSale].empty() && !parts[LastSale].front().texts[0].isEmpty()) {
        record.soldAt = MomentFromStore(parts[LastSale].front().texts[0]);
    }
    for (const Row& row : parts[Photo]) {
        record.photos << row.texts[0];
    }
    return record;
}

// The rows of the caller's further reads, each read's as many texts as it asked for.
void alsoRowsOf(std::map<int, std::vector<Row>>& parts, const std::vector<AlsoRead>& also,
                std::vector<ReadRows>& alsoRows) {
    alsoRows.assign(also.size(), {});
    for (std::size_t i = 0; i < also.size(); ++i) {
        for (Row& row : parts[FirstAlso + int(i)]) {
            row.texts.resize(also[i].texts.size());
            alsoRows[i].push_back({row.number, std::move(row.texts)});
        }
    }
}

// What a dialog opens with (see ReadDetailsOpening), read on t.
DetailsOpening openingOf(DogTable& t, const QString& dataFolder, qint64 fileNumber,
                         const Asked& asked, const SamePicture& samePicture,
                         const std::vector<AlsoRead>& also, std::vector<ReadRows>& alsoRows) {
    DetailsOpening opening;
    bool detailsKept = false;
    std::map<int, std::vector<Row>> parts = readParts(t, fileNumber, asked, &detailsKept, also);
    alsoRowsOf(parts, also, alsoRows);
    opening.record = recordOf(parts, fileNumber, detailsKept);
    if (!opening.record) {
        return opening;
    }
    for (const Row& row : parts[History]) {
        opening.history.push_back({MomentFromStore(row.texts[0]), row.texts[1], row.texts[2]});
    }
    // The dogs of the dog's picture: by its name, and by its bytes under another name, as the
    // till's copies hold them before they are refreshed. The default picture, an empty one and
    // a name that is no picture's are nobody else's.
    const QString own = opening.record->picture;
    const bool shared = !own.isEmpty() && own != QString::fromLatin1(core::name::DefaultPicture) &&
                        store::IsPictureName(own);
    opening.pictures.push_back({fileNumber, opening.record->name, own});
    const std::vector<Row>& sharing = parts[SharingName];
    if (shared && !sharing.empty()) {
        // The dogs of the picture past those read are counted on the dog's own row.
        bool ownRead = false;
        for (const Row& row : sharing) {
            if (row.number != fileNumber) {
                opening.pictures.push_back({row.number, row.texts[0], own});
            } else {
                ownRead = true;
            }
        }
        const qint64 all = sharing.front().texts[1].toLongLong();
        opening.pictures.front().unread =
            std::max<qint64>(0, all - qint64(sharing.size()) - (ownRead ? 0 : 1));
    }
    QStringList sameBytes;
    if (shared) {
        for (const Row& row : parts[PictureName]) {
            const QString& name = row.texts[0];
            if (name != own && samePicture && samePicture(own, name)) {
                sameBytes << name;
            }
        }
    }
    // The till's copies of the pictures shown that differ from the register's.
    std::vector<std::pair<QString, QString>> hashes;
    for (const Row& row : parts[StoredHash]) {
        hashes.emplace_back(row.texts[0], row.texts[1]);
    }
    const QStringList stale = asked.hashes ? StalePictureCopies(dataFolder, hashes) : QStringList();
    if (!sameBytes.isEmpty() || !stale.isEmpty()) {
        // One more statement: the bytes of those copies, and the first dogs of the pictures of the
        // same bytes by file number, as many as the check names, with how many there are.
        const auto marks = [](const QStringList& names) {
            return QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(','));
        };
        const QStringList& columns = t.ColumnNames();
        const QString key = t.engine().keyColumn();
        QStringList branches;
        QVariantList values;
        if (!stale.isEmpty()) {
            branches << QStringLiteral("SELECT 0, CAST(NULL AS BIGINT), CAST(name AS TEXT), "
                                       "CAST(NULL AS TEXT), bytes, CAST(NULL AS BIGINT) FROM %1 "
                                       "WHERE name IN (%2)")
                            .arg(TableName(PicturesTable), marks(stale));
            for (const QString& name : stale) {
                values << name;
            }
        }
        if (!sameBytes.isEmpty()) {
            const QString dogName = QuotedName(columns.value(NameColumn));
            const QString picture = QuotedName(columns.value(PictureColumn));
            branches << (branches.isEmpty()
                             ? QStringLiteral("SELECT 1, CAST(s.k AS BIGINT), CAST(s.n AS TEXT), "
                                              "CAST(s.p AS TEXT), NULL, CAST(%1 AS BIGINT)")
                             : QStringLiteral("SELECT 1, s.k, s.n, s.p, NULL, %1"))
                                .arg(QStringLiteral("(SELECT count(*) FROM %1 WHERE %2 IN (%3))")
                                         .arg(TableName(DogdataTable), picture, marks(sameBytes))) +
                            QStringLiteral(" FROM (SELECT %1 AS k, %2 AS n, %3 AS p FROM %4 WHERE "
                                           "%3 IN (%5) ORDER BY %1 LIMIT %6) s")
                                .arg(key, dogName, picture, TableName(DogdataTable),
                                     marks(sameBytes))
                                .arg(NamedSharing);
            for (int twice = 0; twice < 2; ++twice) {
                for (const QString& name : sameBytes) {
                    values << name;
                }
            }
        }
        QSqlQuery rows = t.Run(branches.join(QStringLiteral(" UNION ALL ")), values, Reading);
        qint64 sameBytesRead = 0;
        qint64 sameBytesAll = 0;
        while (rows.next()) {
            if (rows.value(0).toInt() == 0) {
                KeepPictureCopy(dataFolder, rows.value(2).toString(), rows.value(4).toByteArray());
            } else {
                opening.pictures.push_back({rows.value(1).toLongLong(), rows.value(2).toString(),
                                            rows.value(3).toString()});
                ++sameBytesRead;
                sameBytesAll = rows.value(5).toLongLong();
            }
        }
        rows.finish();
        // The dogs of those pictures past the ones read are counted on the last one read.
        if (sameBytesRead > 0) {
            opening.pictures.back().unread = std::max<qint64>(0, sameBytesAll - sameBytesRead);
        }
    }
    std::sort(opening.pictures.begin(), opening.pictures.end(),
              [](const PictureOf& a, const PictureOf& b) { return a.fileNumber < b.fileNumber; });
    return opening;
}

} // namespace

std::optional<DogRecord> ReadDogRecordIn(DogTable& t, qint64 fileNumber) {
    bool detailsKept = false;
    std::map<int, std::vector<Row>> parts = readParts(t, fileNumber, Asked{}, &detailsKept);
    return recordOf(parts, fileNumber, detailsKept);
}

std::optional<DogRecord> ReadDogRecordWith(DogTable& t, qint64 fileNumber,
                                           const std::vector<AlsoRead>& also,
                                           std::vector<ReadRows>& alsoRows) {
    bool detailsKept = false;
    std::map<int, std::vector<Row>> parts = readParts(t, fileNumber, Asked{}, &detailsKept, also);
    alsoRowsOf(parts, also, alsoRows);
    return recordOf(parts, fileNumber, detailsKept);
}

RecordStatement DogRecordStatement(const DogTable& t, qint64 fileNumber,
                                   const std::vector<AlsoRead>& also) {
    RecordStatement read;
    read.fileNumber = fileNumber;
    read.also = also;
    read.statement = partsStatement(t, fileNumber, Asked{}, &read.detailsKept, also);
    return read;
}

std::optional<DogRecord> DogRecordFrom(const RecordStatement& read, RowReader& rows,
                                       std::vector<ReadRows>& alsoRows) {
    std::map<int, std::vector<Row>> parts = partsFrom(rows, read.also);
    alsoRowsOf(parts, read.also, alsoRows);
    return recordOf(parts, read.fileNumber, read.detailsKept);
}

DetailsOpening ReadDetailsOpening(const QString& dataFolder, qint64 fileNumber,
                                  const SamePicture& samePicture) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    std::vector<ReadRows> none;
    DetailsOpening opening =
        openingOf(t, dataFolder, fileNumber, Asked{true, true, true}, samePicture, {}, none);
    CloseDogTable(t);
    return opening;
}

DetailsOpening ReadCheckOpening(const QString& dataFolder, qint64 fileNumber,
                                const SamePicture& samePicture, const std::vector<AlsoRead>& also,
                                std::vector<ReadRows>& alsoRows) {
    DogTable t;
    t.OpenForStatements(dataFolder);
    DetailsOpening opening = openingOf(t, dataFolder, fileNumber, Asked{false, true, false},
                                       samePicture, also, alsoRows);
    CloseDogTable(t);
    return opening;
}

} // namespace records
