#pragma once

class QDir;
class TJUVAQuery;

// The tools row of the Document Control GAF (QUADOCPRC), below its documents:
// a picture icon (the document flow chart), an application-link icon and hot
// spot (a text viewer of the machine showing a demo file), a file hot spot,
// and the "Reports" and "DAS" hot panels. Their places are drawn on the GAF's
// background and their icon pictures into FLOWBMP. Runs after the GAFs and the
// change-request attachments exist.
void seedGafTools(TJUVAQuery& q, const QDir& dir);
