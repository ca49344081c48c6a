/*
 * Builds and runs the "Dog Details" dialog for one dog. The constructor calls the six tab
 * builders, and each builder creates the fields it shows; editing then works on copies of the
 * record's health entries (m_health) and photograph names (m_photos), while m_record stays as
 * read. Any change to the sex or to certain fields reruns the sale check callback over
 * shownDetails(), and the result fills the Sale tab's list. Save runs collect() to check and read
 * the fields, then passes the old and the new details to records::SaveDogDetails. Cancel compares
 * shownState() with the snapshot taken at the end of construction and asks before throwing away
 * changes. DateField and HealthEntryDialog are the helpers the tabs use.
 */
#include "details/DetailsDialog.h"

#include "core/Dates.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "details/Details.h"
#include "records/DogTable.h"
#include "store/Paths.h"
#include "store/PictureStore.h"
#include "toolkit/Controls.h"
#include "toolkit/Failures.h"
#include "toolkit/WindowSize.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <memory>

using core::Failure;
namespace err = core::err;

namespace details {

namespace {

// The caption of a field without its colon, as messages name the field.
QString fieldName(const char* caption) {
    // The caption is passed untranslated and translated here, so the name in a message matches the
    // label the form shows. chop(1) drops the last character, the colon these captions end in:
    // "Date:" gives "Date".
    QString name = QCoreApplication::translate("details", caption);
    name.chop(1);
    return name;
}

// The caption is the label's untranslated text, e.g. "Next due:", so the message names the field
// as the form does and shows the expected format next to what was typed.
QString unreadableDate(const char* caption, const QString& typed) {
    return QCoreApplication::translate(
               "details", "%1 \"%2\" cannot be read as a date: type it as %3, or leave it empty.")
        .arg(fieldName(caption), typed, core::ShortDateFormat());
}

// The field is made without a parent and is owned by whatever layout page it is added to. The
// object name is how findChild finds it.
QLineEdit* textField(const QString& name, const QString& text = QString()) {
    auto* field = new QLineEdit(text);
    field->setObjectName(name);
    return field;
}

// Two buttons at the foot of a dialog, the first the default.
QDialogButtonBox* buttons(QDialog* dialog, const QString& accept, QPushButton** acceptButton) {
    // Only rejected() is connected. The accept button's clicked() is left for the caller to
    // connect to a slot that checks the input and calls accept() itself, so OK or Save closes the
    // dialog only when that check passes.
    auto* box = new QDialogButtonBox;
    *acceptButton = box->addButton(accept, QDialogButtonBox::AcceptRole);
    box->addButton(QCoreApplication::translate("details", "Cancel"), QDialogButtonBox::RejectRole);
    (*acceptButton)->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

} // namespace

// A line edit for a date in the short format. The format is shown as the placeholder, and a
// trailing action opens a calendar.
DateField::DateField(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(core::ShortDateFormat());
    QAction* calendar =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), TrailingPosition);
    calendar->setToolTip(QCoreApplication::translate("details", "Pick a date"));
    connect(calendar, &QAction::triggered, this, &DateField::pick);
}

void DateField::setDate(const QDate& date) {
    setText(core::ShortDateText(date));
}

// An empty or blank field is a valid "no date": it gives an invalid QDate and returns true.
// Otherwise the text is parsed, and false means it could not be read, with *date left invalid.
// Callers rely on this to tell an empty field from an unreadable one.
bool DateField::readDate(QDate* date) const {
    if (text().trimmed().isEmpty()) {
        *date = QDate();
        return true;
    }
    *date = core::ReadShortDate(text());
    return date->isValid();
}

void DateField::pick() {
    // The popup is a child of the field and deletes itself when closed, so each pick makes a new
    // calendar and no popup is left behind.
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    QDate shown;
    // readDate succeeds with an invalid date when the field is empty, so the calendar preselects a
    // date only when there really is one.
    if (readDate(&shown) && shown.isValid()) {
        calendar->setSelectedDate(shown);
    }
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendar](const QDate& date) {
        setDate(date);
        calendar->close();
    });
    // The popup is placed just below the field's bottom-left corner, in screen coordinates,
    // because a Qt::Popup is a top-level window.
    calendar->move(mapToGlobal(QPoint(0, height())));
    calendar->show();
}

