#include "app/Form1.h"

#include "core/Failure.h"
#include "core/Names.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <algorithm>

using core::Failure;
namespace err = core::err;

using namespace toolkit;

namespace {

// The pick lists of the entry panel, in the order the assistant sees them.
const QStringList SizeClasses = {QStringLiteral("SMALL-DOG"), QStringLiteral("MEDIUM-DOG"),
                                 QStringLiteral("LARGE-DOG")};

QStringList ages() {
    QStringList list;
    for (int year = 0; year <= 20; ++year) {
        list << QStringLiteral("%1year old").arg(year);
    }
    return list;
}

const QStringList Kinds = {
    QStringLiteral("Sheep-dog"),    QStringLiteral("Work-dog"),    QStringLiteral("Hunting-dog"),
    QStringLiteral("Birdhunt-dog"), QStringLiteral("Japan-dog"),   QStringLiteral("Family-dog"),
    QStringLiteral("Fight-dog"),    QStringLiteral("Playing-dog"), QStringLiteral("Other")};

const QStringList Countries = {
    QStringLiteral("Mexico"),     QStringLiteral("Alaskan"), QStringLiteral("England"),
    QStringLiteral("France"),     QStringLiteral("China"),   QStringLiteral("America"),
    QStringLiteral("Holland"),    QStringLiteral("Egypt"),   QStringLiteral("Japan"),
    QStringLiteral("Siberia"),    QStringLiteral("Ireland"), QStringLiteral("Germany"),
    QStringLiteral("Yugoslavia"), QStringLiteral("Italy"),   QStringLiteral("Africa"),
    QStringLiteral("Other")};

// The locale's time form with hours, minutes and seconds, without the time zone.
QString timeOfDayFormat(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return format.trimmed();
}

constexpr int PanelWidth = 760;
constexpr int PanelHeight = 520;

} // namespace

Form1::Form1(Services& services, QWidget* parent) : QMainWindow(parent), m_services(services) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ziduvo"));
    App.Path = services.programFolder;

    CommonDialog1 = new CommonDialog(services, this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("ClientArea"));
    area->setFixedSize(PanelWidth + 10, PanelHeight + 10);
    setCentralWidget(area);

    buildBrowsePanel(area);
    buildEntryPanel(area);
    // The browse panel lies above the entry panel; the find frame above the sale frame.
    Frame4->raise();
    Frame6->raise();

    buildMenus();
    setTabOrderByTabIndex();
    wireWindowEvents();
    Form_Load();
    Timer1->start();
}

Form1::~Form1() {
    delete CommonDialog1;
}

template <typename T> T* Form1::add(T* control) {
    m_controls.push_back(control);
    return control;
}

toolkit::Control* Form1::Control(const QString& name) const {
    for (toolkit::Control* c : m_controls) {
        if (c->name() == name) {
            return c;
        }
    }
    return nullptr;
}

