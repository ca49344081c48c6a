/*
 * Reads the dogs' picture names from dogdata and checks a dog's record before its sale document.
 * ReadPictureNames reads every dog. ReadPicturesSharedWith reads only the dog and the dogs whose
 * picture matches its picture by name or by bytes. SamePictureFiles builds a comparer that caches
 * each file's size and bytes. SaleCheck and DogLine read nothing: they turn a record, the picture
 * list and that comparer into translated lines. Each reader opens a DogTable, runs its statements
 * through Run with a description for failures, finishes each query and then closes the table.
 */
#include "records/SaleCheck.h"

#include "core/Dates.h"
#include "core/Failure.h"
#include "core/Names.h"
#include "records/DogTable.h"
#include "store/Engine.h"
#include "store/Paths.h"
#include "store/Record.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

namespace records {

using namespace store;

// The engine's key column is read as the file number, so the rows come back in file number order.
std::vector<PictureOf> ReadPictureNames(const QString& dataFolder) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' pictures"));
    DogTable t;
    t.OpenForStatements(dataFolder);
    const QStringList& columns = t.ColumnNames();
    std::vector<PictureOf> pictures;
    QSqlQuery rows =
        t.Run(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                  .arg(t.engine().keyColumn(), QuotedName(columns.value(NameColumn)),
                       QuotedName(columns.value(PictureColumn)), QString::fromLatin1(DogdataTable)),
              {}, what);
    while (rows.next()) {
        pictures.push_back(
            {rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString()});
    }
    // The query is finished first so that no statement is still active when the table is closed.
    rows.finish();
    CloseDogTable(t);
    return pictures;
}

// Uses at most three statements. The first reads the dog's own picture, the second the distinct
// picture names, and the third the dogs to return. For example, if the dog's picture is a.jpg and
// b.jpg holds the same bytes, the bound values are {fileNumber, "a.jpg", "b.jpg"} and the last
// statement ends in "WHERE key = ? OR picture IN (?,?)".
std::vector<PictureOf> ReadPicturesSharedWith(const QString& dataFolder, qint64 fileNumber,
                                              const SamePicture& samePicture) {
    const QString what = QStringLiteral(QT_TRANSLATE_NOOP("records", "Reading the dogs' pictures"));
    DogTable t;
    OpenDogTable(t, dataFolder, 1);
    const QStringList& columns = t.ColumnNames();
    const QString key = t.engine().keyColumn();
    const QString picture = QuotedName(columns.value(PictureColumn));
    const QString dogs = QString::fromLatin1(DogdataTable);
    std::vector<PictureOf> pictures;
    QSqlQuery ownRow =
        t.Run(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(picture, dogs, key),
              {fileNumber}, what);
    // If no dog has this file number, the table is closed and an empty list is returned.
    if (!ownRow.next()) {
        CloseDogTable(t);
        return pictures;
    }
    const QString own = ownRow.value(0).toString();
    ownRow.finish();
    // The picture names the register holds, each once, and of them those that are the dog's: none
    // for the default picture or a name that is no picture's, which SaleCheck never counts.
    QVariantList bound{fileNumber};
    // Only a real picture name leads to the search for sharers. Otherwise bound holds just the
    // file number, and the last statement returns the dog alone.
    if (!own.isEmpty() && own != QString::fromLatin1(core::name::DefaultPicture) &&
        store::IsPictureName(own)) {
        bound << own;
        QSqlQuery names =
            t.Run(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(picture, dogs), {}, what);
        while (names.next()) {
            const QString name = names.value(0).toString();
            // The dog's own name is skipped because it is already bound. An empty samePicture adds
            // no other names.
            if (name != own && samePicture && samePicture(own, name)) {
                bound << name;
            }
        }
        names.finish();
    }
    QStringList marks;
    // One placeholder for each bound name, which means every bound value after the file number.
    for (qsizetype i = 1; i < bound.size(); ++i) {
        marks << QStringLiteral("?");
    }
    // With no names the statement selects only the dog itself.
    const QString sharing =
        marks.isEmpty()
            ? QString()
            : QStringLiteral(" OR %1 IN (%2)").arg(picture, marks.join(QLatin1Char(',')));
    QSqlQuery rows =
        t.Run(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %1 = ?%5 ORDER BY %1")
                  .arg(key, QuotedName(columns.value(NameColumn)), picture, dogs, sharing),
              bound, what);
    while (rows.next()) {
        pictures.push_back(
            {rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toString()});
    }
    rows.finish();
    CloseDogTable(t);
    return pictures;
}