// Edits a copy of one health entry. m_entry is replaced only in take(), when both dates can be
// read, so a cancelled dialog leaves entry() as it was given.
HealthEntryDialog::HealthEntryDialog(toolkit::MessageBoxes& boxes,
                                     const records::HealthEntry& entry, QWidget* parent)
    : QDialog(parent), m_boxes(boxes), m_entry(entry) {
    setObjectName(QStringLiteral("HealthEntryDialog"));
    setWindowTitle(QCoreApplication::translate("details", "Health Entry"));
    auto* form = new QFormLayout;
    m_date = new DateField;
    m_date->setObjectName(QStringLiteral("HealthDate"));
    m_date->setDate(entry.date);
    m_kind = new QComboBox;
    m_kind->setObjectName(QStringLiteral("HealthKind"));
    m_kind->addItems(records::HealthKinds());
    // A stored kind that is not among records::HealthKinds() is added as an extra item, so opening
    // and confirming the entry keeps it instead of switching to the first kind in the list.
    if (!entry.kind.isEmpty()) {
        if (m_kind->findText(entry.kind) < 0) {
            m_kind->addItem(entry.kind);
        }
        m_kind->setCurrentText(entry.kind);
    }
    m_product = textField(QStringLiteral("HealthProduct"), entry.product);
    m_givenBy = textField(QStringLiteral("HealthGivenBy"), entry.givenBy);
    m_nextDue = new DateField;
    m_nextDue->setObjectName(QStringLiteral("HealthNextDue"));
    m_nextDue->setDate(entry.nextDue);
    m_note = textField(QStringLiteral("HealthNote"), entry.note);
    form->addRow(QCoreApplication::translate("details", "Date:"), m_date);
    form->addRow(QCoreApplication::translate("details", "Kind:"), m_kind);
    form->addRow(QCoreApplication::translate("details", "Product:"), m_product);
    form->addRow(QCoreApplication::translate("details", "Given by:"), m_givenBy);
    form->addRow(QCoreApplication::translate("details", "Next due:"), m_nextDue);
    form->addRow(QCoreApplication::translate("details", "Note:"), m_note);
    QPushButton* ok = nullptr;
    QDialogButtonBox* box = buttons(this, QCoreApplication::translate("details", "OK"), &ok);
    // OK runs take(), not accept(). The dialog closes only after the dates are read.
    connect(ok, &QPushButton::clicked, this, &HealthEntryDialog::take);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
}

// The entry is built fresh from the widgets. The first unreadable date shows a message naming its
// field and takes the focus, and nothing is stored. An empty date field is accepted as no date.
void HealthEntryDialog::take() {
    records::HealthEntry entry;
    if (!m_date->readDate(&entry.date)) {
        m_boxes.Show(this, unreadableDate("Date:", m_date->text()), toolkit::Buttons::Ok);
        m_date->setFocus();
        return;
    }
    if (!m_nextDue->readDate(&entry.nextDue)) {
        m_boxes.Show(this, unreadableDate("Next due:", m_nextDue->text()), toolkit::Buttons::Ok);
        m_nextDue->setFocus();
        return;
    }
    entry.kind = m_kind->currentText();
    entry.product = m_product->text();
    entry.givenBy = m_givenBy->text();
    entry.note = m_note->text();
    m_entry = entry;
    accept();
}

// m_health and m_photos are copied from m_record in the initializer list. Members are initialized
// in declaration order, so m_record must be declared before them. m_record stays as read and is
// the base that save() compares against.
DetailsDialog::DetailsDialog(toolkit::Services& services, QString dataFolder,
                             records::DogRecord record, QWidget* parent,
                             std::vector<records::HistoryRow> history, SaleCheckOf saleCheck)
    : QDialog(parent), m_services(services), m_programFolder(std::move(dataFolder)),
      m_record(std::move(record)), m_health(m_record.details.health), m_history(std::move(history)),
      m_saleCheck(std::move(saleCheck)), m_photos(m_record.photos) {
    setObjectName(QStringLiteral("DogDetailsDialog"));
    setWindowTitle(QCoreApplication::translate("details", "Dog Details"));
    auto* heading = new QLabel(QCoreApplication::translate("details", "File_num:%1 %2")
                                   .arg(m_record.fileNumber)
                                   .arg(m_record.name));
    heading->setObjectName(QStringLiteral("DetailsHeading"));
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    // Each tab builder creates the fields it shows. The connections below and shownState() use
    // those fields, so every tab is built first. healthTab() already calls showSaleCheck() before
    // saleTab() has run, which is why showSaleCheck() checks for its widgets.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("DetailsTabs"));
    tabs->addTab(identityTab(), QCoreApplication::translate("details", "Identity"));
    tabs->addTab(originTab(), QCoreApplication::translate("details", "Origin"));
    tabs->addTab(healthTab(), QCoreApplication::translate("details", "Health"));
    tabs->addTab(saleTab(), QCoreApplication::translate("details", "Sale"));
    tabs->addTab(historyTab(), QCoreApplication::translate("details", "History"));
    tabs->addTab(photosTab(), QCoreApplication::translate("details", "Photos"));
    // The Sale tab's list follows every change of the fields.
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_born), m_microchip,
                             static_cast<QLineEdit*>(m_acquired), m_buyer, m_buyerAddress}) {
        connect(field, &QLineEdit::textChanged, this, &DetailsDialog::showSaleCheck);
    }
    connect(m_sex, &QComboBox::currentIndexChanged, this, &DetailsDialog::showSaleCheck);
    // The first fill, now that every field the check reads exists.
    showSaleCheck();

    QPushButton* save = nullptr;
    QDialogButtonBox* box = buttons(this, QCoreApplication::translate("details", "Save"), &save);
    // Save runs save(), which calls accept() only when the register reports the details as saved.
    connect(save, &QPushButton::clicked, this, &DetailsDialog::save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(tabs);
    layout->addWidget(box);
    // Wide enough for a typical health entry; then as large as it was last left.
    const QString date = core::ShortDateText(QDate(2026, 12, 28));
    resize(toolkit::SizeShowing(this, QSize(), m_healthTable,
                                {date, QStringLiteral("Flea treatment"),
                                 QStringLiteral("Nobivac DHPPi"), QStringLiteral("Dr. Hughes"),
                                 date, QStringLiteral("Booster in a year")}));
    toolkit::KeepSize(this, services.windowPlaces, QStringLiteral("details"));
    // The snapshot is taken after every field is filled, so opening and closing the dialog without
    // edits compares equal in reject().
    m_shownAtStart = shownState();
}

