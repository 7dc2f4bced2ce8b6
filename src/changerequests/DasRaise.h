#pragma once

#include <QString>

class QWidget;
class TfrmLevel3;

// The roads into a change request.
namespace DasRaise {

// The main window's DAS command and a GAF screen's DAS object: the request
// form (a new document, or the deletion of one).
void OpenRequestForm();

// The viewer's "Change Request" for the document it shows (CurrentDocKey):
// checks the committee, asks about a request made today and about a saved
// draft, copies the working copy into the DAS folder and opens the draft
// editor. titleText is the viewer's title box, printAllowed its print button.
void RaiseChange(QWidget* parent, const QString& titleText, bool printAllowed);
// The same from a viewer window.
void RaiseFromViewer(TfrmLevel3& viewer);

// A GAF screen's DAS command: a blank rich-text draft of a new document titled
// as the GAF, in the draft editor (the GAF has saved its picture as tmp.BMP).
void DraftFromGaf(const QString& gafTitle);

// The redirect question's "DAS Request": loads the document in a viewer of
// its own and raises a change of it.
void RequestForDocument(const QString& fullKey);

inline const QString NoCommitteeMessage =
    QStringLiteral("There is NO Committees configured for this Procedure. Please contact your JUVA Administrator.");
inline const QString SameDayQuestion =
    QStringLiteral("This Document Already had a DAS request today.\n\rDo you wish to continue?");
inline const QString DraftQuestion =
    QStringLiteral("You have already saved a draft of this document. Shall I open this draft for you [Yes] or shall I "
                   "clear that draft and create a new edit request [No]?");
inline const QString NoDocumentCommitteeMessage =
    QStringLiteral("No commitee has been assigned to this document. Please contact the JUVA Administrator");
inline const QString RequestLinkBlock =
    QStringLiteral("You are within a DAS request and cannot click away from this GAF.");

} // namespace DasRaise
