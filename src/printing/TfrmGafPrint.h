#pragma once

#include <QString>
#include <QStringList>

#include "printing/Printer.h"
#include "printing/ReportEngine.h"

class QPainter;

// The GAF page: one GAF on an A4 landscape page, framed on all four sides, in
// three bands: the page header (the GAF's title, the date and time printed,
// the company), the detail (the background at its own size with the GAF's
// labels and pictures where the screen places them) and the page footer (the
// revision data). It is never shown: PrintFlow builds the page for one flow
// key, and the caller paints it with Paint on a page of its own print job,
// laid out by PageSetup(). The page is read on query 4, which holds no rows
// once PrintFlow returns.
class TfrmGafPrint
{
public:
    // Band sizes in pixels at 96 per inch.
    static constexpr double PageWidth = 1075;
    static constexpr double HeaderHeight = 55;
    static constexpr double DetailHeight = 650;
    static constexpr double FooterHeight = 40;
    // The background shows at most this much of its picture.
    static constexpr double BackgroundWidth = 1073;
    // Labels and pictures share the slots: the objects after the 150th are not placed.
    static constexpr int Slots = 150;
    // The screen's objects lie this far lower than on the page (the GAF window's toolbar).
    static constexpr int ScreenOffset = 36;

    // A4 landscape, 6.35 mm margins on all four sides.
    static Printer::PageSetup PageSetup();

    // Empties the page: no GAF on it, nothing missing.
    void ClearReport();
    // Empties the page and fills it for the GAF of flwKey. False, the page left
    // empty, when the key has no J_FLOW_V4 row. Objects that the logged-on user
    // does not see on the GAF's screen are left out; a picture that is not found
    // under its folder or cannot be read is left out and named in MissingFiles().
    // Database errors reach the caller, the page then empty.
    bool PrintFlow(const QString& flwKey);

    // The page holds a GAF (the last PrintFlow found its row).
    bool HasPage() const { return m_hasPage; }
    // The page: its items in pixels at 96 per inch from the printable area's top left.
    const Report::Page& Page() const { return m_page; }
    // The pictures of the page that were not found or could not be read, as the
    // files that were expected.
    const QStringList& MissingFiles() const { return m_missing; }

    // Paints the page on the painter's current page, whose origin is the top
    // left of the printable area of a page laid out by PageSetup(); deviceDpi
    // is the resolution of the painter's device. Paints nothing without a page.
    void Paint(QPainter& painter, double deviceDpi) const;

private:
    bool m_hasPage = false;
    Report::Page m_page;
    QStringList m_missing;
};
