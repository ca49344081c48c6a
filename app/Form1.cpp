/*
 * Runs the main window: it holds the browse and entry panels in one grid cell so they overlap, and
 * the menus show one and hide the other. One constructor builds everything at once. The other,
 * taking Empty, only sets up the frame and leaves build() for later, and build() ignores a second
 * call. The window restores its place from the window-place store when made and writes it back on
 * close, but only once built. A one-second timer pushes the clock's date and time into the entry
 * panel, and hover events colour the browse panel's buttons. Run wraps a handler so a thrown
 * std::exception is shown through the message-box service.
 */
#include "app/Form1.h"

#include "core/Names.h"
#include "toolkit/Failures.h"
#include "toolkit/Language.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLocale>
#include <QMenuBar>
#include <QRegularExpression>
#include <algorithm>

using namespace toolkit;

namespace {

// The locale's time form with hours, minutes and seconds, without the time zone.
QString timeOfDayFormat(const QLocale& locale) {
    // A locale's long time form, with each run of t (the time-zone field in Qt's format) removed
    // along with its brackets and leading spaces. "HH:mm:ss t" becomes "HH:mm:ss".
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return format.trimmed();
}

// The window starts 10 px larger each way than a panel, for the grid's 5-px margin on each side.
constexpr int PanelWidth = app::PanelDesignSize.width();
constexpr int PanelHeight = app::PanelDesignSize.height();

// The name the main window's place is kept under.
const QString PlaceName = QStringLiteral("main");

} // namespace

Form1::Form1(Services& services, QWidget* parent) : QMainWindow(parent), m_services(services) {
    setUpFrame();
    build();
}

// Leaves out the panels, menus and timer; build() must follow before the window is usable.
Form1::Form1(Services& services, Empty) : QMainWindow(nullptr), m_services(services) {
    setUpFrame();
}

void Form1::setUpFrame() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ziduvo"));
    App.DataFolder = m_services.dataFolder;
    App.HelpFile = HelpFilePath();
    resize(PanelWidth + 10, PanelHeight + 10);
    // Where the assistant left the window last time: a place on a screen no longer there is
    // brought back onto one by Qt.
    if (m_services.windowPlaces) {
        const QByteArray place = m_services.windowPlaces->Read(PlaceName);
        // An empty value means no place was stored, so the size set above stands.
        if (!place.isEmpty()) {
            restoreGeometry(place);
        }
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // A window whose build() never ran has no entry panel, and its place is not written.
    if (m_services.windowPlaces && m_entryPanel) {
        m_services.windowPlaces->Write(PlaceName, saveGeometry());
    }
    QMainWindow::closeEvent(event);
}

void Form1::build() {
    // Building twice would make a second pair of panels, so a built window returns at once.
    if (m_entryPanel) {
        return;
    }
    m_commonDialog = std::make_unique<CommonDialog>(m_services, this);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    m_clockTimer->setInterval(1000);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(area);

    // Both panels fill the window, in the same place, never smaller than designed.
    m_browsePanel = new app::BrowsePanel(area);
    m_browsePanel->setGeometry(5, 5, PanelWidth, PanelHeight);
    m_entryPanel = new app::EntryPanel(area);
    m_entryPanel->setGeometry(5, 5, PanelWidth, PanelHeight);
    // Both panels go in cell 0,0, so each fills the client area over the other and never shrinks
    // below its design size.
    auto* layout = new QGridLayout(area);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    for (QWidget* panel :
         {static_cast<QWidget*>(m_browsePanel), static_cast<QWidget*>(m_entryPanel)}) {
        panel->setMinimumSize(app::PanelDesignSize);
        layout->addWidget(panel, 0, 0);
    }
    // The browse panel's controls come first, so a name found in both panels resolves to the
    // browse panel's control.
    m_controls << m_browsePanel->controls() << m_entryPanel->controls();
    // The browse panel lies above the entry panel.
    m_browsePanel->raise();

    m_menus = std::make_unique<app::Menus>(menuBar());
    setTabOrderByTabIndex();
    wireWindowEvents();
    if (isVisible()) {
        // A window already on screen shows what is added to it only when told to.
        area->show();
        menuBar()->show();
    }
    // The timer starts only after the panels exist and its timeout is connected, so the first tick
    // finds the entry panel.
    m_clockTimer->start();
}

Form1::~Form1() = default;

