#pragma once

#include "changerequests/DasVoting.h"
#include "changerequests/RequestLinks.h"
#include "core/TfrmJBase.h"
#include "library/Level3Loader.h"

class LimitedMemo;
class QAction;
class QComboBox;
class QDateEdit;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class QToolBar;

// "DAS Change Evaluation": one request (CurrentDasRequest) as a committee
// member sees it, with its text, attachments and the comments of the
// committees before; Approve, Reject and, for a new document, the allocation
// of a structure. What the decisions do is DasVoting's; the window keeps what
// it last saw of the request, so that a decision on a request changed by
// someone else in the meantime is refused.
class TfrmDASapp : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmDASapp(QWidget* parent = nullptr);
    ~TfrmDASapp() override;

    // Opens request reqNo modally (CurrentDocKey: its document); true when it
    // was approved or rejected (the shared cancel flag cleared), or found
    // changed by another user: the caller reads its list again.
    bool Evaluate(int reqNo);
    // Reads the request and fills the window; the comment typed stays. False
    // after an error box.
    bool Activate();

    void FnApprClick();
    void FnRejClick();
    void FnAllocClick();
    void FnExitClick();
    void PerformSelectionClick();
    void Memo1DblClick();
    void HyperlinkClick();
    void FollowAttachment(int index);
    void FollowLink(const QString& target);

    const DasVoting::Seen& Seen() const { return m_seen; }

    QPushButton* FnAppr;
    QPushButton* FnRej;
    QPushButton* FnAlloc;
    QPushButton* FnExit;
    QLineEdit* dfTitle;
    QLineEdit* dfReason;
    QPlainTextEdit* Memo2;
    LimitedMemo* Memo1;
    QLabel* ShelfLabel;
    QDateEdit* DateTimePicker1;
    QLabel* AllCommentsLabel;
    QPlainTextEdit* MemoLnk;
    QComboBox* Attach1;
    QTabWidget* PageControl;
    QMainWindow* RichPage;
    QTextEdit* RichViewEditDASApp;
    QTabWidget* XLSSheets;
    QAction* actHyperlink;
    // The font boxes and colour actions; like typing, only for remote users.
    QToolBar* FormatBar;
    QFontComboBox* FontName;
    QComboBox* FontSize;
    QGroupBox* RemoteBox;
    QRadioButton* ShowWan;
    QRadioButton* ShowLatest;
    QPushButton* PerformSelection;
    Level3Attachments AttachmentCounts;

    // Esc, the close box and Close ask the close question first, unless the
    // request was found changed by another user (nothing left to decide here).
    void reject() override;
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRichText(const QByteArray& data);
    void loadPages(bool remote);
    void fillAttachments();
    RequestLinks::Follower linkFollower();
    DasVoting voting() const;
    // Casts the vote with the comment and date shown; closes the window once
    // it is recorded, otherwise says why.
    void castVote(DasVoting::Result (DasVoting::*vote)(const DasVoting::Seen&, const QString&, const QDate&));
    // Another user changed the request since it was read: no decision can be
    // taken on what the window shows until it is read again.
    void requestChanged(bool changed);

    DasVoting::Seen m_seen;
    bool m_requestChanged = false;
};

extern TfrmDASapp* frmDASapp;
