/*
 * Builds and fills the System Information dialog, kept as one shared instance in frmSystemInfo.
 * ShowSystemInformation creates it once, records the caller's title and object name, and runs it
 * modally; showEvent then calls FormShow, which on the first show builds the tab pages and on
 * every show refills all values. Each value label is made by addValue, which files it in m_values
 * under its caption, so setValue and valueOf reach labels by that exact caption alone. INI values
 * pass through SecretFilter before display, and only the first show grows the dialog to fit its
 * largest page.
 */
#include "core/TfrmSystemInfo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ModalWindow.h"
#include "core/data/CIni.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "platform/SystemInfo.h"
#include "platform/SecretFilter.h"

// Null until the first ShowSystemInformation; the destructor sets it back to null.
TfrmSystemInfo* frmSystemInfo = nullptr;

namespace {

QString objectNameFor(const QString& caption)
{
    QString name = caption;
    // Everything but ASCII letters and digits is removed: "Memory Load" gives "valueMemoryLoad"
    // and "File Version:" gives "valueFileVersion".
    name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return QStringLiteral("value") + name;
}

} // namespace

TfrmSystemInfo::TfrmSystemInfo(QWidget* parent)
    : TfrmJSuperBase(parent)
    , m_pages(new QTabWidget(this))
{
    setObjectName(QStringLiteral("frmSystemInfo"));
    setWindowTitle(QStringLiteral("System Information"));
    resize(640, 560);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("System Information"));
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    auto* exit = new QPushButton(QIcon::fromTheme(QStringLiteral("application-exit")), QString());
    exit->setObjectName(QStringLiteral("cmdExit"));
    exit->setToolTip(QStringLiteral("Exit"));
    // The exit button closes the dialog as accepted.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(title, 1);
    top->addWidget(exit);
    layout->addLayout(top);

    m_pages->setObjectName(QStringLiteral("PageControl2"));
    layout->addWidget(m_pages, 1);

    // The pages (81 values) are built when the dialog is first shown.
}

