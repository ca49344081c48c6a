#pragma once

#include "app/Listing.h"
#include "app/ShownDog.h"
#include "app/Stretch.h"
#include "core/Columns.h"
#include "toolkit/Controls.h"

#include <QVector>
#include <optional>
#include <vector>

namespace app {

// The browse panel ("Show"): the prompt line; the find frame with the keyword box, "Find" and
// "ALL", the result list, "V" and "^" to step through it and "OK"; in its place the sale frame
// with the price box, "Sell", "Delete" and "Ok(Cancel)"; and on the right the report of the
// chosen dog: its 18 lines, description, photograph and sale status. The panel owns its
// controls; the browse and sale handlers reach them by what they are.
//
// Each control keeps its design name as its objectName (and its caption and TabIndex):
//   Frame4 the panel itself     Label5 promptLabel
//   Frame6 findFrame: Label6 keywordCaption, Text7 keywordBox, CmdFind findButton,
//          CmdSelall allButton, List2 resultList, Command1 nextButton ("V"),
//          Command2 previousButton ("^"), Command3 okButton
//   Frame7 saleFrame: Label10 priceCaption, Text9 priceBox, Command4 sellButton,
//          Command5 deleteButton, Command6 cancelButton ("Ok(Cancel)")
//   Frame5 reportFrame: Label9 reportCaption, List1 reportList, Text6 reportDescription,
//          Image2 reportPicture, Label4 saleStatusLabel
class BrowsePanel : public toolkit::Frame, public Listing {
    Q_OBJECT
public:
    explicit BrowsePanel(QWidget* parent);

    // Every control of the panel, the panel first, in the order they were made.
    const QVector<toolkit::Control*>& controls() const { return m_controls; }

    toolkit::Label* promptLabel() const { return m_promptLabel; }

    toolkit::Frame* findFrame() const { return m_findFrame; }
    toolkit::Label* keywordCaption() const { return m_keywordCaption; }
    toolkit::TextBox* keywordBox() const { return m_keywordBox; }
    toolkit::CommandButton* findButton() const { return m_findButton; }
    toolkit::CommandButton* allButton() const { return m_allButton; }
    toolkit::ListBox* resultList() const { return m_resultList; }
    toolkit::CommandButton* nextButton() const { return m_nextButton; }
    toolkit::CommandButton* previousButton() const { return m_previousButton; }
    toolkit::CommandButton* okButton() const { return m_okButton; }

    toolkit::Frame* saleFrame() const { return m_saleFrame; }
    toolkit::Label* priceCaption() const { return m_priceCaption; }
    toolkit::TextBox* priceBox() const { return m_priceBox; }
    toolkit::CommandButton* sellButton() const { return m_sellButton; }
    toolkit::CommandButton* deleteButton() const { return m_deleteButton; }
    toolkit::CommandButton* cancelButton() const { return m_cancelButton; }

    toolkit::Frame* reportFrame() const { return m_reportFrame; }
    toolkit::Label* reportCaption() const { return m_reportCaption; }
    toolkit::ListBox* reportList() const { return m_reportList; }
    toolkit::MemoBox* reportDescription() const { return m_reportDescription; }
    toolkit::Image* reportPicture() const { return m_reportPicture; }
    toolkit::Label* saleStatusLabel() const { return m_saleStatusLabel; }

    // The buttons that light up under the pointer, in the find frame and in the sale frame.
    QVector<toolkit::CommandButton*> findButtons() const;
    QVector<toolkit::CommandButton*> saleButtons() const;

    // Where the row behind each result-list entry lay when it was listed, one per entry.
    const std::vector<core::RowRef>& rows() const { return m_rows; }
    void setRows(std::vector<core::RowRef> rows) { m_rows = std::move(rows); }
    void addRow(const core::RowRef& row) { m_rows.push_back(row); }

    // The report: emptied (no dog shown), then the dog it is of, then its picture.
    void clearReport();
    void setShownDog(const core::RecordBuffer& record);
    void setShownPicture(const QString& path);

    // Puts the sale frame in the find frame's place, or the find frame back.
    void showSaleFrame();
    void showFindFrame();

    // The browse panel as the sale frame sees it.
    int chosenEntry() const override { return m_resultList->ListIndex(); }
    std::optional<core::RowRef> rowOf(int entry) const override;
    const ShownDog* shownDog() const override { return m_shown ? &*m_shown : nullptr; }
    void noteSale(const QString& saleColumn) override;
    void setPrompt(const QString& text) override { m_promptLabel->SetCaption(text); }
    void setSaleStatus(const QString& text) override { m_saleStatusLabel->SetCaption(text); }
    // Empties the result list and the report (entries, description, picture, sale status),
    // as after a deletion or leaving the sale frame: any listing shown is stale.
    void emptyReport() override;
    // Empties the panel and goes back to the find frame, as "Ok(Cancel)" does: no results, no
    // report, no keyword, "ALL" enabled.
    void clear() override;

private:
    template <typename T> T* add(T* control);
    // Which controls grow or move with the panel, and by how much: as designed at the design
    // size, the lists, texts and pictures grown into the room a larger panel has.
    void shareTheRoom();

    Stretch* m_stretch = nullptr;

    QVector<toolkit::Control*> m_controls;
    std::vector<core::RowRef> m_rows;
    std::optional<ShownDog> m_shown;
    toolkit::Label* m_promptLabel = nullptr;
    toolkit::Frame* m_findFrame = nullptr;
    toolkit::Label* m_keywordCaption = nullptr;
    toolkit::TextBox* m_keywordBox = nullptr;
    toolkit::CommandButton* m_findButton = nullptr;
    toolkit::CommandButton* m_allButton = nullptr;
    toolkit::ListBox* m_resultList = nullptr;
    toolkit::CommandButton* m_nextButton = nullptr;
    toolkit::CommandButton* m_previousButton = nullptr;
    toolkit::CommandButton* m_okButton = nullptr;
    toolkit::Frame* m_saleFrame = nullptr;
    toolkit::Label* m_priceCaption = nullptr;
    toolkit::TextBox* m_priceBox = nullptr;
    toolkit::CommandButton* m_sellButton = nullptr;
    toolkit::CommandButton* m_deleteButton = nullptr;
    toolkit::CommandButton* m_cancelButton = nullptr;
    toolkit::Frame* m_reportFrame = nullptr;
    toolkit::Label* m_reportCaption = nullptr;
    toolkit::ListBox* m_reportList = nullptr;
    toolkit::MemoBox* m_reportDescription = nullptr;
    toolkit::Image* m_reportPicture = nullptr;
    toolkit::Label* m_saleStatusLabel = nullptr;
};

} // namespace app
