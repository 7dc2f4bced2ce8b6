#pragma once

class TJUVAQuery;

// The demo's committee work: requests waiting for the members' votes (one
// with a vote given, one passed on along the chain PRODUCTION -> QUALITY with
// the first committee's comment, a new document to allocate, a deletion), one
// waiting for MBROWN whose approval passes it on, and one rejected by MBROWN
// that came back to JSMITH as a draft beside an ordinary draft.
void seedEvaluation(TJUVAQuery& q);
