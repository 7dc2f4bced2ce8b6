#pragma once

class TJUVAQuery;

// One online-form circulation prepared for the document-control procedure and
// not started yet, so that the forms-campaign list has a row.
void seedFormsCampaign(TJUVAQuery& q);
