#pragma once

class TJUVAQuery;

// Rows for the fourteen reports, dated over the eight weeks up to the day the
// demo is made: change requests in every status (closed ones, new documents,
// multi-line comments) with their votes, one reviewed by a board of fourteen
// whose revision history runs over two pages, amendments in the audit trail,
// printed controlled copies, unread rows dated in the period, and shelf dates
// that make documents active, under review and expired.
void seedReports(TJUVAQuery& q);
