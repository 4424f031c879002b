// Main window: construction, menus and tool bar, start-up and shut-down,
// the model switch and the status bar.
#include "shell/UChlorvex.h"
#include "shell/AnalysisMenu.h"
#include "shell/Measurements.h"

#include "workspace/OptionsAndGraph.h"
#include "settings/CXstore.h"
#include "energy/EnergyWorkspace.h"
#include "workspace/FormSetGuard.h"
#include "phys/PhysWorkspace.h"
#include "ui/Platform.h"
#include "ui/ThemeColours.h"
#include "controls/SpinEditBase.h"
#include "dialogs/UAbout.h"
#include "dialogs/USplash.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>

namespace cx {

// Construction order matters. Both panels go into one fixed-size content widget inside the scroll
// area; then come the menus, the tool bar, the set group, the graph popup and the status bar.
// FormCreate runs last because it reads the options into the check boxes, reopen items and panels
// made by the earlier steps.
TFrmChlorvex::TFrmChlorvex(IPlatform& platform, const QString& optionsStorePath, bool skipSplashWait,
                           QWidget* parent)
    : QMainWindow(parent)
    , m_platform(platform)
    , m_storePath(optionsStorePath)
    , m_skipSplashWait(skipSplashWait)
{
    setObjectName(QStringLiteral("FrmChlorvex"));
    setWindowTitle(QStringLiteral("Chlorvex"));
    InitDialogResources();
    setWindowIcon(QIcon::fromTheme(QStringLiteral("chlorvex"), QIcon(QStringLiteral(":/icons/chlorvex.svg"))));

    // The content scrolls when the screen is smaller than the designed window.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("Sb_main"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content keeps its fixed size, so a small window gets scroll bars instead of squeezed
    // panels.
    m_scroll->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("Pan_content"));
    // Both panels are children of the same content widget and are stacked at (0, 0) below;
    // SwitchModel shows one and hides the other.
    m_phys = new TPhysWorkspace(*this, m_content);
    m_energy = new TEnergyWorkspace(*this, m_content);
    // The designed size, or more where the interface font needs it.
    TWorkspace::MatchSizes(*m_phys, *m_energy);
    // The content size comes from the photosynthesis panel, which fits both panels once MatchSizes
    // has made their sizes equal.
    m_content->setFixedSize(m_phys->size());
    m_phys->move(0, 0);
    m_energy->move(0, 0);
    m_scroll->setWidget(m_content);
    setCentralWidget(m_scroll);

    BuildMenus();
    BuildToolBar();
    BuildSetGroup();

    // One popup menu is shared by every graph of both panels. The graph it acts on is
    // m_currentActiveGraph, which the GraphPressed handler below sets before the menu opens.
    m_graphMenu = new QMenu(this);
    m_graphMenu->setObjectName(QStringLiteral("PM_graph"));
    QAction* copyGraph = m_graphMenu->addAction(QStringLiteral("Copy graph"));
    copyGraph->setObjectName(QStringLiteral("mnu_copy_graph"));
    QAction* copyData = m_graphMenu->addAction(QStringLiteral("Copy data"));
    copyData->setObjectName(QStringLiteral("mnu_copy_data"));
    connect(copyGraph, &QAction::triggered, this, &TFrmChlorvex::CopyGraphPicture);
    connect(copyData, &QAction::triggered, this, &TFrmChlorvex::CopyGraphData);
    m_graphMenu->addSeparator();
    AddGraphFileCommands(m_graphMenu, true);
    m_graphMenu->addSeparator();
    AddKeptCurveCommands(m_graphMenu, true);

    for (TWorkspace* w : {static_cast<TWorkspace*>(m_phys), static_cast<TWorkspace*>(m_energy)}) {
        // Remembers the pressed graph, so that the popup's copy, file and kept-curve commands act
        // on the graph they were opened on.
        connect(w, &TWorkspace::GraphPressed, this, [this](TKVGraph2* g) { m_currentActiveGraph = g; });
        for (TKVGraph2* g : w->Graphs())
            g->SetPopupMenu(m_graphMenu);
    }
    BuildGraphWindowCommands();
    // BuildStatusBar connects to the spin edits it finds in the panels, so it runs after both
    // panels have built their controls.
    BuildStatusBar();
    ConnectEditTriggers();

