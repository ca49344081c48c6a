#include "entry/Entry.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "records/PictureStore.h"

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

void onSizeClassClicked(Form1& form) {
    const int index = form.entryPanel().sizeClassBox()->ListIndex();
    if (index >= 0 && index <= 2) {
        form.entryPanel().breedBox()->setEnabled(true);
        form.entryPanel().breedBox()->Clear();
        for (const QString& breed : BreedsOfSize(index)) {
            form.entryPanel().breedBox()->AddItem(breed);
        }
    } else if (index == -1) {
        form.entryPanel().breedBox()->setEnabled(false);
    }
}

// ---- Picture choice --------------------------------------------------------------------

namespace {

bool sameContent(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!fa.atEnd()) {
        if (fa.read(1 << 16) != fb.read(1 << 16)) {
            return false;
        }
    }
    return true;
}

// A copy into the picture folder that did not happen, described with the file and the folder.
[[noreturn]] void cannotCopy(int number, const QString& source, const QString& destination,
                             const QString& why) {
    throw Failure(number,
                  QStringLiteral("The picture %1 could not be copied into the picture "
                                 "folder %2: %3")
                      .arg(QDir::toNativeSeparators(source),
                           QDir::toNativeSeparators(QFileInfo(destination).absolutePath()), why));
}

} // namespace

bool CopyPicture(Form1& form, const QString& source, const QString& destination) {
    const QFileInfo dest(destination);
    if (!dest.absoluteDir().exists()) {
        cannotCopy(err::PathNotFound, source, destination,
                   QStringLiteral("the picture folder was not found"));
    }
    if (!QFileInfo(source).isFile()) {
        cannotCopy(err::FileNotFound, source, destination,
                   QStringLiteral("the picture file was not found"));
    }
    if (dest.exists()) {
        if (!dest.isFile()) {
            cannotCopy(err::PathFileAccess, source, destination,
                       QStringLiteral("%1 there is not a file").arg(dest.fileName()));
        }
        if (sameContent(source, destination)) {
            return true; // the very picture is already there
        }
        // A read-only picture is kept as it is, also where replacing the file would succeed.
        if (!dest.isWritable()) {
            cannotCopy(err::PathFileAccess, source, destination,
                       QStringLiteral("%1 there is read-only").arg(dest.fileName()));
        }
        const Answer answer = form.MsgBox(
            QStringLiteral("A different picture named %1 is already in the picture folder. "
                           "Replace it?")
                .arg(dest.fileName()),
            Buttons::YesNo);
        if (answer != Answer::Yes) {
            return false;
        }
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        cannotCopy(err::PathFileAccess, source, destination, in.errorString());
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        cannotCopy(err::PathFileAccess, source, destination, out.errorString());
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            cannotCopy(err::PathFileAccess, source, destination, in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            cannotCopy(err::PathFileAccess, source, destination, out.errorString());
        }
    }
    if (!out.commit()) {
        cannotCopy(err::PathFileAccess, source, destination, out.errorString());
    }
    return true;
}

// The chosen picture path and name change only when the whole choice has succeeded: the file
// is a picture and it lies in the picture folder. Until then the previous choice stands for
// the picture name box, for what Save and ReS store, and for the preview, which shows only a
// picture that is stored.
void onChooseClicked(Form1& form) {
    CommonDialog& chooser = form.commonDialog();
    const QString keptPath = chooser.FileName();
    const QString keptName = chooser.FileTitle();
    form.entryPanel().pictureNameBox()->setEnabled(true);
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
        preview = form.entryPanel().picturePreview()->ReadPicture(source);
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
    const QString destination = records::PicturePath(form.App.Path, name);
    records::RefreshPicture(form.App.Path, name);
    if (destination != source && !CopyPicture(form, source, destination)) {
        return; // the assistant kept the other picture of that name
    }
    records::StorePicture(form.App.Path, name);

    chooser.Restore(source, name);
    form.entryPanel().picturePreview()->SetPicture(preview);
    form.entryPanel().pictureNameBox()->SetText(name);
}

void onPictureNameChanged(Form1& form) {
    const QString& chosen = form.commonDialog().FileTitle();
    if (form.entryPanel().pictureNameBox()->Text() != chosen) {
        form.entryPanel().pictureNameBox()->SetText(chosen);
    }
}

