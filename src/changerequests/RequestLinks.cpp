/*
 * Follows the tags of a request link target. Level3Actions::TagTargets splits the target into
 * (band, name) pairs, and Follow hands each pair to the handler for its kind. The document and GAF
 * handlers report through an out-flag whether they navigated, so Follow can put CurrentDocKey back
 * from the follower's returnKey. Every read uses DataWrapper's Query(1); on a DatabaseError a
 * handler closes that query, shows a box and returns false, which stops the loop. ShowInViewer
 * opens a linked document either as its redirected file or in a modal viewer.
 */
#include "changerequests/RequestLinks.h"

#include "changerequests/TfrmDASedit.h"
#include "core/Common.h"
#include "core/DocumentOpening.h"
#include "core/MainToolbar.h"
#include "core/ModalWindow.h"
#include "core/NotAvailable.h"
#include "core/TJreadMessageHandler.h"
#include "core/data/CParm.h"
#include "core/data/DataMod.h"
#include "library/Level3Actions.h"
#include "library/Level3Document.h"
#include "library/TfrmLevel3.h"
#include "platform/MessageBox.h"

namespace RequestLinks {

namespace {

// Sets a flag for as long as it lives, so that an error cannot leave it set.
class FlagGuard
{
public:
    // Holds a reference, so the flag must outlive the guard. The destructor always writes false
    // rather than the earlier value, so the flag ends cleared even if it was already set.
    explicit FlagGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }

private:
    bool& m_flag;
};

// ByName reads J_LINK_V4 rows with PrcOrFlow 'N'. Only the first row's first column is used,
// trimmed. No row gives an empty key. The query is closed before and after the read, so Query(1)
// is left closed for its other users. A DatabaseError passes to the caller.
QString linkedDocument(DocumentLookup lookup, const QString& name)
{
    if (lookup == DocumentLookup::OfCurrentDocument)
        return Level3Actions::DocumentLinkTarget(CurrentDocKey, name).trimmed();
    TJUVAQuery& q = DataWrapper->Query(1);
    q.CloseQuery();
    q.SetSQLText(QStringLiteral("SELECT LnkProc,LnkDB FROM J_LINK_V4 \n WHERE PrcOrFlow = 'N' \n AND   LnkName = ?"));
    q.PrepareSQL();
    q.SetParamString(1, name);
    q.Execute();
    const QString key = q.Fetch() ? q.GetFieldString(1).trimmed() : QString();
    q.CloseQuery();
    return key;
}

// False after an error box.
bool followDocument(const QString& name, const Follower& f, bool& followed)
{
    QString linked;
    try {
        linked = linkedDocument(f.lookup, name);
    } catch (const DatabaseError&) {
        // Closes the shared query so a failed statement does not stay open. Returning false stops
        // Follow at this tag.
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(f.window, QStringLiteral(" Error getting J_LINK"));
        return false;
    }
    if (linked.isEmpty())
        return true; // a link without its row leads nowhere
    f.openDocument(linked);
    // Set only after a real navigation, so Follow restores CurrentDocKey only when openDocument
    // may have moved it.
    followed = true;
    return true;
}

bool followGaf(const QString& name, const Follower& f, bool& followed)
{
    QString flowKey;
    try {
        flowKey = Level3Actions::GafLinkTarget(CurrentDocKey, name).trimmed();
    } catch (const DatabaseError&) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(f.window, QStringLiteral(" Error getting J_LINK"));
        return false;
    }
    // The title check reads J_FLOW and has its own error text, apart from the J_LINK read above.
    try {
        // A GAF that is gone is not opened.
        if (flowKey.isEmpty() || Level3Actions::FlowTitle(flowKey).isEmpty())
            return true;
    } catch (const DatabaseError&) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(f.window, QStringLiteral(" Error getting J_FLOW"));
        return false;
    }
    // The first three characters of the flow key decide whether the GAF may be opened. With no
    // GlobalParms, only the information box is shown.
    if (GlobalParms && GlobalParms->AsteriskValues.IsAllowed(flowKey.left(3))) {
        if (MessageHandler)
            MessageHandler->SendMessage(f.window, GafCommand::Open, nullptr, -1, flowKey);
    } else {
        MessageBox::information(f.window, MainToolbar::OnlyMqxGafs);
    }
    // Set even when only the box was shown or no MessageHandler exists, so the caller still reruns
    // its activation.
    followed = true;
    return true;
}

