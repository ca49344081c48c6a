#pragma once

// The dog's full record beside its fifteen columns as plain values: who it is (sex, date of
// birth, colour, microchip, registration number), where it came from (the supplier and the date
// acquired), its vaccinations and treatments, and who bought it. The register keeps it
// (records/DogRecord.h) and the CSV files carry it (csv/FullRecord.h).

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// The sexes a dog is given; the empty text is "not given".
inline const char* const Male = "Male";
inline const char* const Female = "Female";

// The kinds of health entry.
inline const QStringList& HealthKinds() {
    static const QStringList kinds{QStringLiteral("Vaccination"), QStringLiteral("Worming"),
                                   QStringLiteral("Flea treatment"), QStringLiteral("Vet check"),
                                   QStringLiteral("Treatment")};
    return kinds;
}

// One vaccination, worming, flea treatment, vet check or treatment. A date not given is a null
// QDate.
struct HealthEntry {
    QDate date;
    QString kind;
    QString product;
    QString givenBy;
    QDate nextDue;
    QString note;
    bool operator==(const HealthEntry&) const = default;
};

// What the assistant keeps of a dog besides its fifteen columns. Texts not given are empty,
// dates not given null; the microchip holds its digits only.
struct DogDetails {
    QString sex;
    QDate born;
    QString colour;
    QString microchip;
    QString registration;

    QString supplier;
    QString supplierAddress;
    QString supplierPhone;
    QString supplierLicence;
    QDate acquired;
    // The price the shop asks for the dog, as typed (an amount core::ReadAmount reads); empty
    // when none is given.
    QString askingPrice;

    std::vector<HealthEntry> health; // in the order entered

    QString buyer;
    QString buyerAddress;
    QString buyerPhone;
    QString buyerEmail;

    bool operator==(const DogDetails&) const = default;
};

} // namespace core