// A flat list of everything the assistant can change. It holds the sex index, the texts of the
// fourteen line edits, six texts for each health entry, then a "photos" marker and the photo names
// in order. Dates are kept as ISO text, which is empty for an invalid date. Two states are equal
// only when every text and the order of entries and photos match, so retyping the original text
// counts as no change.
QStringList DetailsDialog::shownState() const {
    QStringList state{QString::number(m_sex->currentIndex())};
    const QLineEdit* const fields[] = {m_born,          m_colour,          m_microchip,
                                       m_registration,  m_supplier,        m_supplierAddress,
                                       m_supplierPhone, m_supplierLicence, m_acquired,
                                       m_buyer,         m_buyerAddress,    m_buyerPhone,
                                       m_buyerEmail,    m_askingPrice};
    for (const QLineEdit* field : fields) {
        state << field->text();
    }
    for (const records::HealthEntry& e : m_health) {
        state << e.date.toString(Qt::ISODate) << e.kind << e.product << e.givenBy
              << e.nextDue.toString(Qt::ISODate) << e.note;
    }
    state << QStringLiteral("photos") << m_photos;
    return state;
}

void DetailsDialog::reject() {
    // Cancel, Escape and closing the window all come here through QDialog::reject. The question is
    // asked only when something differs from the snapshot, and any answer but Yes keeps the dialog
    // open with its edits.
    if (shownState() != m_shownAtStart &&
        m_services.messageBoxes->Show(
            this,
            QCoreApplication::translate("details", "The changes to File_num:%1 %2 are not "
                                                   "saved. Discard them?")
                .arg(m_record.fileNumber)
                .arg(m_record.name),
            toolkit::Buttons::YesNo) != toolkit::Answer::Yes) {
        return;
    }
    QDialog::reject();
}

QWidget* DetailsDialog::identityTab() {
    const records::DogDetails& d = m_record.details;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_sex = new QComboBox;
    m_sex->setObjectName(QStringLiteral("Sex"));
    // Each item's data is the value as stored: empty for "Not given", else records::Male or
    // records::Female. The shown text is translated separately.
    m_sex->addItem(QCoreApplication::translate("details", "Not given"), QString());
    // The sexes as stored, shown in the language shown.
    [[maybe_unused]] static const char* const sexes[] = {QT_TRANSLATE_NOOP("details", "Male"),
                                                         QT_TRANSLATE_NOOP("details", "Female")};
    m_sex->addItem(QCoreApplication::translate("details", records::Male),
                   QString::fromLatin1(records::Male));
    m_sex->addItem(QCoreApplication::translate("details", records::Female),
                   QString::fromLatin1(records::Female));
    // findData gives -1 for a stored sex that is neither value, and std::max turns that into index
    // 0, "Not given".
    m_sex->setCurrentIndex(std::max(0, m_sex->findData(d.sex)));
    m_born = new DateField;
    m_born->setObjectName(QStringLiteral("DateOfBirth"));
    m_born->setDate(d.born);
    m_colour = textField(QStringLiteral("Colour"), d.colour);
    m_microchip = textField(QStringLiteral("Microchip"), d.microchip);
    // collect() checks the 9 to 15 digit rule after records::MicrochipDigits has normalized the
    // text.
    m_microchip->setPlaceholderText(QCoreApplication::translate("details", "9 to 15 digits"));
    m_registration = textField(QStringLiteral("RegistrationNumber"), d.registration);
    form->addRow(QCoreApplication::translate("details", "Sex:"), m_sex);
    form->addRow(QCoreApplication::translate("details", "Date of birth:"), m_born);
    form->addRow(QCoreApplication::translate("details", "Colour and markings:"), m_colour);
    form->addRow(QCoreApplication::translate("details", "Microchip:"), m_microchip);
    form->addRow(QCoreApplication::translate("details", "Registration number:"), m_registration);
    return page;
}

