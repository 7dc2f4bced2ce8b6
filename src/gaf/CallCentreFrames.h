#pragma once

// Registers the frames of the call-centre scripts with the GAF window: the
// script frame (kind 13), the graphical script frame (14), the call history
// (18) and the user set-up icon (19).
namespace CallCentreFrames {
void Register();
}
