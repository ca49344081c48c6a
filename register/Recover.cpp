/*
 * Recover menu handler. It lists the deleted dogs from vault::DeletedDogs with file number, name
 * and deletion moment, and lets the user choose one through the row chooser. It then asks
 * vault::RecoverDog to restore that dog by its archive id and reports each of the three outcomes.
 * The list is read before the choice is made, so by the time of recovery the number may be taken
 * or the dog no longer kept, and the outcomes cover both cases.
 */
#include "register/Recover.h"

#include "app/Form1.h"
#include "records/DogTable.h"
#include "vault/Recovery.h"

#include <QCoreApplication>
#include <QDateTime>

using records::DogTable;

namespace reg {

// The moment is shown to the second in 24-hour time, with date first so the column sorts as text.
QString DeletionMomentText(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void onRecoverChosen(Form1& form) {
    // Read and closed again before the list waits on the assistant, so no lock is held.
    const std::vector<records::DeletedDog> dogs = vault::DeletedDogs(form.App.DataFolder);
    if (dogs.empty()) {
        form.MsgBox(
            QCoreApplication::translate("register", "There are no deleted dogs to recover."));
        return;
    }
    QVector<QStringList> rows;
    rows.reserve(qsizetype(dogs.size()));
    for (const records::DeletedDog& dog : dogs) {
        rows.push_back(
            {QString::number(dog.fileNumber), dog.name, DeletionMomentText(dog.deletedAt)});
    }
    const int chosen = form.services().rowChooser->ChooseRow(
        &form, QCoreApplication::translate("register", "Recover Deleted Dog"),
        {QCoreApplication::translate("register", "File number"),
         QCoreApplication::translate("register", "Name"),
         QCoreApplication::translate("register", "Deleted on")},
        rows, QCoreApplication::translate("register", "Recover"));
    // A negative index means the choice was cancelled, and an index past the list is ignored the
    // same way.
    if (chosen < 0 || std::size_t(chosen) >= dogs.size()) {
        return;
    }
    const records::DeletedDog& dog = dogs[std::size_t(chosen)];
    // The dog is recovered by its archive id. The file number is only shown in the messages.
    const DogTable::Recovery result = vault::RecoverDog(form.App.DataFolder, dog.archiveId);
    const QString number = QString::number(dog.fileNumber);
    switch (result) {
    case DogTable::Recovery::Recovered:
        form.MsgBox(QCoreApplication::translate("register", "File_num:") + number +
                    QCoreApplication::translate("register", ":Recovered!"));
        break;
    // Another dog now holds this file number, so the recovery is refused rather than giving two
    // dogs one number.
    case DogTable::Recovery::NumberTaken:
        form.MsgBox(QCoreApplication::translate(
                        "register", "File_num:%1 is already in the register, so the deleted dog "
                                    "was not recovered. Nothing was changed.")
                        .arg(number));
        break;
    // The kept copy went away between the listing and the choice, so there is nothing to restore.
    case DogTable::Recovery::NotKept:
        form.MsgBox(QCoreApplication::translate(
                        "register", "File_num:%1 is no longer among the deleted dogs. Nothing "
                                    "was changed.")
                        .arg(number));
        break;
    }
}

} // namespace reg
