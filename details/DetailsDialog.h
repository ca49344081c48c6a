#pragma once

#include "records/DogRecord.h"
#include "records/History.h"
#include "toolkit/Services.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>

class QLabel;
class QListWidget;
class QTableWidget;
class QPushButton;

namespace details {

// A date typed in the system's short date format, or picked from a calendar that the button in
// the field opens; empty for no date.
class DateField : public QLineEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);
    void setDate(const QDate& date);
    // The date typed: a null date for an empty field; false when the text is no date.
    bool readDate(QDate* date) const;

private:
    void pick();
};

// One health entry: "Date:", "Kind:", "Product:", "Given by:", "Next due:" and "Note:". "OK"
// takes it only when its dates can be read.
class HealthEntryDialog : public QDialog {
    Q_OBJECT
public:
    HealthEntryDialog(toolkit::MessageBoxes& boxes, const records::HealthEntry& entry,
                      QWidget* parent);
    records::HealthEntry entry() const { return m_entry; }

private:
    void take();

    toolkit::MessageBoxes& m_boxes;
    records::HealthEntry m_entry;
    DateField* m_date;
    QComboBox* m_kind;
    QLineEdit* m_product;
    QLineEdit* m_givenBy;
    DateField* m_nextDue;
    QLineEdit* m_note;
};

// What a dog with these details would lack before its sale document (records::SaleCheck).
using SaleCheckOf = std::function<QStringList(const records::DogDetails&)>;

// "Dog Details": the full record of one dog in tabs (Identity, Origin, Health, Sale with the
// asking price, an amount or nothing), its photographs (Photos) and its history, read only
// (History). The Photos tab shows the dog's picture first, never removed, moved or changed
// there, then its further photographs, which "Add...", "Remove", "Move Up" and "Move Down"
// change; they are written with the record on "Save", and a photograph added is placed in the
// picture folder at once, as "CHOICE" places the picture. The Sale tab lists, read only, what the
// dog as the fields show it lacks before its sale document (saleCheck), again whenever a field
// changes. The pictures are shown from the picture folder as they are: on a server, the reading of
// the dog (records::ReadDetailsOpening) made them the register's. "Save" stores the record and
// closes; a save that is refused or fails says why and stays open. Escape, "Cancel" or the window's
// close button close it at once when nothing was changed; with changes not saved they ask first
// whether to discard them.
class DetailsDialog : public QDialog {
    Q_OBJECT
public:
    DetailsDialog(toolkit::Services& services, QString dataFolder, records::DogRecord record,
                  QWidget* parent, std::vector<records::HistoryRow> history = {},
                  SaleCheckOf saleCheck = {});

    void reject() override;

private:
    // Everything the fields and the health entries show, to tell whether anything changed.
    QStringList shownState() const;
    QWidget* identityTab();
    QWidget* originTab();
    QWidget* healthTab();
    QWidget* saleTab();
    QWidget* historyTab();
    QWidget* photosTab();
    void showPhotos(int chosen);
    // The further photograph chosen in the list (0 the first after the picture); -1 for none.
    int chosenPhoto() const;
    void addPhoto();
    void removePhoto();
    void movePhoto(int by);
    void showHealth();
    // The record as the fields show it, a date that cannot be read as none.
    records::DogDetails shownDetails() const;
    void showSaleCheck();
    // The health entry chosen in the table; -1 for none.
    int chosenEntry() const;
    void addEntry();
    void editEntry();
    void removeEntry();
    // The record as the fields give it; false (having said which field) when one cannot be read.
    bool collect(records::DogDetails* details);
    void save();
    void say(const QString& text);

    toolkit::Services& m_services;
    QString m_programFolder;
    records::DogRecord m_record;
    std::vector<records::HealthEntry> m_health;
    std::vector<records::HistoryRow> m_history;
    SaleCheckOf m_saleCheck;
    QStringList m_photos; // the further photographs as the list shows them
    QStringList m_shownAtStart;

    QComboBox* m_sex = nullptr;
    DateField* m_born = nullptr;
    QLineEdit* m_colour = nullptr;
    QLineEdit* m_microchip = nullptr;
    QLineEdit* m_registration = nullptr;
    QLineEdit* m_supplier = nullptr;
    QLineEdit* m_supplierAddress = nullptr;
    QLineEdit* m_supplierPhone = nullptr;
    QLineEdit* m_supplierLicence = nullptr;
    DateField* m_acquired = nullptr;
    QTableWidget* m_healthTable = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_remove = nullptr;
    QLineEdit* m_buyer = nullptr;
    QLineEdit* m_buyerAddress = nullptr;
    QLineEdit* m_buyerPhone = nullptr;
    QLineEdit* m_buyerEmail = nullptr;
    QLineEdit* m_askingPrice = nullptr;
    QLabel* m_saleCheckSummary = nullptr;
    QListWidget* m_saleCheckList = nullptr;
    QListWidget* m_photoList = nullptr;
    QPushButton* m_removePhoto = nullptr;
    QPushButton* m_photoUp = nullptr;
    QPushButton* m_photoDown = nullptr;
};

} // namespace details