void onPictureNameLeft(Form1& form) {
    onPictureNameChanged(form);
}

// ---- Save ------------------------------------------------------------------------------

void onSaveClicked(Form1& form, records::Module1& module) {
    if (!form.entryPanel().complete()) {
        form.MsgBox(QStringLiteral("Please input Data Or Check Error"));
        return;
    }
    SaveNewDog(form, module);
    form.entryPanel().resaveButton()->setEnabled(true);
    form.entryPanel().saveButton()->setEnabled(false);
    form.entryPanel().newButton()->setEnabled(true);
}

void SaveNewDog(Form1& form, records::Module1& module) {
    module.recordBuffer = form.entryPanel().record();
    DogTable table;
    records::OpenDogTable(table, form.App.Path);
    table.AddNew();
    // The entry columns from the panel, and the sale column as the buffer holds it: empty.
    for (int column = records::FirstEntryColumn; column <= records::SaleColumn; ++column) {
        table.SetField(column, module.recordBuffer[std::size_t(column)]);
    }
    table.Update();
    const QString fileNumber = table.FieldText(records::FileNumberColumn);
    module.savedFileNumber = fileNumber.toLongLong();
    form.MsgBox(QStringLiteral("File_num:") + fileNumber + QStringLiteral(":Have Save!"));
    records::CloseDogTable(table);
}

// ---- Re-save, New, clearing ------------------------------------------------------------

void onResaveClicked(Form1& form, records::Module1& module) {
    ResaveLastDog(form, module);
}

void ResaveLastDog(Form1& form, records::Module1& module) {
    module.recordBuffer = form.entryPanel().record();
    DogTable table;
    records::OpenDogTable(table, form.App.Path);
    // The row this panel's Save added, found by its file number: rewriting "the last row"
    // could erase a selling price or overwrite another dog after a sale or a deletion.
    const qint64 fileNumber = module.savedFileNumber.value_or(-1);
    if (!module.savedFileNumber || !table.MoveToFileNumber(fileNumber)) {
        records::CloseDogTable(table);
        form.MsgBox(QStringLiteral("File_num:") +
                    (module.savedFileNumber ? QString::number(fileNumber) : QString()) +
                    QStringLiteral(":Not found, nothing saved!"));
        return;
    }
    // The entry columns from the panel; the sale column keeps what is stored.
    for (int column = records::FirstEntryColumn; column <= records::LastEntryColumn; ++column) {
        table.SetField(column, module.recordBuffer[std::size_t(column)]);
    }
    table.Update();
    records::CloseDogTable(table);
}

void onNewClicked(Form1& form, records::Module1& module) {
    form.entryPanel().saveButton()->setEnabled(true);
    ClearEntryPanel(form, module);
    form.entryPanel().newButton()->setEnabled(false);
    form.entryPanel().resaveButton()->setEnabled(false);
    form.entryPanel().pictureNameBox()->setEnabled(false);
}

void ClearEntryPanel(Form1& form, records::Module1& module) {
    module.recordBuffer.fill(QString());
    form.entryPanel().clearFields();
}

// ---- Wiring ----------------------------------------------------------------------------

void Connect(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.entryPanel().sizeClassBox(), &ComboBox::Click, [f] { onSizeClassClicked(*f); });
    form.On(form.entryPanel().chooseButton(), &CommandButton::clicked,
            [f] { onChooseClicked(*f); });
    form.On(form.entryPanel().pictureNameBox(), &TextBox::Change,
            [f] { onPictureNameChanged(*f); });
    form.On(form.entryPanel().pictureNameBox(), &TextBox::LostFocus,
            [f] { onPictureNameLeft(*f); });
    form.On(form.entryPanel().saveButton(), &CommandButton::clicked,
            [f, m] { onSaveClicked(*f, *m); });
    form.On(form.entryPanel().resaveButton(), &CommandButton::clicked,
            [f, m] { onResaveClicked(*f, *m); });
    form.On(form.entryPanel().newButton(), &CommandButton::clicked,
            [f, m] { onNewClicked(*f, *m); });
}

} // namespace entry
