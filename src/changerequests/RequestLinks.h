#pragma once

#include <QString>

#include <functional>

#include "library/Level3Loader.h"

class QWidget;

// The links of a change request's text and attachment list, followed alike by
// the draft editor, the committee evaluation and Forms Online: the tags
// "***LIN***", "***IMA***", "***GAF***" and "***OLE***" are found anywhere in a
// link's target, and each one found is acted on in that order.
namespace RequestLinks {

// The target of a link to an attachment-list entry: its kind's tag and its name.
QString Target(const Level3Attachment& entry);

enum class DocumentLookup {
    OfCurrentDocument, // the document links of CurrentDocKey (the draft editor)
    ByName             // any document link of that name (evaluation, Forms Online)
};

// How a window follows links.
struct Follower
{
    QWidget* window = nullptr;
    DocumentLookup lookup = DocumentLookup::ByName;
    // What a document link does with the document it leads to.
    std::function<void(const QString& linkedKey)> openDocument;
    // Where CurrentDocKey is kept while links are followed (the evaluation's
    // EvaluationReturnKey, the viewer's Level3ReturnKey): set first, and
    // CurrentDocKey returns to it after a document or GAF link. Null: the key
    // stays where a document link took it.
    QString* returnKey = nullptr;
};

// Follows every tag of target while GafFromRequestLink is set (cleared again
// on every way out). A read error shows its message (" Error getting J_LINK",
// " Error getting J_FLOW") and ends the following. Answers true when a
// document or GAF link was followed: the caller runs its activation again.
bool Follow(const QString& target, const Follower& follower);
// The entry of an attachment list at index (0-based); a position beyond the
// band ends gives the "Internal error - invalid Attach index" box.
bool FollowAttachment(int index, const Level3Attachments& list, const Follower& follower);

// A document link of a request window: CurrentDocKey := key, no title remark;
// a document redirected to an outside file opens that file, any other is shown
// in a viewer of its own, modally, remembered as the viewer to return to.
void ShowInViewer(QWidget* parent, const QString& key);

} // namespace RequestLinks