void TfrmSystemInfo::buildPages()
{
    // Basic Information
    const QList<QPair<QString, QStringList>> groups = {
        {QStringLiteral("Memory"),
         {QStringLiteral("Memory Load"), QStringLiteral("Memory Physical Total"), QStringLiteral("Memory Physical Free"),
          QStringLiteral("Memory Virtual Total"), QStringLiteral("Memory Virtual Free"),
          QStringLiteral("Memory Pagefile Total"), QStringLiteral("Memory Pagefile Free")}},
        {QStringLiteral("System"),
         {QStringLiteral("Platform"), QStringLiteral("Number of Processors"), QStringLiteral("Processor Type"),
          QStringLiteral("Screen Height"), QStringLiteral("Screen PPi"), QStringLiteral("Screen Saver Delay"),
          QStringLiteral("Screen Width"), QStringLiteral("Color Depth"), QStringLiteral("Free GDI Res"),
          QStringLiteral("Free Sys Res"), QStringLiteral("Keyboard Delay"), QStringLiteral("Keyboard Speed"),
          QStringLiteral("CAPS Lock State")}},
        {QStringLiteral("Regional"),
         {QStringLiteral("Time Zone"), QStringLiteral("Time Zone Difference"), QStringLiteral("Currency Symbol"),
          QStringLiteral("Long Date Format"), QStringLiteral("Short Date Format"), QStringLiteral("Short Time Format"),
          QStringLiteral("Default Language")}},
        {QStringLiteral("Windows"),
         {QStringLiteral("Windows System Path"), QStringLiteral("Windows Path"), QStringLiteral("Windows Version"),
          QStringLiteral("Build Number")}},
        {QStringLiteral("Other"),
         {QStringLiteral("Computer Name"), QStringLiteral("Current User"), QStringLiteral("Registered Company"),
          QStringLiteral("Registered Owner"), QStringLiteral("Temporary Path"), QStringLiteral("Temp File Name"),
          QStringLiteral("User Company"), QStringLiteral("User Name")}},
    };
    // With leftCount 2, Memory and System go in the left column and Regional, Windows and Other in
    // the right.
    m_pages->addTab(groupPage(groups, 2), QStringLiteral("Basic Information"));

    // INI Settings
    const QList<QPair<QString, QStringList>> sections = {
        {QStringLiteral("[Database]"),
         {QStringLiteral("DBType"), QStringLiteral("Host"), QStringLiteral("Database"), QStringLiteral("ConnectTimeout"),
          QStringLiteral("ReadTimeout"), QStringLiteral("WriteTimeout"), QStringLiteral("LockTimeout")}},
        {QStringLiteral("[DataPaths]"),
         {QStringLiteral("DataPath"), QStringLiteral("BMPPath"), QStringLiteral("FlowPath"), QStringLiteral("IMPPath"),
          QStringLiteral("BitMapPath"), QStringLiteral("ArchivePath"), QStringLiteral("ExplorerPath"),
          QStringLiteral("ServerName"), QStringLiteral("ApplicationPath"), QStringLiteral("AddendumPath"),
          QStringLiteral("BlankTemplate"), QStringLiteral("LibrarianPath"), QStringLiteral("BadgePath"),
          QStringLiteral("DictionaryPath")}},
        {QStringLiteral("[SysEnv]"),
         {QStringLiteral("LiteSQLName"), QStringLiteral("DOSStartScript"), QStringLiteral("DOSEndScript"),
          QStringLiteral("PathShareName"), QStringLiteral("PathShareDrive"), QStringLiteral("LiteDBType"),
          QStringLiteral("CreateIcon"), QStringLiteral("UnmapDrive"), QStringLiteral("UnmapDriveBeforeMap")}},
    };
    // [Database] and [DataPaths] go on the left, [SysEnv] on the right.
    m_pages->addTab(groupPage(sections, 2), QStringLiteral("INI Settings"));

    // Printers and Basic Environment
    m_innerPages = new QTabWidget;
    m_printers = new QPlainTextEdit;
    m_environment = new QPlainTextEdit;
    m_innerPages->setObjectName(QStringLiteral("PageControl1"));
    m_printers->setObjectName(QStringLiteral("mPrinters"));
    m_environment->setObjectName(QStringLiteral("mBasicEnvironmentOptions"));
    // Both text areas only display the printer list and the environment.
    for (QPlainTextEdit* memo : {m_printers, m_environment})
        memo->setReadOnly(true);
    m_innerPages->addTab(m_printers, QStringLiteral("Printers"));
    m_innerPages->addTab(m_environment, QStringLiteral("Basic Environment Options"));
    m_pages->addTab(m_innerPages, QStringLiteral("Printers and Basic Environment"));

    // Sending screen
    auto* sender = new QWidget;
    auto* senderForm = new QFormLayout(sender);
    // These two captions are the keys FormShow uses for CallerCaption and CallerName.
    addValue(senderForm, QStringLiteral("Caption"));
    addValue(senderForm, QStringLiteral("Screen Name"));
    m_pages->addTab(sender, QStringLiteral("Sending screen"));

    // EXE Information
    auto* exe = new QWidget;
    auto* exeForm = new QFormLayout(exe);
    // The captions keep their trailing colon, and FormShow passes the same strings; a key that
    // differs in any character finds no label and its value is not shown.
    for (const char* caption : {"Company Name:", "File Description:", "File Version:", "Internal Name:", "Legal Copyright:",
                                "Legal Trademarks:", "Original File name:", "Product Name:", "Product Version:", "Comments:"})
        addValue(exeForm, QString::fromLatin1(caption));
    m_pages->addTab(exe, QStringLiteral("EXE Information"));

    // Global Parameters
    auto* parms = new QWidget;
    auto* parmsLayout = new QVBoxLayout(parms);
    auto* printBox = new QGroupBox(QStringLiteral("Printer Options"));
    auto* printLayout = new QVBoxLayout(printBox);
    // These ten boxes are paired by index with the switches array in FormShow, so the two orders
    // must match.
    for (const char* caption : {"Print Title", "Print RevNo", "Print Header Line 1", "Print Header Line 2",
                                "Print Effective Date", "Print Revision Date", "Print Prepared By", "Print Approved By",
                                "Print Fullkey", "Print LOGO"}) {
        auto* box = new QCheckBox(QString::fromLatin1(caption));
        box->setObjectName(objectNameFor(QString::fromLatin1(caption)));
        box->setEnabled(false); // they only show the values
        printLayout->addWidget(box);
        m_printSwitches.append(box);
    }
    parmsLayout->addWidget(printBox);
    parmsLayout->addStretch(1);
    m_pages->addTab(parms, QStringLiteral("Global Parameters"));
}

