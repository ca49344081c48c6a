/*
 * Lets the assistant pick a CSV or text file from the menu action and opens the import window on
 * its bytes, read whole into memory. A file that cannot be opened throws a core::Failure naming
 * it. A cancelled choice opens nothing, and so does a first reading cancelled in the window's
 * constructor.
 */
#include "importer/Importer.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "importer/ImportDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace importer {

void onImportChosen(Form1& form) {
    QString fileName;
    if (!form.services().fileChooser->ChooseFile(
            &form, QCoreApplication::translate("importer", "CSV files|*.csv;*.txt|All files|*"),
            &fileName)) {
        return;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw core::Failure(
            core::err::PathFileAccess,
            QCoreApplication::translate("importer", "The file %1 could not be read: %2")
                .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    }
    ImportDialog dialog(form.services(), form.App.DataFolder, file.readAll(), &form);
    if (dialog.planned()) {
        dialog.exec();
    }
}

void Connect(Form1& form) {
    Form1* f = &form;
    form.On(form.menus().importAction(), &QAction::triggered, [f] { onImportChosen(*f); });
}

} // namespace importer
