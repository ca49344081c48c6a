#include "vault/Import.h"

#include "core/Dates.h"
#include "core/Names.h"
#include "core/PickLists.h"
#include "records/Details.h"
#include "records/DogTable.h"
#include "records/Schema.h"
#include "store/Paths.h"
#include "vault/Export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace vault {

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F (the others are Latin-1's); the five
// bytes it leaves unassigned read as their C1 control characters.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder("Windows-1252");
    if (decoder.isValid()) {
        QString text = decoder.decode(bytes);
        if (!decoder.hasError()) {
            return text;
        }
    }
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text += QChar(b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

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

// The full record's fields, by their place after the register's columns.
enum DetailsField {
    Sex,
    Born,
    Colour,
    Microchip,
    Registration,
    Supplier,
    SupplierAddress,
    SupplierPhone,
    SupplierLicence,
    Acquired,
    Health,
    SoldOn,
    Buyer,
    BuyerAddress,
    BuyerPhone,
    BuyerEmail,
    AskingPrice,
    DetailsFieldCount
};

constexpr int field(DetailsField f) {
    return FirstDetailsField + int(f);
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
        list << records::DetailsColumnNames();
        return list;
    }();
    return words;
}

const std::map<QString, int>& headingFields() {
    static const std::map<QString, int> fields = [] {
        std::map<QString, int> map;
        const QStringList& own = records::DogColumnNames();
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
            {"gender", field(Sex)},
            {"sex", field(Sex)},
            {"born", field(Born)},
            {"birth date", field(Born)},
            {"birthday", field(Born)},
            {"date of birth", field(Born)},
            {"dob", field(Born)},
            {"colour", field(Colour)},
            {"color", field(Colour)},
            {"coat colour", field(Colour)},
            {"markings", field(Colour)},
            {"chip", field(Microchip)},
            {"chip number", field(Microchip)},
            {"chip no", field(Microchip)},
            {"microchip number", field(Microchip)},
            {"microchip no", field(Microchip)},
            {"registration", field(Registration)},
            {"registration no", field(Registration)},
            {"pedigree number", field(Registration)},
            {"breeder", field(Supplier)},
            {"bought from", field(Supplier)},
            {"supplier licence", field(SupplierLicence)},
            {"supplier license", field(SupplierLicence)},
            {"licence number", field(SupplierLicence)},
            {"license number", field(SupplierLicence)},
            {"acquired", field(Acquired)},
            {"date acquired", field(Acquired)},
            {"bought on", field(Acquired)},
            {"bought", field(Acquired)},
            {"date bought", field(Acquired)},
            {"purchase date", field(Acquired)},
            {"purchased on", field(Acquired)},
            {"health", field(Health)},
            {"vaccinations", field(Health)},
            {"sold", field(SoldOn)},
            {"date sold", field(SoldOn)},
            {"sale date", field(SoldOn)},
            {"customer", field(Buyer)},
            {"buyer email address", field(BuyerEmail)},
            {"email", field(BuyerEmail)},
            {"asking", field(AskingPrice)},
            {"asking price", field(AskingPrice)},
            {"price asked", field(AskingPrice)},
        };
        for (const auto& [heading, column] : synonyms) {
            map.emplace(plainHeading(QString::fromLatin1(heading)), column);
        }
        return map;
    }();
    return fields;
}

// A date of a file: as the export writes it ("2026-03-14"), else in the system's short date
// format; null when the text is none.
QDate readDate(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return QDate();
    }
    const QDate stored = QDate::fromString(trimmed, Qt::ISODate);
    return stored.isValid() ? stored : core::ReadShortDate(trimmed);
}

// A moment of sale as the export writes it ("2026-03-14 09:26", local time), with seconds, or
// in ISO 8601.
QDateTime readMoment(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime moment = QDateTime::fromString(trimmed, format);
        if (moment.isValid()) {
            return moment;
        }
    }
    return QDateTime::fromString(trimmed, Qt::ISODate);
}