    FormCreate();
}

// A close already ran FormDestroy and set m_destroyed, so the options are written once. A window
// destroyed without a close still writes them here. Nothing may leave a destructor, since an
// exception thrown out of one ends the program.
TFrmChlorvex::~TFrmChlorvex()
{
    if (!m_destroyed) {
        try {
            FormDestroy();
        } catch (...) {
            // The window is going: an options store that cannot be written
            // is reported at close, not here.
        }
    }
    // The splash is parented to the window and goes with it.
}

// ---------------------------------------------------------------- menus

void TFrmChlorvex::BuildMenus()
{
    // The slot parameter is generic, so the same helper takes member-function pointers and
    // lambdas. It returns the action so callers can add a shortcut, a tool tip or an icon.
    auto add = [this](QMenu* menu, const QString& text, const char* name, auto slot) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnu_File"));
    QAction* aNew = add(file, QStringLiteral("&New"), "mnu_new", &TFrmChlorvex::New);
    aNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    aNew->setToolTip(QStringLiteral("New (Ctrl+N)"));
    aNew->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    QAction* aOpen = add(file, QStringLiteral("&Open..."), "mnu_open", &TFrmChlorvex::Open);
    aOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    aOpen->setToolTip(QStringLiteral("Open (Ctrl+O)"));
    aOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_reopenMenu = file->addMenu(QStringLiteral("&Reopen"));
    m_reopenMenu->setObjectName(QStringLiteral("mnu_reopen"));
    m_reopenMenu->menuAction()->setObjectName(QStringLiteral("mnu_reopen_item"));
    m_reopenMenu->setEnabled(false);
    m_reopenMenu->setToolTipsVisible(true);
    // Ten items are made once, all hidden and with no text. Each lambda captures its own i, so
    // Reopen gets 0 to 9 from the item's position, whatever text the item shows later.
    for (int i = 0; i < 10; ++i) {
        QAction* a = m_reopenMenu->addAction(QString());
        a->setObjectName(QStringLiteral("mnu_reopen%1").arg(i));
        a->setData(i); // the item's tag is its index
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, i] { Reopen(i); });
        mnu_reopen[std::size_t(i)] = a;
    }
    file->addSeparator();
    QAction* aSave = add(file, QStringLiteral("&Save"), "mnu_save", &TFrmChlorvex::Save);
    aSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    aSave->setToolTip(QStringLiteral("Save (Ctrl+S)"));
    aSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    add(file, QStringLiteral("Save &as..."), "mnu_saveas", &TFrmChlorvex::SaveAs);
    file->addSeparator();
    AddGraphFileCommands(file, false);
    add(file, QStringLiteral("Save all &graphs..."), "mnu_file_save_all_graphs", &TFrmChlorvex::SaveAllGraphs);
    file->addSeparator();
    // QWidget::close raises closeEvent, so the menu's Close goes through the same save question
    // and options write as the window's close button.
    add(file, QStringLiteral("&Close"), "mnu_close", &QWidget::close);

    // The graph of the page in front, also from the keyboard.
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnu_Edit"));
    // The Edit copies share CopyGraphPicture and CopyGraphData with the popup, which act on
    // m_currentActiveGraph; the keyboard path therefore first points it at CurrentGraph().
    QAction* editGraph = add(edit, QStringLiteral("Copy &graph"), "mnu_edit_copy_graph", [this] {
        m_currentActiveGraph = CurrentGraph();
        CopyGraphPicture();
    });
    editGraph->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    QAction* editData = add(edit, QStringLiteral("Copy &data"), "mnu_edit_copy_data", [this] {
        m_currentActiveGraph = CurrentGraph();
        CopyGraphData();
    });
    editData->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    BuildEditHistory(edit);
    edit->addSeparator();
    AddKeptCurveCommands(edit, false);

    QMenu* model = bar->addMenu(QStringLiteral("&Model"));
    model->setObjectName(QStringLiteral("mnu_Model"));
    // Model numbers are 1 for photosynthesis and 2 for energy, the same numbers that
    // CXoptions->Model and Workspace() use.
    mnu_phys = add(model, QStringLiteral("&Photosynthesis"), "mnu_phys", [this] { SwitchModel(1); });
    mnu_energy = add(model, QStringLiteral("&Energy"), "mnu_energy", [this] { SwitchModel(2); });
    mnu_phys->setCheckable(true);
    mnu_energy->setCheckable(true);

    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnu_Options"));
    add(options, QStringLiteral("&Save as default"), "mnu_savedefault", &TFrmChlorvex::SaveAsDefault);
    add(options, QStringLiteral("&Restore system defaults"), "mnu_restoredefault",
        &TFrmChlorvex::RestoreSystemDefaults);
    options->addSeparator();
    // The graph options and units dialogs connect to these items.
    QAction* g = options->addAction(QStringLiteral("&Graphs..."));
    g->setObjectName(QStringLiteral("mnu_graphs"));
    QAction* u = options->addAction(QStringLiteral("&Units..."));
    u->setObjectName(QStringLiteral("mnu_units"));
    connect(u, &QAction::triggered, this, &TFrmChlorvex::Units);

    m_measure = new TMeasurements(*this, bar, nullptr);
    m_analysis = new TAnalysisMenu(*this, bar, nullptr);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    add(help, QStringLiteral("&Chlorvex help"), "mnu_help_help", &TFrmChlorvex::HelpContents);
    QAction* docs = help->addAction(QStringLiteral("&Documentation"));
    docs->setObjectName(QStringLiteral("mnu_help_docs"));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About Chlorvex..."));
    about->setObjectName(QStringLiteral("mnu_help_about"));
    ConnectDialogCommands();
}

