#pragma once

class QDir;
class TJUVAQuery;

namespace DemoDatabase {

// What the macro print shows in the demo: the document-control workflow
// gains a PDF and a word-processor ("DOC") document, which the macro print
// lists as not printed, and two pictures of the first procedure in the
// pictures folder; every printed document carries its cover page
// (PrintCover).
void seedMacroPrint(TJUVAQuery& q, const QDir& dir);

} // namespace DemoDatabase
