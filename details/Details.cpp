#include "details/Details.h"

#include "app/Form1.h"
#include "core/Failure.h"
#include "core/Texts.h"
#include "details/DetailsDialog.h"
#include "records/Details.h"

namespace details {

std::optional<ChosenDog> CurrentDog(Form1& form, const records::Module1& module) {
    if (!form.Frame1->isHidden() && form.CmdReS->isEnabled() && module.savedFileNumber) {
        return ChosenDog{*module.savedFileNumber,
                         module.savedColumns[std::size_t(records::NameColumn)]};
    }
    if (!form.Frame4->isHidden() && form.List1->ListCount() > 0) {
        const auto& shown = module.detailBuffer;
        bool ok = false;
        const qint64 fileNumber = shown[records::FileNumberColumn].toLongLong(&ok);
        if (ok) {
            return ChosenDog{fileNumber, shown[records::NameColumn]};
        }
    }
    return std::nullopt;
}

void MenDetails_Click(Form1& form, records::Module1& module) {
    const std::optional<ChosenDog> dog = CurrentDog(form, module);
    if (!dog) {
        form.MsgBox(QString::fromLatin1(core::text::ChooseFirst));
        return;
    }
    const std::optional<records::DogRecord> record =
        records::ReadDogRecord(form.App.Path, dog->fileNumber);
    if (!record) {
        form.MsgBox(QString::fromLatin1(core::text::DataChanged));
        return;
    }
    DetailsDialog dialog(form.services(), form.App.Path, *record, &form);
    dialog.exec();
}

void Connect(Form1& form, records::Module1& module) {
    Form1* f = &form;
    records::Module1* m = &module;
    form.On(form.MenDetails, &QAction::triggered, [f, m] { MenDetails_Click(*f, *m); });
}

} // namespace details
