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

namespace {

// How a control counts among the entry fields.
records::FieldKind FieldKindOf(const toolkit::Control* c) {
    switch (c->kind()) {
    case Kind::TextBox:
        return records::FieldKind::TextBox;
    case Kind::ComboBox:
        return records::FieldKind::ComboBox;
    case Kind::Label:
        return records::FieldKind::Label;
    default:
        return records::FieldKind::Other;
    }
}

bool IsEntryField(const toolkit::Control* c) {
    return records::IsEntryField(FieldKindOf(c), c->TabIndex());
}

} // namespace

std::vector<records::FieldValue> EntryFieldValues(Form1& form) {
    std::vector<records::FieldValue> values;
    values.reserve(std::size_t(form.Controls().size()));
    for (toolkit::Control* c : form.Controls()) {
        const records::FieldKind kind = FieldKindOf(c);
        QString text;
        switch (kind) {
        case records::FieldKind::TextBox:
            text = dynamic_cast<TextControl*>(c)->Text();
            break;
        case records::FieldKind::ComboBox:
            text = dynamic_cast<ComboBox*>(c)->Text();
            break;
        case records::FieldKind::Label:
            text = dynamic_cast<Label*>(c)->Caption();
            break;
        case records::FieldKind::Other:
            break;
        }
        values.push_back({kind, c->TabIndex(), std::move(text)});
    }
    return values;
}

// ---- Breed lists -----------------------------------------------------------------------