void Form1::buildBrowsePanel(QWidget* area) {
    Frame4 = add(new Frame(QStringLiteral("Frame4"), 26, QStringLiteral("Show"), area));
    Frame4->setGeometry(5, 5, PanelWidth, PanelHeight);

    Frame5 = add(new Frame(QStringLiteral("Frame5"), 27, QStringLiteral("Status"), Frame4));
    Frame5->setGeometry(210, 18, 542, 494);
    Label9 = add(new Label(QStringLiteral("Label9"), 44, QStringLiteral("DOG_Status"), Frame5));
    Label9->setGeometry(10, 20, 300, 20);
    List1 = add(new ListBox(QStringLiteral("List1"), 28, Frame5));
    List1->setGeometry(10, 42, 300, 442);
    QFont reportFont = List1->font();
    reportFont.setBold(true);
    reportFont.setPointSize(9);
    List1->setFont(reportFont);
    QPalette reportPalette = List1->palette();
    reportPalette.setColor(QPalette::Base, ToQColor(ButtonFace));
    List1->setPalette(reportPalette);
    // The report's 18 lines are shown whole: a line wider than the list scrolls sideways
    // instead of being cut short with "...".
    List1->setUniformItemSizes(false);
    List1->setTextElideMode(Qt::ElideNone);
    Text6 = add(new MemoBox(QStringLiteral("Text6"), 29, Frame5));
    Text6->setGeometry(320, 20, 212, 120);
    Image2 = add(new Image(QStringLiteral("Image2"), Frame5));
    Image2->setGeometry(320, 150, 212, 280);
    Label4 = add(new Label(QStringLiteral("Label4"), 30, QString(), Frame5));
    Label4->setGeometry(320, 440, 212, 44);
    Label4->setFont(QFont(QStringLiteral("Arial"), 12));

    Frame6 = add(new Frame(QStringLiteral("Frame6"), 32, QStringLiteral("Find"), Frame4));
    Frame6->setGeometry(8, 66, 194, 446);
    Label6 = add(new Label(QStringLiteral("Label6"), 36, QStringLiteral("Sea_Keyword:"), Frame6));
    Label6->setGeometry(10, 22, 174, 20);
    Text7 = add(new TextBox(QStringLiteral("Text7"), 33, Frame6));
    Text7->setGeometry(10, 44, 174, 26);
    Label6->setBuddy(Text7);
    CmdFind =
        add(new CommandButton(QStringLiteral("CmdFind"), 34, QStringLiteral("Find"), true, Frame6));
    CmdFind->setGeometry(10, 78, 82, 30);
    CmdSelall = add(
        new CommandButton(QStringLiteral("CmdSelall"), 35, QStringLiteral("ALL"), true, Frame6));
    CmdSelall->setGeometry(102, 78, 82, 30);
    List2 = add(new ListBox(QStringLiteral("List2"), 42, Frame6));
    List2->setGeometry(10, 116, 174, 246);
    Command1 =
        add(new CommandButton(QStringLiteral("Command1"), 43, QStringLiteral("V"), true, Frame6));
    Command1->setGeometry(10, 370, 82, 28);
    Command2 =
        add(new CommandButton(QStringLiteral("Command2"), 45, QStringLiteral("^"), true, Frame6));
    Command2->setGeometry(102, 370, 82, 28);
    Command3 =
        add(new CommandButton(QStringLiteral("Command3"), 46, QStringLiteral("OK"), true, Frame6));
    Command3->setGeometry(10, 406, 174, 32);

    Frame7 = add(new Frame(QStringLiteral("Frame7"), 47, QStringLiteral("Sell_mode"), Frame4));
    Frame7->setGeometry(Frame6->geometry());
    Label10 = add(new Label(QStringLiteral("Label10"), 50, QStringLiteral("Price:"), Frame7));
    Label10->setGeometry(10, 22, 174, 20);
    Text9 = add(new TextBox(QStringLiteral("Text9"), 48, Frame7));
    Text9->setGeometry(10, 44, 174, 26);
    Label10->setBuddy(Text9);
    Command4 = add(
        new CommandButton(QStringLiteral("Command4"), 49, QStringLiteral("Sell"), true, Frame7));
    Command4->setGeometry(10, 84, 174, 32);
    Command5 = add(
        new CommandButton(QStringLiteral("Command5"), 51, QStringLiteral("Delete"), true, Frame7));
    Command5->setGeometry(10, 126, 174, 32);
    Command6 = add(new CommandButton(QStringLiteral("Command6"), 52, QStringLiteral("Ok(Cancel)"),
                                     true, Frame7));
    Command6->setGeometry(10, 168, 174, 32);

    Label5 = add(new Label(QStringLiteral("Label5"), 31,
                           QStringLiteral("Please Input Search word or choice All?"), Frame4));
    Label5->setGeometry(10, 18, 192, 46);
    Label5->setWordWrap(true);
}

