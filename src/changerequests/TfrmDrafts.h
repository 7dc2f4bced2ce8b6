#pragma once

#include "changerequests/DraftLists.h"
#include "core/TfrmJBase.h"

class QLabel;
class QPushButton;
class TAdvGridExt;

// A list of the user's saved change-request drafts; a double-click opens one
// in the draft editor. The list is read when shown and after each action; a
// list that cannot be read again keeps the rows it showed.
class DraftListWindow : public TfrmJBase
{
    Q_OBJECT
public:
    void LoadList();
    // Opens the draft of the data row (0-based) in the editor.
    void OpenDraft(int row);
    const QList<DraftLists::Row>& Rows() const { return m_rows; }

    // Set while a draft opened from this list is in the editor.
    bool OpenedFromList = false;
    TAdvGridExt* grDAS;

protected:
    DraftListWindow(bool rejectedOnly, QWidget* parent);
    void FormShow() override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    // Reading failed or the row is not there: nothing.
    const DraftLists::Row* rowAt(int row) const;
    // Deletes one draft; false after an error box.
    bool deleteDraft(const DraftLists::Row& row, int fromReqNo);

private:
    bool m_rejectedOnly;
    QList<DraftLists::Row> m_rows;
};

// "DAS Draft Editting": all of the user's drafts.
class TfrmDrafts : public DraftListWindow
{
    Q_OBJECT
public:
    explicit TfrmDrafts(QWidget* parent = nullptr);
    ~TfrmDrafts() override;

    // "Delete DAS Draft" on the selected row.
    void DeleteClick();

    QPushButton* btnDelete;
    QPushButton* btnClose;
};

// "DAS Rejected": the drafts returned from rejected requests. A double-click
// offers to remove the draft, else opens it. Keeps its row count for the
// dashboard.
class TfrmDraftRejects : public DraftListWindow
{
    Q_OBJECT
public:
    explicit TfrmDraftRejects(QWidget* parent = nullptr);
    ~TfrmDraftRejects() override;

    void grDASDblClick(int row);

    // The data rows of the last reading, for the dashboard.
    int RemainingCount = 0;
    QWidget* LowerPanel;
    QLabel* BackLabel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmDrafts* frmDrafts;
extern TfrmDraftRejects* frmDraftRejects;
