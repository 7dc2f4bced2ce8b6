#pragma once

class QDir;
class TJUVAQuery;

// The demo's change-request set-up: committees by level (the '[N]' committee
// NEW for new documents, a workflow row and a document row), two templates and
// one attachment of each kind on QUA-DOC-PRC-00001.
namespace DemoChangeRequests {
void seed(TJUVAQuery& q, const QDir& dir);
}
