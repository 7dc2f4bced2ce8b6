#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class QRadioButton;
class TAdvGridExt;

// Unread documents still to be read, lowered by the unread list for every
// document it shows in a viewer; set by the dashboard before the list opens.
extern int UnreadListCount;

// "Unread Documents": the user's unread documents, by number or by date. A
// double-click opens the document: a redirected one outside (its unread row
// goes at once), any other in the viewer. Loaded again when shown, when the
// order changes and after each double-click; the order stays for the run.
class TfrmUnread : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUnread(QWidget* parent = nullptr);
    ~TfrmUnread() override;

    void LoadList();
    // Opens the document of the data row (0-based).
    void ProfGrid1DblClick(int row);

    // Opens a listed document: a redirected one outside (answers true), any
    // other in a viewer without Next and Prev. Database errors reach the caller.
    static bool OpenListedDocument(QWidget* parent, const QString& key);

    TAdvGridExt* ProfGrid1;
    QRadioButton* RadioButton1; // "Order by Document No."
    QRadioButton* RadioButton2; // "Order by Date"
    QLabel* Label6;             // "Back to change control"
    QWidget* Panel2;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmUnread* frmUnread;