void TFrmChlorvex::BuildToolBar()
{
    // BuildMenus must run first. The New, Open and Save buttons are the File menu's own actions,
    // found by object name, so they share its shortcut, icon and command.
    m_toolBar = addToolBar(QStringLiteral("Tools"));
    m_toolBar->setObjectName(QStringLiteral("TB_main"));
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(20, 20));
    const struct {
        const char* action;
        const char* button;
    } files[] = {{"mnu_new", "Btn_New"}, {"mnu_open", "Btn_Open"}, {"mnu_save", "Btn_Save"}};
    for (const auto& f : files) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(f.action));
        m_toolBar->addAction(a);
        if (QWidget* b = m_toolBar->widgetForAction(a))
            b->setObjectName(QString::fromLatin1(f.button));
    }
    auto* gap = new QWidget(m_toolBar);
    gap->setFixedWidth(16);
    m_toolBar->addWidget(gap);

    Btn_Phys = new QPushButton(QStringLiteral("Photosynthesis"), m_toolBar);
    Btn_Phys->setObjectName(QStringLiteral("Btn_Phys"));
    Btn_Energy = new QPushButton(QStringLiteral("Energy"), m_toolBar);
    Btn_Energy->setObjectName(QStringLiteral("Btn_Energy"));
    // Both buttons get one fixed width, the wider size hint plus 16. This keeps their size steady
    // when SwitchModel makes the current caption bold.
    const int w = std::max(Btn_Phys->sizeHint().width(), Btn_Energy->sizeHint().width()) + 16;
    for (QPushButton* b : {Btn_Phys, Btn_Energy}) {
        b->setFixedWidth(w);
        // A click on a model button leaves the keyboard focus where it was, for example in a
        // panel's control.
        b->setFocusPolicy(Qt::NoFocus);
        m_toolBar->addWidget(b);
    }
    connect(Btn_Phys, &QPushButton::clicked, this, [this] { SwitchModel(1); });
    connect(Btn_Energy, &QPushButton::clicked, this, [this] { SwitchModel(2); });
    // ColourModelButtons copies the Highlight colour into a fixed palette. Without this hook a
    // later theme or palette change would leave the old colour on the button.
    FollowPaletteChanges(Btn_Phys, [this] { ColourModelButtons(); });
}

