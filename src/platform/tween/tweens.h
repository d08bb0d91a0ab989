#pragma once
// The tween layer in one include.
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_sequence.h"
#include "platform/tween/tween_system.h"
