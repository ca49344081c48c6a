#pragma once

// Costs and prices are kept as the texts the assistant typed. Reading such a text as an amount:
// currency signs and blanks are left out; "1,500", "1.500", "1500.50" and "1.500,50" read as the
// amounts they plainly are, a single separator followed by exactly three digits being one of
// thousands. Any other text ("9 hundred", the empty text) is no amount, and is never taken for 0.

#include <QString>
#include <optional>

namespace core {

std::optional<double> ReadAmount(const QString& text);

// An amount as the reports show it: two decimals in the system's number format.
QString AmountText(double amount);

} // namespace core