QScrollArea* TfrmSystemInfo::groupPage(const QList<QPair<QString, QStringList>>& groups, int leftCount)
{
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    QVBoxLayout* column = nullptr;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        // A new column starts at group 0 and at group leftCount: with 5 groups and leftCount 2,
        // groups 0 and 1 form the left column and 2 to 4 the right; a leftCount of the group count
        // or more gives one column.
        if (i == 0 || i == leftCount) {
            column = new QVBoxLayout;
            columns->addLayout(column, 1);
        }
        auto* box = new QGroupBox(groups.at(i).first);
        auto* form = new QFormLayout(box);
        for (const QString& caption : groups.at(i).second)
            addValue(form, caption);
        // column is always set here, because group 0 always starts a column.
        column->addWidget(box);
    }
    // A final stretch in each column keeps the group boxes packed at the top; each item is a
    // column layout, as only those were added.
    for (int i = 0; i < columns->count(); ++i)
        static_cast<QVBoxLayout*>(columns->itemAt(i)->layout())->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    // The page is resized to fill the viewport when the viewport is the larger.
    scroll->setWidgetResizable(true);
    return scroll;
}

void TfrmSystemInfo::fitToPages()
{
    // The dialog grows, within the screen's working area, until the largest
    // page shows whole.
    // The values just set have their sizes counted first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only a scrolled group page has a viewport to measure; FormShow has just made Basic
    // Information current, which is one.
    const auto* shown = qobject_cast<const QScrollArea*>(m_pages->currentWidget());
    if (!shown)
        return;
    QSize content;
    // The largest size hint among the scrolled pages (Basic Information and INI Settings), each
    // dimension taken separately.
    for (const QScrollArea* page : m_pages->findChildren<QScrollArea*>())
        content = content.expandedTo(page->widget()->sizeHint());
    // The dialog grows by what the content lacks in the viewport, never by less than zero: size
    // 640x560, viewport 600x400 and content 700x450 give 740x610.
    QSize wanted = size() + (content - shown->maximumViewportSize()).expandedTo(QSize(0, 0));
    if (screen())
        wanted = wanted.boundedTo(screen()->availableGeometry().size() - (frameGeometry().size() - size()));
    // expandedTo keeps the current size as a floor, so the dialog only grows.
    resize(size().expandedTo(wanted));
}

TfrmSystemInfo::~TfrmSystemInfo()
{
    // The global is cleared only when it points at this dialog.
    if (frmSystemInfo == this)
        frmSystemInfo = nullptr;
}

QLabel* TfrmSystemInfo::addValue(QFormLayout* form, const QString& caption)
{
    auto* value = new QLabel;
    value->setObjectName(objectNameFor(caption));
    // Values can be selected with the mouse and copied.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, value);
    // A second label under the same caption replaces the first in the hash, so only the later one
    // is reachable.
    m_values.insert(caption, value);
    return value;
}

void TfrmSystemInfo::setValue(const QString& caption, const QString& value)
{
    // A caption with no label is ignored.
    if (QLabel* label = m_values.value(caption))
        label->setText(value);
}