void Form1::buildEntryPanel(QWidget* area) {
    Frame1 = add(new Frame(QStringLiteral("Frame1"), 13, QStringLiteral("Add"), area));
    Frame1->setGeometry(5, 5, PanelWidth, PanelHeight);

    Frame2 = add(new Frame(QStringLiteral("Frame2"), 14, QString(), Frame1));
    Frame2->setGeometry(8, 18, 340, 494);

    static const char* const captions[] = {"DOGNAME:", "DOGAGE:", "PHYSICAL", "KIND OF:",
                                           "COUNTRY:", "HEIGHT:", "WEIGHT:",  "CLASS",
                                           "Date:",    "Time:",   "BuyCost"};
    static const int captionTabIndex[] = {15, 16, 17, 18, 19, 20, 21, 25, 38, 39, 40};
    for (int i = 0; i < 11; ++i) {
        Label1.push_back(add(new Label(QStringLiteral("Label1_%1").arg(i), captionTabIndex[i],
                                       QString::fromLatin1(captions[i]), Frame2)));
    }

    Text1 = add(new TextBox(QStringLiteral("Text1"), 0, Frame2));
    Combo2 = add(new ComboBox(QStringLiteral("Combo2"), 6, Frame2));
    Combo1 = add(new ComboBox(QStringLiteral("Combo1"), 7, Frame2));
    Combo5 = add(new ComboBox(QStringLiteral("Combo5"), 8, Frame2));
    Combo3 = add(new ComboBox(QStringLiteral("Combo3"), 9, Frame2));
    Combo4 = add(new ComboBox(QStringLiteral("Combo4"), 10, Frame2));
    Text2 = add(new TextBox(QStringLiteral("Text2"), 1, Frame2));
    Text3 = add(new TextBox(QStringLiteral("Text3"), 2, Frame2));
    Text8 = add(new TextBox(QStringLiteral("Text8"), 3, Frame2));
    Label7 = add(new Label(QStringLiteral("Label7"), 11, QString(), Frame2));
    Label8 = add(new Label(QStringLiteral("Label8"), 12, QString(), Frame2));

    Combo2->addItems(SizeClasses);
    Combo1->addItems(ages());
    Combo3->addItems(Kinds);
    Combo4->addItems(Countries);
    Combo5->setEnabled(false);

    // One row per entry field, top to bottom, caption at the left.
    struct Row {
        int caption;
        QWidget* field;
    };
    const Row rows[] = {{0, Text1}, {2, Combo2}, {1, Combo1}, {7, Combo5}, {3, Combo3}, {4, Combo4},
                        {5, Text2}, {6, Text3},  {10, Text8}, {8, Label7}, {9, Label8}};
    int y = 16;
    for (const Row& row : rows) {
        if (row.field == Combo5) {
            // The breed row: a narrower caption and a wider box that starts further left.
            Label1[row.caption]->setGeometry(10, y + 3, 56, 22);
            row.field->setGeometry(70, y, 260, 28);
        } else {
            Label1[row.caption]->setGeometry(10, y + 3, 96, 22);
            row.field->setGeometry(110, y, 220, 28);
        }
        Label1[row.caption]->setBuddy(row.field);
        y += 43;
    }

    Frame3 = add(new Frame(QStringLiteral("Frame3"), 22, QString(), Frame1));
    Frame3->setGeometry(354, 18, 398, 494);
    CmdSaveAll = add(
        new CommandButton(QStringLiteral("CmdSaveAll"), 37, QStringLiteral("Save"), false, Frame3));
    CmdSaveAll->setGeometry(10, 14, 90, 32);
    CmdReS =
        add(new CommandButton(QStringLiteral("CmdReS"), 41, QStringLiteral("ReS"), false, Frame3));
    CmdReS->setGeometry(110, 14, 90, 32);
    CmdReS->setEnabled(false);
    Command7 = add(
        new CommandButton(QStringLiteral("Command7"), 53, QStringLiteral("New"), false, Frame3));
    Command7->setGeometry(210, 14, 90, 32);
    Command7->setEnabled(false);
    Label2 = add(new Label(QStringLiteral("Label2"), 23, QStringLiteral("DESCRPTION:"), Frame3));
    Label2->setGeometry(10, 54, 200, 20);
    Text4 = add(new MemoBox(QStringLiteral("Text4"), 4, Frame3));
    Text4->setGeometry(10, 76, 378, 112);
    Label2->setBuddy(Text4);
    Line1 = add(new Line(QStringLiteral("Line1"), Frame3));
    Line1->setGeometry(6, 194, 386, 4);
    Line2 = add(new Line(QStringLiteral("Line2"), Frame3));
    Line2->setGeometry(6, 200, 386, 4);
    Label3 = add(new Label(QStringLiteral("Label3"), 24, QStringLiteral("PIC:"), Frame3));
    Label3->setGeometry(10, 215, 40, 22);
    Text5 = add(new TextBox(QStringLiteral("Text5"), 5, Frame3));
    Text5->setGeometry(52, 212, 226, 28);
    Label3->setBuddy(Text5);
    Command8 = add(
        new CommandButton(QStringLiteral("Command8"), 54, QStringLiteral("CHOICE"), false, Frame3));
    Command8->setGeometry(288, 210, 100, 32);
    Image1 = add(new Image(QStringLiteral("Image1"), Frame3));
    Image1->setGeometry(10, 250, 378, 234);
    Image1->setToolTip(QStringLiteral("Checked"));
}

