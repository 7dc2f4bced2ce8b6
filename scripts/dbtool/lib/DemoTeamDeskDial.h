#pragma once

class TJUVAQuery;

// The Team desk's dial: the documents every user opened in the last year,
// over its orange level thanks to the views recorded in the audit trail.
void seedTeamDeskDial(TJUVAQuery& q);