// A linear search by name over both panels' controls; nullptr when none matches.
toolkit::Control* Form1::Control(const QString& name) const {
    for (toolkit::Control* c : m_controls) {
        if (c->name() == name) {
            return c;
        }
    }
    return nullptr;
}

void Form1::setTabOrderByTabIndex() {
    QVector<toolkit::Control*> focusable;
    for (toolkit::Control* c : m_controls) {
        // Only text boxes, pick lists, lists and command buttons keep focus; every other control
        // loses it.
        switch (c->kind()) {
        case Kind::TextBox:
        case Kind::ComboBox:
        case Kind::ListBox:
        case Kind::CommandButton:
            focusable.push_back(c);
            break;
        default:
            c->widget()->setFocusPolicy(Qt::NoFocus);
            break;
        }
    }
    // The stable sort keeps creation order among equal TabIndex values. Both panels share one
    // chain, so the entry panel's indices 0 to 10 come before the browse panel's 28 and up.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
    for (qsizetype i = 1; i < focusable.size(); ++i) {
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
    }
}

void Form1::wireWindowEvents() {
    On(m_menus->addPanelAction(), &QAction::triggered, [this] { onAddPanelChosen(); });
    On(m_menus->showPanelAction(), &QAction::triggered, [this] { onShowPanelChosen(); });
    On(m_menus->exitAction(), &QAction::triggered, [this] { onExitChosen(); });
    On(m_menus->helpAction(), &QAction::triggered, [this] { onHelpChosen(); });
    On(m_clockTimer, &QTimer::timeout, [this] { onClockTick(); });
    app::BrowsePanel& browse = *m_browsePanel;
    const QVector<CommandButton*> findButtons = browse.findButtons();
    const QVector<CommandButton*> saleButtons = browse.saleButtons();
    // A button stays green after the pointer leaves it, until the pointer crosses its frame's
    // background, which resets every button of that frame.
    On(browse.findFrame(), &Frame::MouseMove, [this, findButtons] { onFrameHovered(findButtons); });
    On(browse.saleFrame(), &Frame::MouseMove, [this, saleButtons] { onFrameHovered(saleButtons); });
    for (CommandButton* button : findButtons + saleButtons) {
        On(button, &CommandButton::MouseMove, [this, button] { onButtonHovered(button); });
    }
}

// Only std::exception is caught and shown; anything else still propagates.
void Form1::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        toolkit::ShowFailure(*m_services.messageBoxes, this, e);
    }
}

Answer Form1::MsgBox(const QString& text, Buttons buttons) {
    return m_services.messageBoxes->Show(this, text, buttons);
}

QString Form1::HelpFilePath() const {
    return toolkit::DocumentInShownLanguage(App.DataFolder + QDir::separator() +
                                            QString::fromLatin1(core::name::HelpDocument));
}

void Form1::onAddPanelChosen() {
    m_entryPanel->show();
    m_browsePanel->hide();
    m_menus->markEntryPanelShown();
}

void Form1::onShowPanelChosen() {
    m_browsePanel->show();
    m_entryPanel->hide();
    // Showing the browse panel always brings back the find frame, even if the sale frame was up
    // when it was left.
    m_browsePanel->showFindFrame();
    m_menus->markBrowsePanelShown();
}

void Form1::onExitChosen() {
    // close() runs closeEvent first, so the window's place is written before the event loop exits
    // with code 0.
    close();
    QCoreApplication::exit(0);
}

void Form1::onHelpChosen() {
    // The path is worked out afresh on each request, so the help shown follows the language in use
    // at that moment.
    App.HelpFile = HelpFilePath();
    m_commonDialog->HelpFile = App.HelpFile;
    m_commonDialog->HelpCommand = toolkit::HelpCommand::Contents;
    m_commonDialog->ShowHelp();
}

void Form1::onClockTick() {
    // A default QLocale gives the date in its short form and the time in its long form without the
    // zone.
    const QLocale locale;
    const QDate today = m_services.clock->Date();
    const QString date = locale.toString(today, QLocale::ShortFormat);
    const QTime now = m_services.clock->Time();
    m_entryPanel->showClock(date, locale.toString(now, timeOfDayFormat(locale)));
}

// Each hover sets the colour anew, even on a button already green.
void Form1::onButtonHovered(CommandButton* button) {
    button->SetBackColor(Green);
}

void Form1::onFrameHovered(const QVector<CommandButton*>& buttons) {
    for (CommandButton* button : buttons) {
        button->SetBackColor(ButtonFace);
    }
}
