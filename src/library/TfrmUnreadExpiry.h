#pragma once

#include "core/TfrmJBase.h"
#include "library/UnreadLists.h"

class QLabel;
class TAdvGridExt;

// "Expiry": the documents whose fixed shelf date has passed, in the scope of
// one of the user's committees, until the user has opened them. Opening one
// from the list acknowledges it for its shelf date. Loaded when shown and after
// each double-click.
class TfrmUnreadExpiry : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmUnreadExpiry(QWidget* parent = nullptr);
    ~TfrmUnreadExpiry() override;

    void LoadList();
    // Opens and acknowledges the document of the data row (0-based).
    void grDASClick(int row);

    // Rows listed after the last load, read by the dashboard.
    int RemainingCount = 0;

    TAdvGridExt* grExpiry;
    QLabel* Label6; // "Back to change control"
    QWidget* Panel2;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<UnreadLists::ExpiryRow> m_rows;
};

extern TfrmUnreadExpiry* frmUnreadExpiry;
