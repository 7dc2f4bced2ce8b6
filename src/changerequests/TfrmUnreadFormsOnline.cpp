/*
 * Shows, on a fixed-size painted background, the circulations waiting for the current user.
 * LoadList fills the grid from FormsCirculation and sets RemainingCount to the number of rows
 * read. A double-click passes the row to grDASClick, which opens that form in frmL3FormsOnline and
 * then reloads the list. The window has no system close button; a click on Label6 or Panel2
 * accepts it through eventFilter.
 */
#include "changerequests/TfrmUnreadFormsOnline.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

#include "changerequests/FormsCirculation.h"
#include "changerequests/TfrmL3FormsOnline.h"
#include "core/CurrentUser.h"
#include "core/GridScheme.h"
#include "core/TAdvGridExt.h"
#include "core/data/DataMod.h"
#include "library/UnreadLists.h"
#include "platform/MessageBox.h"

TfrmUnreadFormsOnline* frmUnreadFormsOnline = nullptr;

namespace {

QPixmap backgroundPicture()
{
    // Same size as the fixed window and the label that shows it, so the picture is drawn unscaled.
    // The gradient runs top to bottom, with both text lines centred across the full width.
    QPixmap picture(802, 627);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x1b, 0x3a, 0x5c));
    sky.setColorAt(1, QColor(0x0d, 0x1d, 0x2e));
    p.fillRect(picture.rect(), sky);
    QFont heading = p.font();
    heading.setPixelSize(30);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 80, picture.width(), 50), Qt::AlignCenter, QStringLiteral("Forms waiting for you"));
    QFont small = heading;
    small.setPixelSize(15);
    small.setBold(false);
    p.setFont(small);
    p.drawText(QRect(0, 140, picture.width(), 30), Qt::AlignCenter,
               QStringLiteral("Double-click a form to read it and give your comment"));
    return picture;
}

} // namespace

TfrmUnreadFormsOnline::TfrmUnreadFormsOnline(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmUnreadFormsOnline"));
    setWindowTitle(QStringLiteral("Online forms"));
    // CustomizeWindowHint with only WindowTitleHint shows a title bar without system buttons.
    // Closing is left to Label6 and Panel2.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(802, 627);

    QWidget* area = contentArea();
    Image1 = new QLabel(area);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 802, 627);
    Image1->setScaledContents(true);
    Image1->setPixmap(backgroundPicture());

    grFormsOnline = new TAdvGridExt(area);
    grFormsOnline->setObjectName(QStringLiteral("grFormsOnline"));
    grFormsOnline->setGeometry(17, 260, 768, 197);
    grFormsOnline->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grFormsOnline->setSortingEnabled(false);
    grFormsOnline->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The ID column is only 3 pixels wide: nearly hidden, yet still read by grDASClick.
    grFormsOnline->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Campaigne Description"),
                               QStringLiteral("Date Started")},
                              {3, 215, 319, 169});
    grFormsOnline->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grFormsOnline->verticalHeader()->setDefaultSectionSize(17);

    Label6 = new QLabel(QStringLiteral("Back to change control"), area);
    Label6->setObjectName(QStringLiteral("Label6"));
    Label6->setStyleSheet(QStringLiteral("font: bold 19px; color: white;"));
    Label6->move(106, 511);
    Label6->adjustSize();
    Label6->setCursor(Qt::PointingHandCursor);
    // The labels have no click signal, so this form's eventFilter watches them for a mouse
    // release.
    Label6->installEventFilter(this);
    Panel2 = new QWidget(area);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setGeometry(768, 8, 25, 25);
    Panel2->setToolTip(QStringLiteral("Close"));
    Panel2->setCursor(Qt::PointingHandCursor);
    Panel2->installEventFilter(this);

    connect(grFormsOnline, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { grDASClick(index.row()); });
}

TfrmUnreadFormsOnline::~TfrmUnreadFormsOnline()
{
    if (frmUnreadFormsOnline == this)
        frmUnreadFormsOnline = nullptr;
}

void TfrmUnreadFormsOnline::FormShow()
{
    TfrmJBase::FormShow();
    // The list is read again each time the window is shown.
    LoadList();
}

bool TfrmUnreadFormsOnline::eventFilter(QObject* watched, QEvent* event)
{
    // A release on either label accepts the dialog and consumes the event; all other events go on
    // to the base class.
    if ((watched == Label6 || watched == Panel2) && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return TfrmJBase::eventFilter(watched, event);
}

void TfrmUnreadFormsOnline::LoadList()
{
    grFormsOnline->ClearRows();
    TJUVAQuery& q = DataWrapper->Query(1);
    FormsCirculation circulation(q, CurrentUserID);
    // The count only warns early; the grid holds the rows actually read.
    try {
        circulation.WaitingCount();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(this, e.describe(QStringLiteral("Error geting row count")));
    }
    QList<FormsCirculation::Waiting> rows;
    try {
        rows = circulation.WaitingForms();
    } catch (const DatabaseError& e) {
        q.CloseQuery();
        MessageBox::error(this, e.describe(QStringLiteral("Error reading J_DasDraft_V4")));
    }
    for (const FormsCirculation::Waiting& row : rows)
        grFormsOnline->AddRow({QString::number(row.id), row.title, row.description, row.dateStarted});
    RemainingCount = int(rows.size());
    JCommon::ApplyGridColours(grFormsOnline, false);
}

void TfrmUnreadFormsOnline::grDASClick(int row)
{
    // A row past RemainingCount, or no open forms window, is ignored, as are header double-clicks,
    // which give row -1.
    if (row < 0 || row >= RemainingCount || !frmL3FormsOnline)
        return;
    // The ID text must parse as a campaign ID; if it does not, nothing opens.
    const std::optional<int> id = UnreadLists::CampaignId(grFormsOnline->Cell(row, 0));
    if (!id)
        return;
    frmL3FormsOnline->Open(*id, true);
    // Reloaded after the form closes so the grid and RemainingCount show only forms still waiting.
    LoadList();
}
