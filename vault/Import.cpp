#include "vault/Import.h"

#include "core/Dates.h"
#include "core/Names.h"
#include "core/PickLists.h"
#include "csv/RecordColumns.h"
#include "records/DogRecord.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace vault {

namespace {

// A heading as it is compared: letters and digits only, in small letters, accents taken off.
QString plainHeading(const QString& heading) {
    const QString decomposed = heading.normalized(QString::NormalizationForm_KD);
    QString plain;
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber()) {
            plain += c.toLower();
        }
    }
    return plain;
}

// The full record's fields, by the column a file holds them in after the register's.
using D = csv::DetailsColumn;

constexpr int field(D column) {
    return FirstDetailsField + int(column);
}

// Every field in plain words: the register's columns, then the full record's, which the export
// already names so.
const QStringList& plainWords() {
    static const QStringList words = [] {
        QStringList list{QStringLiteral("File number"), QStringLiteral("Name"),
                         QStringLiteral("Height"),      QStringLiteral("Weight"),
                         QStringLiteral("Buying cost"), QStringLiteral("Description"),
                         QStringLiteral("Picture"),     QStringLiteral("Size class"),
                         QStringLiteral("Age"),         QStringLiteral("Breed"),
                         QStringLiteral("Kind"),        QStringLiteral("Country"),
                         QStringLiteral("Entry date"),  QStringLiteral("Entry time"),
                         QStringLiteral("Sale price")};
        list << csv::DetailsColumnNames();
        return list;
    }();
    return words;
}

const std::map<QString, int>& headingFields() {
    static const std::map<QString, int> fields = [] {
        std::map<QString, int> map;
        const QStringList& own = store::DogColumnNames();
        for (int c = 0; c < own.size(); ++c) {
            map[plainHeading(own[c])] = c;
        }
        for (int f = 0; f < plainWords().size(); ++f) {
            map.emplace(plainHeading(plainWords()[f]), f);
        }
        using namespace core;
        const std::pair<const char*, int> synonyms[] = {
            {"file no", FileNumberColumn},
            {"number", FileNumberColumn},
            {"dog name", NameColumn},
            {"dog", NameColumn},
            {"cost", BuyingCostColumn},
            {"price paid", BuyingCostColumn},
            {"purchase price", BuyingCostColumn},
            {"cost price", BuyingCostColumn},
            {"buying price", BuyingCostColumn},
            {"bought for", BuyingCostColumn},
            {"notes", DescriptionColumn},
            {"photo", PictureColumn},
            {"size", SizeClassColumn},
            {"type", KindColumn},
            {"origin", CountryColumn},
            {"date", EntryDateColumn},
            {"time", EntryTimeColumn},
            {"sold for", SaleColumn},
            {"price", SaleColumn},
            {"gender", field(D::Sex)},
            {"sex", field(D::Sex)},
            {"born", field(D::Born)},
            {"birth date", field(D::Born)},
            {"birthday", field(D::Born)},
            {"date of birth", field(D::Born)},
            {"dob", field(D::Born)},
            {"colour", field(D::Colour)},
            {"color", field(D::Colour)},
            {"coat colour", field(D::Colour)},
            {"markings", field(D::Colour)},
            {"chip", field(D::Microchip)},
            {"chip number", field(D::Microchip)},
            {"chip no", field(D::Microchip)},
            {"microchip number", field(D::Microchip)},
            {"microchip no", field(D::Microchip)},
            {"registration", field(D::Registration)},
            {"registration no", field(D::Registration)},
            {"pedigree number", field(D::Registration)},
            {"breeder", field(D::Supplier)},
            {"bought from", field(D::Supplier)},
            {"supplier licence", field(D::SupplierLicence)},
            {"supplier license", field(D::SupplierLicence)},
            {"licence number", field(D::SupplierLicence)},
            {"license number", field(D::SupplierLicence)},
            {"acquired", field(D::Acquired)},
            {"date acquired", field(D::Acquired)},
            {"bought on", field(D::Acquired)},
            {"bought", field(D::Acquired)},
            {"date bought", field(D::Acquired)},
            {"purchase date", field(D::Acquired)},
            {"purchased on", field(D::Acquired)},
            {"health", field(D::Health)},
            {"vaccinations", field(D::Health)},
            {"sold", field(D::SoldOn)},
            {"date sold", field(D::SoldOn)},
            {"sale date", field(D::SoldOn)},
            {"customer", field(D::Buyer)},
            {"buyer email address", field(D::BuyerEmail)},
            {"email", field(D::BuyerEmail)},
            {"asking", field(D::AskingPrice)},
            {"asking price", field(D::AskingPrice)},
            {"price asked", field(D::AskingPrice)},
        };
        for (const auto& [heading, column] : synonyms) {
            map.emplace(plainHeading(QString::fromLatin1(heading)), column);
        }
        return map;
    }();
    return fields;
}

