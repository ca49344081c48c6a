/*
 * Builds the entry panel: eleven captioned fields stacked down a left frame, and a right frame
 * with Save, ReS, New, the description and the picture's name, choice and preview. m_fields ties
 * thirteen of these controls to register columns. record() reads them into a RecordBuffer,
 * complete() checks that every text box and pick list is filled, and clearFields() empties them.
 * Each of the three works by testing the control's kind in the same order. The panel also keeps
 * the file number of its last saved dog for "ReS", and shows the clock's date and time in two
 * caption labels that are part of the record.
 */
#include "app/EntryPanel.h"

#include "core/PickLists.h"

using namespace toolkit;

namespace app {

// Records each control in m_controls in creation order and returns it, so making, registering and
// storing take one expression.
template <typename T> T* EntryPanel::add(T* control) {
    m_controls.push_back(control);
    return control;
}

EntryPanel::EntryPanel(QWidget* parent) : Frame(QStringLiteral("Frame1"), 13, tr("Add"), parent) {
    // The panel itself comes first, before any child.
    m_controls.push_back(this);

    m_fieldsFrame = add(new Frame(QStringLiteral("Frame2"), 14, QString(), this));
    m_fieldsFrame->setGeometry(8, 18, 340, 494);

    // The captions are only marked for translation here and translated by tr at construction, so
    // they follow the language in use when the panel is made.
    static const char* const captions[] = {QT_TRANSLATE_NOOP("app::EntryPanel", "DOGNAME:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "DOGAGE:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "PHYSICAL"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "KIND OF:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "COUNTRY:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "HEIGHT:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "WEIGHT:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "CLASS"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "Date:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "Time:"),
                                           QT_TRANSLATE_NOOP("app::EntryPanel", "BuyCost")};
    // The TabIndex of each caption, matched by position to the eleven captions; both arrays and
    // the loop bound of 11 must stay the same length.
    static const int captionTabIndex[] = {15, 16, 17, 18, 19, 20, 21, 25, 38, 39, 40};
    for (int i = 0; i < 11; ++i) {
        // Object names run Label1_0 to Label1_10 by index, so caption i is found as Label1_i.
        m_fieldCaptions.push_back(
            add(new Label(QStringLiteral("Label1_%1").arg(i), captionTabIndex[i], tr(captions[i]),
                          m_fieldsFrame)));
    }

    // TabIndex numbers put the text boxes first (name 0, height 1, weight 2, cost 3, description
    // 4, picture name 5) and the pick lists after (6 to 10). Pressing Tab from the name box goes
    // to height, not to the size class.
    m_nameBox = add(new TextBox(QStringLiteral("Text1"), 0, m_fieldsFrame));
    m_sizeClassBox = add(new ComboBox(QStringLiteral("Combo2"), 6, m_fieldsFrame));
    m_ageBox = add(new ComboBox(QStringLiteral("Combo1"), 7, m_fieldsFrame));
    m_breedBox = add(new ComboBox(QStringLiteral("Combo5"), 8, m_fieldsFrame));
    m_kindBox = add(new ComboBox(QStringLiteral("Combo3"), 9, m_fieldsFrame));
    m_countryBox = add(new ComboBox(QStringLiteral("Combo4"), 10, m_fieldsFrame));
    m_heightBox = add(new TextBox(QStringLiteral("Text2"), 1, m_fieldsFrame));
    m_weightBox = add(new TextBox(QStringLiteral("Text3"), 2, m_fieldsFrame));
    m_buyingCostBox = add(new TextBox(QStringLiteral("Text8"), 3, m_fieldsFrame));
    m_entryDateLabel = add(new Label(QStringLiteral("Label7"), 11, QString(), m_fieldsFrame));
    m_entryTimeLabel = add(new Label(QStringLiteral("Label8"), 12, QString(), m_fieldsFrame));

    // Four pick lists are filled from the core lists; the breed box gets no items here and stays
    // disabled.
    m_sizeClassBox->addItems(core::SizeClasses());
    m_ageBox->addItems(core::Ages());
    m_kindBox->addItems(core::Kinds());
    m_countryBox->addItems(core::Countries());
    m_breedBox->setEnabled(false);

    // One row per entry field, top to bottom, caption at the left.
    struct Row {
        // An index into m_fieldCaptions, not a position on screen; the size class row, for
        // instance, uses caption 2, "PHYSICAL".
        int caption;
        QWidget* field;
    };
    const Row rows[] = {{0, m_nameBox},        {2, m_sizeClassBox},  {1, m_ageBox},
                        {7, m_breedBox},       {3, m_kindBox},       {4, m_countryBox},
                        {5, m_heightBox},      {6, m_weightBox},     {10, m_buyingCostBox},
                        {8, m_entryDateLabel}, {9, m_entryTimeLabel}};
    // Rows start at y 16 and step 43. The eleventh lies at 16 + 10 × 43 = 446, and its 28-px box
    // ends at 474, inside the 494-px frame.
    int y = 16;
    for (const Row& row : rows) {
        Label* caption = m_fieldCaptions[row.caption];
        if (row.field == m_breedBox) {
            // The breed row: a narrower caption and a wider box that starts further left.
            caption->setGeometry(10, y + 3, 56, 22);
            row.field->setGeometry(70, y, 260, 28);
        } else {
            caption->setGeometry(10, y + 3, 96, 22);
            row.field->setGeometry(110, y, 220, 28);
        }
        // Ties each caption to its field as its buddy.
        caption->setBuddy(row.field);
        y += 43;
    }

    m_actionsFrame = add(new Frame(QStringLiteral("Frame3"), 22, QString(), this));
    m_actionsFrame->setGeometry(354, 18, 398, 494);
    m_saveButton =
        add(new CommandButton(QStringLiteral("CmdSaveAll"), 37, tr("Save"), false, m_actionsFrame));
    m_saveButton->setGeometry(10, 14, 90, 32);
    m_resaveButton =
        add(new CommandButton(QStringLiteral("CmdReS"), 41, tr("ReS"), false, m_actionsFrame));
    m_resaveButton->setGeometry(110, 14, 90, 32);
    // "ReS" and "New" start disabled; nothing in this file enables them.
    m_resaveButton->setEnabled(false);
    m_newButton =
        add(new CommandButton(QStringLiteral("Command7"), 53, tr("New"), false, m_actionsFrame));
    m_newButton->setGeometry(210, 14, 90, 32);
    m_newButton->setEnabled(false);
    m_descriptionCaption =
        add(new Label(QStringLiteral("Label2"), 23, tr("DESCRPTION:"), m_actionsFrame));
    m_descriptionCaption->setGeometry(10, 54, 200, 20);
    m_descriptionBox = add(new MemoBox(QStringLiteral("Text4"), 4, m_actionsFrame));
    m_descriptionBox->setGeometry(10, 76, 378, 112);
    m_descriptionCaption->setBuddy(m_descriptionBox);
    m_lines[0] = add(new Line(QStringLiteral("Line1"), m_actionsFrame));
    m_lines[0]->setGeometry(6, 194, 386, 4);
    m_lines[1] = add(new Line(QStringLiteral("Line2"), m_actionsFrame));
    m_lines[1]->setGeometry(6, 200, 386, 4);
    m_pictureCaption = add(new Label(QStringLiteral("Label3"), 24, tr("PIC:"), m_actionsFrame));
    m_pictureCaption->setGeometry(10, 215, 40, 22);
    m_pictureNameBox = add(new TextBox(QStringLiteral("Text5"), 5, m_actionsFrame));
    m_pictureNameBox->setGeometry(52, 212, 226, 28);
    m_pictureCaption->setBuddy(m_pictureNameBox);
    // The picture's name comes only from a choice: the box takes no typing until one is made.
    m_pictureNameBox->setEnabled(false);
    m_chooseButton =
        add(new CommandButton(QStringLiteral("Command8"), 54, tr("CHOICE"), false, m_actionsFrame));
    m_chooseButton->setGeometry(288, 210, 100, 32);
    m_picturePreview = add(new Image(QStringLiteral("Image1"), m_actionsFrame));
    m_picturePreview->setGeometry(10, 250, 378, 234);
    m_picturePreview->setToolTip(tr("Checked"));

    // Which control carries which column of the register.
    using namespace core;
    // The order here is the order record(), complete() and clearFields() visit the fields.
    m_fields = {{m_nameBox, NameColumn},
                {m_sizeClassBox, SizeClassColumn},
                {m_ageBox, AgeColumn},
                {m_breedBox, BreedColumn},
                {m_kindBox, KindColumn},
                {m_countryBox, CountryColumn},
                {m_heightBox, HeightColumn},
                {m_weightBox, WeightColumn},
                {m_buyingCostBox, BuyingCostColumn},
                {m_entryDateLabel, EntryDateColumn},
                {m_entryTimeLabel, EntryTimeColumn},
                {m_descriptionBox, DescriptionColumn},
                {m_pictureNameBox, PictureColumn}};
    // Runs after every control has its design geometry, which the stretch starts from.
    shareTheRoom();
}

void EntryPanel::shareTheRoom() {
    // With 100 px of extra height, the description grows 30 taller. The rules, the picture
    // caption, the name box and "CHOICE" move 30 down to stay under it, and the preview moves 30
    // down and grows 70 taller, ending at the frame's new bottom.
    m_stretch = new Stretch(this);
    // The fields keep their places; the description and the picture's preview take the room
    // on the right, the preview most of its height, "CHOICE" staying at the right end.
    m_stretch->add(m_fieldsFrame, {0, 0, 0, 1});
    m_stretch->add(m_actionsFrame, {0, 0, 1, 1});
    m_stretch->add(m_descriptionBox, {0, 0, 1, 0.3});
    for (QWidget* line : m_lines) {
        m_stretch->add(line, {0, 0.3, 1, 0});
    }
    m_stretch->add(m_pictureCaption, {0, 0.3, 0, 0});
    m_stretch->add(m_pictureNameBox, {0, 0.3, 1, 0});
    // "CHOICE" moves right by the whole extra width while the name box grows by it, so the box's
    // right edge keeps meeting the button.
    m_stretch->add(m_chooseButton, {1, 0.3, 0, 0});
    m_stretch->add(m_picturePreview, {0, 0.3, 1, 0.7});
}

core::RecordBuffer EntryPanel::record() const {
    // Slots for columns no field carries keep their default, empty text.
    core::RecordBuffer record;
    for (const Field& field : m_fields) {
        QString& slot = record[std::size_t(field.column)];
        // Kinds are tried in a fixed order, text control, then pick list, then label; a control of
        // none of these leaves its slot empty.
        if (auto* text = dynamic_cast<TextControl*>(field.control)) {
            slot = text->Text();
        } else if (auto* box = dynamic_cast<ComboBox*>(field.control)) {
            slot = box->Text();
        } else if (auto* label = dynamic_cast<Label*>(field.control)) {
            slot = label->Caption();
        }
    }
    return record;
}

bool EntryPanel::complete() const {
    for (const Field& field : m_fields) {
        // The first empty text box or unpicked list stops the check; labels such as the date and
        // time never block it.
        if (auto* text = dynamic_cast<TextControl*>(field.control)) {
            if (text->Text().isEmpty()) {
                return false;
            }
        } else if (auto* box = dynamic_cast<ComboBox*>(field.control)) {
            // A pick list counts only by its pick index: ListIndex -1 means nothing chosen,
            // whatever text it shows.
            if (box->ListIndex() == -1) {
                return false;
            }
        }
    }
    return true;
}

void EntryPanel::clearFields() {
    for (const Field& field : m_fields) {
        if (auto* text = dynamic_cast<TextControl*>(field.control)) {
            text->SetText(QString());
        } else if (auto* box = dynamic_cast<ComboBox*>(field.control)) {
            // Index -1 leaves no pick, so complete() is false again until each list is chosen
            // anew.
            box->SetListIndex(-1);
        } else if (auto* label = dynamic_cast<Label*>(field.control)) {
            // This also blanks the date and time, which the main window's clock refills on its
            // next tick.
            label->SetCaption(QString());
        }
    }
    m_picturePreview->ClearPicture();
}

// Called by the main window's one-second clock with text already formatted for the locale.
void EntryPanel::showClock(const QString& date, const QString& time) {
    m_entryDateLabel->SetCaption(date);
    m_entryTimeLabel->SetCaption(time);
}

} // namespace app
