/*
 * Dialog that edits the rule of one frequency reminder. The caller fills the number and type
 * labels. FormShow shows only the group box named by the type, clears every control and loads the
 * stored definition into them. Save reads all controls back into a FrequencyEditor::Definition and
 * saves it under the same number. Daily uses check boxes and weekly one radio per day. The monthly
 * group and each of the twelve month pages use the same set of 31 radio buttons plus a day spin
 * box, built by buildChoices and read and shown by readChoice and showChoice.
 */
#include "library/TfrmFreqDef.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FrequencyRules.h"
#include "core/data/DataMod.h"
#include "platform/MessageBox.h"

TfrmFreqDef* frmFreqDef = nullptr;

namespace {
using FrequencyEditor::MonthChoice;

// Smallest size the window takes; FormShow grows it beyond this only when the shown group needs
// more.
constexpr QSize UsualSize(656, 441);

const char* const kDayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char* const kDayShort[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

QString monthShort(int month)
{
    // month is 0-based here while MonthName takes 1-based numbers; the first three letters of the
    // name make the control-name prefix.
    return FrequencyRules::MonthName(month + 1).left(3);
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& text)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

// The 31 radio buttons and the date spin box on parent, named by the monthly
// group's pattern or a month page's (prefix "Jan": RadioJanMon1 ... EditJan).
MonthChoiceControls buildChoices(QWidget* parent, QGridLayout* grid, int firstRow, const QString& month)
{
    MonthChoiceControls c;
    // Week labels sit in row firstRow, columns 1 to 4, the days fill the seven rows below, and the
    // last/first/date controls take row firstRow + 8. With firstRow 1 on a month page, column 0
    // and row 0 stay free for the month's use box.
    for (int w = 0; w < 4; ++w) {
        grid->addWidget(new QLabel(QStringLiteral("Week %1").arg(w + 1), parent), firstRow, w + 1);
        for (int d = 0; d < 7; ++d) {
            // The monthly group uses the full day name and a month page the short one: week 2
            // Tuesday is RadioMonthlyTuesday2, or RadioJanTue2 with prefix Jan.
            const QString name = month.isEmpty()
                ? QStringLiteral("RadioMonthly%1%2").arg(QLatin1String(kDayNames[d])).arg(w + 1)
                : QStringLiteral("Radio%1%2%3").arg(month, QLatin1String(kDayShort[d])).arg(w + 1);
            // The radios share parent and are auto-exclusive, so the 31 buttons of one group box
            // or month page form a single choice. Each month page's choice is independent of the
            // others.
            c.week[size_t(w)][size_t(d)] = radio(parent, name, QLatin1String(kDayNames[d]));
            grid->addWidget(c.week[size_t(w)][size_t(d)], firstRow + 1 + d, w + 1);
        }
    }
    const QString prefix = month.isEmpty() ? QStringLiteral("Radio") : QStringLiteral("Radio") + month;
    c.last = radio(parent, month.isEmpty() ? QStringLiteral("RadioLastDay") : prefix + QStringLiteral("Last"),
                   QStringLiteral("Last Day Of Month"));
    c.first = radio(parent, month.isEmpty() ? QStringLiteral("RadioFirstDay") : prefix + QStringLiteral("First"),
                    QStringLiteral("First Day of Month"));
    c.date = radio(parent, prefix + QStringLiteral("DM"), QStringLiteral("Date of Month"));
    c.day = new QSpinBox(parent);
    c.day->setObjectName(month.isEmpty() ? QStringLiteral("EditDateMonth") : QStringLiteral("Edit") + month);
    c.day->setRange(1, 31);
    const int row = firstRow + 8;
    grid->addWidget(c.last, row, 1);
    grid->addWidget(c.first, row, 2);
    grid->addWidget(c.date, row, 3);
    grid->addWidget(c.day, row, 4);
    return c;
}

MonthChoice readChoice(const MonthChoiceControls& c)
{
    // Buttons are scanned week by week and the first checked one wins. weekNo is 1-based and
    // weekDay 0-based with Monday as 0, so week 3 Friday gives Week, 3, 4.
    for (int w = 0; w < 4; ++w)
        for (int d = 0; d < 7; ++d)
            if (c.week[size_t(w)][size_t(d)]->isChecked())
                return {MonthChoice::Week, w + 1, d, 1};
    if (c.last->isChecked())
        return {MonthChoice::LastDay, 1, 0, 1};
    if (c.first->isChecked())
        return {MonthChoice::FirstDay, 1, 0, 1};
    if (c.date->isChecked())
        return {MonthChoice::DayOfMonth, 1, 0, c.day->value()};
    return {};
}

void showChoice(const MonthChoiceControls& c, const MonthChoice& choice)
{
    switch (choice.kind) {
    case MonthChoice::None:
        break;
    case MonthChoice::Week:
        // The inverse of readChoice: weekNo 3 and weekDay 4 check week[2][4]. It only ever checks
        // and never unchecks, so callers clear the controls first.
        c.week[size_t(choice.weekNo - 1)][size_t(choice.weekDay)]->setChecked(true);
        break;
    case MonthChoice::LastDay:
        c.last->setChecked(true);
        break;
    case MonthChoice::FirstDay:
        c.first->setChecked(true);
        break;
    case MonthChoice::DayOfMonth:
        c.date->setChecked(true);
        c.day->setValue(choice.day);
        break;
    }
}

void clearButton(QAbstractButton* b)
{
    // A checked auto-exclusive radio cannot be unchecked directly, so exclusivity is switched off
    // around setChecked(false) and then restored.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(exclusive);
}

void clearChoice(const MonthChoiceControls& c)
{
    for (const auto& week : c.week)
        for (QRadioButton* r : week)
            clearButton(r);
    for (QRadioButton* r : {c.last, c.first, c.date})
        clearButton(r);
    // The spin box goes back to 1, the low end of its 1 to 31 range.
    c.day->setValue(1);
}
} // namespace

TfrmFreqDef::TfrmFreqDef(QWidget* parent)
    : TfrmJBase(parent)
{
    setObjectName(QStringLiteral("frmFreqDef"));
    setWindowTitle(QStringLiteral("Frequency Definitions"));
    QWidget* area = contentArea();
    resize(UsualSize);
    auto* layout = new QVBoxLayout(area);

    auto* band = new QHBoxLayout;
    LabelFreqNo = new QLabel(area);
    LabelFreqNo->setObjectName(QStringLiteral("LabelFreqNo"));
    // Hidden, yet it carries the reminder number that FormShow and Button1Click read.
    LabelFreqNo->hide();
    LabelProc = new QLabel(area);
    LabelProc->setObjectName(QStringLiteral("LabelProc"));
    LabelTitle = new QLabel(area);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelFreqType = new QLabel(area);
    LabelFreqType->setObjectName(QStringLiteral("LabelFreqType"));
    band->addWidget(LabelFreqNo);
    band->addWidget(new QLabel(QStringLiteral("Proc. Key:"), area));
    band->addWidget(LabelProc);
    band->addWidget(new QLabel(QStringLiteral("Title:"), area));
    band->addWidget(LabelTitle, 1);
    band->addWidget(new QLabel(QStringLiteral("Frequency Type:"), area));
    band->addWidget(LabelFreqType);
    layout->addLayout(band);

    DailyGroupBox = new QGroupBox(QStringLiteral("Daily"), area);
    DailyGroupBox->setObjectName(QStringLiteral("DailyGroupBox"));
    auto* daily = new QVBoxLayout(DailyGroupBox);
    WeeklyGroupBox = new QGroupBox(QStringLiteral("Weekly"), area);
    WeeklyGroupBox->setObjectName(QStringLiteral("WeeklyGroupBox"));
    auto* weekly = new QVBoxLayout(WeeklyGroupBox);
    for (int d = 0; d < 7; ++d) {
        const QString day = QLatin1String(kDayNames[d]);
        CheckDaily[size_t(d)] = new QCheckBox(day, DailyGroupBox);
        CheckDaily[size_t(d)]->setObjectName(QStringLiteral("CheckDaily") + day);
        daily->addWidget(CheckDaily[size_t(d)]);
        // These radios share WeeklyGroupBox, so only one weekday can be chosen, while the daily
        // check boxes allow any set of days.
        RadioWeekly[size_t(d)] = radio(WeeklyGroupBox, QStringLiteral("RadioWeekly") + day, day);
        weekly->addWidget(RadioWeekly[size_t(d)]);
    }

    MonthlyGroupBox = new QGroupBox(QStringLiteral("Monthly"), area);
    MonthlyGroupBox->setObjectName(QStringLiteral("MonthlyGroupBox"));
    Monthly = buildChoices(MonthlyGroupBox, new QGridLayout(MonthlyGroupBox), 0, QString());

    YearlyGroupBox = new QGroupBox(QStringLiteral("Yearly"), area);
    YearlyGroupBox->setObjectName(QStringLiteral("YearlyGroupBox"));
    auto* yearly = new QVBoxLayout(YearlyGroupBox);
    yearly->addWidget(new QLabel(QStringLiteral("Select multiple months for bi-annual and quarterly options "),
                                 YearlyGroupBox));
    PageControlYealy = new QTabWidget(YearlyGroupBox);
    PageControlYealy->setObjectName(QStringLiteral("PageControlYealy"));
    yearly->addWidget(PageControlYealy);
    for (int m = 0; m < 12; ++m) {
        auto* page = new QWidget(PageControlYealy);
        auto* grid = new QGridLayout(page);
        // Each month page has its own use box, so several months can be picked at once, as the
        // hint above asks for bi-annual and quarterly rules.
        CheckUse[size_t(m)] = new QCheckBox(QStringLiteral("Use this Month"), page);
        CheckUse[size_t(m)]->setObjectName(QStringLiteral("CheckUse") + monthShort(m));
        grid->addWidget(CheckUse[size_t(m)], 0, 0);
        Yearly[size_t(m)] = buildChoices(page, grid, 1, monthShort(m));
        PageControlYealy->addTab(page, FrequencyRules::MonthName(m + 1));
    }
    for (QGroupBox* box : {DailyGroupBox, WeeklyGroupBox, MonthlyGroupBox, YearlyGroupBox})
        layout->addWidget(box);

    auto* save = new QPushButton(QStringLiteral("Save"), area);
    save->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(save, 0, Qt::AlignHCenter);
    connect(save, &QPushButton::clicked, this, &TfrmFreqDef::Button1Click);
}

void TfrmFreqDef::ClearFrequencyControls()
{
    // ShowDefinition sets check boxes both ways but only ever checks radios, and the dialog object
    // is reused. Without this step, the previous reminder's radio choices would stay checked.
    for (size_t d = 0; d < 7; ++d) {
        CheckDaily[d]->setChecked(false);
        clearButton(RadioWeekly[d]);
    }
    clearChoice(Monthly);
    for (size_t m = 0; m < 12; ++m) {
        CheckUse[m]->setChecked(false);
        clearChoice(Yearly[m]);
    }
}

FrequencyEditor::Definition TfrmFreqDef::Definition() const
{
    FrequencyEditor::Definition d;
    for (size_t day = 0; day < 7; ++day) {
        d.daily[day] = CheckDaily[day]->isChecked();
        // At most one weekly radio can be checked; when none is, d.weekly keeps its default value.
        if (RadioWeekly[day]->isChecked())
            d.weekly = int(day);
    }
    // Every group is read, whether shown or hidden, so the definition also carries whatever the
    // hidden groups hold.
    d.monthly = readChoice(Monthly);
    for (size_t m = 0; m < 12; ++m) {
        d.useMonth[m] = CheckUse[m]->isChecked();
        d.months[m] = readChoice(Yearly[m]);
    }
    return d;
}

void TfrmFreqDef::ShowDefinition(const FrequencyEditor::Definition& d)
{
    for (size_t day = 0; day < 7; ++day)
        CheckDaily[day]->setChecked(d.daily[day]);
    if (d.weekly >= 0 && d.weekly < 7)
        RadioWeekly[size_t(d.weekly)]->setChecked(true);
    showChoice(Monthly, d.monthly);
    for (size_t m = 0; m < 12; ++m) {
        CheckUse[m]->setChecked(d.useMonth[m]);
        showChoice(Yearly[m], d.months[m]);
    }
}

void TfrmFreqDef::FormShow()
{
    TfrmJBase::FormShow();
    move(10, 7);
    const QString type = LabelFreqType->text();
    const std::pair<QGroupBox*, const char*> groups[] = {
        {DailyGroupBox, "Daily"}, {WeeklyGroupBox, "Weekly"}, {MonthlyGroupBox, "Monthly"}, {YearlyGroupBox, "Yearly"}};
    // The type text must equal one of the four names exactly; any other type leaves all groups
    // hidden.
    for (const auto& [box, name] : groups)
        box->setVisible(type == QLatin1String(name));
    // The window keeps its usual size unless the type's controls need more.
    adjustSize();
    // An adjusted size of 700 by 300 becomes 700 by 441, so each side stays at least the usual
    // size.
    resize(size().expandedTo(UsualSize));
    PageControlYealy->setCurrentIndex(0);
    ClearFrequencyControls();
    try {
        // A read error leaves the controls cleared and the dialog open.
        ShowDefinition(FrequencyEditor::Load(LabelFreqNo->text().toInt(), type));
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.message());
    }
}

void TfrmFreqDef::Button1Click()
{
    const QString type = LabelFreqType->text();
    // An unknown type is refused before anything is read or written.
    if (!FrequencyEditor::IsKnownType(type)) {
        MessageBox::warning(this, QStringLiteral("The frequency type \"%1\" has no rules to save.").arg(type));
        return;
    }
    try {
        // On a save error the dialog stays open with its controls as they were; only a successful
        // save closes it through accept.
        FrequencyEditor::Save(LabelFreqNo->text().toInt(), type, Definition());
    } catch (const DatabaseError& e) {
        MessageBox::error(this, e.describe(QStringLiteral("The frequency was not changed.")));
        return;
    }
    MessageBox::information(this, QStringLiteral("Frequency Changed."));
    accept();
}
