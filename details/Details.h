#pragma once

#include <QString>
#include <optional>

class Form1;

namespace details {

// The dog "Dog Details..." is about, by file number and name.
struct ChosenDog {
    qint64 fileNumber = 0;
    QString name;
};

// The dog just saved on the entry panel, while the entry panel is shown and "ReS" is enabled;
// else the dog whose report the browse panel shows; else none. The one place that knows where
// in the window the chosen dog is.
std::optional<ChosenDog> CurrentDog(Form1& form);

// "Dog Details...": opens the dialog of the chosen dog's full record; without a dog it asks
// for one.
void onDetailsChosen(Form1& form);

// A tab ShowDetailsOf can open "Dog Details" on: the object name of the tab's page.
inline constexpr char HealthTab[] = "HealthTab";
inline constexpr char SaleTab[] = "SaleTab";
inline constexpr char HistoryTab[] = "HistoryTab";
inline constexpr char PhotosTab[] = "PhotosTab";

// Opens "Dog Details" of the dog fileNumber, on the tab named page when given (else on its
// first). A dog deleted since it was listed is said to be changed.
void ShowDetailsOf(Form1& form, qint64 fileNumber, const char* page = nullptr);

// Wires "Dog Details..." into the window.
void Connect(Form1& form);

} // namespace details
