/*
 * Reads a dog's photographs from the photos table in position order, either through its own
 * opening of the register or as one statement among a write's reads, and describes a change
 * between two lists for the history. SaveDogPhotos opens the register, reads the dog's locked row
 * and its current photographs in one readAll, then hands them to WriteDogPhotos. That function
 * checks every name first, then whether the photographs are still as the caller read them, and
 * only then queues a delete, one insert and a history row for the commit.
 */
#include "records/Photos.h"

#include "core/Failure.h"
#include "records/DogTable.h"
#include "store/BatchInsert.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/Schema.h"
#include "store/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>

using core::Failure;
namespace err = core::err;

namespace records {

using namespace store;

namespace {

// The statement that reads a dog's photographs in their order.
QString photosSelect() {
    const auto column = [](int c) { return QualifiedColumn(QString(), PhotoColumns, c); };
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
        .arg(column(PhotoColumn::Picture), TableName(PhotosTable), column(PhotoColumn::FileNumber),
             column(PhotoColumn::Position));
}

QStringList readPhotos(const DogTable& table, qint64 fileNumber, const QString& what) {
    QSqlQuery rows = table.Run(photosSelect(), {fileNumber}, what);
    QStringList photos;
    while (rows.next()) {
        // Value 0 is the picture name, the only column selected, and the rows come ordered by
        // position.
        photos << rows.value(0).toString();
    }
    // Finished here so that the query holds nothing when ReadDogPhotos closes the table.
    rows.finish();
    return photos;
}

} // namespace

QStringList ReadDogPhotos(const QString& dataFolder, qint64 fileNumber) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dog's photographs"));
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    const QStringList photos = readPhotos(t, fileNumber, what);
    CloseDogTable(t);
    return photos;
}

QString PhotosChangeDetail(const QStringList& before, const QStringList& after) {
    QStringList added;
    QStringList kept;
    // Example: before [a,b,c] and after [c,a,d] give added [d] and kept [c,a]; the next loop gives
    // removed [b] and keptBefore [a,c], so the result is "added d; removed b; order c, a, d".
    for (const QString& name : after) {
        (before.contains(name) ? kept : added) << name;
    }
    QStringList removed;
    QStringList keptBefore;
    for (const QString& name : before) {
        (after.contains(name) ? keptBefore : removed) << name;
    }
    const QString separator = QStringLiteral(", ");
    QStringList said;
    if (!added.isEmpty()) {
        said << QCoreApplication::translate("records", "added %1").arg(added.join(separator));
    }
    if (!removed.isEmpty()) {
        said << QCoreApplication::translate("records", "removed %1").arg(removed.join(separator));
    }
    // Only the names found on both lists are compared, so adding or removing a photograph alone
    // never reports an order.
    if (kept != keptBefore) {
        said << QCoreApplication::translate("records", "order %1").arg(after.join(separator));
    }
    return said.join(QStringLiteral("; "));
}

Engine::Statement DogPhotosStatement(qint64 fileNumber) {
    return {photosSelect(), {fileNumber}};
}

QStringList DogPhotosOf(RowReader& rows) {
    QStringList photos;
    while (rows.next()) {
        photos << rows.value(0).toString();
    }
    return photos;
}

bool WriteDogPhotos(Transaction& w, qint64 fileNumber, const QStringList& now,
                    const QStringList& asRead, const QStringList& photos, const QDateTime& moment) {
    // Names are checked before anything else, so a bad name throws even when the list is stale or
    // unchanged.
    for (const QString& name : photos) {
        if (!store::IsPictureName(name)) {
            throw Failure(
                err::BadColumn,
                QCoreApplication::translate("records", "\"%1\" is no picture's name").arg(name));
        }
    }
    // Another writer changed the photographs since asRead was taken; nothing has been queued yet.
    if (now != asRead) {
        return false;
    }
    // Nothing to store and no history row.
    if (photos == asRead) {
        return true;
    }
    // The whole list is replaced: every row of the dog is deleted, then all are inserted again
    // with fresh positions.
    w.later(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                .arg(TableName(PhotosTable),
                     QualifiedColumn(QString(), PhotoColumns, PhotoColumn::FileNumber)),
            {fileNumber});
    if (!photos.isEmpty()) {
        // Every photograph in one statement.
        QVariantList values;
        for (qsizetype i = 0; i < photos.size(); ++i) {
            // Positions start at 1: three photographs get 1, 2 and 3.
            values << fileNumber << qint64(i + 1) << BoundText(photos[i]);
        }
        w.later(MultiRowInsert(TableName(PhotosTable), ColumnNames(PhotoColumns), photos.size()),
                values);
    }
    // The photographs are not searched: the dog's search row stays as it is.
    w.recordUnsearched(fileNumber, event::Photos, PhotosChangeDetail(asRead, photos), moment);
    return true;
}

PhotosSaved SaveDogPhotos(const QString& dataFolder, qint64 fileNumber, const QStringList& asRead,
                          const QStringList& photos, const QDateTime& moment) {
    const QString what =
        QStringLiteral(QT_TRANSLATE_NOOP("records", "Saving the dog's photographs"));
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    // Stays Saved only when the lambda returns true.
    PhotosSaved result = PhotosSaved::Saved;
    t.Write(what, [&](Transaction& w) {
        // The dog's row, held against other writers until the transaction ends, and its
        // photographs as they stand.
        const std::vector<std::unique_ptr<RowReader>> rows =
            w.readAll({{QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                .arg(QString::fromLatin1(DogdataTable), t.engine().keyColumn()) +
                            t.engine().lockRowTail(),
                        {fileNumber}},
                       DogPhotosStatement(fileNumber)});
        // rows[0] is the locking query, so no row means the dog has left dogdata.
        if (!rows[0]->next()) {
            result = PhotosSaved::Gone;
            return false;
        }
        // rows[1] holds the photographs as read inside this same transaction, compared there with
        // asRead.
        if (!WriteDogPhotos(w, fileNumber, DogPhotosOf(*rows[1]), asRead, photos, moment)) {
            result = PhotosSaved::Changed;
            return false;
        }
        return true;
    });
    CloseDogTable(t);
    return result;
}

} // namespace records
