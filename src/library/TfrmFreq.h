#pragma once

#include "core/TfrmJBase.h"

class QPushButton;
class QTableWidget;
class QToolButton;

// "Frequencies": the logged-on user's re-reading reminders; showing it for a
// document the user has none for creates one, after asking its type.
class TfrmFreq : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmFreq(QWidget* parent = nullptr);

    QToolButton* Exit;
    QTableWidget* FreqGrid;
    QPushButton* Button1; // "Define Selected Frequency"
    QPushButton* Button2; // "Delete Selected Frequency"

    // The document the next showing is for.
    void SetDocument(const QString& fullKey, const QString& title);

    void Button1Click();
    void Button2Click();
    void FreqGridSelectCell(int row);

protected:
    void FormShow() override;

private:
    // Lists the user's reminders; with create, makes one for the document when
    // none is listed for it.
    void list(bool create);

    QString m_key;
    QString m_title;
    int m_selectedRow = -1;
};

extern TfrmFreq* frmFreq;
