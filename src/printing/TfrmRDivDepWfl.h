#pragma once

#include "core/TfrmJBase.h"

class QComboBox;

// "Please Select Div/Dep/Wfl": a division, department and workflow of the
// user's, each optional, chosen or typed; a typed name without a row gives an
// empty abbreviation.
class TfrmRDivDepWfl : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmRDivDepWfl(QWidget* parent = nullptr);
    ~TfrmRDivDepWfl() override;

    QComboBox* cbDivision;
    QComboBox* cbDepartment;
    QComboBox* cbWorkflow;

    bool OkFlag() const { return m_ok; }
    QString Div() const { return m_div; }
    QString Dep() const { return m_dep; }
    QString Wfl() const { return m_wfl; }

protected:
    void FormShow() override;

private:
    void DivisionChanged();
    void DepartmentChanged();
    void WorkflowChanged();
    // The first column of the statement's first row, "" without one.
    static QString Abbreviation(const QString& sql, const QStringList& values);

    bool m_ok = false;
    bool m_filling = false;
    QString m_div;
    QString m_dep;
    QString m_wfl;
};

extern TfrmRDivDepWfl* frmRDivDepWfl;