QWidget* DetailsDialog::originTab() {
    const records::DogDetails& d = m_record.details;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    m_supplier = textField(QStringLiteral("Supplier"), d.supplier);
    m_supplierAddress = textField(QStringLiteral("SupplierAddress"), d.supplierAddress);
    m_supplierPhone = textField(QStringLiteral("SupplierPhone"), d.supplierPhone);
    m_supplierLicence = textField(QStringLiteral("SupplierLicence"), d.supplierLicence);
    m_acquired = new DateField;
    m_acquired->setObjectName(QStringLiteral("AcquiredOn"));
    // Until an origin is stored, the dog was acquired when it was entered.
    m_acquired->setDate(m_record.originKept ? d.acquired : core::EntryDateOf(m_record.entryDate));
    form->addRow(QCoreApplication::translate("details", "Supplier:"), m_supplier);
    form->addRow(QCoreApplication::translate("details", "Supplier address:"), m_supplierAddress);
    form->addRow(QCoreApplication::translate("details", "Supplier phone:"), m_supplierPhone);
    form->addRow(QCoreApplication::translate("details", "Supplier licence number:"),
                 m_supplierLicence);
    form->addRow(QCoreApplication::translate("details", "Acquired on:"), m_acquired);
    return page;
}

QWidget* DetailsDialog::healthTab() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(HealthTab));
    // The six columns follow the order showHealth() writes: date, kind, product, given by, next
    // due, note.
    m_healthTable = new QTableWidget(0, 6);
    m_healthTable->setObjectName(QStringLiteral("HealthEntries"));
    m_healthTable->setHorizontalHeaderLabels({QCoreApplication::translate("details", "Date"),
                                              QCoreApplication::translate("details", "Kind"),
                                              QCoreApplication::translate("details", "Product"),
                                              QCoreApplication::translate("details", "Given by"),
                                              QCoreApplication::translate("details", "Next due"),
                                              QCoreApplication::translate("details", "Note")});
    m_healthTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_healthTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place. Each change goes through HealthEntryDialog, so dates are
    // checked the same way every time.
    m_healthTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_healthTable->horizontalHeader()->setStretchLastSection(true);
    // The dates as wide as they need, the texts sharing the rest of the width.
    for (int c = 0; c < m_healthTable->columnCount(); ++c) {
        // Columns 0 and 4 hold the two dates.
        m_healthTable->horizontalHeader()->setSectionResizeMode(
            c, c == 0 || c == 4 ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
    }
    m_healthTable->verticalHeader()->hide();
    auto* add = new QPushButton(QCoreApplication::translate("details", "Add Entry..."));
    add->setObjectName(QStringLiteral("AddEntry"));
    m_edit = new QPushButton(QCoreApplication::translate("details", "Edit Entry..."));
    m_edit->setObjectName(QStringLiteral("EditEntry"));
    m_remove = new QPushButton(QCoreApplication::translate("details", "Remove Entry"));
    m_remove->setObjectName(QStringLiteral("RemoveEntry"));
    connect(add, &QPushButton::clicked, this, &DetailsDialog::addEntry);
    connect(m_edit, &QPushButton::clicked, this, &DetailsDialog::editEntry);
    connect(m_remove, &QPushButton::clicked, this, &DetailsDialog::removeEntry);
    // Edit and Remove are only enabled while a row is selected. showHealth() sets them again after
    // each rebuild.
    connect(m_healthTable, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool chosen = chosenEntry() >= 0;
        m_edit->setEnabled(chosen);
        m_remove->setEnabled(chosen);
    });
    // cellDoubleClicked passes a row and a column that editEntry ignores; it takes the row from
    // the selection.
    connect(m_healthTable, &QTableWidget::cellDoubleClicked, this, &DetailsDialog::editEntry);
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(m_edit);
    row->addWidget(m_remove);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_healthTable);
    layout->addLayout(row);
    // This fills the table before the Sale tab exists, so the sale check it triggers returns
    // early.
    showHealth();
    return page;
}

