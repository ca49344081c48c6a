#include "details/Details.h"

#include "app/Form1.h"
#include "app/ShownDog.h"
#include "core/Columns.h"
#include "core/Texts.h"
#include "details/DetailsDialog.h"
#include "records/DetailsOpening.h"

#include <QCoreApplication>
#include <QTabWidget>

namespace details {

std::optional<ChosenDog> CurrentDog(Form1& form) {
    const app::EntryPanel& entry = form.entryPanel();
    if (!entry.isHidden() && entry.resaveButton()->isEnabled() && entry.savedFileNumber()) {
        return ChosenDog{*entry.savedFileNumber(), entry.record()[core::NameColumn]};
    }
    const app::BrowsePanel& browse = form.browsePanel();
    if (!browse.isHidden()) {
        if (const app::ShownDog* shown = browse.shownDog()) {
            bool ok = false;
            const qint64 fileNumber = shown->record[core::FileNumberColumn].toLongLong(&ok);
            if (ok) {
                return ChosenDog{fileNumber, shown->record[core::NameColumn]};
            }
        }
    }
    return std::nullopt;
}

void onDetailsChosen(Form1& form) {
    const std::optional<ChosenDog> dog = CurrentDog(form);
    if (!dog) {
        form.MsgBox(QCoreApplication::translate("core", core::text::ChooseFirst));
        return;
    }
    ShowDetailsOf(form, dog->fileNumber);
}

void ShowDetailsOf(Form1& form, qint64 fileNumber, const char* page) {
    // The dog's full record and history, and what the Sale tab checks its picture against: of
    // the register's pictures, only the dogs that can share its picture, compared with it as the
    // pictures are now; on a server the copies of its pictures made the register's own.
    const records::SamePicture samePicture = records::SamePictureFiles(form.App.DataFolder);
    records::DetailsOpening opening =
        records::ReadDetailsOpening(form.App.DataFolder, fileNumber, samePicture);
    if (!opening.record) {
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    const records::DogRecord& record = *opening.record;
    // What the dog lacks before its sale document, as the fields show it.
    SaleCheckOf saleCheck = [dog = record, today = form.services().clock->Date(),
                             pictures = std::move(opening.pictures),
                             same = samePicture](const records::DogDetails& details) {
        records::DogRecord shown = dog;
        shown.details = details;
        return records::SaleCheck(shown, today, pictures, same);
    };
    DetailsDialog dialog(form.services(), form.App.DataFolder, record, &form,
                         std::move(opening.history), std::move(saleCheck));
    if (page) {
        auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("DetailsTabs"));
        QWidget* shown = dialog.findChild<QWidget*>(QString::fromLatin1(page));
        if (tabs && shown) {
            tabs->setCurrentWidget(shown);
        }
    }
    dialog.exec();
}

void Connect(Form1& form) {
    Form1* f = &form;
    form.On(form.menus().detailsAction(), &QAction::triggered, [f] { onDetailsChosen(*f); });
}

} // namespace details
