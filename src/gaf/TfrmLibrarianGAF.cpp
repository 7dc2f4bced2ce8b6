/*
 * Browses librarian projects, and only when GlobalParms->ActivateProject is set. The
 * classification combo filters the project grid. Clicking a project shows its id and name, enables
 * Add Another Page only for its creator, and fills the sub-project grid; clicking a sub-project
 * shows its own id and name. m_projects and m_subProjects hold the listed records, and the
 * selection is kept as a 1-based index in which 0 means none. A double click sends an open command
 * for the project's flow key, and each add-page button creates a page and then reloads through
 * FormShow.
 */
#include "gaf/TfrmLibrarianGAF.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/MainToolbar.h"
#include "core/SiblingPrograms.h"
#include "core/TAdvGridExt.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

// The single open instance; the destructor clears it only while it still points to this window.
TfrmLibrarianGAF* frmLibrarianGAF = nullptr;

namespace {

// Starts empty; the selection handlers fill in its text.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QToolButton* topButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                       const QString& icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setIcon(QIcon::fromTheme(icon));
    return b;
}

// Colours the grid again after the user sorted it.
void recolourAfterSort(TAdvGridExt* grid)
{
    // The grid is the context object, so the connection ends when the grid is deleted.
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, grid,
                     [grid] { JCommon::ApplyGridColours(grid, true); });
}

} // namespace

