#pragma once

// Costs and prices are kept as the texts the assistant typed. Reading such a text as an amount:
// currency signs and blanks are left out; "1,500", "1.500", "1500.50" and "1.500,50" read as the
// amounts they plainly are, a single separator followed by exactly three digits being one of
// thousands. Any other text ("9 hundred", the empty text) is no amount, and is never taken for 0.

#include <QLocale>
#include <QString>
#include <optional>

namespace core {

std::optional<double> ReadAmount(const QString& text);

// An amount as the reports show it: two decimals in the system's number format.
QString AmountText(double amount);

// The shop's currency symbol as amounts are written with it: the one the shop gave in its
// details, else the locale's own.
QString CurrencySymbol(const QString& shopSymbol, const QLocale& locale = QLocale());

// An amount in the shop's currency, as documents, reports and the dog list write it: two
// decimals with the symbol in the locale's form ("£1,250.00" in English, "1.250,00 €" in German,
// "1’250.00 CHF" in Switzerland's German). Files meant for other programs (CSV) keep plain
// numbers instead.
QString MoneyText(double amount, const QString& shopSymbol, const QLocale& locale = QLocale());

// A typed cost or price as written in the shop's currency when it reads as an amount
// (ReadAmount), else as typed.
QString MoneyText(const QString& typed, const QString& shopSymbol,
                  const QLocale& locale = QLocale());

} // namespace core