// The fields a dog needs, as the entry panel asks for them; the picture falls back to the
// default picture instead.
constexpr int NeededFields[] = {
    core::NameColumn,       core::SizeClassColumn,  core::AgeColumn,    core::BreedColumn,
    core::KindColumn,       core::CountryColumn,    core::HeightColumn, core::WeightColumn,
    core::BuyingCostColumn, core::DescriptionColumn};

// The highest file number a row of a file may keep.
constexpr qint64 HighestKeptNumber = 999'999'999;

// A file number a row keeps: a whole number from 1 to HighestKeptNumber, in digits only;
// 0 for any other text.
qint64 readFileNumber(const QString& text) {
    qint64 number = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return 0;
        }
        number = number * 10 + (c.unicode() - u'0');
        if (number > HighestKeptNumber) {
            return 0;
        }
    }
    return number;
}

// The entry date as the reports read it (records::EntryDateOf): every form the program writes,
// the file's other date forms among them.
bool isEntryDate(const QString& text) {
    return core::EntryDateOf(text).isValid();
}

// The entry time: in the forms the entry panel writes it (the locale's time of day, the
// program's or the system's), or written with hours, minutes and seconds or without seconds.
bool isEntryTime(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "h:mm:ss AP", "h:mm AP"}) {
        if (QTime::fromString(trimmed, QString::fromLatin1(format)).isValid()) {
            return true;
        }
    }
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?\\bt+\\b\\)?"));
    for (const QLocale& locale : {QLocale(), QLocale::system()}) {
        for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat}) {
            QString format = locale.timeFormat(type);
            format.remove(zone);
            if (locale.toTime(trimmed, format.trimmed()).isValid()) {
                return true;
            }
        }
    }
    return false;
}

// The texts of the fields a file gives, of a dog of the file or of the register, as one key:
// each text with its length in front, so that two dogs share a key only when every one of
// those fields is the same.
class FieldsKey {
public:
    explicit FieldsKey(const std::vector<int>& fields) {
        for (const int field : fields) {
            if (field > 0 && field < FirstDetailsField) {
                m_columns.push_back(field);
            } else if (field >= FirstDetailsField) {
                m_details.push_back(field - FirstDetailsField);
            }
        }
    }
    bool hasDetails() const { return !m_details.empty(); }
    QString operator()(const store::RecordBuffer& columns, const QStringList& details) const {
        QString key;
        const auto add = [&](const QString& text) {
            key += QString::number(text.size()) + QLatin1Char(':') + text;
        };
        for (const int c : m_columns) {
            add(columns[std::size_t(c)]);
        }
        for (const int d : m_details) {
            add(details.value(d));
        }
        return key;
    }

private:
    std::vector<int> m_columns;
    std::vector<int> m_details;
};

// What is written for one line of the file: "Line 7: " and the problem.
class Problems {
public:
    explicit Problems(qint64 line)
        : m_at(QCoreApplication::translate("vault", "Line %1: ").arg(line)) {}
    void add(const QString& problem) { m_list << m_at + problem; }
    bool isEmpty() const { return m_list.isEmpty(); }
    QStringList take() { return std::move(m_list); }

private:
    QString m_at;
    QStringList m_list;
};