void TFrmChlorvex::BuildSetGroup()
{
    // A single group box serves both panels. AdoptSetGroup parents it into the photosynthesis
    // panel now, and SwitchModel moves it to whichever panel is shown.
    m_setGroup = new QGroupBox(QStringLiteral("Select graphs to draw"));
    m_setGroup->setObjectName(QStringLiteral("GB_sets"));
    // The width matches the photosynthesis panel's tree pane. The height of 84 holds the two rows
    // at y 24 and 52, each 22 high, which ends at 74.
    m_setGroup->setFixedSize(m_phys->TreePaneWidth(), 84);
    ChB_Set_1 = new QCheckBox(QStringLiteral("Set 1"), m_setGroup);
    ChB_Set_1->setObjectName(QStringLiteral("ChB_Set_1"));
    ChB_Set_1->setGeometry(14, 24, 80, 22);
    ChB_Set_2 = new QCheckBox(QStringLiteral("Set 2"), m_setGroup);
    ChB_Set_2->setObjectName(QStringLiteral("ChB_Set_2"));
    ChB_Set_2->setGeometry(14, 52, 80, 22);
    Lbl_Plot1 = new QLabel(QStringLiteral("Line"), m_setGroup);
    Lbl_Plot1->setObjectName(QStringLiteral("Lbl_Plot1"));
    Lbl_Plot1->setGeometry(100, 24, 70, 22);
    Lbl_Plot2 = new QLabel(QStringLiteral("Dashed"), m_setGroup);
    Lbl_Plot2->setObjectName(QStringLiteral("Lbl_Plot2"));
    Lbl_Plot2->setGeometry(100, 52, 70, 22);
    connect(ChB_Set_1, &QCheckBox::clicked, this, &TFrmChlorvex::SetBoxClick);
    connect(ChB_Set_2, &QCheckBox::clicked, this, &TFrmChlorvex::SetBoxClick);
    m_phys->AdoptSetGroup(m_setGroup);
}

// ---------------------------------------------------------------- start-up

QString TFrmChlorvex::OptionsStorePath() const
{
    return m_storePath.isEmpty() ? TCXstore::CurrentUserPath() : m_storePath;
}

void TFrmChlorvex::FormCreate()
{
    // Stays false while the controls are filled and becomes true only at the end of FormCreate;
    // the panels read it through FormSet().
    m_formSet = false;
    m_store = std::make_unique<TCXstore>(OptionsStorePath());
    CXoptions = std::make_unique<TCXoptions>();
    CXoptions->Open(*m_store, kOptionsKey);
    // Any stored model other than 1 or 2 falls back to photosynthesis; for example, a stored 7
    // becomes 1.
    if (CXoptions->Model != 1 && CXoptions->Model != 2)
        CXoptions->Model = 1;

    ApplyGraphOptions();
    UpdateReopenMenu();

    // The size is the designed one, not the stored one; the show steps
    // place the window again once its size on this screen is known.
    PlaceWindow();

    ChB_Set_1->setChecked(CXoptions->Plot[1]);
    ChB_Set_2->setChecked(CXoptions->Plot[2]);

    m_phys->SelectParamsCode(TPhysWorkspace::P_Params);
    m_phys->SelectModelCode(TPhysWorkspace::M_Model);

    ChB_Set_1->setChecked(CXoptions->Plot[1]);
    ChB_Set_2->setChecked(CXoptions->Plot[2]);
    // At least one set is always drawn: when neither box is checked, set 1 is turned on in both
    // the box and the options.
    if (!ChB_Set_1->isChecked() && !ChB_Set_2->isChecked()) {
        ChB_Set_1->setChecked(true);
        CXoptions->Plot[1] = true;
    }
    ShowPlotLabels();

    // Each model gets a new simulation and then, when the option asks for it, the user's defaults.
    // The changed flags are cleared afterwards, so loading defaults does not count as an edit.
    NewPhysSimulation();
    if (CXoptions->UserDefault[1])
        LoadUserDefaults(1);
    m_formSet = false;
    m_doc.SetDirty(1, false);
    m_doc.SetDirty(2, false);

    m_energy->SelectParamsCode(TEnergyWorkspace::P_Params);
    m_energy->SelectModelCode(TEnergyWorkspace::M_Model);
    NewEnergySimulation();
    if (CXoptions->UserDefault[2])
        LoadUserDefaults(2);
    m_formSet = false;

    // Month lists, derived controls and unit controls of the panels.
    m_phys->AfterCreate();
    m_energy->AfterCreate();

    CXoptions->SetModelFilter(QStringLiteral("Chlorvex photosynthesis (*.cxp)|*.cxp"), 1);
    CXoptions->SetModelFilter(QStringLiteral("Chlorvex energy (*.cxe)|*.cxe"), 2);

    // The photosynthesis panel is shown whatever model is stored; FormAfterShow switches to the
    // stored model once the window is on screen.
    m_energy->hide();
    m_phys->show();
    m_formSet = true;
    // The history of each model starts at the simulation it shows now.
    ResetUndo(1);
    ResetUndo(2);
}

