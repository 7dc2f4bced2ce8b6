/*
 * Prints a report job to a PDF and reads it back word by word. Each word is placed above or below
 * the top of the page footer. Margins are converted from millimetres to points, and the footer's
 * top is derived from them and the printable size.
 */
#include "support/ReportPdf.h"

#include <algorithm>

#include "printing/ReportEngine.h"
#include "support/PdfFile.h"

namespace ReportPdf {

QStringList printedWords(const Reports::Job& job, const QString& pdf, QStringList* overFooter)
{
    if (!Report::SavePdf(pdf, job.layout, job.rows))
        return {};
    // Converts millimetres to points: 10 mm is 10 × 72 / 25.4 ≈ 28.35 pt.
    const QMarginsF margins = job.layout.page.marginsMm * 72 / 25.4;
    // The printable height minus the footer height is scaled by 0.75 before the top margin is
    // added. With a margin of 28.35, a height of 1000 and a footer of 40, the footer starts at
    // 28.35 + 960 × 0.75 = 748.35.
    const double footerTop =
        margins.top() + (Report::PrintableSize(job.layout.page).height() - job.layout.pageFooter.height) * 0.75;
    QList<PdfFile::Word> words = PdfFile::words(pdf);
    std::stable_sort(words.begin(), words.end(), [](const PdfFile::Word& a, const PdfFile::Word& b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Words whose tops are within 2 points of each other count as one line and are ordered
        // left to right.
        if (qAbs(a.box.top() - b.box.top()) > 2)
            return a.box.top() < b.box.top();
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const PdfFile::Word& word : words) {
        // The footer's own "Page:" label and the word equal to the 1-based page number are
        // dropped. overFooter must not be null when any other word lies below footerTop.
        if (word.box.bottom() <= footerTop)
            texts << word.text;
        else if (word.text != QLatin1String("Page:") && word.text != QString::number(word.page + 1))
            *overFooter << word.text;
    }
    return texts;
}

} // namespace ReportPdf
