#pragma once

#include "app/BrowsePanel.h"
#include "app/EntryPanel.h"
#include "app/Menus.h"
#include "toolkit/CommonDialog.h"
#include "toolkit/Controls.h"
#include "toolkit/Services.h"

#include <QMainWindow>
#include <QTimer>
#include <QVector>
#include <functional>
#include <memory>

// The one window of Ziduvo: the entry panel ("Add") and the browse panel ("Show") in the same
// place, and the menus. The panels own their controls; the window keeps what the whole window
// does: switching panels, the clock, help, the hover highlight of the browse buttons, and
// running every handler so that a failure reaches the assistant as a message.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    // The whole window at once.
    explicit Form1(toolkit::Services& services, QWidget* parent = nullptr);
    // The window without its panels and menus, of its title and the size of its panels, so
    // that it can go on screen while build() adds them.
    struct Empty {};
    Form1(toolkit::Services& services, Empty);
    ~Form1() override;
    // Adds the panels and the menus to an empty window, once.
    void build();

    app::EntryPanel& entryPanel() const { return *m_entryPanel; }
    app::BrowsePanel& browsePanel() const { return *m_browsePanel; }
    app::Menus& menus() const { return *m_menus; }
    // The file chooser and help, with the picture chosen last.
    toolkit::CommonDialog& commonDialog() { return *m_commonDialog; }
    // The clock that ticks once a second.
    QTimer& clockTimer() { return *m_clockTimer; }

    // Every control once, in the window's own control order; a control by its design name.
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
    toolkit::AppProperties App;

    // The window's own handlers: the Function menu, File Exit, Help, the clock.
    void onAddPanelChosen();
    void onShowPanelChosen();
    void onExitChosen();
    void onHelpChosen();
    void onClockTick();

protected:
    // Keeps where the window was left, for the next start.
    void closeEvent(QCloseEvent* event) override;

private:
    void setUpFrame();
    void setTabOrderByTabIndex();
    void wireWindowEvents();
    void onButtonHovered(toolkit::CommandButton* button);
    void onFrameHovered(const QVector<toolkit::CommandButton*>& buttons);

    toolkit::Services& m_services;
    std::unique_ptr<toolkit::CommonDialog> m_commonDialog;
    QTimer* m_clockTimer = nullptr;
    app::BrowsePanel* m_browsePanel = nullptr;
    app::EntryPanel* m_entryPanel = nullptr;
    std::unique_ptr<app::Menus> m_menus;
    QVector<toolkit::Control*> m_controls;
};
