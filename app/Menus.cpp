#include "app/Menus.h"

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
    m_fileMenu = menu(bar, "Menfile", QStringLiteral("&File"));
    m_exitAction = item(m_fileMenu, "MenExit", QStringLiteral("Exit"));
    m_exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    m_functionMenu = menu(bar, "MenFun", QStringLiteral("F&unction"));
    m_addPanelAction = item(m_functionMenu, "MenAdd", QStringLiteral("Add"));
    m_addPanelAction->setCheckable(true);
    m_showPanelAction = item(m_functionMenu, "Menshow", QStringLiteral("Show"));
    m_showPanelAction->setCheckable(true);

    // The dog's full record, then the register's own safety and output: backups, recovery,
    // export and printing.
    m_registerMenu = menu(bar, "MenRegister", QStringLiteral("&Register"));
    m_detailsAction = item(m_registerMenu, "MenDetails", QStringLiteral("Dog Details..."));
    m_detailsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    m_dogListAction = item(m_registerMenu, "MenDogList", QStringLiteral("Dog List..."));
    m_dogListAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_registerMenu->addSeparator();
    m_backUpAction = item(m_registerMenu, "MenBackUp", QStringLiteral("Back Up Now"));
    m_restoreAction = item(m_registerMenu, "MenRestore", QStringLiteral("Restore Backup..."));
    m_registerMenu->addSeparator();
    m_recoverAction = item(m_registerMenu, "MenRecover", QStringLiteral("Recover Deleted Dog..."));
    m_registerMenu->addSeparator();
    m_importAction = item(m_registerMenu, "MenImport", QStringLiteral("Import from CSV..."));
    m_exportAction = item(m_registerMenu, "MenExport", QStringLiteral("Export to CSV..."));
    m_printAction = item(m_registerMenu, "MenPrint", QStringLiteral("Print Dog Sheet..."));

    // What the shop hands out and keeps: the sale document, the register of the dogs bought and
    // sold, the stock and what it earned, the health treatments coming due, and the shop's
    // details on the documents.
    m_reportsMenu = menu(bar, "MenReports", QStringLiteral("Re&ports"));
    m_saleDocumentAction =
        item(m_reportsMenu, "MenSaleDocument", QStringLiteral("Sale Document..."));
    m_salesRegisterAction =
        item(m_reportsMenu, "MenSalesRegister", QStringLiteral("Purchases and Sales Register..."));
    m_stockAction = item(m_reportsMenu, "MenStock", QStringLiteral("Stock and Profit..."));
    m_vaccinationsDueAction = item(m_reportsMenu, "MenDue", QStringLiteral("Vaccinations Due..."));
    m_reportsMenu->addSeparator();
    m_shopAction = item(m_reportsMenu, "MenShop", QStringLiteral("Shop Details..."));

    m_helpMenu = menu(bar, "MenHelp", QStringLiteral("&Help"));
    m_helpAction = item(m_helpMenu, "Menmyhelp", QStringLiteral("Help"));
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
