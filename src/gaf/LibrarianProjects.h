#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The librarian's projects (J_LBR_PROJECTS) as the librarian pages window
// lists them, and who may add a page to a project. Database errors reach the
// caller.
namespace LibrarianProjects {

struct Project
{
    QString id;
    QString name;
    QString createdBy; // main projects only
    int pages = 0;     // its GAFs in J_FLOW_V4 (LibUser = the project id)
};

// The classification texts (first column of J_LBR_PROJECT_CLASS).
QStringList Classifications();
// The main projects by name, of one classification when it is not empty.
QList<Project> MainProjects(const QString& classification);
// The sub-projects of a project in the order the database gives them.
QList<Project> SubProjects(const QString& parentId);

// Why a user may not add a page to a project, "" when he may: he must have
// created it (unless it is read-only) or manage it (the manager's code is
// ProjectManager up to its first blank), and the project must exist.
QString PageRefusal(const QString& projectId, const QString& userId);

} // namespace LibrarianProjects
