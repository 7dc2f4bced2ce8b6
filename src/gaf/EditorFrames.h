#pragma once

// Registers the capture frames of GAF screens: the text editor (kind 15) and
// the grid editor (16).
namespace EditorFrames {
void Register();
}
