#pragma once

class TJUVAQuery;

// What the demo users find waiting after logon beyond their unread documents:
// rejected change requests not yet announced, a draft returned from one,
// expired documents (one already acknowledged), and the unread-documents
// timer on with a one-minute interval.
void seedCounters(TJUVAQuery& q);
