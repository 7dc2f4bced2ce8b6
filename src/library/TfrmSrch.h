#pragma once

#include <memory>

#include "core/TfrmJBase.h"
#include "library/GlobalSearch.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextEdit;
class SpellChecker;
class SpellHighlighter;
class TAdvGridExt;

// "Global Search": looks for a text in the user's documents, GAFs and
// attachments and lists them on three tabs. In browse mode (SearchOrigin 1)
// results are opened; in pick mode a double-clicked document becomes
// CurrentDocKey and the window closes for its caller. What is searched lives
// in GlobalSearch; this window wires the widgets to it.
class TfrmSrch : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmSrch(QWidget* parent = nullptr);
    ~TfrmSrch() override;

    bool BrowseMode() const;
    QString SearchText() const;

    // Handlers, public for the tests.
    void cbDivClick();
    void cbDepClick();
    void cbWflClick();
    void cmbDivClick();
    void cmbDepClick();
    void cmbWflClick();
    void fnOKClick();
    void fnCancelClick();
    void fnExitClick();
    void pgFlowClick(int row);
    void pgProcDblClick(int row);
    void pgImageDblClick(int row);
    // Prints the list of a result tab: 1 GAFs, 2 documents, 3 attachments.
    void PrintResults(int tab);
    void SpellCheckClick();

    const GlobalSearch::Refinement& Refinement() const { return m_refinement; }

    QTabWidget* PageControl;
    QTextEdit* dfText;
    QPushButton* BitBtn5; // spelling
    QRadioButton* rbTitle;
    QRadioButton* rbRef;
    QRadioButton* rbFull;
    QGroupBox* Refinement1;
    QCheckBox* cbDiv;
    QCheckBox* cbDep;
    QCheckBox* cbWfl;
    QComboBox* cmbDiv;
    QComboBox* cmbDep;
    QComboBox* cmbWfl;
    QLabel* dfTotFlow;
    QLabel* dfTotProc;
    QLabel* dfTotAtt;
    TAdvGridExt* pgFlow;
    TAdvGridExt* pgProc;
    TAdvGridExt* pgImage;
    QPushButton* BitBtn2; // print GAFs
    QPushButton* BitBtn3; // print documents
    QPushButton* BitBtn4; // print attachments
    QPushButton* fnOK;
    QPushButton* fnCancel;
    QPushButton* fnHelp;
    QPushButton* fnExit;

    enum Tab { FilterTab = 0, FlowTab = 1, ProcTab = 2, ImageTab = 3 };

protected:
    void FormShow() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DoSearch(const QString& text);
    void hideResults();
    void restoreFolders();
    void openDocument(const QString& key);
    void showResults(int tab, TAdvGridExt* grid, QLabel* total, const QString& totalText,
                     const QList<QStringList>& rows);
    void openSpelling();

    GlobalSearch::Refinement m_refinement;
    QString m_flowPath;
    QString m_bmpPath;
    QString m_impPath;
    std::unique_ptr<SpellChecker> m_spell;
    SpellHighlighter* m_highlighter = nullptr;
};

extern TfrmSrch* frmSrch;
