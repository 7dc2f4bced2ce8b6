#pragma once

// Registers the frames that bring outside content onto GAF screens: the news
// feed ticker (kind 22).
namespace MediaFrames {
void Register();
}
