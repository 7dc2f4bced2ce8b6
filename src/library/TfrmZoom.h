#pragma once

#include "core/TfrmJBase.h"

class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

// The structure tree "Zoom! ": the user's divisions, their departments and
// workflows and the documents of each workflow, filled one level at a time.
// A double-click on a workflow opens its GAF, on a document the document.
// Rebuilt, every branch collapsed, whenever it is shown again, the return from
// a viewer or a GAF included.
class TfrmZoom : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);

    // Rebuilds the division level.
    void FormActivate();

    QTreeWidget* TreeView1;
    QToolButton* FnHelp;
    QToolButton* Print;
    QToolButton* CloseMe;

    // Tree levels: 0 the root, 1 division, 2 department, 3 workflow, 4 document.
    static int Level(const QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void TreeView1Expanding(QTreeWidgetItem* item);
    void TreeView1DblClick(QTreeWidgetItem* item);
    void OpenWorkflowGaf(QTreeWidgetItem* item);
    void OpenDocument(QTreeWidgetItem* item);
    void CloseMeClick();
    // "Print Structure": the structure print filter, modally.
    void PrintClick();
    void addChildren(QTreeWidgetItem* parent, const QList<struct ZoomNode>& nodes, bool division);
    QTreeWidgetItem* m_root;
};

extern TfrmZoom* frmZoom;
