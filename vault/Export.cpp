#include "vault/Export.h"

#include "core/Failure.h"
#include "records/Details.h"
#include "records/DogTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

using core::Failure;
namespace err = core::err;
using records::DogTable;

namespace vault {

namespace {

bool needsQuotes(const QString& value) {
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u',' || u == u'\r' || u == u'\n') {
            return true;
        }
    }
    return false;
}

// A text a spreadsheet would read as a number, a sign in front at most: "-12", "+3.5".
bool isPlainNumber(const QString& value) {
    static const QRegularExpression number(
        QStringLiteral("\\A[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\z"));
    return number.match(value).hasMatch();
}

// A spreadsheet runs a cell that begins with one of these as a formula (or, after a tab or a
// carriage return, may strip them and run what follows).
bool startsLikeAFormula(const QString& value) {
    if (value.isEmpty()) {
        return false;
    }
    switch (value.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
        return !isPlainNumber(value);
    default:
        return false;
    }
}

[[noreturn]] void writeFailed(const QString& fileName, const QString& why,
                              const QString& subject = QCoreApplication::translate("vault",
                                                                                   "The dogs")) {
    throw Failure(err::PathFileAccess,
                  QCoreApplication::translate("vault", "%1 could not be exported to %2: %3")
                      .arg(subject, QDir::toNativeSeparators(fileName), why));
}

const char* const TableSubject = QT_TRANSLATE_NOOP("vault", "The report");

// Writes text to out as UTF-8 and empties it; a failed write is thrown naming target.
void flushTo(QIODevice& out, QString& text, const QString& target, const QString& subject) {
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    if (out.write(bytes) != bytes.size()) {
        // A file device keeps the system's reason for a failed write to itself when it is a
        // QSaveFile; errno has it.
        const int code = errno;
        const auto* file = qobject_cast<QFileDevice*>(&out);
        writeFailed(target,
                    file && file->error() == QFileDevice::NoError && code != 0
                        ? QString::fromLocal8Bit(std::strerror(code))
                        : out.errorString(),
                    subject);
    }
    text.clear();
}

constexpr qsizetype ChunkSize = 1 << 16; // characters gathered before one write

} // namespace

QString CsvCellText(const QString& value) {
    QString text = value;
    text.remove(QChar(u'\0'));
    // A text that begins with an apostrophe gets one more, so that the import, which takes off
    // the apostrophe in front of formula-like text, gives it back as it was.
    if (startsLikeAFormula(text) || text.startsWith(QLatin1Char('\''))) {
        text.prepend(QLatin1Char('\''));
    }
    return text;
}

void AppendCsvField(QString& line, const QString& value) {
    if (!needsQuotes(value)) {
        line += value;
        return;
    }
    line += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"')) {
            line += QLatin1Char('"');
        }
        line += c;
    }
    line += QLatin1Char('"');
}

qint64 WriteDogs(const QString& dataFolder, QIODevice& out, const QString& target) {
    DogTable table;
    records::OpenDogTable(table, dataFolder);
    // The dogs and their full records as one state of the register, whatever other tills write
    // while the file is written.
    records::Snapshot snapshot(table);
    // The dogs' full records go in the columns after the fifteen.
    const records::AllDetails details = records::ReadAllDetails(table);
    auto flush = [&](QString& text) {
        flushTo(out, text, target, QCoreApplication::translate("vault", "The dogs"));
    };

    QString text;
    text.reserve(ChunkSize + 4096);
    text += QChar(0xFEFF); // the byte-order mark, so spreadsheet programs read UTF-8
    const QStringList& columns = table.ColumnNames();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            text += QLatin1Char(',');
        }
        AppendCsvField(text, CsvCellText(columns[i]));
    }
    for (const QString& name : records::DetailsColumnNames()) {
        text += QLatin1Char(',');
        AppendCsvField(text, CsvCellText(name));
    }
    text += QLatin1String("\r\n");

    const int count = int(columns.size());
    qint64 dogs = 0;
    while (!table.Eof()) {
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                text += QLatin1Char(',');
            }
            const QVariant value = table.Field(i);
            if (!value.isNull()) { // a column without a value is an empty field
                AppendCsvField(text, CsvCellText(value.toString()));
            }
        }
        const qint64 fileNumber = table.Field(records::FileNumberColumn).toLongLong();
        const auto kept = details.details.find(fileNumber);
        const auto sold = details.soldAt.find(fileNumber);
        for (const QString& cell : records::DetailsCells(
                 kept == details.details.end() ? records::DogDetails{} : kept->second,
                 sold == details.soldAt.end() ? QDateTime() : sold->second)) {
            text += QLatin1Char(',');
            if (!cell.isEmpty()) {
                AppendCsvField(text, CsvCellText(cell));
            }
        }
        text += QLatin1String("\r\n");
        ++dogs;
        if (text.size() >= ChunkSize) {
            flush(text);
        }
        table.MoveNext();
    }
    snapshot.end();
    records::CloseDogTable(table);
    flush(text);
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
    QString text;
    text += QChar(0xFEFF);
    for (const QStringList& row : rows) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (i > 0) {
                text += QLatin1Char(',');
            }
            AppendCsvField(text, CsvCellText(row[i]));
        }
        text += QLatin1String("\r\n");
        if (text.size() >= ChunkSize) {
            flushTo(out, text, target, QCoreApplication::translate("vault", TableSubject));
        }
    }
    flushTo(out, text, target, QCoreApplication::translate("vault", TableSubject));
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
