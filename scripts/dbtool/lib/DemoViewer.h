#pragma once

class QDir;
class TJUVAQuery;

namespace DemoDatabase {

// What the viewer's actions need in the demo: documents printed portrait,
// landscape and A3, a controlled procedure at copy number 4, a procedure whose
// text carries the four link tags with its picture, document, GAF and outside
// file attachments, and printing that asks "print directly" first. dir is the
// demo folder (the outside file is written there).
void seedViewer(TJUVAQuery& q, const QDir& dir);

} // namespace DemoDatabase
