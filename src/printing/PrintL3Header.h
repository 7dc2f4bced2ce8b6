#pragma once

#include <QList>
#include <QRectF>

#include "printing/PrintLabels.h"

class QPainter;

// The framed page header of a printed document: the document's labels (the
// print date only when switched on), the controlled-copy mark and the page
// line, laid out as the print form of the orientation places them.
struct PrintL3Header : PrintLabels
{
    static constexpr qreal DesignHeight = 137; // pixels at 96 per inch

    // The three print forms: A4 portrait ("P"), A3 portrait ("3") and A4
    // landscape (any other orientation code).
    enum class Form { Portrait, A3, Landscape };
    static Form formFor(const QString& orientation);

    Form form = Form::Portrait;
    // The wide logo layout (LOGOSIZE "160x80" with a company logo switched on;
    // never on the A3 form).
    bool wideLogo = false;
    // "yyyy-MM-dd / n" on a controlled copy, else empty.
    QString copyMark;

    // Orientation "P" (A4 portrait) and "3" (A3) split the title after 40
    // characters, any other (landscape) after 50. An empty header line takes
    // the one of the global parameters.
    static PrintL3Header build(const QString& title, const QString& revNo, const QString& hdr1, const QString& hdr2,
                               const QString& fullKey, const QString& revDate, const QString& prepBy,
                               const QString& appBy, const QString& orientation);

    // The page model of the header: frames and texts at their design places
    // (pixels at 96 per inch from the header's top left corner).
    struct Text
    {
        QPointF at;
        QString text;
        int pointSize = 8;
        bool bold = false;
    };
    struct Items
    {
        QList<QRectF> frames;
        QList<Text> texts;
        QRectF logo; // where the logo picture goes
    };
    // The design width of the band: 698 on the portrait form, 1027 on the others.
    qreal designWidth() const;
    Items items(int page, int pageCount) const;
    // The text item that shows text, nullptr when none does.
    static const Text* find(const Items& items, const QString& text);

    // Paints the header into the top of area, scaled from the design width.
    void paint(QPainter& painter, const QRectF& area, int page, int pageCount) const;
};