QWidget* DetailsDialog::saleTab() {
    const records::DogDetails& d = m_record.details;
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(SaleTab));
    auto* form = new QFormLayout;
    // The sale moment and price come from the record and are shown read only. collect() does not
    // read them, so this dialog never changes them.
    const QDateTime& sold = m_record.soldAt;
    // An invalid soldAt (no sale yet) shows an empty field. Otherwise the date is shown in the
    // short format and the time as hours and minutes, e.g. a date followed by "14:05".
    auto* soldOn = textField(
        QStringLiteral("SoldOn"),
        sold.isValid() ? core::ShortDateText(sold.date()) + QLatin1Char(' ') +
                             QLocale::system().toString(sold.time(), QStringLiteral("HH:mm"))
                       : QString());
    soldOn->setReadOnly(true);
    auto* price = textField(QStringLiteral("Price"), m_record.salePrice);
    price->setReadOnly(true);
    m_askingPrice = textField(QStringLiteral("AskingPrice"), d.askingPrice);
    m_buyer = textField(QStringLiteral("Buyer"), d.buyer);
    m_buyerAddress = textField(QStringLiteral("BuyerAddress"), d.buyerAddress);
    m_buyerPhone = textField(QStringLiteral("BuyerPhone"), d.buyerPhone);
    m_buyerEmail = textField(QStringLiteral("BuyerEmail"), d.buyerEmail);
    form->addRow(QCoreApplication::translate("details", "Asking price:"), m_askingPrice);
    form->addRow(QCoreApplication::translate("details", "Sold on:"), soldOn);
    form->addRow(QCoreApplication::translate("details", "Price:"), price);
    form->addRow(QCoreApplication::translate("details", "Buyer:"), m_buyer);
    form->addRow(QCoreApplication::translate("details", "Buyer address:"), m_buyerAddress);
    form->addRow(QCoreApplication::translate("details", "Buyer phone:"), m_buyerPhone);
    form->addRow(QCoreApplication::translate("details", "Buyer email:"), m_buyerEmail);
    // What the dog as the fields show it lacks for its sale document, read only.
    m_saleCheckSummary = new QLabel;
    m_saleCheckSummary->setObjectName(QStringLiteral("SaleCheckSummary"));
    m_saleCheckList = new QListWidget;
    m_saleCheckList->setObjectName(QStringLiteral("SaleCheck"));
    m_saleCheckList->setSelectionMode(QAbstractItemView::NoSelection);
    m_saleCheckList->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(m_saleCheckSummary);
    layout->addWidget(m_saleCheckList, 1);
    return page;
}

QWidget* DetailsDialog::historyTab() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(HistoryTab));
    // A list of rows with columns, never edited.
    auto* table = new QTreeWidget;
    table->setObjectName(QStringLiteral("HistoryRows"));
    table->setColumnCount(3);
    table->setHeaderLabels({QCoreApplication::translate("details", "When"),
                            QCoreApplication::translate("details", "What"),
                            QCoreApplication::translate("details", "Detail")});
    table->setRootIsDecorated(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    table->header()->setStretchLastSection(true);
    QList<QTreeWidgetItem*> rows;
    // The history is shown as it was read when the dialog opened. It is not reread while the
    // dialog is open.
    for (const records::HistoryRow& h : m_history) {
        rows << new QTreeWidgetItem(QStringList{records::HistoryMomentText(h.moment),
                                                records::HistoryKindText(h.kind),
                                                records::HistoryDetailText(h)});
    }
    table->addTopLevelItems(rows);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(table);
    return page;
}

namespace {

// The side of a photograph's thumbnail, in the dialog's own units.
constexpr int ThumbnailSide = 96;

} // namespace

QWidget* DetailsDialog::photosTab() {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(PhotosTab));
    m_photoList = new QListWidget;
    m_photoList->setObjectName(QStringLiteral("PhotoList"));
    // Photographs are shown as wrapped thumbnails. Only one can be chosen at a time, which
    // chosenPhoto() relies on.
    m_photoList->setViewMode(QListView::IconMode);
    m_photoList->setIconSize(QSize(ThumbnailSide, ThumbnailSide));
    m_photoList->setMovement(QListView::Static);
    m_photoList->setResizeMode(QListView::Adjust);
    m_photoList->setWrapping(true);
    m_photoList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_photoList->setSpacing(4);
    auto* add = new QPushButton(QCoreApplication::translate("details", "Add..."));
    add->setObjectName(QStringLiteral("AddPhoto"));
    m_removePhoto = new QPushButton(QCoreApplication::translate("details", "Remove"));
    m_removePhoto->setObjectName(QStringLiteral("RemovePhoto"));
    m_photoUp = new QPushButton(QCoreApplication::translate("details", "Move Up"));
    m_photoUp->setObjectName(QStringLiteral("MovePhotoUp"));
    m_photoDown = new QPushButton(QCoreApplication::translate("details", "Move Down"));
    m_photoDown->setObjectName(QStringLiteral("MovePhotoDown"));
    connect(add, &QPushButton::clicked, this, &DetailsDialog::addPhoto);
    connect(m_removePhoto, &QPushButton::clicked, this, &DetailsDialog::removePhoto);
    connect(m_photoUp, &QPushButton::clicked, this, [this] { movePhoto(-1); });
    connect(m_photoDown, &QPushButton::clicked, this, [this] { movePhoto(1); });
    // Move Up is disabled on the first photograph and Move Down on the last, so movePhoto() is
    // only offered where it can act.
    connect(m_photoList, &QListWidget::itemSelectionChanged, this, [this] {
        const int chosen = chosenPhoto();
        m_removePhoto->setEnabled(chosen >= 0);
        m_photoUp->setEnabled(chosen > 0);
        m_photoDown->setEnabled(chosen >= 0 && chosen + 1 < int(m_photos.size()));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(add);
    row->addWidget(m_removePhoto);
    row->addWidget(m_photoUp);
    row->addWidget(m_photoDown);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_photoList);
    layout->addLayout(row);
    // On a server the till's copies are the register's already: made so as the dog was read
    // (records::ReadDetailsOpening).
    showPhotos(-1);
    return page;
}