// Male or Female as the file writes them, in any letter case or by their first letter; null
// for any other text.
QString readSex(const QString& text) {
    const QString plain = text.trimmed();
    for (const char* sex : {records::Male, records::Female}) {
        const QString name = QString::fromLatin1(sex);
        if (plain.compare(name, Qt::CaseInsensitive) == 0 ||
            plain.compare(name.left(1), Qt::CaseInsensitive) == 0) {
            return name;
        }
    }
    return QString();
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
    QString operator()(const records::RecordBuffer& columns, const QStringList& details) const {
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

} // namespace

QString DecodeCsv(const QByteArray& bytes) {
    QString text;
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    if (marked && *marked != QStringConverter::Utf8) {
        // UTF-16 or UTF-32, as a spreadsheet writes "Unicode text": its mark is taken off.
        QStringDecoder decoder(*marked);
        text = decoder.decode(bytes);
    } else {
        const QByteArray body = marked ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(body);
        if (utf8.hasError()) {
            text = decodeWindows1252(body);
        }
    }
    // NUL is no character of any text the register keeps; the export leaves it out as well.
    text.remove(QChar(u'\0'));
    return text;
}

QChar SniffSeparator(const QString& text) {
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    qsizetype tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            break;
        } else if (!quoted) {
            commas += c == QLatin1Char(',');
            semicolons += c == QLatin1Char(';');
            tabs += c == QLatin1Char('\t');
        }
    }
    if (semicolons > commas && semicolons >= tabs) {
        return QLatin1Char(';');
    }
    if (tabs > commas && tabs > semicolons) {
        return QLatin1Char('\t');
    }
    return QLatin1Char(',');
}

std::vector<CsvRecord> ParseCsv(const QString& text, QChar separator) {
    std::vector<CsvRecord> records;
    CsvRecord record;
    QString field;
    bool quoted = false;
    bool anything = false; // the record holds a field or a separator
    qint64 line = 1;
    record.line = 1;
    auto endRecord = [&] {
        if (anything || !field.isEmpty()) {
            record.fields << field;
            records.push_back(std::move(record));
        }
        record = CsvRecord{};
        field.clear();
        anything = false;
    };
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') &&
                     (i + 1 >= size || text[i + 1] != QLatin1Char('\n')))) {
                    ++line;
                }
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            anything = true;
        } else if (c == separator) {
            record.fields << field;
            field.clear();
            anything = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            endRecord();
            ++line;
            record.line = line;
        } else {
            field += c;
            anything = true;
        }
    }
    endRecord();
    return records;
}

int FieldCount() {
    return int(plainWords().size());
}

std::vector<records::HealthEntry> ReadHealthEntries(const QString& cell, QString* badDate) {
    // Read beside its writer, records::HealthCell.
    return records::ReadHealthCell(cell, badDate);
}

