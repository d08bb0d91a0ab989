#pragma once
// The weapon kit in one include.
#include "platform/kits/weapons/damage_record.h"
#include "platform/kits/weapons/explosive_shell.h"
#include "platform/kits/weapons/health_pool.h"
#include "platform/kits/weapons/homing_missile.h"
#include "platform/kits/weapons/object_pool.h"
#include "platform/kits/weapons/projectile.h"
#include "platform/kits/weapons/projectile_damage.h"
#include "platform/kits/weapons/weapon_controller.h"
#include "platform/kits/weapons/weapon_launcher.h"
#include "platform/kits/weapons/weapon_targets.h"
