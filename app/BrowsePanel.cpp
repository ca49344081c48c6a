/*
 * Builds the browse panel: a find frame and a sale frame stacked in one place on the left, and a
 * report frame on the right holding the chosen dog's lines, description, photograph and sale
 * status. The panel also keeps two pieces of state beside its controls. One is the row behind each
 * result-list entry, which rowOf reads. The other is a copy of the shown dog, which setShownDog
 * starts, setShownPicture completes and noteSale amends. clearReport, emptyReport and clear drop
 * that state together with what the controls show.
 */
#include "app/BrowsePanel.h"

using namespace toolkit;

namespace app {

// Records each control in m_controls in creation order and hands it back, so a control is made,
// registered and stored in one expression; controls() and the window's tab ordering rely on this
// order.
template <typename T> T* BrowsePanel::add(T* control) {
    m_controls.push_back(control);
    return control;
}

BrowsePanel::BrowsePanel(QWidget* parent)
    : Frame(QStringLiteral("Frame4"), 26, tr("Show"), parent) {
    // The panel goes in first, before any child, as controls() promises.
    m_controls.push_back(this);

    // The number after the design name is the control's TabIndex, which the main window sorts by
    // to chain the Tab key.
    m_reportFrame = add(new Frame(QStringLiteral("Frame5"), 27, tr("Status"), this));
    m_reportFrame->setGeometry(210, 18, 542, 494);
    m_reportCaption = add(new Label(QStringLiteral("Label9"), 44, tr("DOG_Status"), m_reportFrame));
    m_reportCaption->setGeometry(10, 20, 300, 20);
    m_reportList = add(new ListBox(QStringLiteral("List1"), 28, m_reportFrame));
    m_reportList->setGeometry(10, 42, 300, 442);
    QFont reportFont = m_reportList->font();
    reportFont.setBold(true);
    reportFont.setPointSize(9);
    m_reportList->setFont(reportFont);
    QPalette reportPalette = m_reportList->palette();
    // The list's background takes the button-face colour instead of the usual white.
    reportPalette.setColor(QPalette::Base, ToQColor(ButtonFace));
    m_reportList->setPalette(reportPalette);
    // The report's 18 lines are shown whole: a line wider than the list scrolls sideways
    // instead of being cut short with "...".
    m_reportList->setUniformItemSizes(false);
    m_reportList->setTextElideMode(Qt::ElideNone);
    m_reportDescription = add(new MemoBox(QStringLiteral("Text6"), 29, m_reportFrame));
    m_reportDescription->setGeometry(320, 20, 212, 120);
    // An image takes no TabIndex; the main window gives such controls no focus.
    m_reportPicture = add(new Image(QStringLiteral("Image2"), m_reportFrame));
    m_reportPicture->setGeometry(320, 150, 212, 280);
    m_saleStatusLabel = add(new Label(QStringLiteral("Label4"), 30, QString(), m_reportFrame));
    m_saleStatusLabel->setGeometry(320, 440, 212, 44);
    m_saleStatusLabel->setFont(QFont(QStringLiteral("Arial"), 12));

    m_findFrame = add(new Frame(QStringLiteral("Frame6"), 32, tr("Find"), this));
    m_findFrame->setGeometry(8, 66, 194, 446);
    m_keywordCaption =
        add(new Label(QStringLiteral("Label6"), 36, tr("Sea_Keyword:"), m_findFrame));
    m_keywordCaption->setGeometry(10, 22, 174, 20);
    m_keywordBox = add(new TextBox(QStringLiteral("Text7"), 33, m_findFrame));
    m_keywordBox->setGeometry(10, 44, 174, 26);
    m_keywordCaption->setBuddy(m_keywordBox);
    m_findButton =
        add(new CommandButton(QStringLiteral("CmdFind"), 34, tr("Find"), true, m_findFrame));
    m_findButton->setGeometry(10, 78, 82, 30);
    m_allButton =
        add(new CommandButton(QStringLiteral("CmdSelall"), 35, tr("ALL"), true, m_findFrame));
    m_allButton->setGeometry(102, 78, 82, 30);
    m_resultList = add(new ListBox(QStringLiteral("List2"), 42, m_findFrame));
    m_resultList->setGeometry(10, 116, 174, 246);
    m_nextButton = add(
        new CommandButton(QStringLiteral("Command1"), 43, QStringLiteral("V"), true, m_findFrame));
    m_nextButton->setGeometry(10, 370, 82, 28);
    m_previousButton = add(
        new CommandButton(QStringLiteral("Command2"), 45, QStringLiteral("^"), true, m_findFrame));
    m_previousButton->setGeometry(102, 370, 82, 28);
    m_okButton =
        add(new CommandButton(QStringLiteral("Command3"), 46, tr("OK"), true, m_findFrame));
    m_okButton->setGeometry(10, 406, 174, 32);
    // Stepping and "OK" wait for a listing.
    m_nextButton->setEnabled(false);
    m_previousButton->setEnabled(false);
    m_okButton->setEnabled(false);

    m_saleFrame = add(new Frame(QStringLiteral("Frame7"), 47, tr("Sell_mode"), this));
    // The sale frame takes exactly the find frame's rectangle, so the two occupy one place and
    // showSaleFrame and showFindFrame swap them by hiding one.
    m_saleFrame->setGeometry(m_findFrame->geometry());
    m_priceCaption = add(new Label(QStringLiteral("Label10"), 50, tr("Price:"), m_saleFrame));
    m_priceCaption->setGeometry(10, 22, 174, 20);
    m_priceBox = add(new TextBox(QStringLiteral("Text9"), 48, m_saleFrame));
    m_priceBox->setGeometry(10, 44, 174, 26);
    m_priceCaption->setBuddy(m_priceBox);
    m_sellButton =
        add(new CommandButton(QStringLiteral("Command4"), 49, tr("Sell"), true, m_saleFrame));
    m_sellButton->setGeometry(10, 84, 174, 32);
    m_deleteButton =
        add(new CommandButton(QStringLiteral("Command5"), 51, tr("Delete"), true, m_saleFrame));
    m_deleteButton->setGeometry(10, 126, 174, 32);
    m_cancelButton =
        add(new CommandButton(QStringLiteral("Command6"), 52, tr("Ok(Cancel)"), true, m_saleFrame));
    m_cancelButton->setGeometry(10, 168, 174, 32);

    m_promptLabel = add(new Label(QStringLiteral("Label5"), 31,
                                  tr("Please Input Search word or choice All?"), this));
    m_promptLabel->setGeometry(10, 18, 192, 46);
    m_promptLabel->setWordWrap(true);

    // The find frame lies above the sale frame.
    m_findFrame->raise();
    // Runs last, after every control exists and has its design geometry, since the stretch works
    // from those geometries.
    shareTheRoom();
}

void BrowsePanel::shareTheRoom() {
    m_stretch = new Stretch(this);
    // The result list grows down with its frames, the stepping buttons under it; the report's
    // lines take the left half of the room beside them, the description and the photograph the
    // right half, the photograph most of its height.
    m_stretch->add(m_findFrame, {0, 0, 0, 1});
    m_stretch->add(m_saleFrame, {0, 0, 0, 1});
    m_stretch->add(m_resultList, {0, 0, 0, 1});
    // The stepping buttons move down by the whole extra height and keep their size, staying under
    // the growing result list.
    for (QWidget* button : {m_nextButton, m_previousButton, m_okButton}) {
        m_stretch->add(button, {0, 1, 0, 0});
    }
    m_stretch->add(m_reportFrame, {0, 0, 1, 1});
    m_stretch->add(m_reportList, {0, 0, 0.5, 1});
    m_stretch->add(m_reportDescription, {0.5, 0, 0.5, 0.25});
    m_stretch->add(m_reportPicture, {0.5, 0.25, 0.5, 0.75});
    // The sale status moves to the bottom and widens with the right half, staying under the
    // photograph.
    m_stretch->add(m_saleStatusLabel, {0.5, 1, 0.5, 0});
}

// These groups decide which buttons a frame's hover resets to the button-face colour.
QVector<CommandButton*> BrowsePanel::findButtons() const {
    return {m_findButton, m_allButton, m_nextButton, m_previousButton, m_okButton};
}

QVector<CommandButton*> BrowsePanel::saleButtons() const {
    return {m_sellButton, m_deleteButton, m_cancelButton};
}

void BrowsePanel::showSaleFrame() {
    m_findFrame->hide();
    m_saleFrame->show();
}

void BrowsePanel::showFindFrame() {
    m_findFrame->show();
    m_saleFrame->hide();
}

// Entries outside the rows give no row. With 5 rows, entry -1 or 5 yields nullopt, and entry 4
// yields the fifth RowRef.
std::optional<core::RowRef> BrowsePanel::rowOf(int entry) const {
    if (entry < 0 || std::size_t(entry) >= m_rows.size()) {
        return std::nullopt;
    }
    return m_rows[std::size_t(entry)];
}

// Only the report's lines and the kept dog go; the description, picture and sale status are left
// for emptyReport.
void BrowsePanel::clearReport() {
    m_reportList->Clear();
    m_shown.reset();
}

void BrowsePanel::setShownDog(const core::RecordBuffer& record) {
    // A new dog starts with no picture path and an empty image, so a previous dog's picture never
    // carries over.
    m_shown = ShownDog{record, QString(), QImage()};
}

void BrowsePanel::setShownPicture(const QString& path) {
    // The image is read back from the picture control, so call this after the photograph is loaded
    // there. With no dog shown, the call does nothing.
    if (m_shown) {
        m_shown->picturePath = path;
        m_shown->picture = m_reportPicture->Picture();
    }
}

void BrowsePanel::noteSale(const QString& saleColumn) {
    if (m_shown) {
        // The sale is written into the kept copy of the record, so shownDog() reflects it without
        // reading the row again. With no dog shown, the sale is dropped.
        m_shown->record[core::SaleColumn] = saleColumn;
    }
}

void BrowsePanel::emptyReport() {
    m_resultList->Clear();
    // The result list and its rows are emptied together, so an entry index and its row never fall
    // out of step.
    m_rows.clear();
    clearReport();
    m_reportDescription->SetText(QString());
    m_reportPicture->ClearPicture();
    m_saleStatusLabel->SetCaption(QString());
}

void BrowsePanel::clear() {
    showFindFrame();
    emptyReport();
    m_keywordBox->SetText(QString());
    // "ALL" is re-enabled, as a fresh search can list everything again.
    m_allButton->setEnabled(true);
}

} // namespace app