int FieldOfHeading(const QString& heading) {
    const auto& fields = headingFields();
    const auto found = fields.find(plainHeading(RegisterText(heading)));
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

QString RegisterText(const QString& cell) {
    // Exactly the one apostrophe CsvCellText puts in front: "''=Rex" is "'=Rex", "'=Rex" is
    // "=Rex"; an apostrophe the export would not have added ("'Quoted' Bella") stays.
    if (cell.startsWith(QLatin1Char('\'')) && CsvCellText(cell.mid(1)) == cell) {
        return cell.mid(1);
    }
    return cell;
}

ImportPlan PlanImport(const QString& programFolder, const QByteArray& bytes,
                      const std::vector<int>& fields, const FillValues& fills,
                      const std::function<bool(qint64, qint64)>& progress) {
    ImportPlan plan;
    const QString text = DecodeCsv(bytes);
    const std::vector<CsvRecord> rows = ParseCsv(text, SniffSeparator(text));
    if (rows.empty()) {
        return plan;
    }
    for (const QString& heading : rows.front().fields) {
        plan.headings << RegisterText(heading);
        plan.fields.push_back(FieldOfHeading(heading));
    }
    if (!fields.empty()) {
        plan.fields = fields;
        plan.fields.resize(std::size_t(plan.headings.size()), -1);
    }
    // A field given by two columns is taken from the first.
    std::set<int> taken;
    for (int& field : plan.fields) {
        if (field >= 0 && !taken.insert(field).second) {
            field = -1;
        }
    }
    // The values that fill what a row leaves empty; a refused one fills nothing.
    std::map<int, QString> filling;
    for (const auto& [field, value] : fills) {
        if (const QString refusal = FillRefusal(field, value); !refusal.isNull()) {
            plan.errors << refusal;
        } else {
            filling.emplace(field, value.trimmed());
        }
    }
    // The fields that may be filled: those no column gives, and those a row leaves empty.
    std::set<int> lacking;
    for (const int field : NeededFields) {
        if (IsFillable(field) && taken.count(field) == 0) {
            lacking.insert(field);
        }
    }

    const records::RegisterDogs registered = records::ReadRegisterDogs(programFolder);
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = locale.toString(now.date(), QLocale::ShortFormat);
    const QString timeOfDay = locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    // The entry dates and times read so far: a file holds few of them, many times over.
    std::unordered_map<QString, bool> dates;
    std::unordered_map<QString, bool> times;
    const auto readable = [](std::unordered_map<QString, bool>& known, const QString& text,
                             bool (*read)(const QString&)) {
        const auto found = known.find(text);
        return found != known.end() ? found->second : known.emplace(text, read(text)).first->second;
    };
    std::map<qint64, qint64> numbersInFile; // file number -> line
    std::map<QString, qint64> chipsInFile;  // microchip -> line
    const bool detailsGiven = std::any_of(plan.fields.begin(), plan.fields.end(),
                                          [](int f) { return f >= FirstDetailsField; });
    // The register's dogs by the texts of the fields the file gives, made for the first row
    // without a file number.
    std::optional<FieldsKey> sameAs;
    std::unordered_map<QString, qint64> liveKeys;
    std::unordered_map<QString, qint64> deletedKeys;
    const auto detailCells = [&](qint64 number) {
        if (!sameAs->hasDetails()) {
            return QStringList();
        }
        const auto details = registered.details.find(number);
        const auto sold = registered.soldAt.find(number);
        return records::DetailsCells(details == registered.details.end() ? records::DogDetails{}
                                                                         : details->second,
                                     sold == registered.soldAt.end() ? QDateTime() : sold->second);
    };

    const qint64 total = qint64(rows.size()) - 1;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRecord& row = rows[r];
        const QString at = QCoreApplication::translate("vault", "Line %1: ").arg(row.line);
        QStringList problems;
        records::NewDog dog;
        QString numberText;
        bool numberGiven = false;
        QString cells[DetailsFieldCount];
        for (qsizetype c = 0; c < row.fields.size() && c < qsizetype(plan.fields.size()); ++c) {
            const int field = plan.fields[std::size_t(c)];
            if (field == core::FileNumberColumn) {
                numberText = row.fields[c].trimmed();
                numberGiven = !numberText.isEmpty();
            } else if (field >= FirstDetailsField) {
                cells[field - FirstDetailsField] = RegisterText(row.fields[c]);
            } else if (field > 0) {
                dog.columns[std::size_t(field)] = RegisterText(row.fields[c]);
            }
        }
        if (row.fields.size() > plan.headings.size()) {
            problems << at + QCoreApplication::translate("vault", "%1 fields, the heading has %2")
                                 .arg(row.fields.size())
                                 .arg(plan.headings.size());
        }
        std::vector<int> filled;
        for (const int field : NeededFields) {
            QString& text = dog.columns[std::size_t(field)];
            if (!text.trimmed().isEmpty()) {
                continue;
            }
            if (IsFillable(field)) {
                lacking.insert(field);
            }
            if (const auto fill = filling.find(field); fill != filling.end()) {
                text = fill->second;
                filled.push_back(field);
            } else {
                problems << at + QCoreApplication::translate("vault", "no %1")
                                     .arg(FieldName(field).toLower());
            }
        }
        records::DogDetails details;
        if (detailsGiven) {
            const auto date = [&](DetailsField f) {
                const QString& text = cells[f];
                const QDate read = readDate(text);
                if (!text.trimmed().isEmpty() && !read.isValid()) {
                    problems << at + QCoreApplication::translate("vault", "%1 '%2' is not a date")
                                         .arg(FieldName(field(f)), text.trimmed());
                }
                return read;
            };
            details.sex = readSex(cells[Sex]);
            if (details.sex.isNull() && !cells[Sex].trimmed().isEmpty()) {
                problems << at + QCoreApplication::translate("vault",
                                                             "Sex '%1' is neither %2 nor %3")
                                     .arg(cells[Sex].trimmed(), QString::fromLatin1(records::Male),
                                          QString::fromLatin1(records::Female));
            }
            details.born = date(Born);
            details.colour = cells[Colour];
            details.microchip = records::MicrochipDigits(cells[Microchip].trimmed());
            details.registration = cells[Registration];
            details.supplier = cells[Supplier];
            details.supplierAddress = cells[SupplierAddress];
            details.supplierPhone = cells[SupplierPhone];
            details.supplierLicence = cells[SupplierLicence];
            details.acquired = date(Acquired);
            QString badDate;
            details.health = ReadHealthEntries(cells[Health], &badDate);
            if (!badDate.isEmpty()) {
                problems << at + QCoreApplication::translate("vault", "%1 '%2' is not a date")
                                     .arg(FieldName(field(Health)), badDate);
            }
            details.buyer = cells[Buyer];
            details.buyerAddress = cells[BuyerAddress];
            details.buyerPhone = cells[BuyerPhone];
            details.buyerEmail = cells[BuyerEmail];
            details.askingPrice = cells[AskingPrice].trimmed();
            if (!records::IsAskingPrice(details.askingPrice)) {
                problems << at + QCoreApplication::translate("vault", "%1 '%2' is not an amount")
                                     .arg(FieldName(field(AskingPrice)), details.askingPrice);
            }
            if (!cells[SoldOn].trimmed().isEmpty()) {
                dog.soldAt = readMoment(cells[SoldOn]);
                if (!dog.soldAt.isValid()) {
                    problems << at + QCoreApplication::translate("vault",
                                                                 "%1 '%2' is not a date and time")
                                         .arg(FieldName(field(SoldOn)), cells[SoldOn].trimmed());
                }
            }
            if (details != records::DogDetails{}) {
                dog.details = details;
            }
        }
        if (dog.columns[core::PictureColumn].isEmpty()) {
            dog.columns[core::PictureColumn] = QString::fromLatin1(core::name::DefaultPicture);
        }
        if (dog.columns[core::EntryDateColumn].isEmpty()) {
            dog.columns[core::EntryDateColumn] = today;
        }
        if (dog.columns[core::EntryTimeColumn].isEmpty()) {
            dog.columns[core::EntryTimeColumn] = timeOfDay;
        }
        // The picture is a bare file name, as the register takes no other.
        if (const QString& picture = dog.columns[core::PictureColumn];
            !store::IsPictureName(picture)) {
            problems << at + QCoreApplication::translate(
                                 "vault", "%1 '%2' is not a picture name: a file name of at "
                                          "most 255 bytes without / or \\, not . or ..")
                                 .arg(FieldName(core::PictureColumn), picture);
        }
        if (const QString& entered = dog.columns[core::EntryDateColumn];
            !readable(dates, entered, isEntryDate)) {
            problems << at + QCoreApplication::translate("vault", "%1 '%2' is not a date")
                                 .arg(FieldName(core::EntryDateColumn), entered.trimmed());
        }
        if (const QString& entered = dog.columns[core::EntryTimeColumn];
            !readable(times, entered, isEntryTime)) {
            problems << at + QCoreApplication::translate("vault", "%1 '%2' is not a time")
                                 .arg(FieldName(core::EntryTimeColumn), entered.trimmed());
        }
        bool already = false;
        qint64 alreadyAs = 0; // the register's dog the row is already
        if (numberGiven) {
            dog.fileNumber = readFileNumber(numberText);
            const bool ok = dog.fileNumber > 0;
            if (!ok) {
                problems << at + QCoreApplication::translate(
                                     "vault", "File_num '%1' is not a file number: a whole "
                                              "number from 1 to 999,999,999")
                                     .arg(numberText);
            } else if (const auto kept = registered.dogs.find(dog.fileNumber);
                       kept != registered.dogs.end()) {
                records::RecordBuffer mine = dog.columns;
                mine[core::FileNumberColumn] = kept->second[core::FileNumberColumn];
                const auto keptDetails = registered.details.find(dog.fileNumber);
                const bool sameDetails =
                    !detailsGiven ||
                    details == (keptDetails == registered.details.end() ? records::DogDetails{}
                                                                        : keptDetails->second);
                if (mine == kept->second && sameDetails) {
                    already = true;
                    alreadyAs = dog.fileNumber;
                } else {
                    problems << at + QCoreApplication::translate(
                                         "vault", "File_num:%1 differs from the register")
                                         .arg(dog.fileNumber);
                }
            } else if (registered.deleted.count(dog.fileNumber) != 0) {
                problems << at + QCoreApplication::translate(
                                     "vault", "File_num:%1 was given to a dog since deleted; "
                                              "recover it first")
                                     .arg(dog.fileNumber);
            } else if (dog.fileNumber <= registered.highestGiven) {
                // Given before and gone without a trace here (a backup restored since):
                // another dog may still carry it on paper.
                problems << at + QCoreApplication::translate(
                                     "vault", "File_num:%1 was given by the register before; "
                                              "leave the number out to get a new one")
                                     .arg(dog.fileNumber);
            } else if (const auto twice = numbersInFile.find(dog.fileNumber);
                       twice != numbersInFile.end()) {
                problems << at + QCoreApplication::translate("vault",
                                                             "File_num:%1 is on line %2 as well")
                                     .arg(dog.fileNumber)
                                     .arg(twice->second);
            }
            if (ok) {
                numbersInFile.emplace(dog.fileNumber, row.line);
            }
        } else if (problems.isEmpty()) {
            // A row without a number that is a dog of the register already (the same file
            // imported again) is not added twice; one that is a deleted dog is recovered.
            if (!sameAs) {
                sameAs.emplace(plan.fields);
                for (const auto& [number, columns] : registered.dogs) {
                    liveKeys.emplace((*sameAs)(columns, detailCells(number)), number);
                }
                for (const auto& [number, columns] : registered.deletedDogs) {
                    deletedKeys.emplace((*sameAs)(columns, detailCells(number)), number);
                }
            }
            const QString key = (*sameAs)(
                dog.columns,
                sameAs->hasDetails() ? records::DetailsCells(details, dog.soldAt) : QStringList());
            if (const auto live = liveKeys.find(key); live != liveKeys.end()) {
                already = true;
                alreadyAs = live->second;
            } else if (const auto gone = deletedKeys.find(key); gone != deletedKeys.end()) {
                problems << at + QCoreApplication::translate(
                                     "vault", "the same as File_num:%1 %2, a deleted dog; "
                                              "recover it instead of importing it")
                                     .arg(gone->second)
                                     .arg(registered.deletedNames.count(gone->second) != 0
                                              ? registered.deletedNames.at(gone->second)
                                              : QString());
            }
        }
        // A microchip names one dog: in the register (a deleted dog's included, as it may be
        // recovered) and in the file.
        if (const QString& chip = details.microchip; !chip.isEmpty() && !already) {
            if (!records::IsMicrochipNumber(chip)) {
                problems << at + QCoreApplication::translate(
                                     "vault", "%1 '%2' is not a microchip number: it has 9 to 15 "
                                              "digits")
                                     .arg(FieldName(field(Microchip)), cells[Microchip].trimmed());
            } else if (const auto holder = registered.microchips.find(chip);
                       holder != registered.microchips.end() && holder->second != dog.fileNumber) {
                const auto kept = registered.dogs.find(holder->second);
                const QString name = kept != registered.dogs.end() ? kept->second[core::NameColumn]
                                     : registered.deletedNames.count(holder->second) != 0
                                         ? registered.deletedNames.at(holder->second)
                                         : QString();
                problems << at + QCoreApplication::translate(
                                     "vault", "microchip %1 already given to File_num:%2 %3")
                                     .arg(chip)
                                     .arg(holder->second)
                                     .arg(name)
                                     .trimmed();
            } else if (const auto twice = chipsInFile.find(chip); twice != chipsInFile.end()) {
                problems << at + QCoreApplication::translate(
                                     "vault", "microchip %1 already given on line %2")
                                     .arg(chip)
                                     .arg(twice->second);
            }
            chipsInFile.emplace(chip, row.line);
        }
        if (!problems.isEmpty()) {
            ++plan.withErrors;
            plan.errors << problems;
        } else if (already) {
            ++plan.alreadyIn;
            if (plan.alreadyInRows.size() < ImportPlan::AlreadyInShown) {
                dog.fileNumber = alreadyAs;
                plan.alreadyInRows.push_back(std::move(dog));
                plan.alreadyInLines.push_back(row.line);
            }
        } else {
            plan.ready.push_back(std::move(dog));
            plan.readyLines.push_back(row.line);
            plan.readyFilled.push_back(std::move(filled));
        }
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

bool ImportDogs(const QString& programFolder, const ImportPlan& plan,
                const std::function<bool(qint64)>& progress) {
    return records::InsertDogs(programFolder, plan.ready, progress);
}

} // namespace vault
