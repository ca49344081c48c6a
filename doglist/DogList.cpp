#include "doglist/DogList.h"

#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "app/Menus.h"
#include "browse/Browse.h"
#include "core/Texts.h"
#include "details/DetailsDialog.h"
#include "doglist/DogListWindow.h"
#include "records/Details.h"

#include <QCoreApplication>
#include <exception>

namespace doglist {

namespace {

// Called inside a catch block: the failure reported as every handler's is.
std::function<void(const std::exception&)> reporterFor(Form1& form) {
    Form1* f = &form;
    return [f](const std::exception&) {
        const std::exception_ptr failure = std::current_exception();
        f->Run([failure] {
            if (failure) {
                std::rethrow_exception(failure);
            }
        });
    };
}

void showDetails(Form1& form, qint64 fileNumber) {
    const std::optional<records::DogRecord> record =
        records::ReadDogRecord(form.App.Path, fileNumber);
    if (!record) {
        form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
        return;
    }
    details::DetailsDialog dialog(form.services(), form.App.Path, *record, &form);
    dialog.exec();
}

} // namespace

DogListWindow* onDogListChosen(Form1& form) {
    auto* window = form.findChild<DogListWindow*>(QStringLiteral("DogList"));
    if (!window) {
        Form1* f = &form;
        window = new DogListWindow(form.App.Path, reporterFor(form), &form);
        QObject::connect(window, &DogListWindow::showDog, &form,
                         [f](qint64 fileNumber, const QString& name) {
                             f->Run([&] { ShowDogFound(*f, fileNumber, name); });
                         });
        QObject::connect(window, &DogListWindow::showDetails, &form,
                         [f](qint64 fileNumber, const QString&) {
                             f->Run([&] { showDetails(*f, fileNumber); });
                         });
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->reread();
    return window;
}

void ShowDogFound(Form1& form, qint64 fileNumber, const QString& name) {
    form.onShowPanelChosen();
    app::BrowsePanel& panel = form.browsePanel();
    panel.keywordBox()->SetText(name);
    browse::onFindClicked(form, panel);
    const std::vector<core::RowRef>& rows = panel.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].fileNumber == fileNumber) {
            panel.resultList()->SetListIndex(int(i));
            browse::onResultClicked(form, panel);
            return;
        }
    }
    // Another till deleted or renamed it since the list was read.
    form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
}

void Connect(Form1& form) {
    Form1* f = &form;
    form.On(form.menus().dogListAction(), &QAction::triggered, [f] { onDogListChosen(*f); });
}

} // namespace doglist
