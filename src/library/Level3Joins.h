#pragma once

#include <functional>

class TfrmLevel3;

// The viewer's actions whose windows belong to other parts of the program (the
// e-mail prompt, the change-request editor, the detail windows, the open
// requests and Forms Online). Each is filled by the part that owns the window;
// an action without its join tells the user it is not available. Each join is
// given the viewer it was called from, after the viewer's own checks (the
// request-link block) have passed.
struct Level3Joins
{
    using Action = std::function<void(TfrmLevel3&)>;

    Action Email;        // "Post to Email": the recipient prompt and the mail
    Action DAS;          // "Change Request": the draft editor
    Action Headers;      // "Headers"
    Action Associations; // "Associations"
    Action Image;        // a picture attachment (ImageName)
    Action DASInfo;      // "DAS Info": the open requests of CurrentDocKey
    Action FormsOnline;  // the document's Forms Online campaign (FormsOnlineCampaignID)

    static Level3Joins& Get();
};
