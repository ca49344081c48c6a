/*
 * Restores the register and pictures from a backup the assistant picks. onRestoreChosen lists the
 * backups in the data folder and lets the backup chooser pick one from that list or another folder
 * by hand. It then asks for confirmation, checks the backup, replaces the register
 * (ReplaceRegister returns the folder where the previous state is kept) and restores the pictures.
 * Once the register is replaced, the entry panel's saved dog and the browse panel's listing are
 * dropped whether the pictures come back or not. A scope guard does this on the failure path and a
 * direct call does it on success.
 */
#include "register/Restore.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "records/DogTable.h"
#include "register/Backup.h"
#include "store/Paths.h"
#include "store/Record.h"
#include "vault/Backups.h"
#include "vault/Restore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

using core::Failure;
namespace err = core::err;

namespace reg {

namespace {

// The full path of the register file inside folder, joined with the platform's separator.
QString registerIn(const QString& folder) {
    return folder + QDir::separator() + QString::fromLatin1(store::RegisterFileName);
}

} // namespace

void onRestoreChosen(Form1& form) {
    if (SaidServerBacksUp(form)) {
        return;
    }
    toolkit::Services& services = form.services();
    // Without a backup chooser no dialog can be shown, so this is an internal failure rather than
    // a cancel.
    if (!services.backupChooser) {
        throw Failure(err::Internal, QCoreApplication::translate(
                                         "register", "The restore dialog is not available"));
    }
    const QString dataFolder = form.App.DataFolder;
    const std::vector<vault::Backup> backups = vault::ListBackups(dataFolder);
    QVector<toolkit::BackupListing> listings;
    // The moment is read once, so every listing is compared with the same now. The last field
    // marks backups dated after it.
    const QDateTime now = Now(form);
    for (const vault::Backup& backup : backups) {
        listings.push_back({backup.madeAt, vault::DogsInBackup(backup.folder), backup.automatic,
                            backup.beforeRestore, backup.madeAt > now});
    }
    const toolkit::BackupChoice choice = services.backupChooser->ChooseBackup(&form, listings);
    QString folder;
    switch (choice.kind) {
    case toolkit::BackupChoice::Cancelled:
        return;
    case toolkit::BackupChoice::Listed:
        // An index outside the list, such as -1 or 5 when there are 5 backups, is treated like a
        // cancel rather than read out of range.
        if (choice.index < 0 || std::size_t(choice.index) >= backups.size()) {
            return;
        }
        folder = backups[std::size_t(choice.index)].folder;
        break;
    case toolkit::BackupChoice::OtherFolder:
        // ChooseFolder fills folder and returns false when the assistant gives none.
        if (!services.backupChooser->ChooseFolder(&form, &folder)) {
            return;
        }
        break;
    }
    // The chosen folder is described again here, so a folder picked by hand also gets its madeAt
    // for the question.
    const vault::Backup chosen = vault::DescribeBackup(folder);
    if (form.MsgBox(QCoreApplication::translate(
                        "register", "Restore the register and pictures from the backup of %1? The "
                                    "current register is backed up first.")
                        .arg(toolkit::BackupMomentText(chosen.madeAt)),
                    toolkit::Buttons::YesNo) != toolkit::Answer::Yes) {
        return;
    }
    // The check comes after the question and before any change to the data folder.
    vault::CheckBackup(chosen.folder, dataFolder);
    // This is tested before the replace. With no register in the data folder, what ReplaceRegister
    // keeps aside is only the pictures, and the message below says so.
    const bool lost = !QFileInfo::exists(registerIn(dataFolder));
    const QString before = vault::ReplaceRegister(dataFolder, chosen.folder, Now(form));
    const QString kept =
        lost ? QCoreApplication::translate("register", "The pictures as they were are kept in: %1")
                   .arg(before)
             : QCoreApplication::translate("register", "The register as it was is kept in: %1")
                   .arg(before);
    // From here on any listing is stale, whether the pictures come back or not; so is the row
    // the entry panel's last Save added, which "ReS" would otherwise write over.
    const auto forgetListing = [&] {
        form.entryPanel().forgetSavedDog();
        form.browsePanel().clear();
    };
    // If RestorePictures throws, the guard still forgets the listing as the exception leaves the
    // function.
    auto onFailure = qScopeGuard(forgetListing);
    int skipped = 0;
    try {
        skipped = vault::RestorePictures(dataFolder, chosen.folder);
    } catch (const Failure& failure) {
        // The register is the backup's already: say so, and what is missing.
        throw Failure(failure.number(),
                      QCoreApplication::translate(
                          "register", "The register was restored from the backup %1, but not all "
                                      "of its pictures: %2\n%3")
                          .arg(chosen.folder, failure.description(), kept));
    }
    // On success the guard is dismissed and the forgetting is done directly, so it happens before
    // the final message box.
    onFailure.dismiss();
    forgetListing();
    // PicturesLeftOut is given the count of pictures RestorePictures skipped.
    form.MsgBox(QCoreApplication::translate("register", "Backup restored: %1\n%2")
                    .arg(chosen.folder, kept) +
                vault::PicturesLeftOut(skipped));
}

} // namespace reg
