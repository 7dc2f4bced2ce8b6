#pragma once

#include "gaf/FrameParams.h"
#include "gaf/TGafFrame.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// The call history frame (GAF object kind 18): the answered script questions
// of a date range, narrowed to the GAF's workflow, department or division and
// to a user by its parameter switches, with the notes of the chosen row.
class TFrameCallCentreHistory : public TGafFrame
{
    Q_OBJECT
public:
    explicit TFrameCallCentreHistory(QWidget* panel);

    bool Setup() override;
    // Reads the list again for the dates and user shown ("Apply Filter").
    void RefreshHistory();
    void pgFrameClick();
    void bApplyFilterClick();

    FrameParams::FrameSettings Settings;
    QString DivAbbr;
    QString DepAbbr;
    QString WflAbbr;

    QLabel* HeadingPanel;
    QWidget* FilterPanel;
    QDateEdit* FromDate;
    QDateEdit* ToDate;
    QGroupBox* UserGroup;
    QLineEdit* UserEdit;
    QPushButton* bApplyFilter;
    QTableWidget* pgFrame;
    QWidget* NotesPanel;
    QPlainTextEdit* NotesMemo;
    QWidget* LeftMargin;
    QWidget* RightMargin;
    QWidget* TopMargin;
    QWidget* BottomMargin;

protected:
    QList<TonedPanel> TonedPanels() const override;
};
