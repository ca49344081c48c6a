#include "vault/Export.h"

#include "core/Failure.h"
#include "csv/RecordColumns.h"
#include "csv/Writer.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QSaveFile>

using core::Failure;
namespace err = core::err;
using records::DogTable;

namespace vault {

namespace {

[[noreturn]] void writeFailed(const QString& fileName, const QString& why,
                              const QString& subject = QCoreApplication::translate("vault",
                                                                                   "The dogs")) {
    throw Failure(err::PathFileAccess,
                  QCoreApplication::translate("vault", "%1 could not be exported to %2: %3")
                      .arg(subject, QDir::toNativeSeparators(fileName), why));
}

const char* const TableSubject = QT_TRANSLATE_NOOP("vault", "The report");

// What a failed write of target throws.
csv::Writer::Failed failureOf(const QString& target, const QString& subject) {
    return [target, subject](const QString& why) { writeFailed(target, why, subject); };
}

} // namespace

qint64 WriteDogs(const QString& dataFolder, QIODevice& out, const QString& target) {
    DogTable table;
    records::OpenDogTable(table, dataFolder);
    // The dogs and their full records as one state of the register, whatever other tills write
    // while the file is written.
    records::Snapshot snapshot(table);
    // The dogs' full records go in the columns after the fifteen.
    const records::AllDetails details = records::ReadAllDetails(table);
    csv::Writer writer(out, failureOf(target, QCoreApplication::translate("vault", "The dogs")));
    writer.row(table.ColumnNames());
    writer.row(csv::DetailsColumnNames());
    writer.endRow();

    const int count = int(table.ColumnNames().size());
    qint64 dogs = 0;
    while (!table.Eof()) {
        for (int i = 0; i < count; ++i) {
            // A column without a value is an empty field.
            writer.cell(table.Field(i).toString());
        }
        const qint64 fileNumber = table.Field(store::FileNumberColumn).toLongLong();
        const auto kept = details.details.find(fileNumber);
        const auto sold = details.soldAt.find(fileNumber);
        writer.row(
            csv::DetailsCells(kept == details.details.end() ? records::DogDetails{} : kept->second,
                              sold == details.soldAt.end() ? QDateTime() : sold->second));
        writer.endRow();
        ++dogs;
        table.MoveNext();
    }
    snapshot.end();
    records::CloseDogTable(table);
    writer.finish();
    return dogs;
}

qint64 ExportDogs(const QString& dataFolder, const QString& fileName) {
    QSaveFile file(fileName);
    // Unbuffered: the export writes in large chunks itself, and a failed write then reports the
    // system's reason (a full disk) rather than an unknown error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        writeFailed(fileName, file.errorString());
    }
    const qint64 dogs = WriteDogs(dataFolder, file, fileName);
    if (!file.commit()) {
        writeFailed(fileName, file.errorString());
    }
    return dogs;
}

void WriteCsvTable(QIODevice& out, const QList<QStringList>& rows, const QString& target) {
    csv::WriteTable(out, rows,
                    failureOf(target, QCoreApplication::translate("vault", TableSubject)));
}

void ExportCsvTable(const QString& fileName, const QList<QStringList>& rows) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        writeFailed(fileName, file.errorString(),
                    QCoreApplication::translate("vault", TableSubject));
    }
    WriteCsvTable(file, rows, fileName);
    if (!file.commit()) {
        writeFailed(fileName, file.errorString(),
                    QCoreApplication::translate("vault", TableSubject));
    }
}

} // namespace vault