// A row's cells by field: the register's columns, the text of its file number (empty when the
// row gives none) and the full record's cells, each as the register's text.
struct RowCells {
    records::NewDog dog;
    QString numberText;
    QString details[csv::DetailsColumnCount];
    const QString& operator[](D column) const { return details[int(column)]; }
};

RowCells readCells(const csv::Record& row, const std::vector<int>& fields) {
    RowCells cells;
    for (qsizetype c = 0; c < row.fields.size() && c < qsizetype(fields.size()); ++c) {
        const int field = fields[std::size_t(c)];
        if (field == core::FileNumberColumn) {
            cells.numberText = row.fields[c].trimmed();
        } else if (field >= FirstDetailsField) {
            cells.details[field - FirstDetailsField] = csv::RegisterText(row.fields[c]);
        } else if (field > 0) {
            cells.dog.columns[std::size_t(field)] = csv::RegisterText(row.fields[c]);
        }
    }
    return cells;
}

// The register's dogs, kept and deleted, by the texts of the fields a file gives (FieldsKey).
struct RegisterKeys {
    FieldsKey key;
    std::unordered_map<QString, qint64> live;
    std::unordered_map<QString, qint64> deleted;
};

RegisterKeys registerKeys(const records::RegisterDogs& registered, const std::vector<int>& fields) {
    RegisterKeys keys{FieldsKey(fields), {}, {}};
    const auto detailCells = [&](qint64 number) {
        if (!keys.key.hasDetails()) {
            return QStringList();
        }
        const auto details = registered.details.find(number);
        const auto sold = registered.soldAt.find(number);
        return csv::DetailsCells(details == registered.details.end() ? records::DogDetails{}
                                                                     : details->second,
                                 sold == registered.soldAt.end() ? QDateTime() : sold->second);
    };
    for (const auto& [number, columns] : registered.dogs) {
        keys.live.emplace(keys.key(columns, detailCells(number)), number);
    }
    for (const auto& [number, columns] : registered.deletedDogs) {
        keys.deleted.emplace(keys.key(columns, detailCells(number)), number);
    }
    return keys;
}

// Whether a text can be read, for each text of a column the file holds (and the default).
using Readable = std::unordered_map<QString, bool>;

Readable readableTexts(const std::vector<csv::Record>& file, const std::vector<int>& fields,
                       int field, const QString& fallback, bool (*read)(const QString&)) {
    Readable known;
    known.emplace(fallback, read(fallback));
    const auto column = std::find(fields.begin(), fields.end(), field);
    if (column == fields.end()) {
        return known;
    }
    const qsizetype c = column - fields.begin();
    for (std::size_t r = 1; r < file.size(); ++r) {
        if (c < file[r].fields.size()) {
            const QString text = csv::RegisterText(file[r].fields[c]);
            if (known.find(text) == known.end()) {
                known.emplace(text, read(text));
            }
        }
    }
    return known;
}

// What every row of a file is checked against: the same for all its rows.
struct RowRules {
    const records::RegisterDogs& registered;
    const std::vector<int>& fields;
    qsizetype headings = 0;
    const std::map<int, QString>& filling; // the fill values accepted
    bool detailsGiven = false;             // a column gives a field of the full record
    QString today;                         // the entry date of a row without one
    QString timeOfDay;                     // and its entry time
    Readable dates;                        // the entry dates that can be read
    Readable times;                        // the entry times that can be read
    std::optional<RegisterKeys> keys;      // when a row has no file number
};

// What the rows before a row hold that it may not hold again: their file numbers and
// microchips, each with its first line.
struct FileSoFar {
    std::map<qint64, qint64> numbers;
    std::map<QString, qint64> chips;
};

// The verdict on one row of a file.
struct RowVerdict {
    enum class Kind { Ready, AlreadyIn, WithErrors } kind = Kind::Ready;
    records::NewDog dog;
    std::vector<int> filled;  // the fields filled in
    std::vector<int> lacking; // the fillable fields the row leaves empty
    QStringList problems;     // "Line 7: ..."
    qint64 alreadyAs = 0;     // for AlreadyIn: the register's dog the row is
    qint64 numberRead = 0;    // the file number it keeps, when one is read
    QString chipNoted;        // the microchip it gives another row may not
};