// The two caches are held by shared_ptr, so every copy of the returned function shares them. A
// cached nullopt stands for a name that is not a picture name or a file that could not be opened,
// and it is returned again without another try.
SamePicture SamePictureFiles(const QString& dataFolder) {
    // Each picture's bytes read once, however many dogs are compared with it.
    auto read = std::make_shared<std::map<QString, std::optional<QByteArray>>>();
    const auto bytesOf = [dataFolder, read](const QString& name) -> std::optional<QByteArray> {
        const auto found = read->find(name);
        if (found != read->end()) {
            return found->second;
        }
        std::optional<QByteArray> bytes;
        if (store::IsPictureName(name)) {
            QFile file(store::PicturePath(dataFolder, name));
            if (file.open(QIODevice::ReadOnly)) {
                bytes = file.readAll();
            }
        }
        read->emplace(name, bytes);
        return bytes;
    };
    // Each picture's size looked up once too (-1: no file): a register of many dogs sharing a
    // few pictures is compared without a look at the disk per dog.
    auto sizes = std::make_shared<std::map<QString, qint64>>();
    const auto sizeOf = [dataFolder, sizes](const QString& name) {
        const auto found = sizes->find(name);
        if (found != sizes->end()) {
            return found->second;
        }
        const QFileInfo file(store::PicturePath(dataFolder, name));
        // -1 stands for a name that is not a regular file, and it is cached like any size.
        const qint64 size = file.isFile() ? file.size() : -1;
        sizes->emplace(name, size);
        return size;
    };
    // The sizes are compared before the bytes are read, so pictures of different sizes are never
    // loaded. A missing file gives -1, which fails the first < 0 test. If either picture's bytes
    // cannot be read, the pictures count as different.
    return [bytesOf, sizeOf](const QString& a, const QString& b) {
        if (!store::IsPictureName(a) || !store::IsPictureName(b)) {
            return false;
        }
        const qint64 first = sizeOf(a);
        if (first < 0 || first != sizeOf(b)) {
            return false;
        }
        const std::optional<QByteArray> one = bytesOf(a);
        const std::optional<QByteArray> other = bytesOf(b);
        return one && other && *one == *other;
    };
}

namespace {

// Translates at run time in the "records" context. The QT_TRANSLATE_NOOP marks in the callers only
// register the texts for translation.
QString said(const char* text) {
    return QCoreApplication::translate("records", text);
}

// A line naming a dog, made as text.arg(fileNumber).arg(name) makes it, for each of many dogs:
// when text holds %2 and %3 once each and no other '%', without reading text for each dog.
class DogLine {
public:
    // Finds both placeholders once. The fast path is used only when each appears once, is not
    // followed by a digit, and the text holds exactly two '%'. A picture name containing '%',
    // filled in earlier by arg, therefore falls back to the arg chain.
    explicit DogLine(QString text) : m_text(std::move(text)) {
        m_number = placeholder(QLatin1String("%2"));
        m_name = placeholder(QLatin1String("%3"));
        m_plain = m_number >= 0 && m_name >= 0 && m_text.count(QLatin1Char('%')) == 2;
    }
    // In the fallback, arg fills the lowest placeholder first, so %2 gets the number and %3 the
    // name.
    QString operator()(qint64 fileNumber, const QString& name) const {
        if (!m_plain) {
            return m_text.arg(fileNumber).arg(name);
        }
        const QString number = QString::number(fileNumber);
        // A translation may put the name before the number, so the pieces are joined in text
        // order. For "File_num:%2 %3" with 42 and "Rex", the result is the text up to %2, then
        // "42", then " ", then "Rex", then the rest: "File_num:42 Rex".
        const bool numberFirst = m_number < m_name;
        const qsizetype first = numberFirst ? m_number : m_name;
        const qsizetype second = numberFirst ? m_name : m_number;
        const QString& one = numberFirst ? number : name;
        const QString& other = numberFirst ? name : number;
        QString line;
        line.reserve(m_text.size() + number.size() + name.size());
        line.append(QStringView(m_text).left(first))
            .append(one)
            .append(QStringView(m_text).mid(first + 2, second - first - 2))
            .append(other)
            .append(QStringView(m_text).mid(second + 2));
        return line;
    }

private:
    // Where the placeholder stands, when once and not followed by a digit (%23 is another one).
    qsizetype placeholder(QLatin1String mark) const {
        const qsizetype at = m_text.indexOf(mark);
        // A second occurrence also counts as a repeat, so -1 is returned, and so is a placeholder
        // that is absent.
        if (at < 0 || m_text.indexOf(mark, at + 1) >= 0) {
            return -1;
        }
        return at + 2 < m_text.size() && m_text.at(at + 2).isDigit() ? -1 : at;
    }

    QString m_text;
    qsizetype m_number = -1;
    qsizetype m_name = -1;
    bool m_plain = false;
};

} // namespace

