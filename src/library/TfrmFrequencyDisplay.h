#pragma once

#include <QList>

#include "core/TfrmJBase.h"

class QLabel;
class QTableWidget;

// "Frequencies defined for week [...]": the logged-on user's re-reading
// reminders due in the week of the week table, one row per reference with a
// "*" on each due day. A double click opens the row's GAF or document. The
// window writes nothing.
class TfrmFrequencyDisplay : public TfrmJBase
{
    Q_OBJECT
public:
    explicit TfrmFrequencyDisplay(QWidget* parent = nullptr);

    QTableWidget* ProfGrid1;
    QLabel* Label4; // "Back to change control"
    QWidget* Panel1;

    // Builds the grid from the week table; the grid stays as it is when the
    // window becomes active again.
    void FormShow() override;
    // Colours today's column lime (only today's).
    void HighlightToday(const QString& weekdayName);
    void ProfGrid1SelectCell(int row);
    // Opens the remembered row; a row without a reference opens nothing.
    void ProfGrid1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Puts each heading label over its column, as far as the grid is scrolled.
    void placeHeadings();

    struct ColumnHeading
    {
        QLabel* label;
        int column;
    };
    QList<ColumnHeading> m_headings;
    int m_selectedRow = -1;
};

extern TfrmFrequencyDisplay* frmFrequencyDisplay;

namespace FrequencyDisplay {
// Shows the week view modally, creating it the first time.
void Show();
} // namespace FrequencyDisplay
