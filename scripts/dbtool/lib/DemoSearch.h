#pragma once

class QDir;
class TJUVAQuery;

namespace DemoDatabase {

// What the search, the detail windows and the e-mail need in the demo:
// keywords and internal keywords to find, a document without its own header
// line, an amendment history, links to and from the torque settings, a chain
// of three drawn pictures (1, 2 and 5), a GAF object that leads to a
// document, a document that may only be mailed to one address, one mail
// waiting in the queue, and the SMTP account of the demo's loopback mail
// server (scripts/run-demo.sh starts it).
void seedSearch(TJUVAQuery& q, const QDir& dir);

} // namespace DemoDatabase
