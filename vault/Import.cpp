#include "vault/Import.h"

#include "core/Names.h"
#include "records/Details.h"
#include "records/Schema.h"
#include "vault/Export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <map>
#include <set>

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
            {"born", field(Born)},
            {"birth date", field(Born)},
            {"birthday", field(Born)},
            {"dob", field(Born)},
            {"colour", field(Colour)},
            {"color", field(Colour)},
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
            {"health", field(Health)},
            {"vaccinations", field(Health)},
            {"sold", field(SoldOn)},
            {"date sold", field(SoldOn)},
            {"sale date", field(SoldOn)},
            {"customer", field(Buyer)},
            {"buyer email address", field(BuyerEmail)},
            {"email", field(BuyerEmail)},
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
    return stored.isValid() ? stored : records::ReadShortDate(trimmed);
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

} // namespace

QString DecodeCsv(const QByteArray& bytes) {
    if (bytes.startsWith("\xef\xbb\xbf")) {
        return QString::fromUtf8(bytes.mid(3));
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    return decodeWindows1252(bytes);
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

QString RegisterText(const QString& cell) {
    // Exactly the one apostrophe CsvCellText puts in front: "''=Rex" is "'=Rex", "'=Rex" is
    // "=Rex"; an apostrophe the export would not have added ("'Quoted' Bella") stays.
    if (cell.startsWith(QLatin1Char('\'')) && CsvCellText(cell.mid(1)) == cell) {
        return cell.mid(1);
    }
    return cell;
}

ImportPlan PlanImport(const QString& programFolder, const QByteArray& bytes,
                      const std::vector<int>& fields,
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

    const records::RegisterDogs registered = records::ReadRegisterDogs(programFolder);
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = locale.toString(now.date(), QLocale::ShortFormat);
    const QString timeOfDay = locale.toString(now.time(), QStringLiteral("HH:mm:ss"));
    std::map<qint64, qint64> numbersInFile; // file number -> line
    std::map<QString, qint64> chipsInFile;  // microchip -> line
    const bool detailsGiven = std::any_of(plan.fields.begin(), plan.fields.end(),
                                          [](int f) { return f >= FirstDetailsField; });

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
        for (const int field : NeededFields) {
            if (dog.columns[std::size_t(field)].trimmed().isEmpty()) {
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
        bool already = false;
        if (numberGiven) {
            bool ok = false;
            dog.fileNumber = numberText.toLongLong(&ok);
            if (!ok || dog.fileNumber <= 0) {
                dog.fileNumber = 0;
                problems << at + QCoreApplication::translate("vault",
                                                             "File_num '%1' is not a file number")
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
            } else if (const auto twice = numbersInFile.find(dog.fileNumber);
                       twice != numbersInFile.end()) {
                problems << at + QCoreApplication::translate("vault",
                                                             "File_num:%1 is on line %2 as well")
                                     .arg(dog.fileNumber)
                                     .arg(twice->second);
            }
            if (ok && dog.fileNumber > 0) {
                numbersInFile.emplace(dog.fileNumber, row.line);
            }
        }
        // A microchip names one dog: in the register (a deleted dog's included, as it may be
        // recovered) and in the file.
        if (const QString& chip = details.microchip; !chip.isEmpty()) {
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
        } else {
            plan.ready.push_back(std::move(dog));
            plan.readyLines.push_back(row.line);
        }
        if (progress && !progress(qint64(r), total)) {
            return ImportPlan{};
        }
    }
    return plan;
}

QString PlanSummary(const ImportPlan& plan) {
    return QCoreApplication::translate("vault",
                                       "%1 dogs ready, %2 with errors, %3 already in the register")
        .arg(plan.ready.size())
        .arg(plan.withErrors)
        .arg(plan.alreadyIn);
}

bool ImportDogs(const QString& programFolder, const ImportPlan& plan,
                const std::function<bool(qint64)>& progress) {
    return records::InsertDogs(programFolder, plan.ready, progress);
}

} // namespace vault
