/*
 * Declares the controlled-copies selection dialog. Its widgets are public, and after it closes a
 * caller reads OkFlag first, then the period and whichever of UserId, FullKey, or Div, Dep and Wfl
 * OkClick filled.
 */
#pragma once

#include <QDateTime>

#include "core/TfrmJBase.h"

class QComboBox;
class QDateEdit;
class QRadioButton;
class TAdvGridExt;

// "Control docs selection": the period of the controlled-copies report and one
// user, one document, or a division, department and workflow of the user's.
// Each showing resets every choice but the remembered user row.
class TfrmRControlDocs : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmRControlDocs(QWidget* parent = nullptr);
    ~TfrmRControlDocs() override;

    QDateEdit* dtFrom;
    QDateEdit* dtTo;
    QRadioButton* rbUser;
    QRadioButton* rbDocument;
    TAdvGridExt* grUsers;
    TAdvGridExt* grDocuments;
    QComboBox* cbDivision;
    QComboBox* cbDepartment;
    QComboBox* cbWorkflow;

    // True only after OK. Cancelling or showing the dialog again sets it back to false.
    bool OkFlag() const { return m_ok; }
    QDate From() const { return m_from; }
    QDate To() const { return m_to; }
    QString UserId() const { return m_userId; }
    QString FullKey() const { return m_fullKey; }
    // These hold abbreviations, not the names shown in the boxes. They are set only when neither a
    // user nor a document was chosen, and only for the levels picked.
    QString Div() const { return m_div; }
    QString Dep() const { return m_dep; }
    QString Wfl() const { return m_wfl; }

    static inline const QString DivisionFirst = QStringLiteral("Please select a Division first!");
    static inline const QString DepartmentFirst = QStringLiteral("Please select a Department first!");
    static inline const QString ChooseUser = QStringLiteral("Please select a user.");

protected:
    void FormShow() override;

private:
    void DivisionChosen();
    void DepartmentChosen();
    void WorkflowChosen();
    void OkClick();
    QString Abbreviation(const QString& sql, const QVariantList& values);
    void Fill(QComboBox* box, const QString& sql, const QVariantList& values);

    bool m_ok = false;
    bool m_filling = false;
    // Set once the matching level's abbreviation is found. A new pick at a higher level clears the
    // lower flags.
    bool m_divChosen = false;
    bool m_depChosen = false;
    bool m_wflChosen = false;
    // Kept across showings, unlike m_documentRow, which is reset whenever the documents grid is
    // cleared.
    int m_userRow = -1;
    int m_documentRow = -1;
    QDate m_from;
    QDate m_to;
    QString m_userId;
    QString m_fullKey;
    QString m_div;
    QString m_dep;
    QString m_wfl;
    // The latest valid picks. OkClick alone copies them to m_div, m_dep and m_wfl.
    QString m_chosenDiv;
    QString m_chosenDep;
    QString m_chosenWfl;
};

extern TfrmRControlDocs* frmRControlDocs;
