#pragma once

#include "toolkit/CommonDialog.h"
#include "toolkit/Controls.h"
#include "toolkit/Services.h"

#include <QAction>
#include <QMainWindow>
#include <QTimer>
#include <QVector>
#include <functional>

// The one window of Ziduvo: the entry panel ("Add") and the browse panel ("Show") in the
// same place, the menus, the clock, help and the hover highlight of the browse buttons.
// The controls keep their design names; the entry, browse and sale handlers work on them
// directly.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(toolkit::Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // Every control once, in the window's own control order.
    const QVector<toolkit::Control*>& Controls() const { return m_controls; }
    toolkit::Control* Control(const QString& name) const;

    // Shows a message box captioned with the program title.
    toolkit::Answer MsgBox(const QString& text, toolkit::Buttons buttons = toolkit::Buttons::Ok);

    // Runs one event handler: a failure that it does not handle itself ends the handler and
    // is reported to the assistant with its number and description; the program goes on.
    void Run(const std::function<void()>& handler);

    // Connects a control's event to a handler through Run.
    template <typename Sender, typename Signal>
    void On(Sender* sender, Signal signal, std::function<void()> handler) {
        connect(sender, signal, this, [this, handler = std::move(handler)] { Run(handler); });
    }

    toolkit::Services& services() { return m_services; }
    // The help document in the program folder.
    QString HelpFilePath() const;
    // Empties the result list and the report (entries, description, picture, sale status),
    // as after a deletion or leaving the sale frame: any listing shown is stale.
    void EmptyReport();
    toolkit::AppProperties App;

    // Load step and the handlers of the window itself.
    void Form_Load();
    void MenAdd_Click();
    void Menshow_Click();
    void MenExit_Click();
    void Menmyhelp_Click();
    void Timer1_Timer();
    void Frame6_MouseMove();
    void Frame7_MouseMove();
    void HoverButton_MouseMove(toolkit::CommandButton* button);

    // Empties the browse panel and goes back to the find frame, as "Ok(Cancel)" does: no
    // results, no report, no keyword, "ALL" enabled.
    void ClearBrowsePanel();

    // Top level
    toolkit::CommonDialog* CommonDialog1 = nullptr;
    QTimer* Timer1 = nullptr;
    toolkit::Frame* Frame4 = nullptr;
    toolkit::Frame* Frame1 = nullptr;

    // Browse panel
    toolkit::Frame* Frame5 = nullptr;
    toolkit::Label* Label9 = nullptr;
    toolkit::ListBox* List1 = nullptr;
    toolkit::MemoBox* Text6 = nullptr;
    toolkit::Image* Image2 = nullptr;
    toolkit::Label* Label4 = nullptr;
    toolkit::Frame* Frame6 = nullptr;
    toolkit::Label* Label6 = nullptr;
    toolkit::TextBox* Text7 = nullptr;
    toolkit::CommandButton* CmdFind = nullptr;
    toolkit::CommandButton* CmdSelall = nullptr;
    toolkit::ListBox* List2 = nullptr;
    toolkit::CommandButton* Command1 = nullptr;
    toolkit::CommandButton* Command2 = nullptr;
    toolkit::CommandButton* Command3 = nullptr;
    toolkit::Frame* Frame7 = nullptr;
    toolkit::Label* Label10 = nullptr;
    toolkit::TextBox* Text9 = nullptr;
    toolkit::CommandButton* Command4 = nullptr;
    toolkit::CommandButton* Command5 = nullptr;
    toolkit::CommandButton* Command6 = nullptr;
    toolkit::Label* Label5 = nullptr;

    // Entry panel
    toolkit::Frame* Frame2 = nullptr;
    QVector<toolkit::Label*> Label1; // field captions, index 0 to 10
    toolkit::TextBox* Text1 = nullptr;
    toolkit::ComboBox* Combo2 = nullptr;
    toolkit::ComboBox* Combo1 = nullptr;
    toolkit::ComboBox* Combo5 = nullptr;
    toolkit::ComboBox* Combo3 = nullptr;
    toolkit::ComboBox* Combo4 = nullptr;
    toolkit::TextBox* Text2 = nullptr;
    toolkit::TextBox* Text3 = nullptr;
    toolkit::TextBox* Text8 = nullptr;
    toolkit::Label* Label7 = nullptr;
    toolkit::Label* Label8 = nullptr;
    toolkit::Frame* Frame3 = nullptr;
    toolkit::CommandButton* CmdSaveAll = nullptr;
    toolkit::CommandButton* CmdReS = nullptr;
    toolkit::CommandButton* Command7 = nullptr;
    toolkit::Label* Label2 = nullptr;
    toolkit::MemoBox* Text4 = nullptr;
    toolkit::Line* Line1 = nullptr;
    toolkit::Line* Line2 = nullptr;
    toolkit::Label* Label3 = nullptr;
    toolkit::TextBox* Text5 = nullptr;
    toolkit::CommandButton* Command8 = nullptr;
    toolkit::Image* Image1 = nullptr;

    // Menus
    QMenu* Menfile = nullptr;
    QAction* MenExit = nullptr;
    QMenu* MenFun = nullptr;
    QAction* MenAdd = nullptr;
    QAction* Menshow = nullptr;
    QMenu* MenRegister = nullptr;
    QAction* MenDetails = nullptr;
    QAction* MenBackUp = nullptr;
    QAction* MenRestore = nullptr;
    QAction* MenRecover = nullptr;
    QAction* MenExport = nullptr;
    QAction* MenPrint = nullptr;
    QMenu* MenHelp = nullptr;
    QAction* Menmyhelp = nullptr;

private:
    template <typename T> T* add(T* control);
    void buildBrowsePanel(QWidget* area);
    void buildEntryPanel(QWidget* area);
    void buildMenus();
    void setTabOrderByTabIndex();
    void wireWindowEvents();

    toolkit::Services& m_services;
    QVector<toolkit::Control*> m_controls;
};
