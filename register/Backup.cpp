/*
 * Backup steps of the window. Now turns the window's clock into one whole-second moment, and the
 * start-up backup runs through it. A backup made by hand is refused with a message when the
 * register is shared on a PostgreSQL server. Both menu actions are wired through form.On with
 * lambdas that hold the window's address.
 */
#include "register/Backup.h"

#include "app/Form1.h"
#include "register/Restore.h"
#include "store/Engine.h"
#include "store/Record.h"
#include "store/RegisterConf.h"
#include "vault/Backups.h"

#include <QCoreApplication>

namespace reg {

QDateTime Now(Form1& form) {
    toolkit::Clock* clock = form.services().clock;
    const QDate date = clock->Date();
    const QTime time = clock->Time();
    // Milliseconds are dropped, so 10:15:42.731 becomes 10:15:42, and every backup moment is a
    // whole second.
    return QDateTime(date, QTime(time.hour(), time.minute(), time.second()));
}

void BackUpAtStart(Form1& form) {
    // Run is where a failure of the backup is reported, so start-up goes on after a failed backup.
    form.Run([&form] { vault::BackUpIfDue(form.App.DataFolder, Now(form)); });
}

bool SaidServerBacksUp(Form1& form) {
    const auto settings = store::ReadRegisterConf(form.App.DataFolder);
    // With no register configuration read, the register is not on a server and the caller goes on
    // to back it up itself.
    if (!settings) {
        return false;
    }
    form.MsgBox(QCoreApplication::translate(
                    "register", "The register is shared on the PostgreSQL server: %1. Backups of "
                                "a shared register are made and restored with the server's own "
                                "tools (pg_dump), not by this program. Nothing was changed.")
                    .arg(settings->describe()));
    return true;
}

void onBackUpChosen(Form1& form) {
    if (SaidServerBacksUp(form)) {
        return;
    }
    // MakeBackup fills in the count of pictures it left out, and PicturesLeftOut turns that count
    // into the tail of the message.
    int skipped = 0;
    const QString folder =
        vault::MakeBackup(form.App.DataFolder, Now(form), vault::BackupKind::ByHand, &skipped);
    form.MsgBox(QCoreApplication::translate("register", "Backup made: ") + folder +
                vault::PicturesLeftOut(skipped));
}

void ConnectBackups(Form1& form) {
    // The lambdas run later, when the actions are triggered, so they keep the window's address
    // rather than anything local to this call.
    Form1* f = &form;
    form.On(form.menus().backUpAction(), &QAction::triggered, [f] { onBackUpChosen(*f); });
    form.On(form.menus().restoreAction(), &QAction::triggered, [f] { onRestoreChosen(*f); });
}

} // namespace reg
