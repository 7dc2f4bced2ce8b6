#pragma once

#include <functional>

#include "core/TfrmJBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the request form asks of windows it does not own.
struct RequestFormJoins
{
    // The global search in pick mode: a pick makes the picked document the
    // current one (CurrentDocKey); closing without a pick changes nothing.
    std::function<void(QWidget* parent)> searchPick;
};
RequestFormJoins& RequestJoins();

// "Document Approval System Request Form": a request for a new document (then
// the draft editor) or for the deletion of an existing one (then the reason
// and the confirmation).
class TfrmDAS : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDAS(QWidget* parent = nullptr);
    ~TfrmDAS() override;

    // Resets the form and shows it modally.
    int Open();
    // Resets the form for a new request; false, after an error box, when the
    // committee table cannot be read.
    bool FormActivate();

    QComboBox* cbType;
    QLineEdit* dfRefno;
    QToolButton* Search;
    QLineEdit* dfTitle;
    QPushButton* fnOK;
    QPushButton* fnCan;
    QPushButton* fnHelp;
    QLabel* Arrows[4];

    void cbTypeClick(int index);
    void SearchClick();
    // The reference check: the document of dfRefno, its title into dfTitle and
    // its stored file into the working folder. False after a message.
    bool CheckReference();
    void fnOKClick();

    bool NewCommitteeHasMembers = false;

private:
    void showArrows(int from, int to);
    void submitDeletion();
};

extern TfrmDAS* frmDAS;