QString TfrmSystemInfo::valueOf(const QString& caption) const
{
    const QLabel* label = m_values.value(caption);
    // A caption with no label gives an empty string.
    return label ? label->text() : QString();
}

void TfrmSystemInfo::showEvent(QShowEvent* event)
{
    TfrmJSuperBase::showEvent(event);
    FormShow();
}

void TfrmSystemInfo::FormShow()
{
    // No tabs yet means the first show, because only buildPages adds tabs.
    const bool firstShow = m_pages->count() == 0;
    if (firstShow)
        buildPages();
    if (GlobalParms) {
        // The pointers follow the order of m_printSwitches; the loop runs over that list's 10
        // entries, matching the 10 pointers here.
        const YNFlag* switches[] = {&GlobalParms->PRINT_TITLE,   &GlobalParms->PRINT_REVNO,   &GlobalParms->PRINT_HDR1,
                                    &GlobalParms->PRINT_HDR2,    &GlobalParms->PRINT_EFFDATE, &GlobalParms->PRINT_REVDATE,
                                    &GlobalParms->PRINT_PREPBY,  &GlobalParms->PRINT_APPBY,   &GlobalParms->PRINT_FULLKEY,
                                    &GlobalParms->PRINT_LOGO};
        for (int i = 0; i < m_printSwitches.size(); ++i)
            m_printSwitches.at(i)->setChecked(switches[i]->Value);
    }

    // Version data comes from the dialog's own VersionInfo1 member.
    const TVersionInfo& v = VersionInfo1;
    setValue(QStringLiteral("Company Name:"), v.CompanyName);
    setValue(QStringLiteral("File Description:"), v.FileDescription);
    setValue(QStringLiteral("File Version:"), v.FileVersion);
    setValue(QStringLiteral("Internal Name:"), v.InternalName);
    setValue(QStringLiteral("Legal Copyright:"), v.LegalCopyright);
    setValue(QStringLiteral("Legal Trademarks:"), v.LegalTradeMarks);
    setValue(QStringLiteral("Original File name:"), v.OriginalFilename);
    setValue(QStringLiteral("Product Name:"), v.ProductName);
    setValue(QStringLiteral("Product Version:"), v.ProductVersion);
    setValue(QStringLiteral("Comments:"), v.Comments);
    setValue(QStringLiteral("Caption"), CallerCaption);
    setValue(QStringLiteral("Screen Name"), CallerName);

    const SystemInfo::Facts f = SystemInfo::collect();
    const QList<QPair<const char*, QString>> facts = {
        {"Memory Load", f.memoryLoad},
        {"Memory Physical Total", f.memoryPhysicalTotal},
        {"Memory Physical Free", f.memoryPhysicalFree},
        {"Memory Virtual Total", f.memoryVirtualTotal},
        {"Memory Virtual Free", f.memoryVirtualFree},
        {"Memory Pagefile Total", f.memoryPagefileTotal},
        {"Memory Pagefile Free", f.memoryPagefileFree},
        {"Platform", f.platform},
        {"Number of Processors", f.processorCount},
        {"Processor Type", f.processorType},
        {"Screen Height", f.screenHeight},
        {"Screen PPi", f.screenPpi},
        {"Screen Saver Delay", f.screenSaverDelay},
        {"Screen Width", f.screenWidth},
        {"Color Depth", f.colorDepth},
        {"Free GDI Res", f.freeGdiResources},
        {"Free Sys Res", f.freeSystemResources},
        {"Keyboard Delay", f.keyboardDelay},
        {"Keyboard Speed", f.keyboardSpeed},
        {"CAPS Lock State", f.capsLockState},
        {"Time Zone", f.timeZone},
        {"Time Zone Difference", f.timeZoneDifference},
        {"Currency Symbol", f.currencySymbol},
        {"Long Date Format", f.longDateFormat},
        {"Short Date Format", f.shortDateFormat},
        {"Short Time Format", f.shortTimeFormat},
        {"Default Language", f.defaultLanguage},
        {"Windows System Path", f.windowsSystemPath},
        {"Windows Path", f.windowsPath},
        {"Windows Version", f.windowsVersion},
        {"Build Number", f.buildNumber},
        {"Computer Name", f.computerName},
        {"Current User", f.currentUser},
        {"Registered Company", f.registeredCompany},
        {"Registered Owner", f.registeredOwner},
        {"Temporary Path", f.temporaryPath},
        {"Temp File Name", f.tempFileName},
        {"User Company", f.registeredCompany},
        {"User Name", f.registeredOwner},
    };
    for (const auto& [caption, value] : facts)
        setValue(QString::fromLatin1(caption), value);

    m_environment->setPlainText(f.environment.join(QLatin1Char('\n')));
    QStringList printers = f.printers;
    // Printers are sorted case-insensitively in a copy, leaving the collected list as it was.
    printers.sort(Qt::CaseInsensitive);
    m_printers->setPlainText(printers.join(QLatin1Char('\n')));

    // With no INI settings loaded, the INI page keeps whatever it last showed.
    if (IniSettings) {
        const CIni& s = *IniSettings;
        // The timeouts as used, after their ranges.
        const DatabaseTimeouts t = DatabaseTimeouts::current();
        const QList<QPair<const char*, QString>> settings = {
            {"DBType", s.DBtype},
            {"Host", s.Host},
            {"Database", s.Database},
            {"ConnectTimeout", QString::number(t.connectSeconds)},
            {"ReadTimeout", QString::number(t.readSeconds)},
            {"WriteTimeout", QString::number(t.writeSeconds)},
            {"LockTimeout", QString::number(t.lockSeconds)},
            {"DataPath", s.DataPath},
            {"BMPPath", s.BMPpath},
            {"FlowPath", s.FLOWpath},
            {"IMPPath", s.IMPpath},
            {"BitMapPath", s.BitmapPath},
            {"ArchivePath", s.ArchivePath},
            {"ExplorerPath", s.ExplorePath},
            {"ServerName", s.ServerName},
            {"ApplicationPath", s.ApplicationPath},
            {"AddendumPath", s.AddendumPath},
            {"BlankTemplate", s.BlankTemplate},
            {"LibrarianPath", s.LibrarianPath},
            {"BadgePath", s.Badgepath},
            {"DictionaryPath", s.DictionaryPath},
            {"LiteSQLName", s.LiteSQLName},
            {"DOSStartScript", s.DOSStartScript},
            {"DOSEndScript", s.DOSEndScript},
            {"PathShareName", s.PathShareName},
            {"PathShareDrive", s.PathShareDrive},
            {"LiteDBType", s.LiteDBtype},
            {"CreateIcon", s.CreateIcon},
            {"UnmapDrive", s.UnmapDrive},
            {"UnmapDriveBeforeMap", s.UnmapDriveBeforeMap},
        };
        for (const auto& [caption, value] : settings)
            setValue(QString::fromLatin1(caption), SecretFilter::masked(QString::fromLatin1(caption), value));
    }

    // Each show returns to the first tab on both levels, which also makes Basic Information the
    // page fitToPages measures.
    m_innerPages->setCurrentIndex(0);
    m_pages->setCurrentIndex(0);
    // Only the first show resizes, so sizes the user chooses later are kept.
    if (firstShow)
        fitToPages();
}

void ShowSystemInformation(QWidget* caller)
{
    // The dialog is made once, with no parent, and reused for every later caller.
    if (!frmSystemInfo)
        frmSystemInfo = new TfrmSystemInfo;
    // When BringBackRunning returns true, the function returns without recording a new caller or
    // running the dialog again.
    if (ModalWindow::BringBackRunning(*frmSystemInfo))
        return;
    frmSystemInfo->CallerCaption = caller->windowTitle();
    frmSystemInfo->CallerName = caller->objectName();
    ModalWindow::Run(*frmSystemInfo);
}
