#pragma once

// Registers the frames that bring outside content onto GAF screens: the
// animated picture (kind 20) and the news feed ticker (22).
namespace MediaFrames {
void Register();
}