// Blank fields count as missing because each one is trimmed first.
QStringList SaleCheck(const DogRecord& record, const QDate& today,
                      const std::vector<PictureOf>& pictures, const SamePicture& samePicture) {
    const DogDetails& d = record.details;
    QStringList lacking;
    if (d.sex.trimmed().isEmpty()) {
        lacking << said(QT_TRANSLATE_NOOP("records", "No sex given"));
    }
    if (!d.born.isValid()) {
        lacking << said(QT_TRANSLATE_NOOP("records", "No date of birth given"));
    }
    if (d.microchip.trimmed().isEmpty()) {
        lacking << said(QT_TRANSLATE_NOOP("records", "No microchip given"));
    }
    if (d.buyer.trimmed().isEmpty()) {
        lacking << said(QT_TRANSLATE_NOOP("records", "No buyer's name given"));
    }
    if (d.buyerAddress.trimmed().isEmpty()) {
        lacking << said(QT_TRANSLATE_NOOP("records", "No buyer's address given"));
    }

    // The latest vaccination of each product, by the date given and then the order entered,
    // as the vaccinations due count them: one given again has its earlier due date behind it.
    const QString vaccination = HealthKinds().value(0);
    std::map<QString, const HealthEntry*> latest;
    std::vector<QString> products; // in the order first entered
    for (const HealthEntry& entry : d.health) {
        if (entry.kind.toCaseFolded() != vaccination.toCaseFolded()) {
            continue;
        }
        const QString product = entry.product.trimmed().toCaseFolded();
        auto [at, added] = latest.try_emplace(product, &entry);
        if (added) {
            products.push_back(product);
        } else if (!(entry.date < at->second->date)) {
            at->second = &entry;
        }
    }
    for (const QString& product : products) {
        const HealthEntry& entry = *latest[product];
        // The comparison is strict: a vaccination due today is not yet overdue. A blank product is
        // shown as "-".
        if (entry.nextDue.isValid() && entry.nextDue < today) {
            lacking << said(QT_TRANSLATE_NOOP("records", "Vaccination %1 overdue since %2"))
                           .arg(entry.product.trimmed().isEmpty() ? QStringLiteral("-")
                                                                  : entry.product.trimmed(),
                                core::ShortDateText(entry.nextDue));
        }
    }

    // The dog's own picture, as the register holds it.
    QString own;
    // If the dog is not in pictures, own stays empty and no picture line is written.
    for (const PictureOf& dog : pictures) {
        if (dog.fileNumber == record.fileNumber) {
            own = dog.picture;
        }
    }
    const QString defaultPicture = QString::fromLatin1(core::name::DefaultPicture);
    if (!own.isEmpty() && own != defaultPicture && store::IsPictureName(own)) {
        // Translated, and the picture's name put in, once for however many dogs share it.
        const DogLine sameName(
            said(QT_TRANSLATE_NOOP("records",
                                   "Photograph %1 is also the photograph of File_num:%2 %3"))
                .arg(own));
        int namedSameName = 0;
        int namedSameBytes = 0;
        qint64 more = 0;
        for (const PictureOf& other : pictures) {
            if (other.fileNumber == record.fileNumber) {
                // The dog's own row carries the count of unread dogs of its picture name.
                more += other.unread; // the dogs of its picture's name past those read
                continue;
            }
            // Other dogs with the default picture or no picture are never counted as sharing.
            if (other.picture == defaultPicture || other.picture.isEmpty()) {
                continue;
            }
            if (other.picture == own) {
                more += other.unread;
                // Past NamedSharing (10) named dogs, each further dog only adds to more. For
                // example, 13 other dogs with the same name and none unread give 10 lines and more
                // = 3.
                if (namedSameName == NamedSharing) {
                    ++more;
                    continue;
                }
                ++namedSameName;
                lacking << sameName(other.fileNumber, other.name);
            } else if (samePicture && samePicture(own, other.picture)) {
                more += other.unread;
                if (namedSameBytes == NamedSharing) {
                    ++more;
                    continue;
                }
                ++namedSameBytes;
                lacking << said(QT_TRANSLATE_NOOP("records",
                                                  "Photograph %1 is the same picture as %2 of "
                                                  "File_num:%3 %4"))
                               .arg(own, other.picture)
                               .arg(other.fileNumber)
                               .arg(other.name);
            }
        }
        if (more > 0) {
            // The count as the translation's plural forms take it, worked out before the call.
            const qint64 most = std::numeric_limits<int>::max();
            const int others = int(more < most ? more : most);
            lacking << QCoreApplication::translate(
                           "records", "Photograph %1 is also the photograph of %n more dog(s)",
                           nullptr, others)
                           .arg(own);
        }
    }
    return lacking;
}

// False as soon as any of these five fields holds more than blanks.
bool ShopIsEmpty(const ShopDetails& shop) {
    for (const QString* text :
         {&shop.name, &shop.address, &shop.phone, &shop.licence, &shop.footer}) {
        if (!text->trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

} // namespace records
