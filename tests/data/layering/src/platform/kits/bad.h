#pragma once
// A kit that reaches into the game: the layering check names the gameplay include here and the
// world one in bad.cpp, and not the commented one.
#include "platform/core/engine.h"
#include "gameplay/hub.h"
// #include "world/commented_out.h" is only a comment