// Activating the layout brings the menu, tool and status bar heights up to date. For example, a
// window of 1000x700 around a scroll area of 1000x620 gives 0x80; with content of 978x600 the
// result is 978x680. Negative differences, seen before the layout settles, count as 0.
QSize TFrmChlorvex::DesignedSize()
{
    // Client: the designed width, and the menu and tool bars over a panel.
    if (QLayout* l = layout())
        l->activate();
    const QSize around = size() - m_scroll->size();
    return m_content->size() + QSize(std::max(0, around.width()), std::max(0, around.height()));
}

void TFrmChlorvex::FitToScreen()
{
    // On a screen smaller than the designed window the window fits the
    // screen and the content scrolls.
    QSize want = DesignedSize();
    // Subtracts the frame so the whole outer window fits. For example, an available area of
    // 1280x720 with a frame adding 8x30 caps the client area at 1272x690.
    if (QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        const int frameW = frameGeometry().width() - geometry().width();
        const int frameH = frameGeometry().height() - geometry().height();
        want = want.boundedTo(QSize(avail.width() - frameW, avail.height() - frameH));
    }
    resize(want);
}

// Example: the available area starts at 0 and is 1920 wide, and the frame is 1000 wide. Then hi is
// 920, so a stored 1500 gives 920 and a stored -50 gives 0. A frame 2000 wide gives lo+span-size
// of -80, so hi is 0 and the top-left corner stays visible.
QPoint TFrmChlorvex::PlaceOnScreen(qint64 left, qint64 top, const QSize& frame, const QRect& avail)
{
    // In 64 bits: a stored 2147483647 plus a width must not wrap around.
    auto place = [](qint64 stored, qint64 lo, qint64 span, qint64 size) {
        const qint64 hi = std::max(lo, lo + span - size);
        return std::clamp(stored, lo, hi);
    };
    return QPoint(int(place(left, avail.left(), avail.width(), frame.width())),
                  int(place(top, avail.top(), avail.height(), frame.height())));
}

void TFrmChlorvex::PlaceWindow()
{
    // A window that was maximised, partly off the screen or on a monitor
    // that is no longer there comes back onto the available area (the screen
    // without task bars and docks) of the screen it was on, or of the primary one.
    const int left = CXoptions->MainFormLeft;
    const int top = CXoptions->MainFormTop;
    // The screen is looked up from the stored top-left corner. A corner that lies on no screen,
    // such as one on a monitor that was removed, uses the primary screen. With no screen at all,
    // only negative coordinates are pulled back to 0.
    QScreen* s = QGuiApplication::screenAt(QPoint(left, top));
    if (!s)
        s = QGuiApplication::primaryScreen();
    if (!s) {
        move(std::max(0, left), std::max(0, top));
        return;
    }
    move(PlaceOnScreen(left, top, frameGeometry().size(), s->availableGeometry()));
}

