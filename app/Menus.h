#pragma once

#include <QAction>
#include <QMenu>

class QMenuBar;

namespace app {

// The window's menus. Each keeps its design name as its objectName:
//   Menfile fileMenu: MenExit exitAction
//   MenFun functionMenu: MenAdd addPanelAction ("Add"), Menshow showPanelAction ("Show")
//   MenRegister registerMenu: MenDetails detailsAction ("Dog Details..."), MenDogList
//          dogListAction ("Dog List..."), MenBackUp
//          backUpAction, MenRestore restoreAction,
//          MenRecover recoverAction, MenImport importAction, MenExport exportAction, MenPrint
//          printAction, MenCageCard cageCardAction, MenCorrectSale correctSaleAction, MenTakeBack
//          takeBackAction
//   MenReports reportsMenu: MenSaleDocument saleDocumentAction, MenSalesRegister
//          salesRegisterAction, MenStock stockAction, MenDue vaccinationsDueAction,
//          MenShop shopAction
//   MenHelp helpMenu: Menmyhelp helpAction
class Menus {
public:
    explicit Menus(QMenuBar* bar);

    QMenu* fileMenu() const { return m_fileMenu; }
    QAction* exitAction() const { return m_exitAction; }
    QMenu* functionMenu() const { return m_functionMenu; }
    QAction* addPanelAction() const { return m_addPanelAction; }
    QAction* showPanelAction() const { return m_showPanelAction; }
    QMenu* registerMenu() const { return m_registerMenu; }
    QAction* detailsAction() const { return m_detailsAction; }
    QAction* dogListAction() const { return m_dogListAction; }
    QAction* backUpAction() const { return m_backUpAction; }
    QAction* restoreAction() const { return m_restoreAction; }
    QAction* recoverAction() const { return m_recoverAction; }
    QAction* importAction() const { return m_importAction; }
    QAction* exportAction() const { return m_exportAction; }
    QAction* printAction() const { return m_printAction; }
    QAction* cageCardAction() const { return m_cageCardAction; }
    QAction* correctSaleAction() const { return m_correctSaleAction; }
    QAction* takeBackAction() const { return m_takeBackAction; }
    QMenu* reportsMenu() const { return m_reportsMenu; }
    QAction* saleDocumentAction() const { return m_saleDocumentAction; }
    QAction* salesRegisterAction() const { return m_salesRegisterAction; }
    QAction* stockAction() const { return m_stockAction; }
    QAction* vaccinationsDueAction() const { return m_vaccinationsDueAction; }
    QAction* shopAction() const { return m_shopAction; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QAction* helpAction() const { return m_helpAction; }

    // Ticks "Add" or "Show" in the Function menu, whichever panel is in view.
    void markEntryPanelShown();
    void markBrowsePanelShown();

private:
    QMenu* m_fileMenu = nullptr;
    QAction* m_exitAction = nullptr;
    QMenu* m_functionMenu = nullptr;
    QAction* m_addPanelAction = nullptr;
    QAction* m_showPanelAction = nullptr;
    QMenu* m_registerMenu = nullptr;
    QAction* m_detailsAction = nullptr;
    QAction* m_dogListAction = nullptr;
    QAction* m_backUpAction = nullptr;
    QAction* m_restoreAction = nullptr;
    QAction* m_recoverAction = nullptr;
    QAction* m_importAction = nullptr;
    QAction* m_exportAction = nullptr;
    QAction* m_printAction = nullptr;
    QAction* m_cageCardAction = nullptr;
    QAction* m_correctSaleAction = nullptr;
    QAction* m_takeBackAction = nullptr;
    QMenu* m_reportsMenu = nullptr;
    QAction* m_saleDocumentAction = nullptr;
    QAction* m_salesRegisterAction = nullptr;
    QAction* m_stockAction = nullptr;
    QAction* m_vaccinationsDueAction = nullptr;
    QAction* m_shopAction = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_helpAction = nullptr;
};

} // namespace app