// The fields the entry panel asks for that the row leaves empty, filled where a value is given.
void fillNeeded(const RowRules& rules, RowVerdict& verdict, Problems& problems) {
    for (const int field : NeededFields) {
        QString& text = verdict.dog.columns[std::size_t(field)];
        if (!text.trimmed().isEmpty()) {
            continue;
        }
        if (IsFillable(field)) {
            verdict.lacking.push_back(field);
        }
        if (const auto fill = rules.filling.find(field); fill != rules.filling.end()) {
            text = fill->second;
            verdict.filled.push_back(field);
        } else {
            problems.add(
                QCoreApplication::translate("vault", "no %1").arg(FieldName(field).toLower()));
        }
    }
}

// The full record of a row's cells; what cannot be read is named in problems.
records::DogDetails readDetails(const RowCells& cells, QDateTime& soldAt, Problems& problems) {
    const auto notA = [&](const char* what, D column, const QString& text) {
        problems.add(
            QCoreApplication::translate("vault", what).arg(FieldName(field(column)), text));
    };
    const auto date = [&](D column) {
        const QDate read = csv::ReadDateCell(cells[column]);
        if (!cells[column].trimmed().isEmpty() && !read.isValid()) {
            notA(QT_TRANSLATE_NOOP("vault", "%1 '%2' is not a date"), column,
                 cells[column].trimmed());
        }
        return read;
    };
    records::DogDetails details;
    details.sex = csv::ReadSexCell(cells[D::Sex]);
    if (details.sex.isNull() && !cells[D::Sex].trimmed().isEmpty()) {
        problems.add(QCoreApplication::translate("vault", "Sex '%1' is neither %2 nor %3")
                         .arg(cells[D::Sex].trimmed(), QString::fromLatin1(records::Male),
                              QString::fromLatin1(records::Female)));
    }
    details.born = date(D::Born);
    details.colour = cells[D::Colour];
    details.microchip = records::MicrochipDigits(cells[D::Microchip].trimmed());
    details.registration = cells[D::Registration];
    details.supplier = cells[D::Supplier];
    details.supplierAddress = cells[D::SupplierAddress];
    details.supplierPhone = cells[D::SupplierPhone];
    details.supplierLicence = cells[D::SupplierLicence];
    details.acquired = date(D::Acquired);
    QString badDate;
    details.health = csv::ReadHealthCell(cells[D::Health], &badDate);
    if (!badDate.isEmpty()) {
        notA(QT_TRANSLATE_NOOP("vault", "%1 '%2' is not a date"), D::Health, badDate);
    }
    details.buyer = cells[D::Buyer];
    details.buyerAddress = cells[D::BuyerAddress];
    details.buyerPhone = cells[D::BuyerPhone];
    details.buyerEmail = cells[D::BuyerEmail];
    details.askingPrice = cells[D::AskingPrice].trimmed();
    if (!records::IsAskingPrice(details.askingPrice)) {
        notA(QT_TRANSLATE_NOOP("vault", "%1 '%2' is not an amount"), D::AskingPrice,
             details.askingPrice);
    }
    if (!cells[D::SoldOn].trimmed().isEmpty()) {
        soldAt = csv::ReadMomentCell(cells[D::SoldOn]);
        if (!soldAt.isValid()) {
            notA(QT_TRANSLATE_NOOP("vault", "%1 '%2' is not a date and time"), D::SoldOn,
                 cells[D::SoldOn].trimmed());
        }
    }
    return details;
}