TfrmLibrarianGAF::TfrmLibrarianGAF(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmLibrarianGAF"));
    setWindowTitle(QStringLiteral("Pages from Librarian"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(contentArea());
    layout->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    CloseMe = topButton(contentArea(), "CloseMe", QStringLiteral("Close"), QStringLiteral("Exit (bye!)"),
                        QStringLiteral("application-exit"));
    sbExecuteLibrarian = topButton(contentArea(), "sbExecuteLibrarian", QStringLiteral("Librarian"),
                                   QStringLiteral("Execute Librarian.EXE"), QStringLiteral("system-run"));
    top->addWidget(CloseMe);
    top->addWidget(sbExecuteLibrarian);
    top->addStretch(1);
    layout->addLayout(top);

    PageControl1 = new QTabWidget(contentArea());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ProjectPages = new QTabWidget(PageControl1);
    ProjectPages->setObjectName(QStringLiteral("ProjectPages"));
    PageControl1->addTab(ProjectPages, QStringLiteral("Available Librarian PROJECT GAF's"));

    auto* index = new QWidget(ProjectPages);
    auto* indexLayout = new QVBoxLayout(index);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("Classification:"), index));
    ComboClass = new QComboBox(index);
    ComboClass->setObjectName(QStringLiteral("ComboClass"));
    ComboClass->setEditable(true);
    classRow->addWidget(ComboClass, 1);
    indexLayout->addLayout(classRow);
    auto* pagesGroup = new QGroupBox(QStringLiteral("Project Pages"), index);
    auto* pagesLayout = new QVBoxLayout(pagesGroup);
    ProjectGrid = new TAdvGridExt(pagesGroup);
    ProjectGrid->setObjectName(QStringLiteral("ProjectGrid"));
    ProjectGrid->SetColumns({QStringLiteral("Project ID"), QStringLiteral("Project Name"), QStringLiteral("Pages"),
                             QStringLiteral("Created By")},
                            {76, 339, 70, 91});
    pagesLayout->addWidget(ProjectGrid);
    indexLayout->addWidget(pagesGroup, 1);
    ProjectPages->addTab(index, QStringLiteral("Project Index"));

    auto* maintenance = new QWidget(ProjectPages);
    auto* maintenanceLayout = new QVBoxLayout(maintenance);
    auto* addGroup = new QGroupBox(QStringLiteral("Add another Page to a Project (Only if you created the page)"),
                                   maintenance);
    auto* addLayout = new QHBoxLayout(addGroup);
    addLayout->addWidget(new QLabel(QStringLiteral("Project Selected:"), addGroup));
    LabelProjectID = valueLabel(addGroup, "LabelProjectID");
    LabelProjectName = valueLabel(addGroup, "LabelProjectName");
    AddAnotherProjectPageButton = new QPushButton(QStringLiteral("Add Another Page"), addGroup);
    AddAnotherProjectPageButton->setObjectName(QStringLiteral("AddAnotherProjectPageButton"));
    addLayout->addWidget(LabelProjectID);
    addLayout->addWidget(LabelProjectName, 1);
    addLayout->addWidget(AddAnotherProjectPageButton);
    maintenanceLayout->addWidget(addGroup);
    auto* subGroup = new QGroupBox(QStringLiteral("Sub-Projects for Selected Project"), maintenance);
    auto* subLayout = new QVBoxLayout(subGroup);
    SubProjectGrid = new TAdvGridExt(subGroup);
    SubProjectGrid->setObjectName(QStringLiteral("SubProjectGrid"));
    SubProjectGrid->SetColumns({QStringLiteral("Sub-Project ID"), QStringLiteral("Sub Project Name"),
                                QStringLiteral("Pages")},
                               {140, 344, 79});
    subLayout->addWidget(SubProjectGrid);
    maintenanceLayout->addWidget(subGroup, 1);
    auto* addSubGroup = new QGroupBox(
        QStringLiteral("Add another Page to a Sub Project (Only if you created the page)"), maintenance);
    auto* addSubLayout = new QHBoxLayout(addSubGroup);
    addSubLayout->addWidget(new QLabel(QStringLiteral("Project Selected:"), addSubGroup));
    LabelSubProjectID = valueLabel(addSubGroup, "LabelSubProjectID");
    LabelSubProjectName = valueLabel(addSubGroup, "LabelSubProjectName");
    SpeedButton1 = new QPushButton(QStringLiteral("Add Another Page"), addSubGroup);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    addSubLayout->addWidget(LabelSubProjectID);
    addSubLayout->addWidget(LabelSubProjectName, 1);
    addSubLayout->addWidget(SpeedButton1);
    maintenanceLayout->addWidget(addSubGroup);
    ProjectPages->addTab(maintenance, QStringLiteral("Project Maintenance"));
    layout->addWidget(PageControl1, 1);

    // FormCreate: nothing is selected yet.
    AddAnotherProjectPageButton->setEnabled(false);
    SpeedButton1->setEnabled(false);

    connect(CloseMe, &QToolButton::clicked, this, &QDialog::accept);
    connect(sbExecuteLibrarian, &QToolButton::clicked, this, [this] { sbExecuteLibrarianClick(); });
    // Every text change, including typing in the editable combo, refills the project grid and,
    // through its selection, the sub-project grid.
    connect(ComboClass, &QComboBox::currentTextChanged, this, [this] { FillProjectGrid(); });
    connect(ProjectGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { ProjectGridSelectCell(i.row()); });
    connect(SubProjectGrid, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { SubProjectGridSelectCell(i.row()); });
    connect(ProjectGrid, &QAbstractItemView::doubleClicked, this, [this] { ProjectGridDblClick(); });
    connect(AddAnotherProjectPageButton, &QPushButton::clicked, this, [this] { AddAnotherProjectPageButtonClick(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    recolourAfterSort(ProjectGrid);
    recolourAfterSort(SubProjectGrid);
}

TfrmLibrarianGAF::~TfrmLibrarianGAF()
{
    if (frmLibrarianGAF == this)
        frmLibrarianGAF = nullptr;
}

void TfrmLibrarianGAF::FormShow()
{
    TfrmJBase::FormShow();
    PageControl1->setCurrentIndex(0);
    ProjectPages->setCurrentIndex(0);
    // A null GlobalParms counts as projects being off: the whole tab is hidden and nothing is
    // loaded.
    const bool projects = GlobalParms && GlobalParms->ActivateProject;
    PageControl1->setVisible(projects);
    if (!projects)
        return;
    // The wait cursor is restored after the fill at the end; both steps catch their own database
    // errors, so a read failure still reaches the restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QStringList classes = LibrarianProjects::Classifications();
        // The blocker keeps clear, addItems and the reset below from each firing
        // currentTextChanged and refilling the grid; the grid is filled once, after the block.
        const QSignalBlocker quiet(ComboClass);
        ComboClass->clear();
        ComboClass->addItems(classes);
        // The combo starts with no entry and blank text, so the first fill uses an unselected
        // classification.
        ComboClass->setCurrentIndex(-1);
        ComboClass->setEditText(QString());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_LBR_PROJECT_CLASS")));
    }
    FillProjectGrid();
    QApplication::restoreOverrideCursor();
}

void TfrmLibrarianGAF::FillProjectGrid()
{
    ProjectGrid->ClearRows();
    // The selection is cleared together with the list, so a stale index never points into the new
    // list.
    m_projects.clear();
    m_selectedProject = 0;
    try {
        // On a read error m_projects stays empty, and the grid and sub-projects are then left
        // empty.
        m_projects = LibrarianProjects::MainProjects(ComboClass->currentText());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_LBR_PROJECTS")));
    }
    for (const LibrarianProjects::Project& p : m_projects) {
        ProjectGrid->AddRow({p.id, p.name, QString(), p.createdBy});
        // A number, so that a sort by the heading sorts by value.
        ProjectGrid->model()->item(ProjectGrid->model()->rowCount() - 1, 2)->setData(p.pages, Qt::DisplayRole);
    }
    ProjectGrid->KeepAddedOrder();
    // A list without projects selects none: nothing is shown as selected and
    // no page can be added until a project is listed again.
    ProjectGridSelectCell(0);
    JCommon::ApplyGridColours(ProjectGrid, true);
}

void TfrmLibrarianGAF::FillSubProjectGrid(const QString& projectId)
{
    SubProjectGrid->ClearRows();
    m_subProjects.clear();
    try {
        // An empty id skips the query and leaves the sub-project list empty.
        if (!projectId.isEmpty())
            m_subProjects = LibrarianProjects::SubProjects(projectId);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_LBR_PROJECTS")));
    }
    for (const LibrarianProjects::Project& p : m_subProjects)
        SubProjectGrid->AddRow({p.id, p.name, QString::number(p.pages)});
    // Selects the first listed sub-project, or none when the list is empty.
    SubProjectGridSelectCell(0);
    JCommon::ApplyGridColours(SubProjectGrid, false);
}

void TfrmLibrarianGAF::showProjectLabels(int row)
{
    // The stored index is the row plus one, so row 2 is stored as 3, and -1 or any row outside the
    // list is stored as 0.
    const bool listed = row >= 0 && row < m_projects.size();
    m_selectedProject = listed ? row + 1 : 0;
    LabelProjectID->setText(listed ? m_projects.at(row).id : QString());
    LabelProjectName->setText(listed ? m_projects.at(row).name : QString());
    // Only the project's creator, compared with CurrentUserID, gets the add-page button.
    AddAnotherProjectPageButton->setEnabled(listed && m_projects.at(row).createdBy == CurrentUserID);
}

void TfrmLibrarianGAF::showSubProjectLabels(int row)
{
    const bool listed = row >= 0 && row < m_subProjects.size();
    // Same 1-based rule as for projects: 0 means no sub-project is selected.
    m_selectedSubProject = listed ? row + 1 : 0;
    LabelSubProjectID->setText(listed ? m_subProjects.at(row).id : QString());
    LabelSubProjectName->setText(listed ? m_subProjects.at(row).name : QString());
    // Any listed sub-project enables its button; PageRefusal in addPage still checks the user
    // before a page is made.
    SpeedButton1->setEnabled(listed);
}

void TfrmLibrarianGAF::ProjectGridSelectCell(int row)
{
    // Rows are found by their project id, so that a sorted grid selects the row clicked.
    const QString id = ProjectGrid->Cell(row, 0);
    int listed = -1;
    // The loop does not stop at the first match, so with duplicate ids the last match is used.
    for (int i = 0; i < m_projects.size(); ++i) {
        if (m_projects.at(i).id == id)
            listed = i;
    }
    showProjectLabels(listed);
    // An id that is not listed clears the sub-project grid.
    FillSubProjectGrid(listed >= 0 ? id : QString());
}

void TfrmLibrarianGAF::SubProjectGridSelectCell(int row)
{
    const QString id = SubProjectGrid->Cell(row, 0);
    int listed = -1;
    for (int i = 0; i < m_subProjects.size(); ++i) {
        if (m_subProjects.at(i).id == id)
            listed = i;
    }
    showSubProjectLabels(listed);
}

void TfrmLibrarianGAF::ProjectGridDblClick()
{
    // 0 means no project is selected, for example when the grid is empty.
    if (m_selectedProject == 0)
        return;
    QString key;
    try {
        // The project's flow key is trimmed on the right before it is used.
        key = RightTrimmed(Common::GetLibrarianFlowKey(m_projects.at(m_selectedProject - 1).id));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_FLOW_V4")));
        return;
    }
    // CurrentGafKey is set before the check, so it holds the key even when opening is refused.
    CurrentGafKey = key;
    // The first three characters of the key must be allowed by AsteriskValues; a null GlobalParms
    // refuses every key.
    if (!GlobalParms || !GlobalParms->AsteriskValues.IsAllowed(key.left(3))) {
        MessageBox::information(this, MainToolbar::OnlyMqxGafs);
        return;
    }
    // Without a message handler nothing is sent and no message is shown.
    if (MessageHandler)
        MessageHandler->SendMessage(this, GafCommand::Open, nullptr, -1, key);
}

void TfrmLibrarianGAF::AddAnotherProjectPageButtonClick()
{
    // The labels are kept in step with m_selectedProject by showProjectLabels, so they name the
    // selected project.
    if (m_selectedProject > 0)
        addPage(LabelProjectID->text(), LabelProjectName->text());
}

void TfrmLibrarianGAF::SpeedButton1Click()
{
    if (m_selectedSubProject > 0)
        addPage(LabelSubProjectID->text(), LabelSubProjectName->text());
}

void TfrmLibrarianGAF::addPage(const QString& projectId, const QString& projectName)
{
    QString key;
    QString whyNot;
    try {
        // An empty refusal means the page may be added; otherwise the text is shown and nothing is
        // created.
        const QString refusal = LibrarianProjects::PageRefusal(projectId, CurrentUserID);
        if (!refusal.isEmpty()) {
            MessageBox::information(this, refusal);
            return;
        }
        // An empty key means no page was added; whyNot then carries the reason shown below.
        key = Common::CreateProjectPage(projectId, projectName, &whyNot);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("Error adding a page to the project")));
        return;
    }
    // FormShow reloads the classifications and the grids, which resets the combo and the
    // selections; it runs whether or not a page was added.
    FormShow();
    if (key.isEmpty())
        MessageBox::warning(this, QStringLiteral("No page was added to the project %1.\n%2").arg(projectId, whyNot));
    else
        MessageBox::information(this, QStringLiteral("New Project GAF Added."));
}

void TfrmLibrarianGAF::sbExecuteLibrarianClick()
{
    // Starts the librarian program for the current user; this window does nothing more with it.
    SiblingPrograms::StartLibrarian(this, CurrentUserID);
}