void TFrmChlorvex::Start(const QStringList& commandLineFiles)
{
    // Start runs show, file loading, splash and then after-show. The start time is taken after the
    // files are loaded, so the splash minimum counts from when the splash appears.
    show();
    FormShow(commandLineFiles);

    if (m_showSplash) {
        m_splash = new TFrmSplash(this);
        m_splash->CentreOn(this);
        m_splash->show();
        m_splash->raise();
    }
    m_startupTime = m_platform.TickCount();

    FormAfterShow();
}

void TFrmChlorvex::FormShow(const QStringList& files)
{
    m_formSet = false;
    m_phys->move(0, 0);
    m_energy->move(0, 0);
    m_energy->hide();
    FitToScreen();
    PlaceWindow();

    // Files are taken in the given order, each as an absolute path. A missing file or a failed
    // load is reported, with the path as detail for a failed load, and the loop goes on with the
    // next file.
    for (const QString& arg : files) {
        const QFileInfo fi(arg);
        const QString path = fi.absoluteFilePath();
        if (!fi.exists()) {
            // A name of no file is a mistake the user should hear of (a typo,
            // a moved file), not a silent start with other values.
            ShowError(QStringLiteral("Can't find file: ") + path);
            continue;
        }
        m_formSet = false;
        try {
            LoadSimFile(path);
        } catch (const std::exception& e) {
            // As the general error handler would, then on with the next file.
            ShowError(QString::fromLocal8Bit(e.what()), path);
        }
    }
    m_formSet = true;
}

void TFrmChlorvex::FormAfterShow()
{
    repaint();
    // Runs SwitchModel with the stored model. This shows the right panel and brings the menu
    // checks, button fonts and colours, caption, headline and undo actions into line with it.
    const int m = CurrentModel();
    SwitchModel(m);
    TWorkspace* w = Workspace(m);
    activateWindow();
    // Puts the keyboard focus in the shown panel's model tree, so the keys work on the window from
    // the start.
    w->ModelTree()->setFocus(Qt::OtherFocusReason);
    repaint();
    if (m_splash)
        m_splash->repaint();

    // Example: the splash appeared at 10000 and after-show got here at 11200. Then d is
    // 10000+3000-11200 = 1800, so the wait is 1800 more. If loading took longer, d is 0 or less
    // and there is no wait.
    const qint64 d = m_startupTime + SplashMinimumMs - m_platform.TickCount();
    if (d > 0 && !m_skipSplashWait && m_showSplash)
        m_platform.Wait(int(d));

    // Deleting a null pointer does nothing, so this also covers a start without a splash.
    delete m_splash;
    m_splash = nullptr;
    repaint();
    UpdateCaption();

    // Said once per run: a store that cannot be written keeps none of it.
    if (const QString warning = CXoptions->StoreWarning(); !warning.isEmpty())
        m_platform.ShowInformation(this, warning);
}

// ---------------------------------------------------------------- model switch

int TFrmChlorvex::CurrentModel() const
{
    // Before CXoptions exists, during construction, this uses model 1.
    return ModelNumber(ModelFromNumber(CXoptions ? CXoptions->Model : 1));
}

TWorkspace* TFrmChlorvex::Workspace(int model) const
{
    // Any number other than 2 gives the photosynthesis panel.
    return model == 2 ? static_cast<TWorkspace*>(m_energy) : static_cast<TWorkspace*>(m_phys);
}

void TFrmChlorvex::SwitchModel(int number)
{
    const TModel model = ModelFromNumber(number);
    const bool phys = model == TModel::Photosynthesis;
    mnu_phys->setChecked(phys);
    mnu_energy->setChecked(!phys);
    TWorkspace* shown = Workspace(ModelNumber(model));
    TWorkspace* other = Workspace(ModelNumber(OtherModel(model)));
    other->hide();
    shown->show();
    shown->AdoptSetGroup(m_setGroup);
    // The model is stored before the calls below because UpdateCaption, ShowHeadline and
    // ColourModelButtons find the current model through CXoptions->Model.
    CXoptions->Model = ModelNumber(model);
    UpdateCaption();
    ShowHeadline();
    UpdateUndoActions();
    UpdateSetLabels();

    QPushButton* on = phys ? Btn_Phys : Btn_Energy;
    QPushButton* off = phys ? Btn_Energy : Btn_Phys;
    // Both buttons take the current button's font, bold for the current model and plain for the
    // other.
    QFont f = on->font();
    f.setBold(true);
    on->setFont(f);
    f.setBold(false);
    off->setFont(f);
    ColourModelButtons();
}