// The default picture, entry date and time where the row gives none; a picture that is no bare
// file name and an entry date or time that cannot be read are problems.
void checkEntry(const RowRules& rules, store::RecordBuffer& columns, Problems& problems) {
    if (columns[core::PictureColumn].isEmpty()) {
        columns[core::PictureColumn] = QString::fromLatin1(core::name::DefaultPicture);
    }
    if (columns[core::EntryDateColumn].isEmpty()) {
        columns[core::EntryDateColumn] = rules.today;
    }
    if (columns[core::EntryTimeColumn].isEmpty()) {
        columns[core::EntryTimeColumn] = rules.timeOfDay;
    }
    // The picture is a bare file name, as the register takes no other.
    if (const QString& picture = columns[core::PictureColumn]; !store::IsPictureName(picture)) {
        problems.add(QCoreApplication::translate(
                         "vault", "%1 '%2' is not a picture name: a file name of at most 255 "
                                  "bytes without / or \\, not . or ..")
                         .arg(FieldName(core::PictureColumn), picture));
    }
    if (const QString& entered = columns[core::EntryDateColumn]; !rules.dates.at(entered)) {
        problems.add(QCoreApplication::translate("vault", "%1 '%2' is not a date")
                         .arg(FieldName(core::EntryDateColumn), entered.trimmed()));
    }
    if (const QString& entered = columns[core::EntryTimeColumn]; !rules.times.at(entered)) {
        problems.add(QCoreApplication::translate("vault", "%1 '%2' is not a time")
                         .arg(FieldName(core::EntryTimeColumn), entered.trimmed()));
    }
}

// A row with a file number: kept when the register never gave it, the register's dog already
// when it is that dog, else a problem.
void checkFileNumber(const RowRules& rules, const FileSoFar& soFar, const QString& numberText,
                     RowVerdict& verdict, const records::DogDetails& details, Problems& problems) {
    records::NewDog& dog = verdict.dog;
    dog.fileNumber = readFileNumber(numberText);
    if (dog.fileNumber <= 0) {
        problems.add(QCoreApplication::translate("vault",
                                                 "File_num '%1' is not a file number: a whole "
                                                 "number from 1 to 999,999,999")
                         .arg(numberText));
        return;
    }
    verdict.numberRead = dog.fileNumber;
    const records::RegisterDogs& registered = rules.registered;
    if (const auto kept = registered.dogs.find(dog.fileNumber); kept != registered.dogs.end()) {
        store::RecordBuffer mine = dog.columns;
        mine[core::FileNumberColumn] = kept->second[core::FileNumberColumn];
        const auto keptDetails = registered.details.find(dog.fileNumber);
        const bool sameDetails =
            !rules.detailsGiven ||
            details == (keptDetails == registered.details.end() ? records::DogDetails{}
                                                                : keptDetails->second);
        if (mine == kept->second && sameDetails) {
            verdict.kind = RowVerdict::Kind::AlreadyIn;
            verdict.alreadyAs = dog.fileNumber;
        } else {
            problems.add(
                QCoreApplication::translate("vault", "File_num:%1 differs from the register")
                    .arg(dog.fileNumber));
        }
    } else if (registered.deleted.count(dog.fileNumber) != 0) {
        problems.add(QCoreApplication::translate(
                         "vault", "File_num:%1 was given to a dog since deleted; recover it first")
                         .arg(dog.fileNumber));
    } else if (dog.fileNumber <= registered.highestGiven) {
        // Given before and gone without a trace here (a backup restored since): another dog may
        // still carry it on paper.
        problems.add(QCoreApplication::translate(
                         "vault", "File_num:%1 was given by the register before; leave the "
                                  "number out to get a new one")
                         .arg(dog.fileNumber));
    } else if (const auto twice = soFar.numbers.find(dog.fileNumber);
               twice != soFar.numbers.end()) {
        problems.add(QCoreApplication::translate("vault", "File_num:%1 is on line %2 as well")
                         .arg(dog.fileNumber)
                         .arg(twice->second));
    }
}

// A row without a file number that is a dog of the register already (the same file imported
// again) is not added twice; one that is a deleted dog is to be recovered instead.
void checkSameAs(const RowRules& rules, RowVerdict& verdict, const records::DogDetails& details,
                 Problems& problems) {
    const RegisterKeys& keys = *rules.keys;
    const QString key = keys.key(
        verdict.dog.columns,
        keys.key.hasDetails() ? csv::DetailsCells(details, verdict.dog.soldAt) : QStringList());
    if (const auto live = keys.live.find(key); live != keys.live.end()) {
        verdict.kind = RowVerdict::Kind::AlreadyIn;
        verdict.alreadyAs = live->second;
    } else if (const auto gone = keys.deleted.find(key); gone != keys.deleted.end()) {
        const auto name = rules.registered.deletedNames.find(gone->second);
        problems.add(
            QCoreApplication::translate("vault",
                                        "the same as File_num:%1 %2, a deleted dog; recover it "
                                        "instead of importing it")
                .arg(gone->second)
                .arg(name != rules.registered.deletedNames.end() ? name->second : QString()));
    }
}