void Form1::buildMenus() {
    // Alt with the underlined letter opens a menu; F1 and Ctrl+Q reach Help and Exit directly.
    Menfile = menuBar()->addMenu(QStringLiteral("&File"));
    Menfile->setObjectName(QStringLiteral("Menfile"));
    MenExit = Menfile->addAction(QStringLiteral("Exit"));
    MenExit->setObjectName(QStringLiteral("MenExit"));
    MenExit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    MenFun = menuBar()->addMenu(QStringLiteral("F&unction"));
    MenFun->setObjectName(QStringLiteral("MenFun"));
    MenAdd = MenFun->addAction(QStringLiteral("Add"));
    MenAdd->setObjectName(QStringLiteral("MenAdd"));
    MenAdd->setCheckable(true);
    Menshow = MenFun->addAction(QStringLiteral("Show"));
    Menshow->setObjectName(QStringLiteral("Menshow"));
    Menshow->setCheckable(true);

    // The register's own safety and output: backups, recovery, export and printing.
    MenRegister = menuBar()->addMenu(QStringLiteral("&Register"));
    MenRegister->setObjectName(QStringLiteral("MenRegister"));
    MenDetails = MenRegister->addAction(QStringLiteral("Dog Details..."));
    MenDetails->setObjectName(QStringLiteral("MenDetails"));
    MenDetails->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    MenRegister->addSeparator();
    MenBackUp = MenRegister->addAction(QStringLiteral("Back Up Now"));
    MenBackUp->setObjectName(QStringLiteral("MenBackUp"));
    MenRestore = MenRegister->addAction(QStringLiteral("Restore Backup..."));
    MenRestore->setObjectName(QStringLiteral("MenRestore"));
    MenRegister->addSeparator();
    MenRecover = MenRegister->addAction(QStringLiteral("Recover Deleted Dog..."));
    MenRecover->setObjectName(QStringLiteral("MenRecover"));
    MenRegister->addSeparator();
    MenExport = MenRegister->addAction(QStringLiteral("Export to CSV..."));
    MenExport->setObjectName(QStringLiteral("MenExport"));
    MenPrint = MenRegister->addAction(QStringLiteral("Print Dog Sheet..."));
    MenPrint->setObjectName(QStringLiteral("MenPrint"));

    MenHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    MenHelp->setObjectName(QStringLiteral("MenHelp"));
    Menmyhelp = MenHelp->addAction(QStringLiteral("Help"));
    Menmyhelp->setObjectName(QStringLiteral("Menmyhelp"));
    Menmyhelp->setShortcut(QKeySequence(Qt::Key_F1));
}

