#pragma once

#include "core/TfrmJBase.h"

class QLabel;
class LimitedMemo;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;

// "Forms Online": one circulation of an online form. In starting mode the
// blank form is filled in and "Start FOL" starts the circulation; in
// participant mode the filled-in form is read, the user writes his comment and
// "Save" answers. The window loads once per opening (FormsID and
// ParticipantMode are set by the opener before it shows the window modally),
// so what was typed survives the windows that a link of the form opens.
class TfrmL3FormsOnline : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmL3FormsOnline(QWidget* parent = nullptr);
    ~TfrmL3FormsOnline() override;

    // Shows the circulation modally: starting mode (participantMode false)
    // or participant mode. Answers the dialog's result.
    int Open(int formsId, bool participantMode);

    // Set by the opener.
    int FormsID = 0;
    bool ParticipantMode = false;

    // Loaded at the opening.
    QString FullKey;
    QString ArchiveFilePath;
    QString Description;
    bool AutoReset = false;
    QString Title;
    QString Hdr1;
    QString Hdr2;
    QString RevDate;
    QString RevNo;

    static constexpr int CommentLimit = 1800;
    static const QString CloseQuestion;

    QPushButton* btnSave = nullptr;
    QToolButton* FnExit = nullptr;
    QTabWidget* PageControl = nullptr;
    QTextEdit* RichViewEditDASApp = nullptr;
    QStatusBar* RichStatusBar = nullptr;
    QWidget* pComments = nullptr;
    LimitedMemo* mUserComments = nullptr;
    QPlainTextEdit* mOtherComments = nullptr;

    // The opening's loading: the circulation, its document, the form and, for
    // a participant, the comments given so far. A failure says "Problem
    // reading FormsOnline" and leaves the window without a way to save.
    void LoadForm();
    void btnSaveClick();
    void FnExitClick();
    // Either comment box: the user's comment in the large view, and back.
    void mUserCommentsDblClick();
    // A link of the form: followed as a change request's links are, coming
    // back to the document key of before; nothing typed is lost.
    void RichViewEditDASAppJump(const QString& target);
    void PrintClick();
    void TextColourClick();

    // The working file of the form, under DAS2 of the working folder.
    static QString WorkingFile();

public slots:
    void reject() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearForm();
    void saveAnswer();
    void startCampaign();
};

extern TfrmL3FormsOnline* frmL3FormsOnline;