// A microchip names one dog: in the register (a deleted dog's included, as it may be
// recovered) and in the file.
void checkMicrochip(const RowRules& rules, const FileSoFar& soFar, const QString& chip,
                    const QString& typed, RowVerdict& verdict, Problems& problems) {
    const records::RegisterDogs& registered = rules.registered;
    if (!records::IsMicrochipNumber(chip)) {
        problems.add(QCoreApplication::translate(
                         "vault", "%1 '%2' is not a microchip number: it has 9 to 15 digits")
                         .arg(FieldName(field(D::Microchip)), typed.trimmed()));
    } else if (const auto holder = registered.microchips.find(chip);
               holder != registered.microchips.end() && holder->second != verdict.dog.fileNumber) {
        const auto kept = registered.dogs.find(holder->second);
        const auto deleted = registered.deletedNames.find(holder->second);
        const QString name = kept != registered.dogs.end() ? kept->second[core::NameColumn]
                             : deleted != registered.deletedNames.end() ? deleted->second
                                                                        : QString();
        problems.add(
            QCoreApplication::translate("vault", "microchip %1 already given to File_num:%2 %3")
                .arg(chip)
                .arg(holder->second)
                .arg(name)
                .trimmed());
    } else if (const auto twice = soFar.chips.find(chip); twice != soFar.chips.end()) {
        problems.add(QCoreApplication::translate("vault", "microchip %1 already given on line %2")
                         .arg(chip)
                         .arg(twice->second));
    }
    verdict.chipNoted = chip;
}

// One row of a file checked: the dog it stands for, the fields filled in and its problems, from
// the row, the rules of the file and what the rows before it hold. Reads nothing else.
RowVerdict CheckRow(const RowRules& rules, const FileSoFar& soFar, const csv::Record& row) {
    Problems problems(row.line);
    RowCells cells = readCells(row, rules.fields);
    RowVerdict verdict;
    verdict.dog = std::move(cells.dog);
    if (row.fields.size() > rules.headings) {
        problems.add(QCoreApplication::translate("vault", "%1 fields, the heading has %2")
                         .arg(row.fields.size())
                         .arg(rules.headings));
    }
    fillNeeded(rules, verdict, problems);
    records::DogDetails details;
    if (rules.detailsGiven) {
        details = readDetails(cells, verdict.dog.soldAt, problems);
        if (details != records::DogDetails{}) {
            verdict.dog.details = details;
        }
    }
    checkEntry(rules, verdict.dog.columns, problems);
    if (!cells.numberText.isEmpty()) {
        checkFileNumber(rules, soFar, cells.numberText, verdict, details, problems);
    } else if (problems.isEmpty()) {
        checkSameAs(rules, verdict, details, problems);
    }
    if (!details.microchip.isEmpty() && verdict.kind != RowVerdict::Kind::AlreadyIn) {
        checkMicrochip(rules, soFar, details.microchip, cells[D::Microchip], verdict, problems);
    }
    if (!problems.isEmpty()) {
        verdict.kind = RowVerdict::Kind::WithErrors;
        verdict.problems = problems.take();
    }
    return verdict;
}

// The file's headings and the field of each column: matched from the headings, or as chosen.
// A field given by two columns is taken from the first.
void matchColumns(ImportPlan& plan, const csv::Record& headings, const std::vector<int>& chosen) {
    for (const QString& heading : headings.fields) {
        plan.headings << csv::RegisterText(heading);
        plan.fields.push_back(FieldOfHeading(heading));
    }
    if (!chosen.empty()) {
        plan.fields = chosen;
        plan.fields.resize(std::size_t(plan.headings.size()), -1);
    }
    std::set<int> taken;
    for (int& field : plan.fields) {
        if (field >= 0 && !taken.insert(field).second) {
            field = -1;
        }
    }
}

