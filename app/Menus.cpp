#include "app/Menus.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenuBar>

namespace app {

namespace {

QAction* item(QMenu* menu, const char* designName, const QString& text) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QString::fromLatin1(designName));
    return action;
}

QMenu* menu(QMenuBar* bar, const char* designName, const QString& title) {
    QMenu* m = bar->addMenu(title);
    m->setObjectName(QString::fromLatin1(designName));
    return m;
}

} // namespace

Menus::Menus(QMenuBar* bar) {
    // Alt with the underlined letter opens a menu; F1 and Ctrl+Q reach Help and Exit directly.
    m_fileMenu = menu(bar, "Menfile", QCoreApplication::translate("Menus", "&File"));
    m_exitAction = item(m_fileMenu, "MenExit", QCoreApplication::translate("Menus", "Exit"));
    m_exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_functionMenu = menu(bar, "MenFun", QCoreApplication::translate("Menus", "F&unction"));
    m_addPanelAction = item(m_functionMenu, "MenAdd", QCoreApplication::translate("Menus", "Add"));
    m_addPanelAction->setCheckable(true);
    m_showPanelAction =
        item(m_functionMenu, "Menshow", QCoreApplication::translate("Menus", "Show"));
    m_showPanelAction->setCheckable(true);

    // The dog's full record, then the register's own safety and output: backups, recovery,
    // export and printing.
    m_registerMenu = menu(bar, "MenRegister", QCoreApplication::translate("Menus", "&Register"));
    m_detailsAction =
        item(m_registerMenu, "MenDetails", QCoreApplication::translate("Menus", "Dog Details..."));
    m_detailsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_dogListAction =
        item(m_registerMenu, "MenDogList", QCoreApplication::translate("Menus", "Dog List..."));
    m_dogListAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_registerMenu->addSeparator();
    m_backUpAction =
        item(m_registerMenu, "MenBackUp", QCoreApplication::translate("Menus", "Back Up Now"));
    m_restoreAction = item(m_registerMenu, "MenRestore",
                           QCoreApplication::translate("Menus", "Restore Backup..."));
    m_registerMenu->addSeparator();
    m_recoverAction = item(m_registerMenu, "MenRecover",
                           QCoreApplication::translate("Menus", "Recover Deleted Dog..."));
    m_registerMenu->addSeparator();
    m_importAction = item(m_registerMenu, "MenImport",
                          QCoreApplication::translate("Menus", "Import from CSV..."));
    m_exportAction =
        item(m_registerMenu, "MenExport", QCoreApplication::translate("Menus", "Export to CSV..."));
    m_printAction = item(m_registerMenu, "MenPrint",
                         QCoreApplication::translate("Menus", "Print Dog Sheet..."));
    m_cageCardAction = item(m_registerMenu, "MenCageCard",
                            QCoreApplication::translate("Menus", "Print Cage Card..."));
    // What became of the shown dog's sale after it: its price put right, the dog taken back.
    m_registerMenu->addSeparator();
    m_correctSaleAction = item(m_registerMenu, "MenCorrectSale",
                               QCoreApplication::translate("Menus", "Correct Sale..."));
    m_takeBackAction =
        item(m_registerMenu, "MenTakeBack", QCoreApplication::translate("Menus", "Take Back..."));

    // What the shop hands out and keeps: the sale document, the register of the dogs bought and
    // sold, the stock and what it earned, the health treatments coming due, and the shop's
    // details on the documents.
    m_reportsMenu = menu(bar, "MenReports", QCoreApplication::translate("Menus", "Re&ports"));
    m_saleDocumentAction = item(m_reportsMenu, "MenSaleDocument",
                                QCoreApplication::translate("Menus", "Sale Document..."));
    m_salesRegisterAction =
        item(m_reportsMenu, "MenSalesRegister",
             QCoreApplication::translate("Menus", "Purchases and Sales Register..."));
    m_stockAction = item(m_reportsMenu, "MenStock",
                         QCoreApplication::translate("Menus", "Stock and Profit..."));
    m_vaccinationsDueAction =
        item(m_reportsMenu, "MenDue", QCoreApplication::translate("Menus", "Vaccinations Due..."));
    m_reportsMenu->addSeparator();
    m_shopAction =
        item(m_reportsMenu, "MenShop", QCoreApplication::translate("Menus", "Shop Details..."));

    m_helpMenu = menu(bar, "MenHelp", QCoreApplication::translate("Menus", "&Help"));
    m_helpAction = item(m_helpMenu, "Menmyhelp", QCoreApplication::translate("Menus", "Help"));
    m_helpAction->setShortcut(QKeySequence(Qt::Key_F1));

    markEntryPanelShown();
}

void Menus::markEntryPanelShown() {
    m_addPanelAction->setChecked(true);
    m_showPanelAction->setChecked(false);
}

void Menus::markBrowsePanelShown() {
    m_showPanelAction->setChecked(true);
    m_addPanelAction->setChecked(false);
}

} // namespace app
