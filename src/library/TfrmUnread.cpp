#include "library/TfrmUnread.h"

#include <QHeaderView>
#include <QLabel>
#include <QEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Common.h"
#include "core/CurrentUser.h"
#include "core/DocumentOpening.h"
#include "core/GridScheme.h"
#include "core/ModalWindow.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "library/UnreadLists.h"
#include "platform/MessageBox.h"

int UnreadListCount = 0;
TfrmUnread* frmUnread = nullptr;

TfrmUnread::TfrmUnread(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUnread"));
    setWindowTitle(QStringLiteral("Unread Documents"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(801, 637);

    // Heading, list, order and the way back from the top down; the list takes
    // the height the others leave.
    QWidget* area = contentArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(44, 12, 48, 12);
    auto* heading = new QLabel(QStringLiteral("Unread Documents"), area);
    heading->setObjectName(QStringLiteral("Heading"));
    heading->setStyleSheet(QStringLiteral("font: bold 24px; color: maroon;"));
    layout->addWidget(heading);

    ProfGrid1 = new TAdvGridExt(area);
    ProfGrid1->setObjectName(QStringLiteral("ProfGrid1"));
    ProfGrid1->setStyleSheet(QStringLiteral("font-family: Arial; font-size: 13px;"));
    ProfGrid1->SetColumns({QStringLiteral("Ref No"), QStringLiteral("Date"), QStringLiteral("Title")}, {156, 81, 334});
    layout->addWidget(ProfGrid1, 1);

    auto* order = new QWidget(area);
    order->setObjectName(QStringLiteral("OrderPanel"));
    auto* orderLayout = new QVBoxLayout(order);
    RadioButton1 = new QRadioButton(QStringLiteral("Order by Document No."), order);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Order by Date"), order);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    orderLayout->addWidget(RadioButton1);
    orderLayout->addWidget(RadioButton2);
    layout->addWidget(order);

    Label6 = new QLabel(QStringLiteral("Back to change control"), area);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("font: bold 19px; color: maroon;"));
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->installEventFilter(this);
    layout->addWidget(Label6, 0, Qt::AlignLeft);

    Panel2 = new QWidget(area);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(768, 8, 25, 25);
    Panel2->setToolTip(QStringLiteral("Close"));
    Panel2->installEventFilter(this);

    connect(RadioButton1, &QRadioButton::clicked, this, &TfrmUnread::LoadList);
    connect(RadioButton2, &QRadioButton::clicked, this, &TfrmUnread::LoadList);
    connect(ProfGrid1, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { ProfGrid1DblClick(index.row()); });
}

TfrmUnread::~TfrmUnread()
{
    if (frmUnread == this)
        frmUnread = nullptr;
}

void TfrmUnread::FormShow()
{
    TfrmJBase::FormShow();
    LoadList();
}

bool TfrmUnread::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == Label6 || watched == Panel2) && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmUnread::LoadList()
{
    ProfGrid1->ClearRows();
    ProfGrid1->setSortingEnabled(false);
    try {
        for (const UnreadLists::UnreadRow& row : UnreadLists::UnreadRows(CurrentUserID, RadioButton2->isChecked()))
            ProfGrid1->AddRow({row.refNo, row.date, row.title});
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
    ProfGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    ProfGrid1->setSortingEnabled(true);
    JCommon::ApplyGridColours(ProfGrid1, true);
}

bool TfrmUnread::OpenListedDocument(QWidget* parent, const QString& key)
{
    if (HasRedirectOLE(key)) {
        Common::OpenRedirectedDocument(key);
        return true;
    }
    TfrmLevel3 viewer(parent);
    Common::OpenLevel3Form = &viewer;
    viewer.KeepToOneDocument();
    ModalWindow::Run(viewer);
    return false;
}

void TfrmUnread::ProfGrid1DblClick(int row)
{
    const QString key = ProfGrid1->Cell(row, 0);
    CurrentDocKey = key;
    if (key.isEmpty())
        return;
    Level3TitleRemark.clear();
    try {
        if (OpenListedDocument(this, key)) {
            try {
                Level3Actions::DeleteUnreadRow(key, CurrentUserID);
            } catch (const DatabaseError& e) {
                MessageBox::error(this, e.describe(QStringLiteral("Error updating Latest table")));
            }
        } else {
            --UnreadListCount;
        }
    } catch (const DatabaseError&) {
        // Opening failed: the list is shown again as it stands.
    }
    LoadList();
}
