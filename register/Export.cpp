/*
 * Export menu handler. It suggests a dated CSV name in the data folder, asks the save chooser for
 * the file, and has vault::ExportDogs write every dog, then reports the count ExportDogs returns.
 */
#include "register/Export.h"

#include "app/Form1.h"
#include "vault/Export.h"

#include <QCoreApplication>
#include <QDir>

namespace reg {

void onExportChosen(Form1& form) {
    // The name carries the clock's date as yyyy-MM-dd, so exports made on different days are
    // offered different files.
    const QString suggested =
        form.App.DataFolder + QDir::separator() +
        QStringLiteral("dogs-%1.csv")
            .arg(form.services().clock->Date().toString(QStringLiteral("yyyy-MM-dd")));
    QString fileName;
    if (!form.services().saveChooser->ChooseSaveFile(
            &form, QCoreApplication::translate("register", "Export to CSV"),
            QCoreApplication::translate("register", "CSV files|*.csv|All files|*"), suggested,
            &fileName)) {
        // When the chooser is cancelled, nothing is written and no message is shown.
        return;
    }
    const qint64 dogs = vault::ExportDogs(form.App.DataFolder, fileName);
    form.MsgBox(QCoreApplication::translate("register", "Exported %1 dogs to %2")
                    .arg(dogs)
                    .arg(QDir::toNativeSeparators(fileName)));
}

} // namespace reg
