#pragma once

class QDir;
class TJUVAQuery;

// The demo's GAF screens: the main menu (opened at logon) with an icon and a
// link per workflow, and one screen per workflow with an icon, a link and a hot
// spot per document and hot spots to the main menu and the next workflow. The
// backgrounds and the two icon pictures are drawn here into the FLOW and
// FLOWBMP folders of dir.
void seedGaf(TJUVAQuery& q, const QDir& dir);