void Combo2_Click(Form1& form) {
    const int index = form.Combo2->ListIndex();
    if (index >= 0 && index <= 2) {
        form.Combo5->setEnabled(true);
        form.Combo5->Clear();
        for (const QString& breed : BreedsOfSize(index)) {
            form.Combo5->AddItem(breed);
        }
    } else if (index == -1) {
        form.Combo5->setEnabled(false);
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

[[noreturn]] void cannotWrite(const QString& destination, const QString& why) {
    throw Failure(err::PathFileAccess, QStringLiteral("Cannot write the picture %1: %2")
                                           .arg(QDir::toNativeSeparators(destination), why));
}

} // namespace

bool CopyPicture(Form1& form, const QString& source, const QString& destination) {
    const QFileInfo dest(destination);
    if (!dest.absoluteDir().exists()) {
        throw Failure(err::PathNotFound, QStringLiteral("The picture folder %1 was not found")
                                             .arg(QDir::toNativeSeparators(dest.absolutePath())));
    }
    if (!QFileInfo(source).isFile()) {
        throw Failure(err::FileNotFound,
                      QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(source)));
    }
    if (dest.exists()) {
        if (!dest.isFile()) {
            cannotWrite(destination, QStringLiteral("something that is not a file has that name"));
        }
        if (sameContent(source, destination)) {
            return true; // the very picture is already there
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
        throw Failure(err::PathFileAccess,
                      QStringLiteral("Cannot read the picture %1: %2")
                          .arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        cannotWrite(destination, out.errorString());
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            throw Failure(err::PathFileAccess,
                          QStringLiteral("Cannot read the picture %1: %2")
                              .arg(QDir::toNativeSeparators(source), in.errorString()));
        }
        if (out.write(chunk) != chunk.size()) {
            cannotWrite(destination, out.errorString());
        }
    }
    if (!out.commit()) {
        cannotWrite(destination, out.errorString());
    }
    return true;
}

void Command8_Click(Form1& form) {
    CommonDialog& chooser = *form.CommonDialog1;
    const QString keptPath = chooser.FileName();
    const QString keptName = chooser.FileTitle();
    const QImage keptPreview = form.Image1->Picture();
    try {
        form.Text5->setEnabled(true);
        chooser.Filter = QString::fromLatin1(PictureFilter);
        chooser.ShowOpen();
        form.Image1->LoadPicture(chooser.FileName());
        const QString source = chooser.FileName();
        const QString destination = records::PicturePath(form.App.Path, chooser.FileTitle());
        // A register shared by several tills holds the pictures too: the picture of that name
        // every till sees comes first, and the chosen one goes into the register after.
        records::RefreshPicture(form.App.Path, chooser.FileTitle());
        if (destination != source && !CopyPicture(form, source, destination)) {
            // The assistant kept the picture already in the folder: the choice is abandoned.
            chooser.Restore(keptPath, keptName);
            form.Image1->SetPicture(keptPreview);
            return;
        }
        records::StorePicture(form.App.Path, chooser.FileTitle());
        form.Text5->SetText(chooser.FileTitle());
    } catch (const Failure& failure) {
        if (failure.number() == err::PathFileAccess) {
            form.Text5->SetText(QString());
            // The picture-name rule refills the box with the chosen name, also when it was
            // empty already and emptying it raised no change.
            Text5_Change(form);
        }
    }
}

void Text5_Change(Form1& form) {
    const QString& chosen = form.CommonDialog1->FileTitle();
    if (form.Text5->Text() != chosen) {
        form.Text5->SetText(chosen);
    }
}

void Text5_LostFocus(Form1& form) {
    Text5_Change(form);
}

// ---- Save ------------------------------------------------------------------------------

void CmdSaveAll_Click(Form1& form, records::Module1& module) {
    bool filled[records::RequiredEntryFields] = {};
    for (toolkit::Control* c : form.Controls()) {
        if (!IsEntryField(c)) {
            continue;
        }
        const int t = c->TabIndex();
        if (c->kind() == Kind::TextBox) {
            filled[t] = !dynamic_cast<TextControl*>(c)->Text().isEmpty();
        } else if (c->kind() == Kind::ComboBox) {
            filled[t] = dynamic_cast<ComboBox*>(c)->ListIndex() != -1;
        }
    }
    for (bool f : filled) {
        if (!f) {
            form.MsgBox(QStringLiteral("Please input Data Or Check Error"));
            return;
        }
    }
    SaveNewDog(form, module);
    form.CmdReS->setEnabled(true);
    form.CmdSaveAll->setEnabled(false);
    form.Command7->setEnabled(true);
}

void SaveNewDog(Form1& form, records::Module1& module) {
    records::FillRecordBuffer(module.recordBuffer, EntryFieldValues(form));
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

void CmdReS_Click(Form1& form, records::Module1& module) {
    ResaveLastDog(form, module);
}

void ResaveLastDog(Form1& form, records::Module1& module) {
    records::FillRecordBuffer(module.recordBuffer, EntryFieldValues(form));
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

void Command7_Click(Form1& form, records::Module1& module) {
    form.CmdSaveAll->setEnabled(true);
    ClearEntryPanel(form, module);
    form.Command7->setEnabled(false);
    form.CmdReS->setEnabled(false);
    form.Text5->setEnabled(false);
}

void ClearEntryPanel(Form1& form, records::Module1& module) {
    module.recordBuffer.fill(QString());
    for (toolkit::Control* c : form.Controls()) {
        if (!IsEntryField(c)) {
            continue;
        }
        if (c->kind() == Kind::TextBox) {
            dynamic_cast<TextControl*>(c)->SetText(QString());
        } else if (c->kind() == Kind::ComboBox) {
            dynamic_cast<ComboBox*>(c)->SetListIndex(-1);
        } else if (c->kind() == Kind::Label) {
            dynamic_cast<Label*>(c)->SetCaption(QString());
        }
    }
    form.Image1->ClearPicture();
}

// ---- Wiring ----------------------------------------------------------------------------

void Connect(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.Combo2, &ComboBox::Click, [f] { Combo2_Click(*f); });
    form.On(form.Command8, &CommandButton::clicked, [f] { Command8_Click(*f); });
    form.On(form.Text5, &TextBox::Change, [f] { Text5_Change(*f); });
    form.On(form.Text5, &TextBox::LostFocus, [f] { Text5_LostFocus(*f); });
    form.On(form.CmdSaveAll, &CommandButton::clicked, [f, m] { CmdSaveAll_Click(*f, *m); });
    form.On(form.CmdReS, &CommandButton::clicked, [f, m] { CmdReS_Click(*f, *m); });
    form.On(form.Command7, &CommandButton::clicked, [f, m] { Command7_Click(*f, *m); });
}

} // namespace entry