// The current model's button: its caption in the theme's highlight colour.
void TFrmChlorvex::ColourModelButtons()
{
    // Reads the model from CXoptions, so it must run after SwitchModel has stored it. Both
    // palettes are reset first, which drops an earlier highlight and picks up the current
    // application palette before Highlight is copied into ButtonText.
    QPushButton* on = CXoptions->Model == 2 ? Btn_Energy : Btn_Phys;
    QPushButton* off = on == Btn_Phys ? Btn_Energy : Btn_Phys;
    off->setPalette(QPalette());
    on->setPalette(QPalette());
    QPalette pal = on->palette();
    pal.setColor(QPalette::ButtonText, pal.color(QPalette::Highlight));
    on->setPalette(pal);
}

// ---------------------------------------------------------------- status bar

namespace {
// How long a note on a changed entry stays.
constexpr int kNoteMs = 6000;
} // namespace

void TFrmChlorvex::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar"));
    m_headline = new QLabel(bar);
    m_headline->setObjectName(QStringLiteral("Lbl_Headline"));
    m_headline->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With stretch 1 the headline takes the spare width. A temporary showMessage note hides it for
    // kNoteMs, and after that the headline shows again.
    bar->addWidget(m_headline, 1);
    for (TWorkspace* w : {static_cast<TWorkspace*>(m_phys), static_cast<TWorkspace*>(m_energy)}) {
        connect(w, &TWorkspace::HeadlineChanged, this, [this] { ShowHeadline(); });
        // Connects each spin edit present in the panels at this point; its adjustment note goes to
        // the status bar.
        for (TSpinEditBase* s : w->findChildren<TSpinEditBase*>())
            connect(s, &TSpinEditBase::OnAdjusted, this,
                    [this](TSpinEditBase*, const QString& note) { statusBar()->showMessage(note, kNoteMs); });
    }
}

void TFrmChlorvex::ShowHeadline()
{
    // Guards against a call made before BuildStatusBar has created the label.
    if (m_headline)
        m_headline->setText(Workspace(CurrentModel())->Headline());
}

// ---------------------------------------------------------------- shut-down

void TFrmChlorvex::closeEvent(QCloseEvent* event)
{
    // A refused close leaves the window open and untouched. An accepted close writes the options
    // while the window still exists, so a failure can still be shown to the user.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    try {
        FormDestroy();
    } catch (const std::exception& e) {
        ShowError(QString::fromLocal8Bit(e.what()));
    }
}

void TFrmChlorvex::FormDestroy()
{
    // Set before the write, so the destructor does not try the write again even when it fails.
    m_destroyed = true;
    WriteRegStuff();
}

void TFrmChlorvex::WriteRegStuff()
{
    // The size is taken from geometry, the client area, and the position from frameGeometry, the
    // outer corner. PlaceWindow moves the frame's top-left corner, and the next start also uses
    // the client size.
    const QRect g = geometry();
    CXoptions->SetMainFormWidth(g.width());
    CXoptions->SetMainFormHeight(g.height());
    const QRect fg = frameGeometry();
    CXoptions->SetMainFormLeft(fg.left());
    CXoptions->SetMainFormTop(fg.top());
    CXoptions->Save(*m_store, kOptionsKey);
}

void TFrmChlorvex::ShowError(const QString& text, const QString& informative)
{
    // Every error dialog goes through the IPlatform given at construction, with this window as its
    // parent.
    m_platform.ShowError(this, text, informative);
}

} // namespace cx
