#pragma once

#include "app/Stretch.h"
#include "core/Columns.h"
#include "toolkit/Controls.h"

#include <QVector>
#include <optional>
#include <vector>

namespace app {

// The entry panel ("Add"): the fields a dog taken into stock is entered in, "Save", "ReS" and
// "New", the description, and "CHOICE" with the preview of the chosen picture. The panel owns
// its controls; the entry handlers reach them by what they are.
//
// Each control keeps its design name as its objectName (and its caption and TabIndex):
//   Frame1 the panel itself          Frame2 fieldsFrame        Frame3 actionsFrame
//   Label1_0 to Label1_10 fieldCaptions (DOGNAME: ... BuyCost)
//   Text1 nameBox     Text2 heightBox     Text3 weightBox     Text8 buyingCostBox
//   Combo2 sizeClassBox   Combo1 ageBox   Combo5 breedBox   Combo3 kindBox   Combo4 countryBox
//   Label7 entryDateLabel    Label8 entryTimeLabel
//   CmdSaveAll saveButton    CmdReS resaveButton    Command7 newButton
//   Label2 descriptionCaption    Text4 descriptionBox    Line1, Line2 the rules under it
//   Label3 pictureCaption    Text5 pictureNameBox    Command8 chooseButton    Image1 picturePreview
class EntryPanel : public toolkit::Frame {
    Q_OBJECT
public:
    explicit EntryPanel(QWidget* parent);

    // Every control of the panel, the panel first, in the order they were made.
    const QVector<toolkit::Control*>& controls() const { return m_controls; }

    toolkit::Frame* fieldsFrame() const { return m_fieldsFrame; }
    toolkit::Frame* actionsFrame() const { return m_actionsFrame; }
    const QVector<toolkit::Label*>& fieldCaptions() const { return m_fieldCaptions; }
    toolkit::TextBox* nameBox() const { return m_nameBox; }
    toolkit::TextBox* heightBox() const { return m_heightBox; }
    toolkit::TextBox* weightBox() const { return m_weightBox; }
    toolkit::TextBox* buyingCostBox() const { return m_buyingCostBox; }
    toolkit::ComboBox* sizeClassBox() const { return m_sizeClassBox; }
    toolkit::ComboBox* ageBox() const { return m_ageBox; }
    toolkit::ComboBox* breedBox() const { return m_breedBox; }
    toolkit::ComboBox* kindBox() const { return m_kindBox; }
    toolkit::ComboBox* countryBox() const { return m_countryBox; }
    toolkit::Label* entryDateLabel() const { return m_entryDateLabel; }
    toolkit::Label* entryTimeLabel() const { return m_entryTimeLabel; }
    toolkit::CommandButton* saveButton() const { return m_saveButton; }
    toolkit::CommandButton* resaveButton() const { return m_resaveButton; }
    toolkit::CommandButton* newButton() const { return m_newButton; }
    toolkit::Label* descriptionCaption() const { return m_descriptionCaption; }
    toolkit::MemoBox* descriptionBox() const { return m_descriptionBox; }
    toolkit::Label* pictureCaption() const { return m_pictureCaption; }
    toolkit::TextBox* pictureNameBox() const { return m_pictureNameBox; }
    toolkit::CommandButton* chooseButton() const { return m_chooseButton; }
    toolkit::Image* picturePreview() const { return m_picturePreview; }

    // One entry field: the control and the register column it carries.
    struct Field {
        toolkit::Control* control;
        int column;
    };
    // The thirteen entry fields, in the order the panel clears them.
    const std::vector<Field>& fields() const { return m_fields; }
    // What the fields hold, each in the slot of its column: a box's text, a pick list's shown
    // text, the date's and time's captions. The file number and sale slots are empty.
    core::RecordBuffer record() const;
    // Whether a Save may go ahead: every text box holds text and every pick list a pick.
    bool complete() const;
    // Empties every field (raising each control's events as a change by hand would) and the
    // preview.
    void clearFields();

    // The file number of the dog this panel's last Save added, the one "ReS" rewrites; none
    // before a Save, and none once the register was replaced by a restored backup.
    const std::optional<qint64>& savedFileNumber() const { return m_savedFileNumber; }
    void setSavedFileNumber(qint64 fileNumber) { m_savedFileNumber = fileNumber; }
    void forgetSavedDog() { m_savedFileNumber.reset(); }

    // Shows the clock's date and time of entry.
    void showClock(const QString& date, const QString& time);

private:
    template <typename T> T* add(T* control);
    // Which controls grow or move with the panel, and by how much: as designed at the design
    // size, the lists, texts and pictures grown into the room a larger panel has.
    void shareTheRoom();

    Stretch* m_stretch = nullptr;
    toolkit::Line* m_lines[2] = {};

    QVector<toolkit::Control*> m_controls;
    std::vector<Field> m_fields;
    std::optional<qint64> m_savedFileNumber;
    toolkit::Frame* m_fieldsFrame = nullptr;
    toolkit::Frame* m_actionsFrame = nullptr;
    QVector<toolkit::Label*> m_fieldCaptions;
    toolkit::TextBox* m_nameBox = nullptr;
    toolkit::TextBox* m_heightBox = nullptr;
    toolkit::TextBox* m_weightBox = nullptr;
    toolkit::TextBox* m_buyingCostBox = nullptr;
    toolkit::ComboBox* m_sizeClassBox = nullptr;
    toolkit::ComboBox* m_ageBox = nullptr;
    toolkit::ComboBox* m_breedBox = nullptr;
    toolkit::ComboBox* m_kindBox = nullptr;
    toolkit::ComboBox* m_countryBox = nullptr;
    toolkit::Label* m_entryDateLabel = nullptr;
    toolkit::Label* m_entryTimeLabel = nullptr;
    toolkit::CommandButton* m_saveButton = nullptr;
    toolkit::CommandButton* m_resaveButton = nullptr;
    toolkit::CommandButton* m_newButton = nullptr;
    toolkit::Label* m_descriptionCaption = nullptr;
    toolkit::MemoBox* m_descriptionBox = nullptr;
    toolkit::Label* m_pictureCaption = nullptr;
    toolkit::TextBox* m_pictureNameBox = nullptr;
    toolkit::CommandButton* m_chooseButton = nullptr;
    toolkit::Image* m_picturePreview = nullptr;
};

} // namespace app
