#pragma once

// resources/resources.qrc is compiled into the core library, which, being
// static, does not register it by itself: code that reads a ":/" file calls
// this first.
void InitResources();