// The values that fill what a row leaves empty; a refused one is named in the plan's errors
// and fills nothing.
std::map<int, QString> acceptedFills(ImportPlan& plan, const FillValues& fills) {
    std::map<int, QString> filling;
    for (const auto& [field, value] : fills) {
        if (const QString refusal = FillRefusal(field, value); !refusal.isNull()) {
            plan.errors << refusal;
        } else {
            filling.emplace(field, value.trimmed());
        }
    }
    return filling;
}

// The fillable fields no column gives.
std::set<int> fieldsNotGiven(const std::vector<int>& fields) {
    std::set<int> lacking;
    for (const int field : NeededFields) {
        if (IsFillable(field) && std::find(fields.begin(), fields.end(), field) == fields.end()) {
            lacking.insert(field);
        }
    }
    return lacking;
}

// Whether a row of the file gives no file number.
bool anyRowWithoutNumber(const std::vector<csv::Record>& file, const std::vector<int>& fields) {
    const auto column = std::find(fields.begin(), fields.end(), int(core::FileNumberColumn));
    if (column == fields.end()) {
        return file.size() > 1;
    }
    const qsizetype c = column - fields.begin();
    return std::any_of(file.begin() + 1, file.end(), [c](const csv::Record& row) {
        return c >= row.fields.size() || row.fields[c].trimmed().isEmpty();
    });
}

// The rules of the file's rows: the register's dogs, the fields of the columns, the fill values,
// the entry date and time of the rows without one, and what is read of them once for all rows.
RowRules rowRules(const records::RegisterDogs& registered, const ImportPlan& plan,
                  const std::map<int, QString>& filling, const std::vector<csv::Record>& file) {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = locale.toString(now.date(), QLocale::ShortFormat);
    const QString timeOfDay = locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    return RowRules{
        .registered = registered,
        .fields = plan.fields,
        .headings = plan.headings.size(),
        .filling = filling,
        .detailsGiven = std::any_of(plan.fields.begin(), plan.fields.end(),
                                    [](int f) { return f >= FirstDetailsField; }),
        .today = today,
        .timeOfDay = timeOfDay,
        // A file holds few entry dates and times, many times over: each is read once.
        .dates = readableTexts(file, plan.fields, core::EntryDateColumn, today, isEntryDate),
        .times = readableTexts(file, plan.fields, core::EntryTimeColumn, timeOfDay, isEntryTime),
        .keys = anyRowWithoutNumber(file, plan.fields)
                    ? std::optional<RegisterKeys>(registerKeys(registered, plan.fields))
                    : std::nullopt,
    };
}

// A row's verdict in the plan.
void addToPlan(ImportPlan& plan, RowVerdict&& verdict, qint64 line) {
    switch (verdict.kind) {
    case RowVerdict::Kind::WithErrors:
        ++plan.withErrors;
        plan.errors << verdict.problems;
        break;
    case RowVerdict::Kind::AlreadyIn:
        ++plan.alreadyIn;
        if (plan.alreadyInRows.size() < ImportPlan::AlreadyInShown) {
            verdict.dog.fileNumber = verdict.alreadyAs;
            plan.alreadyInRows.push_back(std::move(verdict.dog));
            plan.alreadyInLines.push_back(line);
        }
        break;
    case RowVerdict::Kind::Ready:
        plan.ready.push_back(std::move(verdict.dog));
        plan.readyLines.push_back(line);
        plan.readyFilled.push_back(std::move(verdict.filled));
        break;
    }
}

} // namespace

int FieldCount() {
    return int(plainWords().size());
}

int FieldOfHeading(const QString& heading) {
    const auto& fields = headingFields();
    const auto found = fields.find(plainHeading(csv::RegisterText(heading)));
    return found == fields.end() ? -1 : found->second;
}

QString FieldName(int field) {
    return plainWords().value(field);
}

