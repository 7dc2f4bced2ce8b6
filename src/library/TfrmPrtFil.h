#pragma once

#include <memory>

#include "core/TfrmJBase.h"
#include "library/StructureListing.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class StructureChoice;

// "Structure Print Filter": limits the structure listing to a division, one
// of its departments and one of that department's workflows, as the
// structure tree shows them to the user, and previews it. Reset whenever it
// is shown.
class TfrmPrtFil : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmPrtFil(QWidget* parent = nullptr);
    ~TfrmPrtFil() override;

    QCheckBox* chkDiv;
    QCheckBox* chkDep;
    QCheckBox* chkWfl;
    QComboBox* cbDiv;
    QComboBox* cbDep;
    QComboBox* cbWfl;
    QCheckBox* chkProcs;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // What the listing is limited to now (filters switched off are empty).
    StructureListing::Filter CurrentFilter() const;

    void FormActivate();
    void cbDivClick();
    void cbDepClick();
    void cbWflClick();
    // Writes the listing and previews it; closes with the preview.
    void fnOKClick();

protected:
    void FormShow() override;

private:
    std::unique_ptr<StructureChoice> m_choice;
};

extern TfrmPrtFil* frmPrtFil;