bool followExternal(const QString& name, const Follower& f)
{
    std::optional<Level3Actions::ExternalLink> link;
    try {
        link = Level3Actions::ReadExternalLink(CurrentDocKey, name);
    } catch (const DatabaseError& e) {
        DataWrapper->Query(1).CloseQuery();
        MessageBox::error(f.window, e.message());
        return false;
    }
    // No row means no link, so nothing is opened. An external file never changes CurrentDocKey, so
    // no followed flag is reported.
    if (link)
        Level3Actions::OpenExternalLink(f.window, *link);
    return true;
}

} // namespace

// A band with no case gives an empty target, and an empty target has no tags to follow.
QString Target(const Level3Attachment& entry)
{
    switch (entry.band) {
    case Level3Attachment::Image:
        return QStringLiteral("***IMA***") + entry.name;
    case Level3Attachment::DocumentLink:
        return QStringLiteral("***LIN***") + entry.name;
    case Level3Attachment::GafLink:
        return QStringLiteral("***GAF***") + entry.name;
    case Level3Attachment::ExternalFile:
        return QStringLiteral("***OLE***") + entry.name;
    }
    return QString();
}

bool Follow(const QString& target, const Follower& f)
{
    // Covers the whole loop, so GafFromRequestLink is cleared on a normal return and when an
    // exception leaves Follow.
    FlagGuard guard(GafFromRequestLink);
    // Saved before any tag is acted on, so every document or GAF link returns to the key the
    // follow began with, not to one an earlier tag set.
    if (f.returnKey)
        *f.returnKey = CurrentDocKey;
    bool followed = false;
    for (const auto& [band, name] : Level3Actions::TagTargets(target)) {
        bool ok = true;
        bool returns = false;
        switch (band) {
        case Level3Attachment::DocumentLink:
            ok = followDocument(name, f, returns);
            break;
        case Level3Attachment::Image:
            // An image never fails the loop and never counts as followed.
            CallJoin(EditorJoins().showImage, f.window, QStringLiteral("The image window"), f.window, name);
            break;
        case Level3Attachment::GafLink:
            ok = followGaf(name, f, returns);
            break;
        case Level3Attachment::ExternalFile:
            ok = followExternal(name, f);
            break;
        }
        if (returns && f.returnKey)
            CurrentDocKey = *f.returnKey;
        followed = followed || returns;
        // Tags already acted on stay acted on. Their followed result is still returned after the
        // error.
        if (!ok)
            break;
    }
    return followed;
}

bool FollowAttachment(int index, const Level3Attachments& list, const Follower& f)
{
    // A negative index means no selection: false with no box.
    if (index < 0)
        return false;
    // BandOf checks the index against the band limits. An index past the real entries gets the
    // same invalid-index box.
    if (!Level3Actions::BandOf(index, list.maxImage, list.maxLink, list.maxFlow, list.maxOle)
        || index >= list.entries.size()) {
        MessageBox::error(f.window, Level3Actions::InvalidIndexText(index, list.maxImage, list.maxLink, list.maxFlow,
                                                                    list.maxOle));
        return false;
    }
    return Follow(Target(list.entries.at(index)), f);
}

void ShowInViewer(QWidget* parent, const QString& key)
{
    // Set before the redirect check, so the key stays changed even when the check fails with an
    // error box.
    CurrentDocKey = key;
    Level3TitleRemark.clear();
    try {
        if (HasRedirectOLE(key)) {
            Common::OpenRedirectedDocument(key);
            return;
        }
    } catch (const DatabaseError& e) {
        MessageBox::error(parent, e.message());
        return;
    }
    auto* viewer = new TfrmLevel3(parent);
    Common::OpenLevel3Form = viewer;
    ModalWindow::Run(*viewer);
    delete viewer;
}

} // namespace RequestLinks