// The list shows the dog's picture first, when it has one, then m_photos in order. chosen is an
// index into m_photos, and -1 selects nothing. Items are rebuilt in order but their thumbnails are
// reused by name, so moving or removing a photograph reads no files.
void DetailsDialog::showPhotos(int chosen) {
    // Each photograph read once at its thumbnail's size; one that cannot be read shows its name.
    const QSize side = QSize(ThumbnailSide, ThumbnailSide) * devicePixelRatioF();
    const auto item = [&](const QString& name) {
        auto* entry = new QListWidgetItem(name);
        entry->setData(Qt::UserRole, name);
        entry->setToolTip(name);
        // A photograph that cannot be read keeps an item with its name and no icon. The failure is
        // not shown.
        try {
            QImage thumbnail =
                toolkit::LoadPicture(store::PicturePath(m_programFolder, name), side);
            if (!thumbnail.isNull()) {
                thumbnail = thumbnail.scaled(side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                QPixmap pixmap = QPixmap::fromImage(thumbnail);
                pixmap.setDevicePixelRatio(devicePixelRatioF());
                entry->setIcon(QIcon(pixmap));
            }
        } catch (const Failure&) {
        }
        return entry;
    };
    // Only the further photographs are made anew; the picture's item stays as it is.
    const int first = m_record.picture.isEmpty() ? 0 : 1;
    // The picture's item is made only while the list is empty, that is, on the first call. Later
    // calls leave it in row 0.
    if (first == 1 && m_photoList->count() == 0) {
        QListWidgetItem* picture = item(m_record.picture);
        picture->setText(
            QCoreApplication::translate("details", "%1 (picture)").arg(m_record.picture));
        // The picture is shown, never chosen: it is not removed or moved here.
        picture->setFlags(Qt::ItemIsEnabled);
        m_photoList->addItem(picture);
    }
    // Thumbnails of photographs still shown are kept rather than read again.
    std::map<QString, QIcon> known;
    while (m_photoList->count() > first) {
        // takeItem gives the item to the caller, and unique_ptr deletes it once its name and icon
        // are kept.
        std::unique_ptr<QListWidgetItem> gone(m_photoList->takeItem(first));
        known.emplace(gone->data(Qt::UserRole).toString(), gone->icon());
    }
    for (const QString& name : m_photos) {
        if (const auto it = known.find(name); it != known.end()) {
            auto* entry = new QListWidgetItem(it->second, name);
            entry->setData(Qt::UserRole, name);
            entry->setToolTip(name);
            m_photoList->addItem(entry);
        } else {
            m_photoList->addItem(item(name));
        }
    }
    m_photoList->clearSelection();
    // A chosen index outside m_photos leaves nothing selected. All three buttons are then set from
    // what is really selected.
    if (chosen >= 0 && chosen < int(m_photos.size())) {
        m_photoList->setCurrentRow(first + chosen);
    }
    const int now = chosenPhoto();
    m_removePhoto->setEnabled(now >= 0);
    m_photoUp->setEnabled(now > 0);
    m_photoDown->setEnabled(now >= 0 && now + 1 < int(m_photos.size()));
}

// Turns the selected list row into an index in m_photos. With a picture in row 0, row 3 gives
// index 2. No selection, or the picture's row, gives -1.
int DetailsDialog::chosenPhoto() const {
    const QList<QListWidgetItem*> chosen = m_photoList->selectedItems();
    if (chosen.isEmpty()) {
        return -1;
    }
    const int first = m_record.picture.isEmpty() ? 0 : 1;
    const int row = m_photoList->row(chosen.first()) - first;
    return row >= 0 && row < int(m_photos.size()) ? row : -1;
}

// A photograph is chosen and placed in the picture folder as "CHOICE" chooses and places the
// picture: a file that is not a picture is left without a word, a name that cannot be a
// picture's, a namesake that cannot be replaced or a copy that fails say why with their number,
// and a different picture of that name is replaced only when the assistant says so. The dog's
// picture and the photographs shown already are never replaced from here.
void DetailsDialog::addPhoto() {
    QString source;
    if (!m_services.fileChooser->ChooseFile(this, QString::fromLatin1(store::PictureFilter),
                                            &source)) {
        return;
    }
    const QString name = QFileInfo(source).fileName();
    // The file is read at thumbnail size only to find out whether it is a picture. A file that is
    // not one is dropped without a message, and any other failure is shown with its number.
    try {
        toolkit::LoadPicture(source, QSize(ThumbnailSide, ThumbnailSide) * devicePixelRatioF());
    } catch (const Failure& failure) {
        if (failure.number() == err::InvalidPicture) {
            return;
        }
        toolkit::ShowFailure(*m_services.messageBoxes, this, failure);
        return;
    }
    // Names must be unique among the picture and the photographs. showPhotos() keys its thumbnails
    // by name and chosenPhoto() works by position, so a repeated name would confuse both.
    if (name == m_record.picture || m_photos.contains(name)) {
        say(QCoreApplication::translate("details",
                                        "File_num:%1 %2 already shows a photograph named %3.")
                .arg(m_record.fileNumber)
                .arg(m_record.name, name));
        return;
    }
    try {
        // The callback is asked only for a different picture with the same name. Answering No
        // makes PlaceChosenPicture return false.
        if (!store::PlaceChosenPicture(m_programFolder, source, name, [this](const QString& n) {
                return m_services.messageBoxes->Show(this, store::ReplacePictureQuestion(n),
                                                     toolkit::Buttons::YesNo) ==
                       toolkit::Answer::Yes;
            })) {
            return; // the assistant kept the other picture of that name
        }
    } catch (const Failure& failure) {
        toolkit::ShowFailure(*m_services.messageBoxes, this, failure);
        return;
    }
    // Only the dialog's list changes here. The dog's record lists the photograph only after Save
    // succeeds.
    m_photos << name;
    showPhotos(int(m_photos.size()) - 1);
}

// Removes the name from the list the dialog will save. No file is touched here, and the selection
// is cleared.
void DetailsDialog::removePhoto() {
    const int chosen = chosenPhoto();
    if (chosen < 0) {
        return;
    }
    m_photos.removeAt(chosen);
    showPhotos(-1);
}

// by is -1 or +1. With chosen 2 and by -1, the name moves to index 1 and stays selected there.
// Moves past either end, or with nothing chosen, are ignored.
void DetailsDialog::movePhoto(int by) {
    const int chosen = chosenPhoto();
    const int to = chosen + by;
    if (chosen < 0 || to < 0 || to >= int(m_photos.size())) {
        return;
    }
    m_photos.move(chosen, to);
    showPhotos(to);
}

// Rewrites every row from m_health. setRowCount drops rows past the end, and setItem replaces the
// old items. The button states and the sale check are set again because an add, edit or remove may
// change both.
void DetailsDialog::showHealth() {
    m_healthTable->setRowCount(int(m_health.size()));
    for (int row = 0; row < int(m_health.size()); ++row) {
        const records::HealthEntry& e = m_health[std::size_t(row)];
        const QStringList cells{core::ShortDateText(e.date),    e.kind, e.product, e.givenBy,
                                core::ShortDateText(e.nextDue), e.note};
        for (int column = 0; column < int(cells.size()); ++column) {
            m_healthTable->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    const bool chosen = chosenEntry() >= 0;
    m_edit->setEnabled(chosen);
    m_remove->setEnabled(chosen);
    showSaleCheck();
}

// Reads the fields without refusing anything: an unreadable date becomes "no date". This lets the
// sale check follow partly typed input. collect() checks the same fields first before its result
// is saved.
records::DogDetails DetailsDialog::shownDetails() const {
    records::DogDetails d;
    if (!m_born->readDate(&d.born)) {
        d.born = QDate();
    }
    if (!m_acquired->readDate(&d.acquired)) {
        d.acquired = QDate();
    }
    d.microchip = records::MicrochipDigits(m_microchip->text().trimmed());
    // The stored value, not the shown text, so the sex is stored the same in any language.
    d.sex = m_sex->currentData().toString();
    d.colour = m_colour->text();
    d.registration = m_registration->text();
    d.supplier = m_supplier->text();
    d.supplierAddress = m_supplierAddress->text();
    d.supplierPhone = m_supplierPhone->text();
    d.supplierLicence = m_supplierLicence->text();
    d.health = m_health;
    d.buyer = m_buyer->text();
    d.buyerAddress = m_buyerAddress->text();
    d.buyerPhone = m_buyerPhone->text();
    d.buyerEmail = m_buyerEmail->text();
    d.askingPrice = m_askingPrice->text().trimmed();
    return d;
}

// Runs on every change of the watched fields and after each change to the health entries.
void DetailsDialog::showSaleCheck() {
    // Both widgets stay null until saleTab() has made them, which assumes these members start out
    // null. Calls made while the tabs are still being built change nothing.
    if (!m_saleCheckList || !m_buyerEmail) {
        return; // the fields are being laid out
    }
    // Without a callback the list is empty, and the summary says nothing is missing.
    const QStringList lacking = m_saleCheck ? m_saleCheck(shownDetails()) : QStringList();
    m_saleCheckSummary->setText(
        lacking.isEmpty()
            ? QCoreApplication::translate("details", "Nothing is missing for the sale document.")
            : QCoreApplication::translate("details", "Missing for the sale document:"));
    m_saleCheckList->clear();
    m_saleCheckList->addItems(lacking);
    // Hiding the empty list leaves only the summary line.
    m_saleCheckList->setVisible(!lacking.isEmpty());
}

// Single selection allows at most one selected row. -1 means none.
int DetailsDialog::chosenEntry() const {
    const QModelIndexList rows = m_healthTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DetailsDialog::addEntry() {
    HealthEntryDialog dialog(*m_services.messageBoxes, records::HealthEntry{}, this);
    if (dialog.exec() == QDialog::Accepted) {
        // The new entry goes last and is selected, so Edit and Remove apply to it at once.
        m_health.push_back(dialog.entry());
        showHealth();
        m_healthTable->selectRow(int(m_health.size()) - 1);
    }
}

void DetailsDialog::editEntry() {
    const int row = chosenEntry();
    // Checked against m_health as well, since the table could in principle show a selection past
    // its end.
    if (row < 0 || row >= int(m_health.size())) {
        return;
    }
    HealthEntryDialog dialog(*m_services.messageBoxes, m_health[std::size_t(row)], this);
    if (dialog.exec() == QDialog::Accepted) {
        m_health[std::size_t(row)] = dialog.entry();
        showHealth();
        m_healthTable->selectRow(row);
    }
}

void DetailsDialog::removeEntry() {
    const int row = chosenEntry();
    if (row < 0 || row >= int(m_health.size())) {
        return;
    }
    // Clearing the selection before the rebuild disables Edit and Remove, so no row is left
    // selected that now holds the next entry.
    m_health.erase(m_health.begin() + row);
    m_healthTable->clearSelection();
    showHealth();
}

void DetailsDialog::say(const QString& text) {
    m_services.messageBoxes->Show(this, text, toolkit::Buttons::Ok);
}

// Checks the fields in order: date of birth, acquired on, microchip, asking price. The first that
// fails says why, takes the focus and returns false, and *d may then be partly written. Empty
// dates and an empty microchip are allowed. Once all are read, *d is replaced whole by
// shownDetails().
bool DetailsDialog::collect(records::DogDetails* d) {
    const struct {
        DateField* field;
        const char* caption;
        QDate* date;
    } dates[] = {{m_born, "Date of birth:", &d->born}, {m_acquired, "Acquired on:", &d->acquired}};
    for (const auto& date : dates) {
        if (!date.field->readDate(date.date)) {
            say(unreadableDate(date.caption, date.field->text()));
            date.field->setFocus();
            return false;
        }
    }
    d->microchip = records::MicrochipDigits(m_microchip->text().trimmed());
    // The check runs on the digits records::MicrochipDigits keeps, but the message repeats what
    // was typed.
    if (!d->microchip.isEmpty() && !records::IsMicrochipNumber(d->microchip)) {
        say(QCoreApplication::translate(
                "details", "Microchip %1 is not a microchip number: it has 9 to 15 digits.")
                .arg(m_microchip->text().trimmed()));
        m_microchip->setFocus();
        return false;
    }
    // IsAskingPrice is given the text as typed. shownDetails() stores it trimmed.
    if (!records::IsAskingPrice(m_askingPrice->text())) {
        say(QCoreApplication::translate("details", "Asking price \"%1\" is not an amount: type "
                                                   "it as 1500 or 1,500.00, or leave it empty.")
                .arg(m_askingPrice->text().trimmed()));
        m_askingPrice->setFocus();
        return false;
    }
    // Every date, the microchip and the asking price read: the fields as they show them.
    *d = shownDetails();
    return true;
}

// The moment comes from the services clock's date and time. SaveDogDetails gets the details as
// they were read and as they are shown, plus the photo list before and after. Any std::exception
// is shown and leaves the dialog open.
void DetailsDialog::save() {
    records::DogDetails details;
    if (!collect(&details)) {
        return;
    }
    records::DetailsSaved saved;
    try {
        const QDateTime moment(m_services.clock->Date(), m_services.clock->Time());
        const records::PhotosChange photos{m_record.photos, m_photos};
        saved = records::SaveDogDetails(m_programFolder, m_record.fileNumber, m_record.details,
                                        details, moment, &photos);
    } catch (const std::exception& e) {
        toolkit::ShowFailure(*m_services.messageBoxes, this, e);
        return;
    }
    switch (saved.outcome) {
    case records::DetailsSaved::Saved:
        // accept() closes without going through reject(), so a successful save is never questioned
        // as unsaved changes.
        accept();
        return;
    // The dog was changed or deleted elsewhere since it was read. The dialog stays open with the
    // edits.
    case records::DetailsSaved::Changed:
    case records::DetailsSaved::Gone:
        say(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    // Another dog already has this microchip. Its file number and name are shown, and the focus
    // goes to the microchip field.
    case records::DetailsSaved::MicrochipTaken:
        say(QCoreApplication::translate("details",
                                        "Microchip %1 is already given to File_num:%2 %3")
                .arg(details.microchip)
                .arg(saved.otherFileNumber)
                .arg(saved.otherName));
        m_microchip->setFocus();
        return;
    }
}

} // namespace details
