#include "library/TfrmZoom.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/HelpTopics.h"
#include "core/ModalWindow.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/DataMod.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "library/TfrmPrtFil.h"
#include "library/ZoomTree.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"
#include "platform/WindowOwner.h"

TfrmZoom* frmZoom = nullptr;

namespace {

constexpr int KeyRole = Qt::UserRole;

QToolButton* zoomButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

TfrmZoom::TfrmZoom(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmZoom"));
    WindowOwner::StandAlone(*this);
    setWindowTitle(QStringLiteral("Zoom! "));
    resize(700, 560);

    auto* layout = new QVBoxLayout(contentArea());
    auto* top = new QHBoxLayout;
    FnHelp = zoomButton(this, QStringLiteral("FnHelp"), QStringLiteral("Help!"));
    Print = zoomButton(this, QStringLiteral("Print"), QStringLiteral("Print Structure"));
    CloseMe = zoomButton(this, QStringLiteral("CloseMe"), QStringLiteral("Exit (bye!)"));
    top->addWidget(FnHelp);
    top->addWidget(Print);
    top->addStretch(1);
    top->addWidget(CloseMe);
    layout->addLayout(top);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setExpandsOnDoubleClick(false);
    m_root = new QTreeWidgetItem(TreeView1, {ZoomTree::RootText});
    layout->addWidget(TreeView1, 1);

    auto* bottom = new QLabel(
        QStringLiteral("Double-click a Workflow to see the Access Filter; double-click a Procedure to show Level 3"), this);
    bottom->setObjectName(QStringLiteral("BottomText"));
    layout->addWidget(bottom);

    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TfrmZoom::TreeView1Expanding);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &TfrmZoom::TreeView1DblClick);
    connect(FnHelp, &QToolButton::clicked, this, [this] { HelpTopics::ShowContext(2, this); });
    connect(Print, &QToolButton::clicked, this, &TfrmZoom::PrintClick);
    connect(CloseMe, &QToolButton::clicked, this, &TfrmZoom::CloseMeClick);
}

void TfrmZoom::PrintClick()
{
    if (!frmPrtFil)
        frmPrtFil = new TfrmPrtFil;
    if (ModalWindow::BringBackRunning(*frmPrtFil))
        return;
    ModalWindow::Run(*frmPrtFil);
}

int TfrmZoom::Level(const QTreeWidgetItem* item)
{
    int level = 0;
    for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

void TfrmZoom::showEvent(QShowEvent* event)
{
    TfrmJBase::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TfrmZoom::done(int result)
{
    ZoomOpen = false;
    // However the tree closes (Close Me, Esc, the title bar), the GAF windows
    // that made way for it come back.
    QString none;
    if (MessageHandler)
        MessageHandler->SendMessage(this, GafCommand::MaximizeAll, nullptr, -1, none);
    TfrmJBase::done(result);
}

void TfrmZoom::FormActivate()
{
    ZoomOpen = true;
    WaitCursor wait;
    qDeleteAll(m_root->takeChildren());
    const ZoomTree tree = ZoomTree::OfCurrentUser();
    addChildren(m_root, tree.Divisions(), true);
    TreeView1->collapseAll();
    m_root->setExpanded(true);
}

void TfrmZoom::addChildren(QTreeWidgetItem* parent, const QList<ZoomNode>& nodes, bool division)
{
    // The items are made first and handed over at once: the view then lays
    // out one insertion instead of one per row.
    QList<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const ZoomNode& n : nodes) {
        auto* item = new QTreeWidgetItem({n.Text});
        item->setData(0, KeyRole, n.Key);
        if (n.HasChildren) {
            auto* placeholder = new QTreeWidgetItem(item, {ZoomTree::Placeholder});
            if (division)
                new QTreeWidgetItem(placeholder, {ZoomTree::PlaceholderChild});
        }
        items.append(item);
    }
    QSignalBlocker block(TreeView1);
    parent->addChildren(items);
}

void TfrmZoom::TreeView1Expanding(QTreeWidgetItem* item)
{
    if (item->childCount() == 0 || item->child(0)->text(0) != ZoomTree::Placeholder)
        return;
    const int level = Level(item);
    if (level < 1 || level > 3)
        return;
    WaitCursor wait;
    const ZoomTree tree = ZoomTree::OfCurrentUser();
    const auto key = [](const QTreeWidgetItem* i) { return i->data(0, KeyRole).toString(); };
    // The placeholder goes first, so that a failed expansion leaves an empty
    // branch rather than the placeholder on the screen.
    delete item->takeChild(0);
    try {
        QList<ZoomNode> nodes;
        if (level == 1)
            nodes = tree.Departments(key(item));
        else if (level == 2)
            nodes = tree.Workflows(key(item->parent()), key(item));
        else
            nodes = tree.Documents(key(item->parent()->parent()), key(item->parent()), key(item));
        addChildren(item, nodes, false);
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmZoom::TreeView1DblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int level = Level(item);
    if (level == 3)
        OpenWorkflowGaf(item);
    else if (level == 4)
        OpenDocument(item);
}

void TfrmZoom::OpenWorkflowGaf(QTreeWidgetItem* item)
{
    CurrentGafKey = item->parent()->parent()->data(0, KeyRole).toString() + item->parent()->data(0, KeyRole).toString()
        + item->data(0, KeyRole).toString();
    if (ZoomTree::GafTitle(CurrentGafKey).isEmpty()) {
        MessageBox::information(this, ZoomTree::NoGafMessage);
        return;
    }
    // The GAF comes to the front and the tree steps aside until it closes.
    QString key = CurrentGafKey;
    MessageHandler->SendMessage(this, GafCommand::OpenFromTree, this, -1, key);
}

void TfrmZoom::OpenDocument(QTreeWidgetItem* item)
{
    const QString key = item->data(0, KeyRole).toString();
    try {
        {
            WaitCursor wait;
            if (!ZoomTree::DocumentExists(key))
                return;
        }
        CurrentDocKey = key;
        if (HasRedirectOLE(key)) {
            Common::OpenRedirectedDocument(key);
            return;
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
        return;
    }
    Level3TitleRemark.clear();
    auto* viewer = new TfrmLevel3(this);
    Common::OpenLevel3Form = viewer;
    ModalWindow::Run(*viewer);
    delete viewer;
    FormActivate();
}

void TfrmZoom::CloseMeClick()
{
    accept();
}
