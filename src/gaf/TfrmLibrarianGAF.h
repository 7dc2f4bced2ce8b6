#pragma once

#include <QList>

#include "core/TfrmJBase.h"
#include "gaf/LibrarianProjects.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;
class TAdvGridExt;

// "Pages from Librarian": the librarian's main projects with their page
// counts; a double click opens a project's first page as a GAF, and the
// maintenance tab adds pages to a project or a sub-project. Refilled at every
// showing.
class TfrmLibrarianGAF : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmLibrarianGAF(QWidget* parent = nullptr);
    ~TfrmLibrarianGAF() override;

    void FillProjectGrid();
    void FillSubProjectGrid(const QString& projectId);
    // Makes a data row (0-based) the selected project, or sub-project.
    void ProjectGridSelectCell(int row);
    void SubProjectGridSelectCell(int row);
    void ProjectGridDblClick();
    void AddAnotherProjectPageButtonClick();
    void SpeedButton1Click();
    void sbExecuteLibrarianClick();

    QToolButton* CloseMe;
    QToolButton* sbExecuteLibrarian;
    QTabWidget* PageControl1; // the project tab
    QTabWidget* ProjectPages; // "Project Index" and "Project Maintenance"
    QComboBox* ComboClass;
    TAdvGridExt* ProjectGrid;
    QLabel* LabelProjectID;
    QLabel* LabelProjectName;
    QPushButton* AddAnotherProjectPageButton;
    TAdvGridExt* SubProjectGrid;
    QLabel* LabelSubProjectID;
    QLabel* LabelSubProjectName;
    QPushButton* SpeedButton1;

protected:
    void FormShow() override;

private:
    void addPage(const QString& projectId, const QString& projectName);
    void showProjectLabels(int row);
    void showSubProjectLabels(int row);

    QList<LibrarianProjects::Project> m_projects;
    QList<LibrarianProjects::Project> m_subProjects;
    int m_selectedProject = 0;    // 1-based; 0 = none
    int m_selectedSubProject = 0; // 1-based; 0 = none
};

extern TfrmLibrarianGAF* frmLibrarianGAF;
