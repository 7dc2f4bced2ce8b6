#pragma once

#include <QString>

class QComboBox;

// The division, department and workflow lists of the structure filter dialogs,
// filled as the structure tree shows the structure to the logged-on user: a
// choice refills the lists below it. A text whose row has gone meanwhile
// chooses NoAbbr. The lists' database errors reach the caller (DatabaseError).
class StructureChoice
{
public:
    static inline const QString NoAbbr = QStringLiteral("ERROR");

    StructureChoice(QComboBox* divisions, QComboBox* departments, QComboBox* workflows);

    // Empties the lists and the choice, then fills the divisions.
    void Reset();
    void DivisionChosen();
    void DepartmentChosen();
    void WorkflowChosen();

    // The chosen abbreviations; a level not chosen is empty.
    QString Div() const { return m_divChosen ? m_div : QString(); }
    QString Dep() const { return m_depChosen ? m_dep : QString(); }
    QString Wfl() const { return m_wflChosen ? m_wfl : QString(); }

private:
    QComboBox* m_divisions;
    QComboBox* m_departments;
    QComboBox* m_workflows;
    QString m_div;
    QString m_dep;
    QString m_wfl;
    bool m_divChosen = false;
    bool m_depChosen = false;
    bool m_wflChosen = false;
};