void Form1::setTabOrderByTabIndex() {
    QVector<toolkit::Control*> focusable;
    for (toolkit::Control* c : m_controls) {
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
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](auto* a, auto* b) { return a->TabIndex() < b->TabIndex(); });
    for (qsizetype i = 1; i < focusable.size(); ++i) {
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
    }
}

void Form1::wireWindowEvents() {
    On(MenAdd, &QAction::triggered, [this] { MenAdd_Click(); });
    On(Menshow, &QAction::triggered, [this] { Menshow_Click(); });
    On(MenExit, &QAction::triggered, [this] { MenExit_Click(); });
    On(Menmyhelp, &QAction::triggered, [this] { Menmyhelp_Click(); });
    On(Timer1, &QTimer::timeout, [this] { Timer1_Timer(); });
    On(Frame6, &Frame::MouseMove, [this] { Frame6_MouseMove(); });
    On(Frame7, &Frame::MouseMove, [this] { Frame7_MouseMove(); });
    for (CommandButton* button :
         {CmdFind, CmdSelall, Command1, Command2, Command3, Command4, Command5, Command6}) {
        On(button, &CommandButton::MouseMove, [this, button] { HoverButton_MouseMove(button); });
    }
}

void Form1::Run(const std::function<void()>& handler) {
    auto report = [this](int number, const QString& description) {
        MsgBox(QStringLiteral("Unexpected error %1:\n%2").arg(number).arg(description));
    };
    try {
        handler();
    } catch (const Failure& failure) {
        report(failure.number(), failure.description());
    } catch (const std::exception& e) {
        report(err::Internal, QString::fromLocal8Bit(e.what()));
    }
}

Answer Form1::MsgBox(const QString& text, Buttons buttons) {
    return m_services.messageBoxes->Show(this, text, buttons);
}

QString Form1::HelpFilePath() const {
    return App.Path + QDir::separator() + QString::fromLatin1(core::name::HelpDocument);
}

void Form1::Form_Load() {
    App.HelpFile = HelpFilePath();
    Command1->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    Menshow->setChecked(false);
    MenAdd->setChecked(true);
    Text5->setEnabled(false);
}

void Form1::EmptyReport() {
    List2->Clear();
    List1->Clear();
    Text6->SetText(QString());
    Image2->ClearPicture();
    Label4->SetCaption(QString());
}

void Form1::MenAdd_Click() {
    Frame1->show();
    Frame4->hide();
    MenAdd->setChecked(true);
    Menshow->setChecked(false);
}

void Form1::Menshow_Click() {
    Frame4->show();
    Frame1->hide();
    Frame6->show();
    Frame7->hide();
    Menshow->setChecked(true);
    MenAdd->setChecked(false);
}

void Form1::MenExit_Click() {
    close();
    QCoreApplication::exit(0);
}

void Form1::Menmyhelp_Click() {
    App.HelpFile = HelpFilePath();
    CommonDialog1->HelpFile = App.HelpFile;
    CommonDialog1->HelpCommand = toolkit::HelpCommand::Contents;
    CommonDialog1->ShowHelp();
}

void Form1::Timer1_Timer() {
    const QLocale locale;
    const QDate today = m_services.clock->Date();
    Label7->SetCaption(locale.toString(today, QLocale::ShortFormat));
    const QTime now = m_services.clock->Time();
    Label8->SetCaption(locale.toString(now, timeOfDayFormat(locale)));
}

void Form1::ClearBrowsePanel() {
    Frame6->show();
    Frame7->hide();
    EmptyReport();
    Text7->SetText(QString());
    CmdSelall->setEnabled(true);
}

void Form1::HoverButton_MouseMove(CommandButton* button) {
    button->SetBackColor(Green);
}

void Form1::Frame6_MouseMove() {
    for (CommandButton* button : {CmdFind, CmdSelall, Command1, Command2, Command3}) {
        button->SetBackColor(ButtonFace);
    }
}

void Form1::Frame7_MouseMove() {
    for (CommandButton* button : {Command4, Command5, Command6}) {
        button->SetBackColor(ButtonFace);
    }
}
