/*
 * Opens the dog list window from the menu and turns the window's requests into actions on the main
 * form. One window per form is kept, found again by its object name, and its signals are connected
 * only when it is created. Each request runs inside Form1::Run. Showing a dog goes through
 * ShowDogFound, which drives the browse panel's own find and choose handlers. The print and sale
 * document requests then trigger the menus' actions for the dog shown, and do so only when it was
 * found.
 */
#include "doglist/DogList.h"

#include "app/BrowsePanel.h"
#include "app/Form1.h"
#include "app/Menus.h"
#include "browse/Browse.h"
#include "core/Texts.h"
#include "details/Details.h"
#include "doglist/DogListWindow.h"
#include "records/DogRecord.h"
#include "toolkit/WindowSize.h"

#include <QCoreApplication>
#include <exception>

namespace doglist {

namespace {

// Called inside a catch block: the failure reported as every handler's is.
std::function<void(const std::exception&)> reporterFor(Form1& form) {
    Form1* f = &form;
    // The exception argument is not used: std::current_exception takes the one being handled,
    // which is why this must run inside a catch block. Rethrowing it inside Run hands it to Run's
    // reporting.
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
    details::ShowDetailsOf(form, fileNumber);
}

} // namespace

DogListWindow* onDogListChosen(Form1& form) {
    // Found by the object name the window's constructor sets, so a second choice reuses the window
    // and its connections are not made twice.
    auto* window = form.findChild<DogListWindow*>(QStringLiteral("DogList"));
    if (!window) {
        Form1* f = &form;
        window = new DogListWindow(form.App.DataFolder, reporterFor(form), &form);
        toolkit::KeepSize(window, form.services().windowPlaces, QStringLiteral("doglist"));
        QObject::connect(window, &DogListWindow::showDog, &form,
                         [f](qint64 fileNumber, const QString& name) {
                             f->Run([&] { ShowDogFound(*f, fileNumber, name); });
                         });
        QObject::connect(window, &DogListWindow::showDetails, &form,
                         [f](qint64 fileNumber, const QString&) {
                             f->Run([&] { showDetails(*f, fileNumber); });
                         });
        // The dog shown on the browse panel, as Enter shows it, then printed by the menus'
        // own handlers for the dog shown.
        QObject::connect(window, &DogListWindow::printSheet, &form,
                         [f](qint64 fileNumber, const QString& name) {
                             f->Run([&] {
                                 if (ShowDogFound(*f, fileNumber, name)) {
                                     f->menus().printAction()->trigger();
                                 }
                             });
                         });
        QObject::connect(window, &DogListWindow::printCageCard, &form,
                         [f](qint64 fileNumber, const QString& name) {
                             f->Run([&] {
                                 if (ShowDogFound(*f, fileNumber, name)) {
                                     f->menus().cageCardAction()->trigger();
                                 }
                             });
                         });
        QObject::connect(window, &DogListWindow::saleDocument, &form,
                         [f](qint64 fileNumber, const QString& name) {
                             f->Run([&] {
                                 if (ShowDogFound(*f, fileNumber, name)) {
                                     f->menus().saleDocumentAction()->trigger();
                                 }
                             });
                         });
    }
    window->show();
    window->raise();
    window->activateWindow();
    // The list is read again each time the menu is chosen, not only when the window is created.
    window->reread();
    return window;
}

bool ShowDogFound(Form1& form, qint64 fileNumber, const QString& name) {
    // A dog is found by a keyword search for its name and then picked out of the results by file
    // number, since the search can return more than one row.
    form.onShowPanelChosen();
    app::BrowsePanel& panel = form.browsePanel();
    panel.keywordBox()->SetText(name);
    browse::onFindClicked(form, panel);
    const std::vector<core::RowRef>& rows = panel.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].fileNumber == fileNumber) {
            panel.resultList()->SetListIndex(int(i));
            browse::onResultClicked(form, panel);
            return true;
        }
    }
    // Another till deleted or renamed it since the list was read.
    form.MsgBox(QCoreApplication::translate("core", core::text::DataChanged));
    return false;
}

void Connect(Form1& form) {
    Form1* f = &form;
    form.On(form.menus().dogListAction(), &QAction::triggered, [f] { onDogListChosen(*f); });
}

} // namespace doglist
