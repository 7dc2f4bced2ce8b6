#pragma once

#include <QByteArray>

// An RTF text of the given number of numbered paragraphs ("Paragraph 1 ...",
// about 110 bytes each), every tenth holding a link to "***LIN***Target".
inline QByteArray longRtf(int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 1; i <= paragraphs; ++i) {
        rtf += "\\pard\\sa120 {\\fs24 Paragraph " + QByteArray::number(i)
            + " of the procedure: who does the work and which records it leaves.}";
        if (i % 10 == 0)
            rtf += "{\\field{\\*\\fldinst HYPERLINK \"***LIN***Target\"}{\\fldrslt the target}}";
        rtf += "\\par\n";
    }
    return rtf + "}";
}
