/*
 * Keeps three combo boxes in step with the logged-on user's structure tree: each Chosen method
 * records the abbreviation of the picked text and refills the list below it, rereading the tree
 * each time. The calls must come top-down, since the department and workflow lookups use the
 * abbreviations stored by the calls above them.
 */
#include "library/StructureChoice.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "library/ZoomTree.h"

namespace {

QString abbrOf(const QList<ZoomNode>& nodes, const QString& text)
{
    for (const ZoomNode& n : nodes)
        if (n.Text == text)
            return n.Key;
    return StructureChoice::NoAbbr;
}

void fill(QComboBox* list, const QList<ZoomNode>& nodes)
{
    // Blocking signals keeps the clearing and refilling from emitting the list's change signals.
    const QSignalBlocker block(list);
    list->clear();
    for (const ZoomNode& n : nodes)
        list->addItem(n.Text);
    // Index -1 leaves the refilled list with no item shown as chosen.
    list->setCurrentIndex(-1);
}

} // namespace

StructureChoice::StructureChoice(QComboBox* divisions, QComboBox* departments, QComboBox* workflows)
    : m_divisions(divisions)
    , m_departments(departments)
    , m_workflows(workflows)
{
}

void StructureChoice::Reset()
{
    for (QComboBox* list : {m_divisions, m_departments, m_workflows})
        list->clear();
    m_divChosen = m_depChosen = m_wflChosen = false;
    fill(m_divisions, ZoomTree::OfCurrentUser().ReadDivisions());
}

void StructureChoice::DivisionChosen()
{
    m_divChosen = true;
    m_depChosen = false;
    m_wflChosen = false;
    const ZoomTree tree = ZoomTree::OfCurrentUser();
    m_div = abbrOf(tree.ReadDivisions(), m_divisions->currentText());
    // With NoAbbr the lower lists are left as they are, yet Div() answers NoAbbr because the
    // division counts as chosen.
    if (m_div == NoAbbr)
        return;
    fill(m_departments, tree.Departments(m_div));
    m_workflows->clear();
}

void StructureChoice::DepartmentChosen()
{
    m_depChosen = true;
    m_wflChosen = false;
    const ZoomTree tree = ZoomTree::OfCurrentUser();
    m_dep = abbrOf(tree.Departments(m_div), m_departments->currentText());
    if (m_dep == NoAbbr)
        return;
    fill(m_workflows, tree.Workflows(m_div, m_dep));
}

void StructureChoice::WorkflowChosen()
{
    m_wflChosen = true;
    m_wfl = abbrOf(ZoomTree::OfCurrentUser().Workflows(m_div, m_dep), m_workflows->currentText());
}
