#pragma once

class QDir;
class TJUVAQuery;

// The demo's routes, librarian projects, GAF history and pictures, and its
// remote user: Jane's and Mark's saved routes and the GAFs Jane visited on the
// day the demo was made; two project classifications, a project of Jane's that
// Mark manages (two pages and a sub-project) and an empty one of Mark's; the
// change history of one GAF; a site plan that a hot spot of the main menu
// shows; and Rachel West (RWEST), who works with a local database.
void seedRoutes(TJUVAQuery& q, const QDir& dir);