bool IsFillable(int field) {
    return field != core::NameColumn && std::find(std::begin(NeededFields), std::end(NeededFields),
                                                  field) != std::end(NeededFields);
}

QStringList FillChoices(int field) {
    return IsFillable(field) ? core::PickList(field) : QStringList();
}

QString FillRefusal(int field, const QString& value) {
    if (!IsFillable(field)) {
        return QCoreApplication::translate(
                   "vault", "%1 cannot be filled in: the import fills only the fields the entry "
                            "panel asks for, and never the name")
            .arg(FieldName(field).isEmpty() ? QString::number(field) : FieldName(field));
    }
    const QString text = value.trimmed();
    if (text.isEmpty()) {
        return QCoreApplication::translate("vault", "%1 cannot be filled with nothing")
            .arg(FieldName(field));
    }
    const QStringList choices = FillChoices(field);
    if (!choices.isEmpty() && !choices.contains(text)) {
        return QCoreApplication::translate(
                   "vault", "%1 cannot be filled with '%2': it is none of the entry panel's "
                            "choices (%3)")
            .arg(FieldName(field), text, choices.join(QStringLiteral(", ")));
    }
    return QString();
}

ImportPlan PlanImport(const QString& dataFolder, const QByteArray& bytes,
                      const std::vector<int>& fields, const FillValues& fills,
                      const std::function<bool(qint64, qint64)>& progress) {
    return PlanImport(dataFolder, csv::Read(bytes), fields, fills, progress);
}

ImportPlan PlanImport(const QString& dataFolder, const std::vector<csv::Record>& file,
                      const std::vector<int>& fields, const FillValues& fills,
                      const std::function<bool(qint64, qint64)>& progress) {
    if (file.empty()) {
        return ImportPlan{};
    }
    return PlanRows(records::ReadRegisterDogs(dataFolder), file, fields, fills, progress);
}

ImportPlan PlanRows(const records::RegisterDogs& registered, const std::vector<csv::Record>& file,
                    const std::vector<int>& fields, const FillValues& fills,
                    const std::function<bool(qint64, qint64)>& progress) {
    ImportPlan plan;
    if (file.empty()) {
        return plan;
    }
    matchColumns(plan, file.front(), fields);
    const std::map<int, QString> filling = acceptedFills(plan, fills);
    std::set<int> lacking = fieldsNotGiven(plan.fields);
    const RowRules rules = rowRules(registered, plan, filling, file);

    FileSoFar soFar;
    const qint64 total = qint64(file.size()) - 1;
    for (std::size_t r = 1; r < file.size(); ++r) {
        RowVerdict verdict = CheckRow(rules, soFar, file[r]);
        lacking.insert(verdict.lacking.begin(), verdict.lacking.end());
        if (verdict.numberRead > 0) {
            soFar.numbers.emplace(verdict.numberRead, file[r].line);
        }
        if (!verdict.chipNoted.isEmpty()) {
            soFar.chips.emplace(verdict.chipNoted, file[r].line);
        }
        addToPlan(plan, std::move(verdict), file[r].line);
        if (progress && !progress(qint64(r), total)) {
            return ImportPlan{};
        }
    }
    plan.toFill.assign(lacking.begin(), lacking.end());
    return plan;
}

QString PlanSummary(const ImportPlan& plan) {
    QString summary = QCoreApplication::translate(
                          "vault", "%1 dogs ready, %2 with errors, %3 already in the register")
                          .arg(plan.ready.size())
                          .arg(plan.withErrors)
                          .arg(plan.alreadyIn);
    const auto filled = std::count_if(plan.readyFilled.begin(), plan.readyFilled.end(),
                                      [](const std::vector<int>& f) { return !f.empty(); });
    if (filled > 0) {
        summary +=
            QCoreApplication::translate("vault", "; %1 of them with fields filled in").arg(filled);
    }
    return summary;
}

bool ImportDogs(const QString& dataFolder, const ImportPlan& plan,
                const std::function<bool(qint64)>& progress) {
    return records::InsertDogs(dataFolder, plan.ready, progress);
}

} // namespace vault
