#include "entry/Entry.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "records/DogTable.h"
#include "store/PictureStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using core::Failure;
namespace err = core::err;

using namespace toolkit;
using records::DogTable;

namespace entry {

QStringList BreedsOfSize(int sizeIndex) {
    switch (sizeIndex) {
    case 0:
        return {QStringLiteral("Chihuahua"),
                QStringLiteral("Maltese"),
                QStringLiteral("Pomeranian"),
                QStringLiteral("Yorkshire Terrier"),
                QStringLiteral("Poodle(Toy)"),
                QStringLiteral("Scottish Terrier"),
                QStringLiteral("Cavalier King Charles Spaniel"),
                QStringLiteral("Pekingese")};
    case 1:
        return {QStringLiteral("Welsh Corgi Pembroke"),
                QStringLiteral("Shetland Sheepdog"),
                QStringLiteral("Bearded Collie"),
                QStringLiteral("Shiberian Husky"),
                QStringLiteral("Shiba"),
                QStringLiteral("Chow Chow"),
                QStringLiteral("Dalmatian"),
                QStringLiteral("American Cocker Spaniel"),
                QStringLiteral("English Springer Spaniel"),
                QStringLiteral("Dachshund"),
                QStringLiteral("Basset Hound")};
    case 2:
        return {QStringLiteral("Collie"),
                QStringLiteral("German Shepherd Dog"),
                QStringLiteral("Old English Shhepdog"),
                QStringLiteral("Golden Retriever"),
                QStringLiteral("Labrador Retriever"),
                QStringLiteral("Doberman Pinscher"),
                QStringLiteral("Grate Dane"),
                QStringLiteral("Boxer"),
                QStringLiteral("Rottweiler"),
                QStringLiteral("Great Pyrenees"),
                QStringLiteral("St. Bernard"),
                QStringLiteral("Alaskan Malamute")};
    default:
        return {};
    }
}

// ---- Breed lists -----------------------------------------------------------------------

void EntryHandler::onSizeClassClicked() {
    const int index = m_panel.sizeClassBox()->ListIndex();
    if (index >= 0 && index <= 2) {
        m_panel.breedBox()->setEnabled(true);
        m_panel.breedBox()->Clear();
        for (const QString& breed : BreedsOfSize(index)) {
            m_panel.breedBox()->AddItem(breed);
        }
    } else if (index == -1) {
        m_panel.breedBox()->setEnabled(false);
    }
}

// ---- Picture choice --------------------------------------------------------------------

bool CopyPicture(Form1& form, const QString& source, const QString& destination) {
    return store::CopyPicture(source, destination, [&form](const QString& name) {
        return form.MsgBox(store::ReplacePictureQuestion(name), Buttons::YesNo) == Answer::Yes;
    });
}

// The chosen picture path and name change only when the whole choice has succeeded: the file
// is a picture and it lies in the picture folder. Until then the previous choice stands for
// the picture name box, for what Save and ReS store, and for the preview, which shows only a
// picture that is stored.
void EntryHandler::onChooseClicked() {
    CommonDialog& chooser = m_window.commonDialog();
    const QString keptPath = chooser.FileName();
    const QString keptName = chooser.FileTitle();
    m_panel.pictureNameBox()->setEnabled(true);
    chooser.Filter = QString::fromLatin1(PictureFilter);
    try {
        chooser.ShowOpen();
    } catch (const Failure& failure) {
        if (failure.number() == err::ChooserCancelled) {
            return; // a cancelled chooser changes nothing
        }
        throw;
    }
    const QString source = chooser.FileName();
    const QString name = chooser.FileTitle();
    // Nothing that runs before the choice has succeeded (the picture name box's rule raised by a
    // focus change, the question about a picture of the same name) may see the new name.
    chooser.Restore(keptPath, keptName);

    // The picture check: the file is read at the preview's size, so any photograph passes
    // without its full-size pixels. A file that is not a picture is left silently.
    QImage preview;
    try {
        preview = m_panel.picturePreview()->ReadPicture(source);
    } catch (const Failure& failure) {
        if (failure.number() == err::InvalidPicture) {
            return;
        }
        throw;
    }

    // Its place in the picture folder: the very file, or a copy under its own name. A copy
    // that fails ends the choice with a message, the previous choice still standing.
    // A register shared by several tills holds the pictures too: the picture of that name
    // every till sees comes to the folder first, so the name-clash question is about it, and
    // the chosen one goes into the register once it is in the folder; a picture the register
    // did not take is failure 75, reported as a failed copy, the previous choice standing.
    // Only a picture name is stored (a file name with a backslash is one on this system, but
    // it is not a bare name on every till).
    Form1& form = m_window;
    if (!store::PlaceChosenPicture(
            m_window.App.DataFolder, source, name, [&form](const QString& n) {
                return form.MsgBox(store::ReplacePictureQuestion(n), Buttons::YesNo) == Answer::Yes;
            })) {
        return; // the assistant kept the other picture of that name
    }

    chooser.Restore(source, name);
    m_panel.picturePreview()->SetPicture(preview);
    m_panel.pictureNameBox()->SetText(name);
}

void EntryHandler::onPictureNameChanged() {
    const QString& chosen = m_window.commonDialog().FileTitle();
    if (m_panel.pictureNameBox()->Text() != chosen) {
        m_panel.pictureNameBox()->SetText(chosen);
    }
}

void EntryHandler::onPictureNameLeft() {
    onPictureNameChanged();
}

// ---- Save ------------------------------------------------------------------------------

// What the current row holds as it was just written, for the next "ReS" to hold it to.
void EntryHandler::noteSaved(const DogTable& table) {
    m_savedColumns.fill(QString());
    for (int column = store::FileNumberColumn; column <= store::LastEntryColumn; ++column) {
        m_savedColumns[std::size_t(column)] = table.Field(column).toString();
    }
}

// The current row still holds the file number and entry columns its last Save or "ReS" wrote.
// After a restore from a backup another dog may carry the number, and a rewrite would put this
// panel's dog over it.
bool EntryHandler::stillAsSaved(const DogTable& table) const {
    for (int column = store::FileNumberColumn; column <= store::LastEntryColumn; ++column) {
        const QVariant value = table.Field(column);
        if (value.isNull() || value.toString() != m_savedColumns[std::size_t(column)]) {
            return false;
        }
    }
    return true;
}

void EntryHandler::onSaveClicked() {
    if (!m_panel.complete()) {
        m_window.MsgBox(QCoreApplication::translate("entry", "Please input Data Or Check Error"));
        return;
    }
    try {
        saveNewDog();
    } catch (const Failure& failure) {
        if (failure.number() == err::OutcomeUnknown) {
            // The dog may be stored: not offered for saving again until it has been looked
            // for. "New" starts another.
            m_panel.saveButton()->setEnabled(false);
            m_panel.newButton()->setEnabled(true);
        }
        throw;
    }
    m_panel.resaveButton()->setEnabled(true);
    m_panel.saveButton()->setEnabled(false);
    m_panel.newButton()->setEnabled(true);
}

void EntryHandler::saveNewDog() {
    m_recordBuffer = m_panel.record();
    DogTable table;
    records::OpenDogTable(table, m_window.App.DataFolder);
    table.AddNew();
    // The entry columns from the panel, and the sale column as the buffer holds it: empty.
    for (int column = store::FirstEntryColumn; column <= store::SaleColumn; ++column) {
        table.SetField(column, m_recordBuffer[std::size_t(column)]);
    }
    table.Update();
    const QString fileNumber = table.FieldText(store::FileNumberColumn);
    m_panel.setSavedFileNumber(fileNumber.toLongLong());
    noteSaved(table);
    m_window.MsgBox(QCoreApplication::translate("entry", "File_num:") + fileNumber +
                    QCoreApplication::translate("entry", ":Have Save!"));
    records::CloseDogTable(table);
}

// ---- Re-save, New, clearing ------------------------------------------------------------

void EntryHandler::onResaveClicked() {
    resaveLastDog();
}

void EntryHandler::resaveLastDog() {
    m_recordBuffer = m_panel.record();
    DogTable table;
    records::OpenDogTable(table, m_window.App.DataFolder);
    // The row this panel's Save added, found by its file number: rewriting "the last row"
    // could erase a selling price or overwrite another dog after a sale or a deletion.
    const qint64 fileNumber = m_panel.savedFileNumber().value_or(-1);
    if (!m_panel.savedFileNumber() || !table.MoveToFileNumber(fileNumber)) {
        records::CloseDogTable(table);
        m_window.MsgBox(QCoreApplication::translate("entry", "File_num:") +
                        (m_panel.savedFileNumber() ? QString::number(fileNumber) : QString()) +
                        QCoreApplication::translate("entry", ":Not found, nothing saved!"));
        return;
    }
    // The row must still be the dog this panel saved; the write guard then refuses the write
    // when another till changes or removes it before it is written.
    if (!stillAsSaved(table)) {
        records::CloseDogTable(table);
        m_window.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    // The entry columns from the panel; the sale column keeps what is stored.
    for (int column = store::FirstEntryColumn; column <= store::LastEntryColumn; ++column) {
        table.SetField(column, m_recordBuffer[std::size_t(column)]);
    }
    try {
        table.Update();
    } catch (const Failure& failure) {
        if (failure.number() != err::RowChanged && failure.number() != err::NoCurrentRow) {
            throw;
        }
        records::CloseDogTable(table);
        m_window.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    noteSaved(table);
    records::CloseDogTable(table);
}

void EntryHandler::onNewClicked() {
    m_panel.saveButton()->setEnabled(true);
    clearPanel();
    m_panel.newButton()->setEnabled(false);
    m_panel.resaveButton()->setEnabled(false);
    m_panel.pictureNameBox()->setEnabled(false);
}

void EntryHandler::clearPanel() {
    m_recordBuffer.fill(QString());
    m_panel.clearFields();
}

// ---- Wiring ----------------------------------------------------------------------------

EntryHandler::EntryHandler(Form1& window, app::EntryPanel& panel)
    : m_window(window), m_panel(panel) {
    window.On(panel.sizeClassBox(), &ComboBox::Click, [this] { onSizeClassClicked(); });
    window.On(panel.chooseButton(), &CommandButton::clicked, [this] { onChooseClicked(); });
    window.On(panel.pictureNameBox(), &TextBox::Change, [this] { onPictureNameChanged(); });
    window.On(panel.pictureNameBox(), &TextBox::LostFocus, [this] { onPictureNameLeft(); });
    window.On(panel.saveButton(), &CommandButton::clicked, [this] { onSaveClicked(); });
    window.On(panel.resaveButton(), &CommandButton::clicked, [this] { onResaveClicked(); });
    window.On(panel.newButton(), &CommandButton::clicked, [this] { onNewClicked(); });
}

} // namespace entry
