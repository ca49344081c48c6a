#include "register/Export.h"

#include "app/Form1.h"
#include "vault/Export.h"

#include <QDir>

namespace reg {

void onExportChosen(Form1& form) {
    const QString suggested =
        form.App.Path + QDir::separator() +
        QStringLiteral("dogs-%1.csv")
            .arg(form.services().clock->Date().toString(QStringLiteral("yyyy-MM-dd")));
    QString fileName;
    if (!form.services().saveChooser->ChooseSaveFile(&form, QStringLiteral("Export to CSV"),
                                                     QStringLiteral("CSV files|*.csv|All files|*"),
                                                     suggested, &fileName)) {
        return;
    }
    const qint64 dogs = vault::ExportDogs(form.App.Path, fileName);
    form.MsgBox(
        QStringLiteral("Exported %1 dogs to %2").arg(dogs).arg(QDir::toNativeSeparators(fileName)));
}

} // namespace reg
